// The structure view's editing commands, and what its fields tell it.

#include "kz/ravelin/control.h"
#include "kz/shell/toolbars.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/painter.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/structure/structure_resources.h"
#include "painters/structure/structure_view.h"
#include "support/clipboard.h"

namespace kz {
namespace {

UINT RowsFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"STRUCTURECLIP170");
    return format;
}

// A painter that also edits scripts has commands of its own for these.
constexpr std::pair<CommandId, CommandId> kSynonyms[] = {{cmd::ScriptCut, cmd::Cut},
                                                         {cmd::ScriptCopy, cmd::Copy},
                                                         {cmd::ScriptPaste, cmd::Paste},
                                                         {cmd::DeleteText, cmd::Delete}};

CommandId PlainCommand(CommandId command)
{
    const auto synonym = std::ranges::find(kSynonyms, command, &std::pair<CommandId, CommandId>::first);
    return synonym == std::end(kSynonyms) ? command : synonym->second;
}

// The entry row is no member, and stays where it is.
StructureRows MembersAt(const MemberGrid::Content& content, const std::vector<int>& rows)
{
    StructureRows members;
    for (const int row : rows) {
        if (row != content.entryRow)
            members.push_back(content.rows[row - 1]);
    }
    return members;
}

bool HasTextSelection(HWND field)
{
    DWORD start = 0;
    DWORD end = 0;
    if (field && IsWindowVisible(field))
        SendMessageW(field, EM_GETSEL, AsParam(&start), AsParam(&end));
    return start != end;
}

} // namespace

LRESULT CKZWS_StructureView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (control && m_busy)
        return 0;
    if (control && control == m_grid.Window())
        OnGridNotify(notification);
    else if (control && notification == EN_SETFOCUS)
        Activate();
    else if (control && notification == EN_KILLFOCUS) // no question can be asked while the focus is on its way
        PostMessageW(Window(), WM_COMMAND, cmd::FieldLeft, 0);
    else if (command == cmd::FieldLeft)
        ApplyNameEdit();
    else if (command == cmd::CloseViewPane && SUCCEEDED(Commit()))
        m_pane->ClosePane();
    else if (!control && !DoEditCommand(command))
        return CKZWS_View::OnCommand(command, control, notification);
    return 0;
}

void CKZWS_StructureView::OnGridNotify(UINT notification)
{
    switch (notification) {
    case rvn::GotFocus: Activate(); break;
    case rvn::CellChanged: m_grid.DeselectAll(); break;
    case rvn::RowPressed: m_grid.OnRowPressed(); break;
    case rvn::MouseMoved: m_grid.OnMouseMoved(); break;
    case rvn::RightClicked: ShowContextMenu(); break;
    case rvn::EditChanged:
        m_grid.DeselectAll();
        Publish(event::Modified);
        break;
    case rvn::ItemChanged:
        ApplyNameEdit();
        m_grid.CompleteCurrentRow();
        Record(text::UndoItemChange);
        break;
    case rvn::ButtonReleased:
        if (const int target = m_grid.EndDrag())
            ReplaceRows(m_grid.SelectedRows(), MembersAt(m_state.content, m_grid.SelectedRows()), target,
                        text::UndoRowDrag);
        break;
    default: return;
    }
    if (notification != rvn::MouseMoved)
        RefreshCommandStates();
}

// Cut, Copy and Delete act on selected rows or on selected text. The context menu is the grid's, so the name field's
// selection counts only for the menus of the painter.
bool CKZWS_StructureView::HasSelection(bool withNameField) const
{
    return !m_grid.SelectedRows().empty() || HasTextSelection(m_grid.EditWindow())
           || (withNameField && m_nested && HasTextSelection(m_nameField));
}

void CKZWS_StructureView::AddEditCommandStates(KZWS_CommandStateList& list, bool withNameField) const
{
    const bool selection = HasSelection(withNameField);
    for (const CommandId command : {cmd::Cut, cmd::ScriptCut, cmd::Copy, cmd::ScriptCopy, cmd::Delete, cmd::DeleteText})
        list.AddEnabled(command, selection);
    for (const CommandId command : {cmd::SelectAll, cmd::InsertRow, cmd::DeleteRow})
        list.AddEnabled(command, true);
    const bool canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(RowsFormat())
                          || (m_nested && IsClipboardFormatAvailable(StructureListClipboardFormat()));
    for (const CommandId command : {cmd::Paste, cmd::ScriptPaste})
        list.AddEnabled(command, canPaste);
    list.AddEnabled(cmd::DeleteStructure, !m_state.className.empty());
}

void CKZWS_StructureView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    AddEditCommandStates(list, true);
}

// A change of the selection shows in the menus and on the toolbar at once.
void CKZWS_StructureView::RefreshCommandStates()
{
    PublishCommandStates();
    KZ_ToolBarReset(m_context, Window());
}

bool CKZWS_StructureView::DoEditCommand(CommandId command)
{
    command = PlainCommand(command);
    if (EditText(command)) {
        RefreshCommandStates();
        return true;
    }
    switch (command) {
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Delete:
    case cmd::DeleteRow:
        AcceptTyping();
        // Deleted rows go to the clipboard too.
        if (const std::vector<int> rows = m_grid.RowsToActOn(); !MembersAt(m_state.content, rows).empty()) {
            const bool copied = CopyRows(rows);
            if (command != cmd::Copy && (copied || command != cmd::Cut))
                ReplaceRows(rows, {}, 1, text::UndoDeleteRow, EntryRow::Removable);
        }
        m_grid.DeselectAll();
        break;
    case cmd::Paste: Paste(); break;
    case cmd::InsertRow: MoveEntryRow(m_grid.RowsToActOn().front()); break;
    case cmd::DeleteStructure: DeleteStructure(); break;
    default: return false;
    }
    RefreshCommandStates();
    return true;
}

// False when the command is not about the text of the name field or of the current cell.
bool CKZWS_StructureView::EditText(CommandId command)
{
    const bool inName = m_nested && GetFocus() == m_nameField;
    const HWND field = inName ? m_nameField : m_grid.EditWindow();
    const bool aboutRows =
        command == cmd::Paste ? !IsClipboardFormatAvailable(CF_UNICODETEXT) : !m_grid.SelectedRows().empty();
    if (aboutRows && !inName && command != cmd::SelectAll)
        return false;
    switch (command) {
    case cmd::Cut: SendMessageW(field, WM_CUT, 0, 0); break;
    case cmd::Copy: SendMessageW(field, WM_COPY, 0, 0); break;
    case cmd::Paste: SendMessageW(field, WM_PASTE, 0, 0); break;
    case cmd::Delete: SendMessageW(field, WM_KEYDOWN, VK_DELETE, 0); break;
    case cmd::SelectAll: SendMessageW(field, EM_SETSEL, 0, -1); break;
    default: return false;
    }
    return true;
}

bool CKZWS_StructureView::CopyRows(const std::vector<int>& rows) const
{
    Clipboard clipboard(Window());
    return clipboard.Empty() && clipboard.PutText(RowsToText(MembersAt(m_state.content, rows)), RowsFormat());
}

void CKZWS_StructureView::Paste()
{
    AcceptTyping();
    if (const auto rows = Clipboard(Window()).GetText(RowsFormat()))
        return ReplaceRows({}, RowsFromText(*rows), m_grid.RowsToActOn().front(), text::UndoInsertRow);
    const auto structure = m_nested ? TakeStructureFromClipboard(m_host, text::StructureCaption) : std::nullopt;
    if (structure && !m_structures.Find(structure->name))
        OnRequest(event::CreateStructure, &*structure);
}

void CKZWS_StructureView::DeleteStructure()
{
    AcceptTyping();
    const ClassHandle structure = m_nested ? m_structures.Find(m_state.className) : kNoClass;
    if (!structure)
        return;
    ShowStructure(structure);
    const State deleted = m_state;
    Replay(deleted, {});
    m_host.RecordUndo(
        this, LoadText(text::UndoStructureDelete), [=, this] { Replay({}, deleted); },
        [=, this] { Replay(deleted, {}); });
}

// A removed entry row gives way to a new one at the end.
void CKZWS_StructureView::ReplaceRows(const std::vector<int>& removed, const StructureRows& inserted, int before,
                                      TextId description, EntryRow entryRow)
{
    const MemberGrid::Content& old = m_state.content;
    MemberGrid::Content content;
    for (int row = 1; row <= std::ssize(old.rows); ++row) {
        const bool isEntryRow = row == old.entryRow;
        if (row == before) {
            // Pasted members may come with the short forms of their types, as typed ones do.
            for (KZWS_StructureRow member : inserted) {
                member.type = ExpandTypeName(Trim(member.type));
                content.rows.push_back(std::move(member));
            }
        }
        if (std::ranges::binary_search(removed, row) && (!isEntryRow || entryRow == EntryRow::Removable))
            continue;
        content.rows.push_back(old.rows[row - 1]);
        if (isEntryRow)
            content.entryRow = static_cast<int>(content.rows.size());
    }
    m_grid.Show(content);
    Record(description);
}

void CKZWS_StructureView::MoveEntryRow(int before)
{
    AcceptTyping();
    MemberGrid::Content content = m_state.content;
    const KZWS_StructureRow entry = content.rows[content.entryRow - 1];
    content.rows.erase(content.rows.begin() + content.entryRow - 1);
    content.entryRow = before - (content.entryRow < before);
    content.rows.insert(content.rows.begin() + content.entryRow - 1, entry);
    m_grid.Show(content);
    Record(text::UndoInsertRow);
}

void CKZWS_StructureView::ShowContextMenu()
{
    Activate();
    const ContextMenu menu(structure_res::MembersMenu);
    KZWS_CommandStateList states;
    AddEditCommandStates(states, false);
    ApplyCommandStates(menu.Popup(), states);
    menu.Track(Window());
}

} // namespace kz
