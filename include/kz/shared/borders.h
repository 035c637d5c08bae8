// The border styles of controls, and the marks that a design surface leaves on control windows.
#pragma once

#include "kz/base.h"

namespace kz {

namespace border {
constexpr int None = 0;
constexpr int ShadowBox = 1;
constexpr int Box = 2;
constexpr int Resizable = 3;
constexpr int Lowered = 5;
constexpr int Raised = 6;
} // namespace border

// The style and the extended style with the frame bits of a border style in place of their own.
KZ_API DWORD shr_BorderAdjustStyle(DWORD style, int borderStyle);
KZ_API DWORD shr_BorderAdjustExStyle(DWORD exStyle, int borderStyle);
// Gives a window that frame. A button gets no frame: a box makes it flat.
KZ_API void shr_BorderApplyWindow(HWND window, int borderStyle);

// A window in design mode shows its stored settings and reacts to nothing.
KZ_API void shr_WindowSetDesignMode(HWND window, bool designMode, int borderStyle);
// Puts a container, and with it every window inside, into design mode.
KZ_API void shr_WindowDesignContainer(HWND window);
KZ_API bool shr_WindowInDesignMode(HWND window);

// A height in the device's pixels as points, keeping its sign.
KZ_API int shr_PixelsToPoints(HDC dc, int pixels);

} // namespace kz
