#include "shell/core/painter_launch.h"

#include "kz/devservices/application.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/painter_table.h"
#include "shell/core/texts.h"
#include "shell/workspace/commands.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

using enum PainterLibrary;

// What the Open, Inherit and Run dialogs offer first after the command has been used.
constexpr int kKeep = -1;
struct Selections {
    CommandId command;
    int open, inherit, run;
};

constexpr Selections kIdeSelections[] = {
    {cmd::ApplicationPainter, 0, kKeep, kKeep}, {cmd::RavelinPainter, 1, kKeep, 0},
    {cmd::FunctionPainter, 2, kKeep, kKeep},    {cmd::MenuPainter, 3, 0, kKeep},
    {cmd::PipelinePainter, 4, kKeep, kKeep},    {cmd::ProjectPainter, 5, kKeep, kKeep},
    {cmd::QueryPainter, 6, kKeep, kKeep},       {cmd::StructurePainter, 7, kKeep, kKeep},
    {cmd::UserObjectPainter, 8, 1, kKeep},      {cmd::WindowPainter, 9, 2, 1},
    {cmd::ReportPainter, 1, kKeep, 0},          {cmd::RunWindow, 9, 2, 1},
    {cmd::PluginPainter, 10, kKeep, kKeep},
};
constexpr Selections kFullReportingSelections[] = {{cmd::FormPainter, 0, kKeep, 0},
                                                   {cmd::PipelinePainter, 1, kKeep, kKeep},
                                                   {cmd::QueryPainter, 2, kKeep, kKeep},
                                                   {cmd::ReportPainter, 3, kKeep, 1}};
constexpr Selections kReportingSelections[] = {{cmd::QueryPainter, 0, kKeep, kKeep}, {cmd::ReportPainter, 1, kKeep, 0}};
constexpr Selections kDesignerSelections[] = {
    {cmd::RavelinPainter, 0, kKeep, 0}, {cmd::PipelinePainter, 1, kKeep, kKeep}, {cmd::QueryPainter, 2, kKeep, kKeep}};

std::span<const Selections> SelectionsOf(const tagThis* context)
{
    if (context->InMode(mode::Ide))
        return kIdeSelections;
    if (context->InMode(mode::Designer))
        return kDesignerSelections;
    if (context->InMode(mode::DatabasePainter))
        return kFullReportingSelections;
    return kReportingSelections;
}

void RememberSelections(tagThis* context, CommandId command)
{
    const std::span<const Selections> rows = SelectionsOf(context);
    const auto row = std::ranges::find(rows, command, &Selections::command);
    if (row == rows.end())
        return;
    for (const auto& [key, value] :
         {std::pair(L"OpenSelection", row->open), {L"InheritSelection", row->inherit}, {L"RunSelection", row->run}}) {
        if (value != kKeep)
            PutSettingInt(context, key, value);
    }
}

bool HasAction(const tagLibEntry* entry, std::initializer_list<EntryAction> actions)
{
    return entry && std::ranges::count(actions, entry->action) > 0;
}

bool RunsProject(CommandId command, const tagLibEntry* entry)
{
    return command == cmd::ProjectPainter && HasAction(entry, {EntryAction::Run, EntryAction::RunOnly});
}

Needs NeedsOf(CommandId command, const tagLibEntry* entry)
{
    if (command == cmd::RunWindow)
        return Needs::ApplicationTarget;
    const PainterRow* launch = FindPainter(command);
    const bool isFile = command == cmd::RavelinPainter && HasAction(entry, {EntryAction::File});
    return launch && !isFile ? launch->needs : Needs::Nothing;
}

bool Fits(IKZ_Target* target, Needs needs)
{
    const auto answers = [target](REFIID id) {
        ComPtr<IUnknown> object;
        return SUCCEEDED(target->QueryInterface(id, &object));
    };
    return needs == Needs::WebTarget ? answers(IID_IKZ_WebTarget) || answers(IID_IKZ_JSPTarget)
                                     : answers(IID_IKZ_KZTarget);
}

// The block of a target that suits the command, or null when there is none or the user chose none.
tagThis* ChooseTarget(tagThis* context, Needs needs, LaunchOutcome& outcome)
{
    const auto workspace = OpenWorkspace(context);
    if (!workspace) {
        outcome = LaunchOutcome::NoWorkspace;
        return nullptr;
    }
    ComPtr<IKZ_Target> target;
    if (needs == Needs::WebTarget && FAILED(workspace->GetActiveTargetOfKind(IID_IKZ_WebTarget, &target)))
        workspace->GetActiveTargetOfKind(IID_IKZ_JSPTarget, &target);
    if (!target)
        target = FindService<IKZ_Target>(context->services);
    if (target)
        workspace->SetCurrentTarget(target.Get());
    if (target && Fits(target.Get(), needs))
        return ContextOf(target.Get());

    const UINT filter = needs == Needs::WebTarget ? target_filter::Web : target_filter::Applications;
    if (KZ_SelectTargetDlg(context->services, nullptr, LoadText(text::SelectTargetForOperation).c_str(), nullptr,
                           filter, &target)
            != S_OK
        || !target) {
        outcome = LaunchOutcome::Declined;
        return nullptr;
    }
    workspace->SetActiveTarget(target.Get());
    workspace->SetCurrentTarget(target.Get());
    return ContextOf(target.Get());
}

// The block in which the command runs, or null when it must not, with the outcome saying why.
tagThis* Prepare(tagThis* context, CommandId command, const tagLibEntry* entry, LaunchOutcome& outcome)
{
    outcome = LaunchOutcome::Failed;
    if (context->InMode(mode::ReportingOrDesigner) && !KZ_PainterInstalled(context, command)) {
        ShowError(context, text::PainterNotInstalled);
        return nullptr;
    }
    if (!context->InMode(mode::Hosted)) {
        if (const Needs needs = NeedsOf(command, entry); context->InMode(mode::Ide) && needs != Needs::Nothing)
            context = ChooseTarget(context, needs, outcome);
        if (!context)
            return nullptr;
        RememberSelections(context, command);
    } else if (context->InMode(mode::PlugOut) && !context->appRecord
               && NeedsOf(command, entry) == Needs::ApplicationTarget) {
        // The host names the application; without it such a painter has nothing to work on, and the server tells
        // its host why nothing opened.
        return nullptr;
    }
    const auto workspace = OpenWorkspace(context);
    if (const auto target = FindService<IKZ_Target>(context->services); target && workspace)
        workspace->SetActiveTarget(target.Get());
    outcome = LaunchOutcome::Done;
    return context;
}

void Complete(tagThis* context, CommandId command, tagLibEntry& entry)
{
    const bool isNew = entry.action == EntryAction::New;
    KZStringPtr library;
    if (!entry.library[0] && (entry.name[0] || isNew) && context->appRecord
        && SUCCEEDED(dev_GetDefaultLibrary(context, library.Out())))
        CopyText(entry.library, library.View());
    if (!entry.name[0] && isNew)
        CopyText(entry.name, LoadText(text::UntitledEntry));
    if (entry.painterCommand == 0)
        entry.painterCommand = command;
}

void RecordAsLast(tagThis* context, const tagLibEntry& entry)
{
    static std::optional<EntryCopy> s_last;
    if (!HasAction(&entry, {EntryAction::Open, EntryAction::Run, EntryAction::RunOnly, EntryAction::File,
                            EntryAction::OpenSource}))
        return;
    context->lastEntry = KZ_GetKzThis()->lastEntry = &s_last.emplace(entry).entry;
    KZ_SheetQuery(context, msg::RecentChanged, recent::Opened);
    SendMessageW(context->hwndFrame, msg::RecentChanged, recent::Opened, 0);
}

HWND FindSheetShowing(tagThis* context, tagLibEntry* entry)
{
    if (context->InMode(mode::ChildSheets)
        || !HasAction(entry, {EntryAction::Open, EntryAction::OpenSource, EntryAction::File}))
        return nullptr;
    return FromParam<HWND__>(KZ_SheetQueryEx(context, msg::ShowsEntry, 0, AsParam(entry)));
}

void OfferNewRavelin(tagThis* context, const tagLibEntry& entry)
{
    if (entry.argument)
        context->services->Register(service::NewObjectArgument, KZStringPtr(entry.argument).Get());
    KZ_SysRunNewDialog(context);
    CloseFrameIfNoSheet(context);
}

PainterCommand PainterCommandOf(const tagThis* context, const PainterRow& launch, LPARAM argument)
{
    if (launch.command == cmd::FileEditor && argument == 0)
        return PainterCommand::FileEditor;
    if (launch.command == cmd::RunReport && context->InMode(mode::Reporting))
        return PainterCommand::ReportingRunReport;
    return launch.painterCommand == kCommandFromArgument ? static_cast<PainterCommand>(argument)
                                                         : launch.painterCommand;
}

// Every request but the debugger's. The entry, if there is one, is freed on the way unless a painter takes it.
HWND Route(tagThis* context, CommandId command, LPARAM argument, EntryPtr& entry, LaunchOutcome& outcome)
{
    context = Prepare(context, command, entry.get(), outcome);
    if (!context)
        return nullptr;
    if (entry) {
        Complete(context, command, *entry);
        RecordAsLast(context, *entry);
        if (const HWND sheet = FindSheetShowing(context, entry.get()))
            return sheet;
    }

    const PainterRow* launch = FindPainter(command);
    HWND window = nullptr;
    bool done = true;
    if (!launch) {
        done = RunEntryService(context, command, entry ? *entry : tagLibEntry{});
    } else if (RunsProject(command, entry.get())) {
        entry->result = SUCCEEDED(KZ_DeployProject(*entry, context));
        done = entry->result;
        if (entry->action == EntryAction::RunOnly)
            CloseAfterCommand(context, entry->result);
    } else if (launch->library == Ravelin && HasAction(entry.get(), {EntryAction::New})) {
        OfferNewRavelin(context, *entry);
    } else if (launch->hasSource
               && HasAction(entry.get(), {EntryAction::OpenSource, EntryAction::OpenSourceReadOnly})) {
        window = LaunchPainter(context, Script, PainterCommand::SourceEditor, std::move(entry));
        done = window != nullptr;
    } else {
        if (launch->library == Ravelin && entry)
            TakeHostedLibraryList(context, *entry);
        window =
            LaunchPainter(context, launch->library, PainterCommandOf(context, *launch, argument), std::move(entry));
        done = window != nullptr;
    }
    outcome = done ? LaunchOutcome::Done : LaunchOutcome::Failed;
    return window;
}

// The debugger is given its launch record, which is no entry.
HWND LaunchDebugger(tagThis* context, void* launch, LaunchOutcome& outcome)
{
    context = Prepare(context, cmd::Debug, nullptr, outcome);
    const HWND window = context ? KZ_LaunchDebugger(context, launch) : nullptr;
    if (context && !window)
        outcome = LaunchOutcome::Failed;
    return window;
}

} // namespace

EntryCopy::EntryCopy(const tagLibEntry& original) : argument(OrEmpty(original.argument)), entry(original)
{
    entry.argument = original.argument ? argument.data() : nullptr;
}

HWND KZ_SysPainterCmd(tagThis* context, CommandId command, LPARAM argument, tagLibEntry* entry)
{
    LaunchOutcome outcome = LaunchOutcome::Done;
    if (command == cmd::Debug)
        return LaunchDebugger(context, entry, outcome);
    const bool staysTheCallers = RunsProject(command, entry);
    EntryPtr owned = OwnEntry(RootContext(context), entry);
    const HWND window = Route(context, command, argument, owned, outcome);
    // The caller reads the project's result from the entry, and frees it.
    if (staysTheCallers)
        owned.release();
    return window;
}

HWND OpenEntry(tagThis* context, CommandId command, EntryPtr entry, LaunchOutcome* outcome)
{
    LaunchOutcome ignored = LaunchOutcome::Done;
    LaunchOutcome& told = outcome ? *outcome : ignored;
    if (command == cmd::Debug) {
        entry.reset();
        return LaunchDebugger(context, nullptr, told);
    }
    return Route(context, command, 0, entry, told);
}

} // namespace kz
