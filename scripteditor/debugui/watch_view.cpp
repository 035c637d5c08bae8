#include "kz/shell/help.h"
#include "kz/shell/target.h"
#include "scripteditor/breakpoints/options_block.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/variable_tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "scripteditor/debugui/watch_block.h"
#include "scripteditor/editor/resources.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kUnevaluatedImage = static_cast<int>(VariableImage::Unevaluated);

// Asks for a new expression, or for the change of one.
class PDInsertDialog : public KZDialog {
public:
    PDInsertDialog(tagThis* context, std::wstring& expression)
        : KZDialog(context, ThisModule(), dialog::NewExpression), m_expression(expression)
    {
    }

private:
    static constexpr int kLongestExpression = 255;
    static constexpr UINT kNewTopic = 537;
    static constexpr UINT kEditTopic = 538;

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            if (!m_expression.empty())
                SetWindowTextW(m_window, LoadText(text::EditExpressionCaption).c_str());
            SendItem(new_expression::Expression, EM_LIMITTEXT, kLongestExpression);
            SetItemText(new_expression::Expression, m_expression);
            return OnCommand(new_expression::Expression);
        }
        return message == WM_COMMAND && OnCommand(LOWORD(wParam));
    }

    bool OnCommand(int id)
    {
        switch (id) {
        case new_expression::Expression: EnableItem(IDOK, !ItemText(new_expression::Expression).empty()); return true;
        case IDOK: m_expression = ItemText(new_expression::Expression).substr(0, kLongestExpression); [[fallthrough]];
        case IDCANCEL: return EndDialog(m_window, id);
        case button::Help: return KZ_HelpForDialogEx(m_context, m_expression.empty() ? kNewTopic : kEditTopic);
        default: return false;
        }
    }

    std::wstring& m_expression;
};

// Expressions that are evaluated at every stop, and kept with the target. The top-level items match them one to one.
class PDWatchView final : public PDVarTreeView {
public:
    PDWatchView() : PDVarTreeView(text::WatchCaption, menu::Watch) {}

    HRESULT KZ_CALL Commit() override;
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override;

private:
    void OnCreated() override;
    void Refill() override;
    void OnRunEnded() override;
    void MarkOutOfDate();
    void OnNote(EventCode code, const void* data) override;
    void RunCommand(CommandId command) override;
    bool IsEnabled(CommandId command) const override;
    void OnBeginDrag(PDTreeNode& node) override;
    DWORD EffectOfDrop(DragKind kind, const void* data, DWORD keys, DWORD allowed) const override;
    void OnDrop(DragKind kind, const void* data, DWORD effect) override;

    IQN_UserOptions* Store() const;
    void Show(WatchItem item);
    void Add(const std::wstring& expression, VariableScope scope = VariableScope::Any);
    bool Evaluates(const std::wstring& expression, VariableScope scope = VariableScope::Any) const;
    void RemoveWatch(PDTreeNode& node);
    void EditExpression(PDTreeNode& node);

    std::vector<WatchItem> m_items;
    bool m_dragging = false;
};

TreeContent Unevaluated(const WatchItem& item)
{
    return {item.expression, item.expression, kUnevaluatedImage};
}

IQN_UserOptions* PDWatchView::Store() const
{
    IQN_UserOptions* store = nullptr;
    if (const auto target = QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(Context()->services)))
        target->GetUserOptions(&store);
    return store;
}

void PDWatchView::OnCreated()
{
    for (WatchItem& item : ReadWatchBlock(ReadOptionsBlock(Store(), OptionsKey::Watches)))
        Show(std::move(item));
    Refresh();
}

HRESULT PDWatchView::Commit()
{
    WriteOptionsBlock(Store(), OptionsKey::Watches, WriteWatchBlock(m_items));
    return S_OK;
}

HRESULT PDWatchView::GetViewState(IKZ_String** state)
{
    Commit();
    return ReturnText(WatchStateText(m_items), state);
}

void PDWatchView::Refill()
{
    if (m_items.empty())
        return;
    std::vector<std::wstring> texts;
    std::vector<VariableScope> scopes;
    for (const WatchItem& item : m_items) {
        // The engine of an attached session knows no headings of shared variables.
        std::wstring_view text = item.expression;
        if (Sheet().HasLaunchRecord() && text.starts_with(L"For "))
            text.remove_prefix(4);
        texts.emplace_back(BareExpression(std::wstring(text)));
        scopes.push_back(static_cast<VariableScope>(item.variableCode));
    }
    std::vector<const wchar_t*> pointers;
    for (const std::wstring& text : texts)
        pointers.push_back(text.c_str());
    // The whole list is evaluated at once.
    std::vector<IKZX_Variable*> variables(m_items.size());
    Sheet().Session()->AddExpressions(pointers.data(), scopes.data(), static_cast<int>(pointers.size()),
                                      variables.data());
    for (size_t i = 0; i < m_items.size(); ++i) {
        Update(*Root().children[i],
               variables[i] ? DescribeVariable(*variables[i], 0, Sheet().HasLaunchRecord()) : Unevaluated(m_items[i]));
        // An evaluated watch is stored with the classes its variable gives; one without a value keeps its own.
        const PDTreeNode& node = *Root().children[i];
        m_items[i].image = node.image;
        if (variables[i]) {
            m_items[i].kindTag = node.kindTag;
            m_items[i].stateImageClass = node.stateImageClass;
        }
    }
}

// The watches outlive the run.
void PDWatchView::OnRunEnded() {}

// The last values stay in sight, marked as out of date.
void PDWatchView::MarkOutOfDate()
{
    for (const auto& node : Root().children)
        Update(*node, {std::wstring(node->Label()), node->text, kUnevaluatedImage});
}

void PDWatchView::Show(WatchItem item)
{
    Append(Root(), Unevaluated(item));
    m_items.push_back(std::move(item));
}

void PDWatchView::Add(const std::wstring& expression, VariableScope scope)
{
    const std::wstring bare = BareExpression(expression);
    if (bare.empty())
        return;
    Show({.expression = bare, .variableCode = static_cast<uint16_t>(scope), .image = kUnevaluatedImage});
    Pane().ShowPane();
    Refresh();
    Select(*Root().children.back());
    Commit();
}

// At a stop an expression that has no value there is refused; while the application runs any is taken, to be
// evaluated at the next stop.
bool PDWatchView::Evaluates(const std::wstring& expression, VariableScope scope) const
{
    IKZX_DebugSession* session = Sheet().Session();
    if (!Sheet().IsWaiting() || !session)
        return true;
    IKZX_Variable* node = session->AddExpression(BareExpression(expression).c_str(), scope);
    const bool evaluates = node && !node->IsUnevaluated();
    if (node)
        session->RemoveExpression(node);
    return evaluates;
}

void PDWatchView::RemoveWatch(PDTreeNode& node)
{
    if (!node.IsTopLevel())
        return RemoveWatch(*node.parent);
    m_items.erase(m_items.begin() + node.Index());
    Remove(node);
    Commit();
    Sheet().RefreshMenus();
}

void PDWatchView::EditExpression(PDTreeNode& node)
{
    WatchItem& item = m_items[node.Index()];
    std::wstring expression = item.expression;
    if (PDInsertDialog(Context(), expression).DoModal() != IDOK)
        return;
    // The new text is a new watch, at the end, and takes the old one's place only when it evaluates at this stop.
    const auto scope = static_cast<VariableScope>(item.variableCode);
    if (!Sheet().IsWaiting() || !Evaluates(expression, scope))
        return;
    RemoveWatch(node);
    Add(expression, scope);
}

void PDWatchView::OnNote(EventCode code, const void* data)
{
    if (const auto* request = static_cast<const WatchRequest*>(data); code == note::AddWatch && IsCurrent()) {
        Add(request->expression, request->scope);
        Sheet().RefreshMenus();
    } else if (code == note::RemoveWatch && IsCurrent() && SelectedNode())
        RemoveWatch(*SelectedNode());
    else if (code == note::NothingRuns)
        MarkOutOfDate();
    else if (code == note::Reevaluate)
        PDVarTreeView::OnNote(note::LocationChanged, data);
    else if (code != note::ValuesChanged)
        PDVarTreeView::OnNote(code, data);
}

bool PDWatchView::IsEnabled(CommandId command) const
{
    const PDTreeNode* node = SelectedNode();
    switch (command) {
    case cmd::InsertWatch: return !Sheet().IsSessionRunning() || Sheet().IsWaiting();
    // Clear takes the selected watch, if any.
    case cmd::ClearItem:
    case cmd::ClearAllItems: return !m_items.empty();
    // Only a watch that the engine took as an expression can be edited.
    case cmd::EditExpression:
        return node && node->IsTopLevel() && node->variable && node->variable->GetKind() == VariableKind::Expression;
    default: return PDVarTreeView::IsEnabled(command);
    }
}

void PDWatchView::RunCommand(CommandId command)
{
    switch (command) {
    case cmd::InsertWatch:
        if (std::wstring expression; PDInsertDialog(Context(), expression).DoModal() == IDOK && Evaluates(expression))
            Add(expression);
        break;
    case cmd::EditExpression: EditExpression(*SelectedNode()); break;
    case cmd::ClearItem:
        if (PDTreeNode* node = SelectedNode())
            RemoveWatch(*node);
        break;
    case cmd::ClearAllItems:
        m_items.clear();
        SetChildren(Root(), {});
        Commit();
        Sheet().RefreshMenus();
        break;
    default: PDVarTreeView::RunCommand(command);
    }
}

void PDWatchView::OnBeginDrag(PDTreeNode& node)
{
    const ScopedValue dragging(m_dragging, true);
    const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_LINK | (node.IsTopLevel() ? DROPEFFECT_MOVE : 0);
    if (StartDrag(drag::Variable, &node, allowed) == DROPEFFECT_MOVE)
        RemoveWatch(node);
}

DWORD PDWatchView::EffectOfDrop(DragKind kind, const void*, DWORD keys, DWORD allowed) const
{
    if (kind != drag::Variable || m_dragging)
        return DROPEFFECT_NONE;
    if ((keys & MK_SHIFT) && (allowed & DROPEFFECT_MOVE))
        return DROPEFFECT_MOVE;
    for (const DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
        if (allowed & effect)
            return effect;
    }
    return DROPEFFECT_NONE;
}

// A link only points at the variable; a copy or a move makes it a watch.
void PDWatchView::OnDrop(DragKind, const void* data, DWORD effect)
{
    const auto& node = *static_cast<const PDTreeNode*>(data);
    if (effect == DROPEFFECT_LINK)
        return;
    if (node.variable)
        Add(FullExpression(node), LookupScope(node));
    else
        Add(std::wstring(node.Label()));
}

} // namespace

ComPtr<PDView> MakeWatchView()
{
    return MakeCom<PDWatchView>();
}

} // namespace kz
