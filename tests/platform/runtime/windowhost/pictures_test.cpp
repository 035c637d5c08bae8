/*
 * Looks stock pictures up by name, first as bare ids and then as loaded icons and bitmaps. The id
 * test compares four lookups over one table of names, where 0 stands for a name that a lookup
 * doesn't know. The loading test reads size and color back through GDI, since a handle alone would
 * not show that the right picture arrived. The bitmap it loads is a file written to a scratch
 * folder.
 */
#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "support/handles.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The ...Id forms know a stock name as it is written, the ...IdEx forms in any case; a bitmap id is the runtime's own
// picture, an icon id the system's.
TEST(StockPictures, NamesGiveTheirIds)
{
    // The table takes this id from the runtime instead of fixing a number. Were it 0, the rows for
    // Save! could not tell a found name from an unknown one.
    const WORD save = static_cast<WORD>(vm_CommandPictureId(cmd::Save));
    ASSERT_NE(save, 0);
    const struct {
        const wchar_t* name;
        WORD bitmap, bitmapEx, icon, iconEx;
    } kCases[] = {
        {L"Save!", save, save, 0, 0},
        {L"SAVE!", 0, save, 0, 0},
        {L"Information!", 0, 0, 0x7F04, 0x7F04},
        {L"information!", 0, 0, 0, 0x7F04},
        {L"StopSign!", 0, 0, 0x7F01, 0x7F01},
        {L"Nothing!", 0, 0, 0, 0},
        {L"save.bmp", 0, 0, 0, 0},
        {L"", 0, 0, 0, 0},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(vm_StockBitmapId(test.name), test.bitmap) << test.name;
        EXPECT_EQ(vm_StockBitmapIdEx(test.name), test.bitmapEx) << test.name;
        EXPECT_EQ(vm_StockIconId(test.name), test.icon) << test.name;
        EXPECT_EQ(vm_StockIconIdEx(test.name), test.iconEx) << test.name;
    }
    EXPECT_EQ(vm_StockBitmapId(nullptr), 0);
    EXPECT_EQ(vm_StockIconIdEx(nullptr), 0);
}

TEST(StockPictures, IconsAndBitmapsAreLoadedByName)
{
    const UniqueIcon icon{vm_LoadIconPicture(nullptr, nullptr, L"Information!", 16, 16)};
    ASSERT_TRUE(icon);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &parts));
    // GetIconInfo creates both bitmaps for the caller, so each needs an owner that deletes it.
    const UniqueBitmap colors(parts.hbmColor);
    const UniqueBitmap mask(parts.hbmMask);
    BITMAP shape{};
    GetObjectW(colors.get(), sizeof shape, &shape);
    EXPECT_EQ(shape.bmWidth, 16);
    EXPECT_FALSE(vm_LoadIconPicture(nullptr, nullptr, L"Nothing!", 0, 0));

    const ScratchFolder folder;
    const std::wstring file = folder.Write(L"red.bmp", SquarePicture(5, RGB(255, 0, 0)));
    const UniqueBitmap bitmap{vm_LoadBitmapPicture(nullptr, nullptr, file.c_str(), 0)};
    ASSERT_TRUE(bitmap);
    GetObjectW(bitmap.get(), sizeof shape, &shape);
    EXPECT_EQ(shape.bmWidth, 5);
    EXPECT_EQ(std::abs(shape.bmHeight), 5);
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    // The middle pixel of the 5 by 5 square.
    EXPECT_EQ(GetPixel(dc.get(), 2, 2), RGB(255, 0, 0));
    // GDI can't delete a bitmap that is still selected into a DC, so the old one goes back before
    // the owners clean up.
    SelectObject(dc.get(), old);
    EXPECT_FALSE(vm_LoadBitmapPicture(nullptr, nullptr, folder.Path(L"missing.bmp").c_str(), 0));
}

} // namespace
} // namespace kz::test
