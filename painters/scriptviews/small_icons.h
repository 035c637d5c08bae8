#pragma once

#include "support/text.h"
#include "support/window.h"

namespace kz {

constexpr int kSmallIconSize = 16;

// Shared: never destroy it.
inline HICON SmallIcon(UINT id)
{
    return static_cast<HICON>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, kSmallIconSize, kSmallIconSize, LR_SHARED));
}

// In the middle of the rectangle.
inline void DrawSmallIcon(HDC dc, UINT id, const RECT& bounds)
{
    DrawIconEx(dc, bounds.left + (Width(bounds) - kSmallIconSize) / 2,
               bounds.top + (Height(bounds) - kSmallIconSize) / 2, SmallIcon(id), kSmallIconSize, kSmallIconSize, 0,
               nullptr, DI_NORMAL);
}

} // namespace kz
