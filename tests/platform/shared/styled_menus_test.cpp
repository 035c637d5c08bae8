#include "kz/shared/menu_renderer.h"
#include "support/window.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

bool IsDrawn(HMENU menu, int position)
{
    MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE};
    return GetMenuItemInfoW(menu, position, TRUE, &item) && item.fType & MFT_OWNERDRAW;
}

MENUITEMINFOW TextItem(UINT command, wchar_t* text)
{
    return {.cbSize = sizeof(MENUITEMINFOW),
            .fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING,
            .fType = MFT_STRING,
            .wID = command,
            .dwTypeData = text};
}

// Items put into a drawn bar's drop-downs through the shared calls are drawn at once, before any drop-down opens;
// the system's own calls leave them to the next refresh, and a menu that is not drawn stays the system's.
TEST(StyledMenus, ItemsAndDropDownsAddedThroughTheSharedCallsAreDrawnAtOnce)
{
    shr_MenuRendererInit(nullptr);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 101, L"&Open");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"Recent &Objects");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    shr_MenuSetStyleName(bar, nullptr);
    ASSERT_TRUE(IsDrawn(file, 0));

    wchar_t saved[] = L"&Save";
    MENUITEMINFOW item = TextItem(102, saved);
    ASSERT_TRUE(shr_InsertMenuItem(file, 1, TRUE, &item));
    EXPECT_TRUE(IsDrawn(file, 1));
    EXPECT_EQ(MenuItemText(file, 1, true), L"&Save");
    AppendMenuW(file, MF_STRING, 103, L"E&xit");
    EXPECT_FALSE(IsDrawn(file, 3));

    const HMENU recent = CreatePopupMenu();
    wchar_t entry[] = L"&1 w_main";
    item = TextItem(420, entry);
    ASSERT_TRUE(shr_InsertMenuItem(recent, 0, TRUE, &item));
    EXPECT_FALSE(IsDrawn(recent, 0));
    const HMENU old = GetSubMenu(file, 2);
    MENUITEMINFOW attach{.cbSize = sizeof attach, .fMask = MIIM_SUBMENU, .hSubMenu = recent};
    EXPECT_FALSE(shr_SetMenuItemInfo(bar, 2, TRUE, &attach)); // the bar has no third item
    ASSERT_TRUE(shr_SetMenuItemInfo(file, 2, TRUE, &attach));
    EXPECT_TRUE(IsDrawn(recent, 0));
    EXPECT_TRUE(IsDrawn(file, 3));
    EXPECT_EQ(MenuItemText(recent, 0, true), L"&1 w_main");

    EXPECT_TRUE(shr_DestroyMenu(old));
    EXPECT_FALSE(IsMenu(old));
    EXPECT_FALSE(shr_DestroyMenu(old));
    EXPECT_TRUE(shr_DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(recent));
}

} // namespace
} // namespace kz::test
