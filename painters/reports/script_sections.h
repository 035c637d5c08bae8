#pragma once

// The pieces of source that object reports print: event scripts, functions, local structures and declarations.

#include "kz/runtime/types.h"
#include "painters/reports/report_run.h"

#include <string>
#include <string_view>

namespace kz {

// An event's text, "event name;body end event" or "on name;body end on".
void PrintEventScript(ReportRun& run, std::wstring_view source, ReportKind kind);
void PrintFunctions(ReportRun& run, ClassHandle type, ReportKind kind);
void PrintLocalStructures(ReportRun& run, GroupId group, ReportKind kind);
// Shared variables, instance variables and type prototypes, each when it has a text.
void PrintDeclarations(ReportRun& run, GroupId group, ClassHandle type, ReportKind kind);
void PrintDeclarationBlock(ReportRun& run, std::wstring_view text, const std::wstring& title, ReportKind kind,
                           std::wstring_view blockWord, std::wstring_view endWord, size_t startWindow, size_t endWindow,
                           std::wstring_view closingEnd = L"\r\n");

// The inside of a declaration block: from after the block word's line (looked for in the first `startWindow`
// characters) up to the end word (looked for in the last characters, `endWindow` places).
std::wstring_view DeclarationCut(std::wstring_view text, std::wstring_view blockWord, std::wstring_view endWord,
                                 size_t startWindow, size_t endWindow);
// The body of an event's text, without its header and its end line.
std::wstring_view EventBody(std::wstring_view source, std::wstring* name);

} // namespace kz
