#pragma once

// Small conveniences over the window API.

#include <windows.h>

#include <string>
#include <utility>

namespace kz {

inline int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

inline int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// The point of a mouse message.
inline POINT PointFrom(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

inline bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// Input after which what the menus and toolbars show may have changed.
inline bool MayChangeMenus(UINT message)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    default: return false;
    }
}

// Whether a frame's menus are to be brought up to date once the queue is empty: after such input, but not when someone
// else has just told the frame. A message loop refreshes them once per burst of input.
class MenuRefresh {
public:
    void Saw(UINT message) { m_due = message != WM_INITMENU && (m_due || MayChangeMenus(message)); }
    // Sends the frame WM_INITMENU with its menu when that is due.
    void Run(HWND frame)
    {
        if (std::exchange(m_due, false))
            SendMessageW(frame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)), 0);
    }

private:
    bool m_due = true;
};

template <typename T>
LPARAM AsParam(T* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

template <typename T, typename Param>
T* FromParam(Param parameter)
{
    return reinterpret_cast<T*>(parameter);
}

RECT ClientRect(HWND window);
RECT ScreenRect(HWND window);
RECT RectInParent(HWND window);
void MoveTo(HWND window, const RECT& rect);

// A painter that opens nothing (its object is not there, or what it needs is not installed) says why and posts its
// sheet WM_CLOSE. That close is carried out now, so that the caller of the open hears that nothing opened: the sheet,
// or null when it is gone.
HWND UnlessClosedAtOnce(HWND sheet);

std::wstring WindowText(HWND window);
std::wstring WindowClassName(HWND window);
std::wstring ListBoxText(HWND list, int index);
std::wstring ComboBoxText(HWND combo, int index);
std::wstring MenuItemText(HMENU menu, UINT item, bool byPosition = false);

// The font of dialogs, for windows that are not made from a template. It is shared: never delete it.
HFONT InterfaceFont();
// The window's own font, or else that one.
HFONT FontOf(HWND window);

// Lets a list box scroll as far as its widest line, which starts that far in.
void FitListBoxWidth(HWND list, int indent = 0);

// Covers every other pixel of the area with the colour, a checkerboard through which the rest shows.
void HatchRect(HDC dc, const RECT& area, COLORREF color);

// Moves an outline drawn on the screen from `shown` to `outline`, which `shown` then holds. It is drawn inverted, so
// that drawing it again takes it away; an empty rectangle is not drawn.
void MoveScreenOutline(RECT& shown, const RECT& outline);
// The product's tool tip class "KZTooltips16_100": the common tool tip under a name of its own, registered for this
// module; the common class when that fails.
const wchar_t* ProductTipClass();

// The state a modal dialog was started with (the parameter of WM_INITDIALOG), kept in the dialog's user word; null
// before it is there.
template <typename State>
State* DialogState(HWND dialog, UINT message, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return FromParam<State>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// OK ends the dialog when `accept` says the entries are kept; Cancel ends it. False for any other command.
template <typename Accept>
bool EndOnOkOrCancel(HWND dialog, WORD command, Accept&& accept)
{
    if (command == IDOK) {
        if (accept())
            EndDialog(dialog, IDOK);
        return true;
    }
    if (command == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return command == IDCANCEL;
}

// Shows a menu at a screen point; the owner gets the chosen command as WM_COMMAND.
void ShowPopupMenu(HMENU menu, POINT point, HWND owner);
// Returns the chosen command instead, or 0.
UINT ChooseFromPopupMenu(HMENU menu, POINT point, HWND owner);

} // namespace kz
