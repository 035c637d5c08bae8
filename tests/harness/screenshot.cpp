/*
 * Copies the whole screen into a bitmap and has GDI+ save it as a PNG in the folder that
 * KZ_SCREENSHOTS names. The running test's name sits in one global: SetRunningTest fills it, and
 * the first SaveFailureScreenshot takes it out, so later failures of that test save nothing.
 */
#include "tests/harness/screenshot.h"

#include "support/encoding.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"

#include <gdiplus.h>

namespace kz::test {
namespace {

std::wstring g_runningTest;

} // namespace

void SaveScreenshot(const std::wstring& name)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const WindowDC screen(nullptr);
    const UniqueBitmap picture(CreateCompatibleBitmap(screen, width, height));
    {
        // The block ends the selection before GDI+ opens the bitmap, which must not be selected
        // into a device context then.
        const UniqueDC memory(CreateCompatibleDC(screen));
        const SelectedObject selected(memory.get(), picture.get());
        BitBlt(memory.get(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
    }

    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    constexpr CLSID kPngEncoder = MakeGuid("{557CF406-1A04-11D3-9A73-0000F81EF32E}");
    const std::wstring path = JoinPath(OrEmpty(_wgetenv(L"KZ_SCREENSHOTS")), name + L".png");
    Gdiplus::Bitmap(picture.get(), nullptr).Save(path.c_str(), &kPngEncoder, nullptr);
    Gdiplus::GdiplusShutdown(token);
}

void SetRunningTest(const std::wstring& name)
{
    // A slash would be read as a folder: "Sizes/Grid.Draws/0" becomes "Sizes.Grid.Draws.0".
    g_runningTest = ReplaceAll(name, L"/", L".");
}

void SaveFailureScreenshot()
{
    if (const std::wstring name = std::exchange(g_runningTest, {}); !name.empty()) {
        SaveScreenshot(name);
        printf("Screenshot: build/screenshots/%s.png\n", ToUtf8(name).c_str());
    }
}

} // namespace kz::test
