#pragma once

// The breakpoints of a debug session, and the objects that say why it stopped. All belong to the session: a
// breakpoint until it is removed, the last step or run-to-line break and the last exception break until the next
// one of their kind.

#include "kz/debugger/variables.h"

namespace kz {

enum class BreakKind : int { Routine = 0, Variable = 1, Exception = 2, Temporary = 5 };
enum class ExceptionMode : int { Continue = 0, Break = 1, UseParent = 2 };

// GetKind says to which interface it may be cast.
struct IKZX_BreakBase : IKZX_DebuggeeBase {
    virtual BreakKind KZ_CALL GetKind() = 0;
    // Held for engines of other kinds; every break answers 0.
    virtual int KZ_CALL Reserved() = 0;
    virtual int KZ_CALL GetLine() = 0;
    // A breakpoint leaves its session as by RemoveBreakpoint; another break goes at once.
    virtual void KZ_CALL Destroy() = 0;
};

// A new breakpoint is disabled.
struct IKZX_Breakpoint : IKZX_BreakBase {
    virtual bool KZ_CALL IsEnabled() = 0;
    // Gives the resulting state.
    virtual bool KZ_CALL SetEnabled(bool enabled) = 0;
    // Held for engines of other kinds; every breakpoint answers true.
    virtual bool KZ_CALL IsReserved() = 0;
};

struct IKZX_RoutineBreakpoint : IKZX_Breakpoint {
    virtual int KZ_CALL GetPassCount() = 0;
    virtual int KZ_CALL SetPassCount(int count) = 0;
    // The text is copied; null or empty means none.
    virtual const wchar_t* KZ_CALL SetCondition(const wchar_t* condition) = 0;
    virtual const wchar_t* KZ_CALL GetCondition() = 0;
};

// It can be enabled only during a stop.
struct IKZX_VariableBreakpoint : IKZX_Breakpoint {
    virtual bool KZ_CALL IsValid() = 0;
};

// The end of a step, or the line that was run to.
struct IKZX_TempBreak : IKZX_BreakBase {};

struct IKZX_ExceptionBreak : IKZX_TempBreak {
    virtual bool KZ_CALL CanIgnore() = 0;
    virtual bool KZ_CALL RequestBreak() = 0;
    virtual bool KZ_CALL IsBreakRequested() = 0;
    virtual IKZX_ObjectVariable* KZ_CALL GetExceptionObject() = 0;
};

} // namespace kz
