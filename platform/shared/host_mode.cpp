/*
 * Keeps two independent mode numbers in atomics, so threads can read and set them without a lock;
 * values are stored unchecked.
 */
#include "kz/shared/host_mode.h"

#include <atomic>

namespace {
std::atomic<int> g_hostMode{kz::host_mode::ApplicationServer};
std::atomic<int> g_productMode{0};
} // namespace

KZ_API int shr_GetHostMode()
{
    return g_hostMode.load();
}

KZ_API void shr_SetHostMode(int mode)
{
    g_hostMode.store(mode);
}

KZ_API int shr_GetProductMode(void*)
{
    return g_productMode.load();
}

KZ_API void shr_SetProductMode(int mode)
{
    g_productMode.store(mode);
}
