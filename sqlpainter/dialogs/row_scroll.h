#pragma once

// The scroll bar beside a dialog's rows: shown only when there are more items than rows, its range the first item
// that may stand in the top row.

#include <windows.h>

#include <algorithm>
#include <optional>

namespace kz {

inline int PDV_ShowRowScroll(HWND bar, int count, int rows, int top)
{
    top = std::clamp(top, 0, std::max(0, count - rows));
    const bool scrolls = count > rows;
    ShowWindow(bar, scrolls ? SW_SHOW : SW_HIDE);
    if (scrolls) {
        SCROLLINFO info{.cbSize = sizeof info,
                        .fMask = SIF_RANGE | SIF_POS | SIF_PAGE,
                        .nMin = 0,
                        .nMax = count - rows,
                        .nPage = 1,
                        .nPos = top};
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
    }
    return top;
}

// Where the rows begin after a scroll bar's message (not yet kept within the list); nothing for the parts of the bar
// that move no rows.
inline std::optional<int> PDV_ScrolledTop(WPARAM wParam, int top, int rows)
{
    switch (LOWORD(wParam)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - (rows - 1);
    case SB_PAGEDOWN: return top + (rows - 1);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<int>(HIWORD(wParam));
    default: return std::nullopt;
    }
}

} // namespace kz
