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

constexpr wchar_t kIconProperty[] = L"hIcon";

// There is one box at a time.
AboutParameter g_about;
RECT g_iconRect;
// Taken when the box opens with its flag set.
COLORREF g_textColor;
COLORREF g_backColor;
HBRUSH g_backBrush;

// What the text control does by itself: the procedure of its class, which KZ_AboutEditWnd replaces on it.
LRESULT CallEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto procedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
    return CallWindowProcW(procedure, window, message, wParam, lParam);
}

bool IsEditingKey(WPARAM key)
{
    constexpr WPARAM kKeys[] = {VK_BACK, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE};
    return std::ranges::count(kKeys, key) > 0;
}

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
    SetPropW(icon, kIconProperty, context->frameBlock->largeIcon);
    EnableWindow(icon, FALSE);
    iconRect = RectInParent(icon);
}

void TakeColors()
{
    g_textColor = GetSysColor(COLOR_CAPTIONTEXT);
    g_backColor = GetSysColor(COLOR_BTNFACE);
    g_backBrush = CreateSolidBrush(g_backColor);
}

INT_PTR ColorEdit(HDC dc)
{
    SetTextColor(dc, g_textColor);
    SetBkColor(dc, g_backColor);
    return AsParam(g_backBrush);
}

void OnDestroy(HWND dialog)
{
    if (g_backBrush)
        DeleteObject(std::exchange(g_backBrush, nullptr));
    RemovePropW(GetDlgItem(dialog, about_box::Icon), kIconProperty);
}

} // namespace

// The box's text can be read and selected, but neither changed nor moved about in.
KZ_API LRESULT CALLBACK KZ_AboutEditWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_KEYDOWN: return IsEditingKey(wParam) ? 0 : CallEditProcedure(window, message, wParam, lParam);
    case WM_CHAR:
    case WM_LBUTTONDOWN: return 0;
    default: return message >= WM_USER ? 0 : CallEditProcedure(window, message, wParam, lParam);
    }
}

KZ_API INT_PTR CALLBACK KZ_AboutDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_about = *FromParam<AboutParameter>(lParam);
        KZ_AboutDlgInit(dialog, g_about.context, g_iconRect);
        if (g_about.flag)
            TakeColors();
        return TRUE;
    case WM_CTLCOLOREDIT: return g_about.flag ? ColorEdit(reinterpret_cast<HDC>(wParam)) : FALSE;
    case WM_DRAWITEM: {
        const auto& item = *FromParam<DRAWITEMSTRUCT>(lParam);
        return DrawIcon(item.hDC, 0, 0, static_cast<HICON>(GetPropW(item.hwndItem, kIconProperty)));
    }
    case WM_DESTROY: OnDestroy(dialog); return TRUE;
    case WM_COMMAND: return (wParam == IDOK || wParam == IDCANCEL) && EndDialog(dialog, wParam == IDOK && g_about.flag);
    case WM_LBUTTONDBLCLK:
        g_about.flag |= wParam == (MK_LBUTTON | MK_SHIFT | MK_CONTROL) && PtInRect(&g_iconRect, PointFrom(lParam));
        return FALSE;
    default: return FALSE;
    }
}

} // namespace kz
