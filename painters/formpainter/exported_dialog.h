// A form painter dialog run by a caller outside the painter: the caller passes the painter's surface context, the
// dialog object is made for what the painter has chosen, and it lives as long as the dialog.
#pragma once

#include <memory>

#include "painters/formpainter/form_painter.h"
#include "painters/surface/surface_context.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {

// `make` answers the dialog object for the painter, or null when the painter has nothing for it to work on; the
// dialog then ends at once with IDCANCEL.
template <typename Make>
INT_PTR RunExportedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, Make make)
{
    if (message == WM_INITDIALOG) {
        const auto* surface = reinterpret_cast<const SurfaceContext*>(lParam);
        auto* painter = surface ? dynamic_cast<CKZWS_FormPainter*>(surface->painter) : nullptr;
        std::unique_ptr<KZDialog> object = painter ? make(*painter) : nullptr;
        if (!object) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return KZ_DialogBoxProc(dialog, message, wParam, AsParam(object.release()));
    }
    const INT_PTR result = KZ_DialogBoxProc(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        delete FromParam<KZDialog>(GetWindowLongPtrW(dialog, DWLP_USER));
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
    }
    return result;
}

} // namespace kz
