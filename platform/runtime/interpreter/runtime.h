#pragma once

// A session as the runtime holds it: the class model with the means to run it.

#include "platform/runtime/interpreter/application_run.h"
#include "platform/runtime/interpreter/debugger.h"
#include "platform/runtime/interpreter/external_calls.h"
#include "platform/runtime/interpreter/profiler.h"
#include "platform/runtime/model/session.h"
#include "support/handles.h"

namespace kz::vm {

class Runtime final : public Session {
public:
    using Session::Session;

    bool IsEnding() const { return run.isEnding; }
    // Not at design time, and not while the application stands still in the debugger.
    bool EventsRun() const
    {
        return isRunning && !run.isEnding && !run.IsPreview() && !interpreter.IsDesigning()
               && (!debugger.IsStopped() || debugger.IsEvaluating());
    }

    Interpreter interpreter{*this};
    Debugger debugger{*this};
    Profiler profiler;
    ApplicationRun run{*this};
    ExternalLibraries externalLibraries;
    ExternalCallRecord* externalCall = nullptr; // the one running
    std::vector<Ref<Array>> keptArrays;         // made by vm_ArrayCreate outside a call

    bool isBatch = false;
    GroupSnapshot backup;
    std::vector<const wchar_t*> linkErrors;
    std::wstring fieldText; // what vm_ObjectGetString made last
};

inline Runtime& RuntimeOf(RuntimeSession* session)
{
    return *static_cast<Runtime*>(session);
}

const LanguageFunctions& BuiltInFunctions();

} // namespace kz::vm
