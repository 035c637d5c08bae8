#pragma once

#include <windows.h>

#include <functional>

namespace kz {

// Captures the mouse for the window and reports each move, in screen coordinates and with the MK_ bits, until
// a button is released (true, after a last report) or the user gives up with Escape (false).
bool TrackMouse(HWND window, const std::function<void(POINT point, DWORD keys)>& onMove);

// Whether the mouse has moved far enough for a press to count as a drag.
bool IsBeyondDragThreshold(POINT start, POINT now);

} // namespace kz
