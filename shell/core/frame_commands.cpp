// Turns the commands of menus, toolbars and accelerators into calls.

#include "kz/library/entries.h"
#include "kz/runtime/run.h"
#include "kz/shared/printing.h"
#include "kz/shell/docking.h"
#include "kz/shell/dotnet_attach.h"
#include "kz/shell/help.h"
#include "kz/shell/run.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/settings.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/painter_launch.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/core/web_links.h"
#include "shell/plugins/plugin_frame.h"
#include "shell/toolbars/custom_commands.h"
#include "shell/toolbars/frame_toolbars.h"
#include "shell/toolbars/style_bar.h"
#include "shell/util/micro_help.h"
#include "shell/workspace/commands.h"
#include "support/window.h"

namespace kz {
namespace {

// Goes out as the data of HELP_CONTEXT, so it has to be a context number that the help file maps
// to a topic.
constexpr UINT kWelcomeTopic = 349;

// These ids share one route: Execute hands them to KZ_SysPainterCmd together with the lParam of
// the message. Execute searches kCommands first, so an id that also had a row there would never
// get as far as this list. A painter command that needs steps of its own belongs in the table
// instead.
constexpr CommandId kPainterCommands[] = {
    cmd::ApplicationPainter, cmd::WindowPainter,   cmd::MenuPainter,     cmd::RavelinPainter,
    cmd::StructurePainter,   cmd::DatabasePainter, cmd::FunctionPainter, cmd::LibraryPainter,
    cmd::UserObjectPainter,  cmd::FormPainter,     cmd::QueryPainter,    cmd::ReportPainter,
    cmd::FileEditor,         cmd::RunReport,       cmd::PipelinePainter, cmd::ProjectPainter,
    cmd::EnvironmentPainter, cmd::PluginPainter,   cmd::WebPainter,      cmd::HtmlPainter,
    cmd::WebScriptPainter,   cmd::CssPainter,      cmd::FramesetPainter, cmd::WebDebugger,
};

// The active painter commits and locks its edits while the operation runs.
template <typename Subject>
void Build(tagThis* context, const ComPtr<Subject>& subject, HRESULT (KZ_CALL Subject::*operation)())
{
    // The callers pass the result of OpenWorkspace or CurrentTarget straight in, so an empty
    // pointer is the normal case of nothing being open. The command then ends before any lock is
    // sent.
    if (!subject)
        return;
    // The handle is taken once and used for both messages. If another sheet became active during
    // the operation, asking again afterwards would unlock that one and leave the first locked.
    const HWND sheet = ActivePainterSheet(context);
    // SendMessageW returns only after the sheet has handled the message, so the edits are
    // committed before the operation starts to read them. Posting it would let the build begin too
    // early.
    SendMessageW(sheet, msg::LockRunCommands, TRUE, 0);
    (subject.Get()->*operation)();
    // The HRESULT of the operation is not looked at, so the unlock is sent after a failed build
    // too. Every path that sends TRUE has to come to this line, or the sheet's run commands stay
    // locked.
    SendMessageW(sheet, msg::LockRunCommands, FALSE, 0);
}

// The pane is one of the dock:: ids. Without a docking service in the context's services, the
// command does nothing.
void TogglePane(tagThis* context, int pane)
{
    if (const auto dock = FindService<IKZ_Dock>(context->services))
        dock->Toggle(pane);
}

// Passes a command on to the docked output window, which carries it out. The lParam is 0, as it is
// for a menu command, so the receiver does not take it for a control's notification.
void SendToOutput(tagThis* context, CommandId command)
{
    HWND pane = nullptr;
    // The order of the tests matters: the window is asked for only when there is a dock, and the
    // message is sent only when GetDockedWindow has succeeded and so filled in the handle.
    if (const auto dock = FindService<IKZ_Dock>(context->services);
        dock && SUCCEEDED(dock->GetDockedWindow(dock::Output, &pane)))
        SendMessageW(pane, WM_COMMAND, command, 0);
}

void KZ_SysPrinterSetup(tagThis* context)
{
    // Returns when the dialog has closed. The messages below come after it so that their
    // receivers, when they look at the printer again, find the new choice. They are sent whatever
    // the outcome of the dialog.
    shr_PrinterSetup(context->hwndFrame);
    KZ_SheetQuery(context, msg::PrinterChanged, 0);
    SendMessageW(context->hwndActiveSheet, msg::PrinterChanged, 0, 0);
}

void KZ_SysShowAbout(tagThis* context)
{
    // DoDialog needs a place for the window's return value; nothing here reads it.
    int result = 0;
    // The box is a window named w_about that the automation service opens, so a context without
    // that service shows none.
    if (const auto automation = FindService<IKZ_DevApp>(context->services))
        automation->DoDialog(KZStringPtr(L"w_about"), &result);
}

void KZ_SetCurrentTargetDlg(tagThis* context)
{
    constexpr wchar_t kFollowsKey[] = L"AutoSetCurrentTarget";
    const auto workspace = OpenWorkspace(context);
    ComPtr<IKZ_Target> target;
    // Three cases end the command with nothing changed: no open workspace, a dialog that does not
    // return S_OK, and a dialog that returns it without a target. The test is for S_OK and not
    // SUCCEEDED, so that another success code such as S_FALSE also counts as no choice made.
    if (!workspace
        || KZ_SelectTargetDlg(context->services, nullptr, LoadText(text::SelectCurrentTarget).c_str(), nullptr,
                              target_filter::Every | target_filter::SelectCurrent, &target)
               != S_OK
        || !target)
        return;
    // The active target is set outside the switch of the setting below; only the call for the
    // current target depends on it.
    workspace->SetActiveTarget(target.Get());
    // The setting pins the current target against everything but this command.
    const std::wstring follows = SettingText(kFollowsKey, L"1");
    // The old value is read before this line overwrites it. With "0" stored, the setting goes from
    // "0" to "1", the target is changed, and "0" comes back. With nothing stored, the default "1"
    // is what gets written back, so the setting exists from then on.
    PutSetting(context, kFollowsKey, L"1");
    // Has to stand between the two writes of the setting: before the first, a pinned target would
    // refuse the change, and after the second it would be pinned again.
    workspace->SetCurrentTarget(target.Get());
    // No return may be added between the first write and this one, or a user who had pinned the
    // target would find it following from then on.
    PutSetting(context, kFollowsKey, follows.c_str());
}

// The IDE edits the library list in the target's properties.
void ShowLibraryList(tagThis* context)
{
    // In the IDE the command does nothing here; the other modes get the property sheet.
    if (!context->InMode(mode::Ide))
        KZ_LibPropertySheet(context);
}

// The type of the export is deduced from the arguments at the call. Passing c and 0 asks for
// void(tagThis*, int), while 0L would make it void(tagThis*, long). The arguments must therefore
// have exactly the types that the exported function declares, with casts where needed, since the
// text of the name says nothing about them.
template <typename... Arguments>
void CallRavelinPainter(const char* name, Arguments... arguments)
{
    // A null pointer means that the function could not be found, and the user is told that the
    // painter is not installed. The message uses the context of KZ_GetKzThis, as the arguments
    // need not contain one.
    if (auto* function = FindRavelinExport<void(Arguments...)>(name))
        function(arguments...);
    else
        ShowError(KZ_GetKzThis(), text::PainterNotInstalled);
}

// Runs the action only when a workspace is open and is silent otherwise. The smart pointer keeps
// its reference until the action returns, so the workspace object outlives the call even if the
// action causes it to be closed.
void ForWorkspace(tagThis* context, const std::function<void(IKZ_Workspace&)>& action)
{
    if (const auto workspace = OpenWorkspace(context))
        action(*workspace.Get());
}

// The designer's project plays the workspace's part.
void ForProject(tagThis* context, const std::function<void(IKZ_RVProject&)>& action)
{
    // As in ForWorkspace, the local pointer holds the project for the length of the action, and a
    // missing project means that nothing is done.
    if (const auto project = FindService<IKZ_RVProject>(context->services))
        action(*project.Get());
}

// Saving goes through QueryClose of the project or the workspace, and no call to close follows it.
// The designer is tested first because its project stands in for the workspace there.
void SaveAll(tagThis* context)
{
    if (context->InMode(mode::Designer))
        ForProject(context, [](auto& project) { project.QueryClose(); });
    else
        ForWorkspace(context, [](auto& workspace) { workspace.QueryClose(); });
}

// Grey while a workspace is open, and refused then when sent all the same: the copy opens as the workspace, and
// cloning under an open one raced its tree's refresh.
void ConnectToWorkspace(tagThis* context)
{
    if (!OpenWorkspace(context))
        CallSourceControl(context, "SourceControlConnectToWorkspaceDialog", context->services, cmd::ConnectToWorkspace);
}

// One row ties a command id to the code that runs it. The function is a plain pointer, so the
// lambdas in the table must capture nothing and take all they need from the context and the
// argument. To add a command, add a row; Execute needs no change.
struct Command {
    // Has to be unique in the table: the search stops at the first match, and a second row with
    // the same id would never run.
    CommandId id;
    // The argument is the lParam of the WM_COMMAND as it came, and each row gives it its own
    // meaning: a flag to keep the target for New, a flag to use the active target for Run and
    // Debug, a page number for SystemOptions. Menus and accelerators send 0, so Run from a menu
    // passes FALSE and SystemOptions opens with page 0.
    void (*run)(tagThis* context, LPARAM argument);
};

// clang-format off
constexpr Command kCommands[] = {
    {cmd::Nothing,                   [](tagThis*, LPARAM) {}},
    {cmd::New,                       [](tagThis* c, LPARAM keepTarget) { KZ_SysNewDialog(c, keepTarget != 0); }},
    {cmd::NewDefault,                [](tagThis* c, LPARAM) { KZ_SysNewDialog(c, false); }},
    {cmd::Open,                      [](tagThis* c, LPARAM) { KZ_OpenObjectDlg(c); }},
    {cmd::Inherit,                   [](tagThis* c, LPARAM) { KZ_InheritObjectDlg(c); }},
    {cmd::RunPreview,                [](tagThis* c, LPARAM) { KZ_RunObjectDlg(c); }},
    {cmd::NewWorkspace,              [](tagThis* c, LPARAM) { KZ_SysNewWorkspace(c, nullptr); }},
    {cmd::OpenWorkspace,             [](tagThis* c, LPARAM) { KZ_SysOpenWorkspace(c, nullptr); }},
    {cmd::OpenWorkspaceFromDialog,   [](tagThis* c, LPARAM) { KZ_SysOpenWorkspace(c, nullptr); }},
    {cmd::CloseWorkspace,            [](tagThis* c, LPARAM) { KZ_SysCloseWorkspace(c); }},
    {cmd::StartDialog,               [](tagThis* c, LPARAM) { KZ_SysShowIntroWindow(c); }},
    {cmd::NewWorkspaceThenTarget,    [](tagThis* c, LPARAM) { KZ_SysNewWorkspaceThenNewDlg(c); }},
    {cmd::NewWorkspaceThenAddTarget, [](tagThis* c, LPARAM) { KZ_SysNewWorkspaceThenAddTarget(c); }},
    {cmd::SaveAll,                   [](tagThis* c, LPARAM) { SaveAll(c); }},
    {cmd::CloseAll,                  [](tagThis* c, LPARAM) { if (const auto w = OpenWorkspace(c)) w->CloseAll(TRUE); else KZ_SheetCloseAll(c, 0); }},
    {cmd::SetCurrentTarget,          [](tagThis* c, LPARAM) { KZ_SetCurrentTargetDlg(c); }},
    {cmd::SelectLibrary,             [](tagThis* c, LPARAM) { KZ_SysAddTarget(c, nullptr, SelectMode::Application); }},
    {cmd::LibraryList,               [](tagThis* c, LPARAM) { ShowLibraryList(c); }},
    {cmd::OpenProject,               [](tagThis* c, LPARAM) { KZ_SysPainterCmd(c, cmd::ProjectService, 0, nullptr); }},
    {cmd::CloseProject,              [](tagThis* c, LPARAM) { KZ_SysCloseRVProject(c); }},
    {cmd::NewLibrary,                [](tagThis* c, LPARAM) { if (c->InMode(mode::Designer)) ForProject(c, [](auto& p) { p.NotifyChanged(); }); }},
    {cmd::ConnectToWorkspace,        [](tagThis* c, LPARAM) { ConnectToWorkspace(c); }},
    {cmd::PrinterSetup,              [](tagThis* c, LPARAM) { KZ_SysPrinterSetup(c); }},
    {cmd::Exit,                      [](tagThis* c, LPARAM) { SendMessageW(c->hwndFrame, WM_CLOSE, 0, 0); }},

    {cmd::Run,                       [](tagThis* c, LPARAM useActive) { KZ_RunTarget(c, useActive != 0, FALSE, FALSE); }},
    {cmd::Debug,                     [](tagThis* c, LPARAM useActive) { KZ_RunTarget(c, useActive != 0, TRUE, FALSE); }},
    {cmd::SelectAndRun,              [](tagThis* c, LPARAM) { KZ_RunTarget(c, FALSE, FALSE, TRUE); }},
    {cmd::SelectAndDebug,            [](tagThis* c, LPARAM) { KZ_RunTarget(c, FALSE, TRUE, TRUE); }},
    {cmd::RunWindow,                 [](tagThis*, LPARAM) { KZ_SysRunWindowCommand(KZ_GetKzThis()); }},
    {cmd::IncrementalBuildWorkspace, [](tagThis* c, LPARAM) { Build(c, OpenWorkspace(c), &IKZ_Workspace::BuildIncremental); }},
    {cmd::FullBuildWorkspace,        [](tagThis* c, LPARAM) { Build(c, OpenWorkspace(c), &IKZ_Workspace::BuildFull); }},
    {cmd::DeployWorkspace,           [](tagThis* c, LPARAM) { Build(c, OpenWorkspace(c), &IKZ_Workspace::Deploy); }},
    {cmd::IncrementalBuildTarget,    [](tagThis* c, LPARAM) { Build(c, CurrentTarget(c), &IKZ_Target::BuildIncremental); }},
    {cmd::FullBuildTarget,           [](tagThis* c, LPARAM) { Build(c, CurrentTarget(c), &IKZ_Target::BuildFull); }},
    {cmd::DeployTarget,              [](tagThis* c, LPARAM) { Build(c, CurrentTarget(c), &IKZ_Target::Deploy); }},
    {cmd::SkipOperation,             [](tagThis* c, LPARAM) { SendToOutput(c, cmd::SkipOperation); }},
    {cmd::StopOperation,             [](tagThis* c, LPARAM) { SendToOutput(c, cmd::StopOperation); }},
    {cmd::NextMessage,               [](tagThis* c, LPARAM) { SendToOutput(c, cmd::NextMessage); }},
    {cmd::PreviousMessage,           [](tagThis* c, LPARAM) { SendToOutput(c, cmd::PreviousMessage); }},

    {cmd::Toolbars,                  [](tagThis* c, LPARAM) { KZ_ToolBarOpenShowDlg(c, 0); }},
    {cmd::KeyboardShortcuts,         [](tagThis* c, LPARAM) { KZ_KeyboardShortcutsDlg(c); }},
    {cmd::SystemOptions,             [](tagThis* c, LPARAM page) { PutSettingInt(c, L"SystemOptionsPage", static_cast<int>(page)); KZ_SystemOptionsDlg(c, c->hwndFrame); }},
    {cmd::AttachToProcess,           [](tagThis* c, LPARAM) { KZ_AttachDotNETProcessDlg(c); }},
    {cmd::PluginManager,             [](tagThis* c, LPARAM) { if (KZ_PluginManagerDlg(c, c->hwndFrame)) RestorePluginViews(c); }},
    {cmd::ToDoList,                  [](tagThis* c, LPARAM) { KZ_ShowToDoList(c->services, c->hwndFrame); }},
    {cmd::Browser,                   [](tagThis*, LPARAM) { lib_BrowserOpen(KZ_GetKzThis(), nullptr); }},
    {cmd::DatabaseProfile,           [](tagThis* c, LPARAM) { ShowDatabaseProfiles(c); }},
    {cmd::ServerProfile,             [](tagThis* c, LPARAM) { ShowServerProfiles(c); ForWorkspace(c, [](auto& w) { w.BroadcastSheetMessage(); }); }},
    {cmd::EnglishWizard,             [](tagThis* c, LPARAM) { CallRavelinPainter("rvp_EnglishWizard", c, 0); }},
    {cmd::EnglishQuery,              [](tagThis* c, LPARAM) { CallRavelinPainter("rvp_EnglishWizard", c, 1); }},
    {cmd::QueryGovernor,             [](tagThis* c, LPARAM) { CallRavelinPainter("rvp_QueryGovernor", c->hwndFrame, c); }},
    {cmd::Synchronizer,              [](tagThis* c, LPARAM) { KZ_RunProfileTool(c, L"Synchronizer"); }},
    {cmd::ModellingTool,             [](tagThis*, LPARAM) { KZ_SysOpenInModellingTool(KZ_GetKzThis()); }},
    {cmd::ToolkitAbout,              [](tagThis* c, LPARAM) { KZ_ToolKitAboutDlg(c, c->sheetBlock->toolkitInstalled); }},

    {cmd::TileVertical,              [](tagThis* c, LPARAM) { SendMessageW(c->hwndClient, WM_MDITILE, MDITILE_SKIPDISABLED | MDITILE_VERTICAL, 0); }},
    {cmd::TileHorizontal,            [](tagThis* c, LPARAM) { SendMessageW(c->hwndClient, WM_MDITILE, MDITILE_SKIPDISABLED | MDITILE_HORIZONTAL, 0); }},
    {cmd::Layer,                     [](tagThis* c, LPARAM) { PutSetting(c, L"Layer", nullptr); KZ_SysLayerSheets(c); }},
    {cmd::Cascade,                   [](tagThis* c, LPARAM) { PutSetting(c, L"Layer", L"0"); SendMessageW(c->hwndClient, WM_MDICASCADE, MDITILE_SKIPDISABLED, 0); }},
    {cmd::ArrangeIcons,              [](tagThis* c, LPARAM) { SendMessageW(c->hwndClient, WM_MDIICONARRANGE, 0, 0); }},
    {cmd::SystemTree,                [](tagThis* c, LPARAM) { TogglePane(c, dock::SystemTree); }},
    {cmd::OutputWindow,              [](tagThis* c, LPARAM) { TogglePane(c, dock::Output); }},
    {cmd::ClipWindow,                [](tagThis* c, LPARAM) { TogglePane(c, dock::Clip); }},

    {cmd::HelpContents,              [](tagThis* c, LPARAM) { KZ_HelpCommand(c, HELP_FINDER, 0); }},
    {cmd::HelpSearch,                [](tagThis* c, LPARAM) { KZ_HelpCommand(c, HELP_PARTIALKEY, AsParam(L"")); }},
    {cmd::HelpWelcome,               [](tagThis* c, LPARAM) { KZ_HelpCommand(c, HELP_CONTEXT, kWelcomeTopic); }},
    {cmd::HelpOnPainter,             [](tagThis* c, LPARAM) { KZ_HelpPainterOverview(c); }},
    {cmd::ShowProductNews,           [](tagThis* c, LPARAM) { KZ_SysPainterCmd(c, cmd::ProductNews, 0, nullptr); }},
    {cmd::About,                     [](tagThis* c, LPARAM) { KZ_SysShowAbout(c); }},
};
// clang-format on

// Notifications of the toolbars and of the controls on them.
bool OnControlCommand(tagThis* context, CommandId id, UINT code, LPARAM control)
{
    // The code is tested before the id, so a notification from Placed to DropDown goes to the
    // toolbars even when its id is one of the style bar's. The ids are looked at only for codes
    // outside that range. The meaning of the lParam depends on the branch: for the style controls
    // it is a window handle, for SourceFileChanged it is a pointer to the file's name.
    if (code >= static_cast<UINT>(ToolbarNotification::Placed)
        && code <= static_cast<UINT>(ToolbarNotification::DropDown))
        KZ_ToolBarNotify(context, id, static_cast<ToolbarNotification>(code));
    else if (id == cmd::StyleFontName || id == cmd::StyleFontSize)
        KZ_StyleBarCommand(context, FromParam<HWND__>(control), id, code);
    else if (id == cmd::StyleText)
        KZ_StyleBarEditNotify(context, FromParam<HWND__>(control), code);
    else if (id == cmd::SourceFileChanged)
        CallSourceControl(context, "FileHasBeenModified", FromParam<const wchar_t>(control));
    else
        return false;
    // True tells OnFrameCommand that the message is used up. After false it goes on to Execute,
    // with the lParam still set.
    return true;
}

// Finds who carries out a command and says whether anyone did; after false the caller forwards it
// to the active sheet. Custom and style commands count only with an argument of 0. When they
// arrive with a non-zero lParam that OnControlCommand has not used, they fall through to false and
// are forwarded as well.
bool Execute(tagThis* context, CommandId id, LPARAM argument)
{
    // The table comes first, so its rows take precedence over the id lists and ranges tested
    // below. The search is linear, which is enough for something that happens once per user
    // command.
    if (const Command* row = std::ranges::find(kCommands, id, &Command::id); row != std::end(kCommands))
        row->run(context, argument);
    else if (std::ranges::count(kPainterCommands, id) > 0)
        KZ_SysPainterCmd(context, id, argument, nullptr);
    else if (IsWebLinkCommand(id))
        KZ_OpenWebLink(context, id);
    else if (id >= cmd::FirstRecentItem && id <= cmd::LastRecentItem)
        KZ_OpenRecentItem(context, id);
    else if (IsCustomCommand(id) && !argument)
        KZ_ToolBarRunCustomCommand(context, id);
    else if (IsStyleCommand(id) && !argument)
        KZ_StyleBarCommand(context, nullptr, id, 0);
    else
        return false;
    return true;
}

// Gets the commands that the frame does not carry out itself. The active sheet sees them first,
// and then Windows, but only those that concern the MDI windows.
LRESULT KZ_FrameForwardCommand(tagThis* context, WPARAM wParam, LPARAM lParam)
{
    // Only the low word is the id. The high word is 1 for an accelerator or holds a control's
    // notification code, so comparing the whole wParam would miss those commands.
    const CommandId id = LOWORD(wParam);
    if (const HWND sheet = context->hwndActiveSheet) {
        // A minimised sheet is opened before it gets a command, so that the user sees what the
        // command does. The ids from FirstSheet to LastSheet are left out because they choose a
        // sheet from the window list, and restoring the old one first would be wrong for them.
        if (IsIconic(sheet) && (id < cmd::FirstSheet || id > cmd::LastSheet)) {
            SendMessageW(context->hwndClient, WM_MDIRESTORE, AsParam(sheet), 0);
            // Paints the restored sheet now. Otherwise its area would stay blank while the command
            // below runs or shows a dialog.
            UpdateWindow(sheet);
        }
        // The whole wParam and lParam go on, so that the sheet can still tell a menu, an
        // accelerator and a control apart. Its result is not used, and the ids meant for Windows
        // go on to DefFrameProcW below as well.
        SendMessageW(sheet, WM_COMMAND, wParam, lParam);
    }
    // Windows takes every id from the first sheet's upwards for a sheet, as far as there are sheets.
    const bool isWindows = (id >= cmd::FirstSheet && id <= cmd::LastSheet) || id >= SC_SIZE;
    // Ids from SC_SIZE (0xF000) upwards are system commands, such as SC_RESTORE (0xF120), which
    // the frame receives from the buttons and system menu of a maximised sheet in its menu bar.
    // DefFrameProcW passes them to that sheet. Any other id ends here with 0, since Windows might
    // take it for the number of a sheet.
    return isWindows ? DefFrameProcW(context->hwndFrame, context->hwndClient, WM_COMMAND, wParam, lParam) : 0;
}

} // namespace

// Entry point for the frame's WM_COMMAND. A command passes up to three stations, and the first
// that takes it ends the way: OnControlCommand for messages with a control, Execute for the
// shell's own commands, KZ_FrameForwardCommand for the rest. Run from the menu, for example, has
// an lParam of 0, skips the first station, is found in the table by the second, and gives 0.
LRESULT OnFrameCommand(tagThis* context, WPARAM wParam, LPARAM lParam)
{
    const CommandId id = LOWORD(wParam);
    // While commands are not allowed, the message is swallowed whole: neither the frame, nor a
    // sheet, nor Windows gets it. A non-zero lParam is what marks a control's notification; menus
    // and accelerators have 0 there.
    if (!vm_CommandsAllowed() || (lParam && OnControlCommand(context, id, HIWORD(wParam), lParam)))
        return 0;
    // The refresh comes before the command runs, and only for ids of the shell's buttons that did
    // not come from a control. Style commands are left out even where their ids fall into the
    // range.
    if (!lParam && id >= cmd::FirstShellButton && id <= cmd::LastShellButton && !IsStyleCommand(id))
        vm_ToolbarRefresh(context->toolThis, TRUE);
    return Execute(context, id, lParam) ? 0 : KZ_FrameForwardCommand(context, wParam, lParam);
}

} // namespace kz
