#pragma once

// Where the process runs the product: inside its application server (the environment and a running application),
// or for an outside caller (library access). Drivers that serve only the application server's own connections ask
// it before they connect.

#include "kz/base.h"

namespace kz {

namespace host_mode {
constexpr int OutsideCaller = 0;
constexpr int ApplicationServer = 1; // until a caller says otherwise
} // namespace host_mode

KZ_API int shr_GetHostMode();
KZ_API void shr_SetHostMode(int mode);

// The product that the process runs, as the shell records it at start: 0 for the development environment,
// kDesignerProduct for the Ravelin designer. `reserved` is null.
inline constexpr int kDesignerProduct = 0x20000;
KZ_API int shr_GetProductMode(void* reserved);
KZ_API void shr_SetProductMode(int mode);

} // namespace kz
