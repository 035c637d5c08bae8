/*
 * Defines the list box and the drop-down list box of the design surface, each by a constant table
 * of flags, rules and styles plus the few overrides that a table cannot express. The drop-down
 * does more, since the combo box resizes itself: a selected one is kept at its design height.
 * OnSize chooses its course by the surface's dropDownSizing, LetCollapse sets that mode while the
 * combo box lays itself out, and then the design size is restored and uncovered ground repainted.
 */
#include "painters/designobjects/list_boxes.h"

#include "kz/runtime/control_styles.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/list_rules.h"
#include "painters/surface/drop_down.h"
#include "painters/surface/handles.h"
#include "painters/surface/selection.h"

namespace kz {
namespace {

constexpr FlagProperty kRightToLeft = RightToLeftFlag(0, WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);

constexpr FlagProperty kListBoxFlags[] = {
    kHScrollBarFlag,
    kVScrollBarFlag,
    kRightToLeft,
    {name::Sorted, kStyleWord, style_bit::Sorted, LBS_SORT},
    {name::MultiSelect, kStateWord, state_bit::MultiSelect, LBS_MULTIPLESEL},
    {name::ExtendedSelect, kStateWord, state_bit::ExtendedSelect, LBS_EXTENDEDSEL},
    {name::DisableNoScroll, kStateWord, state_bit::DisableNoScroll, LBS_DISABLENOSCROLL},
};

constexpr PropertyRule kListBoxRules[] = {{name::TabStop, store::Field<&ListBlock::tabStops>, Effect::None}};

// LBS_NOINTEGRALHEIGHT keeps the control from shrinking to a whole number of lines. Styles such as
// LBS_SORT cannot be changed on an existing list box, so a change of them needs a new window.
constexpr ControlClass kListBoxClass{
    .base = &kListClass,
    .presets = has::Font,
    .traits = kListTraits,
    .style = LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_NOTIFY,
    .flags = kListBoxFlags,
    .rules = kListBoxRules,
    .rebuild = Rebuild::Always,
    .dialogUnits = kListDialogUnits,
    .colors = ColorKind::Input,
};

// AllowEdit and ShowList name no window style here, because only the two together decide the kind
// of combo box; ComposeStyles adds it.
constexpr FlagProperty kDropDownFlags[] = {
    kHScrollBarFlag,
    kVScrollBarFlag,
    kRightToLeft,
    {name::Sorted, kStyleWord, style_bit::Sorted, CBS_SORT},
    {name::AutoHScroll, kStyleWord, style_bit::AutoHScroll, CBS_AUTOHSCROLL},
    {name::AllowEdit, kStateWord, state_bit::AllowEdit},
    {name::ShowList, kStateWord, state_bit::ShowList},
};

constexpr PropertyRule kDropDownRules[] = {{name::Limit, store::Field<&ListBlock::limit>}};

constexpr ControlClass kDropDownClass{
    .base = &kListClass,
    .presets = has::Text,
    .traits = kListTraits,
    .style = CBS_NOINTEGRALHEIGHT,
    .flags = kDropDownFlags,
    .rules = kDropDownRules,
    .rebuild = Rebuild::OnNewStyle,
    .dialogUnits = kListDialogUnits,
    .colors = ColorKind::Input,
};

} // namespace

CDS_ListBox::CDS_ListBox(IKZ_ServiceTable* services, TypeId type) : CDS_DragObject(services, type, kListBoxClass) {}

WindowStyles CDS_ListBox::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // An owner-drawn list keeps no item text unless it also has the HASSTRINGS style, so the two
    // are set together.
    SetBits(styles.style, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, m_typeId == systype::PictureListBox);
    return styles;
}

CDS_DropDownListBox::CDS_DropDownListBox(IKZ_ServiceTable* services, TypeId type)
    : CDS_DragObject(services, type, kDropDownClass)
{
}

WindowStyles CDS_DropDownListBox::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // The kinds of combo box are the numbers 1 to 3 and not separate bits. Adding one with OR
    // works only while the style so far contains none of them.
    styles.style |= DropDownStyle(HasState(state_bit::ShowList), HasState(state_bit::AllowEdit));
    SetBits(styles.style, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, m_typeId == systype::DropDownPictureListBox);
    return styles;
}

HRESULT CDS_DropDownListBox::ApplyStyle(const ControlSettings& previous)
{
    const HRESULT result = CDS_DragObject::ApplyStyle(previous);
    RestoreDesignSize();
    return result;
}

// Keeps a user's edits consistent: a list that is always shown needs an editable field. Turning
// ShowList on turns AllowEdit on, and turning AllowEdit off turns ShowList off. Neither step
// triggers the other in return, and changes that are no user edits leave the other property alone.
HRESULT CDS_DropDownListBox::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::AllowEdit))
        OnAllowEditChanged();
    if (NameEquals(property, name::ShowList) && HasState(state_bit::ShowList) && IsUserEdit())
        SetBoolProperty(name::AllowEdit, true);
    return result;
}

void CDS_DropDownListBox::OnAllowEditChanged()
{
    const bool allowEdit = HasState(state_bit::AllowEdit);
    m_rows.Enable(L"Text", allowEdit);
    if (Surface().selection.Single() == this)
        KZ_ToolBarSetEdit(Surface().context, Surface().windows.painter, m_pRecord->text.c_str(), allowEdit);
    if (!allowEdit && IsUserEdit())
        SetBoolProperty(name::ShowList, false);
}

void CDS_DropDownListBox::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_DragObject::AddExtraProperties(list, several);
    m_rows.Find(list, L"Text");
    if (!HasState(state_bit::AllowEdit))
        m_rows.Enable(L"Text", false);
}

LRESULT CDS_DropDownListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: return OnSize(wParam, lParam);
    case WM_SETFONT:
    case CB_SETITEMHEIGHT: return LetCollapse(message, wParam, lParam);
    case WM_PAINT:
    case WM_NCPAINT: {
        // The frame goes round the whole window, over what either paint drew of it.
        const LRESULT result = CDS_DragObject::WindowProc(message, wParam, lParam);
        PaintListArea();
        return result;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The field and the list are children of the combo box and ask it for their colours.
        // Without a brush the message goes on to the base class.
        if (const HBRUSH brush = vm_ControlDispatch(Host(), m_pRecord, FromParam<HDC__>(wParam)))
            return AsParam(brush);
        break;
    default: break;
    }
    return CDS_DragObject::WindowProc(message, wParam, lParam);
}

LRESULT CDS_DropDownListBox::OnSize(WPARAM wParam, LPARAM lParam)
{
    const SIZE size = Surface().dropDownSize;
    switch (Surface().dropDownSizing) {
    case DropDownSizing::DesignHeight:
        // Resizing inside WM_SIZE sends another WM_SIZE only if the size really changes, so this
        // ends once the window has the size asked for.
        SetWindowPos(Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case DropDownSizing::Collapsed: {
        // Reached when the combo box resizes itself within LetCollapse. Going straight to the base
        // class keeps LetCollapse from being entered again.
        const RECT before = ScreenRect(Window());
        const LRESULT result = CDS_DragObject::WindowProc(WM_SIZE, wParam, lParam);
        RepaintUncovered(before);
        return result;
    }
    default: return LetCollapse(WM_SIZE, wParam, lParam);
    }
}

// The combo box lays out its field for the height that it takes, before it is stretched again.
LRESULT CDS_DropDownListBox::LetCollapse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const RECT before = ScreenRect(Window());
    LRESULT result = 0;
    {
        // The inner braces end the Collapsed mode before the design size is restored; otherwise
        // that resize could still be taken for one of the combo box's own.
        const ScopedValue collapsing(Surface().dropDownSizing, DropDownSizing::Collapsed);
        result = CDS_DragObject::WindowProc(message, wParam, lParam);
    }
    RestoreDesignSize();
    RepaintUncovered(before);
    return result;
}

// The combo box shrinks itself without having what it no longer covers painted again: the controls below its list.
void CDS_DropDownListBox::RepaintUncovered(const RECT& before) const
{
    // Measured after any restoring, so a selected drop-down that is back at its height repaints
    // nothing. If the bottom moves from 300 to 120, the strip between is repainted across the old
    // width.
    const RECT after = ScreenRect(Window());
    if (after.bottom >= before.bottom)
        return;
    const HWND parent = GetParent(Window());
    const RECT uncovered = MapRect({before.left, after.bottom, before.right, before.bottom}, nullptr, parent);
    RedrawWindow(parent, &uncovered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDS_DropDownListBox::RestoreDesignSize()
{
    if (IsSelected(Surface(), *this))
        SizeDropDown(Surface(), *this, DropDownSizing::DesignHeight);
}

// A drop-down that is selected, or stands inside a selected object, is framed in black; a selected one also shows
// the area of its list.
void CDS_DropDownListBox::PaintListArea()
{
    if (!DropsDown())
        return;
    const bool selected = IsSelected(Surface(), *this);
    bool framed = selected;
    // Climbs the owners until one is selected, so nesting of any depth counts.
    for (const CDS_Object* owner = m_pParent; owner && !framed; owner = owner->m_pParent)
        framed = IsSelected(Surface(), *owner);
    if (!framed)
        return;
    {
        const WindowDC dc(Window());
        const RECT client = ClientRect(Window());
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (selected && GetComboBoxInfo(Window(), &parts)) {
            const int saved = SaveDC(dc);
            // Keeps the field out of the fill. The button's top margin is counted again below it:
            // a button from 2 to 22 excludes the upper 24 pixels.
            ExcludeClipRect(dc, 0, 0, client.right, parts.rcButton.bottom + parts.rcButton.top);
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            SendMessageW(GetParent(Window()), msg::PaintBackground, AsParam<HDC__>(dc), AsParam(Window()));
            // Lifts the clipping, which would otherwise cut the upper part of the frame.
            RestoreDC(dc, saved);
        }
        const RECT window = ScreenRect(Window());
        const RECT whole{0, 0, Width(window), Height(window)};
        FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // Painted last, after the device context is released, so that the handles lie over the frame.
    KZWS_SurfacePaintHandles(Surface(), Window());
}

} // namespace kz
