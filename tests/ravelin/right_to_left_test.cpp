// A right-to-left control shows its object mirrored: its first column at the right, texts from the right, the field
// of the current cell where the cell is shown, and its horizontal scroll bar starting at the right end.

#include <gtest/gtest.h>

#include "kz/database/layer.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/database/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/harness/ui_thread.h"

namespace kz::test {
namespace {

constexpr DWORD kRightToLeftExStyle = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
constexpr wchar_t kSelect[] = L"SELECT emp_id, first_name, last_name, salary FROM employee WHERE dept_id = :dept";

std::wstring Taken(wchar_t* text)
{
    const std::wstring copy = OrEmpty(text);
    rve_FreeString(text);
    return copy;
}

int Number(HWND control, const std::wstring& property)
{
    return ParseInt(Taken(rve_Describe(control, property.c_str()))).value_or(-1);
}

// The columns of the window's pixels from left to right in which the rectangle shows the text colour.
std::vector<int> InkColumns(HWND window, RECT area, COLORREF ink = GetSysColor(COLOR_WINDOWTEXT))
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const WindowDC dc(window);
    std::vector<int> columns;
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (GetPixel(dc, x, y) == ink) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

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

    // The employees of a department, in the grid that the painter generates from the SELECT.
    HWND Employees(DbSession& connection)
    {
        const UniqueHeap heap(shr_HeapCreate(L"syntax"));
        const RavelinArgument dept{L"dept", RavelinType::Long, nullptr};
        wchar_t style[1024] = L"style(type=grid)";
        wchar_t error[512] = L"";
        wchar_t* source = rve_SyntaxFromSelect(heap.get(), connection.Request(), kSelect, &dept, 1, style, error,
                                               static_cast<int>(std::size(error)));
        EXPECT_TRUE(source) << error;
        const HWND control = Control(source, rvs::RightToLeft | WS_VSCROLL | WS_HSCROLL);
        rve_FreeSyntax(heap.get(), source);
        rve_SetTransaction(control, connection.Request());
        return control;
    }

    // What the control finds under the pointer at the point of it.
    static std::wstring ObjectAt(HWND control, POINT point)
    {
        ClientToScreen(control, &point);
        SetCursorPos(point.x, point.y);
        PostMessageW(control, WM_NULL, 0, 0);
        PumpMessages();
        wchar_t hit[100] = L"";
        return rve_GetObjectAtPointer(control, hit, static_cast<int>(std::size(hit))) > 0 ? hit : L"";
    }

    static RECT FieldRect(HWND control)
    {
        HWND field = FromParam<HWND__>(SendMessageW(control, rvm::GetEditWindow, 0, 0));
        if (GetParent(field) != control)
            field = GetParent(field); // the edit inside a drop-down list
        RECT bounds{};
        GetWindowRect(field, &bounds);
        MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    }

    ScratchFolder folder;
    HWND parent = nullptr;
};

TEST_F(RightToLeftControl, EmployeesStartAtTheRightAndAreFoundAndEditedThere)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const HWND grid = Employees(connection);
    const wchar_t* two[] = {L"2"};
    ASSERT_GT(rve_Retrieve(grid, two, 1), 1);

    const int width = ClientRect(grid).right;
    const int header = Number(grid, L"ravelin.header.height");
    const int rowHeight = Number(grid, L"ravelin.detail.height");
    // A grid puts its columns side by side, each as wide as it says.
    const int nameX = Number(grid, L"emp_id.width");
    const int nameWidth = Number(grid, L"first_name.width");
    ASSERT_GT(nameX, 0);
    ASSERT_GT(nameWidth, 20);
    const int firstRow = header + rowHeight / 2;
    const int secondRow = firstRow + rowHeight;

    // The first column stands at the right edge, its heading above it, the second column to its left.
    EXPECT_EQ(ObjectAt(grid, {width - 3, firstRow}), L"emp_id\t1");
    EXPECT_EQ(ObjectAt(grid, {width - 3, header / 2}), L"emp_id_t\t0");
    EXPECT_EQ(ObjectAt(grid, {width - nameX - 3, secondRow}), L"first_name\t2");
    EXPECT_EQ(ObjectAt(grid, {width - nameX - nameWidth - 3, firstRow}), L"last_name\t1");

    // A name reads from the right of its cell: its ink keeps to the right half.
    const int nameRight = width - nameX;
    const std::vector<int> ink =
        InkColumns(grid, {nameRight - nameWidth, header + 2, nameRight, header + rowHeight - 2});
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.front(), nameRight - nameWidth / 2);
    EXPECT_GE(ink.back(), nameRight - 10);

    // A click on the rightmost column makes the first column the current one; the field lies over the cell.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(width - 3, secondRow));
    EXPECT_EQ(SendMessageW(grid, rvm::GetRow, 0, 0), 2);
    EXPECT_EQ(SendMessageW(grid, rvm::GetColumn, 0, 0), 1);
    EXPECT_EQ(FieldRect(grid).right, width);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(nameRight - 3, firstRow));
    EXPECT_EQ(SendMessageW(grid, rvm::GetColumn, 0, 0), 2);
    const RECT field = FieldRect(grid);
    EXPECT_EQ(field.left, nameRight - nameWidth);
    EXPECT_EQ(field.right, nameRight);
    const HWND edit = FromParam<HWND__>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_RIGHT);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_RTLREADING);

    // What is typed there goes to the first name of the first row, and into the database.
    const std::wstring id = Taken(rve_Evaluate(grid, L"emp_id", 1));
    SetWindowTextW(edit, L"Mirrored");
    EXPECT_EQ(SendMessageW(grid, rvm::AcceptText, 0, 0), 1);
    EXPECT_EQ(rve_Update(grid), 1) << Taken(rve_GetLastError(grid));
    const std::vector<Row> stored = connection.Query(L"SELECT first_name FROM employee WHERE emp_id = " + id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], L"Mirrored");
}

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
    EXPECT_EQ(ObjectAt(grid, {3, 30}), L"id\t1");
    EXPECT_EQ(rve_WindowX(grid, 60), 60);

    SetWindowLongW(grid, GWL_STYLE, GetWindowLongW(grid, GWL_STYLE) | rvs::RightToLeft);
    EXPECT_EQ(ObjectAt(grid, {width - 3, 30}), L"id\t1");
    EXPECT_EQ(ObjectAt(grid, {width - 62, 30}), L"active\t1");
    EXPECT_EQ(rve_WindowX(grid, 60), width - 60);
    EXPECT_EQ(rve_ObjectX(grid, width - 60), 60);
    // The heading's text and the check box stand at the right of their cells.
    const std::vector<int> title = InkColumns(grid, {width - 60, 2, width, 18}, GetSysColor(COLOR_BTNTEXT));
    ASSERT_FALSE(title.empty());
    EXPECT_GT(title.front(), width - 30);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(width - 60 - 8, 30));
    EXPECT_EQ(Taken(rve_Evaluate(grid, L"active", 1)), L"Y");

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
    EXPECT_EQ(ObjectAt(grid, {3, 30}), L"id\t1");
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
    EXPECT_EQ(ObjectAt(form, {width - 15, 20}), L"name_t\t1");
    EXPECT_EQ(ObjectAt(form, {width - 105, 20}), L"name\t1");
    EXPECT_EQ(ObjectAt(form, {15, 20}), L"detail\t1");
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
