#pragma once

// Decides where a run stops: line breakpoints, steps, watches and thrown exceptions.

#include "platform/runtime/interpreter/interpreter.h"

#include <map>
#include <tuple>

namespace kz::vm {

class Debugger {
public:
    explicit Debugger(Runtime& runtime) : m_runtime(runtime) {}

    void Register(const DebugCallbacks& callbacks, void* client);
    void Unregister(void* client);
    void NoteStopShown() { m_stopWasShown = true; }

    tagVmBreakpoint* SetBreakpoint(const Class& holder, ScriptIndex script, int line, int passCount,
                                   const wchar_t* condition);
    void ClearBreakpoint(ClassHandle holder, ScriptIndex script, int line);
    int AddWatch(const tagVariableInfo& variable);
    void RemoveWatch(int id);

    // From the interpreter.
    void MarkBreakpoints(const Frame& frame)
    {
        if (frame.code->breakpointStamp != m_stamp)
            Mark(frame);
    }
    void BeforeStatement(Frame& frame, bool hasBreakpoint);
    // False when the debugger has dropped the exception.
    bool BeforeThrow(Object& thrown);
    void CheckWatches();
    void DropDeadWatches();
    void RunEnded();
    void UpdateAttention();

    // During a stop.
    bool IsStopped() const { return m_isStopped; }
    bool IsEvaluating() const { return m_isEvaluating; }
    Frame* SelectedFrame();
    // Positive: outward.
    bool MoveCursor(int frames);
    bool SetNextLine(int line);
    std::optional<Value> Evaluate(const wchar_t* text);
    // Runs code on the debugger's behalf: nothing stops and no exception stays.
    bool Quietly(const std::function<bool()>& action);

    // What vm_MethodFind found for vm_MethodInvoke to call.
    struct PendingCall {
        ObjectRef object;
        ScriptIndex script = kNoScript;
        std::vector<Value> arguments;
    } pendingCall;
    // What cells point to must outlast the variables.
    void KeepUntilResumed(const Value& value);

private:
    struct Breakpoint : tagVmBreakpoint {
        int passes = 0;
        std::wstring compiledCondition;
        CachedCode test;
    };
    using Place = std::tuple<std::uint32_t, ScriptIndex, int>;

    struct Watch {
        tagVariableInfo variable;
        ObjectRef owner;
        size_t depth;
        std::uint64_t frameSerial;
        Value last;
    };

    bool IsListening();
    void Mark(const Frame& frame);
    void BreakpointsChanged();
    bool IsDue(Breakpoint& breakpoint, const Frame& frame);
    bool EndsStep(const Frame& frame) const;
    const Value* WatchedValue(const Watch& watch);
    void Stop(tagBreakHit& hit);
    void Select(size_t cursor);

    Runtime& m_runtime;
    DebugCallbacks m_callbacks{};
    void* m_client = nullptr;

    std::map<Place, std::shared_ptr<Breakpoint>> m_breakpoints;
    unsigned m_stamp = 0;
    std::map<int, Watch> m_watches;
    int m_lastWatchId = 0;

    Resume m_step = Resume::Continue;
    size_t m_stepDepth = 0;
    Ref<Code> m_stepCode;

    bool m_isStopped = false;
    bool m_isEvaluating = false;
    bool m_stopWasShown = false;
    std::vector<Frame*> m_visibleFrames; // the innermost first
    size_t m_cursor = 0;
    std::vector<Value> m_kept;
};

} // namespace kz::vm
