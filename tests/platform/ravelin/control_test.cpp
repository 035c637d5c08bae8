#include <gtest/gtest.h>

#include "kz/ravelin/control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/ui_thread.h"
#include "tests/platform/ravelin/control_probe.h"

namespace kz::test {
namespace {

constexpr wchar_t kStaff[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=name update=yes)
      column=(type=decimal(2) name=salary update=yes)
      column=(type=char(1) name=active update=yes)
      column=(type=char(2) name=dept update=yes))
text(band=header name=name_t text="Name")
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=name x=40 width=120 edit.limit=20)
column(band=detail id=3 name=salary x=160 width=80 format="#,##0.00"
       validation="salary >= 0" validationmsg="No negative salaries")
column(band=detail id=4 name=active x=240 width=60 checkbox.on=Y checkbox.off=N)
column(band=detail id=5 name=dept x=300 width=80 ddlb.allowedit=no values="Sales~tSA/Support~tSU"))src";

// A parent that keeps the notifications of its control.
class StaffGrid : NonCopyable {
public:
    explicit StaffGrid(const wchar_t* source = kStaff)
    {
        const WNDCLASSW parentClass{.lpfnWndProc = Record, .hInstance = ThisModule(), .lpszClassName = L"rvtest"};
        RegisterClassW(&parentClass);
        m_parent = CreateWindowExW(0, L"rvtest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                   ThisModule(), nullptr);
        SetWindowLongPtrW(m_parent, GWLP_USERDATA, AsParam(this));
        wchar_t error[256] = L"";
        RavelinObject* object = rve_ObjectCreate(source, error, static_cast<int>(std::size(error)));
        EXPECT_TRUE(object) << error;
        grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 580, 380, m_parent,
                                 7, nullptr, object);
        EXPECT_TRUE(grid);
        PumpMessages();
    }
    ~StaffGrid() { DestroyWindow(m_parent); }

    LRESULT Send(UINT message, LPARAM lParam = 0, WPARAM wParam = 0) const
    {
        return SendMessageW(grid, message, wParam, lParam);
    }
    int AddRow(const wchar_t* id, const wchar_t* name, const wchar_t* salary) const
    {
        const int row = static_cast<int>(Send(rvm::InsertRow));
        EXPECT_TRUE(rve_SetItem(grid, row, 1, id));
        EXPECT_TRUE(rve_SetItem(grid, row, 2, name));
        EXPECT_TRUE(rve_SetItem(grid, row, 3, salary));
        return row;
    }
    std::wstring Item(int row, int column) const
    {
        std::wstring text(std::max(rve_GetItemStringLength(grid, row, column), 0), L'\0');
        rve_GetItemString(grid, row, column, text.data(), static_cast<int>(text.size()) + 1);
        return text;
    }
    std::wstring Column(int column) const
    {
        std::vector<std::wstring> items;
        for (int row = 1; row <= Send(rvm::GetRowCount); ++row)
            items.push_back(Item(row, column));
        return Join(items, L",");
    }
    std::wstring Text(wchar_t* text) const
    {
        const std::wstring copy = OrEmpty(text);
        rve_FreeString(text);
        return copy;
    }
    // Types into the current cell and has the grid take it.
    LRESULT Type(const wchar_t* text) const
    {
        SetWindowTextW(FromParam<HWND__>(Send(rvm::GetEditWindow)), text);
        return Send(rvm::AcceptText);
    }
    bool Notified(UINT code) const { return std::ranges::count(notifications, code) > 0; }
    // What the control finds under the pointer at the point of it.
    std::wstring ObjectAt(POINT point) const { return ObjectUnderPointer(grid, point); }

    HWND grid = nullptr;
    std::vector<UINT> notifications;

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND) {
            if (auto* self = FromParam<StaffGrid>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                self->notifications.push_back(HIWORD(wParam));
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_parent = nullptr;
};

TEST(RavelinControl, ItemsKeepTheirColumnsTypes)
{
    const StaffGrid staff;
    const int row = staff.AddRow(L"7", L"Ann", L"1,000.5");
    EXPECT_EQ(staff.Item(row, 3), L"1000.5");
    EXPECT_FALSE(rve_SetItem(staff.grid, row, 1, L"seven"));
    EXPECT_FALSE(rve_SetItem(staff.grid, row, 9, L"1"));
    EXPECT_EQ(staff.Item(row, 1), L"7");
    EXPECT_TRUE(rve_SetItemNumber(staff.grid, row, 3, 12.25));
    double value = 0;
    EXPECT_EQ(rve_GetItemValue(staff.grid, row, 3, &value), 0);
    EXPECT_EQ(value, 12.25);
    EXPECT_TRUE(rve_SetItem(staff.grid, row, 3, L""));
    EXPECT_EQ(rve_GetItemValue(staff.grid, row, 3, &value), 1); // null
    EXPECT_FALSE(rve_SetItemNumber(staff.grid, row, 2, 1));
    EXPECT_EQ(rve_GetColumnType(staff.grid, 3), RavelinType::Decimal);
    EXPECT_EQ(rve_ColumnNumber(staff.grid, L"SALARY"), 3);
    EXPECT_EQ(rve_GetItemStringLength(staff.grid, 2, 1), -1);
}

TEST(RavelinControl, AnEditMaskShowsItsPlacesAndRefusesWhatDoesNotSuitThem)
{
    StaffGrid staff;
    staff.AddRow(L"1", L"", L"100");
    EXPECT_EQ(staff.Text(rve_Modify(staff.grid, L"name.edit.style='editmask' name.editmask.mask='!^^^^^'")), L"");
    ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 2));
    EXPECT_EQ(staff.Type(L"aNNA"), 1);
    EXPECT_EQ(staff.Item(1, 2), L"Anna");
    EXPECT_EQ(staff.Type(L"A1"), -1);
    EXPECT_TRUE(staff.Notified(rvn::ItemError));
    EXPECT_EQ(staff.Item(1, 2), L"Anna");
}

TEST(RavelinControl, ATypedValueThatFailsItsTypeOrRuleIsAnItemError)
{
    StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"100");
    ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 3));

    EXPECT_EQ(staff.Type(L"-5"), -1);
    EXPECT_TRUE(staff.Notified(rvn::ItemError));
    EXPECT_EQ(staff.Text(rve_GetLastError(staff.grid)), L"No negative salaries");
    EXPECT_EQ(staff.Item(1, 3), L"100");
    EXPECT_FALSE(rve_SetCurrentCell(staff.grid, 1, 2)); // the cell cannot be left with a refused text

    EXPECT_EQ(staff.Type(L"lots"), -1);
    EXPECT_EQ(staff.Item(1, 3), L"100");

    staff.notifications.clear();
    EXPECT_EQ(staff.Type(L"250"), 1);
    EXPECT_TRUE(staff.Notified(rvn::ItemChanged));
    EXPECT_EQ(staff.Item(1, 3), L"250");
    EXPECT_TRUE(rve_SetCurrentCell(staff.grid, 1, 2));
    EXPECT_EQ(staff.Type(L"Anne"), 1);
    EXPECT_EQ(staff.Item(1, 2), L"Anne");
}

TEST(RavelinControl, SortFilterAndFindWorkOnTheRows)
{
    const StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"300");
    staff.AddRow(L"2", L"Bo", L"100");
    staff.AddRow(L"3", L"Cy", L"200");
    staff.AddRow(L"4", L"Di", L"");

    EXPECT_EQ(staff.Text(rve_Modify(staff.grid, L"ravelin.table.sort='salary D, name A'")), L"");
    staff.Send(rvm::Sort);
    EXPECT_EQ(staff.Column(2), L"Ann,Cy,Bo,Di");

    EXPECT_EQ(rve_Find(staff.grid, L"salary < 250 and name <> 'Cy'", 1, 100), 3);
    EXPECT_EQ(rve_Find(staff.grid, L"salary > 1000", 1, 100), 0);
    EXPECT_EQ(rve_Find(staff.grid, L"salary >", 1, 100), -1);
    EXPECT_EQ(rve_Find(staff.grid, L"string(#2)='Ann'", 2, 100), 0);

    EXPECT_EQ(staff.Send(rvm::SetFilter, AsParam(L"salary >= 200")), 0);
    EXPECT_EQ(staff.Send(rvm::Filter), 2);
    EXPECT_EQ(staff.Column(2), L"Ann,Cy");
    EXPECT_EQ(staff.Send(rvm::SetFilter, AsParam(L"salary >=")), -1);
    EXPECT_EQ(staff.Send(rvm::SetFilter, AsParam(L"")), 0);
    EXPECT_EQ(staff.Send(rvm::Filter), 4);

    EXPECT_TRUE(rve_RowsMove(staff.grid, 4, 4, 1));
    EXPECT_EQ(staff.Column(1).substr(0, 1), staff.Item(1, 1));
}

// The rows in sight follow the scrolling; a double click on a row tells the parent which, one on the headings nothing.
TEST(RavelinControl, ItTellsTheRowsInSightAndTheRowDoubleClicked)
{
    StaffGrid staff;
    const auto inSight = [&] {
        return staff.Text(rve_Describe(staff.grid, L"ravelin.firstrowonpage\travelin.lastrowonpage\tname.width"));
    };
    EXPECT_EQ(inSight(), L"0\n0\n120");
    for (int row = 1; row <= 30; ++row)
        staff.AddRow(std::to_wstring(row).c_str(), L"Ann", L"1");
    staff.Send(WM_SIZE);
    // 380 pixels less the header hold 18 rows of 20 wholly.
    EXPECT_EQ(inSight(), L"1\n18\n120");
    for (int step = 0; step < 5; ++step)
        staff.Send(WM_VSCROLL, 0, SB_LINEDOWN);
    EXPECT_EQ(inSight(), L"6\n23\n120");

    staff.Send(WM_LBUTTONDBLCLK, MAKELPARAM(60, 20 + 2 * 20 + 10), MK_LBUTTON);
    EXPECT_TRUE(staff.Notified(rvn::DoubleClicked));
    EXPECT_EQ(staff.Send(rvm::GetClickedRow), 8);
    staff.notifications.clear();
    staff.Send(WM_LBUTTONDBLCLK, MAKELPARAM(60, 10), MK_LBUTTON);
    EXPECT_FALSE(staff.Notified(rvn::DoubleClicked));
}

// Down in the last row asks the parent for a further row; in the rows above it moves down.
TEST(RavelinControl, DownInTheLastRowAsksForAFurtherRow)
{
    StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"1");
    staff.AddRow(L"2", L"Bo", L"2");
    ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 2));
    staff.Send(WM_KEYDOWN, 0, VK_DOWN);
    EXPECT_FALSE(staff.Notified(rvn::FurtherRow));
    EXPECT_EQ(staff.Send(rvm::GetRow), 2);
    staff.Send(WM_KEYDOWN, 0, VK_DOWN);
    EXPECT_TRUE(staff.Notified(rvn::FurtherRow));
    EXPECT_EQ(staff.Send(rvm::GetRow), 2);
}

// Left and Right go along the row from the ends of a cell's text, or from a cell whose text is still selected whole.
TEST(RavelinControl, LeftAndRightMoveBetweenTheCellsOfARow)
{
    StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"1");
    staff.AddRow(L"2", L"Bo", L"2");
    const auto press = [&](WPARAM key, int caret = -1) {
        const HWND edit = FromParam<HWND__>(staff.Send(rvm::GetEditWindow));
        if (caret >= 0)
            SendMessageW(edit, EM_SETSEL, caret, caret);
        SendMessageW(IsWindowVisible(edit) ? edit : staff.grid, WM_KEYDOWN, key, 0);
        return std::pair{static_cast<int>(staff.Send(rvm::GetRow)), static_cast<int>(staff.Send(rvm::GetColumn))};
    };
    ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 1));
    EXPECT_EQ(press(VK_LEFT), std::pair(1, 1)) << "the first column";
    EXPECT_EQ(press(VK_RIGHT), std::pair(1, 2)) << "from the whole text";
    EXPECT_EQ(press(VK_RIGHT, 0), std::pair(1, 2)) << "the caret moves inside the text";
    EXPECT_EQ(press(VK_LEFT, 1), std::pair(1, 2));
    EXPECT_EQ(press(VK_LEFT, 0), std::pair(1, 1)) << "from its start";
    EXPECT_EQ(press(VK_RIGHT, 1), std::pair(1, 2)) << "from its end";
    EXPECT_EQ(press(VK_RIGHT), std::pair(1, 3));
    EXPECT_EQ(press(VK_RIGHT), std::pair(1, 4));
    EXPECT_EQ(press(VK_RIGHT), std::pair(1, 5)) << "out of the check box";
    EXPECT_EQ(press(VK_RIGHT), std::pair(1, 5)) << "the last column";
}

// The field over the current cell, an edit box or a drop-down list, stands in the middle of a tall row as the cells'
// texts do, and covers a row no taller than itself.
TEST(RavelinControl, TheCellsFieldSitsWhereTheCellsTextSits)
{
    constexpr int kHeaderHeight = 20;
    for (const int rowHeight : {20, 60}) {
        SCOPED_TRACE(rowHeight);
        std::wstring source = kStaff;
        source.replace(source.find(L"detail(height=20)"), 17, Format(L"detail(height=%d)", rowHeight));
        const StaffGrid staff(source.c_str());
        staff.AddRow(L"1", L"Ann", L"1");
        for (const int column : {2, 5}) {
            ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, column));
            const HWND edit = FromParam<HWND__>(staff.Send(rvm::GetEditWindow));
            const HWND field = column == 5 ? GetParent(edit) : edit;
            ASSERT_TRUE(IsWindowVisible(field)) << column;
            const RECT place = RectInParent(field);
            // A field as tall as the row would show its line at the row's top.
            if (rowHeight == 60) {
                EXPECT_LT(Height(place), rowHeight / 2) << "column " << column;
                EXPECT_NEAR((place.top + place.bottom) / 2, kHeaderHeight + rowHeight / 2, 1) << "column " << column;
            } else {
                EXPECT_LE(std::abs(place.top - kHeaderHeight), 1) << "column " << column;
                EXPECT_GE(Height(place), rowHeight - 1) << "column " << column;
            }
        }
        ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 2));
        PumpMessages();
        SaveScreenshot(Format(L"ravelin-cell-field-row-%d", rowHeight));
    }
}

TEST(RavelinControl, CodeTablesAndCheckBoxesStoreTheirData)
{
    StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"100");
    ASSERT_TRUE(rve_SetCurrentCell(staff.grid, 1, 5));
    EXPECT_EQ(staff.Type(L"Support"), 1);
    EXPECT_EQ(staff.Item(1, 5), L"SU");
    EXPECT_TRUE(rve_SetValue(staff.grid, 5, 3, L"Research\tRE"));
    EXPECT_EQ(staff.Type(L"Research"), 1);
    EXPECT_EQ(staff.Item(1, 5), L"RE");
    EXPECT_TRUE(rve_ClearValues(staff.grid, 5));
    EXPECT_EQ(staff.Text(rve_Describe(staff.grid, L"dept.values")), L"");

    // A press on a check box sets it on, the next one off.
    const LPARAM box = MAKELPARAM(250, 30);
    staff.Send(WM_LBUTTONDOWN, box);
    EXPECT_EQ(staff.Item(1, 4), L"Y");
    staff.Send(WM_LBUTTONDOWN, box);
    EXPECT_EQ(staff.Item(1, 4), L"N");
    wchar_t object[64] = L"";
    rve_GetCurrentObject(staff.grid, object, static_cast<int>(std::size(object)));
    EXPECT_STREQ(object, L"active\t1");
    EXPECT_TRUE(staff.Notified(rvn::Clicked));
}

TEST(RavelinControl, ModifyReachesTheControlsObjectAndABadOneChangesNothing)
{
    const StaffGrid staff;
    const std::wstring before = staff.Text(rve_Describe(staff.grid, L"ravelin.syntax"));
    EXPECT_NE(staff.Text(rve_Modify(staff.grid, L"name.width=200 salary.width=wide")), L"");
    EXPECT_EQ(staff.Text(rve_Describe(staff.grid, L"ravelin.syntax")), before);
    EXPECT_EQ(staff.Text(rve_Describe(staff.grid, L"name.width\travelin.syntax.modified\tnothing.x")), L"120\nno\n?");
    EXPECT_EQ(staff.Text(rve_Modify(staff.grid, L"name.width=200")), L"");
    EXPECT_EQ(staff.Text(rve_Describe(staff.grid, L"name.width\travelin.syntax.modified")), L"200\nyes");
    EXPECT_TRUE(staff.Notified(rvn::ObjectModified));
    EXPECT_EQ(rve_GetStyleKind(rve_GetObjectHandle(staff.grid)), static_cast<int>(RavelinStyle::Grid));
}

// While it is designed a grid's cells name their columns; running, an empty row shows nothing.
TEST(RavelinControl, AGridBeingDesignedNamesItsColumnsInItsCells)
{
    const auto inkInNameCell = [](const StaffGrid& staff) {
        RedrawWindow(staff.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDC dc(staff.grid);
        int ink = 0;
        for (int x = 44; x < 156; ++x)
            for (int y = 22; y < 38; ++y)
                ink += GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT);
        return ink;
    };
    const StaffGrid running;
    running.Send(rvm::InsertRow);
    EXPECT_EQ(inkInNameCell(running), 0);
    const StaffGrid designed;
    designed.Send(rvm::DesignTime);
    designed.Send(rvm::InsertRow);
    EXPECT_GT(inkInNameCell(designed), 10);
}

// A grid's computed field stands among its columns in the order of their places, is drawn there as tall as the
// rows, and is what a click on it finds; one in the summary band stands below the last row.
TEST(RavelinControl, AGridShowsAndFindsItsComputedFieldsAmongItsColumns)
{
    const StaffGrid bonus(LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
summary(height=20)
table(column=(type=long name=id key=yes)
      column=(type=decimal(2) name=salary update=yes))
text(band=header name=bonus_t text="Bonus")
compute(band=summary name=total x=140 width=80 height=20 expression="sum(salary for all)")
column(band=detail id=1 name=id x=0 width=40)
compute(band=detail name=bonus x=50 width=80 expression="salary * 2" background.mode=0 background.color=255)
column(band=detail id=2 name=salary x=140 width=80))src");
    const int row = static_cast<int>(bonus.Send(rvm::InsertRow));
    EXPECT_TRUE(rve_SetItem(bonus.grid, row, 1, L"1"));
    EXPECT_TRUE(rve_SetItem(bonus.grid, row, 2, L"10"));
    RedrawWindow(bonus.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetPixel(WindowDC(bonus.grid), 110, 37), RGB(255, 0, 0));
    EXPECT_EQ(bonus.ObjectAt({60, 30}), L"bonus\t1");
    EXPECT_EQ(bonus.ObjectAt({60, 10}), L"bonus_t\t0");
    EXPECT_EQ(bonus.ObjectAt({150, 30}), L"salary\t1"); // after the computed field's 80 pixels
    // The summary band below the last row holds its objects where they say.
    EXPECT_EQ(bonus.ObjectAt({150, 50}), L"total\t0");
    int ink = 0;
    const WindowDC dc(bonus.grid);
    for (int x = 142; x < 218; ++x)
        for (int y = 42; y < 58; ++y)
            ink += GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(bonus.Text(rve_Describe(bonus.grid, L"bonus.height\tsalary.x")), L"20\n140");
}

// A place written with an expression is each row's: a grid's cell sets its row's text in by what the row's place adds
// to the written one, and the cells keep their order by the written places.
TEST(RavelinControl, AGridCellsPlaceExpressionSetsEachRowsTextIn)
{
    const StaffGrid tables(LR"src(ravelin(style=grid)
header(height=0)
detail(height=20)
table(column=(type=char(40) name=name) column=(type=char(8) name=level))
column(band=detail id=1 name=name x=0 width=200)
column(band=detail id=2 name=level x=300 width=40))src");
    EXPECT_EQ(tables.Text(rve_Modify(tables.grid, L"name.x=\"24~tlevel * 24\"")), L"");
    for (const wchar_t* level : {L"1", L"2", L"3"}) {
        const int row = static_cast<int>(tables.Send(rvm::InsertRow));
        EXPECT_TRUE(rve_SetItem(tables.grid, row, 1, L"dept"));
        EXPECT_TRUE(rve_SetItem(tables.grid, row, 2, level));
    }
    RedrawWindow(tables.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const WindowDC dc(tables.grid);
    const auto firstInk = [&](int row) {
        for (int x = 0; x < 200; ++x)
            for (int y = (row - 1) * 20 + 2; y < row * 20 - 2; ++y)
                if (GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT))
                    return x;
        return -1;
    };
    const int first = firstInk(1);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, 24) << "the written place is the first level's";
    EXPECT_EQ(firstInk(2), first + 24);
    EXPECT_EQ(firstInk(3), first + 48);
    EXPECT_EQ(tables.ObjectAt({220, 10}), L"level\t1") << "the cells stay side by side";
}

// A grid's header may hold more than its headings: the headings start at the highest one's top and the other objects
// are drawn and found where they stand.
TEST(RavelinControl, AGridShowsAndFindsTheOtherObjectsOfItsHeaderAboveItsHeadings)
{
    const StaffGrid titled(LR"src(ravelin(style=grid)
header(height=40)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=decimal(2) name=salary update=yes))
text(band=header name=title text="Salaries" x=4 y=2 width=120 height=16 color=255)
text(band=header name=id_t text="Id" x=0 y=20 width=40 height=20)
text(band=header name=salary_t text="Salary" x=40 y=20 width=80 height=20)
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=salary x=40 width=80))src");
    RedrawWindow(titled.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int red = 0;
    const WindowDC dc(titled.grid);
    for (int x = 4; x < 124; ++x)
        for (int y = 2; y < 18; ++y)
            red += GetPixel(dc, x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 10) << "the title is not drawn";
    EXPECT_EQ(titled.ObjectAt({20, 8}), L"title\t0");
    EXPECT_EQ(titled.ObjectAt({60, 30}), L"salary_t\t0");
    EXPECT_EQ(titled.ObjectAt({200, 8}), L"header\t0");
}

// A grouped grid shows each group's header band before its first row and its trailer after its last, with the
// group's aggregates, and finds their objects and the rows between them where they are drawn; scrolled past a
// group's first row, it shows no header for it.
TEST(RavelinControl, AGroupedGridShowsAndFindsTheGroupBandsAmongItsRows)
{
    const StaffGrid grouped(LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
summary(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=dept update=yes))
group(level=1 header.height=20 trailer.height=20 by=("dept"))
compute(band=header.1 name=opens x=0 y=0 width=200 height=20 expression="'Dept ' + dept")
compute(band=trailer.1 name=closes x=0 y=0 width=200 height=20 expression="string(count(id for group 1)) + ' in ' + dept" color=255)
compute(band=summary name=total x=0 y=0 width=200 height=20 expression="string(count(id for all))")
column(band=detail id=1 name=id x=0 width=100)
column(band=detail id=2 name=dept x=100 width=100))src");
    for (const auto& [id, dept] : {std::pair(L"1", L"A"), std::pair(L"2", L"A"), std::pair(L"3", L"B")}) {
        const int row = static_cast<int>(grouped.Send(rvm::InsertRow));
        EXPECT_TRUE(rve_SetItem(grouped.grid, row, 1, id));
        EXPECT_TRUE(rve_SetItem(grouped.grid, row, 2, dept));
    }
    // The header band, then A's header, rows 1 and 2, A's trailer, B's header, row 3, B's trailer and the summary.
    const std::pair<POINT, const wchar_t*> found[] = {
        {{10, 30}, L"opens\t1"},  {{10, 50}, L"id\t1"},  {{110, 70}, L"dept\t2"},   {{10, 90}, L"closes\t2"},
        {{10, 110}, L"opens\t3"}, {{10, 130}, L"id\t3"}, {{10, 150}, L"closes\t3"}, {{10, 170}, L"total\t0"},
    };
    for (const auto& [point, expected] : found)
        EXPECT_EQ(grouped.ObjectAt(point), expected) << point.y;
    RedrawWindow(grouped.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto red = [&](int top) {
        const WindowDC dc(grouped.grid);
        int count = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = top; y < top + 20; ++y)
                count += GetPixel(dc, x, y) == RGB(255, 0, 0);
        return count;
    };
    EXPECT_GT(red(80), 10) << "A's trailer";
    EXPECT_GT(red(140), 10) << "B's trailer";
    EXPECT_EQ(red(40), 0) << "a row";

    grouped.Send(WM_VSCROLL, 0, SB_LINEDOWN);
    EXPECT_EQ(grouped.ObjectAt({10, 30}), L"id\t2");
    EXPECT_EQ(grouped.ObjectAt({10, 50}), L"closes\t2");
}

// Going to a row scrolls it wholly into sight, however many group bands stand between it and the rows shown.
TEST(RavelinControl, AGroupedGridScrollsARowItGoesToIntoSight)
{
    const StaffGrid grouped(LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=dept update=yes))
group(level=1 header.height=30 by=("dept"))
column(band=detail id=1 name=id x=0 width=100)
column(band=detail id=2 name=dept x=100 width=100))src");
    // Four rows of one group, then two groups of a row each.
    for (const wchar_t* dept : {L"A", L"A", L"A", L"A", L"B", L"C"}) {
        const int row = static_cast<int>(grouped.Send(rvm::InsertRow));
        EXPECT_TRUE(rve_SetItem(grouped.grid, row, 1, std::to_wstring(row).c_str()));
        EXPECT_TRUE(rve_SetItem(grouped.grid, row, 2, dept));
    }
    MoveWindow(grouped.grid, 0, 0, 580, 120, TRUE);
    ASSERT_EQ(Height(ClientRect(grouped.grid)), 120);
    EXPECT_TRUE(rve_SetCurrentCell(grouped.grid, 6, 1));
    // Row 5 at the top below its group's header, then C's header and row 6 at the bottom.
    EXPECT_EQ(grouped.ObjectAt({10, 60}), L"id\t5");
    EXPECT_EQ(grouped.ObjectAt({10, 110}), L"id\t6");
}

// A control paints itself into the device context that WM_PRINTCLIENT gives, as its container's fading asks; made
// partly transparent, it lets what lies behind it show through.
TEST(RavelinControl, AControlPrintsItsClientAndShowsWhatLiesBehindAsItIsTransparent)
{
    const StaffGrid staff;
    staff.AddRow(L"1", L"Ann", L"1000");
    RedrawWindow(staff.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const POINT inRow{100, 30};
    const POINT belowRows{100, 200};
    COLORREF shown[2] = {};
    {
        const WindowDC dc(staff.grid);
        shown[0] = GetPixel(dc, inRow.x, inRow.y);
        shown[1] = GetPixel(dc, belowRows.x, belowRows.y);
    }
    const RECT client = ClientRect(staff.grid);
    const WindowDC screen(staff.grid);
    const UniqueDC memory(CreateCompatibleDC(screen));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    const SelectedObject selected(memory.get(), bitmap.get());
    SendMessageW(staff.grid, WM_PRINTCLIENT, AsParam(memory.get()), PRF_CLIENT);
    EXPECT_EQ(GetPixel(memory.get(), inRow.x, inRow.y), shown[0]);
    EXPECT_EQ(GetPixel(memory.get(), belowRows.x, belowRows.y), shown[1]);
    EXPECT_EQ(shown[1], GetSysColor(COLOR_WINDOW));

    // Its container paints nothing behind it, so what shows through is the face colour.
    rve_SetTransparency(staff.grid, 100);
    RedrawWindow(staff.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetPixel(WindowDC(staff.grid), belowRows.x, belowRows.y), GetSysColor(COLOR_BTNFACE));
    rve_SetTransparency(staff.grid, 0);
    RedrawWindow(staff.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetPixel(WindowDC(staff.grid), belowRows.x, belowRows.y), GetSysColor(COLOR_WINDOW));
}

// A bitmap object shows its file, named as it stands; while the object is designed it shows its frame and name.
TEST(RavelinControl, ABitmapObjectShowsThePictureOfItsFile)
{
    const ScratchFolder folder;
    const std::wstring file = folder.Write(L"red.bmp", SquarePicture(4, RGB(255, 0, 0)));
    const std::wstring source = LR"(ravelin(style=grid)
header(height=40)
detail(height=20)
table(column=(type=long name=id key=yes))
text(band=header name=id_t text="Id" x=0 y=20 width=40 height=20)
column(band=detail id=1 name=id x=0 width=40)
bitmap(band=header name=logo x=200 y=2 width=40 height=16 filename=")"
                                + file + L"\")";
    const auto red = [](const StaffGrid& grid) {
        RedrawWindow(grid.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDC dc(grid.grid);
        int count = 0;
        for (int x = 200; x < 240; ++x)
            for (int y = 2; y < 18; ++y)
                count += GetPixel(dc, x, y) == RGB(255, 0, 0);
        return count;
    };
    const StaffGrid running(source.c_str());
    EXPECT_GT(red(running), 500) << "the picture fills its place";
    const StaffGrid designed(source.c_str());
    designed.Send(rvm::DesignTime);
    EXPECT_EQ(red(designed), 0);
}

// A graph object draws the sum of its values for each category over the control's rows; while the object is designed
// it shows its frame and name.
TEST(RavelinControl, AGraphObjectDrawsTheSumsOfItsRowsByCategory)
{
    const wchar_t* source = LR"(ravelin(style=grid)
header(height=170)
detail(height=20)
table(column=(type=char(10) name=dept) column=(type=number name=pay))
column(band=detail id=1 name=dept x=0 width=60)
column(band=detail id=2 name=pay x=60 width=60)
graph(band=header name=chart x=200 y=4 width=300 height=150 category=dept values=pay title="Pay"))";
    // The height of the first series' bars in the left and the right half of the graph.
    const auto bars = [](const StaffGrid& grid) {
        RedrawWindow(grid.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDC dc(grid.grid);
        std::pair<int, int> height;
        for (int x = 200; x < 500; ++x) {
            int column = 0;
            for (int y = 4; y < 154; ++y)
                column += GetPixel(dc, x, y) == RGB(70, 110, 190);
            int& half = x < 350 ? height.first : height.second;
            half = std::max(half, column);
        }
        return height;
    };
    const auto add = [](const StaffGrid& grid, const wchar_t* dept, const wchar_t* pay) {
        const int row = static_cast<int>(grid.Send(rvm::InsertRow));
        EXPECT_TRUE(rve_SetItem(grid.grid, row, 1, dept));
        EXPECT_TRUE(rve_SetItem(grid.grid, row, 2, pay));
    };
    const StaffGrid running(source);
    EXPECT_EQ(bars(running), std::pair(0, 0)) << "no rows, no bars";
    add(running, L"A", L"10");
    add(running, L"B", L"40");
    add(running, L"A", L"30");
    const auto [a, b] = bars(running);
    EXPECT_GT(a, 40);
    EXPECT_NEAR(a, b, 2) << "A's two rows add up to B's one";
    add(running, L"B", L"40");
    const auto [a2, b2] = bars(running);
    EXPECT_GT(b2, a2 * 3 / 2) << "B doubled";

    const StaffGrid designed(source);
    add(designed, L"A", L"10");
    designed.Send(rvm::DesignTime);
    EXPECT_EQ(bars(designed), std::pair(0, 0));
}

// An object measured in thousandths of an inch, painted in its bands' colours and the system's colour codes, that
// tells its parent when its rows scroll and lets it choose the pointer.
// A freeform object scrolls across as far as what it shows: one of its objects that is hidden takes no room, as the
// SQL painter's table windows hide their data types and labels.
TEST(RavelinControl, AHiddenObjectOfAFreeformObjectWidensNoScrollBar)
{
    const StaffGrid form(LR"src(ravelin(style=freeform)
header(height=0)
detail(height=30)
table(column=(type=char(20) name=name update=yes) column=(type=char(20) name=note update=yes))
column(band=detail id=1 name=name x=10 y=5 width=200 height=20)
column(band=detail id=2 name=note x=210 y=5 width=2000 height=20 visible=0))src");
    ASSERT_EQ(form.Send(rvm::InsertRow), 1);
    const auto across = [&] { return (GetWindowLongW(form.grid, GWL_STYLE) & WS_HSCROLL) != 0; };
    EXPECT_FALSE(across());
    EXPECT_EQ(form.Text(rve_Modify(form.grid, L"note.visible=1")), L"");
    EXPECT_TRUE(across());
    EXPECT_EQ(form.Text(rve_Modify(form.grid, L"note.visible=0")), L"");
    EXPECT_FALSE(across());
}

// A negative font height is points and a positive one is in the object's units: the text is as wide as the same
// font drawn by hand.
TEST(RavelinControl, AFontsNegativeHeightIsPointsAndAPositiveOneIsInTheObjectsUnits)
{
    const int perInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
    const auto inkWidth = [](HDC dc, RECT area) {
        int first = -1;
        int last = -1;
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y)
                if (GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const struct {
        int units; // of the object: 0 pixels, 2 thousandths of an inch
        int written;
        int drawn; // the LOGFONT height of the same text drawn by hand
    } cases[] = {{0, -30, -MulDiv(30, perInch, 72)},
                 {0, -8, -MulDiv(8, perInch, 72)},
                 {0, 30, 30},
                 {2, -30, -MulDiv(30, perInch, 72)},
                 {2, 400, MulDiv(400, perInch, 1000)}};
    for (const auto& c : cases) {
        const auto length = [&](int pixels) { return c.units ? MulDiv(pixels, 1000, perInch) : pixels; };
        const StaffGrid form(Format(LR"src(ravelin(style=freeform units=%d)
header(height=%d)
detail(height=%d)
table(column=(type=char(10) name=a))
text(band=header name=big text="HHHHHH" x=0 y=0 width=%d height=%d font.face="Arial" font.height=%d))src",
                                    c.units, length(100), length(20), length(560), length(90), c.written)
                                 .c_str());
        RedrawWindow(form.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int shown = inkWidth(WindowDC(form.grid), {0, 0, 560, 90});

        const WindowDC screen(nullptr);
        const UniqueDC memory(CreateCompatibleDC(screen));
        const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, 560, 90));
        const SelectedObject selectedBitmap(memory.get(), bitmap.get());
        const RECT all{0, 0, 560, 90};
        FillRect(memory.get(), &all, GetSysColorBrush(COLOR_WINDOW));
        LOGFONTW described{.lfHeight = c.drawn, .lfWeight = FW_NORMAL};
        CopyText(described.lfFaceName, L"Arial");
        const UniqueFont font(CreateFontIndirectW(&described));
        const SelectedObject selectedFont(memory.get(), font.get());
        SetTextColor(memory.get(), GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(memory.get(), TRANSPARENT);
        TextOutW(memory.get(), 0, 0, L"HHHHHH", 6);
        const int expected = inkWidth(memory.get(), all);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(shown, expected, 1) << "font.height=" << c.written << " in units " << c.units;
    }
}

TEST(RavelinControl, AnObjectInThousandthsOfAnInchIsPaintedScrolledAndPointedAsItsParentAsks)
{
    RavelinObject* builtIn = rve_ObjectLoad(nullptr, 0, L"KZSQL_COL_LIST");
    ASSERT_TRUE(builtIn);
    const std::wstring source = TakeText(rve_ObjectDescribe(builtIn, L"ravelin.syntax"));
    rve_ObjectDestroy(builtIn);
    StaffGrid list(source.c_str());
    for (int row = 1; row <= 40; ++row) {
        ASSERT_EQ(list.Send(rvm::InsertRow), row);
        rve_SetItem(list.grid, row, 1, Format(L"column_%d", row).c_str());
    }
    // Red header band, rows of the button face colour (a system colour code), the second row selected.
    EXPECT_EQ(rve_Modify(list.grid, L"ravelin.header.color=\"255\" ravelin.detail.color=\"67108864\""), nullptr);
    list.Send(rvm::SelectRow, 2, TRUE);
    const WindowDC dc(list.grid);
    RedrawWindow(list.grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int perInch = GetDeviceCaps(dc, LOGPIXELSY);
    const auto rowMiddle = [&](int row) { return MulDiv((row - 1) * 135 + 223, perInch, 1000); };
    EXPECT_EQ(GetPixel(dc, 500, MulDiv(100, perInch, 1000)), RGB(255, 0, 0)) << "the header band";
    EXPECT_EQ(GetPixel(dc, 500, rowMiddle(1)), GetSysColor(COLOR_BTNFACE)) << "a row";
    EXPECT_EQ(GetPixel(dc, 500, rowMiddle(2)), GetSysColor(COLOR_HIGHLIGHT)) << "the selected row";
    EXPECT_EQ(GetPixel(dc, 500, rowMiddle(3)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(list.ObjectAt({20, rowMiddle(3)}), L"column_name\t3");
    EXPECT_EQ(list.ObjectAt({20, rowMiddle(3) - MulDiv(135, perInch, 1000)}), L"column_name\t2");
    EXPECT_EQ(TakeText(rve_Describe(list.grid, L"ravelin.firstrowonpage\t#1.width")), L"1\n1250");

    list.notifications.clear();
    for (int line = 0; line < 5; ++line)
        list.Send(WM_VSCROLL, 0, SB_LINEDOWN);
    EXPECT_TRUE(list.Notified(rvn::RowsScrolled));
    const int last = std::stoi(TakeText(rve_Describe(list.grid, L"ravelin.lastrowonpage")));
    EXPECT_EQ(TakeText(rve_Describe(list.grid, L"ravelin.firstrowonpage")), L"6");
    EXPECT_GT(last, 6);
    EXPECT_LE(last, 40);
    EXPECT_EQ(list.ObjectAt({20, rowMiddle(1)}), L"column_name\t6") << "the first row shown";
    list.notifications.clear();
    SetWindowPos(list.grid, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(list.Notified(rvn::RowsScrolled)) << "moved";

    // The pointer over the rows is the object's, until the parent chooses one for a part of the control.
    EXPECT_EQ(rve_Modify(list.grid, L"ravelin.pointer='Cross!'"), nullptr);
    POINT inside{40, rowMiddle(2)};
    ClientToScreen(list.grid, &inside);
    SendMessageW(list.grid, WM_SETCURSOR, AsParam(list.grid), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(list.Notified(rvn::CursorWanted));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
    rve_SetCursorForHitTest(list.grid, HTCAPTION, 0);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEALL));
    rve_SetCursorForHitTest(list.grid, HTCLIENT, 0);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
}

} // namespace
} // namespace kz::test
