#include "support/label.h"

#include <windows.h>

// The shared library is loaded before every other library of the product and unloaded after them, so the classes that
// the dialogs of every module name are registered here.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        kz::RegisterProcessLabelClass(module);
    // At the process's end the windows are gone with it, and the window manager may be as well.
    else if (reason == DLL_PROCESS_DETACH && !reserved)
        kz::UnregisterProcessLabelClass(module);
    return TRUE;
}
