/*
 * Prints controls filled from a sample database and checks the resulting PDF: its texts, pictures,
 * page sizes and word positions. The Printed fixture turns a SELECT into object source, lets the
 * test alter that source, then creates the control and retrieves its rows. Its Print method sends
 * the control to a PrintedPages queue and returns the text of each page. Expected values come from
 * the control's own items or from SQL run on the same connection, so the tests do not repeat the
 * sample data. A failed setup step leaves grid null or rows at -1, which tests assert on before
 * printing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/memory.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/db_session.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

using namespace db;

// A control over rows of the sample database, its object generated from a SELECT in a style and then changed.
class Printed {
public:
    // Each step needs the one before it, so a failure is recorded and the constructor returns
    // early with grid still null. The callback gets the generated source and returns the one the
    // object is made from.
    Printed(RavelinStyle style, const wchar_t* select, const std::function<std::wstring(std::wstring)>& change)
        : m_connection(Backend::SQLite, m_folder.Path()), m_heap(shr_HeapCreate(L"print"))
    {
        if (m_connection.Connect() != 0) {
            ADD_FAILURE() << m_connection.Message();
            return;
        }
        wchar_t spec[1024] = L"";
        // The style specification steers the generated source, so it has to be fetched before
        // rve_SyntaxFromSelect runs.
        if (rvp_GetStyleSpec(nullptr, static_cast<int>(style), spec, 1024) <= 0) {
            ADD_FAILURE() << "no style specification";
            return;
        }
        wchar_t error[512] = L"";
        wchar_t* generated =
            rve_SyntaxFromSelect(m_heap.get(), m_connection.Request(), select, nullptr, 0, spec, error, 512);
        if (!generated) {
            ADD_FAILURE() << ToUtf8(error);
            return;
        }
        // The callback works on a string copy, so the generated text can go back to its heap at
        // once.
        const std::wstring source = change(generated);
        rve_FreeSyntax(m_heap.get(), generated);
        RavelinObject* object = rve_ObjectCreate(source.c_str(), error, 512);
        if (!object) {
            ADD_FAILURE() << ToUtf8(error) << "\n" << ToUtf8(source);
            return;
        }
        m_parent =
            CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, ThisModule(), nullptr);
        // The control has the visible style but its popup parent is never shown, so nothing
        // appears on the screen.
        grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE, 0, 0, 580, 380, m_parent, 1, nullptr,
                                 object);
        // The transaction has to be set before the retrieve. If it fails, rows keeps its -1.
        if (grid && rve_SetTransaction(grid, m_connection.Request()))
            rows = rve_Retrieve(grid, nullptr, 0);
    }
    // This body runs before the members are destroyed, so the control is gone before the
    // connection and the heap it was built with.
    ~Printed()
    {
        // Null when the constructor returned before creating the window.
        if (m_parent)
            DestroyWindow(m_parent);
    }

    // Rows and columns count from 1: the last row is Item(rows, column).
    std::wstring Item(int row, int column) const
    {
        std::wstring text(128, L'\0');
        // The call returns the length of the text, to which the buffer shrinks. A negative result
        // is raised to 0 and so gives an empty string.
        text.resize(std::max(rve_GetItemString(grid, row, column, text.data(), 128), 0));
        return text;
    }
    // Prints, and reads the pages back; none when nothing was printed.
    std::vector<std::string> Print(const wchar_t* documentName, std::wstring* file = nullptr) const
    {
        // Created before printing starts, so that the job arrives while the queue is being
        // watched.
        PrintedPages queue;
        const int pages = rve_Print(grid, documentName);
        if (pages <= 0) {
            ADD_FAILURE() << "no pages printed: " << pages;
            return {};
        }
        const std::wstring pdf = queue.WaitForJob();
        if (pdf.empty()) {
            ADD_FAILURE() << PrintedPages::QueuedJobs();
            return {};
        }
        std::vector<std::string> texts = PrintedPages::PageTexts(pdf);
        // The count rve_Print reports has to match the pages found in the PDF.
        EXPECT_EQ(static_cast<int>(texts.size()), pages);
        if (file)
            *file = pdf;
        return texts;
    }
    // What was wrong; empty when it was taken.
    std::wstring Modify(const std::wstring& statements) const
    {
        // The answer is an error text owned by the caller, so it is copied and then freed.
        wchar_t* error = rve_Modify(grid, statements.c_str());
        const std::wstring text = OrEmpty(error);
        rve_FreeString(error);
        return text;
    }
    std::vector<Row> Query(const wchar_t* sql) { return m_connection.Query(sql); }

    HWND grid = nullptr;
    int rows = -1;

private:
    // Declared before the connection because the connection is constructed with its path. Members
    // are destroyed in reverse, so the connection closes before the folder goes.
    ScratchFolder m_folder;
    DbSession m_connection;
    UniqueHeap m_heap;
    HWND m_parent = nullptr;
};

// Needs a footer at least 20 pixels high, its offset of 2 plus its height of 18. The tests that
// use it set the footer to 24.
constexpr wchar_t kPageLine[] = L"compute(band=footer name=pages x=0 y=2 width=300 height=18 "
                                L"expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
// Likewise needs room in the summary band. The count runs over all rows, so it should equal the
// number retrieved.
constexpr wchar_t kCountLine[] = L"compute(band=summary name=total x=0 y=2 width=300 height=18 "
                                 L"expression=\"'Employees counted ' + string(count(emp_id for all))\")\n";
// Groups on changes of dept_id, which is why the SELECTs used with it order by dept_id first.
constexpr wchar_t kDepartments[] = L"group(level=1 header.height=22 trailer.height=22 by=(\"dept_id\"))\n";

// Each page shows the texts and its own "Page n of N".
void ExpectOnEveryPage(const std::vector<std::string>& texts, std::initializer_list<std::string> shown)
{
    // With three pages, the second must contain "Page 2 of 3", so both the running number and the
    // total are checked.
    const std::string count = std::to_string(texts.size());
    for (size_t page = 1; page <= texts.size(); ++page) {
        const std::string& text = texts[page - 1];
        for (const std::string& each : shown)
            EXPECT_NE(text.find(each), std::string::npos) << each << " on page " << page << ":\n" << text;
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + count), std::string::npos) << text;
    }
}

size_t Occurrences(const std::string& text, const std::string& sought)
{
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1))
        ++count;
    return count;
}

// The employees in the tabular style, with a page line in the footer and a count in the summary, printed to the
// queue and read back: the header on every page, the rows in order over the pages, the summary after the last.
TEST(RavelinPrint, AnObjectPrintsItsBandsOnEveryPageAndItsRowsOverThePages)
{
    Printed printed(RavelinStyle::Tabular, L"SELECT emp_id, last_name, dept_id FROM employee ORDER BY dept_id, emp_id",
                    [](std::wstring source) {
                        // The generated summary and footer have no height, so whatever is placed
                        // in them would have no room.
                        source = ReplaceAll(source, L"summary(height=0)\nfooter(height=0)\n",
                                            L"summary(height=24)\nfooter(height=24)\n");
                        return source + kPageLine + kCountLine + kDepartments
                               + L"compute(band=header.1 name=opens x=0 y=2 width=300 height=18 "
                                 L"expression=\"'Department ' + string(dept_id) + ' begins'\")\n"
                                 L"compute(band=trailer.1 name=closes x=0 y=2 width=300 height=18 "
                                 L"expression=\"'Department ' + string(dept_id) + ' ends'\")\n";
                    });
    const HWND grid = printed.grid;
    ASSERT_TRUE(grid);
    const int rows = printed.rows;
    // Enough rows to need a second page, which the test depends on.
    ASSERT_GT(rows, 40);
    const std::wstring last = printed.Item(rows, 2);
    ASSERT_FALSE(last.empty());

    const std::vector<std::string> texts = printed.Print(L"Employees");
    ASSERT_GT(texts.size(), 1u) << "one page cannot show the rows flowing over";
    ExpectOnEveryPage(texts, {"Last Name"});
    EXPECT_NE(texts.back().find(ToUtf8(last)), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("Employees counted " + std::to_string(rows)), std::string::npos) << texts.back();
    EXPECT_EQ(Occurrences(texts.back(), "Employees counted"), 1u);
    // Once on the last page and once over all the pages together means that no earlier page shows
    // the summary.
    EXPECT_EQ(Occurrences(Joined(texts), "Employees counted"), 1u);

    // Each department opens before its first row and closes after its last, the rows in between.
    const std::string all = Joined(texts);
    std::vector<Row> departments = printed.Query(L"SELECT DISTINCT dept_id FROM employee ORDER BY dept_id");
    ASSERT_GT(departments.size(), 1u);
    // Equal counts show that a department running on to another page does not repeat its header or
    // trailer.
    EXPECT_EQ(Occurrences(all, " begins"), departments.size());
    EXPECT_EQ(Occurrences(all, " ends"), departments.size());
    size_t at = 0;
    for (const Row& department : departments) {
        const std::string id = ToUtf8(department[0]);
        const size_t opens = all.find("Department " + id + " begins", at);
        const size_t closes = all.find("Department " + id + " ends", at);
        ASSERT_NE(opens, std::string::npos) << id;
        ASSERT_NE(closes, std::string::npos) << id;
        EXPECT_LT(opens, closes);
        // The next department is searched for from this trailer onwards, so one printed out of
        // order is not found.
        at = closes;
    }

    // A null control is answered with -1, not with a page count.
    EXPECT_EQ(rve_Print(nullptr, L"none"), -1);
}

// A grid with a title and a picture above its headings, grouped by department: the title, the picture and the
// headings on every page, each department's header before its rows and its trailer, with the department's count and
// sum, after them.
TEST(RavelinPrint, AGridPrintsItsTitleAndEachGroupWithTheGroupsAggregates)
{
    // Declared before the control, so the picture file still exists whenever the control reads it.
    const ScratchFolder folder;
    const std::wstring picture = folder.Write(L"logo.bmp", SquarePicture(8, RGB(40, 90, 160)));
    Printed printed(RavelinStyle::Grid, L"SELECT emp_id, last_name, dept_id FROM employee ORDER BY dept_id, emp_id",
                    [&](std::wstring source) {
                        // The callback captures the picture's path, which is known only at run
                        // time, and puts it into the bitmap's filename.
                        return source + kPageLine + kDepartments
                               + L"bitmap(band=header name=logo x=320 y=2 width=32 height=18 filename=\"" + picture
                               + L"\")\n"
                               + L"compute(band=header.1 name=opens x=2 y=2 width=300 height=18 "
                                 L"expression=\"'Department ' + string(dept_id)\")\n"
                                 L"compute(band=trailer.1 name=closes x=2 y=2 width=400 height=18 "
                                 L"expression=\"string(dept_id) + ': ' + string(count(emp_id for group 1)) + "
                                 L"' staff, ids ' + string(sum(emp_id for group 1))\")\n"
                                 L"text(band=header name=title text=\"Staff by department\" x=2 y=2 width=300 "
                                 L"height=18)\n";
                    });
    ASSERT_TRUE(printed.grid);
    ASSERT_GT(printed.rows, 40);
    // The title and the picture end at 20 pixels, so the headings move down to 24 and the header
    // grows to 44 to hold them. The footer gets room for the page line.
    ASSERT_EQ(printed.Modify(L"ravelin.header.height=44 emp_id_t.y=24 last_name_t.y=24 dept_id_t.y=24 "
                             L"ravelin.footer.height=24"),
              L"");

    std::wstring pdf;
    const std::vector<std::string> texts = printed.Print(L"Departments", &pdf);
    ASSERT_GT(texts.size(), 1u);
    ExpectOnEveryPage(texts, {"Staff by department", "Last Name"});
    // One entry per page, each 1: the picture is neither missing nor drawn twice on any page.
    EXPECT_EQ(PrintedPages::PicturesOnPages(pdf), std::vector<int>(texts.size(), 1));
    const std::string all = Joined(texts);
    const std::string lastName = ToUtf8(printed.Item(printed.rows, 2));
    EXPECT_NE(texts.back().find(lastName), std::string::npos) << texts.back();
    // The database works out the same count and sum, which gives the trailers an independent
    // check.
    const std::vector<Row> departments = printed.Query(
        L"SELECT dept_id, count(*), sum(emp_id), max(emp_id) FROM employee GROUP BY dept_id ORDER BY dept_id");
    ASSERT_GT(departments.size(), 1u);
    // The capital letter keeps the title, "Staff by department", out of this count.
    EXPECT_EQ(Occurrences(all, "Department "), departments.size());
    size_t at = 0;
    for (const Row& department : departments) {
        const std::string id = ToUtf8(department[0]);
        const size_t opens = all.find("Department " + id, at);
        // For a department 5 with employees 1, 2 and 4 the trailer reads "5: 3 staff, ids 7".
        const size_t closes = all.find(id + ": " + ToUtf8(department[1]) + " staff, ids " + ToUtf8(department[2]), at);
        ASSERT_NE(opens, std::string::npos) << id;
        ASSERT_NE(closes, std::string::npos) << id << "\n" << all;
        EXPECT_LT(opens, closes);
        at = closes;
    }
}

// Columns wider than the page print on pages side by side, each column whole on one of them, with the object's own
// print settings: its document name, landscape paper of the letter size and a left margin of an inch and a
// half.
TEST(RavelinPrint, WideColumnsPrintOnPagesSideBySideWithTheObjectsPrintSettings)
{
    Printed printed(RavelinStyle::Grid,
                    L"SELECT emp_id, first_name, last_name, hire_date, salary, email FROM employee ORDER BY emp_id",
                    [](std::wstring source) {
                        // The left margin is in thousandths of an inch, so 1500 is the inch and a
                        // half measured below.
                        return ReplaceAll(source, L"ravelin(style=grid",
                                          L"ravelin(style=grid print.documentname=\"Staff sheet\" "
                                          L"print.orientation=1 print.paper.size=1 print.margin.left=1500");
                    });
    ASSERT_TRUE(printed.grid);
    ASSERT_GT(printed.rows, 40);
    const wchar_t* names[] = {L"emp_id", L"first_name", L"last_name", L"hire_date", L"salary", L"email"};
    std::wstring widen;
    // Collects one assignment per column, such as "emp_id.width=300 ", for a single Modify call.
    for (const wchar_t* name : names)
        widen += std::wstring(name) + L".width=300 ";
    ASSERT_EQ(printed.Modify(widen), L"");

    std::wstring pdf;
    // Without a name in the call, the object's own document name is used. Its blank shows as an
    // underscore in the file name checked next.
    const std::vector<std::string> texts = printed.Print(nullptr, &pdf);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(pdf.find(L"Staff_sheet"), std::wstring::npos) << ToUtf8(pdf);
    const std::vector<PageLayout> layouts = PrintedPages::PageLayouts(pdf);
    ASSERT_EQ(layouts.size(), texts.size());
    const int pages = static_cast<int>(texts.size());

    // The paper's width, less the margins of an inch and a half and half an inch, takes so many of the columns of
    // 300 pixels, 96 to the inch.
    ASSERT_GT(layouts[0].width, layouts[0].height) << "the paper is not landscape";
    // PDF positions are in points, 72 to the inch, so the long side of a letter sheet is 792.
    EXPECT_NEAR(layouts[0].width, 11 * 72, 1) << "the paper is not of the letter size";
    // 11 inches less 2 leave 9, which is 864 pixels. Divided by 300 that is 2.88, cut to 2 whole
    // columns on a page.
    const int perPage = static_cast<int>((layouts[0].width / 72 - 2) * 96 / 300);
    ASSERT_GE(perPage, 1);
    // If all six columns fitted on one page, nothing would be printed side by side. The check
    // before it also keeps the next division from being by zero.
    ASSERT_LT(perPage, 6);
    // Rounded up: two columns on a page give (6 + 1) / 2 = 3 pages across.
    const int across = (6 + perPage - 1) / perPage;
    // Every block of rows takes the full set of pages across, so the total is a multiple of it.
    ASSERT_EQ(pages % across, 0) << pages;
    const char* headings[] = {"Emp Id", "First Name", "Last Name", "Hire Date", "Salary", "Email"};
    for (int page = 0; page < pages; ++page) {
        EXPECT_GT(layouts[page].width, layouts[page].height) << "page " << page + 1 << " is not landscape";
        for (int column = 0; column < 6; ++column) {
            // Pages go across before they go down. With 2 columns on a page and 3 across, the page
            // with index 4 is the second of its block and shows the columns with indexes 2 and 3.
            // These count from 0, while Item counts from 1.
            const bool here = column / perPage == page % across;
            EXPECT_EQ(texts[page].find(headings[column]) != std::string::npos, here)
                << headings[column] << " on page " << page + 1 << ":\n"
                << texts[page];
        }
        // Starts at the right edge and moves to the leftmost word, which must begin between 108
        // and 120 points: the margin plus a small space inside the cell.
        double left = layouts[page].width;
        for (const PageLayout::Word& word : layouts[page].words)
            left = std::min(left, word.left);
        EXPECT_GT(left, 1.5 * 72) << "page " << page + 1;
        EXPECT_LT(left, 1.5 * 72 + 12) << "page " << page + 1;
    }
    // The first row's cells on the pages of their columns.
    for (const int column : {2, 6})
        EXPECT_NE(texts[(column - 1) / perPage].find(ToUtf8(printed.Item(1, column))), std::string::npos)
            << column << ":\n"
            << texts[(column - 1) / perPage];
}
// Where a group's header fits at the bottom of a page but its first row does not, both start the next page.
TEST(RavelinPrint, AGroupsHeaderStartsTheNextPageWithItsFirstRow)
{
    Printed printed(RavelinStyle::Tabular,
                    L"SELECT emp_id, last_name, dept_id FROM employee WHERE emp_id <= 12 ORDER BY dept_id, emp_id",
                    [](std::wstring source) {
                        // At 400 pixels a row takes more than four inches, so page breaks come
                        // often and a header has many chances to be left alone at the bottom.
                        return ReplaceAll(source, L"detail(height=21)", L"detail(height=400)") + kDepartments
                               + L"compute(band=header.1 name=opens x=0 y=2 width=300 height=18 "
                                 L"expression=\"'Department ' + string(dept_id) + ' begins'\")\n";
                    });
    ASSERT_TRUE(printed.grid);
    ASSERT_EQ(printed.rows, 12);
    const std::vector<std::string> texts = printed.Print(L"Tall rows");
    ASSERT_GT(texts.size(), 2u);
    size_t opened = 0;
    for (const std::string& text : texts) {
        // Finds the last line with text on the page. That line must not be a department's header;
        // where the page has only one line, the search starts at 0.
        const size_t last = text.find_last_not_of(" \r\n");
        ASSERT_NE(last, std::string::npos);
        const size_t lineStart = text.rfind('\n', last);
        EXPECT_EQ(text.find(" begins", lineStart == std::string::npos ? 0 : lineStart), std::string::npos)
            << "a page ends with a department's header:\n"
            << text;
        opened += Occurrences(text, " begins");
    }
    // A header moved to the next page must be printed once there, neither lost nor repeated.
    EXPECT_EQ(opened, printed.Query(L"SELECT DISTINCT dept_id FROM employee WHERE emp_id <= 12").size());
}

// An object whose print settings ask for the printer first prints nothing when that is cancelled.
TEST(RavelinPrint, AskedForThePrinterFirstItsCancelPrintsNothing)
{
    Printed printed(RavelinStyle::Grid, L"SELECT emp_id, last_name FROM employee WHERE emp_id <= 3",
                    [](std::wstring source) {
                        return ReplaceAll(source, L"ravelin(style=grid", L"ravelin(style=grid print.prompt=yes");
                    });
    ASSERT_TRUE(printed.grid);
    PrintedPages queue;
    // Written by the cancelling thread and read by this one, hence atomic. The window callback
    // gets its address through LPARAM, because a lambda passed as a plain function pointer cannot
    // capture.
    std::atomic<bool> asked = false;
    // rve_Print does not return while the dialog is open, so another thread has to close it.
    std::thread cancel([&] {
        // Looks up to 200 times at 50 milliseconds apart, about ten seconds, so the test ends even
        // when no dialog comes.
        for (int attempt = 0; attempt < 200 && !asked; ++attempt) {
            Sleep(50);
            EnumWindows(
                [](HWND window, LPARAM flag) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    wchar_t type[16] = L"";
                    GetClassNameW(window, type, 16);
                    // #32770 is the window class of standard Windows dialogs. The process check
                    // keeps dialogs of other programs from being cancelled.
                    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || wcscmp(type, L"#32770") != 0)
                        return TRUE;
                    *reinterpret_cast<std::atomic<bool>*>(flag) = true;
                    // Posted, not sent, so this thread does not wait for the dialog to handle the
                    // command.
                    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&asked));
        }
    });
    const int pages = rve_Print(printed.grid, L"Prompted");
    // Joined before the flag is read and before it goes out of scope, as the thread refers to it.
    cancel.join();
    EXPECT_TRUE(asked) << "no dialog asked for the printer";
    EXPECT_EQ(pages, -1);
    wchar_t* error = rve_GetLastError(printed.grid);
    // A null control gives -1 as well; the error text tells a cancel apart.
    EXPECT_STREQ(error, L"The printing was cancelled.");
    rve_FreeString(error);
    // Nothing announces that a job is absent, so the queue is watched for a while and must stay
    // empty.
    EXPECT_TRUE(queue.WaitForJob(2000).empty()) << "a job was printed";
}

// A right-to-left control prints as it shows itself, its first column at the right of the page.
TEST(RavelinPrint, ARightToLeftGridPrintsMirrored)
{
    Printed printed(RavelinStyle::Grid, L"SELECT emp_id, last_name, dept_id FROM employee WHERE emp_id <= 3",
                    [](std::wstring source) { return source; });
    ASSERT_TRUE(printed.grid);
    // The style is set on the existing control after its rows are retrieved, so printing has to
    // look at the current style.
    SetWindowLongW(printed.grid, GWL_STYLE, GetWindowLongW(printed.grid, GWL_STYLE) | rvs::RightToLeft);
    std::wstring pdf;
    const std::vector<std::string> texts = printed.Print(L"Mirrored", &pdf);
    ASSERT_EQ(texts.size(), 1u);
    const std::vector<PageLayout> layouts = PrintedPages::PageLayouts(pdf);
    ASSERT_EQ(layouts.size(), 1u);
    // Gives the left edge of the first matching word. The headings are split into words and "Id"
    // stands in two of them, so the checks look for the first word of each heading.
    const auto leftOf = [&](const char* word) {
        for (const PageLayout::Word& each : layouts[0].words) {
            if (each.text == word)
                return each.left;
        }
        ADD_FAILURE() << word << " is not printed";
        return 0.0;
    };
    EXPECT_GT(leftOf("Emp"), layouts[0].width / 2) << "the first column stands at the right";
    EXPECT_GT(leftOf("Emp"), leftOf("Last"));
    EXPECT_GT(leftOf("Last"), leftOf("Dept"));
}

// A negative font height is points on paper too: the words of a text stand as far apart as the font's points make
// them, measured in the same font on the screen.
TEST(RavelinPrint, AFontsPointsAreItsSizeOnPaper)
{
    constexpr int kPoints = 36;
    // The header grows from 20 to 90 pixels because the text begins at 30 and is 60 high. The
    // height is passed negative, as -36, which means points.
    Printed printed(RavelinStyle::Tabular, L"SELECT emp_id FROM employee WHERE emp_id = 1", [](std::wstring source) {
        return ReplaceAll(source, L"header(height=20)", L"header(height=90)")
               + Format(L"text(band=header name=big x=0 y=30 width=560 height=60 text=\"MMMM MMMM\" "
                        L"font.face=\"Arial\" font.height=%d)\n",
                        -kPoints);
    });
    ASSERT_TRUE(printed.grid);
    std::wstring pdf;
    ASSERT_EQ(printed.Print(L"Points", &pdf).size(), 1u);
    const std::vector<PageLayout> layouts = PrintedPages::PageLayouts(pdf);
    ASSERT_EQ(layouts.size(), 1u);
    std::vector<double> lefts;
    for (const PageLayout::Word& word : layouts[0].words) {
        if (word.text == "MMMM")
            lefts.push_back(word.left);
    }
    // The two words are indexed below, so exactly two must have been found.
    ASSERT_EQ(lefts.size(), 2u);

    const WindowDC screen(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    // Turns points into pixels of the screen: at 96 to the inch, 36 points are 48, negative
    // because LOGFONT takes a negative height as the character height.
    LOGFONTW described{.lfHeight = -MulDiv(kPoints, perInch, 72), .lfWeight = FW_NORMAL};
    CopyText(described.lfFaceName, L"Arial");
    const UniqueFont font(CreateFontIndirectW(&described));
    // Declared after the font, so the font is deselected before it is deleted.
    const SelectedObject selected(screen, font.get());
    SIZE apart{};
    // Measures the blank too, since the distance runs from the start of the first word to the
    // start of the second.
    GetTextExtentPoint32W(screen, L"MMMM ", 5, &apart);
    const double expected = apart.cx * 72.0 / perInch;
    // The 8 percent allow for small differences between screen and paper widths. A height of 36
    // taken as pixels at 96 to the inch would be 27 points, a quarter too small, and would fail.
    EXPECT_NEAR(lefts[1] - lefts[0], expected, expected * 0.08);
}

} // namespace
} // namespace kz::test
