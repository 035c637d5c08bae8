// The window that shows while the product starts.

#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "shell/core/startup.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr SIZE kLogoSize = {440, 240};
constexpr DWORD kPause = 1500;
constexpr int kOpaque = 255;
constexpr int kFadeSteps = 30;
constexpr int kFaintest = 10;

struct Logo {
    UINT modes;
    const wchar_t* name;
    const wchar_t* subtitle;
};

constexpr Logo kLogos[] = {
    {mode::Desktop, L"Korvane", L"Desktop edition"},
    {mode::Professional, L"Korvane", L"Professional edition"},
    {mode::Standard, L"Korvane", L"Development environment"},
    {mode::Designer, L"Ravelin", L"Designer"},
    {~0u, L"Nexmire", L"Reports and forms"},
};

void DrawLine(HDC dc, const wchar_t* text, int top, int height, COLORREF color)
{
    constexpr int kLeft = 40;
    const UniqueFont font(KZ_UtilHelvFont(nullptr, -height));
    const SelectedObject selected(dc, font.get());
    SetTextColor(dc, color);
    TextOutW(dc, kLeft, top, text, lstrlenW(text));
}

void Paint(HWND window)
{
    constexpr COLORREF kPale = RGB(190, 214, 240);
    const auto& logo = *FromParam<const Logo>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const PaintDC dc(window);
    TRIVERTEX corners[] = {{0, 0, 0x2A00, 0x5C00, 0x9C00}, {kLogoSize.cx, kLogoSize.cy, 0x0E00, 0x2400, 0x4800}};
    GRADIENT_RECT whole = {0, 1};
    GradientFill(dc, corners, 2, &whole, 1, GRADIENT_FILL_RECT_V);
    SetBkMode(dc, TRANSPARENT);
    DrawLine(dc, L"Tamsley", 48, 18, kPale);
    DrawLine(dc, logo.name, 66, 56, RGB(255, 255, 255));
    DrawLine(dc, logo.subtitle, 138, 16, kPale);
    DrawLine(dc, kVersionLine, 204, 11, kPale);
}

} // namespace

void KZ_SysShowLogo(tagThis* context)
{
    if (!SettingInt(L"Logo", 1))
        return;
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, kLogoClass, nullptr, WS_POPUP,
                                        GetSystemMetrics(SM_CXSCREEN) / 2 - kLogoSize.cx / 2,
                                        GetSystemMetrics(SM_CYSCREEN) / 4 - kLogoSize.cy / 8, kLogoSize.cx,
                                        kLogoSize.cy, nullptr, nullptr, context->resInstance, nullptr);
    const Logo* logo = std::ranges::find_if(kLogos, [&](const Logo& each) { return context->InMode(each.modes); });
    SetWindowLongPtrW(window, GWLP_USERDATA, AsParam(std::min(logo, std::end(kLogos) - 1)));
    context->frameBlock->logoWindow = window;
    SetLayeredWindowAttributes(window, 0, kOpaque, LWA_ALPHA);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Unlike Sleep, this wait lets the window's picture reach the screen first.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPause, 0);
}

void KZ_SysHideLogo(tagThis* context)
{
    const HWND window = std::exchange(context->frameBlock->logoWindow, nullptr);
    if (!window)
        return;
    for (int alpha = kOpaque; alpha > kFaintest; alpha -= kOpaque / kFadeSteps) {
        SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
        Sleep(0);
    }
    DestroyWindow(window);
}

LRESULT CALLBACK KZ_LogoWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    Paint(window);
    return 0;
}

} // namespace kz
