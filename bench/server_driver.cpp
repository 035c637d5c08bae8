// The server database interface on the checkout's database server: fetching beside the ODBC driver on the same table
// in the same run, the memory that fetching takes, and listing the tables of a database that holds two thousand.

#include "kz/shared/host_mode.h"
#include "kz/shared/memory.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"

#include <psapi.h>

#include <algorithm>

namespace kz::test {
namespace {

using namespace db;

// Fills one table with 100,000 rows over ODBC, then reads it through the server driver and, to
// compare, through the ODBC driver. Both sides are driven alike: a request record is given a code
// and its arguments, shr_DbRequest runs it, and zero means that it went well. Fetch holds the
// order in which a query is run and is shared by both. ServerBench connects both sessions, makes
// the table under a name of its own and drops it afterwards.
constexpr int kRows = 100000;

// A transaction record of the server driver.
class ServerSession : NonCopyable {
public:
    ServerSession() : m_heap(shr_HeapCreate(L"server driver bench"))
    {
        m_request = shr_DbRequestCreate(m_heap.get());
        CopyText(m_request->dbmsName, L"QVJ");
        shr_DbSetText(m_request, &m_request->serverName, L"KZ PostgreSQL");
    }
    // Runs before the members are destroyed, so the request is freed while the heap it was made
    // from still exists.
    ~ServerSession() { shr_DbRequestFree(m_request); }

    tagDBRequest* Request() const { return m_request; }
    int Run(int code)
    {
        m_request->requestCode = code;
        return shr_DbRequest(m_request);
    }

private:
    UniqueHeap m_heap;
    tagDBRequest* m_request = nullptr;
};

int Fetch(tagDBRequest* request, const std::wstring& sql)
{
    const auto run = [request](int code) {
        request->requestCode = code;
        return shr_DbRequest(request);
    };
    shr_DbSetText(request, &request->statementText, sql.c_str());
    // The argument stays in the record from one request to the next, so it is set before each that
    // needs another: 0 to prepare, 1 to describe, 0 again to bind and fetch.
    request->argument = 0;
    run(req::Prepare);
    request->argument = 1;
    run(req::DescribeResult);
    request->argument = 0;
    run(req::BindColumns);
    int rows = 0;
    // Any result but zero ends the loop, an error as well as the end of the rows, so a failure
    // shows only as a low count; that is why the tests compare it.
    while (run(req::FetchNext) == 0)
        ++rows;
    shr_DbStatementReset(request);
    return rows;
}

class ServerBench : public testing::Test {
protected:
    void SetUp() override
    {
        shr_SetHostMode(host_mode::ApplicationServer);
        odbc = std::make_unique<DbSession>(Backend::PostgreSQL, folder.Path());
        ASSERT_EQ(odbc->Connect(), 0) << odbc->Message();
        ASSERT_EQ(server.Run(req::Connect), 0) << server.Request()->messageText;
        table = Format(L"kz_qvj_bench_%lu", GetCurrentProcessId());
        odbc->Exec(L"drop table if exists " + table);
        ASSERT_EQ(odbc->Exec(L"create table " + table
                             + L" (id integer primary key, name varchar(30), amount numeric(9,2), day date)"),
                  0)
            << odbc->Message();
        // The doubled percent sign comes out of Format as one. The largest amount, 100,000 times
        // 1.25, is 125,000, well inside numeric(9,2), and the days repeat after 300 rows.
        ASSERT_EQ(odbc->Exec(Format(L"insert into %s select g, 'name ' || g, g * 1.25, date '2024-01-01' + (g %% 300) "
                                    L"from generate_series(1, %d) g",
                                    table, kRows)),
                  0)
            << odbc->Message();
    }

    void TearDown() override
    {
        // gtest calls TearDown even when SetUp stopped early, so the session may not be there.
        if (odbc)
            odbc->Exec(L"drop table " + table);
    }

    ScratchFolder folder;
    std::unique_ptr<DbSession> odbc;
    ServerSession server;
    std::wstring table;
};

TEST_F(ServerBench, FetchingRowsBesideTheOdbcDriver)
{
    const std::wstring sql = L"select id, name, amount, day from " + table;
    int serverRows = 0, odbcRows = 0;
    const Ratio taken = MedianRatio(
        5, [&] { serverRows = Fetch(server.Request(), sql); }, [&] { odbcRows = Fetch(odbc->Request(), sql); });
    ASSERT_EQ(serverRows, kRows);
    ASSERT_EQ(odbcRows, kRows);
    printf("100,000 rows through the server driver in %.3f s, through the ODBC driver in %.3f s\n", taken.seconds,
           taken.floorSeconds);
    // The ratio is the server driver's time over the ODBC driver's; turned over, it is a speed.
    // Against 1.0 s for ODBC, the server driver may take about 1.11 s.
    ReportAtLeast("server driver: fetch speed against the ODBC driver", 1 / taken.ratio, 0.9, "times");
}

size_t WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// The driver keeps one row at a time: fetching ten times the rows leaves the request's heap as it was. The data source
// as ./kz writes it reads a thousand rows at a time, and the process does not grow; read whole, the ODBC driver holds
// the whole result before it hands out the first row, which is shown beside it.
TEST_F(ServerBench, MemoryWhileFetching)
{
    const auto fetch = [&](ServerSession& session, int rows) {
        return Fetch(session.Request(), Format(L"select id, name, amount, day from %s where id <= %d", table, rows));
    };
    ServerSession whole;
    shr_DbSetText(whole.Request(), &whole.Request()->serverName, L"DSN=KZ PostgreSQL;UseDeclareFetch=0");
    ASSERT_EQ(whole.Run(req::Connect), 0) << whole.Request()->messageText;
    // The server session goes first: the other one holds the whole result, and memory that this
    // leaves in the process could hide growth in the first.
    for (ServerSession* session : {&server, &whole}) {
        const std::string how = session == &server ? "the data source as written" : "the whole result at once";
        Heap* heap = session->Request()->heap;
        // A first fetch, so that what is allocated once is there before the blocks are counted.
        fetch(*session, 1000);
        const size_t blocks = shr_HeapBlockCount(heap);
        ASSERT_EQ(fetch(*session, 10000), 10000);
        const size_t afterTen = WorkingSet();
        ASSERT_EQ(fetch(*session, kRows), kRows);
        const size_t afterHundred = WorkingSet();
        // Windows can shrink a working set at any time; taking the larger of the two keeps the
        // growth from going below zero.
        const double grown = (double(std::max(afterHundred, afterTen)) - double(afterTen)) / 1024;
        printf("%s: working set %.0f KB after 10,000 rows, %.0f KB after 100,000; heap blocks %zu, then %zu\n",
               how.c_str(), double(afterTen) / 1024, double(afterHundred) / 1024, blocks, shr_HeapBlockCount(heap));
        ReportAtMost("server driver, " + how + ": heap blocks left by fetching 100,000 rows",
                     double(shr_HeapBlockCount(heap)) - double(blocks), 0, "");
        if (session == &server)
            ReportAtMost("server driver: working set grown by 100,000 rows over 10,000", grown, 1024, "KB");
        else
            printf("read whole, the working set grew by %.0f KB\n", grown);
    }
    whole.Run(req::Disconnect);
}

TEST_F(ServerBench, ListingTwoThousandTables)
{
    const std::wstring schema = table + L"_tables";
    std::wstring script = L"create schema " + schema + L";";
    for (int i = 0; i < 2000; ++i)
        script += Format(L"create table %s.t_%d (id integer primary key, name varchar(20));", schema, i);
    // The server driver lists over a connection of its own and sees the tables only once they are
    // committed.
    odbc->Request()->autoCommit = 1;
    ASSERT_EQ(shr_DbRunSqlText(odbc->Request(), script.c_str()), 0) << odbc->Message();

    int count = 0;
    const double seconds = MedianSeconds(5, [&] {
        ASSERT_EQ(server.Run(req::ListTables), 0) << server.Request()->messageText;
        auto* tables = reinterpret_cast<ItemList*>(server.Request()->result);
        count = shr_ListCount(tables);
        shr_DbTableListFree(server.Request()->heap, tables);
    });
    // At least, not exactly: the table from SetUp is in the database too.
    EXPECT_GE(count, 2000);
    ReportAtMost("server driver: list 2,000 tables (request 7)", seconds, 1, "s");
    odbc->Exec(L"drop schema " + schema + L" cascade");
}

} // namespace
} // namespace kz::test
