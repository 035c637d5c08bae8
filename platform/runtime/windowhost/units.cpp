/*
 * Converts lengths between screen pixels and units of 1/384 inch, separately for each axis, and
 * works out how much frame, menu and scroll bars add to a client area. The screen's resolution is
 * the only thing remembered between calls.
 */
#include "kz/runtime/units.h"

#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kUnitsPerInch = 384;

// A pixel is never smaller than a unit, or converting it would lose it.
int PixelsPerInch(int axis)
{
    return std::min(GetDeviceCaps(WindowDC(nullptr), axis), kUnitsPerInch);
}

} // namespace

int vm_PixelsToUnits(int value, UnitConversion conversion)
{
    // Read on the first call and kept for the process. At 96 pixels per inch, 10 pixels become
    // MulDiv(10, 384, 96) = 40 units, and 40 units give 10 pixels back.
    static const int across = PixelsPerInch(LOGPIXELSX);
    static const int down = PixelsPerInch(LOGPIXELSY);
    switch (conversion) {
    case UnitConversion::XToUnits: return MulDiv(value, kUnitsPerInch, across);
    case UnitConversion::YToUnits: return MulDiv(value, kUnitsPerInch, down);
    case UnitConversion::XToPixels: return MulDiv(value, across, kUnitsPerInch);
    case UnitConversion::YToPixels: return MulDiv(value, down, kUnitsPerInch);
    }
    return value;
}

void vm_CalcWindowFrameSize(DWORD style, DWORD exStyle, int* width, int* height, bool hasMenu, FrameSizing sizing)
{
    // Adjusting an empty rectangle leaves only the frame in it: left and top go negative, so width
    // and height are the sums of both sides.
    RECT frame{};
    AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
    const int sign = sizing == FrameSizing::AddFrame ? 1 : -1;
    *width += sign * (Width(frame) + (style & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0));
    *height += sign * (Height(frame) + (style & WS_HSCROLL ? GetSystemMetrics(SM_CYHSCROLL) : 0));
}

COLORREF vm_ColorToRGB(RuntimeColor value)
{
    return color::ToRgb(value);
}

} // namespace kz
