/*
 * Stores the DLL's module handle in the shared state on process attach.
 */
#include "ide/sourcecontrol/Source/context.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        kz::scc::State().module = instance;
    return TRUE;
}
