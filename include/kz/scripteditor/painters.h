#pragma once

// KZSCR170 as a row of the shell's painter table.

#include "kz/base.h"

namespace kz {

struct tagLibEntry;
struct tagThis;

// Opens the debugger (1017), the File Editor (1018) or the Source Editor (1060) and takes over
// the entry record. Answers the sheet window, or null.
KZ_API HWND QN_Create(HWND reserved, int painterKind, BOOL flag, tagLibEntry* entry, tagThis* context);
KZ_API int QN_CreateSQL(tagThis* context);

// A debugger without a sheet, which waits for a runtime error of the next run. Null when there is no engine.
KZ_API void* PD_CreateUnderlyingDebugger(tagThis* context);
KZ_API void PD_ReleaseUnderlyingDebugger(void* debugger);

} // namespace kz
