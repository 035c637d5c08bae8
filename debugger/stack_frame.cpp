/*
 * Fetches the location and routine texts of a frame when they are first asked for and keeps them;
 * the routine text does not depend on the line.
 */
#include "debugger/stack_frame.h"

#include "debugger/debug_session.h"
#include "kz/scripteditor/source_mapping.h"

namespace kz {

void CKZX_StackFrame::MoveTo(int line)
{
    // A move to the same line keeps the location text and the pointers handed out to it.
    if (std::exchange(m_place.line, line) != line)
        m_location.reset();
}

const wchar_t* CKZX_StackFrame::GetLocation()
{
    if (wchar_t* text = nullptr; !m_location) {
        PD_SourceMapping_GetLocationString(m_place.type, m_place.script, m_place.line, &text, m_session.Runtime());
        m_location.reset(text);
    }
    return m_location.get();
}

const wchar_t* CKZX_StackFrame::GetRoutine()
{
    if (wchar_t* text = nullptr; !m_routine) {
        PD_SourceMapping_GetRoutineString(m_place.type, m_place.script, &text, m_session.Runtime());
        m_routine.reset(text);
    }
    return m_routine.get();
}

} // namespace kz
