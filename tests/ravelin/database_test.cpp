/*
 * Runs a grid control against a real SQLite database through ODBC and checks what it retrieves and
 * writes back. The fixture copies the sample database into a scratch folder and creates a parent
 * window. Each test then opens a connection and has the fixture build a grid from a SELECT with
 * one argument. What the grid shows or has written is compared with values that plain SQL reads
 * from the same database file, so the control is not checked against itself.
 */
#include <gtest/gtest.h>

#include "kz/database/layer.h"
#include "kz/ravelin/control.h"
#include "kz/shared/memory.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

using namespace db;

// The column order fixes the numbers the tests use, counted from 1: emp_id is 1, first_name 2,
// salary 4, hire_date 5. The name after the colon has to match the argument declared in Grid.
constexpr wchar_t kSelect[] =
    L"SELECT emp_id, first_name, last_name, salary, hire_date FROM employee WHERE dept_id = :dept";

// The sample database, copied so that a test may change it, on a connection of its own.
class Connection : NonCopyable {
public:
    explicit Connection(const std::wstring& database) : m_heap(shr_HeapCreate(L"ravelin test"))
    {
        request = shr_DbRequestCreate(m_heap.get());
        CopyText(request->dbmsName, L"ODBC");
        shr_DbSetText(request, &request->dbParmText,
                      (L"ConnectString='Driver=SQLite3;Database=" + database + L"'").c_str());
        request->autoCommit = 1;
        request->requestCode = req::Connect;
        EXPECT_EQ(shr_DbRequest(request), 0) << request->messageText;
    }
    // The request was created on m_heap, so it is freed here, before the member destructor
    // releases the heap.
    ~Connection() { shr_DbRequestFree(request); }

    // Returns the first column of the first row as text. A refused statement, an empty result and
    // a NULL all give an empty string, so a comparison with a non-empty literal also fails when
    // the query itself did.
    std::wstring Single(const std::wstring& sql)
    {
        shr_DbSetText(request, &request->statementText, sql.c_str());
        request->argument = 0;
        request->requestCode = req::Prepare;
        std::wstring value;
        if (shr_DbRequest(request) == 0) {
            // The steps run in a fixed order: prepare, describe, bind, fetch. The argument field
            // is shared between them, so it is set again wherever its value differs.
            request->argument = 1;
            request->requestCode = req::DescribeResult;
            shr_DbRequest(request);
            request->argument = 0;
            request->requestCode = req::BindColumns;
            shr_DbRequest(request);
            request->requestCode = req::FetchNext;
            if (shr_DbRequest(request) == 0) {
                auto* column =
                    static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(request->columnList)));
                wchar_t* text = nullptr;
                if (*column->indicator != kNullIndicator)
                    shr_DbValueToText(request, column->dataBuffer, column->runtimeType, &text);
                value = OrEmpty(text);
                shr_MemFree(request->heap, text);
            }
        }
        // Reached on failure as well, so the same request can take the next statement.
        shr_DbStatementReset(request);
        return value;
    }

    tagDBRequest* request = nullptr;

private:
    UniqueHeap m_heap;
};

std::wstring SampleDatabase()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.erase(folder.find_last_of(L'\\'));
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder + L"examples\\sampledb\\kzdemo.db";
}

class RavelinDatabase : public testing::Test {
protected:
    RavelinDatabase()
    {
        CopyFileW(SampleDatabase().c_str(), database.c_str(), FALSE);
        parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                                 ThisModule(), nullptr);
    }
    ~RavelinDatabase() override { DestroyWindow(parent); }

    // Goes from SELECT to syntax, from syntax to object, and from object to control. The
    // connection is needed twice: to generate the syntax, and as the transaction for later
    // retrieves and updates.
    HWND Grid(Connection& connection)
    {
        const UniqueHeap heap(shr_HeapCreate(L"syntax"));
        const RavelinArgument dept{L"dept", RavelinType::Long, nullptr};
        wchar_t style[1024] = L"style(type=grid)";
        wchar_t error[512] = L"";
        wchar_t* source = rve_SyntaxFromSelect(heap.get(), connection.request, kSelect, &dept, 1, style, error,
                                               static_cast<int>(std::size(error)));
        EXPECT_TRUE(source) << error;
        RavelinObject* object = rve_ObjectCreate(source, error, static_cast<int>(std::size(error)));
        rve_FreeSyntax(heap.get(), source);
        EXPECT_TRUE(object) << error;
        const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 680, 480,
                                            parent, 1, nullptr, object);
        rve_SetTransaction(grid, connection.request);
        return grid;
    }

    static std::wstring Item(HWND grid, int row, int column)
    {
        // A negative length is clamped to 0, giving an empty string. The size passed below adds 1
        // for the terminator, which std::wstring already has room for.
        std::wstring text(std::max(rve_GetItemStringLength(grid, row, column), 0), L'\0');
        rve_GetItemString(grid, row, column, text.data(), static_cast<int>(text.size()) + 1);
        return text;
    }

    static std::wstring Describe(HWND grid, const wchar_t* property)
    {
        wchar_t* text = rve_Describe(grid, property);
        const std::wstring value = OrEmpty(text);
        rve_FreeString(text);
        return value;
    }

    static std::wstring Error(HWND grid)
    {
        wchar_t* text = rve_GetLastError(grid);
        const std::wstring value = OrEmpty(text);
        rve_FreeString(text);
        return value;
    }

    // Declared before database, whose initializer uses its path, and destroyed after it.
    ScratchFolder folder;
    std::wstring database = folder.Path() + L"\\kzdemo.db";
    HWND parent = nullptr;
};

TEST_F(RavelinDatabase, AGeneratedGridRetrievesWithItsArgumentAndKnowsItsUpdateTable)
{
    Connection connection(database);
    const HWND grid = Grid(connection);
    // Properties are separated by tabs in the request and their answers by newlines, in the same
    // order.
    EXPECT_EQ(Describe(grid, L"ravelin.table.updatetable\temp_id.key\tsalary.type\thire_date.type"),
              L"employee\nyes\ndecimal(2)\ndate");

    const wchar_t* two[] = {L"2"};
    const int rows = rve_Retrieve(grid, two, 1);
    EXPECT_EQ(std::to_wstring(rows), connection.Single(L"SELECT count(*) FROM employee WHERE dept_id = 2"));
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Item(grid, 1, 1), connection.Single(L"SELECT min(emp_id) FROM employee WHERE dept_id = 2"));
    EXPECT_EQ(Item(grid, 1, 5).size(), 10u); // yyyy-mm-dd

    // A SELECT that the database refuses is a database error, not an empty result.
    EXPECT_EQ(Describe(grid, L"ravelin.table.select"), kSelect);
    wchar_t* error = rve_Modify(grid, L"ravelin.table.select='SELECT nothing FROM nowhere'");
    EXPECT_FALSE(error);
    rve_FreeString(error);
    EXPECT_EQ(rve_Retrieve(grid, two, 1), -1);
    EXPECT_FALSE(Error(grid).empty());
}

TEST_F(RavelinDatabase, AnUpdateWritesChangedNewAndDeletedRowsInOneTransaction)
{
    Connection connection(database);
    const HWND grid = Grid(connection);
    const wchar_t* one[] = {L"1"};
    ASSERT_GT(rve_Retrieve(grid, one, 1), 1);
    // Keys are read before any deletion, because row numbers shift afterwards while emp_id still
    // identifies the record.
    const std::wstring first = Item(grid, 1, 1);
    const std::wstring second = Item(grid, 2, 1);

    ASSERT_TRUE(rve_SetItem(grid, 1, 4, L"12345.67"));
    SendMessageW(grid, rvm::DeleteRow, 0, 2);
    EXPECT_EQ(rve_Update(grid), 1) << Error(grid);
    EXPECT_EQ(connection.Single(L"SELECT salary FROM employee WHERE emp_id = " + first), L"12345.67");
    EXPECT_EQ(connection.Single(L"SELECT count(*) FROM employee WHERE emp_id = " + second), L"0");
    EXPECT_EQ(rve_Update(grid), 1); // nothing left to write

    // A row that another connection has changed is reported, and nothing of this update is kept.
    Connection other(database);
    ASSERT_EQ(shr_DbExecSql(other.request, (L"UPDATE employee SET salary = 1 WHERE emp_id = " + first).c_str()), 0)
        << other.request->messageText;
    // Row 2 was deleted above, so this number now refers to the row that followed it.
    const std::wstring third = Item(grid, 2, 1);
    ASSERT_TRUE(rve_SetItem(grid, 2, 2, L"Changed"));
    ASSERT_TRUE(rve_SetItem(grid, 1, 4, L"2"));
    // Row 1 is now pending as a deletion, while the database holds salary 1 instead of the
    // 12345.67 this grid last wrote. That mismatch is the conflict the update must report.
    SendMessageW(grid, rvm::DeleteRow, 0, 1);
    wchar_t* error = rve_Modify(grid, L"ravelin.table.updatewhere=1");
    EXPECT_FALSE(error);
    rve_FreeString(error);
    EXPECT_EQ(rve_Update(grid), -1);
    EXPECT_EQ(Error(grid), L"Row changed between retrieve and update.");
    EXPECT_EQ(connection.Single(L"SELECT count(*) FROM employee WHERE emp_id = " + first), L"1");
    // This row had no conflict of its own, so its old name shows that the whole update was undone,
    // not just the failing row.
    EXPECT_EQ(connection.Single(L"SELECT first_name FROM employee WHERE emp_id = " + third) == L"Changed", false);
}

} // namespace
} // namespace kz::test
