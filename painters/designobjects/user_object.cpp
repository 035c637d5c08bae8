/*
 * Handles a user object in its different roles: custom visual painted on the surface window,
 * external visual with a window class from a library, or page of a tab. ReadObjectType derives
 * state and kind from the record, and creation, styling and destruction branch on them. A page
 * also keeps its tab item in step through pageIndex. Windows children paint themselves, whereas
 * windowless shapes, handles and tab order numbers are drawn here during WM_PAINT.
 */
#include "painters/designobjects/user_object.h"

#include "kz/ravelin/control.h"
#include "kz/shell/message_boxes.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/control_list.h"
#include "painters/surface/handles.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/tab_order.h"
#include "painters/surface/tab_pages.h"
#include "support/handles.h"

namespace kz {
namespace {

constexpr wchar_t kTabTextRow[] = L"TabText";
// What a Ravelin control tells its parent when the mouse is over it.
constexpr UINT kRavelinCursorWanted = 512;

// The class is checked because the notification code alone proves nothing: an edit control's
// EN_KILLFOCUS is 512 too.
void SetRavelinCursor(HWND control)
{
    wchar_t className[16]{};
    if (control && GetClassNameW(control, className, static_cast<int>(std::size(className)))
        && EqualsNoCase(className, kRavelinControlClass))
        rve_SetCursorForHitTest(control, HTCLIENT, 0);
}

void AddStyleBits(CDS_Object& object, IMT_VariableQuery& value)
{
    // Or-ed in, so bits that other properties have already put into the style stay set.
    object.m_pRecord->style |= CDS_Object::GetUnsignedFromText(value);
}

constexpr FlagProperty kFlags[] = {kHScrollBarFlag, kVScrollBarFlag};

constexpr PropertyRule kRules[] = {
    {name::Text, store::Field<&ControlSettings::text>},
    {name::ObjectType, store::Field<&UserObjectBlock::objectType>},
    {name::ClassName, store::Field<&UserObjectBlock::className>},
    {name::LibraryName, store::Field<&UserObjectBlock::libraryName>},
    {name::PictureName, store::Field<&UserObjectBlock::pictureName>},
    {name::GlintTipText, store::Field<&UserObjectBlock::glintTipText>},
    {name::Style, AddStyleBits},
    {name::TabTextColor, store::Field<&UserObjectBlock::tabTextColor>},
    {name::TabBackColor, store::Field<&UserObjectBlock::tabBackColor>},
    {name::PictureMaskColor, store::Field<&UserObjectBlock::pictureMaskColor>},
};

constexpr auto kScrollRules = ScrollUnitRules<UserObjectBlock>();
// Holds the scroll rules as a class of its own, which the user object's class takes as its base.
constexpr ControlClass kScrollingClass{.rules = kScrollRules};

constexpr ControlClass kUserObjectClass{
    .base = &kScrollingClass,
    .presets = has::Input | style_bit::HasText,
    .traits = trait::Framed | trait::RefusesFocus | trait::ToolbarBorder,
    .flags = kFlags,
    .rules = kRules,
};

} // namespace

CDS_UserObject::CDS_UserObject(IKZ_ServiceTable* services)
    : CDS_Container(services, systype::UserObject, kUserObjectClass, 0)
{
}

HRESULT CDS_UserObject::ReadStyle(ControlRecord* record)
{
    // ApplyStyle repeats this call, since an edit of ObjectType changes the same bits.
    ReadObjectType();
    return CDS_Container::ReadStyle(record);
}

void CDS_UserObject::ReadObjectType()
{
    m_scrollUnits = Block().scroll;
    SetBits(m_state, state_bit::External, IsExternal());
    // A nested object keeps its kind. Otherwise one of the two kind bits is set and the other
    // cleared, so switching the type leaves no stale bit.
    if (HasState(state_bit::Nested))
        return;
    SetBits(m_kind, kind_bit::ExternalVisual, IsExternal());
    SetBits(m_kind, kind_bit::CustomVisual, !IsExternal());
}

HRESULT CDS_UserObject::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_Container::SetDefaultProperties());
    const ToolColors colors = Surface().tools.Colors(ColorKind::Container);
    SetIntProperty(name::BackColor, colors.back);
    // A new external visual ends here with its own size and type, and without the defaults for tab
    // colours and picture mask.
    if (Surface().creationMode == CreationMode::NewExternalVisual) {
        SetSizeInPixels(3 * GetSystemMetrics(SM_CXSIZE), 2 * GetSystemMetrics(SM_CYSIZE));
        return SetShortProperty(name::ObjectType, static_cast<int>(UserObjectType::ExternalVisual));
    }
    SetIntProperty(name::TabBackColor, colors.back);
    SetIntProperty(name::TabTextColor, colors.text);
    return SetIntProperty(name::PictureMaskColor, color::Transparent);
}

HRESULT CDS_UserObject::CreateControl(HWND parent)
{
    // A custom visual that is itself being painted uses the surface's window instead of creating a
    // child in it.
    if (HasKind(kind_bit::CustomVisual) && parent == Surface().windows.surface) {
        TakeSurfaceWindow();
        return S_OK;
    }
    KZ_RETURN_IF_FAILED(CDS_Container::CreateControl(parent));
    if (IsPage() && m_pParent) {
        // The host has appended the page's item. Only the pages that have windows have items.
        const CKZWS_ChildIterator pages(Surface(), m_pParent);
        // Counts the earlier siblings that have windows. If the first of three pages has none and
        // the second has one, the third belongs at index 1.
        const auto place =
            std::count_if(pages.begin(), std::ranges::find(pages, this), std::mem_fn(&CDS_Object::ControlWindow));
        if (place != m_pRecord->pageIndex)
            KZWS_TabMovePage(Surface(), *m_pParent, m_pRecord->pageIndex, static_cast<int>(place));
        // Follows the move, so the picture is applied once the item has its final index.
        vm_ControlApplyProperty(Host(), m_pRecord, PageProperty::PictureName);
    }
    return S_OK;
}

HRESULT CDS_UserObject::DestroyControl()
{
    // The window belongs to the surface: the record lets go of the handle and nothing is
    // destroyed.
    if (OwnsSurfaceWindow()) {
        m_pRecord->window = nullptr;
        return S_OK;
    }
    // Asked for now, because a destroyed window no longer has a parent to query.
    const HWND tab = IsPage() && ControlWindow() ? GetParent(ControlWindow()) : nullptr;
    KZ_RETURN_IF_FAILED(CDS_Container::DestroyControl());
    if (tab) {
        TabCtrl_DeleteItem(tab, m_pRecord->pageIndex);
        vm_TabRelayout(tab);
        // The deleted item may have been the selected one, so the first page is brought up.
        CDS_TabSelectPage(Surface(), tab, 0);
    }
    return S_OK;
}

WindowStyles CDS_UserObject::ComposeStyles() const
{
    WindowStyles styles = CDS_Container::ComposeStyles();
    constexpr DWORD kFromProperties = WS_VISIBLE | WS_DISABLED | WS_HSCROLL | WS_VSCROLL | WS_POPUP;
    // Bits that have properties of their own are masked out of an external object's raw style:
    // WS_VISIBLE with WS_TABSTOP adds just WS_TABSTOP here. A custom object gets clipping of its
    // children instead.
    styles.style |= IsExternal() ? m_pRecord->style & ~kFromProperties : WS_CLIPCHILDREN;
    return styles;
}

bool CDS_UserObject::NeedsNewWindow(const ControlSettings& previous) const
{
    const auto& before = previous.Block<UserObjectBlock>();
    // Class and library names are compared without case, as Windows looks them up; the text must
    // match exactly, because any change of it counts.
    return before.objectType != Block().objectType || !EqualsNoCase(before.className.c_str(), Block().className.c_str())
           || !EqualsNoCase(before.libraryName.c_str(), Block().libraryName.c_str())
           || previous.text != m_pRecord->text;
}

// Takes one of three routes: the surface window is updated in place, an external object that is no
// page is rebuilt when needed, and the rest go through the base class and on to the tab item.
HRESULT CDS_UserObject::ApplyStyle(const ControlSettings& previous)
{
    ReadObjectType();
    if (OwnsSurfaceWindow()) {
        StoreStyles(previous);
        m_wndStyle = m_pRecord->style;
        m_wndExStyle = m_pRecord->exStyle;
        Surface().windows.InvalidateLayout();
        // Windows caches the frame, so SWP_FRAMECHANGED is needed for new border and scroll bar
        // styles to show; the other flags leave size, place and order alone.
        SetWindowPos(ControlWindow(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (IsExternal() && !IsPage()) {
        // StoreStyles must stand first: the second operand is skipped when the first is true, and
        // the styles have to be stored in either case.
        if (StoreStyles(previous) || NeedsNewWindow(previous)) {
            const WaitCursor wait;
            RebuildControl();
        }
    } else {
        KZ_RETURN_IF_FAILED(CDS_Container::ApplyStyle(previous));
        ApplyToTabItem();
    }
    return S_OK;
}

void CDS_UserObject::ApplyToTabItem()
{
    if (!IsPage() || !ControlWindow() || !m_pParent)
        return;
    for (const PageProperty property : {PageProperty::TabBackColor, PageProperty::TabTextColor, PageProperty::Enabled,
                                        PageProperty::Visible, PageProperty::Text})
        vm_ControlApplyProperty(Host(), m_pRecord, property);
    // The tab's record is passed as its own predecessor, so no colour difference is found, but a
    // tab still refreshes its items and lays out its pages.
    m_pParent->ApplyStyle(*m_pParent->m_pRecord);
}

HRESULT CDS_UserObject::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // The base class goes first, so that the record already holds the new value when the row, the
    // tab item and the children are updated from it.
    const HRESULT result = CDS_Container::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::Text))
        m_rows.SetText(kTabTextRow, m_pRecord->text.c_str());
    if (NameEquals(property, name::Enabled))
        ApplyToTabItem();
    if (NameEquals(property, name::BackColor))
        PassBackgroundChange();
    return result;
}

bool CDS_UserObject::ConfirmGridLayout()
{
    return _KZ_UtilMsgBox(Surface().context, Surface().windows.painter, LoadText(text::GridLayoutCaption).c_str(),
                          MB_OKCANCEL | MB_ICONWARNING, ThisModule(), text::GridLayoutWarning)
           == IDOK;
}

void CDS_UserObject::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_Container::AddExtraProperties(list, several);
    // An external object that has the state UserObjectPage keeps the plain set of rows.
    const bool external = IsExternal() && !HasState(state_bit::UserObjectPage);
    if (!external)
        HideRows(list, {L"LibraryName", L"ClassName", L"Style", L"Text"});

    // These objects have no tab item, so the rows describing one are hidden. The others get the
    // row for the tab text, if a single object is selected.
    if (external || (HasState(state_bit::Nested) && !IsPage())) {
        list.ShowGroup(LoadText(text::TabPageGroup).c_str(), FALSE);
        HideRows(list, {L"TabTextColor", L"TabBackColor", L"PictureName", L"PictureMaskColor", L"GlintTipText"});
    } else if (!several && m_rows.Add(list, kTabTextRow, text::TabTextRow)) {
        m_rows.SetText(kTabTextRow, m_pRecord->text.c_str());
    }

    if (IsPage()) {
        list.ShowGroup(LoadText(text::ScrollGroup).c_str(), FALSE);
        // A page's position and size come from KZWS_TabLayoutPages, which would overwrite what is
        // typed here.
        HideRows(list, {L"Border", L"BorderStyle", L"X", L"Y", L"Width", L"Height", L"DragIcon", L"DragAuto",
                        L"HScrollBar", L"VScrollBar", L"UnitsPerLine", L"LinesPerPage", L"UnitsPerColumn",
                        L"ColumnsPerPage", L"X_divider", L"DragIcon_divider"});
    }
}

void CDS_UserObject::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_Container::OnExtraPropertyChanged(list, item, several);
    if (const auto typed = m_rows.Is(item, kTabTextRow) ? m_rows.Text(kTabTextRow) : std::nullopt)
        SetStringProperty(name::Text, *typed);
}

// The host's window class erases the background, and colours and draws the controls.
LRESULT CDS_UserObject::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // External windows draw their own content, so their WM_PAINT goes on to the base class.
    if (message == WM_PAINT && !IsExternal()) {
        PaintContent();
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == kRavelinCursorWanted)
        SetRavelinCursor(FromParam<HWND__>(lParam));
    // A transparent object shows what lies behind it. After a move or a change there, its children
    // are told as well, since their backgrounds depend on it in turn.
    if ((message == WM_MOVE || message == msg::BackgroundChanged) && HasTransparentBackground()) {
        PassBackgroundChange();
        InvalidateRect(Window(), nullptr, TRUE);
    }
    return CDS_Container::WindowProc(message, wParam, lParam);
}

void CDS_UserObject::PassBackgroundChange() const
{
    // Reaches direct children with windows; a transparent user object among them passes the
    // message on from its own WindowProc.
    for (const CDS_Object* child : CKZWS_ChildIterator(Surface(), this)) {
        if (const HWND window = child->ControlWindow())
            SendMessageW(window, msg::BackgroundChanged, 0, 0);
    }
}

void CDS_UserObject::PaintContent()
{
    SurfaceContext& surface = Surface();
    {
        // The inner block ends the paint before the surface paints handles on the window below.
        const PaintDC dc(Window());
        vm_UserObjectPaint(Host(), m_pRecord, dc);
        // Shapes have no window to paint them, so they are drawn in child order over the object's
        // own content, and the child handles come after them.
        for (const CDS_Object* child : CKZWS_ChildIterator(surface, this)) {
            if (IsWindowless(*child) && kz::IsShown(surface, *child))
                (IsLine(*child) ? vm_DrawLineObject : vm_DrawShapeObject)(child->m_pRecord, dc);
        }
        KZWS_SurfaceDrawChildHandles(surface, dc, this);
    }
    KZWS_SurfacePaintHandles(surface, Window());
    if (surface.tabOrder.on && surface.tabOrder.container == this) {
        // Forces the child windows to paint now; if they painted later, they would cover the tab
        // order numbers drawn next.
        RedrawWindow(Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        KZWS_SurfaceDrawTabOrder(surface);
    }
}

} // namespace kz
