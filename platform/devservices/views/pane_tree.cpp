#include "platform/devservices/views/pane_tree.h"

#include <algorithm>
#include <cmath>

namespace kz {
namespace {

using Kind = PaneNode::Kind;

constexpr double kWhole = 100;
constexpr double kNewPaneShare = 30;

void CollectPanes(const LayoutEntry& entry, const PaneTree::PaneMaker& makePane, PaneNode& stack)
{
    if (entry.kind == Kind::View)
        stack.panes.push_back(makePane(entry));
    for (const LayoutEntry& child : entry.children)
        CollectPanes(child, makePane, stack);
}

std::unique_ptr<PaneNode> BuildNode(const LayoutEntry& entry, const PaneTree::PaneMaker& makePane)
{
    auto node = std::make_unique<PaneNode>();
    node->kind = entry.kind;
    node->flag = entry.flag;
    node->share = std::max(entry.share, 1);
    if (node->IsStack()) {
        CollectPanes(entry, makePane, *node);
        const auto shown = static_cast<size_t>(entry.shownTab);
        node->shown = shown < node->panes.size() ? shown : 0;
    } else {
        for (const LayoutEntry& childEntry : entry.children) {
            if (auto child = BuildNode(childEntry, makePane)) {
                child->parent = node.get();
                node->children.push_back(std::move(child));
            }
        }
    }
    return node->panes.empty() && node->children.empty() ? nullptr : std::move(node);
}

double TotalShare(const PaneNode& split)
{
    double total = 0;
    for (const auto& child : split.children)
        total += child->share;
    return total;
}

LayoutEntry DescribeNode(const PaneNode& node)
{
    LayoutEntry entry;
    entry.kind = node.kind;
    entry.flag = node.flag;
    entry.shownTab = static_cast<int>(node.shown);
    for (const auto& pane : node.panes) {
        LayoutEntry& view = node.kind == Kind::View ? entry : entry.children.emplace_back();
        view.code = pane->Code();
        view.flag = pane->Flag();
        view.state = pane->State();
    }
    for (const auto& child : node.children) {
        entry.children.push_back(DescribeNode(*child));
        entry.children.back().share = static_cast<int>(std::lround(child->share * kWhole / TotalShare(node)));
    }
    return entry;
}

void CollectStacks(PaneNode& node, std::vector<PaneNode*>& stacks)
{
    if (node.IsStack())
        stacks.push_back(&node);
    for (const auto& child : node.children)
        CollectStacks(*child, stacks);
}

void ArrangeNode(PaneNode& node, const RECT& bounds, int gap, std::vector<Splitter>& splitters)
{
    node.bounds = bounds;
    const auto start = node.kind == Kind::Columns ? &RECT::left : &RECT::top;
    const auto end = node.kind == Kind::Columns ? &RECT::right : &RECT::bottom;
    const double extent = bounds.*end - bounds.*start + gap;
    double taken = 0;
    RECT part = bounds;
    PaneNode* previous = nullptr;
    for (const auto& child : node.children) {
        if (previous) {
            part.*start = part.*end;
            part.*end += gap;
            splitters.push_back({previous, child.get(), part});
            part.*start = part.*end;
        }
        taken += child->share;
        part.*end = std::max(part.*start, bounds.*start + std::lround(extent * taken / TotalShare(node)) - gap);
        ArrangeNode(*child, part, gap, splitters);
        previous = child.get();
    }
}

} // namespace

void PaneTree::Build(const LayoutEntry& entry, const PaneMaker& makePane)
{
    m_root = BuildNode(entry, makePane);
}

std::optional<LayoutEntry> PaneTree::Describe() const
{
    return m_root ? std::optional(DescribeNode(*m_root)) : std::nullopt;
}

std::vector<PaneNode*> PaneTree::Stacks() const
{
    std::vector<PaneNode*> stacks;
    if (m_root)
        CollectStacks(*m_root, stacks);
    return stacks;
}

PaneNode* PaneTree::StackOf(const ViewPane& pane) const
{
    for (PaneNode* stack : Stacks()) {
        if (std::ranges::count(stack->panes, &pane, &ComPtr<ViewPane>::Get))
            return stack;
    }
    return nullptr;
}

void PaneTree::Insert(ComPtr<ViewPane> pane, PaneNode* neighbour, DockSide side)
{
    if (neighbour && side == DockSide::Tab) {
        if (neighbour->kind == Kind::View) {
            neighbour->kind = Kind::Tabs;
            neighbour->flag = 1;
        }
        neighbour->shown = neighbour->panes.size();
        neighbour->panes.push_back(std::move(pane));
        return;
    }

    auto stack = std::make_unique<PaneNode>();
    stack->panes.push_back(std::move(pane));
    if (!m_root) {
        m_root = std::move(stack);
        return;
    }

    auto split = std::make_unique<PaneNode>();
    std::unique_ptr<PaneNode>& slot = neighbour ? SlotOf(*neighbour) : m_root;
    split->kind = side == DockSide::Left || side == DockSide::Right ? Kind::Columns : Kind::Rows;
    split->share = slot->share;
    split->parent = slot->parent;
    stack->share = neighbour ? kWhole / 2 : kNewPaneShare;
    slot->share = kWhole - stack->share;
    stack->parent = slot->parent = split.get();
    split->children.push_back(std::move(slot));
    const bool first = side == DockSide::Left || side == DockSide::Top;
    split->children.insert(first ? split->children.begin() : split->children.end(), std::move(stack));
    slot = std::move(split);
}

void PaneTree::Remove(const ViewPane& pane)
{
    PaneNode* stack = StackOf(pane);
    if (!stack)
        return;
    const auto position = std::ranges::find(stack->panes, &pane, &ComPtr<ViewPane>::Get);
    if (stack->shown > 0 && stack->shown >= static_cast<size_t>(position - stack->panes.begin()))
        --stack->shown;
    stack->panes.erase(position);
    if (stack->panes.empty())
        RemoveNode(*stack);
}

std::vector<Splitter> PaneTree::Arrange(const RECT& bounds, int gap)
{
    std::vector<Splitter> splitters;
    if (m_root)
        ArrangeNode(*m_root, bounds, gap, splitters);
    return splitters;
}

void PaneTree::MoveSplitter(const Splitter& splitter, POINT point, int minimumExtent)
{
    const bool vertical = splitter.IsVertical();
    const long start = vertical ? splitter.before->bounds.left : splitter.before->bounds.top;
    const long extent = (vertical ? splitter.after->bounds.right : splitter.after->bounds.bottom) - start;
    if (extent <= 2 * minimumExtent)
        return;
    const long offset = std::clamp<long>((vertical ? point.x : point.y) - start, minimumExtent, extent - minimumExtent);
    const double both = splitter.before->share + splitter.after->share;
    splitter.before->share = both * offset / extent;
    splitter.after->share = both - splitter.before->share;
}

std::unique_ptr<PaneNode>& PaneTree::SlotOf(PaneNode& node)
{
    return node.parent ? *std::ranges::find(node.parent->children, &node, &std::unique_ptr<PaneNode>::get) : m_root;
}

void PaneTree::RemoveNode(PaneNode& node)
{
    PaneNode* split = node.parent;
    SlotOf(node).reset();
    if (!split)
        return;
    std::erase(split->children, nullptr);
    if (split->children.empty()) {
        RemoveNode(*split);
    } else if (split->children.size() == 1) {
        std::unique_ptr<PaneNode> survivor = std::move(split->children.front());
        survivor->share = split->share;
        survivor->parent = split->parent;
        SlotOf(*split) = std::move(survivor);
    }
}

} // namespace kz
