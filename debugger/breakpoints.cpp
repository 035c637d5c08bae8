/*
 * Arms and disarms breakpoints in the runtime and passes each object's Destroy on to the session
 * that owns it. A routine breakpoint counts as enabled while it holds the runtime's record, a
 * variable breakpoint while it holds a watch number, so the outcome of the runtime call decides
 * the state.
 */
#include "debugger/breakpoints.h"

#include "debugger/debug_session.h"
#include "debugger/variables.h"
#include "support/text.h"

namespace kz {

bool CKZX_RoutineBreakpoint::IsAt(const tagFrameInfo& place) const
{
    return m_place.type == place.type && m_place.script == place.script && m_place.line == place.line;
}

void CKZX_RoutineBreakpoint::Destroy()
{
    m_session.RemoveBreakpoint(this);
}

bool CKZX_RoutineBreakpoint::SetEnabled(bool enabled)
{
    // The result may differ from what was asked: m_live takes whatever the runtime returns.
    if (enabled != IsEnabled())
        m_live = vm_SetBreakpoint(m_session.Runtime(), enabled, m_place.type, m_place.script, m_place.line, m_passCount,
                                  GetCondition());
    return IsEnabled();
}

int CKZX_RoutineBreakpoint::SetPassCount(int count)
{
    m_passCount = std::max(count, 0);
    if (m_live)
        m_live->passCount = m_passCount;
    return m_passCount;
}

const wchar_t* CKZX_RoutineBreakpoint::SetCondition(const wchar_t* condition)
{
    m_condition = std::wstring(OrEmpty(condition));
    // GetCondition points into m_condition, whose buffer the assignment may have replaced, so the
    // live record gets the pointer anew.
    if (m_live)
        m_live->condition = GetCondition();
    return GetCondition();
}

bool CKZX_VariableBreakpoint::Watches(std::wstring_view name, VariableScope scope) const
{
    return m_scope == scope && EqualsNoCase(m_name, name);
}

void CKZX_VariableBreakpoint::Destroy()
{
    m_session.RemoveBreakpoint(this);
}

bool CKZX_VariableBreakpoint::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return enabled;
    if (!enabled) {
        // The number is cleared before the call, so a drop notice arriving during it no longer
        // matches this breakpoint.
        vm_WatchRemove(m_session.Runtime(), std::exchange(m_watchId, 0));
        return false;
    }
    // The name is resolved through a temporary expression, and only a simple variable can be
    // watched.
    IKZX_Variable* node = m_session.AddExpression(m_name.c_str(), m_scope);
    if (node && node->GetKind() == VariableKind::Simple)
        m_watchId = vm_WatchAdd(m_session.Runtime(), &static_cast<CKZX_SimpleVariable*>(node)->Record().info);
    m_session.RemoveExpression(node);
    // A failed attempt also marks the breakpoint invalid.
    return m_isValid = IsEnabled();
}

void CKZX_VariableBreakpoint::Invalidate()
{
    SetEnabled(false);
    m_isValid = false;
}

void CKZX_TempBreak::Destroy()
{
    m_session.DropBreak(this);
}

// The thrown object is no variable, so it has no name.
CKZX_ExceptionBreak::CKZX_ExceptionBreak(CKZX_DebugSession& session, int line, RuntimeObject* thrown)
    : Implements(session), m_line(line), m_exception(MakeRootNode(session, thrown, VariableScope::Any, {}, m_objects))
{
}

void CKZX_ExceptionBreak::Destroy()
{
    m_session.DropBreak(this);
}

} // namespace kz
