/*
 * Draws one picture into its bounds with GDI+, or a crossed box when that fails at any step.
 */
#include "platform/wordproc/pictures.h"

#include <gdiplus.h>
#include <shlwapi.h>

namespace kz::wp {

namespace {

// One start of the imaging library for the module; it stays up until the process ends.
bool StartImaging()
{
    // Runs once, even with several threads. A failed start is remembered too, and every picture is
    // then drawn as a box.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

} // namespace

void DrawPicture(HDC dc, const Picture& picture, const RECT& bounds)
{
    // The corners must be converted while the caller's mapping is still in force, because drawing
    // below happens in device pixels.
    POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
    LPtoDP(dc, corners, 2);
    bool drawn = false;
    if (StartImaging()) {
        IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(picture.bytes.data()),
                                            static_cast<UINT>(picture.bytes.size()));
        Gdiplus::GpImage* image = nullptr;
        if (stream && Gdiplus::DllExports::GdipLoadImageFromStream(stream, &image) == Gdiplus::Ok) {
            // The mapping is reset so that the converted corners are taken as they are, and
            // RestoreDC gives the caller its own back for the box below.
            const int saved = SaveDC(dc);
            SetMapMode(dc, MM_TEXT);
            SetViewportOrgEx(dc, 0, 0, nullptr);
            SetWindowOrgEx(dc, 0, 0, nullptr);
            Gdiplus::GpGraphics* graphics = nullptr;
            if (Gdiplus::DllExports::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok) {
                drawn =
                    Gdiplus::DllExports::GdipDrawImageRectI(graphics, image, corners[0].x, corners[0].y,
                                                            corners[1].x - corners[0].x, corners[1].y - corners[0].y)
                    == Gdiplus::Ok;
                Gdiplus::DllExports::GdipDeleteGraphics(graphics);
            }
            RestoreDC(dc, saved);
            Gdiplus::DllExports::GdipDisposeImage(image);
        }
        // GDI+ may read from the stream as long as the image lives, so it is released only after
        // the image is disposed of.
        if (stream)
            stream->Release();
    }
    if (!drawn) {
        // A picture the library cannot read still takes its place, as a crossed box.
        const HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        MoveToEx(dc, bounds.left, bounds.top, nullptr);
        LineTo(dc, bounds.right, bounds.bottom);
        SelectObject(dc, old);
    }
}

} // namespace kz::wp
