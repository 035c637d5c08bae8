#pragma once

// Carries a checked prototype into the runtime session. A script keeps its stored body. Each function gives the
// script's index afterwards, or kNoScript, with the script as it was, when the runtime refuses.

#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/script_selection.h"

namespace kz {

class ScriptHost;
struct FunctionDocument;

ScriptIndex CommitEvent(const ScriptHost& host, const ScriptSelection& script, const ScriptPrototype& prototype);

// A refusal leaves the compiler's messages for the error list. The old function may then have a new index, which is
// written to `script`.
ScriptIndex CommitFunction(const ScriptHost& host, ScriptSelection& script, const ScriptPrototype& prototype);

// Gives a new function painter an object to work on, under a name that no function of its library has.
bool CreateGlobalFunction(RuntimeSession* session, FunctionDocument& function);

// Moves the painter's function to another name or library. A stored function stays in its library as it is.
bool RenameGlobalFunction(const ScriptHost& host, const std::wstring& name, const std::wstring& library);

} // namespace kz
