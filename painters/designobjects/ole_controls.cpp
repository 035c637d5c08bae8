/*
 * Implements the OLE container and the OLE custom control on a common base that moves a pending
 * object into a new container and passes style changes on to the runtime. The two differ in
 * presets, look, colours and defaults, and the custom control adds property rows for its dialog,
 * help and name. The functions at the end give controls the key and index under which their data
 * is stored with the painted object. Default properties read the pending object, so they must be
 * set before CreateControl takes it away.
 */
#include "painters/designobjects/ole_controls.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/ole.h"
#include "painters/designobjects/object_source.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/ole_commands.h"
#include "support/handles.h"

namespace kz {
namespace {

constexpr wchar_t kPropertiesRow[] = L"OLEControlProperties";
constexpr wchar_t kHelpRow[] = L"OLEControlHelp";
constexpr wchar_t kNameRow[] = L"OLEControlName";
constexpr int kControlNameSize = 60;

// Serves both control classes. The key and index have no effect on the surface, since they only
// say where the control's data is stored.
constexpr PropertyRule kRules[] = {
    {name::BinaryKey, store::Field<&OleBlock::binaryKey>, Effect::None},
    {name::BinaryIndex, store::Field<&OleBlock::binaryIndex>, Effect::None},
    {name::Activation, store::Field<&OleBlock::activation>},
    {name::DisplayType, store::Field<&OleBlock::displayType>},
    {name::ContentsAllowed, store::Field<&OleBlock::contentsAllowed>},
    {name::LinkUpdateOptions, store::Field<&OleBlock::linkUpdateOptions>},
    {name::SizeMode, store::Field<&OleBlock::sizeMode>},
    {name::Alignment, store::Field<&OleBlock::alignment>, Effect::Update},
};

// The low bits are the container's own window styles.
constexpr DWORD kContainerStyle = 0xB;

// Holds what both classes share, so that the parameters are their only differences. Without a
// colour kind, as for the container, the background has to be set among the default properties.
constexpr ControlClass OleClass(DWORD presets, unsigned look, std::optional<ColorKind> colors)
{
    return {.presets = presets,
            .traits = trait::Framed | trait::FocusesSurface | look,
            .style = kContainerStyle,
            .rules = kRules,
            .fade = Fade::OverParent,
            .colors = colors};
}

// The container takes only its background from the edit controls' colours; the custom control its text too.
constexpr ControlClass kOleControlClass = OleClass(has::Input, trait::ToolbarBorder, std::nullopt);
constexpr ControlClass kCustomControlClass = OleClass(has::Font, trait::ToolbarLook, ColorKind::Input);

} // namespace

HRESULT CDS_OMControl::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    if (m_pRecord->ole && Surface().tools.pendingOle) {
        // Moving the object out of the surface's tools keeps the next control from taking it as
        // well. The local holds it during the call and releases it at the end of the block.
        const Unique<OleObject*, vm_OleRelease> pending = std::move(Surface().tools.pendingOle);
        vm_OleTakeObject(m_pRecord->ole, pending.get(), m_hClass);
    }
    return S_OK;
}

HRESULT CDS_OMControl::ApplyStyle(const ControlSettings& previous)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::ApplyStyle(previous));
    const OleBlock& block = m_pRecord->Block<OleBlock>();
    // Only a change from a set aspect to 0 restores the state: 1 before and 0 now passes 1 on,
    // while 0 before and 0 now does nothing.
    if (const DWORD aspect = previous.Block<OleBlock>().aspect; block.aspect == 0 && aspect != 0)
        vm_OleRestoreState(m_pRecord->ole, aspect);
    // These three are passed on at every style change, whichever property changed, so the
    // container follows the record.
    vm_OleSetContentsAllowed(m_pRecord->ole, block.contentsAllowed);
    vm_OleSetDisplayType(m_pRecord->ole, block.displayType);
    vm_OleSetSizeMode(m_pRecord->ole, block.sizeMode);
    return S_OK;
}

HRESULT CDS_OMControl::ReadStyle(ControlRecord* record)
{
    // Taken to hold an object until its container reports otherwise, so that the object is saved under the key.
    m_state |= state_bit::HasOleObject;
    return CDS_DragObject::ReadStyle(record);
}

HRESULT CDS_OMControl::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    // Comes after the base defaults so that it overrides what they set.
    return SetBoolProperty(name::FocusRectangle, false);
}

CDS_OLEControl::CDS_OLEControl(IKZ_ServiceTable* services)
    : CDS_OMControl(services, systype::OleControl, kOleControlClass)
{
}

HRESULT CDS_OLEControl::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_OMControl::SetDefaultProperties());
    SetIntProperty(name::BackColor, Surface().tools.Colors(ColorKind::Input).back);
    OleBlock& block = m_pRecord->Block<OleBlock>();
    // Content is only the starting value. The description of the pending object may replace it in
    // the block, and the property call below then uses whatever the block holds.
    block.displayType = OleDisplayType::Content;
    // An object inserted to show as its icon keeps showing so.
    vm_OleDescribeObject(Surface().tools.pendingOle.get(), &block);
    SetShortProperty(name::Activation, static_cast<int>(OleActivation::DoubleClick));
    SetShortProperty(name::DisplayType, static_cast<int>(block.displayType));
    SetShortProperty(name::ContentsAllowed, static_cast<int>(OleContents::Any));
    return SetShortProperty(name::SizeMode, static_cast<int>(OleSizeMode::Clip));
}

CDS_OLECustomControl::CDS_OLECustomControl(IKZ_ServiceTable* services)
    : CDS_OMControl(services, systype::OleCustomControl, kCustomControlClass)
{
}

// Overwrites these fields before the base reads the record, so a custom control has fixed
// activation, display and contents whatever the record held.
HRESULT CDS_OLECustomControl::ReadStyle(ControlRecord* record)
{
    OleBlock& block = record->Block<OleBlock>();
    block.activation = OleActivation::DoubleClick;
    block.displayType = OleDisplayType::Content;
    block.contentsAllowed = OleContents::Any;
    block.linkUpdateOptions = 0;
    ReadAlignment(block.alignment);
    return CDS_OMControl::ReadStyle(record);
}

LRESULT CDS_OLECustomControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Moving the control or changing the background alters what shows through it, so the
    // transparency is renewed and the whole window repainted. The message still goes on to the
    // base.
    if ((message == WM_MOVE || message == msg::BackgroundChanged) && HasTransparentBackground()) {
        vm_OleUpdateTransparency(m_pRecord->ole);
        InvalidateRect(Window(), nullptr, TRUE);
    }
    return CDS_OMControl::WindowProc(message, wParam, lParam);
}

void CDS_OLECustomControl::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_OMControl::AddExtraProperties(list, several);
    // With several controls selected, or when either row cannot be added, only the base rows
    // remain and the control's name is not asked for.
    if (several || !m_rows.Add(list, kPropertiesRow, text::OlePropertiesRow)
        || !m_rows.Add(list, kHelpRow, text::OleHelpRow))
        return;
    wchar_t controlName[kControlNameSize];
    vm_OleGetControlName(m_pRecord->ole, controlName, kControlNameSize);
    m_rows.Add(list, kNameRow, text::OleNameRow);
    m_rows.SetText(kNameRow, controlName);
    DisableRows(list, {L"Default", L"Cancel"});
}

void CDS_OLECustomControl::OnExtraPropertyDialog(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several, bool,
                                                 IKZ_String**)
{
    // Keeps this control current until the function ends. KZWS_OLEOpen receives only the surface
    // and has to find the control through the selection.
    const auto current = Surface().selection.CurrentForScope(this);
    if (!several && m_rows.Is(item, kPropertiesRow))
        KZWS_OLEOpen(Surface());
    else if (!several && m_rows.Is(item, kHelpRow))
        vm_OleShowHelp(m_pRecord->ole, GetFocus());
}

// Joins the painted object's name and a suffix for its painter. Every painter other than the user
// object and application painters gets the window suffix.
std::wstring PaintedObjectBinaryKey(const SurfaceContext& surface)
{
    const TextId suffix = surface.painterKind == PainterKind::UserObject    ? text::UserObjectKeySuffix
                          : surface.painterKind == PainterKind::Application ? text::ApplicationKeySuffix
                                                                            : text::WindowKeySuffix;
    return surface.document.Main()->m_szName + LoadText(suffix);
}

void CDS_OLEAssignBinaryKey(SurfaceContext& surface, CDS_Object& control)
{
    if (surface.suppressBinaryKeys)
        return;
    // Keys and indexes are set while source is written, not by the user, so the property calls
    // below must not become undo steps.
    const UndoSuspension unrecorded(control.Undo());
    const std::wstring key = PaintedObjectBinaryKey(surface);
    // An inherited control keeps the key it has, because its data belongs to the ancestor.
    if (control.HasState(state_bit::HasOleObject) && !control.HasState(state_bit::Inherited))
        control.SetStringProperty(name::BinaryKey, key);
    // Only controls stored under this object's key take an index. The counter moves on after each
    // use: starting at 0, two such controls get 0 and 1 and leave it at 2.
    if (EqualsNoCase(control.StringProperty(name::BinaryKey), key)) {
        control.SetShortProperty(name::BinaryIndex, surface.document.Main()->m_binaryIndex++);
        surface.document.Main()->m_hasOleData = true;
    }
}

} // namespace kz
