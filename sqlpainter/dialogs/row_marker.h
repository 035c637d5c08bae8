#pragma once

// The marker beside the current row of a dialog's rows: a picture in the row's sunken box, its magenta turned into
// the colour of the dialog behind it.

#include "sqlpainter/resources.h"
#include "support/text.h"

#include <windows.h>

namespace kz {

// The caller deletes it.
inline HBITMAP PDV_LoadRowMarker()
{
    constexpr COLORREF kTransparent = RGB(0xFF, 0x00, 0xFF);
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(PDV_BITMAP_ROW_MARKER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP size{};
    if (!bitmap || !GetObjectW(bitmap, sizeof size, &size))
        return bitmap;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < size.bmHeight; ++y) {
        for (int x = 0; x < size.bmWidth; ++x) {
            if (GetPixel(dc, x, y) == kTransparent)
                SetPixel(dc, x, y, GetSysColor(COLOR_BTNFACE));
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// Shows the marker in the row's box (a static of the bitmap style), or takes it away.
inline void PDV_ShowRowMarker(HWND box, HBITMAP marker, bool shown)
{
    SendMessageW(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown ? marker : nullptr));
}

// A dialog's marker, loaded with it and deleted after it.
struct PDV_RowMarker {
    HBITMAP bitmap = PDV_LoadRowMarker();

    PDV_RowMarker() = default;
    PDV_RowMarker(const PDV_RowMarker&) = delete;
    PDV_RowMarker& operator=(const PDV_RowMarker&) = delete;
    ~PDV_RowMarker()
    {
        if (bitmap)
            DeleteObject(bitmap);
    }
    void Show(HWND box, bool shown) const { PDV_ShowRowMarker(box, bitmap, shown); }
};

} // namespace kz
