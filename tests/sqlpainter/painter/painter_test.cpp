// The SQL painter in the running IDE: a query object opens in the painter as it was saved, saves back its text,
// turns into its design and back, and one that cannot be read is not overwritten.

#include "kz/compiler/compiler.h"
#include "kz/database/signon.h"
#include "kz/devservices/data_sources.h"
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/selection.h"
#include "kz/painters/events.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/scripteditor/editor.h"
#include "kz/shared/library_file.h"
#include "kz/shared/profile.h"
#include "kz/shared/service_table.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "kz/sqlpainter/host_services.h"
#include "platform/library/dialog_ids.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/harness/input.h"
#include "tests/harness/screenshot.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kz::test {
namespace {

constexpr UINT kSave = cmd::Save;
constexpr UINT kConvert = PDV_CMD_CONVERT;
constexpr UINT kClose = cmd::CloseSheet;
constexpr UINT kReturn = PDV_CMD_RETURN;
constexpr UINT kArguments = PDV_CMD_ARGUMENTS;
constexpr UINT kSelectAll = cmd::SelectAll;
constexpr UINT kExecute = PDV_CMD_EXECUTE;
constexpr int kFirstName = PDV_ARG_ROW_FIRST + 2;
constexpr int kFirstType = PDV_ARG_ROW_FIRST + 3;
constexpr wchar_t kSql[] = L"select emp.name, emp.id\r\n  from emp\r\n where emp.id > 2 -- not the first two\r\n";

class PainterTest : public PainterIdeTest {
protected:
    static Control Open(const std::wstring& name) { return OpenQuery(name); }
    static void Close(const Control& sheet) { CloseSheet(sheet); }
    // A new INSERT painter of the frame, its design still without a table; its sheet.
    static Control OpenInsertDesign()
    {
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            PDV_Create(context->hwndFrame, stmt::Insert, 0, nullptr, context, nullptr, 0);
        });
        const Control sheet = Ide().Sheet(L"Insert");
        CancelFirstTables();
        WaitFor(L"the design", [&] { return IsWindowVisible(sheet.OfClass(L"kzsqlwk40")); });
        return sheet;
    }
};

TEST_F(PainterTest, AQuerySavedAsTextReopensWithTheSameText)
{
    Workspace().Write(L"q_text.srq", kSql);
    shr_ProfilePutString(L"SQL PAINTER", L"BackgroundColor", L"65280");
    const Control sheet = Open(L"q_text");
    shr_ProfilePutString(L"SQL PAINTER", L"BackgroundColor", nullptr);
    // The title names the query, the target and the library: "q_text (sample) (...sample.kzl) - Query".
    EXPECT_EQ(sheet.Text().rfind(L"q_text (sample) (", 0), 0u) << sheet.Text();
    EXPECT_NE(sheet.Text().find(L"sample.kzl) - Query"), std::wstring::npos) << sheet.Text();
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"not the first two") != std::wstring::npos; });
    SaveScreenshot(L"sql painter syntax mode");
    // What the painter's views start from: the window property and the painter's own service table.
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        ASSERT_NE(context, nullptr);
        ASSERT_NE(context->services, nullptr);
        IUnknown* found = nullptr;
        ASSERT_EQ(context->services->Query(IID_IPDV_PainterContext, &found), S_OK);
        EXPECT_EQ(static_cast<IPDV_PainterContext*>(found)->Context(), context);
        found->Release();
        EXPECT_STREQ(context->objectEntry.name, L"q_text");
        EXPECT_EQ(context->backgroundColor, 65280u) << "the painter's background colour setting";
        // A connection that goes takes the painter's site with it; the next one brings its own.
        EXPECT_NE(context->dbSite, nullptr);
        KZ_GetKzThis()->transaction = nullptr;
        SendMessageW(WorkWindow(sheet), msg::DatabaseChanged, 0, 0);
        EXPECT_EQ(context->dbSite, nullptr);
        KZ_GetKzThis()->transaction = Session().Request();
        SendMessageW(WorkWindow(sheet), msg::DatabaseChanged, 0, 0);
        EXPECT_NE(context->dbSite, nullptr);
    });
    // Settings changed elsewhere reach the painter: Autoquote with the profile, the table colours when announced.
    shr_ProfilePutString(L"database", L"Autoquote", L"0");
    shr_ProfilePutString(L"Database", L"TableHeaderColor", L"255");
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        SendMessageW(WorkWindow(sheet), msg::ProfileChanged, 0, 0);
        SendMessageW(WorkWindow(sheet), PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
        EXPECT_EQ(context->autoQuote, 0);
        EXPECT_EQ(context->tableHeaderColor, 255u);
    });
    shr_ProfilePutString(L"database", L"Autoquote", L"1");
    shr_ProfilePutString(L"Database", L"TableHeaderColor", L"8421504");
    Ide().Run([&](tagThis*) {
        SendMessageW(WorkWindow(sheet), msg::ProfileChanged, 0, 0);
        SendMessageW(WorkWindow(sheet), PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
    });
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_text.srq"), kSql);
    Close(sheet);
}

// A design that does not come back from the text it was turned into says why (the site's last error, else the
// reader's message) and asks; No keeps the text.
TEST_F(PainterTest, ADesignThatCannotComeBackSaysWhyAndNoKeepsTheText)
{
    Workspace().Write(L"q_lost.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_lost");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    Ide().Command(kConvert);
    WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
    Ide().Command(kConvert);
    const Control editor = sheet.OfClass(L"wedit");
    WaitFor(L"the text", [&] { return IsWindowVisible(editor); });
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        shr_MemFree(context->heap, context->convertedText);
        context->convertedText =
            shr_StrDup(context->heap, L"KZSELECT( VERSION(400) TABLE(NAME=\"t_lost\" ) COLUMN(NAME=\"t_lost.x\"))");
    });
    Ide().Command(kConvert);
    AnswerDialog(L"Could not reconstruct the statement graphically", L"&No");
    Ide().Settle();
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(TableWindows(sheet).empty());
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

TEST_F(PainterTest, TheTextTurnsIntoTheDesignAndBack)
{
    Workspace().Write(L"q_design.srq", kSql);
    const Control sheet = Open(L"q_design");
    // A query object is saved, not handed back: neither of its menus has Return.
    const auto hasReturn = [&] {
        bool found = true;
        Ide().Run([&](tagThis*) {
            HWND work = WorkWindow(sheet);
            SendMessageW(work, WM_INITMENU, 0, 0);
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), work);
            found = menu && GetMenuState(menu, kReturn, MF_BYCOMMAND) != static_cast<UINT>(-1);
        });
        return found;
    };
    EXPECT_FALSE(hasReturn()) << "the text's menu";
    Ide().Command(kConvert);
    Ide().Settle();
    SaveScreenshot(L"sql painter graphics mode");
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    EXPECT_TRUE(IsWindowVisible(workspace));
    EXPECT_FALSE(hasReturn()) << "the design's menu";
    Ide().Command(kConvert);
    Ide().Settle();
    WaitFor(L"the statement as SQL", [&] { return sheet.AllText().find(L"emp.id > 2") != std::wstring::npos; });
    EXPECT_FALSE(IsWindowVisible(workspace));
    // An edited text is what the design is made from, not the design it came from.
    Ide().Run([&](tagThis*) {
        IQN_Editor* editor = PainterOf(sheet)->syntaxEditor;
        editor->SelectAll();
        editor->ReplaceSelection(L"select emp.name from emp where emp.id = 1");
    });
    Ide().Command(kConvert);
    Ide().Settle();
    Ide().Run([&](tagThis*) {
        tagPDVStatement* statement = PainterOf(sheet)->statement;
        ASSERT_EQ(PDV_ListCount(statement->where), 1);
        EXPECT_STREQ(static_cast<tagPDVCriterion*>(PDV_ListFirst(statement->where))->right, L"1");
        EXPECT_EQ(PDV_ListCount(statement->selection), 1);
    });
    Ide().Command(kConvert);
    Ide().Settle();
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// Each command of the painter's menus and toolbars says in the micro-help what it does.
TEST_F(PainterTest, TheCommandsShowTheirMicroHelp)
{
    Workspace().Write(L"q_help.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_help");
    const struct {
        UINT command;
        const wchar_t* help;
    } helps[] = {
        {cmd::NewObject, L"Clear painter contents and start new statement"},
        {kSave, L"Save the Query as an object in the current library"},
        {PDV_CMD_PREVIEW, L"Preview current statement results"},
        {PDV_CMD_SELECT_TABLES, L"Select Tables..."},
        {PDV_CMD_SELECT_MODE, L"Select display columns"},
        {PDV_CMD_JOINS, L"Join tables"},
        {PDV_CMD_DEFINE_WHERE, L"Define where criteria"},
        {PDV_CMD_INTO_VARIABLES, L"Select into variables"},
        {PDV_CMD_COLUMN_VALUES, L"Set column values"},
        {PDV_CMD_CURSORS, L"Select cursor"},
        {PDV_CMD_PARAMETERS, L"Select procedure parameters"},
        {PDV_CMD_PROCEDURES, L"Select procedure"},
        {PDV_CMD_OPEN_QUERY, L"Open Query"},
        {cmd::SqlPainter, L"Modify SQL Select Syntax"},
        {PDV_CMD_RETURN_TO_SELECT, L"Return to Select Painter"},
    };
    for (const auto& help : helps) {
        Ide().Run([&](tagThis*) {
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
            SendMessageW(sheet, WM_MENUSELECT, MAKEWPARAM(help.command, MF_STRING), reinterpret_cast<LPARAM>(menu));
        });
        EXPECT_EQ(Ide().Frame().OfClass(L"KZHELP170").Text(), help.help) << help.command;
    }
    Ide().Command(kClose);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A text the database refuses is asked about once: its message and the question in one box. No keeps the text;
// Yes turns to the design with no second question.
TEST_F(PainterTest, ATextTheDatabaseRefusesIsAskedAboutInOneBox)
{
    Workspace().Write(L"q_refused.srq", L"select emp.name from emp where");
    const Control sheet = Open(L"q_refused");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    const auto designShown = [&] {
        return std::ranges::any_of(sheet.Descendants(), [](const Control& window) {
            return window.ClassName() == L"kzsqlwk40" && IsWindowVisible(window);
        });
    };
    Ide().Command(kConvert);
    WaitForDialog(L"Do you want to continue in graphic mode?");
    SaveScreenshot(L"sql painter refused text asked in one box");
    const std::wstring said = AnswerDialog(L"Do you want to continue in graphic mode?", L"&No");
    EXPECT_NE(said.find(L"incomplete input"), std::wstring::npos) << std::string(said.begin(), said.end());
    Ide().Settle();
    EXPECT_FALSE(designShown());
    Ide().Command(kConvert);
    AnswerDialog(L"incomplete input", L"&Yes");
    WaitFor(L"the design", designShown);
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

TEST_F(PainterTest, InTheTextSaveAllSavesTheQueryAndOptionsShowsTheEditorsPages)
{
    Workspace().Write(L"q_all.srq", kSql);
    const Control sheet = Open(L"q_all");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"not the first two") != std::wstring::npos; });
    Ide().Run([&](tagThis*) {
        IQN_Editor* editor = PainterOf(sheet)->syntaxEditor;
        editor->SelectAll();
        editor->ReplaceSelection(L"select emp.name from emp");
    });
    // Save All goes to the frame, which asks every painter, this one too.
    const Control work(WorkWindow(sheet));
    work.Command(cmd::SaveAll);
    AnswerDialog(L"Save changes", L"&Yes");
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_all.srq"), L"select emp.name from emp");
    EXPECT_TRUE(IsWindow(sheet));

    // The editor's options: its general, font and colour pages.
    work.Command(PDV_CMD_EDITOR_OPTIONS);
    const Control options = WaitForDialog(L"Editor");
    SaveScreenshot(L"sql painter editor options");
    EXPECT_EQ(SendMessageW(options.OfClass(L"SysTabControl32"), TCM_GETITEMCOUNT, 0, 0), 3);
    options.Push(L"Cancel");
    WaitFor(L"the options to close", [&] { return !IsWindow(options); });
    Close(sheet);
}

// The text's Edit menu follows its text, selection, the clipboard and a search, and its right-button menu holds the
// same commands; a change of a query's text shows in its title and the caret's place in the micro-help bar; the Find
// dialog does not stay when the sheet is left.
TEST_F(PainterTest, TheTextsEditCommandsFollowTheTextAndItsChangesShow)
{
    Workspace().Write(L"q_edit.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_edit");
    const Control editor = sheet.OfClass(L"wedit");
    WaitFor(L"the stored text", [&] { return editor.Text().find(L"select") != std::wstring::npos; });
    const Control work(WorkWindow(sheet));
    // As the frame's menu bar shows the commands when it is opened.
    const auto enabled = [&](UINT command) {
        bool on = false;
        Ide().Run([&](tagThis*) {
            HWND frame = KZ_GetKzThis()->hwndFrame;
            HMENU bar = GetMenu(frame);
            SendMessageW(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            on = !(GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED);
        });
        return on;
    };
    const auto expect = [&](const char* when, std::initializer_list<std::pair<UINT, bool>> states) {
        SCOPED_TRACE(when);
        for (const auto& [command, on] : states)
            EXPECT_EQ(enabled(command), on) << command;
    };
    const auto clipboard = [&](UINT format, const std::wstring& text) {
        Ide().Run([&](tagThis*) {
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
            std::wmemcpy(static_cast<wchar_t*>(GlobalLock(block)), text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            SetClipboardData(format, block);
            CloseClipboard();
        });
    };
    Ide().Run([&](tagThis*) { PainterOf(sheet)->syntaxEditor->SetSelection(0, 0); });
    expect("text without a selection", {{cmd::Undo, false},
                                        {cmd::Cut, false},
                                        {cmd::Copy, false},
                                        {cmd::Delete, false},
                                        {PDV_CMD_FIND, true},
                                        {PDV_CMD_REPLACE, true},
                                        {PDV_CMD_FIND_NEXT, false},
                                        {PDV_CMD_GO_TO, true}});
    clipboard(RegisterClipboardFormatW(L"Korvane test data"), L"data");
    EXPECT_FALSE(enabled(cmd::Paste)) << "no text on the clipboard";
    clipboard(CF_UNICODETEXT, L"emp.id");
    EXPECT_TRUE(enabled(cmd::Paste));
    EXPECT_EQ(sheet.Text().find(L" *"), std::wstring::npos);

    // The right-button menu selects the whole text.
    const auto menuShown = [] { return ShownMenus() > 0; };
    RightClickAt(editor.Center());
    WaitFor(L"the text's menu", menuShown);
    SaveScreenshot(L"sql painter text menu");
    Press('L');
    WaitFor(L"the menu to close", [&] { return !menuShown(); });
    Ide().Settle();
    expect("the whole text selected", {{cmd::Cut, true}, {cmd::Copy, true}, {cmd::Delete, true}});
    // An edit command, from the menu as from the keys, leaves the text with the focus.
    Ide().Run([&](tagThis*) { SetFocus(nullptr); });
    work.Command(kSelectAll);
    Ide().Settle();
    HWND focus = nullptr;
    Ide().Run([&](tagThis*) { focus = GetFocus(); });
    EXPECT_TRUE(focus == editor || IsChild(editor, focus)) << "the focus is elsewhere";

    Press(VK_END, {VK_CONTROL});
    Type(L" ");
    WaitFor(L"the title to show the change", [&] { return sheet.Text().find(L" *") != std::wstring::npos; });
    EXPECT_TRUE(enabled(cmd::Undo));
    std::wstring position;
    Ide().Run([&](tagThis*) {
        const tagSheet* shown = KZ_GetSheet(sheet);
        if (shown && shown->microBar && shown->microBar->paneCount > 0 && shown->microBar->panes[0].text)
            position = shown->microBar->panes[0].text;
    });
    EXPECT_NE(position.find(L"0001:0026"), std::wstring::npos) << std::string(position.begin(), position.end());

    work.Command(PDV_CMD_FIND);
    const Control find = WaitForWindow(L"Find Text");
    work.Send(msg::SheetDeactivated);
    WaitFor(L"the Find dialog to close", [&] { return !IsWindow(find); });

    Ide().Run([&](tagThis*) {
        IQN_Editor* text = PainterOf(sheet)->syntaxEditor;
        text->SelectAll();
        text->Clear();
    });
    expect("no text",
           {{PDV_CMD_FIND, false}, {PDV_CMD_REPLACE, false}, {PDV_CMD_FIND_NEXT, false}, {PDV_CMD_GO_TO, false}});
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

TEST_F(PainterTest, RetrievalArgumentsAreStoredAfterTheText)
{
    Workspace().Write(L"q_args.srq", L"select emp.name from emp where emp.id > :low");
    const Control sheet = Open(L"q_args");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    SaveScreenshot(L"sql painter retrieval arguments");
    dialog.Item(kFirstName).SetText(L"low");
    dialog.Item(kFirstType).Select(L"Number");
    dialog.Push(L"OK");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_args.srq"),
              L"select emp.name from emp where emp.id > :low\x0001 ARG(NAME = \"low\" TYPE = number) ");
    Close(sheet);
}

// A design without tables is no query to store: written, it would not read back as a design, and its arguments
// would be lost. Neither is a text that was emptied.
TEST_F(PainterTest, NeitherADesignWithoutTablesNorAnEmptiedTextIsStored)
{
    const std::wstring url = L"Query://" + Workspace().LibraryPath() + L"?action=new";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    CancelFirstTables();
    const Control sheet = Ide().Sheet(L"(Untitled)");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    dialog.Item(kFirstName).SetText(L"low");
    dialog.Item(kFirstType).Select(L"Number");
    dialog.Push(L"OK");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Command(kSave);
    AnswerDialog(L"Query definition is required.");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Save Query"), nullptr);
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    // A text, emptied, is no query to store.
    Workspace().Write(L"q_emptied.srq", L"select emp.name from emp");
    const Control text = Open(L"q_emptied");
    text.OfClass(L"wedit").Click();
    Press('A', {VK_CONTROL});
    Press(VK_DELETE);
    Ide().Command(kSave);
    AnswerDialog(L"Query definition is required.");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Save Query"), nullptr);
    EXPECT_EQ(Workspace().Read(L"q_emptied.srq"), L"select emp.name from emp");
    text.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(text); });
}

// The arguments alone show no value column; names take at most 32 characters, and OK tests every row: an empty or
// reserved name and a name used twice are said, and the dialog stays.
TEST_F(PainterTest, TheArgumentDialogTestsEveryName)
{
    Workspace().Write(L"q_arg_rules.srq", L"select emp.name from emp where emp.id > :low");
    const Control sheet = Open(L"q_arg_rules");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    EXPECT_EQ(dialog.Item(PDV_ARG_GROUP).Text(), L"Argument");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, PDV_ARG_VALUE_FIRST)));
    EXPECT_EQ(dialog.Item(kFirstName).Send(EM_GETLIMITTEXT), 32);
    dialog.Push(L"OK");
    AnswerDialog(L"Column 1 has an invalid name and/or length.");
    dialog.Item(kFirstName).SetText(L"low");
    dialog.Push(L"&Add");
    Ide().Settle();
    const Control second = dialog.Item(kFirstName + PDV_ARG_ROW_STEP);
    for (const auto& [name, said] : {std::pair{L"LOW", L"Column 2 is the same as Column 1."},
                                     std::pair{L"Ravelin", L"Column 2 has an invalid name and/or length."},
                                     std::pair{L"2nd", L"Column 2 has an invalid name and/or length."}}) {
        second.SetText(name);
        dialog.Push(L"OK");
        AnswerDialog(said);
        EXPECT_TRUE(IsWindow(dialog)) << said;
    }
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Close(sheet);
}

// The rows take their own keys: Ctrl+Insert makes a row before the current one, Tab goes through name and type to
// the next row, Enter ends the dialog.
TEST_F(PainterTest, TheArgumentRowsTakeTheirOwnKeys)
{
    Workspace().Write(L"q_arg_keys.srq", L"select emp.name from emp where emp.id between :low and :high");
    const Control sheet = Open(L"q_arg_keys");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    dialog.Item(kFirstName).Click();
    Type(L"high");
    Press(VK_INSERT, {VK_CONTROL});
    Type(L"low");
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_RETURN);
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_arg_keys.srq");
    EXPECT_LT(saved.find(L"ARG(NAME = \"low\""), saved.find(L"ARG(NAME = \"high\""))
        << std::string(saved.begin(), saved.end());
    EXPECT_NE(saved.find(L"ARG(NAME = \"high\""), std::wstring::npos);
    Close(sheet);
}

// The row that has the focus shows the marker in its position box; the marker goes when the focus leaves the rows,
// and Delete still removes the row it was on. The dialog's state hangs on it as a global block while it runs.
TEST_F(PainterTest, TheArgumentRowWithTheFocusShowsTheMarker)
{
    constexpr int kPositionBox = PDV_ARG_ROW_FIRST, kStep = PDV_ARG_ROW_STEP, kAdd = PDV_ARG_ADD;
    Workspace().Write(L"q_arg_marker.srq", L"select emp.name from emp where emp.id > :low");
    const Control sheet = Open(L"q_arg_marker");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    const HGLOBAL block = GetPropW(dialog, L"PARGDLG");
    ASSERT_NE(block, nullptr);
    EXPECT_GE(GlobalSize(block), sizeof(void*));
    const auto marked = [&] {
        std::vector<int> rows;
        for (int row = 0; row < 4; ++row) {
            if (SendMessageW(GetDlgItem(dialog, kPositionBox + kStep * row), STM_GETIMAGE, IMAGE_BITMAP, 0))
                rows.push_back(row);
        }
        return rows;
    };
    const auto visibleRows = [&] {
        int shown = 0;
        for (int row = 0; row < 4; ++row)
            shown += IsWindowVisible(GetDlgItem(dialog, kFirstName + kStep * row)) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(marked(), std::vector<int>{0});
    dialog.Item(kFirstName).SetText(L"low");
    dialog.Push(L"&Add");
    Ide().Settle();
    EXPECT_EQ(marked(), std::vector<int>{1});
    dialog.Item(kFirstName).Click();
    Ide().Settle();
    EXPECT_EQ(marked(), std::vector<int>{0});
    EXPECT_EQ(visibleRows(), 2);

    // Leaving the rows for a button takes the marker away; Delete removes the row the focus left.
    dialog.Item(kFirstName + kStep).Click();
    Ide().Settle();
    EXPECT_EQ(marked(), std::vector<int>{1});
    Ide().Run([&](tagThis*) { SetFocus(GetDlgItem(dialog, kAdd)); });
    Ide().Settle();
    EXPECT_TRUE(marked().empty());
    dialog.Push(L"&Delete");
    Ide().Settle();
    EXPECT_EQ(visibleRows(), 1);
    EXPECT_EQ(dialog.Item(kFirstName).Text(), L"low");
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Close(sheet);
}

// Scrolled by a page, to the top or by the thumb, the rows give the focus to the first row in sight; scrolled to the
// bottom, to the last one.
TEST_F(PainterTest, AScrolledArgumentListFocusesTheRowInSight)
{
    constexpr int kStep = PDV_ARG_ROW_STEP, kScrollBar = PDV_ARG_SCROLL;
    std::wstring text = L"select emp.name from emp where emp.id in (:a1, :a2, :a3, :a4, :a5, :a6)\x0001";
    for (int i = 1; i <= 6; ++i)
        text += Format(L" ARG(NAME = \"a%d\" TYPE = number) ", i);
    Workspace().Write(L"q_arg_scroll.srq", text);
    const Control sheet = Open(L"q_arg_scroll");
    Ide().Command(kArguments);
    const Control dialog = WaitForDialog(L"Specify Retrieval Arguments");
    const auto focused = [&] {
        int id = 0;
        Ide().Run([&](tagThis*) { id = GetDlgCtrlID(GetFocus()); });
        return id;
    };
    const auto scroll = [&](WORD code, WORD position) {
        Ide().Run([&](tagThis*) {
            SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(code, position), (LPARAM)GetDlgItem(dialog, kScrollBar));
        });
        Ide().Settle();
    };
    dialog.Item(kFirstName + 2 * kStep).Click();
    Ide().Settle();
    Press(VK_NEXT);
    Ide().Settle();
    EXPECT_EQ(focused(), kFirstName);
    EXPECT_EQ(dialog.Item(kFirstName).Text(), L"a3");
    scroll(SB_TOP, 0);
    EXPECT_EQ(focused(), kFirstName);
    EXPECT_EQ(dialog.Item(kFirstName).Text(), L"a1");
    scroll(SB_BOTTOM, 0);
    EXPECT_EQ(focused(), kFirstName + 3 * kStep);
    EXPECT_EQ(dialog.Item(kFirstName + 3 * kStep).Text(), L"a6");
    dialog.Item(kFirstName + 2 * kStep).Click();
    scroll(SB_THUMBPOSITION, 1);
    EXPECT_EQ(focused(), kFirstName);
    EXPECT_EQ(dialog.Item(kFirstName).Text(), L"a2");
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Close(sheet);
}

// Without a connection the painter signs on with the chosen profile as it starts: it asks for the log-in the profile
// leaves out, under the title of the statement's kind, and asks nothing about a sign-on that never failed. A data
// source's SELECT that its caller hands over signs on too, rather than opening nothing with no word.
TEST_F(PainterTest, WithoutAConnectionThePainterSignsOn)
{
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"kzdemo.db") + L"'");
    // The sample database has no logins: the profile asks for one all the same.
    profile.prompt = 1;
    ASSERT_EQ(db::dts_ProfileWrite(L"painter test", &profile), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", L"painter test");
    Workspace().Write(L"q_signon.srq", kSql);
    const std::wstring url = L"Query://" + Workspace().LibraryPath() + L"?entry=q_signon&action=open";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    // Cancelling the log-in leaves the IDE as it was, with no painter.
    const Control login = WaitForDialog(L"Database Login");
    EXPECT_EQ(login.Text().rfind(L"Database Login - (Untitled)", 0), 0u) << login.Text();
    EXPECT_TRUE(login.Text().ends_with(L" - Query")) << login.Text();
    login.Push(L"Cancel");
    Ide().Settle();
    for (const Control& sheet : Ide().Sheets())
        EXPECT_EQ(sheet.Text().find(L"q_signon"), std::wstring::npos);

    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    AnswerDialog(L"Database Login", L"OK");
    Close(Ide().Sheet(L"q_signon"));

    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    Ide().Begin([](tagThis*) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"select emp.name from emp";
        PDV_Create(nullptr, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
    });
    EXPECT_EQ(WaitForDialog(L"Database Login").Text(), L"Database Login - Select - ");
    AnswerDialog(L"Database Login", L"OK");
    const Control source = Ide().Sheet(L"Select");
    EXPECT_NE(source.OfClass(L"wedit").Text().find(L"select emp.name"), std::wstring::npos);
    source.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(source); });
}

TEST_F(PainterTest, AnUnreadableQueryFailsToOpenAndIsKept)
{
    const std::wstring damaged =
        L"KZSELECT( VERSION(400) TABLE(NAME=\"nosuchtable\" ) COLUMN(NAME=\"nosuchtable.x\")) ";
    Workspace().Write(L"q_bad.srq", damaged);
    const std::wstring url = L"Query://" + Workspace().LibraryPath() + L"?entry=q_bad&action=open";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    AnswerDialog(L"Could not open query 'q_bad'", L"OK");
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_bad.srq"), damaged);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// What a host holding the sheet asks: the modified state, the statement's parts by name, and whether to save.
TEST_F(PainterTest, AHostReadsTheStatementByNameAndTheModifiedState)
{
    Workspace().Write(L"q_host.srq", L"select emp.name from emp where emp.id > 1");
    const Control sheet = Open(L"q_host");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"emp.id > 1") != std::wstring::npos; });
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        const auto ask = [&](const wchar_t* name) -> std::wstring {
            wchar_t* cell = const_cast<wchar_t*>(name);
            if (!SendMessageW(work, msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)))
                return L"(unknown)";
            std::wstring text = cell ? cell : L"(none)";
            shr_MemFree(KZ_GetKzThis()->heap, cell);
            return text;
        };
        EXPECT_EQ(ask(L"type"), L"query");
        EXPECT_NE(ask(L"sql").find(L"emp.id > 1"), std::wstring::npos);
        EXPECT_EQ(ask(L"args"), L"(none)");
        EXPECT_EQ(ask(L"nosuchthing"), L"(unknown)");
        // The connection as sign-on registers it: its profile and database.
        EXPECT_EQ(ask(L"profile"), L"");
        const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
        ASSERT_TRUE(sources);
        void* connection = KZ_GetKzThis()->transaction;
        sources->AddConnection(connection, L"Demo Profile", L"ODBC", L"demo", nullptr);
        EXPECT_EQ(ask(L"profile"), L"Demo Profile");
        EXPECT_EQ(ask(L"database"), L"demo");
        sources->RemoveConnection(connection);
        EXPECT_EQ(SendMessageW(work, msg::HostIsModified, 0, 0), 0);
        SendMessageW(work, msg::HostSetModified, 1, 0);
        EXPECT_EQ(SendMessageW(work, msg::HostIsModified, 0, 0), 1);
        EXPECT_NE(sheet.Text().find(L"q_host *"), std::wstring::npos);
        SendMessageW(work, msg::HostSetModified, 0, 0);
        EXPECT_EQ(SendMessageW(work, msg::HostCheckSave, 0, 0), 1);
    });
    // The design's rows as XML are the database record's own text, which the asker frees; a request that the
    // database refuses is answered with no text.
    if (PainterOf(sheet)->syntaxMode)
        Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        Heap* records = static_cast<db::tagDBRequest*>(KZ_GetKzThis()->transaction)->heap;
        wchar_t* cell = const_cast<wchar_t*>(L"xmlresult");
        ASSERT_EQ(SendMessageW(work, msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)), 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::wstring(cell), L"<rows><row><name>Bob</name></row><row><name>Cy</name></row></rows>");
        const size_t held = shr_HeapBlockCount(records);
        shr_MemFree(KZ_GetKzThis()->heap, cell);
        EXPECT_EQ(shr_HeapBlockCount(records), held - 1) << "the text was the record's";
        ASSERT_EQ(Session().Exec(L"alter table emp rename to emp_away"), 0) << ToUtf8(Session().Message());
        cell = const_cast<wchar_t*>(L"xmlschema");
        EXPECT_EQ(SendMessageW(work, msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)), 1);
        EXPECT_EQ(cell, nullptr);
        ASSERT_EQ(Session().Exec(L"alter table emp_away rename to emp"), 0) << ToUtf8(Session().Message());
    });
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A data set's statement in syntax mode goes to its caller on the heap that the caller gave for its texts; the
// other answers are on the painter's heap.
TEST_F(PainterTest, ADataSetsEditorTextGoesToTheHeapOfTheCallersTexts)
{
    static Heap* callers = nullptr;
    callers = shr_HeapCreate(L"caller's texts");
    Ide().Begin([](tagThis*) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"select emp.name from emp";
        request.resultHeap = callers;
        PDV_Create(nullptr, stmt::Select, 0, nullptr, KZ_GetKzThis(), &request, 0);
    });
    const Control sheet = Ide().Sheet(L"Select");
    Ide().Settle();
    if (!PainterOf(sheet)->syntaxMode)
        Ide().Command(kConvert);
    WaitFor(L"the text", [&] { return sheet.OfClass(L"wedit").Text().find(L"emp") != std::wstring::npos; });
    Ide().Run([&](tagThis*) {
        PainterOf(sheet)->dataSetMode = 1;
        HWND work = WorkWindow(sheet);
        for (const auto& [name, onCallers] : {std::pair{L"sql", true}, std::pair{L"type", false}}) {
            wchar_t* cell = const_cast<wchar_t*>(name);
            ASSERT_EQ(SendMessageW(work, msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)), 1) << name;
            EXPECT_EQ(shr_HeapBlockCount(callers), onCallers ? 1u : 0u) << name;
            if (onCallers) {
                EXPECT_NE(std::wstring(cell).find(L"select emp.name from emp"), std::wstring::npos);
            }
            shr_MemFree(KZ_GetKzThis()->heap, cell);
        }
        PainterOf(sheet)->dataSetMode = 0;
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    shr_HeapDestroy(callers);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// A query of a library that is not there opens no painter, and says which library is missing.
TEST_F(PainterTest, AQueryOfAMissingLibraryOpensNothing)
{
    const std::wstring missing = Ide().Folder().Path(L"nowhere.kzl");
    Ide().Begin([missing](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::Open, missing.c_str(), L"q_lost");
        EXPECT_EQ(PDV_Create(context->hwndFrame, stmt::Query, 0, entry, context, nullptr, 0), nullptr);
    });
    const std::wstring said = AnswerDialog(L"Library Does Not Exist");
    EXPECT_NE(said.find(L"nowhere.kzl does not exist."), std::wstring::npos) << std::string(said.begin(), said.end());
    Ide().Settle();
    for (const Control& sheet : Ide().Sheets())
        EXPECT_EQ(sheet.Text().find(L"q_lost"), std::wstring::npos);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// Delete Query is a File menu command of the products that have no library views of their own; the development
// environment takes it out, whichever menu the painter shows. It deletes the query chosen, not the one open.
TEST_F(PainterTest, OutsideTheEnvironmentTheFileMenuDeletesAQueryOfTheLibrary)
{
    const auto held = [](UINT command) {
        bool shown = false;
        Ide().Run([&](tagThis*) {
            HWND frame = KZ_GetKzThis()->hwndFrame;
            shown = GetMenuState(GetMenu(frame), command, MF_BYCOMMAND) != static_cast<UINT>(-1);
        });
        return shown;
    };
    Workspace().Write(L"q_keep.srq", L"select emp.name from emp");
    Workspace().Write(L"q_gone.srq", L"select emp.id from emp");
    const Control sheet = Open(L"q_keep");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    EXPECT_FALSE(held(PDV_CMD_DELETE_QUERY)) << "the text's menu in the environment";
    static UINT kept = 0;
    Ide().Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags = (kept & ~mode::Ide) | mode::Designer;
    });
    Ide().Command(kConvert);
    WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
    EXPECT_TRUE(held(PDV_CMD_DELETE_QUERY)) << "the design's menu outside the environment";
    Ide().Run([&](tagThis*) { PostMessageW(WorkWindow(sheet), WM_COMMAND, PDV_CMD_DELETE_QUERY, 0); });
    const Control choose = WaitForDialog(L"Delete Query");
    SaveScreenshot(L"sql painter delete query");
    choose.OfClass(WC_LISTVIEWW).Select(L"q_gone");
    choose.Push(L"OK");
    AnswerDialog(L"Delete \"q_gone\" from \"" + Workspace().LibraryPath() + L"\"?\n\nThis cannot be undone.", L"&Yes");
    WaitFor(L"the query deleted", [&] { return Workspace().Read(L"q_gone.srq").empty(); });
    EXPECT_FALSE(Workspace().Read(L"q_keep.srq").empty());
    EXPECT_TRUE(IsWindow(sheet));
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    Ide().Command(kConvert);
    WaitFor(L"the text's menu", [&] { return !held(PDV_CMD_DELETE_QUERY); });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

constexpr UINT kNew = cmd::NewObject;
constexpr UINT kSaveAs = PDV_CMD_SAVE_AS;
constexpr UINT kOpenQuery = PDV_CMD_OPEN_QUERY;
constexpr UINT kSelectTables = PDV_CMD_SELECT_TABLES;
constexpr UINT kDistinct = PDV_CMD_DISTINCT;
constexpr UINT kUndoAll = PDV_CMD_UNDO_ALL;

// A painter's statement goes only when the user agrees: Open Query and New ask first, and what is new starts from
// Select Tables with nothing of the old statement left, its DISTINCT included.
TEST_F(PainterTest, NewAndOpenQueryAskBeforeTheyReplaceTheStatement)
{
    const Control sheet = OpenDataSource(L"select distinct emp.name from emp");
    const auto argumentsGrey = [&] {
        bool grey = false;
        Ide().Run([&](tagThis*) {
            HWND work = WorkWindow(sheet);
            SendMessageW(work, WM_INITMENU, 0, 0);
            grey = GetMenuState(KZ_SheetGetMenu(KZ_GetKzThis(), work), kArguments, MF_BYCOMMAND) & MF_GRAYED;
        });
        return grey;
    };
    const auto tableCount = [&] {
        int count = 0;
        Ide().Run([&](tagThis*) { count = PDV_ListCount(PainterOf(sheet)->statement->tables); });
        return count;
    };
    WaitFor(L"the design", [&] { return tableCount() == 1; });
    EXPECT_FALSE(argumentsGrey());
    Ide().Command(kOpenQuery);
    AnswerDialog(L"About to clear current statement", L"&No");
    Ide().Settle();
    EXPECT_EQ(tableCount(), 1);
    EXPECT_EQ(FindWindowW(nullptr, L"Select Query"), nullptr);

    Ide().Command(kNew);
    AnswerDialog(L"About to clear current statement", L"&Yes");
    const Control tables = WaitForDialog(L"Select Tables");
    tables.Push(L"Cancel");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(tables); });
    Ide().Run([&](tagThis*) {
        const tagPDVStatement* statement = PainterOf(sheet)->statement;
        EXPECT_EQ(PDV_ListCount(statement->tables), 0);
        EXPECT_EQ(statement->flags & stmt_flag::Distinct, 0u);
    });
    // Retrieval arguments wait for a table.
    EXPECT_TRUE(argumentsGrey());
    // With nothing to lose the library's dialog comes at once.
    Ide().Command(kOpenQuery);
    WaitForDialog(L"Select Query").Push(L"Cancel");
    Ide().Settle();
    Close(sheet);
}

// An entry whose data is not whole characters is damaged: it does not open, the message names it, and it is kept.
TEST_F(PainterTest, ADamagedEntrySaysWhichEntryDoesNotOpen)
{
    const std::wstring library = Workspace().LibraryPath();
    const char odd[] = "s\0e\0l";
    {
        Library file(library, LibMode::Write);
        ASSERT_EQ(file.Write(L"q_odd.srq", std::string_view(odd, 5)), LibStatus::Ok);
        ASSERT_EQ(file.Commit(), LibStatus::Ok);
    }
    const std::wstring url = L"Query://" + library + L"?entry=q_odd&action=open";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    const std::wstring said = AnswerDialog(L"Could not open entry q_odd.srq");
    EXPECT_NE(said.find(library), std::wstring::npos) << std::string(said.begin(), said.end());
    Ide().Settle();
    for (const Control& sheet : Ide().Sheets())
        EXPECT_EQ(sheet.Text().find(L"q_odd"), std::wstring::npos);
}

// A query is saved into a library of the current target: without one, Save says so and nothing is written.
TEST_F(PainterTest, WithoutACurrentTargetAQueryIsNotSaved)
{
    Workspace().Write(L"q_no_target.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_no_target");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    ComPtr<IKZ_Target> current;
    Ide().Run([&](tagThis*) {
        const auto workspace = FindService<IKZ_Workspace>(KZ_GetKzThis()->services);
        ASSERT_NE(workspace, nullptr);
        ASSERT_EQ(workspace->GetCurrentTarget(&current), S_OK);
        workspace->SetCurrentTarget(nullptr);
    });
    Ide().Command(kSaveAs);
    AnswerDialog(L"No target is associated with this query - cannot be saved.");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Save Query"), nullptr);
    Ide().Run([&](tagThis*) { FindService<IKZ_Workspace>(KZ_GetKzThis()->services)->SetCurrentTarget(current.Get()); });
    Close(sheet);
}

// A new query is a design whose tables are chosen first.
TEST_F(PainterTest, ANewQueryStartsByChoosingItsTables)
{
    const std::wstring url = L"Query://" + Workspace().LibraryPath() + L"?action=new";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    const Control tables = WaitForDialog(L"Select Tables");
    tables.Push(L"Cancel");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(tables); });
    const Control sheet = Ide().Sheet(L"(Untitled)");
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        EXPECT_EQ(context->syntaxMode, 0);
        context->designModified = 1;
    });
    // With no painter to return to, Return closes it, asking first about what would be lost.
    constexpr CommandId back = PDV_CMD_RETURN_CLOSE;
    Ide().Command(back);
    AnswerDialog(L"Save changes", L"&Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    // The form painter's "Modify SQL Select Syntax" is a Return too, when it reaches the painter.
    Ide().Run([&](tagThis*) { PostMessageW(WorkWindow(sheet), WM_COMMAND, cmd::SqlPainter, 0); });
    AnswerDialog(L"Save changes", L"&Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    Ide().Command(back);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A query painter given no query asks which one to open, and goes when none is chosen; a query opened to be run
// shows its rows at once, whether it was kept as a design or as text.
TEST_F(PainterTest, AQueryPainterStartsFromTheQueryItIsGiven)
{
    const size_t sheets = Ide().Sheets().size();
    Ide().Begin([](tagThis*) { PDV_Create(nullptr, stmt::Query, 0, nullptr, KZ_GetKzThis(), nullptr, 0); });
    WaitForDialog(L"Select Query").Push(L"Cancel");
    WaitFor(L"the untouched painter to close", [&] { return Ide().Sheets().size() == sheets; });

    Workspace().Write(L"q_run.srq",
                      L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))");
    Workspace().Write(L"q_run_text.srq", L"select emp.id, emp.name from emp where emp.id > 1");
    static std::wstring library;
    library = Workspace().LibraryPath();
    for (const auto& [name, rows] : {std::pair{L"q_run", L"3"}, std::pair{L"q_run_text", L"2"}}) {
        static const wchar_t* opened = nullptr;
        opened = name;
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagLibEntry* entry =
                KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::RunOnly, library.c_str(), opened);
            PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0);
        });
        const Control preview = WaitForWindow(std::wstring(L"SQL Preview - ") + rows + L" rows");
        const Control sheet = Ide().Sheet(name);
        preview.Post(WM_CLOSE);
        WaitFor(L"the preview to close", [&] { return !IsWindow(preview); });
        Close(sheet);
    }
}

// The menu holds what the statement's kind takes; the File menu's Return names the painter that the statement goes
// back to, with its mnemonic on the second letter, and carries the command of the toolbar's Return button.
TEST_F(PainterTest, TheMenuHoldsWhatTheKindTakesAndNamesThePainterReturnedTo)
{
    const auto returnItem = FileMenuReturnItem;
    // -1 for a command the menu does not hold.
    const auto state = [](UINT command) {
        UINT shown = 0;
        Ide().Run([&](tagThis*) {
            HWND frame = KZ_GetKzThis()->hwndFrame;
            SendMessageW(frame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)), 0);
            shown = GetMenuState(GetMenu(frame), command, MF_BYCOMMAND);
        });
        return shown == static_cast<UINT>(-1) ? -1 : static_cast<int>(shown & MF_GRAYED);
    };
    constexpr int kAbsent = -1;
    // Each kind's sheet shows an icon of its own (a sheet without one shows the frame's).
    std::vector<LONG_PTR> icons;
    const auto takeIcon = [&](const Control& sheet) {
        Ide().Run([&](tagThis*) { icons.push_back(GetClassLongPtrW(sheet, GCLP_HICON)); });
    };
    const Control source = OpenDataSource(L"select emp.name from emp");
    Ide().Settle();
    EXPECT_EQ(returnItem(), std::pair(UINT{cmd::ReturnToFormPainter}, std::wstring(L"R&eturn to Form Painter")));
    for (const UINT command : {PDV_CMD_INTO_VARIABLES, PDV_CMD_COLUMN_VALUES, PDV_CMD_CURSORS, PDV_CMD_ALIASES,
                               PDV_CMD_PARAMETERS, PDV_CMD_PROCEDURES, PDV_CMD_PREVIEW})
        EXPECT_EQ(state(command), kAbsent) << "a data source: " << command;
    EXPECT_NE(state(PDV_CMD_OPEN_QUERY), kAbsent);
    Press('F', {VK_MENU});
    WaitFor(L"the File menu", [] { return ShownMenus() > 0; });
    SaveScreenshot(L"sql painter data source file menu");
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    takeIcon(source);
    source.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(source); });

    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, stmt::Insert, caller_kind::Script, nullptr, context, nullptr, 0);
    });
    const Control insert = Ide().Sheet(L"Insert");
    CancelFirstTables();
    EXPECT_EQ(returnItem(),
              std::pair(UINT{PDV_CMD_RETURN_TO_SCRIPT}, std::wstring(L"R&eturn to Database Administration")));
    EXPECT_EQ(state(PDV_CMD_OPEN_QUERY), kAbsent) << "an INSERT opens no query";
    EXPECT_EQ(state(PDV_CMD_PARAMETERS), kAbsent);
    EXPECT_NE(state(PDV_CMD_COLUMN_VALUES), kAbsent);
    EXPECT_EQ(state(cmd::NewObject), 0);
    takeIcon(insert);
    insert.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(insert); });

    // A cursor's statement starts from its declared cursor, and again only with a painter of its own.
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, stmt::FetchCursor, caller_kind::Script, nullptr, context, nullptr, 0);
    });
    const Control fetch = Ide().Sheet(L"Fetch");
    AnswerDialog(L"There are no instance, shared, or global cursors declared.");
    EXPECT_EQ(state(cmd::NewObject), MF_GRAYED);
    takeIcon(fetch);
    fetch.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(fetch); });
    std::vector<LONG_PTR> distinct = icons;
    std::ranges::sort(distinct);
    EXPECT_EQ(std::ranges::unique(distinct).begin(), distinct.end()) << "a SELECT's, an INSERT's and a FETCH's";
    EXPECT_EQ(icons.size(), 3u);
    EXPECT_EQ(std::ranges::count(icons, 0), 0);
}

// New in the dialog that opens a query starts an untitled one in its place.
TEST_F(PainterTest, OpenQueryCanStartANewQuery)
{
    Workspace().Write(L"q_before_new.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_before_new");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    Ide().Command(kOpenQuery);
    WaitForDialog(L"Select Query").Push(L"Ne&w");
    WaitFor(L"an untitled query", [&] { return sheet.Text().rfind(L"(Untitled)", 0) == 0; });
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        EXPECT_STREQ(context->objectEntry.name, L"");
        EXPECT_EQ(context->titleModified, 0);
    });
    EXPECT_EQ(sheet.AllText().find(L"select emp.name"), std::wstring::npos);
    Close(sheet);

    // Cancel leaves a changed query painter open and closes an untouched one.
    const Control stored = Open(L"q_before_new");
    WaitFor(L"the stored text", [&] { return stored.AllText().find(L"select") != std::wstring::npos; });
    Ide().Run([&](tagThis*) { PainterOf(stored)->designModified = 1; });
    Ide().Command(kOpenQuery);
    AnswerDialog(L"Save changes", L"&No");
    WaitForDialog(L"Select Query").Push(L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(stored));
    Ide().Run([&](tagThis*) { PainterOf(stored)->designModified = 0; });
    Ide().Command(kOpenQuery);
    WaitForDialog(L"Select Query").Push(L"Cancel");
    WaitFor(L"the untouched painter to close", [&] { return !IsWindow(stored); });

    // Preview opens the chosen design and shows its rows.
    Workspace().Write(L"q_to_preview.srq", L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME=\"emp.name\")) ");
    const Control previewed = Open(L"q_before_new");
    WaitFor(L"the stored text", [&] { return previewed.AllText().find(L"select") != std::wstring::npos; });
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(previewed).empty(); });
    Ide().Command(kOpenQuery);
    AnswerDialog(L"Save changes", L"&No");
    const Control dialog = WaitForDialog(L"Select Query");
    dialog.Item(object_list::Name).SetText(L"q_to_preview");
    SaveScreenshot(L"open query offers preview");
    dialog.Push(L"&Preview");
    WaitForWindow(L"SQL Preview - 3 rows").Post(WM_CLOSE);
    EXPECT_EQ(previewed.Text().rfind(L"q_to_preview", 0), 0u);
    // So does a query kept as text.
    Workspace().Write(L"q_text_preview.srq", L"select emp.id from emp where emp.id > 1");
    Ide().Command(kOpenQuery);
    const Control text = WaitForDialog(L"Select Query");
    text.Item(object_list::Name).SetText(L"q_text_preview");
    text.Push(L"&Preview");
    WaitForWindow(L"SQL Preview - 2 rows").Post(WM_CLOSE);
    Ide().Run([&](tagThis*) { EXPECT_TRUE(PainterOf(previewed)->syntaxMode); });
    Close(previewed);
}

// Undo All starts a data source's design again from the SELECT its caller gave, and from nothing else.
TEST_F(PainterTest, UndoAllLeavesNoDistinctTheCallersSelectLacks)
{
    const Control sheet = OpenDataSource(L"select emp.name from emp");
    WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
    Ide().Command(kDistinct);
    Ide().Command(kUndoAll);
    const Control tables = WaitForDialog(L"Select Tables");
    tables.Item(PDV_TABLES_LIST).Select(L"dept");
    tables.Push(L"Open");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(tables); });
    Ide().Settle();
    Ide().Run([&](tagThis*) {
        const tagPDVStatement* statement = PainterOf(sheet)->statement;
        EXPECT_EQ(PDV_ListCount(statement->tables), 2);
        EXPECT_EQ(statement->flags & stmt_flag::Distinct, 0u);
    });
    Close(sheet);
}

// A design that needs the database signs on again when the connection has gone, only when the user says so, in
// those words; No opens nothing.
TEST_F(PainterTest, SelectTablesWithoutAConnectionAsksToSignOnAgain)
{
    Workspace().Write(L"q_again.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_again");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    Ide().Command(kConvert);
    WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
    wchar_t profile[256] = L"";
    Ide().Run([&](tagThis*) {
        shr_ProfileGetString(L"Database", L"Profile", L"", profile, static_cast<int>(std::size(profile)));
        shr_ProfilePutString(L"Database", L"Profile", L"q_again_missing");
        KZ_GetKzThis()->transaction = nullptr;
    });
    Ide().Command(kSelectTables);
    AnswerDialog(L"Cannot continue due to the previous sign-on failure. Do you want to sign on again?", L"&Yes");
    AnswerDialog(L"The database profile \"q_again_missing\" does not exist.");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Select Tables"), nullptr);
    Ide().Command(kSelectTables);
    AnswerDialog(L"Cannot continue due to the previous sign-on failure. Do you want to sign on again?", L"&No");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Select Tables"), nullptr);
    Ide().Run([&](tagThis*) {
        shr_ProfilePutString(L"Database", L"Profile", profile);
        KZ_GetKzThis()->transaction = Session().Request();
    });
    Ide().Command(kSelectTables);
    WaitForDialog(L"Select Tables").Push(L"Cancel");
    Ide().Settle();
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// The server ends the IDE's connection while the painter waits: the first Preview asks to sign on again, says nothing
// of the dead handle, and shows the rows on the new connection.
TEST_F(PainterTest, APreviewOnAConnectionTheServerEndedAsksToSignOnAgainAtOnce)
{
    const std::unique_ptr<DbSession> server = ConnectIdeTo(Backend::PostgreSQL);
    ASSERT_TRUE(server);
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, L"ConnectString='DSN=KZ PostgreSQL;PWD=" + ServerPassword() + L"'");
    ASSERT_EQ(db::dts_ProfileWrite(L"lost server", &profile), S_OK);
    static wchar_t kept[256] = L"";
    Ide().Run([](tagThis*) {
        shr_ProfileGetString(L"Database", L"Profile", L"", kept, static_cast<int>(std::size(kept)));
        shr_ProfilePutString(L"Database", L"Profile", L"lost server");
        // The IDE's own connection, as sign-on makes it, not the test's.
        tagThis* current = KZ_GetKzThis();
        current->transaction = nullptr;
        current->transaction = KZ_Signon(current);
    });
    const ScopeExit restored([&] {
        Ide().Run([&](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            if (context->transaction && context->transaction != Session().Request())
                KZ_Signoff(context->transaction);
            context->transaction = Session().Request();
            shr_ProfilePutString(L"Database", L"Profile", kept);
        });
        db::dts_ProfileDelete(L"lost server");
    });
    void* connection = nullptr;
    Ide().Run([&](tagThis*) { connection = KZ_GetKzThis()->transaction; });
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(connection, server->Request());
    const std::vector<Row> backend = QueryOn(static_cast<db::tagDBRequest*>(connection), L"select pg_backend_pid()");
    ASSERT_EQ(backend.size(), 1u);

    Workspace().Write(L"q_lost.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_lost");
    Ide().Command(kConvert);
    WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
    EXPECT_EQ(server->Exec(L"select pg_terminate_backend(" + backend[0][0] + L")"), 0);
    Ide().Command(PDV_CMD_PREVIEW);
    AnswerDialog(L"The connection to the database has been lost. Do you want to sign on again?", L"&Yes");
    const Control preview = WaitForWindow(L"SQL Preview - 3 rows");
    SaveScreenshot(L"sql painter preview after the connection was lost");
    preview.Post(WM_CLOSE);
    WaitFor(L"the preview to close", [&] { return !IsWindow(preview); });
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// When the development connection goes, a painter lets go of the database site it read through it, and takes the
// next connection's.
TEST_F(PainterTest, ThePainterLetsGoOfAConnectionThatGoes)
{
    Workspace().Write(L"q_gone.srq", L"select emp.name from emp");
    const Control sheet = Open(L"q_gone");
    WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
    bool before = false;
    bool gone = true;
    bool after = false;
    Ide().Run([&](tagThis*) {
        before = PainterOf(sheet)->dbSite != nullptr;
        KZ_SysSetCommandBlock(KZ_GetKzThis(), nullptr);
        gone = PainterOf(sheet)->dbSite != nullptr;
        KZ_SysSetCommandBlock(KZ_GetKzThis(), Session().Request());
        after = PainterOf(sheet)->dbSite != nullptr;
    });
    EXPECT_TRUE(before);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(after);
    Close(sheet);
}

// An INSERT has no DISTINCT and is no query to save: the items are grey and the commands do nothing.
TEST_F(PainterTest, AnInsertTakesNoDistinctAndIsNoQueryToSave)
{
    const Control sheet = OpenInsertDesign();
    Ide().Command(kSelectTables);
    const Control tables = WaitForDialog(L"Select Table");
    tables.Item(PDV_TABLES_LIST).Select(L"emp");
    tables.Push(L"Open");
    WaitFor(L"Select Table to close", [&] { return !IsWindow(tables); });
    WaitForDialog(L"Insert Column Values").Push(L"Cancel");
    Ide().Settle();
    Ide().Command(kDistinct);
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Save Query"), nullptr);
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        SendMessageW(work, WM_INITMENU, 0, 0);
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), work);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(GetMenuState(menu, kDistinct, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_TRUE(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(PainterOf(sheet)->statement->flags & stmt_flag::Distinct, 0u);
    });
    Ide().Command(kClose);
    AnswerDialog(L"with SQL statement?", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// The close question names the painter the statement goes back to: for a script's caller, an INSERT, UPDATE or
// DELETE goes back to the administration painter and a cursor to the script. A statement of no painter's kind only
// asks to be kept. With nothing to hand back (no columns, or no tables) the painter closes unasked; a declared
// procedure's call is something to hand back.
TEST_F(PainterTest, TheCloseQuestionNamesThePainterTheStatementGoesBackTo)
{
    constexpr wchar_t kName[] = L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.name\"))";
    const struct {
        int kind;
        const wchar_t* title;
        const wchar_t* design; // what it starts from; none chooses its tables (or its procedure) first
        void (*shape)(tagPDVContext*);
        const wchar_t* question; // none: closed without one
    } cases[] = {
        {stmt::DeclareCursor, L"Declare Cursor", kName, nullptr, L"Return to script with SQL statement?"},
        {stmt::Insert, L"Insert", kName, nullptr, L"Return to Database Administration with SQL statement?"},
        {stmt::DeclareCursor, L"Declare Cursor", kName,
         [](tagPDVContext* painter) { painter->statementKind = stmt::SecondFrom; }, L"Save view definition?"},
        {stmt::DeclareCursor, L"Declare Cursor", L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\"))", nullptr, nullptr},
        {stmt::Select, L"Select", nullptr, nullptr, nullptr},
        {stmt::DeclareProcedure, L"Declare Procedure", nullptr,
         [](tagPDVContext* painter) {
             auto* call = static_cast<tagPDVProcCall*>(shr_MemAlloc(painter->heap, sizeof(tagPDVProcCall)));
             call->name = shr_StrDup(painter->heap, L"p_scale");
             PDV_ListAppend(&painter->statement->procCalls, call, painter->heap);
         },
         L"Return to script with SQL statement?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question ? c.question : L"no question");
        static const wchar_t* design = nullptr;
        static int kind = 0;
        design = c.design;
        kind = c.kind;
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagPDVStartRequest request{};
            request.flags = start_request::Flag;
            request.text = design;
            PDV_Create(context->hwndFrame, kind, caller_kind::Script, nullptr, context, &request, 0);
        });
        if (!c.design)
            AnswerDialog(c.kind == stmt::DeclareProcedure ? L"Select Procedure" : L"Select Tables", L"Cancel");
        const Control sheet = Ide().Sheet(c.title);
        if (c.design)
            WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
        if (c.shape)
            Ide().Run([&](tagThis*) { c.shape(PainterOf(sheet)); });
        Ide().Command(kClose);
        if (c.question) {
            EXPECT_NE(AnswerDialog(c.question, L"&No").find(c.question), std::wstring::npos) << c.title;
        }
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }
}

// An entry's URL names the statement by kind, gives its text and its retrieval arguments, or the statement to edit.
TEST_F(PainterTest, AUrlNamesTheStatementWithItsTextAndArguments)
{
    const auto open = [&](const wchar_t* url) {
        Ide().Begin([url](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::FromUrl, nullptr, nullptr);
            entry->argument = shr_StrDup(context->heap, url);
            PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0);
        });
    };
    open(L"query://?context=SELECT&select=select emp.name from emp where emp.id > :lowest"
         L"&parameters=ARG(NAME %3D \"lowest\" TYPE %3D number)");
    const Control select = Ide().Sheet(L"Select");
    WaitFor(L"the design of the text", [&] { return !TableWindows(select).empty(); });
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(select);
        EXPECT_EQ(painter->statementKind, stmt::Select);
        ASSERT_NE(painter->retrievalArgs, nullptr);
        ASSERT_EQ(painter->retrievalArgs->count, 1);
        EXPECT_STREQ(painter->retrievalArgs->args[0].name, L"lowest");
        EXPECT_EQ(PDV_ListCount(painter->statement->where), 1);
    });
    SaveScreenshot(L"sql painter select from a url");
    select.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(select); });

    open(L"query://?context=insert&action=edit&insert=insert into emp (id, name) values (7, 'Quinn')");
    const Control values = WaitForDialog(L"Insert Column Values");
    EXPECT_NE(values.AllText().find(L"'Quinn'"), std::wstring::npos);
    values.Push(L"Cancel");
    const Control insert = Ide().Sheet(L"Insert");
    insert.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(insert); });

    // An UPDATE to edit keeps a value with a comma whole, and the host reads it back as an UPDATE.
    open(L"query://?context=update&action=edit&update=update emp set name %3D 'a,b' where emp.id %3D 1");
    const Control updateValues = WaitForDialog(L"Update Column Values");
    EXPECT_NE(updateValues.AllText().find(L"'a,b'"), std::wstring::npos);
    updateValues.Push(L"Cancel");
    const Control edited = Ide().Sheet(L"Update");
    Ide().Run([&](tagThis*) {
        const auto ask = [&](const wchar_t* name) {
            wchar_t* cell = const_cast<wchar_t*>(name);
            if (!SendMessageW(WorkWindow(edited), msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)))
                return std::wstring(L"(unknown)");
            std::wstring text = cell ? cell : L"(none)";
            shr_MemFree(KZ_GetKzThis()->heap, cell);
            return text;
        };
        EXPECT_EQ(ask(L"type"), L"update");
        const std::wstring sql = ask(L"sql");
        EXPECT_NE(sql.find(L"'a,b'"), std::wstring::npos) << std::string(sql.begin(), sql.end());
    });
    edited.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(edited); });

    // A statement to edit that does not read is said, and listed among the compiler's messages for the host.
    open(L"query://?context=update&action=edit&update=update emp where emp.id = 1");
    const std::wstring said = AnswerDialog(L"SET");
    const Control update = Ide().Sheet(L"Update");
    std::vector<std::wstring> listed;
    Ide().Run([&](tagThis*) {
        if (const CompilerMessages* messages = cmp_GetErrors(KZ_GetKzThis()->compiler))
            for (const CompilerMessage& message : *messages)
                listed.emplace_back(message.text);
    });
    EXPECT_TRUE(std::ranges::any_of(listed, [&](const std::wstring& text) { return said.find(text) != said.npos; }))
        << std::string(said.begin(), said.end());
    update.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(update); });
}

// A host's INSERT takes the host's retrieval arguments, which its values dialog edits.
TEST_F(PainterTest, AHostsInsertEditsItsArgumentsInTheValuesDialog)
{
    const Control sheet = OpenInsertDesign();
    // As the painter of a host that converts its statements: arguments of its own kind.
    Ide().Run([&](tagThis*) {
        PainterOf(sheet)->conversionOnly = 1;
        PainterOf(sheet)->startOption = 1;
    });
    Ide().Command(kSelectTables);
    const Control tables = WaitForDialog(L"Select Table");
    tables.Item(PDV_TABLES_LIST).Select(L"emp");
    tables.Push(L"Open");
    const Control values = WaitForDialog(L"Insert Column Values");
    SaveScreenshot(L"sql painter values with arguments");
    values.Push(L"Edit...");
    const Control arguments = WaitForDialog(L"Specify Retrieval Arguments");
    arguments.Item(kFirstName).SetText(L"lowest");
    arguments.Item(kFirstType).Select(L"Number");
    arguments.Push(L"OK");
    WaitFor(L"the arguments dialog to close", [&] { return !IsWindow(arguments); });
    values.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    Ide().Run([&](tagThis*) {
        const tagPDVArgList* list = PainterOf(sheet)->retrievalArgs;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 1);
        EXPECT_STREQ(list->args[0].name, L"lowest");
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// The label above the program variables says what the list offers: a converting host's own kind of arguments,
// retrieval arguments once the statement has some, and otherwise the dialog's own wording.
TEST_F(PainterTest, TheHostListsLabelSaysWhatItOffers)
{
    struct Case {
        int conversionOnly;
        int sourceKind;
        bool arguments;
        const wchar_t* label;
        std::vector<std::wstring> listed;
    };
    const Case cases[] = {
        {1, 0, false, L"Parameters:", {}},
        {1, source_kind::Arguments, false, L"Arguments:", {}},
        {0, 0, false, L"Program Variables:", {}},
        {0, 0, true, L"Retrieval Arguments:", {L":lowest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.label));
        const Control sheet = OpenInsertDesign();
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            painter->conversionOnly = c.conversionOnly;
            painter->sourceKind = c.sourceKind;
            painter->startOption = 1;
            if (c.arguments) {
                auto* list = static_cast<tagPDVArgList*>(shr_MemAlloc(painter->heap, sizeof(tagPDVArgList)));
                *list = {.capacity = 1, .count = 1, .args = {}};
                CopyText(list->args[0].name, L"lowest");
                painter->retrievalArgs = list;
            }
        });
        Ide().Command(kSelectTables);
        const Control tables = WaitForDialog(L"Select Table");
        tables.Item(PDV_TABLES_LIST).Select(L"emp");
        tables.Push(L"Open");
        const Control values = WaitForDialog(L"Insert Column Values");
        EXPECT_EQ(values.Item(PDV_HOST_LABEL).Text(), c.label);
        EXPECT_EQ(values.Item(PDV_HOST_LIST).Items(), c.listed);
        values.Push(L"Cancel");
        WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
        sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }
}

// A host that names the connection in its URL has the painter sign on with that profile, and a profile that does
// not sign on opens no painter; a data source the host hands later becomes the painter's connection.
TEST_F(PainterTest, AHostsUrlNamesTheProfileItsPainterSignsOnWith)
{
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm,
             L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"kzdemo.db") + L";PWD=unused'");
    ASSERT_EQ(db::dts_ProfileWrite(L"host profile", &profile), S_OK);
    static UINT kept = 0;
    static void* development = nullptr;
    static std::wstring url;
    const auto open = [&](const std::wstring& text) {
        url = text;
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::FromUrl, nullptr, nullptr);
            entry->argument = shr_StrDup(context->heap, url.c_str());
            PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0);
        });
        Ide().Settle();
    };
    Ide().Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        development = context->transaction;
        context->modeFlags |= mode::EclipseHosted;
    });
    open(L"query://?context=delete&profile=no such profile&table=emp");
    for (const Control& sheet : Ide().Sheets())
        EXPECT_EQ(sheet.Text().find(L"Delete"), std::wstring::npos) << "no painter without its connection";

    open(L"query://?context=delete&profile=host profile&table=emp");
    const Control sheet = Ide().Sheet(L"Delete");
    WaitFor(L"the table of the URL", [&] { return !TableWindows(sheet).empty(); });
    void* signedOn = nullptr;
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        signedOn = KZ_GetKzThis()->transaction;
        EXPECT_NE(signedOn, development) << "the host's profile, not the development connection";
        EXPECT_NE(painter->dataSource, nullptr);
        EXPECT_EQ(painter->multiDatabase, 0) << "the sample database is the connection's only one";
        // The development connection's data source, handed as the host's new connection, is the painter's now.
        const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
        ASSERT_TRUE(sources);
        ComPtr<IKZ_DataSource> source;
        if (sources->GetDataSource(development, source.GetAddressOf()) != S_OK) {
            ASSERT_EQ(sources->AddConnection(development, L"development", L"ODBC", L"", source.GetAddressOf()), S_OK);
        }
        SendMessageW(painter->painterWindow, msg::DatabaseChanged, 0, reinterpret_cast<LPARAM>(source.Get()));
        EXPECT_EQ(KZ_GetKzThis()->transaction, development);
        EXPECT_EQ(painter->dataSource, static_cast<IUnknown*>(source.Get()));
        // Without a data source a host's painter keeps its connection.
        KZ_GetKzThis()->transaction = signedOn;
        SendMessageW(painter->painterWindow, msg::DatabaseChanged, 0, 0);
        EXPECT_EQ(KZ_GetKzThis()->transaction, signedOn);
        KZ_GetKzThis()->transaction = development;
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    // A table named, even by an empty or unknown name, stands for Select Tables; without a table there are no values
    // to ask for.
    for (const wchar_t* named : {L"", L"no_such_table"}) {
        open(L"query://?context=update&profile=host profile&table=" + std::wstring(named));
        const Control update = Ide().Sheet(L"Update");
        Ide().Settle();
        EXPECT_EQ(FindWindowW(L"#32770", L"Select Table"), nullptr) << ToUtf8(named);
        EXPECT_EQ(FindWindowW(L"#32770", L"Update Column Values"), nullptr) << ToUtf8(named);
        EXPECT_TRUE(TableWindows(update).empty());
        update.Post(WM_CLOSE, 1);
        WaitFor(L"the update painter to close", [&] { return !IsWindow(update); });
    }

    // The host's query object is its SELECT, titled as one, and designed from the SELECT the host gives; a view it
    // paints ends its title with the host's schema.
    open(L"query://?profile=host profile&select=select emp.name from emp");
    const Control query = Ide().Sheet(L"Select - ");
    WaitFor(L"the design of the host's SELECT", [&] { return !TableWindows(query).empty(); });
    query.Post(WM_CLOSE, 1);
    WaitFor(L"the query painter to close", [&] { return !IsWindow(query); });
    open(L"query://?context=view&profile=host profile&schema=sales");
    WaitForDialog(L"Select Tables").Push(L"Cancel");
    const Control view = Ide().Sheet(L"View - ");
    const std::wstring title = view.Text();
    EXPECT_TRUE(title.ends_with(L".sales")) << std::string(title.begin(), title.end());
    view.Post(WM_CLOSE, 1);
    WaitFor(L"the view painter to close", [&] { return !IsWindow(view); });
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->modeFlags = kept;
        KZ_GetKzThis()->transaction = development;
    });
}

// The Eclipse host's status service, and what it heard.
class HeardStatus : public ComObject<IKZ_HostStatus> {
public:
    HRESULT KZ_CALL StateChanged(HWND sheet, BOOL modified) override
    {
        told.emplace_back(sheet, modified);
        return S_OK;
    }
    HRESULT KZ_CALL RunCommand(UINT command, const wchar_t* text, const wchar_t* connection,
                               const wchar_t* option) override
    {
        commands.push_back({command, OrEmpty(text), OrEmpty(connection), OrEmpty(option)});
        return S_OK;
    }
    HRESULT KZ_CALL CarryOut(UINT, const wchar_t*, const wchar_t*, IKZ_String**, BOOL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Offers(UINT, const wchar_t*) override { return E_NOTIMPL; }
    struct Command {
        UINT command;
        std::wstring text;
        std::wstring connection;
        std::wstring option;
    };
    std::vector<std::pair<HWND, BOOL>> told;
    std::vector<Command> commands;
};

// The Eclipse host's status service hears of every change of mode of its painter's sheet, and that it changed.
TEST_F(PainterTest, AnEclipseHostHearsEachChangeOfMode)
{
    static UINT kept = 0;
    static HWND caller = nullptr;
    static ComPtr<HeardStatus> heard;
    // The host's painter leaves its layout as it closes; the next painters get theirs back.
    static wchar_t layout[2048] = {};
    heard = MakeCom<HeardStatus>();
    Ide().Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        KZ_UtilGetRegStr(context, kSheetLayoutKey, L"SQL", L"", layout, 2048);
        kept = context->modeFlags;
        context->modeFlags |= mode::EclipseHosted;
        context->services->Register(HostStatusService, heard.Get());
    });
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        caller = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        PDV_Create(caller, stmt::Select, caller_kind::FormPainter, nullptr, context, &request, 0);
    });
    const Control sheet = Ide().Sheet(L"Select");
    CancelFirstTables();
    heard->told.clear();
    // The host's own frame sends the commands to the painter's window.
    const auto convert = [&] {
        Ide().Run([&](tagThis*) { PostMessageW(WorkWindow(sheet), WM_COMMAND, kConvert, 0); });
    };
    convert();
    const Control editor = sheet.OfClass(L"wedit");
    WaitFor(L"the text", [&] { return IsWindowVisible(editor); });
    ASSERT_EQ(heard->told.size(), 1u);
    EXPECT_EQ(heard->told.back().first, static_cast<HWND>(sheet));
    convert();
    WaitFor(L"the design again", [&] { return !IsWindowVisible(editor); });
    EXPECT_EQ(heard->told.size(), 2u) << "the way back is told too";
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->services->Revoke(HostStatusService);
        KZ_GetKzThis()->modeFlags = kept;
        KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", layout);
        DestroyWindow(caller);
    });
    heard.Reset();
}

// The painters that a host starts on one profile share the connection they sign on with. Each gives its sign-on back
// as it goes: the connection stays on the server while one of them works on it and ends with the last; the
// development connection outlives them all, and the host's context works on it again.
TEST_F(PainterTest, PaintersOnAHostsProfileShareItsConnectionUntilTheLastGoes)
{
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    const std::wstring password = ServerPassword();
    ASSERT_FALSE(password.empty()) << "the checkout's data sources";
    CopyText(profile.dbParm, L"ConnectString='DSN=KZ PostgreSQL;PWD=" + password + L"'");
    ASSERT_EQ(db::dts_ProfileWrite(L"host server", &profile), S_OK);
    static DbSession* development = nullptr;
    DbSession session(Backend::PostgreSQL, Ide().Folder().Path());
    ASSERT_EQ(session.Connect(), 0) << std::string(session.Message().begin(), session.Message().end());
    development = &session;
    const auto pid = [](void* connection) {
        const std::vector<Row> rows = QueryOn(static_cast<db::tagDBRequest*>(connection), L"select pg_backend_pid()");
        return rows.empty() ? std::wstring() : rows[0][0];
    };
    DbSession observer(Backend::PostgreSQL, Ide().Folder().Path());
    ASSERT_EQ(observer.Connect(), 0);
    const auto onServer = [&](const std::wstring& backend) {
        return !observer.Query(L"select pid from pg_stat_activity where pid = " + backend).empty();
    };
    static UINT kept = 0;
    static void* before = nullptr;
    static void* keptDefault = nullptr;
    Ide().Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        before = context->transaction;
        context->modeFlags |= mode::EclipseHosted;
        // The IDE's development connection, as sign-on makes it.
        const auto sources = FindService<IKZ_DataSourceService>(context->services);
        ComPtr<IKZ_DataSource> known;
        if (sources->GetDefault(known.GetAddressOf()) == S_OK)
            keptDefault = known->GetConnection();
        context->transaction = development->Request();
        sources->AddConnection(development->Request(), L"server development", L"ODBC", L"", nullptr);
        sources->SetDefault(development->Request());
    });
    const std::wstring developmentPid = pid(session.Request());
    ASSERT_FALSE(developmentPid.empty());

    static std::vector<HWND> opened;
    static std::wstring url = L"query://?profile=host server";
    const auto open = [&] {
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::FromUrl, nullptr, nullptr);
            entry->argument = shr_StrDup(context->heap, url.c_str());
            if (HWND sheet = PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0))
                opened.push_back(sheet);
        });
        Ide().Settle();
    };
    opened.clear();
    url = L"query://?profile=host server";
    open();
    void* shared = nullptr;
    Ide().Run([&](tagThis*) { shared = KZ_GetKzThis()->transaction; });
    ASSERT_NE(shared, session.Request()) << "the host's profile signs on";
    open();
    ASSERT_EQ(opened.size(), 2u);
    Ide().Run([&](tagThis*) { EXPECT_EQ(KZ_GetKzThis()->transaction, shared) << "one connection for one profile"; });
    const std::wstring sharedPid = pid(shared);
    ASSERT_FALSE(sharedPid.empty());
    EXPECT_NE(sharedPid, developmentPid);

    const Control first(opened[0]), second(opened[1]);
    first.Post(WM_CLOSE, 1);
    WaitFor(L"the first painter to close", [&] { return !IsWindow(first); });
    EXPECT_TRUE(onServer(sharedPid)) << "the other painter still works on it";
    EXPECT_EQ(pid(shared), sharedPid);
    second.Post(WM_CLOSE, 1);
    WaitFor(L"the second painter to close", [&] { return !IsWindow(second); });
    WaitFor(L"the shared connection to end", [&] { return !onServer(sharedPid); });
    EXPECT_TRUE(onServer(developmentPid));
    Ide().Run([&](tagThis*) { EXPECT_EQ(KZ_GetKzThis()->transaction, session.Request()); });
    EXPECT_EQ(pid(session.Request()), developmentPid);

    // A painter that names the development connection's own profile signs on with that connection, and leaves it.
    ASSERT_EQ(db::dts_ProfileWrite(L"server development", &profile), S_OK);
    url = L"query://?profile=server development";
    open();
    ASSERT_EQ(opened.size(), 3u);
    Ide().Run([&](tagThis*) { EXPECT_EQ(KZ_GetKzThis()->transaction, session.Request()); });
    const Control third(opened[2]);
    third.Post(WM_CLOSE, 1);
    WaitFor(L"the third painter to close", [&] { return !IsWindow(third); });
    EXPECT_TRUE(onServer(developmentPid));
    Ide().Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        const auto sources = FindService<IKZ_DataSourceService>(context->services);
        sources->RemoveConnection(development->Request());
        if (keptDefault)
            sources->SetDefault(keptDefault);
        context->modeFlags = kept;
        context->transaction = before;
    });
    db::dts_ProfileDelete(L"server development");
    db::dts_ProfileDelete(L"host server");
}

// In the Eclipse host the rows of a query with retrieval arguments wait for the values the user gives: they stand in
// the statement; Cancel shows nothing, and a value that is no number is said and shows nothing.
TEST_F(PainterTest, AnEclipseHostsRowsComeForTheArgumentValuesGiven)
{
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm,
             L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"kzdemo.db") + L";PWD=unused'");
    ASSERT_EQ(db::dts_ProfileWrite(L"values profile", &profile), S_OK);
    Workspace().Write(L"q_values.srq",
                      L"select emp.id, emp.name from emp where emp.id > :low\x0001 ARG(NAME = \"low\" TYPE = number) ");
    static UINT kept = 0;
    static void* development = nullptr;
    static wchar_t layout[2048] = {};
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        development = context->transaction;
        KZ_UtilGetRegStr(context, kSheetLayoutKey, L"SQL", L"", layout, 2048);
        context->modeFlags |= mode::EclipseHosted;
        const std::wstring url =
            L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_values&action=open&profile=values profile";
        KZ_Hyperlink(context, url.c_str());
    });
    const Control sheet = Ide().Sheet(L"Select - ");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return IsWindowVisible(sheet.OfClass(L"kzsqlwk40")); });
    const auto give = [&](const wchar_t* value, const wchar_t* button) {
        Ide().Command(kExecute);
        const Control values = WaitForDialog(L"Specify Retrieval Arguments");
        EXPECT_EQ(values.Item(PDV_ARG_GROUP).Text(), L"Parameter");
        EXPECT_EQ(values.Item(PDV_ARG_VALUE_HEADING).Text(), L"Value");
        SaveScreenshot(L"sql painter argument values");
        values.Item(PDV_ARG_VALUE_FIRST).SetText(value);
        values.Push(button);
        WaitFor(L"the values to close", [&] { return !IsWindow(values); });
    };
    give(L"1", L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(ResultsGrids(sheet).empty()) << "no rows without values";
    give(L"one", L"OK");
    EXPECT_NE(AnswerDialog(L"is not a valid number", L"OK").find(L"one"), std::wstring::npos);
    EXPECT_TRUE(ResultsGrids(sheet).empty());
    give(L"1", L"OK");
    WaitFor(L"the rows above the value", [&] {
        const std::vector<Control> grids = ResultsGrids(sheet);
        return grids.size() == 1 && SendMessageW(grids[0], rvm::GetRowCount, 0, 0) == 2;
    });
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->modeFlags = kept;
        KZ_GetKzThis()->transaction = development;
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis* context) { KZ_UtilPutRegStr(context, kSheetLayoutKey, L"SQL", layout); });
}

// A painter that a host holds names Preview Execute, since the host shows the rows, and its Syntax page Preview.
TEST_F(PainterTest, AHostsPainterExecutesWhereOthersPreview)
{
    Workspace().Write(L"q_hosted.srq", L"select emp.name from emp");
    static UINT kept = 0;
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        const std::wstring url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_hosted&action=open";
        KZ_Hyperlink(context, url.c_str());
    });
    const Control sheet = Ide().Sheet(L"q_hosted");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
    Ide().Run([&](tagThis*) {
        KZ_GetKzThis()->modeFlags = kept;
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
        ASSERT_NE(menu, nullptr);
        wchar_t text[64] = {};
        EXPECT_EQ(GetMenuState(menu, PDV_CMD_PREVIEW, MF_BYCOMMAND), static_cast<UINT>(-1));
        ASSERT_GT(GetMenuStringW(menu, PDV_CMD_EXECUTE, text, 64, MF_BYCOMMAND), 0);
        EXPECT_STREQ(text, L"&Execute");
        ASSERT_GT(GetMenuStringW(menu, PDV_CMD_VIEW_SYNTAX, text, 64, MF_BYCOMMAND), 0);
        EXPECT_STREQ(text, L"&Preview");
        // The Rows menu holds the results view's commands, greyed until the view shows rows; each has its micro-help.
        const int last = GetMenuItemCount(menu) - 1;
        ASSERT_GT(GetMenuStringW(menu, last, text, 64, MF_BYPOSITION), 0);
        EXPECT_STREQ(text, L"&Rows");
        HMENU rows = GetSubMenu(menu, last);
        ASSERT_NE(rows, nullptr);
        EXPECT_FALSE(GetMenuState(rows, PDV_CMD_VIEW_RESULTS, MF_BYCOMMAND) & MF_GRAYED)
            << "the results view can be shown";
        for (const UINT command : {4942u, 4955u}) {
            EXPECT_TRUE(GetMenuState(rows, command, MF_BYCOMMAND) & MF_GRAYED) << command;
            wchar_t help[128] = {};
            LoadStringW(GetModuleHandleW(L"kzsql170.dll"), command, help, 128);
            EXPECT_NE(std::wstring(help).find(L"row"), std::wstring::npos) << command;
        }
        EXPECT_FALSE(GetMenuState(rows, PDV_CMD_VIEW_XML, MF_BYCOMMAND) & MF_GRAYED) << "the XML view is there";
        // Execute, when chosen, says in the micro-help what it does, as Preview does, rather than its own name.
        SendMessageW(sheet, WM_MENUSELECT, MAKEWPARAM(PDV_CMD_EXECUTE, MF_STRING), reinterpret_cast<LPARAM>(menu));
    });
    EXPECT_EQ(Ide().Frame().OfClass(L"KZHELP170").Text(), L"Retrieve the rows of the statement into the results view");
    SaveScreenshot(L"sql painter execute micro-help");
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A host that edits statements in its own windows has the XML view, which lists the connection's XML options. A change
// goes into the statement's options clause, which the host reads with the statement; it marks the query changed once; a
// name that is no element name is refused. "&XML" is greyed as the view shows, offered again as the menu opens (to
// bring the view forward) and enabled when its pane closes; shown again without a connection it says that there are no
// options. The statement the host got opens again with
// its options.
TEST_F(PainterTest, TheXmlViewsOptionsReachTheStatementTheHostReads)
{
    Workspace().Write(L"q_xml.srq", L"select emp.name from emp");
    constexpr wchar_t kDefaults[] = L"for xml root='rows' row='row' columns=elements schema=no";
    const struct {
        Backend backend;
        bool forXml;
    } runs[] = {{Backend::SQLite, false}, {Backend::PostgreSQL, true}};
    static UINT kept = 0;
    static wchar_t layout[2048] = {};
    static std::wstring url;
    for (const auto& run : runs) {
        SCOPED_TRACE(BackendName(run.backend));
        // The host's painter signs on with the host's profile, to dept and emp made afresh.
        const std::unique_ptr<DbSession> session = ConnectIdeTo(run.backend);
        ASSERT_TRUE(session);
        db::tagDBProfile profile{};
        CopyText(profile.dbms, L"ODBC");
        CopyText(profile.dbParm,
                 run.backend == Backend::SQLite
                     ? L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"kzdemo.db") + L";PWD=unused'"
                     : L"ConnectString='DSN=KZ PostgreSQL;PWD=" + ServerPassword() + L"'");
        ASSERT_EQ(db::dts_ProfileWrite(L"xml profile", &profile), S_OK);
        url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_xml&action=open&profile=xml profile"
              + (run.forXml ? L"&forxml=true" : L"");
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            kept = context->modeFlags;
            // The host's own layout, with the XML view.
            KZ_UtilGetRegStr(context, kSheetLayoutKey, L"SQL", L"", layout, 2048);
            KZ_UtilPutRegStr(context, kSheetLayoutKey, L"SQL", L"");
            context->modeFlags |= mode::EclipseHosted;
            KZ_Hyperlink(context, url.c_str());
        });
        const Control sheet = Ide().Sheet(L"Select - ");
        Ide().Command(kConvert);
        WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
        const auto sql = [&] {
            std::wstring text;
            Ide().Run([&](tagThis*) {
                wchar_t* cell = const_cast<wchar_t*>(L"sql");
                if (SendMessageW(WorkWindow(sheet), msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)) && cell)
                    text = cell;
                shr_MemFree(KZ_GetKzThis()->heap, cell);
            });
            return text;
        };
        const auto options = [&] {
            std::wstring text = L"(none)";
            Ide().Run([&](tagThis*) {
                if (const wchar_t* kept = PainterOf(sheet)->sourceOptions)
                    text = kept;
            });
            return text;
        };
        const auto xmlItemGrey = [&] {
            bool grey = false;
            Ide().Run([&](tagThis*) {
                HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
                grey = menu && (GetMenuState(menu, PDV_CMD_VIEW_XML, MF_BYCOMMAND) & MF_GRAYED);
            });
            return grey;
        };

        // The XML view's tab is the last of the clause pages' stack, whose tabs lie below it.
        const auto clausePane = [&] {
            for (const Control& pane : sheet.AllOfClass(L"KZViewPane")) {
                for (const wchar_t* title : {L"Where", L"Compute", L"Sort", L"Group", L"Having", L"XML"}) {
                    if (pane.Text() == title)
                        return pane;
                }
            }
            return Control();
        };
        Control pane = clausePane();
        ASSERT_TRUE(pane);
        RECT bounds{};
        GetClientRect(pane, &bounds);
        for (int x = 12; pane && pane.Text() != L"XML" && x < bounds.right; x += 16) {
            ClickAt(pane.ToScreen({x, bounds.bottom + 8}));
            Ide().Settle();
            pane = clausePane();
        }
        ASSERT_EQ(pane.Text(), L"XML") << "no tab shows the XML view";
        const Control grid = sheet.OfClass(L"KZPropertyControl").OfClass(WC_LISTVIEWW);
        EXPECT_EQ(grid.Items(), (std::vector<std::wstring>{L"XML Result", L"Rows as XML", L"Root element",
                                                           L"Row element", L"Columns as", L"Include schema"}));
        EXPECT_TRUE(xmlItemGrey());
        const auto row = [&](const wchar_t* label) { return POINT{grid.ToScreen({20, 0}).x, grid.ItemPoint(label).y}; };
        // A host's statement for XML delivers it at once; any other does once the user asks.
        EXPECT_EQ(options(), run.forXml ? kDefaults : L"(none)");
        if (!run.forXml) {
            EXPECT_EQ(sql().find(L"for xml"), std::wstring::npos);
            ClickAt(row(L"Rows as XML"));
            Press(VK_SPACE);
            EXPECT_BECOMES(options(), kDefaults);
        } else {
            ClickAt(row(L"Root element"));
            Type(L"staff\n");
            EXPECT_BECOMES(options(), L"for xml root='staff' row='row' columns=elements schema=no");
        }
        // The first change marks the query; the next leaves the title as it is.
        Ide().Run([&](tagThis*) {
            EXPECT_EQ(PainterOf(sheet)->titleModified, 1);
            SetWindowTextW(sheet, L"Select - as the host left it");
        });
        ClickAt(row(L"Row element"));
        Type(L"person\n");
        const std::wstring changed = run.forXml ? L"for xml root='staff' row='person' columns=elements schema=no"
                                                : L"for xml root='rows' row='person' columns=elements schema=no";
        EXPECT_BECOMES(options(), changed);
        EXPECT_EQ(sheet.Text(), L"Select - as the host left it");
        const std::wstring text = sql();
        EXPECT_TRUE(std::wstring(Trim(text)).ends_with(L" " + changed)) << ToUtf8(text);
        EXPECT_NE(text.find(L"emp.name"), std::wstring::npos) << ToUtf8(text);

        ClickAt(row(L"Row element"));
        Type(L"1st\n");
        EXPECT_NE(AnswerDialog(L"is not an element name").find(L"1st"), std::wstring::npos);
        EXPECT_EQ(options(), changed);
        EXPECT_BECOMES(grid.Items(1)[3], L"person");
        SaveScreenshot(Format(L"sql-xml-view-%S", BackendName(run.backend)));
        // The rows the painter shows are the SELECT's: the options are the host's to apply.
        Ide().Command(kExecute);
        WaitFor(L"the rows of the SELECT", [&] {
            const std::vector<Control> grids = ResultsGrids(sheet);
            return grids.size() == 1 && SendMessageW(grids[0], rvm::GetRowCount, 0, 0) == 3;
        });

        // The menu, as it opens, offers the shown view to be brought forward.
        Ide().Run([&](tagThis*) {
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
            SendMessageW(sheet, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        });
        EXPECT_FALSE(xmlItemGrey()) << "as the menu opens";
        // The close button at the right of its pane's caption, above the pane.
        RECT shown{};
        GetWindowRect(pane, &shown);
        ClickAt({shown.right - 9, shown.top - 10});
        WaitFor(L"the XML pane to close", [&] { return sheet.AllOfClass(L"KZPropertyControl").empty(); });
        EXPECT_FALSE(xmlItemGrey()) << "the XML view can be shown again";
        if (run.backend == Backend::SQLite) {
            // Shown again over a transaction that is not connected, it has one line and nothing to change.
            static DbSession* unconnected = nullptr;
            DbSession notConnected(Backend::SQLite, Ide().Folder().Path());
            unconnected = &notConnected;
            static void* signedOn = nullptr;
            Ide().Run([](tagThis*) { signedOn = std::exchange(KZ_GetKzThis()->transaction, unconnected->Request()); });
            Ide().Command(PDV_CMD_VIEW_XML);
            const Control lonely = sheet.OfClass(L"KZPropertyControl").OfClass(WC_LISTVIEWW);
            EXPECT_EQ(lonely.Items(), (std::vector<std::wstring>{L"General", L"Not supported."}));
            SaveScreenshot(L"sql-xml-view-not-supported");
            Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = signedOn; });
            EXPECT_EQ(options(), changed) << "the options stay the statement's";
        }
        Ide().Command(kClose);
        AnswerDialog(L"Save changes", L"&No");
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });

        // The statement the host got back opens with its options.
        url = L"query://?profile=xml profile&select=" + std::wstring(Trim(text));
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::FromUrl, nullptr, nullptr);
            entry->argument = shr_StrDup(context->heap, url.c_str());
            PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0);
        });
        const Control again = Ide().Sheet(L"Select - ");
        WaitFor(L"the design of the host's SELECT", [&] { return !TableWindows(again).empty(); });
        Ide().Run([&](tagThis*) {
            const wchar_t* read = PainterOf(again)->sourceOptions;
            EXPECT_EQ(std::wstring(read ? read : L"(none)"), changed);
        });
        Ide().Run([](tagThis*) {
            KZ_GetKzThis()->modeFlags = kept;
            KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", layout);
        });
        again.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(again); });
    }
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = Session().Request(); });
    db::dts_ProfileDelete(L"xml profile");
}

// A host's painter shows the rows of its statement in its results view, a Ravelin grid on the painter's connection;
// executing again shows them again in the same view.
TEST_F(PainterTest, AHostsPainterShowsItsRowsInTheResultsView)
{
    Workspace().Write(L"q_results.srq", L"select emp.id, emp.name from emp");
    static UINT kept = 0;
    static wchar_t layout[2048] = {};
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        // The layout with the results view that the painter leaves behind is not the next test's.
        KZ_UtilGetRegStr(context, kSheetLayoutKey, L"SQL", L"", layout, 2048);
        context->modeFlags |= mode::DesignerPlugin;
        const std::wstring url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_results&action=open";
        KZ_Hyperlink(context, url.c_str());
    });
    const Control sheet = Ide().Sheet(L"q_results");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
    EXPECT_TRUE(ResultsGrids(sheet).empty());
    for (int run = 0; run < 2; ++run) {
        Ide().Command(kExecute);
        WaitFor(L"the rows in the results view", [&] {
            const std::vector<Control> grids = ResultsGrids(sheet);
            return grids.size() == 1 && SendMessageW(grids[0], rvm::GetRowCount, 0, 0) == 3;
        });
        const Control grid = ResultsGrids(sheet)[0];
        EXPECT_TRUE(IsWindowVisible(grid));
        wchar_t cell[32] = {};
        rve_GetItemString(grid, 3, 2, cell, 32);
        EXPECT_STREQ(cell, L"Cy");
    }
    SaveScreenshot(L"sql painter results view");
    const Control grid = ResultsGrids(sheet)[0];
    const auto state = [&](UINT command) {
        UINT found = 0;
        Ide().Run([&](tagThis*) {
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
            SendMessageW(sheet, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            found = GetMenuState(menu, command, MF_BYCOMMAND);
        });
        return found;
    };
    // Results stays enabled while its view is shown, to bring it forward; the view enables the row commands that can
    // act.
    EXPECT_FALSE(state(PDV_CMD_VIEW_RESULTS) & MF_GRAYED);
    EXPECT_FALSE(state(PDV_CMD_ROWS_RETRIEVE) & MF_GRAYED) << "Retrieve";
    EXPECT_FALSE(state(PDV_CMD_ROWS_FIND) & MF_GRAYED) << "Find";
    ASSERT_FALSE(state(PDV_CMD_ROWS_LAST_PAGE) & MF_GRAYED) << "Last Page";
    Ide().Command(PDV_CMD_ROWS_LAST_PAGE);
    WaitFor(L"the last row", [&] { return SendMessageW(grid, rvm::GetRow, 0, 0) == 3; });
    EXPECT_TRUE(state(PDV_CMD_ROWS_NEXT_PAGE) & MF_GRAYED) << "Next Page at the last row";
    Ide().Command(PDV_CMD_ROWS_COPY);
    Ide().Settle();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE copied = GetClipboardData(CF_UNICODETEXT);
    EXPECT_STREQ(copied ? static_cast<const wchar_t*>(GlobalLock(copied)) : L"", L"3\tCy");
    if (copied)
        GlobalUnlock(copied);
    CloseClipboard();
    Ide().Command(PDV_CMD_ROWS_INSERT);
    WaitFor(L"a new row", [&] { return SendMessageW(grid, rvm::GetRowCount, 0, 0) == 4; });
    Ide().Command(PDV_CMD_ROWS_DELETE);
    WaitFor(L"the new row gone", [&] { return SendMessageW(grid, rvm::GetRowCount, 0, 0) == 3; });
    // Results brings its view to the front of the pane it shares with the design or the Syntax page, whichever the
    // layout gives it.
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        const auto events = FindService<ISelectionService>(context->services);
        const auto views = FindService<IViewService>(context->services);
        ASSERT_TRUE(events && views);
        views->ShowView(L"TBL", ViewPlacement::Main, nullptr);
        const EventCode syntaxPage = pdv_event::HasSyntaxPage;
        Publish(*events.Get(), nullptr, pdv_event::BringForward, &syntaxPage);
    });
    Ide().Settle();
    EXPECT_FALSE(IsWindowVisible(grid));
    ASSERT_FALSE(state(PDV_CMD_VIEW_RESULTS) & MF_GRAYED);
    Ide().Command(PDV_CMD_VIEW_RESULTS);
    EXPECT_BECOMES(IsWindowVisible(grid) != FALSE, true);
    // The text fills the painter, over every view: a menu that holds the views' items offers none of them.
    Ide().Command(kConvert);
    WaitFor(L"the text", [&] { return PainterOf(sheet)->syntaxMode == 1; });
    Ide().Run([&](tagThis*) {
        HMENU menu = CreatePopupMenu();
        for (const UINT item : {PDV_CMD_VIEW_RESULTS, PDV_CMD_VIEW_XML, PDV_CMD_VIEW_WHERE, PDV_CMD_VIEW_TABLE})
            AppendMenuW(menu, MF_STRING, item, L"view");
        SendMessageW(sheet, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        for (const UINT item : {PDV_CMD_VIEW_RESULTS, PDV_CMD_VIEW_XML, PDV_CMD_VIEW_WHERE, PDV_CMD_VIEW_TABLE})
            EXPECT_TRUE(GetMenuState(menu, item, MF_BYCOMMAND) & MF_GRAYED) << item;
        DestroyMenu(menu);
    });
    Ide().Command(kConvert);
    WaitFor(L"the design again", [&] { return PainterOf(sheet)->syntaxMode == 0; });
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis* context) { KZ_UtilPutRegStr(context, kSheetLayoutKey, L"SQL", layout); });
}

// Hears what the painter passes on to its views.
class HeardCommands : public ComObject<IKZ_Subscriber> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (code == pdv_event::ForwardedCommand)
            commands.push_back(*static_cast<const CommandRecord*>(data));
        return S_OK;
    }
    std::vector<CommandRecord> commands;
};

TEST_F(PainterTest, TheViewsAndTheHostHearThePainterAndAreAnswered)
{
    Workspace().Write(L"q_events.srq", L"select emp.name from emp");
    static UINT kept = 0;
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        const std::wstring url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_events&action=open";
        KZ_Hyperlink(context, url.c_str());
    });
    const Control sheet = Ide().Sheet(L"q_events");
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        ASSERT_NE(context->selectionService, nullptr);
        ISelectionService& events = *context->selectionService;
        for (const GUID& id : {IID_IDragDropService, kPDVPainterService}) {
            IUnknown* found = nullptr;
            ASSERT_EQ(context->services->Query(id, &found), S_OK);
            found->Release();
        }
        // The library's child windows, under the names the painter keeps.
        const HMODULE library = GetModuleHandleW(L"kzsql170.dll");
        for (const wchar_t* name :
             {L"kzsqlcl40", L"kzsqljn40", L"kzsqllt40", L"kzsqlsh40", L"kzsqlta40", L"kzsqlwk40"}) {
            WNDCLASSW type{};
            EXPECT_TRUE(GetClassInfoW(library, name, &type)) << name;
        }
        EXPECT_STREQ(context->windowClassNames[4], L"kzsqlta40");

        // The results view's record: made once, with the painter window and its caption.
        tagPDVResultsInfo* results = nullptr;
        EXPECT_EQ(Publish(events, nullptr, pdv_event::ResultsRecord, &results), 1);
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->painter, WorkWindow(sheet));
        EXPECT_STREQ(results->title, L"Results");
        tagPDVResultsInfo* again = nullptr;
        Publish(events, nullptr, pdv_event::ResultsRecord, &again);
        EXPECT_EQ(again, results);

        // A view's command states reach the sheet's menu.
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
        ASSERT_NE(menu, nullptr);
        KZWS_CommandStateList states;
        states.Add(kConvert, KZWS_CommandStateList::Disabled | KZWS_CommandStateList::Checked);
        EXPECT_EQ(Publish(events, nullptr, event::CommandStatesChanged, &states), 1);
        EXPECT_EQ(GetMenuState(menu, kConvert, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED | MF_CHECKED));
        states = {};
        states.Add(kConvert, KZWS_CommandStateList::Enabled | KZWS_CommandStateList::Unchecked);
        Publish(events, nullptr, event::CommandStatesChanged, &states);
        EXPECT_EQ(GetMenuState(menu, kConvert, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);

        // A host's command the painter does not know goes on to the views; its own commands do not.
        const auto heard = MakeCom<HeardCommands>();
        events.Subscribe(heard.Get());
        SendMessageW(WorkWindow(sheet), WM_COMMAND, MAKEWPARAM(41999, 0), 0);
        SendMessageW(WorkWindow(sheet), WM_COMMAND, MAKEWPARAM(kSelectAll, 0), 0);
        events.Unsubscribe(heard.Get());
        ASSERT_EQ(heard->commands.size(), 1u);
        EXPECT_EQ(heard->commands[0].command, 41999u);

        // The host asks whether a data source is the painter's: one of the same profile is.
        const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
        ASSERT_TRUE(sources);
        void* connection = KZ_GetKzThis()->transaction;
        static int other = 0;
        ComPtr<IKZ_DataSource> own;
        ComPtr<IKZ_DataSource> another;
        sources->AddConnection(connection, L"Demo Profile", L"ODBC", L"demo", own.GetAddressOf());
        sources->AddConnection(&other, L"Other Profile", L"ODBC", L"demo", another.GetAddressOf());
        ASSERT_TRUE(own && another);
        IUnknown* keptSource = std::exchange(context->dataSource, nullptr);
        EXPECT_EQ(Publish(events, nullptr, pdv_event::IsOwnDataSource, own.Get()), 0) << "the painter has none";
        context->dataSource = own.Get();
        own->AddRef();
        EXPECT_EQ(Publish(events, nullptr, pdv_event::IsOwnDataSource, own.Get()), 1);
        EXPECT_EQ(Publish(events, nullptr, pdv_event::IsOwnDataSource, another.Get()), 0);
        std::exchange(context->dataSource, keptSource)->Release();
        sources->RemoveConnection(&other);
        sources->RemoveConnection(connection);
        KZ_GetKzThis()->modeFlags = kept;
    });
    Ide().Command(kClose);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// Hears the events a designer host's service is told.
class HeardHostEvents : public ComObject<IKZ_Subscriber> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (code == pdv_event::PageClosed)
            closedPages.push_back(static_cast<int>(reinterpret_cast<intptr_t>(data)));
        if (code == pdv_event::PainterReady)
            ++ready;
        if (code == pdv_event::OneTable)
            oneTable.push_back(static_cast<HWND>(data));
        if (code == pdv_event::CorrectStatement)
            toCorrect.push_back(static_cast<HWND>(data));
        return S_OK;
    }
    std::vector<int> closedPages;
    int ready = 0;
    std::vector<HWND> oneTable;
    std::vector<HWND> toCorrect;
};

// The IDE as a designer's host: its events service, registered for the painters, and what it heard.
class DesignerHost {
public:
    explicit DesignerHost(const HostedIde& ide) : m_ide(ide)
    {
        m_ide.Run([this](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            ASSERT_EQ(dev_CreateSelectionService(m_host.ReleaseAndGetAddressOf()), S_OK);
            m_heard = MakeCom<HeardHostEvents>();
            m_host->Subscribe(m_heard.Get());
            ASSERT_EQ(context->services->Register(DesignerHostEvents, m_host.Get()), S_OK);
            m_kept = context->modeFlags;
            context->modeFlags |= mode::DesignerPlugin;
        });
    }
    ~DesignerHost() { Leave(); }

    HeardHostEvents* Heard() const { return m_heard.Get(); }

    // The IDE is no host any more; what was heard stays.
    void Leave()
    {
        if (!m_host)
            return;
        m_ide.Run([this](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            context->modeFlags = m_kept;
            context->services->Revoke(DesignerHostEvents);
            m_host->Unsubscribe(m_heard.Get());
            m_host.Reset();
        });
    }

private:
    const HostedIde& m_ide;
    UINT m_kept = 0;
    ComPtr<ISelectionService> m_host;
    ComPtr<HeardHostEvents> m_heard;
};

// A designer host's events service hears that the painter is ready, and which clause pages close.
TEST_F(PainterTest, ADesignerHostHearsThePainterStartAndItsPagesClose)
{
    Workspace().Write(L"q_designer.srq", L"select emp.name from emp");
    DesignerHost designer(Ide());
    HeardHostEvents* heard = designer.Heard();
    Ide().Begin([](tagThis* context) {
        const std::wstring url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_designer&action=open";
        KZ_Hyperlink(context, url.c_str());
    });
    const Control sheet = Ide().Sheet(L"q_designer");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !sheet.AllOfClass(L"kzsqlwk40").empty(); });
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    designer.Leave();
    EXPECT_EQ(heard->ready, 1);
    // The design of the one table is told as such, for the painter's sheet.
    ASSERT_FALSE(heard->oneTable.empty());
    EXPECT_EQ(heard->oneTable.front(), static_cast<HWND>(sheet));
    std::vector<int> closed = heard->closedPages;
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(closed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// A data source's SELECT that the database refuses, and that the user wants to correct, is shown for correction by
// a designer's host: its events service is told, with the painter's sheet.
TEST_F(PainterTest, ADesignersHostIsToldToShowTheSelectTheDatabaseRefused)
{
    static HWND caller = nullptr;
    DesignerHost designer(Ide());
    HeardHostEvents* heard = designer.Heard();
    Ide().Run([](tagThis*) {
        caller = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    });
    const Control sheet = OpenDataSourceText(caller, L"select emp.name from emp");
    sheet.OfClass(L"wedit").SetText(L"select emp.nosuch from emp");
    Ide().Command(kReturn);
    AnswerDialog(L"Do you want to correct errors?", L"&Yes");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    designer.Leave();
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
    EXPECT_EQ(heard->toCorrect, std::vector<HWND>{static_cast<HWND>(sheet)});
}

// Tells when the last reference to it goes.
class GoneProbe : public ComObject<IKZ_Subscriber> {
public:
    explicit GoneProbe(bool* gone) : m_gone(gone) {}
    ~GoneProbe() override { *m_gone = true; }
    HRESULT KZ_CALL Notify(EventCode, void*, LONG*) override { return S_OK; }

private:
    bool* m_gone;
};

// A host's painter started with a request works on a context block of its own, made on the caller's connection, so
// that what it changes of its context stays off the caller's; the block goes after the painter.
TEST_F(PainterTest, AHostsStartedPainterWorksOnABlockOfItsOwnThatGoesWithIt)
{
    constexpr GUID kProbe = MakeGuid("{5D0C3A61-7B8E-4F29-9A1D-2C6E4B8F0A13}");
    static UINT kept = 0;
    static tagThis* caller = nullptr;
    static bool gone = false;
    Ide().Run([](tagThis*) {
        caller = KZ_GetKzThis();
        kept = caller->modeFlags;
        caller->modeFlags |= mode::DesignerPlugin;
    });
    Ide().Begin([](tagThis*) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"select emp.name from emp";
        PDV_Create(nullptr, stmt::Select, caller_kind::FormPainter, nullptr, caller, &request, 0);
    });
    const Control sheet = Ide().Sheet(L"Select");
    gone = false;
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        ASSERT_NE(painter, nullptr);
        EXPECT_NE(painter->shellContext, caller);
        EXPECT_EQ(painter->shellContext->transaction, caller->transaction);
        EXPECT_EQ(painter->shellContext->modeFlags, caller->modeFlags);
        painter->shellContext->services->Register(kProbe, MakeCom<GoneProbe>(&gone).Get());
        ComPtr<IUnknown> seen;
        EXPECT_NE(caller->services->Query(kProbe, seen.GetAddressOf()), S_OK) << "the block's table is its own";
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Settle();
    Ide().Run([](tagThis*) { caller->modeFlags = kept; });
    EXPECT_TRUE(gone) << "the block went with the painter";
}

} // namespace
} // namespace kz::test
