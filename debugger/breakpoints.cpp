#include "debugger/breakpoints.h"

#include "debugger/debug_session.h"
#include "debugger/variables.h"
#include "support/text.h"

namespace kz {

bool CKZX_RoutineBreakpoint::IsAt(const tagFrameInfo& place) const
{
    return m_place.type == place.type && m_place.script == place.script && m_place.line == place.line;
}

bool CKZX_RoutineBreakpoint::SetEnabled(bool enabled)
{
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
    if (m_live)
        m_live->condition = GetCondition();
    return GetCondition();
}

bool CKZX_VariableBreakpoint::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return enabled;
    if (!enabled) {
        vm_WatchRemove(m_session.Runtime(), std::exchange(m_watchId, 0));
        return false;
    }
    IKZX_Variable* node = m_session.AddExpression(m_name.c_str(), m_scope);
    if (node && node->GetKind() == VariableKind::Simple)
        m_watchId = vm_WatchAdd(m_session.Runtime(), &static_cast<CKZX_SimpleVariable*>(node)->Record().info);
    m_session.RemoveExpression(node);
    return m_isValid = IsEnabled();
}

void CKZX_VariableBreakpoint::Invalidate()
{
    SetEnabled(false);
    m_isValid = false;
}

} // namespace kz
