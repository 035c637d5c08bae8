/*
 * Turns tree items that stand for scripts into something to open or drag; items without a script
 * are refused by the same IsScript test everywhere.
 */
#include "scripteditor/debugui/script_tree_view.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"

namespace kz {
namespace {

bool IsScript(const PDTreeNode* node)
{
    return node && node->routineTag != kNoScript;
}

} // namespace

bool PDScriptTreeView::HasScriptSelected() const
{
    return IsScript(SelectedNode());
}

bool PDScriptTreeView::OnActivateItem(PDTreeNode& node)
{
    if (!IsScript(&node))
        return false;
    Sheet().ShowScript({node.Location()});
    return true;
}

void PDScriptTreeView::OnBeginDrag(PDTreeNode& node)
{
    // An empty Code() also rules out dragging; the source browser uses that same test to close its
    // dialog.
    if (!IsScript(&node) || Code().empty())
        return;
    StartScriptDrag({node.Location()});
}

bool PDScriptTreeView::IsEnabled(CommandId command) const
{
    return command == cmd::OpenSource ? HasScriptSelected() : PDView::IsEnabled(command);
}

void PDScriptTreeView::RunCommand(CommandId command)
{
    // Needs a selected node, which IsEnabled requires for this command.
    if (command == cmd::OpenSource)
        OnActivateItem(*SelectedNode());
    else
        PDView::RunCommand(command);
}

} // namespace kz
