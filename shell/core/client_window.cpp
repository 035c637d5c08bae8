// The MDI client, with the version banner in its corner.

#include "kz/runtime/toolbar.h"
#include "shell/core/frame_window.h"
#include "shell/core/sheet.h"
#include "shell/core/startup.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT_PTR kClientId = 2000;
constexpr int kEmboss = 2;

WNDPROC g_mdiProcedure = nullptr;
SIZE g_bannerSize{};
// The client area as it was before the size message that is being handled.
RECT g_area{};

void InvalidateBanner(HWND client, const RECT& area)
{
    const RECT banner = {area.right - g_bannerSize.cx, area.bottom - g_bannerSize.cy, area.right, area.bottom};
    InvalidateRect(client, &banner, TRUE);
}

void PaintBanner(const tagThis* context, HWND client)
{
    constexpr COLORREF kDark = 0x800000;
    constexpr COLORREF kLight = 0xFFFF00;
    constexpr COLORREF kMiddleGrey = 0x808080;
    const std::wstring text =
        std::wstring(context->InMode(mode::Designer) ? kDesignerVersionLine : kVersionLine) + L"  ";
    const PaintDC dc(client);
    const SelectedObject font(dc, InterfaceFont());
    SetBkMode(dc, TRANSPARENT);
    const bool onLight = GetSysColor(COLOR_APPWORKSPACE) > kMiddleGrey;
    RECT rect = ClientRect(client);
    rect.bottom -= kEmboss;
    for (const COLORREF color : {onLight ? kLight : kDark, onLight ? kDark : kLight}) {
        SetTextColor(dc, color);
        DrawTextW(dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
        OffsetRect(&rect, -kEmboss, -kEmboss);
    }
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &g_bannerSize);
    g_bannerSize = {g_bannerSize.cx + 3 * kEmboss, g_bannerSize.cy + 3 * kEmboss};
}

// Layered sheets go on filling the client as toolbars and panes come and go.
void OnSized(const tagThis* context, HWND client)
{
    const RECT before = std::exchange(g_area, ClientRect(client));
    InvalidateBanner(client, before);
    InvalidateBanner(client, g_area);
    for (const HWND sheet : MdiChildren(context)) {
        if (const RECT rect = RectInParent(sheet); EqualRect(&rect, &before) && !IsZoomed(sheet))
            MoveTo(sheet, g_area);
    }
}

// The single sheet is maximised for good, so the menu bar needs neither the child's system menu nor its buttons, nor
// the Window popup before Help. Positions are counted before any removal.
void RemoveSheetDecorations(HMENU bar)
{
    constexpr UINT kButton = MFT_RIGHTJUSTIFY | MFT_BITMAP;
    const int count = GetMenuItemCount(bar);
    MENUITEMINFOW item = {.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_BITMAP};
    if (count < 5 || !GetMenuItemInfoW(bar, count - 3, TRUE, &item))
        return;
    const UINT type = item.fType | (item.hbmpItem ? MFT_BITMAP : 0);
    if ((type & kButton) != kButton)
        return;
    for (const int position : {count - 1, count - 2, count - 3, count - 5, 0})
        RemoveMenu(bar, position, MF_BYPOSITION);
}

LRESULT OnMenuChange(tagThis* context, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The request is posted, and its sheet may have closed since.
    if (message == WM_MDISETMENU && wParam && !IsMenu(FromParam<HMENU__>(wParam)))
        return 0;
    const LRESULT result = CallWindowProcW(g_mdiProcedure, client, message, wParam, lParam);
    if (context->InMode(mode::SingleSheet))
        RemoveSheetDecorations(GetMenu(context->hwndFrame));
    if (message == WM_MDISETMENU) {
        ResetFrameMenus(context);
        vm_ToolbarRefresh(context->toolThis, TRUE);
    }
    return result;
}

} // namespace

void KZ_SysCreateClient(tagThis* context)
{
    CLIENTCREATESTRUCT creation = {context->frameBlock->windowMenu, cmd::FirstSheet};
    context->hwndClient = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"mdiclient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
        context->hwndFrame, FromParam<HMENU__>(kClientId), context->resInstance, &creation);
    g_mdiProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(context->hwndClient, GWLP_WNDPROC, AsParam(&KZ_ClientWnd)));
}

LRESULT CALLBACK KZ_ClientWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto context = [window] { return FromParam<tagThis>(GetWindowLongPtrW(GetParent(window), 0)); };
    switch (message) {
    case WM_SIZE: OnSized(context(), window); break;
    case WM_PAINT: PaintBanner(context(), window); return 0;
    case WM_ERASEBKGND:
        // Nothing of the client shows while the frame is an icon.
        if (IsIconic(GetParent(window)))
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: SendMessageW(GetParent(window), msg::ReleaseFocus, 0, 0); break;
    case WM_MDISETMENU:
    case WM_MDIREFRESHMENU: return OnMenuChange(context(), window, message, wParam, lParam);
    }
    return CallWindowProcW(g_mdiProcedure, window, message, wParam, lParam);
}

} // namespace kz
