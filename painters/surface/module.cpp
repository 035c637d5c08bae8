// The entry points of the painters library itself.

#include "kz/painters/exports.h"
#include "painters/surface/surface_window.h"

KZ_API BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        kz::RegisterSurfaceClass(module);
    if (reason == DLL_PROCESS_DETACH) {
        UnregisterClassW(L"kzwspainter170", module);
        UnregisterClassW(kz::kSurfaceClassName, module);
    }
    return TRUE;
}

// Hosts may call it before they unload a painter library; this one has nothing to do then.
void kz::WEP() {}
