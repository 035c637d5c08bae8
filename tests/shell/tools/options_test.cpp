/*
 * Drives a running IDE through posted commands, window messages and simulated keys, then checks
 * the result in its windows, in the profile and in the registry. Most tests seed stored values,
 * open the options sheet at a page, change controls, end the sheet with a button and read the
 * values back. Seeding comes before the first opening, because that is what starts the IDE. One
 * test needs no IDE and checks how a class path is broken into lines. The later ones walk through
 * dialogs for their looks, and take a changed shortcut through a restart and back to the defaults.
 */
#include "kz/runtime/commands.h"
#include "platform/shared/font_page_ids.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/stores.h"
#include "shell/tools/tool_ids.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/ide.h"
#include "tests/harness/looks.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// The number travels as the lParam of the options command and decides which page the sheet opens
// at. The values skip 5, so they must stay explicit.
enum Page { kGeneral = 0, kWorkspaces = 1, kSystemFont = 2, kProfiling = 3, kJava = 4, kFirewall = 6 };

// Tests call this repeatedly for the same name and find earlier values still there, so an existing
// key is opened rather than emptied.
Key UserKey(const wchar_t* name)
{
    return Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS).Create(name);
}

// Reads the profile afresh on each call, so a test must end the sheet before it asks for what OK
// has stored.
std::wstring Setting(const wchar_t* key)
{
    return ReadProfileText(L"kz", key);
}

class SystemOptions : public testing::Test {
protected:
    // Starts the IDE if it is not running, both on first use and after a test has called Exit,
    // which is how the restart checks work. The command is posted because a sent message returns
    // only when its handler does, and with a modal sheet that would leave the test waiting for a
    // dialog it could never answer.
    Control Open(Page page)
    {
        if (!m_ide.IsRunning())
            m_ide.Start();
        m_ide.Frame().Post(WM_COMMAND, cmd::SystemOptions, page);
        return WaitForDialog(L"System Options");
    }

    Ide m_ide;
};

TEST_F(SystemOptions, CheckBoxesAreStoredByOkAndLeftAloneByCancel)
{
    // The third field is the text expected after one click and OK. The stored forms differ: some
    // keys take a digit, while KZDebug takes the word on.
    constexpr struct {
        const wchar_t *label, *key, *toggled;
    } kOptions[] = {
        {L"Prompt on Exit", L"PromptOnExit", L"1"},
        {L"Automatically Clear Output Window", L"AutoClearOutput", L"0"},
        {L"Enable KZDebug Tracing", L"KZDebug", L"on"},
        {L"Disable database connection when compiling and building", L"dbsign", L"0"},
    };
    // A value that is no number must count as switched on: the single click then turns it off, and
    // OK stores 0.
    shr_ProfilePutString(L"kz", L"AutoClearOutput", L"garbage");
    // Cancel has to come first. It leaves the stored values as they were, so the OK round starts
    // from the same state; the other way round, the toggled values would already be stored and the
    // Cancel check would fail.
    for (const wchar_t* button : {L"Cancel", L"OK"}) {
        const Control sheet = Open(kGeneral);
        for (const auto& option : kOptions)
            sheet.WithText(option.label).Click();
        sheet.Push(button);
        // Both sides are truth values: after Cancel the key must differ from the toggled text
        // (false equals false), after OK it must match (true equals true). The button is turned
        // into a string so that its characters are compared, not two pointers.
        for (const auto& option : kOptions)
            EXPECT_EQ(Setting(option.key) == option.toggled, button == std::wstring(L"OK")) << option.key;
    }
    // PromptOnExit has just been stored as 1, so leaving must now ask, without a restart in
    // between. Cancel keeps the IDE running.
    m_ide.Command(cmd::Exit);
    AnswerDialog(L"This will end your", L"Cancel");
}

// The initialisation path shows without its trailing backslash, and stays as stored when the page is applied.
TEST_F(SystemOptions, TheInitialisationPathShowsWithoutItsTrailingBackslash)
{
    const Key product = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
    const std::wstring folder = m_ide.Folder().Path();
    product.SetText(L"InitPath", folder + L"\\");
    const Control sheet = Open(kGeneral);
    EXPECT_EQ(sheet.Item(general_page::InitPath).Text(), folder);
    sheet.Push(L"OK");
    // Waits until the sheet is gone, so that the value read next is the one left after OK and not
    // one read while the page was still being applied.
    EXPECT_BECOMES(IsWindow(sheet), FALSE);
    EXPECT_EQ(product.Text(L"InitPath"), folder + L"\\");
    product.DeleteValue(L"InitPath");
}

TEST_F(SystemOptions, RecentCountsAreKeptWithinTheirLimits)
{
    const Control sheet = Open(kWorkspaces);
    // 50 is above the limit and comes back as 36, while 12 and 0 pass unchanged.
    sheet.Item(general_page::RecentObjects).SetText(L"50");
    sheet.Item(general_page::RecentWorkspaces).SetText(L"12");
    sheet.Item(general_page::RecentConnections).SetText(L"0");
    sheet.Push(L"OK");
    // Only the limit is kept: what lies below it is stored as typed.
    EXPECT_EQ(Setting(L"RecentObjects") + L' ' + Setting(L"RecentWorkspaces") + L' ' + Setting(L"RecentConnections"),
              L"36 12 0");
    // Zero must survive the way back too: a page that took it for an unset value would show some
    // default here.
    EXPECT_EQ(Open(kWorkspaces).Item(general_page::RecentConnections).Text(), L"0");
    AnswerDialog(L"System Options", L"Cancel");
}

TEST_F(SystemOptions, ProfilingAndFontSurviveARestart)
{
    Control sheet = Open(kProfiling);
    sheet.Push(L"All");
    sheet.OfClass(WC_TABCONTROLW).Select(L"System Font");
    sheet.OfClass(WC_LISTBOXW, 1).Select(L"Bold");
    sheet.Push(L"OK");
    // The notice stands on its own, owned by no window.
    EXPECT_EQ(GetWindow(WaitForDialog(L"you must restart"), GW_OWNER), nullptr);
    AnswerDialog(L"To apply this setting, you must restart Tamsley Korvane.");
    EXPECT_EQ(Setting(L"ProfTraceActivities"), L"1526");
    EXPECT_EQ(Setting(L"EditorFontBold"), L"1");
    EXPECT_GT(ParseInt(Setting(L"FontHeight")), 6);

    // The next Open starts a new process, so the ticked box can come only from the stored number
    // and not from memory.
    ASSERT_EQ(m_ide.Exit(), 0u);
    EXPECT_TRUE(Open(kProfiling).WithText(L"Routine Line Hits").IsChecked());
}

// Each font page is handed its record: the sheet's leading word, a zero word, the page's kind, a zero word.
TEST_F(SystemOptions, EachFontPageIsHandedTheSheetsRecord)
{
    const Control sheet = Open(kSystemFont);
    // The first element fixes the pair type, and the bare braces after it are converted to that
    // type.
    for (const auto& [title, kind] : {std::pair(L"System Font", 6u), {L"Printer Font", 389u}}) {
        sheet.OfClass(WC_TABCONTROLW).Select(title);
        const HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        DWORD words[4]{};
        // The pointer kept in DWLP_USER is valid only in the address space of the IDE, so the four
        // words must be copied out of that process instead of being read directly.
        ASSERT_TRUE(ReadProcessMemory(m_ide.Process(), FromParam<void>(GetWindowLongPtrW(page, DWLP_USER)), words,
                                      sizeof words, nullptr))
            << title;
        EXPECT_EQ(std::vector(std::begin(words), std::end(words)), std::vector<DWORD>({285, 0, kind, 0})) << title;
    }
    // The printer's page offers strike-out and underline, and no colours.
    const Control printerPage(PropSheet_GetCurrentPageHwnd(sheet));
    // A window counts as visible only if its parents are too. This check therefore also proves
    // that the page is showing, so the false for the colour list below comes from the control
    // itself.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(printerPage, font_page::StrikeOutBox)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(printerPage, font_page::TextColorList)));
    AnswerDialog(L"System Options", L"Cancel");
}

TEST_F(SystemOptions, ProxyPasswordIsStoredProtected)
{
    const Key proxy = UserKey(L"ProxyServer");
    proxy.SetText(L"PassWord", L"secret");
    proxy.SetText(L"Encryption", L"NO");
    // The first round reads the plain password and stores it protected; the second reads what the
    // first has stored. Six characters again in the second round show that the page turned the
    // stored form back into the password, and did not take the protected text for a new one.
    for (int round = 0; round < 2; ++round) {
        const Control sheet = Open(kFirewall);
        EXPECT_EQ(sheet.Item(firewall_page::Password).Send(WM_GETTEXTLENGTH), 6);
        sheet.Push(L"OK");
        EXPECT_EQ(proxy.Text(L"Encryption"), L"YES");
        EXPECT_EQ(proxy.Text(L"PassWord")->find(L"736563726574"), std::wstring::npos);
    }
}

TEST(JvmClassPath, EachEntryTakesALineAndLongOnesAreBrokenToTheEditsWidth)
{
    // A popup without a border has a client area as wide as the window, so 120 pixels is the width
    // that the lines must keep to.
    const Unique<HWND, DestroyWindow> edit(
        CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 120, 200, nullptr, nullptr, nullptr, nullptr));
    const std::wstring classPath = L"C:\\a.jar;C:\\java\\lib\\a-rather-long-archive-name-that-cannot-fit.jar;D:\\b";
    const std::wstring shown = tools::WrappedClassPath(edit.get(), classPath);
    // Wrapping may insert line breaks but must not change or lose a character: without the breaks
    // the text is the original path.
    EXPECT_EQ(ReplaceAll(shown, L"\r\n", L""), classPath);
    const Texts lines = Split(shown, L'\n');
    // Three entries would give three lines, so a fourth proves that the long archive name was
    // broken. Splitting at the line feed leaves the carriage return on each line but the last.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines.front(), L"C:\\a.jar;\r");
    EXPECT_EQ(lines.back(), L"D:\\b");
    const WindowDC dc(edit.get());
    for (const std::wstring& line : lines) {
        SIZE size{};
        // The carriage return is left out of the measured length. On the last line find returns
        // npos, and min falls back to the full size. The edit was never given a font, so the
        // default font of the DC is the one it uses.
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(std::min(line.find(L'\r'), line.size())), &size);
        EXPECT_LE(size.cx, ClientRect(edit.get()).right) << line;
    }
}

TEST_F(SystemOptions, ClassPathTakesOnlyFoldersAndArchives)
{
    const std::wstring archive = m_ide.Folder().Write(L"a.JAR", "");
    const std::wstring text = m_ide.Folder().Write(L"a.txt", "");
    // Count is 2 but there is no value 0: the gap must be passed over, leaving the folder as the
    // first row. The archive's upper-case extension checks that case does not matter.
    UserKey(L"ClassPath").SetText(L"1", m_ide.Folder().Path());
    UserKey(L"ClassPath").SetInt(L"Count", 2);

    const Control sheet = Open(kJava);
    sheet.Push(L"New");
    const Control editor = sheet.Item(java_page::List).OfClass(WC_EDITW);
    editor.SetText(text);
    // OK with the editor still open must first end the edit. The refused text keeps both the sheet
    // and the editor open, and so the same editor can take the archive next.
    sheet.Push(L"OK");
    AnswerDialog(L"is not of the type directory or .jar or .zip.");
    editor.SetText(archive);
    sheet.Item(java_page::List).Click();
    sheet.Item(java_page::List).Select(archive);
    // The new archive stands second, below the folder; one step up makes it value 0 in the stored
    // list.
    sheet.Push(L"Move Item Up");
    sheet.Push(L"OK");
    AnswerDialog(L"restart");
    EXPECT_EQ(UserKey(L"ClassPath").NumberedTexts(), (Texts{archive, m_ide.Folder().Path()}));
}

// The class path list edits its rows in place: its bar's buttons are drawn with their pictures, the editor lies over
// the row with its browse buttons at the right end, and only a real change makes the page changed.
TEST_F(SystemOptions, TheClassPathListEditsItsRowsInPlace)
{
    // The enabled state of this button tells whether the sheet takes the page as changed.
    constexpr int kApplyButton = 0x3021;
    const std::wstring archive = m_ide.Folder().Write(L"b.zip", "");
    const std::wstring text = m_ide.Folder().Write(L"b.txt", "");
    UserKey(L"ClassPath").SetText(L"0", m_ide.Folder().Path());
    UserKey(L"ClassPath").SetText(L"2", archive);
    UserKey(L"ClassPath").SetInt(L"Count", 3);

    const Control sheet = Open(kJava);
    const Control list = sheet.Item(java_page::List);
    const Control apply = sheet.Item(kApplyButton);
    EXPECT_EQ(list.Items(), (Texts{m_ide.Folder().Path(), archive}));
    EXPECT_TRUE(ListView_GetImageList(list, LVSIL_SMALL));
    for (const int id : {java_page::New, java_page::Delete, java_page::Up, java_page::Down}) {
        const Control button = sheet.Item(id);
        // The button type is a number within the mask and not a single flag, so it is masked out
        // and compared as a whole.
        EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        // Paints at once, so that the pixel read below belongs to a finished picture.
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDC dc(button);
        const POINT centre{ClientRect(button).right / 2, ClientRect(button).bottom / 2};
        EXPECT_NE(GetPixel(dc, centre.x, centre.y), GetSysColor(COLOR_BTNFACE)) << id;
    }

    // The folder is already the first row, so moving it up must change neither the order nor the
    // state of Apply, which is checked further down.
    list.Select(m_ide.Folder().Path());
    sheet.Push(L"Move Item Up");
    sheet.Push(L"New");
    const Control editor = list.OfClass(WC_EDITW);
    const RECT place = ScreenRect(editor);
    // The 60 pixels left free hold two browse buttons of 30 each. In a list 300 wide the editor
    // takes 240, and the buttons start 240 and 270 pixels from its left edge.
    EXPECT_EQ(place.right - place.left, ClientRect(list).right - 60);
    for (const auto& [id, left] :
         {std::pair{file_list_picture::BrowseFolder, place.right}, {file_list_picture::BrowseFile, place.right + 30}}) {
        const Control browse = list.Item(id);
        const RECT button = ScreenRect(browse);
        EXPECT_EQ(button.left, left) << id;
        EXPECT_EQ((std::pair{button.right - button.left, button.bottom - button.top}), (std::pair{30L, 20L})) << id;
        EXPECT_EQ(GetWindowLongW(browse, GWL_STYLE) & (WS_BORDER | BS_TYPEMASK), WS_BORDER | BS_OWNERDRAW) << id;
    }
    // A click on the list ends the edit. The new row is still empty and must vanish without a
    // message.
    list.Click();
    EXPECT_EQ(list.Items(), (Texts{m_ide.Folder().Path(), archive}));

    list.Select(archive);
    list.Post(LVM_EDITLABELW, 1);
    EXPECT_EQ(list.OfClass(WC_EDITW).Text(), archive);
    // Ending an edit with the text unchanged must not count as a change, and neither may the
    // abandoned row or the useless move before it.
    list.Click();
    EXPECT_FALSE(apply.IsEnabled());

    list.Select(archive);
    list.Post(LVM_EDITLABELW, 1);
    list.OfClass(WC_EDITW).SetText(text);
    // Scrolling would pull the row away from under the editor, so it has to end the edit, which
    // here brings up the refusal. Posting matters: a sent message would wait for the message box
    // that the next line answers.
    list.Post(WM_VSCROLL, SB_LINEDOWN);
    AnswerDialog(L"is not of the type directory or .jar or .zip.");
    EXPECT_EQ(list.OfClass(WC_EDITW).Text(), text);
    // An emptied text deletes its row. This is the first real change, so Apply is enabled from
    // here on.
    list.OfClass(WC_EDITW).SetText(L"");
    list.Click();
    EXPECT_BECOMES(list.Items(), (Texts{m_ide.Folder().Path()}));
    EXPECT_TRUE(apply.IsEnabled());
    sheet.Push(L"OK");
    AnswerDialog(L"restart");
    EXPECT_EQ(UserKey(L"ClassPath").NumberedTexts(), (Texts{m_ide.Folder().Path()}));
}

// The buttons of the class path list show only pictures: each says in a tip what it does.
TEST_F(SystemOptions, EveryPageShowsItsTextsAndEveryPictureButtonHasATip)
{
    const Control sheet = Open(kGeneral);
    LookAtEveryPage(sheet, L"system_options");

    sheet.OfClass(WC_TABCONTROLW).Select(L"Java");
    const Control list = sheet.Item(java_page::List);
    HWND tips = nullptr;
    // Several tip windows of this class may exist. The search goes on from the last one found
    // until one is owned by the sheet, or ends with null, which the next line reports.
    while ((tips = FindWindowExW(nullptr, tips, L"KZTooltips16_100", nullptr)) && GetWindow(tips, GW_OWNER) != sheet) {}
    ASSERT_TRUE(tips);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 4);
    sheet.Push(L"New");
    list.OfClass(WC_EDITW);
    SaveScreenshot(L"system_options_Java_editing");
    // The editor has brought its browse buttons, yet the number of tips must stay at four.
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 4);
    list.Click();
    sheet.Push(L"Set JDK Location...");
    LookAt(WaitForDialog(L"JDK Location"), L"jdk_location").Push(L"Cancel");

    // Stands for the target C:\gone\gone.kzt, since keys below Target are named by the path with a
    // dollar sign for each backslash.
    Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS).Create(L"Target\\C:$gone$gone.kzt");
    sheet.OfClass(WC_TABCONTROLW).Select(L"Workspaces");
    sheet.Push(L"Clean Up");
    LookAt(WaitForDialog(L"Registry Clean Up"), L"registry_clean_up").Push(L"Cancel");
    sheet.Push(L"Cancel");
}

TEST_F(SystemOptions, TheOtherToolDialogsShowTheirTexts)
{
    // Opening and cancelling the sheet serves to start the IDE, which the commands below need.
    Open(kGeneral).Push(L"Cancel");
    constexpr struct {
        CommandId command;
        const wchar_t* caption;
        const wchar_t* name;
    } kDialogs[] = {
        {cmd::KeyboardShortcuts, L"Keyboard Shortcuts", L"keyboard_shortcuts"},
        {cmd::Toolbars, L"Toolbars", L"toolbars"},
        {cmd::About, L"About", L"about"},
    };
    for (const auto& [command, caption, name] : kDialogs) {
        m_ide.Command(command);
        LookAt(WaitForDialog(caption), name).Command(IDCANCEL);
    }
}

TEST(KeyboardShortcuts, AssignedKeysShowInTheMenuAndWorkAfterARestart)
{
    wchar_t name[32];
    // The menu shows the name that the keyboard layout gives to the control key, so the expected
    // texts are built from it. The scan code belongs in the high word of the argument.
    GetKeyNameTextW(MAKELONG(0, MapVirtualKeyW(VK_CONTROL, MAPVK_VK_TO_VSC)), name, ARRAYSIZE(name));
    const std::wstring control = name;

    Ide ide;
    ide.Start();
    ide.Command(cmd::KeyboardShortcuts);
    const Control dialog = WaitForDialog(L"Keyboard Shortcuts");
    const Control tree = dialog.OfClass(WC_TREEVIEWW);
    tree.Expand(L"File");
    tree.Select(L"New... [" + control + L"+N]");
    dialog.Push(L"Remove");
    tree.Expand(L"Tools");
    tree.Select(L"System Options...");
    dialog.Item(shortcuts_dialog::Keys).Click();
    // A combination that is taken shows its present owner. The next one pressed replaces it, so
    // Open keeps its key.
    Press('O', {VK_CONTROL});
    EXPECT_EQ(dialog.Item(shortcuts_dialog::Conflict).Text(), L"Currently assigned to: Open...");
    Press(VK_F5, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(tree.SelectedItem(), L"System Options... [" + control + L"+Shift+F5]");
    dialog.Push(L"OK");
    // The length 6 is passed because the pattern contains zero bytes, at which a plain C string
    // would end.
    EXPECT_NE(UserKey(L"Shortcuts").Bytes(L"1000")->find("\xF2\x03\x74\x00\x0F\x00", 0, 6), std::string::npos);

    ASSERT_EQ(ide.Exit(), 0u);
    ide.Start();
    Press('N', {VK_CONTROL});
    // An enabled frame means that no modal dialog came up: the removed key is still dead after the
    // restart. After the reset, the same key must disable the frame again.
    EXPECT_TRUE(ide.Frame().IsEnabled());
    Press(VK_F5, {VK_CONTROL, VK_SHIFT});
    AnswerDialog(L"System Options", L"Cancel");

    ide.Command(cmd::KeyboardShortcuts);
    WaitForDialog(L"Keyboard Shortcuts").Push(L"Reset");
    AnswerDialog(L"Reset global keyboard shortcuts to defaults?");
    AnswerDialog(L"Keyboard Shortcuts");
    Press('N', {VK_CONTROL});
    EXPECT_FALSE(ide.Frame().IsEnabled());
}

} // namespace
} // namespace kz::test
