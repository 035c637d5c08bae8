/*
 * Turns commands, clicks and drags in the menu layout into changes of the menu document. OnCommand
 * offers a command to the view commands, then to the edit commands, then to the base class. Clicks
 * set the document's marks and current item, and later commands and drags take their items from
 * there. An open text editor is a state of its own: it gets edit commands first, and handlers that
 * insert items or place controls end it beforehand. Hovering and dropping both go through
 * AllowedDrop, so they judge a place by the same rules.
 */
#include "painters/menupainter/menu_layout_view.h"

#include "kz/devservices/undo.h"
#include "kz/shell/help.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/toolbar_lists.h"
#include "painters/menupainter/menu_painter.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/menupainter/menu_transfer.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/undo_items.h"
#include "support/window.h"

namespace kz {
namespace {

// Ctrl makes a drag a copy, with or without other keys or buttons; without it the drag is a move.
DWORD EffectOf(DWORD keys)
{
    return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Gives the anchor and position that append to a parent. With children A, B and C it is behind C;
// with none it is the first child of the parent itself. The last child is taken in display order.
std::pair<CKZWS_MenuItemInfo*, MenuPosition> EndOf(CKZWS_MenuItemInfo& parent)
{
    if (parent.HasChildren())
        return {parent.Children().back(), MenuPosition::Behind};
    return {&parent, MenuPosition::FirstChild};
}

// Nothing is pasted beside the menu itself, nor between two inherited items.
bool CanPasteBehind(const CKZWS_MenuItemInfo& current)
{
    const CKZWS_MenuItemInfo* next = current.Next();
    return !current.IsRoot() && !(current.IsInherited() && next && next->IsInherited())
           && CanInsertAt(current, MenuPosition::Behind);
}

// These lists serve twice: the state methods disable their commands when the current item is not
// shown here, and the Do methods then claim the same commands without running them.
constexpr CommandId kItemEditCommands[] = {cmd::Cut,       cmd::Copy,  cmd::Delete,
                                           cmd::Duplicate, cmd::Paste, cmd::SelectAll};
constexpr CommandId kItemViewCommands[] = {cmd::InsertSubmenuItem, cmd::EditMenuItemText, cmd::InsertMenuItemAtEnd,
                                           cmd::InsertMenuItem, cmd::DeleteMenuItem};

} // namespace

CKZWS_MenuLayoutView::CKZWS_MenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : ComExtension(services, pane, view_code::MenuBar),
      m_painter(FindService<IKZWS_Surface>(services)),
      m_document(PainterOf<CKZWS_MnuPainter>(services)->Document()),
      m_pictures(m_document.Surface()),
      m_editor(m_document)
{
    ForgetMenuCopy();
    Activate();
}

LRESULT CKZWS_MenuLayoutView::OnCreate()
{
    CKZWS_View::OnCreate();
    FindService<IDragDropService>(m_services.Get())->RegisterTarget(Window(), this);
    ShowCaption();
    return 0;
}

void CKZWS_MenuLayoutView::OnDestroy()
{
    // The editor and the drop target both depend on the window, so they are released before the
    // base class handles its destruction.
    m_editor.End(CKZWS_MenuTextEditor::Ending::Drop);
    m_rangeAnchor = nullptr;
    FindService<IDragDropService>(m_services.Get())->RevokeTarget(Window());
    CKZWS_View::OnDestroy();
}

HRESULT CKZWS_MenuLayoutView::Notify(EventCode code, void* data, LONG* answer)
{
    // Before a commit or a layout change the open editor ends with Keep. Before an undo or the
    // removal of an item it ends with Drop, since the item being typed into may be about to change
    // or go.
    switch (code) {
    case event::AfterSave: ShowCaption(); break;
    case event::CommitPendingEdits:
    case event::BeforeLayoutChange: m_editor.End(CKZWS_MenuTextEditor::Ending::Keep); break;
    case event::BeforeUndo:
    case event::MenuItemRemoving: m_editor.End(CKZWS_MenuTextEditor::Ending::Drop); break;
    // The one event answered here alone; the others go on to the base class as well.
    case event::MenuObjectTypeChanged: *answer = ReplaceCurrentItem(m_document); return S_OK;
    case event::RefreshMenuViews: Refresh(); break;
    case event::GetCurrentClass:
        *answer = m_holdsEditCommands;
        // The caller must pass a ClassHandle in data. It is written only when the answer is
        // nonzero, so the answer has to be checked before the handle is used.
        if (*answer)
            *static_cast<ClassHandle*>(data) = m_document.Current().Class();
        break;
    }
    return CKZWS_View::Notify(code, data, answer);
}

void CKZWS_MenuLayoutView::ShowCaption() const
{
    m_pane->SetCaption(m_document.Root()->Name().c_str());
}

LRESULT CKZWS_MenuLayoutView::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A command with a control handle comes from a child control and is swallowed here, so that
    // its id is not taken for a menu command.
    if (control || DoViewCommand(command) || DoEditCommand(command))
        return 0;
    return CKZWS_View::OnCommand(command, control, notification);
}

// An inherited item belongs to the ancestor.
bool CKZWS_MenuLayoutView::CanChangeSelection() const
{
    const MenuItems items = m_document.SelectedItems();
    return !items.empty() && std::ranges::none_of(items, &CKZWS_MenuItemInfo::IsInherited);
}

// The item commands follow the current item; a delete of several siblings passes over the inherited ones among them.
bool CKZWS_MenuLayoutView::CanActOnSelection() const
{
    return !m_document.Current().IsInherited() && !m_document.SelectedItems().empty();
}

void CKZWS_MenuLayoutView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    // The cases go from narrow to wide: a current item not shown here disables all item commands,
    // a control allows at most Delete, and otherwise the answer depends on typing. While text is
    // typed, Cut, Copy, Delete and Paste are meant for the text and stay enabled even on an
    // inherited item.
    if (!ShowsCurrent()) {
        for (const CommandId command : kItemEditCommands)
            list.AddEnabled(command, false);
        return;
    }
    const bool typing = m_editor.IsOpen();
    if (const CKZWS_MenuItemInfo& control = m_document.Current(); control.Control() && !typing) {
        for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::Duplicate, cmd::Paste, cmd::SelectAll})
            list.AddEnabled(command, false);
        list.AddEnabled(cmd::Delete, !control.IsInherited());
        return;
    }
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::Delete})
        list.AddEnabled(command, typing || CanActOnSelection());
    list.AddEnabled(cmd::Duplicate, CanActOnSelection());
    list.AddEnabled(cmd::Paste, typing || (HasMenuItemsToPaste() && CanPasteBehind(m_document.Current())));
    list.AddEnabled(cmd::SelectAll, typing);
}

void CKZWS_MenuLayoutView::GetViewCommandStates(KZWS_CommandStateList& list)
{
    const CKZWS_MenuItemInfo& current = m_document.Current();
    // Placing a control does not depend on the current item, so the tools are enabled before the
    // tests that may return early.
    for (const CommandId tool : ControlTools())
        list.AddEnabled(tool, true);
    if (!ShowsCurrent() || current.Control()) {
        for (const CommandId command : kItemViewCommands)
            list.AddEnabled(command, false);
        if (ShowsCurrent())
            list.AddEnabled(cmd::DeleteMenuItem, !current.IsInherited());
        return;
    }
    // A submenu item can be added to the menu itself, where it lands on the bar. The other inserts
    // need a parent and are therefore off for the root.
    list.AddEnabled(cmd::InsertSubmenuItem, true);
    list.AddEnabled(cmd::EditMenuItemText, !current.IsRoot());
    list.AddEnabled(cmd::InsertMenuItemAtEnd, !current.IsRoot());
    list.AddEnabled(cmd::InsertMenuItem, !current.IsRoot() && CanInsertAt(current, MenuPosition::InFront));
    list.AddEnabled(cmd::DeleteMenuItem, CanActOnSelection());
}

bool CKZWS_MenuLayoutView::DoEditCommand(CommandId command)
{
    // The editor goes first, so that Delete while typing removes text and not the item. A command
    // it does not take falls through to the items.
    if (m_editor.IsOpen() && m_editor.RunEditCommand(command))
        return true;
    // Returning true for a listed command keeps the base class from handling it, although nothing
    // is done.
    if (!ShowsCurrent())
        return std::ranges::count(kItemEditCommands, command) > 0;
    if (m_document.Current().Control())
        return RunControlCommand(command);
    // Determined before Duplicate ends the editor, so the answer is that for the selection as the
    // command found it.
    const bool changeable = CanActOnSelection();
    switch (command) {
    case cmd::Cut:
    case cmd::Copy:
        // The items are deleted only after the copy has succeeded, so a failed Cut leaves the menu
        // as it was.
        if (changeable && CopyToClipboard(m_document, command == cmd::Cut) && command == cmd::Cut)
            DeleteItems(m_document);
        break;
    case cmd::Paste:
        if (CanPasteBehind(m_document.Current()))
            PasteFromClipboard(m_document);
        break;
    case cmd::Delete: DeleteItems(m_document); break;
    case cmd::Duplicate:
        m_editor.End(CKZWS_MenuTextEditor::Ending::Keep);
        if (changeable)
            MoveOrCopyItems(m_document, m_document.Current(), MenuPosition::Behind, true);
        break;
    default: return false;
    }
    Publish(event::MenuCommandRun);
    return true;
}

bool CKZWS_MenuLayoutView::DoViewCommand(CommandId command)
{
    if (KZWS_IsControlTool(command)) {
        PlaceControl(command);
        Publish(event::MenuCommandRun);
        return true;
    }
    if (!ShowsCurrent())
        return std::ranges::count(kItemViewCommands, command) > 0;
    // For a control, Delete takes the route of the surface's controls. The insert commands are
    // claimed but do nothing, as nothing can be inserted beside a control here.
    if (m_document.Current().Control()) {
        return command == cmd::DeleteMenuItem ? RunControlCommand(cmd::Delete)
                                              : command >= cmd::InsertNextMenuItem && command <= cmd::InsertSubmenuItem;
    }
    // The insert commands are recognised by range, so their ids must stay consecutive from
    // InsertNextMenuItem to InsertSubmenuItem. A new id placed between them would be treated as an
    // insert as well.
    if (command != cmd::DeleteMenuItem && command != cmd::EditMenuItemText
        && (command < cmd::InsertNextMenuItem || command > cmd::InsertSubmenuItem))
        return false;
    Publish(event::CommitPendingEdits);
    m_editor.End(CKZWS_MenuTextEditor::Ending::Keep);

    // Fetched only after pending edits are committed and the editor has ended, because either may
    // change the document.
    CKZWS_MenuItemInfo& current = m_document.Current();
    // The root is excluded from InsertMenuItemAtEnd before its parent is dereferenced. With B
    // current among A, B and C, the command inserts behind C; InsertSubmenuItem inserts behind the
    // last child of B, or as its first.
    if (command == cmd::InsertSubmenuItem || (command == cmd::InsertMenuItemAtEnd && !current.IsRoot())) {
        const auto [anchor, position] = EndOf(command == cmd::InsertSubmenuItem ? current : *current.Parent());
        InsertAndEdit(*anchor, position);
    } else if (current.IsRoot()) {
        // The remaining commands need an item with a parent. For the root they count as handled,
        // without publishing MenuCommandRun.
        return true;
    } else if (command == cmd::DeleteMenuItem) {
        DeleteItems(m_document);
    } else if (command == cmd::EditMenuItemText) {
        BeginTextEdit(false);
    } else {
        InsertAndEdit(current, command == cmd::InsertMenuItem ? MenuPosition::InFront : MenuPosition::Behind);
    }
    Publish(event::MenuCommandRun);
    return true;
}

// Of the item commands only Delete applies to a control; it goes the way of the surface's controls.
bool CKZWS_MenuLayoutView::RunControlCommand(CommandId command)
{
    const CKZWS_MenuItemInfo& item = m_document.Current();
    switch (command) {
    case cmd::Delete:
        if (!item.IsInherited()) {
            // The group must outlive both calls, so that whatever ControlsChanged adds to the undo
            // list is undone together with the deletion.
            const UndoGroup group(*m_document.Surface().undo, LoadText(text::UndoMenuItemDelete));
            m_document.Surface().undo->Add(
                KZWS_UndoControlCreate(m_document.Surface(), *item.Control(), ListChange::Delete).Get());
            PublishToViews(m_document.Surface(), event::ControlsChanged);
        }
        break;
    // Claimed without effect, so that they do not reach the base class while a control is current.
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Paste:
    case cmd::Duplicate: break;
    default: return false;
    }
    Publish(event::MenuCommandRun);
    return true;
}

// Controls go behind the buttons of the first toolbar.
void CKZWS_MenuLayoutView::PlaceControl(CommandId tool)
{
    Publish(event::CommitPendingEdits);
    m_editor.End(CKZWS_MenuTextEditor::Ending::Keep);
    SurfaceContext& surface = m_document.Surface();
    // If no user object is chosen the command ends quietly; the status message below is for an
    // insertion that failed.
    if (tool == cmd::ToolUserObject && KZWS_SelectUserObject(surface, Window()) != UserObjectChoice::Chosen)
        return;
    if (!m_document.InsertControlItem(tool, nullptr, {}))
        ShowStatus(m_context, micro::Highlighted, text::CannotInsertOrMove);
}

void CKZWS_MenuLayoutView::InsertAndEdit(CKZWS_MenuItemInfo& anchor, MenuPosition position)
{
    // InsertItem is called only where the place allows it, and may still return null; both cases
    // end in the same message.
    CKZWS_MenuItemInfo* item = CanInsertAt(anchor, position) ? m_document.InsertItem(anchor, position) : nullptr;
    if (!item)
        return ShowStatus(m_context, micro::Highlighted, text::CannotInsertOrMove);
    // Naming::New is set before editing starts, so that the name can follow the first text typed.
    // The item must also be current by then, as BeginTextEdit works on the current item.
    item->naming = CKZWS_MenuItemInfo::Naming::New;
    m_document.SetCurrent(*item);
    BeginTextEdit(true);
}

void CKZWS_MenuLayoutView::BeginTextEdit(bool inserted)
{
    if (m_document.Current().IsRoot() || m_document.Current().Control() || m_editor.IsOpen())
        return;
    ActivateAndNotify();
    // Marks are cleared so that the edit concerns the current item alone.
    m_document.Mark({});
    m_editor.Begin(Window(), RevealLabel(m_document.Current()), EditFont(), inserted);
}

bool CKZWS_MenuLayoutView::IsMarked(const CKZWS_MenuItemInfo& item) const
{
    return std::ranges::count(m_document.Marked(), &item) > 0;
}

void CKZWS_MenuLayoutView::EnsureSelected(CKZWS_MenuItemInfo& item)
{
    // Marks survive when the item is one of them, so a group stays together; choosing an item
    // outside the group dissolves it.
    if (!IsMarked(item))
        m_document.Mark({});
    m_document.SetCurrent(item);
}

void CKZWS_MenuLayoutView::SelectByClick(CKZWS_MenuItemInfo& item)
{
    // Shift and Ctrl extend the selection only among children of one parent. Anywhere else, and
    // for the root, the click selects the single item.
    const bool amongSiblings = item.Parent() && item.Parent() == m_document.Current().Parent();
    if (amongSiblings && IsKeyDown(VK_SHIFT))
        SelectRange(item);
    else if (amongSiblings && IsKeyDown(VK_CONTROL))
        ToggleSelect(item);
    else {
        m_document.Mark({});
        ShowReady(m_context);
    }
    // Comes last because SelectRange takes the former current item as its anchor.
    m_document.SetCurrent(item);
}

// The status bar says of the item that joined the selection last whether it may move.
void CKZWS_MenuLayoutView::ShowJoinedStatus(const CKZWS_MenuItemInfo& item) const
{
    if (item.IsInherited())
        ShowStatus(m_context, micro::Highlighted, text::InheritedItemIsFixed);
    else
        ShowReady(m_context);
}

void CKZWS_MenuLayoutView::SelectRange(CKZWS_MenuItemInfo& item)
{
    // The anchor stays as long as it is marked, so repeated Shift clicks pivot on the same item.
    // With B current among A to E, Shift on D marks B, C and D; Shift on A then marks A and B.
    if (!m_rangeAnchor || !IsMarked(*m_rangeAnchor.Get()))
        m_rangeAnchor = &m_document.Current();
    const MenuItems siblings = item.Parent()->Children();
    const auto [first, last] =
        std::minmax({std::ranges::find(siblings, &item), std::ranges::find(siblings, m_rangeAnchor.Get())});
    // Mark takes a half-open range, hence the + 1 to include the last item. The order of anchor
    // and clicked item does not matter, since minmax has sorted them.
    m_document.Mark({first, last + 1});
    ShowJoinedStatus(**last);
}

void CKZWS_MenuLayoutView::ToggleSelect(CKZWS_MenuItemInfo& item)
{
    MenuItems marked = m_document.SelectedItems();
    // When erase removes nothing, the item was not selected and joins; otherwise the click has
    // just taken it out.
    const bool joins = std::erase(marked, &item) == 0;
    if (joins)
        marked.push_back(&item);
    m_document.Mark(std::move(marked));
    if (joins)
        ShowJoinedStatus(item);
}

void CKZWS_MenuLayoutView::OpenScript() const
{
    // Posted and not sent, so the painter runs the command after the present message has been
    // handled.
    PostMessageW(m_document.Surface().windows.painter, WM_COMMAND, cmd::EditDefaultScript, 0);
}

void CKZWS_MenuLayoutView::ShowContextMenu(POINT point, UINT resource)
{
    // Windows reports -1, -1 when the context menu is opened from the keyboard. The menu then
    // appears below the label of the current item, which is first brought into view.
    if (point.x == -1 && point.y == -1) {
        const RECT label = RevealLabel(m_document.Current());
        point = {label.left, label.bottom};
        ClientToScreen(Window(), &point);
    }
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(resource)));
    // The states come from the same two methods as for the other commands, so the popup offers
    // exactly what those report.
    KZWS_CommandStateList states;
    GetEditCommandStates(states);
    GetViewCommandStates(states);
    ApplyCommandStates(menu.get(), states);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), point, Window());
}

void CKZWS_MenuLayoutView::DragSelection()
{
    if (m_document.Current().IsRoot() || m_document.Current().Control())
        return;
    // Keeps the view alive until BeginDrag returns, even if its other references are released
    // during the drag.
    const ComPtr<IKZ_DropTarget> keepAlive(this);
    FindService<IDragDropService>(m_services.Get())
        ->BeginDrag(kDragMenuItems, &m_document.Current(), nullptr, DROPEFFECT_MOVE | DROPEFFECT_COPY, nullptr);
}

// The status bar says what would happen, or why nothing would.
std::optional<CKZWS_MenuLayoutView::DropPlace> CKZWS_MenuLayoutView::AllowedDrop(DragKind kind, DWORD keys,
                                                                                 POINT screenPoint)
{
    if (kind != kDragMenuItems)
        return std::nullopt;
    const bool copy = EffectOf(keys) == DROPEFFECT_COPY;
    // The point arrives in screen coordinates, while DropPlaceAt expects those of the window.
    ScreenToClient(Window(), &screenPoint);
    std::optional<DropPlace> place = DropPlaceAt(screenPoint);
    if (place && !CanMoveOrCopy(m_document, *place->target, place->position, copy))
        place.reset();

    // A move that includes an inherited item is explained first, whether or not there is a place;
    // the hint about a first child comes after it.
    if (!copy && !CanChangeSelection())
        ShowStatus(m_context, micro::Highlighted, text::InheritedItemIsFixed);
    else if (place && place->position == MenuPosition::FirstChild && place->told)
        ShowStatus(m_context, micro::Plain, text::GoesInAsFirstChild);
    else
        ShowReady(m_context);
    return place;
}

// A raised edge, taken away by the colour behind it. What is waiting to be drawn goes first, so that it does not cover
// the mark.
void CKZWS_MenuLayoutView::ShowDropMark(const std::optional<DropPlace>& place)
{
    const HWND window = DropMarkWindow();
    UpdateWindow(window);
    const WindowDC dc(window);
    // The stored rectangle is the only record of what was drawn: it is painted over before being
    // replaced, and an empty one means that no mark is showing.
    if (!IsRectEmpty(&m_dropMark))
        FillRect(dc, &m_dropMark, GetSysColorBrush(DropMarkBackground()));
    m_dropMark = place ? place->mark : RECT{};
    if (!IsRectEmpty(&m_dropMark))
        DrawEdge(dc, &m_dropMark, BDR_RAISEDINNER, BF_RECT);
}

HRESULT CKZWS_MenuLayoutView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                        DWORD* effect)
{
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CKZWS_MenuLayoutView::DragOver(DragKind kind, void*, DWORD keys, int x, int y, DWORD, DWORD* effect)
{
    const auto place = AllowedDrop(kind, keys, {x, y});
    ShowDropMark(place);
    *effect = place ? EffectOf(keys) : DWORD{DROPEFFECT_NONE};
    return place ? S_OK : S_FALSE;
}

HRESULT CKZWS_MenuLayoutView::DragLeave(DragKind, void*, DWORD, int, int, DWORD, DWORD*)
{
    ShowDropMark(std::nullopt);
    return S_OK;
}

HRESULT CKZWS_MenuLayoutView::Drop(DragKind kind, void*, DWORD keys, int x, int y, DWORD, DWORD* effect)
{
    // Judged again on release, since the keys or the pointer may have changed after the last
    // DragOver.
    const auto place = AllowedDrop(kind, keys, {x, y});
    // The mark is erased while the layout is still the one it was drawn on.
    ShowDropMark(std::nullopt);
    *effect = place ? EffectOf(keys) : DWORD{DROPEFFECT_NONE};
    if (!place)
        return S_FALSE;
    // A refusal found only now, after the place was allowed: the effect is reset to none, so the
    // source does not take the drop as done, and the marks are cleared.
    if (RefusesDrop(*place)) {
        *effect = DROPEFFECT_NONE;
        m_document.Mark({});
        ShowStatus(m_context, micro::Highlighted, text::InheritedItemIsFixed);
        KZ_MicroBarSetItem(m_context, m_document.Surface().windows.painter, 1, LoadText(text::CannotMove).c_str());
        return S_FALSE;
    }
    MoveOrCopyItems(m_document, *place->target, place->position, *effect == DROPEFFECT_COPY);
    ShowReady(m_context);
    return S_OK;
}

} // namespace kz
