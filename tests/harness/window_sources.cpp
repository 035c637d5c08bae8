/*
 * Generates the source text of a window or user object from a tree of ObjectSource nodes. SourceOf
 * walks the tree twice: first for the forward block, which declares each type, then for the full
 * definitions with members, create and destroy scripts and events. The sample data below feeds it:
 * PlaceableClasses lists control classes with typical properties, and EveryControlWindow lays one
 * of each out on a grid.
 */
#include "tests/harness/window_sources.h"

#include "support/text.h"

namespace kz::test {
namespace {

// Sources hold coordinates in units, while the callers here think in pixels.
constexpr int kUnitsPerPixel = 4;

// Gives only the opening line; the caller adds the properties and "end type". A nested object
// names its direct holder, as in "type st_inside from statictext within u_panel", and only the
// outermost one is global.
std::wstring TypeHeader(const ObjectSource& object, const ObjectSource* holder)
{
    return holder ? Format(L"type %s from %s within %s\n", object.name, object.ancestor, holder->name)
                  : Format(L"global type %s from %s\n", object.name, object.ancestor);
}

// Lists an object before its children, at any depth, so that each "within" refers to a type that
// is already declared.
std::wstring Forwards(const ObjectSource& object, const ObjectSource* holder)
{
    std::wstring text = TypeHeader(object, holder) + L"end type\n";
    for (const ObjectSource& child : object.children)
        text += Forwards(child, &object);
    return text;
}

// Nested definitions are collected apart and appended after this object's own events, because the
// parts of one object must not be interrupted by another's.
std::wstring Definitions(const ObjectSource& object, const ObjectSource* holder)
{
    std::wstring members, creation, controls, destruction, children;
    // A child b inside an object gives the member "b b", the line "this.b=create b" and the line
    // "destroy(this.b)". The member carries the same name as its type.
    for (const ObjectSource& child : object.children) {
        members += Format(L"%s %s\n", child.name, child.name);
        creation += Format(L"this.%s=create %s\n", child.name, child.name);
        controls += (controls.empty() ? L"this." : L",this.") + child.name;
        destruction += Format(L"destroy(this.%s)\n", child.name);
        children += Definitions(child, &object);
    }
    // Comes after the create lines, since the array refers to the controls they make. Children a
    // and b give "this.Control[]={this.a,this.b}".
    if (!controls.empty())
        creation += L"this.Control[]={" + controls + L"}\n";
    // The property is only looked for, not read: whatever menu it names, the script creates
    // m_main. A window with a menu and no controls therefore still gets its create and destroy
    // scripts.
    if (object.properties.find(L"menuname") != std::wstring::npos)
        creation += L"this.MenuID=create m_main\n";

    std::wstring text = TypeHeader(object, holder) + object.properties + L"\n" + members + L"end type\n";
    // Only the outermost object gets a global variable, named like its type.
    if (!holder)
        text += Format(L"global %s %s\n", object.name, object.name);
    if (!creation.empty()) {
        text += Format(L"on %s.create\n", object.name) + creation + L"end on\n";
        text += Format(L"on %s.destroy\n", object.name) + destruction + L"end on\n";
    }
    return text + object.events + children;
}

} // namespace

std::wstring SourceOf(const ObjectSource& window)
{
    return L"forward\n" + Forwards(window, nullptr) + L"end forward\n" + Definitions(window, nullptr);
}

// Each line, the last one too, ends in a line break, so further properties can be appended
// directly. At(4, 4, 90, 16) gives x = 16, y = 16, width = 360 and height = 64.
std::wstring At(int x, int y, int width, int height)
{
    return Format(L"integer x = %d\ninteger y = %d\ninteger width = %d\ninteger height = %d\n", x * kUnitsPerPixel,
                  y * kUnitsPerPixel, width * kUnitsPerPixel, height * kUnitsPerPixel);
}

std::wstring Event(const std::wstring& name, const std::wstring& script)
{
    return L"event " + name + L";" + script + L"\nend event\n";
}

// These are narrow literals, which become wide by standing next to a wide one. An entry that
// begins with a macro therefore needs the empty L"" in front.
#define ITEMS "string item[] = {\"Red\",\"Green\",\"Blue\"}\n"
// Holds one index for each of the three ITEMS, so the two have to change together.
#define PICTURES "integer itempictureindex[] = {1,2,1}\nstring picturename[] = {\"Question!\",\"StopSign!\"}\n"
#define RANGE "integer maxposition = 100\ninteger position = 40\n"

// The name also serves as the ancestor of a control made from the entry. The last entry, u_panel,
// is not built in; it is the type that PanelUserObject describes. The list is built on the first
// call and the reference stays valid.
const std::vector<PlaceableClass>& PlaceableClasses()
{
    static const std::vector<PlaceableClass> classes = {
        {L"commandbutton", cmd::ToolCommandButton, L"string text = \"&Button\"\nboolean default = true"},
        {L"picturebutton", cmd::ToolPictureButton, L"string text = \"Picture\"\nstring picturename = \"Question!\""},
        {L"checkbox", cmd::ToolCheckBox, L"string text = \"Check\"\nboolean checked = true\nlong textcolor = 255"},
        {L"radiobutton", cmd::ToolRadioButton, L"string text = \"Radio\"\nboolean checked = true"},
        {L"groupbox", cmd::ToolGroupBox, L"string text = \"Group\""},
        {L"statictext", cmd::ToolStaticText,
         L"string text = \"Static\"\nboolean border = true\nborderstyle borderstyle = ShadowBox!\n"
         L"integer weight = 700\nalignment alignment = Center!"},
        {L"statichyperlink", cmd::ToolStaticHyperLink,
         L"string text = \"Link\"\nboolean underline = true\nlong textcolor = 16711680"},
        {L"picture", cmd::ToolPicture, L"string picturename = \"Information!\"\nboolean border = true"},
        {L"picturehyperlink", cmd::ToolPictureHyperLink, L"string picturename = \"Exclamation!\""},
        {L"animation", cmd::ToolAnimation, L"boolean border = true"},
        {L"singlelineedit", cmd::ToolSingleLineEdit, L"string text = \"One line\""},
        {L"multilineedit", cmd::ToolMultiLineEdit,
         L"string text = \"Two~r~nlines\"\nboolean vscrollbar = true\nlong backcolor = 12648447"},
        {L"editmask", cmd::ToolEditMask, L"string text = \"1234\"\nstring mask = \"#,##0.00\"\nboolean spin = true"},
        {L"inkedit", cmd::ToolInkEdit, L"string text = \"Ink\""},
        {L"inkpicture", cmd::ToolInkPicture, L""},
        {L"richtextedit", cmd::ToolRichTextEdit, L""},
        {L"listbox", cmd::ToolListBox, L"" ITEMS},
        {L"picturelistbox", cmd::ToolPictureListBox, L"" ITEMS PICTURES},
        {L"dropdownlistbox", cmd::ToolDropDownListBox, L"string text = \"Green\"\n" ITEMS},
        {L"dropdownpicturelistbox", cmd::ToolDropDownPictureListBox, L"string text = \"Blue\"\n" ITEMS PICTURES},
        {L"listview", cmd::ToolListView,
         L"" ITEMS "integer itempictureindex[] = {1,1,1}\nstring largepicturename[] = {\"Question!\"}"},
        {L"treeview", cmd::ToolTreeView, L""},
        {L"datepicker", cmd::ToolDatePicker, L""},
        {L"tab", cmd::ToolTab, L""},
        {L"hscrollbar", cmd::ToolHScrollBar, L"" RANGE},
        {L"vscrollbar", cmd::ToolVScrollBar, L"" RANGE},
        {L"hprogressbar", cmd::ToolHProgressBar, L"" RANGE},
        {L"vprogressbar", cmd::ToolVProgressBar, L"" RANGE},
        {L"htrackbar", cmd::ToolHTrackBar, L"" RANGE "integer tickfrequency = 20"},
        {L"vtrackbar", cmd::ToolVTrackBar, L"" RANGE "integer tickfrequency = 20"},
        {L"line", cmd::ToolLine, L"integer linethickness = 8"},
        {L"oval", cmd::ToolOval, L"long fillcolor = 65535"},
        {L"rectangle", cmd::ToolRectangle, L"fillpattern fillpattern = Diamond!"},
        {L"roundrectangle", cmd::ToolRoundRectangle, L"integer cornerheight = 80\ninteger cornerwidth = 80"},
        {L"olecontrol", cmd::ToolOle, L""},
        {L"monthcalendar", cmd::ToolMonthCalendar, L""},
        {L"u_panel", cmd::ToolUserObject, L"boolean border = true\nlong backcolor = 15780518"},
    };
    return classes;
}

ObjectSource PanelUserObject()
{
    return {L"u_panel",
            L"userobject",
            At(0, 0, 120, 60) + L"long backcolor = 12632256",
            L"",
            {{L"st_inside", L"statictext", At(4, 4, 90, 16) + L"string text = \"In a panel\""}}};
}

ObjectSource EveryControlWindow()
{
    constexpr int kColumns = 6, kCellWidth = 110, kCellHeight = 72, kGap = 8;
    ObjectSource window{L"w_main", L"window",
                        At(20, 20, 780, 620) + L"boolean titlebar = true\nstring title = \"Every control\""};
    for (const PlaceableClass& each : PlaceableClasses()) {
        const std::wstring kind = each.name;
        const int index = static_cast<int>(window.children.size());
        // The index is the number of controls placed so far, which fill the rows from the left.
        // Index 7 falls in column 1 of row 1, so x = 8 + 110 = 118 and y = 8 + 72 = 80.
        const int x = kGap + index % kColumns * kCellWidth, y = kGap + index / kColumns * kCellHeight;
        ObjectSource control{L"my_" + kind, kind, At(x, y, kCellWidth - kGap, kCellHeight - kGap)};
        // A line has end points in place of a position and a size, so this replaces what At gave.
        if (kind == L"line") {
            control.properties =
                Format(L"integer beginx = %d\ninteger beginy = %d\ninteger endx = %d\ninteger endy = %d\n",
                       x * kUnitsPerPixel, y * kUnitsPerPixel, (x + 100) * kUnitsPerPixel, (y + 60) * kUnitsPerPixel);
        } else if (kind == L"monthcalendar") {
            // Larger than a cell, it relies on its place in the list. At index 35 it starts at
            // 558, 368 and reaches 758, 528, inside the window and clear of u_panel, which is
            // alone in the next row. An entry added before it would shift both.
            control.properties = At(x, y, 200, 160);
        } else if (kind == L"tab") {
            // The pages are children of the tab, and the text is a child of the first page, so
            // this branch also exercises nesting three levels below the window.
            control.children = {{L"page_1", L"userobject", L"string text = \"One\""},
                                {L"page_2", L"userobject", L"string text = \"Two\""}};
            control.children[0].children = {
                {L"st_1", L"statictext", At(4, 4, 80, 16) + L"string text = \"On a page\""}};
        }
        // Has to follow the branches above, since two of them assign the properties anew and would
        // discard the sample ones.
        control.properties += each.sampleProperties;
        window.children.push_back(control);
    }
    return window;
}

} // namespace kz::test
