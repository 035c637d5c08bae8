#pragma once

// What tests read off a Ravelin control's window: what it finds under the pointer, where it has drawn, where the
// field of its current cell lies.

#include <string>
#include <vector>

#include "kz/ravelin/control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/ui_thread.h"

namespace kz::test {

inline std::wstring TakeText(wchar_t* text)
{
    const std::wstring copy = OrEmpty(text);
    rve_FreeString(text);
    return copy;
}

// What the control finds under the pointer once the pointer is at the point of it.
inline std::wstring ObjectUnderPointer(HWND control, POINT point)
{
    ClientToScreen(control, &point);
    SetCursorPos(point.x, point.y);
    PostMessageW(control, WM_NULL, 0, 0);
    PumpMessages();
    wchar_t hit[100] = L"";
    return rve_GetObjectAtPointer(control, hit, static_cast<int>(std::size(hit))) > 0 ? hit : L"";
}

// The columns of the window's pixels from left to right in which the rectangle shows the colour.
inline std::vector<int> InkColumns(HWND window, RECT area, COLORREF ink = GetSysColor(COLOR_WINDOWTEXT))
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const WindowDC dc(window);
    std::vector<int> columns;
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (GetPixel(dc, x, y) == ink) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// The field of the current cell in the control's client area.
inline RECT FieldRect(HWND control)
{
    HWND field = FromParam<HWND__>(SendMessageW(control, rvm::GetEditWindow, 0, 0));
    if (GetParent(field) != control)
        field = GetParent(field); // the edit inside a drop-down list
    RECT bounds{};
    GetWindowRect(field, &bounds);
    MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

} // namespace kz::test
