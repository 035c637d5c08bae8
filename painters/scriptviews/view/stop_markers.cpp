/*
 * Mirrors the service's stops for one script in a list of its own and hangs their markers on the
 * editor's lines. Toggles at the caret go to the service, whose callbacks then change the list and
 * redraw. While the class itself moves stops about in the service, m_changingStops makes those
 * callbacks pass without effect. The lines hold bare pointers into the list, so line records are
 * cleared before their stops are freed. Stops count lines from 1, the editor from 0.
 */
#include "painters/scriptviews/view/stop_markers.h"

#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/small_icons.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/window.h"

#include <map>
#include <vector>

namespace kz {

void StopMarkers::Subscribe()
{
    IQN_BpService* service = nullptr;
    if (const auto target = FindService<IKZ_KZTarget>(m_context->services, IID_IKZ_Target))
        target->GetBreakpointService(&service);
    m_service = service;
    if (m_service)
        m_service->Subscribe(this, FALSE);
}

void StopMarkers::Unsubscribe()
{
    // Clearing and saving both go through m_service, so they come before it is let go.
    Clear();
    Save();
    if (m_service)
        m_service->Subscribe(this, TRUE);
    m_service = nullptr;
}

void StopMarkers::Save() const
{
    if (m_service)
        m_service->SaveStops();
}

void StopMarkers::Clear()
{
    // The lines go first: they point at the stops in the list, and ClearLineRecords does nothing
    // once the list is empty.
    ClearLineRecords();
    m_stops->Free();
    if (m_service)
        m_service->Reserved2(kStopsDropped);
}

void StopMarkers::ClearLineRecords() const
{
    for (int line = HasStops() ? m_editor.LineCount() : 0; line > 0; --line)
        m_editor->FreeLineData(line - 1);
}

// Remove hands the stop over, hence the delete. No line may still point at a stop taken out here:
// OnStopRemoved clears the lines first, and Renumber drops only stops that it found on no line.
template <typename Test>
void StopMarkers::RemoveStops(Test test)
{
    CKZ_StopIterator walk(*m_stops);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
        if (test(*stop))
            delete walk.Remove();
    }
}

void StopMarkers::Show(ClassHandle object, ScriptIndex script)
{
    Clear();
    m_object = object;
    m_script = script;
    // Without a service or a script the list stays empty, and Redraw then only repaints.
    if (m_service && script != kNoScript)
        m_service->GetScriptStops(object.group, object.index, script, m_stops.get());
    Redraw();
}

void StopMarkers::WithdrawStops()
{
    // Holds until the method ends. Otherwise a callback could delete stops from the list while it
    // is walked, and RetargetStops still needs them.
    const ScopedValue changing(m_changingStops, true);
    CKZ_StopIterator walk(*m_stops);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
        m_service->RemoveStop(m_object, m_script, stop->line);
}

void StopMarkers::RetargetStops(ClassHandle object, ScriptIndex script)
{
    // Store files each stop under these two members, so they are set before the loop.
    m_object = object;
    m_script = script;
    const ScopedValue changing(m_changingStops, true);
    // The service knows a stop by the names of its object and script, which may be new.
    CKZ_StopIterator walk(*m_stops);
    for (CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
        stop->classHandle = object;
        stop->script = script;
        Store(*stop);
    }
}

void StopMarkers::Redraw()
{
    ClearLineRecords();
    // Backwards, so that a line shows the first of its stops.
    CKZ_StopIterator walk(*m_stops);
    for (CKZ_Stop* stop = walk.Last(); stop; stop = walk.Previous()) {
        // A stop past the end of the text gets no marker but stays in the list.
        if (stop->line > 0 && stop->line <= m_editor.LineCount())
            m_editor->SetLineData(stop->line - 1, stop);
    }
    m_editor->Invalidate(nullptr, FALSE);
}

void StopMarkers::Renumber()
{
    std::map<const void*, int> markedLines;
    for (int line = HasStops() ? m_editor.LineCount() : 0; line > 0; --line) {
        void* marked = nullptr;
        m_editor->GetLineData(line - 1, &marked);
        markedLines[marked] = line;
    }

    // All go before any comes back, because one may move onto the old line of another.
    const ScopedValue changing(m_changingStops, true);
    std::vector<const CKZ_Stop*> moved;
    CKZ_StopIterator walk(*m_stops);
    for (CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
        if (markedLines[stop] == stop->line)
            continue;
        // The service is given the old line while the stop takes the new one.
        m_service->RemoveStop(m_object, m_script, std::exchange(stop->line, markedLines[stop]));
        if (stop->line > 0)
            moved.push_back(stop);
    }
    for (const CKZ_Stop* stop : moved)
        Store(*stop);
    // The service has already lost these; only the list's own records remain.
    RemoveStops([](const CKZ_Stop& stop) { return stop.line == 0; });
}

void StopMarkers::Store(const CKZ_Stop& stop) const
{
    m_service->AddStop(m_object, m_script, stop.line, stop.enabled, stop.occurrence, stop.condition, 0, m_context,
                       TRUE);
}

const CKZ_Stop* StopMarkers::StopAtCaret() const
{
    if (!HasStops())
        return nullptr;
    const int line = m_editor.Caret().number + 1;
    CKZ_StopIterator walk(*m_stops);
    const CKZ_Stop* stop = walk.First();
    while (stop && stop->line != line)
        stop = walk.Next();
    return stop;
}

// The markers follow from the service's callbacks.
void StopMarkers::ToggleStop()
{
    CKZ_Stop stop;
    stop.line = m_editor.Caret().number + 1;
    stop.enabled = TRUE;
    if (StopAtCaret())
        m_service->RemoveStop(m_object, m_script, stop.line);
    else if (CanHoldStops())
        Store(stop);
}

void StopMarkers::ToggleStopEnabled(HWND view)
{
    const CKZ_Stop* present = StopAtCaret();
    if (!present)
        return;
    // A copy, because RemoveStop can call back into OnStopRemoved, which deletes the record that
    // present points at.
    CKZ_Stop stop(*present);
    stop.enabled = !stop.enabled;
    m_service->RemoveStop(m_object, m_script, stop.line);
    Store(stop);
    const StopChange change{view, &stop, stop.enabled ? StopChange::Enabled : StopChange::Disabled};
    KZ_SheetQueryEx(m_context, msg::StopsChanged, 0, AsParam(&change));
}

void StopMarkers::Apply(const StopChange& change)
{
    // The debugger's stops are records of their own, which only begin as a stop does.
    CKZ_Stop stop;
    CopyStopFields(*change.stop, stop);
    // Enabling and disabling both go the way of an added stop, since OnStopAdded replaces an equal
    // one.
    if (change.kind == StopChange::Removed)
        OnStopRemoved(&stop);
    else
        OnStopAdded(&stop);
}

bool StopMarkers::Concerns(const CKZ_Stop& stop) const
{
    return m_service && !m_changingStops && stop.classHandle == m_object && stop.script == m_script;
}

HRESULT StopMarkers::OnStopRemoved(const CKZ_Stop* stop)
{
    if (Concerns(*stop)) {
        // Needed although Redraw clears too: when the last stop goes, Redraw finds an empty list,
        // skips the lines and would leave one pointing at a deleted stop.
        ClearLineRecords();
        RemoveStops([stop](const CKZ_Stop& own) { return own.Compare(*stop) == 0; });
        Redraw();
    }
    return S_OK;
}

HRESULT StopMarkers::OnStopAdded(const CKZ_Stop* stop)
{
    if (Concerns(*stop)) {
        // Taking out an equal stop first keeps a stop that is announced again from being listed
        // twice.
        OnStopRemoved(stop);
        m_stops->Add(*stop);
        Redraw();
    }
    return S_OK;
}

void StopMarkers::DrawLineMarker(const QN_LineData* record, HDC dc, const RECT& line)
{
    // The data is the pointer that Redraw put on the line; a line without one draws nothing.
    if (const auto* stop = record ? static_cast<const CKZ_Stop*>(record->data) : nullptr)
        DrawSmallIcon(dc, stop->enabled ? icon::EnabledStop : icon::DisabledStop,
                      {0, line.top, kSmallIconSize, line.bottom});
}

} // namespace kz
