// Obtains the class of the object to paint. A failure has been explained to the user, and gives no class.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Refuses an object that another painter has open, or depends on.
ClassHandle KZWS_SurfaceOpenObject(SurfaceContext& surface, const std::wstring& name, const std::wstring& library);

// These two make an object that bears a temporary name until its first save.
ClassHandle KZWS_SurfaceNewObject(SurfaceContext& surface, const std::wstring& library);
// An empty library stands for the one in which the library list has the ancestor.
ClassHandle KZWS_SurfaceInheritObject(SurfaceContext& surface, const std::wstring& ancestorName, std::wstring library);
// A copy, in the default library, of a stored object, which itself stays as it is.
ClassHandle KZWS_SurfaceCopyObject(SurfaceContext& surface, const std::wstring& name, const std::wstring& library);

} // namespace kz
