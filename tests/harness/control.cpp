/*
 * Finds windows, reads their state and drives them by messages or the mouse. Searches list the
 * visible windows afresh at each poll, below one window or at the top level, until one passes a
 * test. Actions that may open a dialog or close their window are posted and then waited for, while
 * plain queries are sent. The dialog helpers chain these steps: wait, settle, read the text, press
 * a button.
 */
#include "tests/harness/control.h"

#include "support/text.h"
#include "support/window.h"
#include "tests/harness/wait.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

namespace kz::test {
namespace {

BOOL CALLBACK CollectVisible(HWND window, LPARAM list)
{
    if (IsWindowVisible(window))
        FromParam<std::vector<Control>>(list)->push_back(window);
    return TRUE;
}

Control WaitAmong(const std::wstring& what, const std::function<std::vector<Control>()>& candidates,
                  const std::function<bool(const Control&)>& matches)
{
    Control found;
    WaitFor(what, [&] {
        const std::vector<Control> windows = candidates();
        const auto match = std::ranges::find_if(windows, matches);
        // The value assigned is also the condition: a null Control converts to a null HWND and
        // keeps the wait going. The first match in enumeration order wins, which for top-level
        // windows is the frontmost.
        return found = match == windows.end() ? Control() : *match;
    });
    return found;
}

} // namespace

std::wstring Control::Text() const
{
    // A window that hangs must not hang the report of it.
    constexpr UINT kReplyMs = 10'000;
    DWORD_PTR length = 0;
    // The length serves as a probe: if no answer comes within 10 seconds, the text counts as empty
    // and WindowText is not tried.
    if (!SendMessageTimeoutW(m_window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kReplyMs, &length))
        return {};
    return WindowText(m_window);
}

std::wstring Control::ClassName() const
{
    return WindowClassName(m_window);
}

std::wstring Control::AllText() const
{
    std::wstring text = Text();
    for (const Control& control : Descendants()) {
        if (const std::wstring own = control.Text(); !own.empty())
            text += L'\n' + WithoutMnemonics(own);
    }
    return text;
}

bool Control::IsDialog() const
{
    return ClassName() == L"#32770";
}

bool Control::IsChecked() const
{
    return Send(BM_GETCHECK) == BST_CHECKED;
}

POINT Control::ToScreen(POINT inClient) const
{
    ClientToScreen(m_window, &inClient);
    return inClient;
}

POINT Control::Center() const
{
    const RECT client = ClientRect(m_window);
    return ToScreen({client.right / 2, client.bottom / 2});
}

Control Control::Item(int id) const
{
    return Find(Format(L"control %d", id), [id](const Control& control) { return GetDlgCtrlID(control) == id; });
}

Control Control::WithText(const std::wstring& text) const
{
    return Find(L"a control \"" + text + L'"',
                [&](const Control& control) { return WithoutMnemonics(control.Text()) == WithoutMnemonics(text); });
}

Control Control::OfClass(const std::wstring& className, size_t index) const
{
    std::vector<Control> found;
    // Holds out for index + 1 windows, so index 2 needs three of them. The list of the last poll
    // is kept, so the element returned below is one that was counted.
    WaitFor(L"a window of class " + className, [&] { return (found = AllOfClass(className)).size() > index; });
    return found[index];
}

Control Control::Find(const std::wstring& what, const std::function<bool(const Control&)>& matches) const
{
    return WaitAmong(
        what, [this] { return Descendants(); }, matches);
}

std::vector<Control> Control::Descendants() const
{
    std::vector<Control> controls;
    if (m_window)
        EnumChildWindows(m_window, CollectVisible, AsParam(&controls));
    return controls;
}

std::vector<Control> Control::AllOfClass(const std::wstring& className) const
{
    std::vector<Control> controls = Descendants();
    std::erase_if(controls, [&](const Control& control) { return !EqualsNoCase(control.ClassName(), className); });
    return controls;
}

std::vector<Control> Control::ScriptViews() const
{
    std::vector<Control> views = AllOfClass(L"CKZWS_View");
    // FindWindowExW looks at direct children only, so the editor must sit immediately in the view.
    std::erase_if(views, [](const Control& view) { return !FindWindowExW(view, nullptr, L"wedit", nullptr); });
    return views;
}

Control Control::ScriptView(size_t index) const
{
    std::vector<Control> found;
    WaitFor(L"a script view", [&] { return (found = ScriptViews()).size() > index; });
    return found[index];
}

LRESULT Control::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageW(m_window, message, wParam, lParam);
}

void Control::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Taken before posting, as the message may destroy the window, and its thread could then no
    // longer be looked up.
    const DWORD thread = GetWindowThreadProcessId(m_window, nullptr);
    if (!m_window || !PostMessageW(m_window, message, wParam, lParam))
        Fail(Format(L"The window for message %u (%u) is gone.", message, static_cast<UINT>(wParam)));
    if (!TrySettle(thread, kPatienceMs))
        Fail(Format(L"Message %u (%u) does not come to an end.", message, static_cast<UINT>(wParam)));
}

void Control::SetText(const std::wstring& text) const
{
    Send(WM_SETTEXT, 0, AsParam(text.c_str()));
    Settle(m_window);
}

void Control::SetChecked(bool checked) const
{
    // BM_CLICK flips the box and notifies its parent as a user's click does; BM_SETCHECK would
    // change the mark silently. A box already in the wanted state is left alone, since a click
    // would undo it.
    if (IsChecked() != checked)
        Post(BM_CLICK);
}

Control Control::EnabledButton(const std::wstring& text) const
{
    return Find(L"an enabled button \"" + text + L'"', [&](const Control& control) {
        // Being enabled is part of the search, so a button that is still greyed is waited for.
        return control.ClassName() == WC_BUTTONW && control.IsEnabled()
               && WithoutMnemonics(control.Text()) == WithoutMnemonics(text);
    });
}

void Control::Push(const std::wstring& text) const
{
    EnabledButton(text).Post(BM_CLICK);
}

void Control::ClickButton(const std::wstring& text) const
{
    EnabledButton(text).Click();
}

std::vector<Control> TopLevelWindows()
{
    std::vector<Control> windows;
    EnumWindows(CollectVisible, AsParam(&windows));
    return windows;
}

int ShownMenus()
{
    return static_cast<int>(std::ranges::count_if(TopLevelWindows(), [](const Control& window) {
        return window.ClassName() == L"#32768" && IsWindowVisible(window);
    }));
}

bool IsCentredOver(HWND window, HWND other)
{
    const RECT inner = ScreenRect(window);
    const RECT outer = ScreenRect(other);
    // The sums are twice the centres, so a difference of 2 is one pixel and no half is lost to
    // division: edges 100 and 300 against 101 and 301 give 400 and 402, which passes.
    return std::abs((inner.left + inner.right) - (outer.left + outer.right)) <= 2
           && std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)) <= 2;
}

Control WaitForDialog(const std::wstring& text)
{
    const Control dialog = WaitAmong(L"a dialog with \"" + text + L'"', TopLevelWindows, [&](const Control& window) {
        // A dialog with a modal one over it is normally disabled, so this passes over it to the
        // one that can be answered.
        return window.IsDialog() && window.IsEnabled() && window.AllText().find(text) != text.npos;
    });
    Settle(dialog);
    return dialog;
}

std::wstring AnswerDialog(const std::wstring& text, const std::wstring& button)
{
    const Control dialog = WaitForDialog(text);
    // Read before the push, which may close the dialog and take its text with it.
    const std::wstring said = dialog.AllText();
    dialog.Push(button);
    return said;
}

std::wstring ClickAnswer(const std::wstring& text, const std::wstring& button)
{
    const Control dialog = WaitForDialog(text);
    const std::wstring said = dialog.AllText();
    dialog.ClickButton(button);
    return said;
}

Control WaitForWindow(const std::wstring& title)
{
    const Control found = WaitAmong(L"a window \"" + title + L'"', TopLevelWindows,
                                    [&](const Control& window) { return window.Text() == title; });
    Settle(found);
    return found;
}

Control FocusedControl()
{
    GUITHREADINFO info{sizeof info};
    // GetFocus would see only the calling thread's windows; this asks the thread of the foreground
    // window. On failure the zeroed record yields a null Control.
    GetGUIThreadInfo(GetWindowThreadProcessId(GetForegroundWindow(), nullptr), &info);
    return info.hwndFocus;
}

std::wstring ShownTip(HWND toolWindow)
{
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
    HWND tip = nullptr;
    // The system's tips and the product's own class of them.
    for (const wchar_t* tipClass : {TOOLTIPS_CLASSW, L"KZTooltips16_100"}) {
        // Walks the tips of this class, each search starting after the last tip, until one has
        // toolWindow as the window of its first tool. When none is left, tip is null and the next
        // class starts from the top.
        while ((tip = FindWindowExW(nullptr, tip, tipClass, nullptr))
               && !(SendMessageW(tip, TTM_ENUMTOOLSW, 0, AsParam(&tool)) && tool.hwnd == toolWindow)) {}
        if (tip)
            break;
    }
    if (!tip || !IsWindowVisible(tip))
        return {};
    std::wstring text(200, L'\0');
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, text.size(), AsParam(&tool));
    // Going through c_str cuts the 200-character buffer at the text's terminator.
    return text.c_str();
}

std::wstring WithoutMnemonics(std::wstring_view text)
{
    // Turns E&xit into Exit. The searches by text pass both sides through this, so a test may
    // write a caption with or without the mark.
    return ReplaceAll(text, L"&", L"");
}

} // namespace kz::test
