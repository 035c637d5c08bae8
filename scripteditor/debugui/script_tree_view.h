#pragma once

#include "scripteditor/debugui/tree_view.h"

namespace kz {

// A tree in which items stand for scripts, which can be opened in the source view or dragged onto it.
class PDScriptTreeView : public PDTreeView {
public:
    bool HasScriptSelected() const;

protected:
    using PDTreeView::PDTreeView;

    bool OnActivateItem(PDTreeNode& node) override;
    void OnBeginDrag(PDTreeNode& node) override;
    bool IsEnabled(CommandId command) const override;
    void RunCommand(CommandId command) override;
};

} // namespace kz
