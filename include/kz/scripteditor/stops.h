#pragma once

// The announcement with which breakpoints ("stops") change between script views, the breakpoint service and the
// debugger. The stops themselves are the shared utilities' classes.

#include "kz/shared/breakpoint_list.h"

#include <windows.h>

namespace kz {

// The data of msg::StopsChanged. A view ignores what its own window has sent.
struct StopChange {
    enum Kind { Added, Removed, Enabled, Disabled };

    HWND sender;
    const CKZ_Stop* stop;
    Kind kind;
};

} // namespace kz
