#include "scripteditor/debugui/quick_watch.h"

#include "kz/shell/util.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/variable_tree_view.h"
#include "support/text.h"

namespace kz {
namespace {

// The value of one expression.
class PDQuickWatchView final : public PDVarTreeView {
public:
    PDQuickWatchView() : PDVarTreeView(0, 0) {}

    void Evaluate(const std::wstring& expression)
    {
        m_expression = BareExpression(expression);
        SetChildren(Root(), {});
        Refresh();
    }

    // At a stop, and after a change of value, what is evaluated again is what the dialog's field shows: the
    // expression of the item last selected.
    void Follow(const PDTreeNode& node)
    {
        if (node.variable)
            m_expression = BareExpression(FullExpression(node));
    }

private:
    bool KeepItemsOnRefresh() const override { return true; }

    // Only a stop and a change of value make it evaluate again.
    void OnNote(EventCode code, const void* data) override
    {
        if (code == note::LocationChanged || code == note::Reevaluate)
            PDVarTreeView::OnNote(note::LocationChanged, data);
    }

    void Refill() override
    {
        IKZX_Variable* variable = Sheet().Session()->AddExpression(m_expression.c_str(), VariableScope::Any);
        SetChildren(Root(), variable ? std::vector{DescribeVariable(*variable, 0, Sheet().HasLaunchRecord())}
                                     : std::vector<TreeContent>());
    }

    std::wstring m_expression;
};

// Offered for a variable of one value that holds nothing below it; Modify Variable itself refuses one it cannot change.
bool IsChangeable(const PDTreeNode* node)
{
    IKZX_Variable* variable = node ? node->variable : nullptr;
    return variable && variable->GetKind() != VariableKind::SharedHeader && variable->GetKind() != VariableKind::Array
           && !variable->IsUnevaluated() && !variable->IsConstant() && !variable->HasChildren();
}

class PDQuickWatchDialog : public KZDialog {
public:
    PDQuickWatchDialog(PDDebugger& sheet, std::wstring expression)
        : KZDialog(sheet.GetContext(), ThisModule(), dialog::QuickWatch),
          m_sheet(sheet),
          m_initial(std::move(expression))
    {
    }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id);
    void OnSelection() const;
    void EnableButtons() const;

    PDDebugger& m_sheet;
    std::wstring m_initial;
    ComPtr<PDQuickWatchView> m_view = MakeCom<PDQuickWatchView>();
};

INT_PTR PDQuickWatchDialog::DialogProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        m_view->CreateInDialog(Item(quick_watch::Tree), m_sheet);
        m_view->SetSelectionHandler([this] { OnSelection(); });
        SetItemText(quick_watch::Expression, m_initial);
        KZ_UtilDlgBoxCenter(m_context, m_window);
        OnCommand(quick_watch::Reevaluate);
    } else if (message == WM_COMMAND) {
        OnCommand(LOWORD(wParam));
    }
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

void PDQuickWatchDialog::OnCommand(int id)
{
    switch (id) {
    case quick_watch::AddWatch: m_sheet.AddWatch(ItemText(quick_watch::Expression)); [[fallthrough]];
    case IDCANCEL: EndDialog(m_window, id); return;
    case quick_watch::Reevaluate: m_view->Evaluate(ItemText(quick_watch::Expression)); break;
    case quick_watch::Change:
        if (!IsChangeable(m_view->SelectedNode()))
            break;
        if (m_view->CanEditSelection())
            m_view->EditSelection();
        else
            MessageBeep(MB_OK);
        break;
    }
    EnableButtons();
}

void PDQuickWatchDialog::OnSelection() const
{
    const PDTreeNode* node = m_view->SelectedNode();
    if (node)
        m_view->Follow(*node);
    SetItemText(quick_watch::Expression, node ? BareExpression(FullExpression(*node)) : L"");
    EnableButtons();
}

void PDQuickWatchDialog::EnableButtons() const
{
    const bool hasText = !ItemText(quick_watch::Expression).empty();
    EnableItem(quick_watch::AddWatch, hasText);
    EnableItem(quick_watch::Reevaluate, hasText);
    EnableItem(quick_watch::Change, IsChangeable(m_view->SelectedNode()));
}

} // namespace

void ShowQuickWatch(PDDebugger& sheet, std::wstring_view selection)
{
    PDQuickWatchDialog(sheet, ExpressionInSelection(selection)).DoModal();
}

} // namespace kz
