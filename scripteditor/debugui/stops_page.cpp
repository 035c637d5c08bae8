#include "scripteditor/debugui/stops_page.h"

#include "kz/shell/help.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

void TakeValues(PD_StopRecord& stop, const PD_StopRecord& from)
{
    stop.classHandle = from.classHandle;
    stop.script = from.script;
    stop.line = from.line;
    stop.occurrence = from.occurrence;
    stop.enabled = from.enabled;
    stop.SetText(from.condition);
}

// The copy is the dialog's own: the engine's breakpoint stays with the stop, which may lose it while the dialog is up.
std::unique_ptr<PD_StopRecord> CopyOf(const PD_StopRecord& stop)
{
    auto copy = std::make_unique<PD_StopRecord>(stop);
    copy->breakpoint = nullptr;
    return copy;
}

} // namespace

PDBasePage::PDBasePage(PDDebugger& sheet, const Kind& kind, const PD_StopRecord* first)
    : KZDialog(sheet.GetContext(), ThisModule(), kind.templateId), m_sheet(sheet), m_kind(kind), m_first(first)
{
}

PROPSHEETPAGEW PDBasePage::Record()
{
    PROPSHEETPAGEW record = AsPropertyPage();
    record.dwFlags |= PSP_HASHELP;
    return record;
}

StopList PDBasePage::List() const
{
    return StopList(Item(stops_page::List));
}

INT_PTR PDBasePage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_updating)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        List().Prepare(m_sheet.Images().marks.get());
        Fill(m_first);
        return TRUE;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return OnNotify(*FromParam<NMHDR>(lParam));
    default: return FALSE;
    }
}

void PDBasePage::Fill(const PD_StopRecord* selected)
{
    m_entries.clear();
    int row = 0;
    for (PD_StopRecord* stop : m_sheet.Stops().All()) {
        if (stop->IsVariableStop() != m_kind.variableStops)
            continue;
        if (stop == selected)
            row = static_cast<int>(m_entries.size());
        m_entries.push_back({stop, CopyOf(*stop)});
    }
    MakeCurrent(row);
}

void PDBasePage::ShowRows()
{
    // A copy borrows the engine's breakpoint only while it is drawn: applying the other page may replace that.
    std::vector<PD_StopRecord*> stops;
    for (const Entry& entry : m_entries) {
        entry.copy->breakpoint = entry.original ? entry.original->breakpoint : nullptr;
        stops.push_back(entry.copy.get());
    }
    List().Show(m_context->session, stops);
    for (PD_StopRecord* stop : stops)
        stop->breakpoint = nullptr;
}

void PDBasePage::MakeCurrent(int row)
{
    const ScopedValue updating(m_updating, true);
    m_current = std::min(row, static_cast<int>(m_entries.size()) - 1);
    const bool hasEntry = m_current != StopList::kNone;
    ShowRows();
    List().Select(m_current);
    ShowEntry(hasEntry ? *m_entries[m_current].copy : PD_StopRecord());
    SetItemText(stops_page::MessageLine, L"");
    m_fieldsEdited = false;
    EnableItem(stops_page::Clear, hasEntry);
    EnableItem(stops_page::ClearAll, hasEntry);
    EnableFields(hasEntry);
}

bool PDBasePage::CommitFields()
{
    if (m_current == StopList::kNone || !m_fieldsEdited)
        return true;
    const auto fault = Validate(*m_entries[m_current].copy);
    if (!fault) {
        MakeCurrent(m_current);
        return true;
    }
    SetItemText(stops_page::MessageLine, fault->message);
    MessageBeep(MB_OK);
    FocusItem(fault->field);
    return false;
}

void PDBasePage::OnCommand(int id, int code)
{
    if (code == EN_CHANGE) {
        m_fieldsEdited = true;
    } else if (id == stops_page::New && CommitFields()) {
        m_entries.push_back({nullptr, std::make_unique<PD_StopRecord>()});
        m_entries.back().copy->enabled = TRUE;
        MakeCurrent(INT_MAX);
        m_fieldsEdited = true; // a blank entry must not pass
        FocusItem(m_kind.firstField);
    } else if (id == stops_page::Clear || id == stops_page::ClearAll) {
        if (id == stops_page::Clear)
            m_entries.erase(m_entries.begin() + m_current);
        else
            m_entries.clear();
        MakeCurrent(m_current);
    } else {
        return;
    }
    MarkChanged();
}

INT_PTR PDBasePage::OnNotify(const NMHDR& header)
{
    switch (header.code) {
    case LVN_ITEMCHANGED: OnRowChosen(); return TRUE;
    case NM_CLICK: SwitchEntry(List().RowOfClickedImage(header)); return TRUE;
    case PSN_KILLACTIVE: return Reply(!CommitFields());
    case PSN_HELP: return KZ_HelpForDialogEx(m_context, m_kind.helpTopic);
    case PSN_APPLY:
        if (!CommitFields())
            return Reply(PSNRET_INVALID);
        Apply();
        return Reply(PSNRET_NOERROR);
    default: return FALSE;
    }
}

void PDBasePage::OnRowChosen()
{
    const int row = List().Selection();
    if (row == StopList::kNone || row == m_current)
        return;
    if (CommitFields()) {
        MakeCurrent(row);
        return;
    }
    const ScopedValue updating(m_updating, true);
    List().Select(m_current);
}

void PDBasePage::SwitchEntry(int row)
{
    if (row == StopList::kNone || (m_entries[row].original && IsStopWaitingForVariable(*m_entries[row].original)))
        return;
    m_entries[row].copy->enabled = !m_entries[row].copy->enabled;
    ShowRows();
    MarkChanged();
}

void PDBasePage::Apply()
{
    LiveStops& stops = m_sheet.Stops();
    for (PD_StopRecord* stop : std::vector(stops.All())) {
        if (stop->IsVariableStop() == m_kind.variableStops
            && std::ranges::count(m_entries, stop, &Entry::original) == 0)
            stops.List().RemoveStop(stop);
    }
    for (const auto& [original, copy] : m_entries) {
        if (original)
            stops.Change(*original, [&stop = *original, &from = *copy] { TakeValues(stop, from); });
        else if (m_kind.variableStops)
            stops.List().AddVariableStop(copy->enabled, copy->variableKind, copy->condition, nullptr, 0,
                                         m_sheet.GetContext());
        else
            stops.List().AddStop(copy->classHandle, copy->script, copy->line, copy->enabled, copy->occurrence,
                                 copy->condition, 0, m_sheet.GetContext(), TRUE);
    }
    Fill(nullptr);
}

} // namespace kz
