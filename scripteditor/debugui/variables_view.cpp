/*
 * Shows the chosen lists of variables together in one sorted tree. The choice is a sum of bits in
 * m_lists, which also serves as the saved state, as the index of the caption and as the source of
 * the menu's check marks. Each change goes through SetLists, which sets the caption and refreshes;
 * during a stop the base class then calls Refill, which reads the bits again.
 */
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/variable_tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// The sum of these is the view's state in a layout.
enum List { kGlobal = 1, kLocal = 2, kParent = 4, kShared = 8, kInstance = 16, kAllLists = 31 };

// PrepareMenu ticks the items from this table and RunCommand finds the list to switch in it, so a
// row serves both.
constexpr std::pair<CommandId, List> kListCommands[] = {
    {cmd::ListGlobal, kGlobal}, {cmd::ListLocal, kLocal},       {cmd::ListParent, kParent},
    {cmd::ListShared, kShared}, {cmd::ListInstance, kInstance},
};

// By that sum.
constexpr TextId kCaptions[] = {
    text::NoVariablesCaption,
    text::GlobalCaption,
    text::LocalCaption,
    text::LocalGlobalCaption,
    text::ParentCaption,
    text::GlobalParentCaption,
    text::LocalParentCaption,
    text::LocalGlobalParentCaption,
    text::SharedCaption,
    text::GlobalSharedCaption,
    text::LocalSharedCaption,
    text::LocalGlobalSharedCaption,
    text::ParentSharedCaption,
    text::GlobalParentSharedCaption,
    text::LocalParentSharedCaption,
    text::LocalGlobalParentSharedCaption,
    text::InstanceCaption,
    text::GlobalInstanceCaption,
    text::LocalInstanceCaption,
    text::LocalGlobalInstanceCaption,
    text::InstanceParentCaption,
    text::GlobalInstanceParentCaption,
    text::LocalParentInstanceCaption,
    text::LocalGlobalInstanceParentCaption,
    text::InstanceSharedCaption,
    text::GlobalInstanceSharedCaption,
    text::LocalInstanceSharedCaption,
    text::LocalGlobalInstanceSharedCaption,
    text::InstanceParentSharedCaption,
    text::GlobalInstanceParentSharedCaption,
    text::LocalInstanceParentSharedCaption,
    text::AllVariablesCaption,
};

// Any combination of the local, global, instance, parent and shared variables.
class PDVariablesView final : public PDVarTreeView {
public:
    PDVariablesView() : PDVarTreeView(text::AllVariablesCaption, menu::Variables) {}

    // The sum is written as a decimal number: local and shared variables alone give 2 + 8, so
    // "10".
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override { return ReturnText(std::to_wstring(m_lists), state); }

    HRESULT KZ_CALL SetViewState(IKZ_String* state) override
    {
        // A view saved without lists shows none.
        SetLists(ParseInt(TextOf(state)).value_or(0) & kAllLists);
        return S_OK;
    }

    // Every variables and objects-in-memory view is told to refresh.
    HRESULT KZ_CALL Refresh() override
    {
        // This view gets the note as well and fills its tree in OnNote, not here.
        Sheet().NotifyViews(note::Refresh);
        return S_OK;
    }

private:
    // A view opened during a stop fills at once instead of waiting for the next note.
    void OnCreated() override { RefreshTree(); }
    bool KeepItemsOnRefresh() const override { return true; }

    void OnNote(EventCode code, const void* data) override
    {
        // The base class has no case for Refresh, so it is handled here; all other notes go on to
        // the base class.
        if (code != note::Refresh)
            return PDVarTreeView::OnNote(code, data);
        RefreshTree();
        Sheet().RefreshMenus();
    }

    // A variable can be dropped on the watches and the breakpoints, in this view's target.
    void OnBeginDrag(PDTreeNode& node) override
    {
        // The node itself is what is dragged, so the context is written into it before the drag
        // starts.
        node.context = Context();
        StartDrag(drag::Variable, &node, DROPEFFECT_COPY | DROPEFFECT_LINK);
    }

    void SetLists(int lists)
    {
        // The sum is stored before the refresh because Refill reads it. While the application runs
        // or the view is hidden, only the caption changes and the tree follows at a later refresh.
        m_lists = lists;
        Pane().SetCaption(LoadText(kCaptions[lists]).c_str());
        RefreshTree();
    }

    // Gathers the lists whose bits are set: 5 gives the global and the parent variables. Where
    // there is no current or parent object, AddVariables takes the null source as empty. The nodes
    // are made for level 0, directly under the root, and are sorted together, so the lists are not
    // kept apart.
    void Refill() override
    {
        using Session = IKZX_DebugSession;
        using Object = IKZX_ObjectVariable;
        Session* session = Sheet().Session();
        std::vector<TreeContent> variables;
        if (m_lists & kLocal)
            AddVariables(variables, session, &Session::GetLocalCount, &Session::GetLocal);
        if (m_lists & kGlobal)
            AddVariables(variables, session, &Session::GetGlobalCount, &Session::GetGlobal);
        if (m_lists & kInstance)
            AddVariables(variables, session->GetThisObject(), &Object::GetChildCount, &Object::GetChild);
        if (m_lists & kParent)
            AddVariables(variables, session->GetParentObject(), &Object::GetChildCount, &Object::GetChild);
        if (m_lists & kShared)
            AddVariables(variables, session, &Session::GetSharedCount, &Session::GetShared);
        SetChildren(Root(), std::move(variables), Order::Sorted);
        Sheet().SetActiveView(*this);
    }

    void PrepareMenu(HMENU menu) const override
    {
        for (const auto& [command, list] : kListCommands)
            CheckMenuItem(menu, command, m_lists & list ? MF_CHECKED : MF_UNCHECKED);
    }

    void RunCommand(CommandId command) override
    {
        const auto* row = std::ranges::find(kListCommands, command, &std::pair<CommandId, List>::first);
        // The exclusive or switches one list and leaves the others: 31 ^ 8 = 23 hides the shared
        // variables, and 23 ^ 8 = 31 brings them back. A command without a row belongs to the base
        // class.
        if (row != std::end(kListCommands))
            SetLists(m_lists ^ row->second);
        else
            PDVarTreeView::RunCommand(command);
    }

    // Starts with all lists, in step with the caption given to the constructor.
    int m_lists = kAllLists;
};

} // namespace

ComPtr<PDView> MakeVariablesView()
{
    return MakeCom<PDVariablesView>();
}

} // namespace kz
