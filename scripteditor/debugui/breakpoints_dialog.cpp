/*
 * Shows a property sheet with one page for the stops at lines and one for the stops at a
 * variable's change. Each page puts a record into its controls, decides which of them can be used,
 * and checks the entered texts before it writes them back. A location is checked by the source
 * mapping, then by the rule for first lines, then by the running session. A variable is checked by
 * adding it to the session as a trial expression, so that page needs a session to accept an entry.
 */
#include "scripteditor/debugui/breakpoints_dialog.h"

#include "kz/shared/dialogs.h"
#include "scripteditor/breakpoints/source_mapping.h"
#include "scripteditor/debugui/condition_check.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/stops_page.h"
#include "scripteditor/debugui/variable_text.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr UINT kLocationStopsHelp = 534;
constexpr UINT kVariableStopsHelp = 535;

// The stops at lines.
class PDBreakPage final : public PDBasePage {
public:
    PDBreakPage(PDDebugger& sheet, const PD_StopRecord* first)
        : PDBasePage(sheet, {dialog::LocationStopsPage, kLocationStopsHelp, false, stops_page::Location}, first)
    {
    }

private:
    void ShowEntry(const PD_StopRecord& stop) const override
    {
        // This is the form that ReadLocation parses, for example "w_main.open.12". It is empty for
        // a record without a class or script.
        SetItemText(stops_page::Location, LocationString(m_context->session, stop.classHandle, stop.script, stop.line));
        // An occurrence of 0 means that none was given and shows as an empty field; Validate turns
        // the empty field back into 0.
        SetItemText(stops_page::Occurrence, stop.occurrence != 0 ? std::to_wstring(stop.occurrence) : L"");
        SetItemText(stops_page::Condition, OrEmpty(stop.condition));
    }

    void EnableFields(bool hasEntry) const override
    {
        EnableItem(stops_page::Location, hasEntry);
        // With a remote record a stop can still be moved to another line, but not given an
        // occurrence or a condition.
        EnableItem(stops_page::Occurrence, hasEntry && !m_sheet.HasRemoteRecord());
        EnableItem(stops_page::Condition, hasEntry && !m_sheet.HasRemoteRecord());
    }

    // 0 when it names a line at which the application can stop.
    TextId ReadLocation(SourceLocation& place) const
    {
        // Has to start at 0, since the parser writes it only on failure.
        TextId error = 0;
        PD_SourceMapping_ParseLocationString(std::wstring(Trim(ItemText(stops_page::Location))).c_str(), &place.owner,
                                             &place.script, &place.line, &error, m_context->session);
        if (error != 0)
            return error;
        if (!place.owner || place.script == kNoScript || place.line == 0)
            return text::LocationNotFound;
        BOOL breakable = TRUE;
        // The first line has a rule of its own that needs no session. If it refuses, the engine is
        // not asked.
        if (place.line == 1)
            m_sheet.Stops().List().CanStopOnFirstLine(place.owner, place.script, &breakable, m_context);
        if (IKZX_DebugSession* session = m_sheet.Session(); session && breakable)
            breakable = session->IsBreakableLine(RoutineString(m_context->session, place.owner, place.script).c_str(),
                                                 place.line);
        return breakable ? 0 : text::NotExecutable;
    }

    // The record is written only after all three fields have passed, so a fault leaves it
    // unchanged. Each fault names the control it belongs to.
    std::optional<Fault> Validate(PD_StopRecord& stop) const override
    {
        SourceLocation place;
        if (const TextId error = ReadLocation(place))
            return Fault{LoadText(error), stops_page::Location};
        const std::wstring occurrence = ItemText(stops_page::Occurrence);
        // An empty text passes, as it holds no character that is not a digit.
        if (occurrence.find_first_not_of(L"0123456789") != occurrence.npos)
            return Fault{LoadText(text::BadOccurrence), stops_page::Occurrence};
        const std::wstring condition = ItemText(stops_page::Condition);
        // The message takes the character at which the check failed.
        if (const auto fault = CheckCondition(condition))
            return Fault{FormatText(fault->message, fault->character), stops_page::Condition};

        stop.classHandle = place.owner;
        stop.script = place.script;
        stop.line = place.line;
        stop.occurrence = ParseInt(occurrence).value_or(0);
        stop.SetText(condition.c_str());
        return std::nullopt;
    }
};

// The stops at the change of a variable.
class PDWatchPage final : public PDBasePage {
public:
    PDWatchPage(PDDebugger& sheet, const PD_StopRecord* first)
        : PDBasePage(sheet, {dialog::VariableStopsPage, kVariableStopsHelp, true, stops_page::Variable}, first)
    {
    }

private:
    void ShowEntry(const PD_StopRecord& stop) const override
    {
        SetItemText(stops_page::Variable, OrEmpty(stop.condition));
    }

    void EnableFields(bool hasEntry) const override
    {
        // Variable stops depend on the launch record: with one, the page is switched off and shows
        // a note instead.
        const bool supported = !m_sheet.HasLaunchRecord();
        EnableItem(stops_page::Variable, hasEntry && supported);
        EnableItem(stops_page::VariableLabel, supported);
        EnableItem(stops_page::New, supported);
        // The engine of such a session watches no variables: nothing here can be changed.
        if (!supported) {
            for (const int id : {stops_page::List, stops_page::Clear, stops_page::ClearAll, stops_page::MessageLine})
                EnableItem(id, false);
        }
        ShowItem(stops_page::DotNetNote, !supported);
    }

    std::optional<Fault> Validate(PD_StopRecord& stop) const override
    {
        // The name is kept in the record as typed; only the trial uses the form that
        // BareExpression gives.
        const std::wstring name = ItemText(stops_page::Variable);
        IKZX_DebugSession* session = m_sheet.Session();
        IKZX_Variable* probe =
            session ? session->AddExpression(BareExpression(name).c_str(), VariableScope::Any) : nullptr;
        if (!probe)
            return Fault{LoadText(text::VariableNotFound), stops_page::Variable};
        // Takes the trial expression out of the session again on every way out, accepted or not.
        const ScopeExit release([&] { session->RemoveExpression(probe); });
        if (!IsWatchable(probe))
            return Fault{
                // A probe that is a mere expression is reported as a variable not found; other
                // kinds that cannot be watched get a message of their own.
                LoadText(probe->GetKind() == VariableKind::Expression ? text::VariableNotFound : text::NotWatchable),
                stops_page::Variable};
        stop.SetText(name.c_str());
        return std::nullopt;
    }
};

} // namespace

void ShowBreakpointsDialog(PDDebugger& sheet, const PD_StopRecord* first)
{
    PDBreakPage locations(sheet, first);
    PDWatchPage variables(sheet, first);
    // The header keeps only pointers to this array and to the caption, so the pages, the array and
    // the caption must all live until the sheet returns.
    const PROPSHEETPAGEW pages[] = {locations.Record(), variables.Record()};
    const std::wstring caption = LoadText(text::EditBreakpointsCaption);
    PROPSHEETHEADERW header{sizeof header, PSH_PROPSHEETPAGE, sheet.Window(), ThisModule()};
    header.pszCaption = caption.c_str();
    header.nPages = std::size(pages);
    // The truth value serves as the page index: 0 for a line stop or none, 1 for a variable stop.
    // It depends on the order of `pages`.
    header.nStartPage = first && first->IsVariableStop();
    header.ppsp = pages;
    shr_PropertySheet(&header);
}

} // namespace kz
