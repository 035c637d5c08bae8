#include "kz/runtime/toolbar.h"
#include "kz/shell/util.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

using SurfaceOpening = SurfaceTest;

TEST_F(SurfaceOpening, InheritingFromAMissingObjectIsReportedAndOpensNothing)
{
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_nowhere");
    const Control message = WaitForDialog(L"Inherit of w_nowhere failed.");
    EXPECT_EQ(message.Text(), L"Inherit Failed");
    EXPECT_CONTAINS(message.AllText(), L"already open in another\n      Window Painter");
    message.Push(L"OK");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
}

TEST_F(SurfaceOpening, AStoredLayoutIsReadWholeHoweverLongItIs)
{
    const auto storeLayout = [&](const std::wstring& layout) {
        ide.Run([&](tagThis* context) { KZ_UtilPutRegStr(context, L"Layout\\Default", L"Window", layout.c_str()); });
    };
    // What comes after a long view state counts too: here the control list is in front of the properties.
    storeLayout(L"KZTV{0 KZTB{1 WSL{0 }WSS{0 40%40%20 33 33 0 0 1}WSEL{0 " + std::wstring(3000, L'x')
                + L"}WSFL{0 }WSV{0 40%40%20 33 33 0 2 1}0 }70 KZTB{1 KZPL{0 0}WSCL{0 }WSNC{0 }1 }30 }");
    // Closing stores the layout again; the other tests want the usual one.
    const ScopeExit restore([&] {
        TearDown();
        storeLayout(L"");
    });
    const PainterDriver painter = OpenWindow();
    painter.Pane(L"Layout");
    painter.Pane(L"Control List");
    EXPECT_TRUE(painter.Sheet().AllOfClass(L"KZPropertiesView").empty());
}

// The pixels of a bitmap of the arranging pictures' size; empty for what is no such bitmap.
std::vector<DWORD> PixelsOf(HBITMAP bitmap)
{
    BITMAP shape{};
    if (!bitmap || !GetObjectW(bitmap, sizeof shape, &shape) || shape.bmWidth != 16 || shape.bmHeight != 16)
        return {};
    std::vector<DWORD> pixels(16 * 16);
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB}};
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, 16, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The toolbar's picture of the command on a button's face.
std::vector<DWORD> PictureOf(CommandId command)
{
    const HDC screen = GetDC(nullptr);
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, 16, 16));
    const UniqueDC dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    const RECT face{0, 0, 16, 16};
    FillRect(dc.get(), &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(dc.get(), 0, 0, vm_PictureIcon(command), 16, 16, 0, nullptr, DI_NORMAL);
    SelectObject(dc.get(), old);
    return PixelsOf(bitmap.get());
}

TEST_F(SurfaceOpening, APainterKeepsTheArrangingPicturesAndTheMenuPainterNone)
{
    const PainterDriver painter = OpenWindow();
    auto& surface = *static_cast<SurfaceContext*>(GetPropW(painter.Surface(), L"PROP_KZWSSURFACE"));
    ide.Run([&](tagThis*) {
        const std::pair<HBITMAP, CommandId> pictures[] = {
            {surface.bitmaps.alignment[0].get(), cmd::AlignLeft},
            {surface.bitmaps.alignment[1].get(), cmd::AlignVerticalCenter},
            {surface.bitmaps.alignment[2].get(), cmd::AlignRight},
            {surface.bitmaps.alignment[3].get(), cmd::AlignTop},
            {surface.bitmaps.alignment[4].get(), cmd::AlignHorizontalCenter},
            {surface.bitmaps.alignment[5].get(), cmd::AlignBottom},
            {surface.bitmaps.spacing[0].get(), cmd::SpaceHorizontally},
            {surface.bitmaps.spacing[1].get(), cmd::SpaceVertically},
            {surface.bitmaps.sizing[0].get(), cmd::SizeWidth},
            {surface.bitmaps.sizing[1].get(), cmd::SizeHeight},
        };
        const std::vector<DWORD> blank(16 * 16, PixelsOf(surface.bitmaps.alignment[0].get()).at(0));
        for (const auto& [bitmap, command] : pictures) {
            const std::vector<DWORD> pixels = PixelsOf(bitmap);
            ASSERT_EQ(pixels.size(), 16u * 16u) << command;
            EXPECT_NE(pixels, blank) << command;
            EXPECT_EQ(pixels, PictureOf(command)) << command;
        }

        // The same painter taken for a menu painter, and back.
        const PainterKind kind = std::exchange(surface.painterKind, PainterKind::Menu);
        KZWS_PainterLoadBitmaps(&surface);
        EXPECT_FALSE(surface.bitmaps.alignment[0] || surface.bitmaps.spacing[1] || surface.bitmaps.sizing[0]);
        surface.painterKind = kind;
        KZWS_PainterLoadBitmaps(&surface);
        EXPECT_TRUE(surface.bitmaps.alignment[0] && surface.bitmaps.sizing[1]);
    });
}

} // namespace
} // namespace kz::test
