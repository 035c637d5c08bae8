/*
 * Drives the structure painter through the IDE with keys, mouse presses and menu commands, then
 * compares what the grid, the sheet's title, the status bar and the library hold with what is
 * expected. The first tests open a structure as an entry of its own; others edit structures nested
 * in a window or a function, where a name field and a list of structures take part. The
 * StructurePainter fixture opens the sheet and turns the grid into text, and StructureList adds a
 * listener on the event service through which a painter's views talk. Calls into the grid, the
 * library session and the painter's objects go through ide.Run. Entries are written to one
 * workspace, s_workspace, so a new test needs an entry name that does not clash with the ones used
 * here.
 */
#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/painters/exports.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/classes.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "painters/framework/painter.h"
#include "painters/structure/structure_resources.h"
#include "support/clipboard.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/library.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/ravelin_rows.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// Holds no state of its own: each helper asks the IDE again, so a grid or sheet that has been made
// anew is found. The helpers that use ide.Sheet() without a title rely on Open, or on the test,
// having brought up the right sheet before.
class StructurePainter : public PainterTest {
protected:
    // An empty name starts a new structure, any other opens the stored entry of that name. The
    // sheet is looked up before returning, so the keys a test types next have a structure sheet to
    // go to.
    void Open(const std::wstring& name = L"")
    {
        Launch(cmd::StructurePainter, name.empty() ? EntryAction::New : EntryAction::Open, name);
        ide.Sheet(L"- Structure");
    }

    Control Grid() const { return ide.Sheet().OfClass(kRavelinControlClass); }
    // Rows are 21 pixels apart and the point lies 10 pixels in from the left edge, on the button
    // before the type. Row 1 is pressed at y 31 and row 3 at y 73; a change of the row height has
    // to be followed here, or clicks and drags hit a neighbouring row.
    POINT RowButton(int row) const { return Grid().ToScreen({10, 10 + 21 * row}); }

    // "type name comment" for each row, the entry row as its type alone.
    Texts Rows() const
    {
        const Control grid = Grid();
        // The count includes the entry row, so a structure with two members gives three texts.
        Texts rows(grid.Send(rvm::GetRowCount));
        ide.Run([&](tagThis*) {
            for (int row = 0; std::wstring & text : rows) {
                // The grid counts its rows from 1, so the number is raised before the first read.
                ++row;
                for (const int column : {1, 2, 3}) {
                    wchar_t item[100];
                    rve_GetItemString(grid, row, column, item, std::size(item));
                    // Trimming after each column leaves no blank for an empty cell: type string,
                    // no name and comment two give "string two", the same text as type string with
                    // name two. Blanks before a name do survive, as they stand in the middle:
                    // string and "  lead" give "string   lead".
                    text = Trim(text + L' ' + item);
                }
            }
        });
        return rows;
    }

    // As the frame's menu has them when it opens.
    std::vector<bool> Enabled(std::initializer_list<CommandId> commands) const { return ide.EnabledCommands(commands); }

    // The sheet's child whose class name begins with kzwork takes the painter's messages, such as
    // the toolbar queries and the commands sent below; the sheet itself is what is closed and
    // titled.
    static Control PainterWindow(const Control& sheet)
    {
        return sheet.Find(L"the painter window",
                          [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    }

    // The button that stands last on the painter's toolbar.
    static CommandId LastButton(const Control& sheet)
    {
        // The painter writes its answer into this buffer, and the first element is the one taken.
        // The buffer starts as zeros, so a painter that fills nothing gives command 0, which
        // matches no button expected here.
        WORD commands[100]{};
        PainterWindow(sheet).Send(msg::ToolbarCommands, toolbar::Placeholder, reinterpret_cast<LPARAM>(commands));
        return commands[0];
    }

    // The background of the status bar's text, beside the text.
    COLORREF StatusShade() const
    {
        const Control status = ide.Frame().OfClass(L"KZHELP170");
        RECT bar{};
        GetClientRect(status, &bar);
        // Two pixels from the left edge and just below the middle, so a bar 22 pixels high is
        // probed at y 12.
        const POINT at = status.ToScreen({2, bar.bottom / 2 + 1});
        // The colour is read from the screen and not from the bar's own state, so the bar has to
        // be visible and uncovered when this runs. Callers use EXPECT_BECOMES, which allows for
        // the repaint that follows a change of the message.
        const HDC screen = GetDC(nullptr);
        const COLORREF color = GetPixel(screen, at.x, at.y);
        ReleaseDC(nullptr, screen);
        return color;
    }

    std::wstring Stored(const std::wstring& name) const
    {
        // A save may still be at work when the command returns, so the IDE is left to settle
        // before the library is read. An entry that does not exist reads as an empty text, which
        // the tests of refused saves count on.
        ide.Settle();
        return s_workspace->Read(name + L".srs");
    }
};

TEST_F(StructurePainter, MembersAreTypedSavedAndShownAgain)
{
    Open();
    // A new structure opens with the name cell current. Shift+Tab steps back to the type, which a
    // test does when it wants a type of its own.
    Press(VK_TAB, {VK_SHIFT});
    Type(L"int\tcount\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_a");
    // The short type int is stored as integer. A member is one tab, the type, two tabs and the
    // name, and lines end with a carriage return and a line feed.
    EXPECT_EQ(Stored(L"s_a"), L"global type s_a from structure\r\n\tinteger\t\tcount\r\nend type\r\n");

    Press(VK_TAB, {VK_SHIFT});
    // The comment holds quotes and a tilde, characters that need care inside the quoted comment of
    // the source, so reading it back unchanged shows that writing and reading agree. The closing
    // tab leaves the comment cell and completes the member.
    Type(L"decimal {2}\tprices[3]\t\"net\" ~ gross\t");
    SaveScreenshot(L"structure-painter");
    Press('S', {VK_CONTROL});
    ide.Command(cmd::CloseStructure);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    Open(L"s_a");
    // The bounds of the decimal come back spaced out, "{2}" as "{ 2 }", while the array bounds
    // stay with the name.
    EXPECT_EQ(Rows(), (Texts{L"integer count", L"decimal { 2 } prices[3] \"net\" ~ gross", L""}));
}

// A shown structure's entry row has no type yet; the row that follows an accepted member proposes the first type
// after row 1 and the member's own type after any later row.
TEST_F(StructurePainter, EachNewEntryRowProposesTheTypeOfTheMemberBeforeIt)
{
    Open();
    EXPECT_EQ(Rows(), Texts{L""});
    // The steps build on each other in one sheet. After row 1 the proposal is string although the
    // member is long; after row 2 it is long, the type of that member; after row 3 it is date.
    const std::pair<const wchar_t*, Texts> steps[] = {
        {L"long\tone\n", {L"long one", L"string"}},
        {L"long\ttwo\n", {L"long one", L"long two", L"long"}},
        {L"date\tthree\n", {L"long one", L"long two", L"date three", L"date"}},
    };
    for (const auto& [typed, rows] : steps) {
        // Each accepted member leaves the cursor in the name cell of the new entry row, so every
        // step has to go back to the type before it types one.
        Press(VK_TAB, {VK_SHIFT});
        Type(typed);
        EXPECT_EQ(Rows(), rows) << ToUtf8(typed);
    }
}

// The editor is sized after it takes the cell's text; it must not stay scrolled as it was while it had no width.
TEST_F(StructurePainter, TheCellEditorShowsItsTextFromItsFirstCharacter)
{
    Open();
    // The tab after the comment moves on to the type cell of the next row, so the editor first
    // looked at holds the proposed type.
    Type(L"a_long_member_name\tits comment\t");
    const auto shown = [&] {
        const Control edit(reinterpret_cast<HWND>(Grid().Send(rvm::GetEditWindow)));
        // In an edit control of a single line this message gives the index of the first visible
        // character, so 0 means that the text is not scrolled.
        return std::pair(edit.Text(), edit.Send(EM_GETFIRSTVISIBLELINE));
    };
    EXPECT_EQ(shown(), std::pair(std::wstring(L"string"), LRESULT{0}));
    // Up goes from the type cell of row 2 to that of row 1, and Tab on to the name, a text long
    // enough to be scrolled if the editor took it before it had its width.
    Press(VK_UP);
    Press(VK_TAB);
    EXPECT_EQ(shown(), std::pair(std::wstring(L"a_long_member_name"), LRESULT{0}));
}

// Two kinds of selection enable these commands: selected rows, and selected text in the cell
// editor. The test takes them one after the other, clearing the rows before it looks at the text.
TEST_F(StructurePainter, CutCopyAndDeleteFollowTheSelection)
{
    Open();
    Type(L"one\n");
    // The cursor stands in an empty cell and no row is selected, so there is nothing to cut, copy
    // or delete. Inserting and deleting a row work on the current row and need no selection.
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Copy, cmd::Delete, cmd::InsertRow, cmd::DeleteRow}),
              (std::vector{false, false, false, true, true}));
    // A selected row stays selected while the entry row is typed into.
    ClickAt(RowButton(1));
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Copy, cmd::Delete}), (std::vector{true, true, true}));
    Type(L"x");
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Copy, cmd::Delete}), (std::vector{true, true, true}));
    // A press on a cell ends it.
    ClickAt(RavelinCellPoint(Grid(), 1, 2));
    // The query gives the first selected row after the row passed in, and 0 when there is none.
    EXPECT_EQ(Grid().Send(rvm::GetSelectedRow, 0, 0), 0);
    Press(VK_END);
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Copy, cmd::Delete}), (std::vector{false, false, false}));
    // One character, the last of "one", is enough of a selection to enable the three commands
    // again.
    Press(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Copy, cmd::Delete}), (std::vector{true, true, true}));
}

// Paste follows what the clipboard holds; Save is enabled in the sheet's menu as soon as there is a change.
TEST_F(StructurePainter, PasteFollowsTheClipboardAndSaveTheChanges)
{
    Open();
    const auto saveState = [&] {
        UINT state = 0;
        // The menu is read as it stands, without the update that opening it brings, unlike in
        // Enabled. For an item that is not in the menu GetMenuState gives -1, whose grayed bit is
        // set, so a missing item fails the check as well.
        ide.Run([&](tagThis*) { state = GetMenuState(GetMenu(ide.Frame()), cmd::SaveStructure, MF_BYCOMMAND); });
        return state & MF_GRAYED;
    };
    EXPECT_EQ(Enabled({cmd::SaveStructure}), std::vector{false});
    Type(L"one\n");
    EXPECT_EQ(saveState(), 0u) << "enabled before the menu opens";
    for (const bool holdsText : {false, true}) {
        {
            // The inner block ends the Clipboard object before the menu is asked, as the clipboard
            // can be held open by one window at a time and the painter has to look at it too.
            Clipboard clipboard(nullptr);
            clipboard.Empty();
            if (holdsText)
                clipboard.PutText(L"text");
        }
        EXPECT_EQ(Enabled({cmd::Paste}), std::vector{holdsText});
    }
}

TEST_F(StructurePainter, RowsDroppedAmongTheSelectedOnesStayAndADeletedEntryRowComesBackAtTheEnd)
{
    Open();
    Type(L"one\ntwo\nthree\n");
    const Texts rows{L"string one", L"string two", L"string three", L"string"};
    const auto selected = [&] {
        std::vector<int> numbers;
        // Each answer is the start of the next search, so rows 1 and 3 are given as 1, then 3,
        // then 0, which ends the loop.
        for (int row = 0; (row = static_cast<int>(Grid().Send(rvm::GetSelectedRow, 0, row))) != 0;)
            numbers.push_back(row);
        return numbers;
    };
    // With no row clicked before, Shift has nothing to extend from, and no row is selected.
    ClickAt(RowButton(2), {VK_SHIFT});
    EXPECT_EQ(selected(), std::vector<int>{});
    ClickAt(RowButton(1));
    ClickAt(RowButton(3), {VK_CONTROL});
    EXPECT_EQ(selected(), (std::vector{1, 3}));
    // Rows 1 and 3 are selected and row 2 lies between them, so the drop changes nothing.
    Drag(RowButton(3), RowButton(2));
    EXPECT_EQ(Rows(), rows);
    // Dropped on row 4, rows 1 and 3 go before it in their own order. Row two moves up to the
    // front and the entry row stays last.
    Drag(RowButton(3), RowButton(4));
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string one", L"string three", L"string"}));

    ClickAt(RowButton(2));
    ide.Command(cmd::InsertRow);
    // The new row goes before the selected one and becomes the entry row. The untouched entry row
    // at the end goes away, so there are still four rows.
    EXPECT_EQ(Rows(), (Texts{L"string two", L"", L"string one", L"string three"}));
    ClickAt(RowButton(2));
    ClickAt(RowButton(3), {VK_CONTROL});
    ide.Command(cmd::Delete);
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string three", L""}));
    // Undo gives the deleted entry row back as a row like the others, and the new entry row stays last.
    ide.Command(cmd::Undo);
    EXPECT_EQ(Rows(), (Texts{L"string two", L"", L"string one", L"string three", L""}));
    // Column 4 holds the marker that tells the entry row from the members: the entry row has the
    // character compared with below, and an ordinary row has an empty cell.
    const auto marker = [&](int row) {
        wchar_t text[4] = L"";
        ide.Run([&](tagThis*) { rve_GetItemString(Grid(), row, 4, text, std::size(text)); });
        return std::wstring(text);
    };
    EXPECT_EQ(marker(2), L"");
    EXPECT_EQ(marker(5), L"\u00E8");
    ide.Command(cmd::Redo);
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string three", L""}));
}

// The columns are measured by the height of the view's font: the marker two, the type four, the name eight; room to
// spare goes to the comment mostly.
TEST_F(StructurePainter, ItsColumnsAreAsWideAsTheFontAndTheRoomGive)
{
    Open();
    const Control grid = Grid();
    const HWND view = GetParent(grid);
    const auto widths = [&](int viewWidth) {
        std::vector<int> shown;
        ide.Run([&](tagThis*) {
            // Resizing the view sends it its size message before SetWindowPos returns, so the
            // widths read next in the same call are already the new ones. The position is kept, as
            // only the width matters.
            SetWindowPos(view, nullptr, 0, 0, viewWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
            for (const wchar_t* column : {L"var_row.width", L"var_type.width", L"var_name.width", L"var_comment.width"})
                shown.push_back(RavelinNumber(grid, column));
        });
        return shown;
    };
    const std::vector<int> narrow = widths(60);
    // Every shown column is 3 pixels narrower than its share, so the height comes back from the
    // marker's width: a marker 29 pixels wide gives (29 + 3) / 2 = 16. At a view width of 60 the
    // fixed columns have no room to spare and the comment gets none.
    const int unit = (narrow[0] + 3) / 2;
    EXPECT_EQ(narrow, (std::vector{2 * unit - 3, 4 * unit - 3, 8 * unit - 3, 0}));
    const std::vector<int> wide = widths(800);
    RECT client{};
    GetClientRect(grid, &client);
    // The marker, type and name take 2 + 4 + 8 = 14 heights. With a height of 16 and a client 800
    // wide, 576 pixels are spare and an eighth is 72, which gives widths of 29, 133, 269 and 357.
    // Type takes one eighth, name two, and the comment the rest, with whatever the division leaves
    // over.
    const int spare = client.right - 14 * unit;
    EXPECT_EQ(wide, (std::vector{2 * unit - 3, 4 * unit + spare / 8 - 3, 8 * unit + 2 * (spare / 8) - 3,
                                 spare - 3 * (spare / 8) - 3}));
}

// The entry row among the dragged rows goes with them.
TEST_F(StructurePainter, ADraggedEntryRowMovesWithTheOtherRows)
{
    Open();
    Type(L"one\ntwo\n");
    ClickAt(RowButton(2));
    ClickAt(RowButton(3), {VK_SHIFT});
    // Rows 2 and 3, the member two and the entry row, land before row 1 as one block. The entry
    // row is then in the middle and keeps its marker there; no new one is added at the end.
    Drag(RowButton(3), RowButton(1));
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string", L"string one"}));
    wchar_t marker[4] = L"";
    ide.Run([&](tagThis*) { rve_GetItemString(Grid(), 2, 4, marker, std::size(marker)); });
    EXPECT_STREQ(marker, L"\u00E8");
    // The whole drag is one step, so a single undo puts both rows back.
    ide.Command(cmd::Undo);
    EXPECT_EQ(Rows(), (Texts{L"string one", L"string two", L"string"}));
}

// Text cut from a cell, or deleted, is a step of its own at once.
TEST_F(StructurePainter, CutOrDeletedCellTextIsUndoneAtOnce)
{
    Open();
    Type(L"one\ttwo\n");
    EXPECT_EQ(Rows(), (Texts{L"string one two", L"string"}));
    for (const CommandId command : {cmd::Cut, cmd::Delete}) {
        // SetFocus works on windows of the calling thread's own message queue, so it is called
        // inside ide.Run together with the choice of the cell. Row 1, column 2 is the name.
        ide.Run([&](tagThis*) {
            SetFocus(Grid());
            rve_SetCurrentCell(Grid(), 1, 2);
        });
        Press(VK_END);
        // End and then Shift+Home select the whole name, so either command empties the cell. Rows
        // then reads "string two", the type and the comment with nothing between them.
        Press(VK_HOME, {VK_SHIFT});
        ide.Command(command);
        EXPECT_BECOMES(Rows(), (Texts{L"string two", L"string"})) << command;
        ide.Command(cmd::Undo);
        EXPECT_BECOMES(Rows(), (Texts{L"string one two", L"string"})) << command;
    }
}

TEST_F(StructurePainter, OpenedFromAnotherPainterItLeadsBackToIt)
{
    const PainterDriver window = OpenWindow();
    ide.Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        const std::wstring library = s_workspace->LibraryPath();
        // The structure painter is created with the window painter's number as its opener, and the
        // empty name asks for a new structure. The opener decides which button ends the toolbar.
        KZWS_Create(nullptr, Number(PainterCommand::Structure), Number(PainterCommand::Window),
                    KZ_EntryCreate(context, cmd::StructurePainter, EntryAction::New, library.c_str(), L""), context);
    });
    const Control structure = ide.Sheet(L"- Structure");
    // Linking tells the structure sheet which sheet to go back to. The linked window sheet is
    // hidden while the structure is edited, and the return command closes the structure and shows
    // it again.
    PainterWindow(structure).Send(msg::SheetLinked, reinterpret_cast<WPARAM>(HWND(window.Sheet())));
    EXPECT_FALSE(IsWindowVisible(window.Sheet()));
    EXPECT_EQ(LastButton(structure), cmd::ReturnToWindowPainter);
    ide.Command(cmd::ReturnToWindowPainter);
    EXPECT_EVENTUALLY(!IsWindow(structure));
    EXPECT_EVENTUALLY(IsWindowVisible(window.Sheet()));
    window.Close();

    Open();
    // Opened on its own, the painter has no sheet to return to, and its last button closes it.
    EXPECT_EQ(LastButton(ide.Sheet()), cmd::CloseStructure);
    ide.Sheet().Post(WM_CLOSE);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    // Only the function painter proper has a button of its own.
    ide.Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        const std::wstring library = s_workspace->LibraryPath();
        KZWS_Create(nullptr, Number(PainterCommand::Structure), Number(PainterCommand::ObjectFunction),
                    KZ_EntryCreate(context, cmd::StructurePainter, EntryAction::New, library.c_str(), L""), context);
    });
    EXPECT_EQ(LastButton(ide.Sheet(L"- Structure")), cmd::CloseStructure);
}

// Buttons that earlier releases kept under other ids show the pictures of the commands beside them.
TEST_F(StructurePainter, OldButtonsOfItsToolbarsShowThePicturesTheyBorrow)
{
    const auto lent = [](const Control& sheet, CommandId button) {
        // Asked with toolbar::Picture and a button's id, the painter answers with the command
        // whose picture that button shows, and with 0 where it lends none.
        return static_cast<CommandId>(PainterWindow(sheet).Send(msg::ToolbarCommands, toolbar::Picture, button));
    };
    const struct {
        CommandId button;
        CommandId picture;
    } structure[] = {{40033, 4000}, {40034, 4002}, {40030, 4038}, {40037, 4028},
                     {40036, 1438}, {1258, 4032},  {1260, 0}},
      function[] = {{40234, 4038}, {40241, 4002}, {40003, 1322}, {40245, 1438}, {40240, 4000}, {1258, 4032}, {2312, 0}};
    Open();
    // The structure sheet is checked while it is the one open, because ide.Sheet() is given no
    // title here; the function sheet is then looked up by its title.
    for (const auto& [button, picture] : structure)
        EXPECT_EQ(lent(ide.Sheet(), button), picture) << button;
    Launch(cmd::FunctionPainter, EntryAction::New, L"");
    const Control functionSheet = ide.Sheet(L"- Function");
    for (const auto& [button, picture] : function)
        EXPECT_EQ(lent(functionSheet, button), picture) << button;
}

TEST_F(StructurePainter, APlainSaveKeepsTheEntrysComment)
{
    const auto comment = [&] {
        ide.Settle();
        // The pattern is anchored at both ends, so no other entry can match. "(none)" stands for
        // an entry that is missing, which keeps that case apart from an entry with an empty
        // comment.
        const auto entries = Library(s_workspace->LibraryPath(), LibMode::Read).Entries(L"^s_noted\\.srs$");
        return entries.empty() ? L"(none)" : entries.front().comment;
    };
    Open();
    Type(L"opening\n");
    ide.Command(cmd::SaveAs);
    const Control dialog = WaitForDialog(L"Comments:");
    // The comment goes into the dialog's second edit field and has to be filled in first, because
    // answering with the name ends the dialog.
    dialog.OfClass(WC_EDITW, 1).SetText(L"kept for later");
    PainterDriver::AnswerSaveDialog(L"s_noted");
    EXPECT_EQ(comment(), L"kept for later");
    Type(L"closing\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_CONTAINS(Stored(L"s_noted"), L"closing");
    EXPECT_EQ(comment(), L"kept for later");

    // An entry that has gone from its library meanwhile is stored again under its name, and nothing is asked.
    ide.Run([&](tagThis*) {
        // The entry is deleted straight from the library, so the open painter is not told. The
        // deletion has to be committed before Stored can see it.
        Library library(s_workspace->LibraryPath(), LibMode::Write);
        EXPECT_EQ(library.Delete(L"s_noted.srs"), LibStatus::Ok);
        EXPECT_EQ(library.Commit(), LibStatus::Ok);
    });
    ASSERT_EQ(Stored(L"s_noted"), L"");
    Type(L"again\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_CONTAINS(Stored(L"s_noted"), L"again");
    // A star after the name in the title marks unsaved changes, so its absence shows that the save
    // was taken as done.
    EXPECT_EQ(ide.Sheet().Text().find(L"s_noted *"), std::wstring::npos);
}

TEST_F(StructurePainter, ASaveThatFailsLeavesTheStructureUntitled)
{
    Open();
    Type(L"first\n"); // a reserved word
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_refused");
    EXPECT_EQ(Stored(L"s_refused"), L"");
    // The name given to the dialog is not kept when the save fails. The next save therefore opens
    // the dialog again, and the same name can be given then, as nothing was stored under it.
    EXPECT_CONTAINS(ide.Sheet().Text(), L"(Untitled) *");

    ClickAt(RowButton(1));
    ide.Command(cmd::Delete);
    Type(L"initial\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_refused");
    EXPECT_EQ(Stored(L"s_refused"), L"global type s_refused from structure\r\n\tstring\t\tinitial\r\nend type\r\n");
}

// Blanks after a member's name are cut; blanks before it stay, and make it a name that is refused.
TEST_F(StructurePainter, BlanksBeforeANameAreRefusedAndBlanksAfterItCut)
{
    Open();
    Type(L"tail  \n  lead\n");
    // "tail  " loses its two blanks. "  lead" keeps them, and with the one that Rows puts between
    // type and name three blanks show.
    EXPECT_EQ(Rows(), (Texts{L"string tail", L"string   lead", L"string"}));
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_blanks");
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Invalid variable name.");
    EXPECT_BECOMES(StatusShade(), RGB(0, 0, 128)) << "highlighted, as the painter does not close";
    EXPECT_EQ(Stored(L"s_blanks"), L"");
}

// A save that the library refuses is said in a box, and the structure keeps its changes; a close that would save
// it stays.
TEST_F(StructurePainter, ASaveTheLibraryRefusesIsSaidAndTheStructureKeepsItsChanges)
{
    Open();
    Type(L"count\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_locked");
    // Kept to compare with after the refused saves, which must leave the entry exactly as the
    // first save wrote it.
    const std::wstring stored = Stored(L"s_locked");
    EXPECT_CONTAINS(stored, L"count");

    const std::wstring library = s_workspace->LibraryPath();
    Type(L"total\n");
    // The read-only attribute on the library file makes the store fail while everything before it
    // works.
    SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_READONLY);
    ide.Command(cmd::SaveStructure);
    // The box has the sheet's own title, so the two texts are compared rather than a fixed
    // caption.
    EXPECT_EQ(WaitForDialog(L"Save of structure failed.").Text(), ide.Sheet().Text());
    AnswerDialog(L"Save of structure failed.");
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Ready");
    ide.Sheet().Post(WM_CLOSE);
    // Answering Yes makes the close save first. That save fails with its own box and the close is
    // given up, so the sheet is still there with its star.
    AnswerDialog(L"Save changes to", L"&Yes");
    AnswerDialog(L"Save of structure failed.");
    // The attribute has to be taken off again, or the last save here and later tests that write to
    // the same library would fail.
    SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_CONTAINS(ide.Sheet().Text(), L"s_locked *");
    EXPECT_EQ(Stored(L"s_locked"), stored);

    ide.Command(cmd::SaveStructure);
    EXPECT_CONTAINS(Stored(L"s_locked"), L"total");
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Ready");
}

// The sheet is made first; one that cannot show its entry closes again.
TEST_F(StructurePainter, ASheetThatCannotShowItsEntryClosesAgain)
{
    Launch(cmd::StructurePainter, EntryAction::Open, L"s_nowhere");
    EXPECT_CONTAINS(AnswerDialog(L"Error loading structure s_nowhere."), L"Open Structure");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    Launch(cmd::StructurePainter, EntryAction::Run, L"s_a");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    // After both sheets have closed, a new structure still opens, untitled and unchanged.
    Open();
    EXPECT_CONTAINS(ide.Sheet().Text(), L"(Untitled) (");
}

// Sheet messages: a control's notification runs no command, an untitled sheet shows the untitled entry of its own
// painter only, and a close asked for without questions asks none.
TEST_F(StructurePainter, ItAnswersTheSheetsMessages)
{
    Open();
    Type(L"kept\n");
    const Control sheet = ide.Sheet();
    const Control painter = PainterWindow(sheet);
    // The low word is the close command, but the high word and the control's handle make it a
    // notification. Taken for a command it would close the sheet, so the sheet is looked for once
    // the IDE has settled.
    painter.Send(WM_COMMAND, MAKEWPARAM(cmd::CloseStructure, EN_CHANGE), reinterpret_cast<LPARAM>(HWND(Grid())));
    ide.Settle();
    EXPECT_TRUE(IsWindow(sheet));

    const auto shows = [&](CommandId painterCommand) {
        // Only the painter's command is filled in, so the entry has no name. The answer is the
        // handle of the sheet that shows it, or null.
        tagLibEntry entry{.painterCommand = static_cast<WORD>(painterCommand)};
        return reinterpret_cast<HWND>(painter.Send(msg::ShowsEntry, 0, reinterpret_cast<LPARAM>(&entry)));
    };
    EXPECT_EQ(shows(cmd::FunctionPainter), nullptr);
    EXPECT_EQ(shows(cmd::StructurePainter), HWND(sheet));

    // The 1 in lParam asks for a close without questions. There is an unsaved member, so an
    // ordinary close would bring up the question and the sheet would stay.
    sheet.Post(WM_CLOSE, 0, 1);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
}

// A member typed as the name that the save dialog is given refuses the save: the members are checked under that
// name.
TEST_F(StructurePainter, ANameChosenForTheSaveThatIsAMembersTypeIsRefused)
{
    Open();
    Press(VK_TAB, {VK_SHIFT});
    // Before the save the structure has no name, so the type s_self is not yet its own. It becomes
    // so with the name given to the dialog, and nothing is stored or renamed.
    Type(L"s_self\tnext\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_self");
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"The variable type cannot be that of the structure.");
    EXPECT_EQ(Stored(L"s_self"), L"");
    EXPECT_CONTAINS(ide.Sheet().Text(), L"(Untitled) *");
}

TEST_F(StructurePainter, NewStartsOverOnlyAfterTheQuestion)
{
    Open();
    Type(L"kept\n");
    ide.Command(cmd::InsertStructure);
    // Cancel leaves the member and the sheet as they were. No drops the changes, and the title
    // then has no star between the untitled name and what follows it.
    AnswerDialog(L"Save changes to", L"Cancel");
    EXPECT_EQ(Rows(), (Texts{L"string kept", L"string"}));
    ide.Command(cmd::InsertStructure);
    AnswerDialog(L"Save changes to", L"No");
    EXPECT_EQ(Rows(), Texts{L""});
    EXPECT_CONTAINS(ide.Sheet().Text(), L"(Untitled) (");
}

// Asked for the default panes, a stored structure with changes is saved first; the structure view stays.
TEST_F(StructurePainter, TheDefaultPanesSaveAStoredStructureFirst)
{
    Open();
    Type(L"first_one\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_panes");
    Type(L"second_one\n");
    for (int up = 0; up < 2; ++up)
        Press(VK_UP);
    // The cursor has to be away from the entry row here, or finding it in row 3 after the command
    // would prove nothing.
    ASSERT_EQ(Grid().Send(rvm::GetRow), 1);
    ide.Command(cmd::DefaultLayout);
    EXPECT_CONTAINS(Stored(L"s_panes"), L"second_one");
    EXPECT_EQ(Grid().Send(rvm::GetRow), 3) << "the checked members leave the entry row current";
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(),
                   L"Cannot close the Structure view in the Structure painter.");
    EXPECT_EQ(Rows(), (Texts{L"string first_one", L"string second_one", L"string"}));
}

// A stored structure whose pending edits are applied is saved where it is; a new one is not.
TEST_F(StructurePainter, AppliedEditsOfAStoredStructureAreSaved)
{
    const auto apply = [&] {
        ide.Run([&](tagThis*) {
            // A pointer that was turned into void* has to be cast back to the type it had, so it
            // goes to KZWnd first, and the dynamic cast then checks that this is a painter. A
            // failed ASSERT leaves the lambda only, not the test.
            auto* painter = dynamic_cast<CKZWS_Painter*>(
                static_cast<KZWnd*>(GetPropW(PainterWindowOf(ide.Sheet()), L"PROP_KZWND")));
            ASSERT_NE(painter, nullptr);
            kz::Publish(painter->Events(), nullptr, event::CommitPendingEdits);
        });
    };
    Open();
    Type(L"first_one\n");
    apply();
    // The edits are applied, but a structure without a name has no place to be saved to: the star
    // stays and no dialog is answered.
    EXPECT_CONTAINS(ide.Sheet().Text(), L"(Untitled) *");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_applied");
    Type(L"second_one\n");
    EXPECT_CONTAINS(ide.Sheet().Text(), L"s_applied *");
    apply();
    EXPECT_CONTAINS(Stored(L"s_applied"), L"second_one");
    EXPECT_EQ(ide.Sheet().Text().find(L"s_applied *"), std::wstring::npos);
}

// The structure painter's view says so when another view is asked to show the structure it shows.
TEST_F(StructurePainter, AStoredStructureIsShownOnlyOnce)
{
    Open();
    Type(L"only\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_once");
    ide.Settle();
    ide.Run([&](tagThis*) {
        auto* painter =
            dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(ide.Sheet()), L"PROP_KZWND")));
        ASSERT_NE(painter, nullptr);
        RuntimeSession* session = KZ_GetKzThis()->session;
        // The handle is found through the group of the stored entry, that is by library, name and
        // kind, and then by the class name within it, as another view that wants the structure
        // would name it.
        const ClassHandle shown = vm_ClassFind(
            session, vm_GroupFind(session, s_workspace->LibraryPath().c_str(), L"s_once", objectkind::Structure),
            L"s_once");
        ScriptSelection wanted{.object = shown, .viewCode = view_code::Structure};
        // The answer is 1 when a view shows the structure asked for, and 0 when none does, as for
        // the request without a class that follows.
        EXPECT_EQ(kz::Publish(painter->Events(), nullptr, event::ScriptWanted, &wanted), 1);
        wanted.object = kNoClass;
        EXPECT_EQ(kz::Publish(painter->Events(), nullptr, event::ScriptWanted, &wanted), 0);
    });
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Structure already opened in another structure view.");
}

TEST_F(StructurePainter, ItsPanesAreKept)
{
    const auto storedLayout = [&] {
        std::wstring layout;
        ide.Run([&](tagThis* context) { layout = RegistryText(context, L"Layout\\Default", L"Structure"); });
        return layout;
    };
    // The layout is written before the painter opens, because it is read then; closing the painter
    // stores the panes as they are. The stored text is what shows that the properties pane was
    // kept.
    ide.Run([](tagThis* context) {
        KZ_UtilPutRegStr(context, L"Layout\\Default", L"Structure", L"KZTV{0 WSX{0 }60 KZPL{0 0}40 }");
    });
    Open();
    EXPECT_EQ(ide.Sheet().AllOfClass(L"KZPropertiesView").size(), 1u);
    ide.Command(cmd::CloseStructure);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    EXPECT_CONTAINS(storedLayout(), L"KZPL");

    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Layout\\Default", L"Structure", L""); });
    Open();
    ide.Command(cmd::CloseStructure);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    EXPECT_EQ(storedLayout().find(L"KZPL"), std::wstring::npos);
    EXPECT_CONTAINS(storedLayout(), L"WSX");
}

TEST_F(StructurePainter, ANamespaceSectionOutlivesASave)
{
    s_workspace->Write(L"s_spaced.srs",
                       L"namespace\r\nkz.samples\r\nend namespace\r\n\r\nglobal type s_spaced from structure\r\n"
                       L"\tlong\t\tid\r\nend type\r\n");
    Open(L"s_spaced");
    // The structure opens with the entry row's name current and no type in it. Once a name is
    // typed the member takes the type above it, long, as the stored line shows.
    Type(L"code\n");
    ide.Command(cmd::SaveStructure);
    // The painter edits the members alone, so the namespace section has to be carried over from
    // the source that was read.
    const std::wstring stored = Stored(L"s_spaced");
    EXPECT_CONTAINS(stored, L"kz.samples");
    EXPECT_CONTAINS(stored, L"\tlong\t\tcode\r\n");
}

TEST_F(StructurePainter, NothingIsSavedWithTwoEqualNamesOrAnUnknownType)
{
    const std::wstring source = L"global type s_b from structure\r\n\tlong\t\tsame\r\nend type\r\n";
    // The source is kept to compare with as a whole, so that a save that is refused after writing
    // a part would be noticed.
    s_workspace->Write(L"s_b.srs", source);
    Open(L"s_b");
    Type(L"same\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_CONTAINS(ide.Frame().AllText(), L"Duplicate variable name.");

    Type(L"other");
    Press(VK_TAB, {VK_SHIFT});
    Type(L"nonsense\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_EQ(Stored(L"s_b"), source);
    EXPECT_CONTAINS(ide.Sheet().Text(), L"s_b *");
}

TEST_F(StructurePainter, AStructureIsSavedBeforeItIsPrintedAndServesScripts)
{
    Open();
    Type(L"label\n");
    ide.Command(cmd::PrintStructure);
    AnswerDialog(L"must be saved prior to printing");
    // The listener for print jobs is set up before the save dialog is answered, because the
    // printing goes on as soon as the structure has its name.
    PrintedPages printed;
    PainterDriver::AnswerSaveDialog(L"s_used");
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    std::string pages;
    for (const std::string& page : PrintedPages::PageTexts(pdf))
        pages += page;
    EXPECT_NE(pages.find("Structure: s_used"), std::string::npos) << pages;
    EXPECT_NE(pages.find("label"), std::string::npos) << pages;

    // A window script that declares a variable of the stored structure, writes its member and
    // shows it as the title can run only if the saved source compiles. The window titled Used is
    // the proof.
    s_workspace->Write(
        L"w_user.srw",
        WindowSource(L"w_user", L"event open;s_used used\nused.label = 'Used'\nTitle = used.label\nend event\n"));
    s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_user)\nend event\n"));
    ide.Command(cmd::Run);
    WaitForWindow(L"Used").Post(WM_CLOSE);
    // The frame is minimised while the application runs, and it comes back once the application's
    // window has closed.
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

TEST_F(StructurePainter, RowsAreCopiedPastedDraggedAndUndone)
{
    Open();
    Type(L"one\ntwo\n");
    const Texts start{L"string one", L"string two", L"string"};
    ClickAt(RowButton(1));
    ide.Command(cmd::Copy);
    // Every field is followed by a tab, an empty comment too, so a row is three fields: string,
    // one and nothing. Several rows follow each other with no line break.
    EXPECT_EQ(Clipboard(nullptr).GetText(RegisterClipboardFormatW(L"STRUCTURECLIP170")), L"string\tone\t\t");
    ide.Command(cmd::Paste);
    // The copied row is row 1, but the paste lands in front of the entry row.
    EXPECT_EQ(Rows(), (Texts{L"string one", L"string two", L"string one", L"string"}));
    ide.Command(cmd::Undo);

    Drag(RowButton(2), RowButton(1));
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string one", L"string"}));
    ClickAt(RowButton(2));
    ide.Command(cmd::InsertRow);
    Type(L"between\n");
    // The inserted row is the entry row, so accepting "between" opens the next entry row right
    // below it, before "one", and not at the end.
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string between", L"string", L"string one"}));
    // Three steps are taken back: the typed member, the inserted row and the drag. The paste was
    // already undone above.
    for (int step = 0; step < 3; ++step)
        ide.Command(cmd::Undo);
    EXPECT_EQ(Rows(), start);
}

// Undoing the change of a cell puts its text back and leaves the current cell and the selected rows as they are.
TEST_F(StructurePainter, UndoingAChangedCellLeavesTheCurrentCellAndTheSelection)
{
    Open();
    Type(L"one\ntwo\nthree\n");
    for (int up = 0; up < 3; ++up)
        Press(VK_UP);
    Type(L"x\n");
    const Texts changed = Rows();
    // How the typed x joins the old name does not matter; the name must differ from the old one
    // for the undo to have something to show.
    ASSERT_NE(changed[0], L"string one");
    ClickAt(RowButton(3));
    const Control grid = Grid();
    const LRESULT current = grid.Send(rvm::GetRow);
    ASSERT_TRUE(grid.Send(rvm::IsSelected, 0, 3));
    ide.Command(cmd::Undo);
    EXPECT_EQ(Rows(), (Texts{L"string one", L"string two", L"string three", L"string"}));
    EXPECT_EQ(grid.Send(rvm::GetRow), current);
    EXPECT_TRUE(grid.Send(rvm::IsSelected, 0, 3));
    ide.Command(cmd::Redo);
    EXPECT_EQ(Rows(), changed);
    EXPECT_EQ(grid.Send(rvm::GetRow), current);
}

// Once the rows are read, as a save reads them.
TEST_F(StructurePainter, PastedMembersHaveTheirTypesSpelledOut)
{
    Open();
    {
        Clipboard clipboard(nullptr);
        clipboard.Empty();
        // Four members of three fields each, all with empty comments. The types are short or in
        // capitals, so int, DEC and char have to become integer, decimal and character, while long
        // stays.
        clipboard.PutText(L"int\tcount\t\tDEC\tprice\t\tchar\tinitial\t\tlong\ttotal\t\t",
                          RegisterClipboardFormatW(L"STRUCTURECLIP170"));
    }
    ide.Command(cmd::Paste);
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_pasted");
    EXPECT_EQ(Rows(), (Texts{L"integer count", L"decimal price", L"character initial", L"long total", L""}));
    EXPECT_CONTAINS(Stored(L"s_pasted"), L"\tinteger\t\tcount\r\n\tdecimal\t\tprice\r\n");
}

TEST_F(StructurePainter, MembersOfAStructureWithoutANameAreFoundFaultWithOnlyWhenItIsSaved)
{
    Open();
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    Type(L"same\nsame\n");
    // Settling first gives a message that should not come the time to appear; without it the check
    // could pass too early.
    ide.Settle();
    EXPECT_NE(status.Text(), L"Duplicate variable name.");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_same");
    EXPECT_BECOMES(status.Text(), L"Duplicate variable name.");
    EXPECT_EQ(Stored(L"s_same"), L"");
}

TEST_F(StructurePainter, ClosingTheNestedStructureViewCommitsItsStructure)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewStructureList);
    painter.Command(cmd::InsertStructure);
    // A nested structure starts in its name field, and Tab leads from there to the type of the
    // first member. The last tab takes the name count into the row, and closing the pane has to
    // commit the structure without leaving the grid first.
    Type(L"str_closed\tint\tcount\t");
    const Control view = painter.Sheet().OfClass(L"CKZWS_StructureView");
    view.Post(WM_COMMAND, cmd::CloseViewPane);
    EXPECT_EVENTUALLY(!IsWindowVisible(view));
    EXPECT_EQ(painter.Pane(L"Structure List").OfClass(kSharedListClass).Items(), Texts{L"str_closed"});
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
    EXPECT_EVENTUALLY(!IsWindow(painter.Sheet()));
}

// Members that are not valid keep the pane open without a question, and are said as an alert while it closes; a
// structure without a name asks for one and may be given up.
TEST_F(StructurePainter, ANestedStructureThatIsNotValidKeepsItsPane)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewStructureList);
    painter.Command(cmd::InsertStructure);
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    // The leading tab leaves the name field empty. The member itself is valid, so the missing name
    // is the reason for the question.
    Type(L"\tlong\tcount\t");
    const Control view = painter.Sheet().OfClass(L"CKZWS_StructureView");
    view.Post(WM_COMMAND, cmd::CloseViewPane);
    AnswerDialog(L"Discard changes and close?", L"&Yes");
    EXPECT_EQ(status.Text(), L"The structure requires a name.");
    EXPECT_EVENTUALLY(!IsWindowVisible(view));

    painter.Pane(L"Structure List").OfClass(kSharedListClass).Click();
    painter.Command(cmd::InsertStructure);
    const Control shown = painter.Sheet().OfClass(L"CKZWS_StructureView");
    // The pair of tabs after the first member steps over its comment. Both members have the same
    // type and name, which a named structure reports while it is edited.
    Type(L"str_twice\tlong\tsame\t\tlong\tsame\t");
    EXPECT_EQ(Rows(), (Texts{L"long same", L"long same", L"long"}));
    EXPECT_BECOMES(status.Text(), L"Duplicate variable name.");
    EXPECT_BECOMES(StatusShade(), RGB(0, 0, 128)) << "highlighted";
    shown.Post(WM_COMMAND, cmd::CloseViewPane);
    ide.Settle();
    // The text of the message stays the same and only the shade changes, from highlight to alert,
    // so the shade is what shows that the close was tried and refused.
    EXPECT_BECOMES(StatusShade(), RGB(128, 0, 0)) << "an alert while the pane closes";
    EXPECT_FALSE(std::ranges::any_of(TopLevelWindows(), [](const Control& window) {
        return window.AllText().find(L"Discard changes and close?") != std::wstring::npos;
    }));
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(status.Text(), L"Duplicate variable name.");
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
    EXPECT_EVENTUALLY(!IsWindow(painter.Sheet()));
}

// A nested structure that does not compile shows the compiler's errors in the output window.
TEST_F(StructurePainter, ANestedStructureThatDoesNotCompileShowsTheCompilersErrors)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewStructureList);
    painter.Command(cmd::InsertStructure);
    // The name of the type is well formed but unknown, so the fault is found by compiling. The
    // structure does not reach the list.
    Type(L"str_bad\tno_such_type\tx\t");
    EXPECT_BECOMES(ide.Frame().Item(dock::Output).OfClass(kSharedTabClass).SelectedItem(), L"Errors");
    EXPECT_EQ(painter.Pane(L"Structure List").OfClass(kSharedListClass).Items(), Texts{});
}

TEST_F(StructurePainter, ANestedStructureSurvivesDeleteAndUndoAndABadName)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewStructureList);
    painter.Command(cmd::InsertStructure);
    Type(L"str_line\tdecimal\tamount\tin cents\t");
    const Texts members{L"decimal amount in cents", L""};
    // Compiled once the grid is left.
    ClickAt(painter.Pane(L"Structure List").OfClass(kSharedListClass).ItemPoint(L"str_line"));
    ide.Settle();
    ClickAt(RowButton(1));
    std::wstring compiled;
    ide.Run([&](tagThis*) {
        // Each call gives the next character of the compiled declaration and 0 at its end. Reading
        // uses it up, so a second run gives nothing until something is compiled again.
        while (const UINT character = PST_UpdateStructureGetChar())
            compiled += static_cast<wchar_t>(character);
    });
    // A nested structure is declared with type rather than global type, and the member's comment
    // is written as a descriptor after two tabs.
    EXPECT_EQ(compiled,
              L"type str_line from structure\r\n\tdecimal\t\tamount\t\tdescriptor \"comment\" = \"in cents\"\r\n"
              L"end type\r\n");
    SaveScreenshot(L"structure-nested");

    painter.Command(cmd::DeleteStructure);
    EXPECT_EQ(Rows(), Texts{L""});
    painter.Command(cmd::Undo);
    EXPECT_EQ(Rows(), members);

    // The field is found by the text str_line, so this works only while the structure still has
    // that name.
    const auto rename = [&](const std::wstring& name) {
        painter.Sheet()
            .OfClass(L"CKZWS_StructureView")
            .Find(L"the name field",
                  [](const Control& field) { return field.ClassName() == WC_EDITW && field.Text() == L"str_line"; })
            .Click();
        Press(VK_END);
        Press(VK_HOME, {VK_SHIFT});
        Type(name + L'\t');
    };
    // This name is refused and the field goes back to str_line. Otherwise the second rename would
    // not find its field.
    rename(L"w_main");
    rename(L"str_row");
    const std::wstring source = SaveAs(L"w_structured");
    EXPECT_CONTAINS(source,
                    L"type str_row from structure\r\n\tdecimal\t\tamount\t\tdescriptor \"comment\" = \"in cents\"\r\n");
    EXPECT_EQ(source.find(L"str_line"), source.npos);
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_structured");
    reopened.Command(cmd::ViewStructureList);
    reopened.Pane(L"Structure List").OfClass(kSharedListClass).Select(L"str_row");
    reopened.Command(cmd::Cut);
    reopened.Command(cmd::Paste);
    EXPECT_EQ(Rows(), members);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// Structures are found whatever the letter case: a name retyped in capitals, and a member edited after it, leave the
// structure as it was.
TEST_F(StructurePainter, AStructureWhoseNameIsRetypedInOtherCaseIsKept)
{
    s_workspace->Write(L"w_cased.srw",
                       WindowSource(L"w_cased", L"type str_One from structure\r\n\tlong\t\tid\r\nend type\r\n"));
    const PainterDriver painter = OpenWindow(L"w_cased");
    painter.Command(cmd::ViewStructureList);
    const Control list = painter.Pane(L"Structure List").OfClass(kSharedListClass);
    DoubleClickAt(list.ItemPoint(L"str_one"));
    EXPECT_BECOMES(Rows(), (Texts{L"long id", L""}));
    painter.Sheet()
        .OfClass(L"CKZWS_StructureView")
        .Find(L"the name field",
              [](const Control& field) { return field.ClassName() == WC_EDITW && field.Text() == L"str_one"; })
        .Click();
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    // The name is typed again in other letter case, the next two tabs step over the type of row 1,
    // and key replaces the member's name.
    Type(L"Str_One\t\tkey\t");
    ide.Settle();
    // Whether the question came is noted before it is answered, so that a failure is reported and
    // the dialog does not block the rest.
    const bool asked = std::ranges::any_of(TopLevelWindows(), [](const Control& window) {
        return window.AllText().find(L"Replace existing") != std::wstring::npos;
    });
    if (asked)
        AnswerDialog(L"Replace existing", L"Yes");
    EXPECT_FALSE(asked);
    EXPECT_BECOMES(list.Items().size(), 1u);
    const std::wstring source = SaveAs(L"w_cased_kept");
    // The letter case of the name in the source is left open, so the text compared begins after
    // it.
    EXPECT_CONTAINS(source, L" from structure\r\n\tlong\t\tkey\r\nend type\r\n");
}

TEST_F(StructurePainter, EveryMemberOfALargeNestedStructureSurvivesCutAndPaste)
{
    // More members than the hundred slots for names, types and comments in the clipboard record
    // that ACopiedStructureIsARecordOfItsTextsThatOnlyThisProcessPastes reads. Members 101 to 130
    // have no slot there and still have to arrive.
    constexpr int kMembers = 130;
    std::wstring block = L"type str_many from structure\r\n";
    for (int member = 1; member <= kMembers; ++member)
        block += Format(L"\tlong\t\tpart_%d\r\n", member);
    s_workspace->Write(L"w_many.srw", WindowSource(L"w_many", block + L"end type\r\n"));
    const PainterDriver painter = OpenWindow(L"w_many");
    painter.Command(cmd::ViewStructureList);
    painter.Pane(L"Structure List").OfClass(kSharedListClass).Select(L"str_many");
    painter.Command(cmd::Cut);
    EXPECT_BECOMES(painter.Pane(L"Structure List").OfClass(kSharedListClass).Items().size(), 0u);
    painter.Command(cmd::Paste);
    const Texts rows = Rows();
    ASSERT_EQ(rows.size(), kMembers + 1u);
    // The count has been checked, so the last member in its place is enough: index 129 holds
    // part_130, and the entry row follows it.
    EXPECT_EQ(rows[kMembers - 1], Format(L"long part_%d", kMembers));
}

TEST_F(StructurePainter, AListedStructureIsDuplicatedUntitledAndNotPastedOverItself)
{
    s_workspace->Write(L"w_twin.srw",
                       WindowSource(L"w_twin", L"type str_one from structure\r\n\tlong\t\tid\r\nend type\r\n"));
    const PainterDriver painter = OpenWindow(L"w_twin");
    painter.Command(cmd::ViewStructureList);
    const Control list = painter.Pane(L"Structure List").OfClass(kSharedListClass);
    list.Select(L"str_one");
    painter.Command(cmd::Copy);
    painter.Command(cmd::Paste);
    EXPECT_EQ(list.Items(), std::vector<std::wstring>{L"str_one"});

    list.Select(L"str_one");
    painter.Command(cmd::Duplicate);
    // The copy has the members but no name yet, so it is not in the list until a name is typed,
    // and the original stays as it is.
    EXPECT_EQ(Rows(), (Texts{L"long id", L""}));
    EXPECT_BECOMES(
        painter.Sheet()
            .Find(L"the untitled structure", [](const Control& pane) { return pane.Text() == L"(Untitled)"; })
            .Text(),
        L"(Untitled)");
    Type(L"str_two\t");
    EXPECT_BECOMES(list.Items(), (std::vector<std::wstring>{L"str_one", L"str_two"}));
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// Hears what the views of a painter tell each other.
class HeardEvents : public ComObject<IKZ_Subscriber> {
public:
    // The answer is left untouched, so listening does not change what Publish gives back.
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        codes.push_back(code);
        if (code == event::ScriptDeleted)
            deleted = static_cast<const ScriptSelection*>(data)->object;
        // The data is taken as a command list only once the code says that it is one, as the
        // condition stops at the first part that fails. The first id sets the structure list's
        // commands apart from those of other views, and each later report replaces the one before.
        if (const auto* list = static_cast<const KZWS_CommandStateList*>(data);
            code == event::CommandStatesChanged && list->count && list->ids[0] == cmd::OpenListedScript)
            states.assign(list->states, list->states + list->count), ids.assign(list->ids, list->ids + list->count);
        return S_OK;
    }

    // Those of the codes, in the order heard.
    std::vector<EventCode> Of(std::initializer_list<EventCode> wanted) const
    {
        std::vector<EventCode> heard;
        std::ranges::copy_if(codes, std::back_inserter(heard),
                             [&](EventCode code) { return std::ranges::count(wanted, code) > 0; });
        return heard;
    }

    // Everything heard since Hear, in order and never cleared, so a test that looks for an exact
    // sequence calls Hear just before the action.
    std::vector<EventCode> codes;
    ClassHandle deleted = kNoClass;
    std::vector<UINT> ids;
    std::vector<uint32_t> states;
};

// Adds helpers for a painter with a structure list. Publish needs the service that Hear finds, so
// a test calls Hear first even when it does not look at what was heard.
class StructureList : public StructurePainter {
protected:
    void TearDown() override
    {
        // Tests that never called Hear have no service to leave. The others unsubscribe before the
        // base class tears down, and before the listener itself is released.
        if (m_heard)
            ide.Run([&](tagThis*) { m_events->Unsubscribe(m_heard.Get()); });
        StructurePainter::TearDown();
    }

    // A window that declares the structures, with its structure list shown.
    PainterDriver WithStructures(const std::wstring& window, const std::wstring& declarations)
    {
        s_workspace->Write(window + L".srw", WindowSource(window, declarations));
        PainterDriver painter = OpenWindow(window);
        painter.Command(cmd::ViewStructureList);
        return painter;
    }

    Control List(const PainterDriver& painter) const
    {
        return painter.Pane(L"Structure List").OfClass(kSharedListClass);
    }

    // Meant to be called once in a test: a second call would replace the listener, and TearDown
    // unsubscribes the one it finds last.
    HeardEvents& Hear(const PainterDriver& painter)
    {
        m_heard = MakeCom<HeardEvents>();
        ide.Run([&](tagThis*) {
            m_events = FindService<ISelectionService>(SurfaceOf(painter).GetServices());
            m_events->Subscribe(m_heard.Get());
        });
        return *m_heard.Get();
    }

    LONG Publish(EventCode code, void* data) const
    {
        LONG answer = 0;
        ide.Run([&](tagThis*) { answer = kz::Publish(*m_events.Get(), nullptr, code, data); });
        return answer;
    }

    static std::wstring Structure(const std::wstring& name, const std::wstring& members)
    {
        return L"type " + name + L" from structure\r\n" + members + L"end type\r\n";
    }

private:
    ComPtr<HeardEvents> m_heard;
    ComPtr<ISelectionService> m_events;
};

TEST_F(StructureList, ItListsEachStructureWithItsPictureInAColumnAsWideAsTheLongestName)
{
    const PainterDriver painter = WithStructures(L"w_listed", Structure(L"str_a", L"\tlong\t\tid\r\n")
                                                                  + Structure(L"str_longer_name", L"\tlong\t\tid\r\n"));
    const Control list = List(painter);
    EXPECT_EQ(list.Items(), (Texts{L"str_a", L"str_longer_name"}));
    // The scroll bar bits depend on how many rows there are and how wide the pane is, so they are
    // left out of the comparison.
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL), 0x5600401D);
    // The column is the longest name's width and 24 pixels more, so a name 90 pixels wide gives
    // 114.
    EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH), list.Send(LVM_GETSTRINGWIDTHW, 0, AsParam(L"str_longer_name")) + 24);
    ide.Run([&](tagThis*) {
        const auto images = reinterpret_cast<HIMAGELIST>(list.Send(LVM_GETIMAGELIST, LVSIL_SMALL));
        EXPECT_EQ(ImageList_GetImageCount(images), 1);
        IMAGEINFO picture{};
        ASSERT_TRUE(ImageList_GetImageInfo(images, 0, &picture));
        EXPECT_NE(picture.hbmMask, nullptr) << "drawn with its background left out";
    });

    // Its commands, Paste too, are there for a selected row only.
    HeardEvents& heard = Hear(painter);
    const std::vector<UINT> commands{cmd::OpenListedScript, cmd::Duplicate, cmd::Cut, cmd::Copy, cmd::Paste,
                                     cmd::DeleteStructure};
    ClickAt(list.ItemPoint(L"str_a"));
    // Asking for the command states makes the list publish its own, which the listener keeps; the
    // six commands change together with the selection.
    Publish(event::CollectCommandStates, nullptr);
    EXPECT_EQ(heard.ids, commands);
    EXPECT_EQ(heard.states, std::vector<uint32_t>(6, KZWS_CommandStateList::Enabled));
    ClickAt(list.ToScreen({200, 120}));
    Publish(event::CollectCommandStates, nullptr);
    EXPECT_EQ(heard.ids, commands);
    EXPECT_EQ(heard.states, std::vector<uint32_t>(6, KZWS_CommandStateList::Disabled));

    // A request for the list lists the group of its class again.
    ClassHandle other = kNoClass;
    // Each row keeps its class as a packed handle in lParam. The second row's handle is taken for
    // the request, and the first row's class is then deleted behind the list's back.
    ide.Run([&](tagThis*) {
        LVITEMW row{.mask = LVIF_PARAM, .iItem = 1};
        ListView_GetItem(list, &row);
        other = ClassHandle::Unpack(static_cast<std::uint32_t>(row.lParam));
        LVITEMW first{.mask = LVIF_PARAM, .iItem = 0};
        ListView_GetItem(list, &first);
        vm_ClassDelete(KZ_GetKzThis()->session, ClassHandle::Unpack(static_cast<std::uint32_t>(first.lParam)));
    });
    ScriptSelection request{.object = other, .viewCode = view_code::StructureList};
    EXPECT_EQ(Publish(event::OpenScript, &request), 1);
    EXPECT_EQ(list.Items(), Texts{L"str_longer_name"});
}

TEST_F(StructureList, ADeletedStructureIsAnnouncedOnceAndComesBackWithUndo)
{
    const PainterDriver painter = WithStructures(L"w_deleting", Structure(L"str_a", L"\tlong\t\tid\r\n")
                                                                    + Structure(L"str_b", L"\tlong\t\tid\r\n"));
    const Control list = List(painter);
    const auto classOf = [&](const std::wstring& name) {
        ClassHandle structure = kNoClass;
        ide.Run([&](tagThis*) {
            LVFINDINFOW find{.flags = LVFI_STRING, .psz = name.c_str()};
            LVITEMW row{.mask = LVIF_PARAM, .iItem = ListView_FindItem(list, -1, &find)};
            ListView_GetItem(list, &row);
            structure = ClassHandle::Unpack(static_cast<std::uint32_t>(row.lParam));
        });
        return structure;
    };
    // The handle is taken while the row still exists, to be compared with the one announced by the
    // deletion.
    const ClassHandle first = classOf(L"str_a");
    HeardEvents& heard = Hear(painter);
    list.Select(L"str_a");
    painter.Command(cmd::DeleteStructure);
    EXPECT_BECOMES(list.Items(), Texts{L"str_b"});
    // Filtering for four codes and finding two shows that the deletion is announced once, before
    // the modification, and that the list is not told to refresh itself or that members changed.
    EXPECT_EQ(heard.Of({event::RefreshList, event::MembersChanged, event::ScriptDeleted, event::Modified}),
              (std::vector{event::ScriptDeleted, event::Modified}));
    EXPECT_EQ(heard.deleted, first);

    painter.Command(cmd::Undo);
    EXPECT_BECOMES(list.Items(), (Texts{L"str_a", L"str_b"}));
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(list.Items(), Texts{L"str_b"});

    // A structure that went behind the list's back leaves it at the next delete.
    const ClassHandle second = classOf(L"str_b");
    ide.Run([&](tagThis*) { vm_ClassDelete(KZ_GetKzThis()->session, second); });
    list.Select(L"str_b");
    painter.Command(cmd::DeleteStructure);
    EXPECT_BECOMES(list.Items(), Texts{});
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
}

TEST_F(StructureList, ACopiedStructureIsARecordOfItsTextsThatOnlyThisProcessPastes)
{
    const PainterDriver painter = WithStructures(
        L"w_record",
        Structure(L"str_rec", L"\tlong\t\tid\r\n\tstring\t\tlabel\t\tdescriptor \"comment\" = \"shown\"\r\n"));
    const Control list = List(painter);
    list.Select(L"str_rec");
    painter.Command(cmd::Copy);
    const UINT format = RegisterClipboardFormatW(L"STRUCTURELISTCLIP170");
    EXPECT_EVENTUALLY(IsClipboardFormatAvailable(format));
    std::string block;
    ide.Run([&](tagThis*) { block = Clipboard(nullptr).Get(format).value_or(""); });
    ASSERT_GE(block.size(), 2 * 200 + 1312u);
    // A name, a count, a hundred names, types and comments, and the process, each in a word of a pointer's width.
    const auto word = [&](size_t index) {
        // The bytes are copied out because a string's buffer need not be aligned for a word of
        // that size.
        uintptr_t value = 0;
        std::memcpy(&value, block.data() + index * sizeof(void*), sizeof(void*));
        return value;
    };
    // The words are addresses of texts and not the texts themselves. They mean something in the
    // process that made the record and nowhere else, which is why the record names its process.
    const auto text = [&](size_t index) { return std::wstring(reinterpret_cast<const wchar_t*>(word(index))); };
    EXPECT_EQ(text(0), L"str_rec");
    EXPECT_EQ(static_cast<uint32_t>(word(1)), 2u);
    // Names start at word 2, types at 102 and comments at 202, so the second member is found at
    // 103 and 203. A member without a comment has an empty text there.
    EXPECT_EQ((Texts{text(2), text(3), text(102), text(103), text(202), text(203)}),
              (Texts{L"id", L"label", L"long", L"string", L"", L"shown"}));
    EXPECT_EQ(static_cast<uint32_t>(word(302)), GetCurrentProcessId());

    // As though another process had put it there.
    const uint32_t other = GetCurrentProcessId() + 1;
    std::memcpy(block.data() + 302 * sizeof(void*), &other, sizeof(other));
    ide.Run([&](tagThis*) {
        Clipboard clipboard(nullptr);
        clipboard.Empty();
        clipboard.Put(format, block);
    });
    painter.Command(cmd::Paste);
    AnswerDialog(L"You can paste objects only into the same process");
    EXPECT_EQ(list.Items(), Texts{L"str_rec"});

    // The same record asks the structure view to make a structure.
    Hear(painter);
    painter.Command(cmd::InsertStructure);
    // The record holds the addresses of these strings, so they have to live until the event has
    // been answered.
    const std::wstring made = L"str_made", member = L"made", type = L"long";
    // The 303 words start as zero, so the slots that are not filled in are null, the comment's
    // among them. The slots used are the same as in the record read above.
    std::vector<uintptr_t> record(303);
    record[0] = reinterpret_cast<uintptr_t>(made.c_str());
    record[1] = 1;
    record[2] = reinterpret_cast<uintptr_t>(member.c_str());
    record[102] = reinterpret_cast<uintptr_t>(type.c_str());
    record[302] = GetCurrentProcessId();
    EXPECT_EQ(Publish(event::CreateStructure, record.data()), 1);
    EXPECT_BECOMES(list.Items(), (Texts{L"str_made", L"str_rec"}));
    EXPECT_EQ(Rows(), (Texts{L"long made", L""}));
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
}

// The frame hears that a structure view has been opened.
std::vector<UINT> g_frameCommands;

// Notes the command ids sent to the frame and passes every message on, so the frame behaves as
// before while it is listened to.
LRESULT CALLBACK HearFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_COMMAND)
        g_frameCommands.push_back(LOWORD(wParam));
    return DefSubclassProc(window, message, wParam, lParam);
}

// A structure dragged from the list onto the grid is shown.
TEST_F(StructureList, AStructureDroppedOnTheGridIsShown)
{
    const PainterDriver painter = WithStructures(L"w_dropped", Structure(L"str_a", L"\tlong\t\tfirst\r\n")
                                                                   + Structure(L"str_b", L"\tlong\t\tsecond\r\n"));
    const Control list = List(painter);
    DoubleClickAt(list.ItemPoint(L"str_a"));
    EXPECT_BECOMES(Rows(), (Texts{L"long first", L""}));
    // The point lies inside the grid, below its first row's top, and what matters is the drop on
    // the grid: the shown structure is replaced, not extended.
    Drag(list.ItemPoint(L"str_b"), Grid().ToScreen({200, 30}));
    EXPECT_BECOMES(Rows(), (Texts{L"long second", L""}));

    // Asked whether it shows one already, it answers for the one it shows.
    Hear(painter);
    const auto request = [&](const wchar_t* name) {
        ScriptSelection wanted{.viewCode = view_code::Structure};
        ide.Run([&](tagThis*) {
            LVFINDINFOW find{.flags = LVFI_STRING, .psz = name};
            LVITEMW row{.mask = LVIF_PARAM, .iItem = ListView_FindItem(list, -1, &find)};
            ListView_GetItem(list, &row);
            wanted.object = ClassHandle::Unpack(static_cast<std::uint32_t>(row.lParam));
        });
        return Publish(event::ScriptWanted, &wanted);
    };
    EXPECT_EQ(request(L"str_a"), 0);
    EXPECT_EQ(request(L"str_b"), 1);
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Structure already opened in another structure view.");
}

// The function painter tells the list its class when asked.
TEST_F(StructureList, AFunctionsStructuresAreListed)
{
    Launch(cmd::FunctionPainter, EntryAction::New, L"");
    const PainterDriver painter(ide, L"- Function");
    painter.Command(cmd::ViewStructureList);
    const Control list = List(painter);
    EXPECT_EQ(list.Items(), Texts{});
    painter.Command(cmd::InsertStructure);
    Type(L"str_f\tlong\tid\t");
    EXPECT_BECOMES(list.Items(), Texts{L"str_f"});
}

TEST_F(StructureList, AnEditedStructureIsCompiledOnceItsGridIsLeft)
{
    const PainterDriver painter = WithStructures(L"w_later", Structure(L"str_l", L"\tlong\t\tid\r\n"));
    const Control list = List(painter);
    DoubleClickAt(list.ItemPoint(L"str_l"));
    EXPECT_BECOMES(Rows(), (Texts{L"long id", L""}));
    const auto compiled = [&] {
        std::wstring declaration;
        ide.Settle();
        ide.Run([&](tagThis*) {
            // The loop empties the declaration, so each call gives only what was compiled since
            // the last one. The first call below throws away what opening the structure left.
            while (const UINT character = PST_UpdateStructureGetChar())
                declaration += static_cast<wchar_t>(character);
        });
        return declaration;
    };
    compiled();
    ide.Run([&](tagThis*) {
        SetFocus(Grid());
        rve_SetCurrentCell(Grid(), 1, 3);
    });
    Type(L"kept\t");
    EXPECT_EQ(Rows(), (Texts{L"long id kept", L""}));
    EXPECT_EQ(compiled(), L"") << "nothing compiled while the grid has the keyboard";
    // Sent straight to the view, the save command compiles while the grid still has the keyboard.
    painter.Sheet().OfClass(L"CKZWS_StructureView").Send(WM_COMMAND, cmd::SaveStructure);
    EXPECT_CONTAINS(compiled(), L"\tlong\t\tid\t\tdescriptor \"comment\" = \"kept\"\r\n");

    ide.Run([&](tagThis*) {
        SetFocus(Grid());
        rve_SetCurrentCell(Grid(), 1, 3);
    });
    Type(L"later\t");
    EXPECT_EQ(compiled(), L"");
    ClickAt(list.ItemPoint(L"str_l"));
    EXPECT_CONTAINS(compiled(), L"descriptor \"comment\" = \"later\"");

    // Pending edits that the painter has applied, before a save or a close, are compiled too.
    Hear(painter);
    ide.Run([&](tagThis*) {
        SetFocus(Grid());
        rve_SetCurrentCell(Grid(), 1, 3);
    });
    // No tab follows, so the text is still in the cell editor. Committing the pending edits has to
    // take it into the row before it compiles.
    Type(L"applied");
    EXPECT_EQ(compiled(), L"");
    Publish(event::CommitPendingEdits, nullptr);
    EXPECT_CONTAINS(compiled(), L"descriptor \"comment\" = \"applied\"");
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
}

TEST_F(StructureList, TheNameFieldKeepsWhatIsTypedAndTabLeadsToTheFirstCell)
{
    g_frameCommands.clear();
    // The subclass is set before the view is made, as the command comes with its making, and is
    // removed with the same procedure and id once the command has been counted.
    ide.Run([](tagThis* context) { SetWindowSubclass(context->hwndFrame, HearFrame, 1, 0); });
    const PainterDriver painter = WithStructures(L"w_named", L"");
    painter.Command(cmd::InsertStructure);
    const Control view = painter.Sheet().OfClass(L"CKZWS_StructureView");
    EXPECT_EVENTUALLY(std::ranges::count(g_frameCommands, 40034u) == 1);
    ide.Run([](tagThis* context) { RemoveWindowSubclass(context->hwndFrame, HearFrame, 1); });

    EXPECT_EQ(HICON(GetClassLongPtrW(view, GCLP_HICON)), LoadIconW(nullptr, IDI_APPLICATION));
    // The grid's cell editor is an edit control too; asking for the view itself as the parent
    // picks the name field.
    const Control name = view.Find(L"the name field", [&](const Control& child) {
        return child.ClassName() == WC_EDITW && GetParent(child) == HWND(view);
    });
    // The border and the scrolling must be there and the lower-case style must not, so that mixed
    // case stays as typed.
    EXPECT_EQ(GetWindowLongW(name, GWL_STYLE) & (WS_BORDER | ES_AUTOHSCROLL | ES_LOWERCASE),
              LONG{WS_BORDER | ES_AUTOHSCROLL});
    EXPECT_BECOMES(FocusedControl(), name);
    Type(L"Str_Mixed");
    Press(VK_RETURN);
    EXPECT_EQ(name.Text(), L"Str_Mixed");
    EXPECT_EQ(FocusedControl(), name);
    Press(VK_TAB);
    EXPECT_BECOMES(std::pair(Grid().Send(rvm::GetRow), Grid().Send(rvm::GetColumn)), std::pair(LRESULT{1}, LRESULT{1}));
    name.Click();
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusedControl(), name) << "Shift+Tab stays";
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
}

TEST_F(StructureList, PasteTakesWhatWasCutOrCopiedLastAndThePainterMayAskWhatThatWas)
{
    const PainterDriver painter =
        WithStructures(L"w_pasting", Structure(L"str_p", L"\tlong\t\tone\r\n\tlong\t\ttwo\r\n"));
    Hear(painter);
    List(painter).Select(L"str_p");
    painter.Command(cmd::OpenListedScript);
    EXPECT_BECOMES(Rows(), (Texts{L"long one", L"long two", L""}));
    const UINT rows = RegisterClipboardFormatW(L"STRUCTURECLIP170");
    // Changes the clipboard without the painter's commands, so the painter still goes by its own
    // last copy and not by which formats are there.
    const auto offer = [&](std::initializer_list<std::pair<UINT, const wchar_t*>> formats) {
        ide.Run([&](tagThis*) {
            Clipboard clipboard(nullptr);
            clipboard.Empty();
            for (const auto& [format, text] : formats)
                clipboard.PutText(text, format);
        });
    };
    // Each call starts with a fresh record that the structure view fills in. Below, the last
    // action reads 0 at first, 13 after rows are copied, 15 after they are pasted, and 8 and 9 for
    // copied and pasted text.
    const auto asked = [&] {
        SelectionQueryRecord query;
        Publish(event::SelectionQuery, &query);
        return std::pair(query.selected, query.lastAction);
    };

    // Rows after rows, though there is text too; they go before the row of the current cell.
    ClickAt(RowButton(1));
    EXPECT_EQ(asked(), std::pair(1, 0));
    painter.Command(cmd::Copy);
    EXPECT_BECOMES(asked(), std::pair(0, 13));
    EXPECT_EQ(GetClipboardOwner(), PainterWindowOf(painter.Sheet())) << "the clipboard is the painter's";
    offer({{rows, L"long\tthree\t\t"}, {CF_UNICODETEXT, L"typed"}});
    ClickAt(RavelinCellPoint(Grid(), 2, 2));
    // The last copy was of rows, so the row is pasted and the text beside it left alone. The
    // current cell is in row 2, and three goes before it.
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(Rows(), (Texts{L"long one", L"long three", L"long two", L""}));
    EXPECT_EQ(asked(), std::pair(0, 15));

    // Text after text, though there are rows.
    ClickAt(RavelinCellPoint(Grid(), 1, 2));
    painter.Command(cmd::Copy);
    EXPECT_BECOMES(asked().second, 8);
    offer({{rows, L"long\tfour\t\t"}});
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(asked().second, 9);
    // The clipboard offers a row, but the last copy was text. The paste counts as one of text, and
    // there are still three members and the entry row.
    EXPECT_EQ(Rows().size(), 4u);
    painter.Sheet().Post(WM_CLOSE);
    AnswerDialog(L"Save changes to", L"No");
}

} // namespace
} // namespace kz::test
