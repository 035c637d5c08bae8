#include "kz/painters/exports.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "shell/core/startup.h"
#include "shell/util/micro_help.h"

namespace kz {
namespace {

struct WindowClass {
    const wchar_t* name;
    WNDPROC procedure;
    UINT style;
    int windowWords;
    bool hasBackground;
};

constexpr WindowClass kClasses[] = {
    {kLogoClass, KZ_LogoWnd, 0, 0, true},
    {kFrameClass, KZ_FrameWnd, CS_OWNDC | CS_BYTEALIGNCLIENT, 2, false},
    {kMicroHelpClass, KZ_HelpWnd, CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNWINDOW, 0, true},
};

void RegisterClasses(HINSTANCE instance)
{
    for (const WindowClass& row : kClasses) {
        const WNDCLASSW description = {.style = row.style,
                                       .lpfnWndProc = row.procedure,
                                       .cbWndExtra = row.windowWords * static_cast<int>(sizeof(LONG_PTR)),
                                       .hInstance = instance,
                                       .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                       .hbrBackground = row.hasBackground ? GetSysColorBrush(COLOR_BTNFACE) : nullptr,
                                       .lpszClassName = row.name};
        RegisterClassW(&description);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        RegisterClasses(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Only an unload frees the classes. At the process's end the other threads have been stopped wherever they
        // were, perhaps inside the window manager, and the classes go with the process.
        for (const WindowClass& row : kClasses)
            UnregisterClassW(row.name, instance);
    }
    return TRUE;
}

// Each library's exit procedure has the one declaration, and nothing to do.
void WEP() {}

} // namespace kz
