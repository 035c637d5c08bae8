/*
 * Shows a list box in a popup window at the editor's caret and reports the row that the user
 * chooses. There are two kinds: a paste list, which takes the focus, and a completion list, which
 * leaves it with the editor, is drawn here with icons and gets its keys through PassKey. The list
 * box sorts for itself, so each entry carries its index in m_rows, and choosing and drawing go
 * through that index. A choice closes the list, gives the editor the focus and then calls the
 * callback.
 */
#include "painters/scriptviews/view/popup_list.h"

#include "kz/devservices/popup.h"
#include "kz/shell/messages.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/small_icons.h"
#include "painters/scriptviews/view/pane_geometry.h"
#include "support/handles.h"
#include "support/winbase/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kMaxRowLength = 500;
// Counted in average character widths. A list with wider rows gets a horizontal scroll bar.
constexpr int kMaxCharactersShown = 50;
constexpr int kTextMargin = 4;

// Makes Tab and Enter in the list choose its row, and Escape choose none.
class CKZWS_ListChild : public KZWnd {
public:
    explicit CKZWS_ListChild(HWND owner) : m_owner(owner) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == msg::ClaimKey)
            return TRUE;
        if (message != WM_KEYDOWN || (wParam != VK_TAB && wParam != VK_RETURN && wParam != VK_ESCAPE))
            return KZWnd::WindowProc(message, wParam, lParam);
        // The key's character would reach the editor, which is about to get the focus.
        MSG character;
        PeekMessageW(&character, m_window, WM_CHAR, WM_CHAR, PM_REMOVE);
        // With no row selected, the notification below closes the list and gives back the focus
        // without calling the callback.
        if (wParam == VK_ESCAPE)
            SendMessageW(m_window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // The owner destroys the list while it handles this, so nothing after it may use the
        // window or this object.
        SendMessageW(m_owner, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), AsParam(m_window));
        return 0;
    }

private:
    HWND m_owner;
};

int TextWidth(HDC dc, std::wstring_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

TEXTMETRICW MetricsOf(HFONT font)
{
    const WindowDC dc(nullptr);
    const SelectedObject selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics;
}

RECT WorkAreaAt(POINT point)
{
    // The work area leaves out the taskbar. A point outside every monitor gets the nearest one.
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

} // namespace

void PopupList::ShowPopupList(std::vector<PopupRow> rows, OnChosen onChosen)
{
    Close();
    m_followsTyping = false;
    Show(std::move(rows), {}, std::move(onChosen));
}

void PopupList::ShowCompletionList(std::vector<PopupRow> rows, std::wstring_view typed, OnChosen onChosen)
{
    Close();
    // Set before Show, which takes the row height, the style and the focus behaviour from it.
    m_followsTyping = true;
    Show(std::move(rows), typed, std::move(onChosen));
}

void PopupList::Show(std::vector<PopupRow> rows, std::wstring_view typed, OnChosen onChosen)
{
    // The callers have already closed the old list, so asking for no rows simply leaves none open.
    if (rows.empty())
        return;
    m_rows = std::move(rows);
    m_onChosen = std::move(onChosen);
    // Needed before Fill: a list with rows of variable height sends WM_MEASUREITEM as each row is
    // added, and MeasureItem answers with this value. Completion rows are at least as high as
    // their icon.
    m_rowHeight = std::max<int>(MetricsOf(m_editor.Font()).tmHeight, m_followsTyping ? kSmallIconSize : 1);

    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL
                        | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY
                        | (m_followsTyping ? LBS_OWNERDRAWVARIABLE : 0);
    m_list = CreateWindowExW(0, WC_LISTBOXW, L"", style, 0, 0, 0, 0, m_owner, nullptr, ThisModule(), nullptr);
    // Filled before it is subclassed, so the procedure that Fill calls directly is the list box's
    // own.
    Fill();
    (new CKZWS_ListChild(m_owner))->Subclass(m_list);

    const DWORD behaviour =
        popup_style::Border | popup_style::CloseOnDeactivate | (m_followsTyping ? 0 : popup_style::TakeFocus);
    // Measure has to come after Fill, which shortens the texts that it measures and creates the
    // rows it sizes the list for.
    const PopupRequest request{m_owner, Measure(typed), behaviour, m_editor.Font(), m_list};
    if (FAILED(dev_ShowPopupWindow(m_services, &request)))
        return Close();
    SendMessageW(m_list, LB_SETCURSEL, 0, 0);
}

// The list sorts its rows itself, so each row's data is the number of the row it stands for, and a row is found by
// that number. The list's procedure is called directly: a thousand sent messages take longer than all the rest of a
// completion. The rows mostly come in the list's order already: a row that sorts after every row added before it goes
// at the end, where the list's own search would put it, without that search; any other row the list places itself.
void PopupList::Fill()
{
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_list, GWLP_WNDPROC));
    const auto locale = static_cast<LCID>(SendMessageW(m_list, LB_GETLOCALE, 0, 0));
    // Points into m_rows, which must not grow or move during the loop.
    const std::wstring* greatest = nullptr;
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_list, LB_INITSTORAGE, m_rows.size(), 0);
    for (size_t number = 0; number < m_rows.size(); ++number) {
        std::wstring& text = m_rows[number].text;
        text.resize(std::min(text.size(), kMaxRowLength));
        // For the rows a, c, b, the first two go at the end. b does not sort after c, so the list
        // places it and c stays the greatest. Equal texts, and a comparison that fails, also take
        // the slower way.
        const bool last =
            !greatest
            || CompareStringW(locale, NORM_IGNORECASE, greatest->c_str(), -1, text.c_str(), -1) == CSTR_LESS_THAN;
        if (last)
            greatest = &text;
        const LRESULT shown =
            last ? CallWindowProcW(procedure, m_list, LB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(text.c_str()))
                 : CallWindowProcW(procedure, m_list, LB_ADDSTRING, 0, AsParam(text.c_str()));
        // A negative result means the row was not added, and there is no entry to number.
        if (shown >= 0)
            CallWindowProcW(procedure, m_list, LB_SETITEMDATA, shown, static_cast<LPARAM>(number));
    }
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
}

size_t PopupList::RowAt(UINT shown) const
{
    // LB_ERR turns into a huge number here, so a failed question also gives m_rows.size(), which
    // stands for no row.
    const auto number = static_cast<size_t>(SendMessageW(m_list, LB_GETITEMDATA, shown, 0));
    return number < m_rows.size() ? number : m_rows.size();
}

int PopupList::TextOffset() const
{
    return m_followsTyping ? kSmallIconSize + kTextMargin : 0;
}

// Also gives the list the horizontal extent that its longest row needs.
RECT PopupList::Measure(std::wstring_view typed) const
{
    const TEXTMETRICW metrics = MetricsOf(m_editor.Font());
    const WindowDC dc(nullptr);
    const SelectedObject font(dc, m_editor.Font());
    int widest = 0;
    for (const PopupRow& row : m_rows)
        widest = std::max(widest, TextWidth(dc, row.text));
    widest += 2 * kTextMargin;
    // With an average width of 7, a widest row of 600 is shown 350 wide, and the rest is reached
    // by scrolling.
    const int shown = std::min<int>(widest, kMaxCharactersShown * metrics.tmAveCharWidth);

    PopupMetrics list{static_cast<int>(m_rows.size()), m_rowHeight,
                      shown + TextOffset() + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXBORDER),
                      2 * GetSystemMetrics(SM_CYBORDER), m_followsTyping};
    if (shown < widest) {
        SendMessageW(m_list, LB_SETHORIZONTALEXTENT, widest + TextOffset(), 0);
        list.frameHeight += GetSystemMetrics(SM_CYHSCROLL);
    }
    POINT caret = m_editor.CaretOnScreen();
    // Moves left past the icon and the typed part, so that the rows' texts start under the
    // beginning of the typed word. For a paste list both are 0.
    caret.x -= TextOffset() + TextWidth(dc, typed);
    return PlacePopupList(list, caret, metrics.tmHeight, WorkAreaAt(caret));
}

void PopupList::Close()
{
    // m_list is null before the window goes, so a notification sent during its destruction finds
    // no list in OnCommand.
    if (const HWND list = std::exchange(m_list, nullptr))
        DestroyWindow(list);
}

bool PopupList::HasFocus() const
{
    // The focus may be on the list or on the window around it.
    return m_list && (GetFocus() == m_list || GetFocus() == GetParent(m_list));
}

void PopupList::SelectStartingWith(std::wstring_view text) const
{
    if (text.empty())
        SendMessageW(m_list, LB_SETCURSEL, 0, 0);
    else
        SendMessageW(m_list, LB_SELECTSTRING, static_cast<WPARAM>(-1), AsParam(std::wstring(text).c_str()));
}

void PopupList::MeasureItem(MEASUREITEMSTRUCT& item) const
{
    if (item.CtlType == ODT_LISTBOX)
        item.itemHeight = m_rowHeight;
}

void PopupList::PassKey(WPARAM key) const
{
    // The message passes through CKZWS_ListChild, so Tab, Enter and Escape work here as they do
    // when the list has the focus.
    SendMessageW(m_list, WM_KEYDOWN, key, 0);
}

bool PopupList::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (!m_list || (control != m_list && command != cmd::ChoosePopupRow))
        return false;
    if (notification == LBN_SELCANCEL)
        m_list = nullptr;
    else if (notification == LBN_DBLCLK || command == cmd::ChoosePopupRow)
        InsertPopupSelection();
    return true;
}

void PopupList::InsertPopupSelection()
{
    // The row is read before Close destroys the list, and the editor gets the focus before the
    // callback runs.
    const LRESULT shown = SendMessageW(m_list, LB_GETCURSEL, 0, 0);
    const size_t row = shown == LB_ERR ? m_rows.size() : RowAt(static_cast<UINT>(shown));
    Close();
    m_editor->SetFocus();
    if (row < m_rows.size())
        m_onChosen(row);
}

void PopupList::DrawItem(const DRAWITEMSTRUCT& item) const
{
    // An item number of -1 means that there is no row to draw, as in an empty list.
    if (item.itemID == static_cast<UINT>(-1) || static_cast<size_t>(item.itemData) >= m_rows.size())
        return;
    const PopupRow& row = m_rows[static_cast<size_t>(item.itemData)];
    const bool selected = item.itemState & ODS_SELECTED;
    RECT bounds = item.rcItem;
    FillRect(item.hDC, &bounds, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DrawSmallIcon(item.hDC, icon::FirstCompletionKind + static_cast<UINT>(row.kind),
                  {bounds.left, bounds.top, bounds.left + TextOffset(), bounds.bottom});
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &bounds);

    // Moved only now, so that the background and the focus rectangle cover the icon too.
    bounds.left += TextOffset();
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, row.text.c_str(), -1, &bounds, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace kz
