#pragma once

// Running the application inside the IDE's process.

#include "kz/shell/context.h"

namespace kz {

struct ClassHandle;

// Returns when the application has ended: nonzero when it could be started.
KZ_API BOOL KZ_RunApplication(tagThis* context, BOOL minimizeFrame);

// Runs or debugs the workspace's active or current target; the user chooses one when asked for or when there is none.
KZ_API void KZ_RunTarget(tagThis* context, BOOL useActive, BOOL debug, BOOL ask);

// Runs the form as a sheet of the frame in the place of the painter's sheet that holds `window`, with the application's
// sqlca on the development connection. Returns when the form has closed: nonzero when it could be opened.
KZ_API BOOL KZ_RunForm(tagThis* context, HWND window, ClassHandle form);
// The window procedure of a running form, above the runtime's.
KZ_API LRESULT CALLBACK KZ_FormWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Application server components need parts of the runtime that the product does not have: the call says that nothing
// was started.
KZ_API BOOL KZ_DebugOcelleComponent(tagThis* context, int mode);

KZ_API void KZ_SysReadProfilingOptions(tagThis* context);
// Gives the runtime session fresh trace options, read from the settings when `reread` is set.
KZ_API void KZ_SysRefreshRuntimeOptions(tagThis* context, BOOL reread);

} // namespace kz
