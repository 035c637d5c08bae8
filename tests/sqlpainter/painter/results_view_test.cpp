// The results view of a host's SQL painter on both back ends: its Rows commands find, filter and sort the rows, write
// them back in one transaction, take rows from the clipboard and from a file, and describe the columns; a preview
// retrieves as the PreviewRetrieve setting says. And the preview window of a painter in the IDE, which the painter
// hides and shows with its sheet and forgets when it is closed.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/context.h"
#include "kz/shared/profile.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/context.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "sqlpainter/resources.h"
#include "support/com_object.h"
#include "support/file.h"
#include "tests/harness/input.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace kz::test {
namespace {

constexpr UINT kConvert = PDV_CMD_CONVERT;
constexpr UINT kClose = cmd::CloseSheet;
constexpr UINT kExecute = PDV_CMD_EXECUTE;
constexpr UINT kPreview = PDV_CMD_PREVIEW;
constexpr wchar_t kLayoutKey[] = L"Layout\\Default";

namespace rows_menu {
constexpr UINT InsertRow = PDV_CMD_ROWS_INSERT;
constexpr UINT Update = PDV_CMD_ROWS_UPDATE;
constexpr UINT Import = PDV_CMD_ROWS_IMPORT;
constexpr UINT Retrieve = PDV_CMD_ROWS_RETRIEVE;
constexpr UINT Described = PDV_CMD_ROWS_DESCRIBED;
constexpr UINT Filter = PDV_CMD_ROWS_FILTER;
constexpr UINT Sort = PDV_CMD_ROWS_SORT;
constexpr UINT Cut = PDV_CMD_ROWS_CUT;
constexpr UINT Paste = PDV_CMD_ROWS_PASTE;
constexpr UINT Find = PDV_CMD_ROWS_FIND;
} // namespace rows_menu

constexpr int kQuestionText = rvp::item::ResultsText;

// The plug-out host's library manager as far as a query painter asks it: the stored text of each query it keeps.
class HostQueries final : public ComObject<IDispatch> {
public:
    explicit HostQueries(std::wstring text) : m_text(std::move(text)) {}
    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT KZ_CALL GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override
    {
        *id = 1;
        return std::wstring_view(names[0]) == L"GetObjectSource" ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT KZ_CALL Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        ++asked;
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(m_text.c_str());
        return S_OK;
    }
    int asked = 0;

private:
    std::wstring m_text;
};

class ResultsViewTest : public ::testing::TestWithParam<Backend> {
protected:
    static const HostedIde& Ide() { return PainterIde(); }

    void SetUp() override
    {
        m_session = ConnectIdeTo(GetParam());
        ASSERT_TRUE(m_session);
        Ide().Run([](tagThis* context) {
            KZ_UtilGetRegStr(context, kLayoutKey, L"SQL", L"", s_layout, 2048);
            KZ_UtilGetRegStr(context, kLayoutKey, L"SQLD", L"", s_hostLayout, 2048);
        });
    }

    void TearDown() override
    {
        // The layout with the results view that the painter leaves behind is not the next test's.
        Ide().Run([](tagThis* context) {
            KZ_GetKzThis()->transaction = nullptr;
            KZ_UtilPutRegStr(context, kLayoutKey, L"SQL", s_layout);
            KZ_UtilPutRegStr(context, kLayoutKey, L"SQLD", s_hostLayout);
            shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, nullptr);
        });
        m_session.reset();
    }

    // A query that a designer's host opens, turned into its design.
    static Control OpenHosted(const std::wstring& name, const std::wstring& sql, UINT host = mode::DesignerPlugin)
    {
        PainterWorkspace().Write(name + L".srq", sql);
        static UINT kept = 0;
        static UINT hostMode = 0;
        hostMode = host;
        static std::wstring url;
        url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=" + name + L"&action=open";
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            kept = context->modeFlags;
            context->modeFlags |= hostMode;
            KZ_Hyperlink(context, url.c_str());
        });
        s_keptModes = &kept;
        const Control sheet = Ide().Sheet(name);
        Ide().Command(kConvert);
        WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
        return sheet;
    }

    static Control ExecuteAndWait(const Control& sheet, int rows)
    {
        Ide().Command(kExecute);
        WaitFor(L"the rows in the results view", [&] {
            const std::vector<Control> grids = ResultsGrids(sheet);
            return grids.size() == 1 && SendMessageW(grids[0], rvm::GetRowCount, 0, 0) == rows;
        });
        return ResultsGrids(sheet)[0];
    }

    static void CloseWithoutSaving(const Control& sheet)
    {
        Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = *s_keptModes; });
        Ide().Command(kClose);
        AnswerDialog(L"Save changes", L"&No");
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }

    // Whether the Rows menu offers the command now, as the user would find it on opening the menu.
    static bool Offered(const Control& sheet, UINT command)
    {
        UINT found = 0;
        Ide().Run([&](tagThis*) {
            HWND work = GetWindow(sheet, GW_CHILD);
            while (work && !GetPropW(work, kPDVMainProperty))
                work = GetWindow(work, GW_HWNDNEXT);
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), work);
            SendMessageW(work, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            found = GetMenuState(menu, command, MF_BYCOMMAND);
        });
        return !(found & MF_GRAYED);
    }

    // Types the answer to the one-line question of Find, Filter or Sort.
    static void Answer(UINT command, const std::wstring& question, const std::wstring& text)
    {
        Ide().Command(command);
        const Control dialog = WaitForDialog(question);
        dialog.Item(kQuestionText).SetText(text);
        if (static bool seen = false; !std::exchange(seen, true))
            SaveScreenshot(L"sql painter results view question");
        dialog.Push(L"OK");
        WaitFor(L"the question to close", [&] { return !IsWindow(dialog); });
    }

    static std::wstring Cell(HWND grid, int row, int column)
    {
        wchar_t text[64] = {};
        rve_GetItemString(grid, row, column, text, 64);
        return text;
    }

    static int CurrentRow(HWND grid) { return static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0)); }

    static int RowOf(HWND grid, const std::wstring& name)
    {
        for (int row = 1; row <= SendMessageW(grid, rvm::GetRowCount, 0, 0); ++row)
            if (Cell(grid, row, 2) == name)
                return row;
        return 0;
    }

    std::wstring NameInDatabase(int id)
    {
        const std::vector<Row> rows = m_session->Query(L"select name from emp where id = " + std::to_wstring(id));
        return rows.size() == 1 ? rows[0][0] : L"(none)";
    }

    std::unique_ptr<DbSession> m_session;
    static inline wchar_t s_layout[2048] = {};
    static inline wchar_t s_hostLayout[2048] = {};
    static inline const UINT* s_keptModes = nullptr;
};

TEST_P(ResultsViewTest, FindFilterAndSortWorkOnTheRowsAndUpdateWritesThemInOneTransaction)
{
    const Control sheet = OpenHosted(L"q_rows", L"select emp.id, emp.name from emp");
    const Control grid = ExecuteAndWait(sheet, 3);
    for (const UINT command : {rows_menu::Find, rows_menu::Filter, rows_menu::Sort, rows_menu::Update,
                               rows_menu::Import, rows_menu::Described, rows_menu::Cut})
        EXPECT_TRUE(Offered(sheet, command)) << command;

    // Find goes to the row; a search that meets nothing, or is no expression, says so and stays.
    Answer(rows_menu::Find, L"Find the next row", L"name = 'Cy'");
    EXPECT_EQ(Cell(grid, CurrentRow(grid), 2), L"Cy");
    const int found = CurrentRow(grid);
    Answer(rows_menu::Find, L"Find the next row", L"name = 'Zed'");
    AnswerDialog(L"No row of the results meets name = 'Zed'.");
    Answer(rows_menu::Find, L"Find the next row", L"name = = 1");
    AnswerDialog(L"is not an expression");
    EXPECT_EQ(CurrentRow(grid), found);

    // Sort by a column named, descending; a name that is no column is refused and the order stays.
    Answer(rows_menu::Sort, L"Sort by these columns", L"name D");
    EXPECT_EQ(Cell(grid, 1, 2), L"Cy");
    EXPECT_EQ(Cell(grid, 3, 2), L"Ann");
    Answer(rows_menu::Sort, L"Sort by these columns", L"salary A");
    AnswerDialog(L"salary A names no column");
    EXPECT_EQ(Cell(grid, 1, 2), L"Cy");

    // A filter keeps the rows where it holds; an empty one shows them all again.
    Answer(rows_menu::Filter, L"Show only the rows", L"id > 1");
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 2);
    EXPECT_EQ(RowOf(grid, L"Ann"), 0);
    Answer(rows_menu::Filter, L"Show only the rows", L"");
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 3);

    // Update writes a changed value.
    Ide().Run([&](tagThis*) { rve_SetItem(grid, RowOf(grid, L"Ann"), 2, L"Ann-Marie"); });
    Ide().Command(rows_menu::Update);
    WaitFor(L"the change in the database", [&] { return NameInDatabase(1) == L"Ann-Marie"; });

    // A row that the database refuses (its key is taken) writes nothing of the change, the other row's neither.
    Ide().Run([&](tagThis*) {
        rve_SetItem(grid, RowOf(grid, L"Cy"), 2, L"Cyd");
        const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
        rve_SetItem(grid, row, 1, L"2");
        rve_SetItem(grid, row, 2, L"Dup");
    });
    Ide().Command(rows_menu::Update);
    AnswerDialog(L"The rows were not written");
    EXPECT_EQ(NameInDatabase(3), L"Cy");
    EXPECT_EQ(m_session->Query(L"select id from emp").size(), 3u);
    SaveScreenshot(std::wstring(L"sql painter results view after update, ")
                   + (GetParam() == Backend::SQLite ? L"SQLite" : L"PostgreSQL"));
    CloseWithoutSaving(sheet);
}

TEST_P(ResultsViewTest, RowsComeFromTheClipboardAndFromAFileAllOrNone)
{
    const Control sheet = OpenHosted(L"q_import", L"select emp.id, emp.name from emp");
    const Control grid = ExecuteAndWait(sheet, 3);
    // The Rows menu, the last of the menu bar, as the mouse opens it once the view shows rows.
    if (static bool seen = false; !std::exchange(seen, true)) {
        const HWND frame = Ide().Frame();
        HMENU bar = GetMenu(frame);
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(frame, bar, GetMenuItemCount(bar) - 1, &item));
        ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        WaitFor(L"the Rows menu", [] { return ShownMenus() > 0; });
        SaveScreenshot(L"sql painter rows menu");
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
    }

    // Cut takes the row to the clipboard; Paste puts it back before the current row.
    Ide().Run([&](tagThis*) { rve_SetCurrentCell(grid, RowOf(grid, L"Bob"), 1); });
    Ide().Command(rows_menu::Cut);
    WaitFor(L"the row cut", [&] { return SendMessageW(grid, rvm::GetRowCount, 0, 0) == 2; });
    EXPECT_EQ(RowOf(grid, L"Bob"), 0);
    ASSERT_TRUE(Offered(sheet, rows_menu::Paste));
    Ide().Command(rows_menu::Paste);
    WaitFor(L"the row pasted", [&] { return SendMessageW(grid, rvm::GetRowCount, 0, 0) == 3; });
    EXPECT_NE(RowOf(grid, L"Bob"), 0);

    // A file of rows with tabs comes in at the end; one with a value that does not suit its column brings nothing.
    const std::wstring good = Ide().Folder().Path() + L"\\rows.txt";
    const std::wstring bad = Ide().Folder().Path() + L"\\bad rows.txt";
    ASSERT_EQ(SaveTextFile(good, L"4\tDee\r\n5\tEd\r\n", Encoding::Utf8), S_OK);
    ASSERT_EQ(SaveTextFile(bad, L"6\tFay\r\nseven\tGus\r\n", Encoding::Utf8), S_OK);
    for (const std::wstring& path : {good, bad}) {
        Ide().Command(rows_menu::Import);
        const Control dialog = WaitForDialog(L"Import Rows");
        if (path == good)
            SaveScreenshot(L"sql painter results view import");
        dialog.OfClass(L"Edit").SetText(path);
        dialog.Push(L"Open");
        WaitFor(L"the file dialog to close", [&] { return !IsWindow(dialog); });
    }
    const std::wstring refused = AnswerDialog(L"was imported");
    EXPECT_NE(refused.find(L"Line 2: seven does not suit the column id"), std::wstring::npos) << refused;
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 5);
    EXPECT_EQ(RowOf(grid, L"Fay"), 0);

    // Described names the columns and the table that Update writes to; Update then writes the new rows.
    Ide().Command(rows_menu::Described);
    const Control described = WaitForDialog(L"The columns of the results");
    const std::vector<std::wstring> lines = described.OfClass(L"ListBox").Items();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].starts_with(L"id\t")) << lines[1];
    EXPECT_NE(lines[1].find(L"\tkey"), std::wstring::npos) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(L"name\t")) << lines[2];
    EXPECT_NE(described.AllText().find(L"Update writes the rows to emp."), std::wstring::npos) << described.AllText();
    SaveScreenshot(L"sql painter results view described");
    described.Push(L"OK");
    Ide().Command(rows_menu::Update);
    WaitFor(L"the imported rows in the database", [&] { return NameInDatabase(5) == L"Ed"; });
    EXPECT_EQ(NameInDatabase(4), L"Dee");
    EXPECT_EQ(NameInDatabase(2), L"Bob");
    CloseWithoutSaving(sheet);
}

// Outside a designer's host the painter makes the view without retrieving and retrieves once it stands; in such a
// host a user's "0" keeps the rows back until Retrieve. Either way the setting is as it was afterwards.
TEST_P(ResultsViewTest, APreviewRetrievesAsThePreviewRetrieveSettingSays)
{
    const Control sheet = OpenHosted(L"q_retrieve", L"select emp.id, emp.name from emp");
    Ide().Run([](tagThis*) { shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, L"0"); });
    const Control grid = ExecuteAndWait(sheet, 0);
    Ide().Settle();
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 0);
    wchar_t setting[8] = {};
    shr_ProfileGetString(kResultsSettings, kPreviewRetrieve, L"", setting, 8);
    EXPECT_STREQ(setting, L"0");
    // Retrieve makes the grid anew, with its rows.
    Ide().Command(rows_menu::Retrieve);
    WaitFor(L"the rows retrieved", [&] {
        const std::vector<Control> grids = ResultsGrids(sheet);
        return grids.size() == 1 && SendMessageW(grids[0], rvm::GetRowCount, 0, 0) == 3;
    });
    Ide().Run([](tagThis*) { shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, L"1"); });
    ExecuteAndWait(sheet, 3);
    shr_ProfileGetString(kResultsSettings, kPreviewRetrieve, L"", setting, 8);
    EXPECT_STREQ(setting, L"1");
    CloseWithoutSaving(sheet);
}

// A host that keeps the results view in its layout is handed the rows by the Retrieve that the painter posts once
// the view has its new grid: the view is told of the statement with the setting held at "0".
TEST_P(ResultsViewTest, OutsideADesignersHostThePostedRetrieveBringsTheRows)
{
    static ComPtr<HostQueries> host;
    host = MakeCom<HostQueries>(L"select emp.id, emp.name from emp");
    Ide().Run([](tagThis*) { KZ_GetKzThis()->services->Register(service::HostLibraryManager, host.Get()); });
    const Control sheet = OpenHosted(L"q_posted", L"select emp.id from emp", mode::PlugOut);
    Ide().Run([](tagThis*) { KZ_GetKzThis()->services->Revoke(service::HostLibraryManager); });
    EXPECT_GT(host->asked, 0) << "the host gives its query's text";
    ExecuteAndWait(sheet, 3);
    wchar_t setting[8] = {};
    shr_ProfileGetString(kResultsSettings, kPreviewRetrieve, L"", setting, 8);
    EXPECT_STREQ(setting, L"1");
    Ide().Run([](tagThis*) { shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, L"0"); });
    const Control grid = ExecuteAndWait(sheet, 0);
    Ide().Settle();
    EXPECT_EQ(SendMessageW(grid, rvm::GetRowCount, 0, 0), 0);
    CloseWithoutSaving(sheet);
    host.Reset();
}

// The plug-out host keeps its queries itself: a host that lends the painter no library manager has none to give,
// and the painter does not read the library behind the host's back.
TEST_P(ResultsViewTest, APlugOutHostWithoutALibraryManagerGivesNoQuery)
{
    PainterWorkspace().Write(L"q_unlent.srq", L"select emp.id from emp");
    static UINT kept = 0;
    static std::wstring url;
    url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=q_unlent&action=open";
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::PlugOut;
        KZ_Hyperlink(context, url.c_str());
    });
    Ide().Settle();
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    EXPECT_EQ(Ide().Frame().AllText().find(L"select emp.id from emp"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultsViewTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return BackendName(info.param); });

class PreviewWindowTest : public PainterIdeTest {};

// The painter hides its preview window with its sheet, shows it again with it, and forgets it once it is closed.
TEST_F(PreviewWindowTest, ThePainterHidesShowsAndForgetsItsPreviewWindow)
{
    Workspace().Write(L"q_window.srq", L"select emp.id, emp.name from emp");
    const Control sheet = OpenQuery(L"q_window");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
    Ide().Command(kPreview);
    const Control preview = WaitForWindow(L"SQL Preview - 3 rows");
    tagPDVContext* painter = PainterOf(sheet);
    EXPECT_EQ(painter->previewWindow, static_cast<HWND>(preview));
    sheet.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(preview));
    sheet.Send(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(IsWindowVisible(preview));
    preview.Post(WM_CLOSE);
    WaitFor(L"the preview to close", [&] { return !IsWindow(preview); });
    Ide().Settle();
    EXPECT_EQ(painter->previewWindow, nullptr);
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

} // namespace
} // namespace kz::test
