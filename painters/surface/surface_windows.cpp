#include "painters/surface/surface_windows.h"

#include <algorithm>

#include "support/window.h"

namespace kz {
namespace {

constexpr int kScrollPage = 20;

} // namespace

int SurfaceWindows::ScrollUnit(int thumbMetric)
{
    return std::max(GetSystemMetrics(thumbMetric) / 4, 1);
}

void SurfaceWindows::CloseSheet(WPARAM how) const
{
    PostMessageW(sheet, WM_CLOSE, how, 0);
}

void SurfaceWindows::HideLayout()
{
    DestroyWindow(surface);
    surface = layout = nullptr;
}

void SurfaceWindows::RedrawLayout() const
{
    RedrawWindow(layout, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SurfaceWindows::InvalidateLayout() const
{
    InvalidateRect(layout, nullptr, TRUE);
}

void SurfaceWindows::SetScrollRanges(int width, int height, bool beyondLayout) const
{
    const RECT shown = ClientRect(layout);
    const auto setRange = [&](int bar, int thumbMetric, int borderMetric, int extent, int visible) {
        const int unit = ScrollUnit(thumbMetric);
        int maximum = extent / unit;
        // A form scrolls only by what lies beyond the layout window: one that fits has no scroll bars.
        if (beyondLayout)
            maximum -= (2 * GetSystemMetrics(borderMetric) + visible) / unit;
        // No range at all leaves the one there is.
        if (maximum != 0)
            SetScrollRange(layout, bar, 0, maximum, GetScrollPos(layout, bar) > 0);
    };
    setRange(SB_HORZ, SM_CXHTHUMB, SM_CXBORDER, width, shown.right);
    setRange(SB_VERT, SM_CYVTHUMB, SM_CYBORDER, height, shown.bottom);
}

void SurfaceWindows::Scroll(bool vertical, WPARAM request) const
{
    const int bar = vertical ? SB_VERT : SB_HORZ;
    int position = GetScrollPos(layout, bar);
    switch (LOWORD(request)) {
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= kScrollPage; break;
    case SB_PAGEDOWN: position += kScrollPage; break;
    case SB_THUMBTRACK:
        // Up and down the surface follows the thumb only where it is let go.
        if (vertical)
            return;
        position = HIWORD(request);
        break;
    case SB_THUMBPOSITION:
        if (HIWORD(request) == 0xFFFF)
            return;
        position = HIWORD(request);
        break;
    default: return;
    }

    // The scroll bar keeps the position within its range.
    SetScrollPos(layout, bar, position, TRUE);
    position = GetScrollPos(layout, bar);

    const RECT frame = RectInParent(surface);
    POINT at{frame.left, frame.top};
    if (vertical)
        at.y = origin.y - position * ScrollUnit(SM_CYVTHUMB);
    else
        at.x = origin.x - position * ScrollUnit(SM_CXHTHUMB);
    SetWindowPos(surface, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawLayout();
}

} // namespace kz
