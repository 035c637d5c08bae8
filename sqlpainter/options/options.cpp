// The painter's preferences: what its table windows show and whether criteria values are quoted, kept in the
// profile and applied to the open painter at once.

#include "sqlpainter/options/options.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/options/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/text.h"
#include "support/window.h"

#include <commctrl.h>
#include <string>

namespace kz {

namespace {

// The boxes say what is shown while the context says what is hidden, so the first three are
// inverted: hideLabels set means an unchecked box. Autoquote is taken as it is.
void Load(HWND page, tagPDVContext* context)
{
    CheckDlgButton(page, PDV_OPTION_DATATYPES, context->hideDatatypes ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(page, PDV_OPTION_LABELS, context->hideLabels ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(page, PDV_OPTION_COMMENTS, context->hideComments ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(page, PDV_OPTION_AUTOQUOTE, context->autoQuote ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(page, PDV_OPTION_COLUMNS, static_cast<UINT>(PDV_ReadColumnsSetting(context)), FALSE);
}

// The hide flags go into the context first and are saved from there. Autoquote and Columns go the
// other way: they are written to the profile, and the read calls that follow must come after those
// writes.
void Apply(HWND page, tagPDVContext* context)
{
    context->hideDatatypes = IsDlgButtonChecked(page, PDV_OPTION_DATATYPES) != BST_CHECKED;
    context->hideLabels = IsDlgButtonChecked(page, PDV_OPTION_LABELS) != BST_CHECKED;
    context->hideComments = IsDlgButtonChecked(page, PDV_OPTION_COMMENTS) != BST_CHECKED;
    PDV_SaveHideFlags(context);
    const bool quote = IsDlgButtonChecked(page, PDV_OPTION_AUTOQUOTE) == BST_CHECKED;
    shr_ProfilePutString(L"database", L"Autoquote", quote ? L"1" : L"0");
    BOOL read = FALSE;
    const UINT columns = GetDlgItemInt(page, PDV_OPTION_COLUMNS, &read, FALSE);
    // An empty or non-numeric field leaves read FALSE, and 0 is refused as well. In both cases the
    // stored Columns value stays and the other options are still applied; 12 is written as "12".
    if (read && columns > 0)
        shr_ProfilePutString(LoadText(PDV_TEXT_DATABASE_SECTION).c_str(), L"Columns", std::to_wstring(columns).c_str());
    PDV_ReadDatabaseOptions(context, 0);
    PDV_ReadColumnsSetting(context);
    // The refreshes come last so that the windows are redrawn with the new settings.
    PDV_RefreshWorkspace(context);
    PDV_RefreshTableWindows(context);
}

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the context, since a dialog receives messages before
    // that one. The cases below test it for this reason.
    auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(page, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        const auto* sheet = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        context = reinterpret_cast<tagPDVContext*>(sheet->lParam);
        // Stored before Load, because filling the edit field sends WM_COMMAND back into this
        // procedure.
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
        Load(page, context);
        return TRUE;
    }
    case WM_COMMAND:
        if (context)
            PropSheet_Changed(GetParent(page), page);
        return FALSE;
    case WM_NOTIFY:
        if (context && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            Apply(page, context);
            // A dialog procedure hands back a notification's result through DWLP_MSGRESULT;
            // returning TRUE makes it count. PSNRET_NOERROR lets the sheet accept the changes.
            SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

} // namespace

void PDV_ShowOptions(tagPDVContext* context)
{
    // Without a shell context the painter counts as not hosted.
    const bool hosted = context->shellContext && (context->shellContext->modeFlags & mode::EclipseHosted);
    const std::wstring title = LoadText(hosted ? PDV_TEXT_SQL_TITLE : PDV_TEXT_PAINTER_TITLE);
    const std::wstring caption = LoadText(hosted ? PDV_TEXT_SQL_PREFERENCES : PDV_TEXT_PREFERENCES);
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    // Without PSP_USETITLE the sheet would ignore pszTitle and take the caption of the dialog
    // template.
    page.dwFlags = PSP_USETITLE;
    page.hInstance = ThisModule();
    page.pszTemplate = MAKEINTRESOURCEW(PDV_PAGE_GENERAL);
    page.pfnDlgProc = &GeneralPageProc;
    page.pszTitle = title.c_str();
    // Comes back to GeneralPageProc in WM_INITDIALOG, through the page structure that lParam
    // points at.
    page.lParam = reinterpret_cast<LPARAM>(context);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE makes the sheet read ppsp rather than an array of page handles. With the
    // Apply button left out, changes take effect on OK.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = context->painterWindow;
    header.hInstance = ThisModule();
    header.pszCaption = caption.c_str();
    header.nPages = 1;
    header.ppsp = &page;
    shr_PropertySheet(&header);
}

} // namespace kz
