#include <set>

#include "kz/runtime/units.h"
#include "kz/runtime/window_toolbars.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "painters/menupainter/menu_resources.h"
#include "support/clipboard.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/scratch.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

class MenuPainter : public PainterTest {
protected:
    PainterDriver Open(EntryAction action, const std::wstring& name = L"")
    {
        Launch(cmd::MenuPainter, action, name);
        return PainterDriver(ide, (action == EntryAction::Open ? name : L"(Untitled)"));
    }

    // &File with &Open and &Quit, and &Help. &Quit is left selected.
    PainterDriver NewMenu()
    {
        const PainterDriver painter = Open(EntryAction::New);
        painter.Command(cmd::InsertSubmenuItem);
        Type(L"&File\t&Help\n");
        Tree().Select(L"&File");
        painter.Command(cmd::InsertSubmenuItem);
        Type(L"&Open\t&Quit\n");
        return painter;
    }

    Control Tree() const { return ide.Sheet().OfClass(L"CKZWS_TreeMenuLayoutView").OfClass(kSharedTreeClass); }
    Control Bar() const { return ide.Sheet().OfClass(L"CKZWS_BarMenuLayoutView"); }

    // Without the menu's own node.
    Texts Items() const
    {
        const Texts nodes = Tree().Items();
        return {nodes.begin() + 1, nodes.end()};
    }

    std::wstring SaveMenuAs(const std::wstring& name) { return SaveAs(name, cmd::SaveMenuAs, L".srm"); }

    // Saves the open menu under the name and opens an heir of it, with the typed items behind &Help.
    PainterDriver HeirWithItemsAtEnd(const std::wstring& ancestor, const std::wstring& typed)
    {
        SaveMenuAs(ancestor);
        Close();
        const PainterDriver heir = Open(EntryAction::Inherit, ancestor);
        Tree().Select(L"&Help");
        heir.Command(cmd::InsertMenuItemAtEnd);
        Type(typed);
        return heir;
    }
    std::wstring Stored(const std::wstring& name) { return Source(name, L".srm"); }

    void Close()
    {
        ide.Command(cmd::CloseMenu);
        EXPECT_BECOMES(ide.Sheets().size(), 0u);
    }

    // Q fires m_quit's script on the running window, which is then closed.
    void ExpectTheShortcutFiresAndClose(const Control& window) const
    {
        window.WithText(L"Push").Click();
        Press('Q');
        EXPECT_BECOMES(window.Text(), L"Fired");
        window.Post(WM_CLOSE);
        EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
    }

    // The source of NewMenu saved under the name, with &Quit on Q, whose script gives the window the title "Fired".
    // The control tool, if any, puts a control on the menu's toolbar.
    std::wstring SavedMenu(const std::wstring& name, CommandId tool = 0)
    {
        const PainterDriver painter = NewMenu();
        EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
        painter.SetProperty(L"Shortcut Key", L"Q");
        Press(VK_RETURN);
        if (tool)
            painter.Command(tool);
        const std::wstring plain = SaveMenuAs(name);
        Close();
        return ReplaceAll(plain, L"on m_quit.destroy",
                          L"event clicked;ParentWindow.Title = 'Fired'\nend event\non m_quit.destroy");
    }

    // A window that shows the menu of the source runs.
    Control RunSaved(const std::wstring& name, const std::wstring& source)
    {
        s_workspace->Write(name + L".srm", source);
        s_workspace->Write(L"w_menu.srw",
                           WindowSource(L"w_menu", L"event open;MenuID = create " + name + L"\nend event\n"));
        s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_menu)\nend event\n"));
        ide.Command(cmd::Run);
        return WaitForWindow(L"Sample window");
    }

    // The assignments go into the menu's create event.
    Control RunMenu(const std::wstring& name, const std::wstring& values, CommandId tool = 0)
    {
        return RunSaved(name, WithValues(SavedMenu(name, tool), name, values));
    }

    // Assignments at the end of the create event of one class of a menu's source.
    static std::wstring WithValues(std::wstring source, const std::wstring& name, const std::wstring& values)
    {
        source.insert(source.find(L"end on", source.find(L"on " + name + L".create")), values);
        return source;
    }

    // A command button on the menu's toolbar, which the properties then show. Answers its name.
    std::wstring PlaceButton(const PainterDriver& painter) const
    {
        painter.Command(cmd::ToolCommandButton);
        EXPECT_BECOMES(Items().size(), 5u);
        const std::wstring control = Items().back();
        EXPECT_BECOMES(painter.Property(L"Name"), control);
        return control;
    }

    // Of the current item, whose name then follows its text.
    static void Unlock(const PainterDriver& painter)
    {
        painter.GoToProperty(L"Lock Name");
        Press(VK_SPACE);
        EXPECT_BECOMES(painter.Property(L"Lock Name"), L"false");
    }

    static void Choose(const PainterDriver& painter, const Control& tree, const std::wstring& item,
                       const std::wstring& name)
    {
        tree.Select(item);
        EXPECT_BECOMES(painter.Property(L"Name"), name);
    }

    // A row of a check box that is clear.
    static void Tick(const PainterDriver& painter, const std::wstring& row)
    {
        painter.GoToProperty(row);
        Press(VK_SPACE);
        EXPECT_BECOMES(painter.Property(row), L"true");
    }

    // &Open, chosen in the outline, gets the shortcut F5.
    void OpenOnF5(const PainterDriver& painter) const
    {
        Choose(painter, Tree(), L"&Open", L"m_open");
        // The list of keys goes to the next one with the letter typed.
        painter.SetProperty(L"Shortcut Key", L"FFFFF");
        Press(VK_RETURN);
        EXPECT_BECOMES(painter.Property(L"Shortcut Key"), L"F5");
    }
};

// The options of the menu painter begin with its General page, which shows the prefix of new items' names and answers
// every command and notification as handled; the AutoScript page is offered too.
TEST_F(MenuPainter, TheGeneralOptionsPageEditsThePrefixAndAnswersItsMessages)
{
    const PainterDriver painter = Open(EntryAction::New);
    painter.Command(cmd::PainterOptions);
    const Control options = WaitForDialog(L"OK");
    const Texts tabs = options.OfClass(WC_TABCONTROLW).Items();
    EXPECT_EQ(tabs.front(), L"General");
    EXPECT_NE(std::ranges::find(tabs, L"AutoScript"), tabs.end());
    const Control page(reinterpret_cast<HWND>(options.Send(PSM_GETCURRENTPAGEHWND)));
    EXPECT_EQ(page.Item(menu_general_page::Prefix).Text(), L"m_");
    EXPECT_EQ(page.Item(menu_general_page::Prefix).Send(EM_GETLIMITTEXT), 17);

    struct Answer {
        UINT message;
        UINT code; // of the notification
        INT_PTR answer;
    };
    for (const Answer& each : {Answer{WM_COMMAND, 0, TRUE}, Answer{WM_NOTIFY, PSN_SETACTIVE, TRUE},
                               Answer{WM_NOTIFY, PSN_QUERYCANCEL, TRUE}, Answer{WM_TIMER, 0, FALSE}}) {
        INT_PTR answer = -1;
        ide.Run([&](tagThis*) {
            const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(page, DWLP_DLGPROC));
            NMHDR header{.hwndFrom = options, .idFrom = 0, .code = each.code};
            answer = procedure(page, each.message, each.message == WM_COMMAND ? MAKEWPARAM(IDCANCEL + 100, 0) : 0,
                               each.message == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0);
        });
        EXPECT_EQ(answer, each.answer) << each.message << ' ' << each.code;
    }
    options.Push(L"Cancel");
    EXPECT_BECOMES(IsWindow(options), FALSE);
}

TEST_F(MenuPainter, TypedItemsAreNamedAfterTheirTextsAndComeBack)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    painter.SetProperty(L"Shortcut Key", L"Q");
    Press(VK_RETURN);
    SaveScreenshot(L"menu-painter");
    const std::wstring source = SaveMenuAs(L"m_main");
    EXPECT_CONTAINS(source, L"type m_open from menu within m_file");
    Close();

    Open(EntryAction::Open, L"m_main");
    Tree().Expand(L"&File");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit  [Q]", L"&Help"}));
    EXPECT_EQ(UndoText(), L"Can't &Undo");
    EXPECT_EQ(ReplaceAll(SaveMenuAs(L"m_second"), L"m_second", L"m_main"), source);
}

TEST_F(MenuPainter, SaveAsRefusesTheNameOfAnItemAndAsksAgain)
{
    NewMenu();
    ide.Command(cmd::SaveMenuAs);
    PainterDriver::AnswerSaveDialog(L"m_open");
    AnswerDialog(L"Menu object name is the same as submenu item name");
    PainterDriver::AnswerSaveDialog(L"m_other");
    ide.Sheet(L"m_other");
    EXPECT_CONTAINS(Stored(L"m_other"), L"type m_open from menu within m_file");
    EXPECT_EQ(s_workspace->Read(L"m_open.srm"), L"");
}

// The refused name fails the save that the close asked for, so the sheet stays; Save As comes back by itself.
TEST_F(MenuPainter, AClosingSaveRefusedForTheNameOfAnItemKeepsTheSheet)
{
    NewMenu();
    ide.Command(cmd::CloseMenu);
    AnswerDialog(L"Save changes", L"&Yes");
    PainterDriver::AnswerSaveDialog(L"m_quit");
    AnswerDialog(L"Menu object name is the same as submenu item name");
    PainterDriver::AnswerSaveDialog(L"m_kept");
    ide.Sheet(L"m_kept");
    EXPECT_EQ(ide.Sheets().size(), 1u);
    EXPECT_CONTAINS(Stored(L"m_kept"), L"type m_quit from menu within m_file");
    EXPECT_EQ(s_workspace->Read(L"m_quit.srm"), L"");
}

// A name typed in the Name row keeps its capitals in the row and in the source; one made from the text is lower-case,
// and a taken name in other capitals is still taken.
TEST_F(MenuPainter, ATypedNameKeepsItsCapitals)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    Unlock(painter);
    painter.SetProperty(L"Name", L"m_Leave");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_Leave");
    Choose(painter, Tree(), L"&Open", L"m_open");
    Unlock(painter);
    painter.SetProperty(L"Name", L"M_LEAVE");
    AnswerDialog(L"Invalid Menu Item Name");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_leave0");
    const std::wstring source = SaveMenuAs(L"m_capitals");
    EXPECT_CONTAINS(source, L"type m_Leave from menu within m_file");
    EXPECT_CONTAINS(source, L"type m_leave0 from menu within m_file");
}

// An untitled menu names its library after the target too, each in the menu's own parentheses.
TEST_F(MenuPainter, TheCaptionOfAnUntitledMenuNamesTheTargetAndTheLibrary)
{
    const PainterDriver painter = Open(EntryAction::New);
    const std::wstring caption = painter.Sheet().Text();
    EXPECT_TRUE(caption.starts_with(L"(Untitled) (")) << caption;
    EXPECT_TRUE(caption.ends_with(L" ) (" + s_workspace->LibraryPath() + L") inherited from menu - Menu")) << caption;
    Close();
}

// A print of a modified menu asks to save it first, an untitled one too; No prints nothing and keeps the changes.
TEST_F(MenuPainter, PrintingAModifiedUntitledMenuAsksToSaveItFirst)
{
    NewMenu();
    ide.Command(cmd::PrintMenu);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    ide.Command(cmd::CloseMenu);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
}

TEST_F(MenuPainter, ASavedMenuShowsOnARunningWindowAndItsShortcutFiresItsScript)
{
    const Control window = RunMenu(L"m_running", L"");
    EXPECT_BECOMES(GetMenuItemCount(GetMenu(window)), 2);
    ExpectTheShortcutFiresAndClose(window);
}

TEST_F(MenuPainter, ARunningMenuInTheContemporaryStyleHasItsColoursOnTheBar)
{
    constexpr COLORREF kBack = RGB(0, 128, 0);
    const Control window =
        RunMenu(L"m_styled", Format(L"this.MenuStyle = StyledMenu!\nthis.MenuBackColor = %u\n", kBack));
    EXPECT_BECOMES(GetMenuItemCount(GetMenu(window)), 2);
    SaveScreenshot(L"menu-running-contemporary");
    MENUBARINFO bar{.cbSize = sizeof bar};
    ASSERT_TRUE(GetMenuBarInfo(window, OBJID_MENU, 0, &bar));
    RECT frame{};
    GetWindowRect(window, &frame);
    const int y = (bar.rcBar.top + bar.rcBar.bottom) / 2 - frame.top;
    const HDC dc = GetWindowDC(window);
    int ground = 0;
    for (int x = bar.rcBar.left - frame.left; x < bar.rcBar.right - frame.left; ++x)
        ground += GetPixel(dc, x, y) == kBack;
    ReleaseDC(window, dc);
    // The items and the rest of the bar.
    EXPECT_GT(ground, (bar.rcBar.right - bar.rcBar.left) / 2);
    window.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

// The key and each modifier are set alone; without a key the text loses its suffix and the code keeps the modifiers.
TEST_F(MenuPainter, TheShortcutRowsMakeTheCodeAndTheTextsSuffix)
{
    const PainterDriver painter = NewMenu();
    OpenOnF5(painter);
    Tick(painter, L"Shortcut Ctrl");
    EXPECT_EQ(painter.Property(L"Text"), L"&Open");
    const std::wstring both = SaveMenuAs(L"m_keys");
    EXPECT_CONTAINS(both, L"this.Text = \"&Open~tCtrl+F5\"\r\nthis.Shortcut = 372\r\n");

    painter.SetProperty(L"Shortcut Key", L"(");
    Press(VK_RETURN);
    painter.Command(cmd::SaveMenu);
    const std::wstring modifierOnly = Stored(L"m_keys");
    EXPECT_CONTAINS(modifierOnly, L"this.Text = \"&Open\"\r\nthis.Shortcut = 256\r\n");
}

// A new item's name is taken once from its text, without dashes; an unlocked name follows every text, dashes and all.
TEST_F(MenuPainter, ANewItemsNameDropsTheDashesThatAnUnlockedNameKeeps)
{
    const PainterDriver painter = NewMenu();
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(L"&Save-As...\n");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_saveas");
    EXPECT_EQ(painter.Property(L"Lock Name"), L"true");
    painter.SetProperty(L"Text", L"Save-Copy");
    EXPECT_BECOMES(painter.Property(L"Text"), L"Save-Copy");
    EXPECT_EQ(painter.Property(L"Name"), L"m_saveas");

    painter.GoToProperty(L"Lock Name");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Lock Name"), L"false");
    painter.SetProperty(L"Text", L"Save-&Other");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_save-other");
}

// The menu shows its name and its look; an item its own rows, and the menu's look only as it affects the item.
TEST_F(MenuPainter, TheMenuAndAnItemEachShowTheirOwnRows)
{
    const PainterDriver painter = NewMenu();
    struct Case {
        const wchar_t* row;
        bool onMenu;
        bool onItem;
    };
    const Case cases[] = {
        {L"Name", true, true},         {L"Text", false, true},         {L"Object Type", false, true},
        {L"MenuStyle", true, false},   {L"ToolbarStyle", true, false}, {L"FontCharSet", false, false},
        {L"FontFamily", false, false}, {L"MenuImage", false, true},    {L"MenuTitleText", false, true},
        {L"Checked", false, true},     {L"Tag", false, true},
    };
    const auto expectRows = [&](bool menu) {
        for (const Case& shown : cases) {
            EXPECT_EQ(painter.Property(shown.row) != L"(no such row)", menu ? shown.onMenu : shown.onItem)
                << (menu ? "menu: " : "item: ") << shown.row;
        }
    };
    Choose(painter, Tree(), L"&Help", L"m_help");
    expectRows(false);
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    expectRows(true);
}

// A submenu's item has no shortcut of its own, and cannot be checked.
TEST_F(MenuPainter, AnItemWithChildrenKeepsItsShortcutAndCheckClosed)
{
    const PainterDriver painter = NewMenu();
    for (const auto& [item, itemName, open] : {std::tuple{L"&File", L"m_file", false}, {L"&Help", L"m_help", true}}) {
        Choose(painter, Tree(), item, itemName);
        // Each edit is let settle, so that the next one finds its row where it was.
        painter.SetProperty(L"Shortcut Key", L"Q");
        Press(VK_RETURN);
        ide.Settle();
        painter.GoToProperty(L"Shortcut Ctrl");
        Press(VK_SPACE);
        ide.Settle();
        painter.GoToProperty(L"Checked");
        Press(VK_SPACE);
        ide.Settle();
        EXPECT_EQ(painter.Property(L"Shortcut Key"), open ? L"Q" : L"(None)") << item;
        EXPECT_EQ(painter.Property(L"Shortcut Ctrl"), open ? L"true" : L"false") << item;
        EXPECT_EQ(painter.Property(L"Checked"), open ? L"true" : L"false") << item;
        const Texts nodes = Items();
        EXPECT_NE(std::ranges::find(nodes, open ? L"&Help  [Ctrl+Q]" : L"&File"), nodes.end()) << item;
    }
}

// The picture of the tree's selected node.
int SelectedPicture(const Control& tree)
{
    TVITEMW node{.mask = TVIF_IMAGE, .hItem = reinterpret_cast<HTREEITEM>(tree.Send(TVM_GETNEXTITEM, TVGN_CARET))};
    tree.Send(TVM_GETITEMW, 0, AsParam(&node));
    return node.iImage;
}

// What the outline shows for a picture name: a file whose extension is no icon's, GIF's or PNG's (as it is written) is
// loaded as a bitmap, a system icon's name gives that icon, and a name that is nothing gives the picture for none.
TEST_F(MenuPainter, AnItemsPictureFileOrStockIconIsShownInTheOutline)
{
    const ScratchFolder folder;
    const std::wstring red = folder.Write(L"red.BMP", SquarePicture(16, RGB(255, 0, 0)));
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Help", L"m_help");
    // The middle of the tree's picture as it is drawn.
    const auto middle = [&] {
        COLORREF color = CLR_INVALID;
        ide.Run([&](tagThis*) {
            const auto list = reinterpret_cast<HIMAGELIST>(Tree().Send(TVM_GETIMAGELIST, TVSIL_NORMAL));
            const UniqueDC dc(CreateCompatibleDC(nullptr));
            const UniqueBitmap canvas(CreateBitmap(16, 16, 1, 32, nullptr));
            const SelectedObject selected(dc.get(), canvas.get());
            ImageList_DrawEx(list, SelectedPicture(Tree()), dc.get(), 0, 0, 16, 16, RGB(0, 0, 255), CLR_NONE,
                             ILD_NORMAL);
            color = GetPixel(dc.get(), 8, 8);
        });
        return color;
    };
    const auto show = [&](const std::wstring& name) {
        painter.SetProperty(L"ToolbarItemName", name);
        EXPECT_BECOMES(painter.Property(L"ToolbarItemName"), name);
        ide.Settle();
    };
    show(L"Nothing!");
    const int none = SelectedPicture(Tree());
    show(red);
    EXPECT_NE(SelectedPicture(Tree()), none);
    EXPECT_EQ(middle(), RGB(255, 0, 0));
    show(L"information!");
    EXPECT_NE(SelectedPicture(Tree()), none);
    EXPECT_NE(middle(), RGB(255, 0, 0));
    show(folder.Path(L"missing.bmp"));
    EXPECT_EQ(SelectedPicture(Tree()), none);
}

// The rows of an item's picture are open only in the contemporary style, also when undo and redo change the style. The
// tree shows an item's toolbar picture in the classic style and its menu picture in the contemporary one.
TEST_F(MenuPainter, AnItemsPictureRowsFollowTheMenuStyleThroughUndo)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Help", L"m_help");
    const int plain = SelectedPicture(Tree());
    painter.SetProperty(L"ToolbarItemName", L"Save!");
    EXPECT_BECOMES(painter.Property(L"ToolbarItemName"), L"Save!");
    const int toolbarPicture = SelectedPicture(Tree());
    EXPECT_NE(toolbarPicture, plain);

    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"StyledMenu!");

    Choose(painter, Tree(), L"&Help", L"m_help");
    EXPECT_EQ(SelectedPicture(Tree()), plain) << "the item has no menu picture";
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(SelectedPicture(Tree()), toolbarPicture);
    painter.GoToProperty(L"MenuAnimation");
    Press(VK_SPACE);
    ide.Settle();
    EXPECT_EQ(painter.Property(L"MenuAnimation"), L"false");

    painter.Command(cmd::Redo);
    EXPECT_BECOMES(SelectedPicture(Tree()), plain);
    painter.GoToProperty(L"MenuAnimation");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"MenuAnimation"), L"true");
}

// Only an item that was typed in is new: pasting one leaves an unlocked name following its text, dashes and all.
TEST_F(MenuPainter, APasteLeavesAnUnlockedNameFollowingItsText)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.GoToProperty(L"Lock Name");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Lock Name"), L"false");
    Choose(painter, Tree(), L"&Help", L"m_help");
    painter.Command(cmd::Copy);
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(Items().size(), 5u);

    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.SetProperty(L"Text", L"Save-As");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_save-as");
    EXPECT_EQ(painter.Property(L"Lock Name"), L"false");
}

// Bold is open once the menu is drawn in the contemporary style, and the items take the menu's font.
TEST_F(MenuPainter, ABoldMenuMakesEveryItemBold)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    painter.GoToProperty(L"Bold");
    Press(VK_SPACE);
    EXPECT_EQ(painter.Property(L"Bold"), L"400");

    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"StyledMenu!");
    painter.GoToProperty(L"Bold");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Bold"), L"700");
    const std::wstring source = SaveMenuAs(L"m_bold");
    size_t bold = 0;
    for (size_t at = 0; (at = source.find(L"this.Weight = 700\r\n", at)) != source.npos; ++at)
        ++bold;
    // The menu and its four items.
    EXPECT_EQ(bold, 5u);
    EXPECT_EQ(source.find(L"this.Weight = 400"), source.npos);
}

// The item is made again of the kind chosen, in its place and with its name, as one step that undo takes back.
TEST_F(MenuPainter, AnItemBecomesACascadeAndKeepsItsPlaceAndName)
{
    const PainterDriver painter = NewMenu();
    const auto chooseOtherKind = [&](const std::wstring& kind) {
        Choose(painter, Tree(), L"&Open", L"m_open");
        painter.SetProperty(L"Object Type", L"M");
        Press(VK_RETURN);
        EXPECT_BECOMES(painter.Property(L"Object Type"), kind);
        EXPECT_EQ(painter.Property(L"Name"), L"m_open");
        EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
    };
    EXPECT_BECOMES(painter.Property(L"Object Type"), L"Menu");
    chooseOtherKind(L"MenuCascade");
    painter.Command(cmd::Undo);
    Choose(painter, Tree(), L"&Open", L"m_open");
    EXPECT_BECOMES(painter.Property(L"Object Type"), L"Menu");
    painter.Command(cmd::Redo);
    EXPECT_CONTAINS(SaveMenuAs(L"m_cascading"), L"type m_open from menucascade within m_file");

    chooseOtherKind(L"Menu");
    painter.Command(cmd::SaveMenu);
    EXPECT_CONTAINS(Stored(L"m_cascading"), L"type m_open from menu within m_file");
}

TEST_F(MenuPainter, EscapeTakesBackOnlyTheItemThatTheEditInserted)
{
    const PainterDriver painter = NewMenu();
    painter.Command(cmd::InsertMenuItem);
    Press(VK_ESCAPE);
    painter.Command(cmd::EditMenuItemText);
    Type(L"Other");
    Press(VK_ESCAPE);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
}

TEST_F(MenuPainter, ASubtreeIsCutAndPastedWithItsNamesScriptsAndLongTexts)
{
    const std::wstring help(100, L'h');
    NewMenu();
    const std::wstring plain = SaveMenuAs(L"m_cutting");
    Close();
    const std::wstring scripted =
        ReplaceAll(plain, L"on m_quit.destroy", L"event clicked;Visible = false\r\nend event\r\n\r\non m_quit.destroy");
    s_workspace->Write(L"m_cutting.srm", scripted);

    const PainterDriver painter = Open(EntryAction::Open, L"m_cutting");
    painter.SetProperty(L"MicroHelp", help);
    Tree().Select(L"&Help");
    Tree().Select(L"&File");
    painter.Command(cmd::Cut);
    painter.Command(cmd::Paste);
    EXPECT_EQ(Items().front(), L"&Help");
    painter.Command(cmd::Undo);
    EXPECT_EQ(Items(), Texts{L"&Help"});
    painter.Command(cmd::Redo);

    painter.Command(cmd::SaveMenu);
    const std::wstring source = Stored(L"m_cutting");
    for (const std::wstring& part :
         Texts{L"type m_quit from menu within m_file", L"Visible = false", help, L"=this.m_help\r\nthis.Item["})
        EXPECT_CONTAINS(source, part);
}

TEST_F(MenuPainter, ACutItemPastedWhereItsNameIsTakenGetsAnotherName)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Help", L"m_help");
    painter.Command(cmd::Cut);
    Tree().Select(L"&File");
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(L"Help\n");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_help");
    painter.Command(cmd::Paste);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"Help", L"&Help"}));
    // The properties follow the pasted item.
    EXPECT_EVENTUALLY(painter.Property(L"Name") != L"m_help");
    const std::wstring pasted = painter.Property(L"Name");
    EXPECT_CONTAINS(SaveMenuAs(L"m_pasting"), L"type " + pasted + L" from menu within m_pasting");
}

// A rename has no undo item, so undoing what came before it leaves the menu modified.
// Names have no undo of their own, so an unlocked name does not follow a text that undo brings back, nor asks for
// another name while undo runs.
TEST_F(MenuPainter, UndoingATextKeepsTheNameThatFollowedIt)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Open", L"m_open");
    Unlock(painter);
    painter.SetProperty(L"Text", L"&Close");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_close");
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    Unlock(painter);
    painter.SetProperty(L"Name", L"m_open");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_open");

    Choose(painter, Tree(), L"&Close", L"m_close");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Text"), L"&Open");
    EXPECT_EQ(painter.Property(L"Name"), L"m_close");
    EXPECT_CONTAINS(SaveMenuAs(L"m_undonetext"), L"type m_close from menu within m_file");
}

TEST_F(MenuPainter, UndoingAnInsertionKeepsALaterRenameToBeSaved)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    SaveMenuAs(L"m_renaming");
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(L"New\n");
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.GoToProperty(L"Lock Name");
    Press(VK_SPACE);
    painter.SetProperty(L"Name", L"m_leave");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_leave");
    painter.Command(cmd::Undo);
    painter.Command(cmd::Undo);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
    ide.Command(cmd::CloseMenu);
    AnswerDialog(L"Save changes", L"&Yes");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    EXPECT_CONTAINS(Stored(L"m_renaming"), L"type m_leave from menu within m_file");
}

// A submenu goes with its items, which each come back in their place with it.
TEST_F(MenuPainter, DeletingASubmenuAndUndoingItBringsBackItsItemsInOrder)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&File", L"m_file");
    painter.Command(cmd::Delete);
    EXPECT_BECOMES(Items(), (Texts{L"&Help"}));
    painter.Command(cmd::Undo);
    Tree().Expand(L"&File");
    EXPECT_BECOMES(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(Items(), (Texts{L"&Help"}));
    painter.Command(cmd::Undo);
    const std::wstring source = SaveMenuAs(L"m_restored");
    EXPECT_CONTAINS(source, L"type m_open from menu within m_file");
    EXPECT_LT(source.find(L"m_open"), source.find(L"m_quit"));
    EXPECT_CONTAINS(source, L"type m_file from menu within m_restored");
}

// A deleted item that comes back by undo cannot have a name that another item has taken since: the menu would not
// compile.
TEST_F(MenuPainter, AnItemPutBackByUndoYieldsItsNameToTheItemThatTookIt)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Help", L"m_help");
    painter.Command(cmd::Delete);
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.GoToProperty(L"Lock Name");
    Press(VK_SPACE);
    painter.SetProperty(L"Name", L"m_help");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_help");
    painter.Command(cmd::Undo);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));

    Tree().Select(L"&Help");
    EXPECT_EVENTUALLY(painter.Property(L"Name") != L"m_help");
    const std::wstring restored = painter.Property(L"Name");
    const std::wstring source = SaveMenuAs(L"m_putback");
    EXPECT_CONTAINS(source, L"type m_help from menu within m_file");
    EXPECT_CONTAINS(source, L"type " + restored + L" from menu within m_putback");
}

TEST_F(MenuPainter, DamagedClipboardDataInsertsNothing)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(L"&File");
    painter.Command(cmd::Copy);
    ide.Run([&](tagThis*) {
        const UINT format = RegisterClipboardFormatW(L"MENUCLIP170");
        Clipboard clipboard(ide.Frame());
        const std::string whole = *clipboard.Get(format);
        clipboard.Empty();
        clipboard.Put(format, whole.substr(0, whole.size() * 2 / 3));
    });
    painter.Command(cmd::Paste);
    AnswerDialog(L"damaged");

    ide.Run([&](tagThis*) {
        Clipboard clipboard(ide.Frame());
        clipboard.Empty();
        clipboard.Put(RegisterClipboardFormatW(L"MENUCLIP170"), std::string(20000, '\xFF'));
    });
    painter.Command(cmd::Paste);
    AnswerDialog(L"damaged");
    EXPECT_EQ(Items().size(), 4u);
}

TEST_F(MenuPainter, ItemsAreDraggedInTheTreeAndFollowedByKeysInTheBar)
{
    NewMenu();
    POINT above = Tree().ItemPoint(L"&Open");
    above.y -= 4;
    Drag(Tree().ItemPoint(L"&Quit"), above);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help"}));
    EXPECT_EQ(UndoText(), L"&Undo Menu Item Move");

    ClickAt(Bar().ToScreen({10, 8}));
    for (const WORD key : {VK_DOWN, VK_DOWN})
        Press(key);
    EXPECT_EQ(Tree().SelectedItem(), L"&Open");
    Press(VK_RIGHT);
    EXPECT_EQ(Tree().SelectedItem(), L"&Help");
}

// Clicks on the current item of the bar close its drop-down and then edit its text; right after the edit, and whenever
// the click cannot edit (from another view, with Shift), it opens the drop-down again.
TEST_F(MenuPainter, ClicksOnTheCurrentBarItemCloseItsDropDownEditItAndOpenItAgain)
{
    NewMenu();
    const POINT file = Bar().ToScreen({10, 8});
    // &Open, under &File.
    const auto dropDownShown = [&] {
        ide.Settle();
        const WindowDC dc(Bar());
        for (int y = 22; y < 56; ++y) {
            for (int x = 4; x < 40; ++x) {
                if (GetPixel(dc, x, y) != GetSysColor(COLOR_WINDOW))
                    return true;
            }
        }
        return false;
    };
    const auto editing = [] { return FocusedControl().ClassName() == WC_EDITW; };
    ClickAt(file);
    EXPECT_TRUE(dropDownShown());
    ClickAt(file);
    EXPECT_FALSE(dropDownShown());
    ClickAt(file);
    EXPECT_EVENTUALLY(editing());
    Press(VK_ESCAPE);
    ClickAt(file);
    EXPECT_TRUE(dropDownShown());
    ClickAt(file);
    EXPECT_FALSE(dropDownShown());
    // Once the pointer has been elsewhere, the edit is past: the drop-down that it opens on its way back closes.
    ClickAt(file);
    EXPECT_EVENTUALLY(editing());
    Press(VK_ESCAPE);
    MoveMouseTo(Bar().ToScreen({45, 8}));
    MoveMouseTo(file);
    EXPECT_TRUE(dropDownShown());
    ClickAt(file);
    EXPECT_FALSE(dropDownShown());

    ClickAt(file, {VK_SHIFT});
    EXPECT_TRUE(dropDownShown());
    EXPECT_FALSE(editing());
    ClickAt(file);
    EXPECT_FALSE(dropDownShown());
    Tree().Select(L"&Help");
    Tree().Select(L"&File");
    ClickAt(file);
    EXPECT_TRUE(dropDownShown());
    EXPECT_FALSE(editing());
}

// The pointer leaving the text box ends the edit with what was typed. Tab goes on inserting while it rests on the view.
TEST_F(MenuPainter, ThePointerLeavingTheTextBoxKeepsTheTypedText)
{
    const PainterDriver painter = NewMenu();
    ClickAt(Bar().ToScreen({10, 8}));
    painter.Command(cmd::EditMenuItemText);
    EXPECT_EVENTUALLY(FocusedControl().ClassName() == WC_EDITW);
    Type(L"Fil");
    MoveMouseTo(Bar().ToScreen({300, 80}));
    EXPECT_BECOMES(Items().front(), L"Fil");
    EXPECT_NE(FocusedControl().ClassName(), WC_EDITW);

    Tree().Select(L"&Help");
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(L"&Window\t&Tools\n");
    EXPECT_EQ(Items(), (Texts{L"Fil", L"&Open", L"&Quit", L"&Help", L"&Window", L"&Tools"}));
}

HMENU ShownPopupMenu()
{
    for (const Control& window : TopLevelWindows()) {
        if (window.ClassName() == L"#32768" && IsWindowVisible(window))
            return reinterpret_cast<HMENU>(window.Send(MN_GETHMENU));
    }
    return nullptr;
}

// The context menu that a right click at the point opens, or null when none does.
HMENU ContextMenuAt(const HostedIde& ide, POINT point)
{
    RightClickAt(point);
    ide.Settle();
    return ShownPopupMenu();
}

// Beside the items there is no context menu, unless the menu has none: then the menu's own commands are there.
TEST_F(MenuPainter, ARightClickBesideTheItemsShowsAMenuOnlyWhenThereAreNone)
{
    const PainterDriver painter = Open(EntryAction::New);
    const POINT beside = Bar().ToScreen({300, 80});
    const HMENU empty = ContextMenuAt(ide, beside);
    ASSERT_NE(empty, nullptr);
    for (const UINT command : {cmd::Cut, cmd::Copy, cmd::Duplicate, cmd::DeleteMenuItem, cmd::EditMenuItemText,
                               cmd::InsertMenuItem, cmd::InsertMenuItemAtEnd})
        EXPECT_NE(GetMenuState(empty, command, MF_BYCOMMAND) & MF_GRAYED, 0u) << command;
    EXPECT_EQ(GetMenuState(empty, cmd::InsertSubmenuItem, MF_BYCOMMAND) & MF_GRAYED, 0u);
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(ShownPopupMenu() == nullptr);

    painter.Command(cmd::InsertSubmenuItem);
    Type(L"&File\n");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_file");
    EXPECT_EQ(ContextMenuAt(ide, beside), nullptr);
    EXPECT_EQ(painter.Property(L"Name"), L"m_file");
}

// Paste is offered for the items that this process copied, until they are pasted or another menu opens; a pasted item
// keeps its own look.
TEST_F(MenuPainter, PasteIsOfferedFromTheLastCopyUntilItIsPastedAndThePasteKeepsItsLook)
{
    const PainterDriver painter = NewMenu();
    const auto pasteOffered = [&](const std::wstring& at = L"&Help") {
        const HMENU menu = ContextMenuAt(ide, Tree().ItemPoint(at));
        const bool offered = menu && !(GetMenuState(menu, cmd::Paste, MF_BYCOMMAND) & MF_GRAYED);
        Press(VK_ESCAPE);
        EXPECT_EVENTUALLY(ShownPopupMenu() == nullptr);
        return offered;
    };
    Tree().Select(Tree().Items().front());
    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"StyledMenu!");
    Tree().Select(L"&Help");
    painter.Command(cmd::Copy);
    std::string copied;
    ide.Run([&](tagThis*) { copied = *Clipboard(ide.Frame()).Get(RegisterClipboardFormatW(L"MENUCLIP170")); });
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(Items().size(), 5u);
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(Items().size(), 4u);
    // As another program would leave them.
    ide.Run([&](tagThis*) {
        Clipboard clipboard(ide.Frame());
        clipboard.Empty();
        clipboard.Put(RegisterClipboardFormatW(L"MENUCLIP170"), copied);
    });
    EXPECT_FALSE(pasteOffered());

    Tree().Select(L"&Help");
    painter.Command(cmd::Copy);
    EXPECT_TRUE(pasteOffered());
    EXPECT_FALSE(pasteOffered(Tree().Items().front())) << "nothing goes beside the menu itself";
    // The menu turns bold after the copy; the pasted item is as it was copied.
    Tree().Select(Tree().Items().front());
    painter.GoToProperty(L"Bold");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Bold"), L"700");
    Tree().Select(L"&Help");
    painter.Command(cmd::Paste);
    EXPECT_BECOMES(Items().size(), 5u);
    EXPECT_FALSE(pasteOffered());
    const std::wstring source = SaveMenuAs(L"m_pastedlook");
    EXPECT_CONTAINS(source, L"this.Weight = 400\r\n");
    EXPECT_CONTAINS(source, L"this.Weight = 700\r\n");

    // The items stay on the clipboard, but a menu opened after the copy starts with nothing to paste. The pasted
    // item is still selected, and a click on a selected item would start editing its label, so another goes first.
    Tree().Select(Tree().Items().front());
    Tree().Select(L"&Help");
    painter.Command(cmd::Copy);
    EXPECT_TRUE(pasteOffered());
    Close();
    NewMenu();
    EXPECT_FALSE(pasteOffered());
}

// In an heir the copied item may go behind an inherited item whose neighbour is its own, but not between two inherited
// items, even where an item may be inserted in front of the second.
TEST_F(MenuPainter, PasteIsNotOfferedBetweenTwoInheritedItems)
{
    const PainterDriver base = NewMenu();
    // The properties show &Help before its row is changed.
    Choose(base, Tree(), L"&Help", L"m_help");
    Tick(base, L"ShiftToRight");
    const PainterDriver heir = HeirWithItemsAtEnd(L"m_shiftbase", L"Extra\n");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"Extra"}));
    Tree().Select(L"Extra");
    heir.Command(cmd::Copy);
    const auto pasteOffered = [&](const std::wstring& at) {
        const HMENU menu = ContextMenuAt(ide, Tree().ItemPoint(at));
        const bool offered = menu && !(GetMenuState(menu, cmd::Paste, MF_BYCOMMAND) & MF_GRAYED);
        Press(VK_ESCAPE);
        EXPECT_EVENTUALLY(ShownPopupMenu() == nullptr);
        return offered;
    };
    EXPECT_TRUE(pasteOffered(L"&Help"));
    EXPECT_FALSE(pasteOffered(L"&File"));
    Tree().Select(L"&File");
    ide.Command(cmd::Paste);
    ide.Settle();
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"Extra"}));
}

// In an heir's outline nothing is let go on an inherited item, nor beside an item that an inherited one follows; the
// heir's own items still move among themselves.
TEST_F(MenuPainter, TheOutlineLetsNothingGoOnAnInheritedItem)
{
    NewMenu();
    HeirWithItemsAtEnd(L"m_dropbase", L"Extra\tMore\n");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"Extra", L"More"}));
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    const auto rightOf = [&](const std::wstring& item) {
        POINT point = Tree().ItemPoint(item);
        point.x += 80;
        return point;
    };
    Drag(Tree().ItemPoint(L"Extra"), rightOf(L"&Help"));
    EXPECT_BECOMES(status.Text(), L"This item is inherited and cannot be deleted or moved");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"Extra", L"More"}));

    POINT above = Tree().ItemPoint(L"Extra");
    above.y -= 4;
    Drag(Tree().ItemPoint(L"More"), above);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"More", L"Extra"}));
}

// In the outline the mark is a raised line above the item that the dragged one will come before, or below the last
// item of a level; beside a label the item goes in first.
TEST_F(MenuPainter, TheOutlinesMarkStandsWhereTheItemGoes)
{
    NewMenu();
    const auto shadowAt = [&](POINT point) {
        return GetPixel(WindowDC(Tree()), point.x, point.y) == GetSysColor(COLOR_BTNSHADOW);
    };
    const auto dragOnto = [&](const std::wstring& dragged, const std::wstring& target, bool upper, POINT mark) {
        const RECT label = Tree().ItemRect(target);
        const POINT to = Tree().ToScreen({label.left + 4, upper ? label.top + 2 : label.bottom - 2});
        bool shown = false;
        DragAndLook(Tree().ItemPoint(dragged), to, [&] {
            ide.Settle();
            shown = shadowAt(mark);
        });
        return shown;
    };
    const RECT open = Tree().ItemRect(L"&Open");
    EXPECT_TRUE(dragOnto(L"&Quit", L"&Open", true, {open.left + 5, open.top - 1})) << "over the item";
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help"}));
    const RECT help = Tree().ItemRect(L"&Help");
    EXPECT_TRUE(dragOnto(L"&Open", L"&Help", false, {help.left + 5, help.bottom})) << "under the last item";
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Help", L"&Open"}));

    // Beside a label an item goes in as the first child; the status bar says so only to the right of the label.
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    const std::wstring inside = L"This Insert/Paste will occur as the first child under the selected Item";
    const auto statusOver = [&](const std::wstring& dragged, POINT at) {
        std::wstring shown;
        DragAndLook(Tree().ItemPoint(dragged), Tree().ToScreen(at), [&] {
            ide.Settle();
            shown = status.Text();
        });
        return shown;
    };
    const RECT quit = Tree().ItemRect(L"&Quit");
    EXPECT_EQ(statusOver(L"&Open", {quit.right + 20, (quit.top + quit.bottom) / 2}), inside);
    Tree().Expand(L"&Quit");
    EXPECT_BECOMES(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help"}));
    const RECT file = Tree().ItemRect(L"&File");
    EXPECT_NE(statusOver(L"&Help", {file.left - 8, (file.top + file.bottom) / 2}), inside);
    Tree().Expand(L"&File");
    EXPECT_BECOMES(Items(), (Texts{L"&File", L"&Help", L"&Quit", L"&Open"}));
}

// Deleting several siblings leaves the first of the others current; deleting the last ones leaves their parent.
TEST_F(MenuPainter, DeletingSeveralItemsLeavesTheFirstOfTheOthersCurrent)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(L"&Help");
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(L"Extra\tMore\n");
    Tree().Select(L"&Help");
    ClickAt(Tree().ItemPoint(L"Extra"), {VK_SHIFT});
    painter.Command(cmd::DeleteMenuItem);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"More"}));
    EXPECT_BECOMES(Tree().SelectedItem(), L"&File");

    Tree().Select(L"&Open");
    ClickAt(Tree().ItemPoint(L"&Quit"), {VK_SHIFT});
    painter.Command(cmd::DeleteMenuItem);
    EXPECT_EQ(Items(), (Texts{L"&File", L"More"}));
    EXPECT_BECOMES(Tree().SelectedItem(), L"&File");
}

// The copies that Duplicate makes of several siblings go behind the current one of them.
TEST_F(MenuPainter, DuplicatesGoBehindTheCurrentItem)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(L"&Help");
    ClickAt(Tree().ItemPoint(L"&File"), {VK_SHIFT});
    painter.Command(cmd::Duplicate);
    const Texts items = Items();
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ((Texts{items.begin(), items.begin() + 4}), (Texts{L"&File", L"&Open", L"&Quit", L"&File"}));
    EXPECT_EQ(items.back(), L"&Help");
    EXPECT_EQ(std::ranges::count(items, L"&Help"), 2);
}

// An inherited item that joins the selection says on the status bar that it cannot move; a plain click says Ready.
TEST_F(MenuPainter, AnInheritedItemJoiningTheSelectionSaysItCannotMove)
{
    NewMenu();
    HeirWithItemsAtEnd(L"m_markbase", L"Extra\n");
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    const std::wstring fixed = L"This item is inherited and cannot be deleted or moved";
    Tree().Select(L"&File");
    ClickAt(Tree().ItemPoint(L"&Help"), {VK_CONTROL});
    EXPECT_BECOMES(status.Text(), fixed);
    Tree().Select(L"&File");
    EXPECT_BECOMES(status.Text(), L"Ready");
    // A range speaks of its last item.
    ClickAt(Tree().ItemPoint(L"&Help"), {VK_SHIFT});
    EXPECT_BECOMES(status.Text(), fixed);
    ClickAt(Tree().ItemPoint(L"Extra"), {VK_CONTROL});
    EXPECT_BECOMES(status.Text(), L"Ready");
}

// The item commands follow the current item: with an heir's own item current, a selection that reaches back to an
// inherited one may be cut, copied, duplicated and deleted, and the delete passes over the inherited item.
TEST_F(MenuPainter, ASelectionReachingAnInheritedItemIsDeletedWithoutIt)
{
    NewMenu();
    const PainterDriver heir = HeirWithItemsAtEnd(L"m_reachbase", L"Extra\n");
    Tree().Select(L"&Help");
    ClickAt(Tree().ItemPoint(L"Extra"), {VK_SHIFT});
    const HMENU menu = ContextMenuAt(ide, Tree().ItemPoint(L"Extra"));
    ASSERT_TRUE(menu);
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::DeleteMenuItem, cmd::Duplicate})
        EXPECT_FALSE(GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) << command;
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(ShownPopupMenu() == nullptr);
    heir.Command(cmd::DeleteMenuItem);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help"}));
    EXPECT_BECOMES(Tree().SelectedItem(), L"&File");
}

// A new item is named with the prefix and the first number that no menu of the library has.
TEST_F(MenuPainter, ANewItemsFirstNamePassesTheMenusOfTheLibrary)
{
    const PainterDriver first = Open(EntryAction::New);
    first.Command(cmd::InsertSubmenuItem);
    EXPECT_BECOMES(first.Property(L"Name"), L"m_1");
    Type(L"Entry\n");
    SaveMenuAs(L"m_1");
    Close();

    const PainterDriver second = Open(EntryAction::New);
    second.Command(cmd::InsertSubmenuItem);
    EXPECT_BECOMES(second.Property(L"Name"), L"m_2");
    Press(VK_ESCAPE);
}

// The second pane of the sheet's micro-help bar.
std::wstring RestrictionPane(const HostedIde& ide)
{
    std::wstring text;
    const HWND sheet = ide.Sheet();
    ide.Run([&](tagThis*) {
        const tagSheet* state = KZ_GetSheet(sheet);
        if (state && state->microBar && state->microBar->paneCount > 1)
            text = OrEmpty(state->microBar->panes[1].text);
    });
    return text;
}

// Beside the menu itself nothing can be inserted or moved, which the bar's second pane says while it is current, as it
// does for an inherited item; an item of the menu's own leaves the pane empty.
TEST_F(MenuPainter, TheSecondPaneSaysWhatTheCurrentItemForbids)
{
    NewMenu();
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(RestrictionPane(ide), L"Cannot Insert/Move");
    Tree().Select(L"&File");
    EXPECT_BECOMES(RestrictionPane(ide), L"");
    HeirWithItemsAtEnd(L"m_panebase", L"Extra\n");
    Tree().Select(L"&File");
    EXPECT_BECOMES(RestrictionPane(ide), L"Cannot Insert/Move");
    Tree().Select(L"Extra");
    EXPECT_BECOMES(RestrictionPane(ide), L"");
}

// An item dropped on itself, or a copy of it, changes nothing; an inherited item cannot move, which the status bar says
// when it is let go.
TEST_F(MenuPainter, DropsOnTheItemItselfOrOfAnInheritedItemChangeNothing)
{
    NewMenu();
    Drag(Bar().ToScreen({12, 29}), Bar().ToScreen({30, 29}), {VK_CONTROL});
    ide.Settle();
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
    SaveMenuAs(L"m_fixed");
    Close();

    Open(EntryAction::Inherit, L"m_fixed");
    ClickAt(Bar().ToScreen({10, 8}));
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    Drag(Bar().ToScreen({12, 45}), Bar().ToScreen({12, 23}));
    EXPECT_BECOMES(status.Text(), L"Cannot Move");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"&Quit", L"&Help"}));
}

// A move by the mouse does not go through the clipboard, so what the user copied before is still there to paste.
TEST_F(MenuPainter, DraggingAnItemLeavesTheClipboardAsItWas)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(L"&Help");
    painter.Command(cmd::Copy);
    POINT above = Tree().ItemPoint(L"&Open");
    above.y -= 4;
    Drag(Tree().ItemPoint(L"&Quit"), above);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help"}));
    Tree().Select(L"&Help");
    painter.Command(cmd::Paste);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help", L"&Help"}));
}

TEST_F(MenuPainter, InheritedItemsAreFixedAndGoWhenTheAncestorLosesThem)
{
    NewMenu();
    SaveMenuAs(L"m_base");
    Close();

    const PainterDriver heir = Open(EntryAction::Inherit, L"m_base");
    Choose(heir, Tree(), L"&Help", L"m_base::m_help");
    heir.SetProperty(L"Tag", L"mine");
    Tree().Select(L"&File");
    heir.Command(cmd::Cut);
    Drag(Tree().ItemPoint(L"&Help"), Tree().ItemPoint(L"&File"));
    heir.Command(cmd::InsertMenuItemAtEnd);
    Type(L"Extra\n");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Help", L"Extra"}));
    EXPECT_CONTAINS(SaveMenuAs(L"m_heir"), L"type m_help from m_base`m_help within m_heir");
    Close();

    Open(EntryAction::Open, L"m_base");
    Tree().Select(L"&Help");
    ide.Command(cmd::Delete);
    ide.Command(cmd::SaveMenu);
    Close();
    Launch(cmd::MenuPainter, EntryAction::Open, L"m_heir");
    AnswerDialog(L"Some menu items inherit from items removed from an ancestor");
    EXPECT_EQ(Items(), (Texts{L"&File", L"Extra"}));
    EXPECT_EQ(Stored(L"m_heir").find(L"m_help"), std::wstring::npos);
}

// In an heir the menu and its items show the ancestor before their names, at most 80 characters, and cannot be
// renamed.
TEST_F(MenuPainter, AnHeirShowsTheAncestorBeforeEachNameAndLocksIt)
{
    const std::wstring longText(78, L'x');
    const PainterDriver painter = NewMenu();
    Tree().Select(L"&Help");
    painter.Command(cmd::InsertMenuItemAtEnd);
    Type(longText + L"\n");
    EXPECT_BECOMES(painter.Property(L"Name"), (L"m_" + longText).substr(0, 79));
    SaveMenuAs(L"m_longbase");
    Close();

    const PainterDriver heir = Open(EntryAction::Inherit, L"m_longbase");
    Choose(heir, Tree(), longText, (L"m_longbase::m_" + longText).substr(0, 80));
    EXPECT_EQ(heir.Property(L"Lock Name"), L"true");
    heir.SetProperty(L"Name", L"m_other");
    ide.Settle();
    EXPECT_EQ(heir.Property(L"Name"), (L"m_longbase::m_" + longText).substr(0, 80));

    Tree().Select(Tree().Items().front());
    EXPECT_EVENTUALLY(heir.Property(L"Name").starts_with(L"m_longbase::"));
}

TEST_F(MenuPainter, AReservedWordIsNoNameHoweverOftenItIsConfirmed)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    painter.GoToProperty(L"Lock Name");
    Press(VK_SPACE);
    painter.SetProperty(L"Name", L"if");
    SaveScreenshot(L"menu-name-dialog");
    AnswerDialog(L"Reserved Word");
    const Control again = WaitForDialog(L"Reserved Word");
    again.OfClass(WC_EDITW).SetText(L"m_leave");
    again.Push(L"OK");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_leave");
}

// The Delete command leaves the item behind the deleted one current; an undone insertion the one in front of it.
TEST_F(MenuPainter, ARemovedItemLeavesItsNeighbourCurrent)
{
    const PainterDriver painter = NewMenu();
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.Command(cmd::InsertMenuItem);
    Type(L"New\n");
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Open", L"New", L"&Quit", L"&Help"}));
    while (Items().size() > 4)
        painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_open");

    painter.Command(cmd::Delete);
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Help"}));
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
}

// The colours of a column of the bar view from its top.
std::vector<COLORREF> ColumnOf(HWND view, int x, int height)
{
    const WindowDC dc(view);
    std::vector<COLORREF> column;
    for (int y = 0; y < height; ++y)
        column.push_back(GetPixel(dc, x, y));
    return column;
}

// The classic bar has a raised frame, and a menu without items shows the window in that frame, under its bar. A
// hidden item is hatched in the colour behind it, which is the highlight when it is selected.
TEST_F(MenuPainter, TheClassicBarIsFramedAndHatchesAHiddenItemInItsOwnColour)
{
    // The frame's light edge and the menu are made colours of their own for the while.
    constexpr int kChanged[] = {COLOR_BTNHIGHLIGHT, COLOR_MENU};
    const COLORREF system[] = {GetSysColor(kChanged[0]), GetSysColor(kChanged[1])};
    const COLORREF light = RGB(250, 240, 120);
    const COLORREF menu = RGB(200, 230, 200);
    const COLORREF changed[] = {light, menu};
    SetSysColors(2, kChanged, changed);
    const ScopeExit restoreColors([&] { SetSysColors(2, kChanged, system); });
    const COLORREF window = GetSysColor(COLOR_WINDOW);

    Open(EntryAction::New);
    ide.Settle();
    EXPECT_EQ(ColumnOf(Bar(), 300, 6), (std::vector<COLORREF>{window, window, window, light, window, window}));
    ide.Command(cmd::CloseMenu);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);

    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    ide.Settle();
    const std::vector<COLORREF> bar = ColumnOf(Bar(), 300, 40);
    EXPECT_EQ(bar[0], light);
    EXPECT_EQ(bar[1], menu);
    const auto end = std::ranges::find(bar, GetSysColor(COLOR_BTNSHADOW));
    ASSERT_NE(end, bar.end());
    EXPECT_EQ(end[1], window) << "the bar ends at its frame";

    painter.GoToProperty(L"Visible");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Visible"), L"false");
    ide.Settle();
    // The selected cell is the only highlighted one.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const RECT client = ClientRect(Bar());
    const WindowDC dc(Bar());
    RECT cell{client.right, client.bottom, 0, 0};
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (GetPixel(dc, x, y) == highlight)
                UnionRect(&cell, &cell, std::array{RECT{x, y, x + 1, y + 1}}.data());
        }
    }
    ASSERT_FALSE(IsRectEmpty(&cell));
    int menuPixels = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x)
            menuPixels += GetPixel(dc, x, y) == menu;
    }
    EXPECT_EQ(menuPixels, 0);
    SaveScreenshot(L"menu-hidden-item");
}

// What a text measures in the system's menu font.
SIZE MenuTextExtent(const std::wstring& text)
{
    NONCLIENTMETRICSW metrics{.cbSize = sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const UniqueFont font(CreateFontIndirectW(&metrics.lfMenuFont));
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const SelectedObject selected(dc.get(), font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// A classic drop-down is as wide as its longest label and its longest shortcut, with 14 pixels at either end for the
// check mark and the arrow, inside a frame of 2. The check mark is the module's own glyph, in the text's colour.
TEST_F(MenuPainter, AClassicDropDownHasRoomForItsLabelsShortcutsAndGlyphs)
{
    const PainterDriver painter = NewMenu();
    OpenOnF5(painter);
    Tick(painter, L"Checked");
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    ide.Settle();

    const SIZE file = MenuTextExtent(L"&File");
    const SIZE open = MenuTextExtent(L"&Open");
    const LONG labels = std::max(open.cx, MenuTextExtent(L"&Quit").cx);
    // The drop-down hangs from the bottom of its bar item.
    const LONG barBottom = 1 + file.cy + 4;
    const LONG right = 2 + labels + MenuTextExtent(L"F5").cx + 28 + 2;
    const WindowDC dc(Bar());
    const LONG row = barBottom + 2 + (open.cy + 4) / 2;
    LONG last = -1;
    for (LONG x = 0; x < right + 40; ++x) {
        if (GetPixel(dc, x, row) != GetSysColor(COLOR_WINDOW))
            last = x;
    }
    EXPECT_EQ(last, right - 1) << "the frame's right edge";

    const HMODULE module = LoadLibraryExW(L"kzudo170.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const UniqueBitmap glyph(LoadBitmapW(module, MAKEINTRESOURCEW(menu_res::CheckMark)));
    FreeLibrary(module);
    ASSERT_NE(glyph.get(), nullptr);
    const UniqueDC source(CreateCompatibleDC(nullptr));
    const SelectedObject selected(source.get(), glyph.get());
    const LONG top = barBottom + 2 + (open.cy + 4 - 14) / 2;
    int inked = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            const bool ink = GetPixel(source.get(), x, y) == RGB(0, 0, 0);
            inked += ink;
            EXPECT_EQ(GetPixel(dc, 2 + x, top + y), GetSysColor(ink ? COLOR_MENUTEXT : COLOR_MENU)) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 0);
    SaveScreenshot(L"menu-classic-drop-down");
}

// The bar view scrolls by a pixel a line, to the thumb's position, and the text box moves with the content. The answer
// says whether it scrolled: a menu without items has nothing to scroll across. Keys do not scroll.
TEST_F(MenuPainter, TheBarViewScrollsByAPixelALineAndTheTextBoxMovesWithIt)
{
    Open(EntryAction::New);
    EXPECT_EQ(Bar().Send(WM_HSCROLL, SB_LINEDOWN), 0);
    ide.Command(cmd::CloseMenu);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);

    const PainterDriver painter = NewMenu();
    Tree().Select(L"&Quit");
    painter.Command(cmd::InsertMenuItemAtEnd);
    std::wstring many;
    for (int item = 0; item < 40; ++item)
        many += L"Item" + std::to_wstring(item) + (item < 39 ? L"\t" : L"\n");
    Type(many);
    EXPECT_BECOMES(Items().size(), 44u);
    ClickAt(Bar().ToScreen({10, 8}));
    ide.Settle();
    ASSERT_TRUE(GetWindowLongW(Bar(), GWL_STYLE) & WS_VSCROLL);
    const std::vector<COLORREF> before = ColumnOf(Bar(), 8, 200);
    EXPECT_EQ(Bar().Send(WM_VSCROLL, SB_LINEDOWN), 1);
    ide.Settle();
    const std::vector<COLORREF> after = ColumnOf(Bar(), 8, 200);
    EXPECT_TRUE(std::equal(after.begin(), after.end() - 1, before.begin() + 1)) << "one pixel up";

    EXPECT_EQ(Bar().Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30)), 1);
    EXPECT_EQ(GetScrollPos(Bar(), SB_VERT), 30);
    ClickAt(Bar().ToScreen({20, 60}));
    painter.Command(cmd::EditMenuItemText);
    EXPECT_EVENTUALLY(FocusedControl().ClassName() == WC_EDITW);
    const RECT box = RectInParent(FocusedControl());
    EXPECT_EQ(Bar().Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20)), 1);
    ASSERT_EQ(FocusedControl().ClassName(), WC_EDITW) << "the edit goes on";
    EXPECT_EQ(RectInParent(FocusedControl()).top, box.top + 10);
    Press(VK_ESCAPE);

    // The arrow keys move the current item without scrolling to it.
    EXPECT_EQ(Bar().Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200)), 1);
    const int scrolled = GetScrollPos(Bar(), SB_VERT);
    ClickAt(Bar().ToScreen({20, 60}));
    for (int step = 0; step < 10; ++step)
        Press(VK_UP);
    EXPECT_EQ(GetScrollPos(Bar(), SB_VERT), scrolled);
}

// In the bar the arrow keys move the current item and leave a multi-selection as it is: Delete then takes both items.
TEST_F(MenuPainter, TheArrowKeysLeaveAMultiSelectionInTheBar)
{
    const PainterDriver painter = NewMenu();
    ClickAt(Bar().ToScreen({10, 8}));
    ClickAt(Bar().ToScreen({45, 8}), {VK_SHIFT});
    EXPECT_EQ(Tree().SelectedItem(), L"&Help");
    Press(VK_LEFT);
    EXPECT_EQ(Tree().SelectedItem(), L"&File");
    painter.Command(cmd::Delete);
    EXPECT_BECOMES(Items().size(), 0u);
}

// Whether any pixel of the bar view has the colour.
bool ShowsColor(HWND view, COLORREF color)
{
    const RECT client = ClientRect(view);
    const WindowDC dc(view);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (GetPixel(dc, x, y) == color)
                return true;
        }
    }
    return false;
}

// A click beside the items closes the drop-downs and leaves the bar without a current item: nothing is lit, the item
// commands and the arrow keys do nothing and the other views keep their selection. A click on an item takes up from
// there. From the menu itself only Right leads, to the first item.
TEST_F(MenuPainter, AClickBesideTheItemsLeavesTheBarWithoutACurrentItem)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    ide.Settle();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_TRUE(ShowsColor(Bar(), highlight));
    ClickAt(Bar().ToScreen({300, 150}));
    ide.Settle();
    EXPECT_FALSE(ShowsColor(Bar(), highlight));
    EXPECT_EQ(ide.EnabledCommands({cmd::Cut, cmd::DeleteMenuItem, cmd::InsertMenuItem, cmd::InsertSubmenuItem}),
              (std::vector<bool>{false, false, false, false}))
        << "the item commands have nothing to act on";
    for (const WORD key : {VK_DOWN, VK_RIGHT, VK_LEFT})
        Press(key);
    EXPECT_EQ(Tree().SelectedItem(), L"&Quit");
    EXPECT_EQ(painter.Property(L"Name"), L"m_quit");

    ClickAt(Bar().ToScreen({10, 8}));
    EXPECT_EQ(Tree().SelectedItem(), L"&File");
    Press(VK_RIGHT);
    EXPECT_EQ(Tree().SelectedItem(), L"&Help");

    Tree().Select(Tree().Items().front());
    // Beside the items a right click only takes the focus.
    RightClickAt(Bar().ToScreen({300, 150}));
    ide.Settle();
    for (const WORD key : {VK_DOWN, VK_UP, VK_LEFT})
        Press(key);
    EXPECT_EQ(Tree().SelectedItem(), Tree().Items().front());
    Press(VK_RIGHT);
    EXPECT_EQ(Tree().SelectedItem(), L"&File");
}

// In the bar view a drop in the upper half of a drop-down's first item goes in front of it, under a line over the item;
// one in the right fifth of a bar item goes in as its first child, under a short line along the item's bottom. The
// marks are raised edges.
TEST_F(MenuPainter, DropsInTheBarGoWhereTheirMarksShow)
{
    NewMenu();
    ide.Settle();
    const SIZE file = MenuTextExtent(L"&File");
    const LONG barBottom = 1 + file.cy + 4;
    const LONG itemHeight = MenuTextExtent(L"&Open").cy + 4;
    const RECT open{2, barBottom + 2, 2 + std::max(MenuTextExtent(L"&Open").cx, MenuTextExtent(L"&Quit").cx) + 28,
                    barBottom + 2 + itemHeight};
    const RECT help{file.cx + 6, 1, file.cx + 6 + MenuTextExtent(L"&Help").cx + 6, 1 + file.cy + 4};
    // A line of one pixel shows the edge's shadow, which is drawn last.
    const auto isEdge = [&](POINT point) {
        return GetPixel(WindowDC(Bar()), point.x, point.y) == GetSysColor(COLOR_BTNSHADOW);
    };
    const POINT overOpen{20, open.top};
    ASSERT_FALSE(isEdge(overOpen));
    bool marked = false;
    DragAndLook(Bar().ToScreen({20, open.bottom + itemHeight / 2}), Bar().ToScreen({20, open.top + 2}), [&] {
        ide.Settle();
        marked = isEdge(overOpen);
    });
    EXPECT_TRUE(marked) << "a line over the first item";
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Open", L"&Help"}));

    const POINT underHelp{help.left + 8, help.bottom - 1};
    ide.Settle();
    ASSERT_FALSE(isEdge(underHelp));
    marked = false;
    DragAndLook(Bar().ToScreen({20, open.bottom + itemHeight / 2}), Bar().ToScreen({help.right - 2, 8}), [&] {
        ide.Settle();
        marked = isEdge(underHelp);
    });
    EXPECT_TRUE(marked) << "a line along the bottom of the item that takes it in";
    EXPECT_EQ(Items(), (Texts{L"&File", L"&Quit", L"&Help", L"&Open"}));
}

// A classic toolbar is grey whatever the system's button colour is.
constexpr COLORREF kClassicToolbar = RGB(192, 192, 192);

TEST_F(MenuPainter, TheBarShowsToolbarsAndTheContemporaryStyle)
{
    const PainterDriver painter = NewMenu();
    const auto colorAt = [&](POINT point) {
        ide.Settle();
        return GetPixel(WindowDC(Bar()), point.x, point.y);
    };
    // The system's button face is made another colour for the while.
    constexpr int kFace = COLOR_BTNFACE;
    const COLORREF systemFace = GetSysColor(kFace);
    const COLORREF otherFace = RGB(200, 220, 240);
    SetSysColors(1, &kFace, &otherFace);
    const ScopeExit restoreFace([&] { SetSysColors(1, &kFace, &systemFace); });
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    EXPECT_EQ(colorAt({200, 30}), GetSysColor(COLOR_WINDOW));
    painter.SetProperty(L"ToolbarItemName", L"Save!");
    painter.SetProperty(L"ToolbarItemBarIndex", L"2");
    EXPECT_EQ(colorAt({200, 30}), kClassicToolbar);

    // In the margin of the open drop-down.
    constexpr POINT kMargin{8, 40};
    const COLORREF classic = colorAt(kMargin);
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    ClickAt(Bar().ToScreen({10, 8}));
    SaveScreenshot(L"menu-contemporary");
    EXPECT_NE(colorAt(kMargin), classic);
}

// In a contemporary drop-down the item under the pointer is the one lit, else the current one, as in a running menu.
// The highlight leaves the drop-down's picture column as it is, and a hidden item is hatched where its highlight is,
// beyond the room of the pictures.
TEST_F(MenuPainter, AContemporaryDropDownLightsOneItemBesideItsPictureColumn)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    Tree().Select(L"&Open");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_open");
    painter.SetProperty(L"MenuImage", L"Save!");
    Tree().Select(L"&Quit");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");

    // Where the highlight begins, the frame of a lit item runs across its top and bottom rows.
    constexpr int kBody = 31;
    constexpr int kPictureColumn = 4;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const auto litRows = [&] {
        ide.Settle();
        const WindowDC dc(Bar());
        std::vector<int> rows;
        for (int y = 20; y < 120; ++y) {
            if (GetPixel(dc, kBody, y) == highlight)
                rows.push_back(y);
        }
        return rows;
    };
    const auto pixel = [&](int x, int y) { return GetPixel(WindowDC(Bar()), x, y); };

    MoveMouseTo(Bar().ToScreen({300, 200}));
    const std::vector<int> quit = litRows();
    ASSERT_EQ(quit.size(), 2u) << "one item is lit";
    const int height = quit[1] - quit[0] + 1;
    MoveMouseTo(Bar().ToScreen({kBody + 10, quit[0] - height / 2}));
    const std::vector<int> open = litRows();
    ASSERT_EQ(open.size(), 2u) << "only the item under the pointer is lit";
    EXPECT_EQ(open[1] + 1, quit[0]);
    SaveScreenshot(L"menu-contemporary-lit");
    EXPECT_EQ(pixel(kPictureColumn, open[0] + 2), pixel(kPictureColumn, quit[0] + 2));
    EXPECT_NE(pixel(kBody + 2, open[0] + 2), pixel(kBody + 2, quit[0] + 2));

    MoveMouseTo(Bar().ToScreen({300, 200}));
    EXPECT_EQ(litRows(), quit);
    painter.GoToProperty(L"Visible");
    Press(VK_SPACE);
    EXPECT_BECOMES(painter.Property(L"Visible"), L"false");
    ide.Settle();
    SaveScreenshot(L"menu-contemporary-hidden");
    const int y = quit[0] + height / 2;
    EXPECT_EQ(pixel(kPictureColumn, y), pixel(kPictureColumn, y + 1)) << "the picture column is not hatched";
    // Nor the room of the pictures, since an item of the drop-down shows one.
    constexpr int kPictureRoom = 16;
    EXPECT_EQ(pixel(kBody + 2, y), pixel(kBody + 2, y + 1));
    EXPECT_NE(pixel(kBody + kPictureRoom + 2, y), pixel(kBody + kPictureRoom + 2, y + 1)) << "the highlight is hatched";
}

// In the contemporary style each item is measured in its own size: a pasted item that kept a larger text than the
// menu now has gets a higher cell, which its text box shows.
TEST_F(MenuPainter, AContemporaryItemIsMeasuredInItsOwnSize)
{
    const PainterDriver painter = NewMenu();
    Tree().Select(Tree().Items().front());
    EXPECT_BECOMES(painter.Property(L"MenuStyle"), L"PlainMenu!");
    painter.SetProperty(L"MenuStyle", L"S");
    Press(VK_RETURN);
    const auto sizeOfTheMenu = [&](const wchar_t* size) {
        Tree().Select(Tree().Items().front());
        painter.SetProperty(L"TextSize", size);
        EXPECT_BECOMES(painter.Property(L"TextSize"), size);
    };
    sizeOfTheMenu(L"14");
    Tree().Select(L"&File");
    painter.Command(cmd::Copy);
    sizeOfTheMenu(L"8");
    Tree().Select(L"&Help");
    painter.Command(cmd::Paste);
    // Its drop-down is closed in the outline.
    EXPECT_BECOMES(Items().size(), 5u);

    const auto boxHeight = [&] {
        painter.Command(cmd::EditMenuItemText);
        EXPECT_EVENTUALLY(FocusedControl().ClassName() == WC_EDITW);
        const LONG height = Height(RectInParent(FocusedControl()));
        Press(VK_ESCAPE);
        return height;
    };
    ClickAt(Bar().ToScreen({10, 8}));
    const LONG own = boxHeight();
    for (const WORD key : {VK_RIGHT, VK_RIGHT})
        Press(key);
    EXPECT_GT(boxHeight(), own);
}

// What the runtime's toolbars of the bar view hold: for each toolbar from the top, its buttons as they were added.
struct ShownButton {
    short id;
    RECT rect;
    bool hasPicture;
    bool lit;

    bool operator==(const ShownButton& other) const
    {
        return id == other.id && EqualRect(&rect, &other.rect) && hasPicture == other.hasPicture && lit == other.lit;
    }
};
using ShownToolbars = std::vector<std::vector<ShownButton>>;

ShownToolbars ToolbarsOf(const HostedIde& ide, HWND view)
{
    ide.Settle();
    ShownToolbars shown;
    ide.Run([&](tagThis*) {
        WindowToolbars* toolbars = vm_WindowToolbarsOf(view);
        ASSERT_NE(toolbars, nullptr);
        for (int bar = 0; const ToolbarId id = vm_WindowToolbarsBar(toolbars, bar); ++bar) {
            auto& buttons = shown.emplace_back();
            for (int index = 0; const KZ_ToolbarButton* button = vm_WindowToolbarsButton(toolbars, id, index); ++index)
                buttons.push_back(
                    {button->id, button->rect, button->picture != nullptr, (button->state & button_state::Lit) != 0});
        }
    });
    return shown;
}

std::vector<short> IdsOf(const std::vector<ShownButton>& buttons)
{
    std::vector<short> ids;
    for (const ShownButton& button : buttons)
        ids.push_back(button.id);
    return ids;
}

// The buttons are numbered in tree order and stand on the toolbar of their bar index, of which 0 and 1 are the
// first and anything above 16 the last. The button of the current item is lit.
TEST_F(MenuPainter, ToolbarButtonsStandOnTheToolbarsOfTheirBarIndexesAndTheCurrentOneIsLit)
{
    const PainterDriver painter = NewMenu();
    struct Case {
        const wchar_t* item;
        const wchar_t* name;
        const wchar_t* barIndex;
    };
    for (const Case& each :
         {Case{L"&Quit", L"m_quit", L"0"}, Case{L"&Open", L"m_open", L"17"}, Case{L"&Help", L"m_help", L"1"}}) {
        Choose(painter, Tree(), each.item, each.name);
        painter.SetProperty(L"ToolbarItemName", L"Save!");
        painter.SetProperty(L"ToolbarItemBarIndex", each.barIndex);
    }
    // &Open, &Quit, &Help in tree order.
    ShownToolbars shown = ToolbarsOf(ide, Bar());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(IdsOf(shown[0]), (std::vector<short>{1, 2}));
    EXPECT_EQ(IdsOf(shown[1]), (std::vector<short>{0}));
    EXPECT_TRUE(shown[0][1].lit && !shown[0][0].lit && !shown[1][0].lit);
    EXPECT_LT(shown[0][0].rect.right, shown[0][1].rect.left + 1);
    EXPECT_GT(shown[1][0].rect.top, shown[0][0].rect.bottom);

    // Choosing an item lights its button. A click on a button is one beside the items: no item is current in the bar
    // then, and no button lit.
    Choose(painter, Tree(), L"&Open", L"m_open");
    shown = ToolbarsOf(ide, Bar());
    EXPECT_TRUE(shown[1][0].lit && !shown[0][1].lit);
    ClickAt(Bar().ToScreen({300, 150}));
    const RECT open = ToolbarsOf(ide, Bar())[1][0].rect;
    ClickAt(Bar().ToScreen({(open.left + open.right) / 2, (open.top + open.bottom) / 2}));
    ide.Settle();
    shown = ToolbarsOf(ide, Bar());
    EXPECT_FALSE(shown[1][0].lit || shown[0][0].lit || shown[0][1].lit);
    EXPECT_EQ(painter.Property(L"Name"), L"m_open");

    // Without a picture name the item loses its button, and its toolbar goes with its last button.
    painter.GoToProperty(L"ToolbarItemName");
    Type(L"x");
    Press(VK_BACK);
    Press(VK_RETURN);
    EXPECT_EVENTUALLY(ToolbarsOf(ide, Bar()).size() == 1u);
    EXPECT_EQ(IdsOf(ToolbarsOf(ide, Bar())[0]), (std::vector<short>{0, 1}));

    // An order puts &Quit behind &Help.
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    painter.SetProperty(L"ToolbarItemOrder", L"3");
    EXPECT_EVENTUALLY(ToolbarsOf(ide, Bar())[0][0].rect.left > ToolbarsOf(ide, Bar())[0][1].rect.left);
}

// A picture name that names no picture still gives a button, with an empty face.
TEST_F(MenuPainter, AToolbarButtonWhosePictureIsNotFoundShowsNone)
{
    const PainterDriver painter = NewMenu();
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    // The colours in the square where the button shows its picture.
    const auto face = [&] {
        const ShownToolbars shown = ToolbarsOf(ide, Bar());
        EXPECT_EQ(shown.size(), 1u);
        const RECT button = shown.empty() || shown[0].empty() ? RECT{} : shown[0][0].rect;
        const WindowDC dc(Bar());
        std::set<COLORREF> colors;
        for (int y = button.top + 4; y < button.top + 20; ++y) {
            for (int x = button.left + 4; x < button.left + 20; ++x)
                colors.insert(GetPixel(dc, x, y));
        }
        return std::pair{shown.empty() || shown[0].empty() ? false : shown[0][0].hasPicture, colors.size()};
    };
    painter.SetProperty(L"ToolbarItemName", L"Save!");
    // On the bar, &Help closes the drop-down of &File, which lies over the button.
    ClickAt(Bar().ToScreen({45, 8}));
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_help");
    const auto [withPicture, picturedColors] = face();
    EXPECT_TRUE(withPicture);
    EXPECT_GT(picturedColors, 2u);

    Tree().Select(L"&Quit");
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_quit");
    painter.SetProperty(L"ToolbarItemName", L"no_such_picture.bmp");
    // On the bar, &Help closes the drop-down of &File, which lies over the button.
    ClickAt(Bar().ToScreen({45, 8}));
    EXPECT_BECOMES(painter.Property(L"Name"), L"m_help");
    const auto [hasPicture, plainColors] = face();
    EXPECT_FALSE(hasPicture);
    EXPECT_EQ(plainColors, 1u);
    EXPECT_EQ(GetPixel(WindowDC(Bar()), 200, 30), kClassicToolbar) << "the toolbar stays";
    SaveScreenshot(L"menu-toolbar-button-without-picture");
}

TEST_F(MenuPainter, ToolbarButtonsShowTheirTextInTheToolbarColourAndLiftWhenAnimated)
{
    constexpr COLORREF kText = RGB(255, 0, 0);
    NewMenu();
    std::wstring source = SaveMenuAs(L"m_buttons");
    Close();
    source = WithValues(source, L"m_buttons",
                        Format(L"this.ToolbarStyle = StyledToolbar!\nthis.ToolbarTextColor = %u\n", kText));
    source = WithValues(source, L"m_quit",
                        L"this.ToolbarItemName = \"Save!\"\nthis.ToolbarItemText = \"Keep,Keep it\"\n"
                        L"this.ToolbarItemSpace = 12\n");
    s_workspace->Write(L"m_buttons.srm", source);

    // The toolbar lies under the bar. The button stands beside the drop-down of &File.
    const auto toolbar = [&] {
        ide.Settle();
        const RECT client = ClientRect(Bar());
        std::vector<COLORREF> pixels;
        const WindowDC dc(Bar());
        for (int y = 20; y < 60; ++y) {
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        }
        return pixels;
    };
    const PainterDriver painter = Open(EntryAction::Open, L"m_buttons");
    Tree().Expand(L"&File");
    Choose(painter, Tree(), L"&Quit", L"m_quit");
    const std::vector<COLORREF> still = toolbar();
    EXPECT_GT(std::ranges::count(still, kText), 0);
    painter.GoToProperty(L"ToolbarAnimation");
    Press(VK_SPACE);
    EXPECT_EVENTUALLY(toolbar() != still);
    SaveScreenshot(L"menu-toolbar");
}

// A colour may be stored as one of the system's: the highlight of a contemporary toolbar's lit button is the same
// whichever way it is stored.
TEST_F(MenuPainter, AContemporaryToolbarTakesItsHighlightColourAsTheSystemsColour)
{
    NewMenu();
    std::wstring source = SaveMenuAs(L"m_lit");
    Close();
    // Beside the drop-down of &File, which stays open over the toolbar.
    source = WithValues(source, L"m_quit", L"this.ToolbarItemName = \"Save!\"\nthis.ToolbarItemSpace = 12\n");
    const auto litEdge = [&](RuntimeColor highlight) {
        s_workspace->Write(L"m_lit.srm", WithValues(source, L"m_lit",
                                                    Format(L"this.ToolbarStyle = StyledToolbar!\n"
                                                           L"this.ToolbarHighlightColor = %u\n",
                                                           highlight)));
        const PainterDriver painter = Open(EntryAction::Open, L"m_lit");
        Tree().Expand(L"&File");
        Choose(painter, Tree(), L"&Quit", L"m_quit");
        const ShownToolbars shown = ToolbarsOf(ide, Bar());
        const bool lit = shown.size() == 1 && shown[0].size() == 1 && shown[0][0].lit;
        const RECT button = lit ? shown[0][0].rect : RECT{};
        const COLORREF edge = lit ? GetPixel(WindowDC(Bar()), button.left, (button.top + button.bottom) / 2) : 0;
        Close();
        return std::pair{lit, edge};
    };
    const auto [lit, asSystem] = litEdge(color::System(COLOR_HIGHLIGHT));
    ASSERT_TRUE(lit);
    EXPECT_EQ(asSystem, litEdge(GetSysColor(COLOR_HIGHLIGHT)).second);
    EXPECT_NE(asSystem, litEdge(RGB(255, 0, 0)).second);
}

TEST_F(MenuPainter, AControlOnTheToolbarIsSavedAndComesBackAndUndoTakesItAway)
{
    const PainterDriver painter = NewMenu();
    const std::wstring control = PlaceButton(painter);
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(Items().size(), 4u);
    painter.Command(cmd::Redo);
    EXPECT_BECOMES(Items().size(), 5u);
    Tree().Select(control);
    painter.SetProperty(L"ToolbarItemBarIndex", L"2");
    Press(VK_RETURN);

    const std::wstring source = SaveMenuAs(L"m_controls");
    for (const std::wstring& part : Texts{L"type " + control + L" from commandbutton within m_controls",
                                          L"this." + control + L"=create " + control,
                                          L"this.Control[]={this." + control + L"}", L"ToolbarItemBarIndex = 2"})
        EXPECT_CONTAINS(source, part);
    Close();

    const PainterDriver reopened = Open(EntryAction::Open, L"m_controls");
    EXPECT_BECOMES(Items().back(), control);
    Tree().Select(Tree().Items().front());
    Bar().OfClass(WC_BUTTONW).Click();
    EXPECT_BECOMES(reopened.Property(L"Name"), control);
    SaveScreenshot(L"menu-toolbar-control");
    EXPECT_BECOMES(reopened.Property(L"ToolbarItemBarIndex"), L"2");
    reopened.SetProperty(L"Name", L"cb_keep");
    EXPECT_BECOMES(Items().back(), L"cb_keep");
    Tree().Select(L"cb_keep");
    reopened.Command(cmd::Delete);
    EXPECT_EVENTUALLY(Items().back() != L"cb_keep");
    reopened.Command(cmd::SaveMenu);
    EXPECT_EQ(Stored(L"m_controls").find(L"cb_keep"), std::wstring::npos);
}

// A control's name, text and font are its own: the menu's rows for them stay away, and the control's own rows stay
// open.
TEST_F(MenuPainter, AControlOnTheToolbarKeepsItsOwnNameTextAndFont)
{
    const PainterDriver painter = NewMenu();
    PlaceButton(painter);
    for (const wchar_t* row : {L"Lock Name", L"Shortcut Key", L"Shortcut Ctrl", L"Object Type"})
        EXPECT_EQ(painter.Property(row), L"(no such row)") << row;
    EXPECT_NE(painter.Property(L"FontCharSet"), L"(no such row)");

    painter.SetProperty(L"Text", L"Go");
    EXPECT_BECOMES(painter.Property(L"Text"), L"Go");
    painter.SetProperty(L"TextSize", L"14");
    EXPECT_BECOMES(painter.Property(L"TextSize"), L"14");
    painter.SetProperty(L"Name", L"cb_go");
    EXPECT_BECOMES(Items().back(), L"cb_go");
    const std::wstring source = SaveMenuAs(L"m_owncontrol");
    EXPECT_CONTAINS(source, L"type cb_go from commandbutton within m_owncontrol");
    EXPECT_CONTAINS(source, L"string Text = \"Go\"");
    EXPECT_CONTAINS(source, L"integer TextSize = -14");
}

// A see-through picture, picture hyperlink or picture button on a toolbar shows the window colour where its picture
// leaves room: a control of the menu has no parent control whose colour it could show.
TEST_F(MenuPainter, SeeThroughPictureControlsOnTheToolbarShowTheWindowColour)
{
    struct Case {
        CommandId tool;
        const wchar_t* type;
        const wchar_t* windowClass;
    };
    constexpr Case kCases[] = {{cmd::ToolPictureButton, L"picturebutton", WC_BUTTONW},
                               {cmd::ToolPicture, L"picture", L"KZStatic170"},
                               {cmd::ToolPictureHyperLink, L"picturehyperlink", L"KZStatic170"}};
    constexpr int kWindow = COLOR_WINDOW;
    const COLORREF systemWindow = GetSysColor(kWindow);
    const COLORREF otherWindow = RGB(230, 200, 90);
    const ScopeExit restoreWindow([&] { SetSysColors(1, &kWindow, &systemWindow); });
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.type);
        SetSysColors(1, &kWindow, &systemWindow);
        NewMenu().Command(test.tool);
        EXPECT_BECOMES(Items().size(), 5u);
        const std::wstring control = Items().back();
        const std::wstring menu = L"m_" + std::wstring(test.type);
        std::wstring source = SaveMenuAs(menu);
        Close();
        const std::wstring header = L"type " + control + L" from " + test.type + L" within " + menu + L"\r\n";
        ASSERT_NE(source.find(header), std::wstring::npos) << "no type block for " << control;
        // The block after the forward declarations.
        source.insert(source.rfind(header) + header.size(), Format(L"long backcolor = %u\r\n", color::Transparent));
        s_workspace->Write(menu + L".srm", source);

        SetSysColors(1, &kWindow, &otherWindow);
        Open(EntryAction::Open, menu);
        EXPECT_BECOMES(Items().back(), control);
        const Control shown = Bar().OfClass(test.windowClass);
        const RECT client = ClientRect(shown);
        // Above the middle, where a picture that is not found shows its name.
        EXPECT_BECOMES(GetPixel(WindowDC(shown), client.right / 2, client.bottom / 4), otherWindow);
        SaveScreenshot(L"menu-toolbar-see-through-" + std::wstring(test.type));
        Close();
    }
}

// The window in which a running window shows its menu's toolbars.
constexpr wchar_t kRunningToolbars[] = L"KZMenuToolbars170";

RECT RectIn(HWND window, HWND parent)
{
    RECT rect = ScreenRect(window);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT Middle(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A running window shows the button of an item that names a picture, and the menu's control, on a toolbar above its
// own controls; a click on the button runs the item's script.
TEST_F(MenuPainter, ARunningWindowShowsItsMenusToolbarsAndAButtonRunsTheItemsScript)
{
    std::wstring source = SavedMenu(L"m_runbar", cmd::ToolSingleLineEdit);
    EXPECT_CONTAINS(source, L"from singlelineedit within m_runbar");
    source = WithValues(source, L"m_quit", L"this.ToolbarItemName = \"Save!\"\n");
    const Control window = RunSaved(L"m_runbar", source);
    const Control strip = window.OfClass(kRunningToolbars);
    ShownToolbars shown = ToolbarsOf(ide, strip);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(IdsOf(shown[0]), (std::vector<short>{0, 1}));
    EXPECT_TRUE(shown[0][0].hasPicture);

    const RECT edit = RectIn(strip.OfClass(WC_EDITW), strip);
    EXPECT_TRUE(EqualRect(&shown[0][1].rect, &edit));
    const RECT toolbars = RectIn(strip, window);
    EXPECT_EQ(toolbars.top, 0);
    EXPECT_EQ(toolbars.right, ClientRect(window).right);
    EXPECT_GE(RectIn(window.WithText(L"Push"), window).top, toolbars.bottom) << "the window's controls stand below";
    SaveScreenshot(L"menu-toolbar-running");

    ClickAt(strip.ToScreen(Middle(shown[0][0].rect)));
    EXPECT_BECOMES(window.Text(), L"Fired");
    window.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

// What a toolbar shows of its buttons wherever it stands: their ids and rectangles from the toolbar's top.
std::vector<std::vector<ShownButton>> FromTheirTops(ShownToolbars toolbars)
{
    for (std::vector<ShownButton>& buttons : toolbars) {
        const LONG top = buttons.empty() ? 0 : buttons.front().rect.top;
        for (ShownButton& button : buttons) {
            OffsetRect(&button.rect, 0, -top);
            button.lit = false;
        }
    }
    return toolbars;
}

// The painter's toolbars are those that the window will show: the same buttons on the same toolbars, in the same
// order and at the same sizes.
TEST_F(MenuPainter, ThePainterShowsTheToolbarsThatTheRunningWindowShows)
{
    std::wstring source = SavedMenu(L"m_same", cmd::ToolCommandButton);
    const struct {
        const wchar_t* item;
        const wchar_t* values;
    } items[] = {
        {L"m_open", L"this.ToolbarItemName = \"Save!\"\nthis.ToolbarItemOrder = 3\nthis.ToolbarItemSpace = 2\n"},
        {L"m_quit", L"this.ToolbarItemName = \"Save!\"\nthis.ToolbarItemText = \"Keep,Keep it\"\n"
                    L"this.ToolbarItemBarIndex = 2\n"},
        {L"m_help", L"this.ToolbarItemName = \"no_such_picture.bmp\"\nthis.ToolbarItemOrder = 1\n"
                    L"this.ToolbarItemDown = true\nthis.ToolbarItemDownName = \"Save!\"\n"},
    };
    for (const auto& each : items)
        source = WithValues(source, each.item, each.values);
    s_workspace->Write(L"m_same.srm", source);

    Open(EntryAction::Open, L"m_same");
    EXPECT_BECOMES(Items().size(), 3u);
    Tree().Expand(L"&File");
    EXPECT_BECOMES(Items().size(), 5u);
    const ShownToolbars preview = FromTheirTops(ToolbarsOf(ide, Bar()));
    Close();
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(IdsOf(preview[0]), (std::vector<short>{0, 2, 3}));
    EXPECT_FALSE(preview[0][1].hasPicture) << "a button that is down shows the picture of its name";

    const Control window = RunSaved(L"m_same", source);
    EXPECT_EQ(FromTheirTops(ToolbarsOf(ide, window.OfClass(kRunningToolbars))), preview);
    window.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

TEST_F(MenuPainter, AnHeirKeepsTheAncestorsControlsAndAddsItsOwn)
{
    const PainterDriver base = NewMenu();
    base.Command(cmd::ToolCommandButton);
    EXPECT_BECOMES(Items().size(), 5u);
    const std::wstring inherited = Items().back();
    SaveMenuAs(L"m_toolbase");
    Close();

    const PainterDriver heir = Open(EntryAction::Inherit, L"m_toolbase");
    EXPECT_BECOMES(Items().back(), inherited);
    heir.Command(cmd::ToolCheckBox);
    EXPECT_BECOMES(Items().size(), 4u);
    const std::wstring own = Items().back();
    const std::wstring source = SaveMenuAs(L"m_toolheir");
    for (const std::wstring& part :
         Texts{L"type " + inherited + L" from m_toolbase`" + inherited + L" within m_toolheir",
               L"type " + own + L" from checkbox within m_toolheir", L"this.Control[iCurrent+1]=this." + own})
        EXPECT_CONTAINS(source, part);
    EXPECT_EQ(source.find(L"this." + inherited + L"=create"), std::wstring::npos);
}

// The script pane shows the script of the item that is selected, not the one that was selected when it opened.
TEST_F(MenuPainter, TheScriptPaneFollowsTheSelectedItem)
{
    const PainterDriver painter = NewMenu();
    const auto caption = [&] {
        for (const Control& pane : ide.Sheet().AllOfClass(L"KZViewPane")) {
            if (const std::wstring text = pane.Text(); text.starts_with(L"Script - "))
                return text;
        }
        return std::wstring(L"(no script pane)");
    };
    for (const auto& [item, name] : {std::pair{L"&Open", L"m_open"}, {L"&Quit", L"m_quit"}, {L"&Help", L"m_help"}}) {
        Choose(painter, Tree(), item, name);
        EXPECT_BECOMES(caption(), Format(L"Script - clicked for %s returns (None)", name));
    }
}

} // namespace
} // namespace kz::test
