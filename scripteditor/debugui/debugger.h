#pragma once

#include "kz/devservices/view.h"
#include "kz/runtime/debug.h"
#include "kz/shell/context.h"
#include "scripteditor/debugui/debug_output.h"
#include "scripteditor/debugui/live_stops.h"
#include "scripteditor/debugui/notifications.h"
#include "scripteditor/debugui/underlying_debugger.h"
#include "scripteditor/editor/find_dialog.h"
#include "support/collections.h"
#include "support/winbase/window.h"

#include <optional>

namespace kz {

class PDSourceView;
class PDView;

// The argument is null, a DebugLaunchRecord or a RemoteDebugArgument. Answers the sheet, or null after saying why not.
HWND QN_CreateDebugger(void* argument);

// The debugger's sheet. The application runs on this thread, inside Start; at a stop the engine calls OnBreak, which
// runs a message loop until the user says how to go on. The sheet does not close while any of that is on the stack.
// What note::AddWatch carries.
struct WatchRequest {
    std::wstring expression;
    VariableScope scope = VariableScope::Any;
};

class PDDebugger final : public KZWnd, private IKZ_Debugger, private FindTarget {
public:
    PDDebugger(tagThis* context, void* argument);
    ~PDDebugger() override;

    // Once it has answered a sheet, the object belongs to its window.
    HWND Open();

    tagThis* GetContext() const { return m_context; }
    CKZ_UnderlyingDebugger& GetUnderlyingDebugger() const { return *m_engine; }
    IKZX_DebugSession* Session() const { return m_engine->GetSession(); }
    bool IsSessionRunning() const { return Session() && m_running; }
    // The application is stopped, and the engine's frames and variables may be used.
    bool IsWaiting() const { return m_waiting && m_running; }
    bool HasLaunchRecord() const { return m_launch != nullptr; }
    // While set, the views' trees make every item they fill anew instead of taking over a matching one.
    void SetBulkFill(bool bulk) { m_bulkFill = bulk; }
    bool IsBulkFill() const { return m_bulkFill; }
    bool HasRemoteRecord() const { return m_remote != nullptr; }
    // Of the frame that the views show.
    int GetFrameIndex() const { return m_frameIndex; }
    const SourceLocation& GetCurrentLocation() const { return m_location; }
    void ShowFrame(int index);
    // The application's frames at the stop, the executing one first; none while it runs.
    std::vector<IKZX_StackFrame*> Frames() const { return ListItems<IKZX_StackFrame>(m_frames); }
    IKZX_StackFrame* FrameAt(int index) const;

    LiveStops& Stops() const { return *m_stops.Get(); }
    const SourceHistory& History() const { return m_history; }
    // A new visit, or another to the newest entry's script, counted as shown by the current source view or another.
    HistoryEntry AddSourceHistory(const SourceLocation& location, bool byCurrentView);
    void SourceHistoryChanged(const HistoryEntry& entry) const { NotifyViews(note::HistoryChanged, entry.get()); }
    void ClearSourceHistory();
    static const DebuggerImages& Images();
    ISelectionService& Events() const { return *m_events.Get(); }
    IDragDropService& DragDrop() const { return *m_dragDrop.Get(); }
    void NotifyViews(EventCode code, const void* data = nullptr) const { Publish(Events(), nullptr, code, data); }
    // The answer of the first view that answers.
    LONG AskViews(EventCode code) const { return Publish(Events(), nullptr, code); }

    // The views, the one used last first. The first of a kind is that kind's current view.
    const std::vector<PDView*>& Views() const { return m_views; }
    // Current of its kind, and the active view.
    void MakeCurrent(PDView& view);
    // The view activated last, of any kind; a view may be active without being the current one of its kind.
    PDView* ActiveView() const { return m_active; }
    void SetActiveView(PDView& view) { m_active = &view; }
    // The active role goes to the view used before when its view goes.
    void RemoveView(PDView& view);
    LONG NewViewId() { return ++m_lastViewId; }
    // Null for an id of no view of the sheet.
    PDView* ViewById(LONG id) const;
    PDView* CurrentView(std::wstring_view code) const;
    PDSourceView* CurrentSourceView() const;
    // The source view whose caret the stepping commands take: the first one made, until it goes.
    PDSourceView* LastUsedSourceView() const;
    LONG LastUsedSourceId() const { return m_lastUsedSource; }
    void SetLastUsedSourceId(LONG id) { m_lastUsedSource = id; }
    // These open the view they need.
    void ShowScript(const ScriptToShow& script);
    void AddWatch(const std::wstring& expression, VariableScope scope = VariableScope::Any);

    void RunCommand(CommandId command);
    bool IsEnabled(CommandId command) const;
    void RefreshMenus() const;
    void SetTitle(const std::wstring& subject);
    void SetTitleSuffix(const std::wstring& suffix);
    void SetMicroBarText(const std::wstring& text) const;
    void Report(TextId line) const;
    void ReportError(TextId message, const wchar_t* argument = L"") const;

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND Sheet() const { return GetParent(m_window); }
    void Initialize();
    void ApplyLayout();
    void ShowOpenEvent();
    void LockOtherSheets(bool lock) const;
    bool RefuseClose();
    LRESULT OnClose();
    void Leave();

    // debugger_commands.cpp
    void UpdateMenu(HMENU menu) const;
    void ShowView(CommandId command);
    void RunToCursor();
    void SetNextStatement();
    void ShowOptions();
    EditControl Control() const override;
    void OnFindDialogClosed() override;
    bool IsDebugger() const override { return true; }

    // debugger_cycle.cpp
    bool IsAttach() const { return m_launch && m_launch->kind == LaunchKind::Process && m_launch->attach; }
    bool MakeSession();
    void EndSession(bool makeAnother);
    void PostEndSession();
    void Start();
    void StartSession();
    void AttachToProcess();
    void Stop();
    void OnRunStarting();
    void OnRunEnded();
    Resume WaitForUser(IKZX_BreakBase& reason);
    void ComeForward() const;
    void RestoreWindows() const;
    void PumpUntilResumed();
    // Whether the application goes on by itself: a continue, or a step that leaves the script.
    bool HandsOver(Resume resume, int line) const;
    void StepAside(Resume resume) const;
    void UpdateLocation();
    void FetchFrames();
    void DropFrames();

    int KZ_CALL OnBreak(IKZX_BreakBase* reason) override;
    int KZ_CALL OnRun(RunEnd) override { return 0; }
    int KZ_CALL OnModuleEvent(const wchar_t* module) override;
    int KZ_CALL OnDebuggeeExited() override;
    int KZ_CALL OnStopsChanged(int change, IKZX_Breakpoint* breakpoint) override;

    tagThis* m_context;
    SharedBlock<DebugLaunchRecord> m_launch;
    SharedBlock<RemoteDebugRecord> m_remote;
    std::unique_ptr<CKZ_UnderlyingDebugger> m_engine;

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ISelectionService> m_events;
    ComPtr<IDragDropService> m_dragDrop;
    ComPtr<IViewService> m_viewService;
    ComPtr<LiveStops> m_stops;
    std::optional<DebugOutput> m_output;
    std::vector<PDView*> m_views;
    PDView* m_active = nullptr;
    LONG m_lastViewId = 0;
    LONG m_lastUsedSource = 0;
    SourceHistory m_history{m_context->heap};
    ItemList* m_frames = shr_ListCreate(m_context->heap, 0);
    SearchTexts m_searchTexts;
    PEFindDialog m_findDialog{m_context, *this, FindMode::Find, m_searchTexts};
    std::wstring m_title;

    bool m_running = false;
    bool m_bulkFill = false;
    bool m_starting = false;
    bool m_waiting = false;
    bool m_userStopped = false;
    bool m_quitPending = false;
    bool m_closeWhenEnded = false;
    bool m_workspaceClosing = false;
    std::optional<Resume> m_resume;
    int m_frameIndex = 0;
    SourceLocation m_location;
    HWND m_returnTo = nullptr;
};

// A session has ended and is to be closed, or closed and made again. Other sheets are sent the second number too, with
// another meaning, so lParam names the debugger that posted it.
namespace msg {
constexpr UINT CloseDebugSession = 1115;
constexpr UINT RemakeDebugSession = 1116;
} // namespace msg

} // namespace kz
