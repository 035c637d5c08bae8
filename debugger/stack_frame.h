/*
 * Keeps its own copy of a frame's place and owns the texts that it hands out as plain pointers.
 */
#pragma once

// One routine activation of the stopped application.

#include "debugger/engine_object.h"
#include "kz/runtime/debug.h"
#include "support/handles.h"

namespace kz {

class CKZX_StackFrame final : public Implements<IKZX_StackFrame> {
public:
    CKZX_StackFrame(CKZX_DebugSession& session, const tagFrameInfo& place) : Implements(session), m_place(place) {}

    const tagFrameInfo& Place() const { return m_place; }
    void MoveTo(int line);

    // The pointer is good until MoveTo changes the line or the frame is freed.
    const wchar_t* KZ_CALL GetLocation() override;
    bool KZ_CALL IsScriptFrame() override { return true; }
    const wchar_t* KZ_CALL GetRoutine() override;
    int KZ_CALL GetLine() override { return m_place.line; }

private:
    tagFrameInfo m_place;
    HeapBlock<wchar_t> m_location;
    HeapBlock<wchar_t> m_routine;
};

} // namespace kz
