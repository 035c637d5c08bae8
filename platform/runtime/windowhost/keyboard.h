// The keys that move between the controls of a running window and press its buttons. They follow TabOrder, which
// the dialog manager of Windows knows nothing of.
#pragma once

#include "kz/runtime/control_record.h"

namespace kz::vm {

// True when the key is used up. `window` holds the window that the message is for.
bool TranslateDialogKey(const ControlRecord& window, const MSG& message);

void FocusNextControl(HWND from, bool backwards);
// Null when no control takes the focus.
HWND FirstTabStop(const ControlRecord& window);

} // namespace kz::vm
