// The runtime's measures and colours.
#pragma once

#include "kz/base.h"

namespace kz {

// Properties hold units, control records hold pixels. A unit is 1/384 inch: a quarter of a pixel at 96 dpi.
enum class UnitConversion { XToUnits = 1, YToUnits, XToPixels, YToPixels };

// Converting pixels to units and back gives the same pixels.
KZ_API int vm_PixelsToUnits(int value, UnitConversion conversion);

// A window's Width and Height are stored without its frame, which differs from one desktop to the next.
enum class FrameSizing { AddFrame, RemoveFrame };

// Changes a size in pixels by the frame, caption, menu and scroll bars; the two directions are exact inverses.
KZ_API void vm_CalcWindowFrameSize(DWORD style, DWORD exStyle, int* width, int* height, bool hasMenu,
                                   FrameSizing sizing);

// An RGB value, or one of the system's colours when a flag of namespace color is set.
using RuntimeColor = DWORD;

namespace color {
constexpr RuntimeColor WindowText = 0x02000000;
constexpr RuntimeColor ButtonFace = 0x04000000;
constexpr RuntimeColor SystemIndex = 0x08000000; // the low byte is a COLOR_ index
constexpr RuntimeColor AppWorkspace = 0x10000000;
constexpr RuntimeColor Transparent = 0x20000000;
constexpr RuntimeColor Window = 0x40000000;

constexpr RuntimeColor System(int index)
{
    return SystemIndex | static_cast<RuntimeColor>(index);
}

constexpr bool IsTransparent(RuntimeColor value)
{
    return (value & Transparent) != 0;
}

// vm_ColorToRGB, for the libraries below the runtime. Where nothing can show through a transparent colour, it looks
// like a dialog's background.
inline COLORREF ToRgb(RuntimeColor value)
{
    constexpr struct {
        RuntimeColor flag;
        int systemColor;
    } kFlags[] = {{Window, COLOR_WINDOW},
                  {WindowText, COLOR_WINDOWTEXT},
                  {AppWorkspace, COLOR_APPWORKSPACE},
                  {ButtonFace, COLOR_BTNFACE},
                  {Transparent, COLOR_BTNFACE}};

    if (value & SystemIndex)
        return GetSysColor(LOBYTE(value));
    for (const auto& [flag, systemColor] : kFlags) {
        if (value & flag)
            return GetSysColor(systemColor);
    }
    return value & RGB(255, 255, 255);
}
} // namespace color

KZ_API COLORREF vm_ColorToRGB(RuntimeColor value);

} // namespace kz
