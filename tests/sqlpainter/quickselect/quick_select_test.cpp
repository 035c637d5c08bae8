// Quick Select in the running IDE, on both back ends: a table, its ticked columns and the grid's sort and criteria
// become a KZSELECT text that the painter opens and previews; in the multi-table mode a chain of tables related by
// their keys gives the join.

#include "kz/database/catalog.h"
#include "kz/ravelin/control.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "kz/sqlpainter/quick_select.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/quickselect/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/resources.h"
#include "support/encoding.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/dbdriver/test_database.h"
#include "tests/harness/input.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace kz::test {
namespace {

constexpr UINT kConvert = PDV_CMD_CONVERT;
constexpr UINT kPreview = PDV_CMD_PREVIEW;

std::wstring_view TrimBlanks(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L' ');
    return first == std::wstring_view::npos ? std::wstring_view{} : text.substr(first);
}

// The form painter's side, as far as the dialog needs it: a caption and the key check of one table.
struct RecordingCallback : QuickQueryCallback {
    int KZ_CALL OnInitDialog(HWND dialog) override
    {
        SetWindowTextW(dialog, L"Select Data Source");
        return 0;
    }
    int KZ_CALL CheckKeyColumns(BOOL* missing, QuickQueryTable* tables, int count, db::tagDBRequest*) override
    {
        *missing = FALSE;
        if (count != 1)
            return 0;
        for (int i = 0; i < tables[0].columnCount; ++i) {
            QuickQueryColumn& column = tables[0].columns[i];
            if (std::wstring_view(column.column->name) == L"id") {
                column.keyColumn = TRUE;
                *missing = *missing || !column.selected;
            }
        }
        return 0;
    }
    int KZ_CALL CheckRequiredColumns(BOOL* missing, QuickQueryTable*, int) override
    {
        *missing = FALSE;
        return 0;
    }
    int KZ_CALL CheckKeySelection(HWND, BOOL* missing, int* count, int*, db::tagDBTableInfo*, const wchar_t*, ItemList*,
                                  db::tagDBRequest*) override
    {
        *missing = FALSE;
        *count = 0;
        return 1;
    }
};

class QuickSelectTest : public ::testing::TestWithParam<Backend> {
protected:
    static const HostedIde& Ide() { return PainterIde(); }

    void SetUp() override
    {
        m_session = ConnectIdeTo(GetParam());
        ASSERT_TRUE(m_session);
    }

    void TearDown() override
    {
        Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
        m_session.reset();
    }

    // Opens the dialog on the shell's thread; the answer arrives in m_answer when it ends.
    Control Open(int mode)
    {
        m_done = false;
        m_answer.clear();
        Ide().Begin([this, mode](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            wchar_t* text = KZC_QuickQuery(context, context->hwndFrame, &m_callback, 0, mode);
            m_answer = text ? text : L"(null)";
            shr_MemFree(context->heap, text);
            m_done = true;
        });
        return WaitForDialog(L"Select Data Source");
    }

    std::wstring Finish(const Control& dialog, const std::wstring& button)
    {
        dialog.Push(button);
        WaitFor(L"Quick Select to end", [&] { return m_done.load(); });
        return m_answer;
    }

    // The middle of a cell of the criteria grid, its shown columns side by side; columns count the shown ones from 1.
    static POINT CellMiddle(const Control& grid, int row, int shownColumn)
    {
        const auto number = [&](const std::wstring& property) {
            wchar_t* text = rve_Describe(grid, property.c_str());
            const int value = _wtoi(text);
            rve_FreeString(text);
            return value;
        };
        int left = 0;
        int width = 0;
        for (int n = 1, shown = 0; n <= number(L"ravelin.column.count") && shown < shownColumn; ++n) {
            if (number(Format(L"#%d.visible", n)) == 0)
                continue;
            left += width;
            width = number(Format(L"#%d.width", n));
            ++shown;
        }
        const int rowHeight = number(L"ravelin.detail.height");
        return grid.ToScreen(
            {left + width / 2, number(L"ravelin.header.height") + (row - 1) * rowHeight + rowHeight / 2});
    }

    static void TypeInCell(const Control& grid, int row, int shownColumn, const std::wstring& text)
    {
        ClickAt(CellMiddle(grid, row, shownColumn));
        Type(text);
        Press(VK_TAB);
    }

    // Opens a query text as the painter's design and previews it: the preview's title tells the rows.
    void ExpectPreview(const std::wstring& name, const std::wstring& text, const std::wstring& title)
    {
        PainterWorkspace().Write(name + L".srq", text);
        const Control sheet = OpenQuery(name);
        Ide().Settle();
        Ide().Command(kPreview);
        const Control preview = WaitForWindow(title);
        preview.Post(WM_CLOSE);
        CloseSheet(sheet);
    }

    std::unique_ptr<DbSession> m_session;
    RecordingCallback m_callback;
    std::atomic<bool> m_done{false};
    std::wstring m_answer;
};

TEST_P(QuickSelectTest, OneTableWithASortAndACriterionGivesAQueryThePainterRuns)
{
    const Control dialog = Open(0);
    EXPECT_FALSE(dialog.Item(IDOK).IsEnabled()) << "nothing is chosen yet";
    dialog.Item(PQ_TABLES_LIST).Select(L"emp");
    const Control columns = dialog.Item(PQ_COLUMNS_LIST);
    WaitFor(L"the columns of emp", [&] { return columns.Items().size() == 3; });
    columns.Select(L"id");
    columns.Select(L"name");
    Ide().Settle();
    EXPECT_TRUE(dialog.Item(IDOK).IsEnabled());
    const Control grid = dialog.Item(PQ_GRID);
    // The grid takes criteria in query mode: a sort row and three rows of criteria.
    wchar_t* mode = rve_Describe(grid, L"ravelin.querymode");
    EXPECT_STREQ(mode, L"yes");
    rve_FreeString(mode);
    // The engine made it for the description of the table's columns, in the criteria style: 8 point Tahoma.
    wchar_t* made = rve_Describe(grid, L"ravelin.table.select\tname.font.height\tname_t.font.face\tid.dbname");
    EXPECT_STREQ(made, L"SELECT emp.id, emp.name, emp.dept_id FROM emp\n-8\nTahoma\nemp.id");
    rve_FreeString(made);
    // A column shows with its heading while it is chosen; dept_id's both stay hidden.
    wchar_t* shown = rve_Describe(grid, L"id.visible\tid_t.visible\tdept_id.visible\tdept_id_t.visible");
    EXPECT_STREQ(shown, L"1\n1\n0\n0");
    rve_FreeString(shown);
    EXPECT_EQ(grid.Send(rvm::GetRowCount), 4);
    TypeInCell(grid, 1, 2, L"descending");
    TypeInCell(grid, 2, 2, L"<> O'Neil");
    // A numeric column takes numbers: OK refuses a criterion that is none and keeps the dialog.
    TypeInCell(grid, 3, 1, L"> two");
    Ide().Settle();
    dialog.Push(L"OK");
    AnswerDialog(L"Specified criteria are invalid.");
    Ide().Settle();
    EXPECT_FALSE(m_done.load()) << "the dialog stays open";
    ClickAt(CellMiddle(grid, 3, 1));
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    Type(L"> 2");
    Press(VK_TAB);
    Ide().Settle();
    SaveScreenshot(L"quick select one table");
    const std::wstring answer = Finish(dialog, L"OK");
    EXPECT_EQ(
        answer.rfind(L"KZSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\")  WHERE(", 0), 0u)
        << answer;
    // The apostrophe is doubled in the literal, the rows are alternatives, the sort is descending.
    EXPECT_NE(answer.find(L"'O''Neil'"), std::wstring::npos) << answer;
    EXPECT_NE(answer.find(L"LOGIC =\"or\""), std::wstring::npos) << answer;
    EXPECT_NE(answer.find(L"ORDER(NAME=\"emp.name\" ASC=no)"), std::wstring::npos) << answer;
    // Ann and Cy differ from O'Neil; Cy's id is above 2 too, and no row is counted twice.
    ExpectPreview(L"qs_one", answer, L"SQL Preview - 3 rows");
}

// One table at a time, as the master/detail forms ask for theirs, is chosen from a list by name, as in Select Tables:
// a table made after the others comes first when its name does.
TEST_P(QuickSelectTest, TheTablesOfOneTableAtATimeAreListedByName)
{
    ASSERT_EQ(m_session->Exec(L"create table account (id integer primary key)"), 0);
    const Control dialog = Open(0);
    const std::vector<std::wstring> tables = dialog.Item(PQ_TABLES_LIST).Items();
    EXPECT_EQ(Finish(dialog, L"Cancel"), L"(null)");
    EXPECT_EQ(m_session->Exec(L"drop table account"), 0);
    const auto at = [&](const wchar_t* name) { return std::ranges::find(tables, name) - tables.begin(); };
    EXPECT_LT(at(L"account"), at(L"dept")) << Join(tables, L",");
    EXPECT_LT(at(L"dept"), at(L"emp")) << Join(tables, L",");
    EXPECT_LT(at(L"emp"), std::ssize(tables)) << Join(tables, L",");
}

TEST_P(QuickSelectTest, AChainOfRelatedTablesIsJoinedByItsKeyAndCancelGivesNothing)
{
    if (GetParam() == Backend::PostgreSQL) {
        for (const wchar_t* sql : {L"comment on table dept is 'Each department of the firm'",
                                   L"comment on column dept.name is 'What the department is called'"})
            ASSERT_EQ(m_session->Exec(sql), 0);
    }
    Control dialog = Open(1);
    EXPECT_EQ(Finish(dialog, L"Cancel"), L"(null)");

    dialog = Open(1);
    const Control tables = dialog.Item(PQ_TABLES_VIEW);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, PQ_TABLES_LIST))) << "the multi-table mode shows its own lists";
    // The rows are sorted by name; click dept, then the table related to it, which the chain now offers.
    const auto clickRow = [](const Control& view, const std::wstring& name) {
        const int rows = static_cast<int>(view.Send(rvm::GetRowCount));
        for (int row = 1; row <= rows; ++row) {
            wchar_t text[300] = {};
            rve_GetItemString(view, row, 2, text, 300);
            if (std::wstring(TrimBlanks(text)) == name) {
                // Scrolled into view as with the scroll bar's arrow: the server's database may hold more tables
                // than the list shows at once.
                view.Send(WM_VSCROLL, SB_TOP);
                for (int line = 1; line < row; ++line)
                    view.Send(WM_VSCROLL, SB_LINEDOWN);
                const int top = GetScrollPos(view, SB_VERT);
                ClickAt(view.ToScreen({40, (row - 1 - top) * 18 + 9}));
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(clickRow(tables, L"dept"));
    Ide().Settle();
    EXPECT_EQ(tables.Send(rvm::GetRowCount), 2) << "only dept and the table that refers to it stay";
    // A click shows the comment that the database keeps for the table or column, or says there is none (SQLite
    // keeps none).
    const bool server = GetParam() == Backend::PostgreSQL;
    EXPECT_EQ(dialog.Item(PQ_COMMENT).Text(),
              server ? L"Each department of the firm" : L"Table 'dept' has no comments");
    const Control columns = dialog.Item(PQ_COLUMNS_VIEW);
    // The columns tell their table once there are two tables.
    const auto tableShown = [&] {
        wchar_t* shown = rve_Describe(columns, L"tabname.visible");
        const std::wstring answer = shown ? shown : L"";
        rve_FreeString(shown);
        return answer;
    };
    EXPECT_EQ(tableShown(), L"0");
    // Both views' names take the weight of the dialog's font.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(dialog.Item(IDOK).Send(WM_GETFONT)), sizeof font, &font);
    for (const auto& [view, property] :
         {std::pair{&tables, L"name.font.weight"}, std::pair{&columns, L"show.font.weight"}}) {
        wchar_t* weight = rve_Describe(*view, property);
        EXPECT_EQ(std::wstring(weight ? weight : L""), std::to_wstring(font.lfWeight ? font.lfWeight : FW_NORMAL));
        rve_FreeString(weight);
    }
    // Tick dept.name and give it a criterion: it survives the grid's rebuild when emp joins the chain.
    ClickAt(columns.ToScreen({40, 1 * 18 + 9}));
    Ide().Settle();
    EXPECT_EQ(dialog.Item(PQ_COMMENT).Text(),
              server ? L"What the department is called" : L"Column 'name' has no comments");
    TypeInCell(dialog.Item(PQ_GRID), 2, 1, L"Sales");
    ASSERT_TRUE(clickRow(tables, L"emp"));
    Ide().Settle();
    // Columns: dept.id, dept.name, emp.id, emp.name, emp.dept_id; tick emp.name too: two columns of one name.
    EXPECT_EQ(columns.Send(rvm::GetRowCount), 5);
    // The rebuilt grid keeps the order of the columns that stood shown (dept.name), then the others by number; the
    // last keeps its place.
    wchar_t* places = rve_Describe(dialog.Item(PQ_GRID), L"#1.x\t#2.x\t#3.x\t#4.x\travelin.table.gridcolumns");
    EXPECT_STREQ(places, L"20\n10\n30\n40\n2");
    rve_FreeString(places);
    EXPECT_EQ(tableShown(), L"1");
    ClickAt(columns.ToScreen({40, 3 * 18 + 9}));
    Ide().Settle();
    SaveScreenshot(L"quick select chain of tables");
    const std::wstring answer = Finish(dialog, L"OK");
    EXPECT_EQ(
        answer.rfind(L"KZSELECT(TABLE(NAME=\"dept\") TABLE(NAME=\"emp\") COLUMN(NAME=\"dept.name\") "
                     L"COLUMN(NAME=\"emp.name\") JOIN(LEFT = \"dept.id\" OP = \"=\"RIGHT = \"emp.dept_id\") WHERE(",
                     0),
        0u)
        << answer;
    ExpectPreview(L"qs_chain", answer, L"SQL Preview - 2 rows");
    if (GetParam() == Backend::PostgreSQL) {
        m_session->Exec(L"comment on table dept is null");
        m_session->Exec(L"comment on column dept.name is null");
    }
}

// A dialog of the library as its template makes it: its client area, or its frame.
RECT TemplateRect(UINT id, bool client)
{
    HWND probe = CreateDialogParamW(
        GetModuleHandleW(L"kzsql170.dll"), MAKEINTRESOURCEW(id), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    RECT rect{};
    if (client)
        GetClientRect(probe, &rect);
    else
        GetWindowRect(probe, &rect);
    DestroyWindow(probe);
    return rect;
}

// The painter of a sheet: the context behind the window property of its work window.
tagPDVContext* SheetPainter(HWND sheet)
{
    HWND work = GetWindow(sheet, GW_CHILD);
    while (work && !GetPropW(work, kPDVMainProperty))
        work = GetWindow(work, GW_HWNDNEXT);
    HGLOBAL block = GetPropW(work, kPDVMainProperty);
    auto* painter = *static_cast<tagPDVContext**>(GlobalLock(block));
    GlobalUnlock(block);
    return painter;
}

// The text on the clipboard; empty when there is none.
std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Only the server keeps procedures: SQLite has none to browse.
class RemoteProcedureBrowserTest : public QuickSelectTest {};

// The server's procedures become declarations of remote calls, a line each, on the clipboard.
TEST_P(RemoteProcedureBrowserTest, DeclaresTheChosenProcedures)
{
    for (const wchar_t* sql :
         {L"drop function if exists kz_scale(numeric, integer)", L"drop procedure if exists kz_touch(integer)",
          L"create function kz_scale(amount numeric, factor integer) returns numeric language sql as "
          L"'select amount * factor'",
          L"create procedure kz_touch(id integer) language sql as 'select 1'"})
        ASSERT_EQ(m_session->Exec(sql), 0) << std::string(m_session->Message().begin(), m_session->Message().end());
    m_done = false;
    Ide().Begin([this](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        m_answer = PDV_DBRPC_Browse(context, context->hwndFrame) ? L"ok" : L"none";
        m_done = true;
    });
    const Control dialog = WaitForDialog(L"Remote Stored Procedure(s)");
    const Control list = dialog.Item(PDV_RPC_LIST);
    const std::vector<std::wstring> items = list.Items();
    EXPECT_NE(std::find(items.begin(), items.end(), L"kz_scale"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), L"kz_touch"), items.end());
    EXPECT_FALSE(dialog.Item(IDOK).IsEnabled()) << "nothing is chosen yet";
    // Each click adds a procedure to those chosen.
    for (const wchar_t* name : {L"kz_scale", L"kz_touch"}) {
        const LRESULT at = list.Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        list.Send(LB_SETTOPINDEX, static_cast<WPARAM>(at));
        RECT item{};
        list.Send(LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
        ClickAt(list.ToScreen({(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
        Ide().Settle();
    }
    EXPECT_EQ(list.Send(LB_GETSELCOUNT), 2);
    EXPECT_TRUE(dialog.Item(IDOK).IsEnabled());
    SaveScreenshot(L"remote procedure browser");
    dialog.Push(L"OK");
    WaitFor(L"the browser to end", [&] { return m_done.load(); });
    EXPECT_EQ(m_answer, L"ok");
    const std::wstring text = ClipboardText();
    const std::string shown(text.begin(), text.end());
    // A function is declared with the type of its value; a procedure, which returns none, as a subroutine (through
    // ODBC the server reports both kinds as functions: the value decides).
    EXPECT_NE(text.find(L"function decimal kz_scale(decimal"), std::wstring::npos) << shown;
    EXPECT_NE(text.find(L"factor) RPCFUNC ALIAS FOR \"kz_scale\"\r\n"), std::wstring::npos) << shown;
    EXPECT_NE(text.find(L"subroutine kz_touch(long id) RPCFUNC ALIAS FOR \"kz_touch\"\r\n"), std::wstring::npos)
        << shown;
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 2) << shown;
}

// In the designer the declarations come back as text and the clipboard is left alone, by either entry. A size of 10
// pixels or less in the settings is no size: the dialog opens as large as its template's client area.
TEST_P(RemoteProcedureBrowserTest, InTheDesignerTheDeclarationsComeBackAsText)
{
    for (const wchar_t* sql : {L"drop procedure if exists kz_touch(integer)",
                               L"create procedure kz_touch(id integer) language sql as 'select 1'"})
        ASSERT_EQ(m_session->Exec(sql), 0) << std::string(m_session->Message().begin(), m_session->Message().end());
    UINT kept = 0;
    RECT templateClient{};
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= 0x20000;
        KZ_UtilPutRegStr(context, L"Settings\\SelectRemoteProc", L"Width", L"10");
        KZ_UtilPutRegStr(context, L"Settings\\SelectRemoteProc", L"Height", L"400");
        templateClient = TemplateRect(PDV_DIALOG_REMOTE_PROCEDURES, true);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const wchar_t before[] = L"before";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof before);
        std::memcpy(GlobalLock(block), before, sizeof before);
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    });
    ASSERT_GT(templateClient.right, 0);
    const auto choose = [&] {
        const Control dialog = WaitForDialog(L"Remote Stored Procedure(s)");
        const Control list = dialog.Item(PDV_RPC_LIST);
        const LRESULT at =
            list.Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"kz_touch"));
        list.Send(LB_SETSEL, TRUE, at);
        dialog.Send(WM_COMMAND, MAKEWPARAM(PDV_RPC_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(HWND(list)));
        const RECT frame = ScreenRect(dialog);
        dialog.Push(L"OK");
        WaitFor(L"the browser to end", [&] { return m_done.load(); });
        return frame;
    };
    m_done = false;
    static std::wstring returned;
    Ide().Begin([this](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        wchar_t* text = PDV_DBRPC_GetText(context, context->hwndFrame);
        returned = text ? text : L"(null)";
        shr_MemFree(context->heap, text);
        m_done = true;
    });
    const RECT first = choose();
    EXPECT_EQ(Width(first), templateClient.right);
    EXPECT_EQ(Height(first), templateClient.bottom);
    EXPECT_EQ(returned, L"subroutine kz_touch(long id) RPCFUNC ALIAS FOR \"kz_touch\"\r\n");
    m_done = false;
    Ide().Begin([this](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        m_answer = PDV_DBRPC_Browse(context, context->hwndFrame) ? L"ok" : L"none";
        m_done = true;
    });
    const RECT second = choose();
    EXPECT_EQ(Width(second), Width(first)) << "the size it closed at";
    EXPECT_EQ(m_answer, L"ok");
    const std::wstring text = ClipboardText();
    EXPECT_EQ(text, L"before");
    Ide().Run([&](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
}

// DECLARE PROCEDURE: Select Procedure lists the server's procedures by owner, name and number, with their source;
// the chosen one's parameters take their values in Parameters, and the statement calls it with them.
TEST_P(RemoteProcedureBrowserTest, ADeclaredProcedureCallsTheChosenProcedureWithItsParameters)
{
    const std::vector<Row> user = m_session->Query(L"select current_user");
    ASSERT_EQ(user.size(), 1u);
    const std::wstring own = user[0][0];
    const std::wstring ownSchema = L"\"" + own + L"\"";
    // A schema of the user's name takes the user's unqualified names while it stands.
    const auto dropSchemas = [&] {
        for (const std::wstring& sql : {L"drop schema if exists " + ownSchema + L" cascade",
                                        std::wstring(L"drop schema if exists kz_other cascade")})
            EXPECT_EQ(m_session->Exec(sql), 0) << ToUtf8(m_session->Message());
    };
    dropSchemas();
    const std::shared_ptr<void> cleanup(nullptr, [&](void*) { dropSchemas(); });
    for (const std::wstring& sql :
         {std::wstring(L"drop function if exists public.kz_scale(numeric, integer)"),
          std::wstring(L"create function public.kz_scale(amount numeric, factor integer) returns numeric language sql "
                       L"as 'select amount * factor'"),
          std::wstring(L"create schema kz_other"),
          std::wstring(L"create function kz_other.kz_twice(a int) returns int language sql as 'select a'"),
          std::wstring(L"create function kz_other.kz_twice(a int, b int) returns int language sql as 'select b'"),
          L"create schema " + ownSchema,
          L"create function " + ownSchema + L".kz_mine() returns int language sql as 'select 3'"})
        ASSERT_EQ(m_session->Exec(sql), 0) << std::string(m_session->Message().begin(), m_session->Message().end());
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(nullptr, stmt::DeclareProcedure, caller_kind::None, nullptr, context, nullptr, 0);
    });
    const Control select = WaitForDialog(L"Select Procedure");
    const Control list = select.Item(PDV_PICK_LIST);
    const std::vector<std::wstring> items = list.Items();
    const auto listed = [&](const wchar_t* name) { return std::find(items.begin(), items.end(), name) != items.end(); };
    // The user's own procedure by its name; another owner's with the owner, and a second of a name with its number.
    EXPECT_TRUE(listed(L"kz_mine"));
    EXPECT_TRUE(listed(L"kz_other.kz_twice"));
    EXPECT_TRUE(listed(L"kz_other.kz_twice;2"));
    ASSERT_TRUE(own == L"public" || listed(L"public.kz_scale"));
    const std::wstring scale = own == L"public" ? L"kz_scale" : L"public.kz_scale";
    list.Select(scale);
    WaitFor(L"the procedure's source",
            [&] { return select.Item(PDV_PICK_SOURCE).Text().find(L"amount") != std::wstring::npos; });
    SaveScreenshot(L"sql painter select procedure");
    // The source is only shown: a click and the keys leave its caret where it was.
    const Control source = select.Item(PDV_PICK_SOURCE);
    const LRESULT caret = source.Send(EM_GETSEL);
    source.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 8));
    source.Send(WM_LBUTTONUP, 0, MAKELPARAM(60, 8));
    source.Send(WM_KEYDOWN, VK_END, 0);
    source.Send(WM_KEYUP, VK_END, 0);
    EXPECT_EQ(source.Send(EM_GETSEL), caret);
    select.Push(L"OK");
    const Control parameters = WaitForDialog(L"Parameters");
    EXPECT_EQ(parameters.Item(PDV_PARAM_ROW_FIRST + 1).Text(), L"amount");
    EXPECT_EQ(parameters.Item(PDV_PARAM_ROW_FIRST + 4 + 1).Text(), L"factor");
    parameters.Item(PDV_PARAM_ROW_FIRST + 3).SetText(L":ldc_amount");
    parameters.Item(PDV_PARAM_ROW_FIRST + 4 + 3).SetText(L"3");
    SaveScreenshot(L"sql painter procedure parameters");
    const Control sheet = Ide().Sheet(L"Declare Procedure");
    parameters.Push(L"OK");
    WaitFor(L"Parameters to close", [&] { return !IsWindow(parameters); });
    Ide().Settle();
    ASSERT_TRUE(IsWindow(sheet)) << "a painter with no script to return to keeps its statement";
    std::vector<std::pair<std::wstring, std::wstring>> values;
    std::wstring called;
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = SheetPainter(sheet);
        auto* call = static_cast<tagPDVProcCall*>(PDV_ListFirst(painter->statement->procCalls));
        ASSERT_NE(call, nullptr);
        called = call->name;
        for (tagPDVProcParam* param : PDV_Items<tagPDVProcParam>(call->params))
            values.emplace_back(param->name, param->value ? param->value : L"");
    });
    EXPECT_EQ(called, scale);
    EXPECT_EQ(values,
              (std::vector<std::pair<std::wstring, std::wstring>>{{L"amount", L":ldc_amount"}, {L"factor", L"3"}}));
    // Return names the declared procedure first, in the dialog of its own caption's string; Cancel there goes back to
    // choosing the procedure.
    Ide().Command(PDV_CMD_RETURN);
    const Control name = WaitForDialog(L"Save Declare Procedure");
    wchar_t caption[64] = {};
    LoadStringW(GetModuleHandleW(L"kzsql170.dll"), PDV_TEXT_SAVE_PROCEDURE, caption, 64);
    EXPECT_EQ(name.Text(), caption);
    name.Push(L"Cancel");
    const Control again = WaitForDialog(L"Select Procedure");
    EXPECT_EQ(Ide().Frame().OfClass(L"KZHELP170").Text(), L"Select procedure");
    again.Push(L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet)) << "the painter stays";
    CloseSheet(sheet);
}

// The server's own catalog tells its system procedures apart: Select Procedure offers them only when asked to.
TEST(ServerProcedures, SystemProceduresAreListedOnlyWhenAsked)
{
    constexpr wchar_t kDatabase[] = L"kzqvj_painter_procedures";
    MakeDatabase(kDatabase);
    const int hostMode = shr_GetHostMode();
    shr_SetHostMode(host_mode::ApplicationServer);
    DbSession session(Backend::PostgreSQL, PainterIde().Folder().Path());
    db::tagDBRequest* request = session.Request();
    CopyText(request->dbmsName, L"QVJ");
    const std::wstring server = std::wstring(L"DSN=KZ PostgreSQL;Database=") + kDatabase;
    db::shr_DbSetText(request, &request->serverName, server.c_str());
    ASSERT_EQ(session.Connect(), 0) << ToUtf8(session.Message());
    for (const wchar_t* sql : {L"create schema if not exists dbo",
                               L"create or replace function dbo.sp_kz_system() returns int language sql as 'select 1'",
                               L"create or replace function kz_plain() returns int language sql as 'select 2'",
                               // The server tells an output parameter only in the procedure's text.
                               L"create or replace function kz_scan(a int, b int) returns int language sql as $$ "
                               L"select 1 /* create proc kz_scan @a int = 0, @b int output as */ $$"})
        ASSERT_EQ(session.Exec(sql), 0) << ToUtf8(session.Message());
    const HostedIde& ide = PainterIde();
    // A kept size of 10 pixels or less is no size: the dialog opens at its template's size.
    RECT templateFrame{};
    ide.Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        context->transaction = request;
        KZ_UtilPutRegStr(context, L"Settings\\SelectProcedure", L"Width", L"10");
        KZ_UtilPutRegStr(context, L"Settings\\SelectProcedure", L"Height", L"400");
        templateFrame = TemplateRect(PDV_DIALOG_SELECT_PROCEDURE, false);
    });
    ide.Begin([](tagThis*) {
        PDV_Create(nullptr, stmt::DeclareProcedure, caller_kind::None, nullptr, KZ_GetKzThis(), nullptr, 0);
    });
    const Control select = WaitForDialog(L"Select Procedure");
    const RECT opened = ScreenRect(select);
    EXPECT_EQ(Width(opened), Width(templateFrame));
    EXPECT_EQ(Height(opened), Height(templateFrame));
    const Control system = select.Item(PDV_PICK_SYSTEM);
    const auto listed = [&](const wchar_t* name) {
        const std::vector<std::wstring> items = select.Item(PDV_PICK_LIST).Items();
        return std::find(items.begin(), items.end(), name) != items.end();
    };
    EXPECT_TRUE(IsWindowVisible(system)) << "the database has a system procedure";
    EXPECT_EQ(system.Send(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_TRUE(listed(L"public.kz_plain"));
    EXPECT_FALSE(listed(L"dbo.sp_kz_system"));
    system.Click();
    WaitFor(L"the system procedures", [&] { return listed(L"dbo.sp_kz_system"); });
    EXPECT_TRUE(listed(L"public.kz_plain"));
    EXPECT_EQ(select.Item(PDV_PICK_LIST).Send(LB_GETCURSEL), 0) << "the first entry is chosen again";
    SaveScreenshot(L"sql painter system procedures");
    system.Click();
    WaitFor(L"the system procedures to go", [&] { return !listed(L"dbo.sp_kz_system"); });
    // The chosen procedure's parameters are read with their direction.
    select.Item(PDV_PICK_LIST).Select(L"public.kz_scan");
    select.Push(L"OK");
    const Control parameters = WaitForDialog(L"Parameters");
    const Control sheet = ide.Sheet(L"Declare Procedure");
    std::vector<std::wstring> params;
    ide.Run([&](tagThis*) {
        tagPDVContext* painter = SheetPainter(sheet);
        if (auto* call = static_cast<tagPDVProcCall*>(PDV_ListFirst(painter->statement->procCalls)))
            for (tagPDVProcParam* param : PDV_Items<tagPDVProcParam>(call->params))
                params.push_back(Format(L"%s %d", param->name, param->output));
    });
    EXPECT_EQ(params, (std::vector<std::wstring>{L"a 0", L"b 1"}));
    parameters.Push(L"Cancel");
    WaitForDialog(L"Select Procedure").Push(L"Cancel");
    ide.Settle();
    // Closing keeps the size it had.
    ide.Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        EXPECT_EQ(KZ_UtilGetRegInt(context, L"Settings\\SelectProcedure", L"Width", 0), Width(opened));
        EXPECT_EQ(KZ_UtilGetRegInt(context, L"Settings\\SelectProcedure", L"Height", 0), Height(opened));
    });
    CloseSheet(sheet);
    ide.Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    shr_SetHostMode(hostMode);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuickSelectTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return std::string(BackendName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Server, RemoteProcedureBrowserTest, ::testing::Values(Backend::PostgreSQL),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

} // namespace
} // namespace kz::test
