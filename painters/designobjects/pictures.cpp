/*
 * Keeps picture controls and their pictures in step. Property changes enter through
 * WithPicture::OnPropertyChanged, which first tries the rules shared by the picture kinds and then
 * the control's own. A changed picture setting makes the control take the picture's size, while a
 * size typed by the user switches OriginalSize off instead. PictureOf finds the picture settings
 * in whichever block the control kind uses, and the size logic rests on it. Corrections that the
 * code makes itself run with callbacks muted.
 */
#include "painters/designobjects/pictures.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/control_styles.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/help.h"
#include "painters/designobjects/resources.h"
#include "painters/designobjects/static_text.h"
#include "painters/surface/invalidate.h"

namespace kz {
namespace {

// In pixels, for both sides.
constexpr int kNewAnimationSize = 150;

// Gives each field of PictureSettings its own store function that works for all the kinds
// PictureOf knows. The result is dereferenced untested, so these rules must not serve a kind for
// which PictureOf returns null.
template <auto Member>
void PictureField(CDS_Object& object, IMT_VariableQuery& value)
{
    ReadValue(value, PictureOf(*object.m_pRecord)->*Member);
}

void StoreHTextAlign(CDS_Object& object, IMT_VariableQuery& value)
{
    Alignment& alignment = object.m_pRecord->Block<ButtonBlock>().hTextAlign;
    ReadValue(value, alignment);
    // Runs after the new value is in the record, since it is handed the stored field.
    CDS_DragObject::TakeAlignment(object, alignment);
}

// PictureName and AnimationName fill the same field, so later code needs only one name to compare.
// Rules that give no effect restyle the control; the tip text changes nothing visible and asks for
// none.
constexpr PropertyRule kSharedRules[] = {
    {name::OriginalSize, PictureField<&PictureSettings::originalSize>},
    {name::PictureName, PictureField<&PictureSettings::name>},
    {name::AnimationName, PictureField<&PictureSettings::name>},
    {name::Map3DColors, PictureField<&PictureSettings::map3DColors>},
    {name::MaskColor, PictureField<&PictureSettings::maskColor>},
    {name::GlintTipText, PictureField<&PictureSettings::glintTipText>, Effect::None},
};

constexpr PropertyRule kPictureRules[] = {
    {name::Invert, store::Field<&PictureBlock::invert>},
    {name::FocusRectangle, store::Field<&PictureBlock::focusRectangle>, Effect::Repaint},
    {name::URL, store::Field<&PictureBlock::url>, Effect::None},
};

constexpr unsigned kPictureTraits = trait::Framed | trait::ToolbarBorder | trait::FocusesSurface;

constexpr ControlClass kPictureClass{
    .presets = has::Input,
    .traits = kPictureTraits,
    .rules = kPictureRules,
    .fade = Fade::OverParent,
};

constexpr PropertyRule kButtonRules[] = {
    {name::DisabledName, store::Field<&ButtonBlock::disabledName>},
    {name::HTextAlign, StoreHTextAlign},
    {name::VTextAlign, store::Field<&ButtonBlock::vTextAlign>},
};

// Builds on the command button's class, so only what a picture adds to a button is listed here.
constexpr ControlClass kButtonClass{
    .base = &CDS_CommandButton::kClass,
    .presets = has::Text,
    .traits = trait::ToolbarFont | trait::FocusesSurface,
    .rules = kButtonRules,
    .dialogUnits = {50, 28},
};

// The setting lives in two places, the animation's block and the ACS_TRANSPARENT bit of the window
// style, and both must be written or they would disagree.
void StoreTransparent(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&AnimationBlock::transparent>(object, value);
    store::WindowStyle<ACS_TRANSPARENT>(object, value);
}

constexpr PropertyRule kAnimationRules[] = {
    {name::Autoplay, store::Field<&AnimationBlock::autoplay>, Effect::None},
    {name::Transparent, StoreTransparent},
};

constexpr ControlClass kAnimationClass{
    .presets = has::Input,
    .traits = kPictureTraits,
    .style = ACS_CENTER,
    .keptStyle = ACS_TRANSPARENT,
    .rules = kAnimationRules,
};

constexpr PropertyRule kInkPictureRules[] = {
    {name::PictureFilename, store::Field<&InkPictureBlock::pictureFilename>},
    {name::PictureSizeMode, store::Field<&InkPictureBlock::pictureSizeMode>},
};

constexpr ControlClass kInkPictureClass{
    .presets = has::Input,
    .traits = trait::Framed | trait::FocusesSurface,
    .rules = kInkPictureRules,
};

// Nothing while the size is free, or no picture is loaded.
std::optional<SIZE> RequiredSize(const CDS_Object& object)
{
    ControlRecord& record = *object.m_pRecord;
    const PictureSettings* picture = PictureOf(record);
    if (!picture || !picture->originalSize || !record.HasPicture())
        return std::nullopt;
    // Only a picture button needs room for its frame. With a margin of 6, a 32 by 32 picture needs
    // 38 by 38; any other kind needs exactly 32 by 32.
    const int margin =
        record.kind == systype::PictureButton ? PictureButtonMargin(object.Surface().themesSupported) : 0;
    return SIZE{record.pictureSize.cx + margin, record.pictureSize.cy + margin};
}

bool HasWrongSize(const CDS_Object& object)
{
    const auto size = RequiredSize(object);
    // No required size means no wrong size, so a free control is never corrected. One differing
    // side is enough.
    return size && (size->cx != object.m_pRecord->width || size->cy != object.m_pRecord->height);
}

} // namespace

// Points into the record itself, so writing through the result changes the control. A kind that is
// to use WithPicture needs a case here, because that class does not test for null.
PictureSettings* PictureOf(ControlSettings& record)
{
    switch (record.kind) {
    case systype::Picture:
    case systype::PictureHyperLink: return &record.Block<PictureBlock>().picture;
    case systype::PictureButton: return &record.Block<ButtonBlock>().picture;
    case systype::Animation: return &record.Block<AnimationBlock>().picture;
    default: return nullptr;
    }
}

void CheckOriginalSize(CDS_Object& object)
{
    // Only an edit by the user may give up the original size; other changes of size leave the flag
    // alone.
    if (!object.IsUserEdit() || !HasWrongSize(object))
        return;
    // Must be in place before SetBoolProperty, so that this follow-up step is not handled as a
    // change of its own. The record is therefore written by hand first.
    const CDS_Object::MuteCallbacks mute;
    PictureOf(*object.m_pRecord)->originalSize = false;
    object.SetBoolProperty(name::OriginalSize, false);
}

template <class Control>
HRESULT WithPicture<Control>::ApplyStyle(const ControlSettings& previous)
{
    // File names ignore case, so the picture that is loaded stays right.
    ControlSettings loaded = previous;
    // Works on a copy, as `previous` is const. If "Logo.bmp" becomes "LOGO.BMP", the copy takes
    // the new spelling and the base sees no change of picture; a really different name stays
    // different.
    ControlText& loadedName = PictureOf(loaded)->name;
    const ControlText& newName = PictureOf(*this->m_pRecord)->name;
    if (EqualsNoCase(loadedName.c_str(), newName.c_str()))
        loadedName = newName;
    return Control::ApplyStyle(loaded);
}

template <class Control>
HRESULT WithPicture<Control>::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (this->ApplyRule(kSharedRules, variable, property)) {
        // Also when an undo or a redo brings a picture back: the size that it needs is recorded nowhere.
        SizeToPicture();
        return S_OK;
    }
    // The base goes first so that the record already holds the new side when it is compared below.
    // Its result is returned whatever follows.
    const HRESULT result = Control::OnPropertyChanged(variable, property);
    if (!NameIsAnyOf(property, {name::Width, name::Height}))
        return result;
    if (this->m_typeId != systype::Animation) {
        CheckOriginalSize(*this);
        return result;
    }
    // An animation keeps its own size only while the new side is the animation's; with none loaded, that is none.
    ControlRecord& record = *this->m_pRecord;
    PictureSettings& picture = *PictureOf(record);
    const bool width = NameEquals(property, name::Width);
    // Unlike HasWrongSize, this compares only the side that changed. For an animation of 100 by
    // 80, setting Width to 120 switches OriginalSize off, but setting Height to 80 does not, even
    // if the width is still wrong.
    if (this->IsUserEdit() && picture.originalSize
        && (width ? record.width != record.pictureSize.cx : record.height != record.pictureSize.cy)) {
        const CDS_Object::MuteCallbacks mute;
        picture.originalSize = false;
        this->SetBoolProperty(name::OriginalSize, false);
    }
    // Reached for every change of an animation's width or height, whether or not the flag was
    // switched off.
    vm_ControlRefresh(this->Host(), this->m_pRecord);
    return result;
}

template <class Control>
void WithPicture<Control>::SizeToPicture()
{
    if (!HasWrongSize(*this))
        return;
    // The check above guarantees a value here, so the optional can be dereferenced.
    const SIZE size = *RequiredSize(*this);
    // Must come before the record changes, while the object still has its old size; otherwise a
    // shrinking control could leave its old edge on the surface.
    KZWS_ObjectInvalidate(this->Surface(), *this, repaint::Erase);
    this->m_pRecord->width = size.cx;
    this->m_pRecord->height = size.cy;
    {
        // Muted because these sizes come from the picture: handled as ordinary changes, they would
        // run through the size checks again. The inner scope ends the muting before the geometry
        // is applied.
        const CDS_Object::MuteCallbacks mute;
        this->SetSizeInPixels(size.cx, size.cy);
    }
    this->ApplyGeometry();
}

// The template's members are defined in this source file, so each base class used elsewhere needs
// an instantiation here, or linking fails.
template class WithPicture<CDS_DragObject>;
template class WithPicture<CDS_CommandButton>;

CDS_Picture::CDS_Picture(IKZ_ServiceTable* services, TypeId type) : WithPicture(services, type, kPictureClass) {}

HRESULT CDS_Picture::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(WithPicture::SetDefaultProperties());
    // Twice the size of a caption button, so it follows the system's metrics: 36 by 22 gives 72 by
    // 44. It serves until a picture supplies a size.
    SetSizeInPixels(2 * GetSystemMetrics(SM_CXSIZE), 2 * GetSystemMetrics(SM_CYSIZE));
    SetBoolProperty(name::FocusRectangle, false);
    return SetBoolProperty(name::OriginalSize, true);
}

HRESULT CDS_PictureHyperLink::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_Picture::SetDefaultProperties());
    return SetStringProperty(name::Pointer, kHyperLinkPointer);
}

CDS_PictureButton::CDS_PictureButton(IKZ_ServiceTable* services)
    : WithPicture(services, systype::PictureButton, kButtonClass)
{
}

// The frame, and so the size that shows the picture unscaled, depends on the desktop's theme.
HRESULT CDS_PictureButton::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(WithPicture::CreateControl(parent));
    // Checked after creation, because the size can't be judged until a picture is loaded. A button
    // that already fits leaves the document and the status line alone.
    if (HasWrongSize(*this)) {
        // Keeps the correction out of the undo list, as the user did not ask for it.
        const UndoSuspension unrecorded(Undo());
        SizeToPicture();
        ShowStatus(Surface().context, micro::Highlighted, text::PictureButtonsResized);
    }
    return S_OK;
}

HRESULT CDS_PictureButton::ReadStyle(ControlRecord* record)
{
    // Fills the alignment of the record passed in, then leaves the rest to the base.
    ReadAlignment(record->Block<ButtonBlock>().hTextAlign);
    return WithPicture::ReadStyle(record);
}

HRESULT CDS_PictureButton::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(WithPicture::SetDefaultProperties());
    // Centre is only the fallback handed to CurrentAlignment, whose answer is what gets stored.
    SetShortProperty(name::HTextAlign, static_cast<int>(CurrentAlignment(Alignment::Center)));
    return SetBoolProperty(name::OriginalSize, true);
}

CDS_Animation::CDS_Animation(IKZ_ServiceTable* services) : WithPicture(services, systype::Animation, kAnimationClass) {}

HRESULT CDS_Animation::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(WithPicture::SetDefaultProperties());
    SetSizeInPixels(kNewAnimationSize, kNewAnimationSize);
    SetBoolProperty(name::OriginalSize, true);
    return SetBoolProperty(name::Border, true);
}

// Derives from CDS_DragObject directly: its file name and size mode live in a block of their own,
// and PictureOf returns null for this kind, so none of the OriginalSize handling applies.
CDS_InkPictureControl::CDS_InkPictureControl(IKZ_ServiceTable* services)
    : CDS_DragObject(services, systype::InkPicture, kInkPictureClass)
{
}

} // namespace kz
