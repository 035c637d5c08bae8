/*
 * Declares the four kinds of reason that a stop can be reported with. Routine and variable
 * breakpoints last until they are removed, and each recognises its own hit through Caused.
 * Temporary and exception breaks are made by the session when a stop arrives. All of them refer
 * back to the session, which owns them and carries out their Destroy.
 */
#pragma once

// The user's breakpoints, and the objects that stand for the other reasons of a stop.

#include "debugger/engine_object.h"
#include "kz/runtime/debug.h"

#include <string>

namespace kz {

// Where a user breakpoint stands with the stop that may be reporting it.
enum class Removal { Idle, Reported, Requested };

class CKZX_RoutineBreakpoint final : public Implements<IKZX_RoutineBreakpoint> {
public:
    CKZX_RoutineBreakpoint(CKZX_DebugSession& session, const tagFrameInfo& place) : Implements(session), m_place(place)
    {
    }
    // Disarms first, so that the runtime keeps no record whose condition text dies with this
    // object.
    ~CKZX_RoutineBreakpoint() override { SetEnabled(false); }

    const tagFrameInfo& Place() const { return m_place; }
    bool IsAt(const tagFrameInfo& place) const;
    // The hit is matched by address, so it must be the very record that vm_SetBreakpoint returned.
    // A disabled breakpoint holds null and matches nothing.
    bool Caused(const tagBreakHit& hit) const { return m_live == &hit; }

    BreakKind KZ_CALL GetKind() override { return BreakKind::Routine; }
    int KZ_CALL Reserved() override { return 0; }
    int KZ_CALL GetLine() override { return m_place.line; }
    void KZ_CALL Destroy() override;
    bool KZ_CALL IsEnabled() override { return m_live != nullptr; }
    bool KZ_CALL SetEnabled(bool enabled) override;
    bool KZ_CALL IsReserved() override { return true; }
    int KZ_CALL GetPassCount() override { return m_passCount; }
    int KZ_CALL SetPassCount(int count) override;
    const wchar_t* KZ_CALL SetCondition(const wchar_t* condition) override;
    const wchar_t* KZ_CALL GetCondition() override { return m_condition.empty() ? nullptr : m_condition.c_str(); }

    // Reported while the sink is shown this breakpoint, Requested if it is removed meanwhile, and
    // Idle again if it is not.
    Removal removal = Removal::Idle;

private:
    tagFrameInfo m_place;
    // Null while disabled. The record is the runtime's and is not deleted here.
    tagVmBreakpoint* m_live = nullptr;
    std::wstring m_condition;
    int m_passCount = 0;
};

class CKZX_VariableBreakpoint final : public Implements<IKZX_VariableBreakpoint> {
public:
    CKZX_VariableBreakpoint(CKZX_DebugSession& session, std::wstring name, VariableScope scope)
        : Implements(session), m_name(std::move(name)), m_scope(scope)
    {
    }
    ~CKZX_VariableBreakpoint() override { SetEnabled(false); }

    // The name is compared without regard to case.
    bool Watches(std::wstring_view name, VariableScope scope) const;
    bool IsLike(const CKZX_VariableBreakpoint& other) const { return Watches(other.m_name, other.m_scope); }
    // The test for 0 keeps disabled breakpoints from matching a hit that carries no watch number.
    bool HasWatch(int watchId) const { return m_watchId != 0 && m_watchId == watchId; }
    bool Caused(const tagBreakHit& hit) const { return HasWatch(hit.watchId); }
    void Invalidate();

    BreakKind KZ_CALL GetKind() override { return BreakKind::Variable; }
    int KZ_CALL Reserved() override { return 0; }
    // A variable has no line of its own.
    int KZ_CALL GetLine() override { return 0; }
    void KZ_CALL Destroy() override;
    bool KZ_CALL IsEnabled() override { return m_watchId != 0; }
    bool KZ_CALL SetEnabled(bool enabled) override;
    bool KZ_CALL IsReserved() override { return true; }
    bool KZ_CALL IsValid() override { return m_isValid; }

    Removal removal = Removal::Idle;

private:
    std::wstring m_name;
    VariableScope m_scope;
    int m_watchId = 0;
    // Cleared by a failed enable or a dropped watch and set again by a successful enable. Plain
    // disabling leaves it alone.
    bool m_isValid = true;
};

class CKZX_TempBreak final : public Implements<IKZX_TempBreak> {
public:
    CKZX_TempBreak(CKZX_DebugSession& session, int line) : Implements(session), m_line(line) {}

    BreakKind KZ_CALL GetKind() override { return BreakKind::Temporary; }
    int KZ_CALL Reserved() override { return 0; }
    int KZ_CALL GetLine() override { return m_line; }
    void KZ_CALL Destroy() override;

private:
    int m_line;
};

// It holds the thrown object's node, and that node's children, for as long as it lives.
class CKZX_ExceptionBreak final : public Implements<IKZX_ExceptionBreak> {
public:
    CKZX_ExceptionBreak(CKZX_DebugSession& session, int line, RuntimeObject* thrown);

    BreakKind KZ_CALL GetKind() override { return BreakKind::Exception; }
    int KZ_CALL Reserved() override { return 0; }
    int KZ_CALL GetLine() override { return m_line; }
    void KZ_CALL Destroy() override;
    // The stop comes at the throw, when a handler may still be waiting.
    bool KZ_CALL CanIgnore() override { return true; }
    // Only records the wish; IsBreakRequested hands it out.
    bool KZ_CALL RequestBreak() override { return m_isBreakRequested = true; }
    bool KZ_CALL IsBreakRequested() override { return m_isBreakRequested; }
    IKZX_ObjectVariable* KZ_CALL GetExceptionObject() override { return m_exception; }

private:
    int m_line;
    // Must stay declared before m_exception, whose initializer already builds its node with this
    // store.
    ObjectStore m_objects;
    IKZX_ObjectVariable* m_exception;
    bool m_isBreakRequested = false;
};

} // namespace kz
