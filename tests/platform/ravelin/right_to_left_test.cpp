// A right-to-left control shows its object mirrored: its first column at the right, texts from the right, the field
// of the current cell where the cell is shown, and its horizontal scroll bar starting at the right end.

#include <gtest/gtest.h>

#include "kz/ravelin/control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/ui_thread.h"
#include "tests/platform/ravelin/control_probe.h"

namespace kz::test {
namespace {

constexpr DWORD kRightToLeftExStyle = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;

class RightToLeftControl : public testing::Test {
protected:
    RightToLeftControl()
    {
        parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr, nullptr,
                                 ThisModule(), nullptr);
    }
    ~RightToLeftControl() override { DestroyWindow(parent); }

    HWND Control(const wchar_t* source, DWORD style = rvs::RightToLeft)
    {
        wchar_t error[512] = L"";
        RavelinObject* object = rve_ObjectCreate(source, error, static_cast<int>(std::size(error)));
        EXPECT_TRUE(object) << error;
        const DWORD exStyle = style & rvs::RightToLeft ? kRightToLeftExStyle : 0;
        const HWND control = rve_CreateControl(kRavelinControlClass, exStyle, WS_CHILD | WS_VISIBLE | style, 0, 0, 600,
                                               300, parent, 1, nullptr, object);
        EXPECT_TRUE(control);
        PumpMessages();
        return control;
    }

    HWND parent = nullptr;
};

// Turned right-to-left and back while it runs, a control mirrors its places, its check boxes and its scroll bar.
TEST_F(RightToLeftControl, TurningItMirrorsPlacesBoxesAndTheScrollBar)
{
    const HWND grid = Control(LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes) column=(type=char(1) name=active update=yes)
      column=(type=char(20) name=name update=yes))
text(band=header name=id_t text="Id")
column(band=detail id=1 name=id x=0 width=60)
column(band=detail id=2 name=active x=60 width=80 checkbox.on=Y checkbox.off=N)
column(band=detail id=3 name=name x=140 width=700))src",
                              WS_HSCROLL);
    const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
    ASSERT_TRUE(rve_SetItem(grid, row, 1, L"7"));
    ASSERT_TRUE(rve_SetItem(grid, row, 2, L"N"));
    const int width = ClientRect(grid).right;
    EXPECT_EQ(ObjectUnderPointer(grid, {3, 30}), L"id\t1");
    EXPECT_EQ(rve_WindowX(grid, 60), 60);

    SetWindowLongW(grid, GWL_STYLE, GetWindowLongW(grid, GWL_STYLE) | rvs::RightToLeft);
    EXPECT_EQ(ObjectUnderPointer(grid, {width - 3, 30}), L"id\t1");
    EXPECT_EQ(ObjectUnderPointer(grid, {width - 62, 30}), L"active\t1");
    EXPECT_EQ(rve_WindowX(grid, 60), width - 60);
    EXPECT_EQ(rve_ObjectX(grid, width - 60), 60);
    // The heading's text and the check box stand at the right of their cells.
    const std::vector<int> title = InkColumns(grid, {width - 60, 2, width, 18}, GetSysColor(COLOR_BTNTEXT));
    ASSERT_FALSE(title.empty());
    EXPECT_GT(title.front(), width - 30);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width - 60 - 8, 30));
    EXPECT_EQ(TakeText(rve_Evaluate(grid, L"active", 1)), L"Y");

    // The thumb starts at the right end; going left shows what lies further along the object.
    SCROLLINFO bar{.cbSize = sizeof bar, .fMask = SIF_ALL};
    GetScrollInfo(grid, SB_HORZ, &bar);
    EXPECT_EQ(bar.nPos, bar.nMax - static_cast<int>(bar.nPage) + 1);
    SendMessageW(grid, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(rve_WindowX(grid, 60), width - 60 + 16);
    EXPECT_EQ(rve_ObjectX(grid, width - 60 + 16), 60);
    SendMessageW(grid, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(rve_WindowX(grid, 60), width - 60);

    SetWindowLongW(grid, GWL_STYLE, GetWindowLongW(grid, GWL_STYLE) & ~rvs::RightToLeft);
    EXPECT_EQ(ObjectUnderPointer(grid, {3, 30}), L"id\t1");
    EXPECT_EQ(rve_WindowX(grid, 60), 60);
}

// The other styles place each object themselves: mirrored, the place of an object is found and drawn from the right.
TEST_F(RightToLeftControl, AFreeformObjectPlacesItsObjectsFromTheRight)
{
    const HWND form = Control(LR"src(ravelin(style=freeform)
header(height=0)
detail(height=120)
table(column=(type=char(20) name=name update=yes))
text(band=detail name=name_t x=10 y=10 width=80 height=20 text="Name:")
column(band=detail id=1 name=name x=100 y=10 width=150 height=20)
line(band=detail name=rule x1=10 y1=50 x2=250 y2=50))src");
    const int row = static_cast<int>(SendMessageW(form, rvm::InsertRow, 0, 0));
    ASSERT_TRUE(rve_SetItem(form, row, 1, L"Ann"));
    const int width = ClientRect(form).right;
    EXPECT_EQ(ObjectUnderPointer(form, {width - 15, 20}), L"name_t\t1");
    EXPECT_EQ(ObjectUnderPointer(form, {width - 105, 20}), L"name\t1");
    EXPECT_EQ(ObjectUnderPointer(form, {15, 20}), L"detail\t1");
    // The label reads from its right end; the line runs from 10 to 250 pixels off the right edge.
    const std::vector<int> label = InkColumns(form, {width - 90, 12, width - 10, 28});
    ASSERT_FALSE(label.empty());
    EXPECT_GT(label.front(), width - 60);
    const std::vector<int> rule = InkColumns(form, {0, 48, width, 52});
    ASSERT_FALSE(rule.empty());
    EXPECT_NEAR(rule.front(), width - 250, 2);
    EXPECT_NEAR(rule.back(), width - 10, 2);
    // The field of the current cell covers the column where it is shown.
    ASSERT_TRUE(rve_SetCurrentCell(form, 1, 1));
    const RECT field = FieldRect(form);
    EXPECT_EQ(field.left, width - 250);
    EXPECT_EQ(field.right, width - 100);
}

} // namespace
} // namespace kz::test
