// What a painter calls itself: in its sheet's title and on its message boxes.
#pragma once

#include "kz/shell/message_boxes.h"
#include "painters/surface/surface_context.h"
#include "support/text.h"

namespace kz {

// "Window", "User Object", "Form" or "Application".
std::wstring KZWS_PainterTitle(const SurfaceContext& surface);

// KZWS_UtilSetCaption for the painted object as it is now.
void RefreshCaption(SurfaceContext& surface);

int KZWS_SurfaceMessageBox(const SurfaceContext& surface, HWND owner, UINT textId, UINT style);

// A warning over the painter. The text is one of this library's, and takes names as its arguments.
template <class... Names>
void Warn(const SurfaceContext& surface, TextId textId, const Names&... names)
{
    _KZ_UtilMsgBox(surface.context, surface.windows.painter, KZWS_PainterTitle(surface).c_str(), MB_ICONEXCLAMATION,
                   ThisModule(), textId, std::wstring(names).c_str()...);
}

} // namespace kz
