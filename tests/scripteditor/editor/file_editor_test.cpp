// The File Editor and the Source Editor in the running IDE.
#include "kz/shared/profile.h"
#include "kz/shell/entry.h"
#include "kz/shell/hosted.h"
#include "kz/shell/service_ids.h"
#include "platform/shared/font_page_ids.h"
#include "scripteditor/editor/edit_control.h"
#include "scripteditor/editor/resources.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/screenshot.h"
#include "tests/scripteditor/shared_ide.h"

#include <dlgs.h>

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// What the frame's status bar says, provided that its text is drawn and not hidden under the sheet's panes.
std::wstring ShownStatus(const Control& frame)
{
    const Control bar = frame.OfClass(L"KZHELP170");
    // Paints the bar at once, so that the pixels read below belong to the text it holds now.
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle(frame);
    const RECT area = ClientRect(bar);
    const HDC dc = GetDC(bar);
    int inked = 0;
    // Reads the middle row of pixels over the left quarter of the bar, where the text stands. A
    // pixel counts as ink when its three channels add up to less than 200: black gives 0, while a
    // light grey of 240 in each channel gives 720. One dark pixel is enough.
    for (int x = 0; x < area.right / 4; ++x) {
        const COLORREF pixel = GetPixel(dc, x, area.bottom / 2);
        inked += pixel != CLR_INVALID && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200;
    }
    ReleaseDC(bar, dc);
    return inked > 0 ? bar.Text() : L"";
}

// The tests work in one shared IDE, so what a test opens or changes there has to be put back
// before the next one. OpenEntry and Open leave m_sheet and m_edit at the sheet they brought up; a
// test that needs an earlier sheet must copy the handle first.
class FileEditor : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const Control& sheet : m_ide.Sheets()) {
            // A star in the caption marks unsaved changes, and closing such a sheet asks about
            // saving. The caption has to be read before the close, because afterwards the window
            // may be gone.
            const bool modified = sheet.Text().find(L'*') != std::wstring::npos;
            // Posted and not sent, so that this thread stays free to answer the question that the
            // close may raise.
            sheet.Post(WM_CLOSE);
            if (modified)
                AnswerDialog(L"Save changes", L"No");
        }
        EXPECT_EVENTUALLY(m_ide.Sheets().empty());
    }

    // As the frame's menu has them when it opens.
    std::vector<bool> Enabled(std::initializer_list<CommandId> commands) { return m_ide.EnabledCommands(commands); }

    void OpenEntry(CommandId painter, EntryAction action, const std::wstring& library, const wchar_t* name)
    {
        m_ide.Run([&](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            KZ_SysPainterCmd(context, painter, 0, KZ_EntryCreate(context, painter, action, library.c_str(), name));
        });
        // The captions of the File Editor and the Source Editor both hold this word, so one lookup
        // serves files and library entries.
        m_sheet = m_ide.Sheet(L"Editor");
        m_edit = m_sheet.OfClass(wed::kWindowClass);
    }

    // The bytes reach the disk as given, so a test picks the file's encoding through the byte
    // order mark that it puts in front. A name that was used before is overwritten on disk, even
    // while a sheet has it open.
    void Open(const std::wstring& name, std::string_view bytes)
    {
        OpenEntry(cmd::FileEditor, EntryAction::File, m_ide.Folder().Write(name, bytes), L"");
    }

    // Serves Save As and Export alike, as both bring up a dialog with the encoding row. The
    // encoding is the text of an item in that list, such as UTF8, and the name is taken relative
    // to the test's folder.
    void SaveThroughDialog(CommandId command, const std::wstring& name, const std::wstring& encoding)
    {
        m_ide.Command(command);
        const Control dialog = WaitForDialog(L"Encoding:");
        SaveScreenshot(L"FileEditor.SaveDialog");
        // The encoding row stands one row below the file-type row, in its columns.
        const HWND box = GetAncestor(dialog, GA_ROOT);
        // The file-type box and the labels are looked up from the root window by the common
        // dialog's own control ids, while the list and label of the encoding row are reached
        // through the dialog that was found.
        const RECT types = ScreenRect(GetDlgItem(box, cmb1));
        const RECT list = ScreenRect(dialog.Item(encoding_row::List));
        EXPECT_EQ(std::pair(list.left, list.right), std::pair(types.left, types.right));
        // The distance between the file-type label and the file-name label is the height of one
        // row. With those labels at 326 and 300, the encoding list must start 26 pixels below the
        // file-type box.
        EXPECT_EQ(list.top - types.top, ScreenRect(GetDlgItem(box, stc2)).top - ScreenRect(GetDlgItem(box, stc3)).top);
        EXPECT_EQ(ScreenRect(dialog.Item(encoding_row::Label)).left, ScreenRect(GetDlgItem(box, stc2)).left);
        dialog.Item(encoding_row::List).Select(encoding);
        dialog.OfClass(L"Edit").SetText(m_ide.Folder().Path(name));
        dialog.Command(IDOK);
        EXPECT_EVENTUALLY(!IsWindow(dialog));
        m_ide.Settle();
    }

    HostedIde& m_ide = SharedIde();
    Control m_sheet;
    Control m_edit;
};

TEST_F(FileEditor, EachFileIsSavedInItsOwnEncoding)
{
    Open(L"a.sru", "\xEF\xBB\xBFlong a\n");
    const Control first = m_sheet;
    Type(L"// ");
    EXPECT_TRUE(first.Text().ends_with(L"a.sru * - File Editor"));

    // FF FE is the byte order mark of little-endian UTF-16, followed by one character in two
    // bytes. The length is passed because the text ends in a zero byte, which a plain literal
    // would lose.
    Open(L"b.txt", std::string("\xFF\xFEx\0", 4));
    // Windows ignores case in file names, so this writes the old bytes over a.sru and asks for a
    // file that is already open. The sheet must come forward with its typed text and not load the
    // file again; the save below then shows "// " in front.
    Open(L"A.SRU", "\xEF\xBB\xBFlong a\n");
    EXPECT_EQ(m_sheet, first) << "the same file comes forward again";
    // A cancelled Save As must leave the sheet's name and encoding alone, so the plain save after
    // it still writes the UTF-8 mark, although a UTF-16 file was opened in between.
    m_ide.Command(cmd::SaveTextFileAs);
    WaitForDialog(L"Encoding:").Command(IDCANCEL);
    m_ide.Command(cmd::Save);
    EXPECT_EQ(m_ide.Folder().Read(L"a.sru"), "\xEF\xBB\xBF// long a\n");
    EXPECT_TRUE(first.Text().ends_with(L"a.sru - File Editor"));
}

// Item texts by their keys, from the menu and its submenus.
void CollectKeys(HMENU menu, std::map<std::wstring, std::vector<std::wstring>>& items)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // An item that opens a submenu runs no command itself, so its own text is passed over and
        // the search goes on inside it.
        if (const HMENU submenu = GetSubMenu(menu, position)) {
            CollectKeys(submenu, items);
            continue;
        }
        wchar_t text[256]{};
        GetMenuStringW(menu, position, text, std::size(text), MF_BYPOSITION);
        const std::wstring_view item = text;
        // The key follows the tab in an item's text: "Open &File...\tControl+O" is filed as "Open
        // &File..." under "Control+O". Items without a tab name no key and are left out.
        if (const size_t tab = item.find(L'\t'); tab != item.npos)
            items[std::wstring(item.substr(tab + 1))].emplace_back(item.substr(0, tab));
    }
}

TEST_F(FileEditor, ItsMenusShowEachKeyAtTheCommandThatItRuns)
{
    Open(L"keys.txt", "abc");
    std::map<std::wstring, std::vector<std::wstring>> items;
    m_ide.Run([&](tagThis*) { CollectKeys(GetMenu(m_ide.Frame()), items); });
    EXPECT_EQ(items[L"Control+O"], Texts{L"Open &File..."});
    // Two texts under one key mean that the menus promise the same key to two commands. The lookup
    // above adds an empty list if Control+O is missing, which fails here as well.
    for (const auto& [key, texts] : items)
        EXPECT_EQ(texts.size(), 1u) << testing::PrintToString(key);
}

TEST_F(FileEditor, TextThatAnsiCannotHoldKeepsTheSheetOpenUntilSavedAsUnicode)
{
    Open(L"ansi.txt", "plain");
    // Posted straight to the control, as no keyboard layout is sure to have this character. It
    // lands at the caret, in front of "plain".
    m_edit.Post(WM_CHAR, 0x4E2D);
    m_ide.Command(cmd::CloseSheet);
    AnswerDialog(L"Save changes", L"Yes");
    AnswerDialog(L"contains Unicode characters");
    // The refused save must not have touched the file, not even with a substitute for the
    // character.
    EXPECT_EQ(m_ide.Folder().Read(L"ansi.txt"), "plain");
    ASSERT_TRUE(IsWindow(m_sheet));

    SaveThroughDialog(cmd::SaveTextFileAs, L"wide.txt", L"UTF8");
    EXPECT_EQ(m_sheet.Text(), L"wide.txt - File Editor");
    // The caret still stands behind the first character, so the text becomes that character, then
    // "!plain". This change makes the sheet modified again, and the save on closing must keep to
    // the encoding chosen in the dialog.
    m_edit.Post(WM_CHAR, L'!');
    m_ide.Command(cmd::CloseSheet);
    AnswerDialog(L"Save changes", L"Yes");
    EXPECT_EVENTUALLY(!IsWindow(m_sheet));
    EXPECT_EQ(m_ide.Folder().Read(L"wide.txt"), "\xEF\xBB\xBF" + ToUtf8(L"\u4E2D!plain"));
}

TEST_F(FileEditor, AFileThatCannotBeReadIsReportedAndLeavesNoSheetAndSaveAsProposesItsNameWithoutExtension)
{
    const std::wstring missing = m_ide.Folder().Path(L"missing.txt");
    // Begin is used in place of Run because the command raises a message, and this thread must go
    // on in order to answer it.
    m_ide.Begin([&](tagThis* context) {
        KZ_SysPainterCmd(context, cmd::FileEditor, 0,
                         KZ_EntryCreate(context, cmd::FileEditor, EntryAction::File, missing.c_str(), L""));
    });
    AnswerDialog(L"Cannot open file " + missing);
    EXPECT_EVENTUALLY(m_ide.Sheets().empty());

    // The folder's name has a dot of its own, so cutting the path at its first dot would lose the
    // file's name. The proposed name must come from the last part of the path.
    Open(L"v1.2\\notes.md", "text");
    m_ide.Command(cmd::SaveTextFileAs);
    const Control dialog = WaitForDialog(L"Encoding:");
    EXPECT_EQ(dialog.OfClass(L"Edit").Text(), L"notes");
    dialog.Command(IDCANCEL);
}

// The session keeps the folder that is current as a file dialog closes, for the next one to start in: after a dialog
// closed without a file, the folder that the user went to.
TEST_F(FileEditor, AFileDialogClosedWithoutAFileKeepsTheFolderThatTheUserWentTo)
{
    // The file is written so that its folder exists for the dialog to enter; the file itself is
    // not opened.
    const std::wstring elsewhere = FolderOf(m_ide.Folder().Write(L"elsewhere\\x.txt", "x"));
    Open(L"start.txt", "text");
    m_ide.Command(cmd::OpenTextFile);
    const Control dialog = WaitForDialog(L"File Open");
    dialog.OfClass(L"Edit").SetText(elsewhere);
    dialog.Command(IDOK);
    m_ide.Settle();
    ASSERT_TRUE(IsWindow(dialog)) << "a folder's name goes to the folder";
    dialog.Command(IDCANCEL);
    EXPECT_EVENTUALLY(!IsWindow(dialog));
    std::wstring kept;
    m_ide.Run([&](tagThis*) {
        if (const auto folder = FindService<IKZ_String>(KZ_GetKzThis()->services, service::LastFileFolder))
            kept = TextOf(folder.Get());
    });
    // Both paths are made full and lower case first, since one folder can be spelled in several
    // ways.
    EXPECT_EQ(ToLower(FullPath(kept)), ToLower(FullPath(elsewhere)));
}

// The file dialogs of a program that hosts the environment: each answers the next of the paths it was given, and
// keeps what it was asked.
class HostFileDialogs final : public ComObject<IKZ_HostFileDialogs> {
public:
    // Taken from the front, one for each dialog. Once the list is empty, a dialog ends as if the
    // user had cancelled it.
    Texts answers;
    Texts asked;

    HRESULT KZ_CALL OpenFile(BSTR title, BSTR filter, BSTR extension, BSTR* path) override
    {
        EXPECT_NE(std::wstring(filter), L"");
        asked.push_back(L"open " + std::wstring(title) + L"|" + extension);
        return Answer(path);
    }
    HRESULT KZ_CALL SaveFile(BSTR name, BSTR extension, BSTR* path) override
    {
        // The folder is dropped from the proposed name, so the record reads the same wherever the
        // test's folder lies: "save hosted other|txt".
        asked.push_back(L"save " + FileNameOf(name) + L"|" + extension);
        return Answer(path);
    }

private:
    // Hands out a newly allocated string, which by the rules of COM belongs to the caller. With no
    // answers left, the path stays null and the result is E_ABORT.
    HRESULT Answer(BSTR* path)
    {
        *path = nullptr;
        if (answers.empty())
            return E_ABORT;
        *path = SysAllocString(answers.front().c_str());
        answers.erase(answers.begin());
        return S_OK;
    }
};

TEST_F(FileEditor, InAHostedEnvironmentTheHostsDialogsChooseTheFiles)
{
    const std::wstring other = m_ide.Folder().Write(L"hosted other.txt", "begin end");
    const std::wstring part = m_ide.Folder().Write(L"hosted part.txt", "middle ");
    const std::wstring copy = m_ide.Folder().Write(L"hosted copy.txt", "old");
    Open(L"hosted.txt", "first");
    UINT kept = 0;
    m_ide.Run([&](tagThis*) {
        // The flags belong to the shared session, so the old value is kept and written back at the
        // end of the test.
        kept = KZ_GetKzThis()->modeFlags;
        KZ_GetKzThis()->modeFlags |= mode::EclipseHosted;
    });
    // Without the host's dialogs nothing is chosen, and nothing of the product's own opens.
    m_ide.Command(cmd::SaveTextFileAs);
    m_ide.Command(cmd::OpenTextFile);
    m_ide.Settle();
    // #32770 is the window class of Windows dialogs. The search covers the top-level windows of
    // the whole desktop, so a dialog of another program would count too.
    EXPECT_EQ(FindWindowW(L"#32770", nullptr), nullptr);
    EXPECT_EQ(m_edit.Text(), L"first");

    const auto host = MakeCom<HostFileDialogs>();
    host->answers = {other, part, copy};
    m_ide.Run([&](tagThis*) { KZ_GetKzThis()->services->Register(__uuidof(IKZ_HostFileDialogs), host.Get()); });
    m_ide.Command(cmd::OpenTextFile);
    // The chosen file replaces the text in the sheet that is already open, which is why m_edit and
    // m_sheet stay valid here. The caption of a hosted sheet shows the full path.
    EXPECT_BECOMES(m_edit.Text(), L"begin end");
    EXPECT_EQ(m_sheet.Text(), FullPath(other) + L" - File Editor");
    // Column 6 lies between "begin " and "end", so inserting "middle " there gives "begin middle
    // end".
    EditControl(m_edit).SetCaret(0, 6);
    m_ide.Command(cmd::ImportText);
    EXPECT_BECOMES(m_edit.Text(), L"begin middle end");
    // The host has asked about replacing the existing file.
    m_ide.Command(cmd::SaveTextFileAs);
    EXPECT_BECOMES(m_ide.Folder().Read(L"hosted copy.txt"), "begin middle end");
    EXPECT_BECOMES(m_sheet.Text(), FullPath(copy) + L" - File Editor");
    // A host's dialog that chose nothing saves nothing.
    m_edit.Post(WM_CHAR, L'!');
    // The three answers are used up by the open, the import and the first save, so this fourth
    // dialog returns E_ABORT. The "!" typed before must not reach the file.
    m_ide.Command(cmd::SaveTextFileAs);
    m_ide.Settle();
    EXPECT_EQ(m_ide.Folder().Read(L"hosted copy.txt"), "begin middle end");

    m_ide.Run([&](tagThis*) {
        // The host's dialogs have to leave the shared services together with the mode flag, or
        // later tests would be answered by this object.
        KZ_GetKzThis()->services->Revoke(__uuidof(IKZ_HostFileDialogs));
        KZ_GetKzThis()->modeFlags = kept;
    });
    // Four requests are expected. The two commands given before the registration left no record,
    // and the cancelled save is the last entry. It proposes "hosted copy", the name taken over
    // from the save before it.
    EXPECT_EQ(host->asked,
              (Texts{L"open File Open|", L"open Paste From File|", L"save hosted other|txt", L"save hosted copy|txt"}));
}

TEST_F(FileEditor, HelpOnAWordGoesToTheUsersOwnHelpForTheirFunctions)
{
    Open(L"help.srw", "n_cst.uf_total( 1 )\r\nabs(1)");
    const EditControl edit(m_edit);
    // Column 8 lies within "uf_total", behind the six characters of "n_cst.", so the word at the
    // caret is the user's function.
    edit.SetCaret(0, 8);
    m_ide.Command(cmd::HelpOnWord);
    AnswerDialog(L"The help file of your own functions");
    edit.SetCaret(1, 1);
    m_ide.Command(cmd::HelpOnWord);
    // For abs, a built-in function, help must look elsewhere: the message may say that a help file
    // is not installed, but must not speak of the user's own functions.
    EXPECT_EQ(AnswerDialog(L"is not installed.").find(L"own functions"), std::wstring::npos);
}

TEST_F(FileEditor, AnImportedFileIsInsertedAtTheCaretAndLeavesTheTextModified)
{
    const std::wstring part = m_ide.Folder().Write(L"part.txt", "middle ");
    Open(L"whole.txt", "begin end");
    EditControl(m_edit).SetCaret(0, 6);
    m_ide.Command(cmd::ImportText);
    const Control dialog = WaitForDialog(L"Paste From File");
    dialog.OfClass(L"Edit").SetText(part);
    dialog.Command(IDOK);
    EXPECT_BECOMES(m_edit.Text(), L"begin middle end");
    // The star shows that the sheet keeps its own file after an import and now differs from it.
    EXPECT_TRUE(m_sheet.Text().ends_with(L"whole.txt * - File Editor"));
}

TEST_F(FileEditor, ItsMenusNameTheKeysThatWorkThere)
{
    Open(L"keys.txt", "one two");
    const auto keyText = [](HMENU menu, UINT item, bool byPosition) {
        const std::wstring text = MenuItemText(menu, item, byPosition);
        return text.find(L'\t') == std::wstring::npos ? L"" : text.substr(text.find(L'\t') + 1);
    };
    const HMENU bar = GetMenu(m_ide.Frame());
    for (const CommandId command :
         {cmd::Undo, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, cmd::SelectAll, cmd::OpenTextFile, cmd::GoToLine}) {
        EXPECT_NE(keyText(bar, command, false), L"") << command;
    }

    RightClickAt(m_edit.Center());
    Control popup;
    // #32768 is the window class of popup menus. The handle is assigned inside the condition, so
    // it is the visible popup once the wait succeeds.
    EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
    const auto menu = FromParam<HMENU__>(popup.Send(MN_GETHMENU));
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // GetMenuItemID returns 0 for a separator and -1 for an item with a submenu. Neither has a
        // command to look up in the menu bar.
        if (const UINT command = GetMenuItemID(menu, position); command && command != UINT(-1)) {
            EXPECT_EQ(keyText(menu, position, true), keyText(bar, command, false)) << command;
        }
    }
    // The popup must be closed first, or it would take the keys that are meant for the editor
    // below.
    Press(VK_ESCAPE);

    Press('A', {VK_CONTROL});
    Press('X', {VK_CONTROL});
    EXPECT_BECOMES(m_edit.Text(), L"");
    Press('Z', {VK_CONTROL});
    EXPECT_BECOMES(m_edit.Text(), L"one two");
    // With nothing selected, Delete takes the character after the caret.
    Press(VK_HOME, {VK_CONTROL});
    Press(VK_DELETE);
    EXPECT_BECOMES(m_edit.Text(), L"ne two");

    // Select All answers to the L of its name, where its access key is underlined.
    Press('E', {VK_MENU});
    // Alt+E has opened the Edit menu, and L picks the item there. The whole text is then "ne two",
    // since Delete has taken its first letter.
    Press('L');
    EXPECT_BECOMES(EditControl(m_edit).SelectedText(), L"ne two");
}

TEST_F(FileEditor, GoToLineChecksTheNumber)
{
    Open(L"lines.txt", "one\r\ntwo\r\nthree");
    m_ide.Command(cmd::GoToLine);
    const Control dialog = WaitForDialog(L"Line Number:");
    // The newline presses Enter, which accepts the dialog. The 0 is refused with a message and the
    // dialog stays open for the next number.
    Type(L"0\n");
    AnswerDialog(L"'Line Number' must be between 1 and 3.");
    dialog.Item(go_to_line::Line).SetText(L"99");
    dialog.Push(L"OK");
    // A number past the end is not refused as 0 is: 99 goes to the last of the three lines and
    // selects it.
    EXPECT_BECOMES(EditControl(m_edit).SelectedText(), L"three");
}

TEST_F(FileEditor, ReplacesOneByOneAndRemembersTheSearches)
{
    Open(L"find.txt", "cat Cat cat\r\ncat");
    // Eleven searches without a hit fill the history. Enter closes the dialog even when nothing is
    // found, and the wait keeps the next Find from meeting the old dialog.
    for (int i = 1; i <= 11; ++i) {
        m_ide.Command(cmd::Find);
        const Control find = WaitForDialog(L"Find Text");
        Type(L"miss" + std::to_wstring(i) + L"\n");
        EXPECT_EVENTUALLY(!IsWindow(find));
    }
    EXPECT_EQ(ShownStatus(m_ide.Frame()), L"Cannot find text \"miss11\"");
    m_ide.Command(cmd::Replace);
    const Control dialog = WaitForDialog(L"Replace Text");
    const Texts history = dialog.Item(find_text::Search).Items();
    ASSERT_EQ(history.size(), 11u);
    // The newest search comes first, so the list runs backwards from miss11.
    EXPECT_EQ(Texts(history.begin(), history.begin() + 3), (Texts{L"miss11", L"miss10", L"miss9"}));

    // The tab moves from the search field to the replacement field, so one call fills both.
    Type(L"cat\tcats");
    dialog.Item(find_text::MatchCase).SetChecked(true);
    dialog.Push(L"Replace");
    dialog.Push(L"Replace");
    // Two pushes replace two matches: the first and third words change, and "Cat" between them is
    // passed over because case must match.
    EXPECT_EQ(m_edit.Text(), L"cats Cat cats\r\ncat");
    dialog.Push(L"Replace All");
    // Replace All covers the whole text, including the "cat" within the two words already changed,
    // which makes them "catss". With the one on the second line that gives 3. The inserted text is
    // not searched again, or the replacing would not end.
    EXPECT_EQ(m_edit.Text(), L"catss Cat catss\r\ncats");
    EXPECT_EQ(ShownStatus(m_ide.Frame()), L"Number of items replaced: 3");
    m_ide.Command(cmd::FindNext);
    EXPECT_EQ(EditControl(m_edit).SelectedText(), L"cat");

    // Find Next keeps searching with the Replace dialog's options once it was used, even after a Find
    // that ignored case.
    m_ide.Command(cmd::Find);
    const Control find = WaitForDialog(L"Find Text");
    EXPECT_TRUE(find.Item(find_text::MatchCase).IsChecked());
    find.Item(find_text::MatchCase).SetChecked(false);
    find.Item(find_text::Search).SetText(L"CAT");
    find.Push(L"Find Next");
    const std::wstring found = EditControl(m_edit).SelectedText();
    // With case ignored, the search may stop at "cat" or at "Cat", so the comparison ignores case
    // too.
    EXPECT_EQ(_wcsicmp(found.c_str(), L"cat"), 0) << found;
    find.Push(L"Close");
    EXPECT_EVENTUALLY(!IsWindow(find));
    m_ide.Command(cmd::FindNext);
    // The same text was found a moment ago with case ignored. That it is missed now shows that
    // Find Next matches case again, as set in the Replace dialog.
    EXPECT_EQ(ShownStatus(m_ide.Frame()), L"Cannot find text \"CAT\"");
}

// A text searched again goes to the top of the list; the direction is kept with the other options.
TEST_F(FileEditor, ASearchedTextMovesToTheTopAndTheDirectionIsKept)
{
    Open(L"order.txt", "alpha beta gamma delta");
    m_ide.Command(cmd::Find);
    Control find = WaitForDialog(L"Find Text");
    const auto search = [&](const wchar_t* text) {
        const Control combo = find.Item(find_text::Search);
        combo.SetText(text);
        // The text is set by the program and not typed, so the notification that typing would
        // bring is sent to the dialog by hand.
        find.Send(WM_COMMAND, MAKEWPARAM(find_text::Search, CBN_EDITCHANGE), AsParam(HWND(combo)));
        find.Push(L"Find Next");
    };
    // After the first four searches the list starts gamma, beta, alpha, as the second gamma adds
    // nothing. Searching alpha again lifts it from third place to the top: alpha, gamma, beta.
    for (const wchar_t* text : {L"alpha", L"beta", L"gamma", L"gamma", L"alpha"})
        search(text);
    const Texts searched = find.Item(find_text::Search).Items();
    EXPECT_EQ(Texts(searched.begin(), searched.begin() + 3), (Texts{L"alpha", L"gamma", L"beta"}));
    find.Item(find_text::Backwards).Click();
    search(L"beta");
    find.Push(L"Close");
    EXPECT_EVENTUALLY(!IsWindow(find));

    m_ide.Command(cmd::Find);
    find = WaitForDialog(L"Find Text");
    EXPECT_TRUE(find.Item(find_text::Backwards).IsChecked());
    // Turns the search forwards again and uses it once. The options outlive the dialog in the
    // shared session, so later tests would otherwise search backwards.
    find.Item(find_text::Backwards).Click();
    search(L"delta");
    find.Push(L"Close");
    EXPECT_EVENTUALLY(!IsWindow(find));
}

TEST_F(FileEditor, OptionsAreCheckedAndThenAppliedAtOnce)
{
    Open(L"options.srw", "\tx");
    const EditControl edit(m_edit);
    edit.SetCaret(0, 1);
    // The caret stands behind the tab, so its horizontal position measures the width of the tab.
    const int before = edit.CaretPoint().x;
    m_ide.Command(cmd::PainterOptions);
    const Control dialog = WaitForDialog(L"Tab Size:");
    const Control tabs = dialog.OfClass(L"SysTabControl32");
    EXPECT_EQ(tabs.Items(), (Texts{L"Script", L"Editor Font", L"Printer Font", L"Coloring"}));
    // One above the limit. The page must refuse it and leave the dialog open, so that the value
    // can be corrected and the other pages visited.
    dialog.Item(script_page::TabSize).SetText(L"101");
    dialog.Push(L"OK");
    AnswerDialog(L"The tab size must be 1 to 100.");
    dialog.Item(script_page::TabSize).SetText(L"8");

    tabs.Select(L"Printer Font");
    dialog.Push(L"Help");
    AnswerDialog(L"is not installed.");
    dialog.Item(font_page::TextColorList).Select(L"Red");
    tabs.Select(L"Coloring");
    dialog.Item(coloring_page::StyleList).Select(L"Quillon Keyword");
    dialog.Item(coloring_page::TextColorList).Select(L"Maroon");
    dialog.Push(L"OK");
    EXPECT_EVENTUALLY(!IsWindow(dialog));

    // The open sheet must show the new tab size without being opened again: with 8 columns the
    // caret stands further right than before.
    EXPECT_GT(edit.CaretPoint().x, before);
    wed::Color keyword{};
    edit.SendRecord(wed::GetStyleTextColor, keyword, 1);
    EXPECT_EQ(keyword.rgb, RGB(128, 0, 0));
    // Red is stored as 255 because a COLORREF keeps red in its lowest byte. The choice was made on
    // the Printer Font page, so the editor's colour must stay unset.
    EXPECT_EQ(ReadProfileText(L"kz", L"PrinterColor"), L"255 1073741824");
    EXPECT_EQ(ReadProfileText(L"kz", L"EditorColor"), L"");
}

// A stored colour names a system colour by the first of its flags (window, window text, application workspace, button
// face), else by the system index in its low four bits; without a flag it is an RGB value.
TEST_F(FileEditor, AStoredColourNamesASystemColourByItsFirstFlag)
{
    // In 0x08000012 the low four bits of 12 give index 2. In 0x18000005 the bit 0x10000000 is set
    // as well, and the application workspace colour wins over index 5. The third value,
    // 0x200000FF, shows plain red: its top byte is no part of the colour.
    const struct {
        DWORD stored;
        COLORREF shown;
    } cases[] = {
        {0x08000012, GetSysColor(0x2)},
        {0x18000005, GetSysColor(COLOR_APPWORKSPACE)},
        {0x200000FF, RGB(255, 0, 0)},
        {0x00123456, 0x123456},
    };
    int file = 0;
    for (const auto& [stored, shown] : cases) {
        // Stored before the file opens, so that the new sheet reads it. Each case uses a file name
        // of its own, because a file that is already open would only come forward with the colours
        // it has.
        shr_ProfilePutString(L"kz", L"EditorColor1", std::to_wstring(stored).c_str());
        Open(L"colour" + std::to_wstring(++file) + L".srw", "long a");
        wed::Color keyword{};
        EditControl(m_edit).SendRecord(wed::GetStyleTextColor, keyword, 1);
        EXPECT_EQ(keyword.rgb, shown) << std::hex << stored;
    }
    // The profile outlives the sheets, so the colour of the last case must not stay behind for
    // later tests.
    shr_ProfilePutString(L"kz", L"EditorColor1", L"");
}

TEST_F(FileEditor, TheSourceEditorSavesIntoItsEntryAfterAnExport)
{
    OpenEntry(cmd::WindowPainter, EntryAction::OpenSource, Sample().LibraryPath(), L"w_edited");
    // The search selects the title that it finds, so the typing below replaces it between its
    // quotes.
    EditControl(m_edit).SendText(wed::Find, L"Sample window");
    Type(L"Changed");
    SaveThroughDialog(cmd::ExportText, L"copy.srw", L"UTF8");
    EXPECT_NE(m_ide.Folder().Read(L"copy.srw").find("\"Changed\""), std::string::npos);
    EXPECT_TRUE(m_sheet.Text().starts_with(L"w_edited * (")) << "an export does not save the entry";

    m_ide.Command(cmd::SaveObject);
    EXPECT_TRUE(m_sheet.Text().starts_with(L"w_edited ("));
    EXPECT_NE(Sample().Read(L"w_edited.srw").find(L"\"Changed\""), std::wstring::npos);

    m_sheet.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsWindow(m_sheet));
    // Opening the entry in its painter shows that the saved source became the object itself: the
    // title is read from the window's property, not from text.
    m_ide.Run([&](tagThis* context) {
        KZ_SysPainterCmd(context, cmd::WindowPainter, 0,
                         KZ_EntryCreate(context, cmd::WindowPainter, EntryAction::Open, Sample().LibraryPath().c_str(),
                                        L"w_edited"));
    });
    EXPECT_BECOMES(PainterDriver(m_ide, L"w_edited").Property(L"Title"), L"Changed");
}

TEST_F(FileEditor, RevertPutsTheOpenedSourceBack)
{
    OpenEntry(cmd::WindowPainter, EntryAction::OpenSource, Sample().LibraryPath(), L"w_child");
    const std::wstring source = m_edit.Text();
    Type(L"changed");
    ASSERT_NE(m_edit.Text(), source);
    m_ide.Command(cmd::RevertSource);
    AnswerDialog(L"Do you want to revert to the opened source?", L"Yes");
    EXPECT_BECOMES(m_edit.Text(), source);
    EXPECT_TRUE(m_sheet.Text().starts_with(L"w_child (")) << "the text is the library's again";
}

TEST_F(FileEditor, AReadOnlySourceRefusesEveryChange)
{
    OpenEntry(cmd::WindowPainter, EntryAction::OpenSourceReadOnly, Sample().LibraryPath(), L"w_base");
    const std::wstring source = m_edit.Text();
    ASSERT_EQ(source, Sample().Read(L"w_base.srw"));
    Type(L"x");
    // Sent although the menu has the changing commands disabled, so the commands themselves must
    // refuse. Select All comes first to give Cut and the commenting a selection to work on, and
    // that selection also leaves Copy enabled for the check below.
    for (const CommandId command : {cmd::SelectAll, cmd::Cut, cmd::CommentSelection, cmd::Paste, cmd::SaveObject})
        m_ide.Command(command);
    EXPECT_EQ(m_edit.Text(), source);
    EXPECT_TRUE(m_sheet.Text().ends_with(L"Source Editor (Read Only)"));
    // The answers follow the order of the commands: the first eight would change the text or the
    // library and are off, while the last two, Copy and Revert, are on.
    EXPECT_EQ(Enabled({cmd::Cut, cmd::Paste, cmd::Delete, cmd::Undo, cmd::Replace, cmd::CommentSelection,
                       cmd::ImportText, cmd::SaveObject, cmd::Copy, cmd::RevertSource}),
              (std::vector<bool>{false, false, false, false, false, false, false, false, true, true}))
        << "a reader may copy the selection and go back to the source as read";

    // Printing is open to a reader.
    PrintedPages printed;
    m_ide.Command(cmd::Print);
    EXPECT_BECOMES(ShownStatus(m_ide.Frame()), L"Ready");
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    const std::string pages = Joined(PrintedPages::PageTexts(pdf));
    EXPECT_NE(pages.find("w_base"), std::string::npos) << pages;
    EXPECT_NE(pages.find("global type w_base from window"), std::string::npos) << pages;
}

// The title is printed once, above the text, with its first dash as a colon.
TEST_F(FileEditor, APrintedTextHasItsTitleAboveItOnce)
{
    std::string text;
    // 150 lines are meant to need a second page, where the title must not appear again.
    for (int line = 1; line <= 150; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    Open(L"two_pages.txt", text);
    const std::string title = ToUtf8(m_sheet.Text());
    const size_t dash = title.find('-');
    ASSERT_NE(dash, std::string::npos) << title;
    // Only the first dash is changed: "two_pages.txt - File Editor" becomes "two_pages.txt : File
    // Editor".
    const std::string heading = title.substr(0, dash) + ":" + title.substr(dash + 1);
    PrintedPages printed;
    m_ide.Command(cmd::Print);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_LT(pages[0].find(heading), pages[0].find("line 1\n")) << pages[0];
    EXPECT_EQ(pages[1].find(heading), std::string::npos) << pages[1];
}

// The whole text goes into one job, its last line too.
TEST_F(FileEditor, ALongPrintSendsTheWholeText)
{
    std::string script;
    for (int line = 1; line <= 2000; ++line)
        script += "    ll_total = ll_total + " + std::to_string(line) + " // long job\r\n";
    Open(L"long_job.txt", script + "the last line\r\n");
    PrintedPages printed;
    // The print command is given by its key here, and key presses go to the window in the
    // foreground.
    SetForegroundWindow(m_ide.Frame());
    Press('P', {VK_CONTROL});
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "nothing was printed";
    const std::string pages = Joined(PrintedPages::PageTexts(pdf));
    // The text after the 1 belongs to the search, or the lines for 10, 11 and 100 would match as
    // well.
    EXPECT_NE(pages.find("ll_total + 1 // long job"), std::string::npos);
    EXPECT_NE(pages.find("the last line"), std::string::npos);
    EXPECT_BECOMES(ShownStatus(m_ide.Frame()), L"Ready");
    EXPECT_TRUE(printed.Unseen().empty());
    EXPECT_EQ(PrintedPages::QueuedJobs(), "");
}

TEST_F(FileEditor, DraggingMovesTheSelectionUnlessItIsDroppedOnItself)
{
    Open(L"drag.txt", "\r\n\r\nalpha_alpha beta gamma");
    const EditControl edit(m_edit);
    // Finds the screen point of a column by moving the caret there, then steps 1 pixel right and 4
    // down to land inside the character. Moving the caret drops the selection, so the points are
    // all taken before Select.
    const auto pointAt = [&](int column) {
        edit.SetCaret(2, column);
        const POINT point = edit.CaretPoint();
        return m_edit.ToScreen({point.x + 1, point.y + 4});
    };
    const POINT inside = pointAt(2);
    const POINT stillInside = pointAt(9);
    const POINT beforeGamma = pointAt(17);
    // The two empty lines take 4 characters and "alpha_alpha " takes 12, so 4 to 16 selects that
    // word with its space. Columns 2 and 9 lie inside the selection; column 17, behind "beta ", is
    // where gamma starts.
    edit.Select({4, 16});
    Drag(inside, stillInside);
    EXPECT_EQ(edit.LineText(2), L"alpha_alpha beta gamma");
    // Drags the same selection once more, so the drop on itself must have left it selected as well
    // as leaving the text unchanged.
    Drag(inside, beforeGamma);
    EXPECT_BECOMES(edit.LineText(2), L"beta alpha_alpha gamma");
}

} // namespace
} // namespace kz::test
