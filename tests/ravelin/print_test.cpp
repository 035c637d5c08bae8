/*
 * Prints a grouped employee list from a SQLite database through a real control and reads the
 * resulting PDF back as text. Syntax generated from a SELECT is extended with footer, summary and
 * group computes, turned into an object, shown in a control, retrieved and printed. The page texts
 * are then compared with the rows the control holds and with the departments the database lists.
 */
#include <gtest/gtest.h>

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/memory.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/database/db_session.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

using namespace db;

// Counts matches that may overlap, because the search goes on one character after the last hit:
// "aaa" holds "aa" twice.
size_t Occurrences(const std::string& text, const std::string& sought)
{
    size_t count = 0;
    for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1))
        ++count;
    return count;
}

// The employees in the tabular style, with a page line in the footer and a count in the summary, printed to the
// queue and read back: the header on every page, the rows in order over the pages, the summary after the last.
TEST(RavelinPrint, AnObjectPrintsItsBandsOnEveryPageAndItsRowsOverThePages)
{
    ScratchFolder folder;
    DbSession connection(Backend::SQLite, folder.Path());
    ASSERT_EQ(connection.Connect(), 0) << connection.Message();
    const UniqueHeap heap(shr_HeapCreate(L"print"));
    wchar_t style[1024] = L"";
    ASSERT_GT(rvp_GetStyleSpec(nullptr, static_cast<int>(RavelinStyle::Tabular), style, 1024), 0);
    wchar_t error[512] = L"";
    wchar_t* generated = rve_SyntaxFromSelect(
        heap.get(), connection.Request(), L"SELECT emp_id, last_name, dept_id FROM employee ORDER BY dept_id, emp_id",
        nullptr, 0, style, error, 512);
    ASSERT_TRUE(generated) << error;
    // The text is copied before rve_FreeSyntax gives the generated string back to its heap; the
    // edits below work on the copy.
    std::wstring source = generated;
    rve_FreeSyntax(heap.get(), generated);
    // The generated summary and footer have no height, so they are opened to 24 units, enough for
    // a compute at y=2 that is 18 high. The search text must match the generated lines exactly,
    // with the two bands next to each other.
    source = ReplaceAll(source, L"summary(height=0)\nfooter(height=0)\n", L"summary(height=24)\nfooter(height=24)\n");
    // The group breaks on dept_id, which works with the SELECT's order: sorted by dept_id first,
    // each department forms a single run and gets one header and one trailer.
    source += L"\ncompute(band=footer name=pages x=0 y=2 width=300 height=18 "
              L"expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n"
              L"compute(band=summary name=total x=0 y=2 width=300 height=18 "
              L"expression=\"'Employees counted ' + string(count(emp_id for all))\")\n"
              L"group(level=1 header.height=22 trailer.height=22 by=(\"dept_id\"))\n"
              L"compute(band=header.1 name=opens x=0 y=2 width=300 height=18 "
              L"expression=\"'Department ' + string(dept_id) + ' begins'\")\n"
              L"compute(band=trailer.1 name=closes x=0 y=2 width=300 height=18 "
              L"expression=\"'Department ' + string(dept_id) + ' ends'\")\n";
    RavelinObject* object = rve_ObjectCreate(source.c_str(), error, 512);
    ASSERT_TRUE(object) << error;
    const HWND parent =
        CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, ThisModule(), nullptr);
    const HWND grid =
        rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE, 0, 0, 580, 380, parent, 1, nullptr, object);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(rve_SetTransaction(grid, connection.Request()));
    const int rows = rve_Retrieve(grid, nullptr, 0);
    ASSERT_GT(rows, 40);
    std::wstring last(64, L'\0');
    // The call's result serves as the text length, and the clamp to 0 keeps a negative result from
    // becoming a huge size. Column 2 is last_name, looked for later on the last page.
    last.resize(std::max(rve_GetItemString(grid, rows, 2, last.data(), 64), 0));
    ASSERT_FALSE(last.empty());

    PrintedPages queue;
    const int pages = rve_Print(grid, L"Employees");
    ASSERT_GT(pages, 1) << "one page cannot show the rows flowing over";
    const std::wstring pdf = queue.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << PrintedPages::QueuedJobs();
    const std::vector<std::string> texts = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(static_cast<int>(texts.size()), pages);
    for (int page = 1; page <= pages; ++page) {
        const std::string& text = texts[page - 1];
        EXPECT_NE(text.find("Last Name"), std::string::npos) << "page " << page << ":\n" << text;
        // The total stands on page 1 too, so the page count must be known before the first page is
        // finished.
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos)
            << text;
    }
    EXPECT_NE(texts.back().find(ToUtf8(last)), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("Employees counted " + std::to_string(rows)), std::string::npos) << texts.back();
    EXPECT_EQ(Occurrences(texts.back(), "Employees counted"), 1u);
    // One hit on the last page and one in all pages together mean that no earlier page shows the
    // summary.
    EXPECT_EQ(Occurrences(Joined(texts), "Employees counted"), 1u);

    // Each department opens before its first row and closes after its last, the rows in between.
    const std::string all = Joined(texts);
    // The database gives one row per department in the order of the printed groups, so its size is
    // the number of headers and trailers to expect.
    std::vector<Row> departments = connection.Query(L"SELECT DISTINCT dept_id FROM employee ORDER BY dept_id");
    ASSERT_GT(departments.size(), 1u);
    EXPECT_EQ(Occurrences(all, " begins"), departments.size());
    EXPECT_EQ(Occurrences(all, " ends"), departments.size());
    size_t at = 0;
    for (const Row& department : departments) {
        const std::string id = ToUtf8(department[0]);
        // The word after the number ends the match, so department 1 is not found in "Department 10
        // begins".
        const size_t opens = all.find("Department " + id + " begins", at);
        const size_t closes = all.find("Department " + id + " ends", at);
        ASSERT_NE(opens, std::string::npos) << id;
        ASSERT_NE(closes, std::string::npos) << id;
        EXPECT_LT(opens, closes);
        // The next search starts at this trailer, so a department that opened before the previous
        // one closed would not be found.
        at = closes;
    }

    EXPECT_EQ(rve_Print(nullptr, L"none"), -1);
    DestroyWindow(parent);
}

} // namespace
} // namespace kz::test
