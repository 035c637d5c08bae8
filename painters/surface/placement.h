// Placing a control of the current tool.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// `modifiers` is a set of MK_SHIFT and MK_CONTROL; Shift keeps the tool for another control.
void KZWS_SurfacePlaceControl(SurfaceContext& surface, UINT modifiers, POINT point);

// Whether the command is one of the tools that place a control.
bool KZWS_IsControlTool(CommandId command);
// The class that a control of the tool inherits from; for the user object tool the one chosen last. Checks that it
// can be placed, and tells the user if not.
ClassHandle KZWS_ToolClass(SurfaceContext& surface, CommandId command);
// Declares a control of the class in the container and makes its window, at a point of the parent window. Null when
// that failed.
CDS_Object* KZWS_SurfacePlaceClass(SurfaceContext& surface, ClassHandle ancestor, const CDS_Object& container,
                                   HWND parentWindow, POINT point);

// Leaves placing mode and returns to the pointer.
void ResetTool(SurfaceContext& surface);

enum class UserObjectChoice { Chosen, Cancelled, NewPainter };

// Lets the user choose the user object to place, into the tools' userObjectName, or start a painter for a new one.
UserObjectChoice KZWS_SelectUserObject(SurfaceContext& surface, HWND owner);

// Lets the user choose a user object and arms its placement.
void KZWS_SurfaceBeginPlaceUserObject(SurfaceContext& surface);

// Checks that the user object can go on the surface, tells the user if not, and sets the tools' userObjectClass.
bool KZWS_SurfaceOpenPlaceUserObject(SurfaceContext& surface, const std::wstring& name);

} // namespace kz
