/*
 * Prints library objects through the report calls and checks what reaches the page. A test writes
 * sources into the session's library, builds it, and runs a print call, mostly inside Printed,
 * which waits for the job's PDF and gives its pages as text. The calls take a context block that
 * SetUp fills with the session and a heap, which TearDown destroys. Text is searched with its runs
 * of blanks collapsed; where order or spacing counts, line indexes, offsets or the places of words
 * are compared. The cancel window and the failure box have tests of their own.
 */
#include "kz/painters/reports.h"
#include "kz/ravelin/object.h"
#include "kz/shared/printing.h"
#include "kz/shell/util.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/text.h"
#include "tests/harness/control.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace kz::test {
namespace {

// A context block of the reports' own: the runtime session and a heap, no frame.
struct ReportContext : tagThis {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        // A failed QueryInterface has to leave a null pointer behind, as COM asks; no interface is
        // offered here.
        return E_NOINTERFACE;
    }
    // The block is a member of the fixture and goes with it, so references are not counted and
    // Release frees nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// The PDF's text has its blanks as the layout gives them, so runs of blanks count as one.
std::string Collapsed(const std::string& text)
{
    std::string collapsed;
    // A blank is dropped when the last kept character is a blank too: "a   b" gives "a b". A
    // leading run leaves one blank, and line ends are kept, so a text written with blanks does not
    // match across two lines.
    for (const char character : text)
        if (character != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed += character;
    return collapsed;
}

// Both sides are collapsed, so a part may be written with the blanks of the layout: "Page:  1" is
// found where the page text reads "Page: 1", and the other way round. Letter case counts.
bool Has(const std::string& text, const std::string& part)
{
    return Collapsed(text).find(Collapsed(part)) != std::string::npos;
}

// The printed text's lines, runs of blanks as one, and where the first line holding a text stands (the count when
// none does).
class PrintedLines {
public:
    explicit PrintedLines(const std::string& all)
    {
        std::istringstream text(all);
        // Empty lines are kept as entries, since tests count the distance between two lines and
        // the blank ones between them belong to it.
        for (std::string line; std::getline(text, line);)
            m_lines.push_back(Collapsed(line));
    }
    // Gives the index of the first line that holds the text, so an earlier line with the same
    // words would win. A missing text gives Count(), so a comparison with Count() tells a real
    // place from none.
    int At(const std::string& wanted) const
    {
        const auto found = std::ranges::find_if(m_lines, [&](const std::string& line) { return Has(line, wanted); });
        return static_cast<int>(found - m_lines.begin());
    }
    int Count() const { return static_cast<int>(m_lines.size()); }

private:
    std::vector<std::string> m_lines;
};

// Counts in the text as it stands, blanks included, so it suits parts that the layout does not
// stretch. The search goes on one character after each match, so overlapping matches count: "aa"
// stands twice in "aaa".
int Occurrences(const std::string& text, const std::string& part)
{
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

constexpr wchar_t kButtonScript[] = L"event clicked;MessageBox(\"w_main\", \"pushed\")\nend event\n";

// Each test gets a fresh session, context and print receiver. The usual order is to write sources,
// build, then print, as the reports read what is stored in the library.
class Reports : public testing::Test {
protected:
    void SetUp() override
    {
        m_context.session = m_scripts;
        m_context.heap = shr_HeapCreate(L"reports");
        // The test that switches WindowScripts off leaves it at 0, so the option is put back
        // before every test. The other options are put back by the code that sets them.
        KZ_UtilPutProfStr(nullptr, L"library", L"WindowScripts", L"");
    }
    void TearDown() override { shr_HeapDestroy(m_context.heap); }

    // The text of the pages that the call printed.
    std::vector<std::string> Printed(const std::function<void()>& print, const std::wstring& picture = L"")
    {
        print();
        // One call waits for one job. A print call that sends two jobs leaves the second one for
        // the caller to fetch with a WaitForJob of its own.
        const std::wstring pdf = m_printed.WaitForJob();
        EXPECT_FALSE(pdf.empty()) << "nothing was printed";
        // The EXPECT above marks the failure but does not leave the function, and there is no PDF
        // to read. The caller gets no pages, so one that indexes them asserts their number first.
        if (pdf.empty())
            return {};
        if (!picture.empty())
            PrintedPages::SavePictures(pdf, picture);
        return PrintedPages::PageTexts(pdf);
    }

    // The application's report without its references, as printed.
    std::string PrintedApplication()
    {
        // Off for this one print and put back right after it, so a later report does not lose its
        // references.
        KZ_UtilPutProfStr(nullptr, L"library", L"ApplicationExplosion", L"0");
        const std::string all = Joined(Printed(
            [&] { PW_DoPrintReport(&m_context, L"sample", m_scripts.LibraryPath(), print_kind::Application, 1); }));
        KZ_UtilPutProfStr(nullptr, L"library", L"ApplicationExplosion", L"");
        return all;
    }

    void WriteWindow()
    {
        // Gives the window one instance variable and its button a clicked script, so both sorts of
        // script section appear. The build comes last, before a test prints.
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
    wchar_t date[kDateTimeTextLength] = L"";
    wchar_t time[kDateTimeTextLength] = L"";
    // The date is compared with today's, but the time only by its label, since the clock may have
    // moved on since the page was printed.
    shr_GetDateTimeText(date, time);
    // If both dates were empty the next check would still pass, so the text's length is checked
    // first.
    EXPECT_GT(wcslen(date), 5u);
    EXPECT_TRUE(Has(all, "Date: " + ToUtf8(date) + " Time: ")) << "today's date in the page header\n" << all;
    EXPECT_TRUE(Has(all, "CommandButton: cb_1")) << all;
    EXPECT_TRUE(Has(all, "Script for: clicked  event")) << all;
    EXPECT_TRUE(Has(all, "MessageBox(\"w_main\", \"pushed\")")) << all;
    EXPECT_TRUE(Has(all, "Instance Variables")) << all;
    EXPECT_TRUE(Has(all, "long il_count")) << all;
    EXPECT_FALSE(Has(all, "end event")) << "the end line is cut";
    EXPECT_TRUE(Has(all, "Text = \"Push\"")) << all;
}

// A window that can be resized says so; only one that cannot tells whether it has a border.
TEST_F(Reports, AWindowPrintsItsBorderOnlyWhenItIsNotResizable)
{
    struct Case {
        const wchar_t* settings;
        bool resizable;
        bool border;
    };
    const Case cases[] = {
        {L"boolean resizable = true\nboolean border = true", true, false},
        {L"boolean resizable = false\nboolean border = true", false, true},
        {L"boolean resizable = false\nboolean border = false", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(ToUtf8(row.settings));
        // The settings go in right after the controlmenu line of the sample source, so that exact
        // line has to stand in it; otherwise all rows would print the same window.
        m_scripts.Write(L"w_main.srw",
                        ReplaceAll(WindowSource(L"w_main"), L"boolean controlmenu = true\n",
                                   std::wstring(L"boolean controlmenu = true\n") + row.settings + L"\n"));
        m_scripts.Workspace().Build();
        const std::string all = Joined(
            Printed([&] { PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1); }));
        // Stands in each row's report and shows that the window's lines were printed at all, so a
        // missing Border line means something.
        EXPECT_TRUE(Has(all, "ControlMenu = true")) << all;
        EXPECT_EQ(Has(all, "Resizable = true"), row.resizable) << all;
        // Has searches the whole report, so a control that printed a Border line would count as
        // well. The sample's controls must stay without one for the rows that expect none.
        EXPECT_EQ(Has(all, "Border = true"), row.border) << all;
    }
}

// The picture draws a Ravelin control as a small window headed by its data object's name, and a picture button with
// its text; each name then stands in the picture and in the control's lines.
TEST_F(Reports, ThePictureNamesARavelinControlsDataObject)
{
    m_scripts.Write(L"w_rows.srw", LR"src(forward
global type w_rows from window
end type
type dw_1 from ravelin within w_rows
end type
type pb_1 from picturebutton within w_rows
end type
end forward

global type w_rows from window
integer width = 1600
integer height = 900
boolean titlebar = true
string title = "Rows"
dw_1 dw_1
pb_1 pb_1
end type
global w_rows w_rows

on w_rows.create
this.dw_1=create dw_1
this.pb_1=create pb_1
this.Control[]={this.dw_1,this.pb_1}
end on

type dw_1 from ravelin within w_rows
integer x = 20
integer y = 20
integer width = 900
integer height = 500
string dataobject = "d_listing"
boolean titlebar = true
boolean vscrollbar = true
end type

type pb_1 from picturebutton within w_rows
integer x = 1000
integer y = 20
integer width = 400
integer height = 200
string text = "Go on"
end type
)src");
    m_scripts.Workspace().Build();
    const std::string all =
        Joined(Printed([&] { PW_DoPrintReport(&m_context, L"w_rows", m_scripts.LibraryPath(), print_kind::Window, 1); },
                       L"report-ravelin-control"));
    const auto count = [&](const std::string& part) { return Occurrences(all, part); };
    EXPECT_TRUE(Has(all, "Ravelin: dw_1")) << all;
    EXPECT_TRUE(Has(all, "DataObject = \"d_listing\"")) << all;
    EXPECT_TRUE(Has(all, "TitleBar = true")) << all;
    // Once in the control's box in the picture, once in its DataObject line. The test stores no
    // object of that name, so the report names it from the control alone.
    EXPECT_EQ(count("d_listing"), 2) << all;
    EXPECT_TRUE(Has(all, "PictureButton: pb_1")) << all;
    EXPECT_EQ(count("Go on"), 2) << all;
}

// A Ravelin control without a title bar still names its data object at the top of its box, as a title, not in
// its middle: the name stands as high as a text beside the box's top.
TEST_F(Reports, ARavelinControlWithoutTitleBarNamesItsDataObjectAtItsTop)
{
    m_scripts.Write(L"w_plain.srw", LR"src(forward
global type w_plain from window
end type
type dw_1 from ravelin within w_plain
end type
type st_1 from statictext within w_plain
end type
end forward

global type w_plain from window
integer width = 1600
integer height = 900
dw_1 dw_1
st_1 st_1
end type
global w_plain w_plain

on w_plain.create
this.dw_1=create dw_1
this.st_1=create st_1
this.Control[]={this.dw_1,this.st_1}
end on

type dw_1 from ravelin within w_plain
integer x = 20
integer y = 20
integer width = 900
integer height = 700
string dataobject = "d_plain"
end type

type st_1 from statictext within w_plain
integer x = 1000
integer y = 20
integer width = 400
integer height = 40
string text = "Beside"
end type
)src");
    m_scripts.Workspace().Build();
    // Called outside Printed, since the check needs the places of the words and not just their
    // text.
    PW_DoPrintReport(&m_context, L"w_plain", m_scripts.LibraryPath(), print_kind::Window, 1);
    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    const PageLayout page = PrintedPages::PageLayouts(pdf).at(0);
    // Finds a word by its whole text, which is why the texts looked for hold no blank. A missing
    // word gives -1, and the two asserts below turn that away before the places are compared.
    const auto top = [&](const std::string& text) {
        const auto found = std::ranges::find(page.words, text, &PageLayout::Word::text);
        return found == page.words.end() ? -1.0 : found->top;
    };
    ASSERT_GE(top("d_plain"), 0);
    ASSERT_GE(top("Beside"), 0);
    // The box is 700 units high, about 160 points on the page: its middle lies far below the text beside its top.
    EXPECT_NEAR(top("d_plain"), top("Beside"), 12);
}

// A tab draws only its first page's controls in the picture; the lines list both pages and what they hold.
TEST_F(Reports, ATabIsPicturedWithItsFirstPageOnly)
{
    // The two pages have the same size and place, and so do their texts, so a count of the two
    // texts tells which page was drawn.
    m_scripts.Write(L"w_tabs.srw", LR"src(forward
global type w_tabs from window
end type
type tab_1 from tab within w_tabs
end type
type tabpage_1 from userobject within tab_1
end type
type st_a from statictext within tabpage_1
end type
type tabpage_2 from userobject within tab_1
end type
type st_b from statictext within tabpage_2
end type
end forward

global type w_tabs from window
integer width = 1600
integer height = 900
tab_1 tab_1
end type
global w_tabs w_tabs

on w_tabs.create
this.tab_1=create tab_1
this.Control[]={this.tab_1}
end on

type tab_1 from tab within w_tabs
integer x = 20
integer y = 20
integer width = 1200
integer height = 700
tabpage_1 tabpage_1
tabpage_2 tabpage_2
end type

on tab_1.create
this.tabpage_1=create tabpage_1
this.tabpage_2=create tabpage_2
this.Control[]={this.tabpage_1,this.tabpage_2}
end on

type tabpage_1 from userobject within tab_1
integer x = 20
integer y = 100
integer width = 1100
integer height = 580
string text = "One"
st_a st_a
end type

on tabpage_1.create
this.st_a=create st_a
this.Control[]={this.st_a}
end on

type st_a from statictext within tabpage_1
integer x = 40
integer y = 40
integer width = 400
integer height = 60
string text = "Firstpage"
end type

type tabpage_2 from userobject within tab_1
integer x = 20
integer y = 100
integer width = 1100
integer height = 580
string text = "Two"
st_b st_b
end type

on tabpage_2.create
this.st_b=create st_b
this.Control[]={this.st_b}
end on

type st_b from statictext within tabpage_2
integer x = 40
integer y = 40
integer width = 400
integer height = 60
string text = "Secondpage"
end type
)src");
    m_scripts.Workspace().Build();
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"w_tabs", m_scripts.LibraryPath(), print_kind::Window, 1); }));
    const auto count = [&](const std::string& part) { return Occurrences(all, part); };
    EXPECT_TRUE(Has(all, "Tab: tab_1")) << all;
    EXPECT_TRUE(Has(all, "StaticText: st_b")) << "the second page's controls are listed\n" << all;
    EXPECT_EQ(count("Firstpage"), 2) << "in the picture and in its line\n" << all;
    EXPECT_EQ(count("Secondpage"), 1) << "only in its line\n" << all;
}

// The text lines of an edit: its alignment and its letter case, for a single-line edit as for a multi-line one.
TEST_F(Reports, EditsPrintTheirAlignmentAndTextCase)
{
    m_scripts.Write(L"w_edits.srw", LR"src(forward
global type w_edits from window
end type
type sle_1 from singlelineedit within w_edits
end type
type mle_1 from multilineedit within w_edits
end type
end forward

global type w_edits from window
integer width = 1600
integer height = 900
boolean titlebar = true
string title = "Edits"
sle_1 sle_1
mle_1 mle_1
end type
global w_edits w_edits

on w_edits.create
this.sle_1=create sle_1
this.mle_1=create mle_1
this.Control[]={this.sle_1,this.mle_1}
end on

type sle_1 from singlelineedit within w_edits
integer x = 20
integer y = 20
integer width = 600
integer height = 90
alignment alignment = right!
textcase textcase = upper!
end type

type mle_1 from multilineedit within w_edits
integer x = 20
integer y = 200
integer width = 600
integer height = 300
alignment alignment = center!
end type
)src");
    m_scripts.Workspace().Build();
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"w_edits", m_scripts.LibraryPath(), print_kind::Window, 1); }));
    const size_t single = all.find("SingleLineEdit: sle_1"), multi = all.find("MultilineEdit: mle_1");
    ASSERT_NE(single, std::string::npos) << all;
    ASSERT_NE(multi, std::string::npos) << all;
    // The first section ends where the other edit's heading begins, or runs to the end when that
    // heading stands before it, so multi - single cannot wrap below zero.
    const std::string first = all.substr(single, multi > single ? multi - single : std::string::npos);
    const std::string second = all.substr(multi);
    EXPECT_TRUE(Has(first, "Alignment = Right!")) << first;
    EXPECT_TRUE(Has(first, "TextCase = Upper!")) << first;
    EXPECT_TRUE(Has(second, "Alignment = Center!")) << second;
}

// Each control writer prints its lines in its own order and under its own names; one window holds a control of
// each type whose order or names stand apart from the others'.
TEST_F(Reports, EachControlPrintsItsLinesInItsOrderAndUnderItsNames)
{
    // Hides the harness's Control within this test. A row holds the source of one control and what
    // its section has to print.
    struct Control {
        const wchar_t* name;
        const wchar_t* type;
        const wchar_t* settings;
        const char* heading;
        std::vector<std::string> lines; // in the order printed
        // A text that the section must not hold; null asks for nothing. The list box's TabStop is
        // the one such case.
        const char* absent = nullptr;
    };
    // The order of the rows is the order in which the window creates its controls and in which
    // their sections are expected, as a section ends at the heading of the next row.
    const Control controls[] = {
        {L"cb_1",
         L"commandbutton",
         L"string text = \"Go\"\nstring tag = \"kept\"\nstring dragicon = \"Question!\"\n"
         L"string pointer = \"HyperLink!\"\nboolean cancel = true",
         "CommandButton: cb_1",
         {"Enabled = true", "Text = \"Go\"", "Tag = \"kept\"", "DragIcon = \"Question!\"", "Pointer = \"HyperLink!\"",
          "Cancel = true"}},
        {L"sle_1",
         L"singlelineedit",
         L"integer limit = 8",
         "SingleLineEdit: sle_1",
         {"TabOrder = ", "Limit = 8", "Visible = true", "Enabled = true", "AutoHScroll = true"}},
        {L"mle_1",
         L"multilineedit",
         L"integer limit = 9\nboolean vscrollbar = true\nboolean dragauto = true",
         "MultilineEdit: mle_1",
         {"TabOrder = ", "Limit = 9", "Visible = true", "Enabled = true", "VScrollBar = true", "DragAuto = true",
          "Border = true"}},
        {L"ddlb_1",
         L"dropdownlistbox",
         L"boolean allowedit = true\nboolean dragauto = true",
         "DropDownListBox: ddlb_1",
         {"Limit = 0", "Visible = true", "VScrollBar = true", "DragAuto = true", "Edit = true", "Border = true"}},
        {L"lv_1",
         L"listview",
         L"boolean righttoleft = true\nboolean layoutrtl = true",
         "ListView: lv_1",
         {"Enabled = true", "RtLReading = true", "LayoutRtL = true", "Border = true", "TextColor = "}},
        {L"tv_1",
         L"treeview",
         L"boolean righttoleft = true",
         "TreeView: tv_1",
         {"Enabled = true", "Border = true", "RtLReading = true", "TextColor = "}},
        {L"vsb_1", L"vscrollbar", L"", "VScrollBar: vsb_1", {"Position = ", "Visible = true", "StdWidth = true"}},
        {L"lb_1", L"listbox", L"", "ListBox: lb_1", {"VScrollBar = true", "Border = true"}, "TabStop"},
        {L"rte_1",
         L"richtextedit",
         L"boolean init_tabsvisible = true\nboolean init_rulerbar = true\n"
         L"boolean init_tabbar = true",
         "RichTextEdit: rte_1",
         {"ControlCharsVisible = true", "RulerBar = true", "StatusBar = true", "UndoDepth = "}},
        {L"gr_1", L"graph", L"", "Graph: gr_1", {"TextColor = ", "BackColor = ", "ShadeColor = 8421504"}},
    };
    // The source is put together from five pieces that grow by one control at a time: the forward
    // declarations, the window's members, its create statements, the entries of Control[] and the
    // full types. For sle_1 they gain, among others, "this.sle_1=create sle_1" and ",this.sle_1".
    std::wstring forward, members, creates, list, types;
    int y = 20;
    for (const Control& control : controls) {
        const std::wstring name = control.name;
        forward += L"type " + name + L" from " + control.type + L" within w_lines\nend type\n";
        members += name + L" " + name + L"\n";
        creates += L"this." + name + L"=create " + name + L"\n";
        list += std::wstring(list.empty() ? L"" : L",") + L"this." + name;
        // The settings end in no line break of their own, so one is added, but not for a row
        // without settings, where it would leave an empty line in the type.
        types += L"\ntype " + name + L" from " + control.type + L" within w_lines\ninteger x = 20\ninteger y = "
                 + std::to_wstring(y) + L"\ninteger width = 400\ninteger height = 90\n" + control.settings
                 + (*control.settings ? L"\n" : L"") + L"end type\n";
        // A height of 90 and steps of 100 keep the controls apart: ten of them start at 20, 120
        // and so on to 920, and the last ends at 1010, within the window's 1200.
        y += 100;
    }
    m_scripts.Write(L"w_lines.srw", L"forward\nglobal type w_lines from window\nend type\n" + forward
                                        + L"end forward\n\nglobal type w_lines from window\ninteger width = 1600\n"
                                          L"integer height = 1200\n"
                                        + members + L"end type\nglobal w_lines w_lines\n\non w_lines.create\n" + creates
                                        + L"this.Control[]={" + list + L"}\nend on\n" + types);
    m_scripts.Workspace().Build();
    const std::string all = Collapsed(Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"w_lines", m_scripts.LibraryPath(), print_kind::Window, 1); })));
    for (size_t at = 0; at < std::size(controls); ++at) {
        const Control& control = controls[at];
        SCOPED_TRACE(control.heading);
        const size_t start = all.find(control.heading);
        ASSERT_NE(start, std::string::npos) << all;
        // When the next heading is missing the section runs to the end of the text, and the next
        // round's assert reports it.
        const size_t end = at + 1 < std::size(controls) ? all.find(controls[at + 1].heading) : all.size();
        const std::string section = all.substr(start, end - start);
        size_t from = 0;
        for (const std::string& line : control.lines) {
            // Each search starts behind the line found before, so a line printed too early counts
            // as missing. After a miss the start stays where it was and the remaining lines are
            // still checked.
            const size_t found = section.find(Collapsed(line), from);
            EXPECT_NE(found, std::string::npos) << line << " after what came before\n" << section;
            if (found != std::string::npos)
                from = found + line.size();
        }
        if (control.absent) {
            EXPECT_EQ(section.find(control.absent), std::string::npos) << control.absent << "\n" << section;
        }
    }
}

// A script line far wider than the page goes on over as many lines as it needs, every word of it printed once.
TEST_F(Reports, ALongScriptLineWrapsUntilItEnds)
{
    // The line comes to about 640 characters without a line break: 90 numbered words, then
    // lastword. The numbers let a lost or repeated piece be recognised.
    std::wstring line = L"ls_text = \"";
    for (int word = 0; word < 90; ++word)
        line += L"word" + std::to_wstring(word) + L" ";
    line += L"lastword\"";
    m_scripts.Write(L"w_main.srw",
                    WindowSource(L"w_main", L"", L"event clicked;string ls_text\n" + line + L"\nend event\n"));
    m_scripts.Workspace().Build();
    PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1);
    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    const std::string all = Joined(PrintedPages::PageTexts(pdf));
    // Equal first and last places show that a word stands no more than once. A word that is absent
    // gives npos for both, so the presence of lastword is asked for separately.
    for (const std::string word : {"word0 ", "word45 ", "word89 ", "lastword"})
        EXPECT_EQ(Collapsed(all).find(word), Collapsed(all).rfind(word)) << word << "\n" << all;
    EXPECT_NE(all.find("lastword"), std::string::npos) << all;
    int wrapped = 0;
    std::istringstream lines(all);
    // "lastword" holds "word" too, so the line that ends the text is left out and the count covers
    // the broken lines before it.
    for (std::string printed; std::getline(lines, printed);)
        if (printed.find("word") != std::string::npos && printed.find("lastword") == std::string::npos)
            ++wrapped;
    EXPECT_GE(wrapped, 4) << "the line is broken more than once\n" << all;

    // Each broken line ends within the right edge, where the page number's last figure ends: its last letter is
    // whole. The letters are all as wide, so a line's end follows from the place of its words.
    const PageLayout page = PrintedPages::PageLayouts(pdf).at(0);
    // Words belong to one printed line when their tops round to the same whole number; the map
    // then has the lines from top to bottom.
    std::map<int, std::vector<PageLayout::Word>> rows;
    for (const auto& word : page.words)
        rows[static_cast<int>(word.top + 0.5)].push_back(word);
    double edge = 0, advance = 0;
    for (auto& [top, words] : rows) {
        std::ranges::sort(words, {}, &PageLayout::Word::left);
        if (words.size() >= 2 && words[words.size() - 2].text == "Page:") {
            // "Page:" and two blanks are seven characters, so a seventh of the distance from label
            // to number is one character's width, and the number's length in such widths gives the
            // edge. With the label at 500 and the number "1" at 542, a character is 6 wide and the
            // edge is 548.
            const auto& label = words[words.size() - 2];
            const auto& number = words.back();
            edge = number.left + static_cast<double>(number.text.size()) * (number.left - label.left) / 7;
        }
        // The script's letters may have another width than the header's, so it is measured on its
        // own: from the start of "word12" to the next word are its six letters and one blank,
        // seven widths.
        if (words.size() > 3 && words[1].text.starts_with("word"))
            advance = (words[2].left - words[1].left) / static_cast<double>(words[1].text.size() + 1);
    }
    ASSERT_GT(edge, 0);
    ASSERT_GT(advance, 0);
    for (const auto& [top, words] : rows) {
        if (std::ranges::none_of(words, [](const auto& word) { return word.text.find("word") != std::string::npos; }))
            continue;
        // The last word's left side plus its letters gives the line's end. A quarter of a letter
        // is allowed for inexact places, far less than a whole letter past the edge.
        EXPECT_LE(words.back().left + static_cast<double>(words.back().text.size()) * advance, edge + advance / 4)
            << words.back().text;
    }
}

// The orders window runs over three pages; a page that a blank line ending the page before began still starts with
// the window's header and its number.
TEST_F(Reports, EveryPageOfAWindowStartsWithItsHeader)
{
    for (const auto& [entry, source] : ExampleSources())
        m_scripts.Write(entry, source);
    vm_ApplicationSet(m_scripts, m_scripts.LibraryPath(), L"orders");
    ASSERT_EQ(m_scripts.Rebuild(), L"");
    const std::vector<std::string> pages =
        Printed([&] { PW_DoPrintReport(&m_context, L"w_orders", m_scripts.LibraryPath(), print_kind::Window, 1); },
                L"report-orders");
    ASSERT_GE(pages.size(), 2u);
    for (size_t page = 0; page < pages.size(); ++page) {
        // starts_with asks that nothing, not even an empty line, stands before the header on a
        // page.
        EXPECT_TRUE(Collapsed(pages[page]).starts_with("Window: w_orders")) << pages[page];
        EXPECT_TRUE(Has(pages[page], "Page: " + std::to_string(page + 1))) << pages[page];
    }
    EXPECT_TRUE(Has(Joined(pages), "CommandButton: cb_close"));
}

// The option takes out the window's own blocks, such as its instance variables. The script of cb_1
// stays, as WindowObjectsScripts governs that one.
TEST_F(Reports, WindowScriptsOffDropsTheWindowsOwnScripts)
{
    WriteWindow();
    KZ_UtilPutProfStr(nullptr, L"library", L"WindowScripts", L"0");
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1); }));
    EXPECT_TRUE(Has(all, "Window: w_main")) << all;
    EXPECT_FALSE(Has(all, "Instance Variables")) << all;
    EXPECT_TRUE(Has(all, "Script for: clicked  event")) << "the controls' scripts have an option of their own";
}

// The three sorts of user object: one of its own design prints its frame's lines and its controls, a non-visual one
// only its heading and scripts, and one made from a standard control prints as that control. A text of the first and
// the last stands in the picture too.
TEST_F(Reports, EachSortOfUserObjectPrintsItsOwnSections)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* source;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        // A text that is drawn and also printed in a line, so it is expected twice; null for an
        // object with nothing drawn.
        const char* pictured = nullptr;
    };
    // The first row's style is stored as a signed number and printed as an unsigned one:
    // -2147483647 + 4294967296 = 2147483649. The last row's lines stand under the User Object
    // heading, so no CommandButton heading may appear.
    const Case cases[] = {
        {L"u_panel",
         LR"src(forward
global type u_panel from userobject
end type
type cb_1 from commandbutton within u_panel
end type
end forward

global type u_panel from userobject
integer width = 800
integer height = 400
long style = -2147483647
cb_1 cb_1
end type
global u_panel u_panel

on u_panel.create
this.cb_1=create cb_1
this.Control[]={this.cb_1}
end on

type cb_1 from commandbutton within u_panel
integer x = 20
integer y = 20
integer width = 300
integer height = 100
string text = "Inner"
end type
)src",
         {"User Object: u_panel", "Width = 800", "Style = 2147483649", "CommandButton: cb_1", "Text = \"Inner\""},
         {},
         "Inner"},
        {L"n_counter",
         L"global type n_counter from nonvisualobject\nend type\nglobal n_counter n_counter\n\n"
         L"type variables\nlong il_total\nend variables\n",
         {"User Object: n_counter", "Instance Variables", "long il_total"},
         {"X = ", "Width = "}},
        {L"u_button",
         L"global type u_button from commandbutton\ninteger width = 300\ninteger height = 100\n"
         L"string text = \"Standard\"\nend type\nglobal u_button u_button\n",
         {"User Object: u_button", "Width = 300", "Text = \"Standard\""},
         {"CommandButton:"},
         "Standard"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(ToUtf8(row.name));
        m_scripts.Write(std::wstring(row.name) + L".sru", row.source);
        m_scripts.Workspace().Build();
        const std::string all = Joined(Printed(
            [&] { PW_DoPrintReport(&m_context, row.name, m_scripts.LibraryPath(), print_kind::UserObject, 1); }));
        for (const std::string& part : row.present)
            EXPECT_TRUE(Has(all, part)) << part << "\n" << all;
        for (const std::string& part : row.absent)
            EXPECT_FALSE(Has(all, part)) << part << "\n" << all;
        if (row.pictured) {
            EXPECT_EQ(Occurrences(all, row.pictured), 2) << row.pictured << " in the picture and in its line\n" << all;
        }
    }
}

// m_file appears in two roles: as an item in the list of m_main and as the heading of the list of
// its own items.
TEST_F(Reports, AMenuListsItsItemsLevelByLevel)
{
    // The example's menu, opening a window of this library.
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main"));
    // The inner call renames the menu, the outer one points its script at w_main, which was
    // written above, so the build finds the window that the menu opens.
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

// An item's own lines: its text with the shortcut's part set apart, its help, and the toolbar lines only for an item
// that has a toolbar picture.
TEST_F(Reports, AMenuItemPrintsItsTextHelpToolbarAndShortcut)
{
    // m_open has a toolbar picture and text, m_close has a toolbar text and order but no picture.
    // That pair shows that the picture decides, not the presence of the other values.
    m_scripts.Write(L"m_tools.srm", LR"src(forward
global type m_tools from menu
end type
type m_open from menu within m_tools
end type
type m_close from menu within m_tools
end type
end forward

global type m_tools from menu
m_open m_open
m_close m_close
end type
global m_tools m_tools

on m_tools.create
m_tools=this
call super::create
this.m_open=create m_open
this.m_close=create m_close
this.Item[UpperBound(this.Item)+1]=this.m_open
this.Item[UpperBound(this.Item)+1]=this.m_close
end on

type m_open from menu within m_tools
end type

on m_open.create
call super::create
this.Text = "&Open~tCtrl+O"
this.Shortcut = 335
this.MicroHelp = "Opens a file"
this.ToolbarItemName = "Open!"
this.ToolbarItemText = "Open one"
end on

type m_close from menu within m_tools
end type

on m_close.create
call super::create
this.Text = "&Close"
this.ToolbarItemText = "Close it"
this.ToolbarItemOrder = 4
end on
)src");
    m_scripts.Workspace().Build();
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"m_tools", m_scripts.LibraryPath(), print_kind::Menu, 1); }));
    // In the source ~t stands for a tab in the item's text. On the page a blank is expected in its
    // place, so "&Open~tCtrl+O" is looked for as "&Open Ctrl+O".
    for (const char* part :
         {"MenuItem = m_open", "\"&Open Ctrl+O\"", "MicroHelp = \"Opens a file\"", "ToolBarItemName = \"Open!\"",
          "ToolBarItemText = \"Open one\"", "Shortcut = 335", "MenuItem = m_close", "\"&Close\""})
        EXPECT_TRUE(Has(all, part)) << part << "\n" << all;
    EXPECT_FALSE(Has(all, "~t")) << all;
    EXPECT_FALSE(Has(all, "Close it")) << "no toolbar lines without a toolbar picture\n" << all;
    EXPECT_FALSE(Has(all, "ToolBarItemOrder")) << all;
}

TEST_F(Reports, FunctionsPrintTheirPrototype)
{
    m_scripts.Write(L"f_nothing.srf", L"global type f_nothing from function_object\nend type\n\n"
                                      L"global subroutine f_nothing (ref long al_count, string as_name);"
                                      L"al_count = 0\nend subroutine\n");
    m_scripts.WriteFunction(L"long f_twice (long a)", L"return a * 2");
    m_scripts.Workspace().Build();
    // Two reports are two jobs: Printed takes the first, for f_nothing, and the WaitForJob below
    // takes the second.
    const std::string all = Joined(Printed([&] {
        PW_DoPrintReport(&m_context, L"f_nothing", m_scripts.LibraryPath(), print_kind::Function, 1);
        PW_DoPrintReport(&m_context, L"f_twice", m_scripts.LibraryPath(), print_kind::Function, 1);
    }));
    EXPECT_TRUE(Has(all, "Function:  f_nothing")) << all;
    // A subroutine has no return type; the report still prints the line, with none in it.
    EXPECT_TRUE(Has(all, "Return Type :  none")) << all;
    EXPECT_TRUE(Has(all, "ref")) << all;
    EXPECT_TRUE(Has(all, "al_count = 0")) << all;
    const std::string twice = Joined(PrintedPages::PageTexts(m_printed.WaitForJob()));
    EXPECT_TRUE(Has(twice, "Return Type :  long")) << twice;
    EXPECT_TRUE(Has(twice, "return a * 2")) << twice;
}

// The application's variable blocks each end with a blank line of their own, so that three lines lie between the
// end of one block and the title of the next.
TEST_F(Reports, AnApplicationsVariableBlocksEndWithABlankLineOfTheirOwn)
{
    m_scripts.Write(L"sample.sra", ApplicationSource(L"\nglobal variables\nlong gl_total\nend variables\n"
                                                     L"\nshared variables\nstring ss_name\nend variables\n"));
    m_scripts.Workspace().Build();
    const std::string all = PrintedApplication();
    const PrintedLines lines(all);
    const auto at = [&](const std::string& wanted) { return lines.At(wanted); };
    ASSERT_LT(at("gl_total"), lines.Count()) << all;
    ASSERT_LT(at("Shared Variables"), lines.Count()) << all;
    EXPECT_EQ(at("Shared Variables") - at("End of Global Variables"), 4) << all;
    EXPECT_TRUE(Has(all, "string ss_name")) << all;
}

// An application's function that opens with "function" is laid out with its return type and arguments; one with an
// access word before it is printed as it stands.
TEST_F(Reports, AnApplicationsFunctionIsLaidOutOnlyWhenItOpensWithTheWord)
{
    // of_plain begins with the word function and is taken apart; of_twice begins with public and
    // its line is kept whole. Both bodies are printed.
    m_scripts.Write(L"sample.sra",
                    ApplicationSource(L"\nfunction long of_plain (long al_a, string as_b);return al_a\nend function\n"
                                      L"\npublic function integer of_twice (integer ai_value);return ai_value * 2\n"
                                      L"end function\n"));
    m_scripts.Workspace().Build();
    const std::string all = PrintedApplication();
    const PrintedLines lines(all);
    // The laid out lines have to follow one another without a gap, so each is checked against the
    // heading's index, up to the end of the arguments five lines on.
    const int plain = lines.At("Function : of_plain");
    ASSERT_LT(plain, lines.Count()) << all;
    EXPECT_EQ(lines.At("Return Type : long"), plain + 1) << all;
    EXPECT_EQ(lines.At("Arguments :"), plain + 2) << all;
    EXPECT_EQ(lines.At("long al_a"), plain + 3) << all;
    EXPECT_EQ(lines.At("string as_b"), plain + 4) << all;
    EXPECT_EQ(lines.At("End of Arguments"), plain + 5) << all;
    EXPECT_TRUE(Has(all, "return al_a")) << all;
    EXPECT_TRUE(Has(all, "public function integer of_twice (integer ai_value)")) << all;
    EXPECT_FALSE(Has(all, "Function : of_twice")) << all;
    EXPECT_TRUE(Has(all, "return ai_value * 2")) << all;
}

// A declaration block is printed from the character after its block word, its line's CR: the LF that follows is
// printed, so one blank line lies between the block's title and its first declaration.
TEST_F(Reports, ADeclarationBlockStartsOneCharacterAfterItsBlockWord)
{
    m_scripts.Write(L"w_main.srw",
                    WindowSource(L"w_main", L"type variables\r\nlong il_count\r\nend variables\r\n", kButtonScript));
    m_scripts.Write(L"sample.sra", ApplicationSource(L"\r\nglobal variables\r\nlong gl_total\r\nend variables\r\n"));
    m_scripts.Workspace().Build();
    // Two reports are joined into one list of lines, with a break between them so that the last
    // line of one and the first of the other stay apart. Their blocks have different titles, so At
    // can find both.
    const std::string all = Joined(Printed([&] {
                                PW_DoPrintReport(&m_context, L"w_main", m_scripts.LibraryPath(), print_kind::Window, 1);
                            }))
                            + "\n" + PrintedApplication();
    const PrintedLines lines(all);
    const auto at = [&](const std::string& wanted) { return lines.At(wanted); };
    ASSERT_LT(at("long gl_total"), lines.Count()) << all;
    // A difference of 2 is one empty line in between, here left by the LF after the title. The
    // first line with "Instance Variables" is the title, since the end line that holds the same
    // words comes later.
    EXPECT_EQ(at("long il_count") - at("Instance Variables"), 2) << all;
    EXPECT_EQ(at("End of Instance Variables") - at("long il_count"), 2) << all;
    EXPECT_EQ(at("long gl_total") - at("Global Variables"), 2) << all;
}

// The references list what the application opens and, below each, what that uses; an object that uses others is
// then headed again over its own list, under each object that uses it, and one that calls itself is followed once.
TEST_F(Reports, ApplicationReferencesListWhatEachObjectUses)
{
    // Both windows call f_outer, f_outer calls f_inner, and f_inner calls itself, so the tree has
    // a shared branch and a loop. The application opens both windows.
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;f_outer(1)\nend event\n"));
    m_scripts.WriteFunction(L"long f_outer (long a)", L"return f_inner(a)");
    m_scripts.WriteFunction(L"long f_inner (long a)", L"if a > 9 then return a\nreturn f_inner(a + 1)");
    m_scripts.Write(L"w_other.srw", WindowSource(L"w_other", L"", L"event clicked;f_outer(2)\nend event\n"));
    m_scripts.Write(L"sample.sra", ApplicationSource() + L"\nevent open;Open(w_main)\nOpen(w_other)\nend event\n");
    m_scripts.Workspace().Build();
    const std::string all = Joined(
        Printed([&] { PW_DoPrintReport(&m_context, L"sample", m_scripts.LibraryPath(), print_kind::Application, 1); }));
    // substr throws for a start past the end, so a missing title is turned into an empty section,
    // and the checks below then fail with the report's text.
    const std::string references = all.substr(std::min(all.find("Application References"), all.size()));
    // Counted in the references alone, as the window names stand in the application's printed
    // script too.
    const auto count = [&](const std::string& part) { return Occurrences(references, part); };
    EXPECT_TRUE(Has(references, "End of Application References")) << all;
    EXPECT_EQ(count("w_main"), 1) << references;
    EXPECT_EQ(count("w_other"), 1) << references;
    // Per window once as a used object and once as a heading makes 2 x 2 = 4. f_inner comes below
    // each of the two headings, and its call to itself adds no further line, which makes 2.
    EXPECT_EQ(count("f_outer"), 4) << "under each window, then heading its own list\n" << references;
    EXPECT_EQ(count("f_inner"), 2) << "under f_outer each time\n" << references;
    EXPECT_LT(references.find("w_main"), references.find("f_outer"));
    // f_outer heads its own list before f_inner stands in it.
    EXPECT_LT(references.find("f_outer", references.find("f_outer") + 1), references.find("f_inner"));
}

TEST_F(Reports, TheDirectoryListsEachKindSorted)
{
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main"));
    m_scripts.Write(L"w_Zeta.srw", WindowSource(L"w_zeta"));
    m_scripts.Write(L"w_alpha.srw", WindowSource(L"w_alpha"));
    m_scripts.Workspace().Build();
    // A data object, stored as the painters store one.
    RavelinObject* object = rve_ObjectCreate(L"ravelin(style=grid)\ndetail(height=20)\n"
                                             L"table(column=(type=long name=id dbname=\"staff.id\") "
                                             L"select=\"SELECT id FROM staff\")\n"
                                             L"column(band=detail id=1 name=id x=0 width=40)",
                                             nullptr, 0);
    ASSERT_TRUE(object);
    EXPECT_TRUE(rve_ObjectSaveToLibrary(object, m_scripts.LibraryPath(), L"d_list.rvo", nullptr));
    rve_ObjectDestroy(object);
    // Starts at neither 1, the result of a finished run, nor 0, that of a cancelled one, so a call
    // that was not made shows.
    int sent = -1;
    const std::string all = Joined(
        Printed([&] { sent = PW_PrintLibrary(&m_context, nullptr, m_scripts.LibraryPath()); }, L"report-directory"));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(Has(all, "Directory Report.")) << all;
    EXPECT_TRUE(Has(all, "Window entries.")) << all;
    EXPECT_TRUE(Has(all, "Application entries.")) << all;
    EXPECT_FALSE(Has(all, "Menu entries.")) << "an empty kind prints nothing";
    EXPECT_TRUE(Has(all, "Ravelin entries.")) << "the data objects too\n" << all;
    EXPECT_LT(all.find("Ravelin entries."), all.find("d_list")) << all;
    // With w_alpha written last, its place before w_main shows that the list is sorted and not in
    // the order of writing.
    const size_t alpha = all.find("w_alpha");
    const size_t main = all.find("w_main");
    ASSERT_NE(alpha, std::string::npos);
    EXPECT_LT(alpha, main);
}

// Entries the library lists itself sort by character code; a comment prints in pieces of 60 characters; where the
// shell runs as the designer the compiled application is left out.
TEST_F(Reports, TheDirectoryBreaksCommentsAndLeavesOutTheApplicationForTheDesigner)
{
    {
        // The inner block ends the writer before the library is built and printed.
        Library library(m_scripts.LibraryPath(), LibMode::Write);
        // 60 characters fill one piece, 61 need a second one: the a's end on their line, and the Z
        // behind 60 b's moves on to the next.
        library.WriteSource(L"q_sixty.srq", L"SELECT 1", std::wstring(60, L'a').c_str());
        library.WriteSource(L"q_more.srq", L"SELECT 2", (std::wstring(60, L'b') + L"Z").c_str());
        library.WriteSource(L"Q_upper.srq", L"SELECT 3");
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    m_scripts.Workspace().Build();
    const std::string all = Joined(Printed([&] { PW_PrintLibrary(&m_context, nullptr, m_scripts.LibraryPath()); }));
    EXPECT_TRUE(Has(all, "Query entries.")) << all;
    EXPECT_TRUE(Has(all, "Application entries.")) << all;
    EXPECT_TRUE(Has(all, "Comments: " + std::string(60, 'a'))) << all;
    EXPECT_TRUE(Has(all, "Comments: " + std::string(60, 'b'))) << all;
    std::vector<std::string> single;
    std::istringstream lines(all);
    // Gathers the lines that hold one character after their indent. Exactly one is expected, Z, so
    // neither comment may leave a stray character elsewhere.
    for (std::string line; std::getline(lines, line);)
        if (const size_t start = line.find_first_not_of(' '); start != std::string::npos && line.size() - start == 1)
            single.push_back(line.substr(start));
    EXPECT_EQ(single, std::vector<std::string>{"Z"}) << "the 61st character alone on a line of its own\n" << all;
    const size_t upper = all.find("Q_upper");
    ASSERT_NE(upper, std::string::npos) << all;
    // Q is 0x51 and q is 0x71, so by character code Q_upper comes before q_more, where an order
    // without regard to case would put it last.
    EXPECT_LT(upper, all.find("q_more")) << "upper case sorts first";
    EXPECT_LT(all.find("q_more"), all.find("q_sixty"));

    // The flag is set on this test's own context, so it is gone with the fixture and needs no
    // resetting.
    m_context.modeFlags = mode::Designer;
    const std::string designer =
        Joined(Printed([&] { PW_PrintLibrary(&m_context, nullptr, m_scripts.LibraryPath()); }));
    EXPECT_FALSE(Has(designer, "Application entries.")) << designer;
    EXPECT_TRUE(Has(designer, "Query entries.")) << designer;
}

// A run stands its own cancel window over the owner, which it disables; Cancel stops the run, and the owner is
// given back.
struct CancelSeen {
    std::wstring caption;
    std::wstring status;
    RECT place{};
    WNDPROC procedure = nullptr;
    // Starts at the value the test does not want, so a run in which PressCancel finds no window
    // fails too.
    bool ownerEnabled = true;
    // Filled in by the test; PressCancel reads it and writes the other fields.
    HWND owner = nullptr;
};

// Window procedure of the owner, which also acts as the user. A WM_APP message carries a
// CancelSeen in lParam; on it the procedure notes how the cancel window looks and then presses
// Cancel. It runs inside the print run, when the run takes messages on the owner's thread.
LRESULT CALLBACK PressCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* seen = reinterpret_cast<CancelSeen*>(lParam);
    const HWND cancel = FindWindowW(L"WPrtQuit", nullptr);
    if (!cancel)
        return 0;
    wchar_t caption[64] = L"";
    GetWindowTextW(cancel, caption, 64);
    seen->caption = caption;
    // The first child is the status line.
    GetWindowTextW(GetWindow(cancel, GW_CHILD), caption, 64);
    seen->status = caption;
    GetWindowRect(cancel, &seen->place);
    seen->procedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(cancel, GCLP_WNDPROC));
    seen->ownerEnabled = IsWindowEnabled(seen->owner) != FALSE;
    // Painted at once, children included, so that the picture taken next is complete.
    RedrawWindow(cancel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveScreenshot(L"Reports.CancelWindow");
    // Comes last, since the window may be gone once it has handled the command. It is sent, not
    // posted, so the press has been handled before the run goes on.
    SendMessageW(cancel, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
    return 0;
}

TEST_F(Reports, TheCancelWindowStopsTheRunAndGivesTheOwnerBack)
{
    WNDCLASSW type{.lpfnWndProc = PressCancel, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"Presser"};
    RegisterClassW(&type);
    const HWND owner = CreateWindowExW(0, L"Presser", L"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                       type.hInstance, nullptr);
    ASSERT_TRUE(owner);
    // The posted message holds its address, so it has to outlive the run, which it does as a local
    // of this test.
    CancelSeen seen{.owner = owner};
    // Waiting when the run begins, the press is answered with the run's first status.
    PostMessageW(owner, WM_APP, 0, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(PW_PrintLibrary(&m_context, owner, m_scripts.LibraryPath()), 0) << "cancelled";
    EXPECT_EQ(seen.caption, L"Printing");
    EXPECT_EQ(seen.status.substr(0, 21), L"Printing Directory:  ") << seen.status;
    EXPECT_EQ(seen.place.left, 100);
    EXPECT_EQ(seen.place.top, 120);
    EXPECT_EQ(seen.place.right - seen.place.left, 400);
    EXPECT_EQ(seen.place.bottom - seen.place.top, 92);
    EXPECT_EQ(seen.procedure,
              reinterpret_cast<WNDPROC>(GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "PW_PrtQuitProc")));
    // Two null pointers would be equal as well, so a missing export must not pass the check above.
    EXPECT_NE(seen.procedure, nullptr);
    EXPECT_FALSE(seen.ownerEnabled) << "the owner waits while the run prints";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "and comes back after the cancel";
    EXPECT_EQ(FindWindowW(L"WPrtQuit", nullptr), nullptr);
    DestroyWindow(owner);
}

// The walk's callback keeps the pipelines, projects and queries, whatever the case of their extension, as copies on
// the context's heap; a real library's walk gives its queries and nothing of its other kinds.
TEST_F(Reports, TheDirectoryWalkKeepsPipelinesProjectsAndQueries)
{
    // Runs one walk on a new list and gives the names it kept, sorted, so the order of the walk
    // does not matter. The strings are copies that the callback leaves to its caller, so each is
    // freed on the same heap before the list is destroyed.
    const auto walked = [&](const std::function<void(PrintLibDirNames&)>& walk) {
        PrintLibDirNames names{shr_ListCreate(m_context.heap, 0), &m_context};
        walk(names);
        std::vector<std::wstring> kept;
        for (auto* name = static_cast<wchar_t*>(shr_ListFirst(names.names)); name;
             name = static_cast<wchar_t*>(shr_ListNext(names.names))) {
            kept.emplace_back(name);
            shr_MemFree(m_context.heap, name);
        }
        shr_ListDestroy(names.names);
        std::ranges::sort(kept);
        return kept;
    };
    // Three names end in .srq, .srp or .srj in whatever case and stay. w_main.srw is of another
    // kind, srq has no dot before it, and a.srq.bak ends in something else.
    EXPECT_EQ(walked([](PrintLibDirNames& names) {
                  for (const wchar_t* name : {L"q_a.srq", L"P_B.SRP", L"x.Srj", L"w_main.srw", L"srq", L"a.srq.bak"}) {
                      const LibDirEntry entry{0, 0, name};
                      PW_PrintLibDirEnum(&entry, &names);
                  }
              }),
              (std::vector<std::wstring>{L"P_B.SRP", L"q_a.srq", L"x.Srj"}));
    {
        Library library(m_scripts.LibraryPath(), LibMode::Write);
        library.WriteSource(L"q_one.srq", L"SELECT 1");
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    EXPECT_EQ(walked([&](PrintLibDirNames& names) {
                  LibraryFile* file = shr_LibOpen(nullptr, m_scripts.LibraryPath(), LibMode::Read, 0);
                  ASSERT_TRUE(file);
                  shr_LibDirEnum(file, L".*", PW_PrintLibDirEnum, &names);
                  shr_LibClose(file);
              }),
              std::vector<std::wstring>{L"q_one.srq"});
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
    // Stored after the build, so the build does not meet its unclosed parenthesis.
    m_scripts.Write(L"d_broken.srd", L"ravelin(style=grid\n");
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"d_staff.srd"}};
    const PrintList list{items, 1};
    const std::string all =
        Collapsed(Joined(Printed([&] { PW_Print(&m_context, nullptr, &list, 1); }, L"report-ravelin")));
    EXPECT_TRUE(Has(all, "Ravelin: d_staff")) << all;
    EXPECT_TRUE(Has(all, "Style: grid")) << all;
    EXPECT_TRUE(Has(all, "Update Table: staff")) << all;
    EXPECT_TRUE(Has(all, "SELECT id, name FROM staff ORDER BY id")) << all;
    // A column's line gives name, type, database name and then its flags, here key for id and
    // update for name.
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
    // The first two entries give one page each, so the pages are taken by index: broken, absent,
    // then d_staff from the third on.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[0], "Ravelin Object: d_broken")) << pages[0];
    // A report that ends with an error lacks the closing line of a full one, which the first part
    // of this test looks for.
    EXPECT_FALSE(Has(pages[0], "End of Ravelin Object")) << pages[0];
    EXPECT_TRUE(Has(pages[1], "Ravelin Object: d_absent")) << pages[1];
    EXPECT_TRUE(Has(Joined(pages), "name char(20) staff.name update"));
}

// An object that cannot be loaded ends the run with "Print failed: report terminated"; the entries after it are
// not printed.
TEST_F(Reports, AnObjectThatCannotBeLoadedEndsTheRunAndSaysSo)
{
    WriteWindow();
    // The missing window stands first, so w_main after it would show if the run went on.
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"w_absent.srw"},
                                   {m_scripts.LibraryPath(), L"w_main.srw"}};
    const PrintList list{items, 2};
    // The run shows its message box on a thread of its own. Until that thread ends, this one goes on answering what
    // it sends here, as the activation passes between the two threads' windows: a plain join would leave each
    // waiting for the other.
    int result = -1;
    std::atomic<bool> ended = false;
    std::thread printing([&] {
        // result is written before ended and read after ended was seen true. The atomic orders the
        // two threads, so a plain int is enough for result.
        result = PW_Print(&m_context, nullptr, &list, 1);
        ended = true;
    });
    // Runs on each way out of the test, a failed assert included, because destroying a thread that
    // is still joinable ends the program.
    const ScopeExit joined([&] {
        if (!Eventually([&] { return ended.load(); })) {
            // Its box is still up; the suite ends here rather than wait for ever.
            std::fputs("The print run does not end.\n", stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        }
        printing.join();
    });
    // Answering the box is what lets the run end, so this comes before the wait.
    const std::wstring said = AnswerDialog(L"Print failed: report terminated");
    WaitFor(L"the end of the print run", [&] { return ended.load(); });
    EXPECT_NE(said.find(L"Print failed: report terminated"), std::wstring::npos) << ToUtf8(said);
    EXPECT_EQ(result, 0);
    // Nothing had been printed, so not even a blank sheet reaches the queue.
    const std::wstring pdf = m_printed.WaitForJob(5000);
    EXPECT_TRUE(pdf.empty()) << Joined(PrintedPages::PageTexts(pdf));
}

TEST_F(Reports, CopiesRepeatTheListEachEntryFromPageOne)
{
    WriteWindow();
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"w_main.srw"}, {m_scripts.LibraryPath(), L"sample.sra"}};
    const PrintList list{items, 2};
    const std::vector<std::string> pages = Printed([&] { PW_Print(&m_context, nullptr, &list, 2); });
    int windows = 0;
    int applications = 0;
    for (const std::string& page : pages) {
        // A page counts when it has both the heading and number 1, so further pages of a report
        // add nothing: two copies give 2 for each entry.
        windows += Has(page, "Window: w_main") && Has(page, "Page:  1");
        applications += Has(page, "Application: sample") && Has(page, "Page:  1");
    }
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(applications, 2);
}

// Each option of the profile's "library" section, set to 0, takes out what it switches and nothing more; the
// printed text is compared with that of the same report with every option on.
TEST_F(Reports, EachReportOptionSetTo0TakesOutItsPart)
{
    m_scripts.Write(L"w_main.srw", WindowSource(L"w_main", L"", kButtonScript));
    m_scripts.Write(L"m_main.srm", ReplaceAll(ReplaceAll(ExampleSources().at(L"m_orders.srm"), L"m_orders", L"m_main"),
                                              L"w_rush_orders", L"w_main"));
    m_scripts.Write(L"sample.sra", ApplicationSource() + L"\nevent open;Open(w_main)\nend event\n");
    m_scripts.Workspace().Build();
    // taken is the text that goes when the option is off, kept is a neighbouring text that must
    // remain, so that an empty or cut report does not pass.
    struct Case {
        const wchar_t* key;
        const wchar_t* object;
        int kind;
        const char* taken;
        const char* kept;
    };
    // Two pairs cross over: ApplicationScripts takes what ApplicationExplosion keeps, and the
    // other way round, so neither option may act on the other's part.
    const Case cases[] = {
        {L"WindowPicture", L"w_main", print_kind::Window, "Sample window", "Title = \"Sample window\""},
        {L"WindowAttributes", L"w_main", print_kind::Window, "TitleBar = true", "CommandButton: cb_1"},
        {L"WindowObjects", L"w_main", print_kind::Window, "CommandButton: cb_1", "Script for: clicked  event"},
        {L"WindowObjectsAttributes", L"w_main", print_kind::Window, "Text = \"Push\"", "CommandButton: cb_1"},
        {L"WindowObjectsScripts", L"w_main", print_kind::Window, "Script for: clicked  event", "CommandButton: cb_1"},
        {L"MenuAttributes", L"m_main", print_kind::Menu, "\"&File\"", "MenuItem = m_file"},
        {L"MenuScripts", L"m_main", print_kind::Menu, "Script for: clicked  event", "MenuItems for m_file"},
        {L"ApplicationScripts", L"sample", print_kind::Application, "Script for: open  event",
         "Application References"},
        {L"ApplicationExplosion", L"sample", print_kind::Application, "Application References",
         "Script for: open  event"},
    };
    // Unlike Occurrences, this one collapses the blanks of both text and part, as a heading such
    // as "Script for: clicked  event" holds two in a row.
    const auto count = [](const std::string& text, const std::string& part) {
        int found = 0;
        const std::string all = Collapsed(text);
        for (size_t at = all.find(Collapsed(part)); at != std::string::npos; at = all.find(Collapsed(part), at + 1))
            ++found;
        return found;
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(ToUtf8(row.key));
        const auto print = [&] {
            return Joined(
                Printed([&] { PW_DoPrintReport(&m_context, row.object, m_scripts.LibraryPath(), row.kind, 1); }));
        };
        KZ_UtilPutProfStr(nullptr, L"library", row.key, L"");
        const std::string all = print();
        KZ_UtilPutProfStr(nullptr, L"library", row.key, L"0");
        const std::string without = print();
        // Put back before the checks, so the next row starts with all options on and a failed
        // check leaves nothing switched off.
        KZ_UtilPutProfStr(nullptr, L"library", row.key, L"");
        EXPECT_GT(count(all, row.taken), 0) << all;
        // Fewer, not none: "Sample window" goes from the picture but stays in the Title line, so a
        // count of zero would be the wrong demand.
        EXPECT_LT(count(without, row.taken), count(all, row.taken)) << without;
        EXPECT_TRUE(Has(without, row.kept)) << without;
    }
}

// The reports printed from an entry's stored text: a query in pieces that break at a blank from the 56th character
// on or at the 76th, a pipeline's items four blanks deeper in each group of columns, a structure's statements.
TEST_F(Reports, QueriesPipelinesAndStructuresPrintTheirStoredText)
{
    const std::wstring query = std::wstring(200, L'q');
    m_scripts.Write(L"q_long.srq", query);
    // The columns are nested in one another three deep, which puts type, nested and deepest one
    // level further in each time.
    m_scripts.Write(L"p_copy.srp", L"PIPELINE(source_connect=src,destination_connect=dst,type=create)\n"
                                   L"SOURCE(name=\"staff\",COLUMN(type=long,name=\"id\",COLUMN(nested=one,"
                                   L"COLUMN(deepest=three))))\n"
                                   L"RETRIEVE(statement=\"SELECT id FROM staff\")\n");
    m_scripts.Write(L"s_point.srs", L"global type s_point from structure\n    long x\n    long y_axis\nend type\n");
    const PrintListItem items[] = {{m_scripts.LibraryPath(), L"q_long.srq"},
                                   {m_scripts.LibraryPath(), L"p_copy.srp"},
                                   {m_scripts.LibraryPath(), L"s_point.srs"}};
    const PrintList list{items, static_cast<int>(std::size(items))};
    const std::string all = Joined(Printed([&] { PW_Print(&m_context, nullptr, &list, 1); }));

    EXPECT_TRUE(Has(all, "Query:  q_long")) << all;
    std::vector<size_t> pieces;
    std::istringstream lines(all);
    std::map<std::string, size_t> indents;
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        const std::string text = line.substr(start, line.find_last_not_of(' ') + 1 - start);
        // Lines of q alone are the pieces of the query; its heading holds other letters and stays
        // out.
        if (text.find_first_not_of('q') == std::string::npos)
            pieces.push_back(text.size());
        indents[text] = start;
    }
    // The query has no blank to break at, so its pieces come at the limit: 76 + 75 + 49 = 200, and
    // no character is lost or printed twice.
    EXPECT_EQ(pieces, (std::vector<size_t>{76, 75, 49})) << all;

    EXPECT_TRUE(Has(all, "Data Pipeline: p_copy")) << all;
    for (const char* heading : {"Pipeline:", "Source:", "Retrieve:"})
        EXPECT_TRUE(indents.contains(heading)) << heading << "\n" << all;
    // Checked first, since [] on a map adds a missing key with an indent of 0, and the differences
    // would then be made up.
    ASSERT_TRUE(indents.contains("name=\"staff\"") && indents.contains("type=long") && indents.contains("nested=one")
                && indents.contains("deepest=three"))
        << all;
    // The page's text is read back from its layout, which may place a column one blank off.
    const auto deeper = [&](const char* inner, const char* outer) {
        return static_cast<int>(indents[inner]) - static_cast<int>(indents[outer]);
    };
    EXPECT_NEAR(deeper("name=\"staff\"", "Pipeline:"), 4, 1) << all;
    EXPECT_NEAR(deeper("type=long", "name=\"staff\""), 4, 1) << all;
    EXPECT_NEAR(deeper("nested=one", "type=long"), 4, 1) << all;
    EXPECT_NEAR(deeper("deepest=three", "nested=one"), 4, 1) << all;
    // Each step may be off by one, so steps of 3, 3 and 3 would pass alone. Their sum of 9 fails
    // here, where 11 to 13 is asked for.
    EXPECT_NEAR(deeper("deepest=three", "name=\"staff\""), 12, 1) << all;
    EXPECT_TRUE(indents.contains("statement=\"SELECT id FROM staff\"")) << all;

    EXPECT_TRUE(Has(all, "Structure:  s_point")) << all;
    EXPECT_TRUE(Has(all, "long y_axis")) << all;
}

} // namespace
} // namespace kz::test
