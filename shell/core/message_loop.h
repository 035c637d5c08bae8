#pragma once

#include "kz/shell/context.h"

namespace kz {

// Hands the idle service its steps until it has no more work or a message is waiting.
void RunIdleWork(tagThis* context);

// Gives a clipboard or caret key of an edit control to the control at once, before any accelerator sees it; TRUE when
// it did.
BOOL KZ_LoopEditKeyBypass(MSG* message);

// Offers a message to the registered modeless dialogs in the order they were registered; non-zero when one took it.
BOOL KZ_DlgDispatchHooked(tagThis* context, MSG* message);

} // namespace kz
