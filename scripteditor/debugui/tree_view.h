#pragma once

#include "kz/debugger/variables.h"
#include "kz/scripteditor/debugger.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "scripteditor/debugui/view.h"

#include <functional>
#include <optional>
#include <vector>

namespace kz {

class PDTreeView;

// What a view wants one item of its tree to show; the tree makes a node of it.
struct TreeContent {
    std::wstring label; // with the image, what the item is known and sorted by
    std::wstring text;  // what it shows
    int image = I_IMAGENONE;
    bool hasChildren = false;
    IKZX_Variable* variable = nullptr;
    std::optional<std::wstring> value; // the engine's value text
    ClassHandle owner = kNoClass;
    ScriptIndex script = kNoScript;
    // With the label, the image and the script, what tells an item from another when the tree is filled again; each
    // view sets those it has a meaning for.
    uint8_t kindTag = 0; // 0 for a variable
    uint32_t variableCode = 0;
    uint8_t stateImageClass = 0; // of a variable: how it is held
    uint32_t extraTag = 0;
    int frameIndex = 0;
};

// The record behind each item of a debugger's tree: the item's parameter, what PD_TreeViewCompare compares and what
// a drag of a variable carries. Its label and value text are on the heap of its context. The tree's own bookkeeping
// follows the record.
struct PDTreeNode {
    PDTreeNode() = default;
    explicit PDTreeNode(HTREEITEM own) : item(own) {}
    PDTreeNode(const PDTreeNode&) = delete;
    PDTreeNode& operator=(const PDTreeNode&) = delete;
    ~PDTreeNode()
    {
        shr_MemFree(TextHeap(), label);
        shr_MemFree(TextHeap(), valueText);
    }

    uint8_t kindTag = 0;
    uint32_t variableCode = 0;
    uint8_t stateImageClass = 0;
    int32_t level = -1; // 0 at the top
    wchar_t* label = nullptr;
    wchar_t* valueText = nullptr;
    uint32_t childCount = 0;
    IKZX_Variable* variable = nullptr; // null again once the stop has ended
    ScriptIndex routineTag = kNoScript;
    ClassHandle classHandle = kNoClass;
    int16_t scriptTag = -1;
    uint32_t extraTag = 0;
    HTREEITEM item = nullptr;
    PDTreeView* view = nullptr;
    HTREEITEM parentItem = TVI_ROOT;
    int32_t frameIndex = 0;
    int32_t image = I_IMAGENONE;
    int32_t stale = 0; // still set after a refill: the item goes
    tagThis* context = nullptr;
    PDDebugger* sheet = nullptr;

    std::wstring text;
    bool hasChildren = false;
    PDTreeNode* parent = nullptr; // of a top-level node, the view's invisible root
    std::vector<std::unique_ptr<PDTreeNode>> children;

    Heap* TextHeap() const { return context ? context->heap : nullptr; }
    std::wstring_view Label() const { return label ? label : L""; }
    // Among its siblings.
    int Index() const;
    bool IsTopLevel() const { return level == 0; }
    SourceLocation Location() const { return {classHandle, routineTag, 0, context}; }
    TreeContent Content() const;
    void Take(const TreeContent& content);
    // Whether a refill may take this stale item over for `content`.
    bool Matches(const TreeContent& content) const;
};

// A view that shows a tree. Children are asked for when their parent is expanded, and dropped when it is collapsed.
class PDTreeView : public PDView {
public:
    PDTreeNode* SelectedNode() const;
    bool HoldsItems() const { return !Root().children.empty(); }
    // For a dialog that hosts the view.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }

protected:
    using PDView::PDView;

    enum class Order { AsGiven, Sorted };

    virtual std::vector<TreeContent> ChildrenOf(const PDTreeNode& /*node*/) { return {}; }
    virtual Order OrderOfChildren(const PDTreeNode& /*node*/) const { return Order::Sorted; }
    // Whether opening the node has anything to show.
    virtual bool CanFill(const PDTreeNode& /*node*/) const { return true; }
    // Whether a refill takes over the items that match what it inserts, keeping their expansion.
    virtual bool KeepItemsOnRefresh() const { return false; }
    // By double click or Enter. True when it did something.
    virtual bool OnActivateItem(PDTreeNode& /*node*/) { return false; }
    // A double click on the item of `hit`, before the tree's own handling. True when it did something.
    virtual bool OnDoubleClick(const TVHITTESTINFO& /*hit*/) { return false; }
    virtual void OnBeginDrag(PDTreeNode& /*node*/) {}
    // What the status bar says while the user opens or closes the node; 0 for nothing.
    virtual TextId ToggleText(const PDTreeNode& /*node*/, bool /*opening*/) const { return 0; }
    // Whether opening and closing an item fills and empties it now.
    virtual bool TogglesItems() const { return true; }
    // An item is being opened whose node has nothing to show.
    virtual void OnNothingToExpand(PDTreeNode& /*node*/) {}

    PDTreeNode& Root() { return m_root; }
    const PDTreeNode& Root() const { return m_root; }
    PDTreeNode* NodeOf(HTREEITEM item) const;
    // A refill: the items of `parent` that a view keeps on refresh and that match what it inserts stay, so a refresh
    // keeps the selection and does not flicker; the others go. A kept item that was open shows its present children,
    // made anew, so what was open below it closes.
    void SetChildren(PDTreeNode& parent, std::vector<TreeContent> contents, Order order = Order::AsGiven);
    void Append(PDTreeNode& parent, TreeContent content) { Insert(parent, std::move(content)); }
    void Update(PDTreeNode& node, const TreeContent& content);
    void Remove(PDTreeNode& node);
    void Select(const PDTreeNode& node) const;

private:
    std::optional<LRESULT> OnControlNotify(const NMHDR& header) final;
    PDTreeNode& Insert(PDTreeNode& parent, TreeContent content);
    void Sort(PDTreeNode& parent);
    void ShowNewText(const PDTreeNode& node) const;
    void GiveText(const NMTVDISPINFOW& request) const;
    void Collapse(PDTreeNode& node);
    void Fill(PDTreeNode& node);
    // Fills the node with its present children, as opening it does.
    void Open(PDTreeNode& node);
    void Toggle(PDTreeNode& node);

    PDTreeNode m_root{TVI_ROOT};
    std::function<void()> m_onSelection;
    bool m_changing = false;
};

} // namespace kz
