#pragma once

// The output window's service (kz/shared/output_window.h), and the shell's message pump that its views run.

#include "kz/shared/output_window.h"

namespace kz {

// Dispatches the thread's pending messages.
KZ_API BOOL KZ_MessagingLoop();

} // namespace kz
