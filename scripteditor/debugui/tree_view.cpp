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

bool SameText(const wchar_t* owned, const wchar_t* text)
{
    return owned && text ? wcscmp(owned, text) == 0 : owned == text;
}

bool SameText(const wchar_t* owned, const std::wstring& text)
{
    return owned ? text == owned : text.empty();
}

// A refresh gives most items the texts they have: those are not copied again.
void Replace(wchar_t*& owned, Heap* heap, const wchar_t* text)
{
    if (SameText(owned, text))
        return;
    shr_MemFree(heap, owned);
    owned = shr_StrDup(heap, text);
}

} // namespace

int PDTreeNode::Index() const
{
    return static_cast<int>(std::ranges::find(parent->children, this, &std::unique_ptr<PDTreeNode>::get)
                            - parent->children.begin());
}

TreeContent PDTreeNode::Content() const
{
    return {.label = std::wstring(Label()),
            .text = text,
            .image = image,
            .hasChildren = hasChildren,
            .variable = variable,
            .value = valueText ? std::optional<std::wstring>(valueText) : std::nullopt,
            .owner = classHandle,
            .script = routineTag,
            .kindTag = kindTag,
            .variableCode = variableCode,
            .stateImageClass = stateImageClass,
            .extraTag = extraTag,
            .frameIndex = frameIndex};
}

void PDTreeNode::Take(const TreeContent& content)
{
    kindTag = content.kindTag;
    variableCode = content.variableCode;
    stateImageClass = content.stateImageClass;
    // A missing label is no label at all, which sorts after every other.
    Replace(label, TextHeap(), content.label.empty() ? nullptr : content.label.c_str());
    Replace(valueText, TextHeap(), content.value ? content.value->c_str() : nullptr);
    variable = content.variable;
    routineTag = content.script;
    classHandle = content.owner;
    extraTag = content.extraTag;
    frameIndex = content.frameIndex;
    image = content.image;
    text = content.text;
    hasChildren = content.hasChildren;
}

bool PDTreeNode::Matches(const TreeContent& content) const
{
    return stale && kindTag == content.kindTag && variableCode == content.variableCode
           && stateImageClass == content.stateImageClass && SameText(label, content.label)
           && routineTag == content.script && classHandle == content.owner && extraTag == content.extraTag
           && frameIndex == content.frameIndex && image == content.image;
}

int CALLBACK PD_TreeViewCompare(LPARAM first, LPARAM second, LPARAM)
{
    const PDTreeNode& one = *FromParam<const PDTreeNode>(first);
    const PDTreeNode& other = *FromParam<const PDTreeNode>(second);
    if (one.image != other.image)
        return one.image < other.image ? -1 : 1;
    if (one.label == other.label)
        return 0;
    if (!one.label || !other.label)
        return 1;
    return CompareNoCase(one.label, other.label);
}

PDTreeNode* PDTreeView::NodeOf(HTREEITEM item) const
{
    TVITEMW request{.mask = TVIF_PARAM, .hItem = item};
    return item && TreeView_GetItem(m_control, &request) ? FromParam<PDTreeNode>(request.lParam) : nullptr;
}

PDTreeNode* PDTreeView::SelectedNode() const
{
    return NodeOf(TreeView_GetSelection(m_control));
}

void PDTreeView::Select(const PDTreeNode& node) const
{
    TreeView_SelectItem(m_control, node.item);
}

PDTreeNode& PDTreeView::Insert(PDTreeNode& parent, TreeContent content)
{
    auto node = std::make_unique<PDTreeNode>();
    node->level = parent.level + 1;
    node->view = this;
    node->parentItem = parent.item;
    node->context = Context();
    node->sheet = &Sheet();
    node->parent = &parent;
    node->Take(content);
    TVINSERTSTRUCTW insert{parent.item, TVI_LAST};
    insert.item = ItemFor(*node);
    node->item = TreeView_InsertItem(m_control, &insert);
    parent.children.push_back(std::move(node));
    parent.childCount = static_cast<uint32_t>(parent.children.size());
    return *parent.children.back();
}

// The tree sorts the items; the nodes follow.
void PDTreeView::Sort(PDTreeNode& parent)
{
    TVSORTCB sort{parent.item, PD_TreeViewCompare, AsParam(&Sheet())};
    TreeView_SortChildrenCB(m_control, &sort, FALSE);
    std::unordered_map<const PDTreeNode*, std::unique_ptr<PDTreeNode>> unsorted;
    for (auto& node : parent.children)
        unsorted.emplace(node.get(), std::move(node));
    parent.children.clear();
    for (HTREEITEM item = TreeView_GetChild(m_control, parent.item); item;
         item = TreeView_GetNextSibling(m_control, item)) {
        if (const auto node = unsorted.find(NodeOf(item)); node != unsorted.end())
            parent.children.push_back(std::move(node->second));
    }
    for (auto& [key, node] : unsorted) {
        if (node)
            parent.children.push_back(std::move(node));
    }
}

void PDTreeView::SetChildren(PDTreeNode& parent, std::vector<TreeContent> contents, Order order)
{
    const ScopedValue changing(m_changing, true);
    const bool keeps = KeepItemsOnRefresh() && !Sheet().IsBulkFill();
    std::optional<RedrawLock> redraw;
    if (std::max(contents.size(), parent.children.size()) - std::min(contents.size(), parent.children.size())
        > kManyChanges)
        redraw.emplace(m_control);

    for (const auto& child : parent.children)
        child->stale = 1;
    // In the tree's order the search below finds each item where it looks first.
    if (order == Order::Sorted)
        std::ranges::stable_sort(contents, [](const TreeContent& one, const TreeContent& other) {
            return one.image != other.image
                       ? one.image < other.image
                       : !one.label.empty() && (other.label.empty() || CompareNoCase(one.label, other.label) < 0);
        });
    bool inserted = false;
    // The first stale item that matches is taken. A refresh mostly finds the items in the order it asks for them,
    // so the search starts at the first item still stale.
    size_t firstStale = 0;
    const auto matching = [&](const TreeContent& content) {
        while (firstStale < parent.children.size() && !parent.children[firstStale]->stale)
            ++firstStale;
        const auto from = parent.children.begin() + static_cast<std::ptrdiff_t>(firstStale);
        return keeps ? std::find_if(from, parent.children.end(), [&](const auto& old) { return old->Matches(content); })
                     : parent.children.end();
    };
    for (TreeContent& content : contents) {
        const auto kept = matching(content);
        if (kept == parent.children.end()) {
            Insert(parent, std::move(content));
            inserted = true;
            continue;
        }
        (*kept)->stale = 0;
        Update(**kept, content);
    }
    std::erase_if(parent.children, [this](const auto& node) {
        if (node->stale)
            TreeView_DeleteItem(m_control, node->item);
        return node->stale != 0;
    });
    parent.childCount = static_cast<uint32_t>(parent.children.size());
    if (inserted && order == Order::Sorted)
        Sort(parent);
}

void PDTreeView::Update(PDTreeNode& node, const TreeContent& content)
{
    const bool sameText = node.text == content.text;
    const bool sameLook = node.image == content.image && node.hasChildren == content.hasChildren;
    node.Take(content);
    if (!node.children.empty() && node.hasChildren)
        Open(node);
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
    PDTreeNode& parent = *node.parent;
    TreeView_DeleteItem(m_control, node.item);
    parent.children.erase(parent.children.begin() + node.Index());
    parent.childCount = static_cast<uint32_t>(parent.children.size());
}

void PDTreeView::Collapse(PDTreeNode& node)
{
    // The nodes outlive their items, for the notifications that deleting those sends.
    const auto children = std::exchange(node.children, {});
    node.childCount = 0;
    TreeView_Expand(m_control, node.item, TVE_COLLAPSE | TVE_COLLAPSERESET);
    for (HTREEITEM child; (child = TreeView_GetChild(m_control, node.item));)
        TreeView_DeleteItem(m_control, child);
    TreeView_SetItemState(m_control, node.item, 0, TVIS_EXPANDEDONCE);
}

// The children are made anew: the old ones, and whatever was open below them, go once the new ones are in.
void PDTreeView::Fill(PDTreeNode& node)
{
    const ScopedValue changing(m_changing, true);
    const bool bulk = Sheet().IsBulkFill();
    Sheet().SetBulkFill(true);
    SetChildren(node, ChildrenOf(node), OrderOfChildren(node));
    Sheet().SetBulkFill(bulk);
    if (node.children.empty()) {
        node.hasChildren = false;
        TVITEMW item{.mask = TVIF_CHILDREN, .hItem = node.item, .cChildren = 0};
        TreeView_SetItem(m_control, &item);
    }
}

// The status line says what happens while it happens.
void PDTreeView::Open(PDTreeNode& node)
{
    const TextId text = ToggleText(node, true);
    if (text != 0)
        ShowStatus(Context(), micro::Plain, text);
    Fill(node);
    if (text != 0)
        ShowReady(Context());
}

void PDTreeView::Toggle(PDTreeNode& node)
{
    if (TreeView_GetCount(m_control) == 0)
        return;
    if (node.children.empty()) {
        if (!CanFill(node))
            return OnNothingToExpand(node);
        const WaitCursor wait;
        return Open(node);
    }
    const TextId text = ToggleText(node, false);
    if (text != 0)
        ShowStatus(Context(), micro::Plain, text);
    {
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
            Toggle(subject());
        break;
    case TVN_ITEMEXPANDEDW:
        if ((notice().action & TVE_TOGGLE) == TVE_COLLAPSE && TogglesItems())
            Toggle(subject());
        // An item that had nothing to show is not left open: it would show its children open once it has some.
        else if ((notice().action & TVE_TOGGLE) == TVE_EXPAND && subject().children.empty())
            TreeView_SetItemState(m_control, subject().item, 0, TVIS_EXPANDED);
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
        if (const TVHITTESTINFO hit = HitTestAtCursor(m_control); hit.hItem && OnDoubleClick(hit))
            return TRUE;
        [[fallthrough]];
    case NM_RETURN: {
        PDTreeNode* node = SelectedNode();
        return node && OnActivateItem(*node);
    }
    }
    return std::nullopt;
}

} // namespace kz
