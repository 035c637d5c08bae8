#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/variable_tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"

namespace kz {
namespace {

// The classes that have objects in the stopped application, and those objects.
class PDMemoryObjectsView final : public PDVarTreeView {
public:
    PDMemoryObjectsView() : PDVarTreeView(text::MemoryObjectsCaption, menu::MemoryObjects) {}

    // Every variables and objects-in-memory view is told to refresh.
    HRESULT KZ_CALL Refresh() override
    {
        Sheet().NotifyViews(note::Refresh);
        return S_OK;
    }

private:
    void OnCreated() override { RefreshTree(); }

    void OnNote(EventCode code, const void* data) override
    {
        if (code == note::Enable) {
            EnableWindow(m_control, static_cast<const ViewEnabling*>(data)->enabled);
        } else if (code == note::LocationChanged) {
            PDVarTreeView::OnNote(code, data);
            Sheet().RefreshMenus();
        } else if (code == note::Refresh) {
            EnableWindow(m_control, TRUE);
            RefreshTree();
            Sheet().RefreshMenus();
        } else if (code != note::ValuesChanged) {
            PDVarTreeView::OnNote(code, data);
        }
    }
    bool IsEditable() const override { return false; }
    bool KeepItemsOnRefresh() const override { return true; }

    void Refill() override
    {
        std::vector<TreeContent> classes;
        if (Sheet().HasLaunchRecord())
            classes.push_back({.label = LoadText(text::NoMemoryObjects), .text = LoadText(text::NoMemoryObjects)});
        else
            AddVariables(classes, Sheet().Session(), &IKZX_DebugSession::GetInstanceTypeCount,
                         &IKZX_DebugSession::GetInstanceType);
        SetChildren(Root(), std::move(classes), Order::Sorted);
        Sheet().SetActiveView(*this);
    }
};

} // namespace

ComPtr<PDView> MakeMemoryObjectsView()
{
    return MakeCom<PDMemoryObjectsView>();
}

} // namespace kz
