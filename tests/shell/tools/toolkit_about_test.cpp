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
    ClickAt(box.ToScreen({client.right - 6, 6}));
    EXPECT_EVENTUALLY(!IsWindow(box));
}

} // namespace
} // namespace kz::test
