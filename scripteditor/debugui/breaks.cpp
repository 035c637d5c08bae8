#include "kz/scripteditor/breakpoint_service.h"
#include "kz/scripteditor/debugger.h"
#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "scripteditor/breakpoints/first_line.h"
#include "support/services.h"
#include "support/window.h"

#include <algorithm>
#include <list>

namespace kz {
namespace {

class CQN_Breaks final : public ComObject<IQN_Breaks> {
public:
    CQN_Breaks(tagThis* context, HWND sender) : m_context(context), m_sender(sender) {}

    HRESULT KZ_CALL SetCallback(IQN_BreaksCB* callback) override;
    HRESULT KZ_CALL LoadStops() override;
    HRESULT KZ_CALL SaveStops() override;
    HRESULT KZ_CALL AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression,
                                    PD_StopRecord** stop) override;
    HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                            const wchar_t* condition) override;
    HRESULT KZ_CALL RemoveStop(PD_StopRecord* stop) override;
    HRESULT KZ_CALL RemoveStopAt(ClassHandle owner, ScriptIndex script, int line) override;
    HRESULT KZ_CALL Clear() override;
    HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) override;
    HRESULT KZ_CALL HasStop(const CKZ_Stop* place, BOOL* has) override;

private:
    IQN_BpService* TargetService() const;
    PD_StopRecord* Find(const CKZ_Stop& place);
    void Forget(const PD_StopRecord* stop)
    {
        m_stops.remove_if([=](const PD_StopRecord& each) { return &each == stop; });
    }
    HRESULT Admit(PD_StopRecord& stop);
    void Announce(const PD_StopRecord& stop, StopChange::Kind kind) const;

    tagThis* m_context;
    HWND m_sender;
    ComPtr<IQN_BreaksCB> m_callback;
    std::list<PD_StopRecord> m_stops;
};

IQN_BpService* CQN_Breaks::TargetService() const
{
    IQN_BpService* service = nullptr;
    if (const auto target = QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(m_context->services)))
        target->GetBreakpointService(&service);
    return service;
}

PD_StopRecord* CQN_Breaks::Find(const CKZ_Stop& place)
{
    const auto found =
        std::ranges::find_if(m_stops, [&](const PD_StopRecord& stop) { return stop.Compare(place) == 0; });
    return found != m_stops.end() ? &*found : nullptr;
}

void CQN_Breaks::Announce(const PD_StopRecord& stop, StopChange::Kind kind) const
{
    const StopChange change{m_sender, &stop, kind};
    KZ_SheetQueryEx(m_context, msg::StopsChanged, 0, AsParam(&change));
}

// Keeps a new stop only if the callback takes it.
HRESULT CQN_Breaks::Admit(PD_StopRecord& stop)
{
    if (m_callback && FAILED(m_callback->OnStopAdded(&stop))) {
        Forget(&stop);
        return E_FAIL;
    }
    Announce(stop, StopChange::Added);
    return S_OK;
}

HRESULT CQN_Breaks::SetCallback(IQN_BreaksCB* callback)
{
    m_callback = callback;
    return S_OK;
}

HRESULT CQN_Breaks::LoadStops()
{
    CKZ_BreakpointList stored(m_context);
    if (IQN_BpService* service = TargetService())
        service->GetStops(nullptr, nullptr, nullptr, nullptr, &stored);
    CKZ_StopIterator walk(stored);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
        // A stop whose script or class is not known to the session has no place to be set.
        if (stop->script != kNoScript && stop->classHandle.index != kNoType)
            AddStop(stop->classHandle, stop->script, stop->line, stop->enabled, stop->occurrence, stop->condition);
    }
    return S_OK;
}

HRESULT CQN_Breaks::SaveStops()
{
    IQN_BpService* service = TargetService();
    if (!service)
        return S_OK;
    CKZ_BreakpointList located(m_context);
    for (const PD_StopRecord& stop : m_stops) {
        if (!stop.IsVariableStop())
            located.Add(stop);
    }
    service->ReplaceStops(nullptr, nullptr, nullptr, nullptr, &located);
    return service->SaveStops();
}

HRESULT CQN_Breaks::AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression, PD_StopRecord** out)
{
    Answer(out, nullptr);
    // The heading of a class's shared variables is no variable.
    if (kind == VariableScope::Shared && std::wstring_view(expression).starts_with(L"For "))
        return S_OK;
    PD_StopRecord& stop = m_stops.emplace_back();
    stop.enabled = enabled;
    stop.variableKind = kind;
    stop.context = m_context;
    stop.SetExpr(expression);
    // An engine may be unable to watch the variable yet; the stop is kept for a later chance.
    if (m_callback)
        m_callback->OnStopAdded(&stop);
    Announce(stop, StopChange::Added);
    Answer(out, &stop);
    return S_OK;
}

HRESULT CQN_Breaks::AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                            const wchar_t* condition)
{
    if (Find({owner, script, line}))
        return S_OK;
    PD_StopRecord& stop = m_stops.emplace_back(owner, script, line);
    stop.enabled = enabled;
    stop.occurrence = occurrence;
    stop.context = m_context;
    stop.SetExpr(condition);
    return Admit(stop);
}

HRESULT CQN_Breaks::RemoveStop(PD_StopRecord* stop)
{
    if (m_callback)
        m_callback->OnStopRemoved(stop);
    Announce(*stop, StopChange::Removed);
    Forget(stop);
    return S_OK;
}

HRESULT CQN_Breaks::RemoveStopAt(ClassHandle owner, ScriptIndex script, int line)
{
    PD_StopRecord* stop = Find({owner, script, line});
    return stop ? RemoveStop(stop) : S_OK;
}

HRESULT CQN_Breaks::Clear()
{
    m_stops.clear();
    return S_OK;
}

HRESULT CQN_Breaks::CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context)
{
    return Answer(can, FirstLineTakesStop(context->session, owner, script));
}

HRESULT CQN_Breaks::HasStop(const CKZ_Stop* place, BOOL* has)
{
    return Answer(has, Find(*place) != nullptr);
}

} // namespace

HRESULT CreateQNBreaksService(tagThis* context, HWND sender, IQN_Breaks** list)
{
    return CreateCom<CQN_Breaks>(list, context, sender);
}

} // namespace kz
