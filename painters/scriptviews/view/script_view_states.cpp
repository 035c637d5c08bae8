// Which of the script view's commands are enabled and checked, for the painter's menus and for the context menu.

#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"
#include "painters/framework/menu_items.h"
#include "painters/scriptviews/completion/statement_templates.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_text.h"
#include "painters/scriptviews/view/script_view.h"
#include "support/text.h"

#include <algorithm>
#include <array>

namespace kz {
namespace {

using States = KZWS_CommandStateList;

constexpr int kPasteSpecialPosition = 3;

constexpr CommandId kEditCommands[] = {cmd::Cut,    cmd::Copy,         cmd::Paste,       cmd::SelectAll,
                                       cmd::Delete, cmd::DeleteScript, cmd::AddParameter};

const std::vector<CommandId>& ViewCommands()
{
    static const std::vector<CommandId> commands = [] {
        using namespace cmd;
        std::vector<CommandId> all = TemplateCommands();
        for (CommandId statement = PasteCursorDeclare; statement <= PasteProcedureFetch; ++statement)
            all.push_back(statement);
        all.insert(all.end(), {PrintScript,
                               Find,
                               FindNext,
                               Replace,
                               GoToScriptLine,
                               CommentSelection,
                               UncommentSelection,
                               Compile,
                               ExtendAncestorScript,
                               RevertScript,
                               AncestorScript,
                               DescendantScript,
                               NextMarker,
                               ActivateAutoScript,
                               ToggleBreakpoint,
                               EnableBreakpoint,
                               GoToEvent,
                               GoToFunction,
                               GoToControl,
                               GoToGlobalExternals,
                               GoToLocalExternals,
                               GoToGlobalVariables,
                               GoToSharedVariables,
                               GoToInstanceVariables,
                               GoToNamespace,
                               PasteBuiltinFunction,
                               PasteUserFunction,
                               PasteExternalFunction,
                               PasteFromFile,
                               PasteNamespace,
                               PasteRemoteProcedure,
                               PasteGlobal,
                               PasteShared,
                               PasteInstance,
                               PasteWindow,
                               PasteObject,
                               PasteArgument,
                               UnusedGoTo});
        return all;
    }();
    return commands;
}

// The script toolbar's commands, as the script's own menu numbers them.
constexpr CommandId kScriptToolbar[] = {cmd::ScriptUndo,
                                        cmd::ScriptCut,
                                        cmd::ScriptCopy,
                                        cmd::ScriptPaste,
                                        cmd::PasteFunction,
                                        cmd::Delete,
                                        cmd::Separator,
                                        cmd::SelectAll,
                                        cmd::Separator,
                                        cmd::CommentSelection,
                                        cmd::UncommentSelection,
                                        cmd::Separator,
                                        cmd::Find,
                                        cmd::FindNext,
                                        cmd::Replace,
                                        cmd::Separator,
                                        cmd::Compile,
                                        cmd::Separator,
                                        cmd::Placeholder};
constexpr CommandId kScriptPalette[] = {
    cmd::PrintFunction, cmd::ScriptUndo,    cmd::ScriptCut,        cmd::ScriptCopy,
    cmd::ScriptPaste,   cmd::PasteFunction, cmd::Delete,           cmd::Separator,
    cmd::SelectAll,     cmd::Separator,     cmd::CommentSelection, cmd::UncommentSelection,
    cmd::Separator,     cmd::Find,          cmd::FindNext,         cmd::Replace,
    cmd::Separator,     cmd::Compile,       cmd::Separator,        cmd::ScriptOptions,
    cmd::Placeholder};
// The painter's commands whose pictures the script's own commands show.
constexpr std::pair<CommandId, CommandId> kLentPictures[] = {
    {cmd::ScriptClose, lent_picture::Close},   {cmd::ScriptOpen, lent_picture::Open},
    {cmd::ScriptOptions, cmd::PainterOptions}, {cmd::ScriptProperties, lent_picture::Options},
    {cmd::ScriptPaste, lent_picture::Paste},   {cmd::ScriptCopy, lent_picture::Copy},
    {cmd::ScriptCut, lent_picture::Cut},       {cmd::ScriptUndo, lent_picture::Undo},
    {cmd::PrintFunction, cmd::Print},          {cmd::ScriptNew, lent_picture::New},
    {cmd::ScriptSave, lent_picture::Save}};

// The command that stands for the toolbar's placeholder: the painter's return command.
std::optional<CommandId> ReturnCommandOf(ScriptKind kind)
{
    switch (kind) {
    case ScriptKind::Application: return cmd::ReturnToApplicationPainter;
    case ScriptKind::Window: return cmd::ReturnToWindowPainter;
    case ScriptKind::Menu: return cmd::ReturnToMenuPainter;
    case ScriptKind::UserObject: return cmd::ReturnToUserObjectPainter;
    case ScriptKind::Form: return cmd::ReturnToFormPainter;
    default: return std::nullopt;
    }
}

bool LeadsFromRoutine(CommandId command)
{
    switch (command) {
    case cmd::PasteInstance:
    case cmd::PasteShared:
    case cmd::PasteGlobal:
    case cmd::PasteObject:
    case cmd::PasteWindow:
    case cmd::GoToEvent:
    case cmd::GoToFunction:
    case cmd::GoToControl: return true;
    default: return false;
    }
}

HMENU PartOf(HMENU menu, CommandId command)
{
    const HMENU pasteSpecial = GetSubMenu(menu, kPasteSpecialPosition);
    switch (command) {
    case cmd::PasteSpecial: return pasteSpecial;
    case cmd::PasteFunction: return GetSubMenu(pasteSpecial, 0);
    case cmd::PasteSql: return GetSubMenu(pasteSpecial, 1);
    case cmd::PasteStatement: return GetSubMenu(pasteSpecial, 2);
    default: return menu;
    }
}

} // namespace

bool CKZWS_ScriptView::IsViewCommand(CommandId command)
{
    return std::ranges::count(ViewCommands(), command) > 0;
}

// The Go To commands bring the view forward, so they work from the painter's other views. The rest work on the shown
// script and wait until the view is in front.
bool CKZWS_ScriptView::NeedsViewInFront(CommandId command)
{
    switch (command) {
    case cmd::GoToEvent:
    case cmd::GoToFunction:
    case cmd::GoToControl:
    case cmd::GoToGlobalExternals:
    case cmd::GoToLocalExternals:
    case cmd::GoToGlobalVariables:
    case cmd::GoToSharedVariables:
    case cmd::GoToInstanceVariables:
    case cmd::GoToNamespace: return false;
    default: return IsViewCommand(command);
    }
}

bool CKZWS_ScriptView::IsCommandEnabled(CommandId command) const
{
    if (!m_holdsEditCommands && NeedsViewInFront(command))
        return false;
    if (!m_document.Object())
        return command == cmd::GoToControl || command == cmd::GoToGlobalVariables;
    const bool inField = IsFieldFocused();
    switch (command) {
    case cmd::Copy: return inField || m_editor.HasSelection();
    case cmd::SelectAll:
    case cmd::GoToScriptLine:
    case cmd::RevertScript:
    case cmd::GoToNamespace: return true;
    case cmd::PrintScript:
    case cmd::Find: return m_editor.Length() > 0;
    case cmd::FindNext: return m_editor.Length() > 0 && m_editor.HasSearchText();
    case cmd::AncestorScript: return !m_document.Ancestors().empty();
    case cmd::UnusedGoTo: return false;
    case cmd::DescendantScript: return !m_ancestorTrail.empty();
    default: return !IsAncestorView() && IsChangingCommandEnabled(command);
    }
}

// The keys of the searches work whatever the text holds, and Replace wherever the script may change.
bool CKZWS_ScriptView::IsSearchOffered(CommandId command) const
{
    switch (command) {
    case cmd::Find:
    case cmd::FindNext: return true;
    case cmd::Replace: return !IsAncestorView();
    default: return false;
    }
}

// A stored procedure is declared among the external functions of a transaction object, for a connection whose driver
// can list its procedures. The script's menu makes the session's connection when there is none; the painter's menus,
// which are asked all the time, do not.
bool CKZWS_ScriptView::DeclaresRemoteProcedures(bool signOn) const
{
    const ClassHandle object = m_document.Object();
    if (m_document.Section() != SectionKind::LocalExternalFunctions || !object || m_context->InMode(mode::Desktop)
        || vm_ClassGetType(m_host.Session(), object) != systype::Transaction)
        return false;
    // The driver is asked over the session's own connection, which is made for it when there is none yet.
    if (!m_context->transaction && signOn)
        m_context->transaction = KZ_Signon(m_context);
    auto* transaction = static_cast<db::tagDBRequest*>(m_context->transaction);
    if (!transaction)
        return false;
    std::array<BYTE, 1024> answer{};
    const ScopedValue request(transaction->requestCode, db::req::Capabilities);
    const ScopedValue data(transaction->data, reinterpret_cast<intptr_t>(answer.data()));
    return db::shr_DbRequest(transaction) == 0 && transaction->result != 0;
}

// The commands that an ancestor's script, being read-only, does not allow.
bool CKZWS_ScriptView::IsChangingCommandEnabled(CommandId command) const
{
    const SectionKind section = m_document.Section();
    const bool hasObject = !m_host.Function();
    // Names are pasted into, and the lists go from, an event or a function that is shown.
    if (!m_document.Script() && LeadsFromRoutine(command))
        return false;
    switch (command) {
    case cmd::Cut:
    case cmd::Delete: return IsFieldFocused() || m_editor.HasSelection();
    case cmd::Paste: return IsClipboardFormatAvailable(CF_UNICODETEXT);
    case cmd::DeleteScript: return CanDeleteScript();
    // Only the pane that the user asked for: not the one a new script brings up by itself.
    case cmd::AddParameter: return m_prototypeWanted && m_panes.Prototype().shown && m_prototypeView->CanAddArgument();
    case cmd::Replace: return m_editor.Length() > 0;
    case cmd::ExtendAncestorScript:
        return section == SectionKind::Event && m_editor.Length() > 0 && !m_document.Ancestors().empty();
    case cmd::ToggleBreakpoint: return m_stops->CanHoldStops();
    case cmd::EnableBreakpoint: return m_stops->StopAtCaret();
    case cmd::GoToEvent:
        return hasObject && !IsDeclareView() && !EventsOf(m_host.Session(), m_document.Object()).empty();
    case cmd::GoToFunction:
        return hasObject && !IsDeclareView() && HasOwnFunctions(m_host.Session(), m_document.Object());
    case cmd::GoToControl: return !IsDeclareView();
    case cmd::GoToLocalExternals:
    case cmd::GoToSharedVariables:
    case cmd::GoToInstanceVariables:
    case cmd::DeclareInstanceVariables:
    case cmd::PasteUserFunction: return hasObject;
    case cmd::CommentSelection:
    case cmd::UncommentSelection:
    case cmd::Compile:
    case cmd::GoToGlobalVariables:
    case cmd::GoToGlobalExternals:
    case cmd::PasteBuiltinFunction:
    case cmd::PasteExternalFunction:
    case cmd::PasteFromFile: return true;
    case cmd::PasteNamespace: return section == SectionKind::Namespace;
    case cmd::PasteRemoteProcedure: return DeclaresRemoteProcedures();
    case cmd::PasteCursorDeclare: return !IsExternalFunctions(section);
    case cmd::PasteProcedureDeclare: return !IsExternalFunctions(section) && !m_context->InMode(mode::Desktop);
    case cmd::PasteProcedureFetch: return !m_document.IsDeclaration() && !m_context->InMode(mode::Desktop);
    default:
        return PasteLists::HasList(command) ? m_pasteLists.HasRows(command, m_document.Selection())
                                            : !m_document.IsDeclaration();
    }
}

// An inherited event has only its script to lose, and emptying the editor does that.
bool CKZWS_ScriptView::CanDeleteScript() const
{
    const Routine script = m_document.Script();
    if (!script || IsAncestorView() || m_host.Function())
        return false;
    return !script.AncestorDeclares() || (!script.IsEvent() && !StripSectionWrapper(script.StoredText()).empty());
}

// The painter gives the breakpoint items their texts by the check mark: checked stands for "Insert" and "Enable".
uint32_t CKZWS_ScriptView::CommandState(CommandId command) const
{
    const uint32_t state = IsCommandEnabled(command) ? States::Enabled : States::Disabled;
    const auto marked = [state](bool checked) { return state | (checked ? States::Checked : States::Unchecked); };
    switch (command) {
    case cmd::ToggleBreakpoint: return marked(!m_stops->StopAtCaret());
    case cmd::EnableBreakpoint: return marked(!m_stops->StopAtCaret() || !m_stops->StopAtCaret()->enabled);
    case cmd::ExtendAncestorScript:
        return marked(m_document.Section() == SectionKind::Event && m_document.ExtendsAncestor()
                      && !m_document.Ancestors().empty());
    default: return state;
    }
}

// Asking for the focus can be a round trip to the window server.
bool CKZWS_ScriptView::IsFieldFocused() const
{
    return m_fieldFocused ? *m_fieldFocused : m_prototypeView->FocusedEdit() != nullptr;
}

void CKZWS_ScriptView::GetEditCommandStates(States& list)
{
    if (!m_created)
        return;
    const ScopedValue focus(m_fieldFocused, IsFieldFocused());
    for (const CommandId command : kEditCommands)
        list.Add(command, CommandState(command));
}

void CKZWS_ScriptView::GetViewCommandStates(States& list)
{
    if (!m_created || !m_scriptViewActive)
        return;
    // An emptied event of a descendant extends its ancestor's script again, and the user is told so.
    if (m_document.Section() == SectionKind::Event && !m_document.ExtendsAncestor() && m_editor.Length() == 0
        && !IsAncestorView() && !m_document.Ancestors().empty()) {
        m_document.SetExtendsAncestor(true);
        m_host.Explain(text::ExtendAncestorRestored);
    }
    const ScopedValue focus(m_fieldFocused, IsFieldFocused());
    for (const CommandId command : ViewCommands())
        list.Add(command, CommandState(command));
}

// Declarations are compiled as soon as another view is activated, because that view's scripts depend on them.
void CKZWS_ScriptView::DisableEditCommands(States& list)
{
    const bool pending = m_created && m_document.IsDeclaration() && IsEditable() && m_editor.IsModified();
    if (pending) {
        // Names ignore case: an edit of case alone waits for the next compile.
        std::wstring text = m_editor.Text();
        if (!EqualsNoCase(text, m_refusedDeclarations)) {
            m_refusedDeclarations = std::move(text);
            PostMessageW(Window(), kCompileDeclarations, 0, 0);
        }
    }
    for (const CommandId command : kEditCommands)
        list.Add(command, States::Disabled);
}

// Only the script view that holds the script commands speaks for them, and a view that goes gives them back.
void CKZWS_ScriptView::DisableViewCommands(States& list)
{
    if (m_created && !m_scriptViewActive)
        return;
    for (const CommandId command : ViewCommands())
        list.Add(command, States::Disabled);
}

// A menu opened on the view's window: the script's own menu, whose items follow the editor and the shown script rather
// than the painter's menus. A read-only ancestor's script can still be searched and given breakpoints; while the view
// has gone up to an ancestor, nothing that changes a script or goes elsewhere is offered.
void CKZWS_ScriptView::InitMenuStates(HMENU menu)
{
    const bool readOnly = IsAncestorView();
    const bool locked = readOnly || !m_ancestorTrail.empty();
    const bool selection = m_editor.HasSelection();
    const bool hasText = m_editor.Length() > 0;
    const auto enable = [menu](CommandId command, bool enabled) {
        if (GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1))
            EnableCommand(menu, command, enabled);
    };
    enable(cmd::ScriptSave, m_editor.IsModified());
    enable(cmd::PrintFunction, hasText);
    enable(cmd::ScriptUndo, m_editor.CanUndo());
    enable(cmd::ScriptCut, selection && !readOnly);
    enable(cmd::Delete, selection && !readOnly);
    enable(cmd::ScriptCopy, selection);
    enable(cmd::ScriptPaste, IsClipboardFormatAvailable(CF_UNICODETEXT) && !readOnly);
    for (const CommandId command : {cmd::SelectAll, cmd::RevertScript})
        enable(command, true);
    // There is nothing to search, to go to or to comment in an empty script.
    enable(cmd::Find, hasText);
    enable(cmd::GoToScriptLine, hasText);
    enable(cmd::FindNext, hasText && m_editor.HasSearchText());
    enable(cmd::Replace, hasText && !readOnly);
    for (const CommandId command : {cmd::CommentSelection, cmd::UncommentSelection})
        enable(command, hasText && !locked);
    // A read-only ancestor's script is not compiled from its own menu.
    enable(cmd::Compile, !locked);
    for (CommandId command = cmd::PasteIfDefined; command <= cmd::PasteIfWebService; ++command)
        enable(command, !locked);
    enable(cmd::GoToFunction, !locked && !m_host.Function() && !IsDeclareView() && m_document.Object()
                                  && !FunctionsOf(m_host.Session(), m_document.Object()).empty());
    enable(cmd::PasteRemoteProcedure, !locked && DeclaresRemoteProcedures(true));
    enable(cmd::ToggleBreakpoint, m_stops->CanHoldStops());
    enable(cmd::EnableBreakpoint, m_stops->StopAtCaret() != nullptr);
    CheckCommand(menu, cmd::ExtendAncestorScript,
                 m_document.IsInherited() && m_document.Section() != SectionKind::ObjectFunction
                     && m_document.ExtendsAncestor());
}

LRESULT CKZWS_ScriptView::DescribeCommands(WPARAM kind, LPARAM answer) const
{
    switch (kind) {
    case toolbar::MainBar: return AnswerToolbarCommands(answer, kScriptToolbar);
    case toolbar::Palette: return AnswerToolbarCommands(answer, kScriptPalette);
    case toolbar::Placeholder: {
        const std::optional<CommandId> back = ReturnCommandOf(m_host.ScriptKindOf(SectionKind::Event));
        return back ? AnswerToolbarCommands(answer, std::span(&*back, 1)) : 0;
    }
    case toolbar::Picture: {
        const auto loan = std::ranges::find(kLentPictures, static_cast<CommandId>(LOWORD(answer)),
                                            &std::pair<CommandId, CommandId>::first);
        return loan == std::end(kLentPictures) ? 0 : loan->second;
    }
    default: return 0;
    }
}

// The script's own menu offers the names that exist to be pasted, the markers and the auto script in the
// declarations too, where the painter's menus keep them for a shown event or function.
std::optional<bool> CKZWS_ScriptView::ScriptMenuState(CommandId command) const
{
    const ClassHandle object = m_document.Object();
    if (!object)
        return std::nullopt;
    const bool locked = IsAncestorView() || !m_ancestorTrail.empty();
    switch (command) {
    case cmd::PasteGlobal:
    case cmd::PasteShared:
    case cmd::PasteInstance:
    case cmd::PasteWindow:
    case cmd::PasteObject: return !locked && m_pasteLists.HasRows(command, m_document.Selection());
    case cmd::NextMarker:
    case cmd::ActivateAutoScript: return !locked;
    case cmd::GoToEvent:
        return !locked && !m_host.Function() && !IsDeclareView() && !EventsOf(m_host.Session(), object).empty();
    case cmd::GoToControl: return !locked && !IsDeclareView();
    default: return std::nullopt;
    }
}

void CKZWS_ScriptView::ApplyContextMenuStates(const ContextMenu& menu) const
{
    for (const CommandId command :
         {cmd::PasteGlobal, cmd::PasteShared, cmd::PasteInstance, cmd::PasteWindow, cmd::PasteObject, cmd::NextMarker,
          cmd::ActivateAutoScript, cmd::GoToEvent, cmd::GoToControl}) {
        if (const std::optional<bool> enabled = ScriptMenuState(command))
            menu.Enable(command, *enabled);
    }
}

void CKZWS_ScriptView::ShowContextMenu(CommandId part)
{
    ActivateUnlessRefreshing();
    m_history.CommitUndoRecord();
    const ContextMenu menu(script_menu::Context);
    // A global function is deleted from the library, not from here: the item keeps its first title, greyed.
    if (IsFunction(m_document.Section()) && !m_host.Function())
        menu.Retitle(cmd::DeleteScript, text::DeleteFunctionItem);
    States list;
    GetEditCommandStates(list);
    GetViewCommandStates(list);
    ApplyCommandStates(menu.Popup(), list);
    ApplyContextMenuStates(menu);
    // Tracking sends WM_INITMENU, which comes to InitMenuStates.
    menu.Track(Window(), PartOf(menu.Popup(), part));
}

} // namespace kz
