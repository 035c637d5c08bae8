/*
 * Keeps a combo box and the entries behind its rows in step, so that a row's position is also its
 * index in m_entries. Fill and Insert change both sides together. The chosen entry is held in
 * m_selection, apart from the box's own selection, which moves while the user points at rows;
 * TakePick reads the latter or, after Escape, puts the former back.
 */
#include "scripteditor/editor/navigation_list.h"

#include "kz/shell/messages.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {

void CQN_ComboChild::CreateIn(HWND bar, int id, bool ownerDrawn, HFONT font, TextId tip)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | CBS_HASSTRINGS
                        | (ownerDrawn ? CBS_OWNERDRAWFIXED : 0);
    Subclass(CreateWindowExW(0, WC_COMBOBOXW, nullptr, style, 0, 0, 0, 0, bar, FromParam<HMENU__>(INT_PTR{id}),
                             ThisModule(), nullptr));
    Send(WM_SETFONT, AsParam(font));

    m_tip = CreateWindowExW(0, ProductTipClass(), nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_window, nullptr,
                            ThisModule(), nullptr);
    // The tool record points into this string, so it must be loaded before ShowTip and live as
    // long as the tip.
    m_tipText = LoadText(tip);
    ShowTip(true);
}

void CQN_ComboChild::ShowTip(bool show)
{
    // Taking the tool away also ends the wait of a tip that is about to show.
    TOOLINFOW tool{TTTOOLINFOW_V2_SIZE, TTF_IDISHWND, GetParent(m_window), reinterpret_cast<UINT_PTR>(m_window)};
    tool.lpszText = m_tipText.data();
    // Removing the tool first also keeps a repeated ShowTip(true) from adding it twice.
    SendMessageW(m_tip, TTM_DELTOOLW, 0, AsParam(&tool));
    if (show)
        SendMessageW(m_tip, TTM_ADDTOOLW, 0, AsParam(&tool));
}

void CQN_ComboChild::Destroy()
{
    // The entries go while the window still exists, because Fill does nothing without one.
    Fill({});
    if (m_window)
        DestroyWindow(m_window);
}

int CQN_ComboChild::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_window ? static_cast<int>(SendMessageW(m_window, message, wParam, lParam)) : 0;
}

LRESULT CQN_ComboChild::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // The tool is added without TTF_SUBCLASS, so the tip learns of the mouse only through this
        // relay. The message still goes on to the base class.
        MSG relayed{m_window, message, wParam, lParam};
        SendMessageW(m_tip, TTM_RELAYEVENT, 0, AsParam(&relayed));
    } else if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_RETURN) && IsOpen()) {
        // Must be set before Close, which notifies the parent during the call; a TakePick from
        // there has to see the flag.
        m_cancelled = wParam == VK_ESCAPE;
        Close();
        return 0;
    } else if (message == msg::ClaimKey) {
        return IsOpen();
    } else if (message == WM_DESTROY) {
        // Clearing m_tip keeps later messages from reaching a destroyed window.
        DestroyWindow(std::exchange(m_tip, nullptr));
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void CQN_ComboChild::Fill(std::vector<ScriptEntry> entries)
{
    if (!m_window)
        return;
    // The lists are refilled whenever a script is shown, and each repaint of a list takes its time.
    if (entries == m_entries && Send(CB_GETCOUNT) == Count()) {
        Select(kNone);
        return;
    }
    const RedrawLock redraw(m_window);
    Send(CB_RESETCONTENT);
    m_selection = kNone;
    m_entries = std::move(entries);
    for (const ScriptEntry& entry : m_entries)
        Send(CB_ADDSTRING, 0, AsParam(entry.text.c_str()));
    FitOpenWidth();
}

void CQN_ComboChild::FitOpenWidth() const
{
    const WindowDC dc(m_window);
    const SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    LONG widest = 0;
    for (const ScriptEntry& entry : m_entries) {
        SIZE size{};
        GetTextExtentPoint32W(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &size);
        widest = std::max(widest, size.cx);
    }
    // Room for the row's mark in front and the scroll bar behind.
    const LONG margins = 2 * metrics.tmHeight + GetSystemMetrics(SM_CXVSCROLL);
    Send(CB_SETDROPPEDWIDTH, widest + margins);
}

void CQN_ComboChild::Insert(int position, ScriptEntry entry)
{
    // The text is read here before the entry is moved from below. The position may run from 0 to
    // Count().
    Send(CB_INSERTSTRING, position, AsParam(entry.text.c_str()));
    m_entries.insert(m_entries.begin() + position, std::move(entry));
    FitOpenWidth();
    Select(position);
}

// A position out of range clears the selection in the box as well.
bool CQN_ComboChild::Select(int position)
{
    m_forgotten = false;
    m_selection = position >= 0 && position < Count() ? position : kNone;
    if (Send(CB_GETCURSEL) != m_selection)
        Send(CB_SETCURSEL, m_selection);
    return m_selection != kNone;
}

// Without a match the selection and the forgotten state stay as they were.
bool CQN_ComboChild::SelectFirst(const std::function<bool(const ScriptEntry&)>& matches)
{
    const auto found = std::ranges::find_if(m_entries, matches);
    return found != m_entries.end() && Select(static_cast<int>(found - m_entries.begin()));
}

bool CQN_ComboChild::SelectText(const std::wstring& text)
{
    return SelectFirst([&](const ScriptEntry& entry) { return EqualsNoCase(entry.text, text); });
}

bool CQN_ComboChild::SelectScript(ScriptIndex script)
{
    return SelectFirst([=](const ScriptEntry& entry) { return entry.script == script; });
}

bool CQN_ComboChild::SelectType(ClassHandle type)
{
    return SelectFirst([=](const ScriptEntry& entry) { return entry.type == type; });
}

int CQN_ComboChild::TakePick()
{
    if (!std::exchange(m_cancelled, false))
        return Send(CB_GETCURSEL);
    // Select clears m_forgotten, but a pick that was taken back must leave it unchanged. With row
    // 2 chosen and row 5 pointed at, Escape shows row 2 again and the answer is kCancelled.
    const ScopedValue forgotten(m_forgotten, m_forgotten);
    Select(m_selection);
    return m_selection == kNone ? kNone : kCancelled;
}

void CQN_ComboChild::Open()
{
    if (!m_window)
        return;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SetFocus(m_window);
    Send(CB_SHOWDROPDOWN, TRUE);
}

} // namespace kz
