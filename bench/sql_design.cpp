// The graphical SQL painter in the running IDE, on a database of 5,000 tables: Select Tables lists them, a table of
// 200 columns opens as its window, and the preview of 10,000 rows shows its first page.

#include "kz/shell/entry.h"
#include "tests/database/db_session.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/ide.h"
#include "tests/harness/sample_workspace.h"

#include <chrono>

namespace kz::test {
namespace {

constexpr int kTables = 5000;
constexpr int kWideColumns = 200;
constexpr int kRows = 10000;

double SecondsUntil(const std::function<void()>& start, const std::function<bool()>& done)
{
    const auto begin = std::chrono::steady_clock::now();
    start();
    WaitFor(L"the painter to answer", done);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

TEST(SqlDesignBench, ManyTablesAWideTableAndALongPreview)
{
    SampleWorkspace* workspace = nullptr;
    const HostedIde& ide = HostedIde::Shared([&](HostedIde& prepared) {
        workspace = new SampleWorkspace(prepared.Folder());
        return workspace->Arguments();
    });
    static DbSession session(Backend::SQLite, ide.Folder().Path());
    ASSERT_EQ(session.Connect(), 0);
    session.Exec(L"begin");
    for (int t = 0; t < kTables; ++t)
        session.Exec(L"create table t" + std::to_wstring(t) + L" (id integer primary key, name varchar(20))");
    std::wstring wide = L"create table wide (c0 integer primary key";
    for (int c = 1; c < kWideColumns; ++c)
        wide += L", c" + std::to_wstring(c) + L" integer";
    session.Exec(wide + L")");
    session.Exec(L"create table numbers (n integer primary key, label varchar(20))");
    session.Exec(L"commit");
    session.Exec(L"with recursive s(n) as (select 1 union all select n + 1 from s where n < " + std::to_wstring(kRows)
                 + L") insert into numbers select n, 'row ' || n from s");
    ide.Run([](tagThis*) { KZ_GetKzThis()->transaction = session.Request(); });

    workspace->Write(L"q_bench.srq", L"select numbers.n, numbers.label from numbers");
    const std::wstring url = L"Query://" + workspace->LibraryPath() + L"?entry=q_bench&action=open";
    ide.Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    const Control sheet = ide.Sheet(L"q_bench");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    ide.Command(4026);
    WaitFor(L"the design", [&] { return !sheet.AllOfClass(L"kzsqltb40").empty(); });

    Control dialog;
    const double listed = SecondsUntil([&] { ide.Command(2122); },
                                       [&] {
                                           for (const Control& window : TopLevelWindows()) {
                                               if (window.IsDialog() && window.Text() == L"Select Tables"
                                                   && window.Item(4200).Send(LB_GETCOUNT) >= kTables) {
                                                   dialog = window;
                                                   return true;
                                               }
                                           }
                                           return false;
                                       });
    ReportAtMost("Select Tables lists 5,000 tables", listed, 2.0, "s");

    dialog.Item(4200).Select(L"wide");
    const double opened = SecondsUntil([&] { dialog.Push(L"Open"); },
                                       [&] {
                                           for (const Control& window : sheet.AllOfClass(L"kzsqltb40")) {
                                               if (window.Text() == L"wide" && IsWindowVisible(window))
                                                   return true;
                                           }
                                           return false;
                                       });
    ReportAtMost("a table of 200 columns opens as its window", opened, 0.2, "s");

    for (const Control& window : sheet.AllOfClass(L"kzsqltb40")) {
        if (window.Text() == L"wide")
            window.Post(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    }
    Press(L'C');
    WaitFor(L"the wide table to close", [&] { return sheet.AllOfClass(L"kzsqltb40").size() == 1; });
    const double previewed = SecondsUntil([&] { ide.Command(1746); },
                                          [&] {
                                              for (const Control& window : TopLevelWindows()) {
                                                  if (window.Text().starts_with(L"SQL Preview"))
                                                      return true;
                                              }
                                              return false;
                                          });
    ReportAtMost("the preview of 10,000 rows shows its first page", previewed, 1.0, "s");
}

} // namespace
} // namespace kz::test
