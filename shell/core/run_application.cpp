// Prepares a run of the application, and puts everything back afterwards.

#include "kz/devservices/application.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/run.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "kz/scripteditor/painters.h"
#include "kz/shared/memory.h"
#include "kz/shared/printing.h"
#include "kz/shared/process_state.h"
#include "kz/shared/tracing.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/run.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/painter_launch.h"
#include "shell/core/run_scope.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/util/icons.h"
#include "support/file.h"
#include "support/path.h"

namespace kz {
namespace {

constexpr int kDefaultTimerKind = 2;
// Bit n stands for activity n, so 1042, which is 1024 + 16 + 2, switches on activities 10, 4 and
// 1.
constexpr int kDefaultActivities = 1042;
constexpr int kLastActivity = 10;

// True only when the application's class loads and has a script for its open event. Otherwise the
// user is offered the application painter, and the result stays false even after a yes: the run
// has to be asked for again once the script is written.
bool IsReadyToRun(tagThis* context)
{
    const AppRecord& application = *context->appRecord;
    const ClassHandle type =
        vm_GroupLoad(context->session, application.name, application.library, nullptr, objectkind::Application);
    if (!type)
        ShowError(context, text::BuildInterrupted);
    else if (vm_ClassEventScript(context->session, type, L"open"))
        return true;
    if (ShowMessage(context, nullptr, MB_YESNO | MB_ICONQUESTION, text::OpenScriptNeeded) == IDYES) {
        OpenEntry(context, cmd::ApplicationPainter,
                  OwnEntry(context, KZ_EntryCreate(context, cmd::ApplicationPainter, EntryAction::Open,
                                                   application.library, application.name)));
    }
    return false;
}

// False when the user cancels.
bool KZ_SysSetTraceOptions(tagThis* context, bool fromOptionsPage)
{
    TraceOptions* options = context->session->traceOptions;
    std::wstring file = SettingText(L"DebugOutFile", L"nul");
    // At the start of a run the file begins anew, while a change from the options page adds to it.
    // The answer to the overwrite question, when it is asked, replaces this choice.
    bool append = fromOptionsPage;
    if (EqualsNoCase(SettingText(L"KZDEBUG", L"off"), L"on")) {
        // With tracing on, the default name nul would discard everything, so the trace goes to a
        // .dbg file named after the host module.
        if (file.empty() || EqualsNoCase(file, L"nul"))
            file = WithExtension(ModulePath(context->hostInstance), L".dbg");
        if (SettingInt(L"KZDebugPromptOverwrite", 0) && FileExists(file)) {
            const int answer =
                ShowMessage(context, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, text::AskOverwriteTrace, file);
            if (answer == IDCANCEL)
                return false;
            // Yes writes over the file, No adds to it, and Cancel has already left with the
            // options untouched.
            append = answer == IDNO;
        }
        shr_TraceOptsEnable(options, trace::Routines);
        shr_TraceOptsEnable(options, trace::Statements);
    } else {
        shr_TraceOptsEnableList(options, SettingText(L"__Diagnostics").c_str());
        // The file is also the diagnostic log's, which holds this start's lines.
        append = true;
    }
    shr_TraceOptsSetFile(options, file.c_str(), append);
    shr_TraceOptsApply(options);
    return true;
}

// Holds one profiling session for the length of a run. Start opens it, and the destructor closes
// it on whichever path KZ_RunApplication leaves by.
class Profiler : NonCopyable {
public:
    explicit Profiler(tagThis* context) : m_context(context), m_options(context->frameBlock->profiling) {}
    ~Profiler()
    {
        if (m_running) {
            vm_ProfFlush(m_context->session);
            vm_ProfStop(m_context->session);
        }
    }

    // False when the user cancels the run.
    bool Start()
    {
        if (!m_options.enabled)
            return true;
        std::wstring file = OrEmpty(m_options.fileName);
        if (file.empty())
            file = WithExtension(m_context->appRecord->library, L".kzp");
        if (m_options.askBeforeOverwrite && FileExists(file)) {
            // No means run without a profile, so it returns true and leaves m_running false;
            // Cancel returns false and calls the run off.
            if (const int answer = Ask(MB_YESNOCANCEL, text::AskOverwriteProfile, file); answer != IDYES)
                return answer == IDNO;
        }
        m_running = vm_ProfStart(m_context->session, file.c_str(), m_options.timerKind);
        if (!m_running)
            return Ask(MB_OKCANCEL, text::CannotOpenProfile, file) == IDOK;
        // The shift binds tighter than the &, so each pass tests one bit: for 1042 and activity 4,
        // 1042 >> 4 is 65, whose lowest bit is 1, and the activity is enabled. Activity 2 gives
        // 260 and is disabled. Setting both ways leaves nothing to what was in force before.
        for (int activity = 1; activity <= kLastActivity; ++activity)
            (m_options.activities >> activity & 1 ? vm_ProfEnableActivity : vm_ProfDisableActivity)(m_context->session,
                                                                                                    activity);
        // A label that is refused is not fatal: after OK profiling stays on and the run proceeds.
        if (vm_ProfSetLabel(m_context->session, OrEmpty(m_options.label))
            || Ask(MB_OKCANCEL, text::CannotStartProfiling, file) == IDOK)
            return true;
        // Nothing ran, so there is nothing to write out.
        vm_ProfStop(m_context->session);
        m_running = false;
        return false;
    }

private:
    int Ask(UINT buttons, TextId question, const std::wstring& file) const
    {
        return ShowMessage(m_context, nullptr, buttons | MB_ICONQUESTION, question, file);
    }

    tagThis* m_context;
    const ProfilingOptions& m_options;
    bool m_running = false;
};

// Keeps a debugger waiting for a runtime error, if the user wants one and is not debugging anyway.
class JustInTimeDebugger : NonCopyable {
public:
    explicit JustInTimeDebugger(tagThis* context) : m_context(*context)
    {
        context->windowHost->attached = false;
        if (!context->debugging && SettingInt(L"JustInTimeDebugging", 0))
            context->underlyingDebugger = PD_CreateUnderlyingDebugger(context);
        // While context->debugging is set, a non-null underlyingDebugger belongs to the debugging
        // in progress and must not arm this object. The context's flag and the host's are set and
        // cleared together.
        context->jitArmed = context->windowHost->justInTime = context->underlyingDebugger && !context->debugging;
    }
    ~JustInTimeDebugger()
    {
        // Not armed means that nothing was made here, so a debugger in the context is not this
        // object's to release or clear.
        if (!m_context.jitArmed)
            return;
        // A debugger sheet that opened meanwhile has adopted it.
        if (!m_context.debugging)
            PD_ReleaseUnderlyingDebugger(m_context.underlyingDebugger);
        // Cleared also when a debugger sheet took it over, because the context no longer owns it.
        m_context.underlyingDebugger = nullptr;
        m_context.jitArmed = m_context.windowHost->justInTime = m_context.windowHost->attached = false;
    }

private:
    tagThis& m_context;
};

// Puts a heap copy of the text into the field and frees the string it held. The copy is made
// first, so the field goes straight from the old string to the new one.
void Replace(tagThis* context, wchar_t*& field, const std::wstring& text)
{
    shr_MemFree(context->heap, std::exchange(field, shr_StrDup(context->heap, text.c_str())));
}

} // namespace

// The process state and the printer settings are saved in the initializers, before the painters
// are told and before the current folder changes, so the destructor brings back what was in force
// before any of it.
RunScope::RunScope(tagThis* context, bool minimizeFrame, Folder folder)
    : m_context(context), m_processState(shr_EnvStateSave()), m_printer(shr_PrinterGetDevMode(context->heap))
{
    KZ_SheetQueryTarget(context, msg::RunStarting, 0, 0);
    if (minimizeFrame && !IsIconic(context->hwndFrame))
        ShowWindow(context->hwndFrame, SW_SHOWMINNOACTIVE);
    if (const std::wstring library = FolderOf(context->appRecord->library);
        folder == Folder::Application && !library.empty())
        SetCurrentDirectoryW(library.c_str());
}

RunScope::~RunScope()
{
    KZ_SheetQueryTarget(m_context, msg::RunEnded, 0, 0);
    // The frame was asked to close while the application ran. Once taken up the request is gone: a close that is then
    // refused must not come back at the end of the next run.
    if (std::exchange(m_context->sheetBlock->closePending, FALSE)) {
        // Posted rather than sent, so that the frame deals with it after this destructor has put
        // the process state back.
        PostMessageW(m_context->hwndFrame, WM_CLOSE, 0, 0);
    } else if (IsIconic(m_context->hwndFrame)) {
        ShowWindow(m_context->hwndFrame, SW_RESTORE);
        UpdateWindow(m_context->hwndFrame);
    }
    shr_EnvStateRestore(m_processState);
    shr_RunStateFree(m_printer);
    shr_MemFree(m_context->heap, m_printer);
}

UINT RunScope::Flags()
{
    // The setting is read at every call, so a change takes effect with the next run.
    return kRunInEnvironment | (SettingInt(L"RunOptimized", 0) ? UINT{kRunOptimized} : 0);
}

// Runs the application from its library and returns the runtime's result; FALSE also stands for a
// run that never began. The guards are local objects, and their order counts: on the way out the
// run scope ends first, then the debugger, then the profiler, and closeTrace last, so the trace
// options live as long as everything that may use them.
BOOL KZ_RunApplication(tagThis* context, BOOL minimizeFrame)
{
    if (!context->session || !context->appRecord)
        return FALSE;
    // The runtime runs one thing at a time.
    if (RunningContext()) {
        ShowMessage(context, nullptr, MB_ICONWARNING, text::RunUnderWay);
        return FALSE;
    }
    if (!IsReadyToRun(context))
        return FALSE;
    const ScopeExit closeTrace([context] { KZ_SysRefreshRuntimeOptions(context, FALSE); });
    Profiler profiler(context);
    // A cancel at the trace question keeps the profiler from starting, as the second call is then
    // not made.
    if (!KZ_SysSetTraceOptions(context, false) || !profiler.Start())
        return FALSE;

    const JustInTimeDebugger debugger(context);
    const RunScope run(context, minimizeFrame, RunScope::Folder::Application);
    // The application painter may replace the record while the application runs.
    const AppRecord application = *context->appRecord;
    const UniqueIcon largeIcon = KZ_UtilLoadIconByName(application.icon, IconSize::Large);
    const UniqueIcon smallIcon = KZ_UtilLoadIconByName(application.icon, IconSize::Small);
    return vm_RunApplicationLibrary(context->windowHost, application.library, application.name, largeIcon.get(),
                                    smallIcon.get(), RunScope::Flags());
}

namespace {

// The form's class as the instance has it, found by its name in the form's own library.
ClassHandle FormClass(RuntimeSession* session, ClassHandle form)
{
    const wchar_t* name = vm_ClassGetName(session, form);
    const GroupId group = vm_GroupFind(session, vm_GroupGetLibrary(session, form.group),
                                       vm_GroupGetName(session, form.group), objectkind::Window);
    return name && group != kNoGroup ? vm_ClassFind(session, group, name) : kNoClass;
}

} // namespace

// Opens a form in an application instance made for it alone, using the session the shell already
// has. TRUE means that the form is open and its window now holds the instance; FALSE means that no
// form was opened.
BOOL KZ_RunForm(tagThis* context, HWND window, ClassHandle form)
{
    if (!context || !context->session || !context->windowHost || !context->sheetBlock)
        return FALSE;
    // The form opens as a sheet of the frame's MDI client, which a host without the frame does not have.
    if (!context->hwndClient || context->InMode(mode::ChildSheets)) {
        ShowMessage(context, nullptr, MB_ICONWARNING, text::FormNeedsFrame);
        return FALSE;
    }
    // The runtime runs one thing at a time.
    if (RunningContext()) {
        ShowMessage(context, nullptr, MB_ICONWARNING, text::FormRunUnderWay);
        return FALSE;
    }
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(context->session, &count);
    AppInstance* instance = nullptr;
    vm_AppInstanceCreate(context->hostInstance, context->appRecord ? context->appRecord->name : nullptr, libraries,
                         count, context->heap, 0, context->session, &instance);
    vm_MemFree(context->session, libraries);
    if (!instance)
        return FALSE;
    vm_AppEnable(instance, TRUE);
    vm_SessionRefresh(context->session);

    tagSheetBlock& sheets = *context->sheetBlock;
    // The active sheet and its accelerators go in as addresses of the shell's own fields, so the
    // runtime works on the live values, not on a copy from this moment.
    const FormRunRecord record{
        .autoCommit = KZ_UtilGetProfInt(context, L"Database", L"AutoCommit", 0),
        .sheetWindow = GetParent(window),
        .client = context->hwndClient,
        .frame = context->hwndFrame,
        .transaction = context->transaction,
        .frameBlock = context->frameBlock,
        .activeSheet = &context->hwndActiveSheet,
        .frameAccelerators = sheets.frameAccelerators,
        .activeAccelerators = &sheets.sheetAccelerators,
        .form = FormClass(context->session, form),
        .windowProcedure = KZ_FormWnd,
    };
    WindowHost* host = context->windowHost;
    const ScopedValue busy(host->busy, host->busy + 1);
    const ScopedValue forms(host->formCount, host->formCount + 1);
    // Once open, the form's window holds the instance, and the frame releases it after the window.
    FormRunStarts(record.sheetWindow);
    const bool ran = record.form != kNoClass && vm_RunForm(instance, &record);
    FormRunEnded(record.sheetWindow);
    if (!ran) {
        // No window took the instance over, so it is released here, and the session is refreshed a
        // second time now that the instance is given up.
        vm_ReleaseRecord(instance);
        vm_SessionRefresh(context->session);
    }
    return ran;
}

// The runtime has no application server to start a component in, so the request ends here and says why.
BOOL KZ_DebugOcelleComponent(tagThis* context, int)
{
    if (context)
        ShowMessage(context, nullptr, MB_ICONWARNING, text::NoComponentDebugging);
    return FALSE;
}

void KZ_SysReadProfilingOptions(tagThis* context)
{
    ProfilingOptions& options = context->frameBlock->profiling;
    options.enabled = SettingInt(L"ProfEnable", 0);
    options.askBeforeOverwrite = SettingInt(L"ProfOverwrite", 1);
    options.timerKind = SettingInt(L"ProfTimerKind", kDefaultTimerKind);
    options.activities = SettingInt(L"ProfTraceActivities", kDefaultActivities);
    // Without an application the default name is empty, and Profiler::Start derives one from the
    // library when a run begins.
    const std::wstring beside = context->appRecord ? WithExtension(context->appRecord->library, L".kzp") : L"";
    Replace(context, options.label, SettingText(L"ProfLabel"));
    Replace(context, options.fileName, SettingText(L"ProfFileName", beside.c_str()));
}

// Replaces the trace options with new ones. The session and the window host share one object, so
// both pointers have to change together, or the host would keep a freed one.
void KZ_SysRefreshRuntimeOptions(tagThis* context, BOOL reread)
{
    if (!context->session)
        return;
    shr_TraceOptsFree(context->session->traceOptions);
    context->windowHost->traceOptions = context->session->traceOptions = shr_TraceOptsCreate();
    if (reread)
        KZ_SysSetTraceOptions(context, true);
}

// Runs or debugs a target of the workspace. It takes the active or the current one, and the
// selection dialog steps in when the caller asks for it or when the workspace has none.
void KZ_RunTarget(tagThis* context, BOOL useActive, BOOL debug, BOOL ask)
{
    // In the IDE mode the painters are not asked here; otherwise any nonzero answer stops the run.
    if (!context->InMode(mode::Ide) && KZ_SheetQuery(context, msg::PrepareToRun, 0))
        return;
    const auto workspace = OpenWorkspace(context);
    if (!workspace)
        return;
    ComPtr<IKZ_Target> target;
    if (!ask)
        useActive ? workspace->GetActiveTarget(&target) : workspace->GetCurrentTarget(&target);
    if (!target) {
        const UINT filter = target_filter::SelectCurrent | (debug ? target_filter::Applications : target_filter::Every);
        const std::wstring prompt = LoadText(debug ? text::SelectTargetToDebug : text::SelectTargetToRun);
        KZ_SelectTargetDlg(context->services, nullptr, prompt.c_str(), nullptr, filter, &target);
    }
    if (!target)
        return;
    // The choice is recorded before the start, so a later call without the question can pick the
    // same target.
    workspace->SetActiveTarget(target.Get());
    workspace->SetCurrentTarget(target.Get());
    if (debug)
        workspace->SetDefaultRemoteTarget(target.Get());
    debug ? target->Debug() : target->Run();
}

} // namespace kz
