#include "painters/scriptviews/prototype/prototype_view.h"

#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/prototype/prototype_commit.h"
#include "painters/scriptviews/prototype/prototype_ids.h"
#include "painters/scriptviews/prototype/prototype_undo.h"
#include "painters/scriptviews/routines.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kMaxArguments = 200;
constexpr wchar_t kProposedType[] = L"integer";

// A last row without a name is only an offer to add an argument.
ScriptPrototype WithoutOfferedRow(ScriptPrototype prototype)
{
    if (!prototype.arguments.empty() && prototype.arguments.back().name.empty())
        prototype.arguments.pop_back();
    return prototype;
}

bool HasUnnamedRow(const ScriptPrototype& prototype)
{
    return std::ranges::count(prototype.arguments, L"", &PrototypeArgument::name) > 0;
}

} // namespace

void CKZWS_PrototypeView::ShowScript(const ScriptSelection& script, bool readOnly)
{
    // The script shown already keeps what was typed for it.
    if (m_fields && script.routine == m_script.routine && script.kind == m_script.kind
        && script.object == m_script.object && readOnly == m_readOnlyView)
        return;
    // What the pane holds goes to the runtime before another script replaces it.
    CommitPrototype();
    const Routine routine(m_host.Session(), script.object, script.routine);
    m_script = m_host.Select(script.kind, script.object, script.routine);
    m_readOnlyView = readOnly;
    // Only the painter's own object takes functions from the pane.
    const bool foreignFunction = script.kind == SectionKind::ObjectFunction && script.object != m_host.MainObject();
    m_readOnly = readOnly || foreignFunction || routine.AncestorDeclares();
    m_askRegenerate = true;
    ScriptPrototype prototype = routine.Prototype();
    // An event mapped to a system event throws nothing of its own.
    if (!prototype.eventId.empty())
        prototype.throws.clear();
    Load(prototype, prototype);
    // A shown script is entered at its access, unless the pane is hidden or the access fixed.
    if (m_fields && IsWindowVisible(m_window) && IsWindowEnabled(m_fields->AccessField())) {
        SetFocus(m_fields->AccessField());
        m_fieldAtReset = m_fields->AccessField();
    }
}

void CKZWS_PrototypeView::NewPrototype(SectionKind kind, ClassHandle object)
{
    m_script = m_host.Select(kind, object);
    m_readOnly = m_askRegenerate = false;
    ScriptPrototype prototype;
    if (IsFunction(kind))
        prototype.returnType = kProposedType;
    prototype.arguments.push_back({L"", kProposedType});
    Load(prototype, WithoutOfferedRow(prototype));
}

void CKZWS_PrototypeView::PrepareNewScript(ScriptPrototype prototype)
{
    prototype.name.clear();
    Load(prototype, prototype);
}

void CKZWS_PrototypeView::ClearScript()
{
    m_script = {};
    m_readOnly = true;
    ScriptPrototype none;
    none.returnType = L"integer";
    Load(none, none);
}

void CKZWS_PrototypeView::Load(const ScriptPrototype& shown, const ScriptPrototype& committed)
{
    ++m_serial;
    m_committed = committed;
    m_addRowOnTab = false;
    Display(shown);
    Layout();
    m_fieldAtReset = FocusedField();
}

void CKZWS_PrototypeView::SetFromSelection(const ScriptSelection& script)
{
    m_script.object = script.object;
    m_script.routine = script.routine;
    Display(Current());
}

bool CKZWS_PrototypeView::LoadFromRecord(const ScriptPrototype& prototype)
{
    // Arguments that the script already had are not checked as new ones.
    m_committed.arguments = prototype.arguments;
    Display(prototype);
    return CommitPrototype() && !IsNewScript();
}

bool CKZWS_PrototypeView::ApplyRename(const FunctionRename& rename)
{
    if (!RenameGlobalFunction(m_host, ToLower(rename.name), rename.library))
        return false;
    m_script.object = m_host.MainObject();
    ScriptPrototype prototype = m_committed;
    prototype.name = rename.name;
    Display(prototype);
    return Declare(prototype);
}

ScriptPrototype CKZWS_PrototypeView::Current() const
{
    return m_fields && IsEditable() ? m_fields->Read() : m_recorded;
}

bool CKZWS_PrototypeView::IsModified() const
{
    return IsEditable() && !IsSamePrototype(WithoutOfferedRow(Current()), m_committed);
}

void CKZWS_PrototypeView::Display(const ScriptPrototype& prototype)
{
    m_recorded = prototype;
    if (!m_fields)
        return;
    // A stored global function gets another name through Save As.
    const bool renamable = !m_host.Function() || m_host.Function()->isNew;
    const size_t rows = m_fields->RowCount();
    m_fields->Show(m_recorded, {m_script.kind, IsEditable(), renamable});
    // Rows that come or go are laid out afresh; other changes keep the pane where it is scrolled to.
    if (m_fields->RowCount() != rows)
        Layout();
    else
        Arrange();
}

void CKZWS_PrototypeView::Record(ScriptPrototype prototype)
{
    if (IsSamePrototype(prototype, m_recorded))
        return;
    if (prototype.eventId != m_recorded.eventId)
        FollowEventId(prototype);
    const auto restore = [this](const ScriptPrototype& from, const ScriptPrototype& to) {
        return [this, serial = m_serial, from, to] { Restore(serial, from, to); };
    };
    m_host.RecordUndo(m_owner.View(),
                      DescribeChange(ClassifyChange(m_recorded, prototype), m_script.kind == SectionKind::Event),
                      restore(prototype, m_recorded), restore(m_recorded, prototype));
    Display(prototype);
    m_host.Publish(event::Modified);
}

// Undo and redo only restore the fields that the step changed; the next commit carries them to the runtime. What was
// typed into another field since stays there, still to be recorded.
void CKZWS_PrototypeView::Restore(unsigned serial, const ScriptPrototype& from, const ScriptPrototype& to)
{
    if (serial != m_serial)
        return m_host.ClearUndo();
    const ScriptPrototype recorded = ApplyStep(m_recorded, from, to);
    Display(ApplyStep(Current(), from, to));
    m_recorded = recorded;
    m_host.Publish(event::Modified);
}

// An event id dictates the event's arguments and return type.
void CKZWS_PrototypeView::FollowEventId(ScriptPrototype& prototype) const
{
    if (prototype.eventId.empty())
        return;
    RuntimeSession* session = m_host.Session();
    const EventId id = vm_EventIdFind(session, prototype.eventId.c_str());
    std::vector<ArgumentInfo> arguments(std::max(0, vm_EventIdGetArgument(session, id, -1, nullptr)));
    for (int index = 0; index < std::ssize(arguments); ++index)
        vm_EventIdGetArgument(session, id, index, &arguments[index]);
    prototype.arguments = ToArgumentList(arguments);
    prototype.returnType = L"long";
}

HWND CKZWS_PrototypeView::FocusedField() const
{
    HWND field = GetFocus();
    while (field && GetParent(field) != m_window)
        field = GetParent(field);
    return field;
}

void CKZWS_PrototypeView::LeaveFocusedField()
{
    if (const HWND field = FocusedField())
        LeaveField(field);
}

// Each field left is recorded. Only the fields that complete a declaration commit it: the return type, a changed name
// that passes its check, an argument's name and an event's exceptions. What the others record waits for one of
// those, or for the script to be left.
void CKZWS_PrototypeView::LeaveField(HWND field)
{
    if (!m_fields || !IsEditable() || m_committing || m_suppressChanges)
        return;
    const size_t rows = m_fields->RowCount();
    if (m_addRowOnTab && (rows == 0 || !Trim(WindowText(m_fields->NameFieldOfRow(rows - 1))).empty()))
        m_addRowOnTab = false;
    if (m_addRowOnTab)
        return;
    const ScriptPrototype prototype = Current();
    const bool renamed = !EqualsNoCase(prototype.name, m_recorded.name);
    const PrototypeChecks checks(m_host, m_script, m_committed);
    const std::optional<size_t> row = m_fields->RowOf(field);
    // The field shows what was taken from it.
    if (const std::wstring typed = WindowText(field); Trim(typed).size() != typed.size())
        SetWindowTextW(field, std::wstring(Trim(typed)).c_str());
    Record(prototype);
    switch (GetDlgCtrlID(field)) {
    case prototype_field::ReturnType:
        if (Accept(checks.ValidateReturnType(prototype)))
            CommitPrototype();
        return;
    case prototype_field::Name:
        if (Accept(checks.ValidateName(prototype)) && renamed)
            CommitPrototype();
        return;
    case prototype_field::Throws:
        if (Accept(checks.ValidateThrows(prototype.throws)) && m_script.kind == SectionKind::Event)
            CommitPrototype();
        return;
    }
    if (!row || *row >= prototype.arguments.size())
        return;
    if (field == m_fields->TypeFieldOfRow(*row)) {
        if (Accept(checks.ValidateArgumentType(prototype.arguments[*row].type)))
            ShowReady(m_host.Context());
    } else if (field != m_fields->FirstFieldOfRow(*row)
               && Accept(checks.ValidateArgumentName(prototype.arguments, *row))) {
        CommitPrototype();
    }
}

// A choice is recorded; an event id brings its own arguments and return type, so that the event is complete at once.
void CKZWS_PrototypeView::EndSelection(HWND field)
{
    if (!m_fields || !IsEditable() || m_committing || m_suppressChanges)
        return;
    const bool eventIdChanged = Current().eventId != m_recorded.eventId;
    Record(Current());
    if (GetDlgCtrlID(field) == prototype_field::EventId && eventIdChanged) {
        CommitPrototype();
        RevealAndFocus(field);
    }
}

bool CKZWS_PrototypeView::Accept(const Verdict& fault) const
{
    if (fault && fault->message != kUnreported) {
        MessageBeep(MB_OK);
        m_host.Explain(fault->message, fault->argument);
    }
    return !fault;
}

bool CKZWS_PrototypeView::CanAddArgument() const
{
    return IsEditable() && m_fields && m_fields->AreArgumentsEditable();
}

void CKZWS_PrototypeView::AddArgument()
{
    InsertArgument(Current().arguments.size());
}

// The field left for the new row is recorded, not committed: the row is still to be filled. Leaving a field is
// posted, so the rows count as being edited until the messages of this insertion are through.
void CKZWS_PrototypeView::InsertArgument(size_t row, bool leaveField)
{
    if (!CanAddArgument())
        return;
    m_rowEditPending = true;
    InsertRow(row, leaveField);
    PostMessageW(m_window, kRowEditEnded, 0, 0);
}

void CKZWS_PrototypeView::InsertRow(size_t row, bool leaveField)
{
    if (leaveField)
        LeaveFocusedField();
    ScriptPrototype prototype = Current();
    if (HasUnnamedRow(prototype) || prototype.arguments.size() >= kMaxArguments) {
        m_host.ShowMessage(MB_ICONERROR, HasUnnamedRow(prototype) ? text::ArgumentNameEmpty : text::TooManyArguments);
        return;
    }
    row = std::min(row, prototype.arguments.size());
    prototype.arguments.insert(prototype.arguments.begin() + static_cast<ptrdiff_t>(row), {L"", kProposedType});
    Record(prototype);
    RevealAndFocus(m_fields->FirstFieldOfRow(row));
}

void CKZWS_PrototypeView::DeleteArgument(size_t row)
{
    ScriptPrototype prototype = Current();
    if (!CanAddArgument() || row >= prototype.arguments.size())
        return;
    prototype.arguments.erase(prototype.arguments.begin() + static_cast<ptrdiff_t>(row));
    Record(prototype);
    FocusFirstField();
    CommitPrototype();
}

bool CKZWS_PrototypeView::CommitPrototype()
{
    if (!IsEditable() || m_committing || m_suppressChanges || (m_rowEditPending && !m_addRowOnTab))
        return true;
    // Functions are declared only for the object that the painter edits.
    if (m_script.kind == SectionKind::ObjectFunction && m_script.object != m_host.MainObject())
        return true;
    const ScopedValue committing(m_committing, true);
    Record(Current());
    const ScriptPrototype prototype = WithoutOfferedRow(m_recorded);
    // A new script waits for its name before anything of it is checked.
    if (IsSamePrototype(prototype, m_committed) || (IsNewScript() && prototype.name.empty()))
        return true;

    if (!Accept(PrototypeChecks(m_host, m_script, m_committed).ValidateAll(prototype)))
        return false;
    ShowReady(m_host.Context());
    m_addRowOnTab = false;
    return prototype.name.empty() || (ConfirmRegenerate(prototype) && Declare(prototype));
}

bool CKZWS_PrototypeView::ConfirmRegenerate(const ScriptPrototype& prototype)
{
    if (!m_askRegenerate || prototype.arguments == m_committed.arguments)
        return true;
    if (m_host.Confirm(m_script.kind == SectionKind::Event ? text::RegenerateEventCallers
                                                           : text::RegenerateFunctionCallers)) {
        m_askRegenerate = false;
        return true;
    }
    ScriptPrototype restored = prototype.eventId == m_committed.eventId ? prototype : m_committed;
    restored.arguments = m_committed.arguments;
    Display(restored);
    FocusRefusedRow(prototype);
    return false;
}

// The row whose way of passing or type was refused has the focus again, wherever the developer went meanwhile.
void CKZWS_PrototypeView::FocusRefusedRow(const ScriptPrototype& refused)
{
    const ArgumentList& kept = m_committed.arguments;
    if (!m_fields || refused.arguments.size() != kept.size())
        return;
    const auto row = static_cast<size_t>(std::ranges::mismatch(kept, refused.arguments).in1 - kept.begin());
    if (row == kept.size())
        return;
    switch (ClassifyChange(m_committed, refused)) {
    case PrototypeUndoKind::PassBy: RevealAndFocus(m_fields->FirstFieldOfRow(row)); break;
    case PrototypeUndoKind::ArgumentType: RevealAndFocus(m_fields->TypeFieldOfRow(row)); break;
    default: break;
    }
}

bool CKZWS_PrototypeView::Declare(const ScriptPrototype& prototype)
{
    // The debugger holds on to the functions of the running application.
    if (m_host.Function() && KZ_SheetQuery(m_host.Context(), msg::FindPainter, Number(SheetKind::Debugger)))
        return false;

    m_owner.PrototypeChanging();
    const ScriptIndex index = m_script.kind == SectionKind::Event ? CommitEvent(m_host, m_script, prototype)
                                                                  : CommitFunction(m_host, m_script, prototype);
    if (index == kNoScript) {
        m_owner.PrototypeRefused(m_script.routine);
        return false;
    }
    const bool isEvent = m_script.kind == SectionKind::Event;
    const std::wstring library = m_host.Function() ? m_host.Function()->library : L"";
    const PrototypeChange change = isEvent ? PrototypeChange{index,
                                                             index,
                                                             kNoClass,
                                                             L"",
                                                             prototype.returnType.c_str(),
                                                             L"",
                                                             PrototypeChange::kEventMode,
                                                             m_host.ScriptKindOf(m_script.kind)}
                                           : PrototypeChange{index,
                                                             m_script.routine,
                                                             m_script.object,
                                                             prototype.name.c_str(),
                                                             prototype.returnType.c_str(),
                                                             library.c_str(),
                                                             PrototypeChange::kFunctionMode,
                                                             m_host.ScriptKindOf(m_script.kind)};
    m_script.routine = index;
    m_committed = prototype;
    m_owner.ApplyPrototypeChange(change);
    PublishListRefresh(change);
    return true;
}

// The event or function list of the class shows the committed script. A function declared again under another index
// is a change of the class's members.
void CKZWS_PrototypeView::PublishListRefresh(const PrototypeChange& change) const
{
    const SectionKind section = change.Section();
    if (section == SectionKind::GlobalFunction)
        return;
    ClassHandle object = m_script.object;
    if (section == SectionKind::ObjectFunction && change.oldIndex != kNoScript && change.oldIndex != change.newIndex) {
        m_host.Publish(event::MembersChanged, &object);
        return;
    }
    const bool isEvent = section == SectionKind::Event;
    const ListRefresh refresh{isEvent ? view_code::EventList : view_code::FunctionList, object, FALSE};
    m_host.Publish(event::RefreshList, &refresh);
}

} // namespace kz
