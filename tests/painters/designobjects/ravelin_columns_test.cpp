#include "kz/devservices/view.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/ravelin/object.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/entry.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/painters/painter_fixture.h"

#include <commctrl.h>

namespace kz::test {
namespace {

constexpr wchar_t kStaff[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=name update=yes)
      column=(type=decimal(2) name=salary update=yes)
      column=(type=char(1) name=active update=yes))
text(band=header name=salary_t text="Salary" x=120 width=80)
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=name x=40 width=80)
column(band=detail id=3 name=salary x=120 width=80)
column(band=detail id=4 name=active x=200 width=60))src";

class RavelinColumns : public PainterTest {
protected:
    // The d_staff object in the sample library, and a window whose control shows it.
    static void WriteStaffWindow(const std::wstring& window, const std::wstring& source = kStaff,
                                 const std::wstring& name = L"d_staff",
                                 const std::wstring& size = L"integer width = 1300\ninteger height = 500");
    // Gives the salary column the format "#,##0.00", typed into the row above its sample.
    void FormatSalary(const PainterDriver& painter);
    // Makes the active column a check box whose value for on is "Y", chosen from the style types' list.
    void MakeActiveACheckBox(const PainterDriver& painter, const wchar_t* screenshot = nullptr);
};

void RavelinColumns::WriteStaffWindow(const std::wstring& window, const std::wstring& source, const std::wstring& name,
                                      const std::wstring& size)
{
    RavelinObject* object = rve_ObjectCreate(source.c_str(), nullptr, 0);
    ASSERT_TRUE(object);
    ASSERT_TRUE(rve_ObjectSaveToLibrary(object, s_workspace->LibraryPath().c_str(), (name + L".rvo").c_str(), nullptr));
    rve_ObjectDestroy(object);
    std::wstring text = ReplaceAll(WindowSource(window), L"commandbutton", L"ravelin");
    text = ReplaceAll(text, L"string text = \"Push\"\n", L"string dataobject = \"" + name + L"\"\n");
    text = ReplaceAll(text, L"integer width = 400\ninteger height = 112", size);
    s_workspace->Write(window + L".srw", text);
}

// Chooses a style type in the list that F4 opens, by the letter that reaches it from the type shown.
void ChooseStyleType(const PainterDriver& painter, const wchar_t* letter, const wchar_t* type,
                     const wchar_t* screenshot = nullptr)
{
    painter.GoToProperty(L"Style Type");
    Press(VK_F4);
    if (screenshot)
        SaveScreenshot(screenshot);
    Type(std::wstring(letter) + L"\n");
    EXPECT_BECOMES(painter.Property(L"Style Type"), type);
    // The list is made again for the rows of the new style; the first click closes the list of choices.
    Settle(GetAncestor(painter.Sheet(), GA_ROOT));
    painter.GoToProperty(L"X");
}

// Selects the control, then picks the object at the point of it.
void Pick(const PainterDriver& painter, POINT point)
{
    const Control grid = painter.Sheet().OfClass(kRavelinControlClass);
    ClickAt(grid.ToScreen({4, 4}));
    ClickAt(grid.ToScreen(point));
}

constexpr POINT kSalaryCell{150, 30};
constexpr POINT kActiveCell{220, 30};

void RavelinColumns::FormatSalary(const PainterDriver& painter)
{
    Pick(painter, kSalaryCell);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    painter.GoToProperty(L"Sample");
    Press(VK_UP);
    Type(L"#,##0.00\n");
    EXPECT_BECOMES(painter.Property(L"Sample"), L"1,234.57");
}

void RavelinColumns::MakeActiveACheckBox(const PainterDriver& painter, const wchar_t* screenshot)
{
    Pick(painter, kActiveCell);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    ChooseStyleType(painter, L"C", L"CheckBox", screenshot);
    painter.SetProperty(L"Data Value for On", L"Y");
    EXPECT_BECOMES(painter.Property(L"Data Value for On"), L"Y");
}

TEST_F(RavelinColumns, AColumnsEditStyleAndFormatAreChangedSavedAndReopened)
{
    WriteStaffWindow(L"w_staff");
    const PainterDriver painter = OpenWindow(L"w_staff");
    FormatSalary(painter);
    EXPECT_EQ(painter.Property(L"Validation Expression"), L"");
    painter.SetProperty(L"Validation Expression", L"salary >= 0 and string(salary) <> 'x~y'");
    MakeActiveACheckBox(painter, L"ravelin-column-style-types");
    painter.SetProperty(L"Data Value for Off", L"N");
    EXPECT_BECOMES(painter.Property(L"Data Value for On"), L"Y");
    painter.SetProperty(L"Text", L"Active");
    SaveScreenshot(L"ravelin-column-check-box");
    painter.Command(cmd::Save);
    const std::wstring stored = Source(L"d_staff", L".srd");
    EXPECT_CONTAINS(stored, L"format=\"#,##0.00\"");
    EXPECT_CONTAINS(stored, L"validation=\"salary >= 0 and string(salary) <> 'x~~y'\"");
    EXPECT_CONTAINS(stored, L"edit.style=\"checkbox\"");
    EXPECT_CONTAINS(stored, L"checkbox.on=\"Y\"");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_staff");
    Pick(reopened, kActiveCell);
    EXPECT_BECOMES(reopened.Property(L"Style Type"), L"CheckBox");
    EXPECT_EQ(reopened.Property(L"Data Value for Off"), L"N");
    Pick(reopened, kSalaryCell);
    EXPECT_BECOMES(reopened.Property(L"Sample"), L"1,234.57");
    SaveScreenshot(L"ravelin-column-reopened");
    reopened.Close();
}

// The defaults of a new edit mask's calendar are the reporting variant's: in the IDE a column made an edit mask
// keeps its calendar colours unset, and the stored object names none.
TEST_F(RavelinColumns, AColumnMadeAnEditMaskInTheIdeTakesNoCalendarColours)
{
    WriteStaffWindow(L"w_staff_mask");
    const PainterDriver painter = OpenWindow(L"w_staff_mask");
    Pick(painter, {50, 30});
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    // From Edit, the next style type of the list that begins with E.
    ChooseStyleType(painter, L"E", L"EditMask");
    EXPECT_BECOMES(painter.Property(L"Calendar Background"), L"Black");
    // A text column offers the masks of a column, in a column's words, and none.
    painter.GoToProperty(L"Mask");
    Press(VK_F4);
    ide.Settle();
    EXPECT_EQ(painter.Sheet().OfClass(L"KZPropertiesView").OfClass(WC_COMBOBOXW).Items(),
              (std::vector<std::wstring>{L"! - Upper case", L"^ - Lower case", L"# - Number", L"a - Alphanumeric",
                                         L"x - Any character", L"###-##-####", L"#####", L"None"}));
    SaveScreenshot(L"ravelin-column-text-masks");
    Press(VK_ESCAPE);
    ide.Settle();
    painter.Command(cmd::Save);
    const std::wstring stored = Source(L"d_staff", L".srd");
    EXPECT_CONTAINS(stored, L"edit.style=\"editmask\"");
    EXPECT_EQ(stored.find(L"ddcal_backcolor"), std::wstring::npos) << stored;
    painter.Close();
}

// The sample of a column without a format is its kind's fixed value in the general format, as it stands; a date or
// time column shows the value in its kind's named format, and a format typed above the sample changes it.
TEST_F(RavelinColumns, AColumnsSampleShowsItsKindsValueInTheFormat)
{
    constexpr wchar_t kKinds[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=date name=hired update=yes)
      column=(type=datetime name=started update=yes)
      column=(type=decimal(2) name=salary update=yes)
      column=(type=char(20) name=name update=yes))
column(band=detail id=1 name=id x=0 width=20)
column(band=detail id=2 name=hired x=20 width=70)
column(band=detail id=3 name=started x=90 width=120)
column(band=detail id=4 name=salary x=210 width=60)
column(band=detail id=5 name=name x=270 width=40))src";
    WriteStaffWindow(L"w_staff_kinds", kKinds, L"d_kinds");
    const PainterDriver painter = OpenWindow(L"w_staff_kinds");
    for (const auto& [cell, sample] :
         {std::pair(POINT{55, 30}, L"01/02/2034"), std::pair(POINT{150, 30}, L"01/02/2034 05:06:07"),
          std::pair(POINT{240, 30}, L"1234.5678"), std::pair(POINT{290, 30}, L"ABCDEFG")}) {
        Pick(painter, cell);
        EXPECT_BECOMES(painter.Property(L"Sample"), sample);
    }
    Pick(painter, {55, 30});
    painter.GoToProperty(L"Sample");
    Press(VK_UP);
    Type(L"yyyy-mm-dd\n");
    EXPECT_BECOMES(painter.Property(L"Sample"), L"2034-01-02");
    SaveScreenshot(L"ravelin-column-date-sample");
    painter.Command(cmd::Save);
    painter.Close();
}

TEST_F(RavelinColumns, AColumnsValidationRuleAndMessageAreUndoneAndRedoneEachAsOneStep)
{
    WriteStaffWindow(L"w_staff_undo");
    const PainterDriver painter = OpenWindow(L"w_staff_undo");
    Pick(painter, kSalaryCell);
    EXPECT_BECOMES(painter.Property(L"Validation Expression"), L"");
    painter.SetProperty(L"Validation Expression", L"salary > 0");
    painter.SetProperty(L"Validation Message", L"Say ~\"why\"");
    EXPECT_BECOMES(painter.Property(L"Validation Message"), L"Say ~\"why\"");

    ExpectUndoneAndRedone(
        painter, {{L"Validation Expression", L"", L"salary > 0"}, {L"Validation Message", L"", L"Say ~\"why\""}});
    // The object given back its source shows the rows it showed.
    EXPECT_EQ(painter.Sheet().OfClass(kRavelinControlClass).Send(rvm::GetRowCount), 2);
    painter.Command(cmd::Save);
    const std::wstring stored = Source(L"d_staff", L".srd");
    EXPECT_CONTAINS(stored, L"validation=\"salary > 0\"");
    EXPECT_CONTAINS(stored, L"validationmsg=\"Say ~~~\"why~\"\"");
    painter.Close();
}

// A column's format, its style type and a style's own settings are each one undo step, undone and redone in turn;
// what is saved is the state redone last.
TEST_F(RavelinColumns, AColumnsFormatStyleTypeAndStyleSettingsAreUndoneAndRedoneStepByStep)
{
    WriteStaffWindow(L"w_staff_steps");
    const PainterDriver painter = OpenWindow(L"w_staff_steps");
    FormatSalary(painter);
    MakeActiveACheckBox(painter);

    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Data Value for On"), L"");
    EXPECT_EQ(painter.Property(L"Style Type"), L"CheckBox");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    // The Format group's heading stands before its row: the sample shows the format.
    Pick(painter, kSalaryCell);
    EXPECT_BECOMES(painter.Property(L"Sample"), L"1,234.57");
    painter.Command(cmd::Undo);
    EXPECT_EVENTUALLY(painter.Property(L"Sample") != L"1,234.57");

    painter.Command(cmd::Redo);
    EXPECT_BECOMES(painter.Property(L"Sample"), L"1,234.57");
    Pick(painter, kActiveCell);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"CheckBox");
    EXPECT_BECOMES(painter.Property(L"Data Value for On"), L"");
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(painter.Property(L"Data Value for On"), L"Y");

    painter.Command(cmd::Save);
    const std::wstring stored = Source(L"d_staff", L".srd");
    EXPECT_CONTAINS(stored, L"format=\"#,##0.00\"");
    EXPECT_CONTAINS(stored, L"edit.style=\"checkbox\"");
    EXPECT_CONTAINS(stored, L"checkbox.on=\"Y\"");
    painter.Close();
}

// A placed control shows the object that DataObject names, whose columns then have their properties.
TEST_F(RavelinColumns, APlacedControlShowsItsObjectAndItsColumnsProperties)
{
    WriteStaffWindow(L"w_staff_placed");
    const PainterDriver painter = NewWindow();
    // It takes the border that the painter last gave an input control.
    painter.Place(cmd::ToolSingleLineEdit, {400, 16});
    painter.Command(cmd::BorderBox);
    EXPECT_BECOMES(painter.Property(L"BorderStyle"), L"Box!");
    painter.Place(cmd::ToolRavelin, {16, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"rv_1");
    EXPECT_EQ(painter.Property(L"Border"), L"true");
    EXPECT_EQ(painter.Property(L"BorderStyle"), L"Box!");
    EXPECT_EQ(painter.Sheet().OfClass(kRavelinControlClass).Send(rvm::GetRowCount), 2);
    painter.SetProperty(L"DataObject", L"d_staff");
    ide.Settle();
    // The window made for the object is set up as the first was: two empty rows show its detail band.
    EXPECT_EQ(painter.Sheet().OfClass(kRavelinControlClass).Send(rvm::GetRowCount), 2);
    // A new control is 150 pixels wide: the salary column begins at 120.
    Pick(painter, {130, 30});
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    EXPECT_EQ(painter.Property(L"X"), L"120");
    SaveScreenshot(L"ravelin-placed-control-column");

    // The same object named in another case is no new object: the control keeps its window.
    const HWND shown = painter.Sheet().OfClass(kRavelinControlClass);
    ClickAt(Control(shown).ToScreen({4, 4}));
    painter.SetProperty(L"DataObject", L"D_STAFF");
    EXPECT_BECOMES(painter.Property(L"DataObject"), L"D_STAFF");
    ide.Settle();
    EXPECT_EQ(static_cast<HWND>(painter.Sheet().OfClass(kRavelinControlClass)), shown);
}

// At design time the control scrolls sideways as it does running, the rows of its object scroll up and down, and its
// title bar follows its Title and keeps the selection handles; another object makes a new window in its place.
TEST_F(RavelinColumns, TheControlScrollsAndShowsItsTitleAtDesignTime)
{
    WriteStaffWindow(L"w_staff_scroll", kStaff, L"d_staff",
                     L"integer width = 400\ninteger height = 300\nboolean hscrollbar = true\nboolean vscrollbar = true"
                     L"\nboolean titlebar = true\nstring title = \"Staff\"");
    const PainterDriver painter = OpenWindow(L"w_staff_scroll");
    const Control grid = painter.Sheet().OfClass(kRavelinControlClass);
    ASSERT_TRUE(GetWindowLongW(grid, GWL_STYLE) & WS_HSCROLL);
    // A window's control shows two empty rows at design time.
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 2);
    for (const int bar : {SB_HORZ, SB_VERT}) {
        const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        SendMessageW(grid, message, SB_LINEDOWN, 0);
        EXPECT_GT(GetScrollPos(grid, bar), 0) << bar;
        SendMessageW(grid, message, SB_TOP, 0);
        EXPECT_EQ(GetScrollPos(grid, bar), 0) << bar;
    }

    // Its title bar shows a new title at once.
    EXPECT_EQ(grid.Text(), L"Staff");
    ClickAt(grid.ToScreen({20, 20}));
    EXPECT_BECOMES(painter.Property(L"Title"), L"Staff");
    painter.SetProperty(L"Title", L"People");
    EXPECT_BECOMES(grid.Text(), L"People");

    // The selected control's handles lie on its title bar, and stay when only its frame is painted again.
    const auto onHandle = [&] {
        RECT frame{};
        GetWindowRect(grid, &frame);
        return GetPixel(WindowDC(nullptr), frame.left + 1, frame.top + 1) == RGB(0, 0, 0);
    };
    EXPECT_EVENTUALLY(onHandle());
    SendMessageW(grid, WM_NCPAINT, 1, 0);
    EXPECT_TRUE(onHandle());

    // Another object is a new window, in the old one's place among its siblings, with the same title.
    painter.Place(cmd::ToolSingleLineEdit, {16, 16});
    painter.Place(cmd::ToolSingleLineEdit, {16, 60});
    ClickAt(grid.ToScreen({20, 20}));
    EXPECT_BECOMES(painter.Property(L"Title"), L"People");
    const HWND above = GetWindow(grid, GW_HWNDPREV);
    const HWND below = GetWindow(grid, GW_HWNDNEXT);
    ASSERT_TRUE(above || below);
    painter.SetProperty(L"DataObject", L"d_other");
    EXPECT_BECOMES(painter.Property(L"DataObject"), L"d_other");
    ide.Settle();
    const Control remade = painter.Sheet().OfClass(kRavelinControlClass);
    EXPECT_NE(static_cast<HWND>(remade), static_cast<HWND>(grid));
    EXPECT_EQ(remade.Text(), L"People");
    EXPECT_EQ(GetWindow(remade, GW_HWNDPREV), above);
    EXPECT_EQ(GetWindow(remade, GW_HWNDNEXT), below);
}

// A grid's computed field stands among its columns, where a click picks it; its cells are as tall as the rows.
TEST_F(RavelinColumns, AGridsComputedFieldIsShownAndPickedAmongItsColumns)
{
    std::wstring source = kStaff;
    source.insert(source.find(L"column(band=detail id=4"),
                  L"compute(band=detail name=bonus x=130 width=60 expression=\"salary * 2\" alignment=1)\n");
    WriteStaffWindow(L"w_staff_bonus", source, L"d_bonus");
    const PainterDriver painter = OpenWindow(L"w_staff_bonus");
    Pick(painter, {230, 30}); // after the salary column's 80 pixels
    EXPECT_BECOMES(painter.Property(L"Expression"), L"salary * 2");
    EXPECT_EQ(painter.Property(L"Height"), L"20");
    SaveScreenshot(L"ravelin-grid-computed-field");
    // The row's dialog opens on the field's expression and gives it the one written there; a cancelled one changes
    // nothing.
    for (const auto& [opened, typed, button, shown] :
         {std::tuple(L"salary * 2", L"salary * 3", L"OK", L"salary * 3"),
          std::tuple(L"salary * 3", L"salary * 4", L"Cancel", L"salary * 3")}) {
        painter.GoToProperty(L"Expression");
        Press(VK_RETURN, {VK_CONTROL});
        const Control dialog = WaitForDialog(L"Expression");
        EXPECT_EQ(dialog.OfClass(WC_EDITW).Text(), opened);
        dialog.OfClass(WC_EDITW).SetText(typed);
        dialog.Push(button);
        EXPECT_BECOMES(painter.Property(L"Expression"), shown);
    }
    Pick(painter, kSalaryCell);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    EXPECT_EQ(painter.Property(L"Height"), L"20");
    Pick(painter, {300, 30});
    EXPECT_BECOMES(painter.Property(L"X"), L"200");
    // The field keeps the expression that the dialog gave it.
    Pick(painter, {230, 30});
    EXPECT_BECOMES(painter.Property(L"Expression"), L"salary * 3");
    painter.Command(cmd::Save);
    EXPECT_CONTAINS(Source(L"d_bonus", L".srd"), L"expression=\"salary * 3\"");
    painter.Close();
}

// The control and a graph are cut, pasted back, and the paste undone and redone; the window saves them.
TEST_F(RavelinColumns, TheControlAndAGraphAreCutPastedUndoneAndSaved)
{
    WriteStaffWindow(L"w_staff_cut");
    const PainterDriver painter = OpenWindow(L"w_staff_cut");
    const auto count = [&](const wchar_t* className) { return painter.Sheet().AllOfClass(className).size(); };
    painter.Place(cmd::ToolGraph, {12, 12});
    EXPECT_BECOMES(count(kRavelinGraphClass), 1u);
    const Control grid = painter.Sheet().OfClass(kRavelinControlClass);
    RECT bounds{};
    GetClientRect(grid, &bounds);
    // Away from the graph, which overlaps its top left corner.
    ClickAt(grid.ToScreen({bounds.right - 8, bounds.bottom - 8}));
    painter.Command(cmd::Cut);
    EXPECT_BECOMES(count(kRavelinControlClass), 0u);
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(count(kRavelinControlClass), 1u);
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(count(kRavelinControlClass), 0u);
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(count(kRavelinControlClass), 1u);
    EXPECT_EQ(count(kRavelinGraphClass), 1u);
    painter.Command(cmd::Save);
    const std::wstring saved = Source(L"w_staff_cut");
    EXPECT_CONTAINS(saved, L"from ravelin within w_staff_cut");
    EXPECT_CONTAINS(saved, L"string DataObject = \"d_staff\"");
    EXPECT_CONTAINS(saved, L"from graph within w_staff_cut");
    painter.Close();
}

// A control of another window that shows the stored object loads it again. The object is edited there: asked to be
// modified, or opened from the library, it says so.
TEST_F(RavelinColumns, AStoredObjectIsShownAnewByTheOtherWindowsAndSaysWhereItIsEdited)
{
    WriteStaffWindow(L"w_staff_a");
    WriteStaffWindow(L"w_staff_b");
    // The library holds the object's source too, as a saved object has it: the library's dialogs list sources.
    s_workspace->Write(L"d_staff.srd", kStaff);
    const PainterDriver other = OpenWindow(L"w_staff_b");
    const PainterDriver painter = OpenWindow(L"w_staff_a");
    Pick(painter, kActiveCell);
    EXPECT_BECOMES(painter.Property(L"Style Type"), L"Edit");
    painter.SetProperty(L"Width", L"90");
    EXPECT_BECOMES(painter.Property(L"Width"), L"90");
    painter.Command(cmd::Undo);
    Pick(painter, kActiveCell);
    EXPECT_BECOMES(painter.Property(L"Width"), L"60");
    ChooseStyleType(painter, L"D", L"DropDownRV");
    // With no object named the column rows are hidden; the dialog button of the object's row offers the library's
    // objects, and the one chosen brings the column rows back.
    EXPECT_EQ(painter.Property(L"Display Column"), L"(no such row)");
    painter.GoToProperty(L"Ravelin");
    Press(VK_RETURN, {VK_CONTROL});
    const Control select = WaitForDialog(L"Select");
    SaveScreenshot(L"ravelin-column-dropdown-object-dialog");
    select.OfClass(L"SysListView32").Select(L"d_staff");
    select.Push(L"OK");
    EXPECT_BECOMES(painter.Property(L"Ravelin"), L"d_staff");
    EXPECT_BECOMES(painter.Property(L"Display Column"), L"none");
    EXPECT_EQ(painter.Property(L"Data Column"), L"none");
    SaveScreenshot(L"ravelin-column-dropdown-object-chosen");
    // The columns of the object that drops down are offered for the one shown and the one stored.
    painter.SetProperty(L"Ravelin", L"d_staff");
    EXPECT_BECOMES(painter.Property(L"Ravelin"), L"d_staff");
    for (const auto& [row, letter, chosen] :
         {std::tuple(L"Display Column", L"s", L"salary"), std::tuple(L"Data Column", L"i", L"id")}) {
        painter.GoToProperty(row);
        painter.GoToProperty(row);
        Type(letter);
        Press(VK_RETURN);
        EXPECT_BECOMES(painter.Property(row), chosen);
    }
    painter.Command(cmd::Save);
    const std::wstring stored = Source(L"d_staff", L".srd");
    EXPECT_CONTAINS(stored, L"edit.style=\"ddrv\"");
    EXPECT_CONTAINS(stored, L"ddrv.displaycolumn=\"salary\"");
    EXPECT_CONTAINS(stored, L"ddrv.datacolumn=\"id\"");

    // Asked to be modified, or opened on its own as from the system tree, the object says where it is edited.
    painter.Sheet().Command(cmd::ModifyRavelin);
    AnswerDialog(L"d_staff is a Ravelin object.");
    painter.Close();
    const std::wstring url = FormatUrl({{L"service", L"Ravelin"},
                                        {L"path", s_workspace->LibraryPath()},
                                        {L"entry", L"d_staff.rvo"},
                                        {L"action", L"open"}});
    ide.Begin([url](tagThis* context) { KZ_Hyperlink(context, url.c_str()); });
    WaitForDialog(L"d_staff is a Ravelin object.");
    SaveScreenshot(L"ravelin-object-opened-alone");
    EXPECT_CONTAINS(AnswerDialog(L"d_staff is a Ravelin object."),
                    L"Ravelin objects are edited in the window painter and the form painter");

    ide.Sheet(L"w_staff_b");
    Pick(other, kActiveCell);
    EXPECT_BECOMES(other.Property(L"Style Type"), L"DropDownRV");
    other.Close();
}

// The control list's menu of a row is chosen by the kind of control: a Ravelin control's offers Modify when it
// names its object, and neither it nor Cut; a command button's offers Cut.
TEST_F(RavelinColumns, TheControlListMenuOfARowFollowsTheKindOfControl)
{
    WriteStaffWindow(L"w_staff_listed");
    s_workspace->Write(L"w_unnamed_listed.srw",
                       ReplaceAll(ReplaceAll(WindowSource(L"w_unnamed_listed"), L"commandbutton", L"ravelin"),
                                  L"string text = \"Push\"\n", L""));
    // A state of an item that the menu does not have reads as gray.
    const struct {
        const wchar_t* window;
        UINT modify;
        UINT cut;
    } cases[] = {{L"w_staff_listed", MF_ENABLED, MF_GRAYED},
                 {L"w_unnamed_listed", MF_GRAYED, MF_GRAYED},
                 {L"w_main", MF_GRAYED, MF_ENABLED}};
    for (const auto& [window, modify, cut] : cases) {
        const PainterDriver painter = OpenWindow(window);
        painter.Command(cmd::ViewControlList);
        const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
        EXPECT_BECOMES(ListView_GetItemCount(list), 2);
        RECT row{};
        ListView_GetItemRect(list, 0, &row, LVIR_LABEL);
        RightClickAt(list.ToScreen({row.left + 4, (row.top + row.bottom) / 2}));
        Control popup;
        EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
        const auto menu = FromParam<HMENU__>(popup.Send(MN_GETHMENU));
        EXPECT_EQ(GetMenuState(menu, cmd::ModifyRavelin, MF_BYCOMMAND) & MF_GRAYED, modify) << window;
        EXPECT_EQ(GetMenuState(menu, cmd::Cut, MF_BYCOMMAND) & MF_GRAYED, cut) << window;
        Press(VK_ESCAPE);
        EXPECT_EVENTUALLY(!IsWindowVisible(popup));
        // The next painter is to find the properties in front again.
        painter.Command(cmd::DefaultLayout);
        painter.Close();
    }
}

// Average pay by department, from the sample database.
constexpr wchar_t kPayByDepartment[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=char(40) name=dept_name)
      column=(type=decimal(2) name=pay)
      select="SELECT d.dept_name, AVG(e.salary) AS pay FROM employee e JOIN department d ON d.dept_id = e.dept_id GROUP BY d.dept_name ORDER BY d.dept_name")
column(band=detail id=1 name=dept_name x=0 width=120)
column(band=detail id=2 name=pay x=120 width=80 format="#,##0"))src";

// A control and a graph placed with the mouse and set with the keys show the sample database's rows when the
// application runs.
TEST_F(RavelinColumns, APaintedControlAndGraphShowTheSampleDatabaseWhenRun)
{
    RavelinObject* object = rve_ObjectCreate(kPayByDepartment, nullptr, 0);
    ASSERT_TRUE(object);
    ASSERT_TRUE(rve_ObjectSaveToLibrary(object, s_workspace->LibraryPath().c_str(), L"d_pay.rvo", nullptr));
    rve_ObjectDestroy(object);
    const std::wstring database = ide.Folder().Path(L"pay.db");
    ASSERT_TRUE(CopyFileW(JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), L"bin\\cvxdemo170.db").c_str(),
                          database.c_str(), FALSE));
    s_workspace->Write(L"sample.sra",
                       ApplicationSource(L"event open;sqlca.DBMS = \"ODBC\"\n"
                                         L"sqlca.DBParm = \"ConnectString='Driver=SQLite3;Database="
                                         + database
                                         + L"'\"\nconnect using sqlca;\nOpen(w_paid)\n"
                                           L"w_paid.rv_1.SetTransObject(sqlca)\nw_paid.rv_1.Retrieve()\n"
                                           L"long row\nw_paid.gr_1.AddSeries(\"Average pay\")\n"
                                           L"for row = 1 to w_paid.rv_1.RowCount()\n"
                                           L"w_paid.gr_1.AddData(1, w_paid.rv_1.GetItemNumber(row, \"pay\"), "
                                           L"w_paid.rv_1.GetItemString(row, \"dept_name\"))\nnext\n"
                                           L"w_paid.Title = String(w_paid.rv_1.RowCount()) + \" departments\"\n"
                                           L"end event\n"));
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolRavelin, {16, 16}, L"rv_1",
                  {{L"DataObject", L"d_pay"}, {L"Width", L"1000"}, {L"Height", L"500"}});
    painter.Place(cmd::ToolGraph, {16, 150}, L"gr_1", {{L"Title", L"Pay"}, {L"Width", L"1400"}, {L"Height", L"700"}});
    SaveScreenshot(L"ravelin-painted-for-sample-database");
    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(L"w_paid");
    ide.Sheet(L"w_paid");

    ide.Command(cmd::Run);
    const Control running = WaitForWindow(L"8 departments");
    EXPECT_EVENTUALLY(running.AllOfClass(kRavelinGraphClass).size() == 1);
    GraphSettings settings;
    ASSERT_TRUE(rve_GraphGetSettings(running.OfClass(kRavelinGraphClass), &settings));
    EXPECT_EQ(settings.title, ControlText(L"Pay"));
    EXPECT_EQ(rve_GraphCategoryCount(running.OfClass(kRavelinGraphClass)), 8);
    SaveScreenshot(L"ravelin-painted-running-on-sample-database");
    running.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
    s_workspace->Write(L"sample.sra", ApplicationSource());
}

} // namespace
} // namespace kz::test
