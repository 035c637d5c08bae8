// The grid's rows and its window; property_grid_editing.cpp has what changes values.

#include "platform/devservices/properties/property_grid.h"

#include "platform/devservices/flat_look.h"
#include "platform/devservices/mouse_tracking.h"
#include "platform/devservices/properties/resources.h"
#include "support/handles.h"
#include "support/shell_site.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kDefaultLabelPercent = 45;
constexpr int kLeastColumnPercent = 15;
constexpr int kDividerReach = 3;

} // namespace

PropertyGrid::PropertyGrid(HWND parent, PropertyList& list) : m_list(list), m_labelPercent(kDefaultLabelPercent)
{
    m_autoDelete = false;
    Subclass(CreateWindowExW(0, WC_LISTVIEWW, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED
                                 | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, parent, nullptr, ThisModule(), nullptr));
    ListView_SetExtendedListViewStyle(Window(), LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT);
    // The first column spans the row; the second has no width and gives the value to those who ask for its text.
    const LVCOLUMNW column{.mask = LVCF_WIDTH};
    for (const int index : {0, 1})
        ListView_InsertColumn(Window(), index, &column);
    m_textEditor.emplace(static_cast<EditorOwner&>(*this), Window());
    m_choiceEditor.emplace(static_cast<EditorOwner&>(*this), Window());
    m_clippedTip.emplace(Window(), [this](POINT point) { return TextAt(point); });
    m_list.SetObserver(this);
}

void PropertyGrid::UpdateRows()
{
    m_rowsStale = false;
    m_rows.clear();
    for (const auto& item : m_list.ShownItems()) {
        const std::wstring& group = item->Description().group;
        const bool collapsed = m_collapsedGroups.contains(group);
        if (m_rows.empty() || m_rows.back().group != group)
            m_rows.push_back({group, nullptr, collapsed});
        if (collapsed)
            continue;
        if (const auto& divider = item->Description().divider)
            m_rows.push_back({group, nullptr, false, divider});
        m_rows.push_back({group, item});
    }
    const int count = static_cast<int>(m_rows.size());
    const auto current = std::ranges::find(m_rows, m_currentLabel, &GridRow::Label);
    const ScopedValue keepLabel(m_currentLabel, m_currentLabel);
    ListView_SetItemCountEx(Window(), count, LVSICF_NOSCROLL);
    if (ListView_GetTopIndex(Window()) + ListView_GetCountPerPage(Window()) > count)
        ListView_EnsureVisible(Window(), 0, FALSE);
    MoveTo(current == m_rows.end() ? std::min(1, count - 1) : static_cast<int>(current - m_rows.begin()));
    FitColumn();
    OnValuesChanged();
}

void PropertyGrid::SetLabelPercent(int percent)
{
    m_labelPercent = std::clamp(percent, kLeastColumnPercent, 100 - kLeastColumnPercent);
    OnValuesChanged();
}

void PropertyGrid::OnValuesChanged()
{
    if (Window())
        InvalidateRect(Window(), nullptr, FALSE);
}

// A painter shows and hides dozens of rows at a time.
void PropertyGrid::OnRowsChanged()
{
    if (!std::exchange(m_rowsStale, true) && Window())
        PostMessageW(Window(), kUpdateRowsMessage, 0, 0);
}

void PropertyGrid::OnGroupSelected(const std::wstring& group)
{
    SetCollapsed(group, false);
    ListView_Scroll(Window(), 0, (CurrentIndex() - ListView_GetTopIndex(Window())) * RowHeight());
}

LRESULT PropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE)
        m_clippedTip->OnMouseMessage(message, lParam);
    switch (message) {
    case kUpdateRowsMessage:
        if (m_rowsStale)
            UpdateRows();
        return 0;
    case kRefusalMessage:
        if (const std::wstring refusal = std::exchange(m_refusal, {}); !refusal.empty())
            MessageBoxW(Window(), refusal.c_str(), LoadText(text::PropertiesCaption).c_str(), MB_ICONWARNING);
        return 0;
    case WM_PAINT: return OnPaint(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(PointFrom(lParam), message == WM_LBUTTONDBLCLK); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (message == WM_KEYDOWN ? OnKeyDown(static_cast<UINT>(wParam)) : wParam == VK_DOWN && OnKeyDown(VK_F4))
            return 0;
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Window() && LOWORD(lParam) == HTCLIENT && IsOverDivider())
            return SetCursor(LoadCursorW(nullptr, IDC_SIZEWE)), TRUE;
        break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        m_clippedTip->Hide();
        FinishEditing();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: OnValuesChanged(); break;
    case WM_SIZE: FitColumn(); break;
    case WM_COMMAND: return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

bool PropertyGrid::OnReflectedMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT* result)
{
    *result = message == WM_DRAWITEM;
    if (message == WM_DRAWITEM)
        OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam));
    return message == WM_DRAWITEM || (message == WM_NOTIFY && OnNotify(*FromParam<NMHDR>(lParam)));
}

bool PropertyGrid::OnNotify(NMHDR& header)
{
    if (header.code == LVN_GETDISPINFOW) {
        const LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        if (item.mask & LVIF_TEXT && item.iItem < std::ssize(m_rows))
            CopyText(item.pszText, item.cchTextMax,
                     item.iSubItem ? m_rows[item.iItem].DisplayedValue() : m_rows[item.iItem].Label());
        return true;
    }
    const GridRow* row = header.code == LVN_ITEMCHANGED ? CurrentRow() : nullptr;
    if (!row)
        return false;
    // A divider is passed over, in the direction of travel.
    const int index = CurrentIndex();
    if (row->divider) {
        const int next = index + (index < m_lastIndex || index + 1 >= std::ssize(m_rows) ? -1 : 1);
        m_lastIndex = index;
        MoveTo(next);
        return true;
    }
    m_lastIndex = index;
    m_currentLabel = row->Label();
    // A number in place of a help text is a topic's.
    const std::wstring help = row->item ? row->item->Description().help : L"";
    if (GetFocus() == Window() && !help.empty() && !ParseInt(help))
        SetSiteStatus(nullptr, help.c_str());
    return true;
}

// The rows of one paint look at the focus once and share the theme: both can cost a round trip to the window server.
LRESULT PropertyGrid::OnPaint(WPARAM wParam, LPARAM lParam)
{
    const HTHEME buttons = OpenThemeData(Window(), L"Button");
    const ScopeExit closeTheme([buttons] {
        if (buttons)
            CloseThemeData(buttons);
    });
    const ScopedValue pass(m_paintPass, PaintPass{HasFocusWithin(), buttons});
    return KZWnd::WindowProc(WM_PAINT, wParam, lParam);
}

bool PropertyGrid::HasFocusWithin() const
{
    const HWND focus = GetFocus();
    return focus == Window() || IsChild(Window(), focus);
}

void PropertyGrid::OnDrawItem(const DRAWITEMSTRUCT& item) const
{
    if (item.itemID >= m_rows.size())
        return;
    const bool focused = m_paintPass ? m_paintPass->focused : HasFocusWithin();
    const RowEmphasis emphasis = static_cast<int>(item.itemID) != CurrentIndex() ? RowEmphasis::None
                                 : focused                                       ? RowEmphasis::Focused
                                                                                 : RowEmphasis::Current;
    const RECT bounds{0, item.rcItem.top, ClientRect(Window()).right, item.rcItem.bottom};
    const HTHEME buttons = m_paintPass ? m_paintPass->buttons : OpenThemeData(Window(), L"Button");
    PaintRow(buttons, item.hDC, m_rows[item.itemID], bounds, LabelWidth(), emphasis);
    if (buttons && !m_paintPass)
        CloseThemeData(buttons);
}

void PropertyGrid::OnButtonDown(POINT point, bool doubleClick)
{
    if (!FinishEditing())
        return;
    SetFocus(Window());
    const int index = ListView_GetTopIndex(Window()) + point.y / RowHeight();
    if (index >= std::ssize(m_rows))
        return;
    if (m_rows[index].item && std::abs(point.x - LabelWidth()) < kDividerReach) {
        TrackMouse(Window(), [this](POINT mouse, DWORD) {
            const RECT bounds = ScreenRect(Window());
            SetLabelPercent(MulDiv(mouse.x - bounds.left, 100, ClientRect(Window()).right));
        });
        return;
    }
    const RowParts before = index == CurrentIndex() ? CurrentParts() : RowParts({}, {}, 0, false);
    MoveTo(index);
    if (PtInRect(&before.dialogButton, point))
        OpenDialog();
    else if (PtInRect(&before.listButton, point))
        OpenList();
    else if (!m_rows[index].item || point.x > LabelWidth() || doubleClick)
        BeginEditing();
}

bool PropertyGrid::OnKeyDown(UINT key)
{
    const GridRow* row = CurrentRow();
    if (!row)
        return false;
    switch (key) {
    case VK_RETURN:
        if (IsKeyDown(VK_CONTROL))
            OpenDialog();
        else
            BeginEditing();
        return true;
    case VK_F2: BeginTyping(); return true;
    case VK_F4: OpenList(); return true;
    case VK_TAB: StepProperty(IsKeyDown(VK_SHIFT) ? -1 : 1); return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (row->item)
            StepChoice(key == VK_LEFT ? -1 : 1);
        else if (row->IsHeading())
            SetCollapsed(row->group, key == VK_LEFT);
        return true;
    default: return false;
    }
}

bool PropertyGrid::IsOverDivider() const
{
    POINT point{};
    GetCursorPos(&point);
    return std::abs(point.x - ScreenRect(Window()).left - LabelWidth()) < kDividerReach;
}

ShownText PropertyGrid::TextAt(POINT point) const
{
    const int index = ListView_GetTopIndex(Window()) + point.y / RowHeight();
    RECT bounds{};
    if (index >= std::ssize(m_rows) || !m_rows[index].item
        || !ListView_GetItemRect(Window(), index, &bounds, LVIR_BOUNDS))
        return {};
    const GridRow& row = m_rows[index];
    const RowParts parts(row, {0, bounds.top, ClientRect(Window()).right, bounds.bottom}, LabelWidth(),
                         index == CurrentIndex());
    if (PtInRect(&parts.labelText, point))
        return {row.Label(), parts.labelText};
    if (PtInRect(&parts.value, point) && row.item->Description().style != RowStyle::Boolean)
        return {ShownValue(row), parts.value};
    return {};
}

void PropertyGrid::FitColumn()
{
    ListView_SetColumnWidth(Window(), 0, ClientRect(Window()).right);
    if (m_textEditor && m_textEditor->IsOpen() && CurrentRow())
        m_textEditor->Place(CurrentParts().value);
    OnValuesChanged();
}

int PropertyGrid::CurrentIndex() const
{
    return ListView_GetNextItem(Window(), -1, LVNI_SELECTED);
}

const GridRow* PropertyGrid::CurrentRow() const
{
    const auto index = static_cast<size_t>(CurrentIndex());
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

ComPtr<PropertyItem> PropertyGrid::EditableItem() const
{
    const GridRow* row = CurrentRow();
    return row && row->item && row->item->IsEditable() ? row->item : nullptr;
}

RowParts PropertyGrid::CurrentParts() const
{
    RECT bounds{};
    ListView_GetItemRect(Window(), CurrentIndex(), &bounds, LVIR_BOUNDS);
    return {*CurrentRow(), {0, bounds.top, ClientRect(Window()).right, bounds.bottom}, LabelWidth(), true};
}

int PropertyGrid::LabelWidth() const
{
    return MulDiv(ClientRect(Window()).right, m_labelPercent, 100);
}

void PropertyGrid::MoveTo(int index)
{
    if (index < 0 || index >= std::ssize(m_rows))
        return;
    ListView_SetItemState(Window(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(Window(), index, FALSE);
}

void PropertyGrid::StepProperty(int step)
{
    for (int index = CurrentIndex() + step; index >= 0 && index < std::ssize(m_rows); index += step) {
        if (m_rows[index].item && m_rows[index].item->IsEditable())
            return MoveTo(index);
    }
}

void PropertyGrid::SetCollapsed(const std::wstring& group, bool collapsed)
{
    m_currentLabel = group;
    if (collapsed)
        m_collapsedGroups.insert(group);
    else
        m_collapsedGroups.erase(group);
    UpdateRows();
}

} // namespace kz
