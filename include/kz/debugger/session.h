#pragma once

// The debugger engine (KZPDBG170): a session runs the context's application and reports its stops to a sink.

#include "kz/debugger/breaks.h"

namespace kz {

struct tagThis;

struct DebugSessionRecord {
    tagThis* context = nullptr;
    std::uintptr_t reserved = 0;
};

enum class RunEnd : int { Finished = 4, Stopped = 5 };

// The event sink. The script engine calls only the first two operations.
struct IKZ_Debugger {
    // Returns once one of the session's resume operations has been chosen.
    virtual int KZ_CALL OnBreak(IKZX_BreakBase* reason) = 0;
    virtual int KZ_CALL OnRun(RunEnd end) = 0;
    virtual int KZ_CALL OnModuleEvent(const wchar_t* module) = 0;
    virtual int KZ_CALL OnDebuggeeExited() = 0;
    virtual int KZ_CALL OnStopsChanged(int change, IKZX_Breakpoint* breakpoint) = 0;
};

// Frames live until the stop ends.
struct IKZX_StackFrame : IKZX_DebuggeeBase {
    virtual const wchar_t* KZ_CALL GetLocation() = 0;
    virtual bool KZ_CALL IsScriptFrame() = 0;
    virtual const wchar_t* KZ_CALL GetRoutine() = 0;
    virtual int KZ_CALL GetLine() = 0;
};

// Operations that give an int give 0, or -1 when they could not act. Indexes count from 0, the innermost frame first.
struct IKZX_DebugSession : IKZX_DebuggeeBase {
    // Ends the session. From inside Start or a stop, it goes once those have returned.
    virtual void KZ_CALL Release() = 0;
    virtual const DebugSessionRecord* KZ_CALL GetContext() = 0;
    virtual void KZ_CALL SetEventSink(IKZ_Debugger* sink) = 0;
    // The first call runs the application and returns when it has ended.
    virtual int KZ_CALL Start() = 0;
    virtual int KZ_CALL Stop() = 0;
    // For engines that debug another process.
    virtual int KZ_CALL AttachWorkerProcess(DWORD process, DWORD flags, const wchar_t* engine,
                                            const wchar_t* folder) = 0;
    virtual int KZ_CALL AttachProcess(DWORD process, DWORD flags, const wchar_t* engine) = 0;
    virtual int KZ_CALL Detach() = 0;
    // Held for an engine of another kind; this one answers -2.
    virtual int KZ_CALL Reserved() = 0;

    virtual int KZ_CALL Continue() = 0;
    virtual int KZ_CALL StepOver() = 0;
    virtual int KZ_CALL StepIn() = 0;
    virtual int KZ_CALL StepOut() = 0;
    // Both move the line to the next breakable one of the innermost frame's routine.
    virtual int KZ_CALL RunToLine(int line) = 0;
    virtual int KZ_CALL SetNextStatement(int line) = 0;

    virtual int KZ_CALL GetFrameCount() = 0;
    virtual IKZX_StackFrame* KZ_CALL GetFrame(int index) = 0;
    virtual int KZ_CALL GetCurrentFrameIndex() = 0;
    virtual IKZX_StackFrame* KZ_CALL SetCurrentFrameIndex(int index) = 0;

    virtual int KZ_CALL GetRoutineBreakpointCount() = 0;
    // Both give null for a duplicate; the first also without such a routine or a breakable line from `line` on.
    virtual IKZX_RoutineBreakpoint* KZ_CALL AddRoutineBreakpoint(const wchar_t* routine, int line) = 0;
    virtual IKZX_VariableBreakpoint* KZ_CALL AddVariableBreakpoint(const wchar_t* variable, VariableScope scope) = 0;
    virtual int KZ_CALL RemoveBreakpoint(IKZX_Breakpoint* breakpoint) = 0;
    virtual bool KZ_CALL IsBreakableLine(const wchar_t* routine, int line) = 0;

    // Each count reads its list afresh.
    virtual int KZ_CALL GetLocalCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetLocal(int index) = 0;
    virtual int KZ_CALL GetSharedCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetShared(int index) = 0;
    virtual int KZ_CALL GetGlobalCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetGlobal(int index) = 0;
    virtual IKZX_ObjectVariable* KZ_CALL GetThisObject() = 0;
    virtual IKZX_ObjectVariable* KZ_CALL GetParentObject() = 0;

    // A variable's node when the text names one, else an expression node. Null for a blank text.
    virtual IKZX_Variable* KZ_CALL AddExpression(const wchar_t* text, VariableScope preference) = 0;
    // Frees such a node before the stop ends.
    virtual void KZ_CALL RemoveExpression(IKZX_Variable* node) = 0;
    // Gives the number of texts that were not null.
    virtual int KZ_CALL AddExpressions(const wchar_t* const* texts, const VariableScope* preferences, int count,
                                       IKZX_Variable** nodes) = 0;

    virtual int KZ_CALL GetInstanceTypeCount() = 0;
    virtual IKZX_InstantiatedType* KZ_CALL GetInstanceType(int index) = 0;
    virtual IKZX_Type* KZ_CALL FindType(const wchar_t* name) = 0;
    // "Quillon/" and an exception class; "Quillon/" alone sets the default.
    virtual int KZ_CALL SetExceptionBreak(const wchar_t* exception, ExceptionMode mode) = 0;
    virtual void KZ_CALL SetDebuggeeProcess(DWORD process) = 0;
    // Lets go of everything the session holds and of its registration; with kDestroyFree it goes itself, as by
    // Release.
    virtual void KZ_CALL Destroy(unsigned flags) = 0;
};

constexpr unsigned kDestroyFree = 0x1;

KZ_API IKZX_DebugSession* KZ_CreateDebugSession(const DebugSessionRecord* record);

} // namespace kz
