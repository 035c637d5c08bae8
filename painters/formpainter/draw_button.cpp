#include "painters/formpainter/draw_button.h"

#include "support/text.h"

#include <string>

namespace kz::form {
namespace {

struct ButtonState {
    bool checked = false;
    bool focused = false;
    HICON icon = nullptr;
};

ButtonState& StateOf(HWND window)
{
    return *reinterpret_cast<ButtonState*>(GetWindowLongPtrW(window, 0));
}

void Notify(HWND window, UINT code)
{
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code),
                 reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const ButtonState& state = StateOf(window);
    RECT rect;
    GetClientRect(window, &rect);
    const bool enabled = IsWindowEnabled(window);
    FillRect(dc, &rect, GetSysColorBrush(state.checked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    DrawEdge(dc, &rect, state.checked ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const int iconSize = 16;
    const int iconX = (rect.right - iconSize) / 2;
    if (state.icon)
        DrawIconEx(dc, iconX, 6, state.icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);

    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(window), WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT textRect{rect.left + 2, 6 + iconSize + 2, rect.right - 2, rect.bottom - 2};
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    if (state.focused) {
        RECT focus = rect;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
    EndPaint(window, &paint);
}

UINT KeyCode(WPARAM key)
{
    switch (key) {
    case VK_DOWN: return drawbt::Down;
    case VK_LEFT: return drawbt::Left;
    case VK_RIGHT: return drawbt::Right;
    case VK_UP: return drawbt::Up;
    case VK_SPACE: return drawbt::Chosen;
    case VK_RETURN: return drawbt::Confirmed;
    default: return 0;
    }
}

LRESULT CALLBACK DrawButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new ButtonState)); break;
    case WM_NCDESTROY: delete &StateOf(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
    case WM_SETTEXT: InvalidateRect(window, nullptr, FALSE); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_BUTTON | (lParam && KeyCode(wParam) ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        StateOf(window).focused = message == WM_SETFOCUS;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        Notify(window, drawbt::Clicked);
        return 0;
    case WM_LBUTTONDBLCLK: Notify(window, drawbt::Confirmed); return 0;
    case WM_KEYDOWN:
        if (const UINT code = KeyCode(wParam)) {
            Notify(window, code);
            return 0;
        }
        break;
    case drawbt::SetCheck:
        StateOf(window).checked = wParam != 0;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case drawbt::GetCheck: return StateOf(window).checked;
    case drawbt::SetIcon:
        StateOf(window).icon = reinterpret_cast<HICON>(lParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void RegisterDrawButton()
{
    WNDCLASSW type{};
    if (GetClassInfoW(ThisModule(), kDrawButtonClass, &type))
        return;
    type.style = CS_DBLCLKS | CS_PARENTDC;
    type.lpfnWndProc = DrawButtonProc;
    type.cbWndExtra = sizeof(LONG_PTR);
    type.hInstance = ThisModule();
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kDrawButtonClass;
    RegisterClassW(&type);
}

} // namespace kz::form
