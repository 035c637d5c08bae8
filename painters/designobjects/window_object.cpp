/*
 * Ties each object on the painting surface to its control record and, if it has one, its live
 * window. ReadStyle turns the record's window styles into flags; later property changes update
 * flags and record first and then the window, the surface and the views. Geometry arrives in
 * units, is stored in pixels and reaches the window through ApplyGeometry, at once or, between
 * BeginTracking and EndTracking, in one step at the end. A name typed into the extra property row
 * is checked, given to the class type and recorded for undo.
 */
#include "painters/designobjects/window_object.h"

#include "kz/devservices/cell_grid.h"
#include "kz/painters/events.h"
#include "kz/runtime/window_host.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/arrange.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_names.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/undo_items.h"
#include "support/handles.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr wchar_t kNameRow[] = L"Name";

struct FrameBit {
    DWORD windowStyle;
    DWORD flag;
};

constexpr FrameBit kFrameBits[] = {
    {WS_VISIBLE, style_bit::Visible},     {WS_CAPTION, style_bit::TitleBar},     {WS_BORDER, style_bit::Border},
    {WS_SYSMENU, style_bit::ControlMenu}, {WS_THICKFRAME, style_bit::Resizable}, {WS_HSCROLL, style_bit::HScrollBar},
    {WS_VSCROLL, style_bit::VScrollBar},  {WS_MAXIMIZEBOX, style_bit::MaxBox},   {WS_MINIMIZEBOX, style_bit::MinBox},
};

// A line uses the same four fields as a box: its EndX is stored where a box keeps its width, and
// its EndY where a box keeps its height.
struct GeometryProperty {
    InternedName ofBox;
    InternedName ofLine;
    int ControlSettings::*field;
    UnitConversion conversion;
};

constexpr GeometryProperty kGeometry[] = {
    {name::X, name::BeginX, &ControlSettings::x, UnitConversion::XToPixels},
    {name::Y, name::BeginY, &ControlSettings::y, UnitConversion::YToPixels},
    {name::Width, name::EndX, &ControlSettings::width, UnitConversion::XToPixels},
    {name::Height, name::EndY, &ControlSettings::height, UnitConversion::YToPixels},
};

bool StartsWithoutText(TypeId type)
{
    return type == systype::DropDownListBox || type == systype::DropDownPictureListBox || type == systype::DatePicker;
}

} // namespace

// There is no record if CreateControlRecord never ran. Otherwise the subclassing is undone while
// the window still exists, and the record is freed last because vm_ControlDestroy needs it.
CDS_WindowObject::~CDS_WindowObject()
{
    if (!m_pRecord)
        return;
    Unsubclass();
    vm_ControlDestroy(Host(), m_pRecord);
    delete m_pRecord;
}

// The object owns the record and frees it in its destructor. This must run only once for each
// object, as a second call would lose the first record.
HRESULT CDS_WindowObject::CreateControlRecord(RuntimeObject* instance)
{
    m_pRecord = new ControlRecord;
    vm_ControlReadDefinition(m_pSession, instance, m_typeId, m_pRecord);
    return S_OK;
}

HRESULT CDS_WindowObject::ReadStyle(ControlRecord* record)
{
    // Only a positive height is converted, and the result is stored as negative, so reading the
    // same record again does not convert it twice.
    if (record->font.lfHeight > 0)
        record->font.lfHeight = -shr_PixelsToPoints(WindowDC(nullptr), record->font.lfHeight);
    // Moves the request out of the record: from here on only the state bit holds it.
    if (std::exchange(record->bringToTop, false))
        m_state |= state_bit::BringToTop;

    // All bits of a style have to be present. WS_CAPTION is WS_BORDER together with WS_DLGFRAME,
    // so a control with WS_BORDER alone gets the Border flag but not TitleBar, which a test for
    // any common bit would give it.
    for (const FrameBit& bit : kFrameBits)
        SetBits(m_style, bit.flag, (record->style & bit.windowStyle) == bit.windowStyle);
    // The border style only adds flags; a border or sizing frame found in the window styles above
    // stays.
    if (record->borderStyle != border::None)
        m_style |= style_bit::Border;
    if (record->borderStyle == border::Resizable)
        m_style |= style_bit::Resizable;
    // The flag stays off for a type that has no Enabled property, even though its window is not
    // disabled.
    SetBits(m_style, style_bit::Enabled, HasStyle(style_bit::HasEnabled) && !(record->style & WS_DISABLED));
    // Shows the window so that it can be worked on; the Visible flag stays off and keeps the real
    // setting.
    if (record->window && !HasStyle(style_bit::Visible) && Surface().showInvisibles)
        ShowWindow(record->window, SW_SHOW);

    // The object keeps the two texts from here on; the record's copies would only go stale.
    if (HasStyle(style_bit::HasPointer)) {
        m_pszPointer = record->pointer.empty() ? LoadText(KZWS_ObjectDefaultPointer(*record)) : record->pointer.c_str();
        record->pointer = {};
    }
    if (record->kind != systype::Window) {
        m_pszDragIcon = record->dragIcon.empty() ? LoadText(text::NoDragIcon) : record->dragIcon.c_str();
        record->dragIcon = {};
    }
    m_pszTag = record->tag.c_str();
    if (record->dragAuto)
        m_kind |= kind_bit::DragAuto;
    return S_OK;
}

HRESULT CDS_WindowObject::SetDefaultProperties()
{
    SetSizeInPixels(GetSystemMetrics(SM_CYSIZE) * 5, GetSystemMetrics(SM_CXSIZE) * 6);
    if (HasStyle(style_bit::HasText))
        SetStringProperty(name::Text, StartsWithoutText(m_typeId) ? L"" : LoadText(text::NewControlText));
    return S_OK;
}

// The properties hold units and the record holds pixels, so this is the reverse of the conversion
// in OnGeometryChanged.
void CDS_WindowObject::SetSizeInPixels(int width, int height)
{
    SetShortProperty(name::Width, vm_PixelsToUnits(width, UnitConversion::XToUnits));
    SetShortProperty(name::Height, vm_PixelsToUnits(height, UnitConversion::YToUnits));
}

bool CDS_WindowObject::IsShown() const
{
    return HasStyle(style_bit::Visible) || Surface().showInvisibles;
}

bool CDS_WindowObject::OwnsSurfaceWindow() const
{
    // Without the first test, an object with no window would count as the owner while the surface
    // has none either.
    return m_pRecord->window && m_pRecord->window == Surface().windows.surface;
}

// Finds the property in the table, stores its value and then does what the rule asks for. The
// store comes first, because the update and the repaint have to see the new value; a restyle wraps
// it instead. Returns false if no rule names the property, so that the caller can try elsewhere.
bool CDS_WindowObject::ApplyRule(std::span<const PropertyRule> rules, IMT_VariableQuery& variable, IKZ_String* property)
{
    const auto rule = std::ranges::find_if(rules, [&](const auto& row) { return NameEquals(property, row.property); });
    if (rule == rules.end())
        return false;

    if (rule->effect == Effect::Restyle)
        Restyle([&] { rule->store(*this, variable); });
    else
        rule->store(*this, variable);
    if (rule->effect == Effect::Update)
        vm_ControlUpdate(Host(), m_pRecord);
    // An object without a window has nothing to repaint here; its new value is stored all the
    // same.
    if (rule->effect == Effect::Repaint && m_pRecord->window)
        InvalidateRect(m_pRecord->window, nullptr, TRUE);
    Surface().tools.stale |= rule->tools;
    return true;
}

// A geometry property ends at the first test. A name that is not known here is no error and also
// gives S_OK.
HRESULT CDS_WindowObject::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (OnGeometryChanged(variable, property))
        return S_OK;
    if (NameEquals(property, name::Tag))
        m_pszTag = GetText(variable);
    else if (NameEquals(property, name::Visible))
        OnVisibleChanged(GetFlag(variable));
    else if (NameEquals(property, name::Enabled))
        OnEnabledChanged(GetFlag(variable));
    return S_OK;
}

void CDS_WindowObject::OnVisibleChanged(bool visible)
{
    const bool changed = visible != HasStyle(style_bit::Visible);
    // Set before the window is touched, since IsShown reads this flag.
    SetBits(m_style, style_bit::Visible, visible);
    // An object that is still being built is not on the surface, and no view knows of it.
    if (!m_pParent && !IsPaintedObject())
        return;

    // The painted object itself never hides its window. For the others the outcome depends on
    // IsShown: with invisible objects on show, turning Visible off leaves the window on the
    // surface and the object selected.
    if (changed && !IsPaintedObject()) {
        KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
        // Which of its pages shows is up to the tab.
        if (m_pRecord->window && !HasState(state_bit::TabPage))
            ShowWindow(m_pRecord->window, IsShown() ? SW_SHOWNA : SW_HIDE);
        // An object that can no longer be seen must not stay selected.
        if (!IsShown() && IsSelected(Surface(), *this))
            KZWS_UtilSelectObject(&Surface(), this, selecting::Remove | selecting::RefreshStatus);
    }
    // Sent even if the value is the same as before.
    Publish(event::ControlsChanged);
    Publish(event::SelectionChanged);
}

void CDS_WindowObject::OnEnabledChanged(bool enabled)
{
    const bool changed = enabled != HasStyle(style_bit::Enabled);
    SetBits(m_style, style_bit::Enabled, enabled);
    if (!changed)
        return;
    // The record gets the style even where the live window is left enabled, as for the surface
    // below.
    SetBits(m_pRecord->style, WS_DISABLED, !enabled);
    // A disabled surface would take no more clicks.
    const HWND window = m_pRecord->window;
    if (!window || OwnsSurfaceWindow())
        return;
    EnableWindow(window, enabled);
    // The rich text window repaints itself when its enabling changes.
    if (wchar_t className[64] = {}; GetClassNameW(window, className, 64) && wcsstr(className, L"KZRTC"))
        return;
    const bool erase =
        m_typeId == systype::StaticText || m_typeId == systype::GroupBox || m_typeId == systype::StaticHyperLink;
    InvalidateRect(window, nullptr, erase);
}

// Returns false for a property that is not geometry. For the others the order matters: the old
// place is invalidated while the record still describes it, then the field changes, and
// ApplyGeometry invalidates the new place. Moving X from 10 to 50 pixels thus repaints both spots.
bool CDS_WindowObject::OnGeometryChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    const auto* geometry = std::ranges::find_if(kGeometry, [&](const GeometryProperty& row) {
        return NameIsAnyOf(property, {row.ofBox, row.ofLine});
    });
    if (geometry == std::end(kGeometry))
        return false;

    const bool tracking = HasStyle(style_bit::Tracking);
    // SendMessageW returns only after the parent has handled it, so the parent still finds the old
    // geometry.
    if (const HWND window = m_pRecord->window)
        SendMessageW(GetParent(window), msg::ControlChanged, reinterpret_cast<WPARAM>(window), 0);
    if (!tracking)
        KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
    m_pRecord->*geometry->field = vm_PixelsToUnits(GetShort(variable), geometry->conversion);
    // The painted object keeps its size in two members as well, which have to match the record.
    if (IsPaintedObject()) {
        m_width = m_pRecord->width;
        m_height = m_pRecord->height;
    }
    // While tracking, only the record changes; the window follows in EndTracking.
    if (!tracking)
        ApplyGeometry();
    return true;
}

void CDS_WindowObject::ApplyGeometry()
{
    const HWND window = m_pRecord->window;
    // Nothing is drawn within a hidden or locked container, which is painted whole when it shows again: a command on
    // many controls moves them all first.
    const HWND container = window ? GetParent(window) : nullptr;
    const bool unseen = container && !IsWindowVisible(container);
    if (window) {
        {
            // The control paints once, in its new place. A box is drawn by the surface around the window.
            const bool still = !unseen && m_pRecord->borderStyle != border::Box && !IsPaintedObject();
            const RedrawLock redraw(still ? window : nullptr);
            // Called while the window is still in its old place and the record already holds the
            // new one.
            if (m_typeId == systype::GroupBox)
                KZWS_GroupBoxMove(Surface(), *this, m_pRecord->x, m_pRecord->y);
            MoveControlWindow();
        }
        // Stands outside the inner scope, so that the redraw lock has ended before the window is
        // refreshed.
        KZWS_ObjectRefreshWindow(Surface(), *this);
        // A picture scales its image to the new size.
        if (m_typeId == systype::Picture)
            vm_ControlRefresh(Host(), m_pRecord);
    } else if (!HasStyle(style_bit::Windowless)) {
        // No window, and not of a windowless kind: nothing on the surface has changed, so the
        // document is not marked as modified.
        return;
    }
    Surface().document.MarkModified();
    if (!unseen)
        KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
}

void CDS_WindowObject::MoveControlWindow()
{
    constexpr UINT kInPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    const SurfaceContext& surface = Surface();
    const ControlRecord& record = *m_pRecord;
    // The painted object is only resized and never moved. If its window is not the surface itself,
    // both have to take the new size.
    if (IsPaintedObject()) {
        surface.windows.InvalidateLayout();
        if (!OwnsSurfaceWindow())
            SetWindowPos(surface.windows.surface, nullptr, 0, 0, record.width, record.height, kInPlace | SWP_NOMOVE);
        SetWindowPos(record.window, nullptr, 0, 0, record.width, record.height, kInPlace | SWP_NOMOVE);
    } else if (surface.grid.cells && GetParent(record.window) == surface.windows.surface) {
        // The record counts rows and columns from 1 and the grid from 0, so row 1, column 3
        // becomes 0 and 2. The pixel position in the record plays no part here.
        uis_GridPlaceControl(surface.windows.surface, record.window, record.gridRow - 1, record.gridColumn - 1);
    } else {
        // The old bits hold sizing handles, and a picture of what lay behind the control.
        SetWindowPos(record.window, nullptr, record.x, record.y, record.width, record.height,
                     kInPlace | SWP_NOCOPYBITS);
    }
}

// Erases the old place once, so that the changes up to EndTracking need not repaint at each step.
// Each call has to be matched by an EndTracking, or the window would stay where it was.
HRESULT CDS_WindowObject::BeginTracking()
{
    m_style |= style_bit::Tracking;
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
    RecordTrackingBracket(true);
    return S_OK;
}

HRESULT CDS_WindowObject::EndTracking()
{
    m_style &= ~style_bit::Tracking;
    ApplyGeometry();
    RecordTrackingBracket(false);
    return S_OK;
}

// Puts one item before and one after the tracked changes, with the flag telling them apart.
// Nothing is added outside an undo group or while nothing is being recorded.
void CDS_WindowObject::RecordTrackingBracket(bool opening)
{
    // Starts as FALSE, so if the query fails without setting it, no item is added.
    BOOL inGroup = FALSE;
    Undo().InGroup(&inGroup);
    if (inGroup && IsRecording(Undo()))
        Undo().Add(KZWS_UndoDeferWindowPosCreate(*this, opening).Get());
}

void CDS_WindowObject::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    // Empties the rows first, so an override has to call this before it adds rows of its own.
    m_rows.Clear();
    const CDS_Object* painted = Surface().document.Main();
    if (painted && painted->HasKind(kind_bit::Menu))
        HideRows(list, {L"X", L"Y", L"Height"});
    HideRows(list, {L"GridRow", L"GridColumn"});
    if (HasKind(kind_bit::VisualUserObject))
        DisableRows(list, {L"X", L"Y"});

    // Adding the row is the last part of the test, so it is not added for several objects or for
    // one that is not nested. If it cannot be added, there is nothing to fill in.
    if (several || !HasState(state_bit::Nested) || !m_rows.Add(list, kNameRow, text::NameRow))
        return;
    // An inherited control shows its ancestor's name along with its own, and the row is locked
    // because the name is set in the ancestor.
    const bool inherited = painted && HasState(state_bit::Inherited);
    m_rows.SetText(kNameRow,
                   inherited ? FormatText(text::InheritedControlName, painted->m_szAncestorName, m_szName) : m_szName);
    m_rows.Enable(kNameRow, !inherited);
}

void CDS_WindowObject::OnExtraPropertyChanged(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several)
{
    if (several || !m_rows.Is(item, kNameRow))
        return;
    if (const auto newName = m_rows.Text(kNameRow))
        OnNameEntered(*newName);
    // Runs whether or not the name was accepted, so a rejected entry turns back into the old name.
    m_rows.SetText(kNameRow, m_szName);
}

void CDS_WindowObject::OnNameEntered(const std::wstring& newName)
{
    // Not read again, but it has to live until the function returns, so that this object stays
    // current during the check and the renaming.
    const auto current = Surface().selection.CurrentForScope(this);
    // A copy, because ApplyTypeChange overwrites m_szName before the undo item is made.
    const std::wstring oldName = m_szName;
    const std::wstring caption = LoadText(text::NameCheckCaption);
    const NameCheck check{caption.c_str(), ThisModule(), Surface().context, &Surface()};
    // A name that differs only in case, such as cb_ok for CB_OK, counts as unchanged and is
    // dropped without a check.
    if (EqualsNoCase(newName, oldName) || !KZWS_DlgVerObjectNameCallBack(newName.c_str(), &check))
        return;
    if (SUCCEEDED(ApplyTypeChange(KZStringPtr(newName))))
        Undo().Add(KZWS_UndoClassNameCreate(Surface(), *this, oldName, m_szName).Get());
}

// The class type is renamed first; if it is missing or refuses the name, nothing else has been
// touched. Only then do the object, its row, the views and the status follow.
HRESULT CDS_WindowObject::ApplyTypeChange(IKZ_String* newName)
{
    const std::wstring name(TextOf(newName));
    const auto type = QueryAs<IMT_TypeModify>(m_pType);
    if (!type || FAILED(type->SetName(KZStringPtr(name))))
        return E_FAIL;
    m_szName = name;
    m_rows.SetText(kNameRow, m_szName);
    Publish(event::ControlsChanged);
    Surface().document.MarkModified();
    KZWS_UtilStatusReset(&Surface());
    return S_OK;
}

} // namespace kz
