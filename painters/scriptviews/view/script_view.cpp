// The script view's window, the services that it hosts, and the state that it keeps in the painter's layout.

#include "painters/scriptviews/view/script_view.h"

#include "kz/shell/messages.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_views.h"
#include "painters/scriptviews/view/view_state.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

// Differs from the script view only in the view code that it hands to the base.
class DeclareView : public CKZWS_ScriptView {
public:
    DeclareView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : CKZWS_ScriptView(services, pane, view_code::Variables)
    {
    }
};

// The end of the profile key that can hide a painter's drop-down lists, and the value that shows them.
struct ListSetting {
    const wchar_t* kindWord;
    const wchar_t* shown;
};

// A kind without a case of its own uses the Win setting.
ListSetting ListSettingOf(ScriptKind kind)
{
    switch (kind) {
    case ScriptKind::GlobalFunction: return {L"GFun", L"AG"};
    case ScriptKind::Application: return {L"App", L"EWGI"};
    case ScriptKind::Menu: return {L"Menu", L"EAOGI"};
    default: return {L"Win", L"EAOGI"};
    }
}

} // namespace

HRESULT CreateScriptView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return CreateViewOf<CKZWS_ScriptView>(services, pane, parent, view);
}

HRESULT CreateDeclareView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return CreateViewOf<DeclareView>(services, pane, parent, view);
}

// The parts hold references to one another. The history takes the object that m_stops points to,
// so the class has to declare m_stops before m_history: members are initialised in declaration
// order.
CKZWS_ScriptView::CKZWS_ScriptView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code)
    : ComExtension(services, pane, code),
      m_host(services),
      m_document(m_host),
      m_stops(MakeCom<StopMarkers>(m_context, m_editor)),
      m_history(m_host, this, m_document, m_editor, *m_stops.Get()),
      m_popup(services, m_editor),
      m_pasteLists(m_host),
      m_completion(m_host, m_editor, m_history, m_popup)
{
}

namespace {
constexpr wchar_t kScriptViewClass[] = L"CKZWS_ScriptView";
// The number of live ScriptViewClass objects. It is a plain int without a lock, so they are to be
// made and destroyed on one thread.
int g_scriptViews = 0;
} // namespace

ScriptViewClass::ScriptViewClass()
{
    // The first object registers the window class for the rest. CS_DBLCLKS makes the second click
    // of a quick pair arrive as WM_LBUTTONDBLCLK, which the panes treat as a button press.
    if (g_scriptViews++ == 0)
        KZWnd::RegisterClass(kScriptViewClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ThisModule(), nullptr, nullptr,
                             COLOR_BTNFACE);
}

ScriptViewClass::~ScriptViewClass()
{
    // Windows refuses to unregister a class that still has a window, so the last window has to be
    // gone by now.
    if (--g_scriptViews == 0)
        UnregisterClassW(kScriptViewClass, ThisModule());
}

HRESULT CKZWS_ScriptView::Create(HWND parent)
{
    return CKZWS_View::Create(parent);
}

LRESULT CKZWS_ScriptView::OnCreate()
{
    // Returning -1 makes the creation of the window fail. As m_created is still false, OnDestroy
    // then skips its own cleanup.
    if (!CreateServices())
        return -1;
    CKZWS_View::OnCreate();
    Activate();
    // From here on WindowProc handles messages itself, and OnDestroy has something to undo. It is
    // set before the first script is shown because ActivateUnlessRefreshing does nothing without
    // it.
    m_created = true;
    ShowFirstScript();
    // A script view that is there already keeps the script commands.
    if (IsDeclareView() && Publish(event::ScriptCommandsReleased))
        m_scriptViewActive = false;
    return 0;
}

// The order follows what the parts need: the lists and the error list are given the editor, and
// the panes need the windows of the parts that they arrange. Callbacks are connected only after
// these exist.
bool CKZWS_ScriptView::CreateServices()
{
    const ScriptKind kind = m_host.ScriptKindOf(SectionKind::Event);
    const FunctionDocument* function = m_host.Function();
    if (!m_editor.Create(m_context, Window(), function))
        return false;
    const ListSetting lists = ListSettingOf(kind);
    CreateQNComboService(m_context, !function, function != nullptr, kind == ScriptKind::Menu, lists.kindWord,
                         lists.shown, Window(), m_host.MainObject(), function ? function->script : kNoScript,
                         kind == ScriptKind::Application, FALSE, function != nullptr, m_editor.Get(), &m_combo);
    // Success is judged by the pointer that the call fills in.
    if (!m_combo)
        return false;
    m_prototypeView = MakeCom<CKZWS_PrototypeView>(m_host, static_cast<PrototypeOwner&>(*this), Window());
    m_panes.Attach(
        {Window(), m_combo.Get(), m_prototypeView->Window(), m_editor.Get(), [this] { TogglePrototypePane(); }});
    CreateErrorList();

    m_editor->SetCallback(this);
    m_combo->SetNavigationCallback(this);
    m_popup.SetOwner(Window());
    m_completion.ApplyOptions();
    SetDropTarget(true);
    if (!IsDeclareView())
        m_stops->Subscribe();
    return true;
}

// The list is told at its making which kinds of message to show, so a change of those needs a new one.
void CKZWS_ScriptView::CreateErrorList()
{
    // Static, so the text is loaded once and its pointer stays valid however long the list holds
    // on to it.
    static const std::wstring caption = LoadText(text::ScriptCaption);
    const BYTE flags = ReadMessageFlags(m_context);
    if (m_errorList && flags == m_messageFlags)
        return;
    // Hides the old list while the panes still point to it, which also gives its area back to the
    // editor.
    if (m_errorList)
        m_panes.ShowErrorPane(false);
    m_messageFlags = flags;
    CreateQNErrorService(m_context, m_editor.Get(), flags, Window(), caption.c_str(), &m_errorList);
    // The panes keep a plain pointer, so they must be told of the new list.
    m_panes.SetErrorList(m_errorList.Get());
}

void CKZWS_ScriptView::ResetNavigation()
{
    const FunctionDocument* function = m_host.Function();
    const ListSetting lists = ListSettingOf(ScriptKind::GlobalFunction);
    // The function painter has just one object, so its lists are reset to that function's class
    // and index; elsewhere the objects are loaded again and then their events.
    if (function) {
        m_combo->ResetSettings(FALSE, TRUE, FALSE, lists.kindWord, lists.shown, function->functionClass,
                               function->script, FALSE, FALSE, TRUE);
    } else {
        m_combo->ReloadObjects(m_host.MainObject());
        m_combo->ReloadEvents();
    }
}

// No two views show the same script; the later one takes another section, or stays empty.
void CKZWS_ScriptView::ShowFirstScript()
{
    std::vector<ScriptSelection> choices;
    if (!IsDeclareView())
        choices = {
            Resolve(m_host.Select(m_host.Function() ? SectionKind::GlobalFunction : SectionKind::Event, kNoClass))};
    else if (m_host.Function())
        choices = {SectionOfObject(SectionKind::GlobalVariables),
                   SectionOfObject(SectionKind::GlobalExternalFunctions)};
    else
        choices = {SectionOfObject(SectionKind::InstanceVariables), SectionOfObject(SectionKind::SharedVariables)};

    // Takes the first choice that has an object and that no other view claims. If instance
    // variables are already shown elsewhere, a declaration view opens on shared variables; if both
    // are taken, it stays empty.
    for (ScriptSelection& script : choices) {
        script.routineUnknown = true;
        if (script.object && !Publish(event::ScriptWanted, &script))
            return Show(script);
    }
    ShowNoScript();
}

void CKZWS_ScriptView::OnDestroy()
{
    // The exchange lets the cleanup run once, and only for a view that was fully created.
    if (std::exchange(m_created, false)) {
        // The commands are given up only if this view holds them, so another view does not lose
        // them.
        if (std::exchange(m_scriptViewActive, false))
            Publish(event::ScriptCommandsReleased);
        m_popup.Close();
        m_stops->Unsubscribe();
        m_prototypeView->SetSuppressChanges(true);
        m_panes.Detach();
        SetDropTarget(false);
        m_editor->CloseFindDialogs();
        // Cleared before the base class goes on with the destruction, so that editor and lists no
        // longer call into a view that is being taken down.
        m_editor->SetCallback(nullptr);
        m_combo->SetNavigationCallback(nullptr);
    }
    CKZWS_View::OnDestroy();
}

void CKZWS_ScriptView::SetDropTarget(bool registered)
{
    // Either service may be absent; the editor is registered with those that are found, and
    // revoked in the same way.
    for (const GUID& id : {IID_IDragDropService, kShellDragDropService}) {
        if (const auto site = FindService<IDragDropService>(m_services.Get(), id))
            registered ? m_editor->RegisterDropTarget(site.Get()) : m_editor->RevokeDropTarget(site.Get());
    }
}

LRESULT CKZWS_ScriptView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until OnCreate has finished, and again once OnDestroy has begun, the parts may not be there,
    // so the base class handles everything.
    if (!m_created)
        return CKZWS_View::WindowProc(message, wParam, lParam);
    // The panes come first: messages that they answer, such as WM_SIZE and WM_PAINT, never reach
    // the switch below. Releasing the button over them also activates the view.
    if (const std::optional<LRESULT> result = m_panes.OnMessage(message, wParam, lParam)) {
        if (message == WM_LBUTTONUP)
            ActivateUnlessRefreshing();
        return *result;
    }
    switch (message) {
    case WM_SETFOCUS:
        ActivateUnlessRefreshing();
        if (m_errorList)
            m_errorList->ActivateList(TRUE);
        // A new routine needs its prototype first, so the focus goes there if the pane is shown.
        if (m_document.IsUntitled() && m_panes.Prototype().shown)
            m_prototypeView->FocusFirstField();
        else
            FocusEditor();
        return 0;
    case WM_NCACTIVATE:
        // The error list's caption shows whether the view is the active one.
        if (m_errorList)
            m_errorList->ActivateList(static_cast<BOOL>(wParam));
        return CKZWS_View::WindowProc(message, wParam, lParam);
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return !QueryClose();
    case WM_INITMENU: InitMenuStates(FromParam<HMENU__>(wParam)); return 0;
    case msg::ToolbarCommands: return DescribeCommands(wParam, lParam);
    case msg::DatabaseChanged:
        if (m_document.Object())
            UpdateCaption();
        return 0;
    case msg::SheetDeactivated: m_editor->CloseFindDialogs(); return 0;
    case msg::MicroBarLayout: m_editor->SetMicroBarWidth(Window(), static_cast<int>(wParam)); return 0;
    case msg::IsVisualPainterOpen: return 1;
    case msg::PasteCall: m_editor->PasteAndSelectArgument(); return 0;
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code != kDropScriptListNotice)
            return CKZWS_View::WindowProc(message, wParam, lParam);
        DoViewCommand(cmd::OpenScriptList);
        return 0;
    case WM_MEASUREITEM: m_popup.MeasureItem(*FromParam<MEASUREITEMSTRUCT>(lParam)); return 0;
    case WM_DRAWITEM: m_popup.DrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case kCheckPopupFocus:
        // The completion list leaves the focus in the editor, which is a child window, so a list
        // stays open while the focus is anywhere inside this view.
        if (!m_popup.HasFocus() && !IsChild(Window(), GetFocus()))
            m_popup.Close();
        return 0;
    case WM_TIMER:
        if (wParam != kPrepareCompletionTimer)
            return CKZWS_View::WindowProc(message, wParam, lParam);
        // A Windows timer repeats until it is killed; this makes it run once for each request.
        KillTimer(Window(), kPrepareCompletionTimer);
        if (IsEditable())
            m_completion.Prepare(m_editor.Text());
        return 0;
    case kCompileDeclarations:
        // LeaveScript is tried only for a declaration section, and the view is activated again
        // only when it fails.
        if (m_document.IsDeclaration() && !LeaveScript())
            ActivateAndNotify();
        return 0;
    default: return CKZWS_View::WindowProc(message, wParam, lParam);
    }
}

void CKZWS_ScriptView::PrepareCompletionSoon() const
{
    // Setting a timer under the same id starts its delay anew, so a burst of calls leads to one
    // preparation after the last of them.
    SetTimer(Window(), kPrepareCompletionTimer, kPrepareCompletionDelayMs, nullptr);
}

bool CKZWS_ScriptView::QueryClose()
{
    // The statement that the SQL painter may still hand back lands in this editor, so the painter goes first.
    if (!CloseSqlPainter())
        return false;
    if (!m_editor.IsModified())
        return true;
    const int choice = m_host.ShowMessage(MB_YESNOCANCEL | MB_ICONQUESTION, text::AskSaveScript);
    // No puts the stored text back into the editor, so the rejected edit is gone if the view stays
    // open after all.
    if (choice == IDNO)
        LoadEditor(m_document.StoredBody());
    // Yes allows closing only if LeaveScript succeeds; Cancel gives false, as does closing the
    // message box without a choice.
    return choice == IDNO || (choice == IDYES && LeaveScript());
}

bool CKZWS_ScriptView::CloseSqlPainter()
{
    // The handle may outlast its window, so it is checked before use.
    if (!m_sqlPainter || !IsWindow(m_sqlPainter))
        return true;
    SendMessageW(m_sqlPainter, WM_CLOSE, 0, 0);
    // SendMessageW returns after the painter has dealt with the request, so a window that still
    // exists has refused to close.
    return !IsWindow(m_sqlPainter);
}

HRESULT CKZWS_ScriptView::GetViewState(IKZ_String** state)
{
    KZStringPtr listWidths;
    // Preset, so the state has a usable choice even if the call does not fill it in.
    int listChoice = navigation::kObjectEntry;
    m_combo->GetLayout(listWidths.Out());
    m_combo->GetSelectionKind(&listChoice);
    // Saves m_prototypeWanted instead of what the pane shows now, because the pane is hidden for a
    // declaration section whatever the user wants.
    const ScriptViewState current{listWidths.ToString(),
                                  m_panes.Prototype().percent,
                                  m_panes.Errors().percent,
                                  m_prototypeWanted,
                                  listChoice,
                                  m_prototypeView->AreLabelsShown()};
    return ReturnText(current.Format(), state);
}

HRESULT CKZWS_ScriptView::SetViewState(IKZ_String* text)
{
    const std::optional<ScriptViewState> state = ScriptViewState::Parse(TextOf(text));
    // Text that cannot be parsed leaves the current layout as it is and is not reported as an
    // error.
    if (!state)
        return S_OK;
    m_combo->SetLayout(state->listWidths.c_str());
    m_panes.SetShares(state->prototypePercent, state->errorPercent);
    m_prototypeWanted = state->prototypeShown;
    m_prototypeView->SetLabelsShown(state->labelsShown);

    // The function painter opens on its function, or on the global declarations when they were chosen last.
    const int choice = state->listChoice.value_or(navigation::kObjectEntry);
    if (m_host.Function()) {
        m_skipNextShowRequest = false;
        m_restoreGlobalDeclarations = choice != navigation::kObjectEntry && !IsDeclareView();
    } else if (state->listChoice && !IsDeclareView()) {
        // While m_quiet is set, ActivateUnlessRefreshing does nothing, so selecting the entry
        // cannot make this the active view. The old value comes back at the end of the block.
        const ScopedValue restoring(m_quiet, true);
        m_combo->SelectEntry(choice);
        // The painter's first request for a script would undo the restored lists; a menu's script follows its item.
        m_skipNextShowRequest = m_host.ScriptKindOf(SectionKind::Event) != ScriptKind::Menu;
    }
    // Run last, since it applies the m_prototypeWanted that was read above to the script now
    // shown.
    UpdatePrototypePane();
    return S_OK;
}

void CKZWS_ScriptView::ActivateUnlessRefreshing()
{
    if (m_created && !m_quiet)
        Activate();
}

void CKZWS_ScriptView::FocusEditor()
{
    // An empty or hidden view leaves the focus where it is.
    if (m_document.Object() && IsWindowVisible(Window()))
        m_editor->SetFocus();
}

void CKZWS_ScriptView::UpdatePrototypePane()
{
    // Only a routine has a prototype. m_newPrototypeShown can open the pane for the moment without
    // changing the lasting wish in m_prototypeWanted.
    const bool hasPrototype = m_document.Object() && !m_document.IsDeclaration();
    m_panes.ShowPrototypePane(hasPrototype && (m_prototypeWanted || m_newPrototypeShown));
}

void CKZWS_ScriptView::TogglePrototypePane()
{
    // Moves the focus out of the prototype pane before that may be hidden.
    FocusEditor();
    // Goes by what is visible and not by the earlier wish: if the pane is open only because of
    // m_newPrototypeShown, with m_prototypeWanted false, one click has to close it, and !true
    // gives false.
    m_prototypeWanted = !m_panes.Prototype().shown;
    m_newPrototypeShown = false;
    m_panes.ShowPrototypePane(m_prototypeWanted);
}

void CKZWS_ScriptView::UpdateCaption(bool ancestorSuffix)
{
    // The suffix appears in an ancestor view or when the caller asks for it, and only in the
    // caption; the tab text stays short.
    const std::wstring suffix = IsAncestorView() || ancestorSuffix ? LoadText(text::AncestorScriptSuffix) : L"";
    m_pane->SetCaption((m_document.Caption() + suffix).c_str());
    m_pane->SetTabText(m_document.TabText().c_str());
}

} // namespace kz
