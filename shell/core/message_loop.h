#pragma once

#include "kz/shell/context.h"

namespace kz {

// Hands the idle service its steps until it has no more work or a message is waiting.
void RunIdleWork(tagThis* context);

} // namespace kz
