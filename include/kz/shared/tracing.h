#pragma once

// Trace files: what a run of the application writes when tracing is on, and the IDE's own diagnostic log.

#include "kz/base.h"

namespace kz {

struct TraceOptions;

namespace trace {
constexpr int General = 0;
constexpr int Routines = 30;
constexpr int Statements = 31;
} // namespace trace

// No file, and no category on.
KZ_API TraceOptions* shr_TraceOptsCreate();
KZ_API void shr_TraceOptsFree(TraceOptions* options);
// "nul" is no file.
KZ_API void shr_TraceOptsSetFile(TraceOptions* options, const wchar_t* path, BOOL append);
KZ_API void shr_TraceOptsEnable(TraceOptions* options, int category);
// The numbers in the text, whatever separates them.
KZ_API void shr_TraceOptsEnableList(TraceOptions* options, const wchar_t* categories);
// Opens the file. False when that fails.
KZ_API BOOL shr_TraceOptsApply(TraceOptions* options);

// Both allow null options. A line is written only when its category is on.
KZ_API BOOL shr_TraceIsOn(const TraceOptions* options, int category);
KZ_API void shr_TraceWrite(TraceOptions* options, int category, const wchar_t* line);

// The process's diagnostics: logs kept by name, and one switch for all of them.
struct DiagManager;

KZ_API DiagManager* shr_DiagManagerGet();
// A log that writes to the file, from its start, with no category on. It fails when the file cannot be opened.
KZ_API HRESULT shr_DiagLogOpen(const wchar_t* file, TraceOptions** log);
// While it is off no log of the manager writes a line.
KZ_API void shr_DiagEnable(BOOL enable);
// The manager takes the log over, in place of one of that name, which it frees.
KZ_API void shr_DiagManagerRegister(DiagManager* manager, const wchar_t* name, TraceOptions* log);
// Null when none has the name.
KZ_API TraceOptions* shr_DiagManagerFind(DiagManager* manager, const wchar_t* name);

} // namespace kz
