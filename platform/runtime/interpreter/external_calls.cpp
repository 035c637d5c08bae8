// Calls of external functions: the library is loaded on the first call, then the function runs either with machine
// words or, declared "system library", with the call record.

#include "platform/runtime/interpreter/external_calls.h"
#include "platform/runtime/interpreter/runtime.h"
#include "support/encoding.h"
#include "support/text.h"

namespace kz::vm {

FARPROC ExternalLibraries::Find(const Prototype& prototype, std::wstring& error)
{
    // Windows ignores case in file names, so "User32.dll" and "USER32.DLL" share one entry.
    const std::wstring key = ToLower(prototype.library);
    auto known = m_modules.find(key);
    if (known == m_modules.end()) {
        // A failed load is not remembered, so the next call tries again.
        UniqueModule module(LoadLibraryW(prototype.library.c_str()));
        if (!module) {
            error = Format(L"Error opening DLL library %s for external function %s", prototype.library, prototype.name);
            return nullptr;
        }
        known = m_modules.emplace(key, std::move(module)).first;
    }
    const std::wstring& exported = prototype.alias.empty() ? prototype.name : prototype.alias;
    // Export names are narrow and case-sensitive, so the name is converted but its case is kept.
    const FARPROC function = GetProcAddress(known->second.get(), ToUtf8(exported).c_str());
    if (!function)
        error = Format(L"Error calling external function %s: %s does not export %s", prototype.name, prototype.library,
                       exported);
    return function;
}

ExternalCallRecord* CurrentExternalCall(RuntimeSession* session)
{
    return session ? RuntimeOf(session).externalCall : nullptr;
}

bool Interpreter::CallExternal(const Slot& slot, Value* receiver)
{
    const Prototype& prototype = *slot.prototype;
    std::wstring error;
    const FARPROC function = m_runtime.externalLibraries.Find(prototype, error);
    if (!function)
        return Raise(ErrorNumber::ExternalFunction, error);

    // The arguments follow the receiver directly and end at m_top. The span does not copy them, so
    // the function works on the interpreter's own values.
    const std::span<Value> arguments(receiver + 1, m_top);
    std::optional<Value> result;
    if (prototype.readsCallRecord) {
        ExternalCallRecord record;
        record.argumentCount = static_cast<int>(arguments.size());
        record.session = &m_runtime;
        record.slot = &slot;
        record.arguments = arguments;
        int answer = 0;
        {
            // Makes the record visible to CurrentExternalCall for just this call; leaving the
            // block puts back the record of an enclosing call, which matters when calls nest.
            const ScopedValue current(m_runtime.externalCall, &record);
            answer = reinterpret_cast<SystemLibraryFunction>(reinterpret_cast<void*>(function))(&record,
                                                                                                record.argumentCount);
        }
        // Checked before the answer: an exception raised during the call must reach the script as
        // it is, not replaced by the general error below.
        if (exception || m_runtime.IsEnding())
            return false;
        if (answer == 0)
            return Raise(ErrorNumber::ExternalFunction, Format(L"Error calling external function %s", prototype.name));
        // A function that succeeds without setting a result gives null.
        result = record.result ? std::move(*record.result) : Value::Null();
    } else {
        result = CallPlatformFunction(function, slot, arguments, error);
        if (!result)
            return Raise(ErrorNumber::ExternalFunction, error);
    }
    // Both ways of calling meet here, so the result gets the declared type whichever was used. A
    // void function skips this, and its result is dropped.
    if (slot.result.code != datatype::Void && !Convert(*result, slot.result))
        return false;
    m_result = slot.result.code == datatype::Void ? Value() : std::move(*result);
    return true;
}

} // namespace kz::vm
