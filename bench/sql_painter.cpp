// A large statement through the query model: 20 tables of 25 columns, every column selected, 200 conditions, read
// from KZSELECT and written as KZSELECT and as SQL.

#include "sqlpainter/painter/context.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "tests/harness/benchmark.h"
#include "tests/sqlpainter/connected_fixture.h"

namespace kz::test {
namespace {

// The sizes multiply: 20 tables of 25 columns put 500 entries in the selection, which the count at
// the end of the test checks.
constexpr int kTables = 20;
constexpr int kColumns = 25;
constexpr int kConditions = 200;

using SqlPainterBench = ConnectedFixture;

std::wstring TableName(int t)
{
    return L"wide" + std::to_wstring(t);
}

TEST_P(SqlPainterBench, LargeStatementThroughReaderModelAndWriters)
{
    for (int t = 0; t < kTables; ++t) {
        std::wstring create = L"create table " + TableName(t) + L" (";
        for (int c = 0; c < kColumns; ++c)
            create += (c ? L", c" : L"c") + std::to_wstring(c) + L" integer";
        // A table left by an earlier run would make the create below fail, and the assertion would
        // end the test.
        m_session.Exec(L"drop table if exists " + TableName(t));
        ASSERT_EQ(m_session.Exec(create + L")"), 0);
    }
    std::wstring kz = L"KZSELECT( VERSION(400) ";
    for (int t = 0; t < kTables; ++t)
        kz += L"TABLE(NAME=\"" + TableName(t) + L"\" ) ";
    for (int t = 0; t < kTables; ++t) {
        for (int c = 0; c < kColumns; ++c)
            kz += L"COLUMN(NAME=\"" + TableName(t) + L".c" + std::to_wstring(c) + L"\") ";
    }
    // Starts at 1 because each join names the table before it: 20 tables give 19 joins, the first
    // from wide0.c0 to wide1.c0, so that all the tables hang in one chain.
    for (int t = 1; t < kTables; ++t)
        kz += L"JOIN (LEFT=\"" + TableName(t - 1) + L".c0\" OP =\"=\" RIGHT=\"" + TableName(t) + L".c0\" ) ";
    // Table and column wrap at 20 and 25, so the pair repeats after 100 conditions: 0 and 100 both
    // test wide0.c0, against 0 and 100. Every name therefore exists in the tables created above.
    for (int w = 0; w < kConditions; ++w)
        kz += L"WHERE( EXP1 =\"" + TableName(w % kTables) + L".c" + std::to_wstring(w % kColumns)
              + L"\" OP =\">\" EXP2 =\"" + std::to_wstring(w) + L"\" LOGIC =\"and\" ) ";
    kz += L") ";

    tagPDVContext& painter = Painter();
    // Both writers return text that the caller must free on the test's heap, so the measured time
    // includes these frees.
    const auto once = [&] {
        ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &painter, 0), 0);
        shr_MemFree(m_heap, PDV_WriteKZSelect(&painter, 1));
        shr_MemFree(m_heap, PDV_BuildSQLText(sql_mode::Lines, &painter));
    };
    // The first reading describes the tables from the database's catalog.
    const double cold = MedianSeconds(1, once);
    const double seconds = MedianSeconds(
        5,
        [&] {
            ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &painter, 0), 0);
            shr_MemFree(m_heap, PDV_WriteKZSelect(&painter, 1));
            shr_MemFree(m_heap, PDV_BuildSQLText(sql_mode::Lines, &painter));
        },
        [&] {
            // Runs untimed before each of the five readings, so that each one starts from an empty
            // model instead of the one left by the reading before.
            PDV_FreeQueryModel(painter.statement, &painter);
            if (painter.statement)
                *painter.statement = {};
        });
    // The model of the last timed run is still there, since freeing comes before a run and not
    // after it. A reader that dropped or doubled an entry would show up here.
    EXPECT_EQ(PDV_ListCount(painter.statement->selection), kTables * kColumns);
    EXPECT_EQ(PDV_ListCount(painter.statement->where), kConditions);
    const std::string backend = BackendName(GetParam());
    ReportAtMost("20 tables, 500 columns, 200 conditions: KZSELECT read, KZSELECT and SQL written, first time ("
                     + backend + ")",
                 cold, 1.0, "s");
    ReportAtMost("the same again, the tables described (" + backend + ")", seconds, 1.0, "s");
}

INSTANTIATE_TEST_SUITE_P(Backends, SqlPainterBench, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendLabel);

} // namespace
} // namespace kz::test
