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
    else if (control && notification == EN_SETFOCUS) {
        Activate();
        LeaveGrid();
    } else if (control && notification == EN_KILLFOCUS) // no question can be asked while the focus is on its way
        PostMessageW(Window(), WM_COMMAND, cmd::FieldLeft, 0);
    else if (command == cmd::FieldLeft)
        ApplyNameEdit();
    else if (command == cmd::NextPrototypeField) {
        ::SetFocus(m_grid.Window());
        m_grid.GoTo(1, MemberGrid::kType);
    } else if (command == cmd::CloseViewPane && SUCCEEDED(Commit()))
        m_pane->ClosePane();
    else if (!control && !DoEditCommand(command))
        return CKZWS_View::OnCommand(command, control, notification);
    return 0;
}

void CKZWS_StructureView::OnGridNotify(UINT notification)
{
    switch (notification) {
    case rvn::GotFocus: Activate(); break;
    case rvn::CellChanged: Activate(); break;
    case rvn::RowPressed:
        if (m_grid.OnRowPressed())
            m_lastAction = LastAction::RowPressed;
        break;
    case rvn::MouseMoved:
        if (m_grid.OnMouseMoved())
            Publish(event::Modified);
        return;
    case rvn::RightClicked:
        ShowContextMenu();
        rve_SetCursorForHitTest(m_grid.Window(), HTCLIENT, 0);
        break;
    case kGridLeft:
        if (m_uncommitted) {
            AcceptTyping();
            CommitNested(Telling::InStatusBar);
        }
        return;
    case rvn::EditChanged:
        Activate();
        Publish(event::Modified);
        break;
    case rvn::ItemChanged:
        ApplyNameEdit();
        m_grid.CompleteCurrentRow();
        m_lastAction = LastAction::CellEdited;
        Record(text::UndoItemChange);
        break;
    case rvn::ButtonReleased:
        if (const int target = m_grid.EndDrag()) {
            MoveRows(m_grid.SelectedRows(), target);
            m_lastAction = LastAction::RowsDragged;
        }
        break;
    default: return;
    }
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
    for (const CommandId command : {cmd::InsertRow, cmd::DeleteRow})
        list.AddEnabled(command, true);
    const bool canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(RowsFormat());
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
    switch (command) {
    case cmd::Cut:
    case cmd::Copy: CutOrCopy(command == cmd::Cut); break;
    case cmd::Delete: DeleteSelection(); break;
    case cmd::DeleteRow:
        Publish(event::Modified);
        if (m_grid.SelectedRows().empty()) {
            if (const int row = m_grid.CurrentRow(); row == m_grid.EntryRow())
                break;
            else
                m_grid.Select(row);
        }
        DeleteSelection();
        break;
    case cmd::Paste: Paste(); break;
    case cmd::InsertRow: InsertRow(); break;
    case cmd::SaveStructure:
        // A global structure is saved by its painter.
        if (!m_nested)
            return false;
        AcceptTyping();
        CommitNested(Telling::InStatusBar);
        break;
    case cmd::DeleteStructure:
        DeleteStructure();
        m_lastAction = LastAction::StructureDeleted;
        Publish(event::Modified);
        break;
    default:
        // The toolbar follows whatever was asked of the view.
        KZ_ToolBarReset(m_context, Window());
        return false;
    }
    RefreshCommandStates();
    return true;
}

// The painter's window in a painter of another object. A clipboard opened for no window cannot be written, so the
// structure painter's view opens it for its own.
HWND CKZWS_StructureView::ClipboardOwner() const
{
    return m_nested ? m_host.PainterWindow() : Window();
}

bool CKZWS_StructureView::NameFieldHasSelection() const
{
    return m_nested && HasTextSelection(m_nameField);
}

void CKZWS_StructureView::CutOrCopy(bool cut)
{
    if (NameFieldHasSelection()) {
        SendMessageW(m_nameField, cut ? WM_CUT : WM_COPY, 0, 0);
        m_lastAction = cut ? LastAction::NameCutOrDeleted : LastAction::NameCopied;
        if (cut) {
            Publish(event::Modified);
            ApplyNameEdit();
        }
        return;
    }
    if (m_grid.SelectedRows().empty()) {
        SendMessageW(m_grid.EditWindow(), cut ? WM_CUT : WM_COPY, 0, 0);
        m_lastAction = cut ? LastAction::TextCut : LastAction::TextCopied;
        // What is left in the cell is a step of its own at once.
        if (cut) {
            AcceptTyping();
            Publish(event::Modified);
        }
        return;
    }
    AcceptTyping();
    const std::vector<int> rows = m_grid.SelectedRows();
    // Rows that are not on the clipboard after all are not cut: they would be lost.
    if (CopyRows(rows) && cut) {
        ReplaceRows(rows, {}, 1, text::UndoDeleteRow, EntryRow::Removable);
        m_lastAction = LastAction::RowsCut;
        Publish(event::Modified);
    } else if (!cut) {
        m_grid.DeselectAll();
        m_grid.GoTo(m_grid.EntryRow(), MemberGrid::kName);
        m_lastAction = LastAction::RowsCopied;
    }
}

// Deleted rows go to the clipboard too.
void CKZWS_StructureView::DeleteSelection()
{
    if (NameFieldHasSelection()) {
        SendMessageW(m_nameField, WM_CLEAR, 0, 0);
        Publish(event::Modified);
        ApplyNameEdit();
        m_lastAction = LastAction::NameCutOrDeleted;
        return;
    }
    if (m_grid.SelectedRows().empty()) {
        SendMessageW(m_grid.EditWindow(), WM_CLEAR, 0, 0);
        AcceptTyping();
        m_lastAction = LastAction::TextDeleted;
    } else {
        AcceptTyping();
        const std::vector<int> rows = m_grid.SelectedRows();
        CopyRows(rows);
        ReplaceRows(rows, {}, 1, text::UndoDeleteRow, EntryRow::Removable);
        m_lastAction = LastAction::RowsDeleted;
    }
    Publish(event::Modified);
}

// The block holds 800 bytes for each selected row, of which the rows' text takes what it needs.
bool CKZWS_StructureView::CopyRows(const std::vector<int>& rows) const
{
    std::wstring text = RowsToText(MembersAt(m_state.content, rows));
    text.resize(std::max(text.size() + 1, rows.size() * 800 / sizeof(wchar_t)), L'\0');
    Clipboard clipboard(ClipboardOwner());
    return clipboard.Empty()
           && clipboard.Put(RowsFormat(), {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)});
}

// What is pasted follows what was done last: rows after rows were cut, copied or pasted, a structure after one was
// deleted, text after text.
void CKZWS_StructureView::Paste()
{
    Publish(event::Modified);
    if (m_nested && GetFocus() == m_nameField) {
        SendMessageW(m_nameField, WM_PASTE, 0, 0);
        return;
    }
    switch (m_lastAction) {
    case LastAction::RowsCut:
    case LastAction::RowsCopied:
    case LastAction::RowsPasted: PasteRows(); break;
    case LastAction::NameCutOrDeleted:
        if (!m_nested)
            return PasteRowsOrText();
        SendMessageW(m_nameField, WM_PASTE, 0, 0);
        Publish(event::Modified);
        m_lastAction = LastAction::NamePasted;
        return;
    case LastAction::StructureDeleted:
        PasteStructure();
        Publish(event::Modified);
        return;
    case LastAction::TextCut:
    case LastAction::TextCopied:
    case LastAction::TextPasted: PasteText(); break;
    default: PasteRowsOrText();
    }
    Publish(event::Modified);
}

void CKZWS_StructureView::PasteRowsOrText()
{
    if (IsClipboardFormatAvailable(RowsFormat()))
        PasteRows();
    else
        PasteText();
}

// Before the row of the current cell.
void CKZWS_StructureView::PasteRows()
{
    AcceptTyping();
    const auto rows = Clipboard(ClipboardOwner()).GetText(RowsFormat());
    if (!rows)
        return;
    ReplaceRows({}, RowsFromText(*rows), m_grid.CurrentRow(), text::UndoInsertRow);
    m_lastAction = LastAction::RowsPasted;
}

void CKZWS_StructureView::PasteText()
{
    SendMessageW(m_grid.EditWindow(), WM_PASTE, 0, 0);
    m_lastAction = LastAction::TextPasted;
}

// A structure of the object's that has the name already is not pasted again.
void CKZWS_StructureView::PasteStructure()
{
    m_lastAction = LastAction::StructurePasted;
    const auto structure =
        m_nested ? TakeStructureFromClipboard(m_host, Window(), text::StructureCaption) : std::nullopt;
    if (!structure)
        return;
    for (const NamedClass& listed : m_structures.List()) {
        if (OrEmpty(listed.name) == structure->name)
            return;
    }
    Declare(*structure);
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
        // Pasted members go in as they are; a check spells out the short forms of their types.
        if (row == before)
            content.rows.insert(content.rows.end(), inserted.begin(), inserted.end());
        if (std::ranges::binary_search(removed, row) && (!isEntryRow || entryRow == EntryRow::Removable))
            continue;
        content.rows.push_back(old.rows[row - 1]);
        if (isEntryRow)
            content.entryRow = static_cast<int>(content.rows.size());
    }
    m_grid.Show(content);
    // A deleted entry row comes back as a row like the others; the entry row that took its place stays at the end.
    std::optional<MemberGrid::Content> undone;
    if (old.entryRow && !content.entryRow) {
        undone = old;
        undone->rows.push_back(m_grid.Read().rows.back());
        undone->entryRow = static_cast<int>(undone->rows.size());
    }
    Record(description, Recording::IfChanged, undone);
}

// The rows go before the target row as they stand, the entry row among them too.
void CKZWS_StructureView::MoveRows(const std::vector<int>& rows, int target)
{
    const MemberGrid::Content& old = m_state.content;
    MemberGrid::Content content;
    const auto insertMoved = [&] {
        for (const int row : rows) {
            content.rows.push_back(old.rows[row - 1]);
            if (row == old.entryRow)
                content.entryRow = static_cast<int>(content.rows.size());
        }
    };
    for (int row = 1; row <= std::ssize(old.rows); ++row) {
        if (row == target)
            insertMoved();
        if (std::ranges::binary_search(rows, row))
            continue;
        content.rows.push_back(old.rows[row - 1]);
        if (row == old.entryRow)
            content.entryRow = static_cast<int>(content.rows.size());
    }
    if (target > std::ssize(old.rows))
        insertMoved();
    m_grid.Show(content);
    Record(text::UndoRowDrag);
}

// The entry row goes before the selected row, or else before the current one, empty; what was typed into it goes. On
// the row below it nothing moves, and the step is recorded all the same.
void CKZWS_StructureView::InsertRow()
{
    AcceptTyping();
    Publish(event::Modified);
    const std::vector<int> selected = m_grid.SelectedRows();
    const int before = selected.empty() ? m_grid.CurrentRow() : selected.front();
    MemberGrid::Content content = m_grid.Read();
    if (before == content.entryRow || before < 1)
        return;
    if (!selected.empty())
        m_grid.DeselectAll();
    if (before != content.entryRow + 1) {
        content.rows.erase(content.rows.begin() + content.entryRow - 1);
        content.entryRow = content.entryRow < before ? before - 1 : before;
        content.rows.insert(content.rows.begin() + content.entryRow - 1, KZWS_StructureRow{});
        m_grid.Show(content);
    }
    Record(text::UndoInsertRow, Recording::EvenUnchanged);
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
