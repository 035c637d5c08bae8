#include "kz/runtime/toolbar.h"

#include <gtest/gtest.h>

#include "support/handles.h"

namespace kz::test {
namespace {

using UniqueWindow = Unique<HWND, DestroyWindow>;

constexpr CommandId kInBar = 40001;
constexpr CommandId kGreyInBar = 40002;
constexpr CommandId kGreyBesideBar = 40003;
constexpr CommandId kLitBesideBar = 40004;
constexpr CommandId kNowhere = 40005;

// A frame whose menu bar holds two commands, and a popup beside it, as a sheet's bar may leave one of the frame's
// popups out: a third command is grey there and the bar's command is grey there too, but the bar wins.
class ToolbarMenuStates : public ::testing::Test {
protected:
    ToolbarMenuStates()
    {
        const HMENU bar = CreateMenu();
        const HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, kInBar, L"In the bar");
        AppendMenuW(popup, MF_STRING | MF_GRAYED, kGreyInBar, L"Grey in the bar");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"Bar");
        AppendMenuW(m_beside, MF_STRING | MF_GRAYED, kInBar, L"Grey here, lit in the bar");
        AppendMenuW(m_beside, MF_STRING | MF_GRAYED, kGreyBesideBar, L"Grey beside the bar");
        AppendMenuW(m_beside, MF_STRING, kLitBesideBar, L"Lit beside the bar");
        m_frame.reset(
            CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, bar, nullptr, nullptr));
        m_manager = vm_ToolbarCreate(m_frame.get(), nullptr, 0);
        const KZ_ToolbarInfo info{.set = 1000,
                                  .kind = toolbar::FirstFrameKind,
                                  .owner = m_frame.get(),
                                  .place = {.visible = TRUE, .dock = ToolbarDock::Top},
                                  .title = L"Frame"};
        const ToolbarId toolbar = vm_ToolbarAddBar(m_manager, &info);
        for (const CommandId command : {kInBar, kGreyInBar, kGreyBesideBar, kLitBesideBar, kNowhere})
            vm_ToolbarAddButton(m_manager, toolbar, command, L"Button,Button");
    }
    ~ToolbarMenuStates() override
    {
        vm_ToolbarDestroy(m_manager);
        DestroyMenu(m_beside);
    }

    bool IsGrey(CommandId command) const
    {
        return (vm_ToolbarGetState(m_manager, m_frame.get(), command) & button_state::Disabled) != 0;
    }

    HMENU m_beside = CreatePopupMenu();
    UniqueWindow m_frame;
    fn_toolthis* m_manager = nullptr;
};

// A button takes its state from the bar, else from the menus beside it; a command found in neither stays as its owner
// set it. Once the menus are forgotten, their commands are the owner's again.
TEST_F(ToolbarMenuStates, ButtonsTakeTheStatesOfTheMenusBesideTheBarForCommandsThatTheBarLacks)
{
    struct Case {
        CommandId command;
        bool greyWithMenus;
        bool greyWithout;
    };
    constexpr Case kCases[] = {
        {kInBar, false, false},        {kGreyInBar, true, true}, {kGreyBesideBar, true, false},
        {kLitBesideBar, false, false}, {kNowhere, false, false},
    };
    vm_ToolbarSetCommandMenus(m_manager, &m_beside, 1);
    vm_ToolbarRefresh(m_manager, FALSE);
    for (const Case& each : kCases)
        EXPECT_EQ(IsGrey(each.command), each.greyWithMenus) << each.command;

    vm_ToolbarSetCommandMenus(m_manager, nullptr, 0);
    vm_ToolbarRefresh(m_manager, FALSE);
    for (const Case& each : kCases)
        EXPECT_EQ(IsGrey(each.command), each.greyWithout) << each.command;
}

// Besides the frame's, the toolbars of an owner attached with `always` are listed whichever owner comes after it, and
// of the other owners only the last one attached has its toolbars listed.
TEST_F(ToolbarMenuStates, AnOwnerAttachedAlwaysKeepsItsToolbarsListed)
{
    const auto owner = [this] {
        return UniqueWindow(
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, m_frame.get(), nullptr, nullptr, nullptr));
    };
    const UniqueWindow kept = owner(), first = owner(), second = owner();
    for (const auto& [window, title] :
         {std::pair{kept.get(), L"Kept"}, {first.get(), L"First"}, {second.get(), L"Second"}}) {
        const KZ_ToolbarInfo info{.set = 1, .kind = 0, .owner = window, .place = {.visible = TRUE}, .title = title};
        vm_ToolbarAddBar(m_manager, &info);
    }
    const auto listed = [this] {
        std::vector<std::wstring> titles;
        for (ToolbarId each = vm_ToolbarFirstBar(m_manager); each; each = vm_ToolbarNextBar(m_manager, each)) {
            KZ_ToolbarInfo info;
            vm_ToolbarGetInfo(m_manager, each, &info);
            titles.emplace_back(info.title);
        }
        return titles;
    };
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"Frame"});
    vm_ToolbarAttach(m_manager, kept.get(), TRUE);
    vm_ToolbarAttach(m_manager, first.get(), FALSE);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Frame", L"Kept", L"First"}));
    vm_ToolbarAttach(m_manager, second.get(), FALSE);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Frame", L"Kept", L"Second"}));
}

} // namespace
} // namespace kz::test
