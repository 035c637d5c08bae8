/*
 * Shows the engine's variables as a tree whose nodes hold engine pointers only during a stop. The
 * notes drive it: a new location or changed values drop the pointers and fill the tree again,
 * resuming drops them but leaves the greyed items, and the end of the run hands over to
 * OnRunEnded. The other methods test a node's variable before using it, so a node left over from a
 * stop has no children and cannot be edited. Commands work on the selected node.
 */
#include "scripteditor/debugui/variable_tree_view.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/edit_variable_dialog.h"
#include "scripteditor/debugui/resources.h"

namespace kz {
namespace {

// Clears the pointers of the whole subtree but leaves the nodes, so their texts can still be seen.
void ForgetVariables(PDTreeNode& node)
{
    node.variable = nullptr;
    for (const auto& child : node.children)
        ForgetVariables(*child);
}

} // namespace

HWND PDVarTreeView::CreateControl()
{
    return CreateTree(Sheet().Images().variables.get(), true);
}

HRESULT PDVarTreeView::Refresh()
{
    RefreshTree();
    return S_OK;
}

// Does nothing for a hidden view or a running application. The first item is selected only when an
// empty tree gets its first items, so a later refresh does not move the user's selection there.
void PDVarTreeView::RefreshTree()
{
    if (!m_control || !Sheet().IsWaiting() || !IsShown())
        return;
    const WaitCursor wait;
    const bool wasEmpty = Root().children.empty();
    Refill();
    if (wasEmpty && !Root().children.empty())
        Select(*Root().children.front());
}

void PDVarTreeView::OnNote(EventCode code, const void*)
{
    switch (code) {
    case note::LocationChanged:
    case note::ValuesChanged:
        // This comes before the refresh, which returns early when the view is hidden and would
        // then leave the old pointers in the nodes.
        ForgetVariables(Root());
        EnableWindow(m_control, TRUE);
        RefreshTree();
        break;
    case note::Resumed:
        // The values of the stop stay in sight, greyed, until the next one.
        ForgetVariables(Root());
        EnableWindow(m_control, FALSE);
        break;
    case note::RunEnded:
        ForgetVariables(Root());
        EnableWindow(m_control, TRUE);
        OnRunEnded();
        break;
    }
}

std::vector<TreeContent> PDVarTreeView::ChildrenOf(const PDTreeNode& node)
{
    std::vector<TreeContent> children;
    const int level = node.level + 1;
    // A node without a variable counts as a simple one and so has no children. Each cast below
    // relies on the kind that the engine reports.
    switch (node.variable ? node.variable->GetKind() : VariableKind::Simple) {
    case VariableKind::Array:
        AddVariables(children, static_cast<IKZX_ArrayVariable*>(node.variable), &IKZX_ArrayVariable::GetElementCount,
                     &IKZX_ArrayVariable::GetElement, level);
        break;
    case VariableKind::InstantiatedType:
        AddVariables(children, static_cast<IKZX_InstantiatedType*>(node.variable),
                     &IKZX_InstantiatedType::GetChildCount, &IKZX_InstantiatedType::GetChild, level);
        break;
    case VariableKind::Object:
        AddVariables(children, static_cast<IKZX_ObjectVariable*>(node.variable), &IKZX_ObjectVariable::GetChildCount,
                     &IKZX_ObjectVariable::GetChild, level);
        break;
    case VariableKind::SharedHeader:
        AddVariables(children, static_cast<IKZX_SharedHeader*>(node.variable), &IKZX_SharedHeader::GetChildCount,
                     &IKZX_SharedHeader::GetChild, level);
        break;
    default: break;
    }
    return children;
}

// Elements and instances keep the engine's order.
PDTreeView::Order PDVarTreeView::OrderOfChildren(const PDTreeNode& node) const
{
    const VariableKind kind = node.variable ? node.variable->GetKind() : VariableKind::Simple;
    return kind == VariableKind::Object || kind == VariableKind::SharedHeader ? Order::Sorted : Order::AsGiven;
}

bool PDVarTreeView::CanFill(const PDTreeNode& node) const
{
    return node.variable && !node.variable->IsUnevaluated() && node.variable->HasChildren();
}

// Opening a variable that holds no more than a value offers to change it.
void PDVarTreeView::OnNothingToExpand(PDTreeNode& node)
{
    IKZX_Variable* variable = node.variable;
    // An object can pass this test as well, but Edit then beeps, because CanEdit accepts only
    // simple variables.
    if (variable && variable->GetKind() != VariableKind::SharedHeader && variable->GetKind() != VariableKind::Array
        && !variable->IsUnevaluated() && !variable->IsConstant())
        Edit(node);
    else
        MessageBeep(MB_OK);
}

// Only on the label: a double click on the button opens and closes the item as usual.
bool PDVarTreeView::OnDoubleClick(const TVHITTESTINFO& hit)
{
    const PDTreeNode* node = NodeOf(hit.hItem);
    // With a false answer the double click is not taken over, so it keeps its usual effect on the
    // item.
    if (!IsEditable() || !(hit.flags & TVHT_ONITEMLABEL) || !node || !CanEdit(*node))
        return false;
    Edit(*node);
    return true;
}

TextId PDVarTreeView::ToggleText(const PDTreeNode& node, bool opening) const
{
    if (!CanFill(node))
        return 0;
    return opening ? text::ExpandingItem : text::ContractingItem;
}

bool PDVarTreeView::HasLaunchRecord() const
{
    return Sheet().HasLaunchRecord();
}

bool PDVarTreeView::TogglesItems() const
{
    return Sheet().IsSessionRunning();
}

IKZX_Variable* PDVarTreeView::SelectedVariable() const
{
    const PDTreeNode* node = SelectedNode();
    return node ? node->variable : nullptr;
}

bool PDVarTreeView::CanEdit(const PDTreeNode& node) const
{
    IKZX_SimpleVariable* variable = AsSimple(node.variable);
    // Arrays, objects and headers fail in AsSimple; a simple variable may still refuse to be
    // modified.
    return variable && variable->CanModify();
}

bool PDVarTreeView::CanEditSelection() const
{
    const PDTreeNode* node = SelectedNode();
    return IsEditable() && node && CanEdit(*node);
}

void PDVarTreeView::Edit(const PDTreeNode& node)
{
    if (!CanEdit(node)) {
        MessageBeep(MB_OK);
        return;
    }
    // The posted command carries no node and works on the selection, so the node has to be
    // selected first. IsEnabled is asked again when the command arrives.
    Select(node);
    // Not from within the tree's notification: the edit makes the items anew.
    PostMessageW(m_window, WM_COMMAND, cmd::EditVariable, 0);
}

void PDVarTreeView::EditSelection()
{
    // Needs a selected node, which CanEditSelection has checked for the command. After a change
    // Reevaluate goes out first, then ValuesChanged, on which this tree drops its pointers and
    // fills itself again.
    if (EditVariable(Context(), m_window, *SelectedNode())) {
        Sheet().NotifyViews(note::Reevaluate);
        Sheet().NotifyViews(note::ValuesChanged);
    }
}

bool PDVarTreeView::IsEnabled(CommandId command) const
{
    switch (command) {
    case cmd::EditVariable: return CanEditSelection();
    // A stop on change needs a simple variable that is not constant, and is not offered with a
    // launch record.
    case cmd::BreakOnChange: return !Sheet().HasLaunchRecord() && IsWatchable(SelectedVariable());
    // Any variable can be watched, but only while there is a watch view to take it.
    case cmd::WatchVariable: return SelectedVariable() && Sheet().CurrentView(view_code::Watch);
    default: return PDView::IsEnabled(command);
    }
}

void PDVarTreeView::RunCommand(CommandId command)
{
    // The cases dereference the selected node without a test; they rely on IsEnabled having found
    // a selected variable.
    switch (command) {
    case cmd::EditVariable: EditSelection(); break;
    case cmd::WatchVariable: Sheet().AddWatch(FullExpression(*SelectedNode()), LookupScope(*SelectedNode())); break;
    case cmd::BreakOnChange:
        Sheet().Stops().List().AddVariableStop(TRUE, LookupScope(*SelectedNode()),
                                               FullExpression(*SelectedNode()).c_str(), nullptr, 0, Context());
        break;
    default: PDView::RunCommand(command);
    }
}

} // namespace kz
