/*
 * Runs the whole control against real databases: a SELECT becomes object syntax, the syntax an
 * object, the object a grid window, and the grid is given a connection, retrieved, edited and
 * updated. Grid and Preview take the first steps of that path; Item, Describe and Error read the
 * results back, and Single fetches expected values by a direct query. The connection has to be set
 * before a retrieval, and text typed into a field has to be accepted before an update can write
 * it. Further tests cover right-to-left layout, the preview window and display formats and edit
 * styles stored in database tables.
 */
#include <gtest/gtest.h>

#include "kz/database/layer.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/library_file.h"
#include "kz/shared/memory.h"
#include "painters/designobjects/ravelin_rules.h"
#include "support/handles.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/platform/ravelin/control_probe.h"

namespace kz::test {
namespace {

using namespace db;

// The tests address these columns by position, counted from 1: salary is 4, hire_date is 5. The
// :dept argument gets its value at retrieval.
constexpr wchar_t kSelect[] =
    L"SELECT emp_id, first_name, last_name, salary, hire_date FROM employee WHERE dept_id = :dept";

// Gives the first cell of the first row, or an empty text when no row came back, so that a query
// without rows shows up as a mismatch instead of an access past the end.
std::wstring Single(DbSession& session, const std::wstring& sql)
{
    const std::vector<Row> rows = session.Query(sql);
    return rows.empty() || rows[0].empty() ? L"" : rows[0][0];
}

// Gives each test a scratch folder for its database and a parent window for its grid. Tests that
// leave their grid open rely on the destructor, since destroying the parent destroys its child
// windows; the folder member goes after that.
class RavelinDatabase : public testing::Test {
protected:
    RavelinDatabase()
    {
        parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                                 ThisModule(), nullptr);
    }
    ~RavelinDatabase() override { DestroyWindow(parent); }

    // The preview of a SELECT in the grid style, as the SQL painter opens it; null after a failure.
    HWND Preview(DbSession& connection, const wchar_t* select, const RavelinArgument* arguments, int count) const
    {
        wchar_t style[1024] = L"";
        rvp_GetStyleSpec(nullptr, static_cast<int>(RavelinStyle::Grid), style, 1024);
        const UniqueHeap heap(shr_HeapCreate(L"preview"));
        wchar_t error[512] = L"";
        wchar_t* source =
            rve_SyntaxFromSelect(heap.get(), connection.Request(), select, arguments, count, style, error, 512);
        EXPECT_TRUE(source) << error;
        RavelinObject* object = source ? rve_ObjectCreate(source, error, 512) : nullptr;
        // The syntax is released as soon as the object has been built, and its heap goes at the
        // end of the function, so the object must not depend on either.
        rve_FreeSyntax(heap.get(), source);
        EXPECT_TRUE(object) << error;
        return object ? rvp_OpenPreview(nullptr, parent, object, connection.Request(), L"Employees", 0) : nullptr;
    }

    HWND Grid(DbSession& connection, DWORD ownStyle = 0, DWORD exStyle = 0)
    {
        const UniqueHeap heap(shr_HeapCreate(L"syntax"));
        // The argument is declared with name and type but without a value; the value comes with
        // each rve_Retrieve.
        const RavelinArgument dept{L"dept", RavelinType::Long, nullptr};
        wchar_t style[1024] = L"style(type=grid)";
        wchar_t error[512] = L"";
        wchar_t* source = rve_SyntaxFromSelect(heap.get(), connection.Request(), kSelect, &dept, 1, style, error,
                                               static_cast<int>(std::size(error)));
        EXPECT_TRUE(source) << error;
        RavelinObject* object = rve_ObjectCreate(source, error, static_cast<int>(std::size(error)));
        rve_FreeSyntax(heap.get(), source);
        EXPECT_TRUE(object) << error;
        // The object is handed to the control here, and no test destroys it afterwards.
        const HWND grid =
            rve_CreateControl(kRavelinControlClass, exStyle, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ownStyle, 0, 0, 680,
                              480, parent, 1, nullptr, object);
        rve_SetTransaction(grid, connection.Request());
        return grid;
    }

    static std::wstring Item(HWND grid, int row, int column)
    {
        // A negative length is taken as 0, since no string can be made with it. The size passed
        // below counts the terminating null as well, which lands on the string's own terminator.
        std::wstring text(std::max(rve_GetItemStringLength(grid, row, column), 0), L'\0');
        rve_GetItemString(grid, row, column, text.data(), static_cast<int>(text.size()) + 1);
        return text;
    }

    // Several properties can be asked for at once, separated by tabs; the answers come back one
    // per line in the same order.
    static std::wstring Describe(HWND grid, const wchar_t* property) { return RavelinDescribe(grid, property); }

    static std::wstring Error(HWND grid)
    {
        wchar_t* text = rve_GetLastError(grid);
        const std::wstring value = OrEmpty(text);
        rve_FreeString(text);
        return value;
    }

    ScratchFolder folder;
    HWND parent = nullptr;
};

TEST_F(RavelinDatabase, AGeneratedGridRetrievesWithItsArgumentAndKnowsItsUpdateTable)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const HWND grid = Grid(connection);
    // The test wrote none of this itself: update table, key and types were worked out when the
    // syntax was generated from the SELECT.
    EXPECT_EQ(Describe(grid, L"ravelin.table.updatetable\temp_id.key\tsalary.type\thire_date.type"),
              L"employee\nyes\ndecimal(2)\ndate");

    const wchar_t* two[] = {L"2"};
    const int rows = rve_Retrieve(grid, two, 1);
    EXPECT_EQ(std::to_wstring(rows), Single(connection, L"SELECT count(*) FROM employee WHERE dept_id = 2"));
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Item(grid, 1, 1), Single(connection, L"SELECT min(emp_id) FROM employee WHERE dept_id = 2"));
    EXPECT_EQ(Item(grid, 1, 5).size(), 10u); // yyyy-mm-dd

    // A SELECT that the database refuses is a database error, not an empty result.
    EXPECT_EQ(Describe(grid, L"ravelin.table.select"), kSelect);
    wchar_t* error = rve_Modify(grid, L"ravelin.table.select='SELECT nothing FROM nowhere'");
    // A null answer from rve_Modify means success; a message would belong to the caller, who has
    // to free it.
    EXPECT_FALSE(error);
    rve_FreeString(error);
    EXPECT_EQ(rve_Retrieve(grid, two, 1), -1);
    EXPECT_FALSE(Error(grid).empty());
}

// Criteria typed in query mode restrict the next retrieval, as values and never as SQL.
TEST_F(RavelinDatabase, QueryModeCriteriaRestrictTheNextRetrieval)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const HWND grid = Grid(connection);
    const wchar_t* two[] = {L"2"};
    // Types the criteria, leaves query mode and retrieves. A cell is coded as row times 10 plus
    // column, so 14 is row 1, column 4, and 22 is row 2, column 2; this is enough for the grid's
    // five columns.
    const auto query = [&](std::initializer_list<std::pair<int, const wchar_t*>> typed) {
        EXPECT_EQ(rve_Modify(grid, L"ravelin.querymode=yes"), nullptr);
        for (const auto& [cell, text] : typed)
            EXPECT_TRUE(rve_SetItem(grid, cell / 10, cell % 10, text)) << text;
        EXPECT_EQ(rve_Modify(grid, L"ravelin.querymode=no"), nullptr);
        return rve_Retrieve(grid, two, 1);
    };
    // Row 1, column 4 (salary); row 2, column 2 (first_name).
    EXPECT_EQ(std::to_wstring(query({{14, L"> 60000"}})),
              Single(connection, L"SELECT count(*) FROM employee WHERE dept_id = 2 AND salary > 60000"));
    // Criteria in different rows are alternatives joined with OR. They must stay in brackets
    // beside the object's own condition: without them dept_id = 2 would bind to the first
    // alternative alone, and employees of other departments would come back too.
    EXPECT_EQ(std::to_wstring(query({{14, L">60000"}, {22, L"like A%"}})),
              Single(connection, L"SELECT count(*) FROM employee WHERE dept_id = 2 AND (salary > 60000 OR first_name "
                                 L"LIKE 'A%')"));
    // The quote stays part of the last name looked for. Put into the statement as it is, it would
    // end the literal, and OR 1=1 would match all rows.
    EXPECT_EQ(query({{13, L"x' OR 1=1 --"}}), 0);
    // What follows the operator is not a number, so the retrieval fails with a message quoting the
    // criterion instead of ignoring it. The criteria are gone after this failure too, as the last
    // retrieval shows.
    EXPECT_EQ(query({{14, L"> lots"}}), -1);
    EXPECT_NE(Error(grid).find(L"> lots"), std::wstring::npos);
    // The criteria serve one retrieval.
    EXPECT_EQ(std::to_wstring(rve_Retrieve(grid, two, 1)),
              Single(connection, L"SELECT count(*) FROM employee WHERE dept_id = 2"));
}

// The departments drop down in the employees' dept_id column: their names are shown and their ids stored.
TEST_F(RavelinDatabase, ADropDownObjectOffersItsRowsAndStoresTheirDataColumn)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const std::wstring library = folder.Path(L"objects.kzl");
    // The drop-down refers to its object by name, so the departments have to be stored in a
    // library first.
    ASSERT_EQ(shr_LibCreate(nullptr, library.c_str(), L""), LibStatus::Ok);
    RavelinObject* departments = rve_ObjectCreate(
        L"ravelin(style=grid) detail(height=20) table(column=(type=long name=dept_id key=yes) "
        L"column=(type=char(40) name=dept_name) select=\"SELECT dept_id, dept_name FROM department ORDER BY dept_id\") "
        L"column(band=detail id=1 name=dept_id x=0 width=40) column(band=detail id=2 name=dept_name x=40 width=100)",
        nullptr, 0);
    ASSERT_TRUE(departments);
    ASSERT_TRUE(rve_ObjectSaveToLibrary(departments, library.c_str(), L"d_depts.rvo", nullptr));
    rve_ObjectDestroy(departments);

    RavelinObject* staff = rve_ObjectCreate(
        L"ravelin(style=grid) header(height=20) detail(height=20) table(column=(type=long name=emp_id key=yes) "
        L"column=(type=long name=dept_id update=yes) select=\"SELECT emp_id, dept_id FROM employee ORDER BY emp_id\") "
        L"column(band=detail id=1 name=emp_id x=0 width=40) column(band=detail id=2 name=dept_id x=40 width=140 "
        L"ddrv.name=d_depts ddrv.displaycolumn=dept_name ddrv.datacolumn=dept_id)",
        nullptr, 0);
    ASSERT_TRUE(staff);
    const wchar_t* libraries[] = {library.c_str()};
    // The library list is what lets the name d_depts be found; it is set before the control takes
    // the object.
    ASSERT_TRUE(rve_ObjectSetLibList(staff, libraries, 1));
    const HWND grid =
        rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent, 1, nullptr, staff);
    rve_SetTransaction(grid, connection.Request());
    ASSERT_GT(rve_Retrieve(grid, nullptr, 0), 0);

    ASSERT_TRUE(rve_SetCurrentCell(grid, 1, 2));
    // The edit window is the one inside the drop-down list.
    const HWND combo = GetParent(FromParam<HWND__>(SendMessageW(grid, rvm::GetEditWindow, 0, 0)));
    EXPECT_EQ(std::to_wstring(SendMessageW(combo, CB_GETCOUNT, 0, 0)),
              Single(connection, L"SELECT count(*) FROM department"));
    const std::wstring first = Single(connection, L"SELECT d.dept_name FROM employee e JOIN department d ON "
                                                  L"d.dept_id = e.dept_id ORDER BY e.emp_id LIMIT 1");
    EXPECT_EQ(WindowText(combo), first);

    SetWindowTextW(combo, L"Engineering");
    // Accepting turns the name in the field into the value of ddrv.datacolumn, so the cell then
    // holds an id and not Engineering.
    EXPECT_EQ(SendMessageW(grid, rvm::AcceptText, 0, 0), 1);
    EXPECT_EQ(Item(grid, 1, 2), Single(connection, L"SELECT dept_id FROM department WHERE dept_name = 'Engineering'"));
}

TEST_F(RavelinDatabase, AnUpdateWritesChangedNewAndDeletedRowsInOneTransaction)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const HWND grid = Grid(connection);
    const wchar_t* one[] = {L"1"};
    ASSERT_GT(rve_Retrieve(grid, one, 1), 1);
    // Both keys are noted now, because row numbers shift once row 2 is deleted.
    const std::wstring first = Item(grid, 1, 1);
    const std::wstring second = Item(grid, 2, 1);

    ASSERT_TRUE(rve_SetItem(grid, 1, 4, L"12345.67"));
    SendMessageW(grid, rvm::DeleteRow, 0, 2);
    EXPECT_EQ(rve_Update(grid), 1) << Error(grid);
    EXPECT_EQ(Single(connection, L"SELECT salary FROM employee WHERE emp_id = " + first), L"12345.67");
    EXPECT_EQ(Single(connection, L"SELECT count(*) FROM employee WHERE emp_id = " + second), L"0");
    EXPECT_EQ(rve_Update(grid), 1); // nothing left to write

    // A row that another connection has changed is reported, and nothing of this update is kept.
    DbSession other(Backend::SQLite, folder.Path());
    ASSERT_EQ(other.Connect(), 0) << other.Message();
    ASSERT_EQ(shr_DbExecSql(other.Request(), (L"UPDATE employee SET salary = 1 WHERE emp_id = " + first).c_str()), 0)
        << other.Request()->messageText;
    // After the deletion above, row 2 is what was the third row.
    const std::wstring third = Item(grid, 2, 1);
    ASSERT_TRUE(rve_SetItem(grid, 2, 2, L"Changed"));
    ASSERT_TRUE(rve_SetItem(grid, 1, 4, L"2"));
    SendMessageW(grid, rvm::DeleteRow, 0, 1);
    // Comparing the key alone would let the DELETE match in spite of the other connection's
    // change. With 1 the WHERE also carries the salary last written, 12345.67, and not the 2 typed
    // just before; the table now holds 1, so no row matches.
    wchar_t* error = rve_Modify(grid, L"ravelin.table.updatewhere=1");
    EXPECT_FALSE(error);
    rve_FreeString(error);
    EXPECT_EQ(rve_Update(grid), -1);
    EXPECT_EQ(Error(grid), L"Row changed between retrieve and update.");
    // The row whose DELETE matched nothing is still there, and the valid change of the other row
    // must not have been kept either.
    EXPECT_EQ(Single(connection, L"SELECT count(*) FROM employee WHERE emp_id = " + first), L"1");
    EXPECT_EQ(Single(connection, L"SELECT first_name FROM employee WHERE emp_id = " + third) == L"Changed", false);
}

// On the server's own interface a long text arrives cut at the length its column is described with, its indicator
// saying so. The control never writes such a value back, nor anything edited from it, nor compares with it: an
// update of another column leaves it whole, also when the WHERE compares every updatable column; a row whose key
// changes (deleted and inserted again) or whose cut value was edited is refused, and nothing of the update written.
TEST_F(RavelinDatabase, ALongTextThatArrivedCutIsNeverWrittenBackCut)
{
    shr_SetHostMode(host_mode::ApplicationServer);
    const UniqueHeap heap(shr_HeapCreate(L"server"));
    tagDBRequest* request = shr_DbRequestCreate(heap.get());
    CopyText(request->dbmsName, L"QVJ");
    shr_DbSetText(request, &request->serverName, L"DSN=KZ PostgreSQL");
    request->autoCommit = 1;
    // One request block serves all calls: requestCode says what to do, shr_DbRequest carries it
    // out, and messageText holds the reason after a failure.
    request->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(request), 0) << request->messageText;
    const auto exec = [&](const std::wstring& sql) { return shr_DbExecSql(request, sql.c_str()); };
    ASSERT_EQ(exec(L"drop table if exists ravelin_notes"), 0) << request->messageText;
    ASSERT_EQ(exec(L"create table ravelin_notes (id int primary key, title varchar(40), body text)"), 0)
        << request->messageText;
    // One text is longer than the 16384 characters that arrive and one is short enough to arrive
    // whole, so one grid holds both kinds of row.
    ASSERT_EQ(exec(L"insert into ravelin_notes values (1, 'first', repeat('y', 20000)), (2, 'second', 'short')"), 0)
        << request->messageText;
    // The length is taken on the server, so a body written back cut would show as 16384 instead of
    // 20000.
    const auto stored = [&] {
        return QueryOn(request, L"select id, title, length(body) from ravelin_notes order by id");
    };

    wchar_t style[1024] = L"style(type=grid)";
    wchar_t error[512] = L"";
    wchar_t* source = rve_SyntaxFromSelect(
        heap.get(), request, L"SELECT id, title, body FROM ravelin_notes ORDER BY id", nullptr, 0, style, error, 512);
    ASSERT_TRUE(source) << error;
    RavelinObject* object = rve_ObjectCreate(source, error, 512);
    rve_FreeSyntax(heap.get(), source);
    ASSERT_TRUE(object) << error;
    const HWND grid =
        rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE, 0, 0, 680, 480, parent, 1, nullptr, object);
    rve_SetTransaction(grid, request);
    ASSERT_EQ(rve_Retrieve(grid, nullptr, 0), 2) << Error(grid);
    EXPECT_EQ(Item(grid, 1, 3), std::wstring(16384, L'y'));

    ASSERT_TRUE(rve_SetItem(grid, 1, 2, L"edited"));
    EXPECT_EQ(rve_Update(grid), 1) << Error(grid);
    EXPECT_EQ(stored(), (std::vector<Row>{{L"1", L"edited", L"20000"}, {L"2", L"second", L"5"}}));

    // A new key: the row would be deleted and inserted again with the cut value. An edit of the cut value would
    // lose its rest too. Nothing is written.
    const auto writesNothing = [&](int column, const wchar_t* value) {
        // Retrieving again drops the edits that a refused update left in the grid, so each call
        // starts from the stored rows.
        ASSERT_EQ(rve_Retrieve(grid, nullptr, 0), 2) << Error(grid);
        // Row 2 arrived whole, and its new key could be written on its own. It shows that one
        // refused row holds back the others too.
        ASSERT_TRUE(rve_SetItem(grid, 2, 1, L"4"));
        ASSERT_TRUE(rve_SetItem(grid, 1, column, value));
        EXPECT_EQ(rve_Update(grid), -1);
        EXPECT_EQ(Error(grid), L"The row cannot be written: the value of column \"body\" was read only in part.");
        EXPECT_EQ(stored(), (std::vector<Row>{{L"1", L"edited", L"20000"}, {L"2", L"second", L"5"}}));
    };
    writesNothing(1, L"3");
    writesNothing(3, (std::wstring(16384, L'y') + L" more").c_str());

    ASSERT_EQ(rve_Retrieve(grid, nullptr, 0), 2) << Error(grid);
    // Now the WHERE names the updatable columns. Comparing the 16384 characters held with the
    // 20000 stored would match no row and fail the update, so success shows that body was left out
    // of the comparison.
    wchar_t* refused = rve_Modify(grid, L"ravelin.table.updatewhere=1");
    EXPECT_FALSE(refused);
    rve_FreeString(refused);
    ASSERT_TRUE(rve_SetItem(grid, 1, 2, L"again"));
    EXPECT_EQ(rve_Update(grid), 1) << Error(grid);
    EXPECT_EQ(stored(), (std::vector<Row>{{L"1", L"again", L"20000"}, {L"2", L"second", L"5"}}));

    // A row whose values arrived whole changes its key as before.
    ASSERT_TRUE(rve_SetItem(grid, 2, 1, L"4"));
    // The row moves from key 2 to key 4 with its body intact, since all 5 characters of it are in
    // the grid.
    EXPECT_EQ(rve_Update(grid), 1) << Error(grid);
    EXPECT_EQ(stored(), (std::vector<Row>{{L"1", L"again", L"20000"}, {L"4", L"second", L"5"}}));

    // The grid still has the request as its transaction, so it is destroyed before the request is
    // disconnected and freed.
    DestroyWindow(grid);
    EXPECT_EQ(exec(L"drop table ravelin_notes"), 0) << request->messageText;
    request->requestCode = req::Disconnect;
    shr_DbRequest(request);
    shr_DbRequestFree(request);
}

// A right-to-left grid shows its object mirrored: its first column at the right, texts from the right, the field of
// the current cell where the cell is shown.
TEST_F(RavelinDatabase, ARightToLeftGridStartsAtTheRightAndIsFoundAndEditedThere)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const HWND grid =
        Grid(connection, rvs::RightToLeft | WS_HSCROLL, WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);
    const wchar_t* two[] = {L"2"};
    ASSERT_GT(rve_Retrieve(grid, two, 1), 1);

    const int width = ClientRect(grid).right;
    const int header = _wtoi(Describe(grid, L"ravelin.header.height").c_str());
    const int rowHeight = _wtoi(Describe(grid, L"ravelin.detail.height").c_str());
    // A grid puts its columns side by side, each as wide as it says.
    const int nameX = _wtoi(Describe(grid, L"emp_id.width").c_str());
    const int nameWidth = _wtoi(Describe(grid, L"first_name.width").c_str());
    ASSERT_GT(nameX, 0);
    ASSERT_GT(nameWidth, 20);
    // The points to click lie at half the height of a row: with a header of 20 and rows of 16,
    // firstRow would be 28 and secondRow 44.
    const int firstRow = header + rowHeight / 2;
    const int secondRow = firstRow + rowHeight;

    // The first column stands at the right edge, its heading above it, the second column to its left.
    EXPECT_EQ(ObjectUnderPointer(grid, {width - 3, firstRow}), L"emp_id\t1");
    EXPECT_EQ(ObjectUnderPointer(grid, {width - 3, header / 2}), L"emp_id_t\t0");
    // Distances are counted from the right edge: the second column begins nameX pixels from it,
    // and 3 more lead inside its cell.
    EXPECT_EQ(ObjectUnderPointer(grid, {width - nameX - 3, secondRow}), L"first_name\t2");
    EXPECT_EQ(ObjectUnderPointer(grid, {width - nameX - nameWidth - 3, firstRow}), L"last_name\t1");

    // A name reads from the right of its cell: its ink keeps to the right half.
    const int nameRight = width - nameX;
    // The strip leaves out 2 pixels at the top and bottom of the row, so lines drawn there do not
    // count as ink.
    const std::vector<int> ink =
        InkColumns(grid, {nameRight - nameWidth, header + 2, nameRight, header + rowHeight - 2});
    ASSERT_FALSE(ink.empty());
    // The leftmost ink must lie right of the cell's middle and the rightmost within 10 pixels of
    // its right edge; a short name set from the left would fail both.
    EXPECT_GT(ink.front(), nameRight - nameWidth / 2);
    EXPECT_GE(ink.back(), nameRight - 10);

    // A click on the rightmost column makes the first column the current one; the field lies over the cell.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width - 3, secondRow));
    EXPECT_EQ(SendMessageW(grid, rvm::GetRow, 0, 0), 2);
    EXPECT_EQ(SendMessageW(grid, rvm::GetColumn, 0, 0), 1);
    EXPECT_EQ(FieldRect(grid).right, width);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(nameRight - 3, firstRow));
    EXPECT_EQ(SendMessageW(grid, rvm::GetColumn, 0, 0), 2);
    const RECT field = FieldRect(grid);
    // Both edges are compared, so the field has to cover the mirrored cell exactly and not the
    // place it would have unmirrored.
    EXPECT_EQ(field.left, nameRight - nameWidth);
    EXPECT_EQ(field.right, nameRight);
    const HWND edit = FromParam<HWND__>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_RIGHT);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_RTLREADING);

    // What is typed there goes to the first name of the first row, and into the database.
    const std::wstring id = TakeText(rve_Evaluate(grid, L"emp_id", 1));
    // This changes the field alone. AcceptText moves the text into row 1, and the update then
    // writes it.
    SetWindowTextW(edit, L"Mirrored");
    EXPECT_EQ(SendMessageW(grid, rvm::AcceptText, 0, 0), 1);
    EXPECT_EQ(rve_Update(grid), 1) << TakeText(rve_GetLastError(grid));
    const std::vector<Row> stored = connection.Query(L"SELECT first_name FROM employee WHERE emp_id = " + id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], L"Mirrored");
}

TEST_F(RavelinDatabase, ThePreviewShowsTheRowsOfAnObjectMadeInTheGridStyle)
{
    wchar_t style[1024] = L"";
    ASSERT_GT(rvp_GetStyleSpec(nullptr, static_cast<int>(RavelinStyle::Grid), style, 1024), 0);
    EXPECT_EQ(std::wstring(style).substr(0, 16), L"style(type=grid)");
    wchar_t small[8] = L"";
    // A buffer too small for the text gives 0, the same answer as for style number 2 below, so
    // callers have one failure value to test.
    EXPECT_EQ(rvp_GetStyleSpec(nullptr, static_cast<int>(RavelinStyle::Grid), small, 8), 0);
    EXPECT_EQ(rvp_GetStyleSpec(nullptr, 2, style, 1024), 0);

    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    // Here the argument carries its value, as the preview retrieves by itself.
    const RavelinArgument dept{L"dept", RavelinType::Long, L"3"};
    const HWND preview = Preview(connection, kSelect, &dept, 1);
    ASSERT_TRUE(preview);
    // FindWindowW looks at top-level windows, so this also shows that the preview is not a child
    // of the parent it was given.
    EXPECT_EQ(preview, FindWindowW(L"KZRVPreview170", nullptr));
    const std::wstring count = Single(connection, L"SELECT count(*) FROM employee WHERE dept_id = 3");
    EXPECT_EQ(WindowText(preview), L"Employees - " + count + L" rows");
    DestroyWindow(preview);
}

// The preview is as wide as its columns, so that none stays out of sight until scrolled to; columns wider than the
// screen make it as wide as the screen.
TEST_F(RavelinDatabase, ThePreviewShowsEveryColumnThatTheScreenHasRoomFor)
{
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    // Five columns and eight columns; which of the two cases below each SELECT falls into depends
    // on the screen.
    for (const wchar_t* select : {L"SELECT emp_id, first_name, last_name, salary, hire_date FROM employee",
                                  L"SELECT first_name, last_name, first_name AS f2, last_name AS l2, first_name AS f3, "
                                  L"last_name AS l3, first_name AS f4, last_name AS l4 FROM employee"}) {
        SCOPED_TRACE(select);
        const HWND preview = Preview(connection, select, nullptr, 0);
        ASSERT_TRUE(preview);
        SCROLLINFO across{.cbSize = sizeof across, .fMask = SIF_RANGE | SIF_PAGE};
        ASSERT_TRUE(GetScrollInfo(GetWindow(preview, GW_CHILD), SB_HORZ, &across));
        const RECT place = ScreenRect(preview);
        MONITORINFO monitor{.cbSize = sizeof monitor};
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(preview, MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT& screen = monitor.rcWork;
        // The range runs from 0 to nMax, so the columns take nMax + 1 pixels, and a page at least
        // that long leaves nothing to scroll. On a work area 1920 wide, an nMax of 1860 or more
        // must already give a window as wide as the screen.
        if (across.nMax < Width(screen) - 60) {
            EXPECT_GT(across.nMax, 640) << "wider than the window would be otherwise";
            EXPECT_GE(static_cast<int>(across.nPage), across.nMax + 1) << "every column in sight";
        } else {
            EXPECT_EQ(Width(place), Width(screen));
        }
        EXPECT_GE(place.left, screen.left);
        EXPECT_LE(place.right, screen.right);
        DestroyWindow(preview);
    }
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// The display formats stored in the attribute table are the Format row's menu for the column's kind, and the one
// chosen is the column's format; where the table cannot be read the menu is the short list.
TEST_F(RavelinDatabase, TheDatabasesDisplayFormatsAreOfferedForTheColumnsKindAndApplied)
{
    const UniqueHeap heap(shr_HeapCreate(L"formats"));
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        SCOPED_TRACE(backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
        DbSession connection(backend, folder.Path());
        ASSERT_EQ(connection.Connect(), 0) << connection.Message();
        RavelinDisplayFormat* formats = nullptr;
        if (backend == Backend::SQLite) {
            // The sample database has no attribute tables.
            EXPECT_EQ(rvp_ReadDisplayFormats(connection.Request(), heap.get(), &formats), -1);
            // A failed read answers -1 and leaves the pointer null, so it can be told from a table
            // without formats.
            EXPECT_EQ(formats, nullptr);
        }
        // On the server the table may exist already and hold other rows, hence IF NOT EXISTS here,
        // the kz prefix in the names and a lower limit instead of an exact count below.
        ASSERT_EQ(connection.Exec(L"CREATE TABLE IF NOT EXISTS kzcatfmt (kzf_name varchar(30) NOT NULL, kzf_frmt "
                                  L"varchar(254), kzf_type smallint, kzf_cntr int)"),
                  0)
            << connection.Message();
        ASSERT_EQ(connection.Exec(L"DELETE FROM kzcatfmt WHERE kzf_name LIKE 'kz %'"), 0) << connection.Message();
        // Two formats share the type 81 and one has 82, so the menu for a number can be seen to
        // leave the day out. The text of kz blank begins with a blank, and that format must not be
        // read at all.
        ASSERT_EQ(connection.Exec(L"INSERT INTO kzcatfmt VALUES ('kz money', '#,##0.000', 81, 0), "
                                  L"('kz day', 'dd mmm yyyy', 82, 0), ('kz blank', ' #', 81, 0)"),
                  0)
            << connection.Message();

        const int count = rvp_ReadDisplayFormats(connection.Request(), heap.get(), &formats);
        ASSERT_GE(count, 2) << connection.Message();
        std::vector<rvrules::DisplayFormat> read;
        for (int index = 0; index < count; ++index)
            read.push_back({formats[index].name, formats[index].format, formats[index].kind});
        EXPECT_FALSE(std::ranges::any_of(read, [](const auto& format) { return format.name == L"kz blank"; }));

        const HWND grid = Grid(connection);
        ASSERT_EQ(Describe(grid, L"salary.coltype"), L"decimal(2)");
        // The kind comes from the column's type text, and the choices keep the formats of that
        // kind: decimal(2) gets kz money, date gets dd mmm yyyy.
        const int kind = rvrules::FormatKind(L"decimal(2)", false);
        const std::wstring menu = rvrules::FormatChoices(read, kind, L"");
        EXPECT_NE(menu.find(L"Items=kz money"), std::wstring::npos) << menu;
        EXPECT_NE(menu.find(L"Values=#,##0.000"), std::wstring::npos) << menu;
        EXPECT_EQ(menu.find(L"kz day"), std::wstring::npos) << menu;
        EXPECT_NE(rvrules::FormatChoices(read, rvrules::FormatKind(L"date", false), L"").find(L"dd mmm yyyy"),
                  std::wstring::npos);

        RavelinFormatContext salary{.control = grid, .object = L"salary", .column = -1};
        // Begin fills the context, including the heap in which the new format is then allocated.
        // End applies the format to the column, and Free releases the context last.
        ASSERT_TRUE(rvp_FormatBegin(&salary));
        salary.format = shr_StrDup(salary.heap, L"#,##0.000");
        ASSERT_TRUE(rvp_FormatEnd(&salary));
        rvp_FormatFree(&salary);
        EXPECT_EQ(Describe(grid, L"salary.format"), L"#,##0.000");
        wchar_t* shown = rve_FormatValue(RavelinType::Decimal, L"1234.5", L"#,##0.000");
        EXPECT_STREQ(shown, L"1,234.500");
        rve_FreeString(shown);
        DestroyWindow(grid);
        // On the server the table outlives the test, so the rows added here are taken out again.
        connection.Exec(L"DELETE FROM kzcatfmt WHERE kzf_name LIKE 'kz %'");
    }
}

// The database's named edit styles are offered once each, edit mask styles only for their kind of column, and the
// one chosen becomes the column's edit style under its name.
TEST_F(RavelinDatabase, TheDatabasesEditStylesAreOfferedByKindAndAppliedWhenChosen)
{
    const UniqueHeap heap(shr_HeapCreate(L"styles"));
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        SCOPED_TRACE(backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
        DbSession connection(backend, folder.Path());
        ASSERT_EQ(connection.Connect(), 0) << connection.Message();
        ASSERT_EQ(connection.Exec(L"CREATE TABLE IF NOT EXISTS kzcatedt (kze_name varchar(30) NOT NULL, kze_edit "
                                  L"varchar(254) NOT NULL, kze_type smallint NOT NULL, kze_cntr int, kze_seqn "
                                  L"smallint NOT NULL, kze_flag int, kze_work char(32))"),
                  0)
            << connection.Message();
        ASSERT_EQ(connection.Exec(L"DELETE FROM kzcatedt WHERE kze_name LIKE 'kz %'"), 0) << connection.Message();
        // A definition may run over several rows, numbered by kze_seqn: kz flag takes three. The
        // doubled quotes are SQL's, so its second row stores checkbox.text='Is ~'set~''. kz sly
        // and kz moved try to set x, which is no part of an edit style.
        ASSERT_EQ(connection.Exec(L"INSERT INTO kzcatedt VALUES ('kz money', '#,##0.0', 90, 1, 1, 32, '10'), "
                                  L"('kz day', 'dd/mm/yyyy', 90, 1, 1, 32, '20'), ('kz codes', 'a', 85, 1, 1, 1, ''), "
                                  L"('kz codes', 'b', 85, 1, 2, 1, ''), "
                                  L"('kz flag', 'checkbox.on=\"Y\"', 87, 1, 1, 1073741828, ''), "
                                  L"('kz flag', 'checkbox.text=''Is ~''set~''''', 87, 1, 2, 0, ''), "
                                  L"('kz flag', 'checkbox.off=N', 87, 1, 3, 0, ''), "
                                  L"('kz list', 'values=\"High~t3/Low~t1\"', 86, 1, 1, 2, ''), "
                                  L"('kz list', 'ddlb.limit=4', 86, 1, 2, 0, ''), "
                                  L"('kz sly', 'checkbox.on=\"Y\" x=900', 87, 1, 1, 4, ''), "
                                  L"('kz moved', 'x=900', 87, 1, 1, 4, '')"),
                  0)
            << connection.Message();

        RavelinStoredStyle* stored = nullptr;
        const int count = rvp_ReadEditStyles(connection.Request(), heap.get(), &stored);
        ASSERT_GE(count, 3) << connection.Message();
        std::vector<std::wstring> offered;
        for (int index = 0; index < count; ++index) {
            const std::wstring name = stored[index].name;
            // The 10 is the kind asked for. Both masks have type 90, but kz money carries 10 and
            // kz day 20, so the latter drops out; the styles that carry no kind are offered.
            if (name.starts_with(L"kz ") && rvrules::OffersStyle(stored[index].type, stored[index].dataType, 10))
                offered.push_back(name);
        }
        EXPECT_EQ(offered, (std::vector<std::wstring>{L"kz codes", L"kz flag", L"kz list", L"kz money", L"kz moved",
                                                      L"kz sly"}));

        const HWND grid = Grid(connection);
        RavelinEditStyleContext salary{.control = grid, .column = L"salary", .owner = parent};
        ASSERT_TRUE(rvp_EditStyleBegin(&salary));
        // Being offered does not mean that a style can be loaded: kz codes fails, as does a name
        // that is not there. Both leave loaded null and the context fit for the next load.
        EXPECT_FALSE(rvp_EditStyleLoad(&salary, connection.Request(), L"kz codes"));
        EXPECT_FALSE(rvp_EditStyleLoad(&salary, connection.Request(), L"kz nothing"));
        EXPECT_EQ(salary.loaded, nullptr);
        ASSERT_TRUE(rvp_EditStyleLoad(&salary, connection.Request(), L"kz money"));
        ASSERT_TRUE(rvp_EditStyleEnd(&salary)) << Error(grid);
        rvp_EditStyleFree(&salary);
        EXPECT_EQ(Describe(grid, L"salary.edit.style\tsalary.edit.name\tsalary.editmask.mask"),
                  L"editmask\nkz money\n#,##0.0");

        // The other kinds carry their settings; a setting of another attribute, or one trailing, loads nothing.
        const auto load = [&](const wchar_t* column, const wchar_t* style) {
            // Each load has a context of its own. The chain stops at the first step that fails, so
            // End does not apply a style that was not loaded, while Free runs in either case.
            RavelinEditStyleContext context{.control = grid, .column = column, .owner = parent};
            const bool loaded = rvp_EditStyleBegin(&context) && rvp_EditStyleLoad(&context, connection.Request(), style)
                                && rvp_EditStyleEnd(&context);
            rvp_EditStyleFree(&context);
            return loaded;
        };
        const std::wstring x = Describe(grid, L"first_name.x");
        // kz sly begins with a good checkbox.on, yet the x=900 after it refuses the whole style.
        // The position noted above then shows that the column has not moved.
        EXPECT_FALSE(load(L"first_name", L"kz sly"));
        EXPECT_FALSE(load(L"first_name", L"kz moved"));
        EXPECT_EQ(Describe(grid, L"first_name.edit.style\tfirst_name.x"), L"edit\n" + x);
        ASSERT_TRUE(load(L"first_name", L"kz flag")) << Error(grid);
        // In the stored text ~' is a quote inside quotes, so the label comes out as Is 'set'. The
        // on, text and off settings come from the three rows of kz flag.
        EXPECT_EQ(Describe(grid, L"first_name.edit.style\tfirst_name.edit.name\tfirst_name.checkbox.on\tfirst_name."
                                 L"checkbox.off\tfirst_name.checkbox.text\tfirst_name.checkbox.threestates"),
                  L"checkbox\nkz flag\nY\nN\nIs 'set'\nyes");
        ASSERT_TRUE(load(L"last_name", L"kz list")) << Error(grid);
        // In the stored text ~t is a tab: High~t3/Low~t1 gives two entries, each with its shown
        // text, a tab and its value. The limit of 4 comes from the second row of kz list.
        EXPECT_EQ(Describe(grid, L"last_name.edit.style\tlast_name.values\tlast_name.ddlb.limit"),
                  L"ddlb\nHigh\t3/Low\t1\n4");
        DestroyWindow(grid);
        connection.Exec(L"DELETE FROM kzcatedt WHERE kze_name LIKE 'kz %'");
    }
}

} // namespace
} // namespace kz::test
