// The window that shows while the product starts.

#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "shell/core/resource_ids.h"
#include "shell/core/startup.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr DWORD kPause = 1500;
constexpr int kOpaque = 255;
constexpr int kFadeSteps = 30;
constexpr int kFaintest = 10;
constexpr wchar_t kBitmapFile[] = L"BITMAPFILE";

struct LogoPicture {
    UINT modes;
    UINT picture;
};

constexpr LogoPicture kLogos[] = {
    {mode::Desktop, logo_picture::Desktop}, {mode::Professional, logo_picture::Professional},
    {mode::Standard, logo_picture::Ide},    {mode::Designer, logo_picture::Designer},
    {~0u, logo_picture::Reporting},
};

// What the logo window shows, for as long as it lives.
struct Logo {
    tagThis* context = nullptr;
    HBITMAP bitmap = nullptr;
    SIZE size{};
};
Logo g_logo;

// The screen's copy of a bitmap file among the shell's resources; null when it is missing or damaged.
HBITMAP LoadBitmapFile(UINT id, SIZE& size)
{
    const HMODULE module = ThisModule();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), kBitmapFile);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD length = found ? SizeofResource(module, found) : 0;
    constexpr DWORD kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    if (!bytes || length < kHeaders)
        return nullptr;
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    memcpy(&file, bytes, sizeof file);
    memcpy(&info, bytes + sizeof file, sizeof info);
    const LONG width = info.biWidth;
    const LONG height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    const ULONGLONG stride = (static_cast<ULONGLONG>(width) * info.biBitCount + 31) / 32 * 4;
    if (file.bfType != MAKEWORD('B', 'M') || width <= 0 || height <= 0 || info.biCompression != BI_RGB
        || info.biBitCount != 24 || file.bfOffBits < kHeaders || file.bfOffBits > length
        || stride * static_cast<ULONGLONG>(height) > length - file.bfOffBits)
        return nullptr;
    size = {width, height};
    const WindowDC screen(nullptr);
    return CreateDIBitmap(screen, &info, CBM_INIT, bytes + file.bfOffBits,
                          reinterpret_cast<const BITMAPINFO*>(bytes + sizeof file), DIB_RGB_COLORS);
}

void Paint(HWND window)
{
    const PaintDC dc(window);
    const UniqueDC source(CreateCompatibleDC(dc));
    const SelectedObject picture(source.get(), g_logo.bitmap);
    const RECT area = ClientRect(window);
    StretchBlt(dc, 0, 0, area.right, area.bottom, source.get(), 0, 0, g_logo.size.cx, g_logo.size.cy, SRCCOPY);
}

} // namespace

void KZ_SysShowLogo(tagThis* context)
{
    if (!SettingInt(L"Logo", 1))
        return;
    const LogoPicture* logo =
        std::ranges::find_if(kLogos, [&](const LogoPicture& each) { return context->InMode(each.modes); });
    SIZE size{};
    const HBITMAP bitmap = LoadBitmapFile(std::min(logo, std::end(kLogos) - 1)->picture, size);
    if (!bitmap)
        return;
    g_logo = {context, bitmap, size};
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, kLogoClass, nullptr, WS_POPUP,
                                        GetSystemMetrics(SM_CXSCREEN) / 2 - size.cx / 2,
                                        GetSystemMetrics(SM_CYSCREEN) / 4 - size.cy / 8, size.cx, size.cy, nullptr,
                                        nullptr, context->resInstance, nullptr);
    if (!window) {
        DeleteObject(std::exchange(g_logo.bitmap, nullptr));
        return;
    }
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
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_NCDESTROY: DeleteObject(std::exchange(g_logo.bitmap, nullptr)); break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kz
