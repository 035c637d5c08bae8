// The debugger's sheet as a window: opening, its messages, its views, and closing.
#include "scripteditor/debugui/debugger.h"
#include "kz/shared/list_controls.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/devservices/undo.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/run.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "scripteditor/debugui/exception_settings.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/source_link.h"
#include "scripteditor/debugui/source_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr int kPositionPaneWidth = 150;

constexpr wchar_t kLayoutValue[] = L"Debug";
constexpr wchar_t kDefaultLayout[] =
    L"KZTR{0 KZTV{0 PDS{1 }68 KZTB{0 PDSB{0 }PDSH{0 }0 }32 }46 KZTV{0 KZTB{0 PDV{0 2}PDV{0 1}PDV{0 16}PDV{0 4}PDV{0 8}"
    L"PDMO{0 }0 }50 KZTB{0 PDCS{0 }PDBP{0 }PDW{0 }0 }50 }54 }";

constexpr CommandId kToolbar[] = {
    cmd::DebugStart,       cmd::DebugStop,   cmd::Separator,    cmd::SelectComponents, cmd::Separator,
    cmd::DebugContinue,    cmd::StepIn,      cmd::StepOver,     cmd::StepOut,          cmd::RunToCursor,
    cmd::SetNextStatement, cmd::Separator,   cmd::SelectScript, cmd::Breakpoints,      cmd::Separator,
    cmd::AddWatch,         cmd::RemoveWatch, cmd::QuickWatch,   cmd::Separator,        cmd::Separator,
    cmd::CloseSheet,
};

bool g_sheetExists = false;
// The views' pictures and list class are made with the first sheet and destroyed with the last.
int g_liveSheets = 0;
std::optional<DebuggerImages> g_images;
constexpr wchar_t kListClass[] = L"PDListView";

// The system's list control under this library's name, for lists that the debugger's views make.
void RegisterListClass()
{
    WNDCLASSEXW type{.cbSize = sizeof type};
    if (!GetClassInfoExW(nullptr, kSharedListClass, &type))
        return;
    type.style &= ~CS_GLOBALCLASS;
    type.hInstance = ThisModule();
    type.lpszClassName = kListClass;
    RegisterClassExW(&type);
}

// The context of the workspace's current target, which may be another than the one KZ_GetKzThis
// gives. While jitArmed is set no target is asked for, and the latter is used.
tagThis* CurrentTargetContext()
{
    tagThis* context = KZ_GetKzThis();
    ComPtr<IKZ_Target> target;
    ComPtr<IKZ_ServiceTable> services;
    if (const auto workspace = FindService<IKZ_Workspace>(context->services); workspace && !context->jitArmed)
        workspace->GetCurrentTarget(target.GetAddressOf());
    if (target)
        target->GetServiceContainer(services.GetAddressOf());
    const auto own = FindService<tagThis>(services.Get());
    return own ? own.Get() : context;
}

// Loads the application's class in the context's session and leaves its packed handle in the
// application record. A missing record or session gives kNoClass, which QN_CreateDebugger reports
// with text::BuildInterrupted.
ClassHandle LoadApplication(tagThis* context)
{
    AppRecord* record = context->appRecord;
    if (!record || !context->session)
        return kNoClass;
    const ClassHandle application =
        vm_GroupLoad(context->session, record->name, record->library, nullptr, objectkind::Application);
    record->classHandle = application.Pack();
    return application;
}

// The current directory belongs to the whole process and a run may change it, which is why Leave
// calls this again after Open did.
void EnterApplicationFolder(const tagThis* context)
{
    if (const std::wstring folder = FolderOf(context->appRecord->library); !folder.empty())
        SetCurrentDirectoryW(folder.c_str());
}

void EnableOtherSheets(const tagThis* context, HWND own, bool enable)
{
    for (HWND sheet = GetWindow(context->hwndClient, GW_CHILD); sheet; sheet = GetWindow(sheet, GW_HWNDNEXT)) {
        if (sheet != own)
            EnableWindow(sheet, enable);
    }
}

void FreeTexts(wchar_t** texts, int count)
{
    std::for_each_n(texts, count, shr_Delete);
    shr_Delete(texts);
}

// Takes an item, and the separator before it, out of whichever popup has it.
void RemoveGroup(HMENU bar, CommandId command)
{
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
        const HMENU items = GetSubMenu(bar, popup);
        for (int position = 1; position < GetMenuItemCount(items); ++position) {
            if (GetMenuItemID(items, position) == command) {
                // The item goes before its separator: with them at 4 and 3, deleting 3 first would
                // move the item to 3 and leave 4 naming the next one.
                DeleteMenu(items, position, MF_BYPOSITION);
                DeleteMenu(items, position - 1, MF_BYPOSITION);
            }
        }
    }
}

LRESULT AnswerToolbar(LPARAM buffer, bool remote)
{
    std::vector commands(std::begin(kToolbar), std::end(kToolbar));
    // Without a remote record two entries go, SelectComponents and the separator behind it, so one
    // separator is left between DebugStop and DebugContinue. Keep that pair together in kToolbar.
    if (const auto components = std::ranges::find(commands, cmd::SelectComponents); !remote)
        commands.erase(components, components + 2);
    return AnswerToolbarCommands(buffer, commands);
}

} // namespace

BOOL PD_DebugStatus()
{
    return g_sheetExists;
}

// Takes ownership of the argument on every path: a refusal deletes it here, otherwise the
// debugger's constructor puts it in one of its holders. The application is loaded before an open
// debugger is looked for, so a failed load is what gets reported when both apply.
HWND QN_CreateDebugger(void* argument)
{
    tagThis* context = CurrentTargetContext();
    const TextId refusal = !LoadApplication(context) ? text::BuildInterrupted
                           : KZ_SheetQuery(context, msg::FindPainter, Number(SheetKind::Debugger))
                               ? text::DebuggerAlreadyOpen
                               : 0;
    if (refusal != 0) {
        shr_Delete(argument);
        ShowError(context, refusal);
        return nullptr;
    }
    auto debugger = std::make_unique<PDDebugger>(context, argument);
    const HWND sheet = debugger->Open();
    if (sheet)
        debugger.release();
    return sheet;
}

PDDebugger::PDDebugger(tagThis* context, void* argument) : m_context(context)
{
    // Stays false until Open has its sheet, since up to then the unique_ptr in QN_CreateDebugger
    // owns the object and a window that goes early must not delete it as well.
    m_autoDelete = false;
    if (g_liveSheets++ == 0) {
        g_images.emplace();
        RegisterListClass();
    }
    g_sheetExists = true;
    context->debugging = this;
    // The untyped argument is told apart by its mark; null or an unmarked block is taken as a
    // launch record. For a remote argument only the inner record is kept, and the temporary
    // SharedBlock frees the block around it.
    if (auto* remote = static_cast<RemoteDebugArgument*>(argument);
        remote && remote->mark == RemoteDebugArgument::kMark)
        m_remote.reset(SharedBlock<RemoteDebugArgument>(remote)->record);
    else
        m_launch.reset(static_cast<DebugLaunchRecord*>(argument));

    // A just-in-time debugger joins a run that is already under way, so the sheet starts out as
    // running and takes over the engine that the context holds instead of making one.
    m_running = context->jitArmed && context->underlyingDebugger;
    m_engine.reset(m_running ? static_cast<CKZ_UnderlyingDebugger*>(context->underlyingDebugger)
                             : new CKZ_UnderlyingDebugger(context));
    m_engine->SetSink(this);

    ComPtr<IUndoService> undo;
    // The sheet gets a service table of its own under the context's. ApplyLayout hands it to the
    // view service, so the views find these selection, drag and undo services there without their
    // being registered in the context's table.
    shr_ServiceTableCreateChild(context->services, m_services.GetAddressOf());
    dev_CreateSelectionService(m_events.GetAddressOf());
    dev_CreateSelectionChangeService(m_dragDrop.GetAddressOf());
    dev_CreateUndoService(undo.GetAddressOf());
    m_services->Register(__uuidof(ISelectionService), m_events.Get());
    m_services->Register(__uuidof(IDragDropService), m_dragDrop.Get());
    m_services->Register(__uuidof(IUndoService), undo.Get());
    m_stops = MakeCom<LiveStops>(context, m_events.Get());
}

PDDebugger::~PDDebugger()
{
    m_stops->Close();
    m_services->RevokeAll();
    // The engine can outlive this object, as the release below shows, so it must lose its pointer
    // back first.
    m_engine->SetSink(nullptr);
    // While the run that it was made for goes on, a just-in-time debugger is the shell's.
    if (m_context->jitArmed && m_context->underlyingDebugger == m_engine.get())
        m_engine.release();
    m_context->debugging = nullptr;
    g_sheetExists = false;
    if (m_context->compiler)
        cmp_CompileEnd(m_context->compiler);
    if (--g_liveSheets == 0) {
        g_images.reset();
        UnregisterClassW(kListClass, ThisModule());
    }
    // The remote record holds two arrays of count texts each, freed here because m_remote itself
    // goes only with the members, after this body.
    if (m_remote) {
        FreeTexts(m_remote->packages, m_remote->count);
        FreeTexts(m_remote->components, m_remote->count);
    }
    shr_ListDestroy(m_frames);
}

const DebuggerImages& PDDebugger::Images()
{
    return *g_images;
}

HWND PDDebugger::Open()
{
    EnterApplicationFolder(m_context);
    if (m_running) {
        Session()->SetExceptionBreak(kRuntimeErrors, ExceptionMode::UseParent);
        m_stops->SetSession(Session());
    } else if (!MakeSession()) {
        ReportError(text::CannotStartDebugging);
        return nullptr;
    }

    m_title = FormatText(text::DebuggerTitle, m_context->appRecord->name);
    const tagSheetCreate request{
        .title = m_title.c_str(),
        .menuId = menu::Debugger,
        .acceleratorId = menu::DebuggerKeys,
        .backgroundIndex = COLOR_WINDOW,
        .procedure = KZ_WndProc,
        .instance = ThisModule(),
        .kind = SheetKind::Debugger,
        .iconId = cmd::Debug,
    };
    // KZ_WndProc is a plain function with no object, so the one that waits for its window has to
    // be named before KZ_SheetCreateEx sends the first messages.
    g_pWaitingWnd = this;
    if (!KZ_SheetCreateEx(m_context, &request))
        return nullptr;
    m_autoDelete = true;
    Initialize();
    if (IsAttach())
        AttachToProcess();
    return Sheet();
}

// The layout is applied before the open event is shown because ShowOpenEvent only notifies views,
// and there are none until the layout has made them. The menu group goes only for a sheet without
// a remote record, as in AnswerToolbar.
void PDDebugger::Initialize()
{
    m_output.emplace(m_context, IsAttach() ? text::AttachSessionStarted : text::DebugSessionStarted);
    LockOtherSheets(true);
    if (!m_remote)
        RemoveGroup(KZ_SheetGetMenu(m_context, m_window), cmd::SelectComponents);
    m_stops->Open(m_window);
    ApplyLayout();
    ShowOpenEvent();
    RefreshMenus();
}

void PDDebugger::ApplyLayout()
{
    dev_CreateViewService(m_services.Get(), m_window, m_viewService.GetAddressOf());
    m_viewService->SetViewFactory(MakeViewFactory(*this).Get());
    m_viewService->SetLayout(L"Layout\\Debug", kDefaultLayout);
    // The default layout serves twice: as the value when the registry has none, and again when the
    // stored one does not load.
    if (FAILED(
            m_viewService->LoadLayout(RegistryText(m_context, kSheetLayoutKey, kLayoutValue, kDefaultLayout).c_str())))
        m_viewService->LoadLayout(kDefaultLayout);
    SendMessageW(m_context->hwndFrame, WM_INITMENU, AsParam(GetMenu(m_context->hwndFrame)), 0);
}

// Finds the script of the application's open event and has the views show it. Unlike ShowScript it
// opens no source view, so a layout without one stays as the user left it.
void PDDebugger::ShowOpenEvent()
{
    SourceLocation open{LoadApplication(m_context), kNoScript, 0, m_context};
    TextId error = 0;
    PD_SourceMapping_GetEvent(open.owner, L"open", &error, &open.script, m_context->session);
    if (error != 0)
        ShowError(m_context, text::NoOpenEventToDebug);
    else {
        const ScriptToShow script{open};
        NotifyViews(note::ShowLocation, &script);
    }
}

// Nothing may be edited or built under a debugged application.
void PDDebugger::LockOtherSheets(bool lock) const
{
    EnableOtherSheets(m_context, Sheet(), !lock);
    SendMessageW(m_context->hwndFrame, msg::LockRunCommands, lock, 0);
    SendMessageW(m_context->hwndFrame, msg::LockObjectCommands, lock, 0);
}

LRESULT PDDebugger::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    // The view service sees each message first, once ApplyLayout has made it. Only a nonzero
    // answer ends the handling here; with zero the message goes on to the switch.
    if (m_viewService && SUCCEEDED(m_viewService->PreTranslate(message, wParam, lParam, &answer)) && answer != 0)
        return answer;
    switch (message) {
    case WM_COMMAND: RunCommand(LOWORD(wParam)); return 0;
    case WM_INITMENU: UpdateMenu(KZ_SheetGetMenu(m_context, m_window)); return 0;
    case WM_CLOSE: return OnClose();
    case WM_DESTROY: Leave(); return 0;
    // The KZ_SheetQuery in QN_CreateDebugger asks this, and the sheet it gets back is what refuses
    // a second debugger.
    case msg::FindPainter: return wParam == Number(SheetKind::Debugger) ? AsParam(Sheet()) : 0;
    case msg::MicroBarLayout:
        KZ_MicroBarSetPanes(m_context, m_window, static_cast<int>(wParam), &kPositionPaneWidth, 1);
        return 0;
    case msg::ToolbarCommands:
        return wParam == toolbar::MainBar || wParam == toolbar::Palette ? AnswerToolbar(lParam, HasRemoteRecord()) : 0;
    case msg::ToolbarsChanged: RefreshMenus(); return 0;
    case msg::GetEntry: FromParam<tagLibEntry>(lParam)->painterCommand = cmd::Debug; return TRUE;
    case msg::MayCloseWorkspace:
        Answer(FromParam<tagThis*>(lParam), m_context);
        // Leave reads this flag so as to open no painter in a workspace that is closing.
        m_workspaceClosing = !vm_WindowHostIsBusy(m_context->windowHost);
        // While the application runs the sheet cannot close yet: as on WM_CLOSE, it stops the run and closes after.
        if (!m_workspaceClosing)
            RefuseClose();
        return m_workspaceClosing;
    case msg::GetContext: return SUCCEEDED(Answer(FromParam<tagThis*>(lParam), m_context));
    case msg::RunStarting: OnRunStarting(); return 0;
    case msg::StopsChanged: NotifyViews(note::StopsAnnounced); return 0;
    case msg::RunEnded: OnRunEnded(); return TRUE;
    case msg::CloseDebugSession:
    case msg::RemakeDebugSession:
        if (FromParam<PDDebugger>(lParam) == this)
            EndSession(message == msg::RemakeDebugSession);
        return 0;
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

// While the application runs, the sheet stops it and closes again through the frame; the close that the run's end
// posts finishes it, so a run that takes a while to end is not asked again and again.
LRESULT PDDebugger::OnClose()
{
    if (!(m_running || m_starting || vm_WindowHostIsBusy(m_context->windowHost)))
        return RefuseClose();
    if (!std::exchange(m_closeWhenEnded, true)) {
        PostMessageW(m_window, WM_COMMAND, cmd::DebugStop, 0);
        PostMessageW(m_context->hwndFrame, WM_COMMAND, cmd::CloseSheet, 0);
    }
    return 1;
}

// Answers whether the close has to wait. If so it stops the run and leaves m_closeWhenEnded set;
// if not it prepares the close by saving the layout, while the views are still open, and enabling
// the other sheets.
bool PDDebugger::RefuseClose()
{
    m_closeWhenEnded = m_running || m_starting || vm_WindowHostIsBusy(m_context->windowHost);
    if (m_closeWhenEnded) {
        Stop();
        return true;
    }
    if (KZStringPtr layout; SUCCEEDED(m_viewService->GetLayout(layout.Out())))
        KZ_UtilPutRegStr(m_context, kSheetLayoutKey, kLayoutValue, layout.Text());
    // Now, so that another sheet can become the active one.
    EnableOtherSheets(m_context, Sheet(), true);
    return false;
}

// Runs on WM_DESTROY and takes down what Initialize set up: the stops are saved first, then the
// views and the output tab close and the other sheets are unlocked. Before ApplyLayout there is no
// view service, and all of this is skipped.
void PDDebugger::Leave()
{
    if (!m_viewService)
        return;
    m_findDialog.Close();
    m_stops->Save();
    m_viewService->CloseAll();
    m_output.reset();
    LockOtherSheets(false);
    EnterApplicationFolder(m_context);
    if (m_location.owner && !m_workspaceClosing && !m_context->sheetBlock->closePending)
        OpenInPainterLater(m_context, m_location);
}

void PDDebugger::MakeCurrent(PDView& view)
{
    // Erasing first keeps a view in the list once: with A, B and C, making C current gives C, A,
    // B. CurrentView takes the first of a kind, so the front place is what makes a view current.
    std::erase(m_views, &view);
    m_views.insert(m_views.begin(), &view);
    m_active = &view;
}

void PDDebugger::RemoveView(PDView& view)
{
    std::erase(m_views, &view);
    if (m_active == &view)
        m_active = m_views.empty() ? nullptr : m_views.front();
}

PDView* PDDebugger::CurrentView(std::wstring_view code) const
{
    const auto found = std::ranges::find(m_views, code, &PDView::Code);
    return found != m_views.end() ? *found : nullptr;
}

PDSourceView* PDDebugger::CurrentSourceView() const
{
    return static_cast<PDSourceView*>(CurrentView(view_code::Source));
}

PDView* PDDebugger::ViewById(LONG id) const
{
    const auto found = std::ranges::find(m_views, id, &PDView::Id);
    // NewViewId hands out 1 first, so 0 can stand for no view.
    return id != 0 && found != m_views.end() ? *found : nullptr;
}

PDSourceView* PDDebugger::LastUsedSourceView() const
{
    PDView* view = ViewById(AskViews(note::WhichLastSource));
    return view && view->Code() == view_code::Source ? static_cast<PDSourceView*>(view) : nullptr;
}

void PDDebugger::ShowScript(const ScriptToShow& script)
{
    // A note reaches only views that exist, so one is opened before the location is sent. AddWatch
    // works the same way.
    if (AskViews(note::HasSourceView) == 0)
        ShowView(cmd::ShowSource);
    NotifyViews(note::ShowLocation, &script);
}

HistoryEntry PDDebugger::AddSourceHistory(const SourceLocation& location, bool byCurrentView)
{
    const SourceHistory::Added added = m_history.Add(location);
    ++(byCurrentView ? added.entry->shownByCurrent : added.entry->shownByOthers);
    NotifyViews(added.isNew ? note::HistoryAdded : note::HistoryChanged, added.entry.get());
    if (added.dropped)
        NotifyViews(note::HistoryDropped, added.dropped.get());
    return added.entry;
}

void PDDebugger::ClearSourceHistory()
{
    m_history.Clear();
    NotifyViews(note::HistoryCleared);
}

void PDDebugger::AddWatch(const std::wstring& expression, VariableScope scope)
{
    if (!CurrentView(view_code::Watch))
        ShowView(cmd::ShowWatch);
    // The request lives only for this call, so a receiver has to copy what it keeps.
    const WatchRequest request{expression, scope};
    NotifyViews(note::AddWatch, &request);
}

void PDDebugger::SetTitle(const std::wstring& subject)
{
    // m_title holds the title without a suffix. SetTitleSuffix adds to it each time, so a new
    // suffix replaces the last one instead of following it.
    m_title = FormatText(text::DebuggerTitle, subject);
    SetTitleSuffix(L"");
}

void PDDebugger::SetTitleSuffix(const std::wstring& suffix)
{
    // Every step sets the title; the frame's caption is drawn again only when it changes.
    if (const std::wstring title = m_title + suffix; title != WindowText(Sheet()))
        SetWindowTextW(Sheet(), title.c_str());
}

void PDDebugger::SetMicroBarText(const std::wstring& text) const
{
    KZ_MicroBarSetItem(m_context, m_window, 0, text.c_str());
}

void PDDebugger::Report(TextId line) const
{
    // There is no output before Initialize or after Leave, and a line reported then is dropped.
    if (m_output)
        m_output->AddLine(LoadText(line));
}

void PDDebugger::ReportError(TextId message, const wchar_t* argument) const
{
    _KZ_UtilMsgBox(m_context, nullptr, LoadText(text::DebuggerErrorCaption).c_str(), MB_ICONERROR, ThisModule(),
                   message, argument);
}

} // namespace kz
