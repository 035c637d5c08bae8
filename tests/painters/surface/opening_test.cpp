/*
 * Opens painters from launch to first picture: a failed inherit, a stored layout read back, and
 * the arranging pictures a surface holds. Work on painter objects goes through ide.Run, while
 * launching and answering dialogs happens outside it. PictureOf draws the expected picture of a
 * command afresh and PixelsOf turns it and the surface's own bitmap into pixel lists, so the two
 * can be compared by value.
 */
#include "kz/runtime/toolbar.h"
#include "kz/shell/util.h"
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
        // The painter has to be closed before the entry is cleared, or its closing would store the
        // long layout again. TearDown therefore runs here and once more at the end of the test, so
        // it must bear being called twice.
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
    // The negative height asks for rows from the top down, and 32 bits a pixel make each pixel one
    // DWORD, so the 256 elements hold the picture exactly.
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
    // It is made from the screen's DC because a fresh memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, 16, 16));
    const UniqueDC dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    const RECT face{0, 0, 16, 16};
    FillRect(dc.get(), &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(dc.get(), 0, 0, vm_PictureIcon(command), 16, 16, 0, nullptr, DI_NORMAL);
    // GetDIBits needs a bitmap that is selected into no DC, so it is taken out before PixelsOf
    // reads it.
    SelectObject(dc.get(), old);
    return PixelsOf(bitmap.get());
}

TEST_F(SurfaceOpening, APainterKeepsTheArrangingPicturesAndTheMenuPainterNone)
{
    constexpr CommandId kArranging[] = {
        cmd::AlignLeft,   cmd::AlignVerticalCenter, cmd::AlignRight,      cmd::AlignTop,  cmd::AlignHorizontalCenter,
        cmd::AlignBottom, cmd::SpaceHorizontally,   cmd::SpaceVertically, cmd::SizeWidth, cmd::SizeHeight,
    };
    const PainterDriver painter = OpenWindow();
    IKZWS_Surface& surface = SurfaceOf(painter);
    ide.Run([&](tagThis*) {
        // One colour throughout, taken from a corner pixel. Without this comparison, two pictures
        // that both came out empty would count as equal and pass.
        const std::vector<DWORD> blank(16 * 16, PixelsOf(surface.GetArrangingPicture(cmd::AlignLeft)).at(0));
        for (const CommandId command : kArranging) {
            const std::vector<DWORD> pixels = PixelsOf(surface.GetArrangingPicture(command));
            ASSERT_EQ(pixels.size(), 16u * 16u) << command;
            EXPECT_NE(pixels, blank) << command;
            EXPECT_EQ(pixels, PictureOf(command)) << command;
        }
        EXPECT_EQ(surface.GetArrangingPicture(cmd::Save), nullptr);
        // Taken again, they are the same.
        KZWS_PainterLoadBitmaps(surface.GetSurface());
        EXPECT_EQ(PixelsOf(surface.GetArrangingPicture(cmd::SizeHeight)), PictureOf(cmd::SizeHeight));
    });

    Launch(cmd::MenuPainter, EntryAction::New, L"");
    const PainterDriver menu(ide, L"(Untitled)");
    IKZWS_Surface& menuSurface = SurfaceOf(menu);
    ide.Run([&](tagThis*) {
        for (const CommandId command : kArranging)
            EXPECT_EQ(menuSurface.GetArrangingPicture(command), nullptr) << command;
    });
}

} // namespace
} // namespace kz::test
