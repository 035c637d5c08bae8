#include "scripteditor/debugui/variable_tree_view.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/edit_variable_dialog.h"
#include "scripteditor/debugui/resources.h"

namespace kz {
namespace {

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

void PDVarTreeView::RefreshTree()
{
    if (!m_control || !Sheet().IsWaiting() || !IsShown())
        return;
    const WaitCursor wait;
    Refill();
    if (!SelectedNode() && !Root().children.empty())
        Select(*Root().children.front());
}

void PDVarTreeView::OnNote(EventCode code, const void* data)
{
    switch (code) {
    case note::LocationChanged:
    case note::ValuesChanged:
        ForgetVariables(Root());
        EnableWindow(m_control, TRUE);
        RefreshTree();
        break;
    case note::Resumed:
        ForgetVariables(Root());
        EnableWindow(m_control, FALSE);
        // A step shows its stop's values again at once; a run that goes on shows none.
        if (data && *static_cast<const bool*>(data))
            OnRunEnded();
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
    if (!node.variable)
        return children;
    switch (node.variable->GetKind()) {
    case VariableKind::Array:
        AddVariables(children, static_cast<IKZX_ArrayVariable*>(node.variable), &IKZX_ArrayVariable::GetElementCount,
                     &IKZX_ArrayVariable::GetElement);
        return children;
    case VariableKind::InstantiatedType:
        AddVariables(children, static_cast<IKZX_InstantiatedType*>(node.variable),
                     &IKZX_InstantiatedType::GetChildCount, &IKZX_InstantiatedType::GetChild);
        return children;
    case VariableKind::Object:
        AddVariables(children, static_cast<IKZX_ObjectVariable*>(node.variable), &IKZX_ObjectVariable::GetChildCount,
                     &IKZX_ObjectVariable::GetChild);
        break;
    case VariableKind::SharedHeader:
        AddVariables(children, static_cast<IKZX_SharedHeader*>(node.variable), &IKZX_SharedHeader::GetChildCount,
                     &IKZX_SharedHeader::GetChild);
        break;
    default: break;
    }
    SortContents(children);
    return children;
}

TextId PDVarTreeView::ToggleText(const PDTreeNode& node, bool opening) const
{
    if (!node.variable || node.variable->IsUnevaluated() || !node.variable->HasChildren())
        return 0;
    return opening ? text::ExpandingItem : text::ContractingItem;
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

bool PDVarTreeView::CanEditSelection() const
{
    IKZX_SimpleVariable* variable = AsSimple(SelectedVariable());
    return IsEditable() && variable && variable->CanModify();
}

void PDVarTreeView::EditSelection()
{
    if (EditVariable(Context(), m_window, *SelectedNode())) {
        Sheet().NotifyViews(note::Reevaluate);
        Sheet().NotifyViews(note::ValuesChanged);
    }
}

bool PDVarTreeView::OnActivateItem(PDTreeNode& node)
{
    if (!CanEditSelection()) {
        // An item with children opens instead; a leaf that cannot be changed says so.
        if (!node.variable || node.variable->IsUnevaluated() || !node.variable->HasChildren())
            MessageBeep(MB_OK);
        return false;
    }
    // Not from within the tree's notification: the edit makes the items anew.
    PostMessageW(m_window, WM_COMMAND, cmd::EditVariable, 0);
    return true;
}

void PDVarTreeView::OnBeginDrag(PDTreeNode& node)
{
    if (IsEditable() && node.variable)
        StartDrag(drag::Variable, &node, DROPEFFECT_COPY | DROPEFFECT_LINK);
}

bool PDVarTreeView::IsEnabled(CommandId command) const
{
    switch (command) {
    case cmd::EditVariable: return CanEditSelection();
    case cmd::BreakOnChange: return !Sheet().HasLaunchRecord() && IsWatchable(SelectedVariable());
    case cmd::WatchVariable: return SelectedVariable() && Sheet().CurrentView(view_code::Watch);
    default: return PDView::IsEnabled(command);
    }
}

void PDVarTreeView::RunCommand(CommandId command)
{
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
