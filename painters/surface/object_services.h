// What design objects ask of the surface about one object.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Turns the painted window's outer size into the size of its client area.
KZ_API void KZWS_GetMainObjectSize(const CDS_Object& window, int& height, int& width);

// Releases an object that has left the control list, and its counterpart in the ancestor.
KZ_API void KZWS_ObjectControlDelete(SurfaceContext& surface, CDS_Object& object, bool closeGroup);

// Give a new control the font and the border that the style bar shows.
KZ_API void KZWS_ObjectInitFonts(SurfaceContext& surface, CDS_Object& object);
KZ_API void KZWS_ObjectDefaultBorder(SurfaceContext& surface, CDS_Object& object);

// Puts the control's window into design mode and routes its messages to the design object.
KZ_API void KZWS_ObjectSubClass(SurfaceContext& surface, CDS_Object& object);

KZ_API void KZWS_SurfaceSetBackColor(SurfaceContext& surface, DWORD color);

// The window style of a Ravelin control.
KZ_API DWORD KZWS_SetRVStyle(const SurfaceContext& surface, const CDS_Object& object);

// Opens the default script of a class in the script view.
KZ_API void KZWS_ScriptInvoke(SurfaceContext& surface, ClassHandle handle);

// With no object: the first selected one, or else the painted object.
void KZWS_ObjectOpenScript(SurfaceContext& surface, CDS_Object* object);

} // namespace kz
