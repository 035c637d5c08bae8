// The query governor: the limits that a site puts on the statements that users build.

#include "kz/ravelin/painter.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/profile.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"Ravelin";

struct Rule {
    int item;
    const wchar_t* key;
};

constexpr Rule kRules[] = {
    {rvp::item::LimitTables, L"LimitTables"},
    {rvp::item::NoCrossProducts, L"NoCrossProducts"},
    {rvp::item::NoOuterJoins, L"NoOuterJoins"},
    {rvp::item::NoDistinct, L"NoDistinct"},
};

void Show(HWND dialog)
{
    for (const Rule& rule : kRules)
        CheckDlgButton(dialog, rule.item, shr_ProfileGetInt(kSection, rule.key, 0) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dialog, rvp::item::MaxTables, std::max(shr_ProfileGetInt(kSection, L"MaxTables", 4), 1), FALSE);
    SendDlgItemMessageW(dialog, rvp::item::MaxTables, EM_LIMITTEXT, 3, 0);
}

void Store(HWND dialog)
{
    for (const Rule& rule : kRules)
        shr_ProfilePutString(kSection, rule.key, IsDlgButtonChecked(dialog, rule.item) ? L"1" : L"0");
    BOOL read = FALSE;
    const UINT tables = GetDlgItemInt(dialog, rvp::item::MaxTables, &read, FALSE);
    shr_ProfilePutString(kSection, L"MaxTables", std::to_wstring(read && tables > 0 ? tables : 1).c_str());
}

INT_PTR CALLBACK GovernorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: Show(dialog); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            Store(dialog);
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

void rvp_QueryGovernor(HWND owner, tagThis*)
{
    shr_DialogBoxParam(ThisModule(), rvp::dialog::QueryGovernor, owner, GovernorProc, 0);
}

} // namespace kz
