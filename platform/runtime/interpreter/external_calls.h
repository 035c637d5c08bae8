#pragma once

// Calls of functions that other DLLs export, declared by scripts as external functions.

#include "kz/runtime/external_calls.h"
#include "platform/runtime/model/value.h"
#include "support/handles.h"

#include <map>
#include <optional>

namespace kz::vm {

struct Prototype;
struct Slot;

// The libraries that the session's external functions come from, loaded on the first call and kept until it ends.
class ExternalLibraries {
public:
    // Null, with `error` set, when the library or the function cannot be found.
    FARPROC Find(const Prototype& prototype, std::wstring& error);

private:
    std::map<std::wstring, UniqueModule, std::less<>> m_modules;
};

// The record that a "system library" function reads its arguments from.
struct ExternalCallRecord : tagExternalCall {
    const Slot* slot = nullptr;
    std::span<Value> arguments;
    std::optional<Value> result;
    std::vector<Ref<Array>> created; // by vm_ArrayCreate, kept until the call ends
};

// The call that the runtime is in, for the accessors; null outside one.
ExternalCallRecord* CurrentExternalCall(RuntimeSession* session);

// Runs a function of the platform's calling convention. Gives the result, or nothing with `error` set when an
// argument or the result has a type that cannot cross.
std::optional<Value> CallPlatformFunction(FARPROC function, const Slot& slot, std::span<Value> arguments,
                                          std::wstring& error);

} // namespace kz::vm
