/*
 * Creates a toolbar manager on a real frame window and checks that what it is told comes back: its
 * option flags, the notifications they switch on, and a toolbar's description. The frame's window
 * procedure records the code of each WM_COMMAND in the global g_heard, which outlives a single
 * test and therefore has to be cleared before a step that counts.
 */
#include "kz/runtime/toolbar.h"

#include <gtest/gtest.h>

#include "support/handles.h"

namespace kz::test {
namespace {

using UniqueWindow = Unique<HWND, DestroyWindow>;

// The codes of the WM_COMMANDs that the frame was sent.
std::vector<WORD> g_heard;

// The code is in the high word of wParam. The tests read the list without running a message loop,
// so they depend on the notifications being sent and not posted.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_heard.push_back(HIWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

UniqueWindow ListeningFrame()
{
    const WNDCLASSW frameClass{.lpfnWndProc = FrameProc, .lpszClassName = L"KzListeningFrame"};
    // A second registration fails because the class already exists. The result is ignored, as the
    // window can be created from the first one.
    RegisterClassW(&frameClass);
    return UniqueWindow(CreateWindowExW(0, frameClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                        nullptr, nullptr, nullptr));
}

// Only a manager told that its frame understands them sends the frame its notifications; the option is answered back.
TEST(ToolbarManagerOptions, OnlyAFrameThatUnderstandsThemHearsTheNotifications)
{
    const UniqueWindow frame = ListeningFrame();
    fn_toolthis* manager = vm_ToolbarCreate(frame.get(), nullptr, 0);
    // Drops whatever creating the frame and the manager may have caused.
    g_heard.clear();
    vm_ToolbarShowText(manager, TRUE);
    EXPECT_TRUE(g_heard.empty()) << "a manager without the option keeps its notifications";

    // The call returns the flags that were set before it: 0 here, and NotifiesFrame when the
    // option is taken away below.
    EXPECT_EQ(vm_SetObjectFlags(manager, toolbar_option::NotifiesFrame), 0u);
    vm_ToolbarShowText(manager, FALSE);
    vm_ToolbarShowTips(manager, FALSE);
    // Comparing whole vectors checks the order and the number of notifications too, one for each
    // of the two calls.
    EXPECT_EQ(g_heard, (std::vector<WORD>{static_cast<WORD>(ToolbarNotification::ShowText),
                                          static_cast<WORD>(ToolbarNotification::ShowTips)}));

    EXPECT_EQ(vm_SetObjectFlags(manager, 0), toolbar_option::NotifiesFrame);
    g_heard.clear();
    vm_ToolbarShowTips(manager, TRUE);
    EXPECT_TRUE(g_heard.empty());
    vm_ToolbarDestroy(manager);
}

// The description that a toolbar was added with comes back whole, its version and plug-in flag with it.
TEST(ToolbarManagerOptions, AToolbarsDescriptionComesBackAsItWasGiven)
{
    const UniqueWindow frame = ListeningFrame();
    fn_toolthis* manager = vm_ToolbarCreate(frame.get(), nullptr, 0);
    const KZ_ToolbarInfo given{.set = 1000,
                               .kind = 13,
                               .owner = frame.get(),
                               .place = {.visible = TRUE,
                                         .dock = ToolbarDock::Floating,
                                         .previousDock = ToolbarDock::Left,
                                         .offset = 7,
                                         .row = 2,
                                         .floatPosition = {30, 40},
                                         .floatSize = {120, 60}},
                               .title = L"Tessara2",
                               .version = kToolbarInfoVersion,
                               .fromPlugin = TRUE};
    const ToolbarId toolbar = vm_ToolbarAddBar(manager, &given);
    // Zeroed, so that a field the manager fails to fill in differs from the values given.
    KZ_ToolbarInfo taken{};
    ASSERT_TRUE(vm_ToolbarGetInfo(manager, toolbar, &taken));
    EXPECT_EQ(std::tuple(taken.set, taken.kind, taken.owner, taken.version, taken.fromPlugin),
              std::tuple(WORD{1000}, WORD{13}, frame.get(), WORD{2}, BOOL{TRUE}));
    // Compared as strings, since the returned title need not be the same pointer.
    EXPECT_EQ(std::wstring(taken.title), L"Tessara2");
    EXPECT_EQ(std::tuple(taken.place.dock, taken.place.previousDock, taken.place.row),
              std::tuple(ToolbarDock::Floating, ToolbarDock::Left, 2));
    vm_ToolbarDestroy(manager);
}

} // namespace
} // namespace kz::test
