#pragma once

#include "scripteditor/debugui/variable_text.h"

namespace kz {

// A tree of the stopped application's variables. It fills itself at each stop while it is shown, and lets go of the
// engine's variables when the stop ends.
class PDVarTreeView : public PDTreeView {
public:
    HRESULT KZ_CALL Refresh() override;
    // Fills the tree again while the application is stopped and the view can be seen.
    void RefreshTree();

    bool CanEditSelection() const;
    void EditSelection();

protected:
    using PDTreeView::PDTreeView;

    // Called only while the application is stopped.
    virtual void Refill() = 0;
    virtual void OnRunEnded() { SetChildren(Root(), {}); }
    // Whether a double click on a variable's label may change its value.
    virtual bool IsEditable() const { return true; }

    HWND CreateControl() override;
    void OnNote(EventCode code, const void* data) override;
    void RunCommand(CommandId command) override;
    bool IsEnabled(CommandId command) const override;

    // Whether the sheet debugs an attached or web target, whose engine names some variables otherwise.
    bool HasLaunchRecord() const;
    // The variables that `source` holds, as nodes at that level.
    template <typename Source>
    void AddVariables(std::vector<TreeContent>& contents, Source* source, int (KZ_CALL Source::*count)(), auto get,
                      int level = 0) const
    {
        for (int i = 0, total = source ? (source->*count)() : 0; i < total; ++i) {
            if (IKZX_Variable* variable = (source->*get)(i))
                contents.push_back(DescribeVariable(*variable, level, HasLaunchRecord()));
        }
    }

private:
    std::vector<TreeContent> ChildrenOf(const PDTreeNode& node) final;
    Order OrderOfChildren(const PDTreeNode& node) const final;
    bool CanFill(const PDTreeNode& node) const final;
    void OnNothingToExpand(PDTreeNode& node) final;
    bool OnDoubleClick(const TVHITTESTINFO& hit) final;
    TextId ToggleText(const PDTreeNode& node, bool opening) const final;
    // The engine's variables are asked for their children only while a session runs.
    bool TogglesItems() const final;
    bool CanEdit(const PDTreeNode& node) const;
    // Opens the Modify Variable dialog for the node, or beeps when its value cannot be changed.
    void Edit(const PDTreeNode& node);
    IKZX_Variable* SelectedVariable() const;
};

} // namespace kz
