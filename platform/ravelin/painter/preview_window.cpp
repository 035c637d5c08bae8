// The preview of an object: a window of its own with the object's rows, retrieved through a transaction.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kPreviewClass[] = L"KZRVPreview170";
constexpr UINT kGridId = 1;

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveWindow(GetDlgItem(window, kGridId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
    case WM_SETFOCUS: SetFocus(GetDlgItem(window, kGridId)); return 0;
    case WM_COMMAND: return 0;
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
        // The window that asked for the preview hears that it is gone, as it would of a child of its own.
        if (const auto asker = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_USERDATA)); IsWindow(asker))
            SendMessageW(asker, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 0), reinterpret_cast<LPARAM>(window));
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Register()
{
    WNDCLASSW windowClass{.lpfnWndProc = PreviewProc,
                          .cbWndExtra = sizeof(LONG_PTR),
                          .hInstance = ThisModule(),
                          .lpszClassName = kPreviewClass};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassW(&windowClass);
}

std::wstring TakeText(wchar_t* text)
{
    const std::wstring copy = OrEmpty(text);
    rve_FreeString(text);
    return copy;
}

// Widens the window until its columns are all in sight, as far as the screen it is on allows.
void FitToColumns(HWND window, HWND grid)
{
    SCROLLINFO across{.cbSize = sizeof across, .fMask = SIF_RANGE | SIF_PAGE};
    if (!GetScrollInfo(grid, SB_HORZ, &across) || across.nPage == 0)
        return;
    const int hidden = across.nMax + 1 - static_cast<int>(across.nPage);
    if (hidden <= 0)
        return;
    MONITORINFO monitor{.cbSize = sizeof monitor};
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT place = ScreenRect(window);
    const RECT& screen = monitor.rcWork;
    const int width = std::min<int>(Width(place) + hidden, Width(screen));
    const int left = std::clamp<int>(place.left, screen.left, screen.right - width);
    SetWindowPos(window, nullptr, left, place.top, width, Height(place), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// The arguments that the object declares take their given values.
HWND rvp_OpenPreview(tagThis*, HWND owner, RavelinObject* object, db::tagDBRequest* transaction, const wchar_t* title,
                     UINT flags)
{
    if (!object)
        return nullptr;
    Register();
    const std::wstring caption = OrEmpty(title);
    // An owned pop-up, so that the owner finds it as the window that it has enabled.
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    RECT place{0, 0, 640, 420};
    if (owner)
        GetWindowRect(owner, &place);
    const HWND window = CreateWindowExW(0, kPreviewClass, caption.c_str(), kStyle, place.left + 24, place.top + 24, 640,
                                        420, owner, nullptr, ThisModule(), owner);
    const HWND grid = window
                          ? rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                              0, 0, 0, 0, window, kGridId, nullptr, object)
                          : nullptr;
    if (!grid) {
        rve_ObjectDestroy(object);
        if (window) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            DestroyWindow(window);
        }
        return nullptr;
    }
    SetWindowLongPtrW(window, 0, static_cast<LONG_PTR>(flags));
    RECT client = ClientRect(window);
    MoveWindow(grid, 0, 0, client.right, client.bottom, FALSE);
    rve_SetTransaction(grid, transaction);
    const int rows = rve_Retrieve(grid, nullptr, 0);
    if (rows < 0) {
        const std::wstring message =
            Format(LoadText(rvp::text::PreviewFailed).c_str(), TakeText(rve_GetLastError(grid)).c_str());
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    const int rowsText = rows == 1 ? rvp::text::PreviewOneRow : rvp::text::PreviewRows;
    SetWindowTextW(window, Format(LoadText(rowsText).c_str(), caption.c_str(), rows).c_str());
    FitToColumns(window, grid);
    ShowWindow(window, SW_SHOW);
    SetFocus(grid);
    return window;
}

} // namespace kz
