// The edit mask: an edit control that keeps its text in the shape of a mask, with a spin control or a calendar.
#pragma once

#include "kz/runtime/control_record.h"

namespace kz::vm {

inline WNDPROC g_baseEditProc = nullptr;
LRESULT CALLBACK EditMaskProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RefreshEditMask(ControlRecord& record);

// Sent to the parent as WM_COMMAND when the last place has been filled and AutoSkip is on.
constexpr WORD kMaskFilledNotification = 0x101;

} // namespace kz::vm
