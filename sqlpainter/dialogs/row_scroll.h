#pragma once

// The scroll bar beside a dialog's rows: shown only when there are more items than rows, its range the first item
// that may stand in the top row.

#include <windows.h>

#include <algorithm>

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

} // namespace kz
