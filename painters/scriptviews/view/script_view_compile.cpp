// How what is typed into the script view reaches the runtime: compiling, deleting and re-creating scripts.

#include "kz/compiler/compiler.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "painters/scriptviews/script_definition.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_text.h"
#include "painters/scriptviews/view/script_view.h"

namespace kz {

// True when nothing that was typed would be lost. Otherwise the view comes forward and shows what is wrong.
bool CKZWS_ScriptView::LeaveScript()
{
    m_leaveRefused = false;
    if (!IsEditable())
        return true;
    m_history.CommitUndoRecord();
    // The script of a deleted control is kept as it is, for the control's undo.
    if (IsDeletedName(ClassNameOf(m_host.Session(), m_document.Object()))) {
        if (m_editor.IsModified() && !m_document.IsUntitled())
            m_document.Store(m_editor.Text());
        return true;
    }

    // Every field, also one whose change alone waits for the rest of the prototype, is committed before the script is
    // left: what the pane shows is what is saved. An event that this commits is compiled with it, and not again.
    m_headerCompile.reset();
    const bool prototypeSound = m_prototypeView->CommitPrototype() || !m_prototypeView->IsModified();
    const std::optional<bool> headerCompile = std::exchange(m_headerCompile, std::nullopt);
    const auto compiles = [&] {
        if (headerCompile)
            return *headerCompile;
        if (m_editor.IsModified())
            return CompileScript(Warnings::Ask);
        StoreUnchangedFunction();
        return true;
    };
    if (m_document.IsUntitled() ? DiscardUntitledScript() : prototypeSound && compiles())
        return true;
    m_newPrototypeShown = m_newPrototypeShown || !prototypeSound;
    UpdatePrototypePane();
    OnLeaveRefused();
    return false;
}

bool CKZWS_ScriptView::DiscardUntitledScript()
{
    if (IsBlankScript(m_editor.Text()) && !m_prototypeView->IsModified())
        return true;
    m_host.Explain(text::PrototypeNeeded);
    if (m_host.Function() || !m_host.Confirm(text::DiscardAndClose))
        return false;
    Show(m_document.Selection());
    return true;
}

bool CKZWS_ScriptView::CompileScript(Warnings warnings)
{
    CreateErrorList();
    const WaitCursor wait;
    const std::wstring body = m_editor.Text();
    const bool hadBody = m_document.Script().HasBody();
    // Emptying an override deletes it; the undo history keeps what it said.
    std::optional<ScriptDefinition> override;
    if (hadBody && m_document.RemovesOverride(body))
        override = ScriptDefinition::Read(m_host.Session(), m_document.Object(), m_document.Index());
    const CommitOutcome outcome = m_document.Commit(body, [&] { return ShowCompileErrors(warnings); });
    if (m_document.Section() == SectionKind::GlobalFunction)
        FollowFunctionClass();
    switch (outcome) {
    case CommitOutcome::Saved: break;
    case CommitOutcome::CompileFailed: return false;
    // The user chose to leave the application object as it is: nothing was stored, and the edit is no longer pending.
    case CommitOutcome::Declined: m_editor->SetModified(FALSE); return true;
    case CommitOutcome::WriteFailed:
        ShowCompileErrors(Warnings::Block);
        m_host.Explain(text::ScriptNotStored);
        return false;
    }
    if (override)
        RecordDeletion(*override);
    m_editor->SetModified(FALSE);
    m_history.SetStoredText(body);

    if (m_document.IsDeclaration()) {
        m_loadedText = body;
        m_host.Publish(event::MembersChanged);
    }
    if (IsExternalFunctions(m_document.Section()) || hadBody != m_document.Script().HasBody())
        m_host.RefreshLists(m_document.Section(), m_document.Object());
    // A script that has just lost its last line extends its ancestor's again.
    if (IsBlankScript(body) && !m_document.ExtendsAncestor()) {
        m_document.SetExtendsAncestor(true);
        m_host.Explain(text::ExtendAncestorRestored);
    }
    return true;
}

// Compiling a function object may have given its class another handle, which everyone who holds it must follow.
void CKZWS_ScriptView::FollowFunctionClass()
{
    RuntimeSession* session = m_host.Session();
    const ClassHandle object = m_document.Object();
    const ClassHandle found = vm_ClassFind(session, object.group, ClassNameOf(session, object).c_str());
    if (!found || found == object)
        return;
    Rebind(found, m_document.Index());
    m_host.Publish(event::FunctionClassChanged, &found);
    m_prototypeView->SetFromSelection(m_document.Selection());
}

// The function painter saves what the runtime holds, which must be the function as the editor shows it under the
// prototype last committed, even when its body was not touched.
void CKZWS_ScriptView::StoreUnchangedFunction()
{
    if (m_host.Function() && IsEditable() && !m_editor.IsModified() && IsFunction(m_document.Section())
        && !m_document.IsUntitled())
        m_document.Store(m_editor.Text());
}

// False when messages remain that the user has not waved through. The messages stay until the compile ends.
bool CKZWS_ScriptView::ShowCompileErrors(Warnings warnings)
{
    const bool ask = warnings == Warnings::Ask;
    BOOL hasMessages = FALSE;
    BOOL ignored = FALSE;
    m_errorList->HasMessagesToShow(ask, &hasMessages);
    // A function's compile replaces whatever the output window listed; an event's only when it leaves no message.
    if (!hasMessages || IsFunction(m_document.Section()))
        KZ_UtilClearAndCloseOutputTabs(m_context, CloseTabs::IfAutoClear);
    if (hasMessages) {
        int line = 0;
        m_pane->ShowPane();
        m_panes.ShowErrorPane(true);
        m_errorList->ShowCompileErrors(ask, &line, &ignored);
    } else {
        m_errorList->ClearList();
    }
    m_panes.ShowErrorPane(hasMessages && !ignored);
    return !hasMessages || ignored;
}

// Compiles the body under the header the script has; what the prototype pane holds uncommitted waits for the pane.
void CKZWS_ScriptView::CompileOnCommand()
{
    if (!m_document.Object() || m_document.IsUntitled())
        m_host.Explain(text::PrototypeNeeded);
    else
        CompileScript(Warnings::Block);
}

void CKZWS_ScriptView::RevertScript()
{
    const std::wstring text = m_editor.Text();
    const TextChange change = TextChange::Between(text, m_loadedText);
    if (!IsEditable() || change.IsEmpty())
        return;
    m_history.Record([&] {
        m_editor.Replace({change.position, change.position + change.removed.size()}, change.inserted);
    });
    m_editor->SetModified(TRUE);
    // The messages were about the text that is gone.
    if (m_errorList)
        m_errorList->ClearList();
    m_panes.ShowErrorPane(false);
}

void CKZWS_ScriptView::DeleteScript()
{
    ScriptDefinition definition = ScriptDefinition::Read(m_host.Session(), m_document.Object(), m_document.Index());
    GiveTypedBody(definition);
    // The undo step follows the deletion, so that a script the runtime keeps leaves none behind.
    if (definition.Remove(m_host))
        RecordDeletion(definition);
    else
        m_host.Explain(text::ScriptNotDeleted);
}

void CKZWS_ScriptView::DeleteShownScript()
{
    if (CanDeleteScript())
        DeleteScript();
}

void CKZWS_ScriptView::RecordDeletion(const ScriptDefinition& definition)
{
    m_host.RecordUndo(
        this, LoadText(definition.isFunction ? text::UndoFunctionDelete : text::UndoEventDelete),
        [=, this] { ApplyPrototypeRecord(definition); }, [=, this] { DeleteAgain(definition); });
}

// Redoing a deletion goes to the script first, as the deletion did.
void CKZWS_ScriptView::DeleteAgain(const ScriptDefinition& definition)
{
    const SectionKind section = definition.isFunction ? m_host.FunctionSection() : SectionKind::Event;
    ScriptSelection script = m_host.Select(section, definition.object, definition.Find(m_host.Session()));
    script.explicitRoutine = true;
    if (script.routine != kNoScript && !m_document.Is(script))
        OpenScript(script);
    definition.Remove(m_host);
}

// So that undoing a deletion also brings back what had not been compiled yet.
void CKZWS_ScriptView::GiveTypedBody(ScriptDefinition& definition)
{
    if (!IsEditable() || m_document.Object() != definition.object
        || m_document.Index() != definition.Find(m_host.Session()))
        return;
    m_history.CommitUndoRecord();
    definition.body = m_editor.Text();
}

void CKZWS_ScriptView::ScriptRemoved(const ScriptSelection& script)
{
    if (m_document.Is(script)) {
        // An inherited script is still there, without its text.
        const ScriptIndex routine = m_document.Script() ? script.routine : kNoScript;
        Show(m_host.Select(m_document.Section(), script.object, routine));
    }
    MembersChanged(AutoCompletion::Change::Methods);
}

// Brings back a script that was deleted or copied. Its body is stored unchecked, and compiled when it is left.
bool CKZWS_ScriptView::ApplyPrototypeRecord(const ScriptDefinition& definition)
{
    const SectionKind section = definition.isFunction ? m_host.FunctionSection() : SectionKind::Event;
    ScriptSelection script = m_host.Select(section, definition.object, definition.Find(m_host.Session()));
    script.explicitRoutine = true;
    if (!OpenScript(script) || !LeaveScript())
        return false;
    if (m_document.IsUntitled() && !m_prototypeView->LoadFromRecord(definition.prototype)) {
        LoadEditor(definition.body);
        return false;
    }
    LoadEditor(definition.body);
    m_document.SetExtendsAncestor(definition.callsAncestor);
    m_document.Store(definition.body);
    m_stops->Reload();
    m_editor->SetModified(TRUE);
    m_history.SetStoredText(std::nullopt);
    m_host.RefreshLists(section, definition.object);
    return true;
}

// The breakpoint service knows the stops by the script's name, which the new header may change.
void CKZWS_ScriptView::PrototypeChanging()
{
    m_stops->WithdrawStops();
}

void CKZWS_ScriptView::ApplyPrototypeChange(const PrototypeChange& change)
{
    Publish(event::PrototypeCommitted, &change);
    const SectionKind section = change.Section();
    const ClassHandle object = section == SectionKind::Event ? m_document.Object() : change.object;
    Rebind(object, change.newIndex);
    MembersChanged(AutoCompletion::Change::Methods);
    // The body has yet to be compiled under the new header. An event is compiled and stored under it at once, with its
    // messages shown. A function, whose header the runtime has compiled already, takes the body as it stands and is
    // compiled when it is left.
    m_editor->Enable(TRUE);
    m_editor->SetModified(TRUE);
    m_history.SetStoredText(std::nullopt);
    if (section == SectionKind::Event && m_editor.IsModified())
        m_headerCompile = CompileScript(Warnings::Ask);
    else if (section == SectionKind::ObjectFunction)
        m_document.Store(m_editor.Text());
}

void CKZWS_ScriptView::PrototypeRefused(ScriptIndex routine)
{
    // The prototype's compile ends once its messages are shown.
    ShowCompileErrors(Warnings::Block);
    cmp_CompileEnd(m_context->compiler);
    if (routine != m_document.Index()) {
        const std::wstring name = ClassNameOf(m_host.Session(), m_document.Object());
        const SectionKind section = m_document.Section();
        ApplyPrototypeChange({routine, m_document.Index(), m_document.Object(), name.c_str(), L"", L"",
                              PrototypeChange::kFunctionMode, m_host.ScriptKindOf(section)});
        m_host.RefreshLists(m_document.Section(), m_document.Object());
    } else {
        m_stops->RetargetStops(m_document.Object(), routine);
    }
}

// The shown script stays in the editor, under another class handle or index.
void CKZWS_ScriptView::Rebind(ClassHandle object, ScriptIndex routine)
{
    m_document.Rebind(object, routine);
    m_stops->RetargetStops(object, routine);
    m_completion.PointAt(object, routine);
    UpdateCaption();
}

// The object has gained or lost controls, variables or scripts.
void CKZWS_ScriptView::MembersChanged(AutoCompletion::Change change)
{
    m_completion.MembersChanged(change);
    m_pasteLists.RefreshPasteAvailability();
    ResetNavigation();
    SyncNavigation();
}

} // namespace kz
