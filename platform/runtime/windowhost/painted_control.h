// The window class of the controls that Windows has no class for and that only show something: static texts,
// pictures, ink pictures, OLE controls, and the boxes that stand in for absent engines.
#pragma once

#include "kz/base.h"

namespace kz::vm {

LRESULT CALLBACK PaintedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sent to the parent as WM_COMMAND when a stroke on an ink picture is complete.
constexpr WORD kStrokeNotification = 0x100;

} // namespace kz::vm
