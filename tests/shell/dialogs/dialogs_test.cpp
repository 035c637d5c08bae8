// The New and Open dialogs, and adding an application that has no target file.

#include "shell/dialogs/resource_ids.h"
#include "support/file.h"
#include "support/window.h"
#include "tests/harness/screenshot.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

using Dialogs = WorkspaceFixture;

// Starts without a workspace and picks items that need one. Each must bring up its objection and
// leave OK disabled; the rest checks how the dialog opens, where its size box sits and what is
// said of a tool that is absent.
TEST_F(Dialogs, NewSaysWhyAToolCannotBeUsed)
{
    // The tab, the item on it and the text that must appear.
    const std::array<const wchar_t*, 3> kCases[] = {
        {L"KZ Object", L"Window", L"The selected item requires a workspace and target."},
        {L"Target", L"Application", L"A workspace is required."},
    };
    ide.Start();
    for (const auto& [tab, tool, objection] : kCases) {
        const Control dialog = ChooseTool(ide, tab, tool);
        // The objection is waited for, and OK is looked at only after it.
        EXPECT_EVENTUALLY(Contains(dialog.AllText(), objection));
        EXPECT_FALSE(dialog.Item(IDOK).IsEnabled());
        dialog.Push(L"Cancel");
    }
    // Without a workspace it opens on the first tab, whichever was used last; Ctrl+Shift+Tab goes round to the last.
    ide.Command(cmd::New);
    const Control dialog = WaitForDialog(L"Target:");
    const Control tabs = dialog.OfClass(WC_TABCONTROLW);
    // The loop ended on the Target tab, so this shows that the tab used last was not taken.
    EXPECT_EQ(tabs.SelectedItem(), L"Workspace");
    // A size box, aligned to the lower right corner.
    const Control grip = dialog.OfClass(L"ScrollBar");
    // SBS_SIZEGRIP is in the mask but not in the expected value: it must be absent.
    EXPECT_EQ(GetWindowLongW(grip, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN),
              SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN);
    POINT corner{ScreenRect(grip).right, ScreenRect(grip).bottom};
    // In client coordinates the corner can be compared with the right and bottom of the client
    // area, whose origin is 0, 0.
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(std::pair(corner.x, corner.y), std::pair(ClientRect(dialog).right, ClientRect(dialog).bottom));
    // The click puts the focus inside the dialog, so that the keys reach it.
    dialog.OfClass(WC_LISTVIEWW).Click();
    Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_BECOMES(tabs.SelectedItem(), L"Tool");
    dialog.OfClass(WC_LISTVIEWW).Select(L"Migration Assistant");
    dialog.Push(L"OK");
    // The user chose the tool by its name; the wizard's own name means nothing to them.
    EXPECT_FALSE(Contains(AnswerDialog(L"is not installed"), L"k80_migasst"));
}

// Each item either opens something or says why it cannot.
TEST_F(Dialogs, EveryNewItemOpensOrSaysThatItIsNotThere)
{
    ide.Start(sample.Arguments());
    const std::pair<const wchar_t*, const wchar_t*> kItems[] = {{L"Database", L"Database Painter"},
                                                                {L"Database", L"Query"},
                                                                {L"Database", L"Data Pipeline"},
                                                                {L"Project", L"Application"},
                                                                {L"KZ Object", L"Form"}};
    for (const auto& [tab, item] : kItems) {
        // Counted anew for each item, as a sheet more than this is one of the two accepted
        // outcomes.
        const size_t sheets = ide.Sheets().size();
        const Control dialog = ChooseTool(ide, tab, item);
        ASSERT_EQ(dialog.OfClass(WC_LISTVIEWW).SelectedItem(), item);
        dialog.Push(L"OK");
        std::wstring said;
        // Waits for either outcome: another dialog with some text, or a new sheet. The New dialog
        // itself is passed over, as it may still be closing, and so is a disabled dialog, which
        // has another one in front of it.
        const bool answered = Eventually([&] {
            for (const Control& window : TopLevelWindows()) {
                if (window.IsDialog() && window.IsEnabled() && window != dialog)
                    said = window.AllText();
            }
            return !said.empty() || ide.Sheets().size() > sheets;
        });
        EXPECT_TRUE(answered) << ToAnsi(item);
        // A painter that neither variant has is not sent to the other one.
        if (std::wstring_view(item) == L"Database Painter" || std::wstring_view(item) == L"Data Pipeline") {
            EXPECT_TRUE(Contains(said, std::wstring(item) + L" is not installed.")) << ToAnsi(said);
        }
        // Leaves things as they were before the next item. The close is posted, so the test does
        // not wait inside the dialog's own handling of it.
        for (const Control& window : TopLevelWindows()) {
            if (window.IsDialog())
                window.Post(WM_CLOSE);
        }
        ide.Settle();
        // An item may have opened a sheet; sheets are closed until the count from before the item
        // is reached, and the IDE settles before each new count.
        while (ide.Sheets().size() > sheets) {
            ide.Command(cmd::CloseSheet);
            ide.Settle();
        }
    }
}

// The IDE lists the form, which only the reporting variant paints; the message leads there, and every step of it holds.
TEST_F(Dialogs, TheFormItemSaysWhereFormsArePainted)
{
    // The first half reads the message in the IDE. The second starts the reporting variant and
    // follows the instructions word by word, so a change to the message or to that menu must be
    // made in both places.
    ide.Start(sample.Arguments());
    ChooseTool(ide, L"KZ Object", L"Form").Push(L"OK");
    const std::wstring said = AnswerDialog(L"reporting variant");
    EXPECT_TRUE(Contains(said,
                         L"start kz170.exe -reporting, choose New... on its File menu and pick Form on the Object "
                         L"page."))
        << ToAnsi(said);
    // The second start needs the first process gone, so a failure here ends the test.
    ASSERT_EQ(ide.Exit(), 0u);

    // The reporting variant is started on the library itself rather than on the workspace, so the
    // library is built first.
    sample.Build();
    ide.Start(L"-reporting /appname sample /library " + sample.LibraryPath());
    // Brings the keyboard to the frame; then Alt+F opens the File menu and N picks New.
    ide.Frame().Click();
    Press('F', {VK_MENU});
    Press('N');
    const Control dialog = WaitForDialog(L"New");
    dialog.OfClass(WC_TABCONTROLW).Select(L"Object");
    // Exactly one: a form offered twice would fail as well.
    EXPECT_EVENTUALLY(std::ranges::count(dialog.OfClass(WC_LISTVIEWW).Items(), L"Form") == 1);
    dialog.Push(L"Cancel");
}

TEST_F(Dialogs, TheLibraryPainterSaysItIsAbsentAndShowsTheTree)
{
    ide.Start(sample.Arguments());
    // The handle is kept, so the test asks for the same window to come back, not for a new tree.
    const HWND tree = Tree();
    // Hidden first; otherwise the tree would be visible at the end whatever the Library Painter
    // command did.
    ide.Command(cmd::SystemTree);
    EXPECT_EVENTUALLY(!IsWindowVisible(tree));
    ide.Command(cmd::LibraryPainter);
    AnswerDialog(L"The Library Painter is not installed.");
    EXPECT_EVENTUALLY(IsWindowVisible(tree));
}

// Goes from nothing to a finished build by way of the dialogs alone: a workspace, then a target
// with its application, then a full build.
TEST_F(Dialogs, AFirstStartLeadsToAnApplicationThatBuilds)
{
    ide.Start();
    ChooseTool(ide, L"Workspace", L"Workspace").Push(L"OK");
    ChooseFile(L"New Workspace", Path(L"ws.kzw"));
    EXPECT_BECOMES(ide.Frame().Text(), L"ws - Tamsley Korvane");
    ChooseTool(ide, L"Target", L"Application").Push(L"OK");
    WaitForDialog(L"Application Name");
    // The newline stands for Enter, which accepts the dialog; OK is not pushed.
    Type(L"hello\n");
    Tree().Expand(L"hello.kzl");
    // One name was typed, and it serves three times: for the target, for its library and for the
    // application object inside that library.
    EXPECT_BECOMES(Tree().Items(), (Texts{Title(L"ws"), Title(L"hello"), L"hello.kzl", L"hello"}));

    ide.Command(cmd::FullBuildWorkspace);
    // Looks for the closing line anywhere in the output, so other lines of the build may change
    // freely.
    EXPECT_EVENTUALLY(Contains(Join(OutputList(ide).Items(), L"\n"), L"Done Building target hello"));
}

TEST_F(Dialogs, NewOpensAsItWasLeft)
{
    ide.Start(sample.Arguments());
    const Control first = ChooseTool(ide, L"KZ Object", L"Menu");
    // With SWP_NOMOVE the zeros are ignored; just the size changes.
    SetWindowPos(first, nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER);
    // Tab, item and size must be remembered even though the dialog is cancelled.
    first.Push(L"Cancel");

    ide.Command(cmd::New);
    const Control again = WaitForDialog(L"Target:");
    EXPECT_EQ(again.OfClass(WC_TABCONTROLW).SelectedItem(), L"KZ Object");
    EXPECT_EQ(again.OfClass(WC_LISTVIEWW).SelectedItem(), L"Menu");
    RECT rect{};
    GetWindowRect(again, &rect);
    EXPECT_EQ(std::pair(rect.right - rect.left, rect.bottom - rect.top), std::pair(700L, 520L));
    again.Push(L"Cancel");
}

// The dialog has no smallest size of its own; while either side of its inside is 100 pixels or less, its controls stay
// where they were.
TEST_F(Dialogs, NewShrinksFreelyAndLaysOutOnlyAboveAHundredPixels)
{
    ide.Start(sample.Arguments());
    ide.Command(cmd::New);
    const Control dialog = WaitForDialog(L"Target:");
    const RECT initial = ScreenRect(dialog);
    const auto size = [&] {
        const RECT now = ScreenRect(dialog);
        return std::pair(now.right - now.left, now.bottom - now.top);
    };
    // Measured from the top of the dialog, so the value does not depend on where the window stands
    // on the screen.
    const auto okTop = [&] { return ScreenRect(dialog.Item(IDOK)).top - ScreenRect(dialog).top; };

    SetWindowPos(dialog, nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::pair(300L, 250L));
    // At 250 pixels the controls are laid out anew, so OK lies within the smaller window. This is
    // the place it must keep in the next step.
    const long laidOut = okTop();
    EXPECT_LT(laidOut, 250);
    // Of 110 pixels the title bar and the borders take more than 10, which leaves the inside below
    // the limit. The window takes the size, but OK stays where the height of 250 put it.
    SetWindowPos(dialog, nullptr, 0, 0, 300, 110, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::pair(300L, 110L));
    EXPECT_EQ(okTop(), laidOut);

    // The dialog is reopened in the size it was closed with, so the first size is put back before
    // it closes.
    SetWindowPos(dialog, nullptr, 0, 0, initial.right - initial.left, initial.bottom - initial.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    dialog.Push(L"Cancel");
}

TEST_F(Dialogs, NewMakesALibraryAndAWindowInTheTarget)
{
    // First adds a library to the target, then saves a new window under names that are refused,
    // one that is taken and one that is free. The Save dialog stays open through all the refusals,
    // which is why the same control is used throughout.
    ide.Start(sample.Arguments());
    ChooseTool(ide, L"Library", L"Library").Push(L"OK");
    WaitForDialog(L"New Library");
    Type(L"second\n");
    EXPECT_BECOMES(Tree().Items().back(), L"second.kzl");
    // The new library goes to the end of the list, so objects are still looked for in the old one
    // first.
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzt")).Text(L"LibList"), L"sample.kzl;second.kzl");

    ChooseTool(ide, L"KZ Object", L"Window").Push(L"OK");
    ide.Sheet();
    ide.Command(cmd::Save);
    const Control save = WaitForDialog(L"Save Window");
    // A space is not allowed in a name, and "sample" already belongs to the application: a name is
    // taken whatever the kind of object.
    const std::pair<const wchar_t*, const wchar_t*> kRefused[] = {{L"a b", L"invalid object name"},
                                                                  {L"sample", L"another kind of object"}};
    for (const auto& [name, complaint] : kRefused) {
        save.OfClass(L"Edit").SetText(name);
        save.Push(L"OK");
        AnswerDialog(complaint);
    }
    // Read before the attempt to replace it, to prove at the end that answering No left the window
    // alone.
    const std::wstring before = sample.Read(L"w_main.srw");
    // Differs from w_main in case alone and must still count as the same object.
    save.OfClass(L"Edit").SetText(L"W_Main");
    save.Push(L"OK");
    AnswerDialog(L"Do you want to replace it?", L"No");
    save.OfClass(L"Edit").SetText(L"w_new");
    save.Push(L"OK");
    EXPECT_EVENTUALLY(std::ranges::count(Tree().Items(), L"w_new"));
    EXPECT_EQ(sample.Read(L"w_main.srw"), before);
}

TEST_F(Dialogs, OpenTakesSeveralNamesAndRefusesUnknownOnes)
{
    // Its name sorts before "sample", which shows below that all objects are listed by kind first
    // and by name within a kind.
    sample.Write(L"a_last.srw", WindowSource(L"a_last"));
    ide.Start(sample.Arguments());
    ide.Command(cmd::Open);
    const Control dialog = WaitForDialog(L"Objects of Type");
    dialog.Item(IDC_OPEN_TYPES).Select(L"All Objects");
    EXPECT_BECOMES(dialog.Item(IDC_OPEN_OBJECTS).Items(), Texts{L"sample", L"a_last", L"w_main", L"w_other"});
    dialog.Item(IDC_OPEN_TYPES).Select(L"Windows");
    EXPECT_BECOMES(dialog.Item(IDC_OPEN_OBJECTS).Items(), Texts{L"a_last", L"w_main", L"w_other"});
    // The buttons that show pictures, two for the views and two for the files, have tips that say what they are.
    HWND tips = nullptr;
    // Goes through the top-level tip windows, each search starting after the last one found, until
    // one belongs to this dialog. When there are no more, tips is null and the assertion below
    // fails.
    while ((tips = FindWindowExW(nullptr, tips, TOOLTIPS_CLASSW, nullptr)) && GetWindow(tips, GW_OWNER) != dialog) {}
    ASSERT_TRUE(tips);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 4);

    // Spaces separate the names. One unknown name is enough to disable OK, although w_main exists.
    dialog.Item(IDC_OPEN_NAME).SetText(L"w_main w_none");
    EXPECT_FALSE(dialog.Item(IDOK).IsEnabled());
    // A name may stand in quotes; both objects must open.
    dialog.Item(IDC_OPEN_NAME).SetText(L"w_main \"w_other\"");
    dialog.Push(L"OK");
    EXPECT_BECOMES(ide.Sheets().size(), 2u);
    // The kind in force when the dialog was accepted is stored.
    EXPECT_EQ(ProductKey().Open(L"Settings\\Open").Text(L"KZFilter"), L"Windows");
}

// The first kind of the list until the user has chosen one; then the one chosen last.
TEST_F(Dialogs, OpenStartsOnTheFirstKindAndThenOnTheLastChosen)
{
    ide.Start(sample.Arguments());
    ide.Command(cmd::Open);
    const Control first = WaitForDialog(L"Objects of Type");
    // Nothing has been chosen yet in this test, so the first kind is expected.
    EXPECT_EQ(first.Item(IDC_OPEN_TYPES).SelectedItem(), L"Applications");
    EXPECT_BECOMES(first.Item(IDC_OPEN_OBJECTS).Items(), Texts{L"sample"});
    first.Item(IDC_OPEN_TYPES).Select(L"Windows");
    EXPECT_BECOMES(first.Item(IDC_OPEN_OBJECTS).Items(), (Texts{L"w_main", L"w_other"}));
    // Choosing a kind is remembered even when the dialog is then cancelled.
    first.Push(L"Cancel");

    ide.Command(cmd::Open);
    const Control again = WaitForDialog(L"Objects of Type");
    EXPECT_EQ(again.Item(IDC_OPEN_TYPES).SelectedItem(), L"Windows");
    again.Push(L"Cancel");
}

// A remembered choice of libraries that the list no longer holds selects none, and then nothing is listed.
TEST_F(Dialogs, OpenSelectsNoLibraryWhenNoneRememberedIsListed)
{
    // The copy carries the extension of a compiled library: Inherit lists such a file, Open does
    // not.
    CopyFileW(sample.LibraryPath().c_str(), Path(L"extra.kzd").c_str(), FALSE);
    const Key target = ReadKeyFile(Path(L"sample.kzt"));
    target.SetText(L"liblist", L"sample.kzl;extra.kzd");
    // The change must be in the file before the IDE reads the target.
    target.Flush();
    ide.Start(sample.Arguments());
    // Inheriting lists compiled libraries too; choosing one there is remembered for the target.
    ide.Command(cmd::Inherit);
    const Control inherit = WaitForDialog(L"Objects of Type");
    const Control chosen = inherit.Item(IDC_OPEN_LIBRARIES);
    EXPECT_BECOMES(chosen.Items().size(), 2u);
    // The last entry is the compiled library. Selecting it must drop the first one, as the next
    // two checks show: one selected, and not entry 0.
    chosen.Select(chosen.Items().back());
    EXPECT_BECOMES(chosen.Send(LB_GETSELCOUNT), 1);
    EXPECT_EQ(chosen.Send(LB_GETSEL, 0), 0);
    inherit.Push(L"Cancel");

    ide.Command(cmd::Open);
    const Control open = WaitForDialog(L"Objects of Type");
    // Only sample.kzl is listed here, and the remembered choice is extra.kzd. The dialog must not
    // fall back to selecting the one library there is, so the list of objects stays empty.
    EXPECT_EQ(open.Item(IDC_OPEN_LIBRARIES).Items().size(), 1u);
    EXPECT_EQ(open.Item(IDC_OPEN_LIBRARIES).Send(LB_GETSELCOUNT), 0);
    EXPECT_EQ(open.Item(IDC_OPEN_OBJECTS).Items(), Texts{});
    open.Push(L"Cancel");
}

// A library may hold other applications, but a target opens only its own.
TEST_F(Dialogs, OpenRefusesAnotherApplicationOnlyWhenChosen)
{
    // A second application in the same folder, made from the source of the first by changing the
    // name; the build puts both into the library.
    sample.Write(L"other.sra", ReplaceAll(ApplicationSource(), L"sample", L"other"));
    sample.Build();
    ide.Start(sample.Arguments());
    ide.Command(cmd::Open);
    const Control dialog = WaitForDialog(L"Objects of Type");
    dialog.Item(IDC_OPEN_TYPES).Select(L"Applications");
    // Both are offered; the refusal comes when the other one is chosen.
    EXPECT_BECOMES(dialog.Item(IDC_OPEN_OBJECTS).Items(), (Texts{L"other", L"sample"}));
    dialog.Item(IDC_OPEN_NAME).SetText(L"other");
    dialog.Push(L"OK");
    AnswerDialog(L"\"other\" is not the application object of the current target");
    // The refusal leaves the dialog open, so that another name can be typed into it.
    EXPECT_TRUE(IsWindow(dialog));
    dialog.Item(IDC_OPEN_NAME).SetText(L"sample");
    dialog.Push(L"OK");
    ide.Sheet(L"sample");
}

TEST_F(Dialogs, OpenBrowsesFilesWithoutATarget)
{
    // Also makes the folder "notes", which the listing further down expects.
    ide.Folder().Write(L"notes\\plan.txt", "first line");
    // With no target to list objects from, Open shows files and folders instead.
    ide.Start();
    ide.Command(cmd::Open);
    const Control dialog = WaitForDialog(L"Look In");
    // The tool buttons are drawn with faces of 23 by 22 pixels; the button of the view shown is pressed in.
    const auto corner = [&](int id) {
        const RECT button = ScreenRect(dialog.Item(id));
        EXPECT_EQ(std::pair(Width(button), Height(button)), std::pair(23, 22)) << id;
        EXPECT_TRUE(GetWindowLongW(dialog.Item(id), GWL_STYLE) & BS_OWNERDRAW) << id;
        return GetPixel(WindowDC(nullptr), button.left, button.top);
    };
    constexpr COLORREF kPressedEdge = RGB(128, 128, 128);
    // Waited for, as the buttons may not be painted yet; once this one is, the other three are
    // read without waiting.
    EXPECT_EVENTUALLY(corner(IDC_OPEN_DETAILS_VIEW) == kPressedEdge);
    for (const int id : {IDC_OPEN_PLAIN_VIEW, IDC_OPEN_UP, IDC_OPEN_NEW_FOLDER})
        EXPECT_EQ(corner(id), GetSysColor(COLOR_BTNFACE)) << id;
    dialog.Item(IDC_OPEN_PLAIN_VIEW).Click();
    EXPECT_EVENTUALLY(corner(IDC_OPEN_PLAIN_VIEW) == kPressedEdge);
    EXPECT_EQ(corner(IDC_OPEN_DETAILS_VIEW), GetSysColor(COLOR_BTNFACE));
    SaveScreenshot(L"open-dialog-buttons");
    // Back to the view with details before the list is used.
    dialog.Item(IDC_OPEN_DETAILS_VIEW).Click();

    dialog.Item(IDC_OPEN_NAME).SetText(Path(L"absent.txt"));
    dialog.Push(L"OK");
    AnswerDialog(L"File not found.");

    // A pattern is not a name to open: it filters the list and leaves the dialog open. Folders
    // stay, so "notes" is listed, while sample.kzt is not.
    dialog.Item(IDC_OPEN_NAME).SetText(Path(L"*.kzw"));
    dialog.Push(L"OK");
    const Control files = dialog.OfClass(WC_LISTVIEWW);
    EXPECT_BECOMES(files.Items(), Texts{L"notes", L"sample.kzw"});
    DoubleClickAt(files.ItemPoint(L"sample.kzw"));
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
}

TEST_F(Dialogs, AnExistingApplicationGetsATargetFile)
{
    // Kept to prove at the end that the existing target file was not overwritten.
    const std::string target = ide.Folder().Read(L"sample.kzt");
    ide.Start();
    ide.Command(cmd::NewWorkspace);
    ChooseFile(L"New Workspace", Path(L"ws.kzw"));
    ChooseTool(ide, L"Target", L"Existing Application").Push(L"OK");
    const Control browse = WaitForDialog(L"Select Application");
    // The library, a backslash and the application inside it.
    browse.OfClass(L"Edit").SetText(L"sample.kzl\\sample");
    browse.Push(L"OK");

    const Control file = WaitForDialog(L"Specify Target File");
    // The proposal is the name of the application, and that file exists already, so accepting it
    // must lead to a question.
    EXPECT_EQ(file.OfClass(L"Edit").Text(), Path(L"sample.kzt"));
    file.Push(L"OK");
    AnswerDialog(L"Replace existing file", L"No");
    // The folder does not exist, so writing fails. After this refusal, as after the No before it,
    // the dialog must still be there to take another name.
    file.OfClass(L"Edit").SetText(Path(L"no such folder\\other"));
    file.Push(L"OK");
    AnswerDialog(L"Could not write the target file");
    // Typed without an extension; the file written is other.kzt.
    file.OfClass(L"Edit").SetText(Path(L"other"));
    file.Push(L"OK");

    EXPECT_BECOMES(ReadKeyFile(Path(L"ws.kzw")).Text(L"DefaultTarget"), L"other.kzt");
    // The library is stored relative to the target file, not as a full path.
    EXPECT_EQ(ReadKeyFile(Path(L"other.kzt")).Text(L"applib"), L"sample.kzl");
    EXPECT_EQ(ide.Folder().Read(L"sample.kzt"), target);
}

// The variant that works on a library offers the applications used before, each beside its library; one whose
// library has gone is refused with a word.
TEST_F(Dialogs, TheRecentApplicationsAreListedAndSortedByEitherColumn)
{
    sample.Build();
    const std::wstring other = Path(L"other.kzl");
    CopyFileW(sample.LibraryPath().c_str(), other.c_str(), FALSE);
    // The order matters: other.kzl is used first and sample's library last, so the list must start
    // with sample's. Each run has to exit before the next starts.
    for (const std::wstring& library : {other, sample.LibraryPath()}) {
        ide.Start(L"-reporting /appname sample /library " + library);
        ASSERT_EQ(ide.Exit(), 0u);
    }

    // The library worked on last is gone, so the variant asks.
    shr_ProfilePutString(L"Application", L"DefLib", Path(L"gone.kzl").c_str());
    ide.Start(L"-reporting");
    const Control sheet = WaitForDialog(L"Nexmire requires a library");
    sheet.OfClass(WC_TABCONTROLW).Select(L"Recent");
    const Control list = sheet.Item(IDC_RECENT_LIST);
    const Texts newestFirst{sample.LibraryPath(), other};
    EXPECT_BECOMES(list.Items(), newestFirst);
    // The second column holds the applications. Both libraries have one called "sample", so the
    // library is what tells the rows apart.
    EXPECT_EQ(list.Items(1), (Texts{L"sample", L"sample"}));

    const Control header = list.OfClass(WC_HEADERW);
    // The first click sorts by library upwards, other.kzl before sample.kzl, and the second click
    // turns that round. The result happens to be the order the list had at the start, so
    // newestFirst serves for it too.
    const Texts byLibrary{other, sample.LibraryPath()};
    for (const Texts& order : {byLibrary, newestFirst}) {
        // A point inside the header of the first column.
        ClickAt(header.ToScreen({20, 5}));
        EXPECT_BECOMES(list.Items(), order);
    }
    // A library that has gone since it was used is named, and the sheet is not offered once more.
    ASSERT_TRUE(DeleteFileW(other.c_str()));
    // The row is still listed, because the file was deleted after the list was filled.
    list.Select(other);
    sheet.Push(L"OK");
    EXPECT_TRUE(Contains(AnswerDialog(L"does not exist"), L"Library " + other + L" does not exist."));
    EXPECT_BECOMES(IsWindow(sheet), FALSE);
    // Gives a second sheet time to appear before the windows are searched for one.
    ide.Settle();
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(IsWindowVisible(window) && window.Text().find(L"requires a library") != std::wstring::npos);
    EXPECT_EQ(ide.Exit(), 0u);
}

// Outside the IDE there are no targets, and the library's own dialogs choose what to open or inherit from.
TEST_F(Dialogs, TheLibraryChoosesWhatToOpenAndInheritOutsideTheIde)
{
    // The control id of the field for the name, the same in both dialogs.
    constexpr int kTypedName = 100;
    sample.Build();
    ide.Start(L"-reporting /appname sample /library " + sample.LibraryPath());
    ide.Command(cmd::Open);
    const Control open = WaitForDialog(L"Select Object");
    EXPECT_BECOMES(open.OfClass(WC_LISTVIEWW).Items(), (Texts{L"sample", L"w_main", L"w_other"}));
    open.Item(kTypedName).SetText(L"w_none");
    EXPECT_FALSE(open.Item(IDOK).IsEnabled());
    // Case does not matter: the window w_main opens.
    open.Item(kTypedName).SetText(L"W_MAIN");
    open.Push(L"OK");
    ide.Sheet(L"w_main");

    ide.Command(cmd::Inherit);
    const Control inherit = WaitForDialog(L"Inherit From Object");
    inherit.Item(kTypedName).SetText(L"w_other");
    inherit.Push(L"OK");
    ide.Sheet(L"inherited from w_other");
    // Inheriting opens a second sheet and leaves the first one open.
    EXPECT_EQ(ide.Sheets().size(), 2u);
}

// A target file that was moved is found again, and the workspace remembers where.
TEST_F(Dialogs, AMissingTargetIsLocatedAndTheWorkspaceOpens)
{
    const Key workspace = ReadKeyFile(Path(L"sample.kzw"));
    // Names a second target whose file does not exist, so opening the workspace must ask for it.
    workspace.Create(L"Targets").SetText(L"1", L"gone.kzt");
    workspace.Flush();
    const Key found = ReadKeyFile(ide.Folder().Write(L"moved\\found.kzt", ide.Folder().Read(L"sample.kzt")));
    // The paths in a target file are relative to its own folder, and this copy lies one level
    // deeper than the library.
    found.SetText(L"applib", L"..\\sample.kzl");
    found.DeleteValue(L"liblist");
    found.Flush();

    ide.Start(sample.Arguments());
    const Control problem = WaitForDialog(L"Targets Not Found");
    problem.Push(L"Browse...");
    ChooseFile(L"Target File", Path(L"moved\\found.kzt"));
    // The target is outside the folder of the workspace, so the tree adds its folder to the name.
    EXPECT_EVENTUALLY(std::ranges::count(Tree().Items(), L"found (" + Path(L"moved") + L")"));
    EXPECT_FALSE(IsWindow(problem));
    // The new place is looked for in the workspace file after saving. It must replace gone.kzt in
    // the same position, relative to the workspace.
    ide.Command(cmd::SaveAll);
    EXPECT_BECOMES(ReadKeyFile(Path(L"sample.kzw")).Open(L"Targets").NumberedTexts(),
                   (Texts{L"sample.kzt", L"moved\\found.kzt"}));
}

// A target located in a file that cannot be opened leaves the list, and the dialog waits for OK.
TEST_F(Dialogs, ATargetLocatedInADamagedFileMovesToTheNextProblem)
{
    const Key workspace = ReadKeyFile(Path(L"sample.kzw"));
    workspace.Create(L"Targets").SetText(L"1", L"gone.kzt");
    workspace.Flush();
    // Exists, so it can be chosen, but is not a target file.
    ide.Folder().Write(L"damaged.kzt", "garbage");

    ide.Start(sample.Arguments());
    const Control problem = WaitForDialog(L"Targets Not Found");
    problem.Push(L"Browse...");
    ChooseFile(L"Target File", Path(L"damaged.kzt"));
    // The entry has left this dialog, since the file was located, yet the dialog stays until OK is
    // pushed. The damaged file is then reported by the next dialog, with its full path.
    EXPECT_BECOMES(problem.OfClass(L"ListBox").Items(), Texts{});
    EXPECT_TRUE(IsWindow(problem));
    problem.Push(L"OK");
    const Control unopened = WaitForDialog(L"Cannot Be Opened");
    EXPECT_EQ(unopened.OfClass(L"ListBox").Items(), Texts{Path(L"damaged.kzt")});
    unopened.Push(L"OK");
    // One bad target does not keep the workspace from opening.
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
}

// The order of the library list is the order in which objects are looked for.
TEST_F(Dialogs, ALibraryIsAddedToTheListAndPutFirst)
{
    CopyFileW(sample.LibraryPath().c_str(), Path(L"extra.kzl").c_str(), FALSE);
    ide.Start(sample.Arguments());
    UseMenu(L"sample.kzl", 'L');
    const Control sheet = WaitForDialog(L"Properties of sample");
    sheet.Push(L"Add...");
    ChooseFile(L"Library", Path(L"extra.kzl"));
    const Control list = sheet.OfClass(WC_LISTVIEWW);
    // An added library goes to the end. The sheet shows full paths, whereas the target file
    // checked below holds names relative to itself.
    EXPECT_BECOMES(list.Items(), (Texts{sample.LibraryPath(), Path(L"extra.kzl")}));
    list.Select(Path(L"extra.kzl"));
    sheet.Push(L"Move Up");
    EXPECT_BECOMES(list.Items(), (Texts{Path(L"extra.kzl"), sample.LibraryPath()}));
    sheet.Push(L"OK");
    // Waits for the file to be written after OK; the new order must be there, with the added
    // library first.
    EXPECT_BECOMES(ReadKeyFile(Path(L"sample.kzt")).Text(L"liblist"), L"extra.kzl;sample.kzl");
}

} // namespace
} // namespace kz::test
