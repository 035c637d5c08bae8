// The library's entry points.
#include "kz/base.h"

namespace kz {

void PDV_RegisterWorkspaceClass(HINSTANCE module);
void PDV_UnregisterWorkspaceClass(HINSTANCE module);
void PDV_RegisterTableClasses(HINSTANCE module);
void PDV_RegisterPlainTableClass(HINSTANCE module);
void PDV_UnregisterPlainTableClass(HINSTANCE module);
void PDV_UnregisterTableClasses(HINSTANCE module);
void PDV_RegisterPageClasses(HINSTANCE module);
void PDV_UnregisterPageClasses(HINSTANCE module);
void PDV_RegisterColumnListClass(HINSTANCE module);
void PDV_UnregisterColumnListClass(HINSTANCE module);
// Registered when the first data source's editor is made.
void PDV_UnregisterEditorHostClass(HINSTANCE module);

// Does nothing: setup and cleanup both take place in DllMain.
KZ_API void WEP(int) {}

} // namespace kz

// The system calls this under the loader lock, so the registration functions must not wait for
// another thread or load a library. Thread attach and detach pass through with nothing done.
KZ_API BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        kz::PDV_RegisterWorkspaceClass(module);
        kz::PDV_RegisterTableClasses(module);
        kz::PDV_RegisterPlainTableClass(module);
        kz::PDV_RegisterPageClasses(module);
        kz::PDV_RegisterColumnListClass(module);
    } else if (reason == DLL_PROCESS_DETACH) {
        // Windows does not unregister a DLL's window classes when the DLL unloads, so each class
        // is removed here before its window procedure's code goes.
        kz::PDV_UnregisterWorkspaceClass(module);
        kz::PDV_UnregisterTableClasses(module);
        kz::PDV_UnregisterPlainTableClass(module);
        kz::PDV_UnregisterPageClasses(module);
        kz::PDV_UnregisterColumnListClass(module);
        kz::PDV_UnregisterEditorHostClass(module);
    }
    // The registrations return nothing, so one that fails does not stop the library from loading.
    return TRUE;
}
