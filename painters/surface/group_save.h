// Saves the painted object into its library.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// The data of the events that come before and after a save.
struct SaveNotification {
    BOOL isNew = FALSE;
    BOOL saveAs = FALSE;
    GroupId group = kNoGroup;
    ClassHandle classHandle = kNoClass;
    const wchar_t* name = nullptr;
    const wchar_t* library = nullptr;
};

// Builds the component project that the painted object names, if it names one.
bool KZWS_LiveEditBuild(SurfaceContext& surface);

} // namespace kz
