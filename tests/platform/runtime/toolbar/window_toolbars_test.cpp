/*
 * Lays out, queries and paints the toolbars that belong to one window. The tests add bars and
 * buttons, write straight into the button structures they get back, and then call Layout, which
 * works out the rectangles that the later checks and the painting use. A change to a button
 * therefore shows only after another Layout.
 */
#include "kz/runtime/window_toolbars.h"

#include <gtest/gtest.h>

#include "support/handles.h"

namespace kz::test {
namespace {

using UniqueWindow = Unique<HWND, DestroyWindow>;

class WindowToolbarsTest : public ::testing::Test {
protected:
    WindowToolbarsTest()
        : m_window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr)),
          m_toolbars(vm_WindowToolbarsCreate(m_window.get()))
    {
    }
    ~WindowToolbarsTest() override { vm_WindowToolbarsDestroy(m_toolbars); }

    // The button is used unchecked, so the bar must exist: adding to an unknown one gives null.
    KZ_ToolbarButton* Add(ToolbarId bar, int order, int space = 0, bool visible = true)
    {
        KZ_ToolbarButton* button = vm_WindowToolbarsAddButton(m_toolbars, bar);
        button->order = order;
        button->space = space;
        button->visible = visible;
        return button;
    }
    RECT Layout(LONG top = 20)
    {
        // The area has no height, only a width of 400 and a top edge. The returned rectangle tells
        // how far down and to the right the bars reach.
        const RECT area{0, top, 400, top};
        return vm_WindowToolbarsLayout(m_toolbars, &area);
    }
    RECT BarRect(ToolbarId bar) const
    {
        RECT rect{};
        vm_WindowToolbarsBarRect(m_toolbars, bar, &rect);
        return rect;
    }

    // Must stay ahead of m_toolbars, whose initialiser needs the window. It is also destroyed
    // after the destructor has released the toolbars.
    UniqueWindow m_window;
    WindowToolbars* m_toolbars;
};

TEST_F(WindowToolbarsTest, TheWindowHasItsToolbarsUntilTheyGo)
{
    EXPECT_EQ(vm_WindowToolbarsOf(m_window.get()), m_toolbars);
    EXPECT_EQ(vm_WindowToolbarsAddButton(m_toolbars, 7), nullptr) << "no such toolbar";
    // The new set is created while the old one still exists, and only then is the old one
    // destroyed. That must not take the window's link to the new set with it.
    vm_WindowToolbarsDestroy(std::exchange(m_toolbars, vm_WindowToolbarsCreate(m_window.get())));
    EXPECT_EQ(vm_WindowToolbarsOf(m_window.get()), m_toolbars);
}

// Buttons stand by order, and those of one order as they were added; a gap is a space of 8 pixels and a hidden button
// takes no room.
TEST_F(WindowToolbarsTest, ButtonsStandByOrderWithTheirGapsAndHiddenOnesTakeNoRoom)
{
    const ToolbarId bar = vm_WindowToolbarsAddBar(m_toolbars, 1);
    // With orders 5, 1, 1 and 1 the row reads first, hidden, second, last, although last was added
    // first.
    KZ_ToolbarButton* last = Add(bar, 5);
    KZ_ToolbarButton* first = Add(bar, 1);
    KZ_ToolbarButton* hidden = Add(bar, 1, 0, false);
    KZ_ToolbarButton* second = Add(bar, 1, 2);
    const RECT used = Layout();

    EXPECT_TRUE(IsRectEmpty(&hidden->rect));
    // A space of 2 gives 16 pixels, and the hidden button between the two adds nothing.
    EXPECT_EQ(second->rect.left, first->rect.right + 2 * 8);
    EXPECT_EQ(last->rect.left, second->rect.right);
    EXPECT_EQ(used.right, last->rect.right);
    // The row starts at 20 and leaves a margin of 2 above its buttons.
    EXPECT_EQ(first->rect.top, 22);
    const POINT inFirst{first->rect.left + 1, first->rect.top + 1};
    EXPECT_EQ(vm_WindowToolbarsButtonAt(m_toolbars, inFirst), first);
    // One pixel past the first button lies in the gap of 16, which belongs to no button.
    EXPECT_EQ(vm_WindowToolbarsButtonAt(m_toolbars, {first->rect.right + 1, first->rect.top + 1}), nullptr);

    // A text and an arrow widen a button.
    const LONG plain = first->rect.right - first->rect.left;
    vm_WindowToolbarsSetText(m_toolbars, first, L"Keep,Keep the text");
    first->style = button_style::Cascade;
    Layout();
    EXPECT_GT(first->rect.right - first->rect.left, plain + 11);
}

// The rows stand by their numbers whatever order they were made in, each as tall as its tallest control.
TEST_F(WindowToolbarsTest, RowsStandByNumberAndFitTheirControls)
{
    const ToolbarId third = vm_WindowToolbarsAddBar(m_toolbars, 16);
    const ToolbarId first = vm_WindowToolbarsAddBar(m_toolbars, 1);
    const ToolbarId second = vm_WindowToolbarsAddBar(m_toolbars, 2);
    // Positions count from 0 by row number, so rows 16, 1 and 2 come back as 1, 2, 16. A position
    // past the end gives 0.
    EXPECT_EQ(vm_WindowToolbarsBar(m_toolbars, 0), first);
    EXPECT_EQ(vm_WindowToolbarsBar(m_toolbars, 1), second);
    EXPECT_EQ(vm_WindowToolbarsBar(m_toolbars, 2), third);
    EXPECT_EQ(vm_WindowToolbarsBar(m_toolbars, 3), 0);

    Add(first, 0);
    KZ_ToolbarButton* control = vm_WindowToolbarsAddControl(m_toolbars, second, nullptr, {90, 40});
    Add(third, 0);
    const RECT used = Layout(10);
    EXPECT_EQ(BarRect(first).top, 10);
    EXPECT_EQ(BarRect(second).top, BarRect(first).bottom);
    // The control is 40 high, and margins of 2 above and below make 44.
    EXPECT_EQ(BarRect(second).bottom - BarRect(second).top, 44);
    EXPECT_EQ(control->rect.right - control->rect.left, 90);
    EXPECT_EQ(used.bottom, BarRect(third).bottom);
    EXPECT_EQ(vm_WindowToolbarsBarOf(m_toolbars, control), second);

    // The button goes first and leaves an empty row; removing the bar then lets the third row move
    // up against the first.
    vm_WindowToolbarsRemoveButton(m_toolbars, control);
    EXPECT_EQ(vm_WindowToolbarsButton(m_toolbars, second, 0), nullptr);
    vm_WindowToolbarsRemoveBar(m_toolbars, second);
    Layout(10);
    EXPECT_EQ(BarRect(third).top, BarRect(first).bottom);
}

// An opaque red square of the size of a toolbar picture.
UniqueIcon RedPicture()
{
    constexpr int kSize = 16;
    const HDC screen = GetDC(nullptr);
    // Made from the screen's DC because a bitmap compatible with a fresh memory DC would be
    // monochrome.
    const UniqueBitmap color(CreateCompatibleBitmap(screen, kSize, kSize));
    ReleaseDC(nullptr, screen);
    const UniqueBitmap mask(CreateBitmap(kSize, kSize, 1, 1, nullptr));
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ previous = SelectObject(dc.get(), mask.get());
    // A new bitmap's contents are undefined without initial bits. Black in the mask makes the
    // whole icon opaque.
    PatBlt(dc.get(), 0, 0, kSize, kSize, BLACKNESS);
    SelectObject(dc.get(), color.get());
    const RECT square{0, 0, kSize, kSize};
    FillRect(dc.get(), &square, UniqueBrush(CreateSolidBrush(RGB(255, 0, 0))).get());
    // Takes the colour bitmap out of the DC before the icon is made from it. CreateIconIndirect
    // copies both bitmaps, so they can be released on return.
    SelectObject(dc.get(), previous);
    ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
    return UniqueIcon(CreateIconIndirect(&info));
}

// A classic toolbar covers the picture of a disabled button with a checkerboard of its grey; an enabled button, and a
// disabled one in the contemporary style, show theirs whole.
TEST_F(WindowToolbarsTest, AClassicToolbarHatchesADisabledButtonsPictureInItsGrey)
{
    constexpr COLORREF kClassicGrey = RGB(192, 192, 192);
    const UniqueIcon picture = RedPicture();
    const struct {
        int style;
        bool enabled;
        bool hatched;
    } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}};
    for (const auto& each : cases) {
        // Removes the bar and button of the previous case, so each case paints a single button.
        vm_WindowToolbarsClear(m_toolbars);
        const KZ_MenuToolbarLook look{each.style, kClassicGrey, RGB(255, 255, 255), 0, FALSE};
        vm_WindowToolbarsSetMenuLook(m_toolbars, &look);
        KZ_ToolbarButton* button = Add(vm_WindowToolbarsAddBar(m_toolbars, 1), 0);
        button->picture = picture.get();
        button->state = each.enabled ? 0 : button_state::Disabled;
        Layout(0);

        const HDC screen = GetDC(nullptr);
        const UniqueBitmap canvas(CreateCompatibleBitmap(screen, 400, 60));
        ReleaseDC(nullptr, screen);
        const UniqueDC dc(CreateCompatibleDC(nullptr));
        const HGDIOBJ previous = SelectObject(dc.get(), canvas.get());
        vm_WindowToolbarsPaint(m_toolbars, dc.get());
        // Neighbours of which one is grey and the other not.
        int changes = 0;
        const RECT& face = button->rect;
        // The pixels are read while the canvas is still selected into the DC. Stopping one short
        // of the right edge keeps each pair inside the button.
        for (int y = face.top; y < face.bottom; ++y) {
            for (int x = face.left; x + 1 < face.right; ++x)
                changes += (GetPixel(dc.get(), x, y) == kClassicGrey) != (GetPixel(dc.get(), x + 1, y) == kClassicGrey);
        }
        SelectObject(dc.get(), previous);
        // A checkerboard of single pixels over a 16 by 16 picture changes 15 times a row, 240 in
        // all. A whole red square on grey changes about twice a row, some 32, so 100 separates the
        // two clearly.
        EXPECT_EQ(changes > 100, each.hatched) << each.style << each.enabled << " " << changes;
    }
}

} // namespace
} // namespace kz::test
