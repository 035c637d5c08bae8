#include "kz/shared/list_controls.h"
#include "support/label.h"

#include <commctrl.h>
#include <windows.h>

namespace {

constexpr std::pair<const wchar_t*, const wchar_t*> kSharedControls[] = {
    {kz::kSharedListClass, WC_LISTVIEWW},
    {kz::kSharedTreeClass, WC_TREEVIEWW},
    {kz::kSharedTabClass, WC_TABCONTROLW},
};

// Copies of the system's controls, under the names that every module of the product may ask for.
void RegisterSharedControls(HINSTANCE module)
{
    for (const auto& [name, system] : kSharedControls) {
        WNDCLASSEXW type{.cbSize = sizeof type};
        if (!GetClassInfoExW(nullptr, system, &type))
            continue;
        type.style |= CS_GLOBALCLASS;
        type.hInstance = module;
        type.lpszClassName = name;
        RegisterClassExW(&type);
    }
}

void UnregisterSharedControls(HINSTANCE module)
{
    for (const auto& [name, system] : kSharedControls)
        UnregisterClassW(name, module);
}

} // namespace

// The shared library is loaded before every other library of the product and unloaded after them, so the classes that
// the dialogs of every module name are registered here.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        kz::RegisterProcessLabelClass(module);
        RegisterSharedControls(module);
        // At the process's end the windows are gone with it, and the window manager may be as well.
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        kz::UnregisterProcessLabelClass(module);
        UnregisterSharedControls(module);
    }
    return TRUE;
}
