// The shared painter's side of the style bar: applying its choices to the selection, and showing the settings of
// the first selected object on it.

#include "kz/shell/toolbars.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"
#include "support/window.h"

#include <optional>

namespace kz {
namespace {

// One bit for each border command.
enum BorderSet : unsigned {
    kNone = 0x01,
    kUnderline = 0x02,
    kBox = 0x04,
    kShadow = 0x08,
    kRaised = 0x10,
    kLowered = 0x20,
    kResize = 0x40,
    // The masks combine the single bits: kFramed is 0x04 + 0x08 + 0x10 + 0x20 = 0x3C, and kUsual
    // adds kNone to make 0x3D. Neither holds kResize, so a row of kKindStyles whose kind can have
    // a sizing frame adds that bit itself.
    kFramed = kBox | kShadow | kRaised | kLowered,
    kUsual = kNone | kFramed,
};

// Columns, computed fields and texts inside a data presentation control may take their height from their contents.
bool IsGrowingInner(const CDS_Object* object)
{
    // The cast gives null for a null pointer as well as for an object of another class, so callers
    // may pass an object of any type without testing it first.
    const auto* inner = dynamic_cast<const CDS_RVObject*>(object);
    return inner
           && (inner->m_innerKind == InnerKind::Column || inner->m_innerKind == InnerKind::Compute
               || inner->m_innerKind == InnerKind::StaticText);
}

bool GrowsWithContents(const CDS_Object& object)
{
    // The property is text, not a flag: "yes" in any letter case counts as growing, and any other
    // value, an empty one included, as fixed height.
    return EqualsNoCase(object.StringProperty(name::HeightAutosize), L"yes");
}

// What a border command stands for: the bit that is looked up in KindStyle::borders, and the
// values for the style and the border flag. Which of these values reach an object is decided by
// KindStyle::borderProperties.
struct BorderChoice {
    CommandId command;
    BorderSet bit;
    int style;
    bool border;
};

// For example, cmd::BorderRaised has bit 0x10. A static text accepts 0x3D, so it gets Border true
// and BorderStyle Raised; a window accepts 0x45, which lacks 0x10, and stays as it is.
constexpr BorderChoice kBorderChoices[] = {
    {cmd::BorderNone, kNone, border::Box, false},       {cmd::BorderUnderline, kUnderline, border::Box, false},
    {cmd::BorderBox, kBox, border::Box, true},          {cmd::BorderShadowBox, kShadow, border::ShadowBox, true},
    {cmd::BorderRaised, kRaised, border::Raised, true}, {cmd::BorderLowered, kLowered, border::Lowered, true},
    {cmd::BorderResize, kResize, border::Box, true},
};

// The properties that a border command writes.
enum BorderProperties : unsigned { kFlag = 1, kStyle = 2, kResizable = 4, kBoth = kFlag | kStyle };

// Which colour buttons write a property, and how the colours are shown.
enum class Colored { None, Both, BackOnly, RichText, Line, Shape };
// ShownOnly lets UpdateAlignTool read the object's Alignment, while SetSelectionAlignment writes
// nothing to it. LeftText kinds hold a yes/no property in place of the three-way value.
enum class Aligned { No, ShownOnly, Alignment, LeftText, HTextAlign };
// WhenEditable shows the text in any case but lets it be typed over only if the object has
// AllowEdit. OnPages shows it only while the object is a tab page.
enum class TextBox { Off, On, WhenEditable, OnPages };

// One row of the table that drives the style bar both ways: the Set methods read it to decide what
// a choice writes, the Update methods to decide what is shown. An empty borderGroup or colorKind
// means that the matching tool is left as it was when such an object is selected. The last two
// fields have defaults, so a row can stop before them.
struct KindStyle {
    TypeId type;
    unsigned borders;
    unsigned borderProperties;
    std::optional<BorderGroup> borderGroup;
    Colored colors;
    std::optional<ColorKind> colorKind;
    Aligned aligned = Aligned::No;
    TextBox textBox = TextBox::Off;
};

constexpr auto kInputBorder = BorderGroup::Input;
constexpr auto kInputColors = ColorKind::Input;

// clang-format off
constexpr KindStyle kKindStyles[] = {
    {systype::Window,           kNone | kBox | kResize, kFlag | kResizable, BorderGroup::Container, Colored::BackOnly, ColorKind::Container},
    {systype::UserObject,       0, 0, BorderGroup::Container, Colored::BackOnly, ColorKind::Container, Aligned::No, TextBox::OnPages},
    {systype::Tab,              0, 0, {}, Colored::Both, ColorKind::Container, Aligned::Alignment},
    {systype::CommandButton,    0, 0, {}, Colored::None, {}, Aligned::No, TextBox::On},
    {systype::PictureButton,    0, 0, {}, Colored::Both, kInputColors, Aligned::HTextAlign, TextBox::On},
    {systype::CheckBox,         kRaised | kLowered, kStyle, kInputBorder, Colored::Both, ColorKind::Label, Aligned::LeftText, TextBox::On},
    {systype::RadioButton,      kRaised | kLowered, kStyle, kInputBorder, Colored::Both, ColorKind::Label, Aligned::LeftText, TextBox::On},
    {systype::GroupBox,         kBox | kRaised | kLowered, kStyle, kInputBorder, Colored::Both, ColorKind::Label, Aligned::No, TextBox::On},
    {systype::StaticText,       kUsual, kBoth, BorderGroup::Label, Colored::Both, ColorKind::Label, Aligned::Alignment, TextBox::On},
    {systype::StaticHyperLink,  kUsual, kBoth, BorderGroup::Label, Colored::Both, ColorKind::HyperLink, Aligned::Alignment, TextBox::On},
    {systype::Picture,          kUsual, kBoth, BorderGroup::Label, Colored::None, {}},
    {systype::PictureHyperLink, kUsual, kBoth, BorderGroup::Label, Colored::None, {}},
    {systype::Animation,        kUsual, kBoth, BorderGroup::Label, Colored::None, {}},
    {systype::SingleLineEdit,   kUsual, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::No, TextBox::On},
    {systype::MultiLineEdit,    kUsual, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::ShownOnly, TextBox::On},
    {systype::EditMask,         kUsual, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::Alignment, TextBox::On},
    {systype::InkEdit,          kUsual, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::Alignment},
    {systype::Graph,            kUsual, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::No, TextBox::On},
    {systype::ListBox,          kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::PictureListBox,   kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::ListView,         kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::TreeView,         kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::MonthCalendar,    kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::DatePicker,       kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::OleCustomControl, kUsual, kBoth, kInputBorder, Colored::Both, kInputColors},
    {systype::OleControl,       kUsual, kBoth, kInputBorder, Colored::BackOnly, kInputColors},
    {systype::InkPicture,       kUsual, kBoth, kInputBorder, Colored::BackOnly, kInputColors},
    {systype::DropDownListBox,  kFramed, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::No, TextBox::WhenEditable},
    {systype::DropDownPictureListBox, kFramed, kBoth, kInputBorder, Colored::Both, kInputColors, Aligned::No, TextBox::WhenEditable},
    {systype::Ravelin,          kUsual | kResize, kBoth | kResizable, kInputBorder, Colored::None, {}},
    {systype::RichTextEdit,     kUsual | kResize, kBoth | kResizable, kInputBorder, Colored::RichText, kInputColors},
    {systype::Line,             0, 0, {}, Colored::Line, ColorKind::Drawing},
    {systype::Oval,             0, 0, {}, Colored::Shape, ColorKind::Drawing},
    {systype::Rectangle,        0, 0, {}, Colored::Shape, ColorKind::Drawing},
    {systype::RoundRectangle,   0, 0, {}, Colored::Shape, ColorKind::Drawing},
};
// clang-format on

constexpr CommandId kAlignTools[] = {cmd::TextLeft, cmd::TextCenter, cmd::TextRight}; // by Alignment
// LOGFONT packs both values into lfPitchAndFamily: the pitch in the two lowest bits, the family in
// the upper four. VARIABLE_PITCH | FF_SWISS, 0x22, is split into pitch 2 and family 2.
constexpr BYTE kPitchBits = 0x03;
constexpr int kFamilyShift = 4;
// A record with this height has no size of its own to show; UpdateFontTools then takes the size
// and face from DefaultFontOf.
constexpr LONG kDefaultFontHeight = -1;

// Never fails: a type without a row gets kPlain, which accepts no border, colour, alignment or
// text. Callers can therefore use the result unchecked, and objects of unlisted types in a mixed
// selection are passed over.
const KindStyle& StyleOf(const CDS_Object& object)
{
    static constexpr KindStyle kPlain{kNoType, 0, 0, {}, Colored::None, {}};
    const auto* row = std::ranges::find(kKindStyles, object.m_typeId, &KindStyle::type);
    return row == std::end(kKindStyles) ? kPlain : *row;
}

// Gives the property behind the text or the background colour button, or nothing when the kind has
// none for that button. A rectangle gives LineColor for text and FillColor for background; a line
// gives LineColor for text and nothing for background.
std::optional<InternedName> ColorProperty(const CDS_Object& object, bool textColor)
{
    const auto either = [&](std::optional<InternedName> text, std::optional<InternedName> back) {
        return textColor ? text : back;
    };
    switch (StyleOf(object).colors) {
    case Colored::Both: return either(name::TextColor, name::BackColor);
    case Colored::BackOnly: return either({}, name::BackColor);
    case Colored::RichText: return either({}, name::Init_BackColor);
    case Colored::Line: return either(name::LineColor, {});
    case Colored::Shape: return either(name::LineColor, name::FillColor);
    default: return {};
    }
}

// The selection, or else the painted object, as one undo step.
template <class Change>
void ChangeSelection(SurfaceContext& surface, Change change)
{
    // The group has to outlive both the single change and the loop below, so that one undo takes
    // back the change on the whole selection.
    const UndoGroup group(*surface.undo, LoadText(text::UndoPropertyChange));
    if (surface.selection.Empty() && surface.document.Main())
        change(*surface.document.Main());
    // The loop walks a list of its own, so it does not depend on the selection staying the same
    // while properties are being set. With an empty selection it does nothing.
    for (CDS_Object* object : ObjectList(surface.selection.Objects()))
        change(*object);
}

// Writes just the parts of the font that differ from the object's present one, so unchanged
// attributes get no property change. The object must have a record; SetSelectionFont checks that
// before calling.
void ApplyFont(CDS_Object& object, const LOGFONTW& font)
{
    // A copy, not a reference: the comparisons below stay against the font as it was before the
    // first property was set, even if setting one updates the record.
    const LOGFONTW old = object.m_pRecord->font;
    const auto set = [&](InternedName property, int value, int oldValue) {
        if (value != oldValue)
            object.SetIntProperty(property, value);
    };
    set(name::TextSize, font.lfHeight, old.lfHeight);
    set(object.m_typeId == systype::DatePicker ? name::FontWeight : name::Weight, font.lfWeight, old.lfWeight);
    set(name::FontCharSet, font.lfCharSet, old.lfCharSet);
    set(name::FontPitch, font.lfPitchAndFamily & kPitchBits, old.lfPitchAndFamily & kPitchBits);
    set(name::FontFamily, font.lfPitchAndFamily >> kFamilyShift, old.lfPitchAndFamily >> kFamilyShift);
    // Face names are compared without regard to case, so going from "Arial" to "arial" writes
    // nothing.
    if (!EqualsNoCase(font.lfFaceName, old.lfFaceName))
        object.SetStringProperty(name::FaceName, font.lfFaceName);
    set(name::Italic, font.lfItalic != 0, old.lfItalic != 0);
    set(name::UnderLine, font.lfUnderline != 0, old.lfUnderline != 0);
}

// Replaces the height, weight, italic, underline and face name of the font passed in; its other
// members, such as the character set and pitch, come back unchanged.
LOGFONTW DefaultFontOf(HWND window, LOGFONTW font)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(WindowDC(window), &metrics);
    // tmHeight is the height of the character cell, and a positive lfHeight means just that, so
    // the value can be taken over without conversion.
    font.lfHeight = metrics.tmHeight;
    font.lfWeight = metrics.tmWeight;
    font.lfItalic = metrics.tmItalic;
    font.lfUnderline = metrics.tmUnderlined;
    CopyText(font.lfFaceName, LoadText(text::DefaultFaceName));
    return font;
}

} // namespace

void CKZWS_SharedPainter::SetSelectionBorder(CommandId command)
{
    const auto* choice = std::ranges::find(kBorderChoices, command, &BorderChoice::command);
    // Leaves before ChangeSelection, so a command that is not a border command opens no undo
    // group.
    if (choice == std::end(kBorderChoices))
        return;
    ChangeSelection(*this, [&](CDS_Object& object) {
        const KindStyle& kind = StyleOf(object);
        // Decided object by object: if the kind does not accept this border, the mask becomes 0
        // and none of the three writes below happens, while the other selected objects still
        // change.
        const unsigned properties = kind.borders & choice->bit ? kind.borderProperties : 0;
        if (properties & kFlag)
            object.SetBoolProperty(name::Border, choice->border);
        if (properties & kStyle)
            object.SetShortProperty(name::BorderStyle, choice->style);
        // Any accepted border other than kResize also switches Resizable off. On a window,
        // BorderResize sets Border and Resizable true; a later BorderBox keeps Border true and
        // sets Resizable false.
        if (properties & kResizable)
            object.SetBoolProperty(name::Resizable, choice->bit == kResize);
    });
}

void CKZWS_SharedPainter::SetSelectionColor(DWORD color, bool textColor)
{
    ChangeSelection(*this, [&](CDS_Object& object) {
        if (const auto property = ColorProperty(object, textColor))
            object.SetIntProperty(*property, static_cast<int>(color));
        // Called even when the object has no colour property itself. A Ravelin control is such a
        // case: its row has Colored::None, yet the painter may still apply the colour to its
        // content.
        ColorInside(object, color, textColor);
    });
}

void CKZWS_SharedPainter::SetSelectionFont(const LOGFONTW& font)
{
    ChangeSelection(*this, [&](CDS_Object& object) {
        // The record is tested here because ApplyFont reads the old font from it straight away.
        if (object.m_pRecord && object.HasStyle(style_bit::HasFont))
            ApplyFont(object, font);
    });
}

void CKZWS_SharedPainter::SetSelectionAlignment(CommandId command)
{
    // The position in kAlignTools is the value to store: left 0, centre 1, right 2. This relies on
    // the command being one of those three and on the array keeping the order of the property's
    // values.
    const auto alignment = static_cast<int>(std::ranges::find(kAlignTools, command) - std::begin(kAlignTools));
    ChangeSelection(*this, [&](CDS_Object& object) {
        const Aligned aligned = StyleOf(object).aligned;
        // With only two states to choose from, both TextLeft and TextCenter set LeftText to true,
        // and TextRight sets it to false.
        if (aligned == Aligned::LeftText)
            object.SetBoolProperty(name::LeftText, command != cmd::TextRight);
        else if (aligned == Aligned::Alignment || aligned == Aligned::HTextAlign)
            object.SetShortProperty(aligned == Aligned::Alignment ? name::Alignment : name::HTextAlign, alignment);
    });
}

void CKZWS_SharedPainter::SetSelectionText(HWND textBox)
{
    // While UpdateTextTool fills the box, m_fillingTextTool is set, so the text put there for
    // display is not written back as an edit. Exactly one object must be selected; unlike the
    // other choices, this one does not fall back on the painted object.
    if (m_fillingTextTool || !IsWindowEnabled(textBox) || selection.Count() != 1)
        return;
    if (selection.First()->HasStyle(style_bit::HasText))
        selection.First()->SetStringProperty(name::Text, WindowText(textBox));
}

void CKZWS_SharedPainter::UpdateStyleBar()
{
    const unsigned pending = tools.TakeStale();
    // The first selected object stands for the whole selection; without one the painted object is
    // shown, which may be null.
    const CDS_Object* object = selection.FirstOr(document.Main());
    // The border and font updates below use m_pRecord without testing it, so this check has to
    // come before them.
    if (!object || !object->m_pRecord)
        return;
    if (pending & tool_flag::Text)
        UpdateTextTool(*object);
    if (pending & tool_flag::Font)
        UpdateFontTools(*object);
    if (pending & tool_flag::Border)
        UpdateBorderTool(*object);
    if (pending & tool_flag::Colors)
        UpdateColorTools(*object);
    if (pending & tool_flag::Alignment)
        UpdateAlignTool(*object);
    // The object picked inside a control changes without the selection: its button is shown each time.
    UpdateAutosizeTool(selection.Inner() ? *selection.Inner() : *object);
}

// An object that can grow shows its setting as pressed or not. For any other object the button is
// disabled in the form painter and left untouched in the other painters.
void CKZWS_SharedPainter::UpdateAutosizeTool(const CDS_Object& object)
{
    if (IsGrowingInner(&object))
        KZ_ToolBarSetState(context, windows.painter, cmd::AutosizeHeight,
                           GrowsWithContents(object) ? button_state::Checked : button_state::Normal);
    else if (painterKind == PainterKind::Form)
        KZ_ToolBarSetState(context, windows.painter, cmd::AutosizeHeight, button_state::Disabled);
}

// The button shows whether the objects' heights follow their contents; pressed, it turns that over for each that
// agrees with it.
void KZWS_SelectionAutoHeight(CKZWS_SharedPainter& painter)
{
    // Read once before anything changes, so that all objects are compared with the same state.
    const bool checked =
        KZ_ToolBarGetState(painter.context, painter.windows.painter, cmd::AutosizeHeight) & button_state::Checked;
    ObjectList objects = painter.selection.Objects();
    for (CDS_Object* inner : painter.selection.InnerObjects()) {
        // An inner object that is also in the selection proper is not listed twice.
        if (!painter.selection.Contains(*inner))
            objects.push_back(inner);
    }
    for (CDS_Object* object : objects) {
        // With the button up, a column with "no" becomes "yes" and one that already has "yes" is
        // skipped, so a mixed selection ends up uniform instead of each object being flipped.
        if (!IsGrowingInner(object) || GrowsWithContents(*object) != checked)
            continue;
        object->SetStringProperty(name::HeightAutosize, checked ? L"no" : L"yes");
        painter.tools.stale |= tool_flag::AutoSize;
    }
}

void CKZWS_SharedPainter::UpdateBorderTool(const CDS_Object& object)
{
    const auto group = StyleOf(object).borderGroup;
    if (!group)
        return;
    const ControlRecord& record = *object.m_pRecord;
    // A static text keeps its border in its own flag and has no thick frame.
    const bool isText = record.kind == systype::StaticText || record.kind == systype::StaticHyperLink;
    KZWS_SurfaceSetBorderToolCB(*this, *group,
                                isText ? record.Block<StaticTextBlock>().border : (record.style & WS_BORDER) != 0,
                                record.borderStyle, !isText && (record.style & WS_THICKFRAME) != 0);
}

// A colour that the object lacks stays as the painter remembers it for that family.
void CKZWS_SharedPainter::UpdateColorTools(const CDS_Object& object)
{
    const auto kind = StyleOf(object).colorKind;
    if (!kind)
        return;
    // Starts from the remembered pair and overwrites the colours that the object has. For a window
    // only the background is replaced, and the text colour stays the remembered one.
    ToolColors colors = tools.Colors(*kind);
    if (const auto property = ColorProperty(object, false))
        colors.back = object.IntProperty(*property);
    if (const auto property = ColorProperty(object, true))
        colors.text = object.IntProperty(*property);
    KZWS_SurfaceSetToolColors(*this, *kind, colors);
}

void CKZWS_SharedPainter::UpdateFontTools(const CDS_Object& object)
{
    if (!object.HasStyle(style_bit::HasFont))
        return;
    // Works on a copy, so filling in the default font for display does not alter the object's
    // record.
    LOGFONTW font = object.m_pRecord->font;
    if (font.lfHeight == kDefaultFontHeight)
        font = DefaultFontOf(windows.sheet, font);
    (object.m_typeId == systype::StaticHyperLink ? tools.hyperLinkUnderline : tools.underline) = font.lfUnderline;
    KZ_ToolBarSetFont(context, windows.painter, &font);
}

void CKZWS_SharedPainter::UpdateAlignTool(const CDS_Object& object)
{
    const Aligned aligned = StyleOf(object).aligned;
    if (aligned == Aligned::No)
        return;
    // The two-state property can only come back as left or right, so a check box that was given
    // TextCenter shows TextLeft.
    if (aligned == Aligned::LeftText) {
        tools.align = object.BoolProperty(name::LeftText) ? cmd::TextLeft : cmd::TextRight;
    } else {
        // As size_t a negative value becomes a very large one, so the single test below catches
        // both ends: 2 gives TextRight, while 3 or -1 falls back to TextLeft.
        const size_t value = object.IntProperty(aligned == Aligned::HTextAlign ? name::HTextAlign : name::Alignment);
        tools.align = value < std::size(kAlignTools) ? kAlignTools[value] : cmd::TextLeft;
    }
    KZWS_UtilSetCurrentAlign(this);
}

void CKZWS_SharedPainter::UpdateTextTool(const CDS_Object& object)
{
    // With several objects selected the box is emptied and disabled, whatever their kinds. With
    // none selected, the row of the painted object decides.
    const TextBox box = selection.Count() > 1 ? TextBox::Off : StyleOf(object).textBox;
    const bool shown = box == TextBox::OnPages ? object.HasState(state_bit::TabPage) : box != TextBox::Off;
    // A drop-down list without AllowEdit still shows its text, but in a disabled box, and
    // SetSelectionText ignores a disabled box.
    const bool editable = shown && (box != TextBox::WhenEditable || object.HasState(state_bit::AllowEdit));
    // Must be in place before the box is filled, since SetSelectionText tests this flag to tell a
    // fill from typing.
    const ScopedValue filling(m_fillingTextTool, true);
    KZ_ToolBarSetEdit(context, windows.painter, shown ? object.StringProperty(name::Text).c_str() : L"", editable);
}

} // namespace kz
