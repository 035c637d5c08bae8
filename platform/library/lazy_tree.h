#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace kz {

struct TreeNode {
    using List = std::vector<std::unique_ptr<TreeNode>>;

    virtual ~TreeNode() = default;
    // Asked when the branch is first opened, and again at every refresh.
    virtual List Children() { return {}; }

    // Tells it from its siblings.
    std::wstring key;
    std::wstring label;
    int image = -1;
    bool isBranch = false;
    bool isBold = false;
    bool isFilled = false;
};

// A tree view whose branches are filled when they open. It owns its nodes.
class LazyTree {
public:
    void Create(HWND parent, int id, DWORD style, HIMAGELIST images);
    operator HWND() const { return m_window; }

    // The parent hands it every notification of the tree view.
    void OnNotify(LPARAM notification);

    // Makes these the item's children, or with TVI_ROOT the roots. Items that stay keep their selection and their
    // branches, which are refreshed in turn.
    void SetChildren(HTREEITEM parent, TreeNode::List nodes);
    void Expand(HTREEITEM item);

    TreeNode* NodeOf(HTREEITEM item) const;
    std::vector<HTREEITEM> ChildrenOf(HTREEITEM parent) const;
    HTREEITEM Selection() const { return TreeView_GetSelection(m_window); }
    // At a screen point; null beside the items.
    HTREEITEM ItemAt(POINT point) const;

private:
    HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, std::unique_ptr<TreeNode> node) const;
    void Update(HTREEITEM item, const TreeNode& fresh);
    void Fill(HTREEITEM item);

    HWND m_window = nullptr;
};

} // namespace kz
