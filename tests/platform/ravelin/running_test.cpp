// A data presentation control in a running application, driven by its scripts.

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/running_window.h"
#include "tests/harness/script_session.h"
#include "tests/harness/window_sources.h"

#include <tuple>

namespace kz::test {
namespace {

// It has no select, so the tests fill it with InsertRow and SetItem. Scripts may name a column or
// give its number: 1 is id, 2 is name, 3 is salary. Run loads this object unless a test passes
// another.
constexpr wchar_t kStaff[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=name update=yes)
      column=(type=decimal(2) name=salary update=yes)
      updatetable=staff)
text(band=header name=name_t text="Name")
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=name x=40 width=120)
column(band=detail id=3 name=salary x=160 width=80 validation="salary >= 0"))src";

// The sample database's staff, read by the control itself.
constexpr wchar_t kEmployees[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=emp_id key=yes)
      column=(type=char(30) name=last_name)
      select="SELECT emp_id, last_name FROM employee ORDER BY emp_id")
column(band=detail id=1 name=emp_id x=0 width=40)
column(band=detail id=2 name=last_name x=40 width=120))src";

// Pay by department, which a graph shows.
constexpr wchar_t kPayByDepartment[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=char(40) name=dept_name)
      column=(type=decimal(2) name=pay)
      select="SELECT d.dept_name, AVG(e.salary) AS pay FROM employee e JOIN department d ON d.dept_id = e.dept_id GROUP BY d.dept_name ORDER BY d.dept_name")
column(band=detail id=1 name=dept_name x=0 width=120)
column(band=detail id=2 name=pay x=120 width=80))src";

// As the window painter stores it once a column became a check box and another got a display format.
constexpr wchar_t kStyledStaff[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=decimal(2) name=salary update=yes)
      column=(type=char(1) name=active update=yes))
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=salary x=40 width=100 format="#,##0.00")
column(band=detail id=3 name=active x=140 width=80 edit.style="checkbox" edit.name="" checkbox.threestates="no"
       checkbox.text="Active" checkbox.on="Y" checkbox.off="N"))src";

// Five columns, wider together than the control that shows them.
constexpr wchar_t kWide[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=a update=yes)
      column=(type=char(20) name=b update=yes)
      column=(type=char(20) name=c update=yes)
      column=(type=char(20) name=d update=yes)
      column=(type=char(20) name=e update=yes))
column(band=detail id=1 name=a x=0 width=150)
column(band=detail id=2 name=b x=150 width=150)
column(band=detail id=3 name=c x=300 width=150)
column(band=detail id=4 name=d x=450 width=150)
column(band=detail id=5 name=e x=600 width=150))src";

// Runs an application whose window holds a control, a graph and a button. A test hands Run a
// script for the button's clicked event, clicks the button and usually compares the window's
// title, where the script has put its results. The property and event strings at the end of the
// class are read once, inside Run, so a test has to fill them before calling it.
class RavelinRunning : public testing::Test {
protected:
    // Erred is asked only where Stop answers true. As this runs after every test, an error in the
    // application fails a test even if its own expectations held.
    void TearDown() override
    {
        if (m_running.Stop()) {
            EXPECT_FALSE(m_running.Erred());
        }
    }

    // The clicked and itemChanged arguments are bare script bodies that Event wraps, while
    // graphEvents is placed as it stands and so must already hold complete "on ... end on" blocks.
    // An empty itemChanged leaves that event out altogether.
    const Control& Run(const std::wstring& clicked, const std::wstring& itemChanged = L"",
                       const wchar_t* object = kStaff, const std::wstring& graphEvents = L"")
    {
        // The control is 400 by 200 pixels at 10, 10. Tests that click cells or compare columns
        // with the control's width rely on this size.
        const ObjectSource window{
            L"w_main",
            L"window",
            At(40, 40, 520, 320) + L"boolean titlebar = true\nstring title = \"Main\"" + m_windowProperties,
            L"",
            {{L"dw_1", L"ravelin", At(10, 10, 400, 200) + L"string dataobject = \"d_staff\"\ninteger taborder = 10",
              (itemChanged.empty() ? L"" : Event(L"itemchanged", itemChanged)) + m_gridEvents},
             {L"gr_1", L"graph",
              At(10, 220, 200, 90) + L"grgraphtype graphtype = LineGraph!\nstring title = \"Sales\""
                  + m_graphProperties,
              graphEvents},
             {L"cb_1", L"commandbutton", At(420, 10, 80, 30) + L"string text = \"Go\"", Event(L"clicked", clicked)}}};
        // Every object goes into the session under the same name, whichever source a test chose,
        // because the control's dataobject property is always d_staff. It has to be written before
        // Start, which opens the window that refers to it.
        m_session.Write(L"d_staff.srd", object);
        return m_running.Start(window, L"Main");
    }

    // A copy of the sample database in the session's folder, which a test may change.
    std::wstring CopyOfTheSample() const
    {
        // The copy lies in the session's folder, so what a script does through its connection
        // touches the copy and not the sample itself.
        const std::wstring copy = m_session.Folder().Path(L"sample.db");
        // Two steps up from the test program's own path lead to the folder that holds bin. The
        // last argument, FALSE, lets the copy replace a file of the same name.
        CopyFileW(JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), L"bin\\cvxdemo170.db").c_str(), copy.c_str(),
                  FALSE);
        return copy;
    }

    // The script lines that point the default transaction at such a copy, before it connects.
    static std::wstring SampleTransaction(const std::wstring& copy)
    {
        // The connect string stands in single quotes because it is nested in a double-quoted
        // script string. Both lines end with a line end, so a caller can append its next statement
        // directly, and a caller with variables puts its declarations in front.
        return L"sqlca.DBMS = \"ODBC\"\nsqlca.DBParm = \"ConnectString='Driver=SQLite3;Database=" + copy + L"'\"\n";
    }

    // Must stay declared before m_session: members are initialised in the order of their
    // declaration, and the reference below is bound to what this object's Session returns.
    RunningWindow m_running;
    ScriptSession& m_session = m_running.Session();
    // More properties of the window and of its graph, each line beginning with a line end.
    std::wstring m_windowProperties;
    // Appended straight after the graph's title property, which has no line end of its own. That
    // is why each added property has to begin with one.
    std::wstring m_graphProperties;
    // More events of the control.
    std::wstring m_gridEvents;
};

// Bo gets 900 in row 1 and Ann 1200.5 in row 2, with columns addressed by name and by number.
// Sorting by salary descending moves Ann to row 1, so the title begins with Ann, the row count 2
// and her salary. The last part is SetItem's own answer: "much" is no decimal, which gives -1.
TEST_F(RavelinRunning, ScriptsInsertSetSortAndReadRows)
{
    const Control& window = Run(L"long row\n"
                                L"row = dw_1.InsertRow(0)\n"
                                L"dw_1.SetItem(row, \"id\", 1)\ndw_1.SetItem(row, \"name\", \"Bo\")\n"
                                L"dw_1.SetItem(row, 3, 900)\n"
                                L"row = dw_1.InsertRow(0)\n"
                                L"dw_1.SetItem(row, 1, 2)\ndw_1.SetItem(row, \"name\", \"Ann\")\n"
                                L"dw_1.SetItem(row, \"salary\", 1200.5)\n"
                                L"dw_1.SetSort(\"salary D\")\ndw_1.Sort()\n"
                                L"Parent.Title = dw_1.GetItemString(1, \"name\") + \"/\" + String(dw_1.RowCount()) "
                                L"+ \"/\" + String(dw_1.GetItemNumber(1, \"salary\")) + \"/\" "
                                L"+ dw_1.Describe(\"ravelin.table.updatetable\") + \"/\" "
                                L"+ String(dw_1.SetItem(1, \"salary\", \"much\"))");
    // The control's window is there as soon as Run returns, before any script of the button has
    // run.
    EXPECT_FALSE(window.AllOfClass(kRavelinControlClass).empty());
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"Ann/2/1200.5/staff/-1");
    SaveScreenshot(L"ravelin-running");
}

// A master hands its row's values to its detail's Retrieve in their own types.
TEST_F(RavelinRunning, ItemsAreReadAsDecimalsDatesAndTimes)
{
    // Row 1 keeps a date with a time in the text column name, and row 2 a time alone, so both
    // getters have to convert from text. The moment's 19 characters fit the column's char(20).
    // Column 2 in the GetItemTime call is name again, this time by its number.
    const Control& window = Run(L"long row\n"
                                L"row = dw_1.InsertRow(0)\n"
                                L"dw_1.SetItem(row, \"salary\", 1200.5)\n"
                                L"dw_1.SetItem(row, \"name\", \"2024-01-31 10:20:30\")\n"
                                L"row = dw_1.InsertRow(0)\n"
                                L"dw_1.SetItem(row, \"name\", \"10:20:30\")\n"
                                L"decimal amount\ndatetime moment\ntime clock\n"
                                L"amount = dw_1.GetItemDecimal(1, \"salary\")\n"
                                L"moment = dw_1.GetItemDateTime(1, \"name\")\n"
                                L"clock = dw_1.GetItemTime(2, 2)\n"
                                L"Parent.Title = String(amount * 2) + \"/\" + String(moment) + \"/\" + String(clock) "
                                L"+ \"/\" + String(IsNull(dw_1.GetItemTime(1, \"salary\")))");
    window.WithText(L"Go").Click();
    // Doubling 1200.5 gives 2401.0 with its decimal place kept, which shows that the amount came
    // back as a decimal. The closing true means that a salary read as a time is null.
    EXPECT_BECOMES(window.Text(), L"2401.0/2024-01-31 10:20:30/10:20:30/true");
}

// The title is written only by the itemchanged script, so the expected text proves that the event
// fired and what it was given: row 1, column id and the typed text. The button's script makes row
// 1 current first, and the Tab after 42 leaves the cell, which hands over the entry.
TEST_F(RavelinRunning, TypingIntoACellFiresItemChangedWithTheItem)
{
    const Control& window = Run(L"dw_1.InsertRow(0)\ndw_1.SetRow(1)\ndw_1.SetFocus()",
                                L"Parent.Title = String(row) + \" \" + columnname + \" \" + data");
    window.WithText(L"Go").Click();
    Settle(window);
    const Control grid = window.OfClass(kRavelinControlClass);
    grid.Click();
    Type(L"42\t");
    EXPECT_BECOMES(window.Text(), L"1 id 42");
}

// In a grid wider than its control, Tab brings each column into sight in turn; past the last column it goes on to the
// next row's first, and the control is scrolled back to its left edge.
TEST_F(RavelinRunning, TabPastTheLastColumnOfAWideGridBringsTheFirstBack)
{
    // Two rows are inserted so that Tab has a next row to go to after the fifth column of row 1.
    // The five columns are 750 pixels wide together, against 400 for the control.
    const Control& window = Run(L"dw_1.InsertRow(0)\ndw_1.InsertRow(0)\ndw_1.SetRow(1)\ndw_1.SetFocus()", L"", kWide);
    window.WithText(L"Go").Click();
    Settle(window);
    const Control grid = window.OfClass(kRavelinControlClass);
    // Asks for the position only, so the other members of the structure stay zero. GetScrollInfo
    // needs cbSize filled in beforehand.
    const auto scrolled = [&] {
        SCROLLINFO across{.cbSize = sizeof across, .fMask = SIF_POS};
        GetScrollInfo(grid, SB_HORZ, &across);
        return across.nPos;
    };
    // Row and column both count from 1, and the pair lets a single comparison cover both.
    const auto cell = [&] { return std::pair{grid.Send(rvm::GetRow), grid.Send(rvm::GetColumn)}; };
    // The edit window's handle arrives as a message result and is turned back into a window here.
    // It is asked for on each call, as the field's place changes with the current cell and with
    // scrolling.
    const auto field = [&] { return ScreenRect(Control(FromParam<HWND__>(grid.Send(rvm::GetEditWindow)))); };
    // The header takes the first 20 pixels, so y 30 falls in row 1, which covers 20 to 40, and x
    // 20 falls in column a, which covers 0 to 150.
    ClickAt(grid.ToScreen({20, 30}));
    EXPECT_BECOMES(cell(), (std::pair<LRESULT, LRESULT>{1, 1}));
    EXPECT_EQ(scrolled(), 0);
    // Column 2 ends at 300 and still fits in 400 pixels. Column 3 ends at 450, so from there on
    // the control has to scroll for the checks in this loop to hold.
    for (LRESULT column = 2; column <= 5; ++column) {
        Press(VK_TAB);
        EXPECT_BECOMES(cell(), (std::pair<LRESULT, LRESULT>{1, column}));
        // The field of the current cell is wholly inside the control.
        const RECT inside = ScreenRect(grid), shown = field();
        // Both edges are compared in screen coordinates, since the field and the grid are separate
        // windows. The column number is printed on failure to tell which step of the loop went
        // wrong.
        EXPECT_GE(shown.left, inside.left) << column;
        EXPECT_LE(shown.right, inside.right) << column;
    }
    // With the last column ending at 750, its field can't be inside the control unless the view
    // has moved from the left edge. This also makes the later return to 0 a real change.
    EXPECT_GT(scrolled(), 0);
    SaveScreenshot(L"ravelin-wide-last-column");
    Press(VK_TAB);
    EXPECT_BECOMES(cell(), (std::pair<LRESULT, LRESULT>{2, 1}));
    EXPECT_EQ(scrolled(), 0);
    // Up to 4 pixels are allowed between the field and the grid's left edge, so borders don't
    // decide the result.
    EXPECT_LE(std::abs(field().left - ScreenRect(grid).left), 4);
}

// SetTransObject is called twice on the same transaction: before the connect it answers -1, which
// is kept in a variable for the title, and afterwards 1. Retrieve then answers the number of rows,
// 60. Lopez is in row 1 because the select orders by emp_id, so the expectation doesn't depend on
// the order in which the database stores its rows.
TEST_F(RavelinRunning, AControlRetrievesThroughTheTransactionThatAScriptConnected)
{
    const std::wstring copy = CopyOfTheSample();
    const Control& window =
        Run(L"long ll_before\n" + SampleTransaction(copy)
                + L"ll_before = dw_1.SetTransObject(sqlca)\n"
                  L"connect using sqlca;\n"
                  L"Parent.Title = String(ll_before) + \"/\" + String(dw_1.SetTransObject(sqlca)) + \"/\" "
                  L"+ String(dw_1.Retrieve()) + \"/\" + dw_1.GetItemString(1, \"last_name\")",
            L"", kEmployees);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"-1/1/60/Lopez");
}

// A failed retrieval tells the user why, unless the control's dberror event answers 1.
TEST_F(RavelinRunning, AFailedRetrieveIsShownUnlessTheDbErrorEventAnswersOne)
{
    const std::wstring copy = CopyOfTheSample();
    std::wstring missing = kEmployees;
    // The 13 is the length of "FROM employee" and has to change with it. The rest of the select
    // stays, so the missing table is what makes the statement fail.
    missing.replace(missing.find(L"FROM employee"), 13, L"FROM no_such_table");
    // The event adds a slash and the error code to the window's Tag, then looks for "quiet" in it.
    // It answers 0 while the word is absent and 1 once the button's script has stored it.
    m_gridEvents = Event(L"dberror", L"Parent.Tag = Parent.Tag + \"/\" + String(sqldbcode)\n"
                                     L"if Pos(Parent.Tag, \"quiet\") > 0 then return 1\nreturn 0");
    const Control& window = Run(SampleTransaction(copy)
                                    + L"connect using sqlca;\n"
                                      L"dw_1.SetTransObject(sqlca)\n"
                                      L"Parent.Title = String(dw_1.Retrieve()) + Parent.Tag\n"
                                      L"Parent.Tag = \"quiet\"",
                                L"", missing.c_str());
    window.WithText(L"Go").Click();
    // On the first click Tag is empty, so the event answers 0 and the message appears. It has to
    // be answered before the title is checked, because the script sets the title only after
    // Retrieve has returned.
    EXPECT_NE(AnswerDialog(L"no_such_table").find(L"Database Error"), std::wstring::npos);
    EXPECT_BECOMES(window.Text(), L"-1/-1");
    window.WithText(L"Go").Click();
    // The first click ended by setting Tag to "quiet". The second run's event makes it "quiet/-1"
    // and answers 1, so the script reaches its title without a dialog to answer. The leading -1
    // shows that Retrieve still reports the failure to the script.
    EXPECT_BECOMES(window.Text(), L"-1quiet/-1");
}

// A script's Print sends the control's rows to the printer, the last of them on the last page.
TEST_F(RavelinRunning, AScriptPrintsTheRowsOfItsControl)
{
    const std::wstring copy = CopyOfTheSample();
    // Set up before the window runs, so that it is in place when the script prints.
    PrintedPages queue;
    const Control& window = Run(SampleTransaction(copy)
                                    + L"connect using sqlca;\n"
                                      L"dw_1.SetTransObject(sqlca)\n"
                                      L"dw_1.Retrieve()\n"
                                      L"Parent.Title = String(dw_1.Print())",
                                L"", kEmployees);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"1");
    const std::wstring pdf = queue.WaitForJob();
    // The text of an empty result can't be examined, so the test stops here and shows the jobs
    // still queued.
    ASSERT_FALSE(pdf.empty()) << PrintedPages::QueuedJobs();
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    // At least two pages are required, so that the first and the last page checked below are
    // different ones. It also keeps back and front from being called on an empty vector.
    ASSERT_GT(pages.size(), 1u);
    EXPECT_NE(pages.back().find("Kowalski"), std::string::npos) << pages.back();
    EXPECT_NE(pages.front().find("Lopez"), std::string::npos) << pages.front();
}

// One series gets two values, 12.5 and 30. Series and values count from 1, so GetData(1, 2) reads
// the second value and the title becomes 1/30.
TEST_F(RavelinRunning, AGraphDrawsTheSeriesThatScriptsGiveIt)
{
    const Control& window = Run(L"gr_1.AddSeries(\"Sales\")\ngr_1.AddData(1, 12.5, \"North\")\n"
                                L"gr_1.AddData(1, 30, \"South\")\n"
                                L"Parent.Title = String(gr_1.SeriesCount()) + \"/\" + String(gr_1.GetData(1, 2))");
    EXPECT_EQ(window.AllOfClass(kRavelinGraphClass).size(), 1u);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"1/30");
}

// As the window painter writes a graph whose axes and texts were changed.
constexpr wchar_t kGraphEvents[] = L"on gr_1.create\r\n"
                                   L"TitleDispAttr = create grDispAttr\r\nLegendDispAttr = create grDispAttr\r\n"
                                   L"PieDispAttr = create grDispAttr\r\n"
                                   L"Series = create grAxis\r\nSeries.DispAttr = create grDispAttr\r\n"
                                   L"Series.LabelDispAttr = create grDispAttr\r\n"
                                   L"Category = create grAxis\r\nCategory.DispAttr = create grDispAttr\r\n"
                                   L"Category.LabelDispAttr = create grDispAttr\r\n"
                                   L"Values = create grAxis\r\nValues.DispAttr = create grDispAttr\r\n"
                                   L"Values.LabelDispAttr = create grDispAttr\r\n"
                                   L"TitleDispAttr.Weight=700\r\nTitleDispAttr.FaceName=\"Ar~\"ial\"\r\n"
                                   L"Category.Label=\"Quarter\"\r\nCategory.LabelDispAttr.TextSize=-12\r\n"
                                   L"Category.DisplayEveryNLabels=2\r\n"
                                   L"Values.AutoScale=false\r\nValues.MaximumValue=50\r\n"
                                   L"Values.MajorGridLine=Dot!\r\nValues.DataType=adtDate!\r\n"
                                   L"Values.MinValDateTime=DateTime(2024-01-31,00:00:00.000000)\r\n"
                                   L"LegendDispAttr.TextColor=255\r\nend on\r\n"
                                   L"on gr_1.destroy\r\ndestroy TitleDispAttr\r\ndestroy Category\r\nend on\r\n";

// Checks the create event from both sides: a script reads two settings back through the graph's
// objects, then the test reads the settings that the graph's window holds. Parts that the event
// creates but doesn't change are expected to keep their defaults.
TEST_F(RavelinRunning, AGraphsCreateEventGivesItsAxesAndTextsTheirSettings)
{
    const Control& window = Run(L"Parent.Title = gr_1.Category.Label + \"/\" + String(gr_1.Values.MaximumValue)", L"",
                                kStaff, kGraphEvents);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"Quarter/50");
    const HWND graph = window.OfClass(kRavelinGraphClass);
    GraphSettings settings;
    ASSERT_TRUE(rve_GraphGetSettings(graph, &settings));
    EXPECT_EQ(settings.type, GraphType::LineGraph);
    EXPECT_EQ(settings.titleText.font.lfWeight, 700);
    // In the event's text the quote is written as a tilde and a quote, so Ar~"ial has to arrive
    // with a plain quote inside.
    EXPECT_STREQ(settings.titleText.font.lfFaceName, L"Ar\"ial");
    const GraphAxis& category = settings.Axis(GraphAxisKind::Category);
    EXPECT_STREQ(category.label.c_str(), L"Quarter");
    // LabelDispAttr sets the looks of the axis's title, and DispAttr those of its texts. The event
    // changes only the first, to -12, so the text below keeps -8; were the two mixed up, both
    // checks would fail.
    EXPECT_EQ(category.title.font.lfHeight, -12);
    EXPECT_EQ(category.text.font.lfHeight, -8);
    EXPECT_EQ(category.displayEveryNLabels, 2);
    const GraphAxis& values = settings.Axis(GraphAxisKind::Value);
    EXPECT_FALSE(values.autoScale);
    EXPECT_EQ(values.maximumValue, 50);
    EXPECT_EQ(values.majorGridLine, GraphLine::Dot);
    // The event's time part is all zero, so only year, month and day are compared.
    EXPECT_EQ(std::tuple(values.minimumDateTime.year, values.minimumDateTime.month, values.minimumDateTime.day),
              std::tuple(2024, 1, 31));
    EXPECT_TRUE(settings.Axis(GraphAxisKind::Series).autoScale); // made, and left as it is
    // A colour keeps red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(settings.legendText.textColor, 255u);
    // The event creates PieDispAttr without setting anything on it, so it has to equal a freshly
    // made value.
    EXPECT_EQ(settings.pieText, GraphDispAttr());
    SaveScreenshot(L"ravelin-running-graph-settings");
}

// A script that changes an axis or the looks of its label after the window opened redraws the graph with them.
TEST_F(RavelinRunning, AScriptsChangeOfAnAxisRedrawsTheGraph)
{
    // The create event has already set Quarter, size -12 and dotted grid lines, so each new value
    // differs from an old one. The title is assigned last: once it reads "changed", all three
    // assignments have run and the settings can be read.
    const Control& window = Run(L"gr_1.Category.Label = \"Month\"\ngr_1.Category.LabelDispAttr.TextSize = -14\n"
                                L"gr_1.Values.MajorGridLine = Continuous!\nParent.Title = \"changed\"",
                                L"", kStaff, kGraphEvents);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"changed");
    GraphSettings settings;
    ASSERT_TRUE(rve_GraphGetSettings(window.OfClass(kRavelinGraphClass), &settings));
    const GraphAxis& category = settings.Axis(GraphAxisKind::Category);
    EXPECT_STREQ(category.label.c_str(), L"Month");
    EXPECT_EQ(category.title.font.lfHeight, -14);
    EXPECT_EQ(settings.Axis(GraphAxisKind::Value).majorGridLine, GraphLine::Continuous);
    EXPECT_EQ(settings.Axis(GraphAxisKind::Value).maximumValue, 50); // what the script left alone stays
}

// A graph without a background colour shows its window's.
TEST_F(RavelinRunning, AGraphWithoutABackgroundShowsItsWindowsBehindIt)
{
    // 255 is pure red, the colour that the pixel check below expects to find in the graph's own
    // window.
    m_windowProperties = L"\nlong backcolor = 255";
    m_graphProperties = L"\nlong backcolor = 536870912";
    const Control& window = Run(L"");
    const HWND graph = window.OfClass(kRavelinGraphClass);
    EXPECT_EVENTUALLY(GetPixel(WindowDC(graph), 2, 60) == RGB(255, 0, 0));
    SaveScreenshot(L"ravelin-running-graph-transparent");
}

// A partly transparent graph lets its window's colour show through its own.
TEST_F(RavelinRunning, APartlyTransparentGraphBlendsWithItsWindow)
{
    // 16711680 is 255 in the highest of the three colour bytes, which is blue, while the graph's
    // own 255 is red. Two colours without a common component show in the result how much each
    // contributed.
    m_windowProperties = L"\nlong backcolor = 16711680";
    m_graphProperties = L"\nlong backcolor = 255\ninteger transparency = 50";
    const Control& window = Run(L"");
    const HWND graph = window.OfClass(kRavelinGraphClass);
    const auto blended = [&] {
        const COLORREF pixel = GetPixel(WindowDC(graph), 2, 60);
        // Half of each colour gives about 127 for red and for blue. The bounds accept 91 to 164,
        // which leaves room for rounding but rules out either colour alone, where one component
        // would be 0 and the other 255.
        return GetRValue(pixel) > 90 && GetRValue(pixel) < 165 && GetBValue(pixel) > 90 && GetBValue(pixel) < 165;
    };
    EXPECT_EVENTUALLY(blended());
}

// A column graph of them, with labels and grid lines.
constexpr wchar_t kPayGraphEvents[] = L"on gr_1.create\r\n"
                                      L"Category = create grAxis\r\nCategory.DispAttr = create grDispAttr\r\n"
                                      L"Category.LabelDispAttr = create grDispAttr\r\n"
                                      L"Values = create grAxis\r\nValues.DispAttr = create grDispAttr\r\n"
                                      L"Values.LabelDispAttr = create grDispAttr\r\n"
                                      L"Category.Label=\"Department\"\r\nValues.Label=\"Average salary\"\r\n"
                                      L"Values.MajorGridLine=Dot!\r\nValues.LabelDispAttr.Weight=700\r\nend on\r\n";

// The retrieved rows are copied into the graph by a script loop, one value for each department,
// with the department's name as its category. Eight rows therefore give one series with eight
// categories.
TEST_F(RavelinRunning, AGraphDrawsRowsOfTheSampleDatabaseWithTheAxesItsCreateEventSet)
{
    const std::wstring copy = CopyOfTheSample();
    const Control& window = Run(L"long row\n" + SampleTransaction(copy)
                                    + L"connect using sqlca;\n"
                                      L"dw_1.SetTransObject(sqlca)\n"
                                      L"dw_1.Retrieve()\n"
                                      L"gr_1.AddSeries(\"Average pay\")\n"
                                      L"for row = 1 to dw_1.RowCount()\n"
                                      L"gr_1.AddData(1, dw_1.GetItemNumber(row, \"pay\"), "
                                      L"dw_1.GetItemString(row, \"dept_name\"))\n"
                                      L"next\n"
                                      L"Parent.Title = String(dw_1.RowCount()) + \"/\" + String(gr_1.SeriesCount())",
                                L"", kPayByDepartment, kPayGraphEvents);
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"8/1");
    const HWND graph = window.OfClass(kRavelinGraphClass);
    EXPECT_EQ(rve_GraphCategoryCount(graph), 8);
    EXPECT_GT(rve_GraphGetData(graph, 1, 1), 1000);
    // The type changes after the data and the axes are in place. The label and the weight of 700
    // read afterwards come from the create event and have to survive the change.
    rve_GraphSetType(graph, GraphType::ColGraph);
    GraphAxis values;
    ASSERT_TRUE(rve_GraphGetAxis(graph, GraphAxisKind::Value, &values));
    EXPECT_STREQ(values.label.c_str(), L"Average salary");
    EXPECT_EQ(values.title.font.lfWeight, 700);
    // Makes room for the screenshot: the graph, moved to 600 by 250 at y 220, ends at 470 inside a
    // window 520 high.
    MoveWindow(window, 40, 40, 640, 520, TRUE);
    MoveWindow(graph, 10, 220, 600, 250, TRUE);
    Settle(window);
    SaveScreenshot(L"ravelin-running-graph-of-sample-database");
}

TEST_F(RavelinRunning, AColumnsEditStyleAndFormatWorkWhenTheWindowRuns)
{
    const Control& window = Run(L"long row\n"
                                L"row = dw_1.InsertRow(0)\n"
                                L"dw_1.SetItem(row, \"id\", 1)\ndw_1.SetItem(row, \"salary\", 1234.5)\n"
                                L"dw_1.SetItem(row, \"active\", \"N\")",
                                L"Parent.Title = columnname + \" \" + data", kStyledStaff);
    window.WithText(L"Go").Click();
    Settle(window);
    const Control grid = window.OfClass(kRavelinControlClass);
    // The point lies in the check box column, which covers x 140 to 220, and in row 1 below the
    // header. The script stored N, the off value, so one click turns it to Y and itemchanged
    // reports "active Y".
    ClickAt(grid.ToScreen({180, 30}));
    EXPECT_BECOMES(window.Text(), L"active Y");
    SaveScreenshot(L"ravelin-running-column-styles");
}

// A script turns the control right to left and back: it keeps its rows and shows its first column at the right.
TEST_F(RavelinRunning, AScriptTurnsAControlRightToLeftAndItKeepsItsRows)
{
    // The row is inserted only if there is none, so the count of 1 after the second click shows
    // that the row survived both turns. Each click inverts the property, first to true and then to
    // false.
    const Control& window = Run(L"if dw_1.RowCount() = 0 then\n"
                                L"dw_1.SetItem(dw_1.InsertRow(0), \"name\", \"Bo\")\n"
                                L"end if\n"
                                L"dw_1.RightToLeft = not dw_1.RightToLeft\n"
                                L"Parent.Title = String(dw_1.RowCount()) + \" \" + String(dw_1.RightToLeft)");
    const Control grid = window.OfClass(kRavelinControlClass);
    // Reads the window's style anew on each call, which checks the window itself and not just the
    // property that the script sees.
    const auto turned = [&] { return (GetWindowLongW(grid, GWL_STYLE) & rvs::RightToLeft) != 0; };
    EXPECT_FALSE(turned());
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"1 true");
    // An equal handle shows that the style was changed in place. A control made anew would have
    // another handle, and the checks after this would still be asking the old one.
    EXPECT_EQ(window.OfClass(kRavelinControlClass), grid) << "the same window";
    EXPECT_TRUE(turned());
    // Position 0 of the object lies at the right edge of the client area while mirrored, and at 0
    // again after the second click.
    EXPECT_EQ(rve_WindowX(grid, 0), ClientRect(grid).right);
    SaveScreenshot(L"ravelin-running-right-to-left");
    window.WithText(L"Go").Click();
    EXPECT_BECOMES(window.Text(), L"1 false");
    EXPECT_FALSE(turned());
    EXPECT_EQ(rve_WindowX(grid, 0), 0);
}

// Works without a running window: the session's compiler turns the written source into an entry of
// its library, and that entry's text must be something a control object can be created from.
TEST_F(RavelinRunning, AnObjectsSourceCompilesToTheObjectThatControlsLoad)
{
    m_session.Write(L"d_staff.srd", kStaff);
    ASSERT_TRUE(cmp_RavelinCompile(m_session.Compiler(), m_session.LibraryPath(), L"d_staff.rvo"));
    std::wstring compiled;
    // The library object is a temporary, so it is gone at the end of this statement and isn't held
    // while the later compiles run.
    ASSERT_EQ(Library(m_session.LibraryPath(), LibMode::Read).ReadSource(L"d_staff.rvo", compiled), LibStatus::Ok);
    RavelinObject* object = rve_ObjectCreate(compiled.c_str(), nullptr, 0);
    EXPECT_TRUE(object);
    // No control was given this object, so the test destroys it itself.
    rve_ObjectDestroy(object);

    // The closing bracket is missing, so compiling has to fail and leave no entry of that name in
    // the library. The other name, d_missing, was never written to the session at all.
    m_session.Write(L"d_broken.srd", L"header(height=20");
    EXPECT_FALSE(cmp_RavelinCompile(m_session.Compiler(), m_session.LibraryPath(), L"d_broken.rvo"));
    EXPECT_FALSE(cmp_RavelinCompile(m_session.Compiler(), m_session.LibraryPath(), L"d_missing.rvo"));
    EXPECT_FALSE(Library(m_session.LibraryPath(), LibMode::Read).Has(L"d_broken.rvo"));
}

} // namespace
} // namespace kz::test
