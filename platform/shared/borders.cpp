/*
 * Turns a border style into window style bits, applies it to live windows, and marks windows as
 * being designed through a window property. The two Adjust functions only compute bits;
 * shr_BorderApplyWindow feeds them the window's current styles and writes back the result. Setting
 * design mode also applies the border, while the query looks for the mark on the window and then
 * up its parents.
 */
#include "kz/shared/borders.h"

#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kDesignModeProperty[] = L"KZDesignMode";
constexpr DWORD kEdgeStyles = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;
constexpr int kPointsPerInch = 72;

// Windows caches the frame, so a changed style shows only after SetWindowPos with
// SWP_FRAMECHANGED. An unchanged value returns early and spares the window that work.
void SetStyleWord(HWND window, int index, DWORD value)
{
    if (static_cast<DWORD>(GetWindowLongW(window, index)) == value)
        return;
    SetWindowLongW(window, index, static_cast<LONG>(value));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

DWORD shr_BorderAdjustStyle(DWORD style, int borderStyle)
{
    // A caption brings its own border.
    if ((style & WS_CAPTION) != WS_CAPTION)
        style &= ~WS_BORDER;
    // ShadowBox needs both halves: WS_BORDER from here and WS_EX_STATICEDGE from
    // shr_BorderAdjustExStyle. Lowered and Raised get nothing here, as their edge is an extended
    // style alone.
    switch (borderStyle) {
    case border::ShadowBox:
    case border::Box: return style | WS_BORDER;
    case border::Resizable: return style | WS_THICKFRAME;
    default: return style;
    }
}

DWORD shr_BorderAdjustExStyle(DWORD exStyle, int borderStyle)
{
    exStyle &= ~kEdgeStyles;
    switch (borderStyle) {
    case border::ShadowBox: return exStyle | WS_EX_STATICEDGE;
    case border::Lowered: return exStyle | WS_EX_CLIENTEDGE;
    case border::Raised: return exStyle | WS_EX_DLGMODALFRAME;
    default: return exStyle;
    }
}

void shr_BorderApplyWindow(HWND window, int borderStyle)
{
    const std::wstring className = WindowClassName(window);
    const DWORD style = GetWindowLongW(window, GWL_STYLE);
    // A button takes its box as BS_FLAT instead of a border, and a combo box keeps its styles
    // untouched.
    if (EqualsNoCase(className, WC_BUTTONW)) {
        SetStyleWord(window, GWL_STYLE, borderStyle == border::Box ? style | BS_FLAT : style & ~BS_FLAT);
    } else if (!EqualsNoCase(className, WC_COMBOBOXW)) {
        SetStyleWord(window, GWL_STYLE, shr_BorderAdjustStyle(style, borderStyle));
        SetStyleWord(window, GWL_EXSTYLE, shr_BorderAdjustExStyle(GetWindowLongW(window, GWL_EXSTYLE), borderStyle));
    }
}

void shr_WindowSetDesignMode(HWND window, bool designMode, int borderStyle)
{
    if (designMode)
        shr_WindowDesignContainer(window);
    else
        RemovePropW(window, kDesignModeProperty);
    shr_BorderApplyWindow(window, borderStyle);
}

void shr_WindowDesignContainer(HWND window)
{
    // Only the presence of the property counts, so any value but null would do; the handle is one.
    SetPropW(window, kDesignModeProperty, window);
}

bool shr_WindowInDesignMode(HWND window)
{
    // Climbs only from WS_CHILD windows, because for a popup GetParent gives the owner. A dialog
    // owned by a designed window is therefore not in design mode itself.
    while (window && !GetPropW(window, kDesignModeProperty))
        window = GetWindowLongW(window, GWL_STYLE) & WS_CHILD ? GetParent(window) : nullptr;
    return window != nullptr;
}

int shr_PixelsToPoints(HDC dc, int pixels)
{
    return MulDiv(pixels, kPointsPerInch, GetDeviceCaps(dc, LOGPIXELSY));
}

} // namespace kz
