// The commands of the script view.

#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/sqlpainter/exports.h"
#include "painters/scriptviews/completion/completion_ids.h"
#include "painters/scriptviews/completion/statement_templates.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/view/script_view.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

using RemoteProcedureBrowse = int(tagThis* context, HWND owner);
using SqlPainterCreate = HWND(HWND requester, int kind, int callerKind, void* entry, tagThis* context, void* request,
                              WORD callerId);

// The statement kind of an SQL paste command: the cursor and plain statements in menu order, then the procedures.
int StatementKind(CommandId command)
{
    // The command ids must run on without gaps in the order of the statement kinds:
    // PasteCursorDeclare gives 1000, and a command three ids after it gives 1003.
    if (command >= cmd::PasteCursorDeclare && command < cmd::PasteProcedureDeclare)
        return 1000 + static_cast<int>(command - cmd::PasteCursorDeclare);
    if (command == cmd::PasteProcedureDeclare || command == cmd::PasteProcedureFetch)
        return 1020 + static_cast<int>(command - cmd::PasteProcedureDeclare);
    // Zero stands for no statement kind; PaintSql then opens no sheet and shows a message instead.
    return 0;
}

// An empty result tells DoViewCommand that the command opens no declaration section and has to be
// tried elsewhere.
std::optional<SectionKind> SectionOfCommand(CommandId command)
{
    switch (command) {
    case cmd::GoToGlobalVariables: return SectionKind::GlobalVariables;
    case cmd::GoToSharedVariables: return SectionKind::SharedVariables;
    case cmd::DeclareInstanceVariables:
    case cmd::GoToInstanceVariables: return SectionKind::InstanceVariables;
    case cmd::GoToLocalExternals: return SectionKind::LocalExternalFunctions;
    case cmd::GoToGlobalExternals: return SectionKind::GlobalExternalFunctions;
    case cmd::GoToNamespace: return SectionKind::Namespace;
    default: return std::nullopt;
    }
}

bool PastesSql(CommandId command)
{
    return (command >= cmd::PasteCursorDeclare && command <= cmd::PasteProcedureFetch)
           || command == cmd::PasteRemoteProcedure;
}

} // namespace

// From the context menu and the popup list. The painter's menus and keys arrive as events.
LRESULT CKZWS_ScriptView::OnCommand(CommandId command, HWND control, UINT notification)
{
    // The popup list sees the command first. Whatever else a child control sends ends here, so its
    // notification code is not taken for a command of the view.
    if (!m_created || m_popup.OnCommand(command, control, notification) || control)
        return 0;
    // Has to come before the dispatch, because DoViewCommand turns every command down while
    // m_scriptViewActive is false.
    ActivateUnlessRefreshing();
    if (DoViewCommand(command) || DoEditCommand(command))
        return 0;
    // A failed Commit leaves the pane open, since ClosePane is then not called. The answer is 1
    // when both succeed and 0 otherwise.
    if (command == cmd::CloseViewPane)
        return SUCCEEDED(Commit()) && SUCCEEDED(m_pane->ClosePane());
    return CKZWS_View::OnCommand(command == cmd::ScriptUndo ? cmd::Undo : command, control, notification);
}

// True means that the command is used up, even if it changed nothing. The prototype view is asked
// first and can keep a command from the editor.
bool CKZWS_ScriptView::DoEditCommand(CommandId command)
{
    if (m_prototypeView->DoEditCommand(command))
        return true;
    // Editing commands pass through here so that the history records them. With no object open, or
    // with an ancestor's script on show, the operation is skipped but the command still counts as
    // handled. Copy and SelectAll change no text and go to the editor directly.
    const auto edit = [&](HRESULT (KZ_CALL IQN_Editor::*operation)()) {
        if (IsEditable())
            m_history.Record([&] { (m_editor.Get()->*operation)(); });
    };
    switch (command) {
    case cmd::Cut:
    case cmd::ScriptCut: edit(&IQN_Editor::Cut); break;
    case cmd::Paste:
    case cmd::ScriptPaste: edit(&IQN_Editor::Paste); break;
    case cmd::Delete: edit(&IQN_Editor::Clear); break;
    case cmd::Copy:
    case cmd::ScriptCopy: m_editor->Copy(); break;
    case cmd::SelectAll: m_editor->SelectAll(); break;
    // Returns at once, because the FocusEditor call below would move the focus to the script's
    // text.
    case cmd::AddParameter: m_prototypeView->AddArgument(); return true;
    case cmd::DeleteScript:
        if (CanDeleteScript())
            DeleteScript();
        break;
    default: return false;
    }
    KZ_ToolBarReset(m_context, nullptr);
    FocusEditor();
    return true;
}

// False leaves the command to the caller, which may try it elsewhere, as OnCommand does with
// DoEditCommand. A command that is known but disabled is answered with true, so that nobody else
// carries it out.
bool CKZWS_ScriptView::DoViewCommand(CommandId command)
{
    if (!m_scriptViewActive)
        return false;
    // The view that a Go To command ends in activates itself, and may be another one.
    if (const std::optional<SectionKind> section = SectionOfCommand(command)) {
        if (!IsCommandEnabled(command) || OpenScript(SectionOfObject(*section)))
            return true;
        // Reached when the section did not open. The flag is read again because OpenScript may
        // have changed which view is active: if this one still is, the command ends here,
        // otherwise it is passed on.
        return m_scriptViewActive;
    }
    // Another view in front may have a use for the command.
    if (!m_holdsEditCommands && NeedsViewInFront(command))
        return false;
    // Accelerators come here whatever the menus say: their keys still open the Find and Replace dialogs of an empty
    // script.
    if (IsViewCommand(command) && !IsCommandEnabled(command) && !IsSearchOffered(command)
        && !ScriptMenuState(command).value_or(false))
        return true;
    // The groups are tried in turn until one knows the command. Each must answer false without
    // having done anything, or a later group would act on the command a second time.
    if (!DoEditorCommand(command) && !DoPasteCommand(command) && !DoGoToCommand(command) && !DoPaneCommand(command))
        return false;
    KZ_ToolBarReset(m_context, nullptr);
    return true;
}

bool CKZWS_ScriptView::DoEditorCommand(CommandId command)
{
    switch (command) {
    case cmd::CommentSelection: CommentSelection(true); break;
    case cmd::UncommentSelection: CommentSelection(false); break;
    case cmd::Find: m_editor->ShowFind(); break;
    case cmd::FindNext: m_editor->FindNext(); break;
    // Recorded, unlike Find and FindNext, because replacing changes the text.
    case cmd::Replace: m_history.Record([this] { m_editor->ShowReplace(); }); break;
    case cmd::Compile: CompileOnCommand(); break;
    case cmd::RevertScript: RevertScript(); break;
    case cmd::ExtendAncestorScript: ToggleExtendAncestor(); break;
    case cmd::PrintScript: m_editor->Print(m_document.Caption().c_str()); break;
    case cmd::ScriptHelp:
    case cmd::HelpOnWord: m_editor->HelpOnWord(); break;
    case cmd::ToggleBreakpoint: m_stops->ToggleStop(); break;
    case cmd::EnableBreakpoint: m_stops->ToggleStopEnabled(Window()); break;
    // The options are applied first, so that the search for completions works with them.
    case cmd::ActivateAutoScript:
        m_completion.ApplyOptions();
        m_completion.FindCompletions(AutoCompletion::Trigger::Command);
        break;
    default: return false;
    }
    return true;
}

bool CKZWS_ScriptView::DoPasteCommand(CommandId command)
{
    // A command with a template is settled here and does not reach the list, SQL and file branches
    // below.
    const std::optional<std::wstring> statement =
        command == cmd::PasteNamespace ? LoadText(text::NamespaceTemplate) : TemplateOfCommand(command);
    if (statement)
        m_history.Record([&] { m_editor.PasteTemplate(*statement); });
    else if (PasteLists::HasList(command))
        ShowPasteList(command);
    else if (PastesSql(command))
        PaintSql(command);
    else if (command == cmd::PasteFromFile)
        ImportFromFile();
    else if (command == cmd::PasteSpecial || command == cmd::PasteFunction || command == cmd::PasteSql
             || command == cmd::PasteStatement)
        ShowContextMenu(command);
    else
        return false;
    return true;
}

void CKZWS_ScriptView::PaintSql(CommandId command)
{
    // The chosen stored procedures come back as declarations on the clipboard, pasted at the caret.
    if (command == cmd::PasteRemoteProcedure) {
        auto* browse = FindExport<RemoteProcedureBrowse>(LoadProductLibrary(L"kzsql170.dll"), "PDV_DBRPC_Browse");
        if (!browse) {
            m_host.ShowMessage(MB_ICONINFORMATION, text::SqlPainterMissing);
            return;
        }
        // Whether the script may be changed is checked only after the browser returns. On an
        // ancestor's script the user can still browse, but nothing is pasted.
        if (browse(m_host.Context(), Window()) && IsEditable())
            m_history.Record([&] { m_editor.Get()->Paste(); });
        return;
    }
    const int kind = StatementKind(command);
    auto* create = FindExport<SqlPainterCreate>(LoadProductLibrary(L"kzsql170.dll"), "PDV_Create");
    // A command without a statement kind and a missing export end in the same message, before any
    // sheet is requested.
    if (!kind || !create) {
        m_host.ShowMessage(MB_ICONINFORMATION, text::SqlPainterMissing);
        return;
    }
    HWND requester = m_host.PainterWindow();
    // The painter offers the object's variables and the cursors and procedures that this script declares; a script
    // is no caller kind of its own (it goes back with "Return to script").
    const std::wstring script = m_editor.Text();
    // The request holds only a pointer to the text, so the string is kept in a local that outlives
    // the call to create.
    tagPDVStartRequest request{};
    request.script = script.c_str();
    // The group passed is that of the view's own object, also while an ancestor's script is shown.
    // The sheet is remembered in m_sqlPainter; without one, the requester's parent is restored
    // instead of being linked.
    m_sqlPainter = create(requester, kind, 0, nullptr, m_host.Context(), &request, OwnObject().group);
    if (m_sqlPainter)
        SendMessageW(m_sqlPainter, msg::SheetLinked, AsParam(GetParent(requester)), 0);
    else
        KZ_SheetRestore(m_host.Context(), GetParent(requester));
}

bool CKZWS_ScriptView::DoGoToCommand(CommandId command)
{
    switch (command) {
    case cmd::GoToScriptLine: m_editor->GoToLine(); break;
    case cmd::NextMarker: m_editor.SelectNextPlaceholder(); break;
    case cmd::AncestorScript: ShowAncestorScript(); break;
    case cmd::DescendantScript: ShowDescendantScript(); break;
    case cmd::GoToEvent: DropList(L"Script", L"Events"); break;
    case cmd::GoToFunction: DropList(L"Script", L"Functions"); break;
    case cmd::GoToControl:
    case cmd::OpenControlList: DropList(L"Control"); break;
    case cmd::OpenScriptList: DropList(L"Script"); break;
    case cmd::OpenAncestorList: DropList(L"Ancestor"); break;
    default: return false;
    }
    return true;
}

bool CKZWS_ScriptView::DoPaneCommand(CommandId command)
{
    switch (command) {
    case cmd::TogglePrototypePane: TogglePrototypePane(); break;
    case cmd::FocusPrototypePane:
        // The toggle would hide a pane that is already open, so it is called only for a hidden
        // one, before the focus moves into it.
        if (!m_panes.Prototype().shown)
            TogglePrototypePane();
        m_prototypeView->FocusFirstField();
        break;
    case cmd::ToggleErrorPane:
        // The focus moves to the editor first, so that closing the pane cannot leave it in the
        // hidden error list.
        FocusEditor();
        m_panes.ShowErrorPane(!m_panes.Errors().shown);
        break;
    case cmd::FocusErrorPane:
        m_panes.ShowErrorPane(true);
        m_errorList->FocusList();
        break;
    case cmd::FocusScriptEditor:
    case cmd::ReturnToEditor: FocusEditor(); break;
    default: return false;
    }
    return true;
}

void CKZWS_ScriptView::CommentSelection(bool comment)
{
    const CaretLine caret = m_editor.Caret();
    m_history.Record([&] { m_editor->CommentLines(comment); });
    m_editor->SetCaretPosition(caret.number + 1, static_cast<int>(caret.column) + 1);
}

void CKZWS_ScriptView::ShowPasteList(CommandId command)
{
    const PasteLists::Rows listed = m_pasteLists.RowsFor(command, m_document.Selection());
    std::vector<PopupRow> rows;
    for (const std::wstring& row : listed)
        rows.push_back({row});
    if (!m_holdsEditCommands)
        ActivateAndNotify();
    // The rows and the command are captured by value, so the choice may arrive after this function
    // has returned. The section is looked up only then, and the index refers to the rows as they
    // were listed.
    m_popup.ShowPopupList(rows, [=, this](size_t row) {
        const bool inRoutine = IsRoutine(m_document.Section());
        const std::wstring name = m_pasteLists.NameInRow(command, rows[row].text, inRoutine);
        m_history.RecordInsertion([&] {
            // A function goes in as a call through InsertFunctionCall, which replaces both the
            // plain paste and the search for the first argument below.
            if (PasteLists::ListsFunctions(command))
                return m_editor.InsertFunctionCall(name);
            m_editor->PasteText(name.c_str());
            // An object's name in a script is no call, whose argument would be looked for.
            if (command != cmd::PasteObject || !inRoutine)
                m_editor->SelectFirstArgument();
        });
        Publish(event::Modified);
    });
}

void CKZWS_ScriptView::ImportFromFile()
{
    const SectionKind section = m_document.Section();
    // The section decides the file extension and filter offered. The whole import runs inside
    // Record, so that the text it brings in belongs to the history.
    m_history.Record([&] {
        if (IsExternalFunctions(section))
            m_editor->OpenFile(TRUE, L"kzf", LoadText(text::PrototypesFileFilter).c_str(),
                               LoadText(text::PastePrototypesTitle).c_str());
        else if (IsFunction(section))
            m_editor->OpenFile(TRUE, L"fun", LoadText(text::FunctionFileFilter).c_str(), nullptr);
        else
            m_editor->OpenFile(TRUE, L"scr", LoadText(text::ScriptFileFilter).c_str(), nullptr);
    });
}

void CKZWS_ScriptView::ToggleExtendAncestor()
{
    m_document.SetExtendsAncestor(!m_document.ExtendsAncestor());
    // The setting is kept in the document and not in the editor's text, so the modified mark has
    // to be set by hand. Switching the setting back leaves the mark in place.
    m_editor->SetModified(TRUE);
}

void CKZWS_ScriptView::DropList(const wchar_t* list, const wchar_t* content)
{
    ActivateAndNotify();
    // The content is chosen before the list drops: GoToEvent passes "Events" first and then opens
    // "Script". Without content, the list opens as it stands.
    if (content)
        m_combo->NavigateCommand(content);
    // A list that cannot drop down leaves the focus in the editor, where a closed list gives it back.
    FocusEditor();
    // Has to come last, since a FocusEditor call after it would take the focus from the open list.
    m_combo->NavigateCommand(list);
}

} // namespace kz
