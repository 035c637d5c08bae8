// The arrangement of the panes of one dock area: splits whose leaves are stacks of tabbed panes.
#pragma once

#include "platform/devservices/views/layout_text.h"
#include "platform/devservices/views/view_pane.h"

#include <functional>
#include <memory>

namespace kz {

enum class DockSide { Left, Top, Right, Bottom, Tab };

struct PaneNode {
    using Kind = LayoutEntry::Kind;

    Kind kind = Kind::View; // a View is a stack of one pane that was never tabbed
    int flag = 0;
    double share = 100;
    PaneNode* parent = nullptr;
    std::vector<std::unique_ptr<PaneNode>> children;
    std::vector<ComPtr<ViewPane>> panes;
    size_t shown = 0;
    RECT bounds{};

    bool IsStack() const { return kind == Kind::View || kind == Kind::Tabs; }
    ViewPane& ShownPane() const { return *panes[shown].Get(); }
    bool TabsBelow() const { return flag != 0; }
};

// The gap between two neighbours of a split.
struct Splitter {
    PaneNode* before;
    PaneNode* after;
    RECT bounds;

    bool IsVertical() const { return before->parent->kind == PaneNode::Kind::Columns; }
};

class PaneTree {
public:
    using PaneMaker = std::function<ComPtr<ViewPane>(const LayoutEntry& view)>;

    void Build(const LayoutEntry& entry, const PaneMaker& makePane);
    std::optional<LayoutEntry> Describe() const;

    bool IsEmpty() const { return !m_root; }
    std::vector<PaneNode*> Stacks() const;
    PaneNode* StackOf(const ViewPane& pane) const;

    // A null neighbour stands for the whole area.
    void Insert(ComPtr<ViewPane> pane, PaneNode* neighbour, DockSide side);
    void Remove(const ViewPane& pane);

    // Gives every node its bounds.
    std::vector<Splitter> Arrange(const RECT& bounds, int gap);
    static void MoveSplitter(const Splitter& splitter, POINT point, int minimumExtent);

private:
    std::unique_ptr<PaneNode>& SlotOf(PaneNode& node);
    void RemoveNode(PaneNode& node);

    std::unique_ptr<PaneNode> m_root;
};

} // namespace kz
