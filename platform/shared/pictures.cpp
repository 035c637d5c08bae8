/*
 * Loads a picture file through GDI+ into a GDI bitmap that the caller must delete, or returns null
 * when any step fails.
 */
#include "kz/shared/pictures.h"

#include <gdiplus.h>

namespace kz {

KZ_API HBITMAP shr_PictureLoad(const wchar_t* file)
{
    if (!file || !*file)
        return nullptr;
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return nullptr;
    HBITMAP bitmap = nullptr;
    {
        // The block ends the picture's life before GdiplusShutdown, after which no GDI+ object may
        // be used or destroyed.
        Gdiplus::Bitmap picture(file);
        if (picture.GetLastStatus() != Gdiplus::Ok
            || picture.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap) != Gdiplus::Ok)
            bitmap = nullptr;
    }
    Gdiplus::GdiplusShutdown(token);
    return bitmap;
}

} // namespace kz
