/*
 * Keeps a debugger's list of stops as a COM object and passes them to and from the breakpoint
 * service of the target. A change to a single stop goes to the callback, which can refuse a new
 * line stop, and is then announced to the sheets. Loading and saving both go through one exchange
 * list, which is emptied before each use. SaveStops writes to the service that LoadStops fetched,
 * so loading has to come first. The records belong to the list, and pointers to them end with
 * RemoveStop, Clear and Destroy.
 */
#include "kz/scripteditor/breakpoint_service.h"
#include "kz/scripteditor/debugger.h"
#include "kz/shared/item_list.h"
#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "scripteditor/breakpoints/first_line.h"
#include "support/services.h"
#include "support/window.h"

#include <new>

namespace kz {
namespace {

class CQN_Breaks final : public IQN_Breaks {
public:
    CQN_Breaks(tagThis* context, HWND sender)
        : m_context(context), m_sender(sender), m_stops(shr_ListCreate(context->heap, 0))
    {
    }
    // The object owns its lists through plain pointers; a copy would free them a second time.
    CQN_Breaks(const CQN_Breaks&) = delete;
    CQN_Breaks& operator=(const CQN_Breaks&) = delete;

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    ULONG KZ_CALL AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG KZ_CALL Release() override;

    HRESULT KZ_CALL SetCallback(IQN_BreaksCB* callback) override;
    HRESULT KZ_CALL LoadStops(tagThis* unusedContext, int unusedFlag) override;
    HRESULT KZ_CALL SaveStops(int unused) override;
    HRESULT KZ_CALL AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression, PD_StopRecord** stop,
                                    int reserved, tagThis* context) override;
    HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                            const wchar_t* condition, int reserved, tagThis* context, BOOL keep) override;
    HRESULT KZ_CALL RemoveStop(PD_StopRecord* stop) override;
    HRESULT KZ_CALL RemoveStopAt(ClassHandle owner, ScriptIndex script, int line) override;
    HRESULT KZ_CALL Clear(int unused) override;
    HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) override;
    HRESULT KZ_CALL HasStop(const PD_StopRecord* stop, BOOL* has) override;
    void KZ_CALL Destroy(unsigned flags) override;

private:
    // Destroy without this flag releases what the object holds but leaves the object's own memory
    // alone.
    static constexpr unsigned kFreeObject = 1;

    IQN_BpService* FetchTargetService() const;
    // Made on first use, and emptied for every other.
    CKZ_BreakpointList& EmptyExchangeList();
    PD_StopRecord* Find(const StopFields& place);
    void Announce(const PD_StopRecord& stop, StopChange::Kind kind) const;
    void FreeStops();

    // The creator holds the first reference, so the object is handed out without a further AddRef.
    LONG m_references = 1;
    tagThis* m_context;
    // Goes along with each announcement, so that a receiver can tell whose stop has changed.
    HWND m_sender;
    IQN_BreaksCB* m_callback = nullptr;
    ItemList* m_stops;
    CKZ_BreakpointList* m_exchange = nullptr;
    // The target owns it, and outlives every debugger of its own.
    IQN_BpService* m_service = nullptr;
};

HRESULT CQN_Breaks::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The result is already null at this point, so a caller that asks for an unknown interface
    // gets no stray pointer.
    if (id != IID_IUnknown && id != __uuidof(IQN_Breaks))
        return E_NOINTERFACE;
    *object = static_cast<IQN_Breaks*>(this);
    AddRef();
    return S_OK;
}

ULONG CQN_Breaks::Release()
{
    // The count is kept in a local, because the object may be gone by the time it is returned.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        Destroy(kFreeObject);
    return left;
}

void CQN_Breaks::Destroy(unsigned flags)
{
    SetCallback(nullptr);
    // The records go before the list, which holds only plain pointers and would leave them without
    // an owner.
    FreeStops();
    shr_ListDestroy(std::exchange(m_stops, nullptr));
    delete std::exchange(m_exchange, nullptr);
    if (flags & kFreeObject)
        delete this;
}

// Deletes the records silently: neither the callback nor the sheets hear of it. ListFirst makes
// the head current, and the loop then takes off the current item until none is left.
void CQN_Breaks::FreeStops()
{
    shr_ListFirst(m_stops);
    while (auto* stop = static_cast<PD_StopRecord*>(shr_ListRemoveCurrent(m_stops)))
        delete stop;
}

// Null when there is no target or when it is not of the kind that has such a service; callers test
// for it.
IQN_BpService* CQN_Breaks::FetchTargetService() const
{
    IQN_BpService* service = nullptr;
    if (const auto target = QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(m_context->services)))
        target->GetBreakpointService(&service);
    return service;
}

// Callers share this one list, so a reference from an earlier call sees its contents vanish at the
// next.
CKZ_BreakpointList& CQN_Breaks::EmptyExchangeList()
{
    if (!m_exchange)
        m_exchange = new CKZ_BreakpointList(m_context);
    m_exchange->Free();
    return *m_exchange;
}

// Compares places, not pointers, so any record with the same place will do.
PD_StopRecord* CQN_Breaks::Find(const StopFields& place)
{
    for (void* item = shr_ListFirst(m_stops); item; item = shr_ListNext(m_stops)) {
        if (auto* stop = static_cast<PD_StopRecord*>(item); stop->IsAt(place))
            return stop;
    }
    return nullptr;
}

void CQN_Breaks::Announce(const PD_StopRecord& stop, StopChange::Kind kind) const
{
    // The change lives on the stack and points at the record, so a receiver must copy what it
    // wants to keep.
    const StopChange change{m_sender, &stop, kind};
    KZ_SheetQueryEx(m_context, msg::StopsChanged, 0, AsParam(&change));
}

HRESULT CQN_Breaks::SetCallback(IQN_BreaksCB* callback)
{
    // The new callback is taken before the old one is released, so setting the same one again
    // cannot drop its last reference. Null detaches the callback.
    if (callback)
        callback->AddRef();
    if (IQN_BreaksCB* previous = std::exchange(m_callback, callback))
        previous->Release();
    return S_OK;
}

HRESULT CQN_Breaks::LoadStops(tagThis*, int)
{
    // The service used until now is told that its stops are dropped before it is replaced.
    if (m_service)
        m_service->Reserved2(kStopsDropped);
    m_service = FetchTargetService();
    CKZ_BreakpointList& stored = EmptyExchangeList();
    // Without a service the list stays empty and the loop below adds nothing.
    if (m_service)
        m_service->GetStops(nullptr, nullptr, nullptr, nullptr, &stored);
    CKZ_StopIterator walk(stored);
    // Stops already held are not cleared first; AddStop passes over a place that is taken. Its
    // result is not looked at, so one refused stop does not keep the others from loading.
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
        // A stop whose script or class the session does not know has no place to be set.
        if (stop->script != kNoScript && !stop->classHandle.IsNone())
            AddStop(stop->classHandle, stop->script, stop->line, stop->enabled, stop->occurrence, stop->condition, 1,
                    m_context, TRUE);
    }
    return S_OK;
}

HRESULT CQN_Breaks::SaveStops(int)
{
    CKZ_BreakpointList& located = EmptyExchangeList();
    for (void* item = shr_ListFirst(m_stops); item; item = shr_ListNext(m_stops)) {
        const auto* record = static_cast<const PD_StopRecord*>(item);
        // Only stops at lines are saved; variable stops last no longer than this list.
        if (record->IsVariableStop())
            continue;
        CKZ_Stop stop(record->classHandle, record->script, record->line);
        stop.occurrence = record->occurrence;
        stop.enabled = record->enabled;
        stop.context = record->context;
        stop.SetExpr(record->condition);
        located.Add(stop);
    }
    // Without a service there is nowhere to save to, which counts as success.
    if (!m_service)
        return S_OK;
    // Replaces the whole stored set, so a stop removed here disappears there as well.
    m_service->ReplaceStops(nullptr, nullptr, nullptr, nullptr, &located);
    return m_service->SaveStops();
}

HRESULT CQN_Breaks::AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression, PD_StopRecord** out,
                                    int, tagThis* context)
{
    // Clears the result first, so the caller gets null on success too when the expression is only
    // a heading, such as "For w_main".
    Answer(out, nullptr);
    // The heading of a class's shared variables is no variable.
    if (kind == VariableScope::Shared && expression && std::wstring_view(expression).starts_with(L"For "))
        return S_OK;
    auto* stop = new (std::nothrow) PD_StopRecord;
    if (!stop)
        return E_OUTOFMEMORY;
    stop->enabled = enabled;
    stop->variableKind = kind;
    stop->context = context;
    stop->SetText(expression);
    // Joins the list before the callback is asked, and the callback's answer is ignored. AddStop
    // does the reverse.
    shr_ListAppend(m_stops, stop);
    Answer(out, stop);
    // An engine may be unable to watch the variable yet; the stop is kept for a later chance.
    if (m_callback)
        m_callback->OnStopAdded(stop);
    Announce(*stop, StopChange::Added);
    return S_OK;
}

HRESULT CQN_Breaks::AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                            const wchar_t* condition, int, tagThis* context, BOOL keep)
{
    StopFields place;
    place.classHandle = owner;
    place.script = script;
    place.line = line;
    if (Find(place))
        return S_OK;
    auto* stop = new (std::nothrow) PD_StopRecord;
    if (!stop)
        return E_OUTOFMEMORY;
    stop->classHandle = owner;
    stop->script = script;
    stop->line = line;
    stop->enabled = enabled;
    stop->occurrence = occurrence;
    stop->context = context;
    stop->SetText(condition);
    // Asked before the stop joins the list, so a refused one is never listed or announced. Without
    // a callback every stop is accepted.
    if (m_callback && FAILED(m_callback->OnStopAdded(stop))) {
        delete stop;
        return E_FAIL;
    }
    // A stop that is not kept is still announced, but Find and SaveStops do not see it.
    if (keep)
        shr_ListAppend(m_stops, stop);
    Announce(*stop, StopChange::Added);
    return S_OK;
}

HRESULT CQN_Breaks::RemoveStop(PD_StopRecord* stop)
{
    if (!stop)
        return E_POINTER;
    // The stop need not be in the list, as AddStop can make one that is not kept; the steps below
    // apply to it all the same.
    if (shr_ListSetCurrent(m_stops, stop))
        shr_ListRemoveCurrent(m_stops);
    if (m_callback)
        m_callback->OnStopRemoved(stop);
    // The callback and the receivers still read the record, so deleting it has to come last.
    Announce(*stop, StopChange::Removed);
    delete stop;
    return S_OK;
}

HRESULT CQN_Breaks::RemoveStopAt(ClassHandle owner, ScriptIndex script, int line)
{
    StopFields place;
    place.classHandle = owner;
    place.script = script;
    place.line = line;
    // A place without a stop is no error.
    if (PD_StopRecord* stop = Find(place))
        RemoveStop(stop);
    return S_OK;
}

// Drops all records without telling the callback or the sheets, unlike RemoveStop.
HRESULT CQN_Breaks::Clear(int)
{
    FreeStops();
    return S_OK;
}

HRESULT CQN_Breaks::CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context)
{
    return Answer(can, FirstLineTakesStop(context->session, owner, script));
}

HRESULT CQN_Breaks::HasStop(const PD_StopRecord* stop, BOOL* has)
{
    // Null gives false. A record of the caller's own counts as held when a listed one has the same
    // place.
    return Answer(has, stop && Find(*stop) != nullptr);
}

} // namespace

HRESULT CreateQNBreaksService(tagThis* context, HWND sender, IQN_Breaks** list)
{
    if (!list)
        return E_POINTER;
    *list = new (std::nothrow) CQN_Breaks(context, sender);
    return S_OK;
}

} // namespace kz
