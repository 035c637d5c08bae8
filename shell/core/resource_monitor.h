#pragma once

// The outside program that says whether there are resources enough for another painter.

#include <windows.h>

struct tagThis;

namespace kz {

// Reads whether monitoring is on and how long the monitor may take to answer.
void KZ_SysReadResourceOptions(tagThis* context);
bool IsResourceMonitoring();
// Starts the monitor unless a copy of it already runs.
void KZ_SysStartResourceMonitor();
// 0 without a monitor, 2 when it did not answer in time, else its answer; nonzero means a shortage.
LRESULT KZ_SysQueryResourceMonitor(UINT code);
void KZ_CloseResourceMonitor();

} // namespace kz
