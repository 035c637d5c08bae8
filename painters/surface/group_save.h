// Saves the painted object into its library.
#pragma once

#include "kz/painters/document.h"
#include "painters/surface/surface_context.h"

#include <optional>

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

// KZWS_GroupSave with the commit's outcome; nothing when the save stopped before it (the user cancelled, the
// object cannot be saved under that name, a view refused).
std::optional<CommitOutcome> KZWS_GroupCommit(SurfaceContext& surface, bool saveAs, bool full);

// Checks the component project that the painted object names, if it names one, and with `build` builds it; true
// when that went well.
bool KZWS_LiveEditBuild(SurfaceContext& surface, bool build);

} // namespace kz
