// Prompt for Criteria: the columns for which a retrieval first asks the user for selection criteria.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/dialogs.h"
#include "platform/ravelin/painter/object_columns.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

struct CriteriaDialog {
    HWND control;
    const wchar_t* caption;
    std::vector<rvp::ObjectColumn> columns;
    bool changed = false;
};

void Show(HWND dialog, CriteriaDialog& state)
{
    if (state.caption && *state.caption)
        SetWindowTextW(dialog, (std::wstring(state.caption) + L" - Prompt for Criteria").c_str());
    state.columns = rvp::ObjectColumns(state.control);
    const HWND list = GetDlgItem(dialog, rvp::item::CriteriaColumns);
    for (size_t i = 0; i < state.columns.size(); ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.columns[i].name.c_str()));
        const std::wstring asked =
            rvp::DescribeText(state.control, L"#" + std::to_wstring(i + 1) + L".criteria.dialog");
        SendMessageW(list, LB_SETSEL, EqualsNoCase(asked, L"yes"), static_cast<LPARAM>(i));
    }
}

bool Store(HWND dialog, CriteriaDialog& state)
{
    const std::vector<int> chosen = rvp::SelectedEntries(GetDlgItem(dialog, rvp::item::CriteriaColumns));
    std::wstring statement;
    for (size_t i = 0; i < state.columns.size(); ++i) {
        const bool asked = std::ranges::count(chosen, static_cast<int>(i)) > 0;
        statement += L" #" + std::to_wstring(i + 1) + L".criteria.dialog=" + (asked ? L"yes" : L"no");
    }
    if (statement.empty())
        return true;
    if (!rvp::ModifyOrTell(dialog, state.control, statement, L"Prompt for Criteria"))
        return false;
    state.changed = true;
    return true;
}

INT_PTR CALLBACK CriteriaProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = DialogState<CriteriaDialog>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        shr_DlgCenter(dialog);
        Show(dialog, *state);
        return TRUE;
    }
    if (message != WM_COMMAND || !state)
        return FALSE;
    return EndOnOkOrCancel(dialog, LOWORD(wParam), [&] { return Store(dialog, *state); });
}

} // namespace

BOOL rvp_PromptCriteriaDialog(HWND control, const wchar_t* caption)
{
    if (!control || !IsWindow(control))
        return FALSE;
    CriteriaDialog state{control, caption};
    shr_DialogBoxParam(ThisModule(), rvp::dialog::PromptCriteria, GetParent(control), CriteriaProc,
                       reinterpret_cast<LPARAM>(&state));
    return state.changed;
}

} // namespace kz
