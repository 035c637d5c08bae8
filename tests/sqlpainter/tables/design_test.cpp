// The graphical painter in the running IDE: tables chosen in Select Tables open as table windows, their keys make
// the join, clicked columns are selected, the Join dialog changes the join, and Save stores the design as KZSELECT.

#include "kz/database/signon.h"
#include "kz/database/types.h"
#include "kz/devservices/data_sources.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "kz/sqlpainter/host_services.h"
#include "kz/sqlpainter/query_model.h"
#include "painters/scriptviews/prototype/prototype_fields.h"
#include "painters/scriptviews/script_commands.h"
#include "sqlpainter/options/resources.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/unions/resources.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/views/resources.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/host_path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/harness/ravelin_rows.h"
#include "tests/harness/scratch.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>

namespace kz::test {
namespace {

// The application declares these global variables while the object lives, as Declare Global Variables would have
// it declare them; the old ones come back afterwards.
class GlobalDeclarations {
public:
    GlobalDeclarations(const HostedIde& ide, const std::wstring& lines) : m_ide(ide)
    {
        m_ide.Run([&](tagThis*) {
            RuntimeSession* session = KZ_GetKzThis()->session;
            m_group = session->applicationClass.group;
            m_old = OrEmpty(vm_GroupGetGlobalVariablesText(session, m_group));
            const std::wstring text = L"global variables\r\n" + lines + L"end variables\r\n";
            vm_GroupSetGlobalVariablesSource(session, m_group, text.c_str());
        });
    }
    ~GlobalDeclarations()
    {
        m_ide.Run([&](tagThis*) { vm_GroupSetGlobalVariablesSource(KZ_GetKzThis()->session, m_group, m_old.c_str()); });
    }

private:
    const HostedIde& m_ide;
    GroupId m_group = kNoGroup;
    std::wstring m_old;
};

// The script's text once the painter has pasted a statement holding `part` into it.
std::wstring ScriptTextOnceItHolds(const Control& view, const std::wstring& part)
{
    WaitFor(L"the statement in the script",
            [&] { return view.OfClass(L"wedit").Text().find(part) != std::wstring::npos; });
    return view.OfClass(L"wedit").Text();
}

constexpr UINT kSave = cmd::Save;
constexpr UINT kConvert = PDV_CMD_CONVERT;
constexpr UINT kClose = cmd::CloseSheet;
constexpr UINT kSelectTables = PDV_CMD_SELECT_TABLES;
constexpr UINT kPreview = PDV_CMD_PREVIEW;
constexpr UINT kJoins = PDV_CMD_JOINS;
constexpr UINT kBrowseCursor = PDV_CMD_BROWSE_CURSOR;
constexpr wchar_t kTableClass[] = L"kzrv170";
constexpr wchar_t kJoinClass[] = L"kzsqljn40";
constexpr wchar_t kColumnBoxClass[] = L"kzsqlcl40";

class DesignTest : public PainterIdeTest {
protected:
    // A stored query shown as its design.
    Control OpenDesign(const std::wstring& name, const std::wstring& sql) const
    {
        Workspace().Write(name + L".srq", sql);
        const Control sheet = OpenQuery(name);
        WaitFor(L"the stored text", [&] { return sheet.AllText().find(L"select") != std::wstring::npos; });
        Ide().Command(kConvert);
        WaitFor(L"a table window", [&] { return !TableWindows(sheet).empty(); });
        return sheet;
    }

    // A new painter of the frame for a statement kind, its design still without tables; its sheet.
    static Control OpenDesignOfKind(int kind, const std::wstring& title)
    {
        static int started = 0;
        started = kind;
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            PDV_Create(context->hwndFrame, started, 0, nullptr, context, nullptr, 0);
        });
        const Control sheet = Ide().Sheet(title);
        CancelFirstTables();
        WaitFor(L"the design", [&] { return IsWindowVisible(sheet.OfClass(L"kzsqlwk40")); });
        return sheet;
    }
    static Control OpenInsertDesign() { return OpenDesignOfKind(stmt::Insert, L"Insert"); }
    // Where on the screen a tree item's check box is: left of its picture; x is 0 when it has none.
    static POINT CheckBoxOf(const Control& tree, const std::wstring& item)
    {
        POINT box = tree.ItemPoint(item);
        ScreenToClient(tree, &box);
        TVHITTESTINFO hit{};
        for (hit.pt = box; hit.pt.x > 0; --hit.pt.x) {
            if (tree.Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) && (hit.flags & TVHT_ONITEMSTATEICON))
                return tree.ToScreen(hit.pt);
        }
        return {};
    }

    // The columns of the values dialog's table that are marked, in table order.
    static std::vector<std::wstring> MarkedColumns(const Control& sheet)
    {
        std::vector<std::wstring> marked;
        Ide().Run([&](tagThis*) {
            const tagPDVTable* table = PainterOf(sheet)->currentTable;
            ASSERT_NE(table, nullptr);
            for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
                if (column->flags & column_flag::Marked)
                    marked.emplace_back(column->name);
            }
        });
        return marked;
    }

    // A click on a column's line in the values dialog's table.
    static void ClickTableLine(const Control& sheet, const std::wstring& name)
    {
        POINT point{};
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(painter->currentTable->columns)) {
                if (column->name == name)
                    point = {painter->charUnit * 2, column->lineTop + painter->charUnit / 2 + 1};
            }
            ClientToScreen(painter->currentTable->tableWindow, &point);
        });
        ClickAt(point);
        Ide().Settle();
    }

    // The names and values of the statement's stored pairs.
    static std::vector<std::pair<std::wstring, std::wstring>> StoredPairs(const Control& sheet)
    {
        std::vector<std::pair<std::wstring, std::wstring>> pairs;
        Ide().Run([&](tagThis*) {
            const tagPDVStatement* statement = PainterOf(sheet)->statement;
            ItemList* list = statement->kind == stmt::Insert ? statement->insertValues : statement->updateValues;
            for (const tagPDVValue* pair : PDV_Items<tagPDVValue>(list))
                pairs.emplace_back(pair->column->name, pair->value);
        });
        return pairs;
    }

    // Closes a changed painter and answers No to saving it.
    void CloseWithoutSaving(const Control& sheet) const
    {
        Ide().Command(kClose);
        AnswerDialog(L"Save changes", L"&No");
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }

    // The texts of the selection list's boxes, from left to right.
    static std::vector<std::wstring> BoxTexts(const Control& sheet)
    {
        std::vector<std::pair<LONG, std::wstring>> boxes;
        for (const Control& box : sheet.AllOfClass(kColumnBoxClass))
            boxes.emplace_back(ScreenRect(box).left, box.Text());
        std::sort(boxes.begin(), boxes.end());
        std::vector<std::wstring> texts;
        for (const auto& box : boxes)
            texts.push_back(box.second);
        return texts;
    }

    // Drags the box of that text to the left end of the list.
    void DragBoxToStart(const Control& sheet, const std::wstring& text) const
    {
        const Control box = sheet.Find(L"the box of " + text, [&](const Control& window) {
            return window.ClassName() == kColumnBoxClass && window.Text() == text;
        });
        const Control list = Control(GetParent(box));
        Drag(box.Center(), list.ToScreen({1, Height(ClientRect(list)) / 2}));
        Ide().Settle();
    }

    // A view painter on emp with two columns selected, and its Modify Column Aliases dialog.
    static std::pair<Control, Control> OpenColumnAliases();

    static Control TableWindow(const Control& sheet, const std::wstring& name)
    {
        return sheet.Find(L"the table window of " + name, [&](const Control& window) {
            return window.ClassName() == kTableClass && window.Text() == name
                   && Control(GetParent(window)).ClassName() == L"kzsqlwk40";
        });
    }

    // In a Where page's criteria grid, a criterion "emp.dept_id in" whose value is a nested select of the department
    // ids, painted in its own painter and not yet returned; that painter's sheet.
    static Control PaintNestedDepartmentIds(const Control& where);

    // Clicks the nth column (from 1) of a table window.
    static void ClickColumn(const Control& table, int row)
    {
        RECT client{};
        GetClientRect(table, &client);
        // The rows are 135 thousandths of an inch high below the header band; the first one's middle is at 223.
        const int perInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
        ClickAt(table.ToScreen({client.right / 3, perInch * ((row - 1) * 135 + 223) / 1000}));
    }

    void AddTable(const std::wstring& name) const
    {
        Ide().Command(kSelectTables);
        const Control dialog = WaitForDialog(L"Select Tables");
        const std::vector<std::wstring> items = dialog.Item(PDV_TABLES_LIST).Items();
        EXPECT_NE(std::find(items.begin(), items.end(), L"dept"), items.end());
        dialog.Item(PDV_TABLES_LIST).Select(name);
        dialog.Push(L"Open");
        WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
    }

    void Close(const Control& sheet) const { CloseSheet(sheet); }

    // What the painter tells a caller that it changed, counted from ForgetChanges.
    static void ForgetChanges(const Control& sheet)
    {
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            painter->syntaxModified = painter->designModified = painter->structureModified = 0;
        });
    }
    // A grid that fills its page from edge to edge.
    static bool FillsItsPage(const Control& grid)
    {
        const RECT place = RectInParent(grid);
        const RECT page = ClientRect(GetParent(grid));
        return EqualRect(&place, &page) != FALSE;
    }
    static LRESULT ReturnedChanges(const Control& sheet)
    {
        LRESULT changes = -1;
        Ide().Run(
            [&](tagThis*) { changes = SendMessageW(PainterOf(sheet)->painterWindow, msg::ReturnedChanges, 0, 0); });
        return changes;
    }

    // emp joined to dept by emp.dept_id, in table windows of two rows: the joined row of emp is out of sight. A
    // window of one row is as high as the header, the row, half a row more and a horizontal bar: without that bar
    // two rows show.
    Control OpenJoinShowingTwoRows(const std::wstring& name) const
    {
        Ide().Run([](tagThis*) { shr_ProfilePutString(L"database", L"Columns", L"1"); });
        const Control sheet =
            OpenDesign(name, L"select emp.name, dept.name from emp, dept where emp.dept_id = dept.id");
        Ide().Run([](tagThis*) { shr_ProfilePutString(L"database", L"Columns", L"8"); });
        return sheet;
    }

    // The script view of a new function, its edit clicked.
    // A new function's script view, named so that its body takes typing.
    Control NewScriptView() const
    {
        Ide().Begin([](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), L"function://?action=new"); });
        const Control view = Ide().Sheet(L"(Untitled)").ScriptView();
        view.OfClass(L"CKZWS_PrototypeView").Item(prototype_field::Name).Click();
        Type(L"f_statements\n");
        const Control edit = view.OfClass(L"wedit");
        WaitFor(L"the function's body to take typing", [&] { return edit.IsEnabled(); });
        edit.Click();
        return view;
    }

    // The painter of a statement pasted into the script, its design still without tables.
    Control PaintPasted(const Control& view, UINT paste, const wchar_t* title) const
    {
        view.Command(paste);
        const Control painter = Ide().Sheet(title);
        CancelFirstTables();
        Ide().Settle();
        return painter;
    }
};

// The command ids of every popup menu on the screen, a submenu's as -1.
std::vector<std::vector<UINT>> ShownMenuIds()
{
    std::vector<std::vector<UINT>> menus;
    for (const Control& window : TopLevelWindows()) {
        if (window.ClassName() != L"#32768" || !IsWindowVisible(window))
            continue;
        HMENU menu = reinterpret_cast<HMENU>(window.Send(MN_GETHMENU, 0, 0));
        std::vector<UINT> ids;
        for (int item = 0; menu && item < GetMenuItemCount(menu); ++item)
            ids.push_back(GetMenuItemID(menu, item));
        menus.push_back(std::move(ids));
    }
    return menus;
}

bool MenuShown(const std::vector<UINT>& ids)
{
    return std::ranges::count(ShownMenuIds(), ids) > 0;
}

TEST_F(DesignTest, ATableAddedBesideOneItsKeyRefersToIsJoinedAndTheDesignIsSavedAsKzSelect)
{
    const Control sheet = OpenDesign(L"q_keys", L"select dept.name from dept");
    AddTable(L"emp");
    const Control emp = TableWindow(sheet, L"emp");
    WaitFor(L"the key join", [&] { return sheet.AllOfClass(kJoinClass).size() == 1; });
    Ide().Run([&](tagThis*) {
        EXPECT_EQ(static_cast<tagPDVJoin*>(PDV_ListFirst(PainterOf(sheet)->statement->joins))->assumed, 0);
    });
    SaveScreenshot(L"sql painter tables and key join");
    ClickColumn(emp, 2);
    Ide().Settle();
    EXPECT_NE(sheet.Text().find(L" *"), std::wstring::npos) << sheet.Text();
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_keys.srq");
    EXPECT_EQ(saved.rfind(L"KZSELECT", 0), 0u) << saved;
    EXPECT_NE(saved.find(L"TABLE(NAME=\"dept\" )"), std::wstring::npos) << saved;
    EXPECT_NE(saved.find(L"TABLE(NAME=\"emp\" )"), std::wstring::npos) << saved;
    EXPECT_NE(saved.find(L"COLUMN(NAME=\"emp.name\")"), std::wstring::npos) << saved;
    EXPECT_NE(saved.find(L"JOIN (LEFT=\"emp.dept_id\"    OP =\"=\"RIGHT=\"dept.id\" )"), std::wstring::npos) << saved;
    EXPECT_EQ(sheet.Text().find(L" *"), std::wstring::npos) << sheet.Text();
    Close(sheet);
}

// Without a key between them, a table added beside another is joined on the first column of the other that shares
// a name and a type with one of its own, and the join is drawn in the assumed joins' colour. A long character
// column and a date never match by name, and one such join is all a table gets.
TEST_F(DesignTest, ATableWithoutAKeyIsJoinedOnceByAColumnOfTheSameNameAndType)
{
    for (const wchar_t* sql : {L"drop table if exists kz_ship", L"drop table if exists kz_stock",
                               L"create table kz_ship (made date, note varchar(60), code integer, label varchar(20))",
                               L"create table kz_stock (made date, note varchar(60), label varchar(20), code integer)"})
        ASSERT_EQ(Session().Exec(sql), 0) << Session().Message();
    constexpr COLORREF kAssumed = RGB(0, 128, 0);
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"Database", L"AssumedJoinColor", L"32768"); });
    const Control sheet = OpenDesign(L"q_assumed", L"select kz_ship.code from kz_ship");
    AddTable(L"kz_stock");
    WaitFor(L"the assumed join", [&] { return sheet.AllOfClass(kJoinClass).size() == 1; });
    Ide().Settle();
    SaveScreenshot(L"sql painter assumed join");
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    Ide().Run([&](tagThis*) {
        tagPDVStatement* statement = PainterOf(sheet)->statement;
        ASSERT_EQ(PDV_ListCount(statement->joins), 1);
        const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(statement->joins));
        EXPECT_EQ(join->assumed, 1);
        const auto named = [](const tagPDVColumn* column) {
            return std::wstring(column->table->name) + L"." + column->name;
        };
        EXPECT_EQ(named(join->leftColumn), L"kz_ship.code");
        EXPECT_EQ(named(join->rightColumn), L"kz_stock.code");
        // The line enters the added table at its left edge, in the assumed colour.
        RECT frame = ScreenRect(TableWindow(sheet, L"kz_stock"));
        MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&frame), 2);
        const WindowDC dc(workspace);
        int drawn = 0;
        for (int y = frame.top; y < frame.bottom; ++y)
            drawn += GetPixel(dc, frame.left - 2, y) == kAssumed ? 1 : 0;
        EXPECT_EQ(drawn, 1);
    });
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"Database", L"AssumedJoinColor", nullptr); });
    CloseWithoutSaving(sheet);
    for (const wchar_t* sql : {L"drop table kz_ship", L"drop table kz_stock"})
        EXPECT_EQ(Session().Exec(sql), 0) << Session().Message();
}

// Select Tables opens with its first table chosen. Show system tables lists SQLite's own tables (its sequence
// counters) only where the data source offers them, and is not shown while it would list nothing more.
TEST_F(DesignTest, SelectTablesChoosesItsFirstTableAndOffersOnlyTheSystemTablesTheSourceLists)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists tally (id integer primary key autoincrement, n integer)"), 0)
        << Session().Message();
    ASSERT_EQ(Session().Exec(L"insert into tally (n) values (1)"), 0) << Session().Message();
    const Control sheet = OpenDesign(L"q_first_table", L"select emp.name from emp");
    const auto open = [&] {
        Ide().Command(kSelectTables);
        return WaitForDialog(L"Select Tables");
    };
    const auto close = [&](const Control& dialog) {
        dialog.Push(L"Cancel");
        WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
    };
    Control dialog = open();
    const Control list = dialog.Item(PDV_TABLES_LIST);
    EXPECT_GT(list.Send(LB_GETSEL, 0), 0) << "the first table is chosen";
    EXPECT_EQ(list.Send(LB_GETSELCOUNT), 1);
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDOK))) << "Open waits for the user's choice where several may be chosen";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, PDV_TABLES_SYSTEM))) << "SQLite's own tables are not offered";
    ClickAt(list.ItemPoint(L"dept"));
    WaitFor(L"Open to be enabled", [&] { return IsWindowEnabled(dialog.Item(IDOK)) != FALSE; });
    SaveScreenshot(L"sql painter select tables with the first chosen");
    close(dialog);

    Ide().Run([&](tagThis*) { PainterOf(sheet)->dbCap105 = 1; });
    dialog = open();
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(dialog, PDV_TABLES_SYSTEM)));
    std::vector<std::wstring> items = dialog.Item(PDV_TABLES_LIST).Items();
    EXPECT_EQ(std::find(items.begin(), items.end(), L"sqlite_sequence"), items.end());
    dialog.Item(PDV_TABLES_SYSTEM).Click();
    WaitFor(L"the system tables", [&] {
        items = dialog.Item(PDV_TABLES_LIST).Items();
        return std::find(items.begin(), items.end(), L"sqlite_sequence") != items.end();
    });
    close(dialog);
    Ide().Run([&](tagThis*) { PainterOf(sheet)->dbCap105 = 0; });
    CloseWithoutSaving(sheet);
    EXPECT_EQ(Session().Exec(L"drop table tally"), 0) << Session().Message();
}

// Down past the Join dialog's last row accepts that row, as a click on it does.
TEST_F(DesignTest, DownInTheJoinDialogsLastRowAcceptsIt)
{
    const Control sheet = OpenDesign(L"q_join_down", L"select dept.name from dept");
    AddTable(L"emp");
    sheet.OfClass(kJoinClass).Click();
    const Control dialog = WaitForDialog(L"Join rows in");
    for (int row = 1; row <= 8; ++row)
        Press(VK_DOWN);
    WaitFor(L"the Join dialog to close", [&] { return !IsWindow(dialog); });
    std::wstring op;
    Ide().Run([&](tagThis*) {
        if (auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(PainterOf(sheet)->statement->joins)))
            op = join->opText;
    });
    EXPECT_EQ(op, L"<>");
    CloseWithoutSaving(sheet);
}

TEST_F(DesignTest, TheJoinDialogMakesTheJoinOuterAndClickingAColumnAgainDropsIt)
{
    const Control sheet = OpenDesign(L"q_outer", L"select dept.name from dept");
    AddTable(L"emp");
    const Control label = sheet.OfClass(kJoinClass);
    label.Click();
    const Control dialog = WaitForDialog(L"Join rows in");
    SaveScreenshot(L"sql painter join dialog");
    // The rows stand in a Ravelin control, the join's own chosen; a click on a row accepts it.
    const Control grid = dialog.Item(PDV_JOIN_ROWS);
    ASSERT_EQ(grid.ClassName(), L"kzrv170");
    EXPECT_EQ(grid.Text(), L"rvo(kzsql_join)");
    const std::vector<std::wstring> rows = RavelinRows(grid);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], L"emp.dept_id = dept.id");
    EXPECT_EQ(RavelinRows(grid, 2), (std::vector<std::wstring>{L"=", L"o=", L"=o", L"<", L">", L"<=", L">=", L"<>"}));
    EXPECT_TRUE(grid.Send(rvm::IsSelected, 0, 1));
    const int line =
        MulDiv(RavelinNumber(grid, L"ravelin.detail.height"), GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY), 1000);
    ClickAt(grid.ToScreen({30, line + line / 2}));
    WaitFor(L"the Join dialog to close", [&] { return !IsWindow(dialog); });
    // The dept.name selected by the text stays selected; clicking it takes it out, and again puts it back.
    const Control dept = TableWindow(sheet, L"dept");
    ClickColumn(dept, 2);
    ClickColumn(dept, 2);
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_outer.srq");
    EXPECT_NE(saved.find(L"OUTER1"), std::wstring::npos) << saved;
    EXPECT_NE(saved.find(L"COLUMN(NAME=\"dept.name\")"), std::wstring::npos) << saved;
    Ide().Command(kPreview);
    // The outer join keeps every employee: three rows.
    const Control preview = WaitForWindow(L"SQL Preview - 3 rows");
    SaveScreenshot(L"sql painter preview of a design");
    preview.Post(WM_CLOSE);
    Close(sheet);
}

TEST_F(DesignTest, ClosingATableTakesItsJoinAndColumnsWithIt)
{
    const Control sheet =
        OpenDesign(L"q_remove", L"select dept.name, emp.name from dept, emp where emp.dept_id = dept.id");
    WaitFor(L"both tables and their join",
            [&] { return TableWindows(sheet).size() == 2 && sheet.AllOfClass(kJoinClass).size() == 1; });
    const Control emp = TableWindow(sheet, L"emp");
    RECT frame{};
    GetWindowRect(emp, &frame);
    RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
    Ide().Settle();
    SaveScreenshot(L"sql painter table menu");
    Press(L'C');
    WaitFor(L"the table to close", [&] { return !IsWindow(emp); });
    EXPECT_TRUE(sheet.AllOfClass(kJoinClass).empty());
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_remove.srq");
    EXPECT_EQ(saved.find(L"emp"), std::wstring::npos) << saved;
    EXPECT_NE(saved.find(L"COLUMN(NAME=\"dept.name\")"), std::wstring::npos) << saved;
    Close(sheet);
}

TEST_F(DesignTest, ATableAddedTwiceTakesAliasesAndTheOtherGivesItsBackWhenOneCloses)
{
    const Control sheet = OpenDesign(L"q_twice", L"select emp.name from emp");
    AddTable(L"emp");
    WaitFor(L"two table windows", [&] { return TableWindows(sheet).size() == 2; });
    TableWindow(sheet, L"emp_a");
    const Control second = TableWindow(sheet, L"emp_b");
    RECT frame{};
    GetWindowRect(second, &frame);
    RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
    Ide().Settle();
    Press(L'C');
    WaitFor(L"the table to close", [&] { return !IsWindow(second); });
    EXPECT_EQ(TableWindow(sheet, L"emp").Text(), L"emp");
    CloseWithoutSaving(sheet);
}

// A table window is a Ravelin control: its header names the table, a row per column selected while the column is;
// the commands of its menu reach the workspace for the table the menu was opened on.
TEST_F(DesignTest, ATableWindowIsARavelinControlWhoseMenuCommandsReachTheWorkspace)
{
    const Control sheet = OpenDesign(L"q_control", L"select emp.name from emp");
    const Control emp = TableWindow(sheet, L"emp");
    const auto describe = [&](const wchar_t* property) {
        std::wstring value;
        Ide().Run([&](tagThis*) {
            wchar_t* text = rve_Describe(emp, property);
            value = text ? text : L"";
            rve_FreeString(text);
        });
        return value;
    };
    const auto selectedRows = [&] {
        std::wstring rows;
        Ide().Run([&](tagThis*) {
            for (int row = 1; row <= SendMessageW(emp, rvm::GetRowCount, 0, 0); ++row) {
                if (SendMessageW(emp, rvm::IsSelected, 0, row))
                    rows += std::to_wstring(row);
            }
        });
        return rows;
    };
    EXPECT_EQ(describe(L"tablename.text"), L"emp");
    EXPECT_EQ(describe(L"ravelin.units"), L"2");
    // Its size: the names and the data types across, with a bar and a half and the frame; the header, the rows and
    // half a row more down, with the frame and the horizontal bar. Without the data types it narrows.
    const auto width = [&](const wchar_t* column) { return std::stoi(describe(column)); };
    const int across = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSX);
    const int down = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
    RECT frame = ScreenRect(emp);
    EXPECT_EQ(Width(frame), ((width(L"#1.width") + width(L"#6.width")) * across + 999) / 1000
                                + 3 * GetSystemMetrics(SM_CXVSCROLL) / 2 + 2 * GetSystemMetrics(SM_CXSIZEFRAME));
    EXPECT_EQ(Height(frame),
              (3 * 135 + 223) * down / 1000 + 2 * GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CXHSCROLL));
    // The names and data types are drawn in the table font's size, as the widths were measured: the object's points
    // are the table font's character height (its cell less the internal leading).
    TEXTMETRICW metrics{};
    Ide().Run([&](tagThis*) {
        const WindowDC screen(nullptr);
        const SelectedObject chosen(screen, PainterOf(sheet)->tableFont);
        GetTextMetricsW(screen, &metrics);
    });
    for (const int column : {1, 6}) {
        const int points = -std::stoi(describe(Format(L"#%d.font.height", column).c_str()));
        EXPECT_EQ(MulDiv(points, down, 72), metrics.tmHeight - metrics.tmInternalLeading) << "column " << column;
    }
    const int outside = Width(frame) - Width(ClientRect(emp));
    sheet.OfClass(L"kzsqlwk40").Send(WM_COMMAND, PDV_CMD_SHOW_DATATYPES, 0);
    Ide().Settle();
    EXPECT_EQ(describe(L"#6.visible"), L"0");
    const RECT narrow = ScreenRect(emp);
    // No narrower than a sizable window can be.
    EXPECT_EQ(Width(narrow), std::max(outside + 4 * GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXHSCROLL)
                                          + width(L"#1.width") * across / 1000,
                                      GetSystemMetrics(SM_CXMINTRACK)));
    EXPECT_EQ(Height(narrow), Height(frame));
    sheet.OfClass(L"kzsqlwk40").Send(WM_COMMAND, PDV_CMD_SHOW_DATATYPES, 0);
    Ide().Settle();
    EXPECT_EQ(describe(L"#6.visible"), L"1");
    Ide().Run([&](tagThis*) {
        EXPECT_EQ(SendMessageW(emp, rvm::GetRowCount, 0, 0), 3);
        wchar_t name[32] = L"";
        rve_GetItemString(emp, 3, 1, name, 32);
        EXPECT_STREQ(name, L"dept_id");
        // Each row holds its column's entry and its table's entry as numbers, whole at a 64-bit address.
        auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(PainterOf(sheet)->statement->tables));
        int row = 0;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            ++row;
            double entry = 0;
            double owner = 0;
            EXPECT_EQ(rve_GetItemValue(emp, row, 2, &entry), 0);
            EXPECT_EQ(rve_GetItemValue(emp, row, 3, &owner), 0);
            EXPECT_EQ(static_cast<std::uintptr_t>(entry), reinterpret_cast<std::uintptr_t>(column)) << row;
            EXPECT_EQ(static_cast<std::uintptr_t>(owner), reinterpret_cast<std::uintptr_t>(table)) << row;
        }
        EXPECT_EQ(row, 3);
    });
    EXPECT_EQ(selectedRows(), L"2");
    ClickColumn(emp, 3);
    Ide().Settle();
    EXPECT_EQ(selectedRows(), L"23");
    SaveScreenshot(L"sql painter ravelin table window");
    // The header band moves the window as a caption does.
    const RECT was = ScreenRect(emp);
    Drag({was.left + 30, was.top + 10}, {was.left + 130, was.top + 60});
    Ide().Settle();
    const RECT moved = ScreenRect(emp);
    EXPECT_EQ(moved.left - was.left, 100);
    EXPECT_EQ(moved.top - was.top, 50);
    // The menu of the header band chooses the table; Select All comes back to the workspace as a command.
    GetWindowRect(emp, &frame);
    RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
    WaitFor(L"the header band's menu", [] { return ShownMenus() == 1; });
    Press(VK_ESCAPE);
    Ide().Settle();
    sheet.OfClass(L"kzsqlwk40").Send(WM_COMMAND, PDV_TEXT_SELECT_ALL_COLUMNS, 0);
    Ide().Settle();
    EXPECT_EQ(selectedRows(), L"123");
    CloseWithoutSaving(sheet);
}

// The join lines follow a table window's rows as they scroll, through one deferred repaint of the workspace.
TEST_F(DesignTest, AJoinLineFollowsTheRowsOfItsTableAsTheyScroll)
{
    const Control sheet = OpenJoinShowingTwoRows(L"q_scroll_rows");
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    const Control emp = TableWindow(sheet, L"emp");
    // Where the line leaves emp for its third row once the rows have scrolled by one: the row's middle, just right
    // of the window.
    const auto lineLeavesThirdRow = [&] {
        bool red = false;
        Ide().Run([&](tagThis*) {
            RECT frame = ScreenRect(emp);
            MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&frame), 2);
            POINT row{0, GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY) * (135 + 223) / 1000};
            MapWindowPoints(emp, workspace, &row, 1);
            red = GetPixel(WindowDC(workspace), frame.right + 2, row.y) == RGB(255, 0, 0);
        });
        return red;
    };
    ASSERT_FALSE(lineLeavesThirdRow()) << "emp.dept_id is out of sight";
    emp.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    Ide().Settle();
    SaveScreenshot(L"sql painter join of scrolled rows");
    EXPECT_TRUE(lineLeavesThirdRow());
    Ide().Run([&](tagThis*) { EXPECT_EQ(PainterOf(sheet)->workspaceState, 0); });
    CloseWithoutSaving(sheet);
}

// A join to a row scrolled out of sight meets its window above the top edge; an outer join's mark stands on the
// side of the label that faces the table keeping all its rows, above or below it on an upright piece.
TEST_F(DesignTest, AJoinMeetsARowOutOfSightAboveItsWindowAndItsOuterMarkFacesTheKeptTable)
{
    const Control sheet = OpenJoinShowingTwoRows(L"q_join_marks");
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    const Control emp = TableWindow(sheet, L"emp");
    const Control dept = TableWindow(sheet, L"dept");
    // emp.dept_id, the third row, is out of sight: the line ends in a short upright piece onto emp's top edge.
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(painter->statement->joins));
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->windowId, 1u) << "the painter's first join";
        EXPECT_EQ(GetDlgCtrlID(join->labelWindow), 1);
        const int k = static_cast<int>(join->windowId);
        RECT frame = ScreenRect(emp);
        MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&frame), 2);
        const int x = frame.left + (painter->charUnit / 2) * (k + 1);
        const WindowDC dc(workspace);
        for (int y = frame.top - (2 * k + 2); y < frame.top; ++y)
            EXPECT_EQ(GetPixel(dc, x, y), RGB(255, 0, 0)) << y - frame.top;
        EXPECT_NE(GetPixel(dc, frame.right + 2, frame.top + MulDiv(223, GetDeviceCaps(dc, LOGPIXELSY), 1000)),
                  RGB(255, 0, 0));
    });
    SaveScreenshot(L"sql painter join to a row out of sight");
    // In sight again, the line runs from emp's right edge to dept's left edge; moved apart, one piece is longest.
    emp.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    struct Case {
        int right;
        int down;
        int outerKind;
        int side;
    };
    const Case cases[] = {
        {0, 220, outer_kind::KeepLeft, 4},
        {0, 220, outer_kind::KeepRight, 6},
        {300, 0, outer_kind::KeepLeft, 3},
        {300, 0, outer_kind::KeepRight, 5},
    };
    const RECT home = ScreenRect(dept);
    for (const Case& c : cases) {
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            RECT place = home;
            MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&place), 2);
            SetWindowPos(dept, nullptr, place.left + c.right, place.top + c.down, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            static_cast<tagPDVJoin*>(PDV_ListFirst(painter->statement->joins))->outerKind = c.outerKind;
            workspace.Send(PDV_MSG_REPAINT_JOINS);
            UpdateWindow(workspace);
        });
        Ide().Settle();
        Ide().Run([&](tagThis*) {
            const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(PainterOf(sheet)->statement->joins));
            EXPECT_EQ(join->markerSide, c.side) << c.right << "," << c.down << " kind " << c.outerKind;
            RECT label = ScreenRect(join->labelWindow);
            MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&label), 2);
            // The label: the operator with a quarter of its height either side, its middle at the anchor.
            const WindowDC labelDc(join->labelWindow);
            HGDIOBJ font = SelectObject(labelDc, PainterOf(sheet)->tableFont ? PainterOf(sheet)->tableFont
                                                                             : GetStockObject(DEFAULT_GUI_FONT));
            SIZE text{};
            GetTextExtentPoint32W(labelDc, join->opText, static_cast<int>(std::wcslen(join->opText)), &text);
            SelectObject(labelDc, font);
            EXPECT_EQ(label.right - label.left, text.cx + text.cy / 2);
            EXPECT_EQ(label.bottom - label.top, text.cy + 1);
            EXPECT_EQ(label.left, join->labelX - text.cx / 2 - text.cy / 4);
            EXPECT_EQ(label.top, join->labelY - text.cy / 2);
            EXPECT_EQ(join->labelWidth, text.cx + text.cy / 2);
            const int e = label.bottom - label.top;
            const RECT& mark = join->markerRect;
            // Half the label's height across, in quarters above or below it (each quarter and half a whole pixel).
            const bool beside = c.side == 3 || c.side == 5;
            EXPECT_EQ(mark.right - mark.left, beside ? e / 2 : 3 * (e / 4) - e / 4);
            EXPECT_EQ(mark.bottom - mark.top, beside ? 3 * (e / 4) - e / 4 : e / 2);
            switch (c.side) {
            case 3: EXPECT_EQ(mark.right, label.left); break;
            case 4: EXPECT_EQ(mark.bottom, label.top); break;
            case 5: EXPECT_EQ(mark.left, label.right); break;
            default: EXPECT_EQ(mark.top, label.bottom); break;
            }
        });
    }
    SaveScreenshot(L"sql painter outer join mark");

    // Level rows: the line runs straight, and its label stands at its middle.
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        const int perInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
        POINT empRow{ClientRect(emp).right, perInch * (135 + 223) / 1000};
        MapWindowPoints(emp, workspace, &empRow, 1);
        RECT place = home;
        MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(dept, nullptr, place.left + 300, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        POINT deptRow{0, perInch * 223 / 1000};
        MapWindowPoints(dept, workspace, &deptRow, 1);
        SetWindowPos(dept, nullptr, place.left + 300, place.top + empRow.y - deptRow.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        deptRow = {0, perInch * 223 / 1000};
        MapWindowPoints(dept, workspace, &deptRow, 1);
        ASSERT_EQ(deptRow.y, empRow.y);
        workspace.Send(PDV_MSG_REPAINT_JOINS);
        UpdateWindow(workspace);
        const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(painter->statement->joins));
        // The line leaves emp one pixel beyond its client's right edge.
        EXPECT_EQ(join->labelX, (empRow.x + 1 + deptRow.x) / 2);
        EXPECT_EQ(join->labelY, empRow.y);
    });
    SaveScreenshot(L"sql painter straight join");
    CloseWithoutSaving(sheet);
}

// In join mode a join deleted in the Join dialog takes the marks of its columns with it.
TEST_F(DesignTest, DeletingAJoinInJoinModeUnmarksItsColumns)
{
    const Control sheet =
        OpenDesign(L"q_delete_join", L"select emp.name, dept.name from emp, dept where emp.dept_id = dept.id");
    const Control emp = TableWindow(sheet, L"emp");
    const auto joinedRowSelected = [&] {
        bool selected = false;
        Ide().Run([&](tagThis*) { selected = SendMessageW(emp, rvm::IsSelected, 0, 3) != 0; });
        return selected;
    };
    Ide().Command(kJoins);
    Ide().Settle();
    ASSERT_TRUE(joinedRowSelected());
    // Select All in join mode takes every column into the selection; the rows go on marking the joined column.
    const auto rowSelected = [&](int row) {
        bool selected = false;
        Ide().Run([&](tagThis*) { selected = SendMessageW(emp, rvm::IsSelected, 0, row) != 0; });
        return selected;
    };
    RECT frame{};
    GetWindowRect(emp, &frame);
    RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
    Ide().Settle();
    Press(L'A');
    Ide().Settle();
    int selected = 0;
    Ide().Run([&](tagThis*) { selected = PDV_ListCount(PainterOf(sheet)->statement->selection); });
    EXPECT_EQ(selected, 4) << "emp's three columns and dept.name";
    EXPECT_FALSE(rowSelected(1));
    EXPECT_TRUE(joinedRowSelected());
    sheet.OfClass(kJoinClass).Click();
    const Control dialog = WaitForDialog(L"Join rows in");
    dialog.Push(L"&Delete");
    WaitFor(L"the Join dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Settle();
    EXPECT_TRUE(sheet.AllOfClass(kJoinClass).empty());
    EXPECT_FALSE(joinedRowSelected());
    Ide().Command(kJoins);
    Ide().Settle();
    // Back in select mode the rows show the selection.
    EXPECT_TRUE(rowSelected(1));
    EXPECT_TRUE(joinedRowSelected());
    CloseWithoutSaving(sheet);
}

constexpr UINT kReturn = PDV_CMD_RETURN;
constexpr UINT kPasteInsert = cmd::PasteInsert;
constexpr UINT kPasteUpdate = cmd::PasteUpdate;
constexpr UINT kPasteDelete = cmd::PasteDelete;

// A script asks the painter for a statement; Return pastes it at the caret, ended for the script, and the script's
// painter comes back.
TEST_F(DesignTest, ReturnPastesTheStatementIntoTheScriptThatAskedForIt)
{
    Ide().Begin([](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), L"function://?action=new"); });
    const Control function = Ide().Sheet(L"(Untitled)");
    const Control view = function.ScriptView();
    view.OfClass(L"wedit").Click();
    view.Command(kPasteInsert);
    const Control painter = Ide().Sheet(L"Insert");
    EXPECT_FALSE(IsWindowVisible(function)) << "the script's painter waits out of the way";
    CancelFirstTables();
    Ide().Command(kConvert);
    painter.OfClass(L"wedit").Click();
    Press('A', {VK_CONTROL});
    Type(L"insert into emp (id, name, dept_id) values (9, 'Zed', 1)");
    SaveScreenshot(L"sql painter called from a script");
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    WaitFor(L"the statement in the script", [&] {
        return view.OfClass(L"wedit").Text().find(L"insert into emp (id, name, dept_id) values (9, 'Zed', 1);")
               != std::wstring::npos;
    });
    EXPECT_TRUE(IsWindowVisible(function));
    SaveScreenshot(L"sql painter statement returned to the script");
}

// A FETCH pasted into a script is painted in steps: the script's cursor, then its variables, after which the
// painter returns with the statement by itself.
TEST_F(DesignTest, AFetchPaintedForAScriptReturnsOnceItsVariablesAreGiven)
{
    const GlobalDeclarations globals(Ide(), L"declare c_pair cursor for select emp.id, emp.name from emp;\r\n");
    const Control view = NewScriptView();
    Type(L"long ll_id\nstring ls_name\ndeclare c_pair cursor for select emp.id, emp.name from emp;\n");
    view.Command(cmd::PasteCursorFetch);
    const Control painter = Ide().Sheet(L"Fetch");
    SaveScreenshot(L"sql painter fetch for a script");
    const Control cursors = WaitForDialog(L"Select Declared Cursor");
    cursors.Push(L"OK");
    const Control into = WaitForDialog(L"Into Variables");
    into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":ll_id");
    into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":ls_name");
    into.Push(L"OK");
    WaitFor(L"the painter to return", [&] { return !IsWindow(painter); });
    const std::wstring text = ScriptTextOnceItHolds(view, L"FETCH c_pair");
    EXPECT_NE(text.find(L":ll_id"), std::wstring::npos) << std::string(text.begin(), text.end());
}

// A DELETE of a cursor's row pasted into a script needs nothing but its cursor: chosen, the painter returns with the
// statement, which deletes the row the cursor stands on in the cursor's table.
TEST_F(DesignTest, ACursorDeletePaintedForAScriptReturnsOnceItsCursorIsChosen)
{
    const GlobalDeclarations globals(Ide(), L"declare c_gone cursor for select emp.id from emp;\r\n");
    const Control view = NewScriptView();
    view.Command(cmd::PasteCursorDelete);
    const Control painter = Ide().Sheet(L"Delete From Cursor");
    const Control cursors = WaitForDialog(L"Select Declared Cursor");
    EXPECT_EQ(cursors.Item(PDV_PICK_LIST).Items(), std::vector<std::wstring>{L"c_gone"});
    cursors.Push(L"OK");
    WaitFor(L"the painter to return", [&] { return !IsWindow(painter); });
    const std::wstring text = ScriptTextOnceItHolds(view, L"CURRENT OF c_gone");
    const std::string shown(text.begin(), text.end());
    EXPECT_NE(text.find(L"DELETE FROM emp"), std::wstring::npos) << shown;
}

// A FETCH goes back only with a variable for each column it reads: one of a declared cursor short of a variable is
// refused and Into Variables comes back for it; one of a declared procedure reads only the columns given one.
TEST_F(DesignTest, AFetchGoesBackOnlyWithAVariableForEachColumnItReads)
{
    const GlobalDeclarations globals(Ide(), L"declare c_two cursor for select emp.id, emp.name from emp;\r\n"
                                            L"declare p_two procedure for staff_of(:ll_id);\r\n");
    const Control view = NewScriptView();
    const Control edit = view.OfClass(L"wedit");
    Type(L"long ll_id\nstring ls_name\ndeclare c_two cursor for select emp.id, emp.name from emp;\n"
         L"declare p_two procedure for staff_of(:ll_id);\n");
    view.Command(cmd::PasteCursorFetch);
    const Control cursorPainter = Ide().Sheet(L"Fetch");
    WaitForDialog(L"Select Declared Cursor").Push(L"OK");
    WaitForDialog(L"Into Variables").Push(L"Cancel");
    WaitForDialog(L"Select Declared Cursor").Push(L"Cancel");
    Ide().Settle();
    Ide().Command(kReturn);
    AnswerDialog(L"Each selected column requires an into variable.");
    const Control into = WaitForDialog(L"Into Variables");
    EXPECT_TRUE(IsWindow(cursorPainter));
    into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":ll_id");
    into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":ls_name");
    into.Push(L"OK");
    WaitFor(L"the cursor's painter to return", [&] { return !IsWindow(cursorPainter); });
    std::wstring text = ScriptTextOnceItHolds(view, L"FETCH c_two");
    EXPECT_NE(text.find(L":ls_name"), std::wstring::npos) << std::string(text.begin(), text.end());

    // A declared procedure that the database does not have gives no source to fetch from.
    edit.Click();
    Press(VK_END, {VK_CONTROL});
    Type(L"\n");
    view.Command(cmd::PasteProcedureFetch);
    const Control missing = WaitForDialog(L"Select Declared Procedure");
    EXPECT_EQ(missing.Item(PDV_PICK_SOURCE).Text(), L"");
    missing.Push(L"OK");
    AnswerDialog(L"Window/menu must be saved before procedure command\n  can be painted for selected procedure.");
    EXPECT_TRUE(IsWindow(missing)) << "the dialog stays";
    missing.Push(L"Cancel");
    const Control unpainted = Ide().Sheet(L"Fetch");
    Ide().Settle();
    CloseSheet(unpainted);
    WaitFor(L"the painter to close", [&] { return !IsWindow(unpainted); });

    // On a database that has it, its source is shown and the FETCH is painted.
    const std::unique_ptr<DbSession> server = ConnectIdeTo(Backend::PostgreSQL);
    ASSERT_TRUE(server);
    for (const wchar_t* sql : {L"drop function if exists public.staff_of(integer)",
                               L"create function public.staff_of(dept integer) returns setof integer language sql as "
                               L"'select id from emp where dept_id = dept'"})
        ASSERT_EQ(server->Exec(sql), 0) << std::string(server->Message().begin(), server->Message().end());
    edit.Click();
    Press(VK_END, {VK_CONTROL});
    Type(L"\n");
    view.Command(cmd::PasteProcedureFetch);
    const Control procedurePainter = Ide().Sheet(L"Fetch");
    const Control declared = WaitForDialog(L"Select Declared Procedure");
    EXPECT_NE(declared.Item(PDV_PICK_SOURCE).Text().find(L"dept_id = dept"), std::wstring::npos);
    declared.Push(L"OK");
    const Control variables = WaitForDialog(L"Into Variables");
    variables.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":ll_id");
    variables.Push(L"OK");
    WaitFor(L"the procedure's painter to return", [&] { return !IsWindow(procedurePainter); });
    text = ScriptTextOnceItHolds(view, L"FETCH p_two");
    const std::wstring fetch = text.substr(text.find(L"FETCH p_two"));
    const std::wstring statement = fetch.substr(0, fetch.find(L';'));
    EXPECT_NE(statement.find(L":ll_id"), std::wstring::npos) << std::string(fetch.begin(), fetch.end());
    EXPECT_EQ(statement.find(L','), std::wstring::npos) << std::string(fetch.begin(), fetch.end());
    EXPECT_EQ(text.find(L"not specified"), std::wstring::npos) << std::string(text.begin(), text.end());
    db::tagDBRequest* request = Session().Request();
    Ide().Run([request](tagThis*) { KZ_GetKzThis()->transaction = request; });
}

// With cross products forbidden, a design whose tables are not joined is neither saved nor previewed.
TEST_F(DesignTest, TheQueryGovernorStopsASaveOfACrossProduct)
{
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"Ravelin", L"NoCrossProducts", L"1"); });
    const std::wstring sql = L"select emp.name, dept.name from emp, dept";
    const Control sheet = OpenDesign(L"q_cross", sql);
    WaitFor(L"both tables", [&] { return TableWindows(sheet).size() == 2; });
    Ide().Command(kSave);
    const std::wstring said = AnswerDialog(L"Query Governor");
    EXPECT_NE(said.find(L"Cross Product join is not allowed (emp)."), std::wstring::npos) << said;
    EXPECT_EQ(Workspace().Read(L"q_cross.srq"), sql);
    Ide().Command(kPreview);
    AnswerDialog(L"Cross Product join is not allowed (emp).");
    // A painter hidden while it works is shown again, with its parts, when the preview is refused.
    HWND hidden[4] = {};
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        hidden[0] = context->painterWindow;
        hidden[1] = context->pageWindow;
        hidden[2] = context->columnListWindow;
        hidden[3] = context->scrollBar;
        for (HWND window : hidden)
            if (window)
                ShowWindow(window, SW_HIDE);
    });
    Ide().Command(kPreview);
    AnswerDialog(L"Cross Product join is not allowed (emp).");
    Ide().Settle();
    for (HWND window : hidden)
        EXPECT_TRUE(!window || IsWindowVisible(window));
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"Ravelin", L"NoCrossProducts", L"0"); });
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_cross.srq").rfind(L"KZSELECT", 0), 0u);
    Close(sheet);
}

// Every rule the design breaks is named, one a line, in the order table count, cross product, outer joins,
// DISTINCT; the table count counts only while the limit is in force.
TEST_F(DesignTest, TheQueryGovernorNamesEveryRuleTheDesignBreaksInItsOrder)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists loc (loc_no integer)"), 0) << Session().Message();
    const Control sheet =
        OpenDesign(L"q_rules", L"select distinct emp.name, dept.name from emp, dept where emp.dept_id = dept.id");
    sheet.OfClass(kJoinClass).Click();
    const Control join = WaitForDialog(L"Join rows in");
    const Control rows = join.Item(PDV_JOIN_ROWS);
    const int line =
        MulDiv(RavelinNumber(rows, L"ravelin.detail.height"), GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY), 1000);
    ClickAt(rows.ToScreen({30, line + line / 2}));
    WaitFor(L"the Join dialog to close", [&] { return !IsWindow(join); });
    AddTable(L"loc");
    const auto rule = [](const wchar_t* name, const wchar_t* value) {
        Ide().Run([&](tagThis*) { shr_ProfilePutString(L"Ravelin", name, value); });
    };
    for (const wchar_t* name : {L"LimitTables", L"NoCrossProducts", L"NoOuterJoins", L"NoDistinct"})
        rule(name, L"1");
    rule(L"MaxTables", L"2");
    Ide().Command(kSave);
    WaitForDialog(L"Query Governor");
    SaveScreenshot(L"sql painter query governor");
    const std::wstring all = AnswerDialog(L"Query Governor");
    EXPECT_NE(all.find(L"Maximum # of tables in join (2) has been exceeded (3).\n"
                       L"Cross Product join is not allowed (loc).\n"
                       L"Outer joins are not allowed (emp dept).\n"
                       L"Select Distinct option is not allowed."),
              std::wstring::npos)
        << std::string(all.begin(), all.end());
    rule(L"LimitTables", L"0");
    Ide().Command(kPreview);
    const std::wstring without = AnswerDialog(L"Query Governor");
    EXPECT_EQ(without.find(L"Maximum"), std::wstring::npos) << std::string(without.begin(), without.end());
    EXPECT_NE(without.find(L"Cross Product join is not allowed (loc)."), std::wstring::npos);
    for (const wchar_t* name : {L"NoCrossProducts", L"NoOuterJoins", L"NoDistinct", L"MaxTables"})
        rule(name, L"0");
    CloseWithoutSaving(sheet);
    EXPECT_EQ(Session().Exec(L"drop table loc"), 0) << Session().Message();
}

constexpr int kCriteria = PDV_CRITERIA_GRID;
constexpr int kLeft = 1;
constexpr int kOperator = 2;
constexpr int kValue = 3;

// A value typed for a character column is stored as a literal; the preview shows the rows the criterion keeps.
TEST_F(DesignTest, AWhereRowIsStoredWithItsValueQuoted)
{
    const Control sheet = OpenDesign(L"q_where", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    EXPECT_TRUE(FillsItsPage(where));
    // The left expression drops down every column of the tables.
    wchar_t* choices = rve_Describe(where, L"#1.values");
    EXPECT_STREQ(choices, L"emp.id/emp.name/emp.dept_id");
    rve_FreeString(choices);
    // The expressions share, in thousandths of an inch, what the operator, the connective and the frame leave.
    const int leaves = MulDiv(Width(ClientRect(where)), 1000, 96) - RavelinNumber(where, L"#2.width")
                       - RavelinNumber(where, L"#4.width")
                       - MulDiv(13 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL), 1000, 96);
    EXPECT_EQ(RavelinNumber(where, L"#1.width"), leaves / 2);
    EXPECT_EQ(RavelinNumber(where, L"#3.width"), leaves / 2);
    ForgetChanges(sheet);
    TypeInRavelinCell(where, 1, kLeft, L"emp.name");
    EXPECT_EQ(RavelinCell(where, 1, kOperator), L"=") << "a new row's operator";
    TypeInRavelinCell(where, 1, kValue, L"O'Hara");
    // A value typed into the last row gives it a connective and a fresh row below; the criterion has none.
    EXPECT_EQ(RavelinRows(where, 4), (std::vector<std::wstring>{L"And", L""}));
    // A criterion changes the design, not the selection: a caller keeps what it built on the statement's columns.
    EXPECT_EQ(ReturnedChanges(sheet), returned_change::Design);
    SaveScreenshot(L"sql painter where page");
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_where.srq");
    EXPECT_NE(saved.find(L"'O''Hara'"), std::wstring::npos) << saved;
    TypeInRavelinCell(where, 1, kValue, L"Ann");
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_NE(Workspace().Read(L"q_where.srq").find(L"'Ann'"), std::wstring::npos);
    Ide().Command(kPreview);
    const Control preview = WaitForWindow(L"SQL Preview - 1 row");
    preview.Post(WM_CLOSE);
    // Another column, a parenthesised list and a subquery are written as typed; so is every value with Autoquote off.
    const struct {
        const wchar_t* typed;
        bool autoQuote;
        const wchar_t* stored;
    } values[] = {
        {L"emp.name", true, L"emp.name"},
        {L"('Ann','Bo')", true, L"('Ann','Bo')"},
        {L"select name from dept", true, L"select name from dept"},
        {L"Ann", false, L"Ann"},
        {L"Bo", true, L"'Bo'"},
        // An expression is no value to quote.
        {L"upper(emp.name)", true, L"upper(emp.name)"},
        {L"emp.name||'s'", true, L"emp.name||'s'"},
        {L"a+b", true, L"a+b"},
    };
    for (const auto& value : values) {
        Ide().Run([&](tagThis*) { PainterOf(sheet)->autoQuote = value.autoQuote ? 1 : 0; });
        TypeInRavelinCell(where, 1, kValue, value.typed);
        Ide().Command(kSave);
        Ide().Settle();
        std::wstring stored;
        int criteria = 0;
        bool connective = true;
        Ide().Run([&](tagThis*) {
            ItemList* list = PainterOf(sheet)->statement->where;
            criteria = PDV_ListCount(list);
            if (auto* c = static_cast<tagPDVCriterion*>(PDV_ListFirst(list))) {
                stored = c->right ? c->right : L"";
                connective = c->logicText != nullptr;
            }
        });
        EXPECT_EQ(stored, value.stored) << std::wstring(value.typed);
        EXPECT_EQ(criteria, 1);
        EXPECT_FALSE(connective);
    }
    // A table added while the rows are being edited joins the left expression's choices.
    ClickAt(RavelinCellPoint(where, 1, kValue));
    AddTable(L"dept");
    WaitFor(L"the new table's columns among the choices", [&] {
        wchar_t* now = rve_Describe(where, L"#1.values");
        const bool joined = now && std::wstring(now).find(L"dept.id") != std::wstring::npos;
        rve_FreeString(now);
        return joined;
    });
    CloseWithoutSaving(sheet);
}

// A long text is a character column too: Autoquote quotes a plain word for it and leaves an expression as typed.
// Emptying the value of the last row, as of a criterion that the page was filled with, still gives that row its
// connective and a fresh row below; the criterion stored carries none.
TEST_F(DesignTest, ALongTextsWordIsQuotedAndAnEmptiedLastValueEndsWithAFreshRow)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists memo (id integer, body text)"), 0) << Session().Message();
    const Control sheet = OpenDesign(L"q_memo", L"select memo.body from memo where memo.id > 1");
    Ide().Run([&](tagThis*) {
        const auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(PainterOf(sheet)->statement->tables));
        ASSERT_NE(table, nullptr);
        int type = 0;
        for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (std::wstring(column->name).ends_with(L"body"))
                type = column->dataType;
        }
        EXPECT_EQ(type, db::rt::Text);
    });
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    WaitFor(L"the stored criterion", [&] { return RavelinRows(where, kValue) == std::vector<std::wstring>{L"1"}; });
    TypeInRavelinCell(where, 1, kValue, L"");
    EXPECT_EQ(RavelinRows(where, 4), (std::vector<std::wstring>{L"And", L""}));
    const auto stored = [&] {
        std::wstring right = L"(none)";
        bool connective = true;
        Ide().Run([&](tagThis*) {
            if (auto* c = static_cast<tagPDVCriterion*>(PDV_ListFirst(PainterOf(sheet)->statement->where))) {
                right = c->right ? c->right : L"";
                connective = c->logicText != nullptr;
            }
        });
        EXPECT_FALSE(connective);
        return right;
    };
    EXPECT_EQ(stored(), L"");
    TypeInRavelinCell(where, 1, kLeft, L"memo.body");
    const struct {
        const wchar_t* typed;
        const wchar_t* stored;
    } values[] = {{L"Ann", L"'Ann'"}, {L"a+b", L"a+b"}, {L"x - 1", L"x - 1"}};
    for (const auto& value : values) {
        TypeInRavelinCell(where, 1, kValue, value.typed);
        EXPECT_EQ(stored(), value.stored) << std::wstring(value.typed);
    }
    CloseWithoutSaving(sheet);
    EXPECT_EQ(Session().Exec(L"drop table memo"), 0) << Session().Message();
}

constexpr int kSortColumns = PDV_SORT_SOURCE;
constexpr int kSortList = PDV_SORT_CLAUSE;

// The Sort page offers every column of the table, selected or not. A column dragged into the order list is sorted on,
// one dragged onto a sort row goes before it, a sort row dragged within the list moves, and one dragged out of it is
// sorted on no more. A click on a row's order turns it; a column deselected in its table window stays sorted on.
TEST_F(DesignTest, TheSortPageSortsOnAnyColumnOfItsTables)
{
    const Control sheet = OpenDesign(L"q_sort", L"select emp.name, emp.id from emp");
    const Control columns = ShowPage(sheet, L"Sort").Item(kSortColumns);
    WaitFor(L"every column of the table", [&] {
        return RavelinRows(columns) == std::vector<std::wstring>{L"emp.id", L"emp.name", L"emp.dept_id"};
    });
    const Control sort = sheet.Item(kSortList);
    ForgetChanges(sheet);
    // Dropped anywhere on the empty list, a column becomes its first row.
    Drag(RavelinRowPoint(columns, L"emp.id"), sort.Center());
    WaitFor(L"the sort column", [&] { return RavelinRows(sort) == std::vector<std::wstring>{L"emp.id"}; });
    EXPECT_EQ(ReturnedChanges(sheet), returned_change::Structure) << "a clause changes the structure alone";
    // A double click moves nothing across.
    DoubleClickAt(RavelinRowPoint(columns, L"emp.name"));
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort), std::vector<std::wstring>{L"emp.id"});
    const auto upperHalf = [](POINT point) { return POINT{point.x, point.y - 3}; };
    Drag(RavelinRowPoint(columns, L"emp.name"), upperHalf(RavelinRowPoint(sort, L"emp.id")));
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort), (std::vector<std::wstring>{L"emp.name", L"emp.id"}));
    Drag(RavelinRowPoint(sort, L"emp.id"), upperHalf(RavelinRowPoint(sort, L"emp.name")));
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort), (std::vector<std::wstring>{L"emp.id", L"emp.name"}));
    // A column that is not selected, dropped below the last row.
    const POINT below = RavelinRowPoint(sort, L"emp.name");
    Drag(RavelinRowPoint(columns, L"emp.dept_id"), POINT{below.x, below.y + 30});
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort), (std::vector<std::wstring>{L"emp.id", L"emp.name", L"emp.dept_id"}));
    // While a column is dragged a line marks the row boundary it would go to; let go over the source, it goes nowhere.
    const auto button = [](DWORD flags) {
        INPUT input{.type = INPUT_MOUSE};
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
        Ide().Settle();
    };
    MoveMouseTo(RavelinRowPoint(columns, L"emp.name"));
    button(MOUSEEVENTF_LEFTDOWN);
    MoveMouseTo(upperHalf(RavelinRowPoint(sort, L"emp.name")));
    Ide().Settle();
    // The lists count in thousandths of an inch, a row 166 high: the marker stands on the boundary above the second
    // row, its end marks 52 above it, and spans the list.
    EXPECT_EQ(RavelinNumber(sort, L"ravelin.units"), 2);
    EXPECT_EQ(RavelinNumber(sort, L"ravelin.detail.height"), 166);
    EXPECT_EQ(RavelinNumber(sort, L"r1.visible"), 1);
    EXPECT_EQ(RavelinNumber(sort, L"r1.y"), 166);
    EXPECT_EQ(RavelinNumber(sort, L"r2.y"), 166 - 52);
    EXPECT_EQ(RavelinNumber(sort, L"r3.y"), 166 - 52);
    EXPECT_EQ(RavelinNumber(sort, L"r1.width"), MulDiv(Width(ClientRect(sort)), 1000, 96));
    EXPECT_EQ(RavelinNumber(columns, L"r1.visible"), 0) << "only the list under the pointer is marked";
    SaveScreenshot(L"sql painter sort drag");
    MoveMouseTo(columns.Center());
    button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(RavelinNumber(sort, L"r1.visible"), 0);
    EXPECT_EQ(RavelinRows(sort), (std::vector<std::wstring>{L"emp.id", L"emp.name", L"emp.dept_id"}));
    SaveScreenshot(L"sql painter sort page");
    EXPECT_EQ(SendMessageW(GetParent(sort), PDV_MSG_PAGE_QUERY, 0, 0), 1) << "the Sort page answers 1136";
    // The page takes the keys that move among its controls: Tab goes from the source to the order list.
    ClickAt(RavelinRowPoint(columns, L"emp.id"));
    Ide().Settle();
    Press(VK_TAB);
    HWND focus = nullptr;
    Ide().Run([&](tagThis*) { focus = GetFocus(); });
    EXPECT_TRUE(focus == sort || IsChild(sort, focus)) << "the focus is elsewhere";
    Drag(RavelinRowPoint(sort, L"emp.name"), columns.Center());
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort), (std::vector<std::wstring>{L"emp.id", L"emp.dept_id"}));
    EXPECT_EQ(RavelinRows(columns).size(), 3u) << "the source keeps every column";
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_sort.srq");
    EXPECT_NE(saved.find(L"ORDER(NAME=\"emp.id\" ASC=yes )  ORDER(NAME=\"emp.dept_id\" ASC=yes )"), std::wstring::npos)
        << saved;
    ClickAt(RavelinCellPoint(sort, 1, 2));
    Ide().Settle();
    EXPECT_EQ(RavelinRows(sort, 2), (std::vector<std::wstring>{L"DESC", L"ASC"}));
    ClickColumn(TableWindow(sheet, L"emp"), 1);
    const Control page = ShowPage(sheet, L"Syntax");
    WaitFor(L"the descending sort in the SQL", [&] {
        const std::wstring text = sheet.AllText();
        return text.find(L"SELECT emp.name  \r\n") != std::wstring::npos
               && text.find(L"ORDER BY emp.id DESC,   \r\n         emp.dept_id ASC") != std::wstring::npos;
    });
    SaveScreenshot(L"sql painter syntax page");
    // The page's right-button menu selects the whole statement, to be copied.
    const Control syntax = page.OfClass(WC_EDITW);
    RightClickAt(syntax.Center());
    WaitFor(L"the syntax page's menu", [] { return ShownMenus() > 0; });
    SaveScreenshot(L"sql painter syntax page menu");
    Press('A');
    EXPECT_BECOMES(HIWORD(syntax.Send(EM_GETSEL)), syntax.Send(WM_GETTEXTLENGTH));
    Ide().Command(kSave);
    Ide().Settle();
    Close(sheet);
}

constexpr int kGroupList = PDV_GROUP_CLAUSE;
constexpr int kGroupColumns = PDV_GROUP_SOURCE;

// The Group page offers the tables' columns but no computed column, and groups on the columns dragged into its list,
// in their order there; a column dragged out of it is grouped on no more.
TEST_F(DesignTest, TheGroupPageGroupsOnTheColumnsDraggedIntoItsList)
{
    const Control sheet = OpenDesign(L"q_group", L"select emp.dept_id, emp.name, upper(emp.name) from emp");
    const Control columns = ShowPage(sheet, L"Group").Item(kGroupColumns);
    const Control group = sheet.Item(kGroupList);
    WaitFor(L"the table's columns", [&] {
        return RavelinRows(columns) == std::vector<std::wstring>{L"emp.id", L"emp.name", L"emp.dept_id"};
    });
    // Both lists hide the direction; the marker shows in the group list alone.
    EXPECT_EQ(RavelinNumber(group, L"#2.visible"), 0);
    EXPECT_EQ(RavelinNumber(columns, L"#2.visible"), 0);
    Drag(RavelinRowPoint(columns, L"emp.dept_id"), group.Center());
    Ide().Settle();
    EXPECT_EQ(RavelinRows(group), std::vector<std::wstring>{L"emp.dept_id"});
    // Dropped below the last row, a column goes after it.
    const POINT below = RavelinRowPoint(group, L"emp.dept_id");
    Drag(RavelinRowPoint(columns, L"emp.name"), POINT{below.x, below.y + 40});
    Ide().Settle();
    EXPECT_EQ(RavelinRows(group), (std::vector<std::wstring>{L"emp.dept_id", L"emp.name"}));
    // Dropped again, a column already grouped on moves.
    Drag(RavelinRowPoint(columns, L"emp.name"), POINT{group.Center().x, RavelinRowPoint(group, L"emp.dept_id").y - 3});
    Ide().Settle();
    EXPECT_EQ(RavelinRows(group), (std::vector<std::wstring>{L"emp.name", L"emp.dept_id"}));
    SaveScreenshot(L"sql painter group page");
    EXPECT_EQ(SendMessageW(GetParent(group), PDV_MSG_PAGE_QUERY, 0, 0), 0) << "only the Sort page answers";
    Drag(RavelinRowPoint(group, L"emp.name"), columns.Center());
    Ide().Settle();
    EXPECT_EQ(RavelinRows(group), std::vector<std::wstring>{L"emp.dept_id"});
    ShowPage(sheet, L"Syntax");
    WaitFor(L"the grouping in the SQL",
            [&] { return sheet.AllText().find(L"GROUP BY emp.dept_id") != std::wstring::npos; });
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_NE(Workspace().Read(L"q_group.srq").find(L"GROUP("), std::wstring::npos) << Workspace().Read(L"q_group.srq");
    Close(sheet);
}

constexpr UINT kCreateUnion = PDV_CMD_CREATE_UNION;
constexpr UINT kUnions = PDV_CMD_UNIONS;

// A union painter opens Select Tables by itself.
void PickTable(const std::wstring& name, const std::wstring& caption = L"Select Tables")
{
    const Control dialog = WaitForDialog(caption);
    dialog.Item(PDV_TABLES_LIST).Select(name);
    dialog.Push(L"Open");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
}

// A singleton select's design is a SELECT: Save keeps it as a query object of the library, as its toolbar offers.
TEST_F(DesignTest, ASingletonSelectsDesignIsSavedAsAQuery)
{
    const Control painter = OpenDesignOfKind(stmt::SingletonSelect, L"Singleton Select");
    Ide().Command(kSelectTables);
    PickTable(L"emp");
    ClickColumn(TableWindow(painter, L"emp"), 2);
    Ide().Command(cmd::Save);
    const Control save = WaitForDialog(L"Save Query");
    save.OfClass(L"Edit").SetText(L"q_single");
    save.Push(L"OK");
    WaitFor(L"the query saved", [&] { return !Workspace().Read(L"q_single.srq").empty(); });
    const std::wstring saved = Workspace().Read(L"q_single.srq");
    EXPECT_EQ(saved.rfind(L"KZSELECT(", 0), 0u) << std::string(saved.begin(), saved.end());
    EXPECT_NE(saved.find(L"COLUMN(NAME=\"emp."), std::wstring::npos) << std::string(saved.begin(), saved.end());
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// The plug-out host's painter starts with the Rows menu only for statements that give rows; after the text, the
// design's menu has it for any statement: the popup of menu 4754, with its title and its commands.
TEST_F(DesignTest, APlugOutStatementOfAnyKindHasTheRowsMenuBackWithItsDesign)
{
    static UINT kept = 0;
    Ide().Run([](tagThis*) {
        kept = KZ_GetKzThis()->modeFlags;
        KZ_GetKzThis()->modeFlags |= mode::PlugOut;
    });
    const Control painter = OpenDesignOfKind(stmt::Delete, L"Delete");
    // The title and the command ids of the menu's last popup.
    const auto lastPopup = [&] {
        std::pair<std::wstring, std::vector<UINT>> popup;
        Ide().Run([&](tagThis*) {
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(painter));
            const int last = GetMenuItemCount(menu) - 1;
            wchar_t text[64] = {};
            GetMenuStringW(menu, last, text, 64, MF_BYPOSITION);
            popup.first = text;
            if (HMENU items = GetSubMenu(menu, last)) {
                for (int i = 0; i < GetMenuItemCount(items); ++i)
                    popup.second.push_back(GetMenuItemID(items, i));
            }
        });
        return popup;
    };
    EXPECT_NE(lastPopup().first, L"&Rows");
    Ide().Command(kSelectTables);
    PickTable(L"emp", L"Select Table");
    WaitFor(L"the design", [&] { return !TableWindows(painter).empty(); });
    Ide().Command(kConvert);
    WaitFor(L"the text", [&] { return IsWindowVisible(painter.OfClass(L"wedit")); });
    EXPECT_NE(lastPopup().first, L"&Rows");
    Ide().Command(kConvert);
    WaitFor(L"the design again", [&] { return !TableWindows(painter).empty(); });
    std::pair<std::wstring, std::vector<UINT>> resource;
    if (HMENU bar = LoadMenuW(GetModuleHandleW(L"kzsql170.dll"), MAKEINTRESOURCEW(PDV_MENU_ROWS))) {
        wchar_t text[64] = {};
        GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
        resource.first = text;
        HMENU items = GetSubMenu(bar, 0);
        for (int i = 0; i < GetMenuItemCount(items); ++i)
            resource.second.push_back(GetMenuItemID(items, i));
        DestroyMenu(bar);
    }
    EXPECT_EQ(resource.first, L"&Rows");
    EXPECT_EQ(lastPopup(), resource);
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// The design that comes back from the text leaves its statement's dialogs and its preview to the toolbar; a view
// keeps Modify Column Aliases, which no toolbar offers.
TEST_F(DesignTest, TheDesignBackFromTheTextLeavesItsDialogsToTheToolbar)
{
    struct Case {
        int kind;
        const wchar_t* title;
        const wchar_t* tables;
        std::vector<UINT> kept;
    };
    const Case cases[] = {
        {stmt::Delete, L"Delete", L"Select Table", {}},
        {stmt::View, L"View", L"Select Tables", {PDV_CMD_ALIASES}},
        {stmt::SingletonSelect, L"Singleton Select", L"Select Tables", {}},
    };
    const UINT gone[] = {PDV_CMD_PARAMETERS,    PDV_CMD_PROCEDURES, PDV_CMD_ALIASES, PDV_CMD_INTO_VARIABLES,
                         PDV_CMD_COLUMN_VALUES, PDV_CMD_CURSORS,    kPreview};
    for (const Case& c : cases) {
        const Control painter = OpenDesignOfKind(c.kind, c.title);
        Ide().Command(kSelectTables);
        PickTable(L"emp", c.tables);
        WaitFor(L"the design", [&] { return !TableWindows(painter).empty(); });
        const auto menuHolds = [&](UINT command) {
            bool holds = false;
            Ide().Run([&](tagThis*) {
                holds = GetMenuState(KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(painter)), command, MF_BYCOMMAND)
                        != static_cast<UINT>(-1);
            });
            return holds;
        };
        EXPECT_TRUE(menuHolds(kPreview)) << c.title << " as it starts";
        const auto syntaxMode = [&] {
            int shown = -1;
            Ide().Run([&](tagThis*) { shown = PainterOf(painter)->syntaxMode; });
            return shown;
        };
        Ide().Command(kConvert);
        WaitFor(L"the text", [&] { return syntaxMode() == 1; });
        Ide().Command(kConvert);
        WaitFor(L"the design again", [&] { return syntaxMode() == 0; });
        for (const UINT command : gone)
            EXPECT_EQ(menuHolds(command), std::ranges::count(c.kept, command) == 1) << c.title << " " << command;
        EXPECT_TRUE(menuHolds(kSelectTables)) << c.title;
        painter.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    }
}

// A union starts again only with its query's painter; once its design has come back from the text, New starts it
// again like any statement: the union is cleared and its tables are asked for.
TEST_F(DesignTest, AUnionsNewComesWithItsDesignFromTheText)
{
    const Control sheet = OpenDesign(L"q_union_new", L"select dept.name from dept");
    Ide().Command(kCreateUnion);
    const Control member = Ide().Sheet(L"Union 1");
    PickTable(L"emp");
    ClickColumn(TableWindow(member, L"emp"), 2);
    const auto newGrayed = [&] {
        UINT state = 0;
        Ide().Run([&](tagThis*) {
            state = GetMenuState(KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(member)), cmd::NewObject, MF_BYCOMMAND);
        });
        EXPECT_NE(state, static_cast<UINT>(-1));
        return (state & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(newGrayed());
    Ide().Command(cmd::NewObject);
    Ide().Settle();
    EXPECT_EQ(FindWindowW(L"#32770", L"Union 1"), nullptr) << "no question while New is greyed";
    EXPECT_EQ(TableWindows(member).size(), 1u);
    Ide().Command(kConvert);
    WaitFor(L"the text", [&] { return IsWindowVisible(member.OfClass(L"wedit")); });
    EXPECT_FALSE(newGrayed()) << "the text's menu";
    Ide().Command(kConvert);
    WaitFor(L"the design again", [&] { return !TableWindows(member).empty(); });
    EXPECT_FALSE(newGrayed()) << "the design's menu after the text";
    Ide().Command(cmd::NewObject);
    AnswerDialog(L"About to clear current statement", L"&Yes");
    const Control tables = WaitForDialog(L"Select Tables");
    EXPECT_TRUE(TableWindows(member).empty());
    tables.Item(PDV_TABLES_LIST).Select(L"dept");
    tables.Push(L"Open");
    WaitFor(L"the new union's table", [&] { return TableWindows(member).size() == 1; });
    EXPECT_EQ(TableWindows(member).at(0).Text(), L"dept");
    member.Post(WM_CLOSE, 1);
    WaitFor(L"the union painter to close", [&] { return !IsWindow(member); });
    WaitFor(L"the query to come back", [&] { return IsWindowVisible(sheet); });
    CloseWithoutSaving(sheet);
}

// A union is painted in a painter of its own; Return hands it to the query, which saves and previews it. A union
// whose columns do not match the query's is refused, and the Unions dialog deletes one.
TEST_F(DesignTest, AUnionIsPaintedApartJoinedToTheQueryAndDeletedAgain)
{
    const Control sheet = OpenDesign(L"q_union", L"select dept.name from dept");
    Ide().Command(kCreateUnion);
    Control member = Ide().Sheet(L"Union 1");
    EXPECT_FALSE(IsWindowVisible(sheet)) << "the query waits while its union is painted";
    PickTable(L"emp");
    ClickColumn(TableWindow(member, L"emp"), 2);
    SaveScreenshot(L"sql painter union");
    Ide().Command(kReturn);
    WaitFor(L"the union painter to close", [&] { return !IsWindow(member); });
    WaitFor(L"the query to come back", [&] { return IsWindowVisible(sheet); });
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_union.srq");
    EXPECT_NE(saved.find(L"UNION (KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME=\"emp.name\")"),
              std::wstring::npos)
        << saved;
    // Two departments and three employees.
    Ide().Command(kPreview);
    WaitForWindow(L"SQL Preview - 5 rows").Post(WM_CLOSE);
    // A union sorts by the places of the selected columns: those are all the Sort page offers.
    const Control columns = ShowPage(sheet, L"Sort").Item(kSortColumns);
    WaitFor(L"the selected column alone",
            [&] { return RavelinRows(columns) == std::vector<std::wstring>{L"dept.name"}; });

    // Two columns against one: refused, and the union painter stays.
    Ide().Command(kCreateUnion);
    member = Ide().Sheet(L"Union 2");
    PickTable(L"emp");
    ClickColumn(TableWindow(member, L"emp"), 1);
    ClickColumn(TableWindow(member, L"emp"), 2);
    Ide().Command(kReturn);
    AnswerDialog(L"This union is not union compatible.");
    EXPECT_TRUE(IsWindow(member));
    member.Post(WM_CLOSE, 1);
    WaitFor(L"the union painter to close", [&] { return !IsWindow(member); });

    Ide().Command(kUnions);
    const Control first = WaitForDialog(L"Unions");
    SaveScreenshot(L"sql painter unions dialog");
    EXPECT_EQ(first.Item(PDV_UNIONS_LIST).Items(), std::vector<std::wstring>{L"Union 1"});
    // Edit opens the union as it was handed back.
    first.Push(L"&Edit");
    member = Ide().Sheet(L"Union 1");
    WaitFor(L"the union's table", [&] { return TableWindows(member).size() == 1; });
    EXPECT_EQ(TableWindows(member).at(0).Text(), L"emp");
    Ide().Command(kReturn);
    WaitFor(L"the union painter to close", [&] { return !IsWindow(member); });
    Ide().Command(kUnions);
    const Control dialog = WaitForDialog(L"Unions");
    EXPECT_EQ(dialog.Item(PDV_UNIONS_LIST).Items(), std::vector<std::wstring>{L"Union 1"})
        << "the edited union keeps its place";
    dialog.Push(L"&Delete");
    AnswerDialog(L"About to delete Union 1. Are you sure?", L"&Yes");
    WaitFor(L"the Unions dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_union.srq").find(L"UNION"), std::wstring::npos);
    Close(sheet);
}

// A union sorts by the places of its selected columns: a sort on a column the query does not select, set before the
// first union joined it, is taken out with a word, and the Sort page shows what the statement sorts on.
TEST_F(DesignTest, ASortTheUnionCannotNameIsTakenOutWhenTheFirstUnionJoins)
{
    const Control sheet = OpenDesign(L"q_union_sort", L"select dept.name from dept order by dept.id");
    Ide().Run([&](tagThis*) { ASSERT_EQ(PDV_ListCount(PainterOf(sheet)->statement->orderBy), 1); });
    Ide().Command(kCreateUnion);
    const Control member = Ide().Sheet(L"Union 1");
    PickTable(L"emp");
    ClickColumn(TableWindow(member, L"emp"), 2);
    Ide().Command(kReturn);
    const std::wstring said = AnswerDialog(L"sorts only on its selected columns");
    EXPECT_NE(said.find(L"the sort on dept.id is taken out"), std::wstring::npos)
        << std::string(said.begin(), said.end());
    WaitFor(L"the query to come back", [&] { return IsWindowVisible(sheet); });
    Ide().Run([&](tagThis*) { EXPECT_EQ(PDV_ListCount(PainterOf(sheet)->statement->orderBy), 0); });
    CloseWithoutSaving(sheet);
}

constexpr int kComputeGrid = PDV_COMPUTE_GRID;

// A computed column typed on the Compute page joins the selection, the Having page keeps the groups it names, and
// dragging a box of the selection strip reorders the SELECT.
TEST_F(DesignTest, ComputeAndHavingPagesAndTheSelectionStripShapeTheQuery)
{
    const Control sheet = OpenDesign(L"q_having", L"select emp.dept_id from emp group by emp.dept_id");
    TypeInRavelinCell(ShowPage(sheet, L"Compute").Item(kComputeGrid), 1, 1, L"count(*)");
    const Control having = ShowPage(sheet, L"Having").Item(kCriteria);
    TypeInRavelinCell(having, 1, kLeft, L"count(*)");
    TypeInRavelinCell(having, 1, kValue, L"2");
    SaveScreenshot(L"sql painter having page");
    ShowPage(sheet, L"Compute");
    SaveScreenshot(L"sql painter compute page");
    Ide().Command(kSave);
    Ide().Settle();
    std::wstring saved = Workspace().Read(L"q_having.srq");
    EXPECT_NE(saved.find(L"HAVING (   EXP1 =\"count(*)\"   OP =\"=\"    EXP2 =\"2\" )"), std::wstring::npos) << saved;
    ASSERT_NE(saved.find(L"COMPUTE(NAME=\"count(*)\")"), std::wstring::npos) << saved;
    EXPECT_LT(saved.find(L"COLUMN(NAME=\"emp.dept_id\")"), saved.find(L"COMPUTE(NAME=\"count(*)\")")) << saved;
    // Only the department of Ann and Cy has two employees.
    Ide().Command(kPreview);
    WaitForWindow(L"SQL Preview - 1 row").Post(WM_CLOSE);

    // A box for each selected column, in the order of the SELECT.
    EXPECT_EQ(BoxTexts(sheet), (std::vector<std::wstring>{L"dept_id", L"count(*)"}));
    SaveScreenshot(L"sql painter selection strip");
    // The second box, count(*), dragged before the first.
    DragBoxToStart(sheet, L"count(*)");
    EXPECT_EQ(BoxTexts(sheet), (std::vector<std::wstring>{L"count(*)", L"dept_id"}));
    Ide().Command(kSave);
    Ide().Settle();
    saved = Workspace().Read(L"q_having.srq");
    EXPECT_LT(saved.find(L"COMPUTE(NAME=\"count(*)\")"), saved.find(L"COLUMN(NAME=\"emp.dept_id\")")) << saved;
    // Clearing the expression takes the computed column out again.
    TypeInRavelinCell(ShowPage(sheet, L"Compute").Item(kComputeGrid), 1, 1, L"");
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_having.srq").find(L"COMPUTE("), std::wstring::npos);
    Close(sheet);
}

constexpr UINT kColumnValues = PDV_CMD_COLUMN_VALUES;
constexpr int kFirstValueEdit = PDV_VALUES_ROW_FIRST + 3;

// An INSERT painted for a script: the table's columns come up in the values dialog, the typed values are stored
// (a character value as a literal, an empty one as null) and Return pastes the statement, ended for the script.
TEST_F(DesignTest, TheValuesDialogFillsAnInsertThatReturnPastesIntoTheScript)
{
    Ide().Begin([](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), L"function://?action=new"); });
    const Control function = Ide().Sheet(L"(Untitled)");
    const Control view = function.ScriptView();
    view.OfClass(L"wedit").Click();
    view.Command(kPasteInsert);
    const Control painter = Ide().Sheet(L"Insert");
    // The statement is a design whose table is chosen first.
    WaitForDialog(L"Select Table");
    SaveScreenshot(L"sql painter insert for a script chooses its table");
    PickTable(L"emp", L"Select Table");
    const Control dialog = WaitForDialog(L"Insert Column Values");
    dialog.Item(kFirstValueEdit).SetText(L"9");
    dialog.Item(kFirstValueEdit + 4).SetText(L"O'Neil");
    SaveScreenshot(L"sql painter insert values");
    dialog.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(dialog); });
    // The insertion list shows the columns given values; dragging the second box first puts its value first.
    SaveScreenshot(L"sql painter insertion list");
    DragBoxToStart(painter, L"name");
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    WaitFor(L"the statement in the script", [&] {
        const std::wstring text = view.OfClass(L"wedit").Text();
        return text.find(L"INSERT INTO") != std::wstring::npos && text.find(L";") != std::wstring::npos;
    });
    const std::wstring text = view.OfClass(L"wedit").Text();
    const std::string shown(text.begin(), text.end());
    EXPECT_NE(text.find(L"'O''Neil'"), std::wstring::npos) << shown;
    EXPECT_NE(text.find(L"null"), std::wstring::npos) << shown;
    const std::wstring values = text.substr(text.find(L"VALUES"));
    EXPECT_LT(values.find(L"'O''Neil'"), values.find(L"9")) << shown;
    SaveScreenshot(L"sql painter insert returned to the script");
}

constexpr wchar_t kValuesTableClass[] = L"kzsqlta40";

// The painter's messages to a window that stands for its active clause page.
std::vector<UINT> g_pageHeard;

LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= PDV_MSG_COLUMNS_REMOVED && message <= PDV_MSG_PAGE_QUERY)
        g_pageHeard.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePage()
{
    const WNDCLASSW type{
        .lpfnWndProc = PageProcedure, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"KZTestSqlPage"};
    RegisterClassW(&type);
    g_pageHeard.clear();
    return CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
}
constexpr int kFirstValueName = PDV_VALUES_ROW_FIRST + 1;
constexpr int kFirstValueMarker = PDV_VALUES_ROW_FIRST;
constexpr int kValuesTableArea = PDV_VALUES_TABLE_AREA;

// The names the four value rows show.
std::vector<std::wstring> RowNames(const Control& dialog)
{
    std::vector<std::wstring> names;
    for (int row = 0; row < 4; ++row)
        names.push_back(WindowText(GetDlgItem(dialog, kFirstValueName + 4 * row)));
    return names;
}

// An INSERT's values dialog shows its table, a line per column, marked while a row has the column: a click on a
// marked line is undone, one on a line Delete unmarked fills the first free row; Delete on a row without a column
// takes the first such row. The values are stored for the statement's own columns, and the table goes with the
// dialog.
TEST_F(DesignTest, TheInsertValuesTableChoosesTheRowsColumnsByItsLines)
{
    const Control painter = OpenInsertDesign();
    Ide().Command(kSelectTables);
    PickTable(L"emp", L"Select Table");
    const Control dialog = WaitForDialog(L"Insert Column Values");
    const Control table = dialog.OfClass(kValuesTableClass);
    EXPECT_EQ(table.Text(), L"emp");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"name", L"dept_id", L""}));
    EXPECT_EQ(MarkedColumns(painter), (std::vector<std::wstring>{L"id", L"name", L"dept_id"}));
    SaveScreenshot(L"sql painter insert values table");

    ClickTableLine(painter, L"id");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"name", L"dept_id", L""}));
    EXPECT_EQ(MarkedColumns(painter), (std::vector<std::wstring>{L"id", L"name", L"dept_id"}));
    dialog.Item(kFirstValueEdit + 4).Click();
    dialog.Push(L"&Delete");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"dept_id", L"", L""}));
    EXPECT_EQ(MarkedColumns(painter), (std::vector<std::wstring>{L"id", L"dept_id"}));
    // A marked column's line is black, an unmarked one's white, each from the window's left edge.
    const auto lineColour = [&](const wchar_t* name) {
        COLORREF colour = CLR_INVALID;
        Ide().Run([&](tagThis*) {
            tagPDVContext* context = PainterOf(painter);
            for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->currentTable->columns)) {
                if (std::wstring_view(column->name) == name) {
                    UpdateWindow(table);
                    colour = GetPixel(WindowDC(table), 1, column->lineTop + 1);
                }
            }
        });
        return colour;
    };
    EXPECT_EQ(lineColour(L"dept_id"), RGB(0, 0, 0));
    EXPECT_EQ(lineColour(L"name"), RGB(255, 255, 255));
    SaveScreenshot(L"sql painter insert values lines");
    ClickTableLine(painter, L"name");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"dept_id", L"name", L""}));
    EXPECT_EQ(MarkedColumns(painter), (std::vector<std::wstring>{L"id", L"name", L"dept_id"}));

    // A row without a column before the first; a scroll by a line gives it up.
    dialog.Item(kFirstValueEdit).Click();
    dialog.Push(L"&Insert");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"", L"id", L"dept_id", L"name"}));
    dialog.Send(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"dept_id", L"name", L""}));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, PDV_VALUES_SCROLL))) << "three rows and the spare need no bar";
    // Dragging the thumb keeps it; from the spare row past the end, Delete takes it.
    dialog.Item(kFirstValueEdit).Click();
    dialog.Push(L"&Insert");
    dialog.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1), 0);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"dept_id", L"name", L""}));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, PDV_VALUES_SCROLL)));
    dialog.Item(kFirstValueMarker + 4 * 3).Click();
    EXPECT_FALSE(dialog.Item(PDV_VALUES_INSERT).IsEnabled()) << "a row without a column takes none before it";
    ASSERT_TRUE(dialog.Item(PDV_VALUES_DELETE).IsEnabled()) << "a row without a column can be deleted";
    dialog.Push(L"&Delete");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"id", L"dept_id", L"name", L""}));
    EXPECT_FALSE(dialog.Item(PDV_VALUES_INSERT).IsEnabled()) << "nothing is inserted in a deleted row's place";
    dialog.Item(kFirstValueMarker + 4 * 3).Click();
    EXPECT_FALSE(dialog.Item(PDV_VALUES_DELETE).IsEnabled()) << "no row without a column is left";

    dialog.Item(kFirstValueEdit).SetText(L"9");
    dialog.Item(kFirstValueEdit + 8).SetText(L"Zed");
    // The active page hears that the values table's columns went with it.
    static HWND page = nullptr;
    static HWND activePage = nullptr;
    Ide().Run([&](tagThis*) {
        page = MakePage();
        activePage = std::exchange(PainterOf(painter)->activePage, page);
    });
    dialog.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Settle();
    Ide().Run([&](tagThis*) {
        PainterOf(painter)->activePage = activePage;
        DestroyWindow(page);
    });
    EXPECT_NE(std::ranges::find(g_pageHeard, UINT{PDV_MSG_COLUMNS_REMOVED}), g_pageHeard.end());
    EXPECT_EQ(StoredPairs(painter), (std::vector<std::pair<std::wstring, std::wstring>>{
                                        {L"id", L"9"}, {L"dept_id", L"null"}, {L"name", L"Zed"}}));
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(painter);
        EXPECT_EQ(context->currentTable, nullptr);
        // The pairs name the statement's own columns.
        const auto* first = static_cast<tagPDVTable*>(PDV_ListFirst(context->statement->tables));
        for (const tagPDVValue* pair : PDV_Items<tagPDVValue>(context->statement->insertValues))
            EXPECT_EQ(pair->column->table, first);
    });
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// An UPDATE's values dialog: a line clicked for a row without a column gives the row that column; one clicked while
// the row has a column puts the column's name into its expression and leaves the marks as they were.
TEST_F(DesignTest, TheUpdateValuesTableGivesARowItsColumnOrItsExpressionAName)
{
    const Control painter = OpenDesignOfKind(stmt::Update, L"Update");
    Ide().Command(kSelectTables);
    PickTable(L"emp", L"Select Table");
    const Control dialog = WaitForDialog(L"Update Column Values");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"", L"", L"", L""}));
    ClickTableLine(painter, L"name");
    EXPECT_EQ(RowNames(dialog)[0], L"name");
    EXPECT_EQ(MarkedColumns(painter), std::vector<std::wstring>{L"name"});
    dialog.Item(kFirstValueEdit).Click();
    Press(VK_END);
    ClickTableLine(painter, L"id");
    dialog.Push(L"+");
    Type(L"1");
    EXPECT_EQ(MarkedColumns(painter), std::vector<std::wstring>{L"name"});
    SaveScreenshot(L"sql painter update values table");
    dialog.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(dialog); });
    EXPECT_EQ(StoredPairs(painter), (std::vector<std::pair<std::wstring, std::wstring>>{{L"name", L"id + 1"}}));
    // A stored value comes back with a blank after it for editing, and is stored without it again.
    Ide().Command(kColumnValues);
    const Control again = WaitForDialog(L"Update Column Values");
    EXPECT_EQ(again.Item(kFirstValueEdit).Text(), L"id + 1 ");
    again.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(again); });
    EXPECT_EQ(StoredPairs(painter), (std::vector<std::pair<std::wstring, std::wstring>>{{L"name", L"id + 1"}}));
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// A table longer than the dialog's table area shows as many whole lines as fit, right-aligned in the area, with a bar
// of its own: dragging the thumb moves the lines, letting it go only sets the thumb.
TEST_F(DesignTest, ALongValuesTableScrollsByItsOwnBar)
{
    std::wstring create = L"create table if not exists t20 (c1 integer primary key";
    for (int c = 2; c <= 20; ++c)
        create += L", c" + std::to_wstring(c) + L" integer";
    ASSERT_EQ(Session().Exec(create + L")"), 0) << Session().Message();
    const Control painter = OpenInsertDesign();
    Ide().Command(kSelectTables);
    PickTable(L"t20", L"Select Table");
    const Control dialog = WaitForDialog(L"Insert Column Values");
    const Control table = dialog.OfClass(kValuesTableClass);
    SaveScreenshot(L"sql painter insert values long table");
    const auto lineOf = [&](const wchar_t* name) {
        int top = -1;
        Ide().Run([&](tagThis*) {
            for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(PainterOf(painter)->currentTable->columns)) {
                if (column->name == std::wstring(name))
                    top = column->lineTop;
            }
        });
        return top;
    };
    int first = 0;
    int pitch = 0;
    HWND bar = nullptr;
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(painter);
        const tagPDVTable* shown = context->currentTable;
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->flags & table_flag::OwnScrollBar);
        bar = shown->scrollBar;
        ASSERT_TRUE(IsWindow(bar));
        pitch = context->charUnit + 2;
        first = context->charUnit / 5;
        ASSERT_GT(shown->visibleRows, 1);
        ASSERT_LT(shown->visibleRows, 20);
        RECT client{};
        GetClientRect(shown->tableWindow, &client);
        EXPECT_GE(client.bottom, first + shown->visibleRows * pitch) << "the lines shown are whole";
        EXPECT_LT(client.bottom, first + (shown->visibleRows + 1) * pitch) << "no whole line more would fit";
        int low = 0;
        int high = 0;
        GetScrollRange(bar, SB_CTL, &low, &high);
        EXPECT_EQ(high, 20 - shown->visibleRows);
        RECT area{};
        RECT frame{};
        GetWindowRect(GetDlgItem(dialog, kValuesTableArea), &area);
        GetWindowRect(shown->tableWindow, &frame);
        EXPECT_EQ(frame.right, area.right);
        EXPECT_EQ(frame.top, area.top);
        EXPECT_LE(frame.bottom, area.bottom);
        EXPECT_GE(frame.left, area.left);
        // The lines start a fifth of a character below the caption; the window ends a third of one below the last.
        RECT outer{0, 0, 0, 0};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(shown->tableWindow, GWL_STYLE)), FALSE, 0);
        const int height =
            static_cast<int>(outer.bottom - outer.top) + shown->visibleRows * pitch + context->charUnit / 3 + first + 1;
        EXPECT_EQ(frame.bottom - frame.top, height);
        EXPECT_LT(area.bottom - area.top, height + pitch) << "no whole line more would fit in the area";
    });
    EXPECT_EQ(lineOf(L"c1"), first);
    table.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c4"), first);
    table.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c4"), first);
    Ide().Run([&](tagThis*) { EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3); });
    table.Send(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c3"), first);
    table.Send(WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c3"), first) << "the bar's other parts move nothing";
    table.Send(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
    table.Send(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
    table.Send(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c1"), first) << "nothing scrolls above the first line";
    // A page is the lines shown less one (no further than the last line's place).
    static int rows = 0;
    Ide().Run([&](tagThis*) { rows = PainterOf(painter)->currentTable->visibleRows; });
    const int paged = std::min(rows - 1, 20 - rows);
    table.Send(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf((L"c" + std::to_wstring(paged + 1)).c_str()), first) << rows;
    table.Send(WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lineOf(L"c1"), first);
    ClickTableLine(painter, L"c2");
    EXPECT_EQ(MarkedColumns(painter).size(), 20u) << "a marked line clicked is marked again";
    // With a column in each row shown, a column clicked goes after the last row, which the rows scroll to.
    dialog.Item(kFirstValueEdit + 4).Click();
    dialog.Push(L"&Delete");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"c1", L"c3", L"c4", L"c5"}));
    ClickTableLine(painter, L"c2");
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"c19", L"c20", L"c2", L""}));
    Ide().Run([&](tagThis*) { EXPECT_EQ(GetDlgCtrlID(GetFocus()), kFirstValueEdit + 8); });
    dialog.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(dialog); });
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// Keys in the value rows: Tab and Down go to the next row, Shift+Tab and Up to the one before, scrolling past the four
// shown; Shift+Tab from the first row goes to Insert. What is typed lands in the row's own column.
TEST_F(DesignTest, TabAndTheArrowsMoveThroughTheValueRows)
{
    ASSERT_EQ(
        Session().Exec(L"create table if not exists t6 (c1 integer primary key, c2 integer, c3 integer, c4 integer, "
                       L"c5 integer, c6 integer)"),
        0)
        << Session().Message();
    const Control painter = OpenInsertDesign();
    Ide().Command(kSelectTables);
    PickTable(L"t6", L"Select Table");
    const Control dialog = WaitForDialog(L"Insert Column Values");
    const auto focused = [&] {
        int id = 0;
        Ide().Run([&](tagThis*) { id = GetDlgCtrlID(GetFocus()); });
        return id;
    };
    dialog.Item(kFirstValueEdit).Click();
    for (int step = 0; step < 4; ++step)
        Press(VK_TAB);
    EXPECT_EQ(focused(), kFirstValueEdit + 12);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"c2", L"c3", L"c4", L"c5"}));
    Type(L"5");
    Press(VK_DOWN);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"c3", L"c4", L"c5", L"c6"}));
    Type(L"6");
    Press(VK_TAB);
    EXPECT_NE(focused(), kFirstValueEdit + 12) << "Tab after the last row leaves the rows";
    dialog.Item(kFirstValueEdit + 8).Click();
    for (int step = 0; step < 4; ++step)
        Press(VK_UP);
    EXPECT_EQ(focused(), kFirstValueEdit);
    EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"c1", L"c2", L"c3", L"c4"}));
    Type(L"1");
    Press(VK_TAB);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(focused(), kFirstValueEdit);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(focused(), PDV_VALUES_INSERT) << "Shift+Tab before the first row goes to Insert";
    dialog.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(dialog); });
    EXPECT_EQ(StoredPairs(painter),
              (std::vector<std::pair<std::wstring, std::wstring>>{
                  {L"c1", L"1"}, {L"c2", L"null"}, {L"c3", L"null"}, {L"c4", L"null"}, {L"c5", L"5"}, {L"c6", L"6"}}));
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

// Into Variables over more selected columns than rows: Tab in the last edit scrolls on by a row, Shift+Tab in the
// first scrolls back, and each variable is kept for its own column.
TEST_F(DesignTest, TabInTheLastIntoVariableScrollsOn)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists t6 (c1 integer primary key, c2 integer, c3 integer, "
                             L"c4 integer, c5 integer, c6 integer)"),
              0)
        << Session().Message();
    const Control painter = OpenDesignOfKind(stmt::SingletonSelect, L"Singleton Select");
    Ide().Command(kSelectTables);
    PickTable(L"t6");
    const Control t6 = TableWindow(painter, L"t6");
    for (int column = 1; column <= 6; ++column)
        ClickColumn(t6, column);
    Ide().Settle();
    Ide().Command(PDV_CMD_INTO_VARIABLES);
    const Control into = WaitForDialog(L"Into Variables");
    // Without a cursor's source or program variables to show, the dialog ends a margin below its rows.
    LONG lowest = 0;
    for (const Control& shown : into.Descendants()) {
        if (IsWindowVisible(shown))
            lowest = std::max(lowest, ScreenRect(shown).bottom);
    }
    EXPECT_LT(ScreenRect(into).bottom - lowest, 48);
    const auto topName = [&] { return WindowText(GetDlgItem(into, PDV_INTO_ROW_FIRST + 1)); };
    into.Item(PDV_INTO_ROW_FIRST + 2).Click();
    for (const wchar_t* variable : {L":a", L":b", L":c", L":d", L":e", L":f"}) {
        Type(variable);
        Press(VK_TAB);
    }
    EXPECT_EQ(topName(), L"t6.c3");
    Ide().Run([](tagThis*) {
        EXPECT_NE(GetDlgCtrlID(GetFocus()), PDV_INTO_ROW_FIRST + 11) << "Tab at the end leaves the rows";
    });
    into.Item(PDV_INTO_ROW_FIRST + 2).Click();
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(topName(), L"t6.c2");
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(topName(), L"t6.c1");
    SaveScreenshot(L"sql painter into variables scrolled");
    into.Push(L"OK");
    WaitFor(L"Into Variables to close", [&] { return !IsWindow(into); });
    std::vector<std::wstring> variables;
    Ide().Run([&](tagThis*) {
        for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(PainterOf(painter)->statement->selection))
            variables.emplace_back(column->intoVariable ? column->intoVariable : L"");
    });
    EXPECT_EQ(variables, (std::vector<std::wstring>{L":a", L":b", L":c", L":d", L":e", L":f"}));
    painter.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
}

std::pair<Control, Control> DesignTest::OpenColumnAliases()
{
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, 0, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"View");
    PickTable(L"emp");
    ClickColumn(TableWindow(sheet, L"emp"), 1);
    ClickColumn(TableWindow(sheet, L"emp"), 2);
    Ide().Command(PDV_CMD_ALIASES);
    return {sheet, WaitForDialog(L"Modify Column Aliases")};
}

// In Modify Column Aliases the row whose alias has the focus stands out in the highlight colour.
TEST_F(DesignTest, TheAliasRowWithTheFocusIsHighlighted)
{
    constexpr int kFirstFrame = PDV_ALIASES_ROW_FIRST, kStep = 3;
    const auto [sheet, dialog] = OpenColumnAliases();
    // The colour inside a row's frame, left of its label.
    const auto colour = [&](int row) {
        COLORREF pixel = 0;
        Ide().Run([&](tagThis*) {
            HWND frame = GetDlgItem(dialog, kFirstFrame + kStep * row);
            RECT box{};
            GetClientRect(frame, &box);
            HDC dc = GetDC(frame);
            pixel = GetPixel(dc, 2, box.bottom / 2);
            ReleaseDC(frame, dc);
        });
        return pixel;
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(colour(0), highlight);
    EXPECT_NE(colour(1), highlight);
    dialog.Item(kFirstFrame + kStep + 2).Click();
    Ide().Settle();
    SaveScreenshot(L"sql painter column aliases");
    EXPECT_NE(colour(0), highlight);
    EXPECT_EQ(colour(1), highlight);
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
}

// In Modify Column Aliases an alias is tested as its edit is left: a name another row has is said at once with the
// focus back in its row, OK stays; Cancel from the bad edit closes without a word.
TEST_F(DesignTest, AnAliasIsTestedAsItsEditIsLeft)
{
    constexpr int kFirstEdit = PDV_ALIASES_ROW_FIRST + 2, kStep = 3;
    const auto [sheet, dialog] = OpenColumnAliases();
    const Control first = dialog.Item(kFirstEdit), second = dialog.Item(kFirstEdit + kStep);
    const std::wstring taken = second.Text();
    ASSERT_FALSE(taken.empty());
    first.SetText(taken);
    dialog.Push(L"OK");
    AnswerDialog(L"This alias already exists. Try again.");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(static_cast<HWND>(FocusedControl()), static_cast<HWND>(first));
    // Tabbing on from the bad name says it again.
    Press(VK_TAB);
    AnswerDialog(L"This alias already exists. Try again.");
    Ide().Settle();
    EXPECT_EQ(static_cast<HWND>(FocusedControl()), static_cast<HWND>(first));
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to close", [&] { return !IsWindow(dialog); });
    Ide().Settle();
    for (const Control& window : TopLevelWindows())
        EXPECT_EQ(window.AllText().find(L"already exists"), std::wstring::npos);
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
}

// A newly selected column whose name and first variant are taken asks for its alias: the column is named, OK waits
// for a name, a name in use is refused and the dialog stays, a free one becomes the output name.
TEST_F(DesignTest, AColumnWhoseNamesAreTakenAsksForItsAlias)
{
    constexpr int kFirstEdit = PDV_ALIASES_ROW_FIRST + 2, kStep = 3;
    const auto [sheet, aliases] = OpenColumnAliases();
    aliases.Item(kFirstEdit + kStep).SetText(L"id_a");
    aliases.Push(L"OK");
    WaitFor(L"the aliases to close", [&] { return !IsWindow(aliases); });
    AddTable(L"dept");
    ClickColumn(TableWindow(sheet, L"dept"), 1);
    const Control dialog = WaitForDialog(L"Alias Name For");
    SaveScreenshot(L"sql painter alias");
    EXPECT_EQ(dialog.Item(PDV_ALIAS_COLUMN).Text(), L"dept.id");
    EXPECT_EQ(dialog.Item(PDV_ALIAS_EDIT).Text(), L"");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    dialog.Item(PDV_ALIAS_EDIT).SetText(L"id  ");
    Ide().Settle();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    dialog.Push(L"OK");
    AnswerDialog(L"This alias already exists. Try again.");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(dialog));
    dialog.Item(PDV_ALIAS_EDIT).SetText(L"dept_key  ");
    dialog.Push(L"OK");
    WaitFor(L"the alias to close", [&] { return !IsWindow(dialog); });
    std::vector<std::wstring> names;
    Ide().Run([&](tagThis*) {
        for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(PainterOf(sheet)->statement->selection))
            names.emplace_back(column->alias ? column->alias : L"");
    });
    EXPECT_EQ(names, (std::vector<std::wstring>{L"id", L"id_a", L"dept_key"}));
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
}

// A view painter ends by naming its view, whether it is closed or returns to its caller: Create makes it in the
// database, Log Only runs nothing.
TEST_F(DesignTest, CreateMakesTheViewAndLogOnlyRunsNothing)
{
    struct Ending {
        const wchar_t* name;
        const wchar_t* button;
        bool returns;
    };
    for (const auto& [name, button, returns] :
         {Ending{L"v_logged", L"Log Only", false}, Ending{L"v_made", L"Create", false},
          Ending{L"v_return_logged", L"Log Only", true}, Ending{L"v_returned", L"Create", true}}) {
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            PDV_Create(context->hwndFrame, 0, 0, nullptr, context, nullptr, 0);
        });
        const Control sheet = Ide().Sheet(L"View");
        PickTable(L"emp");
        ClickColumn(TableWindow(sheet, L"emp"), 2);
        if (returns) {
            Ide().Command(kReturn);
        } else {
            Ide().Command(kClose);
            AnswerDialog(L"Save view definition?", L"&Yes");
        }
        const Control dialog = WaitForDialog(L"Save View Definition");
        dialog.Item(PDV_VIEW_NAME_EDIT).SetText(name);
        SaveScreenshot(L"sql painter view name");
        dialog.Push(button);
        WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
    }
    EXPECT_EQ(Session().Query(L"select count(*) from sqlite_master where name like 'v_%logged'")[0][0], L"0");
    EXPECT_EQ(Session().Query(L"select count(*) from v_made")[0][0], L"3");
    EXPECT_EQ(Session().Query(L"select count(*) from v_returned")[0][0], L"3");
}

// A host runs the rows of a query; a view it holds is created, not run: its Execute stays grey.
TEST_F(DesignTest, AHostsViewPainterHasNoRowsToExecute)
{
    static UINT kept = 0;
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        PDV_Create(context->hwndFrame, stmt::View, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"View");
    PickTable(L"emp");
    ClickColumn(TableWindow(sheet, L"emp"), 2);
    Ide().Settle();
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        SendMessageW(work, WM_INITMENU, 0, 0);
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), work);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(GetMenuState(menu, PDV_CMD_EXECUTE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the host's Execute";
        EXPECT_TRUE(GetMenuState(menu, PDV_CMD_EXECUTE, MF_BYCOMMAND) & MF_GRAYED);
        ASSERT_EQ(PDV_ListCount(PainterOf(sheet)->statement->selection), 1);
        KZ_GetKzThis()->modeFlags = kept;
    });
    Ide().Command(kClose);
    AnswerDialog(L"Save view definition?", L"&No");
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
}

constexpr int kFormPainterCaller = caller_kind::FormPainter;

// A data source's painter hands back a query only: another statement is refused with the question whether to
// correct it, and No ends the painter without handing back or running anything.
TEST_F(DesignTest, ADataSourceThatIsNoQueryIsRefusedAndNothingRuns)
{
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"select emp.name from emp";
        PDV_Create(context->hwndFrame, stmt::Select, kFormPainterCaller, nullptr, context, &request, 0);
    });
    const Control painter = Ide().Sheet(L"Select");
    const Control editor = painter.OfClass(L"wedit");
    WaitFor(L"the data source's text", [&] { return editor.Text().find(L"select emp.name") != std::wstring::npos; });
    // Six characters are no query: the user is asked to correct them before the database sees them.
    editor.SetText(L"\r\n select");
    Ide().Command(kReturn);
    AnswerDialog(L"Only a SELECT statement can be a data source", L"&Yes");
    editor.SetText(L"drop table emp");
    Ide().Command(kReturn);
    const std::wstring said = AnswerDialog(L"Only a SELECT statement can be a data source", L"&Yes");
    EXPECT_TRUE(IsWindow(painter)) << "Yes lets the text be corrected";
    Ide().Command(kReturn);
    AnswerDialog(L"Only a SELECT statement can be a data source", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    EXPECT_EQ(Session().Query(L"select count(*) from emp")[0][0], L"3");
}

constexpr UINT kArrangeTables = PDV_CMD_ARRANGE_TABLES;

TEST_F(DesignTest, ArrangeTablesPutsTheTableWindowsInOneRowInTheirOrder)
{
    const Control sheet =
        OpenDesign(L"q_arrange", L"select dept.name, emp.name from dept, emp where emp.dept_id = dept.id");
    WaitFor(L"both tables", [&] { return TableWindows(sheet).size() == 2; });
    const Control dept = TableWindow(sheet, L"dept");
    const Control emp = TableWindow(sheet, L"emp");
    // Out of the way first, then back in a row.
    SetWindowPos(emp, nullptr, 40, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Ide().Command(kArrangeTables);
    Ide().Settle();
    SaveScreenshot(L"sql painter arranged tables");
    const RECT first = ScreenRect(dept);
    const RECT second = ScreenRect(emp);
    EXPECT_EQ(first.top, second.top);
    EXPECT_GT(second.left, first.right);
    // From half a character in, below the tables' top, twice a caption button's width apart; the area scrolled home.
    int charUnit = 0;
    int tableTop = 0;
    Ide().Run([&](tagThis*) {
        charUnit = PainterOf(sheet)->charUnit;
        tableTop = PainterOf(sheet)->tableTop;
    });
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    POINT origin{};
    ClientToScreen(workspace, &origin);
    EXPECT_EQ(first.left - origin.x, charUnit / 2);
    EXPECT_EQ(first.top - origin.y, charUnit / 2 + tableTop);
    EXPECT_EQ(second.left, first.right + 2 * GetSystemMetrics(SM_CXSIZE));
    EXPECT_EQ(GetScrollPos(workspace, SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(workspace, SB_VERT), 0);
    Ide().Command(kSave);
    Ide().Settle();
    Close(sheet);
}

// An empty design tells how to begin; once its first table is open, none of that text is left beside the table, even
// while Select Tables stays open for the next one.
TEST_F(DesignTest, TheHintOfAnEmptyDesignGoesWhenItsFirstTableOpens)
{
    Ide().Begin([](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), L"query://?action=new"); });
    const Control sheet = Ide().Sheet(L"(Untitled)");
    const Control dialog = WaitForDialog(L"Select Tables");
    DoubleClickAt(dialog.Item(PDV_TABLES_LIST).ItemPoint(L"dept"));
    const Control dept = TableWindow(sheet, L"dept");
    Ide().Settle();
    SaveScreenshot(L"sql painter first table");

    // The hint's first line starts at the top left of the workspace, where the table window now covers its start.
    const RECT table = ScreenRect(dept);
    const RECT area = ScreenRect(sheet.OfClass(L"kzsqlwk40"));
    const RECT shown = ScreenRect(dialog);
    const HDC screen = GetDC(nullptr);
    int inked = 0;
    for (LONG y = area.top + 8; y < area.top + 24; ++y) {
        for (LONG x = table.right + 1; x < std::min(area.right, table.right + 400); ++x) {
            if (!PtInRect(&shown, {x, y}))
                inked += GetPixel(screen, x, y) != RGB(255, 255, 255);
        }
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(inked, 0) << "pixels of the hint beside the table window";
    dialog.Push(L"Cancel");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
    Ide().Command(kClose);
    AnswerDialog(L"Save changes", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

constexpr UINT kOptions = PDV_CMD_OPTIONS;
constexpr int kShowDatatypes = PDV_OPTION_DATATYPES;

// The preferences apply to the open painter and stay in the profile.
TEST_F(DesignTest, ThePreferencesHideTheDatatypesOfTheTableWindows)
{
    const Control sheet = OpenDesign(L"q_options", L"select emp.name from emp");
    Ide().Command(kOptions);
    const Control dialog = WaitForDialog(L"SQL Painter Preferences");
    SaveScreenshot(L"sql painter preferences");
    const Control datatypes =
        dialog.Find(L"the Show Datatypes box", [](const Control& c) { return GetDlgCtrlID(c) == kShowDatatypes; });
    EXPECT_TRUE(datatypes.IsChecked());
    datatypes.Click();
    dialog.Push(L"OK");
    WaitFor(L"the preferences to close", [&] { return !IsWindow(dialog); });
    wchar_t flags[16] = {};
    shr_ProfileGetString(L"SQL PAINTER", L"HIDEFLAGS", L"", flags, 15);
    EXPECT_NE(std::wstring(flags).find(L'D'), std::wstring::npos) << "hide flags: " << std::string(flags, flags + 15);
    SaveScreenshot(L"sql painter without datatypes");
    shr_ProfilePutString(L"SQL PAINTER", L"HIDEFLAGS", L"");
    Ide().Command(kSave);
    Ide().Settle();
    Close(sheet);
}

// A view that the database made stays made when the catalog refuses its columns' attributes: the refusal is shown
// and the painter ends, so that nobody makes the view twice.
TEST_F(DesignTest, AViewWhoseCatalogEntryIsRefusedIsMadeAllTheSame)
{
    const std::unique_ptr<DbSession> server = ConnectIdeTo(Backend::PostgreSQL);
    ASSERT_TRUE(server);
    const auto run = [&](const wchar_t* sql) {
        EXPECT_EQ(server->Exec(sql), 0) << std::string(server->Message().begin(), server->Message().end());
    };
    run(L"drop view if exists v_refused");
    run(L"comment on column emp.id is 'Key'");
    run(L"comment on column emp.name is 'Who''s on staff'");
    run(L"create or replace function refuse_comments() returns event_trigger language plpgsql as "
        L"$$ begin raise exception 'comments are refused here'; end $$");
    run(L"drop event trigger if exists no_comments");
    run(L"create event trigger no_comments on ddl_command_start when tag in ('COMMENT') "
        L"execute function refuse_comments()");
    const ScopeExit cleared([&] {
        for (const wchar_t* sql : {L"drop event trigger if exists no_comments", L"drop view if exists v_refused",
                                   L"comment on column emp.id is null", L"comment on column emp.name is null"})
            server->Exec(sql);
        Ide().Run([&](tagThis*) { KZ_GetKzThis()->transaction = Session().Request(); });
    });
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, 0, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"View");
    PickTable(L"emp");
    const Control emp = TableWindow(sheet, L"emp");
    ClickColumn(emp, 1);
    ClickColumn(emp, 2);
    Ide().Command(kClose);
    AnswerDialog(L"Save view definition?", L"&Yes");
    const Control dialog = WaitForDialog(L"Save View Definition");
    dialog.Item(PDV_VIEW_NAME_EDIT).SetText(L"v_refused");
    dialog.Push(L"Create");
    AnswerDialog(L"comments are refused here");
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
    EXPECT_EQ(server->Query(L"select count(*) from v_refused")[0][0], L"3");
}

constexpr UINT kHostMayClose = msg::HostMayClose;

// The host's Finish on a view painter asks for the view's name; after Cancel the painter stays and says so.
TEST_F(DesignTest, FinishAnswersThatThePainterStaysAfterCancel)
{
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, 0, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"View");
    PickTable(L"emp");
    ClickColumn(TableWindow(sheet, L"emp"), 2);
    HWND painter = nullptr;
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetPropW(child, L"MAIN"))
            painter = child;
    }
    ASSERT_NE(painter, nullptr);
    std::atomic<LRESULT> answer{-1};
    std::thread host([&] { answer = SendMessageW(painter, kHostMayClose, 1, 0); });
    const Control dialog = WaitForDialog(L"Save View Definition");
    dialog.Push(L"Cancel");
    host.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(IsWindow(sheet));
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
}

constexpr wchar_t kStaffBlocks[] = L"type s_pair from structure\r\n"
                                   L"\tlong\t\tlow\r\n"
                                   L"\tstring\t\thigh\r\n"
                                   L"end type\r\n\r\n"
                                   L"shared variables\r\nlong il_count\r\n"
                                   L"declare c_shared cursor for select dept.id from dept;\r\nend variables\r\n\r\n"
                                   L"type variables\r\nstring is_name\r\ns_pair istr_pair\r\n"
                                   L"declare c_staff cursor for select emp.id, emp.name from emp;\r\n"
                                   L"end variables\r\n";

constexpr wchar_t kStaffScript[] = L"long ll_id\r\nstring ls_name\r\n"
                                   L"declare c_staff cursor for select emp.id, emp.name from emp;\r\n"
                                   L"declare p_staff procedure for staff_of(:ll_id);\r\n";

// The window w_staff (or another of that name), with shared, instance and structure variables, as the IDE's session
// holds it.
GroupId LoadStaffWindow(const HostedIde& ide, const std::wstring& name = L"w_staff")
{
    static std::map<std::wstring, GroupId> s_groups;
    if (const auto loaded = s_groups.find(name); loaded != s_groups.end())
        return loaded->second;
    PainterWorkspace().Write(name + L".srw", WindowSource(name, kStaffBlocks));
    PainterWorkspace().Build();
    const std::wstring library = PainterWorkspace().LibraryPath();
    GroupId group = kNoGroup;
    ide.Run([&](tagThis*) {
        vm_GroupLoad(KZ_GetKzThis()->session, name.c_str(), library.c_str(), &group, objectkind::Window);
    });
    s_groups[name] = group;
    return group;
}

// A statement painter started for a script of w_staff, as its script view starts one (or with another caller kind).
void PaintForScript(const HostedIde& ide, int kind, GroupId group, int caller = caller_kind::None)
{
    ide.Begin([kind, group, caller](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        tagPDVStartRequest request{};
        request.script = kStaffScript;
        PDV_Create(nullptr, kind, caller, nullptr, context, &request, group);
    });
}

// A FETCH painted for a script starts from a cursor that the object reaches: its instance, shared and global ones,
// each once, with its declaration; its columns go into the object's variables, offered as host variables: shared
// and global ones by name, instance ones qualified by the object, a structure's member by member.
TEST_F(DesignTest, AFetchStartsFromTheObjectsCursorAndFetchesIntoTheObjectsVariables)
{
    const GlobalDeclarations globals(Ide(), L"declare c_all cursor for select emp.name from emp;\r\n"
                                            L"declare c_shared cursor for select emp.id from emp;\r\n");
    const GroupId group = LoadStaffWindow(Ide());
    ASSERT_NE(group, kNoGroup);
    PaintForScript(Ide(), stmt::FetchCursor, group);
    const Control cursors = WaitForDialog(L"Select Declared Cursor");
    EXPECT_EQ(cursors.Item(PDV_PICK_LIST).Items(), (std::vector<std::wstring>{L"c_staff", L"c_shared", L"c_all"}));
    const std::pair<const wchar_t*, const wchar_t*> sources[] = {
        {L"c_shared", L"declare c_shared cursor for select dept.id from dept;"},
        {L"c_all", L"declare c_all cursor for select emp.name from emp;"},
        {L"c_staff", L"declare c_staff cursor for select emp.id, emp.name from emp;"},
    };
    for (const auto& [name, source] : sources) {
        cursors.Item(PDV_PICK_LIST).Select(name);
        WaitFor(L"the cursor's declaration", [&] { return cursors.Item(PDV_PICK_SOURCE).Text() == source; });
    }
    SaveScreenshot(L"sql painter select declared cursor");
    cursors.Push(L"OK");
    const Control into = WaitForDialog(L"Into Variables");
    const std::vector<std::wstring> offered = into.Item(PDV_HOST_LIST).Items();
    // Each scope lists its own: the shared and the global c_shared both stand there.
    const std::vector<std::wstring> expected{
        L":c_all",   L":c_shared", L":c_shared", L":error", L":il_count",        L":istr_pair.high", L":istr_pair.low",
        L":message", L":sqlca",    L":sqlda",    L":sqlsa", L":w_staff.c_staff", L":w_staff.is_name"};
    EXPECT_EQ(offered, expected);
    // The current row carries the marker picture; the others none.
    EXPECT_NE(into.Item(PDV_INTO_ROW_FIRST).Send(STM_GETIMAGE, IMAGE_BITMAP), 0);
    EXPECT_EQ(into.Item(PDV_INTO_ROW_FIRST + 3).Send(STM_GETIMAGE, IMAGE_BITMAP), 0);
    EXPECT_EQ(into.Item(PDV_INTO_ROW_FIRST + 1).Text(), L"Column1");
    EXPECT_EQ(into.Item(PDV_INTO_ROW_FIRST + 4).Text(), L"Column2");
    SaveScreenshot(L"sql painter into variables with program variables");
    into.Item(PDV_INTO_ROW_FIRST + 2).Click();
    into.Item(PDV_HOST_LIST).Select(L":il_count");
    WaitFor(L"the variable in the first row", [&] { return into.Item(PDV_INTO_ROW_FIRST + 2).Text() == L":il_count"; });
    into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":w_staff.is_name");
    into.Push(L"OK");
    WaitFor(L"Into Variables to close", [&] { return !IsWindow(into); });
    const Control sheet = Ide().Sheet(L"c_staff");
    Ide().Run([&](tagThis*) {
        tagPDVStatement* statement = PainterOf(sheet)->statement;
        ASSERT_EQ(PDV_ListCount(statement->selection), 2);
        std::vector<std::wstring> variables;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection))
            variables.emplace_back(column->intoVariable ? column->intoVariable : L"");
        EXPECT_EQ(variables, (std::vector<std::wstring>{L":il_count", L":w_staff.is_name"}));
        auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(statement->tables));
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(table->name, L"emp");
    });
    CloseSheet(sheet);
}

// The database administration's statement (caller kind 1016) offers no program variables: Into Variables shows its
// list empty, the values dialogs leave it out.
TEST_F(DesignTest, TheDatabaseAdministrationsFetchOffersNoProgramVariables)
{
    const GroupId group = LoadStaffWindow(Ide());
    ASSERT_NE(group, kNoGroup);
    PaintForScript(Ide(), stmt::Update, group, caller_kind::Script);
    PickTable(L"emp", L"Select Table");
    const Control values = WaitForDialog(L"Update Column Values");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(values, PDV_HOST_LIST)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(values, PDV_HOST_LABEL)));
    values.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    const Control update = Ide().Sheet(L"Update");
    update.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(update); });

    PaintForScript(Ide(), stmt::FetchCursor, group, caller_kind::Script);
    WaitForDialog(L"Select Declared Cursor").Push(L"OK");
    const Control into = WaitForDialog(L"Into Variables");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(into, PDV_HOST_LIST)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(into, PDV_HOST_LABEL)));
    EXPECT_TRUE(into.Item(PDV_HOST_LIST).Items().empty());
    // The cursor's source is there to be read: Tab and the arrows leave the caret where it is.
    const Control source = into.Item(PDV_INTO_SOURCE);
    ASSERT_NE(source.Text().find(L"select emp.id"), std::wstring::npos);
    source.Click();
    Ide().Settle();
    const auto caret = [&] {
        DWORD at = 0;
        Ide().Run([&](tagThis*) { at = static_cast<DWORD>(SendMessageW(source, EM_GETSEL, 0, 0)); });
        return at;
    };
    const DWORD before = caret();
    for (WORD key : {VK_RIGHT, VK_DOWN, VK_TAB})
        Press(key);
    Ide().Settle();
    EXPECT_EQ(caret(), before);
    EXPECT_EQ(static_cast<HWND>(FocusedControl()), static_cast<HWND>(source));
    into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":il_count");
    into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":il_count");
    into.Push(L"OK");
    WaitFor(L"Into Variables to close", [&] { return !IsWindow(into); });
    CloseSheet(Ide().Sheet(L"c_staff"));
}

// An object named by the letter of its kind and digits only is one never saved, whose variables have no name to be
// qualified by; a window that merely looks so by another kind's letter offers them.
TEST_F(DesignTest, OnlyAnUntitledWindowKeepsItsInstanceVariablesOutOfTheProgramVariables)
{
    for (const auto& [window, offered] : {std::pair{L"m7", true}, std::pair{L"w7", false}}) {
        const GroupId group = LoadStaffWindow(Ide(), window);
        ASSERT_NE(group, kNoGroup) << window;
        PaintForScript(Ide(), stmt::FetchCursor, group);
        WaitForDialog(L"Select Declared Cursor").Push(L"OK");
        const Control into = WaitForDialog(L"Into Variables");
        const std::vector<std::wstring> names = into.Item(PDV_HOST_LIST).Items();
        const std::wstring instance = std::wstring(L":") + window + L".is_name";
        EXPECT_EQ(std::ranges::count(names, instance), offered ? 1 : 0) << window;
        EXPECT_EQ(std::ranges::count(names, L":il_count"), 1) << window;
        into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":il_count");
        into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":il_count");
        into.Push(L"OK");
        WaitFor(L"Into Variables to close", [&] { return !IsWindow(into); });
        CloseSheet(Ide().Sheet(L"c_staff"));
    }
}

// A singleton SELECT goes back to its script only with a variable for each column it reads: a statement that
// selects into nothing is refused and the painter keeps the design.
TEST_F(DesignTest, ASingletonSelectReturnsToItsScriptOnlyWithAVariableForEachColumn)
{
    const Control view = NewScriptView();
    const Control edit = view.OfClass(L"wedit");
    const Control painter = PaintPasted(view, cmd::PasteSelect, L"Singleton Select");
    Ide().Command(kSelectTables);
    PickTable(L"emp");
    const Control emp = TableWindow(painter, L"emp");
    ClickColumn(emp, 1);
    ClickColumn(emp, 2);
    Ide().Settle();
    Ide().Command(kReturn);
    AnswerDialog(L"Each selected column requires an into variable.");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(painter)) << "the design stays to be given its variables";
    EXPECT_EQ(edit.Text().find(L"INTO"), std::wstring::npos);

    Ide().Command(PDV_CMD_INTO_VARIABLES);
    const Control into = WaitForDialog(L"Into Variables");
    into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":ll_id");
    into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":ls_name");
    into.Push(L"OK");
    WaitFor(L"Into Variables to close", [&] { return !IsWindow(into); });
    Ide().Command(kReturn);
    WaitFor(L"the painter to return", [&] { return !IsWindow(painter); });
    WaitFor(L"the statement in the script", [&] { return edit.Text().find(L"INTO") != std::wstring::npos; });
    const std::wstring text = edit.Text();
    EXPECT_NE(text.find(L":ll_id"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L":ls_name"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"not specified"), std::wstring::npos) << std::string(text.begin(), text.end());
}

constexpr UINT kUndoAll = PDV_CMD_UNDO_ALL;

// Undo All takes a data source's design back to the SELECT its caller gave, and the tables chosen then join it.
TEST_F(DesignTest, UndoAllStartsTheDataSourceAgainFromItsSelect)
{
    const Control sheet = OpenDataSource(L"select emp.name from emp");
    // The title names the connection as the site does, not the sample database's file.
    EXPECT_EQ(sheet.Text().find(L"kzdemo"), std::wstring::npos)
        << std::string(sheet.Text().begin(), sheet.Text().end());
    const Control emp = TableWindow(sheet, L"emp");
    ClickColumn(emp, 1);
    Ide().Settle();
    Ide().Run([&](tagThis*) { EXPECT_EQ(PDV_ListCount(PainterOf(sheet)->statement->selection), 2); });
    Ide().Command(kUndoAll);
    PickTable(L"dept");
    WaitFor(L"the design again, with dept", [&] { return TableWindows(sheet).size() == 2; });
    Ide().Run([&](tagThis*) {
        tagPDVStatement* statement = PainterOf(sheet)->statement;
        EXPECT_EQ(statement->kind, stmt::Select);
        ASSERT_EQ(PDV_ListCount(statement->selection), 1);
        EXPECT_STREQ(static_cast<tagPDVColumn*>(PDV_ListFirst(statement->selection))->name, L"name");
        EXPECT_EQ(PDV_ListCount(statement->tables), 2);
    });
    SaveScreenshot(L"sql painter after undo all");
    Close(sheet);
}

// The Eclipse host's status service, which carries out the host's commands; what it was asked to do.
class HostCommands : public ComObject<IKZ_HostStatus> {
public:
    HRESULT KZ_CALL StateChanged(HWND, BOOL) override { return S_OK; }
    HRESULT KZ_CALL RunCommand(UINT command, const wchar_t* text, const wchar_t* connection,
                               const wchar_t* option) override
    {
        commands.push_back(command);
        texts.emplace_back(OrEmpty(text));
        connections.emplace_back(OrEmpty(connection));
        options.emplace_back(OrEmpty(option));
        return S_OK;
    }
    HRESULT KZ_CALL CarryOut(UINT command, const wchar_t* profile, const wchar_t*, IKZ_String** result,
                             BOOL* paste) override
    {
        commands.push_back(command);
        connections.emplace_back(OrEmpty(profile));
        *paste = TRUE;
        return ReturnText(L"'hosted'", result);
    }
    HRESULT KZ_CALL Offers(UINT command, const wchar_t* connection) override
    {
        offered.emplace_back(command, OrEmpty(connection));
        return offers ? S_OK : E_FAIL;
    }
    std::vector<UINT> commands;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> connections;
    std::vector<std::wstring> options;
    std::vector<std::pair<UINT, std::wstring>> offered;
    bool offers = true;
};

// The texts of the popup menu on the screen.
std::vector<std::wstring> ShownMenuItems()
{
    std::vector<std::wstring> items;
    for (const Control& window : TopLevelWindows()) {
        if (window.ClassName() != L"#32768" || !IsWindowVisible(window))
            continue;
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        for (int at = 0; at < GetMenuItemCount(menu); ++at) {
            wchar_t text[64] = L"";
            GetMenuStringW(menu, at, text, 64, MF_BYPOSITION);
            items.emplace_back(text);
        }
    }
    return items;
}

// In the Eclipse host, a connection through its JDB interface offers the host's messaging in an expression's menu
// when the host says it has it for the connection; the host's text is pasted into the cell.
TEST_F(DesignTest, TheHostsMessagingPastesItsTextIntoAnExpression)
{
    static ComPtr<HostCommands> host;
    host = MakeCom<HostCommands>();
    UINT kept = 0;
    std::wstring profile;
    const Control sheet = OpenDesign(L"q_messaging", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    TypeInRavelinCell(where, 1, kLeft, L"emp.name");
    const auto reachedThrough = [&](const wchar_t* name) {
        Ide().Run([&](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            FindService<IKZ_DataSourceService>(context->services)
                ->AddConnection(Session().Request(), L"hosted", name, L"", nullptr);
            tagPDVContext* painter = PainterOf(sheet);
            if (painter->dataSource)
                painter->dataSource->Release();
            painter->dataSource = nullptr;
            ComPtr<IUnknown> named;
            ComPtr<IUnknown> catalog;
            ComPtr<IKZ_String> text;
            if (SUCCEEDED(dts_GetConnectionObjects(Session().Request(), named.GetAddressOf(), catalog.GetAddressOf()))
                && SUCCEEDED(named.As(&text)))
                profile = TextOf(text.Get());
        });
    };
    const auto menuOfValue = [&] {
        RightClickAt(RavelinCellPoint(where, 1, kValue));
        WaitFor(L"the expression menu", [] { return ShownMenus() == 1; });
        return ShownMenuItems();
    };
    std::wstring knownAs;
    Ide().Run([&](tagThis*) {
        ComPtr<IKZ_DataSource> known;
        if (FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services)
                ->GetDataSource(Session().Request(), known.GetAddressOf())
            == S_OK) {
            KZStringPtr name;
            known->GetProfileName(name.Out());
            knownAs = name.ToString();
        }
        kept = KZ_GetKzThis()->modeFlags;
        KZ_GetKzThis()->modeFlags |= mode::EclipseHosted;
        KZ_GetKzThis()->services->Register(HostStatusService, host.Get());
    });
    reachedThrough(L"ODBC");
    const auto without = menuOfValue();
    Press(VK_ESCAPE);
    EXPECT_EQ(std::ranges::count(without, L"Messaging..."), 0) << "not through the JDB interface";
    reachedThrough(L"JDBC");
    host->offers = false;
    const auto refused = menuOfValue();
    Press(VK_ESCAPE);
    EXPECT_EQ(std::ranges::count(refused, L"Messaging..."), 0) << "the host has none for the connection";
    host->offers = true;
    const auto items = menuOfValue();
    const auto at = std::ranges::find(items, L"Messaging...");
    ASSERT_NE(at, items.end());
    EXPECT_EQ(at - items.begin(), 5) << "after Select...";
    SaveScreenshot(L"sql painter messaging item");
    for (auto step = items.begin(); step <= at; ++step)
        Press(VK_DOWN);
    Press(VK_RETURN);
    WaitFor(L"the host's text", [&] { return RavelinCell(where, 1, kValue) == L"'hosted'"; });
    Ide().Run([&](tagThis*) {
        KZ_GetKzThis()->services->Revoke(HostStatusService);
        KZ_GetKzThis()->modeFlags = kept;
        const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
        if (knownAs.empty())
            sources->RemoveConnection(Session().Request());
        else
            sources->AddConnection(Session().Request(), knownAs.c_str(), L"ODBC", L"", nullptr);
    });
    EXPECT_EQ(host->offered, (std::vector<std::pair<UINT, std::wstring>>(2, {host_command::Messaging, profile})));
    EXPECT_EQ(host->commands, (std::vector<UINT>{host_command::Messaging}));
    EXPECT_EQ(host->connections, (std::vector<std::wstring>{profile}));
    CloseWithoutSaving(sheet);
    host.Reset();
}

// An OData retrieval reads one entity: choosing another asks first, and Yes replaces the one there.
TEST_F(DesignTest, AnODataRetrievalReplacesItsEntityOnceTheUserAgrees)
{
    const Control sheet = OpenDataSource(L"select emp.name from emp");
    TableWindow(sheet, L"emp");
    Ide().Run([&](tagThis*) { PainterOf(sheet)->odataSource = 1; });
    Ide().Command(kSelectTables);
    AnswerDialog(L"Selecting a new entity will delete the existing entity from this retrieval.  Do you wish to "
                 L"continue?",
                 L"&No");
    Ide().Settle();
    EXPECT_EQ(TableWindows(sheet).size(), 1u) << "No keeps the entity";
    Ide().Command(kSelectTables);
    const Control question = WaitForDialog(L"OData Interface");
    SaveScreenshot(L"sql painter odata entity question");
    question.Push(L"&Yes");
    PickTable(L"dept", L"Select Table");
    WaitFor(L"dept alone", [&] { return TableWindows(sheet).size() == 1; });
    Ide().Run([&](tagThis*) {
        tagPDVStatement* statement = PainterOf(sheet)->statement;
        ASSERT_EQ(PDV_ListCount(statement->tables), 1);
        EXPECT_STREQ(static_cast<tagPDVTable*>(PDV_ListFirst(statement->tables))->name, L"dept");
        PainterOf(sheet)->odataSource = 0;
    });
    Close(sheet);
}

// The preview of an OData service's statement is the database's result text, which the Eclipse host's status
// service shows, with its root element unless the options say "root=no"; without that service the painter says that
// the result has no place to show.
TEST_F(DesignTest, AnODataPreviewHandsTheResultToTheHost)
{
    static ComPtr<HostCommands> host;
    host = MakeCom<HostCommands>();
    const Control sheet = OpenDataSource(L"select emp.name from emp");
    TableWindow(sheet, L"emp");
    const auto options = [&](const wchar_t* text) {
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            painter->odataSource = text ? 1 : 0;
            shr_MemFree(painter->heap, painter->sourceOptions);
            painter->sourceOptions = text ? shr_StrDup(painter->heap, text) : nullptr;
        });
    };
    options(L"root=no");
    Ide().Command(kPreview);
    AnswerDialog(L"offers no place to show it here.");
    Ide().Run([](tagThis*) { KZ_GetKzThis()->services->Register(HostStatusService, host.Get()); });
    Ide().Command(kPreview);
    options(L"elements=yes");
    Ide().Command(kPreview);
    Ide().Settle();
    Ide().Run([](tagThis*) { KZ_GetKzThis()->services->Revoke(HostStatusService); });
    ASSERT_EQ(host->commands, (std::vector<UINT>{host_command::ShowODataResult, host_command::ShowODataResult}));
    EXPECT_EQ(host->options, (std::vector<std::wstring>{L"NoRoot", L"IncludeRoot"}));
    EXPECT_NE(host->texts[0].find(L"<"), std::wstring::npos) << "the rows as the database renders them";
    options(nullptr);
    Close(sheet);
    host.Reset();
}

// A query object or a statement for a script has no caller's SELECT: its menu offers no Undo All.
TEST_F(DesignTest, OnlyADataSourceOffersUndoAll)
{
    const Control sheet = OpenDesign(L"q_no_undo", L"select emp.name from emp");
    Ide().Run([&](tagThis*) {
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), PainterOf(sheet)->painterWindow);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetMenuState(menu, kUndoAll, MF_BYCOMMAND), static_cast<UINT>(-1));
    });
    CloseWithoutSaving(sheet);
}

Control DesignTest::PaintNestedDepartmentIds(const Control& where)
{
    TypeInRavelinCell(where, 1, kLeft, L"emp.dept_id");
    TypeInRavelinCell(where, 1, kOperator, L"in");
    RightClickAt(RavelinCellPoint(where, 1, kValue));
    Press(L'S');
    const Control nested = Ide().Sheet(L"emp.dept_id in ( Nested Select )");
    PickTable(L"dept");
    ClickColumn(TableWindow(nested, L"dept"), 1);
    Ide().Settle();
    return nested;
}

// A criteria row's value can be a select of its own: painted in a nested painter, it comes back into the row, is
// stored inside the query's design and runs with it; typing over it makes the row a plain value again.
TEST_F(DesignTest, ACriteriaRowTakesANestedSelectPaintedApart)
{
    const Control sheet = OpenDesign(L"q_nested", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    const Control nested = PaintNestedDepartmentIds(where);
    SaveScreenshot(L"sql painter nested select");
    Ide().Command(kReturn);
    WaitFor(L"the nested painter to close", [&] { return !IsWindow(nested); });
    WaitFor(L"the nested select in the row",
            [&] { return RavelinCell(where, 1, kValue).find(L"dept.id") != std::wstring::npos; });
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_nested.srq");
    EXPECT_NE(saved.find(L"NEST = KZSELECT("), std::wstring::npos) << std::string(saved.begin(), saved.end());
    Ide().Command(kPreview);
    WaitForWindow(L"SQL Preview - 3 rows").Post(WM_CLOSE);
    TypeInRavelinCell(where, 1, kValue, L"(1)");
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring plain = Workspace().Read(L"q_nested.srq");
    EXPECT_EQ(plain.find(L"NEST"), std::wstring::npos) << std::string(plain.begin(), plain.end());
    EXPECT_NE(plain.find(L"(1)"), std::wstring::npos);
    Ide().Command(kPreview);
    WaitForWindow(L"SQL Preview - 2 rows").Post(WM_CLOSE);
    Close(sheet);
}

// While a row's nested select is painted, the row's menu offers no second one but keeps its row commands; the select
// goes back to its own row after rows were inserted above it, whichever page is in front by then.
TEST_F(DesignTest, ANestedSelectGoesBackToItsRowWhateverChangedMeanwhile)
{
    const Control sheet = OpenDesign(L"q_nested_rows", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    const Control nested = PaintNestedDepartmentIds(where);
    Ide().Run([&](tagThis*) { KZ_SheetRestore(KZ_GetKzThis(), sheet); });
    Ide().Settle();
    RightClickAt(RavelinCellPoint(where, 1, kValue));
    WaitFor(L"the expression menu", [] { return ShownMenus() == 1; });
    const auto items = ShownMenuItems();
    EXPECT_EQ(std::ranges::count(items, L"&Select..."), 0) << "one nested select at a time";
    EXPECT_EQ(std::ranges::count(items, L"&Insert Clause"), 1);
    SaveScreenshot(L"sql painter menu while nested");
    Press(L'I');
    Ide().Settle();
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"", L"emp.dept_id"}));
    ShowPage(sheet, L"Sort");
    Ide().Run([&](tagThis*) { SendMessageW(KZ_GetKzThis()->hwndClient, WM_MDIACTIVATE, AsParam(HWND(nested)), 0); });
    Ide().Settle();
    Ide().Command(kReturn);
    WaitFor(L"the nested painter to close", [&] { return !IsWindow(nested); });
    WaitFor(L"the nested select in its row",
            [&] { return RavelinCell(where, 2, kValue).find(L"dept.id") != std::wstring::npos; });
    EXPECT_EQ(RavelinCell(where, 1, kValue), L"");
    CloseWithoutSaving(sheet);
}

// Insert From Select: the INSERT's columns take their rows from a SELECT painted in a painter of its own; one of
// another column count is refused by that painter, which stays for the SELECT to be mended. A computed column counts
// as one.
TEST_F(DesignTest, AnInsertTakesItsRowsFromASelectPaintedApart)
{
    Ide().Begin([](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), L"function://?action=new"); });
    const Control function = Ide().Sheet(L"(Untitled)");
    const Control view = function.ScriptView();
    view.OfClass(L"wedit").Click();
    view.Command(cmd::PasteInsert);
    const Control painter = Ide().Sheet(L"Insert");
    PickTable(L"emp", L"Select Table");
    WaitForDialog(L"Insert Column Values").Push(L"&Select");
    const auto paintSelect = [&](int columns) {
        const Control select = Ide().Sheet(L"Insert From Select");
        PickTable(L"emp");
        const Control emp = TableWindow(select, L"emp");
        for (int column = 1; column <= columns; ++column)
            ClickColumn(emp, column);
        Ide().Settle();
        Ide().Command(kReturn);
        return select;
    };
    // Two columns for three: refused, and the SELECT's painter keeps its design.
    const Control select = paintSelect(2);
    AnswerDialog(L"This insert and select are not compatible.");
    Ide().Settle();
    ASSERT_TRUE(IsWindow(select)) << "the SELECT stays to be mended";
    Ide().Run([&](tagThis*) { EXPECT_EQ(PainterOf(painter)->statement->linked, nullptr); });
    TypeInRavelinCell(ShowPage(select, L"Compute").Item(kComputeGrid), 1, 1, L"emp.dept_id");
    Ide().Command(kReturn);
    WaitFor(L"the select painter to close", [&] { return !IsWindow(select); });
    // The values dialog comes back: the rows show the SELECT's columns, which are not typed over; clearing asks about
    // the SELECT.
    const Control values = WaitForDialog(L"Insert Column Values");
    EXPECT_EQ(values.Item(PDV_VALUES_HEADER).Text(), L"Select Column");
    const std::wstring sources[] = {values.Item(kFirstValueEdit).Text(), values.Item(kFirstValueEdit + 4).Text(),
                                    values.Item(kFirstValueEdit + 8).Text()};
    EXPECT_EQ(sources[0], L"emp.id");
    EXPECT_EQ(sources[1], L"emp.name");
    EXPECT_EQ(sources[2], L"emp.dept_id");
    EXPECT_FALSE(IsWindowEnabled(values.Item(kFirstValueEdit)));
    SaveScreenshot(L"sql painter insert values from select");
    values.Push(L"&Clear");
    AnswerDialog(L"About to clear current select. Are you sure?", L"&No");
    EXPECT_EQ(values.Item(PDV_VALUES_HEADER).Text(), L"Select Column");
    values.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    const std::wstring text = ScriptTextOnceItHolds(view, L"INSERT INTO");
    const std::string shown(text.begin(), text.end());
    EXPECT_NE(text.find(L"SELECT"), std::wstring::npos) << shown;
    EXPECT_EQ(text.find(L"VALUES"), std::wstring::npos) << shown;
    EXPECT_NE(text.find(L"FROM emp"), std::wstring::npos) << shown;
    SaveScreenshot(L"sql painter insert from select returned");
}

// The SELECT that gives an INSERT its rows goes with the INSERT's table: chosen again, the table takes values.
TEST_F(DesignTest, ClosingTheTableOfAnInsertLetsGoOfItsSelect)
{
    const Control view = NewScriptView();
    const Control painter = PaintPasted(view, kPasteInsert, L"Insert");
    Ide().Command(kSelectTables);
    PickTable(L"emp", L"Select Table");
    WaitForDialog(L"Insert Column Values").Push(L"&Select");
    const Control select = Ide().Sheet(L"Insert From Select");
    PickTable(L"emp");
    const Control source = TableWindow(select, L"emp");
    for (int column = 1; column <= 3; ++column)
        ClickColumn(source, column);
    Ide().Settle();
    Ide().Command(kReturn);
    WaitFor(L"the select painter to close", [&] { return !IsWindow(select); });
    const Control back = WaitForDialog(L"Insert Column Values");
    back.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(back); });
    tagPDVContext* context = PainterOf(painter);
    ASSERT_TRUE(context->statement->linked);
    // Its values come from the SELECT's columns in their order: the insertion list's boxes do not move.
    const auto insertOrder = [&] {
        std::vector<std::wstring> names;
        Ide().Run([&](tagThis*) {
            for (const tagPDVValue* pair : PDV_Items<tagPDVValue>(context->statement->insertValues))
                names.emplace_back(pair->column ? pair->column->name : L"");
        });
        return names;
    };
    const std::vector<std::wstring> before = insertOrder();
    ASSERT_EQ(before.size(), 3u);
    DragBoxToStart(painter, before.back());
    EXPECT_EQ(insertOrder(), before);

    const Control emp = TableWindow(painter, L"emp");
    RECT frame{};
    GetWindowRect(emp, &frame);
    RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
    Ide().Settle();
    Press(L'C');
    WaitFor(L"the table to close", [&] { return !IsWindow(emp); });
    EXPECT_EQ(context->statement->linked, nullptr);
    PickTable(L"emp", L"Select Table");
    const Control values = WaitForDialog(L"Insert Column Values");
    EXPECT_EQ(values.Item(PDV_VALUES_HEADER).Text(), L"Value");
    EXPECT_TRUE(IsWindowEnabled(values.Item(kFirstValueEdit)));
    values.Item(kFirstValueEdit).SetText(L"9");
    values.Push(L"OK");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    const std::wstring text = ScriptTextOnceItHolds(view, L"INSERT INTO");
    EXPECT_NE(text.find(L"VALUES"), std::wstring::npos) << std::string(text.begin(), text.end());
}

// Once its table is chosen a DELETE asks for the rows it deletes: its Where page comes to the front.
TEST_F(DesignTest, ADeleteTurnsToItsWherePageOnceItsTableIsChosen)
{
    const Control view = NewScriptView();
    const Control painter = PaintPasted(view, kPasteDelete, L"Delete");
    tagPDVContext* context = PainterOf(painter);
    ShowPage(painter, L"Sort");
    ASSERT_TRUE(context->wherePage);
    EXPECT_FALSE(IsWindowVisible(context->wherePage)) << "another page is in front to begin with";
    Ide().Command(kSelectTables);
    PickTable(L"emp", L"Select Table");
    WaitFor(L"the Where page in front", [&] { return IsWindowVisible(context->wherePage) != FALSE; });
    EXPECT_TRUE(context->syntaxModified);
    Ide().Settle();
    SaveScreenshot(L"sql painter delete asks for its rows");
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    ScriptTextOnceItHolds(view, L"DELETE FROM emp");
}

// Where the connection lets an UPDATE name several tables, the user says which of those chosen it changes: that
// one goes first, and its values are asked for.
TEST_F(DesignTest, AnUpdateOverSeveralTablesTakesTheTableChosenAsItsTarget)
{
    const Control view = NewScriptView();
    const Control painter = PaintPasted(view, kPasteUpdate, L"Update");
    tagPDVContext* context = PainterOf(painter);
    // Neither test database takes a multi-table UPDATE: the painter is told that its connection does.
    context->dbMultiTableDml = 1;
    Ide().Command(kSelectTables);
    const Control tables = WaitForDialog(L"Select Tables");
    ClickAt(tables.Item(PDV_TABLES_LIST).ItemPoint(L"dept"));
    ClickAt(tables.Item(PDV_TABLES_LIST).ItemPoint(L"emp"), {VK_CONTROL});
    tables.Push(L"Open");
    const Control choose = WaitForDialog(L"Select one table to update");
    EXPECT_EQ(choose.Item(PDV_TABLES_LIST).Items(), (std::vector<std::wstring>{L"dept", L"emp"}));
    EXPECT_EQ(choose.Item(PDV_TABLES_LIST).SelectedItem(), L"dept") << "the first table is chosen to begin with";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(choose, IDCANCEL)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(choose, PDV_TABLES_SYSTEM)));
    SaveScreenshot(L"sql painter update chooses its table");
    choose.Item(PDV_TABLES_LIST).Select(L"emp");
    choose.Push(L"OK");
    const Control values = WaitForDialog(L"Update Column Values");
    const auto* first = static_cast<tagPDVTable*>(PDV_ListFirst(context->statement->tables));
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->name, L"emp");
    EXPECT_EQ(PDV_ListCount(context->statement->tables), 2);
    EXPECT_EQ(context->statement->flags & stmt_flag::ChooseFirstTable, 0u) << "the question is asked once";
    values.Push(L"Cancel");
    WaitFor(L"the values dialog to close", [&] { return !IsWindow(values); });
    // The windows were arranged in the new order: emp's stands left of dept's.
    Ide().Settle();
    EXPECT_LT(ScreenRect(TableWindow(painter, L"emp")).left, ScreenRect(TableWindow(painter, L"dept")).left);
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    ScriptTextOnceItHolds(view, L"UPDATE emp");
}

// The table window's menu takes every column of the table into the selection, or every one out of it.
TEST_F(DesignTest, SelectAllAndDeselectAllTakeTheWholeTable)
{
    const Control sheet = OpenDesign(L"q_all", L"select emp.name from emp");
    const Control emp = TableWindow(sheet, L"emp");
    const auto menu = [&](wchar_t key) {
        RECT frame{};
        GetWindowRect(emp, &frame);
        RightClickAt({(frame.left + frame.right) / 2, frame.top + 10});
        Ide().Settle();
        // Select All, Deselect All and Close; the sample database knows no Holdlock.
        EXPECT_TRUE(MenuShown({PDV_TEXT_SELECT_ALL_COLUMNS, PDV_TEXT_DESELECT_ALL_COLUMNS, PDV_CMD_CLOSE_TABLE}));
        Press(key);
        Ide().Settle();
    };
    const auto selected = [&] {
        int count = 0;
        Ide().Run([&](tagThis*) { count = PDV_ListCount(PainterOf(sheet)->statement->selection); });
        return count;
    };
    menu(L'A');
    EXPECT_EQ(selected(), 3);
    SaveScreenshot(L"sql painter all columns selected");
    menu(L'D');
    EXPECT_EQ(selected(), 0);
    menu(L'A');
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_NE(Workspace().Read(L"q_all.srq").find(L"COLUMN(NAME=\"emp.dept_id\")"), std::wstring::npos);
    // The selection list scrolls a box at a time, as far as its last box.
    EXPECT_EQ(BoxTexts(sheet), (std::vector<std::wstring>{L"id", L"name", L"dept_id"}));
    const Control box = sheet.Find(L"the first box", [](const Control& window) {
        return window.ClassName() == kColumnBoxClass && window.Text() == L"id";
    });
    const Control list(GetParent(box));
    const Control strip(GetParent(list));
    const Control bar = strip.OfClass(L"ScrollBar");
    int low = -1;
    int high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(high, 2) << "one position a box";
    const LONG start = RectInParent(box).left;
    for (int click = 0; click < 3; ++click)
        strip.Send(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(static_cast<HWND>(bar)));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
    const Control last = sheet.Find(L"the last box", [](const Control& window) {
        return window.ClassName() == kColumnBoxClass && window.Text() == L"dept_id";
    });
    EXPECT_EQ(RectInParent(last).left, start) << "the last box is shown first";
    EXPECT_LT(RectInParent(box).left, 0);
    SaveScreenshot(L"sql painter selection list scrolled");
    strip.Send(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(static_cast<HWND>(bar)));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    Close(sheet);
}

// A row's menu inserts an empty row before it, deletes it, and clears them all; the criteria follow the rows.
TEST_F(DesignTest, CriteriaRowsAreInsertedDeletedAndCleared)
{
    const Control sheet = OpenDesign(L"q_rows", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    TypeInRavelinCell(where, 1, kLeft, L"emp.id");
    TypeInRavelinCell(where, 1, kValue, L"1");
    const auto cellMenu = [&](int row, int column, wchar_t key) {
        RightClickAt(RavelinCellPoint(where, row, column));
        Press(key);
        Ide().Settle();
    };
    const auto criteria = [&] {
        std::vector<std::wstring> lefts;
        Ide().Run([&](tagThis*) {
            for (tagPDVCriterion* c : PDV_Items<tagPDVCriterion>(PainterOf(sheet)->statement->where))
                lefts.emplace_back(c->left ? c->left : L"");
        });
        return lefts;
    };
    // The paste items come from the first popup of the expression menu's resource, in its order.
    std::vector<UINT> pasteItems;
    if (HMENU bar = LoadMenuW(GetModuleHandleW(L"kzsql170.dll"), MAKEINTRESOURCEW(PDV_MENU_EXPRESSION))) {
        HMENU popup = GetSubMenu(bar, 0);
        for (int at = 0; popup && at < GetMenuItemCount(popup); ++at)
            pasteItems.push_back(GetMenuItemID(popup, at));
        DestroyMenu(bar);
    }
    EXPECT_EQ(pasteItems, (std::vector<UINT>{PDV_CMD_PASTE_COLUMNS, PDV_CMD_PASTE_FUNCTIONS, PDV_CMD_PASTE_ARGUMENTS,
                                             PDV_CMD_PASTE_VALUES}));
    // The paste list puts a column of the statement's tables into the value.
    RightClickAt(RavelinCellPoint(where, 1, kValue));
    Press(L'O');
    const Control paste = WaitForDialog(L"Paste");
    EXPECT_EQ(paste.Text(), L"Paste");
    EXPECT_EQ(paste.Item(PDV_PASTE_COLUMNS_LIST).Items(),
              (std::vector<std::wstring>{L"emp.id", L"emp.name", L"emp.dept_id"}));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(paste, PDV_PASTE_FUNCTIONS_LIST)));
    EXPECT_FALSE(IsWindowEnabled(paste.Item(IDOK))) << "Paste waits for a choice";
    SaveScreenshot(L"sql painter paste list");
    paste.Item(PDV_PASTE_COLUMNS_LIST).Select(L"emp.dept_id");
    paste.Push(L"Paste");
    WaitFor(L"the pasted column", [&] { return RavelinCell(where, 1, kValue) == L"emp.dept_id"; });
    // It went by the clipboard.
    std::wstring copied;
    Ide().Run([&](tagThis*) {
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                copied = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
    });
    EXPECT_EQ(copied, L"emp.dept_id");
    // The values list gives the column's values from the database, a text as a literal.
    TypeInRavelinCell(where, 1, kLeft, L"emp.name");
    TypeInRavelinCell(where, 1, kValue, L"");
    RightClickAt(RavelinCellPoint(where, 1, kValue));
    Press(L'V');
    // They stand in a Ravelin control on the painter's transaction; a click on a row pastes its value.
    const Control values = WaitForDialog(L"Paste");
    const Control rows = values.Item(PDV_CMD_PASTE_VALUES);
    ASSERT_EQ(rows.ClassName(), L"kzrv170");
    WaitFor(L"the column's values", [&] { return SendMessageW(rows, rvm::GetRowCount, 0, 0) == 3; });
    std::vector<std::wstring> shown;
    int header = 0;
    int line = 0;
    Ide().Run([&](tagThis*) {
        for (int row = 1; row <= 3; ++row) {
            wchar_t text[16] = L"";
            rve_GetItemString(rows, row, 1, text, 16);
            shown.emplace_back(text);
        }
        wchar_t* heights = rve_Describe(rows, L"ravelin.header.height\travelin.detail.height");
        const int perInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
        header = MulDiv(_wtoi(heights), perInch, 1000);
        line = MulDiv(_wtoi(std::wcschr(heights, L'\n') + 1), perInch, 1000);
        rve_FreeString(heights);
    });
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Ann", L"Bob", L"Cy"}));
    SaveScreenshot(L"sql painter paste list values");
    ClickAt(rows.ToScreen({20, header + line + line / 2}));
    WaitFor(L"the pasted value", [&] { return RavelinCell(where, 1, kValue) == L"'Bob'"; });
    EXPECT_FALSE(IsWindow(values));
    TypeInRavelinCell(where, 1, kLeft, L"emp.id");
    TypeInRavelinCell(where, 1, kValue, L"1");
    cellMenu(1, kValue, L'I');
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"", L"emp.id", L""}));
    TypeInRavelinCell(where, 1, kLeft, L"emp.name");
    TypeInRavelinCell(where, 1, kValue, L"'Ann'");
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(criteria(), (std::vector<std::wstring>{L"emp.name", L"emp.id"}));
    // A row inserted into the saved query marks it changed in its title at once.
    EXPECT_EQ(sheet.Text().find(L" *"), std::wstring::npos) << sheet.Text();
    cellMenu(1, kValue, L'I');
    EXPECT_NE(sheet.Text().find(L"q_rows *"), std::wstring::npos) << sheet.Text();
    cellMenu(1, kValue, L'D');
    cellMenu(1, kValue, L'D');
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"emp.id", L""}));
    EXPECT_EQ(RavelinCell(where, 1, kValue), L"1");
    // Deleting the last row leaves the row above it without a connective; the only row leaves an empty one.
    cellMenu(2, kLeft, L'D');
    EXPECT_EQ(RavelinRows(where, 4), std::vector<std::wstring>{L""});
    cellMenu(1, kLeft, L'D');
    EXPECT_EQ(RavelinRows(where), std::vector<std::wstring>{L""});
    EXPECT_TRUE(criteria().empty());
    TypeInRavelinCell(where, 1, kLeft, L"emp.id");
    TypeInRavelinCell(where, 1, kValue, L"1");
    cellMenu(1, kValue, L'L');
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"", L""}));
    EXPECT_TRUE(criteria().empty());
    // The same commands sent to the page act on its current row, and a paste command on its current expression.
    TypeInRavelinCell(where, 1, kLeft, L"emp.id");
    TypeInRavelinCell(where, 1, kValue, L"1");
    const auto command = [&](UINT id) {
        SendMessageW(GetParent(where), WM_COMMAND, id, 0);
        Ide().Settle();
    };
    command(PDV_CMD_INSERT_ROW);
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"", L"emp.id", L""}));
    command(PDV_CMD_DELETE_ROW);
    EXPECT_EQ(RavelinRows(where), (std::vector<std::wstring>{L"emp.id", L""}));
    ClickAt(RavelinCellPoint(where, 1, kValue));
    Ide().Settle();
    PostMessageW(GetParent(where), WM_COMMAND, PDV_CMD_PASTE_COLUMNS, 0);
    const Control sent = WaitForDialog(L"Paste");
    sent.Item(PDV_PASTE_COLUMNS_LIST).Select(L"emp.dept_id");
    sent.Push(L"Paste");
    WaitFor(L"the column pasted by the command", [&] { return RavelinCell(where, 1, kValue) == L"emp.dept_id"; });
    EXPECT_EQ(criteria(), std::vector<std::wstring>{L"emp.id"});
    command(PDV_CMD_CLEAR_ROWS);
    EXPECT_TRUE(criteria().empty());
    CloseWithoutSaving(sheet);
}

// A new statement empties the Where rows even while one of them is being edited: the rows that the page stores
// afterwards belong to the new statement alone.
TEST_F(DesignTest, ANewStatementEmptiesTheCriteriaRowsBeingEdited)
{
    const Control sheet = OpenDesign(L"q_new_rows", L"select emp.name from emp where emp.id = 1");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    WaitFor(L"the stored criterion", [&] { return RavelinCell(where, 1, kLeft) == L"emp.id"; });
    ClickAt(RavelinCellPoint(where, 1, kValue));
    Ide().Settle();
    Ide().Command(cmd::NewObject);
    WaitFor(L"the save question or the tables", [] {
        return FindWindowW(L"#32770", L"Query") != nullptr || FindWindowW(L"#32770", L"Select Tables") != nullptr;
    });
    if (FindWindowW(L"#32770", L"Query"))
        WaitForDialog(L"Query").Push(L"&No");
    const Control tables = WaitForDialog(L"Select Tables");
    EXPECT_EQ(RavelinRows(where), std::vector<std::wstring>{L""});
    tables.Push(L"Cancel");
    Ide().Settle();
    if (IsWindow(sheet))
        Close(sheet);
}

// A computed column's expression takes a function of the database from the paste list, which offers the database's
// scalar functions and then its aggregate functions.
TEST_F(DesignTest, AComputedExpressionTakesAFunctionFromThePasteList)
{
    const Control sheet = OpenDesign(L"q_paste_compute", L"select emp.name from emp");
    const Control compute = ShowPage(sheet, L"Compute").Item(kComputeGrid);
    RightClickAt(RavelinCellPoint(compute, 1, 1));
    Press(L'F');
    const Control paste = WaitForDialog(L"Paste");
    const std::vector<std::wstring> functions = paste.Item(PDV_PASTE_FUNCTIONS_LIST).Items();
    ASSERT_FALSE(functions.empty());
    EXPECT_EQ(std::ranges::count(functions, std::wstring()), 0) << "no empty entry";
    for (const wchar_t* function : {L"upper( )", L"substr( )", L"count(*)", L"sum( )", L"avg( )"})
        EXPECT_EQ(std::ranges::count(functions, std::wstring(function)), 1) << function;
    paste.Item(PDV_PASTE_FUNCTIONS_LIST).Select(functions.front());
    paste.Push(L"Paste");
    WaitFor(L"the pasted function", [&] { return RavelinCell(compute, 1, 1) == functions.front(); });
    TypeInRavelinCell(compute, 1, 1, L"");
    // The command sent to the page pastes into the current row's expression, which becomes its computed column.
    PostMessageW(GetParent(compute), WM_COMMAND, PDV_CMD_PASTE_FUNCTIONS, 0);
    const Control again = WaitForDialog(L"Paste");
    again.Item(PDV_PASTE_FUNCTIONS_LIST).Select(L"count(*)");
    again.Push(L"Paste");
    WaitFor(L"the function pasted by the command", [&] { return RavelinCell(compute, 1, 1) == L"count(*)"; });
    std::vector<std::wstring> computed;
    Ide().Run([&](tagThis*) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(PainterOf(sheet)->statement->computed))
            computed.emplace_back(column->name);
    });
    EXPECT_EQ(computed, std::vector<std::wstring>{L"count(*)"});
    TypeInRavelinCell(compute, 1, 1, L"");
    CloseWithoutSaving(sheet);
}

// The Compute page has a row per computed column, or one empty row. Insert Compute appends an empty row, Delete
// Compute takes a row and its column out (the rows below move up, and the last row leaves an empty one), and Clear
// empties a row, whose column goes at the next commit; the selection list's boxes follow the computed columns.
TEST_F(DesignTest, ComputeRowsAreDeletedInsertedAndCleared)
{
    const Control sheet = OpenDesign(L"q_compute_rows", L"select emp.name from emp");
    const Control compute = ShowPage(sheet, L"Compute").Item(kComputeGrid);
    EXPECT_TRUE(FillsItsPage(compute));
    const auto rowMenu = [&](int row, wchar_t key) {
        RightClickAt(RavelinCellPoint(compute, row, 1));
        Press(key);
        Ide().Settle();
    };
    const auto computed = [&] {
        std::vector<std::wstring> names;
        Ide().Run([&](tagThis*) {
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(PainterOf(sheet)->statement->computed))
                names.emplace_back(column->name);
        });
        return names;
    };
    // The output name is typed only for a view; the expression takes the grid's width, in thousandths of an inch.
    EXPECT_EQ(RavelinNumber(compute, L"#2.visible"), 0);
    EXPECT_EQ(RavelinNumber(compute, L"ravelin.detail.height"), 166);
    EXPECT_EQ(RavelinNumber(compute, L"#1.width"), MulDiv(Width(ClientRect(compute)), 1000, 96) - 1);
    TypeInRavelinCell(compute, 1, 1, L"count(*)");
    rowMenu(1, L'I');
    EXPECT_EQ(RavelinRows(compute), (std::vector<std::wstring>{L"count(*)", L""}));
    EXPECT_EQ(computed(), std::vector<std::wstring>{L"count(*)"});
    TypeInRavelinCell(compute, 2, 1, L"max(emp.id)");
    rowMenu(1, L'D');
    EXPECT_EQ(RavelinRows(compute), std::vector<std::wstring>{L"max(emp.id)"});
    EXPECT_EQ(computed(), std::vector<std::wstring>{L"max(emp.id)"});
    EXPECT_EQ(BoxTexts(sheet), (std::vector<std::wstring>{L"name", L"max(emp.id)"}));
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_NE(Workspace().Read(L"q_compute_rows.srq").find(L"COMPUTE(NAME=\"max(emp.id)\")"), std::wstring::npos);
    rowMenu(1, L'L');
    EXPECT_EQ(RavelinCell(compute, 1, 1), L"");
    EXPECT_EQ(computed(), std::vector<std::wstring>{L"max(emp.id)"}) << "a cleared row's column stays until the commit";
    Ide().Command(kSave);
    Ide().Settle();
    EXPECT_EQ(Workspace().Read(L"q_compute_rows.srq").find(L"COMPUTE("), std::wstring::npos);
    EXPECT_TRUE(computed().empty());
    EXPECT_EQ(BoxTexts(sheet), std::vector<std::wstring>{L"name"});
    // Down in the last row opens another; deleting the only row leaves one empty row.
    ClickAt(RavelinCellPoint(compute, 1, 1));
    Press(VK_DOWN);
    Ide().Settle();
    EXPECT_EQ(RavelinRows(compute).size(), 2u);
    rowMenu(2, L'D');
    rowMenu(1, L'D');
    EXPECT_EQ(RavelinRows(compute), std::vector<std::wstring>{L""});
    // The same commands sent to the page act on its current row; Insert Compute still appends at the end.
    const auto command = [&](UINT id) {
        SendMessageW(GetParent(compute), WM_COMMAND, id, 0);
        Ide().Settle();
    };
    TypeInRavelinCell(compute, 1, 1, L"count(*)");
    command(PDV_CMD_INSERT_ROW);
    TypeInRavelinCell(compute, 2, 1, L"max(emp.id)");
    ClickAt(RavelinCellPoint(compute, 1, 1));
    Ide().Settle();
    command(PDV_CMD_INSERT_ROW);
    EXPECT_EQ(RavelinRows(compute), (std::vector<std::wstring>{L"count(*)", L"max(emp.id)", L""}));
    ClickAt(RavelinCellPoint(compute, 1, 1));
    Ide().Settle();
    command(PDV_CMD_DELETE_ROW);
    EXPECT_EQ(RavelinRows(compute), (std::vector<std::wstring>{L"max(emp.id)", L""}));
    EXPECT_EQ(computed(), std::vector<std::wstring>{L"max(emp.id)"});
    command(PDV_CMD_CLEAR_ROWS);
    EXPECT_EQ(RavelinCell(compute, 1, 1), L"");
    CloseWithoutSaving(sheet);
}

// For a host that takes its SQL as text, a SELECT typed as a criterion's value becomes its nested select; a plain
// value stays a value.
TEST_F(DesignTest, AHostsTypedSelectBecomesTheRowsNestedSelect)
{
    const Control sheet = OpenDesign(L"q_typed_nested", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    static UINT kept = 0;
    Ide().Run([](tagThis*) {
        kept = KZ_GetKzThis()->modeFlags;
        KZ_GetKzThis()->modeFlags |= mode::EclipseHosted;
    });
    TypeInRavelinCell(where, 1, kLeft, L"emp.dept_id");
    TypeInRavelinCell(where, 1, kOperator, L"in");
    TypeInRavelinCell(where, 1, kValue, L"select dept.id from dept");
    TypeInRavelinCell(where, 2, kLeft, L"emp.name");
    TypeInRavelinCell(where, 2, kValue, L"Ann");
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    std::vector<bool> nested;
    Ide().Run([&](tagThis*) {
        for (tagPDVCriterion* c : PDV_Items<tagPDVCriterion>(PainterOf(sheet)->statement->where))
            nested.push_back(c->nested != nullptr);
    });
    EXPECT_EQ(nested, (std::vector<bool>{true, false}));
    EXPECT_EQ(RavelinCell(where, 1, kValue), L"select dept.id from dept") << "the row keeps what was typed";
    Ide().Command(kSave);
    Ide().Settle();
    const std::wstring saved = Workspace().Read(L"q_typed_nested.srq");
    EXPECT_NE(saved.find(L"NEST = KZSELECT("), std::wstring::npos) << std::string(saved.begin(), saved.end());
    Ide().Command(kPreview);
    WaitForWindow(L"SQL Preview - 1 row").Post(WM_CLOSE);
    Close(sheet);
}

// A binary column is not selected by a click; the paste list offers every column all the same.
TEST_F(DesignTest, ABinaryColumnIsNotSelected)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists photo (id integer primary key, body blob)"), 0);
    const Control sheet = OpenDesign(L"q_blob", L"select photo.id from photo");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    ClickColumn(TableWindow(sheet, L"photo"), 2);
    AnswerDialog(L"This column's data type requires the use of an embedded SQL statement.");
    Ide().Run([&](tagThis*) { EXPECT_EQ(PDV_ListCount(PainterOf(sheet)->statement->selection), 1); });
    RightClickAt(RavelinCellPoint(where, 1, kValue));
    Press(L'O');
    const Control paste = WaitForDialog(L"Paste");
    EXPECT_EQ(paste.Item(PDV_PASTE_COLUMNS_LIST).Items(), (std::vector<std::wstring>{L"photo.id", L"photo.body"}));
    paste.Push(L"Cancel");
    WaitFor(L"the paste list to close", [&] { return !IsWindow(paste); });
    CloseWithoutSaving(sheet);
    ASSERT_EQ(Session().Exec(L"drop table photo"), 0);
}

// "Value..." lists a long text column's values only where the transaction says such a column can be read: the
// sample database does; a transaction that cannot answer leaves the item greyed, and a character column's kept.
TEST_F(DesignTest, ValuesOfALongTextColumnAreOfferedOnlyWhereTheTransactionReadsThem)
{
    ASSERT_EQ(Session().Exec(L"create table if not exists note (id integer primary key, body clob, title varchar(20))"),
              0);
    const Control sheet = OpenDesign(L"q_note", L"select note.id from note");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    const auto valueState = [&](const wchar_t* left) {
        TypeInRavelinCell(where, 1, kLeft, left);
        RightClickAt(RavelinCellPoint(where, 1, kValue));
        Control popup;
        WaitFor(L"the value's menu", [&] {
            for (const Control& window : TopLevelWindows())
                popup = window.ClassName() == L"#32768" ? window : popup;
            return popup != nullptr;
        });
        const UINT state =
            GetMenuState(reinterpret_cast<HMENU>(popup.Send(MN_GETHMENU)), PDV_CMD_PASTE_VALUES, MF_BYCOMMAND);
        Press(VK_ESCAPE);
        WaitFor(L"the menu to close", [&] { return !IsWindow(popup); });
        return state;
    };
    EXPECT_EQ(valueState(L"note.body") & MF_GRAYED, 0u);
    ScratchFolder folder;
    DbSession unconnected(Backend::SQLite, folder.Path());
    Ide().Run([&](tagThis*) { KZ_GetKzThis()->transaction = unconnected.Request(); });
    EXPECT_NE(valueState(L"note.body") & MF_GRAYED, 0u);
    EXPECT_EQ(valueState(L"note.title") & MF_GRAYED, 0u);
    Ide().Run([&](tagThis*) { KZ_GetKzThis()->transaction = Session().Request(); });
    CloseWithoutSaving(sheet);
    ASSERT_EQ(Session().Exec(L"drop table note"), 0);
}

// A criteria row's left expression takes a column from the paste list, and its menu has the row commands.
TEST_F(DesignTest, ALeftExpressionTakesAColumnFromThePasteList)
{
    const Control sheet = OpenDesign(L"q_left_paste", L"select emp.name from emp");
    const Control where = ShowPage(sheet, L"Where").Item(kCriteria);
    const auto leftMenu = [&](int row, wchar_t key) {
        RightClickAt(RavelinCellPoint(where, row, kLeft));
        Press(key);
    };
    leftMenu(1, L'O');
    const Control paste = WaitForDialog(L"Paste");
    // The list stands with its bottom edge at the pointer, within the screen.
    POINT pointer{};
    GetCursorPos(&pointer);
    const RECT placed = ScreenRect(paste);
    EXPECT_EQ(placed.bottom, std::max<LONG>(pointer.y, Height(placed)));
    EXPECT_LE(placed.right, GetSystemMetrics(SM_CXSCREEN));
    paste.Item(PDV_PASTE_COLUMNS_LIST).Select(L"emp.id");
    paste.Push(L"Paste");
    WaitFor(L"the pasted column", [&] { return RavelinCell(where, 1, kLeft) == L"emp.id"; });
    TypeInRavelinCell(where, 1, kValue, L"2");
    leftMenu(1, L'I');
    Ide().Settle();
    EXPECT_EQ(RavelinCell(where, 1, kLeft), L"");
    EXPECT_EQ(RavelinCell(where, 2, kLeft), L"emp.id");
    EXPECT_EQ(RavelinCell(where, 2, kValue), L"2");
    CloseWithoutSaving(sheet);
}

// A table window beyond the workspace's edge is reached by scrolling the workspace; dragging the thumb moves it
// only when the thumb is let go. A new table window shows as many rows as the Columns setting gives.
TEST_F(DesignTest, TheWorkspaceScrollsToATableWindowBeyondItsEdge)
{
    // A limit of one row: the window holds the header, the row, half a row more and the room of a horizontal bar,
    // which shows a second row while no horizontal bar is needed.
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"database", L"Columns", L"1"); });
    const Control sheet = OpenDesign(L"q_scroll", L"select emp.name from emp");
    Ide().Run([](tagThis*) { shr_ProfilePutString(L"database", L"Columns", L"8"); });
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    const Control emp = TableWindow(sheet, L"emp");
    Ide().Run([&](tagThis*) {
        SCROLLINFO rows{.cbSize = sizeof(rows), .fMask = SIF_ALL};
        GetScrollInfo(emp, SB_VERT, &rows);
        EXPECT_EQ(rows.nPage, 2u) << "rows shown of three";
    });
    RECT client{};
    GetClientRect(workspace, &client);
    const auto left = [&] {
        RECT frame{};
        GetWindowRect(emp, &frame);
        MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&frame), 2);
        return static_cast<int>(frame.left);
    };
    SetWindowPos(emp, nullptr, client.right + 40, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Ide().Settle();
    ASSERT_GT(left(), client.right);
    workspace.Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 60), 0);
    Ide().Settle();
    EXPECT_GT(left(), client.right) << "a thumb being dragged does not move the area";
    for (int page = 0; page < 10 && left() > client.right; ++page) {
        workspace.Send(WM_HSCROLL, SB_PAGEDOWN, 0);
        Ide().Settle();
    }
    EXPECT_LT(left(), client.right);
    SaveScreenshot(L"sql painter workspace scrolled");
    workspace.Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    Ide().Settle();
    EXPECT_EQ(left(), client.right + 40);
    // A table added right of emp, beyond the client, ends half a character short of its right edge, the area
    // scrolled to it.
    AddTable(L"dept");
    Ide().Run([&](tagThis*) {
        RECT dept = ScreenRect(TableWindow(sheet, L"dept"));
        MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&dept), 2);
        EXPECT_EQ(dept.right, client.right - PainterOf(sheet)->charUnit / 2);
        EXPECT_GT(GetScrollPos(workspace, SB_HORZ), 0);
        EXPECT_LT(left(), dept.left) << "still right of emp";
    });
    SaveScreenshot(L"sql painter table added beyond the edge");
    workspace.Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    Ide().Settle();
    // A new statement starts from the area's origin.
    workspace.Send(WM_HSCROLL, SB_PAGEDOWN, 0);
    Ide().Settle();
    ASSERT_GT(GetScrollPos(workspace, SB_HORZ), 0);
    Ide().Command(cmd::NewObject);
    // New only asks whether to save: it has no Cancel.
    const Control question = WaitForDialog(L"Query");
    const std::vector<Control> buttons = question.Descendants();
    EXPECT_TRUE(std::none_of(buttons.begin(), buttons.end(), [](const Control& c) { return c.Text() == L"Cancel"; }));
    question.Push(L"&No");
    WaitForDialog(L"Select Tables").Push(L"Cancel");
    Ide().Settle();
    EXPECT_EQ(GetScrollPos(workspace, SB_HORZ), 0);
    Close(sheet);
}

// A table window paints its header band and rows in the table colours of the settings.
TEST_F(DesignTest, ATableWindowTakesTheTableColoursOfTheSettings)
{
    const auto colours = [&](const wchar_t* header, const wchar_t* rows) {
        Ide().Run([&](tagThis*) {
            shr_ProfilePutString(L"Database", L"TableHeaderColor", header);
            shr_ProfilePutString(L"Database", L"TableDetailColor", rows);
        });
    };
    colours(L"255", L"65280");
    const Control sheet = OpenDesign(L"q_colours", L"select emp.name from emp");
    colours(L"8421504", L"67108864");
    const Control emp = TableWindow(sheet, L"emp");
    Ide().Settle();
    COLORREF band = 0;
    COLORREF rows = 0;
    Ide().Run([&](tagThis*) {
        RECT client{};
        GetClientRect(emp, &client);
        HDC dc = GetDC(emp);
        band = GetPixel(dc, 2, 2);
        rows = GetPixel(dc, client.right - 2, client.bottom - 2);
        ReleaseDC(emp, dc);
    });
    SaveScreenshot(L"sql painter table colours");
    EXPECT_EQ(band, RGB(255, 0, 0));
    EXPECT_EQ(rows, RGB(0, 255, 0));
    CloseWithoutSaving(sheet);
}

// The workspace's own menu, outside the table windows, shows and hides the datatypes and opens Select Tables.
TEST_F(DesignTest, TheWorkspaceMenuShowsAndHidesAndSelectsTables)
{
    const Control sheet = OpenDesign(L"q_workspace_menu", L"select emp.name from emp");
    const Control workspace = sheet.OfClass(L"kzsqlwk40");
    RECT client{};
    GetClientRect(workspace, &client);
    const POINT empty = workspace.ToScreen({client.right - 40, client.bottom - 20});
    const auto hidden = [&] {
        int value = 0;
        Ide().Run([&](tagThis*) { value = PainterOf(sheet)->hideDatatypes; });
        return value;
    };
    const int before = hidden();
    RightClickAt(empty);
    SaveScreenshot(L"sql painter workspace menu");
    // Select Tables, Arrange Tables and the Show submenu with Datatypes, Labels and Comments.
    EXPECT_TRUE(MenuShown({PDV_CMD_SELECT_TABLES, PDV_CMD_ARRANGE_TABLES, static_cast<UINT>(-1)}));
    Press(L'H');
    WaitFor(L"the Show submenu", [] { return ShownMenus() == 2; });
    SaveScreenshot(L"sql painter workspace show menu");
    EXPECT_TRUE(MenuShown({PDV_CMD_SHOW_DATATYPES, PDV_CMD_SHOW_LABELS, PDV_CMD_SHOW_COMMENTS}));
    Press(L'D');
    Ide().Settle();
    EXPECT_NE(hidden(), before);
    RightClickAt(empty);
    Press(L'H');
    Press(L'D');
    Ide().Settle();
    EXPECT_EQ(hidden(), before);
    RightClickAt(empty);
    Press(L'T');
    const Control dialog = WaitForDialog(L"Select Tables");
    dialog.Push(L"Cancel");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
    CloseWithoutSaving(sheet);
}

constexpr UINT kShowSortPage = PDV_CMD_VIEW_SORT;
constexpr UINT kShowWherePage = PDV_CMD_VIEW_WHERE;

// The panes come from the layout the last painter left; a page closed there is opened again from the View menu, and
// the design's pane cannot be closed.
TEST_F(DesignTest, TheTablePointerShowsTheWorkspaceModeAndBrowsingMarksTheQueryChanged)
{
    const Control sheet =
        OpenDesign(L"q_pointer", L"select emp.name, dept.name from emp, dept where emp.dept_id = dept.id");
    const Control emp = TableWindow(sheet, L"emp");
    const auto pointer = [&] {
        HCURSOR shown = nullptr;
        RECT client{};
        GetClientRect(emp, &client);
        const POINT row = emp.ToScreen({client.right / 3, GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY) * 358 / 1000});
        SetCursorPos(row.x, row.y);
        Ide().Run([&](tagThis*) {
            SendMessageW(emp, WM_SETCURSOR, AsParam(static_cast<HWND>(emp)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            shown = GetCursor();
        });
        return shown;
    };
    HCURSOR select = nullptr, join = nullptr;
    Ide().Run([&](tagThis*) {
        const HMODULE library = GetModuleHandleW(L"kzsql170.dll");
        select = LoadCursorW(library, MAKEINTRESOURCEW(PDV_CURSOR_SELECT));
        join = LoadCursorW(library, MAKEINTRESOURCEW(PDV_CURSOR_JOIN));
    });
    ASSERT_NE(select, nullptr);
    ASSERT_NE(join, nullptr);
    EXPECT_NE(select, join);
    // The painter holds its own select and drag pointers.
    HCURSOR own = nullptr;
    Ide().Run([&](tagThis*) {
        own = PainterOf(sheet)->selectCursor;
        EXPECT_NE(PainterOf(sheet)->dragCursor, nullptr);
    });
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(pointer(), own);
    // Selected columns are marked in select mode, joined ones in join mode.
    const auto marked = [&] {
        std::wstring names;
        Ide().Run([&](tagThis*) {
            for (tagPDVTable* table : PDV_Items<tagPDVTable>(PainterOf(sheet)->statement->tables)) {
                for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
                    if (column->flags & 0x2)
                        names += std::wstring(table->name) + L"." + column->name + L" ";
                }
            }
        });
        return names;
    };
    EXPECT_EQ(marked(), L"emp.name dept.name ");
    Ide().Command(kJoins);
    Ide().Settle();
    EXPECT_EQ(pointer(), join);
    EXPECT_EQ(marked(), L"emp.dept_id dept.id ");
    SaveScreenshot(L"sql painter join mode");
    Ide().Command(kJoins);
    Ide().Settle();
    EXPECT_EQ(pointer(), own);
    EXPECT_EQ(marked(), L"emp.name dept.name ");

    // "Use cursor for browsing" changes the design: the saved query is marked changed again.
    Ide().Command(kSave);
    Ide().Settle();
    ASSERT_EQ(sheet.Text().find(L" *"), std::wstring::npos) << sheet.Text();
    Ide().Run([&](tagThis*) { PainterOf(sheet)->designModified = 0; });
    Ide().Command(kBrowseCursor);
    Ide().Settle();
    EXPECT_NE(sheet.Text().find(L" *"), std::wstring::npos) << sheet.Text();
    Ide().Run([&](tagThis*) {
        EXPECT_EQ(PainterOf(sheet)->designModified, 1);
        EXPECT_EQ(PainterOf(sheet)->browseCursor, 1);
    });
    // No toolbar carries the command here; the check turns off again all the same.
    Ide().Command(kBrowseCursor);
    Ide().Settle();
    Ide().Run([&](tagThis*) { EXPECT_EQ(PainterOf(sheet)->browseCursor, 0); });
    CloseWithoutSaving(sheet);
}

// Replacing an OData retrieval's entity asks for the new one once; nothing of that painter stays behind for the
// painter opened after it.
TEST_F(DesignTest, AReplacedODataEntityIsChosenOnceAndTheNextPaintersPagesAreWhole)
{
    {
        const Control sheet = OpenDataSource(L"select emp.name from emp");
        TableWindow(sheet, L"emp");
        Ide().Run([&](tagThis*) { PainterOf(sheet)->odataSource = 1; });
        Ide().Command(kSelectTables);
        WaitForDialog(L"OData Interface").Push(L"&Yes");
        PickTable(L"dept", L"Select Table");
        WaitFor(L"dept alone", [&] { return TableWindows(sheet).size() == 1; });
        Ide().Settle();
        EXPECT_EQ(FindWindowW(nullptr, L"Select Table"), nullptr) << "a second dialog asks for a second entity";
        Ide().Run([&](tagThis*) { PainterOf(sheet)->odataSource = 0; });
        Close(sheet);
    }
    Ide().Run([](tagThis*) {
        KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", L"KZTR{0 TBL{1 }60 KZTB{0 DLG{0 1}DLG{0 5}0 }40 }");
    });
    const Control sheet = OpenDesign(L"q_after_close", L"select emp.name from emp");
    Ide().Command(kShowSortPage);
    const Control sort = ShowPage(sheet, L"Sort");
    SaveScreenshot(L"sql painter sort page after a closed table");
    for (const int id : {PDV_SORT_LABEL, PDV_SORT_SOURCE, PDV_SORT_CLAUSE})
        EXPECT_TRUE(IsWindowVisible(sort.Item(id))) << id;
    EXPECT_FALSE(sort.Item(PDV_SORT_LABEL).Text().empty());
    Ide().Run([&](tagThis*) {
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), PainterOf(sheet)->painterWindow);
        SendMessageW(PainterOf(sheet)->painterWindow, WM_INITMENU, AsParam(menu), 0);
        EXPECT_EQ(GetMenuState(menu, kShowSortPage, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
        EXPECT_NE(PainterOf(sheet)->sortPage, nullptr);
    });
    CloseWithoutSaving(sheet);
}

TEST_F(DesignTest, TheLayoutIsKeptAndAClosedPageComesBackFromTheViewMenu)
{
    Ide().Run([](tagThis*) {
        KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", L"KZTR{0 TBL{1 }60 KZTB{0 DLG{0 1}DLG{0 5}0 }40 }");
    });
    const Control sheet = OpenDesign(L"q_layout", L"select emp.name from emp");
    const auto menuStates = [&] {
        std::pair<UINT, UINT> states;
        Ide().Run([&](tagThis*) {
            HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), PainterOf(sheet)->painterWindow);
            SendMessageW(PainterOf(sheet)->painterWindow, WM_INITMENU, AsParam(menu), 0);
            states = {GetMenuState(menu, kShowSortPage, MF_BYCOMMAND) & MF_GRAYED,
                      GetMenuState(menu, kShowWherePage, MF_BYCOMMAND) & MF_GRAYED};
        });
        return states;
    };
    EXPECT_EQ(ShowPage(sheet, L"Where").Text(), L"Where");
    EXPECT_EQ(menuStates(), std::make_pair(0u, static_cast<UINT>(MF_GRAYED))) << "Sort can be opened, Where is there";
    Ide().Command(kShowSortPage);
    EXPECT_EQ(ShowPage(sheet, L"Sort").Text(), L"Sort");
    EXPECT_EQ(menuStates().first, static_cast<UINT>(MF_GRAYED));
    SaveScreenshot(L"sql painter sort page opened again");
    // The design's pane refuses to close, and says so.
    const Control design = sheet.Find(L"the design's pane", [](const Control& window) {
        return window.ClassName() == L"KZViewPane" && window.Text() == L"Table Layout";
    });
    RECT bounds{};
    GetWindowRect(design, &bounds);
    ClickAt({bounds.right - 8, bounds.top - 10});
    Ide().Settle();
    EXPECT_TRUE(IsWindowVisible(design));
    EXPECT_NE(Ide().Frame().AllText().find(L"Cannot close the table view."), std::wstring::npos);
    CloseWithoutSaving(sheet);
    std::wstring kept;
    Ide().Run([&](tagThis*) { kept = RegistryText(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", L""); });
    EXPECT_NE(kept.find(L"DLG{0 0}"), std::wstring::npos) << std::string(kept.begin(), kept.end());
    EXPECT_NE(kept.find(L"TBL{"), std::wstring::npos);
}

// What the caller of a data source hears: the statement, the retrieval arguments it has now and what changed.
struct HeardReply {
    std::wstring text;
    std::vector<std::wstring> arguments;
    int argumentsModified = -1;
    int syntaxModified = -1;
    std::wstring log;
};
HeardReply g_heard;

LRESULT CALLBACK CallerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == msg::LinkedSheetText) {
        const auto* reply = reinterpret_cast<const tagPDVReply*>(lParam);
        g_heard.text = reply->text ? reply->text : L"";
        g_heard.arguments.clear();
        for (int i = 0; reply->arguments && i < reply->arguments->count; ++i)
            g_heard.arguments.emplace_back(reply->arguments->args[i].name);
        g_heard.argumentsModified = reply->argumentsModified;
        g_heard.syntaxModified = reply->syntaxModified;
        g_heard.log = reply->log ? reply->log : L"";
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window on the IDE's thread that stands for the painter's caller and keeps what the painter hands back.
HWND MakeCaller()
{
    const WNDCLASSW type{
        .lpfnWndProc = CallerProcedure, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"KZTestSqlCaller"};
    RegisterClassW(&type);
    return CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
}

// On the UI thread: a form painter's caller window that starts a SELECT painter with the number argument "lowest".
HWND StartWithArgumentLowest(const wchar_t* text)
{
    const HWND caller = MakeCaller();
    tagPDVArgList arguments{.capacity = 1, .count = 1};
    wcscpy(arguments.args[0].name, L"lowest");
    arguments.args[0].type = arg_type::Number;
    tagPDVStartRequest request{};
    request.flags = start_request::Flag;
    request.text = text;
    request.arguments = &arguments;
    PDV_Create(caller, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
    return caller;
}

// A SELECT given as text keeps the retrieval arguments it came with on its way back, and they count as unchanged.
TEST_F(DesignTest, ADataSourceGoesBackWithItsArgumentsAndWhatChanged)
{
    static HWND caller = nullptr;
    g_heard = {};
    Ide().Begin([](tagThis*) { caller = StartWithArgumentLowest(L"select emp.name from emp where emp.id > :lowest"); });
    const Control sheet = Ide().Sheet(L"Select");
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
    EXPECT_NE(g_heard.text.find(L"emp.id > :lowest"), std::wstring::npos);
    EXPECT_EQ(g_heard.arguments, std::vector<std::wstring>{L"lowest"});
    EXPECT_EQ(g_heard.argumentsModified, 0);
    EXPECT_EQ(g_heard.syntaxModified, 0);
}

// A view's statements go back after the log its caller gave it, so that the caller's log keeps what it held.
TEST_F(DesignTest, AViewsLogFollowsTheLogItsCallerGave)
{
    static HWND caller = nullptr;
    static constexpr wchar_t kCallerLog[] = L"create table t_first (id integer);\n";
    g_heard = {};
    Ide().Begin([](tagThis*) {
        caller = MakeCaller();
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.log = kCallerLog;
        PDV_Create(caller, stmt::View, 0, nullptr, KZ_GetKzThis(), &request, 0);
    });
    const Control sheet = Ide().Sheet(L"View");
    PickTable(L"emp");
    ClickColumn(TableWindow(sheet, L"emp"), 2);
    Ide().Command(kReturn);
    const Control dialog = WaitForDialog(L"Save View Definition");
    dialog.Item(PDV_VIEW_NAME_EDIT).SetText(L"v_after_log");
    dialog.Push(L"Log Only");
    WaitFor(L"the view painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
    const std::wstring log = g_heard.log;
    EXPECT_EQ(log.rfind(kCallerLog, 0), 0u) << std::string(log.begin(), log.end());
    EXPECT_NE(log.find(L"v_after_log", std::size(kCallerLog) - 1), std::wstring::npos)
        << std::string(log.begin(), log.end());
    EXPECT_EQ(Session().Query(L"select count(*) from sqlite_master where name = 'v_after_log'")[0][0], L"0");
}

constexpr UINT kReloadPage = PDV_MSG_RELOAD;

// The Syntax page shows the statement as its host will be handed it: a host of parameters reads the @OP form of an
// argument with its value, a host of arguments the argument's name as defined, any other the reference as typed.
TEST_F(DesignTest, TheSyntaxPageWritesArgumentsInTheHostsForm)
{
    static HWND caller = nullptr;
    Ide().Begin([](tagThis*) { caller = StartWithArgumentLowest(L"select emp.name from emp where emp.id > :LOWEST"); });
    const Control sheet = Ide().Sheet(L"Select");
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(sheet).empty(); });
    // Each message of a change to the model writes the text again.
    const struct {
        int kind;
        const wchar_t* shown;
        UINT message;
    } hosts[] = {{source_kind::Parameters, L"emp.id > @OP[\"lowest\"=\"5\"]", PDV_MSG_COLUMN_SELECTED},
                 {source_kind::Arguments, L"emp.id > lowest", PDV_MSG_TABLES_ADDED},
                 {source_kind::Normal, L"emp.id > :LOWEST", kReloadPage}};
    ShowPage(sheet, L"Syntax");
    for (const auto& host : hosts) {
        // As a host's properties give it; the page then reloads as for any change of the model.
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            painter->sourceKind = host.kind;
            wcscpy(painter->retrievalArgs->args[0].value, L"5");
            SendMessageW(painter->syntaxPage, host.message, 0, 0);
        });
        WaitFor(L"the argument in the host's form",
                [&] { return sheet.AllText().find(host.shown) != std::wstring::npos; });
        Ide().Run([&](tagThis*) {
            EXPECT_EQ(PainterOf(sheet)->syntaxPageFlag, 0);
            HWND text = GetDlgItem(PainterOf(sheet)->syntaxPage, PDV_SYNTAX_TEXT);
            EXPECT_NE(WindowText(text).find(host.shown), std::wstring::npos) << "the page's text, by its number";
        });
    }
    SaveScreenshot(L"sql painter syntax page of a host");
    // The page is its dialog; it covers its view, its border just outside it, and the read-only text fills it.
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        // Every clause page is a dialog, the Syntax page one of its own class.
        // (Those that the kept layout shows.)
        for (HWND other :
             {painter->sortPage, painter->wherePage, painter->groupPage, painter->havingPage, painter->computePage}) {
            if (other) {
                EXPECT_EQ(Control(other).ClassName(), L"#32770");
            }
        }
        HWND page = painter->syntaxPage;
        EXPECT_EQ(Control(page).ClassName(), L"kzsqlsh40");
        EXPECT_NE(GetWindowLongPtrW(page, DWLP_DLGPROC), 0) << "a dialog";
        const auto style = GetWindowLongW(GetDlgItem(page, PDV_SYNTAX_TEXT), GWL_STYLE);
        EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL),
                  ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL);
        const RECT view = ClientRect(GetParent(page));
        const RECT placed = RectInParent(page);
        EXPECT_EQ(placed.left, -1);
        EXPECT_EQ(placed.top, -1);
        EXPECT_EQ(Width(placed), view.right);
        EXPECT_EQ(Height(placed), view.bottom);
        const RECT inside = ClientRect(page);
        const RECT text = RectInParent(GetDlgItem(page, PDV_SYNTAX_TEXT));
        EXPECT_TRUE(EqualRect(&inside, &text));
    });
    Ide().Command(kReturn);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) { DestroyWindow(caller); });

    // A statement without a table writes no text: the page stays empty and says so.
    const Control empty = OpenInsertDesign();
    ShowPage(empty, L"Syntax");
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(empty);
        SendMessageW(painter->syntaxPage, kReloadPage, 0, 0);
        EXPECT_EQ(painter->syntaxPageFlag, 1);
    });
    empty.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(empty); });
}

// A data source's SELECT must define the arguments it refers to. Its text lies in a window of its own, which sets the
// edit commands of the menus that open over the painter.
TEST_F(DesignTest, ADataSourceDefinesEveryArgumentItRefersTo)
{
    static HWND caller = nullptr;
    static std::wstring text;
    const auto open = [&](const wchar_t* sql) {
        text = sql;
        Ide().Begin([](tagThis*) {
            caller = MakeCaller();
            tagPDVStartRequest request{};
            request.flags = start_request::Flag;
            request.text = text.c_str();
            PDV_Create(caller, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
        });
        return Ide().Sheet(L"Select");
    };
    g_heard = {};
    const Control sheet = open(L"select emp.name from emp where emp.id > :missing");
    // A data source's editor lies in a window of its own that fills the painter while the statement is text.
    HWND host = nullptr;
    EnumChildWindows(
        sheet,
        [](HWND window, LPARAM found) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != L"pdveditor")
                return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&host));
    ASSERT_NE(host, nullptr);
    EXPECT_NE(GetWindow(host, GW_CHILD), nullptr);
    EXPECT_TRUE(IsWindowVisible(host));
    RECT inside{}, painter{};
    GetClientRect(host, &inside);
    GetClientRect(GetParent(host), &painter);
    EXPECT_EQ(inside.right, painter.right);
    EXPECT_EQ(inside.bottom, painter.bottom);
    // The painter hands a menu that opens to that window, which sets the edit commands by the text.
    Ide().Run([&](tagThis*) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING | MF_GRAYED, PDV_CMD_FIND, L"Find");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, PDV_CMD_GO_TO, L"Go To");
        SendMessageW(sheet, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        EXPECT_FALSE(GetMenuState(menu, PDV_CMD_FIND, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(menu, PDV_CMD_GO_TO, MF_BYCOMMAND) & MF_GRAYED);
        DestroyMenu(menu);
    });
    Ide().Command(kReturn);
    AnswerDialog(L"An argument used in the SELECT is not defined.");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_TRUE(g_heard.text.empty());
    // The warning is string PDV_TEXT_ARGUMENT_UNDEFINED of the painter's module, a text of its own (callers load it by
    // that number).
    wchar_t warning[128] = {};
    LoadStringW(GetModuleHandleW(L"kzsql170.dll"), PDV_TEXT_ARGUMENT_UNDEFINED, warning, 128);
    EXPECT_STREQ(warning, L"An argument used in the SELECT is not defined.");
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
}

// A form's data source that defines an argument its SELECT does not use is asked about it: No keeps the painter for
// the SELECT to be corrected, Yes hands the statement back with the argument.
TEST_F(DesignTest, ADataSourceIsAskedAboutAnArgumentItDoesNotUse)
{
    static HWND caller = nullptr;
    g_heard = {};
    Ide().Begin(
        [](tagThis*) { caller = StartWithArgumentLowest(L"select emp.name from emp where emp.name <> ':lowest'"); });
    const Control sheet = Ide().Sheet(L"Select");
    Ide().Command(kReturn);
    AnswerDialog(L"The (lowest) argument defined for the SELECT statement was not referenced. Do you want to continue "
                 L"anyway?",
                 L"&No");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet)) << "the painter stays for the SELECT to be corrected";
    EXPECT_TRUE(g_heard.text.empty());
    Ide().Command(kReturn);
    AnswerDialog(L"was not referenced", L"&Yes");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    EXPECT_EQ(g_heard.arguments, std::vector<std::wstring>{L"lowest"});
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
}

// A data source's description that names a table the database does not have cannot be rebuilt graphically, and the
// painter offers to go on in graphic mode: No opens the description as text, Yes as the design it could read.
TEST_F(DesignTest, ADescriptionThatDoesNotReadAsksWhetherToGoOnInGraphicMode)
{
    static HWND caller = nullptr;
    for (const wchar_t* answer : {L"&No", L"&Yes"}) {
        Ide().Begin([](tagThis*) {
            caller = MakeCaller();
            tagPDVStartRequest request{};
            request.flags = start_request::Flag;
            request.text =
                L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") TABLE(NAME=\"no_such_table\") COLUMN(NAME=\"emp.name\"))";
            PDV_Create(caller, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
        });
        const std::wstring said = AnswerDialog(L"Could not reconstruct the statement graphically.", answer);
        EXPECT_NE(said.find(L"Do you want to continue in graphic mode?"), std::wstring::npos)
            << std::string(said.begin(), said.end());
        EXPECT_EQ(said.find(L"Please check to see if the active DB Profile is correct."), std::wstring::npos)
            << "no database error to check the profile for";
        const Control sheet = Ide().Sheet(L"Select");
        Ide().Settle();
        bool syntaxMode = false;
        Ide().Run([&](tagThis*) { syntaxMode = PainterOf(sheet)->syntaxMode != 0; });
        if (std::wstring(answer) == L"&No") {
            EXPECT_TRUE(syntaxMode);
            EXPECT_NE(sheet.OfClass(L"wedit").Text().find(L"no_such_table"), std::wstring::npos)
                << "nothing of the description is lost";
        } else {
            EXPECT_FALSE(syntaxMode);
            EXPECT_NO_THROW(TableWindow(sheet, L"emp")) << "the design as far as it was read";
        }
        sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
        Ide().Run([](tagThis*) { DestroyWindow(caller); });
    }
}

// A declared cursor is named as it goes back, and goes back declared under that name.
TEST_F(DesignTest, ADeclaredCursorIsNamedAsItGoesBack)
{
    static HWND caller = nullptr;
    g_heard = {};
    Ide().Begin([](tagThis*) {
        caller = MakeCaller();
        PDV_Create(caller, stmt::DeclareCursor, 0, nullptr, KZ_GetKzThis(), nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"Declare Cursor");
    CancelFirstTables();
    AddTable(L"emp");
    ClickColumn(TableWindow(sheet, L"emp"), 2);
    Ide().Command(kReturn);
    const Control name = WaitForDialog(L"Save Declare Cursor");
    EXPECT_EQ(name.AllText().find(L"Log Only"), std::wstring::npos) << "a cursor is not logged";
    SaveScreenshot(L"sql painter declare cursor name");
    name.Item(PDV_VIEW_NAME_EDIT).SetText(L"c_emp");
    name.Push(L"OK");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) { DestroyWindow(caller); });
    EXPECT_NE(g_heard.text.find(L"DECLARE c_emp CURSOR FOR"), std::wstring::npos)
        << std::string(g_heard.text.begin(), g_heard.text.end());
}

// A form's data source as its painter starts it, from that SELECT, for a caller window that keeps what it hears.
Control OpenFormDataSource(const HostedIde& ide, const std::wstring& select, HWND* caller)
{
    static std::wstring s_select;
    static HWND* s_caller = nullptr;
    s_select = select;
    s_caller = caller;
    g_heard = {};
    ide.Begin([](tagThis*) {
        *s_caller = MakeCaller();
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = s_select.c_str();
        PDV_Create(*s_caller, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
    });
    const Control sheet = ide.Sheet(L"Select");
    WaitFor(L"the data source's text",
            [&] { return sheet.OfClass(L"wedit").Text().find(L"emp") != std::wstring::npos; });
    return sheet;
}

// A data source's SELECT goes back once the database has read it, prepared and never run, on either database: one
// that it refuses asks to be corrected (Yes keeps the painter, No gives the return up), one that it takes goes back.
TEST_F(DesignTest, ADataSourceIsReadByTheDatabaseBeforeItGoesBack)
{
    static HWND caller = nullptr;
    const auto closed = [&](const Control& sheet) {
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
        Ide().Run([](tagThis*) { DestroyWindow(caller); });
    };
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        SCOPED_TRACE(BackendName(backend));
        const std::unique_ptr<DbSession> session = ConnectIdeTo(backend);
        ASSERT_TRUE(session);
        const Control sheet = OpenFormDataSource(Ide(), L"select emp.name from emp", &caller);
        const Control editor = sheet.OfClass(L"wedit");
        editor.SetText(L"select emp.nosuch from emp");
        Ide().Command(kReturn);
        const Control correct = WaitForDialog(L"Do you want to correct errors?");
        const std::wstring said = correct.AllText();
        EXPECT_NE(said.find(L"nosuch"), std::wstring::npos) << std::string(said.begin(), said.end());
        SaveScreenshot(std::wstring(L"sql painter data source refused by ")
                       + (backend == Backend::SQLite ? L"SQLite" : L"PostgreSQL"));
        correct.Push(L"&Yes");
        Ide().Settle();
        EXPECT_TRUE(IsWindow(sheet)) << "the SELECT stays to be corrected";
        EXPECT_TRUE(g_heard.text.empty());
        editor.SetText(L"select emp.name from emp where emp.id > 1");
        Ide().Command(kReturn);
        closed(sheet);
        EXPECT_NE(g_heard.text.find(L"emp.id > 1"), std::wstring::npos);

        const Control refused = OpenFormDataSource(Ide(), L"select emp.name from emp", &caller);
        refused.OfClass(L"wedit").SetText(L"select emp.nosuch from emp");
        Ide().Command(kReturn);
        AnswerDialog(L"Do you want to correct errors?", L"&No");
        closed(refused);
        EXPECT_TRUE(g_heard.text.empty()) << "nothing goes back";
        EXPECT_EQ(session->Query(L"select count(*) from emp")[0][0], L"3");
        Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    }
    Ide().Run([&](tagThis*) { KZ_GetKzThis()->transaction = Session().Request(); });

    // A design without a selected column asks for one.
    const Control design = OpenFormDataSource(Ide(), L"select emp.name from emp", &caller);
    Ide().Command(kConvert);
    WaitFor(L"the design", [&] { return !TableWindows(design).empty(); });
    ClickColumn(TableWindow(design, L"emp"), 2);
    Ide().Settle();
    Ide().Command(kReturn);
    AnswerDialog(L"Columns are required. \n Do you want to select them?", L"&Yes");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(design));
    Ide().Command(kReturn);
    AnswerDialog(L"Columns are required.", L"&No");
    closed(design);
    EXPECT_TRUE(g_heard.text.empty());
}

// Without a connection, the data source's check signs on first: a sign-on given up keeps the painter and hands
// nothing back.
TEST_F(DesignTest, ADataSourceWithoutAConnectionSignsOnToBeChecked)
{
    static HWND caller = nullptr;
    wchar_t kept[128] = {};
    shr_ProfileGetString(L"Database", L"Profile", L"", kept, 127);
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"kzdemo.db") + L"'");
    // The sample database has no logins: the profile asks for one all the same.
    profile.prompt = 1;
    ASSERT_EQ(db::dts_ProfileWrite(L"design test", &profile), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", L"design test");
    const Control sheet = OpenFormDataSource(Ide(), L"select emp.name from emp", &caller);
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    Ide().Command(kReturn);
    AnswerDialog(L"Database Login", L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_TRUE(g_heard.text.empty());
    Ide().Command(kReturn);
    AnswerDialog(L"Database Login", L"OK");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    EXPECT_NE(g_heard.text.find(L"emp.name"), std::wstring::npos);
    bool signedOn = false;
    Ide().Run([&](tagThis*) {
        signedOn = KZ_GetKzThis()->transaction != nullptr;
        DestroyWindow(caller);
        KZ_GetKzThis()->transaction = Session().Request();
    });
    EXPECT_TRUE(signedOn);
    shr_ProfilePutString(L"Database", L"Profile", kept);
}

// The host's Finish without a question does what each kind's Return does: a SELECT INTO needs its variables, a
// declared cursor its name, and a data set's SELECT must be one that the database reads. The painter stays, and
// says so, until they are given.
TEST_F(DesignTest, FinishWithoutAQuestionDoesWhatEachKindsReturnDoes)
{
    static int kind = 0;
    static std::wstring start;
    const auto open = [&](int statementKind, const wchar_t* text, const wchar_t* title) {
        kind = statementKind;
        start = text ? text : L"";
        Ide().Begin([](tagThis*) {
            tagPDVStartRequest request{};
            request.flags = start_request::Flag;
            request.text = start.c_str();
            PDV_Create(nullptr, kind, 0, nullptr, KZ_GetKzThis(), start.empty() ? nullptr : &request, 0);
        });
        return Ide().Sheet(title);
    };
    const auto design = [&](const Control& sheet) {
        CancelFirstTables();
        AddTable(L"emp");
        ClickColumn(TableWindow(sheet, L"emp"), 2);
        Ide().Settle();
    };
    // The host's Finish, sent as the host sends it, while the test answers what the painter asks.
    const auto finish = [&](const Control& sheet, const std::function<void()>& answer) {
        std::atomic<LRESULT> finished{-1};
        HWND work = WorkWindow(sheet);
        std::thread host([&] { finished = SendMessageW(work, kHostMayClose, 1, 0); });
        {
            const ScopeExit joined([&] { host.join(); });
            answer();
        }
        return finished.load();
    };

    const Control into = open(stmt::SingletonSelect, nullptr, L"Singleton Select");
    design(into);
    EXPECT_EQ(finish(into, [] { AnswerDialog(L"Each selected column requires an into variable."); }), 0);
    Ide().Settle();
    EXPECT_TRUE(IsWindow(into));
    into.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(into); });

    const Control cursor = open(stmt::DeclareCursor, nullptr, L"Declare Cursor");
    design(cursor);
    EXPECT_EQ(finish(cursor, [] { WaitForDialog(L"Save Declare Cursor").Push(L"Cancel"); }), 0);
    EXPECT_TRUE(IsWindow(cursor));
    EXPECT_EQ(finish(cursor,
                     [] {
                         const Control name = WaitForDialog(L"Save Declare Cursor");
                         name.Item(PDV_VIEW_NAME_EDIT).SetText(L"c_emp");
                         name.Push(L"OK");
                     }),
              1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(cursor); });

    const Control dataSet = open(stmt::Select, L"select emp.name from emp", L"Select");
    const Control editor = dataSet.OfClass(L"wedit");
    WaitFor(L"the text", [&] { return editor.Text().find(L"emp") != std::wstring::npos; });
    Ide().Run([&](tagThis*) { PainterOf(dataSet)->dataSetMode = 1; });
    editor.SetText(L"select emp.nosuch from emp");
    EXPECT_EQ(finish(dataSet, [] { AnswerDialog(L"Do you want to correct errors?", L"&No"); }), 2);
    EXPECT_TRUE(IsWindow(dataSet));
    editor.SetText(L"select emp.name from emp where emp.id > 1");
    EXPECT_EQ(finish(dataSet, [] {}), 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(dataSet); });
}

// The close question names the painter that the statement goes back to, and what it takes there: a nested select
// under a query returns to the Query Painter. A designer's host is asked nothing: its question whether the painter
// may close hands nothing back, the close itself hands the statement back.
TEST_F(DesignTest, TheCloseQuestionNamesThePainterReturnedTo)
{
    const Control query = OpenDesign(L"q_close_nested", L"select emp.name from emp");
    const Control nested = PaintNestedDepartmentIds(ShowPage(query, L"Where").Item(kCriteria));
    Ide().Command(kClose);
    const Control question = WaitForDialog(L"Return to Query Painter with Nested Select?");
    EXPECT_NE(question.AllText().find(L"Click Cancel to remain in the SQL Painter."), std::wstring::npos);
    SaveScreenshot(L"sql painter close question of a nested select");
    question.Push(L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(nested));
    Ide().Command(kClose);
    AnswerDialog(L"Return to Query Painter with Nested Select?", L"&No");
    WaitFor(L"the nested painter to close", [&] { return !IsWindow(nested); });
    CloseWithoutSaving(query);

    static HWND caller = nullptr;
    static UINT kept = 0;
    const Control hosted = OpenFormDataSource(Ide(), L"select emp.name from emp", &caller);
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        tagThis* answered = nullptr;
        EXPECT_EQ(SendMessageW(hosted, msg::MayCloseWorkspace, 0, reinterpret_cast<LPARAM>(&answered)), 1);
        EXPECT_EQ(answered, context);
    });
    EXPECT_TRUE(g_heard.text.empty()) << "asking hands nothing back";
    EXPECT_TRUE(IsWindow(hosted));
    hosted.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return !IsWindow(hosted); });
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->modeFlags = kept;
        DestroyWindow(caller);
    });
    EXPECT_NE(g_heard.text.find(L"emp.name"), std::wstring::npos);
}

// A designer's host keeps the sheet that opened a nested select in sight, unless it offers the service through which
// it has that sheet hidden.
TEST_F(DesignTest, ADesignersHostHidesTheCallersSheetOnlyWhenItSaysSo)
{
    static constexpr GUID kHidesCaller = MakeGuid("{CEE36268-778E-4BE9-803B-BD005D5593CD}");
    static UINT kept = 0;
    const Control query = OpenDesign(L"q_hidden_caller", L"select emp.name from emp");
    Ide().Run([](tagThis*) {
        kept = KZ_GetKzThis()->modeFlags;
        KZ_GetKzThis()->modeFlags |= mode::DesignerPlugin;
    });
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        if (offered)
            Ide().Run([](tagThis*) { KZ_GetKzThis()->services->Register(kHidesCaller, KZ_GetKzThis()->services); });
        const Control nested = PaintNestedDepartmentIds(ShowPage(query, L"Where").Item(kCriteria));
        EXPECT_EQ(IsWindowVisible(query) != FALSE, !offered);
        nested.Post(WM_CLOSE, 1);
        WaitFor(L"the nested painter to close", [&] { return !IsWindow(nested); });
        EXPECT_TRUE(IsWindowVisible(query));
    }
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->services->Revoke(kHidesCaller);
        KZ_GetKzThis()->modeFlags = kept;
    });
    CloseWithoutSaving(query);
}

// Return from a design with nothing in it closes the painter: no name is asked for and nothing goes back.
TEST_F(DesignTest, ReturnFromAnEmptyDesignClosesWithoutHandingAnythingBack)
{
    for (const auto& [kind, title] :
         {std::pair{stmt::SingletonSelect, L"Singleton Select"}, std::pair{stmt::DeclareCursor, L"Declare Cursor"}}) {
        static HWND caller = nullptr;
        static int started = 0;
        started = kind;
        g_heard = {};
        Ide().Begin([](tagThis*) {
            caller = MakeCaller();
            PDV_Create(caller, started, 0, nullptr, KZ_GetKzThis(), nullptr, 0);
        });
        const Control sheet = Ide().Sheet(title);
        CancelFirstTables();
        Ide().Command(kReturn);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
        Ide().Run([](tagThis*) { DestroyWindow(caller); });
        EXPECT_TRUE(g_heard.text.empty()) << std::string(g_heard.text.begin(), g_heard.text.end());
    }
}

// In a designer's host the painter asks nothing as it closes: the statement goes back to its caller.
TEST_F(DesignTest, ADesignersHostTakesTheStatementWithoutBeingAsked)
{
    static HWND caller = nullptr;
    static UINT kept = 0;
    g_heard = {};
    Ide().Begin([](tagThis*) {
        caller = MakeCaller();
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        PDV_Create(caller, stmt::Delete, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"Delete");
    CancelFirstTables();
    Ide().Command(kConvert);
    sheet.OfClass(L"wedit").Click();
    Press('A', {VK_CONTROL});
    Type(L"delete from emp where emp.id = 99");
    sheet.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([](tagThis*) {
        KZ_GetKzThis()->modeFlags = kept;
        DestroyWindow(caller);
    });
    EXPECT_NE(g_heard.text.find(L"delete from emp where emp.id = 99"), std::wstring::npos);
}

// Where the connection offers several databases (here a second SQLite file attached to it), a host's painter chooses
// tables in a tree of the databases; a table of the second is named by its database in the statement, which reads
// its rows.
TEST_F(DesignTest, ATableOfAnAttachedDatabaseIsChosenFromTheDatabaseTree)
{
    // The connection makes no database file: the second one is there before it is attached.
    const std::wstring second = Ide().Folder().Path(L"stock.db");
    if (!FileExists(second))
        Ide().Folder().Write(L"stock.db", "");
    const std::wstring host = HostFileName(second);
    ASSERT_EQ(Session().Exec(L"attach database '" + (host.empty() ? second : host) + L"' as stock"), 0)
        << Session().Message();
    ASSERT_EQ(Session().Exec(L"create table if not exists stock.item (id integer primary key, name varchar(20))"), 0)
        << Session().Message();
    ASSERT_EQ(Session().Exec(L"delete from stock.item"), 0) << Session().Message();
    ASSERT_EQ(Session().Exec(L"insert into stock.item values (1, 'bolt')"), 0) << Session().Message();
    ASSERT_EQ(Session().Exec(L"insert into stock.item values (2, 'nut')"), 0) << Session().Message();
    // The host names a profile that the data sources already know as this connection.
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Path(L"unused.db") + L"'");
    ASSERT_EQ(db::dts_ProfileWrite(L"attached profile", &profile), S_OK);
    static UINT kept = 0;
    static std::wstring knownAs;
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        const auto sources = FindService<IKZ_DataSourceService>(context->services);
        ASSERT_TRUE(sources);
        ComPtr<IKZ_DataSource> known;
        knownAs.clear();
        if (sources->GetDataSource(Session().Request(), known.GetAddressOf()) == S_OK) {
            KZStringPtr name;
            known->GetProfileName(name.Out());
            knownAs = name.ToString();
        }
        ASSERT_EQ(sources->AddConnection(Session().Request(), L"attached profile", L"ODBC", L"", nullptr), S_OK);
        kept = context->modeFlags;
        context->modeFlags |= mode::EclipseHosted;
    });
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        tagLibEntry* entry = KZ_EntryCreate(context, cmd::QueryPainter, EntryAction::FromUrl, nullptr, nullptr);
        entry->argument = shr_StrDup(context->heap, L"query://?profile=attached profile");
        PDV_Create(nullptr, stmt::Query, 0, entry, context, nullptr, 0);
    });
    Ide().Settle();
    Ide().Run([](tagThis*) { KZ_GetKzThis()->modeFlags = kept; });
    // The host's query object is titled as its SELECT.
    const Control sheet = Ide().Sheet(L"Select - ");
    Ide().Settle();
    Control dialog(FindWindowW(nullptr, L"Select Tables"));
    if (!IsWindow(dialog)) {
        Ide().Command(kSelectTables);
        dialog = WaitForDialog(L"Select Tables");
    }
    const Control tree = dialog.Item(PDV_TABLES_TREE);
    EXPECT_EQ(tree.Items(), (std::vector<std::wstring>{L"main", L"stock"}));
    EXPECT_EQ(tree.SelectedItem(), L"main") << "the connection's own database";
    tree.Expand(L"stock");
    WaitFor(L"the tables of the second database", [&] {
        const std::vector<std::wstring> items = tree.Items();
        return std::find(items.begin(), items.end(), L"stock.item") != items.end();
    });
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDOK)));
    SaveScreenshot(L"sql painter database tree");
    const POINT box = CheckBoxOf(tree, L"stock.item");
    ASSERT_TRUE(box.x > 0);
    ClickAt(box);
    WaitFor(L"Open to be enabled by the checked table", [&] { return IsWindowEnabled(dialog.Item(IDOK)); });
    // Unchecking the last checked table disables Open again.
    ClickAt(box);
    WaitFor(L"Open to be disabled", [&] { return !IsWindowEnabled(dialog.Item(IDOK)); });
    ClickAt(box);
    WaitFor(L"Open to be enabled again", [&] { return IsWindowEnabled(dialog.Item(IDOK)); });
    dialog.Push(L"Open");
    WaitFor(L"the tree to close", [&] { return !IsWindow(dialog); });
    const Control item = TableWindow(sheet, L"stock.item");
    ClickColumn(item, 2);
    Ide().Settle();
    // A host's painter calls its Syntax page Preview.
    ShowPage(sheet, L"Preview");
    WaitFor(L"the second database's table in the SQL",
            [&] { return sheet.AllText().find(L"FROM stock.item") != std::wstring::npos; });
    Ide().Command(kPreview);
    const Control preview = WaitForWindow(L"SQL Preview - 2 rows");
    preview.Post(WM_CLOSE);
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    Ide().Run([&](tagThis*) {
        const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
        if (knownAs.empty())
            sources->RemoveConnection(Session().Request());
        else
            sources->AddConnection(Session().Request(), knownAs.c_str(), L"ODBC", L"", nullptr);
        KZ_GetKzThis()->transaction = Session().Request();
    });
    EXPECT_EQ(Session().Exec(L"detach database stock"), 0) << Session().Message();
}

// A host's data source that offers databases of the server which the connection it stands for does not list.
class OfferedDatabases : public ComObject<IKZ_DataSource> {
public:
    OfferedDatabases(void* connection, std::wstring names) : m_connection(connection), m_names(std::move(names)) {}
    HRESULT KZ_CALL GetProfileName(IKZ_String** name) override { return KZStringPtr(L"server profile").CopyTo(name); }
    HRESULT KZ_CALL GetConnectionName(IKZ_String** name) override { return KZStringPtr(L"ODBC").CopyTo(name); }
    HRESULT KZ_CALL GetDatabaseName(IKZ_String** name) override { return KZStringPtr(L"").CopyTo(name); }
    void* KZ_CALL GetConnection() override { return m_connection; }
    HRESULT KZ_CALL GetTextList(int, int list, Heap* heap, wchar_t** texts) override
    {
        *texts = nullptr;
        if (list != data_source_list::Databases)
            return S_FALSE;
        *texts = static_cast<wchar_t*>(shr_MemAlloc(heap, m_names.size() * sizeof(wchar_t)));
        std::copy(m_names.begin(), m_names.end(), *texts);
        return S_OK;
    }

private:
    void* m_connection;
    std::wstring m_names;
};

// A database that the data source offers with a connection of its own: its tables are listed and described through
// that connection, so a chosen table is that database's, not the painter's database's table of the same name, and it
// keeps its database's name.
TEST_F(DesignTest, ATableOfADatabaseWithAConnectionOfItsOwnIsThatDatabasesTable)
{
    const std::unique_ptr<DbSession> server = ConnectIdeTo(Backend::PostgreSQL);
    ASSERT_TRUE(server);
    const auto said = [](DbSession& session) { return ToUtf8(session.Message()); };
    ASSERT_EQ(server->Exec(L"drop database if exists kz_tree_other"), 0) << said(*server);
    ASSERT_EQ(server->Exec(L"create database kz_tree_other"), 0) << said(*server);
    {
        DbSession other(Backend::PostgreSQL, Ide().Folder().Path(), L";Database=kz_tree_other");
        ASSERT_EQ(other.Connect(), 0) << said(other);
        ASSERT_EQ(other.Exec(L"create table emp (code varchar(8), title varchar(20))"), 0) << said(other);
        const std::vector<Row> current = server->Query(L"select current_database()");
        ASSERT_EQ(current.size(), 1u);
        db::tagDBRequest* own = server->Request();
        db::tagDBRequest* distant = other.Request();
        shr_DbSetText(own, &own->profileName, L"server profile");
        const Control sheet = OpenDesignOfKind(stmt::Select, L"Select");
        Ide().Run([&](tagThis*) {
            const auto sources = FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services);
            ASSERT_TRUE(sources);
            sources->AddConnection(distant, L"server profile", L"ODBC", L"kz_tree_other", nullptr);
            tagPDVContext* painter = PainterOf(sheet);
            if (painter->dataSource)
                painter->dataSource->Release();
            const std::wstring names = current[0][0] + L'\0' + L"kz_tree_other" + L'\0' + L'\0';
            painter->dataSource = MakeCom<OfferedDatabases>(own, names).Detach();
            painter->multiDatabase = 1;
        });
        Ide().Command(kSelectTables);
        const Control dialog = WaitForDialog(L"Select Tables");
        const Control tree = dialog.Item(PDV_TABLES_TREE);
        EXPECT_EQ(tree.Items(), (std::vector<std::wstring>{current[0][0], L"kz_tree_other"}));
        EXPECT_EQ(tree.SelectedItem(), current[0][0]) << "the connection's own database";
        tree.Expand(L"kz_tree_other");
        WaitFor(L"the other database's table", [&] { return tree.Items().size() == 3; });
        const POINT box = CheckBoxOf(tree, L"emp");
        ASSERT_TRUE(box.x > 0);
        ClickAt(box);
        WaitFor(L"Open to be enabled", [&] { return IsWindowEnabled(dialog.Item(IDOK)); });
        dialog.Push(L"Open");
        WaitFor(L"the tree to close", [&] { return !IsWindow(dialog); });
        Ide().Run([&](tagThis*) {
            tagPDVStatement* statement = PainterOf(sheet)->statement;
            ASSERT_EQ(PDV_ListCount(statement->tables), 1);
            const auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(statement->tables));
            std::vector<std::wstring> columns;
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
                columns.emplace_back(column->name);
            EXPECT_EQ(columns, (std::vector<std::wstring>{L"code", L"title"}));
            EXPECT_STREQ(table->database, L"kz_tree_other");
        });
        sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
        Ide().Run(
            [&](tagThis*) { FindService<IKZ_DataSourceService>(KZ_GetKzThis()->services)->RemoveConnection(distant); });
    }
    EXPECT_EQ(server->Exec(L"drop database kz_tree_other"), 0) << said(*server);
}

// The preview export shows the rows of the SQL text it is given, also for a painter whose design is another query.
TEST_F(DesignTest, ThePreviewOfAGivenTextShowsThatTextsRows)
{
    const Control sheet = OpenDesign(L"q_given", L"select emp.name from emp");
    TableWindow(sheet, L"emp");
    const std::vector<Row> count = Session().Query(L"select count(*) from dept");
    ASSERT_EQ(count.size(), 1u);
    static HWND shown = nullptr;
    Ide().Run([&](tagThis*) {
        tagPDVContext* painter = PainterOf(sheet);
        shown = PDV_UtilityPreview(painter->painterWindow, L"Given", L"select dept.name from dept",
                                   static_cast<db::tagDBRequest*>(KZ_GetKzThis()->transaction), nullptr, KZ_GetKzThis(),
                                   painter);
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Control(shown).Text(), L"Given - " + count[0][0] + L" rows");
    Control(shown).Post(WM_CLOSE);
    WaitFor(L"the preview to close", [&] { return !IsWindow(shown); });

    // The preview window is asked for by whether the statement has retrieval arguments and is a query object.
    struct FlagCase {
        bool withPainter;
        short arguments;
        LONG_PTR flags;
    };
    for (const FlagCase& test : {FlagCase{true, 0, 0x5500}, FlagCase{false, 0, 0x5400}, FlagCase{false, 1, 0x7000}}) {
        static tagPDVArgList arguments{};
        arguments = tagPDVArgList{.capacity = 1, .count = test.arguments};
        wcscpy(arguments.args[0].name, L"lowest");
        arguments.args[0].type = arg_type::Number;
        wcscpy(arguments.args[0].value, L"1");
        static bool withPainter = false;
        withPainter = test.withPainter;
        Ide().Run([&](tagThis*) {
            tagPDVContext* painter = PainterOf(sheet);
            shown = PDV_UtilityPreview(painter->painterWindow, L"Given", L"select dept.name from dept",
                                       static_cast<db::tagDBRequest*>(KZ_GetKzThis()->transaction), &arguments,
                                       KZ_GetKzThis(), withPainter ? painter : nullptr);
        });
        ASSERT_NE(shown, nullptr) << test.flags;
        EXPECT_EQ(GetWindowLongPtrW(shown, 0), test.flags);
        Control(shown).Post(WM_CLOSE);
        WaitFor(L"the preview to close", [&] { return !IsWindow(shown); });
    }
    CloseWithoutSaving(sheet);
}

} // namespace
} // namespace kz::test
