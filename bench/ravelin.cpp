// The Ravelin control on the sample database: retrieving many rows beside the data layer's own fetch, scrolling
// through them, the memory they take and an update of many changed rows.

#include "kz/ravelin/control.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"

#include <psapi.h>

namespace kz::test {
namespace {

using namespace db;

constexpr int kRows = 100000;

constexpr wchar_t kObject[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id dbname="%s.id" key=yes)
      column=(type=char(30) name=name dbname="%s.name" update=yes)
      column=(type=decimal(2) name=amount dbname="%s.amount" update=yes)
      column=(type=date name=day dbname="%s.day" update=yes)
      column=(type=char(10) name=code dbname="%s.code" update=yes)
      column=(type=long name=qty dbname="%s.qty" update=yes)
      select="SELECT id, name, amount, day, code, qty FROM %s WHERE id <= :last ORDER BY id"
      arguments=(("last", number)) updatetable=%s updatewhere=0)
column(band=detail id=1 name=id x=0 width=60)
column(band=detail id=2 name=name x=60 width=160)
column(band=detail id=3 name=amount x=220 width=90 format="#,##0.00")
column(band=detail id=4 name=day x=310 width=90 format="dd/mm/yyyy")
column(band=detail id=5 name=code x=400 width=70)
column(band=detail id=6 name=qty x=470 width=60))src";

size_t WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

class RavelinBench : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(session.Connect(), 0) << session.Message();
        session.Request()->autoCommit = 1;
        session.Exec(L"drop table if exists " + table);
        ASSERT_EQ(session.Exec(L"create table " + table
                               + L" (id integer primary key, name varchar(30), amount numeric(9,2), day date, "
                                 L"code varchar(10), qty integer)"),
                  0)
            << session.Message();
        ASSERT_EQ(session.Exec(Format(L"with recursive n(g) as (select 1 union all select g + 1 from n where g < %d) "
                                      L"insert into %s select g, 'name ' || g, g * 1.25, "
                                      L"date('2024-01-01', '+' || (g %% 300) || ' days'), 'C' || (g %% 97), g %% 13 "
                                      L"from n",
                                      kRows, table)),
                  0)
            << session.Message();
        parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 620, 460, nullptr, nullptr,
                                 ThisModule(), nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(parent);
        session.Exec(L"drop table " + table);
    }

    HWND NewGrid()
    {
        const std::wstring source = ReplaceAll(kObject, L"%s", table);
        wchar_t error[256] = L"";
        RavelinObject* object = rve_ObjectCreate(source.c_str(), error, 256);
        EXPECT_TRUE(object) << error;
        const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 600, 440,
                                            parent, 1, nullptr, object);
        rve_SetTransaction(grid, session.Request());
        return grid;
    }

    int Retrieve(HWND grid, int rows)
    {
        const std::wstring last = std::to_wstring(rows);
        const wchar_t* arguments[] = {last.c_str()};
        const int retrieved = rve_Retrieve(grid, arguments, 1);
        UpdateWindow(grid);
        return retrieved;
    }

    // The same rows through the layer alone, each value read as the control's columns read it.
    int FetchThroughLayer()
    {
        tagDBRequest* request = session.Request();
        shr_DbSetText(
            request, &request->statementText,
            Format(L"SELECT id, name, amount, day, code, qty FROM %s WHERE id <= %d ORDER BY id", table, kRows)
                .c_str());
        request->argument = 0;
        session.Run(req::Prepare);
        request->argument = 1;
        session.Run(req::DescribeResult);
        request->argument = 0;
        session.Run(req::BindColumns);
        int rows = 0;
        while (session.Run(req::FetchNext) == 0) {
            const Row row = FetchedRow(request);
            rows += row.size() == 6;
        }
        shr_DbStatementReset(request);
        return rows;
    }

    ScratchFolder folder;
    DbSession session{Backend::SQLite, folder.Path()};
    std::wstring table = Format(L"kz_rv_bench_%lu", GetCurrentProcessId());
    HWND parent = nullptr;
};

TEST_F(RavelinBench, RetrievingAHundredThousandRowsBesideTheLayersFetch)
{
    const HWND grid = NewGrid();
    int shown = 0;
    int fetched = 0;
    const Ratio taken = MedianRatio(
        5, [&] { shown = Retrieve(grid, kRows); }, [&] { fetched = FetchThroughLayer(); });
    ASSERT_EQ(shown, kRows);
    ASSERT_EQ(fetched, kRows);
    printf("100,000 rows of six columns: into the grid and shown in %.3f s, the layer's fetch %.3f s\n", taken.seconds,
           taken.floorSeconds);
    ReportAtMost("retrieve and show the first page, against the layer's fetch", taken.ratio, 1.1, "times");
}

TEST_F(RavelinBench, ScrollingToTheLastRowAndBackPaintsEachPageQuickly)
{
    const HWND grid = NewGrid();
    ASSERT_EQ(Retrieve(grid, kRows), kRows);
    const double seconds = MedianSeconds(21, [&] {
        SendMessageW(grid, WM_VSCROLL, SB_BOTTOM, 0);
        UpdateWindow(grid);
        SendMessageW(grid, WM_VSCROLL, SB_TOP, 0);
        UpdateWindow(grid);
    });
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), kRows);
    ReportAtMost("paint a page after scrolling to the last row or the first", seconds / 2 * 1000, 50, "ms");
}

TEST_F(RavelinBench, MemoryGrowsWithTheRowsAndNoFaster)
{
    const HWND grid = NewGrid();
    Retrieve(grid, 1000);
    const size_t start = WorkingSet();
    Retrieve(grid, 10000);
    const double tenThousand = static_cast<double>(std::max(WorkingSet(), start) - start) + 65536;
    Retrieve(grid, kRows);
    const double hundredThousand = static_cast<double>(std::max(WorkingSet(), start) - start) + 65536;
    printf("working set +%.0f KB for 10,000 rows, +%.0f KB for 100,000 (%.0f bytes a row)\n", tenThousand / 1024,
           hundredThousand / 1024, hundredThousand / kRows);
    ReportAtMost("memory for 100,000 rows, against for 10,000", hundredThousand / tenThousand, 10.5, "times");
}

TEST_F(RavelinBench, UpdatingAThousandChangedRowsInOneTransaction)
{
    const HWND grid = NewGrid();
    int round = 0;
    const double seconds = MedianSeconds(
        3, [&] { EXPECT_EQ(rve_Update(grid), 1); },
        [&] {
            ASSERT_EQ(Retrieve(grid, 1000), 1000);
            ++round;
            for (int row = 1; row <= 1000; ++row)
                rve_SetItem(grid, row, 6, std::to_wstring(row + round).c_str());
        });
    const std::vector<Row> changed =
        session.Query(Format(L"SELECT count(*) FROM %s WHERE id <= 1000 AND qty = id + %d", table, round));
    EXPECT_EQ(changed.empty() ? L"" : changed[0][0], L"1000");
    ReportAtMost("update 1,000 changed rows", seconds, 2, "s");
}

} // namespace
} // namespace kz::test
