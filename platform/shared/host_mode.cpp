#include "kz/shared/host_mode.h"

#include <atomic>

namespace {
std::atomic<int> g_hostMode{kz::host_mode::ApplicationServer};
}

KZ_API int shr_GetHostMode()
{
    return g_hostMode.load();
}

KZ_API void shr_SetHostMode(int mode)
{
    g_hostMode.store(mode);
}
