/*
 * Shows the menu and its control items as nodes of a tree control and keeps them in step with the
 * document. Changes arrive through Notify, which adds, removes or relabels nodes; the user's
 * clicks go the other way, from the tree's notifications to the document's selection. m_nodes
 * leads from an item to its node and the node's lParam back to the item, so both must be set and
 * dropped together. While m_syncing is set, a selection change comes from the view and is not
 * taken for a click.
 */
#include "painters/menupainter/tree_view.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/list_controls.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/framework/control_list_view.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

// For drops, the indent, the button and the space to the right count as the item as well; clicks
// count on picture and label only.
constexpr UINT kWholeRow = TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT;

// A label &Save with the shortcut Ctrl+S becomes "&Save  [Ctrl+S]".
std::wstring NodeText(const CKZWS_MenuItemInfo& item)
{
    if (item.IsRoot())
        return item.Name();
    const std::wstring shortcut = item.GetShortcutText();
    return item.GetDisplayText() + (shortcut.empty() ? L"" : L"  [" + shortcut + L"]");
}

// The pointer is the one that AddSubtree stored; the node does not own the item.
CKZWS_MenuItemInfo* ItemOf(const TVITEMW& node)
{
    return FromParam<CKZWS_MenuItemInfo>(node.lParam);
}

} // namespace

HRESULT CKZWS_TreeMenuLayoutView::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CKZWS_TreeMenuLayoutView", COLOR_WINDOW, WS_CLIPCHILDREN);
}

HRESULT CKZWS_TreeMenuLayoutView::GetViewCode(IKZ_String** code)
{
    return ReturnText(view_code::MenuTree, code);
}

LRESULT CKZWS_TreeMenuLayoutView::OnCreate()
{
    CKZWS_MenuLayoutView::OnCreate();
    m_tree = CreateWindowExW(0, kSharedTreeClass, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS | TVS_HASLINES
                                 | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                             0, 0, 0, 0, Window(), nullptr, ThisModule(), nullptr);
    SendMessageW(m_tree, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
    TreeView_SetImageList(m_tree, m_pictures.ImageList(), TVSIL_NORMAL);
    const RedrawLock redraw(m_tree);
    AddSubtree(*m_document.Root(), nullptr);
    for (const auto& control : m_document.ControlItems())
        AddSubtree(*control.Get(), nullptr);
    // Only now, since a node without children cannot be expanded.
    TreeView_Expand(m_tree, NodeOf(m_document.Root()), TVE_EXPAND);
    ShowCurrent();
    return 0;
}

void CKZWS_TreeMenuLayoutView::OnDestroy()
{
    // Stays set for good, so that selection changes while the tree is taken down do not reach the
    // document.
    m_syncing = true;
    CKZWS_MenuLayoutView::OnDestroy();
    // The image list is shared, so the tree only lets go of it.
    TreeView_SetImageList(m_tree, nullptr, TVSIL_NORMAL);
}

LRESULT CKZWS_TreeMenuLayoutView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_tree, ClientRect(Window())); break;
    case WM_SETFOCUS: ::SetFocus(m_tree); break;
    case WM_NOTIFY: return FromParam<NMHDR>(lParam)->hwndFrom == m_tree ? OnTreeNotify(*FromParam<NMHDR>(lParam)) : 0;
    case WM_CONTEXTMENU: ShowContextMenu(PointFrom(lParam), menu_res::ContextMenu); return 0;
    }
    return CKZWS_MenuLayoutView::WindowProc(message, wParam, lParam);
}

HRESULT CKZWS_TreeMenuLayoutView::Notify(EventCode code, void* data, LONG* answer)
{
    // Meaningful only for the events that carry an item; the cases with other data cast it
    // themselves.
    auto* item = static_cast<CKZWS_MenuItemInfo*>(data);
    switch (code) {
    case event::MenuItemInserted: AddSubtree(*item, item->Previous()); break;
    // Comes while the item is still in the menu, so its subtree can still be walked to clear the
    // map.
    case event::MenuItemRemoving: RemoveSubtree(*item); break;
    case event::MenuItemChanged: OnItemChanged(*static_cast<const MenuItemChange*>(data)); break;
    case event::CurrentMenuItem: ShowCurrent(); break;
    // The style decides which of its pictures an item shows.
    case event::MenuStyleChanged:
        // Control items are left out, because their picture depends on the type of the control and
        // not on the style.
        for (CKZWS_MenuItemInfo* each : m_document.Root()->Subtree())
            UpdateNode(*each);
        break;
    case event::AfterSave: UpdateNode(*m_document.Root()); break;
    case event::ControlsChanged: // a control may have been renamed
        for (const auto& control : m_document.ControlItems()) {
            // A control that has no node yet is passed over.
            if (NodeOf(control.Get()))
                UpdateNode(*control.Get());
        }
        break;
    case event::MenuItemsMarked: InvalidateRect(m_tree, nullptr, TRUE); break;
    case event::MenuBulkChange:
        // The value is FALSE at the start and TRUE at the end, just what WM_SETREDRAW needs to
        // stop and resume drawing.
        SendMessageW(m_tree, WM_SETREDRAW, *static_cast<const BOOL*>(data), 0);
        ShowCurrent();
        break;
    }
    return CKZWS_MenuLayoutView::Notify(code, data, answer);
}

// The parent's node and that of `previous` must exist already, as the new node is placed by them.
// Without a previous sibling it becomes the first of its level.
void CKZWS_TreeMenuLayoutView::AddSubtree(CKZWS_MenuItemInfo& item, const CKZWS_MenuItemInfo* previous)
{
    std::wstring label = NodeText(item);
    TVINSERTSTRUCTW node{};
    node.hParent = NodeOf(item.Parent());
    // Control items follow the menu itself.
    node.hInsertAfter = item.Control() ? TVI_LAST : previous ? NodeOf(previous) : TVI_FIRST;
    node.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    node.item.pszText = label.data();
    node.item.iImage = node.item.iSelectedImage = ImageOf(item);
    node.item.lParam = AsParam(&item);
    // Entered before the children are added, since they look up their parent's node here.
    m_nodes[&item] = TreeView_InsertItem(m_tree, &node);

    // Hands each child the one before it: for A and B the calls get (A, null) and (B, A). Without
    // that each child would go first and the level would come out reversed.
    for (const CKZWS_MenuItemInfo* last = nullptr; CKZWS_MenuItemInfo * child : item.Children())
        AddSubtree(*child, std::exchange(last, child));
}

void CKZWS_TreeMenuLayoutView::RemoveSubtree(CKZWS_MenuItemInfo& item)
{
    // Deleting the selected node makes the tree select another one, which must not pass for the
    // user's choice.
    const ScopedValue syncing(m_syncing, true);
    if (const HTREEITEM node = NodeOf(&item))
        TreeView_DeleteItem(m_tree, node);
    // The tree has deleted the inner nodes along with the outer one, so their entries would hold
    // dead handles.
    for (const CKZWS_MenuItemInfo* inner : item.Subtree())
        m_nodes.erase(inner);
}

void CKZWS_TreeMenuLayoutView::UpdateNode(CKZWS_MenuItemInfo& item)
{
    std::wstring label = NodeText(item);
    TVITEMW node{.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, .hItem = NodeOf(&item), .pszText = label.data()};
    node.iImage = node.iSelectedImage = ImageOf(item);
    TreeView_SetItem(m_tree, &node);
}

void CKZWS_TreeMenuLayoutView::OnItemChanged(const MenuItemChange& change)
{
    CKZWS_MenuItemInfo& item = *change.item;
    const auto is = [&](InternedName property) { return NameEquals(change.property, property); };
    if (!NodeOf(&item))
        return;
    // The property can change the item's place among its siblings, so the node is made again
    // behind the present neighbour. That loses the selection, which is then set again.
    if (is(name::ShiftToRight) && !item.IsRoot()) {
        RemoveSubtree(item);
        AddSubtree(item, item.Previous());
        ShowCurrent();
    } else if (is(name::Text) || is(name::MenuImage) || is(name::ToolbarItemName)) {
        UpdateNode(item);
    }
}

void CKZWS_TreeMenuLayoutView::ShowCurrent()
{
    // Without it the tree's notification would come back as if the user had clicked the item.
    const ScopedValue syncing(m_syncing, true);
    TreeView_SelectItem(m_tree, NodeOf(&m_document.Current()));
}

int CKZWS_TreeMenuLayoutView::ImageOf(const CKZWS_MenuItemInfo& item)
{
    if (item.IsRoot())
        return m_pictures.IndexOf(picture::Menu);
    if (const CDS_Object* control = item.Control())
        return m_pictures.IndexOf(ControlPictureOf(control->m_typeId));
    // The style of the whole menu decides which property names the picture: MenuImage if it is
    // nonzero, ToolbarItemName if it is 0.
    const bool styled = m_document.Root()->GetPropertyInt(name::MenuStyle) != 0;
    const std::wstring pictureName = item.GetPropertyString(styled ? name::MenuImage : name::ToolbarItemName);
    // No name at all gets a neutral picture; NotFound is kept for a name that leads to none.
    if (pictureName.empty())
        return m_pictures.IndexOf(cmd::ToolStaticText);
    const int index = m_pictures.IndexOf(pictureName);
    return index == MenuPictures::kNone ? m_pictures.IndexOf(picture::NotFound) : index;
}

LRESULT CKZWS_TreeMenuLayoutView::OnTreeNotify(NMHDR& header)
{
    // The cast holds only for the notifications that bring an NMTREEVIEW, so `change` may be read
    // in those cases alone.
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    switch (header.code) {
    case NM_SETFOCUS: Activate(); break;
    case NM_CLICK: return OnClick();
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(header));
    case TVN_KEYDOWN: OnKey(reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey); break;
    case TVN_SELCHANGEDW:
        // The first item that the user picks shows its script.
        if (!m_syncing && !change.itemOld.hItem && change.itemNew.hItem)
            OpenScript();
        if (!m_syncing && change.itemNew.hItem)
            SelectByClick(*ItemOf(change.itemNew));
        break;
    case TVN_BEGINDRAGW:
        EnsureSelected(*ItemOf(change.itemNew));
        DragSelection();
        break;
    case TVN_BEGINLABELEDITW:
        // Both views use the one editor, in place of the tree's.
        if (GetFocus() == m_tree)
            PostMessageW(Window(), WM_COMMAND, cmd::EditMenuItemText, 0);
        // Cancels the tree's own label editing.
        return TRUE;
    case NM_RCLICK:
        // The item under the pointer is selected before the context menu opens, so that the
        // commands apply to it.
        if (CKZWS_MenuItemInfo* item = ItemUnderCursor())
            EnsureSelected(*item);
        break;
    case NM_DBLCLK:
        if (!ItemUnderCursor())
            break;
        OpenScript();
        // Nonzero keeps the tree from expanding or collapsing the node on the double click.
        return TRUE;
    }
    return 0;
}

// Nonzero keeps the tree from selecting the node itself.
LRESULT CKZWS_TreeMenuLayoutView::OnClick()
{
    CKZWS_MenuItemInfo* item = ItemUnderCursor();
    // An existing multi-selection counts too, because a plain click must be able to end it even on
    // the node that the tree has already selected, for which no TVN_SELCHANGED would come.
    const bool several = !m_document.Marked().empty() || IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL);
    if (!item || !several)
        return FALSE;
    ::SetFocus(m_tree);
    SelectByClick(*item);
    return TRUE;
}

// The control knows of one selected node only.
LRESULT CKZWS_TreeMenuLayoutView::OnCustomDraw(NMTVCUSTOMDRAW& draw) const
{
    // Items are announced one by one only while some are marked; the lines below run for those
    // calls alone.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return m_document.Marked().empty() ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
    const bool marked = IsMarked(*FromParam<CKZWS_MenuItemInfo>(draw.nmcd.lItemlParam));
    // Unmarked items get plain window colours, so that the tree's own selected node does not stand
    // out as marked when it is not.
    draw.clrText = GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    draw.clrTextBk = GetSysColor(marked ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    return CDRF_DODEFAULT;
}

void CKZWS_TreeMenuLayoutView::OnKey(WORD key)
{
    // Ctrl+Shift+8, and only while the menu itself is current.
    if (key != '8' || !IsKeyDown(VK_CONTROL) || !IsKeyDown(VK_SHIFT) || !m_document.Current().IsRoot())
        return;
    m_allExpanded = !m_allExpanded;
    const RedrawLock redraw(m_tree);
    // Expanding goes through all items, but collapsing closes the root alone; the nodes within
    // keep their state.
    for (const CKZWS_MenuItemInfo* item : m_allExpanded ? m_document.Root()->Subtree() : MenuItems{m_document.Root()})
        TreeView_Expand(m_tree, NodeOf(item), m_allExpanded ? TVE_EXPAND : TVE_COLLAPSE);
}

// On a label's upper half the items go in front, on its lower half behind, and beside it inside. The mark is a line
// above the item that the items would come before, or below the last item of a level, indented one level for a first
// child; an item's line keeps clear of the current item's frame.
std::optional<CKZWS_MenuLayoutView::DropPlace> CKZWS_TreeMenuLayoutView::DropPlaceAt(POINT point)
{
    CKZWS_MenuItemInfo* item = ItemAt(point, kWholeRow);
    if (!item)
        return std::nullopt;
    const RECT label = LabelRect(*item);
    // For a label from 40 to 56 the middle is 48: a point at 47 is in the upper half, one at 48 in
    // the lower.
    const bool upper = PtInRect(&label, point) && point.y < (label.top + label.bottom) / 2;
    const bool inside = item->IsRoot() || !PtInRect(&label, point);
    const MenuPosition position = inside  ? MenuPosition::FirstChild
                                  : upper ? MenuPosition::InFront
                                          : MenuPosition::Behind;
    const bool expanded =
        item->HasChildren() && TreeView_GetItemState(m_tree, NodeOf(item), TVIS_EXPANDED) & TVIS_EXPANDED;
    CKZWS_MenuItemInfo* marked = item;
    // Beside the label the mark moves one level to the right, to show that the items go inside.
    int indent = point.x >= label.right ? 1 : 0;
    bool below = false;
    if (item->Next() || upper) {
        // The first child's label already stands a level deeper, so its line needs no indent.
        if (inside && expanded) {
            marked = item->Children().front();
            indent = 0;
        } else if (!upper && item->Next()) {
            // The place behind an item is shown as the line above its next sibling.
            marked = item->Next();
        }
    } else {
        below = true;
        // Below the last item of a level an open subtree lies in between. The line goes under its
        // last child and one level back to the left, to the level of the item itself.
        if (expanded && !item->IsRoot()) {
            marked = item->Children().back();
            indent = -1;
        }
    }
    // The marked item may have no visible label; the drop is still possible then, with an empty
    // mark.
    const std::optional<RECT> mark = DropMarkAt(*marked, indent, below);
    // Over the indent in front of the label the items go in as well, unannounced.
    return DropPlace{item, position, mark.value_or(RECT{}), marked, item->IsRoot() || point.x >= label.right};
}

// The label, at least 20 pixels wide, a level to the right or left.
std::optional<RECT> CKZWS_TreeMenuLayoutView::DropMarkAt(const CKZWS_MenuItemInfo& item, int indent, bool below) const
{
    constexpr int kLeastMarkWidth = 20;
    constexpr int kInset = 3;
    RECT label = LabelRect(item);
    if (IsRectEmpty(&label))
        return std::nullopt;
    // A label from 100 to 110 is widened to 120, which gives a line from 103 to 117; an indent of
    // 1 moves it right by the tree's own indent.
    label.right = std::max(label.right, label.left + kLeastMarkWidth);
    OffsetRect(&label, indent * static_cast<int>(TreeView_GetIndent(m_tree)), 0);
    const CKZWS_MenuItemInfo& current = m_document.Current();
    const LONG top = below                     ? label.bottom
                     : &item == &current       ? label.top - 2
                     : current.Next() == &item ? label.top
                                               : label.top - 1;
    return RECT{label.left + kInset, top, label.right - kInset, top + 1};
}

// Nothing is let go on an inherited item, nor beside one that an inherited item follows, nor where the mark stands
// before an inherited item.
bool CKZWS_TreeMenuLayoutView::RefusesDrop(const DropPlace& place) const
{
    // The position plays no part: if an inherited B follows A, even a drop in front of A is
    // refused. This is stricter than CanInsertAt, which leaves the start of the shifted group
    // open.
    const auto followedByInherited = [](const CKZWS_MenuItemInfo& item) {
        return item.Next() && item.Next()->IsInherited();
    };
    return place.target->IsInherited() || followedByInherited(*place.target) || followedByInherited(*place.marked);
}

RECT CKZWS_TreeMenuLayoutView::RevealLabel(CKZWS_MenuItemInfo& item)
{
    // Scrolls and expands first, since a node that is not visible has no label rectangle.
    TreeView_EnsureVisible(m_tree, NodeOf(&item));
    return LabelRect(item);
}

HTREEITEM CKZWS_TreeMenuLayoutView::NodeOf(const CKZWS_MenuItemInfo* item) const
{
    // A null item, as the parent of the root, is not in the map and gives a null node, which the
    // tree takes as its top level.
    const auto found = m_nodes.find(item);
    return found == m_nodes.end() ? nullptr : found->second;
}

CKZWS_MenuItemInfo* CKZWS_TreeMenuLayoutView::ItemAt(POINT point, UINT parts) const
{
    TVHITTESTINFO hit{.pt = point};
    // The hit test also fills hit.flags, which the next line compares with the wanted parts.
    TVITEMW node{.mask = TVIF_PARAM, .hItem = TreeView_HitTest(m_tree, &hit)};
    return node.hItem && hit.flags & parts && TreeView_GetItem(m_tree, &node) ? ItemOf(node) : nullptr;
}

CKZWS_MenuItemInfo* CKZWS_TreeMenuLayoutView::ItemUnderCursor() const
{
    // Where the pointer was when the message being handled was sent, not where it is by now.
    POINT point = PointFrom(GetMessagePos());
    ScreenToClient(m_tree, &point);
    return ItemAt(point, TVHT_ONITEM);
}

RECT CKZWS_TreeMenuLayoutView::LabelRect(const CKZWS_MenuItemInfo& item) const
{
    // The message takes the node in the memory of the rectangle that it fills.
    union {
        HTREEITEM node;
        RECT bounds;
    } request{NodeOf(&item)};
    // TRUE asks for the label instead of the whole row. The call fails for a node inside a
    // collapsed parent, and the empty rectangle tells the callers so.
    if (!request.node || !SendMessageW(m_tree, TVM_GETITEMRECT, TRUE, AsParam(&request)))
        return {};
    return request.bounds;
}

} // namespace kz
