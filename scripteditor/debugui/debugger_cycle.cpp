// The debugging cycle: making a session, starting, stopping at a line, resuming, and ending.
#include "kz/devservices/application.h"
#include "kz/runtime/run.h"
#include "kz/runtime/window_host.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/exception_settings.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/source_view.h"
#include "scripteditor/debugui/web_attach.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kExecutableMissing = -3;
constexpr int kDebugPopup = 3;

bool BelongsToApplication(const tagThis* context, HWND window)
{
    return window && vm_IsRuntimeWindow(context->windowHost, window)
           && GetAncestor(window, GA_ROOTOWNER) != context->hwndFrame;
}

// The keys, the buttons and the pointer; the wheel is no input that a stop holds back.
bool IsInput(UINT message)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return true;
    default:
        return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
               || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
    }
}

// A close of any window ends the stop; the window still hears it.
bool AsksToClose(const MSG& message)
{
    return (message.message == WM_COMMAND || message.message == WM_SYSCOMMAND) && (message.wParam & 0xFFF0) == SC_CLOSE;
}

// Closing the frame, or a sheet or the whole environment from it, waits until the run is stopped.
bool ClosesFromFrame(const tagThis* context, const MSG& message)
{
    if (message.hwnd != context->hwndFrame)
        return false;
    const CommandId command = LOWORD(message.wParam);
    return message.message == WM_CLOSE
           || (message.message == WM_COMMAND && (command == cmd::CloseSheet || command == cmd::Exit));
}

// A stopped application must hear neither the user nor its timers.
bool FilterStopMessage(const tagThis* context, const MSG& message)
{
    static const LPARAM scriptTimer =
        AsParam(FindExport<decltype(obTimerProc)>(GetModuleHandleW(L"kzvm170.dll"), "obTimerProc"));
    const bool timer = message.message == WM_TIMER;
    const bool input = IsInput(message.message) && BelongsToApplication(context, message.hwnd);
    if ((timer || input) && BelongsToApplication(context, GetActiveWindow()))
        SetActiveWindow(context->hwndFrame);
    return input || (timer && !message.hwnd && message.lParam == scriptTimer && vm_IsRunning(context->windowHost));
}

// At a stop the sheet's keys come first, before an editing control could take one of them (Ctrl+C is Continue).
bool TranslateSheetKeys(const tagThis* context, MSG& message)
{
    const HACCEL keys = context->sheetBlock->sheetAccelerators;
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && keys
           && TranslateAcceleratorW(context->hwndFrame, keys, &message);
}

} // namespace

bool PDDebugger::MakeSession()
{
    // A launch record of a kind that no engine serves has no session.
    const bool served = !m_launch || m_launch->kind == LaunchKind::Process || m_launch->kind == LaunchKind::WebForms
                        || m_launch->kind == LaunchKind::WebService;
    IKZX_DebugSession* session = !served    ? nullptr
                                 : m_launch ? m_engine->CreateDotNetSession(*m_launch)
                                 : m_remote ? m_engine->CreateRemoteSession(*m_remote)
                                            : m_engine->CreateScriptSession();
    if (session)
        ApplyExceptionSettings(*session);
    m_stops->SetSession(session);
    return session != nullptr;
}

void PDDebugger::PostEndSession()
{
    PostMessageW(m_window, IsAttach() ? msg::CloseDebugSession : msg::RemakeDebugSession, 0, AsParam(this));
}

// A session runs its application once, so the next run needs a new one.
void PDDebugger::EndSession(bool makeAnother)
{
    // The end of the run comes back here when the engine is no longer on the stack.
    if (m_running || m_starting || vm_WindowHostIsBusy(m_context->windowHost))
        return;
    m_stops->SetSession(nullptr);
    m_engine->DestroySession();
    if (makeAnother)
        MakeSession();
    else
        PostMessageW(m_context->hwndFrame, msg::ProcessDetached, TRUE, 0);
    if (std::exchange(m_closeWhenEnded, false) || !makeAnother)
        PostMessageW(Sheet(), WM_CLOSE, 0, 0);
    RefreshMenus();
}

void PDDebugger::Start()
{
    if (!Session()) {
        ReportError(text::CannotStartDebugging);
    } else if (IsAttach()) {
        AttachToProcess();
    } else if (m_launch && (m_launch->kind == LaunchKind::WebForms || m_launch->kind == LaunchKind::WebService)) {
        m_running = StartWebWorkerAttach(*this, *m_launch);
        if (m_running) {
            const ViewEnabling enabling{TRUE, 0};
            NotifyViews(note::Enable, &enabling);
        }
    } else if (m_launch && m_launch->kind != LaunchKind::Process) {
        // No kind of launch but these three.
    } else if (m_launch || m_remote) {
        StartSession();
    } else {
        m_starting = true;
        StartSession();
        m_starting = m_running = false;
        NotifyViews(note::RunEnded);
        EndSession(true);
    }
}

void PDDebugger::StartSession()
{
    m_running = true;
    m_userStopped = false;
    Report(IsAttach() ? text::AttachStarted : text::DebugStarted);
    // The run goes on inside Start, so the toolbars show it before.
    KZ_ToolBarReset(m_context, m_window);
    RefreshMenus();
    const ViewEnabling enabling{TRUE, 0};
    NotifyViews(note::Enable, &enabling);
    const int result = m_engine->StartSession();
    if (result == 0)
        return;
    m_running = false;
    if (result == kExecutableMissing && m_launch)
        ReportError(text::DebuggeeMissing, m_launch->executable);
    else
        ReportError(text::CannotStartDebugging);
}

void PDDebugger::AttachToProcess()
{
    m_running = true;
    RefreshMenus();
    KZ_ToolBarReset(m_context, m_window);
    const ViewEnabling enabling{TRUE, 0};
    NotifyViews(note::Enable, &enabling);
    m_running = Session()->AttachProcess(m_launch->processId, 0, m_launch->engineText) == 0;
    if (m_running) {
        SendMessageW(m_context->hwndFrame, msg::ProcessAttached, TRUE, 0);
        return;
    }
    _KZ_UtilMsgBox(m_context, nullptr, LoadText(text::AttachErrorCaption).c_str(), MB_OK, ThisModule(),
                   text::CannotAttach, L"");
    PostMessageW(Sheet(), WM_CLOSE, 0, 0);
}

void PDDebugger::Stop()
{
    if (!IsSessionRunning())
        return;
    if (m_waiting)
        m_resume = Resume::End;
    else if (m_launch && m_launch->kind == LaunchKind::WebForms)
        Session()->Detach();
    else
        Session()->Stop();

    m_running = false;
    m_userStopped = true;
    RestoreWindows();
    NotifyViews(note::RunEnded);
    const LONG viewsEnabled = 0;
    NotifyViews(note::DebuggingStopped, &viewsEnabled);
    NotifyViews(note::StateChanged);
    Report(IsAttach() ? text::AttachStoppedByUser : text::DebugStoppedByUser);
    // The run of this process says by itself when it has ended.
    if (m_launch || m_remote)
        PostEndSession();
}

void PDDebugger::OnRunStarting()
{
    if (KZ_SheetGetMenu(m_context, m_window) == GetMenu(m_context->hwndFrame))
        DrawMenuBar(m_context->hwndFrame);
    m_quitPending = false;
}

void PDDebugger::OnRunEnded()
{
    if (!std::exchange(m_userStopped, false))
        Report(IsAttach() ? text::AttachProcessEnded : text::DebugProcessEnded);
    m_running = false;
    NotifyViews(note::RunEnded);
    SetTitle(m_context->appRecord->name);
    // The Debug popup follows the sheet's system menu, which takes the first place while the sheet is maximized.
    const HMENU menu = KZ_SheetGetMenu(m_context, m_window);
    EnableMenuItem(menu, IsZoomed(Sheet()) ? kDebugPopup + 1 : kDebugPopup, MF_BYPOSITION | MF_ENABLED);
    DrawMenuBar(m_context->hwndFrame);
    BringWindowToTop(m_context->hwndFrame);
    if (!m_starting)
        PostEndSession();
}

int PDDebugger::OnBreak(IKZX_BreakBase* reason)
{
    IKZX_DebugSession* session = reason->GetSession();
    switch (m_waiting ? Resume::Continue : m_userStopped ? Resume::End : WaitForUser(*reason)) {
    case Resume::StepIn: session->StepIn(); break;
    case Resume::StepOver: session->StepOver(); break;
    case Resume::StepOut: session->StepOut(); break;
    case Resume::End: session->Stop(); break;
    case Resume::RunToLine: break; // the engine has the line already
    default: session->Continue();
    }
    return 0;
}

Resume PDDebugger::WaitForUser(IKZX_BreakBase& reason)
{
    m_waiting = m_running = true;
    m_resume.reset();
    // The window the user was in gets the keys back when the application runs on; a step keeps the one before.
    if (const HWND active = GetForegroundWindow(); BelongsToApplication(m_context, active))
        m_returnTo = active;
    ComeForward();
    m_stops->RetryVariableStops();
    m_frameIndex = Session()->GetCurrentFrameIndex();
    FetchFrames();
    UpdateLocation();
    NotifyViews(note::StateChanged);
    RefreshMenus();

    if (reason.GetKind() == BreakKind::Exception
        && !ShowExceptionStop(m_context, static_cast<IKZX_ExceptionBreak&>(reason)))
        m_resume = m_resume.value_or(Resume::Continue);
    PumpUntilResumed();

    const Resume resume = *m_resume;
    // The run goes on in the executing frame, and the views show that one.
    ShowFrame(0);
    Session()->SetCurrentFrameIndex(0);
    m_frameIndex = 0;
    m_waiting = false;
    DropFrames();
    if (resume != Resume::End) {
        // Handed back to the application, the run goes on and nothing of this stop is left to show.
        const bool handsOver = HandsOver(resume, reason.GetLine());
        NotifyViews(note::Resumed, &handsOver);
        if (handsOver)
            StepAside(resume);
    }
    if ((resume == Resume::Continue || resume == Resume::End) && std::exchange(m_quitPending, false))
        PostQuitMessage(0);
    NotifyViews(note::StateChanged);
    // The step commands go out with the stop, not at the next one.
    RefreshMenus();
    return resume;
}

void PDDebugger::ComeForward() const
{
    // The application may have been stopped in the middle of a click or a drag.
    for (const HWND window : {GetFocus(), GetCapture()}) {
        if (window)
            SendMessageW(window, WM_CANCELMODE, 0, 0);
    }
    ReleaseCapture();

    RestoreWindows();
    const HWND frame = m_context->hwndFrame;
    BringWindowToTop(Sheet());
    if (GetForegroundWindow() != frame && !SetForegroundWindow(frame)) {
        // The system lets a window come to the front by being restored.
        ShowWindow(frame, SW_MINIMIZE);
        ShowWindow(frame, SW_RESTORE);
    }
    // Being the foreground window does not raise it above the application's windows everywhere.
    BringWindowToTop(frame);
}

void PDDebugger::RestoreWindows() const
{
    if (IsIconic(m_context->hwndFrame))
        ShowWindow(m_context->hwndFrame, SW_RESTORE);
    if (IsIconic(Sheet()))
        SendMessageW(m_context->hwndClient, WM_MDIRESTORE, AsParam(Sheet()), 0);
}

void PDDebugger::PumpUntilResumed()
{
    for (MSG message; !m_resume;) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            m_quitPending = true;
            continue;
        }
        if (AsksToClose(message))
            m_resume = Resume::End;
        if (ClosesFromFrame(m_context, message)) {
            SendMessageW(m_window, WM_COMMAND, cmd::DebugStop, 0);
            PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
        } else if (!FilterStopMessage(m_context, message) && !TranslateSheetKeys(m_context, message)) {
            KZ_SysDispatchMessage(m_context, &message);
        }
    }
}

// Gets out of the application's way when it is not likely to stop again at once.
bool PDDebugger::HandsOver(Resume resume, int line) const
{
    const PDSourceView* source = LastUsedSourceView();
    // A continue that lets the environment quit leaves the frame as it is.
    return (resume == Resume::Continue && !m_quitPending) || resume == Resume::StepOut
           || (source && std::abs(source->Edit().LineCount() - line) <= 1);
}

void PDDebugger::StepAside(Resume resume) const
{
    SendMessageW(m_context->hwndFrame, msg::MinimizeFrame, 0, 0);
    // A step that leaves the script keeps the keys in the debugger, for the next stop that it is likely to reach.
    if (resume != Resume::Continue)
        SetFocus(m_context->hwndClient);
    else if (BelongsToApplication(m_context, m_returnTo))
        SetForegroundWindow(m_returnTo);
}

void PDDebugger::FetchFrames()
{
    DropFrames();
    for (int index = 0, count = Session()->GetFrameCount(); index < count; ++index) {
        if (IKZX_StackFrame* frame = Session()->GetFrame(index))
            shr_ListAppend(m_frames, frame);
    }
    NotifyViews(note::FramesFetched);
}

void PDDebugger::DropFrames()
{
    shr_ListFirst(m_frames);
    while (shr_ListRemoveCurrent(m_frames)) {}
}

IKZX_StackFrame* PDDebugger::FrameAt(int index) const
{
    void* frame = shr_ListFirst(m_frames);
    for (; frame && index > 0; --index)
        frame = shr_ListNext(m_frames);
    return index == 0 ? static_cast<IKZX_StackFrame*>(frame) : nullptr;
}

void PDDebugger::ShowFrame(int index)
{
    IKZX_StackFrame* frame = IsWaiting() && index != m_frameIndex ? FrameAt(index) : nullptr;
    if (!frame || !frame->IsScriptFrame() || !Session()->SetCurrentFrameIndex(index))
        return;
    m_frameIndex = index;
    UpdateLocation();
    RefreshMenus();
}

void PDDebugger::UpdateLocation()
{
    m_location = {.context = m_context};
    if (IKZX_StackFrame* frame = FrameAt(m_frameIndex); frame && frame->IsScriptFrame()) {
        TextId error = 0;
        PD_SourceMapping_ParseLocationString(OrEmpty(frame->GetLocation()), &m_location.owner, &m_location.script,
                                             &m_location.line, &error, m_context->session);
    }
    if (m_location.owner && AskViews(note::HasSourceView) == 0)
        ShowView(cmd::ShowSource);
    NotifyViews(note::LocationChanged);
}

int PDDebugger::OnModuleEvent(const wchar_t* module)
{
    if (m_output && FindNoCase(module, L".dll") != std::wstring_view::npos)
        m_output->AddLine(module);
    return 0;
}

int PDDebugger::OnDebuggeeExited()
{
    Report(text::DebuggeeExited);
    PostMessageW(m_window, WM_COMMAND, cmd::DebugStop, 0);
    return 0;
}

int PDDebugger::OnStopsChanged(int change, IKZX_Breakpoint* breakpoint)
{
    m_stops->OnEngineChange(change, breakpoint);
    return 0;
}

} // namespace kz
