// The window on which the painted object is laid out. The layout view creates it as its child, with the
// painter's service table as the creation parameter.
#pragma once

#include "kz/painters/exports.h"

#include <optional>

#include "painters/surface/surface_context.h"

namespace kz {

constexpr wchar_t kSurfaceClassName[] = L"kzwssurface170";

namespace msg {
constexpr UINT ActivateLayoutView = 1124; // surface to its parent, when it gets the focus
} // namespace msg

bool RegisterSurfaceClass(HINSTANCE module);

// Answers what a control asks of the window it lies on (WM_DRAWITEM, WM_CTLCOLOR..., its background), for a window
// other than the surface that holds controls of the painter. Nothing for any other message.
std::optional<LRESULT> KZWS_SurfaceHostMessage(SurfaceContext& surface, HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);

// The surface on which the window lies, or null.
SurfaceContext* KZWS_SurfaceFromWindow(HWND window);

} // namespace kz
