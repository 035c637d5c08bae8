#include "scripteditor/debugui/underlying_debugger.h"

#include "kz/runtime/commands.h"
#include "kz/runtime/debug.h"
#include "kz/scripteditor/painters.h"
#include "kz/shell/context.h"
#include "scripteditor/debugui/exception_settings.h"
#include "support/path.h"

namespace kz {
namespace {

constexpr wchar_t kScriptEngine[] = L"kzpdbg170.dll";
constexpr wchar_t kRemoteEngine[] = L"kzedbg170.dll";
constexpr wchar_t kDotNetEngine[] = L"kzndbg170.dll";
constexpr wchar_t kBundledDotNetEngine[] = L"dotnet\\bin\\kzndbg170.dll";

} // namespace

void CKZ_UnderlyingDebugger::Load(const wchar_t* library)
{
    if (!m_library)
        m_library.reset(LoadProductLibrary(library));
}

IKZX_DebugSession* CKZ_UnderlyingDebugger::CreateSession(void* record)
{
    auto* create = FindExport<IKZX_DebugSession*(void*)>(m_library.get(), "KZ_CreateDebugSession");
    if (!create) {
        DestroySession();
        return nullptr;
    }
    m_session = create(record);
    if (m_session)
        m_session->SetEventSink(this);
    else
        m_library.reset();
    return m_session;
}

IKZX_DebugSession* CKZ_UnderlyingDebugger::CreateScriptSession()
{
    Load(kScriptEngine);
    DebugSessionRecord record{m_context};
    return CreateSession(&record);
}

IKZX_DebugSession* CKZ_UnderlyingDebugger::CreateRemoteSession(RemoteDebugRecord& record)
{
    Load(kRemoteEngine);
    record.context = m_context;
    return CreateSession(&record);
}

IKZX_DebugSession* CKZ_UnderlyingDebugger::CreateDotNetSession(DebugLaunchRecord& record)
{
    Load(kBundledDotNetEngine);
    Load(kDotNetEngine);
    record.context = m_context;
    return CreateSession(&record);
}

void CKZ_UnderlyingDebugger::DestroySession()
{
    if (m_session)
        std::exchange(m_session, nullptr)->Release();
    m_library.reset();
}

void CKZ_UnderlyingDebugger::InitRemoteDebugging(RemoteDebugRecord& record)
{
    Load(kRemoteEngine);
    if (auto* choose = FindExport<void*(RemoteDebugRecord*)>(m_library.get(), "KZ_InitCvxRemoteDebugging"))
        choose(&record);
}

std::span<const DebugInstanceInfo> CKZ_UnderlyingDebugger::GetInstanceInfo(int& current) const
{
    using List = int(IKZX_DebugSession*, const DebugInstanceInfo** instances, int* current);
    auto* list = FindExport<List>(m_library.get(), "KZDBG_GetInstanceInfo");
    const DebugInstanceInfo* instances = nullptr;
    current = -1;
    const size_t count = list && m_session ? std::max(list(m_session, &instances, &current), 0) : 0;
    return {instances, count};
}

void CKZ_UnderlyingDebugger::SetCurrentInstance(uintptr_t id) const
{
    auto* select = FindExport<int(IKZX_DebugSession*, uintptr_t)>(m_library.get(), "KZDBG_SetCurrentInstance");
    if (select && m_session)
        select(m_session, id);
}

int CKZ_UnderlyingDebugger::OnBreak(IKZX_BreakBase* reason)
{
    if (!m_sink && !m_context->debugging) {
        if (IsIconic(m_context->hwndFrame))
            ShowWindow(m_context->hwndFrame, SW_RESTORE);
        // The new sheet makes itself the sink.
        SendMessageW(m_context->hwndFrame, WM_COMMAND, cmd::Debug, 0);
    }
    return m_sink ? m_sink->OnBreak(reason) : m_session->Continue();
}

int CKZ_UnderlyingDebugger::OnRun(RunEnd)
{
    return static_cast<int>(Resume::End);
}

int CKZ_UnderlyingDebugger::OnStopsChanged(int change, IKZX_Breakpoint* breakpoint)
{
    return m_sink ? m_sink->OnStopsChanged(change, breakpoint) : 0;
}

void* PD_CreateUnderlyingDebugger(tagThis* context)
{
    auto debugger = std::make_unique<CKZ_UnderlyingDebugger>(context);
    IKZX_DebugSession* session = debugger->CreateScriptSession();
    if (!session)
        return nullptr;
    session->SetExceptionBreak(kRuntimeErrors, ExceptionMode::Break);
    return debugger.release();
}

void PD_ReleaseUnderlyingDebugger(void* debugger)
{
    delete static_cast<CKZ_UnderlyingDebugger*>(debugger);
}

} // namespace kz
