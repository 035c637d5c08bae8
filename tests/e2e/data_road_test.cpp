// A newcomer's road with data, with nothing but the mouse and the keys: from a first start to a profile for the
// database server, a query painted over two related tables, and onwards. Each leg is a test; they share the IDE and
// run in order, each from where the one before it stopped.

#include "kz/library/object_kinds.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "painters/formpainter/formpainter_resources.h"
#include "platform/dts/resource_ids.h"
#include "platform/library/source_control_resources.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/quickselect/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/resources.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/host_path.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/e2e/road_steps.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/printed_pages.h"

#include <commctrl.h>

#include <memory>
#include <ranges>
#include <set>
#include <sstream>

namespace kz::test {
namespace {

// The road's own database on the checkout's server, a fresh copy of the sample data for each run, so that what the
// road changes reaches no other suite.
constexpr wchar_t kDatabase[] = L"kzroad";
constexpr wchar_t kProfile[] = L"Sales Server";

// The road's database, as the test reads it behind the IDE's back.
std::vector<Row> Query(const std::wstring& sql)
{
    static ScratchFolder folder;
    DbSession session(Backend::PostgreSQL, folder.Path(), std::wstring(L";Database=") + kDatabase);
    EXPECT_EQ(session.Connect(), 0) << session.Message();
    return session.Query(sql);
}

class DataRoad : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeServerDatabase(kDatabase);
        s_ide = std::make_unique<Ide>();
    }
    static void TearDownTestSuite() { s_ide.reset(); }

    void SetUp() override
    {
        if (HasFailure())
            return;
        ASSERT_TRUE(s_ide);
        if (!s_ide->IsRunning())
            StartOnANewWorkspace();
    }

    static Ide& TheIde() { return *s_ide; }
    static Control Tree() { return TheIde().Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW); }
    static Control Editor() { return TheIde().Sheet().OfClass(L"wedit"); }

    // As on a first start: the start dialog makes the workspace and its application, "orders".
    static void StartOnANewWorkspace()
    {
        shr_ProfilePutString(L"kz", L"StartDialog", nullptr);
        TheIde().Launch();
        WaitForDialog(L"Open an existing workspace").WithText(L"Create a new workspace and target").Click();
        Press(VK_RETURN);
        WaitForDialog(L"New Workspace");
        Type(TheIde().Folder().Path(L"orders") + L'\n');
        ChooseTool(L"Target", L"Application");
        WaitForDialog(L"Application Name");
        Type(L"orders\n");
        TheIde().WaitForFrame();
        WaitForItemWith(Tree(), L"orders.kzl");
    }

    static Control OpenProfiles()
    {
        UseMenu("TP");
        return WaitForDialog(L"Database Profiles");
    }

    // The development connection, through the profile, with the log-in that the data source itself holds.
    static void Connect(const Control& profiles)
    {
        ClickAt(profiles.Item(IDC_PROFILE_LIST).ItemPoint(kProfile));
        profiles.Item(IDC_PROFILE_CONNECT).Click();
        ClickAnswer(L"Database Login");
        WaitFor(L"the frame to name the connection", [] {
            return TheIde().Frame().Text().find(std::wstring(L"[") + kProfile + L"]") != std::wstring::npos;
        });
    }

    // The source of an object of the application's library, empty when it is not there.
    static std::wstring Stored(const std::wstring& entry)
    {
        std::wstring source;
        Library(TheIde().Folder().Path(L"orders.kzl"), LibMode::Read).ReadSource(entry, source);
        return source;
    }

    // The reporting variant on the application's library, which it asks for while none is stored.
    static void StartTheReportingVariant()
    {
        shr_ProfilePutString(L"Application", L"DefLib", nullptr);
        TheIde().Launch(L"-reporting");
        const Control choose = WaitForDialog(L"requires a library");
        choose.OfClass(WC_TABCONTROLW).Select(L"Browse");
        Overtype(choose.OfClass(WC_EDITW), TheIde().Folder().Path(L"orders.kzl"));
        choose.ClickButton(L"OK");
        TheIde().WaitForFrame();
    }

    // File > Exit, as a user leaves; the IDE's exit code.
    static DWORD ExitFromTheMenu()
    {
        UseMenu("FX");
        return TheIde().WaitForExit();
    }

    static std::unique_ptr<Ide> s_ide;
};

std::unique_ptr<Ide> DataRoad::s_ide;

TEST_F(DataRoad, TheSampleDatabaseIsThereAndAProfileReachesTheServer)
{
    const Control profiles = OpenProfiles();
    const Control list = profiles.Item(IDC_PROFILE_LIST);
    WaitForItemWith(list, L"CVX Demo DB V170");
    EXPECT_EQ(profiles.Item(IDC_PROFILE_STATUS).Text(), L"Not connected.");

    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup - ODBC");
    Overtype(setup.Item(IDC_SETUP_NAME), kProfile);
    Overtype(setup.Item(IDC_SETUP_CONNECT_STRING), std::wstring(L"DSN=KZ PostgreSQL;Database=") + kDatabase);
    SaveScreenshot(L"data_road_profile");
    setup.WithText(L"Test Connection").Click();
    ClickAnswer(L"Database Login");
    ClickAnswer(L"The connection with the profile Sales Server succeeded");
    setup.ClickButton(L"OK");
    WaitForItemWith(list, kProfile);

    // Connect closes the dialog.
    Connect(profiles);
    WaitFor(L"the profiles to close", [&] { return !IsWindow(profiles); });
}

// A profile of an SQLite file: a file mistyped is named in the failure and not made, nor is one that a data source
// names; a file that is there, named directly or by a data source, connects without a login box, since the embedded
// database has no logins.
TEST_F(DataRoad, AnSqliteProfileNamesAMissingFileAndAsksForNoLogin)
{
    const std::wstring shop = TheIde().Folder().Path(L"shop.db");
    ASSERT_TRUE(CopyFileW(JoinPath(InstallFolder(), L"cvxdemo170.db").c_str(), shop.c_str(), FALSE));
    const std::wstring missing = TheIde().Folder().Path(L"shopp.db");
    const std::wstring missingOfASource = TheIde().Folder().Path(L"shoppe.db");
    const wchar_t* userSources = _wgetenv(L"ODBCINI");
    ASSERT_TRUE(userSources && *userSources) << "run the tests through ./kz test";
    ASSERT_HRESULT_SUCCEEDED(
        SaveFile(L"Z:" + ReplaceAll(userSources, L"/", L"\\"),
                 ToUtf8(L"[Road Shop]\nDriver=SQLite3\nDatabase=" + HostFileName(shop)
                        + L"\n[Road Shoppe]\nDriver=SQLite3\nDatabase=" + HostFileName(missingOfASource) + L"\n")));

    const Control profiles = OpenProfiles();
    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup - ODBC");
    Overtype(setup.Item(IDC_SETUP_NAME), L"Shop");
    const std::pair<std::wstring, std::wstring> kCases[] = {
        {L"Driver=SQLite3;Database=" + missing, L"The database file " + missing + L" does not exist."},
        {L"Driver=SQLite3;Database=" + shop, L"The connection with the profile Shop succeeded."},
        {L"DSN=Road Shop", L"The connection with the profile Shop succeeded."},
        {L"DSN=Road Shoppe", L"The connection with the profile Shop failed"},
    };
    for (const auto& [connectString, answer] : kCases) {
        SCOPED_TRACE(ToUtf8(connectString));
        Overtype(setup.Item(IDC_SETUP_CONNECT_STRING), connectString);
        setup.WithText(L"Test Connection").Click();
        ClickAnswer(answer);
    }
    EXPECT_FALSE(FileExists(missing));
    EXPECT_FALSE(FileExists(missingOfASource));
    SaveScreenshot(L"data_road_sqlite_profile");
    setup.ClickButton(L"OK");
    WaitForItemWith(profiles.Item(IDC_PROFILE_LIST), L"Shop");
    profiles.ClickButton(L"Close");
    WaitFor(L"the profiles to close", [&] { return !IsWindow(profiles); });
}

constexpr wchar_t kTableClass[] = L"kzrv170";

// The table windows of the design: the Ravelin controls on its workspace (the clause pages hold some too).
size_t TableWindowCount(const Control& sheet)
{
    return std::ranges::count_if(sheet.AllOfClass(kTableClass), [](const Control& window) {
        return Control(GetParent(window)).ClassName() == L"kzsqlwk40";
    });
}
constexpr wchar_t kJoinClass[] = L"kzsqljn40";
constexpr int kSortColumns = PDV_SORT_SOURCE;
constexpr int kSortList = PDV_SORT_CLAUSE;
constexpr int kCriteria = PDV_CRITERIA_GRID;

// Clicks the nth column (from 1) of a table window of the design.
void ClickColumn(const Control& table, int row)
{
    RECT client{};
    GetClientRect(table, &client);
    // The rows are 135 thousandths of an inch high below the header band; the first one's middle is at 223.
    const int perInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
    ClickAt(table.ToScreen({client.right / 3, perInch * ((row - 1) * 135 + 223) / 1000}));
}

TEST_F(DataRoad, AQueryOverTwoRelatedTablesIsPaintedPreviewedAndSaved)
{
    Press('N', {VK_CONTROL});
    ChooseTool(L"Database", L"Query");
    const Control sheet = TheIde().Sheet(L"Query");
    UseMenu("DV");
    WaitFor(L"the design", [&] { return IsWindowVisible(sheet.OfClass(L"kzsqlwk40")); });

    UseMenu("DT");
    const Control dialog = WaitForDialog(L"Select Tables");
    const Control tables = dialog.Item(PDV_TABLES_LIST);
    // A double click opens a table and keeps the dialog for the next one.
    DoubleClickAt(tables.ItemPoint(L"department"));
    DoubleClickAt(tables.ItemPoint(L"employee"));
    SaveScreenshot(L"data_road_select_tables");
    dialog.ClickButton(L"Cancel");
    WaitFor(L"both tables joined by the key",
            [&] { return TableWindowCount(sheet) == 2 && sheet.AllOfClass(kJoinClass).size() == 1; });

    const auto table = [&](const std::wstring& name) {
        return sheet.Find(L"the table window of " + name, [&](const Control& window) {
            return window.ClassName() == kTableClass && window.Text() == name
                   && Control(GetParent(window)).ClassName() == L"kzsqlwk40";
        });
    };
    ClickColumn(table(L"department"), 2);
    for (const int column : {1, 2, 3, 7})
        ClickColumn(table(L"employee"), column);

    // The clause pages' lists count in thousandths of an inch: a row (and the criteria grid's header) is 166 high.
    const int rowHeight = [] {
        const HDC screen = GetDC(nullptr);
        const int height = MulDiv(166, GetDeviceCaps(screen, LOGPIXELSY), 1000);
        ReleaseDC(nullptr, screen);
        return height;
    }();
    // The criteria grid: Tab goes from the column to the operator and the value.
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    ClickAt(where.ToScreen({20, rowHeight + rowHeight / 2}));
    Type(L"employee.salary\t>\t60000\t");
    SaveScreenshot(L"data_road_query_where");

    // The Sort page offers every column of both tables, in their order, from the top of the list.
    const auto columnsOf = [&](const wchar_t* table) {
        return Query(Format(L"select column_name from information_schema.columns where table_name = '%s' "
                            L"order by ordinal_position",
                            table));
    };
    const auto departmentColumns = columnsOf(L"department");
    const auto employeeColumns = columnsOf(L"employee");
    const Control sortColumns = ShowPage(sheet, L"Sort").Item(kSortColumns);
    const auto rows = static_cast<LRESULT>(departmentColumns.size() + employeeColumns.size());
    WaitFor(L"the columns of both tables", [&] { return sortColumns.Send(rvm::GetRowCount) == rows; });
    const auto lastName = std::ranges::find_if(employeeColumns, [](const Row& row) { return row[0] == L"last_name"; });
    ASSERT_NE(lastName, employeeColumns.end());
    const int row = static_cast<int>(departmentColumns.size() + (lastName - employeeColumns.begin()) + 1);
    // Scrolled with the scroll bar's arrow just far enough for the row to be the last one wholly in sight.
    const int inSight = std::max(Height(ClientRect(sortColumns)) / rowHeight, 1);
    for (int line = inSight; line < row; ++line)
        ScrollALineDown(sortColumns);
    const int first = std::max(row - inSight + 1, 1);
    Drag(sortColumns.ToScreen({40, (row - first) * rowHeight + rowHeight / 2}), sheet.Item(kSortList).Center());
    WaitFor(L"the sort column", [&] { return sheet.Item(kSortList).Send(rvm::GetRowCount) == 1; });
    SaveScreenshot(L"data_road_query_design");

    UseMenu("DP");
    const auto expected = Query(L"select count(*) from employee e join department d on d.dept_id = e.dept_id "
                                L"where e.salary > 60000");
    ASSERT_EQ(expected.size(), 1u);
    const Control preview = WaitForWindow(L"SQL Preview - " + expected[0][0] + L" rows");
    SaveScreenshot(L"data_road_query_preview");
    CloseByItsCaption(preview);
    WaitFor(L"the preview to close", [&] { return !IsWindow(preview); });

    Press('S', {VK_CONTROL});
    WaitForDialog(L"Comments:");
    SaveScreenshot(L"data_road_query_save");
    Type(L"q_staff\n");
    WaitFor(L"the saved query", [&] { return sheet.Text().find(L"q_staff") != std::wstring::npos; });
    WaitForItemWith(Tree(), L"q_staff");
    // The design is stored as it was painted: both tables, their join, the criterion and the sort.
    const std::wstring stored = Stored(L"q_staff.srq");
    for (const wchar_t* part :
         {L"TABLE(NAME=\"department\" )", L"TABLE(NAME=\"employee\" )", L"COLUMN(NAME=\"employee.salary\")",
          L"JOIN (LEFT=\"employee.dept_id\"", L"60000", L"ORDER(NAME=\"employee.last_name\" ASC=yes )"})
        EXPECT_NE(stored.find(part), std::wstring::npos) << part << " in " << stored;
    Press('W', {VK_CONTROL});
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A window whose buttons change the server's rows with embedded SQL: Add inserts the typed department and commits,
// Undo inserts one and rolls it back; each shows how many departments there are afterwards.
TEST_F(DataRoad, AWindowInsertsWithEmbeddedSqlAndARollbackUndoes)
{
    Press('N', {VK_CONTROL});
    ChooseTool(L"KZ Object", L"Window");
    TheIde().Sheet(L"Window");
    const PainterDriver painter(TheIde());
    painter.SetProperty(L"Title", L"Departments");
    const std::pair<const char*, POINT> kControls[] = {
        {"ICE", {16, 16}}, {"ICL", {16, 64}}, {"ICC", {200, 16}}, {"ICC", {200, 64}}};
    for (const auto& [menu, place] : kControls) {
        UseMenu(menu);
        painter.ClickSurface(place);
    }
    painter.SetProperty(L"Text", L"Undo");
    painter.SetProperty(L"Name", L"cb_undo");
    ClickAt(painter.Surface().ToScreen({210, 24}));
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    painter.SetProperty(L"Text", L"Add");
    painter.SetProperty(L"Name", L"cb_add");
    SaveScreenshot(L"data_road_window");

    DoubleClickAt(painter.Surface().ToScreen({210, 24}));
    Type(L"string ls_name\nlong ll_count\nls_name = sle_1.text\n"
         L"insert into department (dept_id, dept_name) values (91, :ls_name);\ncommit;\n"
         L"select count(*) into :ll_count from department;\nlb_1.AddItem(String(ll_count))");
    const Control objects = TheIde().Sheet().Item(navigation_bar::ObjectList);
    objects.Click();
    Type(L"cb_undo\n");
    WaitFor(L"the script of cb_undo", [&] { return objects.Text() == L"cb_undo"; });
    Editor().Click();
    Type(L"long ll_count\ninsert into department (dept_id, dept_name) values (92, 'Gone');\nrollback;\n"
         L"select count(*) into :ll_count from department;\nlb_1.AddItem(String(ll_count))");
    SaveScreenshot(L"data_road_window_script");
    Press('S', {VK_CONTROL});
    WaitForDialog(L"Comments:");
    Type(L"w_departments\n");
    WaitForItemWith(Tree(), L"w_departments");
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });

    DoubleClickAt(Tree().ItemPoint(L"orders"));
    TheIde().Sheet(L"orders");
    Editor().Click();
    Type(std::wstring(L"sqlca.DBMS = \"ODBC\"\nsqlca.DBParm = \"ConnectString='DSN=KZ PostgreSQL;Database=") + kDatabase
         + L"'\"\nconnect using sqlca;\nOpen(w_departments)");
    Press('S', {VK_CONTROL});
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });

    const size_t before = Query(L"select dept_id from department").size();
    Press('R', {VK_CONTROL});
    const Control running = WaitForWindow(L"Departments");
    Overtype(running.OfClass(WC_EDITW), L"Road Works");
    running.WithText(L"Add").Click();
    const std::wstring added = std::to_wstring(before + 1);
    EXPECT_BECOMES(running.OfClass(WC_LISTBOXW).Items(), std::vector<std::wstring>{added});
    EXPECT_EQ(Query(L"select dept_name from department where dept_id = 91"), std::vector<Row>{{L"Road Works"}});
    running.WithText(L"Undo").Click();
    EXPECT_BECOMES(running.OfClass(WC_LISTBOXW).Items(), (std::vector<std::wstring>{added, added}));
    EXPECT_EQ(Query(L"select dept_name from department where dept_id = 92"), std::vector<Row>{});
    SaveScreenshot(L"data_road_window_running");
    CloseByItsCaption(running);
    WaitFor(L"the application to end", [&] { return !IsWindow(running); });
}

// A stop in the script of a button shows what the server answered: the count of the departments.
TEST_F(DataRoad, TheDebuggerStopsInAScriptWithTheServersAnswer)
{
    DoubleClickAt(Tree().ItemPoint(L"w_departments"));
    const PainterDriver painter(TheIde(), L"w_departments");
    DoubleClickAt(painter.Surface().ToScreen({210, 72}));
    WaitFor(L"the script of cb_undo",
            [&] { return TheIde().Sheet().Item(navigation_bar::ObjectList).Text() == L"cb_undo"; });
    Editor().Click();
    Press(VK_END, {VK_CONTROL});
    GUITHREADINFO caret{sizeof caret};
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(Editor(), nullptr), &caret));
    RightClickAt(
        Control(caret.hwndCaret).ToScreen({caret.rcCaret.left, (caret.rcCaret.top + caret.rcCaret.bottom) / 2}));
    for (const WORD key : {VK_UP, VK_UP, VK_RETURN})
        Press(key);
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });

    Press('D', {VK_CONTROL});
    const Control debugger = TheIde().Sheet(L"Debugger");
    Press('T', {VK_CONTROL});
    const Control running = WaitForWindow(L"Departments");
    running.WithText(L"Undo").Click();
    const std::wstring count = std::to_wstring(Query(L"select dept_id from department").size());
    const Control variables = debugger.Find(L"the local variables", [](const Control& view) {
        return view.ClassName() == kSharedTreeClass
               && Join(view.Items(), L"\n").find(L"ll_count") != std::wstring::npos;
    });
    WaitForItemWith(variables, L"ll_count = " + count);
    SaveScreenshot(L"data_road_debugger");
    Press('C', {VK_CONTROL});
    EXPECT_BECOMES(running.OfClass(WC_LISTBOXW).Items().size(), 1u);
    CloseByItsCaption(running);
    WaitFor(L"the application to end", [&] { return !IsWindow(running); });
    debugger.Click();
    Press('W', {VK_CONTROL});
    EXPECT_EVENTUALLY(!IsWindow(debugger));
}

// The library's directory and the window's report are printed, and what reaches the printer is read back.
TEST_F(DataRoad, TheLibraryDirectoryAndTheWindowsReportArePrinted)
{
    {
        PrintedPages printer;
        RightClickAt(Tree().ItemPoint(L"orders.kzl"));
        Press('P');
        const std::wstring job = printer.WaitForJob();
        ASSERT_FALSE(job.empty()) << PrintedPages::QueuedJobs();
        const std::string pages = Joined(PrintedPages::PageTexts(job));
        for (const char* entry : {"w_departments", "q_staff", "orders"})
            EXPECT_NE(pages.find(entry), std::string::npos) << entry << " in " << pages;
        PrintedPages::SavePictures(job, L"data_road_directory");
    }
    {
        DoubleClickAt(Tree().ItemPoint(L"w_departments"));
        TheIde().Sheet(L"w_departments");
        PrintedPages printer;
        UseMenu("FP");
        const std::wstring job = printer.WaitForJob();
        ASSERT_FALSE(job.empty()) << PrintedPages::QueuedJobs();
        const std::string pages = Joined(PrintedPages::PageTexts(job));
        for (const char* part : {"w_departments", "Departments", "cb_add", "insert into department"})
            EXPECT_NE(pages.find(part), std::string::npos) << part << " in " << pages;
        PrintedPages::SavePictures(job, L"data_road_window_report");
        Press('W', {VK_CONTROL});
        WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });
    }
}

// Library access builds the program, which runs on its own and reads the server's rows.
TEST_F(DataRoad, AProgramBuiltThroughLibraryAccessRunsOnTheServersRows)
{
    const std::wstring program = TheIde().Folder().Path(L"orders.exe");
    EXPECT_EQ(BuildProgram(TheIde().Folder().Path(L"orders.kzl"), L"orders", program), 0);

    const UniqueHandle process = StartProgram(program, TheIde().Folder().Path());
    const Control running = WaitForWindow(L"Departments");
    running.WithText(L"Undo").Click();
    const std::wstring count = std::to_wstring(Query(L"select dept_id from department").size());
    EXPECT_BECOMES(running.OfClass(WC_LISTBOXW).Items(), std::vector<std::wstring>{count});
    SaveScreenshot(L"data_road_program");
    CloseByItsCaption(running);
    EXPECT_EQ(WaitForSingleObject(process.get(), kPatienceMs), WAIT_OBJECT_0);
}

constexpr int kQuickSelect = form::ctl::QuickSelect;
constexpr int kGridStyle = form::ctl::FirstStyle + 1;
constexpr int kOneToManyStyle = form::ctl::FirstStyle + 2;
constexpr int kQuickTables = PQ_TABLES_LIST;
constexpr int kQuickColumns = PQ_COLUMNS_LIST;
constexpr UINT kGetRowCount = rvm::GetRowCount;

// Quick Select in its one-table mode: the table and its columns clicked.
void QuickSelect(const std::wstring& caption, const std::wstring& table, std::initializer_list<const wchar_t*> columns)
{
    const Control dialog = WaitForDialog(caption);
    ClickAt(dialog.Item(kQuickTables).ItemPoint(table));
    const Control list = dialog.Item(kQuickColumns);
    WaitFor(L"the columns of " + table, [&] { return !list.Items().empty(); });
    for (const wchar_t* column : columns)
        ClickAt(list.ItemPoint(column));
    dialog.ClickButton(L"OK");
    WaitFor(L"Quick Select to go on", [&] { return !IsWindow(dialog) || dialog.Text() != caption; });
}

// Forms are painted in the reporting variant of the product, on the application's library: a master/detail form of
// the two tables is generated from Quick Select, saved beside its window, and run.
TEST_F(DataRoad, AMasterDetailFormOfTheTwoTablesIsMadeSavedAndRun)
{
    ASSERT_EQ(ExitFromTheMenu(), 0u);
    StartTheReportingVariant();

    Press('N', {VK_CONTROL});
    const Control tools = WaitForDialog(L"New");
    tools.OfClass(WC_TABCONTROLW).Select(L"Object");
    DoubleClickAt(tools.OfClass(WC_LISTVIEWW).ItemPoint(L"Form"));
    ClickAnswer(L"Database Login");
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kQuickSelect).Click();
    dialog.Item(kOneToManyStyle).Click();
    SaveScreenshot(L"data_road_new_form");
    dialog.ClickButton(L"OK");
    QuickSelect(L"Select Master Table", L"department", {L"dept_id", L"dept_name"});
    QuickSelect(L"Select Detail Table", L"employee",
                {L"emp_id", L"first_name", L"last_name", L"dept_id", L"hire_date", L"salary"});
    WaitForDialog(L"Select Master/Detail Relationship").ClickButton(L"OK");
    const Control sheet = TheIde().Sheet(L"Form");
    SaveScreenshot(L"data_road_form");
    Press('S', {VK_CONTROL});
    WaitForDialog(L"Comments:");
    Type(L"w_depts\n");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_depts") != std::wstring::npos; });

    Press(VK_F5, {VK_CONTROL});
    const Control running = TheIde().RunningForm(L"Master/Detail One-To-Many");
    EXPECT_BECOMES(running.AllOfClass(kRavelinControlClass).size(), 2u);
    // The master has every department, the detail the employees of one (the first of the master's rows).
    const auto departments = static_cast<LRESULT>(Query(L"select dept_id from department").size());
    std::set<LRESULT> staffs;
    for (const Row& row : Query(L"select count(*) from employee group by dept_id"))
        staffs.insert(_wtoi(row[0].c_str()));
    WaitFor(L"the form's rows", [&] {
        std::vector<LRESULT> counts;
        for (const Control& control : running.AllOfClass(kRavelinControlClass))
            counts.push_back(control.Send(kGetRowCount));
        return std::ranges::count(counts, departments) > 0
               && std::ranges::any_of(counts, [&](LRESULT count) { return staffs.contains(count); });
    });
    SaveScreenshot(L"data_road_form_running");
    // The form runs as the frame's sheet: Ctrl+F4 closes it.
    Press(VK_F4, {VK_CONTROL});
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    for (const wchar_t* object : {L"w_depts@1.srd", L"w_depts@2.srd"})
        EXPECT_FALSE(Stored(object).empty()) << object;

    ASSERT_EQ(ExitFromTheMenu(), 0u);
    TheIde().Start();
    WaitForItemWith(Tree(), L"w_depts");
}

// The sample database as the sample's profile finds it through the machine's demo data source, read from a copy of
// the file.
std::vector<Row> SampleQuery(const std::wstring& sql)
{
    static ScratchFolder folder;
    wchar_t sample[MAX_PATH] = {};
    EXPECT_GT(GetEnvironmentVariableW(L"KZ_SAMPLE_DATABASE", sample, MAX_PATH), 0u);
    EXPECT_TRUE(CopyFileW(sample, folder.Path(L"kzdemo.db").c_str(), FALSE));
    DbSession session(Backend::SQLite, folder.Path());
    EXPECT_EQ(session.Connect(), 0) << session.Message();
    return session.Query(sql);
}

// A grid form of the sample database's departments, run on its profile as the README's road makes it: the form tells
// what it refuses (a filter naming no column, a number that is none, a department that employees still name), keeps
// the user's sort through a retrieval, puts an inserted row's first column under the keys, and asks before rows that
// were never updated go.
TEST_F(DataRoad, AGridFormOfTheSampleDatabaseTellsWhatItRefusesAndKeepsWhatWasTyped)
{
    ASSERT_EQ(ExitFromTheMenu(), 0u);
    StartTheReportingVariant();
    const Control frame = TheIde().Frame();

    const Control profiles = OpenProfiles();
    ClickAt(profiles.Item(IDC_PROFILE_LIST).ItemPoint(L"CVX Demo DB V170"));
    profiles.Item(IDC_PROFILE_CONNECT).Click();
    WaitFor(L"the frame to name the sample",
            [&] { return frame.Text().find(L"[CVX Demo DB V170]") != std::wstring::npos; });

    Press('N', {VK_CONTROL});
    const Control tools = WaitForDialog(L"New");
    tools.OfClass(WC_TABCONTROLW).Select(L"Object");
    DoubleClickAt(tools.OfClass(WC_LISTVIEWW).ItemPoint(L"Form"));
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kQuickSelect).Click();
    dialog.Item(kGridStyle).Click();
    dialog.ClickButton(L"OK");
    // As the README has it: the table clicked, Add All and OK. The tables are listed by name, a row of 18 pixels
    // each: department is the second.
    const Control select = WaitForDialog(L"Specify sort and selection criteria");
    const Control tables = select.Item(PQ_TABLES_VIEW);
    WaitFor(L"the tables", [&] { return tables.Send(kGetRowCount) > 1; });
    ClickAt(tables.ToScreen({40, 18 + 9}));
    const Control columns = select.Item(PQ_COLUMNS_VIEW);
    WaitFor(L"the columns of department", [&] { return columns.Send(kGetRowCount) == 4; });
    select.ClickButton(L"Add All");
    select.ClickButton(L"OK");
    const Control sheet = TheIde().Sheet(L"Form");

    Press(VK_F5, {VK_CONTROL});
    const Control running = TheIde().RunningForm(L"Grid");
    const Control grid = running.OfClass(kRavelinControlClass);
    WaitFor(L"the departments", [&] { return grid.Send(kGetRowCount) == 8; });
    // The cell being typed in is an edit of its own over the cell.
    const auto field = [&] { return Control(FromParam<HWND__>(grid.Send(rvm::GetEditWindow))); };
    // The form's Rows menu, by its access keys: Retrieve, Insert Row, Delete Row, Filter, Sort, Update.
    const auto rows = [&](char item, const std::wstring& typed = L"") {
        UseMenu(std::string{'R', item});
        if (typed.empty())
            return;
        WaitForDialog(item == 'F' ? L"Show only the rows" : L"Sort by these columns");
        Press('A', {VK_CONTROL});
        Type(typed + L"\n");
    };

    // As soon as the rows are there, what is typed after Insert Row goes into the new row's first column, with no
    // click first; the new row goes again with Delete Row.
    rows('I');
    Type(L"9");
    EXPECT_BECOMES(field().Text(), L"9");
    EXPECT_EQ(grid.Send(rvm::GetRow), 1);
    EXPECT_EQ(grid.Send(rvm::GetColumn), 1);
    rows('D');
    EXPECT_BECOMES(grid.Send(kGetRowCount), 8);

    rows('F', L"dept_id < 4");
    ClickAnswer(L"dept_id is not a column of the rows.");
    EXPECT_EQ(grid.Send(kGetRowCount), 8);

    // Sorted by name from Z, Support (6) comes first, and still does once the rows come again.
    rows('S', L"department_dept_name D");
    rows('R');
    WaitFor(L"the rows again", [&] { return grid.Send(kGetRowCount) == 8 && IsWindowVisible(field()); });
    EXPECT_EQ(grid.Send(rvm::GetRow), 1);
    EXPECT_EQ(field().Text(), L"6");

    // Budget, two cells on, is a number: what is not one is refused in words, and the cell keeps the keys.
    field().Click();
    Type(L"\t\t");
    EXPECT_BECOMES(grid.Send(rvm::GetColumn), 3);
    Press('A', {VK_CONTROL});
    Type(L"abc\t");
    ClickAnswer(L"Item 'abc' does not suit the column's type.");
    EXPECT_BECOMES(FocusedControl(), field());
    EXPECT_EQ(grid.Send(rvm::GetColumn), 3);
    Press('A', {VK_CONTROL});
    Type(L"1000\t");
    EXPECT_BECOMES(grid.Send(rvm::GetColumn), 4);

    // What is typed after Insert Row goes into the new row's first column.
    rows('I');
    Type(L"9");
    EXPECT_BECOMES(field().Text(), L"9");
    EXPECT_EQ(grid.Send(rvm::GetColumn), 1);
    EXPECT_EQ(grid.Send(kGetRowCount), 9);
    Type(L"\tRoad Works\t");

    // Research still has its employees: the database refuses the delete with its own message. The new row is the
    // first: Research is the fourth.
    for (int row = 0; row < 3; ++row)
        Press(VK_DOWN);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_BECOMES(field().Text(), L"Research");
    rows('D');
    EXPECT_BECOMES(grid.Send(kGetRowCount), 8);
    rows('U');
    ClickAnswer(L"FOREIGN KEY constraint failed");
    SaveScreenshot(L"data_road_sample_form");

    // Closing asks about the rows never updated: Cancel keeps the form, No lets them go.
    Press(VK_F4, {VK_CONTROL});
    ClickAnswer(L"never updated", L"Cancel");
    TheIde().Settle();
    EXPECT_TRUE(IsWindow(running));
    Press(VK_F4, {VK_CONTROL});
    ClickAnswer(L"never updated", L"&No");
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    EXPECT_EQ(SampleQuery(L"select dept_name, budget from department where dept_id in (6, 8, 9) order by dept_id"),
              (std::vector<Row>{{L"Support", L"330000"}, {L"Research", L""}}));

    Press(VK_F4, {VK_CONTROL});
    ClickAnswer(L"Save changes to", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    ASSERT_EQ(ExitFromTheMenu(), 0u);
    TheIde().Start();
    WaitForItemWith(Tree(), L"orders.kzl");
}

// Goes to the script of the control's event in the script of the window's painter.
void GoToScript(const Control& sheet, const std::wstring& control, const std::wstring& event)
{
    const Control objects = sheet.Item(navigation_bar::ObjectList);
    objects.Click();
    Type(control + L"\n");
    WaitFor(L"the scripts of " + control, [&] { return objects.Text() == control; });
    const Control scripts = sheet.Item(navigation_bar::ScriptList);
    std::wstring item;
    WaitFor(L"the event " + event, [&] {
        for (const std::wstring& text : scripts.Items())
            item = text.starts_with(event + L" (") ? text : item;
        return !item.empty();
    });
    ChooseFromDropDown(scripts, item);
    WaitFor(L"the script of " + event, [&] { return scripts.Text() == item; });
}

// A right click at the caret of the editor, and the menu's Insert Breakpoint.
void BreakAtTheCaret(const Control& editor)
{
    GUITHREADINFO caret{sizeof caret};
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(editor, nullptr), &caret));
    RightClickAt(
        Control(caret.hwndCaret).ToScreen({caret.rcCaret.left, (caret.rcCaret.top + caret.rcCaret.bottom) / 2}));
    for (const WORD key : {VK_UP, VK_UP, VK_RETURN})
        Press(key);
}

// The count and the sum of salaries that the window's title tells, as "8 employees, 412000".
std::pair<int, double> TitleFigures(const Control& window)
{
    const std::wstring title = window.Text();
    const size_t comma = title.find(L" employees, ");
    return comma == std::wstring::npos ? std::pair{-1, 0.0}
                                       : std::pair{_wtoi(title.c_str()), _wtof(title.c_str() + comma + 12)};
}

// The running window, titled "Staff" until its rows tell their figures.
Control StaffWindow()
{
    Control found;
    WaitFor(L"the window of the staff", [&] {
        for (const Control& window : TopLevelWindows())
            found = window.Text() == L"Staff" || TitleFigures(window).first >= 0 ? window : found;
        return !!found;
    });
    return found;
}

// A window shows the first department's employees in a Ravelin control on the form's stored detail object, and their
// salaries in a graph; an edit is saved by Update, a rollback takes back one that is not, and the debugger stops in
// the control's rowfocuschanged.
TEST_F(DataRoad, AControlAndAGraphShowTheServersRowsSaveAnEditAndRollBackAnother)
{
    Press('N', {VK_CONTROL});
    ChooseTool(L"KZ Object", L"Window");
    const Control sheet = TheIde().Sheet(L"Window");
    const PainterDriver painter(TheIde());
    painter.SetProperty(L"Title", L"Staff");
    // Neither control has an access key in Insert > Control: the arrow keys go to them.
    const auto placeFromTheMenu = [&](const wchar_t* item, POINT point, const wchar_t* name,
                                      std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> properties) {
        UseMenu(TheIde(), "IC", item);
        painter.ClickSurface(point);
        EXPECT_BECOMES(painter.Property(L"Name"), name);
        for (const auto& [label, typed] : properties)
            painter.SetProperty(label, typed);
    };
    placeFromTheMenu(L"Place a Ravelin control", {16, 16}, L"rv_1",
                     {{L"DataObject", L"w_depts@2"}, {L"Width", L"1000"}, {L"Height", L"500"}});
    placeFromTheMenu(L"Place a graph", {16, 150}, L"gr_1",
                     {{L"Title", L"Salaries"}, {L"Width", L"1000"}, {L"Height", L"600"}});
    for (const auto& [place, text] : {std::pair{POINT{300, 16}, L"Save"}, std::pair{POINT{300, 64}, L"Undo"}}) {
        UseMenu("ICC");
        painter.ClickSurface(place);
        painter.SetProperty(L"Text", text);
        painter.SetProperty(L"Name", std::wstring(L"cb_") + (text[0] == L'S' ? L"save" : L"undo"));
    }
    SaveScreenshot(L"data_road_staff_window");

    DoubleClickAt(painter.Surface().ToScreen({310, 24}));
    Type(L"Parent.Title = \"Saved \" + String(rv_1.Update())");
    GoToScript(sheet, L"cb_undo", L"clicked");
    Editor().Click();
    Type(L"rollback;\nrv_1.Retrieve(1)");
    GoToScript(sheet, L"rv_1", L"retrieveend");
    Editor().Click();
    Type(L"long ll_row\ndouble ld_total\ngr_1.Reset()\ngr_1.AddSeries(\"Salary\")\nfor ll_row = 1 to rowcount\n"
         L"gr_1.AddData(1, this.GetItemNumber(ll_row, \"employee_salary\"), "
         L"String(this.GetItemNumber(ll_row, \"employee_emp_id\")))\n"
         L"ld_total = ld_total + gr_1.GetData(1, ll_row)\nnext\n"
         L"Parent.Title = String(rowcount) + \" employees, \" + String(ld_total)");
    GoToScript(sheet, L"rv_1", L"rowfocuschanged");
    Editor().Click();
    Type(L"long ll_row\nll_row = currentrow\nParent.Tag = String(ll_row)");
    BreakAtTheCaret(Editor());
    SaveScreenshot(L"data_road_staff_script");
    Press('S', {VK_CONTROL});
    WaitForDialog(L"Comments:");
    Type(L"w_staff\n");
    WaitForItemWith(Tree(), L"w_staff");
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });

    DoubleClickAt(Tree().ItemPoint(L"orders"));
    TheIde().Sheet(L"orders");
    Editor().Click();
    Press('A', {VK_CONTROL});
    Type(std::wstring(L"sqlca.DBMS = \"ODBC\"\nsqlca.DBParm = \"ConnectString='DSN=KZ PostgreSQL;Database=") + kDatabase
         + L"'\"\nconnect using sqlca;\nOpen(w_staff)\nw_staff.rv_1.SetTransObject(sqlca)\nw_staff.rv_1.Retrieve(1)");
    Press('S', {VK_CONTROL});
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });

    const std::vector<Row> staff = Query(L"select salary from employee where dept_id = 1");
    double total = 0;
    for (const Row& row : staff)
        total += _wtof(row[0].c_str());
    Press('R', {VK_CONTROL});
    const Control running = StaffWindow();
    WaitFor(L"the first department's employees", [&] { return TitleFigures(running).first >= 0; });
    const auto [count, sum] = TitleFigures(running);
    EXPECT_EQ(count, static_cast<int>(staff.size())) << running.Text();
    EXPECT_NEAR(sum, total, 0.01) << running.Text();
    EXPECT_EQ(running.AllOfClass(kRavelinGraphClass).size(), 1u);
    SaveScreenshot(L"data_road_staff_running");

    // The first name of the first row is typed over, and Update stores it.
    const Control grid = running.OfClass(kRavelinControlClass);
    const auto typeFirstName = [&](const wchar_t* name) {
        ClickAt(grid.ToScreen({150, 30}));
        TheIde().Settle();
        Press('A', {VK_CONTROL});
        Type(name);
        Press(VK_TAB);
    };
    const auto named = [](const wchar_t* name) {
        return Query(std::wstring(L"select emp_id from employee where first_name = '") + name + L"'").size();
    };
    typeFirstName(L"Roadie");
    running.WithText(L"Save").Click();
    WaitFor(L"the saved edit", [&] { return running.Text() == L"Saved 1"; });
    EXPECT_EQ(named(L"Roadie"), 1u);
    // An edit that is not saved is gone after the rollback, and the rows come again.
    typeFirstName(L"Unsaved");
    running.WithText(L"Undo").Click();
    WaitFor(L"the rows again", [&] { return TitleFigures(running).first == count; });
    EXPECT_EQ(named(L"Unsaved"), 0u);
    EXPECT_EQ(named(L"Roadie"), 1u);
    CloseByItsCaption(running);
    WaitFor(L"the application to end", [&] { return !IsWindow(running); });

    // Under the debugger, the stop in rowfocuschanged shows the row that became current.
    Press('D', {VK_CONTROL});
    const Control debugger = TheIde().Sheet(L"Debugger");
    Press('T', {VK_CONTROL});
    const Control variables = debugger.Find(L"the local variables", [](const Control& view) {
        return view.ClassName() == kSharedTreeClass && Join(view.Items(), L"\n").find(L"ll_row") != std::wstring::npos;
    });
    WaitForItemWith(variables, L"ll_row = 1");
    SaveScreenshot(L"data_road_staff_debugger");
    Press('C', {VK_CONTROL});
    const Control debugged = StaffWindow();
    WaitFor(L"the rows under the debugger", [&] { return TitleFigures(debugged).first == count; });
    CloseByItsCaption(debugged);
    WaitFor(L"the application to end", [&] { return !IsWindow(debugged); });
    debugger.Click();
    Press('W', {VK_CONTROL});
    EXPECT_EVENTUALLY(!IsWindow(debugger));
    // The debugger leaves the window's painter open at the script where it stopped.
    TheIde().Sheet(L"w_staff");
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheets to close", [] { return TheIde().Sheets().empty(); });

    // The program that library access builds carries the control's data object, and shows the same rows.
    const std::wstring program = TheIde().Folder().Path(L"staff.exe");
    ASSERT_EQ(BuildProgram(TheIde().Folder().Path(L"orders.kzl"), L"orders", program), 0);
    const UniqueHandle process = StartProgram(program, TheIde().Folder().Path());
    const Control delivered = StaffWindow();
    WaitFor(L"the program's rows", [&] { return TitleFigures(delivered).first == count; });
    CloseByItsCaption(delivered);
    EXPECT_EQ(WaitForSingleObject(process.get(), kPatienceMs), WAIT_OBJECT_0);
}

std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    const auto result = vcs::RunProgram(
        {std::move(arguments), folder, {}, {{"GIT_CEILING_DIRECTORIES", vcs::HostPath(FolderOf(FullPath(folder)))}}});
    return result.Succeeded() ? result.output : std::string();
}

// The picture of the tree's item that tells its source-control state, once the item is selected.
UINT StateMark(const Control& tree, const std::wstring& item)
{
    ClickAt(tree.ItemPoint(item));
    const auto selected = static_cast<WPARAM>(tree.Send(TVM_GETNEXTITEM, TVGN_CARET, 0));
    return static_cast<UINT>(tree.Send(TVM_GETITEMSTATE, selected, TVIS_STATEIMAGEMASK)) >> 12;
}

// What the library's printed directory tells apart from the time it is printed: its section headings and the objects
// listed with the date and size of their compiled forms, in the order printed.
std::vector<std::string> PrintedDirectory(const Control& tree)
{
    PrintedPages printer;
    RightClickAt(tree.ItemPoint(WaitForItemWith(tree, L"orders.kzl")));
    Press('P');
    const std::wstring job = printer.WaitForJob();
    EXPECT_FALSE(job.empty()) << PrintedPages::QueuedJobs();
    std::vector<std::string> parts;
    std::istringstream lines(job.empty() ? std::string() : Joined(PrintedPages::PageTexts(job)));
    for (std::string line; std::getline(lines, line);) {
        if (const size_t heading = line.find(" entries."); heading != std::string::npos)
            parts.push_back(line.substr(0, heading + 9));
        const size_t open = line.rfind('('), close = line.rfind(')');
        if (open != std::string::npos && close == line.size() - 1 && close > open + 1
            && line.find_first_not_of("0123456789", open + 1) == close)
            parts.push_back(line.substr(0, line.find(' ')));
    }
    return parts;
}

// The workspace goes under Git from the tree, a change shows its mark and is committed, and a second folder gets the
// workspace from the first, which opens there with its objects compiled, as they were in the first.
TEST_F(DataRoad, TheWorkspaceIsKeptInGitChangedCommittedAndClonedElsewhere)
{
    const std::wstring folder = TheIde().Folder().Path();
    const Control first = StartKeepingInGit(Tree(), L"The orders workspace");
    SaveScreenshot(L"data_road_git_add");
    first.Item(IDOK).Click();
    // The commit is in the repository before the add has ended: the workspace is bound and its marks shown after it,
    // as the output's last line tells.
    const auto ended = [](const wchar_t* line) {
        WaitFor(line, [&] {
            return std::ranges::count(TheIde().Frame().Item(dock::Output).OfClass(WC_LISTBOXW).Items(), line) != 0;
        });
    };
    ended(L"Adding to source control completed.");
    EXPECT_EQ(Git(folder, {"log", "--format=%s"}), "The orders workspace\n");
    const std::string tracked = Git(folder, {"ls-files"});
    for (const char* file : {"ws_objects/orders.kzl.src/w_departments.srw", "ws_objects/orders.kzl.src/q_staff.srq"})
        EXPECT_NE(tracked.find(file), std::string::npos) << file << " in\n" << tracked;
    const UINT committed = StateMark(Tree(), L"w_departments");
    EXPECT_NE(committed, 0u) << "a committed object has its mark";

    DoubleClickAt(Tree().ItemPoint(L"w_departments"));
    TheIde().Sheet(L"w_departments");
    PainterDriver(TheIde()).SetProperty(L"Title", L"Departments on the server");
    Press('S', {VK_CONTROL});
    Press('W', {VK_CONTROL});
    WaitFor(L"the sheet to close", [] { return TheIde().Sheets().empty(); });
    EXPECT_BECOMES(StateMark(Tree(), L"w_departments") != committed, true);
    SaveScreenshot(L"data_road_git_mark");

    RightClickAt(Tree().ItemPoint(WaitForItemWith(Tree(), L"orders (")));
    Press('T');
    Press('C');
    const Control second = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the changed window",
            [&] { return std::ranges::count(second.Item(IDC_SCC_TREE).Items(), L"w_departments.srw"); });
    TypeIntoField(second, IDC_SCC_COMMENT, L"A longer title");
    second.Item(IDOK).Click();
    WaitFor(L"the second commit", [&] {
        return Git(folder, {"log", "--format=%s"}) == "A longer title\nThe orders workspace\n";
    });
    EXPECT_BECOMES(StateMark(Tree(), L"w_departments"), committed);

    const std::vector<std::string> directory = PrintedDirectory(Tree());
    EXPECT_NE(std::ranges::find(directory, "Ravelin entries."), directory.end()) << testing::PrintToString(directory);

    // The File menu offers the connect only without a workspace: the first one is closed from its menu in the tree.
    RightClickAt(Tree().ItemPoint(WaitForItemWith(Tree(), L"orders (")));
    Press('C');
    WaitFor(L"the workspace to close", [] { return !TheIde().Frame().Text().starts_with(L"orders"); });
    const std::wstring copy = TheIde().Folder().Path(L"copy");
    UseMenu(TheIde(), "F", L"Download Workspace from SVN or Git server.");
    const Control connect = WaitForDialog(L"Server URL:");
    TypeIntoField(connect, IDC_SCC_URL, folder);
    TypeIntoField(connect, IDC_SCC_FOLDER, copy);
    TypeIntoField(connect, IDC_SCC_AUTHOR, L"Bob Example");
    TypeIntoField(connect, IDC_SCC_EMAIL, L"bob@example.org");
    connect.WithText(L"OK").Click();
    WaitFor(L"the library made from the sources", [&] { return FileExists(JoinPath(copy, L"orders.kzl")); });
    WaitFor(L"the copy's tree", [&] { return WaitForItemWith(Tree(), L"copy").find(L"copy") != std::wstring::npos; });
    WaitForItemWith(Tree(), L"w_departments");
    std::wstring source;
    EXPECT_EQ(Library(JoinPath(copy, L"orders.kzl"), LibMode::Read).ReadSource(L"w_departments.srw", source),
              LibStatus::Ok);
    EXPECT_NE(source.find(L"Departments on the server"), std::wstring::npos) << source;
    SaveScreenshot(L"data_road_git_copy");

    // Each compiled object of the first library is in the copy's, and the copy prints the same directory. Beyond it the
    // copy may list an object whose source the first library holds but never compiled: the copy compiles all it takes
    // in.
    ended(L"Connecting to workspace completed.");
    const auto isCompiled = [](const LibraryEntry& entry) {
        return std::ranges::any_of(kObjectKinds, [&](const ObjectKindInfo& kind) {
            return EqualsNoCase(ExtensionOf(entry.name), kind.compiledExtension);
        });
    };
    const auto original = Library(JoinPath(folder, L"orders.kzl"), LibMode::Read).Entries();
    const auto copied = Library(JoinPath(copy, L"orders.kzl"), LibMode::Read).Entries();
    for (const auto& entry : original | std::views::filter(isCompiled)) {
        const auto made = std::ranges::find(copied, entry.name, &LibraryEntry::name);
        ASSERT_NE(made, copied.end()) << ToUtf8(entry.name);
        EXPECT_GT(made->size, 0u) << ToUtf8(entry.name);
    }
    std::vector<std::string> listed;
    for (const std::string& part : PrintedDirectory(Tree())) {
        if (std::ranges::count(directory, part)) {
            listed.push_back(part);
            continue;
        }
        const std::wstring stem = FromUtf8(part) + L".";
        const auto isOf = [&](const LibraryEntry& entry) { return entry.name.starts_with(stem); };
        EXPECT_TRUE(std::ranges::any_of(original, isOf)) << part;
        EXPECT_FALSE(std::ranges::any_of(original | std::views::filter(isCompiled), isOf)) << part;
    }
    EXPECT_EQ(listed, directory);

    // Library access builds the program from the copy's library as from the first, and it shows the server's rows.
    const std::wstring program = JoinPath(copy, L"orders.exe");
    ASSERT_EQ(BuildProgram(JoinPath(copy, L"orders.kzl"), L"orders", program), 0);
    const UniqueHandle process = StartProgram(program, copy);
    const Control running = StaffWindow();
    const auto staff = static_cast<int>(Query(L"select emp_id from employee where dept_id = 1").size());
    WaitFor(L"the copy's program's rows", [&] { return TitleFigures(running).first == staff; });
    SaveScreenshot(L"data_road_git_copy_program");
    CloseByItsCaption(running);
    EXPECT_EQ(WaitForSingleObject(process.get(), kPatienceMs), WAIT_OBJECT_0);
}

} // namespace
} // namespace kz::test
