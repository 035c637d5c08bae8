// The orderly end of the environment.

#include "kz/devservices/application.h"
#include "kz/runtime/run.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/font_holder.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "kz/shell/messaging.h"
#include "kz/shell/run.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/resource_ids.h"
#include "shell/core/resource_monitor.h"
#include "shell/core/sheet.h"
#include "shell/core/startup.h"
#include "shell/core/texts.h"
#include "shell/util/micro_help.h"
#include "shell/workspace/commands.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kLastWorkspaceKey[] = L"LastWorkspace";

BOOL CALLBACK KZ_FindWelcomeDlgProc(HWND window, LPARAM found)
{
    if (WindowText(window) == L"WelcomeDlg")
        *FromParam<HWND>(found) = window;
    return !*FromParam<HWND>(found);
}

bool CloseWelcomeDialog()
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), KZ_FindWelcomeDlgProc, AsParam(&dialog));
    return dialog && PostMessageW(dialog, msg::CloseWelcome, 0, 0);
}

bool IsBuilding(tagThis* context)
{
    const auto output = FindService<IKZ_MessagingService>(context->services);
    ComPtr<IKZ_MessagingView> view;
    BOOL running = FALSE;
    KZStringPtr title;
    if (output && SUCCEEDED(output->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view))
        && SUCCEEDED(view->IsInOperation(&running)) && running)
        view->GetOperationTitle(title.Out());
    return title.View() == L"Build";
}

// Its session must outlive the run, so nothing is closed yet. The main loop asks again when the run has ended.
bool StopRunningApplication(tagThis* context)
{
    tagThis* running = RunningContext();
    if (!running)
        return false;
    context->sheetBlock->closePending = TRUE;
    vm_RunRequestStop(running->windowHost);
    // Only the debugger can release an application that it has stopped.
    if (const auto debugger = FromParam<HWND__>(KZ_SheetQuery(context, msg::FindPainter, Number(SheetKind::Debugger))))
        PostMessageW(KZ_GetSheet(debugger) ? debugger : GetParent(debugger), WM_CLOSE, 0, 0);
    return true;
}

bool AreFormsRunning()
{
    return std::ranges::any_of(AllContexts(),
                               [](const tagThis* each) { return each->windowHost && each->windowHost->formCount > 0; });
}

void KZ_WarnRunningForms(HWND window)
{
    MessageBoxW(nullptr, LoadText(text::FormsRunning).c_str(), WindowText(window).c_str(),
                MB_TASKMODAL | MB_ICONWARNING);
}

// False when it refuses. The path is the workspace's that was open, empty when none was.
bool CloseWorkspaceForExit(tagThis* context, std::wstring& closed)
{
    KZStringPtr path;
    if (const auto workspace = OpenWorkspace(context)) {
        workspace->GetPath(path.Out());
        if (KZ_SysCloseWorkspace(context) != S_OK)
            return false;
    }
    PutSetting(context, kLastWorkspaceKey, path.Length() > 0 ? path.Text() : nullptr);
    closed = path.ToString();
    return true;
}

// The user who stays after all gets the workspace back.
bool ConfirmExit(tagThis* context, const std::wstring& workspacePath)
{
    if (!SettingInt(L"PromptOnExit", 0)
        || ShowMessage(context, nullptr, MB_OKCANCEL | MB_ICONINFORMATION, text::AskEndSession,
                       context->sheetBlock->title)
               == IDOK)
        return true;
    if (!workspacePath.empty() && !OpenWorkspace(context))
        KZ_SysOpenWorkspace(context, workspacePath.c_str());
    return false;
}

void KZ_SysSaveFramePlacement(tagThis* context)
{
    const HWND frame = context->hwndFrame;
    WINDOWPLACEMENT placement{.length = sizeof placement};
    if (!IsWindowVisible(frame) || !GetWindowPlacement(frame, &placement))
        return;
    // Minimized while an application runs, the frame still knows what the user made of it.
    const bool maximized = placement.showCmd == SW_SHOWMAXIMIZED
                           || (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    if (maximized != !!context->frameBlock->maximizedAtStart)
        PutSettingInt(context, L"Maximized", maximized);
    if (const RECT rect = placement.rcNormalPosition; !maximized && !EqualRect(&rect, &context->frameBlock->startRect))
        PutSetting(context, L"Window", Format(L"%d %d %d %d", rect.left, rect.top, Width(rect), Height(rect)).c_str());
}

} // namespace

INT_PTR CALLBACK KZ_ApplicationRunningDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    static ApplicationRunningRecord* s_record = nullptr;
    static tagThis* s_context = nullptr;
    if (message == WM_INITDIALOG) {
        s_record = FromParam<ApplicationRunningRecord>(lParam);
        s_context = KZ_GetKzThis();
        if (!s_context || !s_context->windowHost)
            s_context = s_record->context;
        EnableWindow(GetDlgItem(dialog, application_running::Debug), s_context->jitArmed);
        KZ_UtilDlgBoxCenter(s_context, dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || !s_record)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDCANCEL: s_record->cancelled = TRUE; break;
    case application_running::Terminate:
        if (s_record->mayTerminate)
            vm_RunRequestStop(s_context->windowHost);
        break;
    case application_running::Debug: {
        const HWND owner = s_record->owner;
        ShowWindow(owner, SW_RESTORE);
        KZ_RunTarget(s_context, FALSE, TRUE, FALSE);
        InvalidateRect(owner, nullptr, TRUE);
        if (s_context->hwndActiveSheet)
            PostMessageW(owner, WM_INITMENU, AsParam(KZ_GetSheetMenu(s_context->hwndActiveSheet)), 0);
        s_record->cancelled = TRUE;
        if (SettingInt(L"JustInTimeDebugging", 0) && s_context->windowHost)
            s_context->windowHost->attached = true;
        break;
    }
    default: return FALSE;
    }
    EndDialog(dialog, 0);
    return TRUE;
}

bool KZ_SysAskApplicationRunning(tagThis* context, HWND owner, bool mayTerminate)
{
    ApplicationRunningRecord record = {context, owner, mayTerminate, FALSE};
    shr_DialogBoxParam(ThisModule(), shell_dialog::ApplicationRunning, owner, KZ_ApplicationRunningDlg,
                       AsParam(&record));
    return record.cancelled;
}

LRESULT CloseFrame(tagThis* context, bool overruleSheets)
{
    // WM_CLOSE answers 1 where the forms, the workspace or a painter refused; the frame's own request answers 1 once
    // the sequence has run its course. A dialog or a build that stops it first makes both answer 0.
    constexpr LRESULT kRefused = 1;
    const LRESULT ranItsCourse = overruleSheets ? 1 : 0;
    // The questions below let further requests arrive.
    static bool s_closing = false;
    if (s_closing)
        return 0;
    const ScopedValue closing(s_closing, true);

    KZ_CancelSourceControlTasks();
    if (CloseWelcomeDialog())
        return 0;
    if (IsBuilding(context)) {
        ShowMessage(context, nullptr, MB_TASKMODAL | MB_ICONWARNING | MB_OKCANCEL, text::BuildRunning);
        return 0;
    }
    if (AreFormsRunning()) {
        KZ_WarnRunningForms(context->hwndFrame);
        return kRefused;
    }
    if (StopRunningApplication(context))
        return ranItsCourse;
    std::wstring workspacePath;
    if (context->InMode(mode::Ide) && !CloseWorkspaceForExit(context, workspacePath))
        return kRefused;
    if (!KZ_SheetCloseAll(context, 0) && !overruleSheets)
        return kRefused;
    if (!ConfirmExit(context, workspacePath))
        return ranItsCourse;

    KZ_SysSaveFramePlacement(context);
    DestroyFrame(context);
    if (IsResourceMonitoring())
        KZ_CloseResourceMonitor();
    return ranItsCourse;
}

void DestroyFrame(tagThis* context)
{
    tagFrameBlock& frame = *context->frameBlock;
    vm_ShellEnding();
    context->transaction = nullptr;
    KZ_SysHideLogo(context);
    KZ_HelpCommand(context, HELP_QUIT, 0);
    ShowWindow(context->hwndFrame, SW_HIDE);
    while (const HWND sheet = GetWindow(context->hwndClient, GW_CHILD))
        DestroyWindow(sheet);

    // The frame would destroy its menu bar, and with it the popups that the others share.
    const HMENU current = GetMenu(context->hwndFrame);
    SetMenu(context->hwndFrame, nullptr);
    if (current != frame.mainMenu)
        KZ_SheetRemoveFrameMenus(context, current);
    fn_toolthis* toolbars = context->toolThis;
    for (tagThis* each : AllContexts())
        each->toolThis = nullptr;
    vm_ToolbarDestroy(toolbars);
    DestroyWindow(context->hwndFrame);

    KZ_MicroHelpDestroy();
    DestroyFrameMenus(context);
    DestroyAcceleratorTable(std::exchange(context->sheetBlock->frameAccelerators, nullptr));
    DeleteObject(std::exchange(frame.displayFont, nullptr));
    shr_FontHolderFree(std::exchange(frame.screenFonts, nullptr));
    shr_FontHolderFree(std::exchange(frame.printerFonts, nullptr));
    dev_ContextEnd(context);
    shr_ProfilePutString(kProfileSection, kCrashFlagKey, L"0");
}

void CloseFrameIfNoSheet(tagThis* context)
{
    if (context->InMode(mode::SingleSheet) && !context->hwndActiveSheet)
        PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
}

void CloseAfterCommand(tagThis* context, bool succeeded)
{
    context->frameBlock->exitCode = succeeded ? 0 : 1;
    PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
}

} // namespace kz
