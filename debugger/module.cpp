// The entry point of the debugging engine library itself.

#include "kz/base.h"

namespace __gnu_cxx {
// The C++ runtime's own: frees the reserve that it keeps for throwing exceptions when memory runs out.
void __freeres();
} // namespace __gnu_cxx

// The debugger loads this library for each session and frees it afterwards. The C++ runtime, linked into the
// library, takes its reserve for exceptions as the library is loaded and gives it back only when asked.
KZ_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processEnding)
{
    if (reason == DLL_PROCESS_DETACH && !processEnding)
        __gnu_cxx::__freeres();
    return TRUE;
}
