/*
 * Builds windows and user objects in a painter by clicks and commands, then checks pages, pasting
 * and nested objects by the source that a save writes, by the live controls on the surface, or by
 * both. Most scenes start from NewWindowWithTab, whose object names the later checks count on
 * from: tab_1, tabpage_1, tabpage_2 and cb_1. Copies take the next free number, so the order of
 * pastes decides the names expected. Clicks matter for what they select, because a paste or a
 * property change goes to the current selection. Points are in pixels of the surface, while the
 * source stores units.
 */
#include "kz/devservices/view.h"
#include "kz/painters/surface.h"
#include "kz/runtime/window_host.h"
#include "kz/shared/list_controls.h"
#include "painters/surface/surface_resources.h"
#include "support/clipboard.h"
#include "support/path.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

class SurfaceClipboard : public SurfaceTest {
protected:
    static constexpr POINT kFirstTab{40, 26};
    static constexpr POINT kOnPage{60, 100};

    // tab_1 with two pages, and a button on the second.
    PainterDriver NewWindowWithTab()
    {
        const PainterDriver painter = NewWindow();
        painter.Place(cmd::ToolTab, {16, 16});
        // The point is on the tab's strip, beside the page labels, so the tab itself is the target
        // and not a page. The new page comes to the front, which is why the button placed next
        // lands on tabpage_2 and not on tabpage_1.
        ChooseFromContextMenu(painter, {200, 24}, cmd::InsertTabPage);
        painter.Place(cmd::ToolCommandButton, kOnPage);
        return painter;
    }

    // u_box, 400 by 300 pixels, with a button at 16, 16.
    PainterDriver OpenBoxWithButton()
    {
        // The source gives units, four to the pixel here: 1600 / 4 = 400 wide and 1200 / 4 = 300
        // high. Points such as {200, 200} and {300, 250} are therefore on the object but clear of
        // the button.
        s_workspace->Write(L"u_box.sru", L"forward\nglobal type u_box from userobject\nend type\nend forward\n"
                                         L"global type u_box from userobject\ninteger width = 1600\n"
                                         L"integer height = 1200\nend type\nglobal u_box u_box\n");
        Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_box");
        const PainterDriver box(ide, L"u_box");
        box.Place(cmd::ToolCommandButton, {16, 16});
        return box;
    }

    // Arms the user object tool with the named one and clicks the surface at the point.
    static void PlaceUserObject(const PainterDriver& painter, const wchar_t* name, POINT point)
    {
        // The name has to be chosen before the click, since the tool only knows what to place once
        // the dialog has closed. Callers that expect a refusal answer its dialog after this
        // returns.
        painter.Command(cmd::ToolUserObject);
        const Control choose = WaitForDialog(L"Select User Object");
        choose.OfClass(WC_EDITW).SetText(name);
        choose.Push(L"OK");
        painter.ClickSurface(point);
    }

    static void ChooseFromContextMenu(const PainterDriver& painter, POINT point, UINT command)
    {
        // The right click sets the target and the point that the command will use. The menu is
        // only shown for the screenshot: Escape closes it and the command is then sent directly,
        // so what the right click selected has to outlast the menu.
        RightClickAt(painter.Surface().ToScreen(point));
        SaveScreenshot(Format(L"surface-menu-%d", command));
        Press(VK_ESCAPE);
        painter.Command(command);
    }
};

// A drop-down list on a selected page is framed in black, as a selected drop-down is; the frame goes with the
// page's selection.
TEST_F(SurfaceClipboard, ADropDownOnASelectedPageIsFramed)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolTab, {16, 16});
    ChooseFromContextMenu(painter, {200, 24}, cmd::InsertTabPage);
    painter.Place(cmd::ToolDropDownListBox, kOnPage);
    const Control list = painter.Surface().OfClass(WC_COMBOBOXW);
    const auto corner = [&] {
        COLORREF color = CLR_INVALID;
        ide.Run([&](tagThis*) {
            // The pixel is read from the screen at the window's top left corner, not from the
            // list's own DC, so it shows what a user sees there, including a frame drawn by
            // something else than the list.
            const RECT shown = ScreenRect(list);
            const HDC dc = GetDC(nullptr);
            color = GetPixel(dc, shown.left, shown.top);
            ReleaseDC(nullptr, dc);
        });
        return color;
    };
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    // The list has just been placed and is still selected itself, so this is the frame of a
    // selected control. The frame that belongs to the page's selection is the one checked further
    // down.
    EXPECT_BECOMES(corner(), kBlack);
    painter.ClickSurface({500, 360});
    EXPECT_EVENTUALLY(corner() != kBlack);
    // This hits the page beside the list. Waiting for the name tabpage_2 makes sure that the page
    // is what is selected, so the black corner that follows cannot come from the list's own
    // selection.
    painter.ClickSurface({30, 56});
    EXPECT_BECOMES(painter.Property(L"Name"), L"tabpage_2");
    EXPECT_BECOMES(corner(), kBlack);
    painter.ClickSurface({500, 360});
    EXPECT_EVENTUALLY(corner() != kBlack);
}

TEST_F(SurfaceClipboard, APastedControlHasANewNameAndTheValuesAndScript)
{
    const PainterDriver painter = OpenScripted(L"w_pasting");
    painter.ClickSurface(kButton);
    painter.Command(cmd::Copy);
    painter.Command(cmd::Paste);

    const std::wstring source = Save(L"w_pasting");
    EXPECT_CONTAINS(Declaration(source, L"cb_2"), L"Text = \"Push\"");
    // The first and the last match differ only when the script text occurs at least twice, once
    // for cb_1 and once for its copy. With one match, or with none, both searches give the same
    // position.
    EXPECT_NE(source.find(L"Visible = false"), source.rfind(L"Visible = false"));
}

TEST_F(SurfaceClipboard, ACutControlCanBePastedInAnotherPainter)
{
    const PainterDriver from = OpenScripted(L"w_giver");
    from.ClickSurface(kButton);
    from.Command(cmd::Cut);
    Save(L"w_giver");

    NewWindow().Command(cmd::Paste);
    const std::wstring source = SaveAs(L"w_taker");
    // The name stays cb_1 because the new window has no control of that name, whereas a paste into
    // the window it came from has to make it cb_2.
    EXPECT_CONTAINS(Declaration(source, L"cb_1"), L"Text = \"Push\"");
    EXPECT_CONTAINS(source, L"Visible = false");
}

// The dialog that renames a pasted object keeps asking while the name is the old one, taken or no name, and then
// gives the one chosen.
TEST_F(SurfaceClipboard, TheNameConflictDialogGivesOnlyAFreeName)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    PasteNameRecord record{SurfaceOf(painter).GetSurface()};
    CopyText(record.name, L"cb_2");
    CopyText(record.oldName, L"cb_2");
    // The dialog procedure is called straight from the loaded module, so the dialog can be shown
    // with a record made here instead of through a paste.
    auto* procedure =
        FindExport<decltype(KZWS_ClipNameDlgProc)>(GetModuleHandleW(L"kzudo170.dll"), "KZWS_ClipNameDlgProc");
    ASSERT_NE(procedure, nullptr);
    INT_PTR result = 0;
    // DialogBoxParamW returns only when the dialog ends, so the call is begun and not waited for;
    // otherwise nothing could type into the dialog. The lambda refers to result, record and
    // procedure, which must stay alive until it has finished.
    ide.Begin([&](tagThis*) {
        result = DialogBoxParamW(GetModuleHandleW(L"kzudo170.dll"), MAKEINTRESOURCEW(paste_name::Dialog), ide.Frame(),
                                 procedure, AsParam(&record));
    });
    const Control dialog = WaitForDialog(L"Unique Control");
    const Control name = dialog.Item(paste_name::Name);
    EXPECT_EQ(name.Text(), L"cb_2");
    // One case for each kind of refusal: cb_2 is the old name, CB_3 matches the existing cb_3 when
    // case is ignored, and 2cb begins with a digit. The dialog stays open after each, so the next
    // name goes into the same box.
    for (const auto& [typed, refusal] : {std::pair(L"cb_2", L"'cb_2' is an invalid object name."),
                                         {L"CB_3", L"'CB_3' is a duplicate object name."},
                                         {L"2cb", L"'2cb' is an invalid object name."}}) {
        SCOPED_TRACE(typed);
        name.SetText(typed);
        dialog.Command(IDOK);
        EXPECT_NE(AnswerDialog(refusal).find(refusal), std::wstring::npos);
    }
    name.SetText(L"cb_9");
    dialog.Command(IDOK);
    WaitFor(L"the dialog to end", [&] { return !IsWindow(dialog); });
    // The window is gone a moment before DialogBoxParamW returns and result is assigned. Settling
    // first keeps the check from reading the initial 0.
    ide.Settle();
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(record.name, L"cb_9");
}

TEST_F(SurfaceClipboard, ControlsFromAnotherProcessAreRefused)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    painter.Command(cmd::Copy);
    ide.Run([&](tagThis*) {
        Clipboard clipboard(ide.Frame());
        const UINT format = EnumClipboardFormats(0);
        // The data keeps its format and its length and only the contents change, so the refusal
        // can come from nothing but what the bytes say about the process.
        const std::string foreign(clipboard.Get(format)->size(), '\x11');
        clipboard.Empty();
        clipboard.Put(format, foreign);
    });
    painter.Command(cmd::Paste);
    AnswerDialog(L"You can paste controls only into the same process");
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 1u);
}

// Even when the format of the controls comes back afterwards.
TEST_F(SurfaceClipboard, CopyingAnythingElseLeavesNoControlsToPaste)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    painter.Command(cmd::Copy);
    ide.Run([&](tagThis*) {
        const DWORD process = GetCurrentProcessId();
        // This temporary is destroyed at the end of the statement, before the next Clipboard is
        // made, so emptying and refilling are two separate uses of the clipboard.
        Clipboard(ide.Frame()).Empty();
        Clipboard clipboard(ide.Frame());
        clipboard.PutText(L"some text");
        // The format is back and carries this process's own id, so the paste cannot be turned down
        // as coming from another process. It must still add nothing, because the controls copied
        // earlier were given up when the clipboard was emptied.
        clipboard.Put(RegisterClipboardFormatW(L"CONTROLSCLIP170"), {reinterpret_cast<const char*>(&process), 4});
    });
    painter.Command(cmd::Paste);
    ide.Settle();
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 1u);
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

TEST_F(SurfaceClipboard, AControlOnAPageStaysThere)
{
    const PainterDriver painter = NewWindowWithTab();
    SaveScreenshot(L"surface-tab");
    const std::wstring source = SaveAs(L"w_pages");
    EXPECT_CONTAINS(source, L"type tabpage_2 from userobject within tab_1");
    EXPECT_CONTAINS(source, L"type cb_1 from commandbutton within tabpage_2");
    painter.Close();

    OpenWindow(L"w_pages");
    // The reopened window is saved under another name, so that name is turned back before
    // comparing. Everything else has to match to the character, which covers the nesting of tab,
    // pages and button.
    EXPECT_EQ(ReplaceAll(SaveAs(L"w_pages_again"), L"w_pages_again", L"w_pages"), source);
}

TEST_F(SurfaceClipboard, PagesKeepTheOrderTheyAreDraggedIntoAndABarInATextShiftsNothing)
{
    const PainterDriver painter = NewWindowWithTab();
    // This point is on the page and selects tabpage_2, so the label goes to the page; the click at
    // y 24 below is on the strip and selects the tab, which owns the rearranging property.
    painter.ClickSurface({200, 70});
    painter.SetProperty(L"TabText", L"Two|halves");
    painter.ClickSurface({200, 24});
    EXPECT_BECOMES(painter.Property(L"Name"), L"tab_1");
    painter.GoToProperty(L"Drag to Rearrange");
    Press(VK_RETURN, {VK_CONTROL});
    const Control table = WaitForDialog(L"Drag to Rearrange");
    const Control rows = table.OfClass(WC_LISTVIEWW);
    EXPECT_EQ(rows.Items(1), (std::vector<std::wstring>{L"tabpage_1", L"tabpage_2"}));
    // The table shows the bar as a broken bar, U+00A6. The tab must get the plain bar back after
    // OK, which the checks of its items below confirm.
    EXPECT_EQ(rows.Items(2).at(1), L"Two\u00A6halves");
    // No row is chosen first, so the table's initial row, tabpage_1, moves. With two rows the
    // order becomes tabpage_2, tabpage_1, and the label moves from item 1 to item 0.
    table.Push(L"Move &Down");
    SaveScreenshot(L"surface-page-order");
    table.Push(L"OK");

    const Control tab = painter.Surface().OfClass(L"KZTab170");
    EXPECT_BECOMES(tab.Items().at(0), L"Two|halves");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(tab.Items().at(1), L"Two|halves");
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(tab.Items().at(0), L"Two|halves");
    const std::wstring source = SaveAs(L"w_reordered");
    EXPECT_LT(source.find(L"type tabpage_2 from"), source.find(L"type tabpage_1 from"));
    // The order has to reach the Control array as well as the order of the declarations, since
    // reopening must bring the pages back in the same sequence.
    EXPECT_CONTAINS(source, L"this.Control[]={this.tabpage_2,&\r\nthis.tabpage_1}");
    EXPECT_CONTAINS(Declaration(source, L"cb_1"), L"within tabpage_2");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_reordered");
    EXPECT_BECOMES(reopened.Surface().OfClass(L"KZTab170").Items().at(0), L"Two|halves");
    EXPECT_EQ(SaveAs(L"w_reordered"), source);
}

// A declared page declares, creates and destroys the controls on it, and lists them on continuation lines; a page
// without controls has no scripts.
TEST_F(SurfaceClipboard, APageCreatesTheControlsOnItAndAnEmptyPageHasNoScripts)
{
    const PainterDriver painter = NewWindowWithTab();
    painter.Place(cmd::ToolStaticText, {kOnPage.x, kOnPage.y + 60});
    EXPECT_BECOMES(painter.Property(L"Name"), L"st_1");
    const std::wstring source = SaveAs(L"w_paged");
    // The text was placed after the button and is therefore in front of it. Controls are listed
    // from front to back, so st_1 comes before cb_1 in the create script, the array and the
    // destroy script alike.
    EXPECT_CONTAINS(source, L"on tabpage_2.create\r\nthis.st_1=create st_1\r\nthis.cb_1=create cb_1\r\n"
                            L"this.Control[]={this.st_1,&\r\nthis.cb_1}\r\nend on");
    EXPECT_CONTAINS(source, L"on tabpage_2.destroy\r\ndestroy(this.st_1)\r\ndestroy(this.cb_1)\r\nend on");
    EXPECT_CONTAINS(Declaration(source, L"tabpage_2"), L"st_1 st_1\r\ncb_1 cb_1\r\n");
    EXPECT_EQ(source.find(L"on tabpage_1.create"), std::wstring::npos);
    EXPECT_EQ(source.find(L"on tabpage_1.destroy"), std::wstring::npos);
}

// A tab opens on its SelectedTab page, or on the first when it has no such page.
TEST_F(SurfaceClipboard, ATabOpensOnItsSelectedPageOrOnTheFirst)
{
    // SelectedTab counts from one and the tab control from zero, so 2 gives item 1. There is no
    // seventh page, so 7 falls back to item 0. The property itself keeps the 7.
    for (const auto& [selected, shown] : {std::pair(L"2", 1), std::pair(L"7", 0)}) {
        const PainterDriver painter = NewWindowWithTab();
        painter.ClickSurface({200, 24});
        EXPECT_BECOMES(painter.Property(L"Name"), L"tab_1");
        painter.SetProperty(L"SelectedTab", selected);
        EXPECT_BECOMES(painter.Property(L"SelectedTab"), selected);
        const std::wstring name = std::wstring(L"w_selected_") + selected;
        SaveAs(name);
        painter.Close();

        const PainterDriver reopened = OpenWindow(name);
        const Control tab = reopened.Surface().OfClass(L"KZTab170");
        EXPECT_BECOMES(tab.Send(TCM_GETCURSEL), shown) << selected;
        // Only the page of the chosen item shows.
        TCITEMW item{.mask = TCIF_PARAM};
        ASSERT_TRUE(TabCtrl_GetItem(tab, shown, &item));
        EXPECT_EQ(IsWindowVisible(reinterpret_cast<HWND>(item.lParam)), TRUE) << selected;
        // With two pages, 1 - shown is the other one: 0 when 1 is shown and 1 when 0 is. Each
        // item's lParam holds the window of its page.
        ASSERT_TRUE(TabCtrl_GetItem(tab, 1 - shown, &item));
        EXPECT_EQ(IsWindowVisible(reinterpret_cast<HWND>(item.lParam)), FALSE) << selected;
        reopened.Close();
    }
}

TEST_F(SurfaceClipboard, APageTravelsWithItsControlsAndSoDoesATab)
{
    const PainterDriver painter = NewWindowWithTab();
    ChooseFromContextMenu(painter, {200, 70}, cmd::CopyTabPage);
    // Selecting the tab first makes the paste add the page to it: tabpage_3, with cb_2 as the copy
    // of the button.
    painter.ClickSurface({200, 24});
    painter.Command(cmd::Paste);
    painter.ClickSurface({220, 24});
    painter.Command(cmd::Copy);
    // A click on the window beside the tab makes the window the target. The copied tab then
    // becomes tab_2, its three pages tabpage_4 to tabpage_6, and the buttons cb_3 and cb_4, the
    // last on tabpage_6.
    painter.ClickSurface({400, 300});
    painter.Command(cmd::Paste);

    const std::wstring source = SaveAs(L"w_more_pages");
    EXPECT_CONTAINS(source, L"type cb_2 from commandbutton within tabpage_3");
    EXPECT_CONTAINS(source, L"type tabpage_6 from userobject within tab_2");
    EXPECT_CONTAINS(source, L"type cb_4 from commandbutton within tabpage_6");
}

// Neither itself, nor one that holds it somewhere inside.
// Duplicate copies a tab with its pages and their controls; a control selected together with its tab is copied with
// the tab, not a second time.
TEST_F(SurfaceClipboard, DuplicateCopiesAControlSelectedWithItsTabOnce)
{
    const PainterDriver painter = NewWindowWithTab();
    painter.Command(cmd::ViewControlList);
    const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
    const auto buttons = [&] {
        return std::ranges::count_if(list.Items(), [](const std::wstring& row) { return row.starts_with(L"cb_"); });
    };
    EXPECT_BECOMES(buttons(), 1);
    ClickAt(list.ItemPoint(L"tab_1"));
    painter.Command(cmd::Duplicate);
    EXPECT_BECOMES(buttons(), 2);
    // One undo takes back the tab, its pages and the button together, so the count returns to 1
    // and the second round starts from the same state.
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(buttons(), 1);
    ClickAt(list.ItemPoint(L"tab_1"));
    ClickAt(list.ItemPoint(L"cb_1"), {VK_CONTROL});
    painter.Command(cmd::Duplicate);
    // The button would also be copied on its own if the selection were taken item by item, and the
    // count would be 3 instead of 2.
    EXPECT_BECOMES(buttons(), 2);
    // The prefix ends in an underscore, so rows such as tabpage_1 are not counted as tabs.
    EXPECT_EQ(std::ranges::count_if(list.Items(), [](const std::wstring& row) { return row.starts_with(L"tab_"); }), 2);
    // The next painter is to find the properties in front again.
    painter.Command(cmd::DefaultLayout);
}

TEST_F(SurfaceClipboard, ACustomUserObjectBecomesAPageAndAStandardOneIsRefused)
{
    s_workspace->Write(L"u_sheet.sru", L"forward\nglobal type u_sheet from userobject\nend type\nend forward\n"
                                       L"global type u_sheet from userobject\ninteger width = 400\n"
                                       L"integer height = 300\nend type\nglobal u_sheet u_sheet\n");
    // Its base decides the case: u_sheet comes from userobject and can hold controls as a page
    // does, while u_knob comes from commandbutton and is a single control.
    s_workspace->Write(L"u_knob.sru", L"forward\nglobal type u_knob from commandbutton\nend type\nend forward\n"
                                      L"global type u_knob from commandbutton\nend type\nglobal u_knob u_knob\n");
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolTab, {16, 16});
    const auto insert = [&](const wchar_t* name) {
        ChooseFromContextMenu(painter, {200, 24}, cmd::InsertUserObjectPage);
        const Control choose = WaitForDialog(L"Select User Object");
        choose.OfClass(WC_EDITW).SetText(name);
        choose.Push(L"OK");
    };
    insert(L"u_knob");
    AnswerDialog(L"'u_knob' is not a Custom User Object and cannot be inserted into a Tab control.");
    // The same tab is used after the refusal, which shows that the refused object left it fit to
    // take another page. The source must then name u_sheet and nowhere u_knob.
    insert(L"u_sheet");

    const std::wstring source = SaveAs(L"w_sheets");
    EXPECT_CONTAINS(source, L"from u_sheet within tab_1");
    EXPECT_EQ(source.find(L"u_knob"), source.npos);
}

TEST_F(SurfaceClipboard, AUserObjectIsNotPlacedInsideItself)
{
    s_workspace->Write(L"u_panel.sru", L"forward\nglobal type u_panel from userobject\nend type\nend forward\n"
                                       L"global type u_panel from userobject\ninteger width = 400\n"
                                       L"integer height = 300\nend type\nglobal u_panel u_panel\n");
    // u_frame has a u_panel inside it, so placing u_frame on u_panel would close a circle with one
    // step between. Comparing only the placed object's own name with the edited one would miss
    // this.
    s_workspace->Write(L"u_frame.sru", L"forward\nglobal type u_frame from userobject\nend type\n"
                                       L"type uo_inner from u_panel within u_frame\nend type\nend forward\n"
                                       L"global type u_frame from userobject\nuo_inner uo_inner\nend type\n"
                                       L"global u_frame u_frame\non u_frame.create\n"
                                       L"this.uo_inner=create uo_inner\nthis.Control[]={this.uo_inner}\nend on\n"
                                       L"on u_frame.destroy\ndestroy(this.uo_inner)\nend on\n"
                                       L"type uo_inner from u_panel within u_frame\nend type\n");
    Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_panel");
    const PainterDriver painter(ide, L"u_panel");
    for (const wchar_t* placed : {L"u_panel", L"u_frame"}) {
        PlaceUserObject(painter, placed, {40, 40});
        AnswerDialog(L"User Objects cannot be recursively defined.");
    }
    EXPECT_TRUE(painter.Surface().AllOfClass(kUserObjectWindowClass).empty());
    // The refusal must come before anything is changed: there is no window on the surface and also
    // no undo step left behind.
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

// A new control's tab value follows the numbered object before it in reading order, whatever holds that object.
TEST_F(SurfaceClipboard, AControlOnAPageIsNumberedAfterTheTabAboveIt)
{
    const PainterDriver painter = NewWindowWithTab();
    // The button is still selected from being placed, so this is its value. It follows that of
    // tab_1, although the two have different parents; numbering each page by itself would start
    // again lower.
    EXPECT_EQ(painter.Property(L"TabOrder"), L"20");
}

TEST_F(SurfaceClipboard, AUserObjectPlacedOnAnOpenWindowCannotBeOpenedForEditing)
{
    s_workspace->Write(L"u_panel.sru", L"forward\nglobal type u_panel from userobject\nend type\nend forward\n"
                                       L"global type u_panel from userobject\ninteger width = 400\n"
                                       L"integer height = 300\nend type\nglobal u_panel u_panel\n");
    const PainterDriver painter = NewWindow();
    PlaceUserObject(painter, L"u_panel", {40, 40});
    EXPECT_EQ(painter.Surface().AllOfClass(kUserObjectWindowClass).size(), 1u);
    // The window with the placed object has not been saved, so the library cannot tell that
    // u_panel is in use. The refusal has to come from what the open painter holds.
    Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_panel");
    AnswerDialog(L"UserObject u_panel, one of its ancestors or descendants, or a control inherited from it, is already "
                 L"open in another User Object or Window Painter and cannot be modified.");
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
}

TEST_F(SurfaceClipboard, AUserObjectCreatesItsControlsAndADescendantExtendsItsAncestor)
{
    const PainterDriver box = OpenBoxWithButton();
    box.Place(cmd::ToolStaticText, {16, 80});
    box.Command(cmd::SaveObject);
    ide.Settle();
    const std::wstring source = s_workspace->Read(L"u_box.sru");
    // The one in front comes first.
    EXPECT_CONTAINS(source, L"on u_box.create\r\nthis.st_1=create st_1\r\nthis.cb_1=create cb_1\r\n"
                            L"this.Control[]={this.st_1,&\r\nthis.cb_1}\r\nend on");
    EXPECT_CONTAINS(source, L"on u_box.destroy\r\ndestroy(this.st_1)\r\ndestroy(this.cb_1)\r\nend on");
    box.Close();

    s_workspace->Write(L"u_boxed.sru", L"forward\nglobal type u_boxed from u_box\nend type\nend forward\n"
                                       L"global type u_boxed from u_box\nend type\nglobal u_boxed u_boxed\n");
    Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_boxed");
    const PainterDriver boxed(ide, L"u_boxed");
    // The point is clear of both inherited controls and selects the object itself, so the tag is
    // set on u_boxed and not on a control.
    boxed.ClickSurface({200, 200});
    boxed.SetProperty(L"Tag", L"moved");
    boxed.Command(cmd::SaveObject);
    ide.Settle();
    // The descendant adds no controls, so its create script calls the ancestor's and goes straight
    // to the end, with no create line and no Control array of its own.
    EXPECT_CONTAINS(s_workspace->Read(L"u_boxed.sru"),
                    L"on u_boxed.create\r\nint iCurrent\r\ncall super::create\r\nend on");
}

TEST_F(SurfaceClipboard, AGridLayoutOfAUserObjectWithControlsIsConfirmedFirst)
{
    const PainterDriver box = OpenBoxWithButton();
    const POINT placed = PlaceOf(box, 0);
    // Only the button is on the object, so this point selects the object, which is what has the
    // GridRows property.
    box.ClickSurface({300, 250});
    box.SetProperty(L"GridRows", L"2");
    AnswerDialog(L"GridSplitter will rearrange them.", L"Cancel");
    // Cancelling has to put the property back to 0, leave the button where it was and add no undo
    // step, so the last step is still the placing of the button.
    EXPECT_BECOMES(box.Property(L"GridRows"), L"0");
    EXPECT_POINT(PlaceOf(box, 0), placed.x, placed.y);
    EXPECT_EQ(UndoText(), L"&Undo Control Add");

    box.SetProperty(L"GridRows", L"2");
    AnswerDialog(L"GridSplitter will rearrange them.");
    EXPECT_BECOMES(box.Property(L"GridRows"), L"2");
    // A click on the empty cell hits nothing, and the selection stays as it was.
    const LONG height = Height(ScreenRect(box.Surface()));
    box.ClickSurface({40, 40});
    EXPECT_BECOMES(box.Property(L"Name"), L"cb_1");
    // With two rows the button is in the upper one and this point, 20 pixels above the bottom
    // edge, is in the lower. The height is measured instead of assumed, because the surface may
    // not have the size given in the source.
    box.ClickSurface({40, height - 20});
    ide.Settle();
    EXPECT_EQ(box.Property(L"Name"), L"cb_1");
    box.Command(cmd::Undo);
    EXPECT_BECOMES(box.Property(L"GridRows"), L"0");
}

// Only what was copied moves to the point: what lies inside it keeps its place there, in each paste.
TEST_F(SurfaceClipboard, PastingAtAPointMovesOnlyTheCopiedControls)
{
    const PainterDriver painter = NewWindowWithTab();
    painter.ClickSurface({200, 24});
    painter.Command(cmd::Copy);
    ChooseFromContextMenu(painter, {400, 100}, cmd::PasteAtPoint);
    // The second paste uses the same clipboard contents as the first, so a position changed for
    // the first must not be carried into this one. The names run on: tab_2 has tabpage_3 and
    // tabpage_4 with cb_2, and tab_3 has tabpage_5 and tabpage_6 with cb_3.
    ChooseFromContextMenu(painter, {400, 400}, cmd::PasteAtPoint);

    const std::wstring source = SaveAs(L"w_pasted_at");
    const auto line = [&](const wchar_t* control, const wchar_t* start) {
        // Gives the rest of the line from the first match in the control's declaration up to the
        // carriage return. A value that is not stored comes back as (none), so a missing X differs
        // from any expected position.
        const std::wstring block = Declaration(source, control);
        const size_t at = block.find(start);
        return at == block.npos ? L"(none)" : block.substr(at, block.find(L'\r', at) - at);
    };
    EXPECT_EQ(line(L"tab_2", L"integer X"), Format(L"integer X = %d", vm_PixelsToUnits(400, UnitConversion::XToUnits)));
    EXPECT_EQ(line(L"tab_3", L"integer Y"), Format(L"integer Y = %d", vm_PixelsToUnits(400, UnitConversion::YToUnits)));
    for (const wchar_t* copy : {L"cb_2", L"cb_3"}) {
        EXPECT_EQ(line(copy, L"integer X"), line(L"cb_1", L"integer X")) << copy;
        EXPECT_EQ(line(copy, L"integer Y"), line(L"cb_1", L"integer Y")) << copy;
    }
    EXPECT_CONTAINS(line(L"cb_2", L"type"), L"within tabpage_4");
    EXPECT_CONTAINS(line(L"cb_3", L"type"), L"within tabpage_6");
    EXPECT_CONTAINS(line(L"tabpage_6", L"type"), L"within tab_3");
}

// A label longer than the page's text box takes, as a stored window may hold, is whole wherever its page moves.
TEST_F(SurfaceClipboard, ALongPageLabelIsWholeAfterThePageMoves)
{
    const PainterDriver created = NewWindowWithTab();
    std::wstring source = SaveAs(L"w_long_label");
    // 300 characters with a different letter in each half, so a label cut short or put together
    // from the wrong part cannot pass for the whole.
    const std::wstring label = std::wstring(150, L'a') + std::wstring(150, L'z');
    // The page is also declared in the forward block, without its values. Searching from the end
    // of that block finds the full declaration, the one with the text to replace.
    const size_t page = source.find(L"type tabpage_2 from", source.find(L"end forward"));
    const size_t text = source.find(L"string Text = \"", page);
    ASSERT_NE(text, source.npos);
    source.replace(text, source.find(L'\r', text) - text, L"string Text = \"" + label + L"\"");
    created.Close();
    s_workspace->Write(L"w_long.srw", ReplaceAll(source, L"w_long_label", L"w_long"));

    const PainterDriver painter = OpenWindow(L"w_long");
    painter.ClickSurface({200, 24});
    painter.GoToProperty(L"Drag to Rearrange");
    Press(VK_RETURN, {VK_CONTROL});
    const Control table = WaitForDialog(L"Drag to Rearrange");
    table.Push(L"Move &Down");
    table.Push(L"OK");

    const Control tab = painter.Surface().OfClass(L"KZTab170");
    EXPECT_BECOMES(tab.Items().at(0), label);
    EXPECT_CONTAINS(Declaration(SaveAs(L"w_long"), L"tabpage_2"), L"string Text = \"" + label + L"\"");
}

// The border that a user object's own painter gives it frames it on the windows where it is placed.
TEST_F(SurfaceClipboard, AUserObjectWithABoxBorderIsFramedWherePlaced)
{
    s_workspace->Write(L"u_framed.sru", L"forward\nglobal type u_framed from userobject\nend type\nend forward\n"
                                        L"global type u_framed from userobject\ninteger width = 400\n"
                                        L"integer height = 300\nend type\nglobal u_framed u_framed\n");
    Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_framed");
    const PainterDriver own(ide, L"u_framed");
    own.GoToProperty(L"Border");
    // GoToProperty has put the focus on the property, so the space turns it on. The style is not
    // set by hand: it has to become Box! by itself.
    Type(L" ");
    EXPECT_BECOMES(own.Property(L"Border"), L"true");
    EXPECT_EQ(own.Property(L"BorderStyle"), L"Box!");
    // The window painter takes the object from the library, so the border must be stored before
    // the object is placed.
    own.Command(cmd::SaveObject);
    ide.Settle();
    SaveScreenshot(L"surface-framed-user-object-painter");
    own.Close();

    const PainterDriver painter = NewWindow();
    PlaceUserObject(painter, L"u_framed", {40, 40});
    const auto placed = painter.Surface().AllOfClass(kUserObjectWindowClass);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(painter.Property(L"BorderStyle"), L"Box!");
    // This takes the selection off the object, so the screenshot and the style show the border it
    // has by itself and not the marks of being selected.
    painter.ClickSurface({400, 400});
    SaveScreenshot(L"surface-framed-user-object");
    EXPECT_TRUE(GetWindowLongW(placed.front(), GWL_STYLE) & WS_BORDER);
}

} // namespace
} // namespace kz::test
