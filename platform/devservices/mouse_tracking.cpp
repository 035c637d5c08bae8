/*
 * Runs a nested message loop that follows the mouse for one window, and tells whether a press has
 * moved far enough to be a drag.
 */
#include "platform/devservices/mouse_tracking.h"

#include <windowsx.h>

#include <cstdlib>

namespace kz {

bool TrackMouse(HWND window, const std::function<void(POINT point, DWORD keys)>& onMove)
{
    SetCapture(window);
    bool released = false;
    MSG message{};
    // A handler or onMove may lose the capture, which ends the loop with false.
    while (!released && GetCapture() == window) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            // WM_QUIT is posted again so that the outer message loop sees it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        released = message.message == WM_LBUTTONUP || message.message == WM_RBUTTONUP;
        if (released || message.message == WM_MOUSEMOVE) {
            POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            ClientToScreen(message.hwnd, &point);
            onMove(point, GET_KEYSTATE_WPARAM(message.wParam));
        } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            break;
        } else if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
            // Key messages are left out, so typing reaches no window while tracking.
            DispatchMessageW(&message);
        }
    }
    if (GetCapture() == window)
        ReleaseCapture();
    return released;
}

bool IsBeyondDragThreshold(POINT start, POINT now)
{
    // Either axis is enough, but the distance must exceed the metric: at 4, a move of 4 pixels
    // does not count and 5 does.
    return std::abs(now.x - start.x) > GetSystemMetrics(SM_CXDRAG)
           || std::abs(now.y - start.y) > GetSystemMetrics(SM_CYDRAG);
}

} // namespace kz
