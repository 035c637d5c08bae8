// How the script view answers the requests and follows the news that the painter and its other views publish.

#include "kz/runtime/groups.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_definition.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/view/script_view.h"
#include "painters/surface/group_save.h"
#include "support/collections.h"

#include <algorithm>

namespace kz {
namespace {

// The cast is unchecked. T must be the type that goes with the event code being handled, and data
// must not be null.
template <typename T>
T& As(void* data)
{
    return *static_cast<T*>(data);
}

// Compares without regard to case; a null code counts as empty text.
bool IsCode(const wchar_t* code, std::wstring_view expected)
{
    return EqualsNoCase(OrEmpty(code), expected);
}

constexpr LONG kUnanswered = 0;
constexpr LONG kAnswered = 1;

// A refusal is E_FAIL, a negative value and so distinct from both constants above.
// RefusedUnless(true) gives 0, which raises no objection but claims nothing; RefusedUnless(true,
// kAnswered) gives 1; with false, both give E_FAIL.
LONG RefusedUnless(bool accepted, LONG otherwise = kUnanswered)
{
    return accepted ? otherwise : E_FAIL;
}

} // namespace

HRESULT CKZWS_ScriptView::Notify(EventCode code, void* data, LONG* answer)
{
    // Handling an event can close this view and drop the last outside reference to it. This one
    // keeps the object alive until the function returns.
    const ComPtr<IVS_ViewWindow> keepAlive(this);
    // An answer of 0 still counts as an answer and ends the handling here; just an empty optional
    // lets the event go on to FollowEvent and the base class. Before m_created is set, the base
    // class alone sees events.
    if (const std::optional<LONG> answered = m_created ? AnswerRequest(code, data) : std::nullopt)
        return Answer(answer, *answered);
    if (m_created)
        FollowEvent(code, data);
    return CKZWS_View::Notify(code, data, answer);
}

// The events that one view takes, or refuses, on behalf of all.
std::optional<LONG> CKZWS_ScriptView::AnswerRequest(EventCode code, void* data)
{
    // Requests to start, duplicate or re-create a script go to the view that holds the view
    // commands, unless it shows declarations. This keeps several open script views from each
    // acting on the same request.
    const bool takesScripts = m_holdsViewCommands && !IsDeclareView();
    switch (code) {
    // The bool becomes the answer: true is 1, the same as kAnswered, and false is 0.
    case event::OpenScript: return OnOpenScript(As<ScriptSelection>(data));
    case event::ScriptWanted: return CheckOpenScript(As<ScriptSelection>(data));
    case event::ShowPane:
        if (!takesScripts || !IsCode(As<PaneRequest>(data).viewCode, view_code::Prototype))
            return kUnanswered;
        StartScriptOfListedObject(As<PaneRequest>(data).scriptKind == 0 ? SectionKind::Event
                                                                        : m_host.FunctionSection());
        return kAnswered;
    // A duplicate has been started by 503 already.
    case event::NewScript:
        if (takesScripts && As<NewScriptRequest>(data).isNew)
            StartScriptOfListedObject(As<NewScriptRequest>(data).kind == new_script::Function ? m_host.FunctionSection()
                                                                                              : SectionKind::Event);
        // Also answered when nothing was started, so a duplicate request counts as taken too.
        return takesScripts;
    case event::DuplicateShown:
        if (!takesScripts || !IsCode(static_cast<const wchar_t*>(data), view_code::Prototype))
            return kUnanswered;
        DuplicateScript();
        return kAnswered;
    case event::CreateScript:
        return takesScripts ? RefusedUnless(ApplyPrototypeRecord(ScriptDefinition::FromRecord(
                                                m_host.Session(), As<ScriptDefinitionRecord>(data),
                                                DefinitionTarget(As<ScriptDefinitionRecord>(data)))),
                                            kAnswered)
                            : kUnanswered;
    // Silence means consent: E_FAIL is returned when the script cannot be left, and 0 when it can
    // or when this view does not show it.
    case event::CommitScript: return RefusedUnless(OnCommitScript(As<ScriptCommitRequest>(data)));
    case event::RenameFunction:
        return m_document.Section() == SectionKind::GlobalFunction
                   ? RefusedUnless(m_prototypeView->ApplyRename(As<FunctionRename>(data)), kAnswered)
                   : kUnanswered;
    case event::BeforeSave: return RefusedUnless(OnBeforeSave());
    // The sense is reversed here. An answer of 1 means that the script blocks the layout change,
    // and 0 that it may go ahead.
    case event::BeforeLayoutChange: return !OnBeforeLayoutChange();
    // An assignment, not a comparison: the view becomes the active script view and answers 1.
    case event::ScriptCommandsReleased: return m_scriptViewActive = true;
    case event::CollectOptionPages:
        return m_holdsViewCommands
               && m_optionPages.CreateOptionPage(*m_editor.Get(), As<OptionPageRequest>(data),
                                                 ReadMessageFlags(m_context));
    case event::GetEditorState:
        // The caller's structure is filled in place, and stays untouched when this view is not the
        // active one.
        if (m_scriptViewActive)
            As<EditorState>(data) = DescribeEditor();
        return m_scriptViewActive;
    case event::GetPasteSource:
        // The SQL painter this view opened is the one whose statement it takes.
        if (!m_sqlPainter || !IsWindow(m_sqlPainter))
            return kUnanswered;
        As<HWND>(data) = m_sqlPainter;
        return kAnswered;
    case event::GetCurrentClass:
        if (!m_holdsEditCommands || m_document.Section() != SectionKind::Event || !OwnObject())
            return kUnanswered;
        As<ClassHandle>(data) = OwnObject();
        return kAnswered;
    // Every code not listed above is no request, and Notify passes it on to FollowEvent.
    default: return std::nullopt;
    }
}

void CKZWS_ScriptView::FollowEvent(EventCode code, void* data)
{
    const bool takesInput = m_scriptViewActive && IsEditable();
    switch (code) {
    case event::PasteText:
        // Only the SQL painter that this view opened hands a statement back.
        if (takesInput && m_sqlPainter && IsWindow(m_sqlPainter))
            m_history.Record([&] { m_editor->PasteText(static_cast<const wchar_t*>(data)); });
        break;
    case event::PasteCall:
        if (takesInput)
            m_history.Record([&] { m_editor->PasteAndSelectArgument(); });
        break;
    case event::GotoLine:
        // The pointer value is itself the line number, not an address to read from. Zero therefore
        // means that no line was given.
        if (m_scriptViewActive && data)
            m_editor->SetCaretPosition(static_cast<int>(reinterpret_cast<INT_PTR>(data)), 1);
        break;
    case event::DropNavigationList:
        if (m_scriptViewActive) {
            ActivateAndNotify();
            // The lists are counted from 1 in the order of their commands: DropObjectList opens
            // list 1, and the command after it opens list 2. The commands must stay consecutive
            // for this to hold.
            m_combo->OpenList(static_cast<int>(As<CommandRecord>(data).command - cmd::DropObjectList) + 1);
        }
        break;
    case event::DescribeEntry:
        if (m_holdsEditCommands)
            BuildLocationLink(As<tagLibEntry>(data));
        break;
    // Replaces the body in the definition with the editor's text if this view shows that script in
    // an editable state; otherwise the definition stays as it was.
    case event::GetTypedBody: GiveTypedBody(As<ScriptDefinition>(data)); break;
    case event::ReplaceFunctionText: ReplayFunctionText(As<FunctionTextReplay>(data)); break;
    // Typing not yet recorded is closed off as a step of its own first, so that the menu and the
    // undo see the history as it stands.
    case event::PopupMenuOpening:
    case event::BeforeUndo: m_history.CommitUndoRecord(); break;
    case event::CommitPendingEdits: m_prototypeView->LeaveFocusedField(); break;
    case event::SuppressPrototype: m_prototypeView->SetSuppressChanges(As<bool>(data)); break;
    case event::BreakpointChanged:
        // A change that this view sent itself is not applied a second time.
        if (As<StopChange>(data).sender != Window())
            m_stops->Apply(As<StopChange>(data));
        break;
    case event::ReloadBreakpoints: m_stops->Reload(); break;
    case event::SaveBreakpoints: m_stops->Save(); break;
    case event::SheetActivated: OnSheetActivated(); break;
    case event::EditorOptionChanged: As<EditorOptionChange>(data)(*m_editor.Get()); break;
    case event::ListOrderChanged:
        if (!m_document.IsDeclaration() && !m_host.Function())
            m_combo->OnSortOrderChanged(m_document.Section() == SectionKind::Event, OwnObject());
        break;
    case event::CompletionChanged: m_completion.ApplyOptions(); break;
    case event::SavingFunctionAs: OnSavingFunctionAs(As<bool>(data)); break;
    case event::StoreUnchangedSource: StoreUnchangedFunction(); break;
    // The notice for the prototype view names the same script again.
    case event::ScriptDeleted:
        if (IsRoutine(As<ScriptSelection>(data).kind) && IsCode(As<ScriptSelection>(data).viewCode, view_code::Script))
            ScriptRemoved(As<ScriptSelection>(data));
        break;
    case event::MembersChanged: MembersChanged(AutoCompletion::Change::Variables); break;
    case event::PrototypeCommitted: MembersChanged(AutoCompletion::Change::Methods); break;
    case event::ControlsChanged:
    case event::NonVisualObjectsChanged: OnObjectsChanged(); break;
    case event::AfterSave: OnAfterSave(As<SaveNotification>(data)); break;
    // Ends the state that OnBeforeLayoutChange began; from here on, Commit leaves the script again
    // before it lets the view close.
    case event::AfterLayoutChange: m_layoutChanging = false; break;
    // Another view has swallowed the request, so a flag still set here must not swallow the next
    // one as well.
    case event::ShowRequestSkipped: m_skipNextShowRequest = false; break;
    }
}

// A definition made again by undo goes back to its class; a pasted one to the script that the list has just started,
// a function to the painted object.
ClassHandle CKZWS_ScriptView::DefinitionTarget(const ScriptDefinitionRecord& record) const
{
    // Without a process id the record is taken as one made again by undo, and its own class is the
    // target.
    if (!record.processId)
        return record.object;
    if (record.kind != definition_kind::Event)
        return m_host.MainObject();
    return m_document.Section() == SectionKind::Event && OwnObject() ? OwnObject() : record.object;
}

bool CKZWS_ScriptView::OnOpenScript(const ScriptSelection& request)
{
    // Events and functions go to the view that holds the view commands; declaration sections go to
    // the active script view, which may be a declare view.
    const bool takes = IsRoutine(request.kind) ? m_holdsViewCommands && !IsDeclareView() : m_scriptViewActive;
    if (!takes || !IsCode(request.viewCode, view_code::Script))
        return false;
    // The flag is used up by the first matching request. That request is reported as taken
    // although nothing opens, and the other views are told to clear their flags too.
    if (std::exchange(m_skipNextShowRequest, false)) {
        Publish(event::ShowRequestSkipped);
        return true;
    }
    // The old value comes back when the function ends. The "or" keeps an outer caller's quiet
    // state even when this request is not in place.
    const ScopedValue quietly(m_quiet, m_quiet || request.inPlace);
    OpenScript(request);
    // True means that this view has dealt with the request, not that the script opened; OpenScript
    // may have been refused.
    return true;
}

bool CKZWS_ScriptView::OnCommitScript(const ScriptCommitRequest& request)
{
    const bool isShown = IsEditable() && !m_document.IsDeclaration() && m_document.Object() == request.object
                         && m_document.Index() == request.routine;
    // A view that does not show the script in an editable state has nothing to commit and so does
    // not object.
    if (!isShown)
        return true;
    // LeaveScript does not compile an unmodified body, so a request that insists on it compiles
    // directly. With a modified body, LeaveScript also commits the prototype fields first.
    return request.evenIfUnchanged && !m_editor.IsModified() ? CompileScript(Warnings::Ask) : LeaveScript();
}

// The function is renamed through its prototype, so a view has to show it meanwhile.
void CKZWS_ScriptView::OnSavingFunctionAs(bool begins)
{
    if (!m_holdsViewCommands || IsDeclareView())
        return;
    const ScopedValue quietly(m_quiet, true);
    // If the function is already shown, nothing is opened and nothing is remembered, so the end of
    // the save leaves the view alone.
    if (begins && m_document.Section() != SectionKind::GlobalFunction) {
        // Just a declaration section is remembered. A view that showed another script stays on the
        // function afterwards.
        const std::optional section = m_document.IsDeclaration() ? std::optional(m_document.Section()) : std::nullopt;
        if (OpenScript(m_host.Select(SectionKind::GlobalFunction, kNoClass)))
            m_sectionBeforeSaveAs = section;
    } else if (!begins && m_sectionBeforeSaveAs) {
        // The remembered section is cleared before it is opened, so a second closing notice does
        // not switch the view again.
        OpenScript(SectionOfObject(*std::exchange(m_sectionBeforeSaveAs, std::nullopt)));
    }
}

bool CKZWS_ScriptView::OnBeforeSave()
{
    // Must come before the values below are taken: leaving the script may commit a new prototype,
    // and OnAfterSave has to search for the header as it was saved.
    if (!LeaveScript()) {
        KZ_UtilShowNotSaved(m_context);
        return false;
    }
    // An object with a parent class is remembered by name, since its handle may not survive the
    // save. An empty name stands for the painted object itself.
    const bool nested = OwnObject() && vm_ClassGetParent(m_host.Session(), OwnObject());
    m_savedObjectName = nested ? ClassNameOf(m_host.Session(), OwnObject()) : L"";
    m_savedPrototypeLine = m_document.Script().PrototypeLine();
    return true;
}

// The object may have come back in another group, and its scripts under other indexes.
void CKZWS_ScriptView::OnAfterSave(const SaveNotification& saved)
{
    RuntimeSession* session = m_host.Session();
    // Global sections do not belong to the saved object, so their handles and indexes are left as
    // they are.
    if (m_document.Object() && !IsGlobalSection(m_document.Section())) {
        const ClassHandle main = saved.classHandle;
        const ClassHandle object =
            m_savedObjectName.empty() ? main : vm_ClassFind(session, main.group, m_savedObjectName.c_str());
        // The name is the text before the first space: a line "clicked ( long row )" gives
        // "clicked". Without a space, find returns npos and the whole line is used.
        const std::wstring name = m_savedPrototypeLine.substr(0, m_savedPrototypeLine.find(L' '));
        // An ancestor view keeps its shown script and changes just the descendant that it started
        // from. The exchange returns the old handle, which is then looked up in the trail and
        // replaced by the new one.
        if (IsAncestorView())
            std::ranges::replace(m_ancestorTrail, std::exchange(m_descendant, object), object);
        else if (m_host.Function())
            Rebind(object, Resolve(m_document.Selection()).routine);
        else if (m_document.Section() == SectionKind::Event)
            Rebind(object, vm_ScriptFindByName(session, object, name.c_str()));
        else
            Rebind(object, FindFunctionByLine(session, object, m_savedPrototypeLine));
        // Done after Rebind, so that the prototype pane is filled from the new handle and index.
        if (!IsAncestorView() && !m_document.IsDeclaration())
            m_prototypeView->SetFromSelection(m_document.Selection());
    }
    MembersChanged();
}

bool CKZWS_ScriptView::OnBeforeLayoutChange()
{
    // The flag lets Commit close the view during the change without asking again, as the script
    // has been left here already. It stays false when leaving fails.
    m_layoutChanging = LeaveScript();
    if (!m_layoutChanging)
        m_host.Explain(text::ScriptBlocksLayoutChange);
    return m_layoutChanging;
}

void CKZWS_ScriptView::OnObjectsChanged()
{
    MembersChanged();
    const std::wstring name = ClassNameOf(m_host.Session(), OwnObject());
    // A handle can outlive its control. An empty name or the name of a deleted control shows that
    // the object is gone.
    if (OwnObject() && (name.empty() || IsDeletedName(name))) {
        // For a deleted control this stores a modified body without compiling it. The result is
        // not looked at, because the view has to move on to another script in any case.
        LeaveScript();
        ShowFirstScript();
    } else {
        UpdateCaption();
    }
}

// Every painter shows the application's sections, and another may have changed them.
void CKZWS_ScriptView::OnSheetActivated()
{
    m_completion.MembersChanged();
    PrepareCompletionSoon();
    m_pasteLists.RefreshPasteAvailability();
    // Typed text that is not yet saved is never replaced, and text equal to what was loaded is not
    // loaded again.
    if (IsGlobalSection(m_document.Section()) && !m_editor.IsModified() && m_document.StoredBody() != m_loadedText)
        LoadEditor(m_document.StoredBody());
}

void CKZWS_ScriptView::BuildLocationLink(tagLibEntry& entry) const
{
    const Routine script = m_document.Script();
    wchar_t* address = nullptr;
    // A script without a prototype, or an entry that has no URL, leaves the entry as it came.
    if (!script || FAILED(KZ_EntryToURL(m_context, &entry, &address)))
        return;
    std::optional<UrlKeys> keys = ParseUrl(HeapBlock<wchar_t>(address).get());
    if (!keys)
        return;
    (*keys)[L"line"] = std::to_wstring(m_editor.Caret().number + 1);
    // The line number set above is the caret's zero-based number plus one, so the first line is
    // written as 1. A function is identified by its whole prototype line, an event by its name
    // alone.
    if (!script.IsEvent()) {
        (*keys)[L"function"] = script.PrototypeLine();
    } else {
        (*keys)[L"event"] = script.Info().name;
        // The control is named just when the event belongs to something other than the painted
        // object; a link without this key means the object itself.
        if (OwnObject() != m_host.MainObject())
            (*keys)[L"control"] = ClassNameOf(m_host.Session(), OwnObject());
    }
    KZ_URLToEntry(m_context, FormatUrl(*keys).c_str(), &entry);
}

EditorState CKZWS_ScriptView::DescribeEditor() const
{
    // The values are matched by position, so their order must follow EditorState. Neighbouring
    // ones of the same type could be swapped without the compiler noticing.
    return {m_editor.IsModified(), m_editor.HasSearchText(), m_editor.IsFindActive(),
            m_editor.CanUndo(),    m_editor.HasSelection(),  m_editor.Length()};
}

// While the function painter defers its refresh (the panes change, or its options are shown), it takes the function's
// text from the view that closes and gives it to the one that shows the function next.
bool CKZWS_ScriptView::HandFunctionTextOver()
{
    const FunctionDocument* function = m_host.Function();
    if (!function || IsDeclareView())
        return false;
    std::wstring text;
    if (!m_document.IsDeclaration())
        text = m_editor.Text();
    else if (function->functionClass && function->script != kNoScript)
        text = ScriptDocument(m_host).Open(SectionKind::GlobalFunction, function->functionClass, function->script);
    else
        return false;
    // The handover points into the local string, so a receiver has to copy the text before the
    // notification returns.
    FunctionTextHandover handover{.text = text.c_str()};
    Publish(event::FunctionTextLeft, &handover);
    // False when no receiver took the text; Commit then goes on to its usual checks.
    return handover.taken;
}

void CKZWS_ScriptView::ReplayFunctionText(const FunctionTextReplay& replay)
{
    const FunctionDocument* function = m_host.Function();
    if (!function || IsDeclareView() || m_document.Section() != SectionKind::GlobalFunction || !IsEditable()
        || m_document.Object() != replay.object || m_document.Index() != replay.routine)
        return;
    const std::wstring text = OrEmpty(replay.text);
    // Equal text is not set again, as that would add an undo step that changes nothing.
    if (text != m_editor.Text())
        m_history.Record([&] { m_editor->SetText(text.c_str()); });
}

HRESULT CKZWS_ScriptView::Commit()
{
    ShowReady(m_context);
    // Has to come before the checks below: once the text is handed over, nothing can be lost, and
    // the view closes without compiling or asking.
    if (HandFunctionTextOver())
        return S_OK;
    if (m_layoutChanging)
        return S_OK;
    if (!CloseSqlPainter())
        return E_FAIL;
    // Asks the other views whether one of them shows the script. The last script view of a
    // function painter may not be closed.
    if (m_host.Function() && !IsDeclareView() && !Publish(event::IsViewPresent, view_code::Script)) {
        m_host.Explain(text::CannotCloseFunctionScript);
        return E_FAIL;
    }
    // For a script without a prototype, leaving it has asked the question already.
    const bool mayClose =
        LeaveScript() || ((!m_document.IsUntitled() || m_host.Function()) && m_host.Confirm(text::DiscardAndClose));
    // In a function painter, DiscardUntitledScript refuses without asking, which is why the
    // question is put here for that case. Declining it returns E_FAIL.
    return mayClose ? S_OK : E_FAIL;
}

} // namespace kz
