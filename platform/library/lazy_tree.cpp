#include "platform/library/lazy_tree.h"

#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <ranges>

namespace kz {
namespace {

TVITEMW Describe(TreeNode& node)
{
    return {.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE | TVIF_PARAM,
            .state = node.isBold ? TVIS_BOLD : 0u,
            .stateMask = TVIS_BOLD,
            .pszText = node.label.data(),
            .iImage = node.image,
            .iSelectedImage = node.image,
            .cChildren = node.isBranch,
            .lParam = AsParam(&node)};
}

} // namespace

void LazyTree::Create(HWND parent, int id, DWORD style, HIMAGELIST images)
{
    m_window =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | style,
                        0, 0, 0, 0, parent, FromParam<HMENU__>(INT_PTR{id}), ThisModule(), nullptr);
    SendMessageW(m_window, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
    TreeView_SetImageList(m_window, images, TVSIL_NORMAL);
}

void LazyTree::OnNotify(LPARAM notification)
{
    const auto& event = *FromParam<NMTREEVIEWW>(notification);
    if (event.hdr.code == TVN_DELETEITEMW)
        delete FromParam<TreeNode>(event.itemOld.lParam);
    else if (event.hdr.code == TVN_ITEMEXPANDINGW && (event.action & TVE_EXPAND)
             && !NodeOf(event.itemNew.hItem)->isFilled)
        Fill(event.itemNew.hItem);
}

void LazyTree::Fill(HTREEITEM item)
{
    TreeNode* node = NodeOf(item);
    node->isFilled = true;
    SetChildren(item, node->Children());
}

void LazyTree::Expand(HTREEITEM item)
{
    if (TreeNode* node = NodeOf(item); node && !node->isFilled)
        Fill(item);
    TreeView_Expand(m_window, item, TVE_EXPAND);
}

void LazyTree::SetChildren(HTREEITEM parent, TreeNode::List nodes)
{
    const std::vector<HTREEITEM> present = ChildrenOf(parent);
    if (present.empty() && !nodes.empty()) {
        // Inserting at the front spares the control a walk to the end for every item.
        const RedrawLock redraw(m_window);
        for (auto& node : std::views::reverse(nodes))
            Insert(parent, TVI_FIRST, std::move(node));
        return;
    }

    std::unordered_set<std::wstring> wanted;
    for (const auto& node : nodes)
        wanted.insert(node->key);
    std::vector<HTREEITEM> kept;
    for (HTREEITEM item : present) {
        if (wanted.contains(NodeOf(item)->key))
            kept.push_back(item);
        else
            TreeView_DeleteItem(m_window, item);
    }

    // An item that has moved is inserted anew, and its old self is left over.
    auto next = kept.begin();
    HTREEITEM previous = TVI_FIRST;
    for (auto& node : nodes) {
        if (next != kept.end() && NodeOf(*next)->key == node->key)
            Update(previous = *next++, *node);
        else
            previous = Insert(parent, previous, std::move(node));
    }
    for (; next != kept.end(); ++next)
        TreeView_DeleteItem(m_window, *next);
}

HTREEITEM LazyTree::Insert(HTREEITEM parent, HTREEITEM after, std::unique_ptr<TreeNode> node) const
{
    TVINSERTSTRUCTW insertion{parent, after};
    insertion.item = Describe(*node.release());
    return TreeView_InsertItem(m_window, &insertion);
}

void LazyTree::Update(HTREEITEM item, const TreeNode& fresh)
{
    TreeNode& node = *NodeOf(item);
    if (node.label != fresh.label || node.isBold != fresh.isBold) {
        node.label = fresh.label;
        node.isBold = fresh.isBold;
        TVITEMW description = Describe(node);
        description.hItem = item;
        TreeView_SetItem(m_window, &description);
    }
    if (node.isFilled)
        Fill(item);
}

TreeNode* LazyTree::NodeOf(HTREEITEM item) const
{
    TVITEMW query{.mask = TVIF_PARAM, .hItem = item};
    return item && TreeView_GetItem(m_window, &query) ? FromParam<TreeNode>(query.lParam) : nullptr;
}

std::vector<HTREEITEM> LazyTree::ChildrenOf(HTREEITEM parent) const
{
    std::vector<HTREEITEM> children;
    HTREEITEM child = parent == TVI_ROOT ? TreeView_GetRoot(m_window) : TreeView_GetChild(m_window, parent);
    for (; child; child = TreeView_GetNextSibling(m_window, child))
        children.push_back(child);
    return children;
}

HTREEITEM LazyTree::ItemAt(POINT point) const
{
    TVHITTESTINFO hit{point};
    ScreenToClient(m_window, &hit.pt);
    return TreeView_HitTest(m_window, &hit) && (hit.flags & TVHT_ONITEM) ? hit.hItem : nullptr;
}

} // namespace kz
