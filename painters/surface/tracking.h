// Mouse and keyboard input on the surface and its controls: selecting, moving, sizing and scrolling.
// The points in lParam are in the coordinates of the message that carried them.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Returns the object that the click made current.
CDS_Object* KZWS_SurfaceButtonDown(SurfaceContext& surface, HWND window, UINT message, LPARAM lParam,
                                   bool rightButton = false);
void KZWS_SurfaceMouseMove(SurfaceContext& surface, HWND window, LPARAM lParam, UINT message);
void KZWS_SurfaceButtonUp(SurfaceContext& surface, HWND window);
void KZWS_SurfaceDoubleClick(SurfaceContext& surface);

// An arrow key moves the selection by one step, or sizes it with Shift held.
void KZWS_SurfaceKeyNudge(SurfaceContext& surface, UINT key);
// The button went down on an object picked inside a control (point in the control's client area); true when the
// painter dragged it itself, so that the control is not moved.
bool KZWS_SurfacePressInside(SurfaceContext& surface, CDS_Object& inner, POINT point);

// True when the painter lets the control's engine take the mouse (a grid form's control) and the pointer is over
// the control's header band: the cursor there is the engine's, and a press there moves nothing.
bool KZWS_SurfaceOverEngineHeader(const SurfaceContext& surface, const CDS_Object& control);

// Take the wParam of the layout view's scroll messages.
void KZWS_SurfaceHScroll(SurfaceContext& surface, WPARAM request);
void KZWS_SurfaceVScroll(SurfaceContext& surface, WPARAM request);

} // namespace kz
