#include "scripteditor/debugui/live_stops.h"

#include "kz/shell/sheets.h"
#include "scripteditor/breakpoints/source_mapping.h"
#include "scripteditor/debugui/resources.h"
#include "support/collections.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

enum EngineChange { kDropped, kMoved, kBound };

} // namespace

LiveStops::LiveStops(tagThis* context, ISelectionService* events)
    : m_context(context), m_events(events), m_stops(shr_ListCreate(context->heap, 0))
{
}

LiveStops::~LiveStops()
{
    shr_ListDestroy(m_stops);
}

std::vector<PD_StopRecord*> LiveStops::All() const
{
    return ListItems<PD_StopRecord>(m_stops);
}

template <typename Test>
PD_StopRecord* LiveStops::FindStop(Test test) const
{
    for (void* item = shr_ListFirst(m_stops); item; item = shr_ListNext(m_stops)) {
        if (auto* stop = static_cast<PD_StopRecord*>(item); test(*stop))
            return stop;
    }
    return nullptr;
}

void LiveStops::Open(HWND sheet)
{
    m_sheet = sheet;
    CreateQNBreaksService(m_context, sheet, m_list.GetAddressOf());
    m_list->SetCallback(this);
    KZ_SheetQueryEx(m_context, msg::DebuggingBegun, 0, 0);
    m_list->LoadStops(m_context, 0);
}

void LiveStops::Save() const
{
    m_list->SaveStops(0);
    KZ_SheetQueryEx(m_context, msg::DebuggingEnded, 0, 0);
}

void LiveStops::Close()
{
    shr_ListFirst(m_stops);
    while (shr_ListRemoveCurrent(m_stops)) {}
    if (m_list) {
        m_list->Clear(0);
        m_list->SetCallback(nullptr);
    }
}

void LiveStops::SetSession(IKZX_DebugSession* session)
{
    m_session = session;
    std::vector<std::pair<PD_StopRecord*, MarkImage>> shown;
    for (PD_StopRecord* stop : All()) {
        shown.emplace_back(stop, ImageOf(*stop));
        stop->breakpoint = nullptr;
    }
    // A stop that the new session puts on another line goes from the old one to the new; one whose picture changes
    // is shown again.
    for (const auto& [stop, image] : shown) {
        if (!IsListed(stop))
            continue;
        const PD_StopRecord before(*stop);
        if (!RestoreEngineBreakpoint(*stop)) {
            // What the new session cannot take is no stop of its run.
            Forget(stop);
            Tell(note::StopRemoved, *stop);
        } else if (stop->line != before.line) {
            Tell(note::StopRemoved, before);
            Tell(note::StopEnabled, *stop);
        } else if (ImageOf(*stop) != image) {
            Tell(note::StopChanged, *stop);
        }
    }
}

IKZX_Breakpoint* LiveStops::AddRoutineBreakpoint(const PD_StopRecord& stop) const
{
    // The engine is given a name, which must lead back to this very script.
    const std::wstring routine = RoutineString(m_context->session, stop.classHandle, stop.script);
    SourceLocation named;
    TextId error = 0;
    PD_SourceMapping_ParseRoutineString(routine.c_str(), &named.owner, &named.script, &error, m_context->session);
    if (error != 0 || !named.IsInSameScript({stop.classHandle, stop.script}))
        return nullptr;

    IKZX_RoutineBreakpoint* breakpoint = m_session->AddRoutineBreakpoint(routine.c_str(), stop.line);
    if (breakpoint) {
        breakpoint->SetPassCount(stop.occurrence);
        breakpoint->SetCondition(OrEmpty(stop.condition));
    }
    return breakpoint;
}

bool LiveStops::AddStop(PD_StopRecord& stop)
{
    if (!m_session)
        return true;
    const ScopedValue adding(m_beingAdded, &stop);
    stop.breakpoint = stop.IsVariableStop()
                          ? m_session->AddVariableBreakpoint(OrEmpty(stop.condition), stop.variableKind)
                          : AddRoutineBreakpoint(stop);
    if (!stop.breakpoint)
        return false;
    stop.breakpoint->SetEnabled(stop.enabled);
    stop.line = stop.breakpoint->GetLine();
    return true;
}

void LiveStops::DropEngineBreakpoint(PD_StopRecord& stop) const
{
    if (IKZX_Breakpoint* breakpoint = std::exchange(stop.breakpoint, nullptr); breakpoint && m_session)
        m_session->RemoveBreakpoint(breakpoint);
}

// A stop that the engine refuses while it is being changed stays, shown as not bound, until a later change leaves
// room for it.
bool LiveStops::RestoreEngineBreakpoint(PD_StopRecord& stop)
{
    stop.state = PD_StopRecord::Bound;
    if (AddStop(stop))
        return true;
    stop.state = PD_StopRecord::Unbound;
    return false;
}

void LiveStops::Change(PD_StopRecord& stop, const std::function<void()>& change)
{
    DropEngineBreakpoint(stop);
    Tell(note::StopDisabled, stop);
    change();
    // The place the change left may be the one that another stop was refused for.
    const bool taken = RestoreEngineBreakpoint(stop);
    Tell(note::StopEnabled, stop);
    if (taken)
        RetryRefusedStops();
}

void LiveStops::RetryRefusedStops()
{
    if (!m_session)
        return;
    for (PD_StopRecord* stop : All()) {
        if (!stop->breakpoint && stop->state == PD_StopRecord::Unbound && RestoreEngineBreakpoint(*stop))
            Tell(note::StopEnabled, *stop);
    }
}

void LiveStops::SetEnabled(PD_StopRecord& stop, bool enabled)
{
    if (enabled == (stop.enabled != FALSE))
        return;
    Change(stop, [&] {
        stop.enabled = enabled;
        const StopChange change{m_sheet, &stop, enabled ? StopChange::Enabled : StopChange::Disabled};
        KZ_SheetQueryEx(m_context, msg::StopsChanged, 0, AsParam(&change));
    });
}

void LiveStops::RetryVariableStops()
{
    for (PD_StopRecord* stop : All()) {
        if (stop->enabled && IsStopWaitingForVariable(*stop))
            Change(*stop, [] {});
    }
    RetryRefusedStops();
}

void LiveStops::RemoveAllStops()
{
    while (auto* stop = static_cast<PD_StopRecord*>(shr_ListLast(m_stops))) {
        m_list->RemoveStop(stop);
        if (IsListed(stop))
            break;
    }
}

PD_StopRecord* LiveStops::At(const SourceLocation& location) const
{
    StopFields place;
    place.classHandle = location.owner;
    place.script = location.script;
    place.line = location.line;
    return FindStop([&](const PD_StopRecord& stop) { return stop.IsAt(place); });
}

void LiveStops::OnEngineChange(int change, IKZX_Breakpoint* breakpoint)
{
    PD_StopRecord* found = FindStop([&](const PD_StopRecord& each) { return each.breakpoint == breakpoint; });
    PD_StopRecord* stop = found ? found : m_beingAdded;
    if (!stop)
        return;
    // Another stop that the engine holds at the same line under the same name: of the same script, or of the same
    // variable.
    const auto sameName = [&](const PD_StopRecord& other) {
        return other.IsVariableStop() == stop->IsVariableStop()
               && (other.IsVariableStop() ? lstrcmpW(OrEmpty(other.condition), OrEmpty(stop->condition)) == 0
                                          : other.classHandle == stop->classHandle && other.script == stop->script);
    };
    const bool duplicate = FindStop([&](const PD_StopRecord& other) {
        return &other != stop && other.breakpoint && other.breakpoint->GetLine() == breakpoint->GetLine()
               && sameName(other);
    });
    switch (change) {
    case kDropped:
        // The engine let go of it, so the run has no such stop any more.
        DropEngineBreakpoint(*stop);
        Forget(stop);
        Tell(duplicate ? note::StopDuplicate : note::StopRemoved, *stop);
        return;
    case kMoved:
        // The stop leaves its old line, and comes to the engine's.
        Tell(note::StopBound, *stop);
        stop->line = breakpoint->GetLine();
        stop->state = PD_StopRecord::Bound;
        Tell(note::StopBound, *stop);
        return;
    default: stop->state = PD_StopRecord::Bound; Tell(note::StopChanged, *stop);
    }
}

HRESULT LiveStops::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    if (id != IID_IUnknown) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(id, object);
}

// Only what the engine takes is a stop of the run.
HRESULT LiveStops::OnStopAdded(PD_StopRecord* stop)
{
    if (!RestoreEngineBreakpoint(*stop))
        return E_FAIL;
    shr_ListAppend(m_stops, stop);
    Tell(note::StopAdded, *stop);
    return S_OK;
}

HRESULT LiveStops::OnStopRemoved(PD_StopRecord* stop)
{
    DropEngineBreakpoint(*stop);
    Forget(stop);
    Tell(note::StopRemoved, *stop);
    return S_OK;
}

void LiveStops::Forget(const PD_StopRecord* stop)
{
    if (IsListed(stop))
        shr_ListRemoveCurrent(m_stops);
}

bool IsStopWaitingForVariable(const PD_StopRecord& stop)
{
    return stop.breakpoint && stop.breakpoint->GetKind() == BreakKind::Variable
           && !static_cast<IKZX_VariableBreakpoint*>(stop.breakpoint)->IsValid();
}

MarkImage ImageOf(const PD_StopRecord& stop)
{
    if (IsStopWaitingForVariable(stop) || stop.state == PD_StopRecord::Unbound)
        return MarkImage::InvalidStop;
    return stop.enabled ? MarkImage::Stop : MarkImage::DisabledStop;
}

std::wstring DescribeStop(RuntimeSession* session, const PD_StopRecord& stop)
{
    if (stop.IsVariableStop())
        return stop.condition ? FormatText(text::WhenChanges, stop.condition) : L"";
    std::vector<std::wstring> details;
    if (stop.occurrence != 0)
        details.push_back(FormatText(text::StopOccurrence, stop.occurrence));
    if (stop.condition)
        details.push_back(FormatText(text::StopCondition, stop.condition));
    return LocationString(session, stop.classHandle, stop.script, stop.line) + L' ' + Join(details, L" ");
}

} // namespace kz
