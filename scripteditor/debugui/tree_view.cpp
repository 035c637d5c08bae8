#include "scripteditor/debugui/tree_view.h"

#include "kz/shell/help.h"
#include "scripteditor/debugui/debugger.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <unordered_map>

namespace kz {
namespace {

// From this many changes on, drawing each would cost more than drawing the whole tree once.
constexpr size_t kManyChanges = 20;

TVITEMW ItemFor(const PDTreeNode& node)
{
    return {.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM,
            .hItem = node.item,
            .pszText = const_cast<wchar_t*>(node.text.c_str()),
            .iImage = node.image,
            .iSelectedImage = node.image,
            .cChildren = node.hasChildren,
            .lParam = AsParam(&node)};
}

// What a refresh mostly finds: the same items in the same order.
bool HasItems(const PDTreeNode& parent, const std::vector<TreeContent>& contents)
{
    return std::ranges::equal(parent.children, contents,
                              [](const auto& node, const TreeContent& content) { return node->IsSameItem(content); });
}

} // namespace

bool TreeContent::IsSameItem(const TreeContent& other) const
{
    const SourceLocation& place = script.location;
    const SourceLocation& otherPlace = other.script.location;
    return kindTag == other.kindTag && variableCode == other.variableCode && stateImageClass == other.stateImageClass
           && label == other.label && place.script == otherPlace.script && place.owner.group == otherPlace.owner.group
           && (place.owner.group == kNoGroup || place.owner.index == otherPlace.owner.index)
           && extraTag == other.extraTag && frameIndex == other.frameIndex && image == other.image;
}

int PDTreeNode::Index() const
{
    return static_cast<int>(std::ranges::find(parent->children, this, &std::unique_ptr<PDTreeNode>::get)
                            - parent->children.begin());
}

int CALLBACK PD_TreeViewCompare(LPARAM first, LPARAM second, LPARAM)
{
    const TreeContent& one = *FromParam<const TreeContent>(first);
    const TreeContent& other = *FromParam<const TreeContent>(second);
    return one.image != other.image ? one.image - other.image : CompareNoCase(one.label, other.label);
}

void SortContents(std::vector<TreeContent>& contents)
{
    std::ranges::stable_sort(contents, [](const TreeContent& a, const TreeContent& b) {
        return PD_TreeViewCompare(AsParam(&a), AsParam(&b), 0) < 0;
    });
}

PDTreeNode* PDTreeView::SelectedNode() const
{
    TVITEMW item{.mask = TVIF_PARAM, .hItem = TreeView_GetSelection(m_control)};
    return item.hItem && TreeView_GetItem(m_control, &item) ? FromParam<PDTreeNode>(item.lParam) : nullptr;
}

void PDTreeView::Select(const PDTreeNode& node) const
{
    TreeView_SelectItem(m_control, node.item);
}

std::unique_ptr<PDTreeNode> PDTreeView::Insert(PDTreeNode& parent, HTREEITEM after, TreeContent content) const
{
    auto node = std::make_unique<PDTreeNode>(std::move(content), &parent);
    TVINSERTSTRUCTW insert{parent.item, after};
    insert.item = ItemFor(*node);
    node->item = TreeView_InsertItem(m_control, &insert);
    return node;
}

void PDTreeView::SetChildren(PDTreeNode& parent, std::vector<TreeContent> contents)
{
    const ScopedValue changing(m_changing, true);
    if (HasItems(parent, contents)) {
        for (size_t index = 0; index < contents.size(); ++index)
            Update(*parent.children[index], std::move(contents[index]));
        return;
    }
    std::optional<RedrawLock> redraw;
    if (std::max(contents.size(), parent.children.size()) - std::min(contents.size(), parent.children.size())
        > kManyChanges)
        redraw.emplace(m_control);

    std::unordered_multimap<std::wstring, std::unique_ptr<PDTreeNode>> stale;
    for (auto& node : std::exchange(parent.children, {}))
        stale.emplace(std::wstring(node->label), std::move(node));
    for (TreeContent& content : contents) {
        const auto [first, last] = stale.equal_range(content.label);
        const auto same = std::find_if(first, last, [&](const auto& old) { return old.second->IsSameItem(content); });
        if (same == last) {
            const HTREEITEM after = stale.empty()             ? TVI_LAST
                                    : parent.children.empty() ? TVI_FIRST
                                                              : parent.children.back()->item;
            parent.children.push_back(Insert(parent, after, std::move(content)));
        } else {
            parent.children.push_back(std::move(stale.extract(same).mapped()));
            Update(*parent.children.back(), std::move(content));
        }
    }
    for (const auto& [label, node] : stale)
        TreeView_DeleteItem(m_control, node->item);
}

void PDTreeView::Update(PDTreeNode& node, TreeContent content)
{
    const bool sameText = node.text == content.text;
    const bool sameLook = node.image == content.image && node.hasChildren == content.hasChildren;
    static_cast<TreeContent&>(node) = std::move(content);
    if (!node.children.empty() && node.hasChildren && node.IsTopLevel())
        SetChildren(node, ChildrenOf(node));
    else if (!node.children.empty())
        Collapse(node);
    if (!sameLook) {
        const TVITEMW item = ItemFor(node);
        TreeView_SetItem(m_control, &item);
    } else if (!sameText) {
        ShowNewText(node);
    }
}

// Handing the tree a new text takes it milliseconds, too long for a step with many values in view. So an item whose
// value changes has the tree ask for its text instead, when it draws or measures the row.
void PDTreeView::ShowNewText(const PDTreeNode& node) const
{
    TVITEMW item{.mask = TVIF_TEXT, .hItem = node.item, .pszText = LPSTR_TEXTCALLBACKW};
    TreeView_SetItem(m_control, &item);
    RECT row{};
    if (TreeView_GetItemRect(m_control, node.item, &row, FALSE))
        InvalidateRect(m_control, &row, TRUE);
}

void PDTreeView::GiveText(const NMTVDISPINFOW& request) const
{
    if (request.item.mask & TVIF_TEXT && request.item.pszText && request.item.cchTextMax > 0)
        lstrcpynW(request.item.pszText, FromParam<PDTreeNode>(request.item.lParam)->text.c_str(),
                  request.item.cchTextMax);
}

void PDTreeView::Remove(PDTreeNode& node)
{
    TreeView_DeleteItem(m_control, node.item);
    auto& siblings = node.parent->children;
    siblings.erase(siblings.begin() + node.Index());
}

void PDTreeView::Collapse(PDTreeNode& node) const
{
    // The nodes outlive their items, for the notifications that deleting those sends.
    const auto children = std::exchange(node.children, {});
    TreeView_Expand(m_control, node.item, TVE_COLLAPSE | TVE_COLLAPSERESET);
    for (HTREEITEM child; (child = TreeView_GetChild(m_control, node.item));)
        TreeView_DeleteItem(m_control, child);
    TreeView_SetItemState(m_control, node.item, 0, TVIS_EXPANDEDONCE);
}

void PDTreeView::OnExpanding(PDTreeNode& node)
{
    if (!node.children.empty())
        return;
    const WaitCursor wait;
    SetChildren(node, ChildrenOf(node));
    if (node.children.empty()) {
        TreeContent childless = node;
        childless.hasChildren = false;
        Update(node, childless);
    }
}

void PDTreeView::Toggle(PDTreeNode& node, bool opening)
{
    const TextId text = ToggleText(node, opening);
    if (text != 0)
        ShowStatus(Context(), micro::Plain, text);
    if (opening) {
        OnExpanding(node);
    } else {
        const ScopedValue changing(m_changing, true);
        const RedrawLock redraw(m_control);
        Collapse(node);
    }
    if (text != 0)
        ShowReady(Context());
}

std::optional<LRESULT> PDTreeView::OnControlNotify(const NMHDR& header)
{
    // Also while the items are being changed: setting a text to be asked for measures it.
    if (header.code == TVN_GETDISPINFOW) {
        GiveText(reinterpret_cast<const NMTVDISPINFOW&>(header));
        return 0;
    }
    if (m_changing)
        return std::nullopt;
    const auto notice = [&header]() -> const NMTREEVIEWW& { return reinterpret_cast<const NMTREEVIEWW&>(header); };
    const auto subject = [&]() -> PDTreeNode& { return *FromParam<PDTreeNode>(notice().itemNew.lParam); };
    switch (header.code) {
    case TVN_ITEMEXPANDINGW:
        if ((notice().action & TVE_TOGGLE) == TVE_EXPAND && TogglesItems())
            Toggle(subject(), true);
        break;
    case TVN_ITEMEXPANDEDW:
        if ((notice().action & TVE_TOGGLE) == TVE_COLLAPSE && TogglesItems())
            Toggle(subject(), false);
        break;
    case TVN_BEGINDRAGW:
    case TVN_BEGINRDRAGW: OnBeginDrag(subject()); break;
    case TVN_SELCHANGEDW:
        if (m_onSelection)
            m_onSelection();
        else
            Sheet().RefreshMenus();
        break;
    case NM_RCLICK:
        TreeView_SelectItem(m_control, HitTestAtCursor(m_control).hItem);
        ShowContextMenu(PointFrom(GetMessagePos()));
        return TRUE;
    case NM_DBLCLK:
    case NM_RETURN: {
        PDTreeNode* node = SelectedNode();
        return node && (header.code == NM_RETURN || (HitTestAtCursor(m_control).flags & TVHT_ONITEM))
               && OnActivateItem(*node);
    }
    }
    return std::nullopt;
}

} // namespace kz
