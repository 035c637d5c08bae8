/*
 * Prints reports on library entries and checks the text of the resulting PDFs. Each test writes
 * sources into a script session, builds the workspace where the report needs it, and calls one of
 * the PW_ print functions with a context made of the session and a heap. The fixture's Printed
 * runs the call, waits for one job and returns its page texts. Comparisons go through Has, which
 * ignores how many blanks the layout puts between words.
 */
#include "kz/painters/reports.h"
#include "kz/shell/util.h"
#include "support/encoding.h"
#include "support/text.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// A context block of the reports' own: the runtime session and a heap, no frame.
struct ReportContext : tagThis {
    // No other interface is offered; the out pointer is cleared as COM asks of a failed query.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is constant because the context is a member of the fixture and lives as long as
    // the test, whatever references are taken or released.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// Pages are joined without a separator, so a check on the result does not depend on the page a
// text falls on.
std::string Joined(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& page : pages)
        all += page;
    return all;
}

// The PDF's text has its blanks as the layout gives them, so runs of blanks count as one.
std::string Collapsed(const std::string& text)
{
    std::string collapsed;
    // A blank is dropped only after a blank already kept, so "a   b" becomes "a b". Line breaks
    // and tabs stay as they are.
    for (const char character : text)
        if (character != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed += character;
    return collapsed;
}

// Both sides are collapsed, so a part written with two blanks, such as "Page:  1", also matches
// where the PDF has one or three.
bool Has(const std::string& text, const std::string& part)
{
    return Collapsed(text).find(Collapsed(part)) != std::string::npos;
}

constexpr wchar_t kButtonScript[] = L"event clicked;MessageBox(\"w_main\", \"pushed\")\nend event\n";

// Gives each test its own session, heap and print queue. The members are destroyed in reverse
// order, so the session that the context refers to goes last.
class Reports : public testing::Test {
protected:
    void SetUp() override
    {
        m_context.session = m_scripts;
        m_context.heap = shr_HeapCreate(L"reports");
        // The option is emptied before each test because WindowScriptsOffDropsTheWindowsOwnScripts
        // leaves "0" behind, and the full window report expects the window's own scripts.
        KZ_UtilPutProfStr(nullptr, L"library", L"WindowScripts", L"");
    }
    void TearDown() override { shr_HeapDestroy(m_context.heap); }

    // The text of the pages that the call printed.
    std::vector<std::string> Printed(const std::function<void()>& print, const std::wstring& picture = L"")
    {
        print();
        const std::wstring pdf = m_printed.WaitForJob();
        // A method that returns a value cannot use ASSERT_FALSE, so the failure is recorded here
        // and the empty result is returned by hand below.
        EXPECT_FALSE(pdf.empty()) << "nothing was printed";
        if (pdf.empty())
            return {};
        if (!picture.empty())
            PrintedPages::SavePictures(pdf, picture);
        return PrintedPages::PageTexts(pdf);
    }

    // Writes a window with an instance variable and a clicked script for its button, then builds,
    // so that the reports find it in the library.
    void WriteWindow()
    {
        m_scripts.Write(L"w_main.srw",
                        WindowSource(L"w_main", L"type variables\nlong il_count\nend variables\n", kButtonScript));
        m_scripts.Workspace().Build();
    }

    ScriptSession m_scripts;
    ReportContext m_context;
    PrintedPages m_printed;
};

TEST_F(Reports, AWindowPrintsItsPictureControlsAndScripts)
{
    WriteWindow();
    const std::string all =
        Joined(Printed([&] { PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1); },
                       L"report-window"));
    EXPECT_TRUE(Has(all, "Window: w_main")) << all;
    EXPECT_TRUE(Has(all, "Page:  1"));
    EXPECT_TRUE(Has(all, "Library: " + ToUtf8(m_scripts.LibraryPath())));
    EXPECT_TRUE(Has(all, "CommandButton: cb_1")) << all;
    EXPECT_TRUE(Has(all, "Script for: clicked  event")) << all;
    EXPECT_TRUE(Has(all, "MessageBox(\"w_main\", \"pushed\")")) << all;
    EXPECT_TRUE(Has(all, "Instance Variables")) << all;
    EXPECT_TRUE(Has(all, "long il_count")) << all;
    EXPECT_FALSE(Has(all, "end event")) << "the end line is cut";
    EXPECT_TRUE(Has(all, "Text = \"Push\"")) << all;
}

TEST_F(Reports, WindowScriptsOffDropsTheWindowsOwnScripts)
{
    WriteWindow();
    // This has to come after SetUp, which empties the option, and before the print that reads it.
    KZ_UtilPutProfStr(nullptr, L"library", L"WindowScripts", L"0");
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1); }));
    EXPECT_TRUE(Has(all, "Window: w_main")) << all;
    EXPECT_FALSE(Has(all, "Instance Variables")) << all;
    EXPECT_TRUE(Has(all, "Script for: clicked  event")) << "the controls' scripts have an option of their own";
}

TEST_F(Reports, AMenuListsItsItemsLevelByLevel)
{
    // The example's menu, opening a window of this library.
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main"));
    // The inner call renames the menu and the outer one points it at w_main, the only window
    // written here.
    m_scripts.Write(L"m_main.srm", ReplaceAll(ReplaceAll(ExampleSources().at(L"m_orders.srm"), L"m_orders", L"m_main"),
                                              L"w_rush_orders", L"w_main"));
    m_scripts.Workspace().Build();
    const std::string all =
        Joined(Printed([&] { PW_DoPrintReport(&m_context, L"m_main", m_scripts.LibraryPath(), print_kind::Menu, 1); }));
    EXPECT_TRUE(Has(all, "Menu: m_main")) << all;
    EXPECT_TRUE(Has(all, "Menu = m_main")) << all;
    EXPECT_TRUE(Has(all, "MenuItem = m_file")) << all;
    EXPECT_TRUE(Has(all, "MenuItems for m_file")) << all;
    // The top level comes first, then the items of each.
    EXPECT_LT(Collapsed(all).find("MenuItem = m_help"), Collapsed(all).find("MenuItems for m_file")) << all;
}

TEST_F(Reports, FunctionsPrintTheirPrototype)
{
    m_scripts.Write(L"f_nothing.srf", L"global type f_nothing from function_object\nend type\n\n"
                                      L"global subroutine f_nothing (ref long al_count, string as_name);"
                                      L"al_count = 0\nend subroutine\n");
    m_scripts.WriteFunction(L"long f_twice (long a)", L"return a * 2");
    m_scripts.Workspace().Build();
    // The two calls make two jobs. Printed waits for the first, f_nothing, and the second is
    // fetched further down.
    const std::string all = Joined(Printed([&] {
        PW_DoPrintReport(&m_context, L"f_nothing", m_scripts.LibraryPath(), print_kind::Function, 1);
        PW_DoPrintReport(&m_context, L"f_twice", m_scripts.LibraryPath(), print_kind::Function, 1);
    }));
    EXPECT_TRUE(Has(all, "Function:  f_nothing")) << all;
    // A subroutine returns nothing, and its report says "none" where a function names its type.
    EXPECT_TRUE(Has(all, "Return Type :  none")) << all;
    EXPECT_TRUE(Has(all, "ref")) << all;
    EXPECT_TRUE(Has(all, "al_count = 0")) << all;
    const std::string twice = Joined(PrintedPages::PageTexts(m_printed.WaitForJob()));
    EXPECT_TRUE(Has(twice, "Return Type :  long")) << twice;
    EXPECT_TRUE(Has(twice, "return a * 2")) << twice;
}

TEST_F(Reports, TheDirectoryListsEachKindSorted)
{
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main"));
    m_scripts.Write(L"w_Zeta.srw", WindowSource(L"w_zeta"));
    m_scripts.Write(L"w_alpha.srw", WindowSource(L"w_alpha"));
    m_scripts.Workspace().Build();
    // Starting at -1 makes sure that the 1 checked below was set inside the callback.
    int sent = -1;
    const std::string all = Joined(
        Printed([&] { sent = PW_PrintLibrary(&m_context, nullptr, m_scripts.LibraryPath()); }, L"report-directory"));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(Has(all, "Directory Report.")) << all;
    EXPECT_TRUE(Has(all, "Window entries.")) << all;
    EXPECT_TRUE(Has(all, "Application entries.")) << all;
    EXPECT_FALSE(Has(all, "Menu entries.")) << "an empty kind prints nothing";
    const size_t alpha = all.find("w_alpha");
    const size_t main = all.find("w_main");
    ASSERT_NE(alpha, std::string::npos);
    // w_main was written before w_alpha, so this order comes from sorting and not from the order
    // of writing.
    EXPECT_LT(alpha, main);
}

TEST_F(Reports, ARavelinObjectPrintsItsDataSourceColumnsAndSource)
{
    m_scripts.Write(L"d_staff.srd", LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id dbname="staff.id" key=yes)
      column=(type=char(20) name=name dbname="staff.name" update=yes)
      updatetable=staff
      select="SELECT id, name FROM staff ORDER BY id")
text(band=header name=name_t text="Staff Name")
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=name x=40 width=120))src");
    m_scripts.Workspace().Build();
    // The parenthesis is never closed. The file is written after Build, so the build does not meet
    // it and only the report does.
    m_scripts.Write(L"d_broken.srd", L"ravelin(style=grid\n");
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"d_staff.srd"}};
    const PrintList list{items, 1};
    const std::string all =
        Collapsed(Joined(Printed([&] { PW_Print(&m_context, nullptr, &list, 1); }, L"report-ravelin")));
    EXPECT_TRUE(Has(all, "Ravelin: d_staff")) << all;
    EXPECT_TRUE(Has(all, "Style: grid")) << all;
    EXPECT_TRUE(Has(all, "Update Table: staff")) << all;
    EXPECT_TRUE(Has(all, "SELECT id, name FROM staff ORDER BY id")) << all;
    // A column's line gives its name, type, database name and flag: "id", "long", "staff.id" and
    // "key".
    EXPECT_TRUE(Has(all, "id long staff.id key")) << all;
    EXPECT_TRUE(Has(all, "name char(20) staff.name update")) << all;
    EXPECT_TRUE(Has(all, "text(band=header name=name_t text=\"Staff Name\")")) << all;
    EXPECT_TRUE(Has(all, "End of Ravelin Object")) << all;

    // An entry that is no object says why in its report, and the reports of the others go on.
    const PrintListItem both[] = {{m_scripts.LibraryPath(), L"d_broken.srd"},
                                  {m_scripts.LibraryPath(), L"d_absent.srd"},
                                  {m_scripts.LibraryPath(), L"d_staff.srd"}};
    const PrintList bothList{both, static_cast<int>(std::size(both))};
    const std::vector<std::string> pages = Printed([&] { PW_Print(&m_context, nullptr, &bothList, 1); });
    // Each of the three entries takes at least one page, the failing ones included, so page 0
    // belongs to d_broken and page 1 to d_absent.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[0], "Ravelin Object: d_broken")) << pages[0];
    EXPECT_FALSE(Has(pages[0], "End of Ravelin Object")) << pages[0];
    EXPECT_TRUE(Has(pages[1], "Ravelin Object: d_absent")) << pages[1];
    EXPECT_TRUE(Has(Joined(pages), "name char(20) staff.name update"));
}

TEST_F(Reports, CopiesRepeatTheListEachEntryFromPageOne)
{
    WriteWindow();
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"w_main.srw"}, {m_scripts.LibraryPath(), L"sample.sra"}};
    const PrintList list{items, 2};
    // The last argument is the number of copies: two entries printed twice give four reports in
    // one job.
    const std::vector<std::string> pages = Printed([&] { PW_Print(&m_context, nullptr, &list, 2); });
    int windows = 0;
    int applications = 0;
    for (const std::string& page : pages) {
        // Each test adds 0 or 1. Asking for the first page number next to the name counts reports
        // and not their pages, and it would miss a copy whose numbering ran on from the one
        // before.
        windows += Has(page, "Window: w_main") && Has(page, "Page:  1");
        applications += Has(page, "Application: sample") && Has(page, "Page:  1");
    }
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(applications, 2);
}

} // namespace
} // namespace kz::test
