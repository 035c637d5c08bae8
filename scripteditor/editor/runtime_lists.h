#pragma once

// The runtime's lists and texts about scripts, as standard containers.

#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"

#include <string>
#include <vector>

namespace kz {

// Calls a runtime function whose last argument receives the count, and frees its block.
template <typename List, typename... Arguments>
auto ListOf(List list, RuntimeSession* session, Arguments... arguments)
{
    int count = 0;
    auto* items = list(session, arguments..., &count);
    std::vector copy(items, items + (items ? count : 0));
    vm_MemFree(session, items);
    return copy;
}

// Without the two leading entries that are no events.
std::vector<ScriptIndex> EventsOf(RuntimeSession* session, ClassHandle owner);

// "name ( long a ) returns integer"; without "returns" for a script that returns nothing.
std::wstring PrototypeText(RuntimeSession* session, ClassHandle owner, ScriptIndex script, ScriptInfo* info = nullptr);
// The same with "returns (none)" spelled out, as lists and links show it.
std::wstring ListedPrototype(RuntimeSession* session, ClassHandle owner, ScriptIndex script,
                             ScriptInfo* info = nullptr);
// "name(long a)"
std::wstring SignatureText(RuntimeSession* session, ClassHandle owner, ScriptIndex script);

// The text that the class itself holds for the script, as the user wrote it: its line 1 is the script's.
std::wstring BodyOfScript(RuntimeSession* session, ClassHandle owner, ScriptIndex script);

// The ancestors below the system classes, nearest first.
std::vector<ClassHandle> UserAncestors(RuntimeSession* session, ClassHandle type);

bool IsGlobalFunction(RuntimeSession* session, ClassHandle type);
// The name of a control or other nested class; empty for an object's main class.
std::wstring ControlName(RuntimeSession* session, ClassHandle type);

} // namespace kz
