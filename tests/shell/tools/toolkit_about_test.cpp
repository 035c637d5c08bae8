#include "kz/runtime/commands.h"
#include "support/window.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"

namespace kz::test {
namespace {

// The toolkit's about box has no caption and no controls: it is the frame's owned dialog.
Control OpenToolkitAbout(const Ide& ide)
{
    ide.Frame().Post(WM_COMMAND, cmd::ToolkitAbout);
    HWND found = nullptr;
    EXPECT_EVENTUALLY(found = [&]() -> HWND {
        for (const Control& window : TopLevelWindows()) {
            if (window.ClassName() == L"#32770" && GetWindow(window, GW_OWNER) == ide.Frame()
                && IsWindowVisible(window))
                return window;
        }
        return nullptr;
    }());
    return Control(found);
}

TEST(ToolkitAbout, EnterLeavesTheBoxOpenWhileEscapeAndTheCloseCornerEndIt)
{
    Ide ide;
    ide.Start();
    Control box = OpenToolkitAbout(ide);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.Descendants().size(), 0u);
    SetForegroundWindow(box);
    Press(VK_RETURN);
    box.Post(WM_COMMAND, IDOK);
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(box));
    // Cancel from a notification other than a click is not an end either.
    box.Post(WM_COMMAND, MAKEWPARAM(IDCANCEL, 1));
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(box));
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindow(box));

    box = OpenToolkitAbout(ide);
    ASSERT_TRUE(box);
    RECT client{};
    GetClientRect(box, &client);
    // Without the toolkit the background is the one with the grey edge; the close corner turns red under the mouse.
    const auto shown = [&](POINT at) {
        const HDC screen = GetDC(nullptr);
        const POINT point = box.ToScreen(at);
        const COLORREF color = GetPixel(screen, point.x, point.y);
        ReleaseDC(nullptr, screen);
        return color;
    };
    EXPECT_EVENTUALLY(shown({2, client.bottom / 2}) == RGB(160, 160, 160));
    EXPECT_EQ(shown({client.right - 2, 2}), RGB(255, 255, 255));
    MoveMouseTo(box.ToScreen({client.right - 6, 6}));
    EXPECT_EVENTUALLY(shown({client.right - 2, 2}) == RGB(200, 40, 40));
    MoveMouseTo(box.ToScreen({client.right / 2, client.bottom / 2}));
    EXPECT_EVENTUALLY(shown({client.right - 2, 2}) == RGB(255, 255, 255));
    ClickAt(box.ToScreen({client.right - 6, 6}));
    EXPECT_EVENTUALLY(!IsWindow(box));
}

} // namespace
} // namespace kz::test
