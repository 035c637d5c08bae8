/*
 * Declares the session that stands between the runtime and a debugger's sink. Execution commands
 * store an answer for the stop in progress, while the queries read StopState or fill it on demand.
 * Pointers to frames are good only until the stop ends; breakpoints and types have owners that
 * outlast it. The destructor is private, since the session deletes itself after Release.
 */
#pragma once

// A debug session: it runs the application, turns the runtime's stops into events for its sink, and owns everything
// that the sink is shown.

#include "debugger/breakpoints.h"
#include "debugger/stack_frame.h"
#include "debugger/types.h"
#include "kz/runtime/session.h"

#include <set>

namespace kz {

// Copies a list of the runtime and frees it. `count` is read after the call that gave the block.
template <typename T>
std::vector<T> TakeList(T* block, const int& count)
{
    // Frees the block on every way out, even if copying throws.
    const HeapBlock<T> owner(block);
    return block ? std::vector<T>(block, block + count) : std::vector<T>();
}

template <typename T>
T* ItemAt(const std::vector<T*>& items, int index)
{
    // Both ends are checked with signed numbers, so -1 or an index equal to the size gives null.
    return index >= 0 && index < std::ssize(items) ? items[index] : nullptr;
}

class CKZX_DebugSession final : public IKZX_DebugSession {
public:
    explicit CKZX_DebugSession(const DebugSessionRecord& record);

    RuntimeSession* Runtime() const { return m_runtime; }
    // Null when the handle names no type.
    CKZX_Type* TypeOf(ClassHandle handle);

    template <typename T, typename... Arguments>
    T* MakeForStop(Arguments&&... arguments)
    {
        // The object gets the session as its first argument and dies with the stop, or earlier if
        // it is discarded.
        return m_stop.objects.Make<T>(*this, std::forward<Arguments>(arguments)...);
    }
    ObjectStore& StopObjects() { return m_stop.objects; }
    // Forgets the last break of that kind when it is this one.
    void DropBreak(const IKZX_TempBreak* doomed);

    IKZX_DebugSession* KZ_CALL GetSession() override { return this; }
    void KZ_CALL Release() override;
    const DebugSessionRecord* KZ_CALL GetContext() override { return &m_record; }
    // The sink is not owned. With null, stops and the end of the run are not reported.
    void KZ_CALL SetEventSink(IKZ_Debugger* sink) override { m_sink = sink; }
    int KZ_CALL Start() override;
    int KZ_CALL Stop() override;
    // The application runs in this process.
    int KZ_CALL AttachWorkerProcess(DWORD, DWORD, const wchar_t*, const wchar_t*) override { return 0; }
    int KZ_CALL AttachProcess(DWORD, DWORD, const wchar_t*) override { return 0; }
    int KZ_CALL Detach() override { return 0; }
    int KZ_CALL Reserved() override { return -2; }
    void KZ_CALL SetDebuggeeProcess(DWORD) override {}
    void KZ_CALL Destroy(unsigned flags) override;

    // This and the steps below take effect when the sink returns from OnBreak, and the last one
    // called wins.
    int KZ_CALL Continue() override { return ResumeWith(Resume::Continue); }
    int KZ_CALL StepOver() override { return ResumeWith(Resume::StepOver); }
    int KZ_CALL StepIn() override { return ResumeWith(Resume::StepIn); }
    int KZ_CALL StepOut() override { return ResumeWith(Resume::StepOut); }
    int KZ_CALL RunToLine(int line) override;
    int KZ_CALL SetNextStatement(int line) override;

    // Outside a stop there are no frames, so the count is 0 and GetFrame gives null.
    int KZ_CALL GetFrameCount() override { return static_cast<int>(m_stop.frames.size()); }
    IKZX_StackFrame* KZ_CALL GetFrame(int index) override { return ItemAt(m_stop.frames, index); }
    int KZ_CALL GetCurrentFrameIndex() override { return m_stop.currentFrame; }
    IKZX_StackFrame* KZ_CALL SetCurrentFrameIndex(int index) override;

    int KZ_CALL GetRoutineBreakpointCount() override { return static_cast<int>(m_routineBreakpoints.size()); }
    IKZX_RoutineBreakpoint* KZ_CALL AddRoutineBreakpoint(const wchar_t* routine, int line) override;
    IKZX_VariableBreakpoint* KZ_CALL AddVariableBreakpoint(const wchar_t* variable, VariableScope scope) override;
    int KZ_CALL RemoveBreakpoint(IKZX_Breakpoint* breakpoint) override;
    bool KZ_CALL IsBreakableLine(const wchar_t* routine, int line) override;

    int KZ_CALL GetLocalCount() override;
    IKZX_Variable* KZ_CALL GetLocal(int index) override;
    int KZ_CALL GetSharedCount() override;
    IKZX_Variable* KZ_CALL GetShared(int index) override;
    int KZ_CALL GetGlobalCount() override;
    IKZX_Variable* KZ_CALL GetGlobal(int index) override;
    IKZX_ObjectVariable* KZ_CALL GetThisObject() override;
    IKZX_ObjectVariable* KZ_CALL GetParentObject() override;

    IKZX_Variable* KZ_CALL AddExpression(const wchar_t* text, VariableScope preference) override;
    void KZ_CALL RemoveExpression(IKZX_Variable* node) override;
    int KZ_CALL AddExpressions(const wchar_t* const* texts, const VariableScope* preferences, int count,
                               IKZX_Variable** nodes) override;

    int KZ_CALL GetInstanceTypeCount() override;
    // Reads the list made by the last GetInstanceTypeCount in this stop, and gives null before
    // that.
    IKZX_InstantiatedType* KZ_CALL GetInstanceType(int index) override { return ItemAt(m_stop.instanceTypes, index); }
    IKZX_Type* KZ_CALL FindType(const wchar_t* name) override;
    int KZ_CALL SetExceptionBreak(const wchar_t* exception, ExceptionMode mode) override;

private:
    using NodeList = std::optional<std::vector<IKZX_Variable*>>;

    // What goes when the stop ends.
    struct StopState {
        // Owns the frames that the list below points to, and a reported breakpoint whose removal
        // was requested.
        ObjectStore objects;
        std::vector<CKZX_StackFrame*> frames;
        int currentFrame = 0;
        // No value means not listed yet, which differs from a list that came out empty.
        NodeList locals;
        NodeList shared;
        NodeList globals;
        std::vector<IKZX_InstantiatedType*> instanceTypes;
        // The nodes that RemoveExpression will accept. They are compared as addresses only.
        std::set<const IKZX_Variable*> expressions;
    };

    // Keeps a released session alive until the runtime and the sink have returned into it.
    class Busy;

    // Private, so that deletion goes through Busy.
    ~CKZX_DebugSession();

    Resume OnVmBreak(tagBreakHit& hit);
    void OnVmWatchDropped(int watchId);
    IKZX_BreakBase* FindReason(const tagBreakHit& hit);
    template <typename Breakpoint, typename Test>
    int Remove(std::vector<std::unique_ptr<Breakpoint>>& breakpoints, Test matches);
    void ReadFrames();
    int ResumeWith(Resume resume);
    int NextBreakableLine(int line) const;
    std::optional<tagFrameInfo> ParsePlace(const wchar_t* routine, int line) const;

    // A copy, so GetContext stays valid whatever happens to the caller's record.
    DebugSessionRecord m_record;
    // Declared before the breakpoints because their destructors still call the runtime with it.
    RuntimeSession* m_runtime;
    IKZ_Debugger* m_sink = nullptr;
    Resume m_resume = Resume::Run;
    bool m_wasStarted = false;
    // Decides whether Start reports the end of the run as Stopped or Finished.
    bool m_wasStopped = false;
    bool m_isReleased = false;
    // Number of Busy guards now alive; they nest when the sink calls back in.
    int m_busy = 0;

    // Held by pointer, so a breakpoint handed out keeps its address when the list grows.
    std::vector<std::unique_ptr<CKZX_RoutineBreakpoint>> m_routineBreakpoints;
    std::vector<std::unique_ptr<CKZX_VariableBreakpoint>> m_variableBreakpoints;
    ExceptionSettings m_exceptions;
    // Keyed by the packed, resolved handle. Entries are not removed while the session lives, so
    // m_throwable can point at one.
    std::map<std::uint32_t, OwnedType> m_types;
    CKZX_Type* m_throwable = nullptr;
    std::unique_ptr<CKZX_TempBreak> m_tempBreak;
    std::unique_ptr<CKZX_ExceptionBreak> m_exceptionBreak;
    // Declared last and so destroyed first, while the types and the runtime pointer are still
    // there.
    StopState m_stop;
};

} // namespace kz
