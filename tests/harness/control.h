#pragma once

#include "tests/harness/input.h"
#include "tests/harness/ui_thread.h"

#include <functional>
#include <string>
#include <vector>

namespace kz::test {

// A window of any thread or process, seen and used as a person would. Only visible windows are found. Whatever
// searches waits for what it seeks, and ends the test when that does not come.
class Control {
public:
    Control(HWND window = nullptr) : m_window(window) {}
    operator HWND() const { return m_window; }

    std::wstring Text() const;
    std::wstring ClassName() const;
    // Its own text and those of the windows in it, a line each and without mnemonic marks.
    std::wstring AllText() const;
    bool IsDialog() const;
    bool IsEnabled() const { return IsWindowEnabled(m_window); }
    bool IsChecked() const;
    POINT ToScreen(POINT inClient) const;
    POINT Center() const;

    // At any depth. Texts are compared without mnemonic marks, class names ignoring case.
    Control Item(int id) const;
    Control WithText(const std::wstring& text) const;
    Control OfClass(const std::wstring& className, size_t index = 0) const;
    Control Find(const std::wstring& what, const std::function<bool(const Control&)>& matches) const;
    // A painter's script view: a view window that holds a script editor.
    Control ScriptView(size_t index = 0) const;
    // These three do not wait.
    std::vector<Control> Descendants() const;
    std::vector<Control> AllOfClass(const std::wstring& className) const;
    std::vector<Control> ScriptViews() const;

    // Of a list box, combo box, list view (one column), tab control, or the expanded branches of a tree view.
    std::vector<std::wstring> Items(int column = 0) const;
    std::wstring SelectedItem() const;
    // Where to click it. The item is scrolled into view.
    POINT ItemPoint(const std::wstring& text) const;
    // In the client area: for a tree the node's label.
    RECT ItemRect(const std::wstring& text) const;
    void Select(const std::wstring& text) const;
    // A tree view's item.
    void Expand(const std::wstring& text) const;

    // Sent messages must not open a dialog, or the call never returns; post those.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void Command(UINT command) const { Post(WM_COMMAND, command); }
    void SetText(const std::wstring& text) const;
    void SetChecked(bool checked) const;
    // With the mouse.
    void Click() const { ClickAt(Center()); }
    // Pushes the button with that text, without the mouse.
    void Push(const std::wstring& button) const;
    // Clicks the enabled button with that text, with the mouse.
    void ClickButton(const std::wstring& button) const;

private:
    Control EnabledButton(const std::wstring& text) const;

    HWND m_window;
};

std::vector<Control> TopLevelWindows();
// Within a pixel, the middle of the one window's rectangle is the other's.
bool IsCentredOver(HWND window, HWND other);
// How many menus show: a popup of the menu bar or the right button's, and each submenu open under it.
int ShownMenus();

// The frontmost enabled dialog or message box in which the text occurs.
Control WaitForDialog(const std::wstring& text);
// Waits for that dialog, pushes a button, and returns all that the dialog said.
std::wstring AnswerDialog(const std::wstring& text, const std::wstring& button = L"OK");
// The same, with a click of the mouse on the button.
std::wstring ClickAnswer(const std::wstring& text, const std::wstring& button = L"OK");
Control WaitForWindow(const std::wstring& title);
// The control that has the keyboard.
Control FocusedControl();
// The text of the tip shown for a tool of that window, or empty while none is shown.
std::wstring ShownTip(HWND toolWindow);

std::wstring WithoutMnemonics(std::wstring_view text);

} // namespace kz::test
