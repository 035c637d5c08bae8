#pragma once

// The announcement with which breakpoints ("stops") change between script views, the breakpoint service and the
// debugger. The stops themselves are the shared utilities' classes.

#include "kz/shared/breakpoint_list.h"

#include <windows.h>

namespace kz {

// The data of msg::StopsChanged. A view ignores what its own window has sent. The debugger's stop list announces
// additions and removals of its stops; the script views tell each other when a stop was switched on or off.
struct StopChange {
    enum Kind : int32_t { Added, Removed, Enabled, Disabled };

    HWND sender;
    const StopFields* stop; // a script view's CKZ_Stop or the debugger's stop record
    Kind kind;
};

// What a view keeps of an announced stop.
inline void CopyStopFields(const StopFields& from, CKZ_Stop& to)
{
    to.classHandle = from.classHandle;
    to.script = from.script;
    to.line = from.line;
    to.occurrence = from.occurrence;
    to.enabled = from.enabled;
    to.SetExpr(from.condition);
}

} // namespace kz
