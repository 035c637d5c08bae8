// The database layer against the two back ends: fetching beside a bare ODBC loop, listing and describing tables.

#include "kz/shared/memory.h"
#include "support/host_path.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"

#include <psapi.h>
#include <sql.h>
#include <sqlext.h>

namespace kz::test {
namespace {

using namespace db;

// The insert statements count up to this number, and both fetch loops are checked against it.
constexpr int kRows = 100000;

// A table of its own in each back end, dropped at the end.
class Bench : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        session = std::make_unique<DbSession>(GetParam(), folder.Path());
        ASSERT_EQ(session->Connect(), 0) << session->Message();
        // The process id keeps the tables of two processes apart on a shared server. The drop
        // clears a table left by an earlier process that had the same id.
        table = Format(L"kz_bench_%lu", GetCurrentProcessId());
        session->Exec(L"drop table if exists " + table);
        ASSERT_EQ(session->Exec(L"create table " + table
                                + L" (id integer primary key, name varchar(30), amount numeric(9,2), day date)"),
                  0)
            << session->Message();
        // One statement fills the table on either back end: generate_series on PostgreSQL, a
        // recursive query on SQLite. Row g gets the amount g * 1.25 and a day g % 300 days after
        // 2024-01-01, so row 301 has 376.25 and, like row 1, the day 2024-01-02. The doubled
        // percent sign is for Format, which leaves one in the SQL.
        const std::wstring rows =
            GetParam() == Backend::PostgreSQL
                ? Format(L"insert into %s select g, 'name ' || g, g * 1.25, date '2024-01-01' + (g %% 300) from "
                         L"generate_series(1, %d) g",
                         table, kRows)
                : Format(L"with recursive n(g) as (select 1 union all select g + 1 from n where g < %d) insert into %s "
                         L"select g, 'name ' || g, g * 1.25, date('2024-01-01', '+' || (g %% 300) || ' days') from n",
                         kRows, table);
        ASSERT_EQ(session->Exec(rows), 0) << session->Message();
    }

    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so the table may not exist;
        // the result of the drop is therefore not looked at.
        if (session)
            session->Exec(L"drop table " + table);
    }

    // The bare loop reaches the host's driver as the layer does, so a file is named by its host path.
    std::wstring ConnectString() const
    {
        if (GetParam() == Backend::PostgreSQL)
            return L"DSN=KZ PostgreSQL";
        const std::wstring path = folder.Path() + L"\\kzdemo.db";
        // An empty host name means that the path is used as it stands.
        const std::wstring host = HostFileName(path);
        return L"Driver=SQLite3;Database=" + (host.empty() ? path : host);
    }

    // Fetches the rows through the layer; returns how many came.
    int FetchThroughLayer(int limit = kRows)
    {
        // The steps go in a fixed order: prepare, describe, bind, fetch. They share the request's
        // argument field, which is 1 for the describe step and has to go back to 0 for the
        // binding.
        tagDBRequest* request = session->Request();
        shr_DbSetText(request, &request->statementText, (L"select id, name, amount, day from " + table).c_str());
        request->argument = 0;
        session->Run(req::Prepare);
        request->argument = 1;
        session->Run(req::DescribeResult);
        request->argument = 0;
        session->Run(req::BindColumns);
        int rows = 0;
        // The limit is tested before the call, so a limit of 1,000 fetches exactly 1,000 rows and
        // does not ask for one more. A nonzero result also ends the loop, and the caller sees it
        // as a lower count.
        while (rows < limit && session->Run(req::FetchNext) == 0)
            ++rows;
        // The same request serves the next call, so its statement is reset even when the limit
        // left rows unread.
        shr_DbStatementReset(request);
        return rows;
    }

    ScratchFolder folder;
    std::unique_ptr<DbSession> session;
    std::wstring table;
};

// The same rows with ODBC alone: each value read as the layer delivers it.
int FetchBare(const std::wstring& connect, const std::wstring& table)
{
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT statement;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC wants the version set before a connection handle is allocated from the environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(const_cast<wchar_t*>(connect.c_str())), SQL_NTS,
                      nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement);
    const std::wstring sql = L"select id, name, amount, day from " + table;
    SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR*>(const_cast<wchar_t*>(sql.c_str())), SQL_NTS);
    int rows = 0;
    SQLINTEGER id;
    // The name column is 30 characters wide, which fits with its terminator. The amount is read as
    // text too, so the driver's conversion from numeric is part of the time.
    SQLWCHAR name[32], amount[40];
    SQL_DATE_STRUCT day;
    SQLLEN indicator;
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        // The columns are read in ascending order, as a driver may refuse SQLGetData for a column
        // before the last one read. Buffer sizes are in bytes, hence sizeof for the wide buffers.
        SQLGetData(statement, 1, SQL_C_SLONG, &id, 0, &indicator);
        SQLGetData(statement, 2, SQL_C_WCHAR, name, sizeof name, &indicator);
        SQLGetData(statement, 3, SQL_C_WCHAR, amount, sizeof amount, &indicator);
        SQLGetData(statement, 4, SQL_C_TYPE_DATE, &day, 0, &indicator);
        ++rows;
    }
    // The handles go from the inside out: a connection handle can be freed only after the
    // disconnect, and the environment only after its connections.
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return rows;
}

// The figure can fall as well as rise, since the system may trim the working set at any time.
size_t WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

TEST_P(Bench, FetchingRowsBesideABareOdbcLoop)
{
    int layerRows = 0, bareRows = 0;
    // The bare loop opens and closes its own connection within its timed part, while the layer
    // works on the session that SetUp connected.
    const Ratio taken = MedianRatio(
        5, [&] { layerRows = FetchThroughLayer(); }, [&] { bareRows = FetchBare(ConnectString(), table); });
    ASSERT_EQ(layerRows, kRows);
    ASSERT_EQ(bareRows, kRows);
    printf("%s: 100,000 rows through the layer in %.3f s, bare ODBC in %.3f s\n", BackendName(GetParam()),
           taken.seconds, taken.floorSeconds);
    // The ratio is one of times, so its inverse is one of speeds: a layer that takes 1.25 times as
    // long as the bare loop reaches 0.8 of its speed, which is below both bounds.
    ReportAtLeast(std::string(BackendName(GetParam())) + ": fetch speed through the layer, against bare ODBC",
                  1 / taken.ratio, GetParam() == Backend::PostgreSQL ? 1.0 : 0.95, "times");
}

// What fetching leaves behind: the layer keeps one row at a time, so the blocks of the request's heap stay as they
// are and the process grows by no more than the rows' share of the driver's buffers.
TEST_P(Bench, MemoryWhileFetchingStaysWithinLinear)
{
    Heap* heap = session->Request()->heap;
    // A first fetch of 1,000 rows brings in what is allocated once, so that it is not counted as
    // growth.
    FetchThroughLayer(1000);
    const size_t blocks = shr_HeapBlockCount(heap);
    const size_t start = WorkingSet();
    FetchThroughLayer(10000);
    // The maximum keeps the unsigned subtraction from wrapping when the working set has shrunk.
    // The 65,536 bytes go on both measurements, so the divisor is never zero and small changes do
    // not make a large ratio: no growth and then 64 KB gives 128 / 64 = 2.
    const double tenThousand = double(std::max(WorkingSet(), start) - start) + 65536;
    const size_t blocksAfterTen = shr_HeapBlockCount(heap);
    FetchThroughLayer(kRows);
    // This counts from the same start, so it includes what the 10,000 rows added.
    const double hundredThousand = double(std::max(WorkingSet(), start) - start) + 65536;
    printf("%s: working set +%.0f KB after 10,000 rows, +%.0f KB after 100,000; heap blocks %zu, %zu, %zu\n",
           BackendName(GetParam()), tenThousand / 1024, hundredThousand / 1024, blocks, blocksAfterTen,
           shr_HeapBlockCount(heap));
    EXPECT_EQ(shr_HeapBlockCount(heap), blocks) << "fetching left blocks behind";
    ReportAtMost(std::string(BackendName(GetParam())) + ": memory growth for 100,000 rows, against for 10,000",
                 hundredThousand / tenThousand, 10, "times");
}

TEST_P(Bench, ListingTwoThousandTables)
{
    // On PostgreSQL this names a schema that holds the tables, as in kz_bench_12_tables.t_0. On
    // SQLite it is a prefix of each name, as in kz_bench_12_tables_0.
    const std::wstring schema = table + L"_tables";
    const bool server = GetParam() == Backend::PostgreSQL;
    std::wstring script;
    if (server)
        script = L"create schema " + schema + L";";
    for (int i = 0; i < 2000; ++i)
        script += Format(L"create table %s%s_%d (id integer primary key, name varchar(20));",
                         server ? schema + L"." : std::wstring(), server ? L"t" : schema.c_str(), i);
    session->Request()->autoCommit = 1;
    ASSERT_EQ(shr_DbRunSqlText(session->Request(), script.c_str()), 0) << session->Message();

    int count = 0;
    const double seconds = MedianSeconds(5, [&] {
        ItemList* tables = nullptr;
        shr_DbTableListLoad(&tables, session->Request());
        count = shr_ListCount(tables);
        shr_DbTableListFree(session->Request()->heap, tables);
    });
    // The fixture's own table may be listed as well, so the count is a lower bound.
    EXPECT_GE(count, 2000);
    ReportAtMost(std::string(BackendName(GetParam())) + ": list 2,000 tables", seconds, 1, "s");
    if (server) {
        // The cascade takes the 2,000 tables along with the schema; on SQLite each has to be
        // dropped by name.
        session->Exec(L"drop schema " + schema + L" cascade");
    } else {
        std::wstring drops;
        for (int i = 0; i < 2000; ++i)
            drops += Format(L"drop table %s_%d;", schema, i);
        shr_DbRunSqlText(session->Request(), drops.c_str());
    }
}

TEST_P(Bench, DescribingATableOfTwoHundredColumns)
{
    const std::wstring wide = table + L"_wide";
    std::wstring create = L"create table " + wide + L" (id integer primary key";
    // The loop adds 199 columns to the id, which makes 200. The types take turns: c1 is a varchar,
    // c2 a date, c3 a numeric.
    for (int i = 1; i < 200; ++i)
        create += Format(L", c%d %s", i, i % 3 == 0 ? L"numeric(9,2)" : i % 3 == 1 ? L"varchar(40)" : L"date");
    ASSERT_EQ(session->Exec(create + L")"), 0) << session->Message();
    tagDBRequest* request = session->Request();
    int columns = 0;
    const double seconds = MedianSeconds(11, [&] {
        auto* described = static_cast<tagDBTableInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBTableInfo)));
        CopyText(described->name, wide);
        shr_DbTableDescribe(request, described, describe::All);
        columns = described->columnCount;
        // The description is put in a list of one so that the function that frees table lists can
        // release it. Each run thus gives back what it allocated from the request's heap.
        ItemList* list = shr_ListCreate(request->heap, 0);
        shr_ListAppend(list, described);
        shr_DbTableListFree(request->heap, list);
    });
    EXPECT_EQ(columns, 200);
    ReportAtMost(std::string(BackendName(GetParam())) + ": describe a table of 200 columns", seconds, 0.1, "s");
    session->Exec(L"drop table " + wide);
}

// The returned text becomes the last part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Bench, testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });

} // namespace
} // namespace kz::test
