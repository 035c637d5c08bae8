#pragma once

// Which exceptions stop the application: the stored settings, their dialog, and the dialog shown at such a stop.

#include "kz/debugger/session.h"

#include <commctrl.h>

namespace kz {

constexpr wchar_t kRuntimeErrors[] = L"Quillon/runtimeerror";

void ApplyExceptionSettings(IKZX_DebugSession& session);
// True when the user has stored new settings.
bool EditExceptionSettings(tagThis* context);

// True when the user chooses to break, false to ignore the exception.
bool ShowExceptionStop(tagThis* context, IKZX_ExceptionBreak& exception);

} // namespace kz
