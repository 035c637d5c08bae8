#pragma once

#include "kz/debugger/session.h"
#include "kz/scripteditor/debugger.h"
#include "support/handles.h"

#include <span>

namespace kz {

// Binds the environment to one engine library and its session. It is the session's sink: it passes the events on to
// the debugger's sheet, and has one opened when a just-in-time session stops.
class CKZ_UnderlyingDebugger final : public IKZ_Debugger, NonCopyable {
public:
    explicit CKZ_UnderlyingDebugger(tagThis* context) : m_context(context) {}
    ~CKZ_UnderlyingDebugger() { DestroySession(); }

    void SetSink(IKZ_Debugger* sink) { m_sink = sink; }
    IKZX_DebugSession* GetSession() const { return m_session; }

    // Null when the engine is not installed or refuses.
    IKZX_DebugSession* CreateScriptSession();
    IKZX_DebugSession* CreateRemoteSession(RemoteDebugRecord& record);
    IKZX_DebugSession* CreateDotNetSession(DebugLaunchRecord& record);
    void DestroySession();
    // The session's answer; nonzero without a session.
    int StartSession() const { return m_session ? m_session->Start() : -1; }

    // Lets the user choose the components to debug.
    void InitRemoteDebugging(RemoteDebugRecord& record);
    std::span<const DebugInstanceInfo> GetInstanceInfo(int& current) const;
    void SetCurrentInstance(uintptr_t id) const;

    int KZ_CALL OnBreak(IKZX_BreakBase* reason) override;
    int KZ_CALL OnRun(RunEnd end) override;
    int KZ_CALL OnModuleEvent(const wchar_t* module) override { return m_sink ? m_sink->OnModuleEvent(module) : 0; }
    int KZ_CALL OnDebuggeeExited() override { return m_sink ? m_sink->OnDebuggeeExited() : 0; }
    int KZ_CALL OnStopsChanged(int change, IKZX_Breakpoint* breakpoint) override;

private:
    void Load(const wchar_t* library);
    IKZX_DebugSession* CreateSession(void* record);

    tagThis* m_context;
    IKZ_Debugger* m_sink = nullptr;
    UniqueModule m_library;
    IKZX_DebugSession* m_session = nullptr;
};

} // namespace kz
