#include "painters/scriptviews/view/stop_markers.h"

#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/small_icons.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/window.h"

#include <algorithm>
#include <map>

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
    ClearLineRecords();
    m_stops.clear();
}

void StopMarkers::ClearLineRecords() const
{
    for (int line = m_stops.empty() ? 0 : m_editor.LineCount(); line > 0; --line)
        m_editor->FreeLineData(line - 1);
}

void StopMarkers::Show(ClassHandle object, ScriptIndex script)
{
    Clear();
    m_object = object;
    m_script = script;
    CKZ_BreakpointList stored;
    if (m_service && script != kNoScript)
        m_service->GetScriptStops(object.group, object.index, script, &stored);
    CKZ_StopIterator walk(stored);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
        m_stops.push_back(*stop);
    Redraw();
}

void StopMarkers::WithdrawStops()
{
    const ScopedValue changing(m_changingStops, true);
    for (const CKZ_Stop& stop : m_stops)
        m_service->RemoveStop(m_object, m_script, stop.line);
}

void StopMarkers::RetargetStops(ClassHandle object, ScriptIndex script)
{
    m_object = object;
    m_script = script;
    const ScopedValue changing(m_changingStops, true);
    // The service knows a stop by the names of its object and script, which may be new.
    for (CKZ_Stop& stop : m_stops) {
        stop.classHandle = object;
        stop.script = script;
        Store(stop);
    }
}

void StopMarkers::Redraw()
{
    ClearLineRecords();
    // Backwards, so that a line shows the first of its stops.
    for (auto stop = m_stops.rbegin(); stop != m_stops.rend(); ++stop) {
        if (stop->line > 0 && stop->line <= m_editor.LineCount())
            m_editor->SetLineData(stop->line - 1, &*stop);
    }
    m_editor->Invalidate(nullptr, FALSE);
}

void StopMarkers::Renumber()
{
    std::map<const void*, int> markedLines;
    for (int line = m_stops.empty() ? 0 : m_editor.LineCount(); line > 0; --line) {
        void* marked = nullptr;
        m_editor->GetLineData(line - 1, &marked);
        markedLines[marked] = line;
    }

    // All go before any comes back, because one may move onto the old line of another.
    const ScopedValue changing(m_changingStops, true);
    std::vector<const CKZ_Stop*> moved;
    for (CKZ_Stop& stop : m_stops) {
        if (markedLines[&stop] == stop.line)
            continue;
        m_service->RemoveStop(m_object, m_script, std::exchange(stop.line, markedLines[&stop]));
        if (stop.line > 0)
            moved.push_back(&stop);
    }
    for (const CKZ_Stop* stop : moved)
        Store(*stop);
    m_stops.remove_if([](const CKZ_Stop& stop) { return stop.line == 0; });
}

void StopMarkers::Store(const CKZ_Stop& stop) const
{
    m_service->AddStop(m_object, m_script, stop.line, stop.enabled, stop.occurrence, stop.condition, 0, m_context,
                       TRUE);
}

const CKZ_Stop* StopMarkers::StopAtCaret() const
{
    if (m_stops.empty())
        return nullptr;
    const auto stop = std::ranges::find(m_stops, m_editor.Caret().number + 1, &CKZ_Stop::line);
    return stop == m_stops.end() ? nullptr : &*stop;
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
    CKZ_Stop stop(*present);
    stop.enabled = !stop.enabled;
    m_service->RemoveStop(m_object, m_script, stop.line);
    Store(stop);
    const StopChange change{view, &stop, stop.enabled ? StopChange::Enabled : StopChange::Disabled};
    KZ_SheetQueryEx(m_context, msg::StopsChanged, 0, AsParam(&change));
}

void StopMarkers::Apply(const StopChange& change)
{
    if (change.kind == StopChange::Removed)
        OnStopRemoved(change.stop);
    else
        OnStopAdded(change.stop);
}

bool StopMarkers::Concerns(const CKZ_Stop& stop) const
{
    return m_service && !m_changingStops && stop.classHandle == m_object && stop.script == m_script;
}

HRESULT StopMarkers::OnStopRemoved(const CKZ_Stop* stop)
{
    if (Concerns(*stop)) {
        ClearLineRecords();
        m_stops.remove_if([stop](const CKZ_Stop& own) { return own.Compare(*stop) == 0; });
        Redraw();
    }
    return S_OK;
}

HRESULT StopMarkers::OnStopAdded(const CKZ_Stop* stop)
{
    if (Concerns(*stop)) {
        OnStopRemoved(stop);
        m_stops.push_back(*stop);
        Redraw();
    }
    return S_OK;
}

void StopMarkers::DrawLineMarker(const QN_LineData* record, HDC dc, const RECT& line)
{
    if (const auto* stop = record ? static_cast<const CKZ_Stop*>(record->data) : nullptr)
        DrawSmallIcon(dc, stop->enabled ? icon::EnabledStop : icon::DisabledStop,
                      {0, line.top, kSmallIconSize, line.bottom});
}

} // namespace kz
