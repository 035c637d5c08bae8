// The graphical SQL painter in the running IDE, on a database of 5,000 tables: Select Tables lists them, a table of
// 200 columns opens as its window, and the preview of 10,000 rows shows its first page.

#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/tables/resources.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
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
    WaitFor(L"the design", [&] { return !sheet.AllOfClass(L"kzrv170").empty(); });

    Control dialog;
    const double listed = SecondsUntil([&] { ide.Command(2122); },
                                       [&] {
                                           for (const Control& window : TopLevelWindows()) {
                                               if (window.IsDialog() && window.Text() == L"Select Tables"
                                                   && window.Item(PDV_TABLES_LIST).Send(LB_GETCOUNT) >= kTables) {
                                                   dialog = window;
                                                   return true;
                                               }
                                           }
                                           return false;
                                       });
    ReportAtMost("Select Tables lists 5,000 tables", listed, 2.0, "s");

    dialog.Item(PDV_TABLES_LIST).Select(L"wide");
    // The click is posted without the harness's wait for the IDE to settle: that wait asks again after a quarter of a
    // second when the dialog's own loop swallows its question, and the time would be the harness's.
    const HWND open = dialog.Item(IDOK);
    const double opened = SecondsUntil([&] { PostMessageW(open, BM_CLICK, 0, 0); },
                                       [&] {
                                           for (const Control& window : sheet.AllOfClass(L"kzrv170")) {
                                               if (window.Text() == L"wide" && IsWindowVisible(window))
                                                   return true;
                                           }
                                           return false;
                                       });
    ReportAtMost("a table of 200 columns opens as its window", opened, 0.2, "s");

    // The table's menu opens on its header band.
    for (const Control& window : sheet.AllOfClass(L"kzrv170")) {
        if (window.Text() == L"wide") {
            RECT frame{};
            GetWindowRect(window, &frame);
            RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
        }
    }
    Press(L'C');
    WaitFor(L"the wide table to close", [&] {
        return std::ranges::count_if(sheet.AllOfClass(L"kzrv170"),
                                     [](const Control& window) { return window.Text() == L"wide"; })
               == 0;
    });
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

namespace kz::test {
namespace {

constexpr int kInsertColumns = 300;
constexpr int kValueRows = 4;
constexpr int kFirstValueEdit = 4271;

std::wstring ValueOf(int column)
{
    return L"v" + std::to_wstring(column);
}

// An INSERT into a table of 300 columns: the values dialog opens with a row per column, a value typed into each row
// while scrolling down is still there when the rows are scrolled through again.
TEST(SqlDesignBench, AnInsertOfThreeHundredColumns)
{
    SampleWorkspace* workspace = nullptr;
    const HostedIde& ide = HostedIde::Shared([&](HostedIde& prepared) {
        workspace = new SampleWorkspace(prepared.Folder());
        return workspace->Arguments();
    });
    static DbSession session(Backend::SQLite, ide.Folder().Path());
    ASSERT_EQ(session.Connect(), 0);
    std::wstring wide = L"create table wide300 (c0 integer primary key";
    for (int c = 1; c < kInsertColumns; ++c)
        wide += L", c" + std::to_wstring(c) + L" integer";
    session.Exec(L"drop table if exists wide300");
    ASSERT_EQ(session.Exec(wide + L")"), 0);
    ide.Run([](tagThis*) { KZ_GetKzThis()->transaction = session.Request(); });
    ide.Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, 1005, 0, nullptr, context, nullptr, 0);
    });
    // A new INSERT opens in its design and asks for its table at once.
    const Control sheet = ide.Sheet(L"Insert");
    const Control tables = WaitForDialog(L"Select Table");
    tables.Item(PDV_TABLES_LIST).Select(L"wide300");
    Control values;
    const double opened = SecondsUntil([&] { tables.Push(L"Open"); },
                                       [&] {
                                           for (const Control& window : TopLevelWindows()) {
                                               if (window.IsDialog() && window.Text() == L"Insert Column Values") {
                                                   values = window;
                                                   return true;
                                               }
                                           }
                                           return false;
                                       });
    ReportAtMost("the values of a 300-column INSERT open", opened, 1.0, "s");

    // The top row takes a value, then the rows move up by one; at the end the last rows show the last columns.
    const int last = kInsertColumns + 1 - kValueRows; // the top row's last position: a spare row follows the columns
    for (int column = 0; column < last; ++column) {
        values.Item(kFirstValueEdit).SetText(ValueOf(column));
        values.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    for (int row = 0; last + row < kInsertColumns; ++row)
        values.Item(kFirstValueEdit + 4 * row).SetText(ValueOf(last + row));
    // One pass down the rows, timed; a second one reads what they show.
    values.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    const auto begin = std::chrono::steady_clock::now();
    for (int column = 0; column < last; ++column)
        values.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    const double scrolled = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    values.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    const Control top = values.Item(kFirstValueEdit);
    int kept = 0;
    for (int column = 0; column < last; ++column) {
        kept += top.Text() == ValueOf(column);
        values.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    for (int row = 0; last + row < kInsertColumns; ++row)
        kept += values.Item(kFirstValueEdit + 4 * row).Text() == ValueOf(last + row);
    EXPECT_EQ(kept, kInsertColumns) << "values lost while scrolling";
    // A step of the scroll bar redraws the four rows; it should keep up with a held arrow key.
    ReportAtMost("one row scrolled in the values of a 300-column INSERT", scrolled * 1000 / last, 16.0, "ms");
    values.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

} // namespace
} // namespace kz::test
