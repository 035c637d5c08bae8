#include "kz/shell/frame.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/core/startup.h"
#include "shell/core/texts.h"
#include "shell/tools/tool_ids.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// There is one box at a time.
AboutParameter g_about;
RECT g_iconRect;

void KZ_AboutDlgInit(HWND dialog, tagThis* context, RECT& iconRect)
{
    const std::wstring product = context->InMode(mode::Ide)
                                     ? LoadText(text::ProductLine)
                                     : LoadText(text::AboutVariantLine) + context->sheetBlock->title;
    SetDlgItemTextW(dialog, about_box::Product, (product + L"/U").c_str());
    SetDlgItemTextW(dialog, about_box::Version, kVersionLine);
    KZ_UtilDlgBoxCenter(context, dialog);

    const HWND icon = GetDlgItem(dialog, about_box::Icon);
    SetWindowPos(icon, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER);
    EnableWindow(icon, FALSE);
    iconRect = RectInParent(icon);
}

INT_PTR ColorEdit(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return AsParam(GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace

KZ_API INT_PTR CALLBACK KZ_AboutDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_about = *FromParam<AboutParameter>(lParam);
        KZ_AboutDlgInit(dialog, g_about.context, g_iconRect);
        return TRUE;
    case WM_CTLCOLOREDIT: return g_about.flag ? ColorEdit(reinterpret_cast<HDC>(wParam)) : FALSE;
    case WM_DRAWITEM:
        return DrawIcon(FromParam<DRAWITEMSTRUCT>(lParam)->hDC, 0, 0, g_about.context->frameBlock->largeIcon);
    case WM_COMMAND: return (wParam == IDOK || wParam == IDCANCEL) && EndDialog(dialog, wParam == IDOK && g_about.flag);
    case WM_LBUTTONDBLCLK:
        g_about.flag |= wParam == (MK_LBUTTON | MK_SHIFT | MK_CONTROL) && PtInRect(&g_iconRect, PointFrom(lParam));
        return FALSE;
    default: return FALSE;
    }
}

} // namespace kz
