#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/target_choice.h"
#include "shell/dialogs/texts.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

using Targets = std::vector<ComPtr<IKZ_Target>>;

// Asks which target an operation is for.
class CKZ_SelectTargetDialog : public KZDialog {
public:
    CKZ_SelectTargetDialog(tagThis* context, const wchar_t* objectName, const wchar_t* prompt, Targets targets,
                           IKZ_Target* preselected)
        : KZDialog(context, ThisModule(), IDD_SELECT_TARGET),
          m_caption(objectName ? FormatText(text::SelectTargetFor, objectName) : LoadText(text::SelectATarget)),
          m_prompt(OrEmpty(prompt)),
          m_targets(std::move(targets)),
          m_chosen(preselected)
    {
    }

    // Null for the workspace item.
    IKZ_Target* Chosen() const { return m_chosen; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_MEASUREITEM:
            FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = PictureItem::Height(m_window);
            return TRUE;
        case WM_DRAWITEM: OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
        default: return FALSE;
        }
    }

private:
    void OnInit()
    {
        SetWindowTextW(m_window, m_caption.c_str());
        SetItemText(IDC_SELECT_TARGET_PROMPT, m_prompt);
        for (const auto& target : m_targets) {
            const std::wstring title = target ? TitleOf(target.Get()) : LoadText(text::CurrentWorkspace);
            const LRESULT index = SendItem(IDC_TARGET_LIST, LB_ADDSTRING, 0, AsParam(title.c_str()));
            if (index == 0 || target.Get() == m_chosen)
                SendItem(IDC_TARGET_LIST, LB_SETCURSEL, index);
        }
        FitListBoxWidth(Item(IDC_TARGET_LIST), PictureItem::kTextIndent);
    }

    void OnCommand(int id, int code)
    {
        const LRESULT index = SendItem(IDC_TARGET_LIST, LB_GETCURSEL);
        if (id == IDCANCEL) {
            EndDialog(m_window, IDCANCEL);
        } else if ((id == IDOK || (id == IDC_TARGET_LIST && code == LBN_DBLCLK)) && index != LB_ERR) {
            m_chosen = m_targets[index].Get();
            EndDialog(m_window, IDOK);
        }
    }

    void OnDrawItem(const DRAWITEMSTRUCT& item) const
    {
        const int icon = item.itemID < m_targets.size() ? IconOf(m_targets[item.itemID].Get()) : -1;
        PictureItem{SmallImages(m_context->services), icon}.Draw(item);
    }

    std::wstring m_caption;
    std::wstring m_prompt;
    Targets m_targets;
    IKZ_Target* m_chosen;
};

} // namespace

HRESULT KZ_SelectTargetDlg(IKZ_ServiceTable* services, const wchar_t* objectName, const wchar_t* prompt,
                           IKZ_List* candidates, UINT filter, IKZ_Target** target)
{
    *target = nullptr;
    tagThis* context = ContextOf(services);
    const auto workspace = FindService<IKZ_Workspace>(services);
    const Targets all = TargetsOf(workspace.Get());
    Targets listed = candidates ? ItemsOf<IKZ_Target>(candidates) : all;
    if (!candidates) {
        // Any application bit admits every kind of application here.
        const UINT kinds = filter | (filter & target_filter::Applications ? target_filter::Applications : 0);
        std::erase_if(listed, [&](const auto& other) { return !FilterAdmits(kinds, *other.Get()); });
    }
    if (all.empty() || (!candidates && listed.empty())) {
        ShowError(context, workspace ? text::OperationNeedsTarget : text::OperationNeedsWorkspace);
        return S_FALSE;
    }

    IKZ_Target* chosen = all.front().Get();
    if (all.size() > 1) {
        IKZ_Target* preselected = Preselection(*workspace.Get(), filter, listed);
        if (filter & target_filter::WorkspaceItem)
            listed.emplace(listed.begin());
        CKZ_SelectTargetDialog dialog(context, objectName, prompt, listed, preselected);
        if (dialog.DoModal() != IDOK)
            return S_FALSE;
        chosen = dialog.Chosen();
        workspace->SetActiveTarget(chosen);
    }
    // Choosing the workspace item must not cost the workspace its default target.
    if (chosen)
        workspace->SetCurrentTarget(chosen);
    HandOut(chosen, target);
    return S_OK;
}

} // namespace kz
