#pragma once

#include "kz/debugger/variables.h"
#include "kz/scripteditor/debugger.h"
#include "scripteditor/debugui/view.h"

#include <functional>
#include <vector>

namespace kz {

// What one item of a debugger's tree stands for. Each view uses the fields that it has a meaning for.
struct TreeContent {
    std::wstring label; // with the image, what the item is known and sorted by
    std::wstring text;  // what it shows
    int image = I_IMAGENONE;
    bool hasChildren = false;
    IKZX_Variable* variable = nullptr; // null again once the stop has ended
    ScriptToShow script;
    // With the label, the image and the script, what tells an item from another when the tree is filled again; each
    // view sets those it has a meaning for. The level needs no field: only siblings are compared.
    uint8_t kindTag = 0; // 0 for a variable
    uint32_t variableCode = 0;
    uint8_t stateImageClass = 0; // of a variable: how it is held
    uint32_t extraTag = 0;
    int frameIndex = 0;

    // Whether a refill may take the item of `other` over for this.
    bool IsSameItem(const TreeContent& other) const;
};

struct PDTreeNode : TreeContent {
    // Among its siblings.
    int Index() const;
    bool IsTopLevel() const { return !parent->parent; }

    PDTreeNode* parent = nullptr; // of a top-level node, the view's invisible root
    HTREEITEM item = TVI_ROOT;
    std::vector<std::unique_ptr<PDTreeNode>> children;
};

void SortContents(std::vector<TreeContent>& contents);

// A view that shows a tree. Children are asked for when their parent is expanded, and dropped when it is collapsed.
class PDTreeView : public PDView {
public:
    PDTreeNode* SelectedNode() const;
    bool HoldsItems() const { return !Root().children.empty(); }
    // For a dialog that hosts the view.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }

protected:
    using PDView::PDView;

    virtual std::vector<TreeContent> ChildrenOf(const PDTreeNode& /*node*/) { return {}; }
    // By double click or Enter. True when it did something.
    virtual bool OnActivateItem(PDTreeNode& /*node*/) { return false; }
    virtual void OnBeginDrag(PDTreeNode& /*node*/) {}
    // What the status bar says while the user opens or closes the node; 0 for nothing.
    virtual TextId ToggleText(const PDTreeNode& /*node*/, bool /*opening*/) const { return 0; }
    // Whether opening and closing an item fills and empties it now.
    virtual bool TogglesItems() const { return true; }

    PDTreeNode& Root() { return m_root; }
    const PDTreeNode& Root() const { return m_root; }
    // Items that are still wanted stay as they are, so a refresh keeps the selection and does not flicker. An expanded
    // top-level item shows its present children; what was expanded below it closes.
    void SetChildren(PDTreeNode& parent, std::vector<TreeContent> contents);
    void Append(PDTreeNode& parent, TreeContent content)
    {
        parent.children.push_back(Insert(parent, TVI_LAST, std::move(content)));
    }
    void Update(PDTreeNode& node, TreeContent content);
    void Remove(PDTreeNode& node);
    void Select(const PDTreeNode& node) const;

private:
    std::optional<LRESULT> OnControlNotify(const NMHDR& header) final;
    std::unique_ptr<PDTreeNode> Insert(PDTreeNode& parent, HTREEITEM after, TreeContent content) const;
    void ShowNewText(const PDTreeNode& node) const;
    void GiveText(const NMTVDISPINFOW& request) const;
    void Collapse(PDTreeNode& node) const;
    void OnExpanding(PDTreeNode& node);
    void Toggle(PDTreeNode& node, bool opening);

    PDTreeNode m_root;
    std::function<void()> m_onSelection;
    bool m_changing = false;
};

} // namespace kz
