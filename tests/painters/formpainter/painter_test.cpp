// The form painter in the running IDE, on the sample database: a new form from a style and a stored query is
// generated, saved beside its window and reopened as it was.

#include "kz/compiler/compiler.h"
#include "kz/database/signon.h"
#include "kz/devservices/idle.h"
#include "kz/devservices/view.h"
#include "kz/formpainter/controls.h"
#include "kz/formpainter/data_source.h"
#include "kz/formpainter/editing.h"
#include "kz/formpainter/scripts.h"
#include "kz/painters/commands.h"
#include "kz/painters/surface.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/control_record.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "kz/runtime/toolbar.h"
#include "kz/runtime/units.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/run.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/workspace.h"
#include "kz/sqlpainter/exports.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/draw_button.h"
#include "painters/formpainter/formpainter_resources.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "platform/runtime/windowhost/form_prompt_ids.h"
#include "sqlpainter/quickselect/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/resources.h"
#include "support/library.h"
#include "support/ravelin_text.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <prsht.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>

namespace kz::test {
namespace {

// The layout window scrolls a form's page only by what of it lies beyond the layout window; one that fits has no
// range. The range was set while the other scroll bar was shown, or before it was.
bool ScrollsBeyondTheLayout(HWND surface, int bar)
{
    const HWND layout = GetParent(surface);
    const RECT page = ClientRect(surface);
    const RECT shown = ClientRect(layout);
    const bool across = bar == SB_HORZ;
    int low = 0;
    int high = 0;
    GetScrollRange(layout, bar, &low, &high);
    const int unit = GetSystemMetrics(across ? SM_CXHTHUMB : SM_CYVTHUMB) / 4;
    const int border = GetSystemMetrics(across ? SM_CXBORDER : SM_CYBORDER);
    const int extent = across ? page.right : page.bottom;
    const int visible = across ? shown.right : shown.bottom;
    for (const int other : {0, GetSystemMetrics(across ? SM_CXVSCROLL : SM_CYHSCROLL)}) {
        const int maximum = extent / unit - (2 * border + visible + other) / unit;
        if ((maximum > 0 && high == maximum) || (maximum < 0 && high == 0))
            return true;
    }
    ADD_FAILURE() << "range " << low << " to " << high << " for a page " << extent << " and a layout " << visible;
    return false;
}

constexpr UINT kNewForm = cmd::FormPainter;
constexpr UINT kSaveForm = cmd::SaveForm;
constexpr UINT kPrintForm = cmd::PrintForm;
constexpr UINT kClose = cmd::CloseSheet;
constexpr int kQuickSelect = form::ctl::QuickSelect;
constexpr int kQuery = form::ctl::Query;
// The style buttons in the order of the standard styles, the library's own after them.
constexpr int kFreeformStyle = form::ctl::FirstStyle;
constexpr int kGridStyle = form::ctl::FirstStyle + 1;
constexpr int kOneToManyStyle = form::ctl::FirstStyle + 2;
constexpr int kManyToOneStyle = form::ctl::FirstStyle + 3;
constexpr int kOwnStyle = form::ctl::FirstStyle + 4;
constexpr int kTables = PQ_TABLES_LIST;
constexpr int kColumns = PQ_COLUMNS_LIST;
constexpr int kTableRows = PQ_TABLES_VIEW;
constexpr int kColumnRows = PQ_COLUMNS_VIEW;
constexpr UINT kRunForm = cmd::RunForm;
constexpr int kAllowUpdates = rvp::item::AllowUpdates;
constexpr int kUpdateTable = rvp::item::UpdateTable;
constexpr int kCriteriaColumns = rvp::item::CriteriaColumns;
constexpr UINT kReturn = PDV_CMD_RETURN;
constexpr UINT kArguments = PDV_CMD_ARGUMENTS;
// The first argument row's name and type, after its position box and number.
constexpr int kFirstArgumentName = PDV_ARG_ROW_FIRST + 2;
constexpr int kFirstArgumentType = PDV_ARG_ROW_FIRST + 3;
constexpr UINT kGetRowCount = rvm::GetRowCount;
constexpr UINT kDefaultLayout = cmd::DefaultLayout;

std::wstring Describe(HWND control, const wchar_t* property)
{
    return RavelinDescribe(control, property);
}

bool IsNoValue(const std::wstring& answer)
{
    return answer.empty() || answer[0] == L'?';
}

std::wstring ItemText(HWND control, int row, const wchar_t* column)
{
    wchar_t text[200] = L"";
    rve_GetItemString(control, row, rve_ColumnNumber(control, column), text, 200);
    return text;
}

// Counts the frame's menu refreshes while it is installed on the frame.
class MenuRefreshCount {
public:
    explicit MenuRefreshCount(const HostedIde& ide) : m_ide(ide)
    {
        m_ide.Run([](tagThis* context) {
            s_count = 0;
            s_frameProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(context->hwndFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
        });
    }
    ~MenuRefreshCount()
    {
        m_ide.Run([](tagThis* context) {
            SetWindowLongPtrW(context->hwndFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_frameProcedure));
        });
    }
    int Count() const { return s_count; }
    void Reset() const { s_count = 0; }

private:
    static LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITMENU && reinterpret_cast<HMENU>(wParam) == GetMenu(window))
            ++s_count;
        return CallWindowProcW(s_frameProcedure, window, message, wParam, lParam);
    }

    const HostedIde& m_ide;
    static inline WNDPROC s_frameProcedure = nullptr;
    static inline std::atomic<int> s_count = 0;
};

// Idle work of a few steps, subscribed to the IDE's idle service while it lives.
class IdleSteps : public ComObject<IKZ_IdleRequest> {
public:
    HRESULT KZ_CALL OnIdle(UINT count) override
    {
        highest = std::max<UINT>(highest, count);
        return count < kSteps ? S_FALSE : S_OK;
    }

    static constexpr UINT kSteps = 3;
    std::atomic<UINT> highest = 0;
};

class IdleSubscription {
public:
    IdleSubscription(const HostedIde& ide, IKZ_IdleRequest* work) : m_ide(ide), m_work(work)
    {
        m_ide.Run([this](tagThis* context) { FindService<IKZ_IdleService>(context->services)->Subscribe(m_work); });
    }
    ~IdleSubscription()
    {
        m_ide.Run([this](tagThis* context) { FindService<IKZ_IdleService>(context->services)->Unsubscribe(m_work); });
    }

private:
    const HostedIde& m_ide;
    IKZ_IdleRequest* m_work;
};

class FormPainterTest : public ::testing::Test {
protected:
    static const HostedIde& Ide()
    {
        return HostedIde::Shared([](HostedIde& ide) {
            s_workspace = new SampleWorkspace(ide.Folder());
            return s_workspace->Arguments();
        });
    }

    void SetUp() override
    {
        Ide();
        if (!s_session) {
            s_session = new DbSession(Backend::SQLite, Ide().Folder().Path());
            ASSERT_EQ(s_session->Connect(), 0) << s_session->Message();
        }
        Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = s_session->Request(); });
        WaitFor(L"the workspace", [] {
            bool open = false;
            Ide().Run([&](tagThis*) { open = KZ_GetKzThis()->session && KZ_GetKzThis()->appRecord; });
            return open;
        });
    }

    // A stored form, opened in the painter as the workspace opens it.
    static Control OpenForm(const std::wstring& name)
    {
        Ide().Begin([name](tagThis* context) {
            KZ_SysPainterCmd(
                context, kNewForm, 0,
                KZ_EntryCreate(context, kNewForm, EntryAction::Open, s_workspace->LibraryPath().c_str(), name.c_str()));
        });
        return Ide().Sheet(name);
    }

    // The SQL painter that Edit Data Source opens on a form's SELECT, as a sheet beside the form's.
    static Control EditDataSource(const Control& form)
    {
        form.Command(form::fcmd::EditDataSource);
        Control sql;
        WaitFor(L"the SQL painter", [&] {
            for (const Control& other : Ide().Sheets()) {
                if (other != form && other.OfClass(L"wedit"))
                    sql = other;
            }
            return !!sql;
        });
        return sql;
    }

    // The SQL painter beside the form's sheet, once its statement holds the text.
    static Control SqlPainterShowing(const Control& form, const std::wstring& shown)
    {
        Control sql;
        WaitFor(L"the SQL painter on " + shown, [&] {
            for (const Control& other : Ide().Sheets()) {
                if (other != form && other.OfClass(L"wedit"))
                    sql = other;
            }
            return sql && sql.OfClass(L"wedit").Text().find(shown) != std::wstring::npos;
        });
        return sql;
    }

    // Edit Data Source, and in the SQL painter that opens on the form's SELECT (once it shows `shown`) the statement
    // typed over and handed back; `answer` to the question whether the form may be made again. What `first` does
    // is done in the SQL painter before the typing.
    static void TypeNewSelect(const Control& form, const wchar_t* shown, const wchar_t* select, const wchar_t* answer,
                              const std::function<void()>& first = {})
    {
        const Control sql = EditDataSource(form);
        const Control editor = sql.OfClass(L"wedit");
        WaitFor(L"the form's SELECT", [&] { return editor.Text().find(shown) != std::wstring::npos; });
        if (first)
            first();
        editor.Click();
        Press('A', {VK_CONTROL});
        Type(select);
        Ide().Command(kReturn);
        AnswerDialog(L"This query may affect the current form content. OK to proceed?", answer);
        WaitFor(L"the SQL painter to close", [&] { return !IsWindow(sql); });
    }

    // The New Form dialog, with a style and the Query data source chosen; the query is picked in the next dialog.
    static void ChooseStyleAndQuery(int style, const std::wstring& query)
    {
        Ide().Command(kNewForm);
        const Control dialog = WaitForDialog(L"New Form");
        SaveScreenshot(L"form new form dialog");
        dialog.Item(style).Click();
        dialog.Item(kQuery).Click();
        WaitFor(L"the query button to be checked", [&] { return dialog.Item(kQuery).Send(1026) != 0; });
        SaveScreenshot(L"form new form dialog chosen");
        dialog.Push(L"OK");
        const Control select = WaitForDialog(L"Select");
        SaveScreenshot(L"form select query");
        select.OfClass(L"SysListView32").Select(query);
        select.Push(L"OK");
    }

    // The New Form dialog, with a style and the Quick Select data source chosen; Quick Select opens next.
    static void ChooseStyleAndQuickSelect(int style)
    {
        Ide().Command(kNewForm);
        const Control dialog = WaitForDialog(L"New Form");
        dialog.Item(kQuickSelect).Click();
        dialog.Item(style).Click();
        Ide().Settle();
        dialog.Push(L"OK");
    }

    // A new form of the style from a stored query, once its first form control shows the query's columns.
    // A form of the sample's departments, in the given style, over a query of that name.
    // The form's page, which is twice the screen's size, is made as large as the layout window shows, as the user
    // does by dragging its edge; a freeform control follows it.
    static void FitPageToLayout(const PainterDriver& painter)
    {
        const HWND surface = painter.Surface();
        const RECT shown = ClientRect(GetParent(surface));
        Ide().Run([&](tagThis*) {
            SetWindowPos(surface, nullptr, 0, 0, shown.right, shown.bottom, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        });
        Ide().Settle();
    }

    static Control NewDepartmentsForm(int style, const std::wstring& query)
    {
        return NewFormFromQuery(style, query, L"select department.dept_id, department.dept_name from department", L"2");
    }

    static Control NewFormFromQuery(int style, const std::wstring& query, const std::wstring& select,
                                    const wchar_t* columns)
    {
        s_workspace->Write(query + L".srq", select + L"\r\n");
        ChooseStyleAndQuery(style, query);
        const Control sheet = Ide().Sheet(L"Form");
        WaitFor(L"the generated form control", [&] {
            const Control control = sheet.OfClass(kRavelinControlClass);
            return control && Describe(control, L"ravelin.column.count") == columns;
        });
        return sheet;
    }

    // Quick Select in its one-table mode, under the caption that tells which table the form asks for.
    static void QuickSelect(const std::wstring& caption, const std::wstring& table,
                            std::initializer_list<const wchar_t*> columns)
    {
        const Control dialog = WaitForDialog(caption);
        dialog.Item(kTables).Select(table);
        const Control list = dialog.Item(kColumns);
        WaitFor(L"the columns of " + table, [&] { return !list.Items().empty(); });
        for (const wchar_t* column : columns)
            list.Select(column);
        Ide().Settle();
        SaveScreenshot(L"form quick select " + table);
        dialog.Push(L"OK");
    }

    // The sample's objects compiled with a library of styles after the sample's own, which the IDE then searches too.
    static void BuildWithStyles(const std::wstring& styles)
    {
        {
            const Unique<RuntimeSession*, vm_SessionEnd> session(vm_BatchSessionCreate(nullptr, nullptr, nullptr));
            const Unique<CompilerSession*, cmp_SessionEnd> compiler(cmp_SessionCreate(
                session.get(), nullptr, nullptr, nullptr, nullptr, compileroption::DashesInIdentifiers));
            const wchar_t* libraries[] = {s_workspace->LibraryPath().c_str(), styles.c_str()};
            vm_LibListSet(session.get(), libraries, 2);
            vm_ApplicationSet(session.get(), libraries[0], L"sample");
            ASSERT_NE(cmp_Rebuild(session.get(), RebuildMode::Full, nullptr, nullptr), RebuildOutcome::Failed);
        }
        Ide().Run([&](tagThis*) {
            const wchar_t* libraries[] = {s_workspace->LibraryPath().c_str(), styles.c_str()};
            vm_LibListSet(KZ_GetKzThis()->session, libraries, 2);
        });
    }

    // The Select Column dialog that a placing click opened places the column it offers at x 0 of the detail band;
    // then the form closes unsaved.
    static void PlaceOfferedColumnAndClose(const Control& sheet, const Control& grid, const std::wstring& column)
    {
        WaitForDialog(L"Select Column").Push(L"OK");
        WaitFor(L"the placed column", [&] { return Describe(grid, (column + L".band").c_str()) == L"detail"; });
        EXPECT_EQ(Describe(grid, (column + L".x").c_str()), L"0");
        sheet.Post(WM_CLOSE);
        AnswerDialog(L"Save changes to (Untitled)?", L"&No");
        WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
    }

    // What the style bar tells the painter when a colour or a font is chosen on it.
    static void ChooseColor(const Control& sheet, CommandId button, COLORREF color)
    {
        Ide().Run([&](tagThis*) {
            const HWND work = KZ_GetSheet(sheet)->workWindow;
            ToolbarColorChoice choice{{work, button, ToolbarColorChoice::kCode}, color};
            SendMessageW(work, WM_NOTIFY, button, reinterpret_cast<LPARAM>(&choice));
        });
    }
    static void ChooseFont(const Control& sheet, const wchar_t* face, int points, int weight)
    {
        Ide().Run([&](tagThis*) {
            const HWND work = KZ_GetSheet(sheet)->workWindow;
            StyleBarNotification choice{{work, 0, StyleBarNotification::kCode}, {}, StyleBarNotification::Face};
            wcscpy(choice.font.lfFaceName, face);
            choice.font.lfHeight = -points;
            choice.font.lfWeight = weight;
            SendMessageW(work, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&choice));
        });
    }

    // An export of the painters library, by its name.
    template <typename Function>
    static Function* Export(const char* name)
    {
        return reinterpret_cast<Function*>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), name)));
    }

    // The surface context of the form painter whose surface holds the control.
    static LPARAM SurfaceContextOf(const Control& inside)
    {
        HWND surface = inside;
        while (surface && GetClassNameW(surface, s_className, 64) && std::wstring(s_className) != L"kzwssurface170")
            surface = GetParent(surface);
        EXPECT_TRUE(surface);
        return surface ? reinterpret_cast<LPARAM>(SurfaceBoundTo(surface)) : 0;
    }

    // A dialog of the form painter run by a caller outside the painter, with the surface context of the sheet that
    // holds the control; the code it ends with goes into `ended`.
    static void RunExported(const Control& inside, const char* procedureName, UINT templateId,
                            const std::shared_ptr<INT_PTR>& ended = std::make_shared<INT_PTR>())
    {
        auto* procedure = Export<std::remove_pointer_t<DLGPROC>>(procedureName);
        EXPECT_TRUE(procedure) << procedureName;
        const LPARAM context = SurfaceContextOf(inside);
        *ended = -1;
        Ide().Begin([=](tagThis*) {
            *ended = DialogBoxParamW(GetModuleHandleW(L"kzudo170.dll"), MAKEINTRESOURCEW(templateId),
                                     GetAncestor(inside, GA_ROOT), procedure, context);
        });
    }

    // Select Update Table on the current form control of a sheet, as a caller outside the painter runs it.
    static Control OpenUpdateTable(const Control& grid)
    {
        RunExported(grid, "PF_DlgUpdateProc", form::dlg::UpdateTable);
        return WaitForDialog(L"Select Update Table");
    }

    static wchar_t s_className[64];
    static SampleWorkspace* s_workspace;
    static DbSession* s_session;
};

wchar_t FormPainterTest::s_className[64] = L"";
SampleWorkspace* FormPainterTest::s_workspace = nullptr;
DbSession* FormPainterTest::s_session = nullptr;

TEST_F(FormPainterTest, AGridFormFromAQueryIsSavedBesideItsWindowAndReopens)
{
    s_workspace->Write(L"q_emp.srq",
                       L"select employee.emp_id, employee.first_name, employee.last_name from employee\r\n");
    ChooseStyleAndQuery(kGridStyle, L"q_emp");
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the generated grid", [&] {
        const Control grid = sheet.OfClass(kRavelinControlClass);
        return grid && Describe(grid, L"ravelin.column.count") == L"3";
    });
    Ide().Settle();
    SaveScreenshot(L"form grid generated");
    const Control grid = sheet.OfClass(kRavelinControlClass);
    // A generated grid shows its detail band on a page of empty rows.
    EXPECT_EQ(grid.Send(kGetRowCount), 15);
    // A grid form's window fills the painter, less room for scroll bars.
    {
        const HWND window = GetParent(grid);
        RECT form{};
        RECT painter{};
        GetWindowRect(window, &form);
        Ide().Run([&](tagThis*) { GetClientRect(KZ_GetSheet(sheet)->workWindow, &painter); });
        EXPECT_EQ(form.right - form.left, painter.right - GetSystemMetrics(SM_CYVSCROLL) * 3 / 2);
        EXPECT_EQ(form.bottom - form.top, painter.bottom - GetSystemMetrics(SM_CYHSCROLL) * 3 / 2);
        EXPECT_TRUE(ScrollsBeyondTheLayout(window, SB_HORZ));
        EXPECT_TRUE(ScrollsBeyondTheLayout(window, SB_VERT));
    }

    // The update properties show what the generation chose: the table and its key.
    sheet.Command(form::fcmd::UpdateProperties);
    const Control update = WaitForDialog(L"Form - Update Properties");
    SaveScreenshot(L"form update properties");
    EXPECT_EQ(update.Item(kUpdateTable).Text(), L"employee");
    EXPECT_TRUE(update.Item(kAllowUpdates).IsChecked());
    update.Push(L"OK");
    WaitFor(L"the update properties to end", [&] { return !IsWindow(update); });
    EXPECT_EQ(Describe(grid, L"ravelin.table.updatetable"), L"employee");
    EXPECT_EQ(Describe(grid, L"#1.key"), L"yes");

    // Select Update Table offers the tables of the data source, the update table chosen, and sets it again.
    Ide().Run([&](tagThis*) {
        wchar_t* error =
            rve_Modify(grid, L"#1.key=no #2.key=yes employee_emp_id.tabsequence=0 ravelin.table.updatetable=\"\"");
        rve_FreeString(error);
    });
    const Control updateTable = OpenUpdateTable(grid);
    SaveScreenshot(L"form select update table");
    EXPECT_EQ(updateTable.Item(form::ctl::UpdateTables).Items(), std::vector<std::wstring>{L"employee"});
    updateTable.Item(form::ctl::UpdateTables).Select(L"employee");
    updateTable.Push(L"OK");
    WaitFor(L"the update table dialog to end", [&] { return !IsWindow(updateTable); });
    EXPECT_EQ(Describe(grid, L"ravelin.table.updatetable"), L"employee");
    EXPECT_EQ(Describe(grid, L"#1.key"), L"yes");
    EXPECT_EQ(Describe(grid, L"#2.update"), L"yes");
    EXPECT_EQ(Describe(grid, L"#2.key"), L"yes") << "a key given by hand stays";
    EXPECT_EQ(Describe(grid, L"employee_emp_id.tabsequence"), L"10") << "a shown column out of the tab order comes in";

    sheet.Command(form::fcmd::PromptForCriteria);
    const Control criteria = WaitForDialog(L"Form - Prompt for Criteria");
    criteria.Item(kCriteriaColumns).Send(LB_SETSEL, TRUE, 1);
    SaveScreenshot(L"form prompt for criteria");
    criteria.Push(L"OK");
    WaitFor(L"the criteria dialog to end", [&] { return !IsWindow(criteria); });
    EXPECT_EQ(Describe(grid, L"#2.criteria.dialog"), L"yes");
    EXPECT_EQ(Describe(grid, L"#1.criteria.dialog"), L"no");

    // Closing asks first; Cancel keeps the form.
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"Cancel");
    Ide().Settle();
    ASSERT_TRUE(IsWindow(sheet));

    // The selected grid shows the form's choice of its settings: its scrolling and border, its pointer and colour,
    // its place; not the data object that the save writes through, nor the settings of a window.
    {
        const PainterDriver painter(Ide(), L"Form");
        // The title that a new window gets gives way to the form's name when it is first saved (below).
        painter.SetProperty(L"Title", L"Untitled");
        ClickAt(grid.ToScreen({60, 60}));
        WaitFor(L"the grid's properties", [&] { return painter.Property(L"Pointer") != L"(no such row)"; });
        SaveScreenshot(L"form grid control properties");
        const std::vector<std::wstring> rows = painter.Properties().Items();
        const std::set<std::wstring> shown(rows.begin(), rows.end());
        EXPECT_EQ(shown.size(), rows.size()) << "each row once";
        for (const wchar_t* row : {L"HScrollBar", L"VScrollBar", L"LiveScroll", L"Border", L"Pointer", L"X", L"Width"})
            EXPECT_TRUE(shown.contains(row)) << row;
        for (const wchar_t* row : {L"DataObject", L"Title", L"Enabled", L"Name", L"TitleBar"})
            EXPECT_FALSE(shown.contains(row)) << row;
        // What is typed there goes to the control itself.
        RECT before{};
        GetWindowRect(grid, &before);
        painter.SetProperty(L"Width", std::to_wstring(_wtoi(painter.Property(L"Width").c_str()) - 40));
        WaitFor(L"the narrower grid", [&] {
            RECT box{};
            GetWindowRect(grid, &box);
            return box.right - box.left < before.right - before.left;
        });
    }

    // Run before it is ever saved, the form shows its rows from a copy of its object in the temporary library,
    // which its first save takes away again.
    const auto temporary = [] {
        std::vector<std::wstring> names;
        for (const LibraryEntry& entry : Library(rve_TemporaryLibrary(), LibMode::Read).Entries())
            names.push_back(entry.name);
        return names;
    };
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Untitled");
    WaitFor(L"the running form's rows", [&] {
        const Control rows = running.OfClass(kRavelinControlClass);
        return rows && rows.Send(kGetRowCount) > 1;
    });
    SaveScreenshot(L"form grid running unsaved");
    EXPECT_EQ(temporary(), std::vector<std::wstring>{L"@temprv@1.rvo"});
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    EXPECT_TRUE(sheet.Text().find(L"*") != std::wstring::npos) << "a run saves nothing: " << sheet.Text();

    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_e");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_e") != std::wstring::npos; });
    // The window names its data object, which is stored beside it with its source.
    const std::wstring window = s_workspace->Read(L"w_e.srw");
    EXPECT_NE(window.find(L"DataObject = \"w_e@1\""), std::wstring::npos) << window;
    EXPECT_NE(window.find(L"Title = \"w_e\""), std::wstring::npos) << window;
    const std::wstring source = s_workspace->Read(L"w_e@1.srd");
    EXPECT_NE(source.find(L"employee.first_name"), std::wstring::npos) << source;
    EXPECT_TRUE(Library(s_workspace->LibraryPath(), LibMode::Read).Has(L"w_e@1.rvo"));
    EXPECT_EQ(temporary(), std::vector<std::wstring>{});

    // Saved and unchanged, the form prints its window's report without asking.
    {
        PrintedPages printed;
        sheet.Command(kPrintForm);
        const std::wstring job = printed.WaitForJob();
        ASSERT_FALSE(job.empty()) << "Print printed nothing";
        const std::string pages = Joined(PrintedPages::PageTexts(job));
        EXPECT_NE(pages.find("w_e"), std::string::npos) << pages;
        PrintedPages::SavePictures(job, L"form printed");
    }
    // The printer it prints on is set up in the system's dialog; Cancel leaves it as it was.
    Ide().Command(cmd::PrinterSetup);
    const Control setup = WaitForDialog(L"Print Setup");
    SaveScreenshot(L"form printer setup");
    setup.Push(L"Cancel");
    WaitFor(L"the printer setup to close", [&] { return !IsWindow(setup); });

    sheet.Command(kClose);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
    const Control reopened = OpenForm(L"w_e");
    WaitFor(L"the reopened grid", [&] {
        const Control grid = reopened.OfClass(kRavelinControlClass);
        return grid && Describe(grid, L"ravelin.column.count") == L"3";
    });
    SaveScreenshot(L"form reopened");
    // Opened, the form control has the page of rows that the painter sets up, and the page that every Ravelin
    // control of a form painter has.
    EXPECT_EQ(reopened.OfClass(kRavelinControlClass).Send(kGetRowCount), 30);

    // A new SELECT for the form asks first; Cancel keeps the form as it is, OK rebuilds it, and the code table
    // given to a column stays with it.
    Ide().Run([&](tagThis*) {
        wchar_t* error =
            rve_Modify(reopened.OfClass(kRavelinControlClass), L"employee_first_name.values='Ann~tA/Bo~tB'");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    const std::wstring codes = Describe(reopened.OfClass(kRavelinControlClass), L"employee_first_name.values");
    ASSERT_EQ(codes, L"Ann\tA/Bo\tB");
    for (const wchar_t* answer : {L"Cancel", L"OK"}) {
        TypeNewSelect(reopened, L"employee.last_name",
                      L"select employee.emp_id, employee.first_name, employee.last_name, employee.email from employee",
                      answer);
        const Control rebuilt = reopened.OfClass(kRavelinControlClass);
        EXPECT_EQ(Describe(rebuilt, L"ravelin.column.count"), std::wstring(answer) == L"OK" ? L"4" : L"3") << answer;
        // The engine has no rows for other columns: the rebuilt form has the page that its set-up gives.
        EXPECT_EQ(rebuilt.Send(kGetRowCount), std::wstring(answer) == L"OK" ? 15 : 30) << answer;
    }
    SaveScreenshot(L"form rebuilt");
    EXPECT_EQ(Describe(reopened.OfClass(kRavelinControlClass), L"employee_first_name.values"), codes);

    // A statement handed back as it was sent keeps the form as the user laid it out; one whose retrieval arguments
    // were changed makes the form again without asking, with the new argument and still as it was laid out.
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(reopened.OfClass(kRavelinControlClass), L"employee_email_t.text='Mail'");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    for (const bool newArgument : {false, true}) {
        const Control sql = EditDataSource(reopened);
        WaitFor(L"the form's SELECT",
                [&] { return sql.OfClass(L"wedit").Text().find(L"employee.email") != std::wstring::npos; });
        if (newArgument) {
            Ide().Command(kArguments);
            const Control arguments = WaitForDialog(L"Specify Retrieval Arguments");
            arguments.Item(kFirstArgumentName).SetText(L"low");
            arguments.Item(kFirstArgumentType).Select(L"Number");
            arguments.Push(L"OK");
            WaitFor(L"the arguments to close", [&] { return !IsWindow(arguments); });
        }
        // The statement does not use the new argument yet: the SQL painter asks, and Yes hands it back all the same.
        Ide().Command(kReturn);
        if (newArgument)
            AnswerDialog(L"The (low) argument defined for the SELECT statement was not referenced.", L"&Yes");
        WaitFor(L"the SQL painter to close", [&] { return !IsWindow(sql); });
        Ide().Settle();
        EXPECT_EQ(Describe(reopened.OfClass(kRavelinControlClass), L"employee_email_t.text"), L"Mail") << newArgument;
        EXPECT_EQ(Describe(reopened.OfClass(kRavelinControlClass), L"ravelin.table.arguments").find(L"low")
                      != std::wstring::npos,
                  newArgument);
    }

    // A column that the grid does not show is offered once the grid is clicked, and placed at its left edge, as high
    // as the rows less 16, with a heading of a name of its own above it in the style bar's font.
    const Control rebuilt = reopened.OfClass(kRavelinControlClass);
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(rebuilt, L"destroy employee_email destroy employee_email_t");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    const std::wstring rows = Describe(rebuilt, L"ravelin.detail.height");
    Ide().Run([&](tagThis* context) {
        const HWND work = KZ_GetSheet(reopened)->workWindow;
        LOGFONTW font{};
        KZ_ToolBarGetFont(context, work, &font);
        wcscpy(font.lfFaceName, L"Arial");
        font.lfWeight = FW_BOLD;
        KZ_ToolBarSetFont(context, work, &font);
    });
    Ide().Command(cmd::ToolColumn);
    Ide().Settle();
    EXPECT_FALSE(IsWindowVisible(FindWindowW(nullptr, L"Select Column"))) << "not before the click";
    ClickAt(rebuilt.ToScreen({60, 40}));
    const Control columns = WaitForDialog(L"Select Column");
    EXPECT_EQ(columns.Item(form::ctl::Columns).Items(), std::vector<std::wstring>{L"employee_email"});
    SaveScreenshot(L"form select column");
    columns.Push(L"OK");
    WaitFor(L"the placed column", [&] { return Describe(rebuilt, L"employee_email.band") == L"detail"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_email.x"), L"0");
    EXPECT_EQ(Describe(rebuilt, L"employee_email.y"), L"8");
    EXPECT_EQ(Describe(rebuilt, L"employee_email.height"), std::to_wstring(_wtoi(rows.c_str()) - 16));
    EXPECT_EQ(Describe(rebuilt, L"employee_email.font.face"), L"Arial");
    EXPECT_EQ(Describe(rebuilt, L"st_1.text"), L"Employee Email");
    EXPECT_EQ(Describe(rebuilt, L"st_1.band"), L"header");
    EXPECT_EQ(Describe(rebuilt, L"st_1.x"), L"0");
    EXPECT_EQ(Describe(rebuilt, L"st_1.y"), L"8");
    EXPECT_EQ(Describe(rebuilt, L"st_1.font.weight"), L"700");
    // The new column is the object that the properties view shows.
    const PainterDriver placing(Ide(), L"w_e");
    WaitFor(L"the new column's properties",
            [&] { return placing.Property(L"Validation Expression") != L"(no such row)"; });
    // Placing the column is one step: undo takes the column and its heading away, redo brings both back.
    Ide().Command(cmd::Undo);
    WaitFor(L"the placing undone", [&] { return Describe(rebuilt, L"employee_email.band") != L"detail"; });
    EXPECT_NE(Describe(rebuilt, L"st_1.band"), L"header");
    SaveScreenshot(L"form place column undone");
    Ide().Command(cmd::Redo);
    WaitFor(L"the placing redone", [&] { return Describe(rebuilt, L"employee_email.band") == L"detail"; });
    EXPECT_EQ(Describe(rebuilt, L"st_1.text"), L"Employee Email");
    // Deleting the placed column takes its heading, the text at its x, with it; undo brings both back.
    {
        const PainterDriver picker(Ide(), L"w_e");
        const POINT email = rebuilt.ToScreen({_wtoi(Describe(rebuilt, L"employee_email.x").c_str())
                                                  + _wtoi(Describe(rebuilt, L"employee_email.width").c_str()) / 2,
                                              28});
        for (int click = 0; click < 2; ++click) {
            ClickAt(email);
            Ide().Settle();
        }
        WaitFor(L"the placed column's properties",
                [&] { return picker.Property(L"Width") == Describe(rebuilt, L"employee_email.width"); });
        Ide().Command(cmd::Delete);
        WaitFor(L"the placed column deleted", [&] { return Describe(rebuilt, L"employee_email.band") != L"detail"; });
        EXPECT_NE(Describe(rebuilt, L"st_1.band"), L"header");
        Ide().Command(cmd::Undo);
        WaitFor(L"the deletion undone", [&] { return Describe(rebuilt, L"employee_email.band") == L"detail"; });
        EXPECT_EQ(Describe(rebuilt, L"st_1.band"), L"header");
    }

    // A grid holds columns and headings alone: on the form that it fills the line tool draws on the window, and a
    // computed field goes nowhere; either way the tool goes back to the pointer.
    const std::wstring objects = Describe(rebuilt, L"ravelin.objects");
    const auto named = [&] {
        std::wstring text;
        Ide().Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(reopened)->microBar;
            text = bar && bar->paneCount > 1 ? OrEmpty(bar->panes[1].text) : L"";
        });
        return text;
    };
    Ide().Command(cmd::ToolLine);
    ClickAt(rebuilt.ToScreen({60, 40}));
    WaitFor(L"the line on the window", [&] { return named() == L"Name: ln_1"; });
    EXPECT_EQ(Describe(rebuilt, L"ravelin.objects"), objects);
    Ide().Command(cmd::Undo);
    WaitFor(L"the line undone", [&] { return named() != L"Name: ln_1"; });
    Ide().Command(cmd::ToolComputedField);
    ClickAt(rebuilt.ToScreen({60, 40}));
    Ide().Settle();
    EXPECT_EQ(Describe(rebuilt, L"ravelin.objects"), objects);

    // With a column picked, the rows get taller, and every column with them, less room to the band's edges; the
    // height is typed in the user's measurement, inches here.
    const auto pick = [&](POINT point) {
        for (int click = 0; click < 2; ++click) {
            ClickAt(rebuilt.ToScreen(point));
            Ide().Settle();
        }
    };
    pick({160, 28});
    Ide().Command(form::fcmd::DetailHeight);
    const Control height = WaitForDialog(L"Set Detail Height");
    EXPECT_EQ(height.Item(form::ctl::BandUnits).Text(), L"inches");
    EXPECT_EQ(height.Item(form::ctl::BandHeight).Text(), L"0.219"); // the generated 21 pixels
    height.Item(form::ctl::BandHeight).SetText(L"0.6");
    SaveScreenshot(L"form detail height");
    height.Push(L"OK");
    WaitFor(L"the taller rows", [&] { return Describe(rebuilt, L"ravelin.detail.height") == L"58"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name.height"), L"42");
    // With a heading picked, either command sets the header band, which takes no less than 48 pixels; the headings
    // follow it. It is a step of its own.
    const std::wstring headerBefore = Describe(rebuilt, L"ravelin.header.height");
    pick({160, 8});
    Ide().Command(form::fcmd::DetailHeight);
    const Control header = WaitForDialog(L"Set Header Height");
    header.Item(form::ctl::BandHeight).SetText(L"0.25");
    SaveScreenshot(L"form header height");
    header.Push(L"OK");
    WaitFor(L"the taller headings", [&] { return Describe(rebuilt, L"ravelin.header.height") == L"48"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name_t.height"), L"32");
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name.height"), L"42") << "the columns keep theirs";
    Ide().Command(cmd::Undo);
    WaitFor(L"the headings as they were", [&] { return Describe(rebuilt, L"ravelin.header.height") == headerBefore; });
    EXPECT_EQ(Describe(rebuilt, L"ravelin.detail.height"), L"58") << "the detail keeps its height";

    // A second click on the selected grid shows the properties of the column under the pointer.
    const PainterDriver painter(Ide(), L"w_e");
    const POINT cell = rebuilt.ToScreen({160, 28});
    ClickAt(cell);
    Ide().Settle();
    ClickAt(cell);
    WaitFor(L"the column's properties", [&] {
        return painter.Property(L"X") == Describe(rebuilt, L"employee_first_name.x")
               && painter.Property(L"Width") == Describe(rebuilt, L"employee_first_name.width");
    });
    SaveScreenshot(L"form column properties");
    // The picked column's criteria settings are turned on and off.
    for (const auto& [command, setting] : {std::pair{40100u, L"employee_first_name.criteria.required"},
                                           std::pair{40115u, L"employee_first_name.criteria.override_edit"}}) {
        Ide().Command(command);
        WaitFor(setting, [&] { return Describe(rebuilt, setting) == L"yes"; });
        Ide().Command(command);
        WaitFor(setting, [&] { return Describe(rebuilt, setting) == L"no"; });
    }
    // The same settings through the painter's exports, as a design object calls them.
    {
        HWND surface = rebuilt;
        while (surface && GetClassNameW(surface, s_className, 64) && std::wstring(s_className) != L"kzwssurface170")
            surface = GetParent(surface);
        SurfaceContext* const context = SurfaceBoundTo(surface);
        using Toggle = void (*)(SurfaceContext*);
        const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
        for (const auto& [name, setting] :
             {std::pair{"PF_ToggleCriteriaRequired", L"employee_first_name.criteria.required"},
              std::pair{"PF_ToggleCriteriaOverride", L"employee_first_name.criteria.override_edit"}}) {
            const auto toggle = reinterpret_cast<Toggle>(reinterpret_cast<void*>(GetProcAddress(painters, name)));
            ASSERT_TRUE(toggle) << name;
            Ide().Run([&](tagThis*) { toggle(context); });
            EXPECT_EQ(Describe(rebuilt, setting), L"yes") << name;
            Ide().Run([&](tagThis*) { toggle(context); });
            EXPECT_EQ(Describe(rebuilt, setting), L"no") << name;
        }
        // The contexts in which the Ravelin painter edits the picked column's edit style and display format.
        using EditInit = BOOL (*)(SurfaceContext*, CDS_Object*, RavelinEditStyleContext**);
        using EditCommit = BOOL (*)(RavelinEditStyleContext*);
        using FormatInit = BOOL (*)(SurfaceContext*, CDS_Object*, RavelinFormatContext**, int);
        using FormatCommit = BOOL (*)(RavelinFormatContext*);
        const auto procedure = [&](const char* name) {
            return reinterpret_cast<void*>(GetProcAddress(painters, name));
        };
        const auto editInit = reinterpret_cast<EditInit>(procedure("PF_EditStyleContextInit"));
        const auto editCommit = reinterpret_cast<EditCommit>(procedure("PF_EditStyleContextCommit"));
        const auto formatInit = reinterpret_cast<FormatInit>(procedure("PF_FormatContextInit"));
        const auto formatCommit = reinterpret_cast<FormatCommit>(procedure("PF_FormatContextCommit"));
        ASSERT_TRUE(editInit && editCommit && formatInit && formatCommit);
        Ide().Run([&](tagThis*) {
            auto& painter = *reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(reopened)->workWindow, 0));
            CDS_Object* column = painter.GetPickedInner();
            RavelinEditStyleContext* edit = nullptr;
            EXPECT_TRUE(editInit(context, column, &edit));
            ASSERT_TRUE(edit && edit->style);
            EXPECT_EQ(std::wstring(edit->column), L"employee_first_name");
            EXPECT_TRUE(editInit(context, column, &edit)) << "used again";
            EXPECT_TRUE(editCommit(edit));
            RavelinFormatContext* format = nullptr;
            EXPECT_TRUE(formatInit(context, column, &format, -1));
            ASSERT_TRUE(format);
            EXPECT_EQ(format->column, rve_ColumnNumber(rebuilt, L"employee_first_name"));
            EXPECT_TRUE(formatCommit(format));
            EXPECT_FALSE(editInit(context, painter.GetMainObject(), &edit)) << "the window is no column";
        });
    }

    // The heading picked the same way gets a text of its own, quotes and all.
    ClickAt(rebuilt.ToScreen({160, 8}));
    WaitFor(L"the heading's properties", [&] {
        return painter.Property(L"X") == Describe(rebuilt, L"employee_first_name_t.x")
               && painter.Property(L"Width") == Describe(rebuilt, L"employee_first_name_t.width");
    });
    Ide().Command(form::fcmd::ColumnText);
    const Control heading = WaitForDialog(L"Set Grid Column Text");
    EXPECT_EQ(heading.Item(form::ctl::GridText).Text(), L"First Name");
    heading.Item(form::ctl::GridText).SetText(L"Given 'name'");
    SaveScreenshot(L"form grid column text");
    heading.Push(L"OK");
    WaitFor(L"the new heading", [&] { return Describe(rebuilt, L"employee_first_name_t.text") == L"Given 'name'"; });
    Ide().Command(cmd::Undo);
    WaitFor(L"the heading undone", [&] { return Describe(rebuilt, L"employee_first_name_t.text") == L"First Name"; });
    Ide().Command(cmd::Redo);
    WaitFor(L"the heading redone", [&] { return Describe(rebuilt, L"employee_first_name_t.text") == L"Given 'name'"; });
    ClickAt(rebuilt.ToScreen({160, 8}));
    WaitFor(L"the heading's properties again", [&] {
        return painter.Property(L"Width") == Describe(rebuilt, L"employee_first_name_t.width")
               && painter.Property(L"Text") == L"Given 'name'";
    });

    // On a grid a colour given to a heading goes to every heading, and one given to a column to every column and to
    // the rows behind them; a border likewise. A font is the picked column's own. Each is one undo step.
    ChooseColor(reopened, cmd::TextColorTool, RGB(0, 0, 255));
    EXPECT_EQ(Describe(rebuilt, L"employee_emp_id_t.color"), std::to_wstring(RGB(0, 0, 255)));
    EXPECT_EQ(Describe(rebuilt, L"employee_emp_id.color"), L"?");
    ClickAt(cell);
    WaitFor(L"the first name's properties",
            [&] { return painter.Property(L"X") == Describe(rebuilt, L"employee_first_name.x"); });
    ChooseColor(reopened, cmd::BackColorTool, RGB(255, 255, 0));
    const std::wstring yellow = std::to_wstring(RGB(255, 255, 0));
    for (const wchar_t* property : {L"employee_last_name.background.color", L"employee_emp_id.background.color",
                                    L"ravelin.detail.color", L"ravelin.color"})
        EXPECT_EQ(Describe(rebuilt, property), yellow) << property;
    EXPECT_EQ(Describe(rebuilt, L"employee_last_name.background.mode"), L"0");
    EXPECT_NE(Describe(rebuilt, L"employee_emp_id_t.background.color"), yellow) << "headings keep theirs";
    WaitFor(L"the new background in the properties view",
            [&] { return painter.Property(L"Background Color") != L"Window Background"; });
    Ide().Settle();
    SaveScreenshot(L"form grid recoloured");
    // The grid paints its cells in the colour they were given.
    {
        const POINT inside = rebuilt.ToScreen({200, 40});
        const HDC screen = GetDC(nullptr);
        const COLORREF painted = GetPixel(screen, inside.x, inside.y);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(painted, RGB(255, 255, 0));
    }
    Ide().Command(cmd::BorderBox);
    WaitFor(L"the boxed columns", [&] { return Describe(rebuilt, L"employee_email.border") == L"2"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_emp_id.border"), L"2");
    ChooseFont(reopened, L"Courier New", 12, FW_BOLD);
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name.font.face"), L"Courier New");
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name.font.weight"), L"700");
    EXPECT_EQ(Describe(rebuilt, L"employee_last_name.font.face"), L"?");
    Ide().Settle();
    SaveScreenshot(L"form column font");
    // The style bar shows the font of the object picked.
    const auto styleBarFace = [&] {
        LOGFONTW font{};
        Ide().Run([&](tagThis*) { KZ_ToolBarGetFont(nullptr, KZ_GetSheet(reopened)->workWindow, &font); });
        return std::wstring(font.lfFaceName);
    };
    // The last name's cell, wherever the placed column has put it.
    const POINT lastName = rebuilt.ToScreen({_wtoi(Describe(rebuilt, L"employee_last_name.x").c_str())
                                                 + _wtoi(Describe(rebuilt, L"employee_last_name.width").c_str()) / 2,
                                             28});
    ClickAt(lastName);
    WaitFor(L"the last name's font on the style bar", [&] { return styleBarFace() != L"Courier New"; });
    ClickAt(cell);
    WaitFor(L"the first name's font on the style bar", [&] { return styleBarFace() == L"Courier New"; });
    for (int step = 0; step < 3; ++step)
        Ide().Command(cmd::Undo);
    WaitFor(L"the colour undone", [&] { return Describe(rebuilt, L"ravelin.detail.color") == L"?"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_first_name.font.face"), L"?");
    EXPECT_EQ(Describe(rebuilt, L"employee_emp_id_t.color"), std::to_wstring(RGB(0, 0, 255)));

    // Deleting a picked column deletes its heading too.
    ClickAt(lastName);
    WaitFor(L"the last name's properties", [&] {
        return painter.Property(L"X") == Describe(rebuilt, L"employee_last_name.x")
               && painter.Property(L"Width") == Describe(rebuilt, L"employee_last_name.width");
    });
    Ide().Command(cmd::Delete);
    WaitFor(L"the deleted column", [&] { return Describe(rebuilt, L"employee_last_name.band") != L"detail"; });
    EXPECT_EQ(Describe(rebuilt, L"ravelin.objects").find(L"employee_last_name"), std::wstring::npos);
    EXPECT_EQ(Describe(rebuilt, L"ravelin.column.count"), L"4") << "the data source keeps the column";
    SaveScreenshot(L"form column deleted");
    Ide().Command(cmd::Undo);
    WaitFor(L"the deletion undone", [&] { return Describe(rebuilt, L"employee_last_name.band") == L"detail"; });
    EXPECT_EQ(Describe(rebuilt, L"employee_last_name_t.band"), L"header");
    SaveScreenshot(L"form column delete undone");
    Ide().Command(cmd::Redo);
    WaitFor(L"the deletion redone", [&] { return Describe(rebuilt, L"employee_last_name.band") != L"detail"; });
    EXPECT_EQ(Describe(rebuilt, L"ravelin.objects").find(L"employee_last_name"), std::wstring::npos);

    // A button below the grid is given the action Close, which its clicked script performs.
    painter.Place(cmd::ToolCommandButton, {40, 360});
    Ide().Settle();
    Ide().Command(cmd::EditScript);
    const Control action = WaitForDialog(L"Select Action");
    EXPECT_EQ(action.Item(form::ctl::Actions).SelectedItem(), L"Close");
    EXPECT_FALSE(action.Item(form::ctl::Parameters).IsEnabled()) << "Close takes no arguments";
    SaveScreenshot(L"form select action");
    action.Push(L"OK");
    WaitFor(L"the action dialog to end", [&] { return !IsWindow(action); });
    reopened.Command(kSaveForm);
    WaitFor(L"the saved button", [&] {
        return s_workspace->Read(L"w_e.srw").find(L"on clicked;Close( parent )\r\nend on") != std::wstring::npos;
    });
    // Asked again, the dialog shows the action that the button performs.
    Ide().Command(cmd::EditScript);
    const Control again = WaitForDialog(L"Select Action");
    EXPECT_EQ(again.Item(form::ctl::Actions).SelectedItem(), L"Close");
    again.Push(L"Cancel");
    WaitFor(L"the action dialog to end", [&] { return !IsWindow(again); });

    reopened.Post(WM_CLOSE);
    WaitFor(L"the reopened form to close", [&] { return !IsWindow(reopened); });
}

TEST_F(FormPainterTest, AMasterAndDetailAreRelatedByTheForeignKeyOfTheDetailTable)
{
    Ide().Command(kNewForm);
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kQuery).Click();
    Ide().Settle();
    EXPECT_FALSE(dialog.Item(kOneToManyStyle).IsEnabled()) << "a master/detail form takes its tables from Quick Select";
    dialog.Item(kQuickSelect).Click();
    // The keys move among the styles: down to the next one, but neither right nor down past the last.
    int last = kFreeformStyle;
    while (GetDlgItem(dialog, last + 1))
        ++last;
    const auto key = [&](int id, UINT code) {
        dialog.Send(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        Ide().Settle();
    };
    const auto checked = [&](int id) { return dialog.Item(id).Send(form::drawbt::GetCheck) != 0; };
    key(kFreeformStyle, form::drawbt::Down);
    EXPECT_TRUE(checked(kGridStyle));
    key(last, form::drawbt::Clicked);
    for (const UINT code : {form::drawbt::Right, form::drawbt::Down}) {
        key(last, code);
        EXPECT_TRUE(checked(last)) << code;
        EXPECT_FALSE(checked(kGridStyle)) << code;
    }
    dialog.Item(kOneToManyStyle).Click();
    Ide().Settle();
    EXPECT_FALSE(dialog.Item(kQuery).IsEnabled());
    dialog.Push(L"OK");
    QuickSelect(L"Select Master Table", L"department", {L"dept_id", L"dept_name"});
    QuickSelect(L"Select Detail Table", L"employee",
                {L"emp_id", L"first_name", L"last_name", L"dept_id", L"hire_date", L"salary"});

    const Control relation = WaitForDialog(L"Select Master/Detail Relationship");
    EXPECT_EQ(relation.Item(form::ctl::Keys).SelectedItem(), L"department -> employee");
    EXPECT_TRUE(relation.Item(IDOK).IsEnabled());
    SaveScreenshot(L"form master detail relationship");
    relation.Push(L"OK");
    WaitFor(L"the relationship dialog to end", [&] { return !IsWindow(relation); });

    const Control sheet = Ide().Sheet(L"Form");
    Control detail;
    for (const Control& control : sheet.AllOfClass(kRavelinControlClass)) {
        if (Describe(control, L"ravelin.table.select").find(L"employee") != std::wstring::npos)
            detail = control;
    }
    ASSERT_TRUE(detail);
    // The grid detail had its page of rows as it was generated, and gets another as it is set up for its new table.
    EXPECT_EQ(detail.Send(kGetRowCount), 30);
    const std::wstring select = Describe(detail, L"ravelin.table.select");
    EXPECT_NE(select.find(L"WHERE dept_id = :dept_id"), std::wstring::npos) << select;
    EXPECT_NE(Describe(detail, L"ravelin.table.arguments").find(L"dept_id"), std::wstring::npos);
    Ide().Settle();
    SaveScreenshot(L"form master detail");

    // Run, the form shows the first department and its employees, and follows the department that is chosen.
    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_md");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_md") != std::wstring::npos; });
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Master/Detail One-To-Many");
    Control master;
    Control employees;
    WaitFor(L"the running form's controls", [&] {
        for (const Control& control : running.AllOfClass(kRavelinControlClass))
            (Describe(control, L"ravelin.table.select").find(L"employee") != std::wstring::npos ? employees : master) =
                control;
        return master && employees && master.Send(kGetRowCount) > 1 && employees.Send(kGetRowCount) > 0;
    });
    SaveScreenshot(L"form master detail running");
    const auto departmentsShown = [&] {
        std::set<std::wstring> departments;
        for (int row = 1; row <= employees.Send(kGetRowCount); ++row)
            departments.insert(ItemText(employees, row, L"employee_dept_id"));
        return departments;
    };
    EXPECT_EQ(departmentsShown(), std::set<std::wstring>{ItemText(master, 1, L"department_dept_id")});
    Ide().Run([&](tagThis*) { rve_SetCurrentCell(master, 2, 1); });
    WaitFor(L"the second department's employees",
            [&] { return departmentsShown() == std::set<std::wstring>{ItemText(master, 2, L"department_dept_id")}; });

    // An employee is renamed in the running form with the mouse and the keys, and Update stores the change.
    const std::wstring employee = ItemText(employees, 1, L"employee_emp_id");
    const int header = _wtoi(Describe(employees, L"ravelin.header.height").c_str());
    const int rowHeight = _wtoi(Describe(employees, L"ravelin.detail.height").c_str());
    const int x = _wtoi(Describe(employees, L"employee_last_name.x").c_str()) + 10;
    const POINT lastNameCell = employees.ToScreen({x, header + rowHeight / 2});
    ClickAt(lastNameCell);
    Ide().Settle();
    Press('A', {VK_CONTROL});
    Type(L"Renamed");
    Press(VK_TAB);
    WaitFor(L"the new last name", [&] { return ItemText(employees, 1, L"employee_last_name") == L"Renamed"; });
    SaveScreenshot(L"form master detail edited");
    int updated = 0;
    Ide().Run([&](tagThis*) { updated = rve_Update(employees); });
    EXPECT_EQ(updated, 1);
    const auto stored = s_session->Query(L"select last_name from employee where emp_id = " + employee);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], L"Renamed");
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });

    // Run again, the same department shows the employee as renamed.
    sheet.Command(kRunForm);
    const Control again = Ide().RunningForm(L"Master/Detail One-To-Many");
    Control masterAgain;
    Control employeesAgain;
    WaitFor(L"the running form's controls again", [&] {
        for (const Control& control : again.AllOfClass(kRavelinControlClass))
            (Describe(control, L"ravelin.table.select").find(L"employee") != std::wstring::npos ? employeesAgain
                                                                                                : masterAgain) =
                control;
        return masterAgain && employeesAgain && masterAgain.Send(kGetRowCount) > 1;
    });
    Ide().Run([&](tagThis*) { rve_SetCurrentCell(masterAgain, 2, 1); });
    WaitFor(L"the renamed employee", [&] {
        for (int row = 1; row <= employeesAgain.Send(kGetRowCount); ++row) {
            if (ItemText(employeesAgain, row, L"employee_emp_id") == employee)
                return ItemText(employeesAgain, row, L"employee_last_name") == L"Renamed";
        }
        return false;
    });
    again.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(again); });

    // On a master/detail form the data source command asks which of the two is meant.
    sheet.Command(form::fcmd::EditDataSource);
    const Control choice = WaitForDialog(L"Select Data Source");
    EXPECT_TRUE(choice.Item(form::ctl::ChooseMaster).IsChecked());
    SaveScreenshot(L"form select data source");
    choice.Push(L"Cancel");
    WaitFor(L"the choice to end", [&] { return !IsWindow(choice); });

    // The dialog opens on the relationship the form has: its key, or the pairs of columns it was made of.
    sheet.Command(form::fcmd::MasterDetail);
    const Control byKey = WaitForDialog(L"Select Master/Detail Relationship");
    EXPECT_EQ(byKey.Item(form::ctl::Keys).SelectedItem(), L"department -> employee");
    byKey.Push(L"&More >>");
    // The detail's table offers its columns that the detail does not show as well.
    EXPECT_GT(byKey.Item(form::ctl::FirstTo)
                  .Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"manager_id")),
              0);
    EXPECT_EQ(byKey.Item(form::ctl::Keys).SelectedItem(), L"department -> employee") << "no pair yet: the key";
    EXPECT_TRUE(byKey.Item(IDOK).IsEnabled());
    // A "To" column picks the "From" column of its name, and "(None)" clears the row again.
    byKey.Item(form::ctl::FirstTo + 1).Select(L"dept_id");
    WaitFor(L"the row's master column",
            [&] { return byKey.Item(form::ctl::FirstFrom + 1).SelectedItem() == L"dept_id"; });
    byKey.Item(form::ctl::FirstTo + 1).Select(L"(None)");
    WaitFor(L"the row cleared", [&] { return byKey.Item(form::ctl::FirstFrom + 1).SelectedItem() == L"(None)"; });
    byKey.Item(form::ctl::FirstFrom).Select(L"dept_id");
    byKey.Item(form::ctl::FirstTo).Select(L"emp_id");
    WaitFor(L"OK for the pair", [&] { return byKey.Item(IDOK).IsEnabled(); });
    byKey.Push(L"OK");
    WaitFor(L"the relationship dialog to end", [&] { return !IsWindow(byKey); });
    EXPECT_NE(Describe(detail, L"ravelin.table.select").find(L"WHERE emp_id = :emp_id"), std::wstring::npos);
    sheet.Command(form::fcmd::MasterDetail);
    const Control byPairs = WaitForDialog(L"Select Master/Detail Relationship");
    EXPECT_EQ(byPairs.Item(form::ctl::Keys).SelectedItem(), L"");
    EXPECT_EQ(byPairs.Item(form::ctl::FirstFrom).SelectedItem(), L"dept_id");
    EXPECT_EQ(byPairs.Item(form::ctl::FirstTo).SelectedItem(), L"emp_id");
    EXPECT_EQ(byPairs.Item(form::ctl::FirstFrom + 1).SelectedItem(), L"(None)");
    EXPECT_TRUE(byPairs.Item(IDOK).IsEnabled());
    SaveScreenshot(L"form master detail relationship restored");
    byPairs.Push(L"Cancel");
    WaitFor(L"the relationship dialog to end", [&] { return !IsWindow(byPairs); });

    // A new SELECT for the detail that is refused at the question leaves the relationship as it was.
    const std::wstring related = Describe(detail, L"ravelin.table.select");
    sheet.Command(form::fcmd::EditDataSource);
    const Control which = WaitForDialog(L"Select Data Source");
    which.Item(form::ctl::ChooseDetail).Click();
    which.Push(L"OK");
    const Control sql = SqlPainterShowing(sheet, L"employee");
    EXPECT_EQ(sql.OfClass(L"wedit").Text().find(L":emp_id"), std::wstring::npos) << "edited without its relation";
    sql.OfClass(L"wedit").Click();
    Press(VK_END, {VK_CONTROL});
    Type(L" ");
    Ide().Command(kReturn);
    AnswerDialog(L"This query may affect the current form content. OK to proceed?", L"Cancel");
    WaitFor(L"the SQL painter to close", [&] { return !IsWindow(sql); });
    Ide().Settle();
    EXPECT_EQ(Describe(detail, L"ravelin.table.select"), related);

    // Prompt for Criteria asks about the master's columns, though the detail was the one worked on last.
    sheet.Command(form::fcmd::PromptForCriteria);
    const Control criteria = WaitForDialog(L"Prompt for Criteria");
    const std::vector<std::wstring> asked = criteria.Item(rvp::item::CriteriaColumns).Items();
    EXPECT_NE(std::ranges::find(asked, L"department_dept_name"), asked.end());
    EXPECT_EQ(std::ranges::find(asked, L"employee_last_name"), asked.end());
    criteria.Push(L"Cancel");
    WaitFor(L"the criteria dialog to end", [&] { return !IsWindow(criteria); });

    // A new SELECT for the master ends the relationship: the detail's SELECT loses its conditions, and the
    // relationship dialog opens to set it up again.
    EXPECT_NE(Describe(detail, L"ravelin.table.select").find(L"WHERE"), std::wstring::npos);
    sheet.Command(form::fcmd::EditDataSource);
    WaitForDialog(L"Select Data Source").Push(L"OK");
    const Control masterSql = SqlPainterShowing(sheet, L"department");
    masterSql.OfClass(L"wedit").Click();
    Press(VK_END, {VK_CONTROL});
    Type(L" ");
    Ide().Command(kReturn);
    AnswerDialog(L"This query may affect the current form content. OK to proceed?", L"OK");
    const Control relateAgain = WaitForDialog(L"Select Master/Detail Relationship");
    relateAgain.Push(L"Cancel");
    WaitFor(L"the relationship dialog to end", [&] { return !IsWindow(relateAgain); });
    const std::wstring unrelated = Describe(detail, L"ravelin.table.select");
    EXPECT_EQ(unrelated.find(L"WHERE"), std::wstring::npos) << unrelated;
    EXPECT_NE(unrelated.find(L"employee"), std::wstring::npos) << unrelated;
    // The master's rowfocuschanged script no longer retrieves the detail: it only beeps until the form is related
    // again.
    EXPECT_EQ(s_workspace->Read(L"w_md.srw").find(L"on rowfocuschanged;\r\nbeep(1)\r\nend on"), std::wstring::npos);
    sheet.Command(kSaveForm);
    WaitFor(L"the form saved with the master's script that beeps", [&] {
        return s_workspace->Read(L"w_md.srw").find(L"on rowfocuschanged;\r\nbeep(1)\r\nend on") != std::wstring::npos;
    });

    sheet.Post(WM_CLOSE);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

TEST_F(FormPainterTest, DrawingsAndTextsArePlacedInsideAFreeformControlAndKeepTheirOrder)
{
    const Control sheet = NewDepartmentsForm(kFreeformStyle, L"q_dept");
    const Control form = sheet.OfClass(kRavelinControlClass);
    const PainterDriver painter(Ide(), L"Form");
    // A freeform control shows its fields on one empty row.
    EXPECT_EQ(form.Send(kGetRowCount), 1);
    // What the layout window shows of the control, which spans the form's page.
    RECT client{};
    GetClientRect(form, &client);
    {
        RECT shown = ClientRect(GetParent(painter.Surface()));
        MapWindowPoints(GetParent(painter.Surface()), form, reinterpret_cast<POINT*>(&shown), 2);
        IntersectRect(&client, &client, &shown);
    }
    const auto objects = [&] { return Describe(form, L"ravelin.objects"); };
    // The status bar's panes: 1 names the selected object, 2 gives its place and size.
    const auto status = [&](int pane) {
        std::wstring text;
        Ide().Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(painter.Sheet())->microBar;
            text = bar && bar->paneCount > pane ? OrEmpty(bar->panes[pane].text) : L"";
        });
        return text;
    };

    // The empty area of the form, below its control, opens no menu; the layout window is scrolled down to it.
    const HWND layout = GetParent(painter.Surface());
    const auto scrollTo = [&](int pixels) {
        const int unit = GetSystemMetrics(SM_CYVTHUMB) / 4;
        SendMessageW(layout, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pixels / unit), 0);
        Ide().Settle();
    };
    scrollTo(GetSystemMetrics(SM_CYSCREEN) - 100);
    RECT placed{};
    RECT surfaceArea{};
    GetWindowRect(form, &placed);
    GetWindowRect(painter.Surface(), &surfaceArea);
    RECT pane{};
    GetWindowRect(layout, &pane);
    IntersectRect(&surfaceArea, &surfaceArea, &pane);
    ASSERT_LT(placed.bottom + 16, surfaceArea.bottom);
    RightClickAt({placed.left + 8, (placed.bottom + surfaceArea.bottom) / 2});
    Ide().Settle();
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(window.ClassName() == L"#32768" && IsWindowVisible(window)) << "a menu on the empty form";
    Press(VK_ESCAPE);
    scrollTo(0);

    // A rectangle and a text go into the control at the click, each as one step, and show their properties.
    Ide().Command(cmd::ToolRectangle);
    ClickAt(form.ToScreen({client.right * 3 / 4, client.bottom * 3 / 4}));
    WaitFor(L"the rectangle", [&] { return objects().find(L"r_1") != std::wstring::npos; });
    EXPECT_EQ(Describe(form, L"r_1.x"), std::to_wstring(client.right * 3 / 4));
    WaitFor(L"the rectangle's properties", [&] { return painter.Property(L"Fill Color") != L"(no such row)"; });
    // It is picked as a click on it picks it: the status names the form control that holds it.
    EXPECT_TRUE(status(1).starts_with(L"Name: ")) << status(1);
    // The painter's exports work on the picked rectangle: its fill, its pen and its place.
    SurfaceContext* context = nullptr;
    CDS_Object* picked = nullptr;
    Ide().Run([&](tagThis*) {
        auto& surface = *reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0));
        context = surface.GetSurface();
        picked = surface.GetPickedInner();
    });
    ASSERT_TRUE(picked);
    // Made as the form's object, it belongs to the painted group and is marked as an object of a form.
    EXPECT_EQ(picked->m_state & (state_bit::InPaintedGroup | state_bit::InnerObject),
              state_bit::InPaintedGroup | state_bit::InnerObject);
    const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
    const auto exported = [&]<class Procedure>(const char* name, Procedure*) {
        const auto procedure = reinterpret_cast<Procedure*>(reinterpret_cast<void*>(GetProcAddress(painters, name)));
        EXPECT_TRUE(procedure) << name;
        return procedure;
    };
    using Fill = void(SurfaceContext*, CDS_Object*, const ControlRecord*, int);
    using LineStyle = void(SurfaceContext*, CDS_Object*, const ControlRecord*, int, int);
    using Move = void(SurfaceContext*, CDS_Object*, int, int);
    using GetEdit = int(SurfaceContext*, CDS_Object*, int*, int*);
    using SetText = void(SurfaceContext*, CDS_Object*, const ControlRecord*);
    {
        const ControlRecord record;
        Ide().Run([&](tagThis*) {
            exported("PF_FormRVObjSetFill", static_cast<Fill*>(nullptr))(context, picked, &record, 1);
        });
        EXPECT_EQ(Describe(form, L"r_1.brush.hatch"), L"0");
        Ide().Run([&](tagThis*) {
            exported("PF_FormRVObjSetLineStyle", static_cast<LineStyle*>(nullptr))(context, picked, &record, 2, 3);
            exported("PF_FormRVObjMove", static_cast<Move*>(nullptr))(context, picked, 20, 30);
        });
        EXPECT_EQ(Describe(form, L"r_1.pen.style"), L"2");
        EXPECT_EQ(Describe(form, L"r_1.pen.width"), L"3");
        EXPECT_EQ(Describe(form, L"r_1.x"), L"20");
        EXPECT_EQ(Describe(form, L"r_1.y"), L"30");
        int overrideEdit = -1;
        int required = -1;
        int code = -1;
        Ide().Run([&](tagThis*) {
            code = exported("PF_FormRVObjGetEdit", static_cast<GetEdit*>(nullptr))(context, picked, &overrideEdit,
                                                                                   &required);
        });
        EXPECT_EQ(code, 0) << "a rectangle has no edit style";
        EXPECT_EQ(overrideEdit, 0);
        // Each is a step of its own.
        for (int step = 0; step < 3; ++step)
            Ide().Command(cmd::Undo);
        WaitFor(L"the rectangle as placed",
                [&] { return Describe(form, L"r_1.x") == std::to_wstring(client.right * 3 / 4); });
        EXPECT_NE(Describe(form, L"r_1.pen.style"), L"2");
        EXPECT_NE(Describe(form, L"r_1.brush.hatch"), L"0");
    }
    Ide().Command(cmd::ToolStaticText);
    ClickAt(form.ToScreen({client.right * 3 / 4 + 10, client.bottom * 3 / 4 + 10}));
    WaitFor(L"the text", [&] { return Describe(form, L"st_1.text") == L"text"; });
    EXPECT_EQ(Describe(form, L"st_1.background.mode"), L"1");
    Ide().Settle();
    SaveScreenshot(L"form freeform drawings");
    Ide().Command(cmd::Undo);
    WaitFor(L"the text undone", [&] { return objects().find(L"st_1") == std::wstring::npos; });
    Ide().Command(cmd::Redo);
    WaitFor(L"the text redone", [&] { return objects().find(L"st_1") != std::wstring::npos; });
    // A computed field is named by the prefix of its kind, as the drawings and texts are by theirs.
    Ide().Command(cmd::ToolComputedField);
    ClickAt(form.ToScreen({client.right / 4, client.bottom * 3 / 4 + 10}));
    WaitFor(L"the computed field", [&] { return objects().find(L"cc_1") != std::wstring::npos; });
    Ide().Command(cmd::Undo);
    WaitFor(L"the computed field undone", [&] { return objects().find(L"cc_1") == std::wstring::npos; });

    // The picked text goes behind every other object, and in front again. The first click selects the control, the
    // second picks the text in it.
    const POINT onText = form.ToScreen({client.right * 3 / 4 + 60, client.bottom * 3 / 4 + 14});
    ClickAt(onText);
    Ide().Settle();
    ClickAt(onText);
    WaitFor(L"the text's properties", [&] { return painter.Property(L"Text") == L"text"; });
    Ide().Command(cmd::SendToBack);
    WaitFor(L"the text at the back", [&] { return objects().starts_with(L"st_1\t"); });
    Ide().Command(cmd::BringToFront);
    WaitFor(L"the text in front", [&] { return objects().ends_with(L"\tst_1"); });
    EXPECT_EQ(Describe(form, L"st_1.text"), L"text") << "the object is the same";
    // The export sets the picked text's text as the record gives it, apostrophe and tilde kept.
    {
        CDS_Object* text = nullptr;
        Ide().Run([&](tagThis*) {
            text = reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0))
                       ->GetPickedInner();
        });
        ControlRecord record;
        record.text = L"It's~";
        Ide().Run(
            [&](tagThis*) { exported("PF_FormRVObjSetText", static_cast<SetText*>(nullptr))(context, text, &record); });
        EXPECT_EQ(Describe(form, L"st_1.text"), L"It's~");
        Ide().Command(cmd::Undo);
        WaitFor(L"the text's text undone", [&] { return Describe(form, L"st_1.text") == L"text"; });
        ClickAt(onText);
        Ide().Settle();
        ClickAt(onText);
        WaitFor(L"the text picked", [&] { return painter.Property(L"Text") == L"text"; });
    }

    // The arrow keys move the picked text, with Shift they size it; each is a step of its own.
    const int x = _wtoi(Describe(form, L"st_1.x").c_str());
    const int height = _wtoi(Describe(form, L"st_1.height").c_str());
    Press(VK_RIGHT);
    WaitFor(L"the text moved", [&] { return _wtoi(Describe(form, L"st_1.x").c_str()) > x; });
    Press(VK_DOWN, {VK_SHIFT});
    WaitFor(L"the text taller", [&] { return _wtoi(Describe(form, L"st_1.height").c_str()) > height; });
    EXPECT_GT(_wtoi(Describe(form, L"st_1.x").c_str()), x) << "sizing keeps the place";
    Ide().Command(cmd::Undo);
    Ide().Command(cmd::Undo);
    WaitFor(L"both undone", [&] {
        return _wtoi(Describe(form, L"st_1.x").c_str()) == x && _wtoi(Describe(form, L"st_1.height").c_str()) == height;
    });

    // With the mouse the picked text is dragged to another place, and from its lower right corner made larger;
    // each drop is a step of its own, and the control itself stays where it was.
    const int left = _wtoi(Describe(form, L"st_1.x").c_str());
    const int top = _wtoi(Describe(form, L"st_1.y").c_str());
    const int width = _wtoi(Describe(form, L"st_1.width").c_str());
    RECT frame{};
    GetWindowRect(form, &frame);
    ClickAt(onText);
    Ide().Settle();
    ClickAt(onText);
    WaitFor(L"the text picked again", [&] { return painter.Property(L"Text") == L"text"; });
    EXPECT_EQ(painter.Property(L"Background Color"), L"Transparent") << "a text stands on a transparent background";
    Drag(form.ToScreen({left + 6, top + 4}), form.ToScreen({left + 6 - 40, top + 4 - 30}));
    WaitFor(L"the text dragged", [&] { return _wtoi(Describe(form, L"st_1.x").c_str()) == left - 40; });
    EXPECT_EQ(_wtoi(Describe(form, L"st_1.y").c_str()), top - 30);
    RECT after{};
    GetWindowRect(form, &after);
    EXPECT_EQ(after.left, frame.left) << "the control is not moved";
    const int height2 = _wtoi(Describe(form, L"st_1.height").c_str());
    const POINT corner = form.ToScreen({left - 40 + width - 2, top - 30 + height2 - 2});
    Drag(corner, {corner.x + 25, corner.y + 12});
    WaitFor(L"the text sized", [&] { return _wtoi(Describe(form, L"st_1.width").c_str()) == width + 25; });
    EXPECT_EQ(_wtoi(Describe(form, L"st_1.height").c_str()), height2 + 12);
    EXPECT_EQ(_wtoi(Describe(form, L"st_1.x").c_str()), left - 40) << "sizing keeps the place";
    SaveScreenshot(L"form freeform text dragged");
    Ide().Command(cmd::Undo);
    WaitFor(L"the size undone", [&] { return _wtoi(Describe(form, L"st_1.width").c_str()) == width; });
    Ide().Command(cmd::Undo);
    WaitFor(L"the drag undone", [&] { return _wtoi(Describe(form, L"st_1.x").c_str()) == left; });

    // In tab-order mode a click on a column picks it and the digits typed give its number; leaving the mode numbers
    // the columns that take part by tens, in that order, as one step.
    const std::wstring idBefore = Describe(form, L"department_dept_id.tabsequence");
    const std::wstring nameBefore = Describe(form, L"department_dept_name.tabsequence");
    const auto onColumn = [&](const wchar_t* name) {
        const std::wstring column(name);
        return form.ToScreen({_wtoi(Describe(form, (column + L".x").c_str()).c_str()) + 8,
                              _wtoi(Describe(form, (column + L".y").c_str()).c_str()) + 6});
    };
    Ide().Command(cmd::TabOrder);
    Ide().Settle();
    ClickAt(onColumn(L"department_dept_name"));
    Type(L"5");
    WaitFor(L"the name's number", [&] { return Describe(form, L"department_dept_name.tabsequence") == L"5"; });
    ClickAt(onColumn(L"department_dept_id"));
    Type(L"9");
    WaitFor(L"the id's number", [&] { return Describe(form, L"department_dept_id.tabsequence") == L"9"; });
    // Tab goes on from the highest number to the lowest, and what is typed then is the new number's.
    Press(VK_TAB);
    Type(L"7");
    WaitFor(L"the name's number after Tab",
            [&] { return Describe(form, L"department_dept_name.tabsequence") == L"7"; });
    EXPECT_EQ(Describe(form, L"department_dept_id.tabsequence"), L"9");
    Ide().Settle();
    SaveScreenshot(L"form freeform tab order");
    Ide().Command(cmd::TabOrder);
    WaitFor(L"the columns numbered", [&] { return Describe(form, L"department_dept_name.tabsequence") == L"10"; });
    EXPECT_EQ(Describe(form, L"department_dept_id.tabsequence"), L"20");
    Ide().Command(cmd::Undo);
    WaitFor(L"the tab order undone", [&] { return Describe(form, L"department_dept_id.tabsequence") == idBefore; });
    EXPECT_EQ(Describe(form, L"department_dept_name.tabsequence"), nameBefore);
    Ide().Command(cmd::Redo);
    WaitFor(L"the tab order redone", [&] { return Describe(form, L"department_dept_name.tabsequence") == L"10"; });

    // The name field is dragged elsewhere with the mouse. A new SELECT that puts the columns in another order and
    // adds the location keeps the field where it was put, and the drawings, and shows the location below them.
    const POINT onName = onColumn(L"department_dept_name");
    const int nameX = _wtoi(Describe(form, L"department_dept_name.x").c_str());
    const int nameY = _wtoi(Describe(form, L"department_dept_name.y").c_str());
    ClickAt(onName);
    Ide().Settle();
    ClickAt(onName);
    WaitFor(L"the name field picked", [&] { return painter.Property(L"X") == std::to_wstring(nameX); });
    // A picked column may take its height from its contents: the button is offered, not pressed.
    Ide().Run([&](tagThis* context) {
        SendMessageW(Ide().Frame(), WM_INITMENU, AsParam(GetMenu(Ide().Frame())), 0);
        EXPECT_EQ(KZ_ToolBarGetState(context, KZ_GetSheet(sheet)->workWindow, cmd::AutosizeHeight),
                  button_state::Normal);
    });
    Drag(onName, {onName.x + 50, onName.y + 30});
    WaitFor(L"the name field dragged",
            [&] { return _wtoi(Describe(form, L"department_dept_name.x").c_str()) == nameX + 50; });
    TypeNewSelect(sheet, L"department.dept_name",
                  L"select department.dept_name, department.location, department.dept_id from department", L"OK");
    WaitFor(L"the new column", [&] { return Describe(form, L"ravelin.column.count") == L"3"; });
    Ide().Settle();
    SaveScreenshot(L"form freeform new select");
    EXPECT_EQ(Describe(form, L"department_dept_name.x"), std::to_wstring(nameX + 50));
    EXPECT_EQ(Describe(form, L"department_dept_name.y"), std::to_wstring(nameY + 30));
    EXPECT_EQ(Describe(form, L"department_dept_name.id"), L"1");
    EXPECT_EQ(Describe(form, L"department_dept_id.id"), L"3");
    EXPECT_EQ(Describe(form, L"department_location.id"), L"2");
    EXPECT_EQ(Describe(form, L"st_1.text"), L"text");
    EXPECT_EQ(Describe(form, L"department_location_t.text"), L"Location:");
    EXPECT_GT(_wtoi(Describe(form, L"department_location.y").c_str()),
              _wtoi(Describe(form, L"r_1.y").c_str()) + _wtoi(Describe(form, L"r_1.height").c_str()));

    // Placed again with the column tool, the location goes where the click is.
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(form, L"destroy department_location");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    Ide().Command(cmd::ToolColumn);
    const POINT spot{client.right / 5, client.bottom / 2};
    ClickAt(form.ToScreen(spot));
    const Control columns = WaitForDialog(L"Select Column");
    EXPECT_EQ(columns.Item(form::ctl::Columns).Items(), std::vector<std::wstring>{L"department_location"});
    columns.Push(L"OK");
    WaitFor(L"the placed column", [&] { return Describe(form, L"department_location.band") == L"detail"; });
    EXPECT_EQ(Describe(form, L"department_location.x"), std::to_wstring(spot.x));
    EXPECT_EQ(Describe(form, L"department_location.y"), std::to_wstring(spot.y));

    // Run unsaved, the form shows what was placed; the window still shows the form's settings afterwards.
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Free Form");
    Ide().Settle();
    SaveScreenshot(L"form freeform running unsaved");
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    painter.ClickSurface({4, 4});
    WaitFor(L"the window's properties", [&] { return painter.Property(L"Title") == L"Free Form"; });
    EXPECT_EQ(painter.Property(L"MenuName"), L"(no such row)");
    EXPECT_EQ(painter.Property(L"Property Set"), L"(no such row)") << "no docking choice without docking settings";

    // The form is laid out on a page twice the screen's size, which the layout window scrolls by what lies beyond
    // it. The freeform control spans the page's width and half its height, and its rows are as high as the control;
    // only its window moves, so its stored place and size stay, as the status bar shows them.
    {
        const HWND surface = GetParent(form);
        RECT page{};
        GetClientRect(surface, &page);
        EXPECT_EQ(page.right, 2 * GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(page.bottom, 2 * GetSystemMetrics(SM_CYSCREEN));
        const RECT box = RectInParent(form);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, page.right);
        EXPECT_EQ(box.bottom, page.bottom / 2);
        EXPECT_EQ(Describe(form, L"ravelin.detail.height"), std::to_wstring(page.bottom / 2));
        // Each size of the page sets the ranges by the layout window as it is then.
        SendMessageW(surface, WM_SIZE, SIZE_RESTORED, MAKELPARAM(page.right, page.bottom));
        EXPECT_TRUE(ScrollsBeyondTheLayout(surface, SB_HORZ));
        EXPECT_TRUE(ScrollsBeyondTheLayout(surface, SB_VERT));
        ClickAt(form.ToScreen({4, 4}));
        WaitFor(L"the form control selected", [&] { return status(1).starts_with(L"Name: "); });
        int x = -1;
        int y = -1;
        int width = 0;
        int height = 0;
        ASSERT_EQ(swscanf(status(2).c_str(), L"%i,%i %ix%i", &x, &y, &width, &height), 4) << status(2);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        // The style's 2350 by 1380, through whole pixels.
        EXPECT_NEAR(width, 2350, 4);
        EXPECT_NEAR(height, 1380, 4);
    }

    // The menu key opens the form control's own menu, in the middle of the painter.
    ClickAt(form.ToScreen({4, 4}));
    Ide().Settle();
    Press(VK_APPS);
    Control menu;
    WaitFor(L"the form control's menu", [&] {
        for (const Control& window : TopLevelWindows()) {
            if (window.ClassName() == L"#32768" && IsWindowVisible(window))
                menu = window;
        }
        return !!menu;
    });
    const HMENU items = FromParam<HMENU__>(menu.Send(MN_GETHMENU));
    EXPECT_NE(GetMenuState(items, form::fcmd::EditDataSourcePopup, MF_BYCOMMAND), static_cast<UINT>(-1));
    SaveScreenshot(L"form control menu from the keyboard");
    Press(VK_ESCAPE);
    WaitFor(L"the menu to close", [&] { return !IsWindowVisible(menu); });

    // What was placed is stored with the form's object.
    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_ff");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_ff") != std::wstring::npos; });
    const std::wstring source = s_workspace->Read(L"w_ff@1.srd");
    EXPECT_NE(source.find(L"rectangle(band=detail"), std::wstring::npos) << source;
    EXPECT_NE(source.find(L"name=st_1"), std::wstring::npos) << source;
    {
        RavelinObject* stored = rve_ObjectCreate(source.c_str(), nullptr, 0);
        ASSERT_TRUE(stored) << source;
        wchar_t* place = rve_ObjectDescribe(stored, L"department_dept_name.x\tdepartment_location.id");
        EXPECT_EQ(std::wstring(place ? place : L""), std::to_wstring(nameX + 50) + L"\n2");
        rve_FreeString(place);
        rve_ObjectDestroy(stored);
    }
    sheet.Post(WM_CLOSE);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// Select All and the rubber band select the objects inside a freeform control in its place. Each selected object has
// its handles outside its corners, the properties view shows them together, and the arranging, ordering, auto-height
// and delete commands take every one of them, each command as one step.
TEST_F(FormPainterTest, SelectAllAndTheRubberBandSelectTheObjectsInsideAFreeformControl)
{
    const Control sheet = NewDepartmentsForm(kFreeformStyle, L"q_dept");
    const Control form = sheet.OfClass(kRavelinControlClass);
    const PainterDriver painter(Ide(), L"Form");
    FitPageToLayout(painter);
    RECT client{};
    GetClientRect(form, &client);
    const auto objects = [&] { return Describe(form, L"ravelin.objects"); };
    const auto number = [&](const std::wstring& attribute) { return _wtoi(Describe(form, attribute.c_str()).c_str()); };
    Ide().Command(cmd::ToolRectangle);
    ClickAt(form.ToScreen({client.right * 3 / 4, client.bottom / 2}));
    WaitFor(L"the rectangle", [&] { return objects().find(L"r_1") != std::wstring::npos; });
    std::vector<std::wstring> names;
    for (std::wstringstream list(objects()); !list.eof();) {
        std::wstring name;
        std::getline(list, name, L'\t');
        if (!name.empty())
            names.push_back(name);
    }
    ASSERT_GE(names.size(), 3U) << objects();
    const auto joined = [](const std::vector<std::wstring>& list) {
        std::wstring text;
        for (const std::wstring& name : list)
            text += (text.empty() ? L"" : L"\t") + name;
        return text;
    };
    const auto selected = [&] {
        std::vector<std::wstring> shown;
        Ide().Run([&](tagThis*) {
            auto& surface = *reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0));
            for (int i = 0; i < surface.GetSelectedCount(); ++i)
                shown.push_back(surface.GetSelected(i)->m_szName);
        });
        return shown;
    };

    // Select All: every object of the control, in its order, and not the control itself.
    const POINT belowControl = form.ToScreen({client.right - 4, client.bottom + 20});
    ClickAt(belowControl);
    EXPECT_BECOMES(selected(), std::vector<std::wstring>{});
    Ide().Command(cmd::SelectAll);
    EXPECT_BECOMES(selected(), names);
    const auto handleAt = [&](POINT point) {
        const POINT screen = form.ToScreen(point);
        return GetPixel(WindowDC(nullptr), screen.x, screen.y) == RGB(0, 0, 0);
    };
    const int left = number(L"r_1.x");
    const int top = number(L"r_1.y");
    EXPECT_EVENTUALLY(handleAt({left - 2, top - 2})) << "the rectangle's upper left handle";
    EXPECT_TRUE(handleAt({left + number(L"r_1.width") + 1, top + number(L"r_1.height") + 1}));
    SaveScreenshot(L"form freeform select all");
    // The properties view shows what they have in common: the rectangle's fill is not among it.
    EXPECT_BECOMES(painter.Property(L"Fill Color"), L"(no such row)");

    // Align Left puts every object at the first one's x, as one step.
    std::map<std::wstring, int> xs;
    for (const std::wstring& name : names)
        xs[name] = number(name + L".x");
    Ide().Command(cmd::AlignLeft);
    for (const std::wstring& name : names) {
        EXPECT_BECOMES(number(name + L".x"), xs[names.front()]) << name;
    }
    Ide().Command(cmd::Undo);
    for (const std::wstring& name : names) {
        EXPECT_BECOMES(number(name + L".x"), xs[name]) << name;
    }

    // The arrow key on the surface moves every one of them, as one step (an undone step leaves nothing selected).
    Ide().Command(cmd::SelectAll);
    Ide().Run([&](tagThis*) { SetFocus(painter.Surface()); });
    Press(VK_RIGHT);
    for (const std::wstring& name : names) {
        EXPECT_BECOMES(number(name + L".x") > xs[name], true) << name;
    }
    Ide().Command(cmd::Undo);
    for (const std::wstring& name : names) {
        EXPECT_BECOMES(number(name + L".x"), xs[name]) << name;
    }

    // A border from the style bar goes on every one of them, as one step.
    Ide().Command(cmd::SelectAll);
    const std::wstring borderBefore = Describe(form, L"department_dept_id.border");
    ASSERT_NE(borderBefore, L"2");
    Ide().Command(cmd::BorderBox);
    for (const std::wstring& name : names) {
        if (name != L"r_1") {
            EXPECT_BECOMES(Describe(form, (name + L".border").c_str()), L"2") << name;
        }
    }
    Ide().Command(cmd::Undo);
    EXPECT_BECOMES(Describe(form, L"department_dept_id.border"), borderBefore);

    // Send to Back sends each to the back in turn, so their order turns round; Bring to Front turns it back.
    const std::wstring reversed = joined({names.rbegin(), names.rend()});
    Ide().Command(cmd::SelectAll);
    Ide().Command(cmd::SendToBack);
    EXPECT_BECOMES(objects(), reversed);
    Ide().Command(cmd::SelectAll);
    Ide().Command(cmd::BringToFront);
    EXPECT_BECOMES(objects(), joined(names));

    // A rubber band from below the control up into the rectangle selects the rectangle alone; Delete removes it.
    ClickAt(belowControl);
    EXPECT_BECOMES(selected(), std::vector<std::wstring>{});
    Drag(form.ToScreen({left + 4, client.bottom + 20}), form.ToScreen({left + 8, top + 4}));
    EXPECT_BECOMES(selected(), std::vector<std::wstring>{L"r_1"});
    Ide().Command(cmd::Delete);
    WaitFor(L"the rectangle deleted", [&] { return objects().find(L"r_1") == std::wstring::npos; });

    // Select All and Delete remove every object as one step, which undo brings back.
    // The Delete key on the surface does the same.
    Ide().Command(cmd::SelectAll);
    Ide().Run([&](tagThis*) { SetFocus(painter.Surface()); });
    Press(VK_DELETE);
    EXPECT_BECOMES(objects(), L"");
    Ide().Command(cmd::Undo);
    EXPECT_BECOMES(selected().size(), 0U);
    std::vector<std::wstring> rest = names;
    std::erase(rest, L"r_1");
    EXPECT_BECOMES(objects(), joined(rest));

    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A new form of each style runs with its form controls wholly inside the window: the frame and the title bar that
// the running window gets take none of their room, so no scroll bar of theirs stands past an edge.
// The style bar's background colour for the window goes on to its freeform control in the same step; its text
// colour does not. A column picked inside a freeform control takes no colour from the style bar (a grid's does).
TEST_F(FormPainterTest, TheWindowsBackgroundGoesOnToItsFreeformControl)
{
    const Control sheet = NewDepartmentsForm(kFreeformStyle, L"q_colour_dept");
    const Control form = sheet.OfClass(kRavelinControlClass);
    const PainterDriver painter(Ide(), L"Form");
    int selected = -1;
    Ide().Run([&](tagThis*) {
        selected =
            reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0))->GetSelectedCount();
    });
    ASSERT_EQ(selected, 0) << "the window is what the style bar works on";
    const std::wstring before = Describe(form, L"ravelin.color");
    const std::wstring yellow = std::to_wstring(RGB(255, 255, 0));
    ChooseColor(sheet, cmd::TextColorTool, RGB(0, 0, 255));
    EXPECT_EQ(Describe(form, L"ravelin.color"), before);
    ChooseColor(sheet, cmd::BackColorTool, RGB(255, 255, 0));
    EXPECT_EQ(Describe(form, L"ravelin.color"), yellow);
    WaitFor(L"the window's background in the properties view",
            [&] { return painter.Property(L"Background Color") != L"Window Background"; });
    Ide().Command(cmd::Undo);
    WaitFor(L"both undone as one step", [&] {
        return Describe(form, L"ravelin.color") == before
               && painter.Property(L"Background Color") == L"Window Background";
    });

    const std::wstring column = L"department_dept_name";
    // The first click selects the control, the second picks the column inside it.
    const POINT onColumn = form.ToScreen({_wtoi(Describe(form, (column + L".x").c_str()).c_str()) + 8,
                                          _wtoi(Describe(form, (column + L".y").c_str()).c_str()) + 6});
    ClickAt(onColumn);
    Ide().Settle();
    ClickAt(onColumn);
    WaitFor(L"the column's properties", [&] { return painter.Property(L"Title") == L"(no such row)"; });
    CDS_Object* picked = nullptr;
    Ide().Run([&](tagThis*) {
        picked =
            reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0))->GetPickedInner();
    });
    ASSERT_TRUE(picked);
    const std::wstring text = Describe(form, (column + L".color").c_str());
    const std::wstring back = Describe(form, (column + L".background.color").c_str());
    ChooseColor(sheet, cmd::TextColorTool, RGB(0, 0, 255));
    ChooseColor(sheet, cmd::BackColorTool, RGB(255, 255, 0));
    EXPECT_EQ(Describe(form, (column + L".color").c_str()), text);
    EXPECT_EQ(Describe(form, (column + L".background.color").c_str()), back);
    EXPECT_EQ(Describe(form, L"ravelin.color"), before);
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

TEST_F(FormPainterTest, EachStyleRunsWithItsFormControlsInsideTheWindow)
{
    const struct {
        int style;
        const wchar_t* title;
        const wchar_t* shot;
        bool masterDetail;
    } kStyles[] = {{kFreeformStyle, L"Free Form", L"freeform", false},
                   {kGridStyle, L"Grid", L"grid", false},
                   {kOneToManyStyle, L"Master/Detail One-To-Many", L"one to many", true},
                   {kManyToOneStyle, L"Master/Detail Many-To-One", L"many to one", true}};
    for (const auto& [style, title, shot, masterDetail] : kStyles) {
        SCOPED_TRACE(title);
        if (masterDetail) {
            ChooseStyleAndQuickSelect(style);
            QuickSelect(L"Select Master Table", L"department", {L"dept_id", L"dept_name"});
            QuickSelect(L"Select Detail Table", L"employee",
                        {L"emp_id", L"first_name", L"last_name", L"dept_id", L"hire_date", L"salary"});
            const Control relation = WaitForDialog(L"Select Master/Detail Relationship");
            relation.Push(L"OK");
            WaitFor(L"the relationship dialog to end", [&] { return !IsWindow(relation); });
        }
        const Control sheet = masterDetail ? Ide().Sheet(L"Form") : NewDepartmentsForm(style, L"q_dept");
        Ide().Settle();
        sheet.Command(kRunForm);
        const Control running = Ide().RunningForm(title);
        std::vector<Control> controls;
        WaitFor(L"the running form's rows", [&] {
            controls = running.AllOfClass(kRavelinControlClass);
            return !controls.empty() && controls.front().Send(kGetRowCount) > 0;
        });
        SaveScreenshot(std::wstring(L"form fits its window ") + shot);
        EXPECT_FALSE(IsZoomed(running)) << "a maximized form would hide what is cut";
        EXPECT_EQ(controls.size(), masterDetail ? 2u : 1u);
        RECT inside{};
        GetClientRect(running, &inside);
        for (const Control& control : controls) {
            RECT box = ScreenRect(control);
            MapWindowPoints(nullptr, running, reinterpret_cast<POINT*>(&box), 2);
            EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= inside.right && box.bottom <= inside.bottom)
                << "control at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
                << "), inside of the window " << inside.right << " by " << inside.bottom;
        }
        running.Post(WM_CLOSE);
        WaitFor(L"the form to end", [&] { return !IsWindow(running); });
        sheet.Post(WM_CLOSE);
        AnswerDialog(L"Save changes to (Untitled)?", L"&No");
        WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
    }
}

TEST_F(FormPainterTest, AButtonCallsAFunctionOfTheFormWithArgumentsAndAFormIsDeletedFromItsLibrary)
{
    s_workspace->Write(L"w_act.srw",
                       WindowSource(L"w_act", L"public function long wf_show (string a_name, long a_count);"
                                              L"return a_count\nend function\n"
                                              L"public function long wf_many (long a1, long a2, long a3, long a4, "
                                              L"long a5, long a6, long a7, long a8, long a9, long a10, long a11);"
                                              L"return a11\nend function"));
    s_workspace->Write(L"w_old.srw", WindowSource(L"w_old"));
    s_workspace->Build();
    const Control sheet = OpenForm(L"w_act");
    const Control button = sheet.WithText(L"Push");
    ASSERT_TRUE(button);
    button.Click();
    Ide().Settle();

    // The window's function is an action; its arguments are asked for under their names, a string is quoted.
    Ide().Command(cmd::EditScript);
    const Control action = WaitForDialog(L"Select Action");
    // Every public function is offered, however many arguments it takes.
    const std::vector<std::wstring> offered = action.Item(form::ctl::Actions).Items();
    EXPECT_NE(std::ranges::find(offered, L"Wf_Many"), offered.end());
    action.Item(form::ctl::Actions).Select(L"Wf_Show");
    WaitFor(L"Parameters enabled", [&] { return action.Item(form::ctl::Parameters).IsEnabled(); });
    EXPECT_FALSE(action.Item(IDOK).IsEnabled()) << "no call until its arguments are given";
    action.Item(form::ctl::Parameters).Click();
    const Control parameters = WaitForDialog(L"Specify Action Parameters");
    EXPECT_EQ(parameters.Item(form::ctl::FirstArgumentLabel).Text(), L"A Name:");
    EXPECT_EQ(parameters.Item(form::ctl::FirstArgumentLabel + 1).Text(), L"A Count:");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(parameters, form::ctl::FirstArgument + 2))) << "two arguments, two edits";
    parameters.Item(form::ctl::FirstArgument).Click();
    Type(L"abc");
    parameters.Item(form::ctl::FirstArgument + 1).Click();
    Type(L"3");
    SaveScreenshot(L"form specify action parameters");
    parameters.Push(L"OK");
    WaitFor(L"the parameters dialog to end", [&] { return !IsWindow(parameters); });
    WaitFor(L"OK enabled", [&] { return action.Item(IDOK).IsEnabled(); });
    action.Push(L"OK");
    WaitFor(L"the action dialog to end", [&] { return !IsWindow(action); });
    // The script was compiled from the text that the painter's character source hands out, to its end.
    std::wstring compiled;
    Ide().Run([&](tagThis*) {
        auto* next = Export<decltype(PF_UtilCompileNextChar)>("PF_UtilCompileNextChar");
        for (wchar_t c = 0; next && (c = static_cast<wchar_t>(next())) != 0 && compiled.size() < 200;)
            compiled += c;
        EXPECT_EQ(next ? next() : 1, 0) << "the end stays the end";
    });
    EXPECT_EQ(compiled, L"on clicked;Wf_Show( \"abc\", 3 )\r\nend on");
    sheet.Command(kSaveForm);
    WaitFor(L"the saved button", [&] {
        return s_workspace->Read(L"w_act.srw").find(L"on clicked;Wf_Show( \"abc\", 3 )\r\nend on")
               != std::wstring::npos;
    });

    // Delete Form lists the library's windows; the one chosen goes after a question.
    sheet.Command(form::fcmd::DeleteForm);
    const Control choose = WaitForDialog(L"Delete Window");
    SaveScreenshot(L"form delete form");
    choose.OfClass(L"SysListView32").Select(L"w_old");
    choose.Push(L"OK");
    AnswerDialog(L"Delete \"w_old\" from \"" + s_workspace->LibraryPath() + L"\"?\n\nThis cannot be undone.", L"&Yes");
    WaitFor(L"the window deleted", [&] { return s_workspace->Read(L"w_old.srw").empty(); });
    EXPECT_FALSE(s_workspace->Read(L"w_act.srw").empty());

    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to w_act?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

TEST_F(FormPainterTest, QuickSelectOfATableWithoutItsKeyAsksAndYesAddsTheKey)
{
    ChooseStyleAndQuickSelect(kGridStyle);
    const Control select = WaitForDialog(L"Quick Select");
    // The multi-table mode lists tables and columns in views of their own, a row a name.
    const auto clickRow = [](const Control& view, const std::wstring& name) {
        for (int row = 1; row <= static_cast<int>(view.Send(kGetRowCount)); ++row) {
            std::wstring shown;
            for (int column = 1; column <= 3; ++column) {
                wchar_t text[300] = {};
                rve_GetItemString(view, row, column, text, 300);
                shown += std::wstring(text) + L"|";
            }
            if (shown.find(name + L"|") != std::wstring::npos || shown.find(L"." + name) != std::wstring::npos) {
                ClickAt(view.ToScreen({40, (row - 1) * 18 + 9}));
                Ide().Settle();
                return true;
            }
        }
        return false;
    };
    const Control tables = select.Item(kTableRows);
    WaitFor(L"the tables", [&] { return tables.Send(kGetRowCount) > 0; });
    ASSERT_TRUE(clickRow(tables, L"employee"));
    const Control columns = select.Item(kColumnRows);
    WaitFor(L"the columns of employee", [&] { return columns.Send(kGetRowCount) > 0; });
    ASSERT_TRUE(clickRow(columns, L"first_name"));
    ASSERT_TRUE(clickRow(columns, L"last_name"));
    SaveScreenshot(L"form quick select without key");
    select.Push(L"OK");
    AnswerDialog(L"All columns in table index must be selected for data to be updatable. Include them in data source?",
                 L"Yes");
    // The columns that take no null are a question of their own; this form is not for new rows.
    AnswerDialog(L"All columns in table that do not allow null values must be selected for rows to be inserted. "
                 L"Include them in data source?",
                 L"No");
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the generated grid with its key", [&] {
        const Control grid = sheet.OfClass(kRavelinControlClass);
        return grid && Describe(grid, L"ravelin.column.count") == L"3";
    });
    const Control grid = sheet.OfClass(kRavelinControlClass);
    EXPECT_NE(Describe(grid, L"ravelin.table.select").find(L"emp_id"), std::wstring::npos);
    EXPECT_EQ(Describe(grid, L"ravelin.table.updatetable"), L"employee");
    Ide().Settle();
    SaveScreenshot(L"form quick select key added");
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// The column list leaves out a table's binary columns: the key is still found, and asked for, by its name.
TEST_F(FormPainterTest, QuickSelectOfOneTableAsksForItsKeyBehindABinaryColumn)
{
    ASSERT_EQ(s_session->Exec(L"create table if not exists kz_picture(photo blob, pic_id integer primary key, "
                              L"caption varchar(40))"),
              0)
        << s_session->Message();
    ChooseStyleAndQuickSelect(kOneToManyStyle);
    const Control select = WaitForDialog(L"Select Master Table");
    select.Item(kTables).Select(L"kz_picture");
    const Control list = select.Item(kColumns);
    WaitFor(L"the columns of kz_picture", [&] { return !list.Items().empty(); });
    EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"pic_id", L"caption"}));
    list.Select(L"caption");
    Ide().Settle();
    select.Push(L"OK");
    AnswerDialog(L"All columns in table index must be selected for data to be updatable.", L"Cancel");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(select)) << "Cancel keeps Quick Select";
    select.Push(L"Cancel");
    WaitFor(L"Quick Select to end", [&] { return !IsWindow(select); });
    Ide().Settle();
    s_session->Exec(L"drop table kz_picture");
}

// The SQL painter's answer, as the painter's export takes it: a changed design gives the form its new SELECT alone,
// quoted so that the engine reads its apostrophes back; a changed text asks first, and Cancel keeps the form.
TEST_F(FormPainterTest, AnAnswerOfTheSqlPainterReplacesTheSelectOrAsksFirst)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_answer");
    const Control grid = sheet.OfClass(kRavelinControlClass);
    HWND surface = grid;
    while (surface && GetClassNameW(surface, s_className, 64) && std::wstring(s_className) != L"kzwssurface170")
        surface = GetParent(surface);
    SurfaceContext* const context = SurfaceBoundTo(surface);
    // The form control loads as one, and becomes current; the window it is on does not.
    const auto load = reinterpret_cast<int (*)(SurfaceContext*, CDS_Object*, int)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "PF_FormRVLoad")));
    ASSERT_TRUE(load);
    Ide().Run([&](tagThis*) {
        auto& painter = *reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(KZ_GetSheet(sheet)->workWindow, 0));
        EXPECT_EQ(load(context, painter.GetMainObject(), 0), 0);
        int loaded = 0;
        for (int index = 0; index < painter.GetControlCount(); ++index) {
            if (painter.GetControl(index) != painter.GetMainObject())
                loaded += load(context, painter.GetControl(index), 0);
        }
        EXPECT_EQ(loaded, 1);
    });
    const auto poke = reinterpret_cast<void (*)(SurfaceContext*, const tagPDVReply*)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "PF_FormDDEPoke")));
    ASSERT_TRUE(poke);
    const std::wstring objects = Describe(grid, L"ravelin.objects");
    const wchar_t* select = L"select department.dept_id, department.dept_name from department "
                            L"where department.dept_name <> 'Sales'";
    tagPDVReply reply{};
    reply.text = select;
    reply.designModified = 1;
    Ide().Run([&](tagThis*) { poke(context, &reply); });
    EXPECT_EQ(Describe(grid, L"ravelin.table.select"), select);
    EXPECT_EQ(Describe(grid, L"ravelin.objects"), objects) << "the layout stays";

    reply = {};
    reply.text = L"select department.dept_id from department";
    reply.syntaxModified = 1;
    Ide().Begin([&](tagThis*) { poke(context, &reply); });
    AnswerDialog(L"This query may affect the current form content. OK to proceed?", L"Cancel");
    Ide().Settle();
    EXPECT_EQ(Describe(grid, L"ravelin.table.select"), select);
    EXPECT_EQ(Describe(grid, L"ravelin.column.count"), L"2");

    reply = {};
    Ide().Run([&](tagThis*) { poke(context, &reply); });
    EXPECT_EQ(Describe(grid, L"ravelin.table.select"), select) << "an answer without a statement changes nothing";
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// The frame's Form command opens the painter with the New Form dialog. With the standard styles hidden it offers the
// style windows of the search list's libraries alone, and has no button beyond them.
TEST_F(FormPainterTest, WithoutTheStandardStylesTheNewFormDialogOffersTheLibrariesStylesAlone)
{
    const std::wstring styles = Ide().Folder().Path() + L"\\report_styles.kzl";
    ASSERT_EQ(shr_LibCreate(nullptr, styles.c_str(), L""), LibStatus::Ok);
    {
        Library library(styles, LibMode::Write);
        // A style whose one Ravelin control is no form control.
        library.WriteSource(L"w_report_style.srw",
                            L"forward\r\nglobal type w_report_style from window\r\nend type\r\n"
                            L"type rv_list from ravelin within w_report_style\r\nend type\r\nend forward\r\n\r\n"
                            L"global type w_report_style from window\r\ninteger Width = 1200\r\n"
                            L"integer Height = 900\r\nrv_list rv_list\r\nend type\r\n"
                            L"global w_report_style w_report_style\r\n\r\n"
                            L"on w_report_style.create\r\nthis.rv_list=create rv_list\r\n"
                            L"this.Control[]={this.rv_list}\r\nend on\r\n\r\n"
                            L"on w_report_style.destroy\r\ndestroy(this.rv_list)\r\nend on\r\n\r\n"
                            L"type rv_list from ravelin within w_report_style\r\ninteger X = 10\r\n"
                            L"integer Y = 10\r\ninteger Width = 900\r\ninteger Height = 600\r\nend type\r\n",
                            L"Style: Report");
        library.WriteSource(L"w_plain.srw",
                            L"forward\r\nglobal type w_plain from window\r\nend type\r\nend forward\r\n\r\n"
                            L"global type w_plain from window\r\ninteger Width = 1200\r\ninteger Height = 900\r\n"
                            L"end type\r\nglobal w_plain w_plain\r\n",
                            L"A window");
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    std::vector<std::wstring> before;
    Ide().Run([&](tagThis*) {
        RuntimeSession* session = KZ_GetKzThis()->session;
        int count = 0;
        if (const wchar_t** list = vm_LibListGet(session, &count)) {
            for (int index = 0; index < count; ++index)
                before.emplace_back(list[index]);
            vm_MemFree(session, list);
        }
    });
    BuildWithStyles(styles);
    shr_ProfilePutString(L"window", L"ShowStandardStyles", L"0");
    Ide().Command(kNewForm);
    const Control dialog = WaitForDialog(L"New Form");
    Ide().Settle();
    SaveScreenshot(L"form new form own style alone");
    EXPECT_EQ(dialog.Item(form::ctl::FirstStyle).Text(), L"Report");
    for (int id = form::ctl::FirstStyle + 1; id <= form::ctl::FirstStyle + 3; ++id)
        EXPECT_FALSE(GetDlgItem(dialog, id)) << id;
    // The dialog ends below its buttons, where the hidden scroll bar begins.
    const HWND scroll = GetDlgItem(dialog, form::ctl::StyleScroll);
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(IsWindowVisible(scroll));
    const RECT bar = ScreenRect(scroll);
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_LE(ScreenRect(dialog.Item(IDOK)).bottom, bar.top);
    EXPECT_EQ(client.bottom, bar.top) << "the dialog ends where the scroll bar begins";
    dialog.Push(L"Cancel");
    WaitFor(L"the dialog to end", [&] { return !IsWindow(dialog); });
    const auto formSheets = [] {
        return std::ranges::count_if(
            Ide().Sheets(), [](const Control& sheet) { return sheet.Text().find(L"Form") != std::wstring::npos; });
    };
    WaitFor(L"the new form's sheet to close", [&] { return formSheets() == 0; });

    // Without a form control the style is shown as it stands, and no data source is asked for.
    Ide().Command(kNewForm);
    WaitForDialog(L"New Form").Push(L"OK");
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the style's window", [&] { return sheet.OfClass(kRavelinControlClass); });
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_TRUE(std::ranges::none_of(TopLevelWindows(), [](const Control& window) { return window.IsDialog(); }))
        << "no data source dialog";
    SaveScreenshot(L"form new form without a form control");
    sheet.Post(WM_CLOSE);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
    shr_ProfilePutString(L"window", L"ShowStandardStyles", L"1");
    Ide().Run([&](tagThis*) {
        std::vector<const wchar_t*> libraries;
        for (const std::wstring& library : before)
            libraries.push_back(library.c_str());
        vm_LibListSet(KZ_GetKzThis()->session, libraries.data(), static_cast<int>(libraries.size()));
    });
}

TEST_F(FormPainterTest, WithoutAConnectionThePainterSaysSoAndClosesItsSheet)
{
    // The profile that the environment signs on with is one that does not exist.
    wchar_t profile[100] = L"";
    shr_ProfileGetString(L"Database", L"Profile", L"", profile, 100);
    shr_ProfilePutString(L"Database", L"Profile", L"no such profile");
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    const size_t sheets = Ide().Sheets().size();
    Ide().Command(kNewForm);
    AnswerDialog(L"does not exist");
    const Control refusal = WaitForDialog(L"Need a database connection to open the form painter.");
    SaveScreenshot(L"form needs a connection");
    refusal.Push(L"OK");
    WaitFor(L"the sheet to close", [&] { return Ide().Sheets().size() == sheets; });
    // A profile that asks for its login asks in the painter's words.
    db::tagDBProfile asking{};
    CopyText(asking.dbms, L"ODBC");
    CopyText(asking.dbParm, L"ConnectString='Driver=SQLite3;Database=" + Ide().Folder().Write(L"login.db", "") + L"'");
    asking.prompt = 1;
    ASSERT_EQ(db::dts_ProfileWrite(L"form login", &asking), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", L"form login");
    Ide().Command(kNewForm);
    const Control login = WaitForDialog(L"Database Login");
    EXPECT_EQ(login.Text(), L"Database Login - Form");
    login.Push(L"Cancel");
    AnswerDialog(L"Need a database connection to open the form painter.");
    WaitFor(L"the sheet to close", [&] { return Ide().Sheets().size() == sheets; });
    shr_ProfilePutString(L"Database", L"Profile", profile);
    db::dts_ProfileDelete(L"form login");
    // The painter is usable again once there is a connection.
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = s_session->Request(); });
    Ide().Command(kNewForm);
    WaitForDialog(L"New Form").Push(L"Cancel");
    WaitFor(L"the new form to close", [&] { return Ide().Sheets().size() == sheets; });
}

// A stored form whose grid names a data object that its library does not hold says that it cannot resolve it, and
// opens without a form control to work on.
TEST_F(FormPainterTest, AFormWhoseDataObjectIsMissingSaysItsComponentCannotBeResolved)
{
    std::wstring source = ReplaceAll(WindowSource(L"w_lost_form"), L"commandbutton", L"ravelin");
    source = ReplaceAll(source, L"cb_1", L"rv_grid");
    source = ReplaceAll(source, L"string text = \"Push\"\n", L"string dataobject = \"d_nowhere\"\n");
    s_workspace->Write(L"w_lost_form.srw", source);
    Ide().Begin([](tagThis* context) {
        KZ_SysPainterCmd(
            context, kNewForm, 0,
            KZ_EntryCreate(context, kNewForm, EntryAction::Open, s_workspace->LibraryPath().c_str(), L"w_lost_form"));
    });
    AnswerDialog(L"Form component could not be resolved.");
    const Control sheet = Ide().Sheet(L"w_lost_form");
    sheet.Post(WM_CLOSE);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A form whose controls retrieve runs only on a connection: when none can be made, it says so and opens nothing.
TEST_F(FormPainterTest, RunningAFormWithoutAConnectionSaysSoAndOpensNothing)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    wchar_t profile[100] = L"";
    shr_ProfileGetString(L"Database", L"Profile", L"", profile, 100);
    shr_ProfilePutString(L"Database", L"Profile", L"no such profile");
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = nullptr; });
    sheet.Command(kRunForm);
    AnswerDialog(L"does not exist");
    const Control refusal = WaitForDialog(L"The form needs a database connection to show its rows");
    SaveScreenshot(L"form run needs a connection");
    refusal.Push(L"OK");
    WaitFor(L"the refusal to close", [&] { return !IsWindow(refusal); });
    Ide().Settle();
    EXPECT_TRUE(std::ranges::none_of(Ide().Sheets(), [](const Control& window) { return window.Text() == L"Grid"; }));
    shr_ProfilePutString(L"Database", L"Profile", profile);

    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = s_session->Request(); });
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    WaitFor(L"the running form's rows", [&] {
        const Control rows = running.OfClass(kRavelinControlClass);
        return rows && rows.Send(kGetRowCount) > 1;
    });
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// Run, the form is a sheet of the frame in the painter's place: the frame shows the form's menu with its own File
// items and popups, sends the form its commands, gives it a new connection, and has the painter back when it closes.
TEST_F(FormPainterTest, ARunningFormIsASheetOfTheFrameWithItsMenu)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    const Control frame = Ide().Frame();
    const HMENU painterMenu = GetMenu(frame);
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    Control rows;
    WaitFor(L"the running form's rows", [&] {
        rows = running.OfClass(kRavelinControlClass);
        return rows && rows.Send(kGetRowCount) > 1;
    });
    EXPECT_EQ(GetParent(running), frame.OfClass(L"MDIClient"));
    EXPECT_FALSE(IsWindowVisible(sheet)) << "the form stands in for the painter";
    const auto activeSheet = [] {
        HWND active = nullptr;
        Ide().Run([&](tagThis* context) { active = context->hwndActiveSheet; });
        return active;
    };
    EXPECT_EQ(activeSheet(), running);

    const auto titles = [&] {
        std::vector<std::wstring> texts;
        const HMENU bar = GetMenu(frame);
        for (int position = 0; position < GetMenuItemCount(bar); ++position)
            texts.push_back(MenuItemText(bar, static_cast<UINT>(position), true));
        return texts;
    };
    WaitFor(L"the form's menu in the frame", [&] { return GetMenu(frame) != painterMenu; });
    Ide().Settle();
    SaveScreenshot(L"form running as a sheet");
    EXPECT_EQ(titles(),
              (std::vector<std::wstring>{L"&File", L"&Edit", L"&Rows", L"R&un", L"&Tools", L"&Window", L"&Help"}));
    const HMENU file = GetSubMenu(GetMenu(frame), 0);
    const auto has = [&](UINT command) { return GetMenuState(file, command, MF_BYCOMMAND) != UINT(-1); };
    for (const UINT command :
         {UINT{cmd::New}, UINT{form_cmd::Close}, UINT{form_cmd::SaveChanges}, UINT{form_cmd::Print}, UINT{cmd::Exit}})
        EXPECT_TRUE(has(command)) << command;
    for (const UINT command : {UINT{form_cmd::CloseAll}, UINT{form_cmd::Exit}, UINT{cmd::PrinterSetup}})
        EXPECT_FALSE(has(command)) << command;

    // The frame's shortcuts work in the form.
    Ide().Run([&](tagThis*) { SetFocus(rows); });
    Press('N', {VK_CONTROL});
    const Control newDialog = WaitForDialog(L"New");
    newDialog.Push(L"Cancel");
    WaitFor(L"the New dialog to close", [&] { return !IsWindow(newDialog); });

    // The frame passes the form's commands on to it.
    const LRESULT count = rows.Send(kGetRowCount);
    Ide().Command(form_cmd::DeleteRow);
    WaitFor(L"a row fewer", [&] { return rows.Send(kGetRowCount) == count - 1; });
    Ide().Command(form_cmd::Retrieve);
    WaitFor(L"the rows again", [&] { return rows.Send(kGetRowCount) == count; });

    // Without the development connection the form has none either; with a new one it retrieves again.
    Ide().Run([](tagThis* context) { KZ_SysSetCommandBlock(context, nullptr); });
    Ide().Command(form_cmd::Retrieve);
    AnswerDialog(L"The control has no transaction.");
    Ide().Run([](tagThis* context) { KZ_SysSetCommandBlock(context, s_session->Request()); });
    rows.Send(rvm::Reset);
    Ide().Command(form_cmd::Retrieve);
    WaitFor(L"the rows on the new connection", [&] { return rows.Send(kGetRowCount) == count; });

    // Closed, the form leaves the painter with its menu as it was.
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    WaitFor(L"the painter back", [&] { return IsWindowVisible(sheet) && activeSheet() == sheet; });
    WaitFor(L"the painter's menu", [&] { return GetMenu(frame) == painterMenu; });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// The running form's Rows menu filters its rows by an expression that the user types and sorts them by the columns
// named; a wrong expression or column is named in a message and leaves the rows as they were.
TEST_F(FormPainterTest, TheRowsOfARunningFormAreFilteredAndSortedFromItsMenu)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    Control rows;
    WaitFor(L"the running form's rows", [&] {
        rows = running.OfClass(kRavelinControlClass);
        return rows && rows.Send(kGetRowCount) == 8;
    });
    const auto names = [&] {
        std::vector<std::wstring> shown;
        for (int row = 1; row <= static_cast<int>(rows.Send(kGetRowCount)); ++row)
            shown.push_back(ItemText(rows, row, L"department_dept_name"));
        return shown;
    };
    const auto answer = [](UINT command, const wchar_t* prompt, const std::wstring& typed) {
        Ide().Command(command);
        WaitForDialog(prompt);
        Press('A', {VK_CONTROL});
        Type(typed);
        Press(VK_RETURN);
    };
    constexpr wchar_t kSortPrompt[] = L"Sort by these columns";
    constexpr wchar_t kFilterPrompt[] = L"Show only the rows";

    answer(form_cmd::Sort, kSortPrompt, L"department_dept_name D");
    EXPECT_BECOMES(names(), (std::vector<std::wstring>{L"Support", L"Sales", L"Research", L"Marketing", L"Logistics",
                                                       L"Human Resources", L"Finance", L"Engineering"}));
    answer(form_cmd::Filter, kFilterPrompt, L"department_dept_id < 4");
    EXPECT_BECOMES(names(), (std::vector<std::wstring>{L"Sales", L"Marketing", L"Engineering"}));

    answer(form_cmd::Filter, kFilterPrompt, L"department_dept_id <");
    AnswerDialog(L"is not an expression of the rows' columns");
    answer(form_cmd::Sort, kSortPrompt, L"nosuch A");
    AnswerDialog(L"nosuch A names no column of the rows");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Sales", L"Marketing", L"Engineering"}));

    // The filter offered is the last one that was taken, under the columns' names; an empty one shows every row again.
    Ide().Command(form_cmd::Filter);
    const Control filter = WaitForDialog(kFilterPrompt);
    EXPECT_EQ(filter.Item(form_prompt::Text).Text(), L"department_dept_id < 4");
    EXPECT_NE(filter.Item(form_prompt::Prompt).Text().find(L"department_dept_id, department_dept_name"),
              std::wstring::npos)
        << "the prompt names the columns that the user may write";
    Press(VK_DELETE);
    Press(VK_RETURN);
    EXPECT_BECOMES(rows.Send(kGetRowCount), 8);

    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// Close All asks the running form to close, as the user would, and then the painter; the run is over afterwards.
TEST_F(FormPainterTest, CloseAllEndsARunningFormAndItsPainter)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    Ide().Command(cmd::CloseAll);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form and its painter to close", [&] { return !IsWindow(running) && !IsWindow(sheet); });
    bool busy = true;
    Ide().Run([&](tagThis* context) { busy = vm_WindowHostIsBusy(context->windowHost); });
    EXPECT_FALSE(busy);
}

// The painter's sheet does not go while its run of a form is under way: closed, it ends the form first, and then
// asks its own question.
TEST_F(FormPainterTest, ClosingThePainterEndsItsRunningFormFirst)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    sheet.Post(WM_CLOSE);
    const Control question = WaitForDialog(L"Save changes to (Untitled)?");
    EXPECT_FALSE(IsWindow(running)) << "the form still ran when its painter asked to close";
    question.Push(L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet) && !IsWindow(running); });
    bool busy = true;
    Ide().Run([&](tagThis* context) { busy = vm_WindowHostIsBusy(context->windowHost); });
    EXPECT_FALSE(busy);
}

// With two painters open, the other one does not show in the place of the one that runs its form: a form run from a
// maximized painter is maximized too. When the form ends, by its close box or by the menu, the painter that ran it is
// back in front, as it was.
TEST_F(FormPainterTest, AFormTakesThePlaceOfThePainterThatRanItAndGivesItBack)
{
    const Control other = NewDepartmentsForm(kGridStyle, L"q_dept");
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept2");
    ASSERT_NE(other, sheet);
    const auto activeSheet = [] {
        HWND active = nullptr;
        Ide().Run([&](tagThis* context) { active = context->hwndActiveSheet; });
        return active;
    };
    const auto mdiActive = [] { return FromParam<HWND__>(Ide().Frame().OfClass(L"MDIClient").Send(WM_MDIGETACTIVE)); };
    for (const bool maximized : {false, true}) {
        if (maximized)
            Ide().Frame().OfClass(L"MDIClient").Send(WM_MDIMAXIMIZE, AsParam(static_cast<HWND>(sheet)));
        Ide().Run([&](tagThis*) { SetFocus(sheet); });
        Press(VK_F5, {VK_CONTROL});
        const Control running = Ide().RunningForm(L"Grid");
        EXPECT_FALSE(IsWindowVisible(sheet));
        Ide().Settle();
        EXPECT_EQ(IsZoomed(running) != FALSE, maximized);
        SaveScreenshot(maximized ? L"form running over a maximized painter" : L"form running");
        if (maximized)
            Ide().Command(form_cmd::Close);
        else
            running.Post(WM_CLOSE);
        WaitFor(L"the form to end", [&] { return !IsWindow(running); });
        Ide().Settle();
        EXPECT_TRUE(IsWindowVisible(sheet)) << maximized;
        EXPECT_EQ(activeSheet(), sheet) << maximized;
        EXPECT_EQ(mdiActive(), sheet) << maximized;
        HWND top = GetWindow(Ide().Frame().OfClass(L"MDIClient"), GW_CHILD);
        while (top && !IsWindowVisible(top))
            top = GetWindow(top, GW_HWNDNEXT);
        EXPECT_EQ(top, sheet) << maximized;
        EXPECT_EQ(IsZoomed(sheet) != FALSE, maximized);
    }
    for (const Control& painter : {sheet, other}) {
        painter.Post(WM_CLOSE);
        AnswerDialog(L"Save changes to (Untitled)?", L"&No");
        WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    }
}

// Where a form cannot run, Run Form says why and runs nothing: in a host without the frame's client, which has nowhere
// to show it, and beside a form that runs already. Beside it the application and Run Window say why too.
TEST_F(FormPainterTest, RunFormSaysWhyItCannotRun)
{
    BOOL ran = TRUE;
    bool busy = true;
    Ide().Begin([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        const HWND client = std::exchange(context->hwndClient, nullptr);
        ran = KZ_RunForm(context, context->hwndFrame, kNoClass);
        busy = vm_WindowHostIsBusy(context->windowHost);
        context->hwndClient = client;
    });
    AnswerDialog(L"A form runs as a sheet of the development environment's frame, and this host has no such frame.");
    Ide().Settle();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(busy);

    const Control first = NewDepartmentsForm(kGridStyle, L"q_dept");
    first.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    const Control second = NewDepartmentsForm(kGridStyle, L"q_dept2");
    second.Command(kRunForm);
    AnswerDialog(L"A form or an application is running. Close it before running this form.");
    Ide().Settle();
    EXPECT_EQ(std::ranges::count_if(Ide().Sheets(), [](const Control& window) { return window.Text() == L"Grid"; }), 1);
    BOOL applicationRan = TRUE;
    Ide().Begin([&](tagThis*) { applicationRan = KZ_RunApplication(KZ_GetKzThis(), FALSE); });
    AnswerDialog(L"A form or an application is running. Close it before running another.");
    Ide().Settle();
    EXPECT_FALSE(applicationRan);
    Ide().Command(cmd::RunWindow);
    AnswerDialog(L"A form or an application is running. Close it before running another.");
    Ide().Settle();
    EXPECT_EQ(FindWindowW(nullptr, L"Run Window"), nullptr);
    for (const Control& painter : {second, first}) {
        painter.Post(WM_CLOSE);
        AnswerDialog(L"Save changes to (Untitled)?", L"&No");
        WaitFor(L"the painter to close", [&] { return !IsWindow(painter); });
    }
    EXPECT_FALSE(IsWindow(running));
}

// The IDE's own loop waits while a form runs, and the form's loop keeps the frame going in its place: the frame's
// menus and toolbars are brought up to date once after each burst of input, and the idle work goes on.
TEST_F(FormPainterTest, WhileAFormRunsTheFrameIsRefreshedAfterInputAndHasItsIdleTime)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    sheet.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    {
        const MenuRefreshCount refreshes(Ide());
        Ide().Settle();
        refreshes.Reset();
        running.Post(WM_LBUTTONUP);
        WaitFor(L"the frame's menus refreshed after the click", [&] { return refreshes.Count() > 0; });
        Ide().Settle();
        EXPECT_EQ(refreshes.Count(), 1) << "once after the input, not at every idle pass";

        const auto work = MakeCom<IdleSteps>();
        const IdleSubscription subscription(Ide(), work.Get());
        WaitFor(L"the idle work's steps", [&] { return work->highest == IdleSteps::kSteps; });
    }
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// The form's toolbars carry the form's own Save and Print and no script commands; its Save menu item follows the
// changes.
TEST_F(FormPainterTest, TheFormsToolbarsCarryItsOwnCommands)
{
    s_workspace->Write(L"q_bars.srq", L"select employee.emp_id, employee.last_name from employee\r\n");
    ChooseStyleAndQuery(kGridStyle, L"q_bars");
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the generated grid", [&] { return sheet.OfClass(kRavelinControlClass); });
    const Control painter = sheet.Find(L"the painter window",
                                       [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    const auto bar = [&](WPARAM kind) {
        WORD commands[kMaxToolbarAnswer]{};
        const auto count = static_cast<size_t>(painter.Send(msg::ToolbarCommands, kind, AsParam(commands)));
        return std::vector<WORD>(commands, commands + count);
    };
    // The sheet is painted in the colour of a window's inside.
    LOGBRUSH background{};
    Ide().Run([&](tagThis*) { GetObjectW(KZ_GetSheet(sheet)->background, sizeof background, &background); });
    EXPECT_EQ(background.lbColor, GetSysColor(COLOR_WINDOW));
    constexpr WORD kGap = 0xFFFF;
    EXPECT_EQ(bar(toolbar::MainBar), (std::vector<WORD>{kSaveForm, kGap, 1260, 1262, 1264, 1266, kGap, 1258, 1348, kGap,
                                                        736, kGap, 1456, kGap, 1468, 1274, kRunForm, kGap, kClose}));
    // The script bar is not a form's; its layout bar has the height from contents.
    EXPECT_EQ(bar(1), std::vector<WORD>{});
    EXPECT_EQ(bar(2), (std::vector<WORD>{1470, 1472, kGap, 732, 1808, kGap, 702, 700, 728}));
    // Nothing inside the grid is picked, so there is no height to take from contents.
    Ide().Run([&](tagThis* context) {
        SendMessageW(Ide().Frame(), WM_INITMENU, AsParam(GetMenu(Ide().Frame())), 0);
        EXPECT_EQ(KZ_ToolBarGetState(context, painter, cmd::AutosizeHeight), button_state::Disabled);
    });
    // The palette: the main bar, the print command in a group of its own, the tools that place objects inside the
    // form's controls, the arranging commands with the colours and borders, the height from contents and the style bar.
    std::vector<WORD> expected = {kSaveForm, kGap, 1260, 1262, 1264, 1266,     kGap, 1258,   1348, kGap,       736,
                                  kGap,      1456, kGap, 1468, 1274, kRunForm, kGap, kClose, kGap, kPrintForm, kGap,
                                  1742,      1738, 1404, 1398, 1410, 1412,     1436, 1420,   1470, 1472};
    for (WORD command = 1774; command <= 1792; command += 2)
        expected.push_back(command);
    for (const WORD command : {700, 702, 728, 730, 732})
        expected.push_back(command);
    for (WORD command = 1760; command <= 1772; command += 2)
        expected.push_back(command);
    for (const WORD command : {1808, 600, 602, 604, 1084, 1086, 1088, int(kGap), 1092, 1094, 1096})
        expected.push_back(static_cast<WORD>(command));
    const std::vector<WORD> palette = bar(toolbar::Palette);
    EXPECT_EQ(palette, expected);
    EXPECT_EQ(palette.size(), 65u);

    // A command of the form's menus says what it does in the status bar as it is pointed at.
    using namespace form::fcmd;
    const struct {
        UINT command;
        const wchar_t* help;
    } helps[] = {{cmd::SqlPainter, L"Modify SQL select syntax"},
                 {kRunForm, L"Run this Form"},
                 {kSaveForm, L"Save object"},
                 {kPrintForm, L"Print Form definition"},
                 {SaveFormAs, L"Save object with a new name"},
                 {DeleteForm, L"Delete Form"},
                 {CriteriaRequired, L"Equal criteria are required"},
                 {DetailHeight, L"Set the height of the Grid's detail"},
                 {HeaderHeight, L"Set the height of the Grid's header"},
                 {GridLines, L"Display grid lines"},
                 {ColumnText, L"Set the text for this control"},
                 {CriteriaOverridesEdit, L"Override control with criteria's edit"},
                 {UpdateProperties, L"Set table to be updated"},
                 {UpdateCharacteristics, L"Set table to be updated"},
                 {PromptForCriteria, L"Specify columns to prompt for selection criteria when retrieved"},
                 {PopupProperties, L"Specify the object properties"},
                 {MasterDetail, L"Modify Master/Detail relationship"}};
    const Control status = Ide().Frame().OfClass(L"KZHELP170");
    for (const auto& [command, help] : helps) {
        sheet.Send(WM_MENUSELECT, MAKEWPARAM(command, MF_STRING), AsParam(GetMenu(Ide().Frame())));
        EXPECT_EQ(status.Text(), help) << command;
    }
    sheet.Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);

    const auto saveState = [&] {
        UINT state = 0;
        Ide().Run([&](tagThis*) {
            const HMENU menu = GetMenu(Ide().Frame());
            SendMessageW(Ide().Frame(), WM_INITMENU, AsParam(menu), 0);
            state = GetMenuState(menu, kSaveForm, MF_BYCOMMAND);
        });
        return state;
    };
    // A generated form is a change to save.
    EXPECT_EQ(saveState() & MF_GRAYED, 0u);
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// The form painter's dialogs and its placing serve callers outside the painter: each works on what the painter has
// chosen, and one that finds nothing to work on ends at once.
TEST_F(FormPainterTest, TheFormsDialogsAndPlacingServeCallersOutsideThePainter)
{
    const Control sheet =
        NewFormFromQuery(kGridStyle, L"q_outside",
                         L"select employee.emp_id, employee.last_name, employee.first_name from employee", L"3");
    const Control grid = sheet.OfClass(kRavelinControlClass);
    for (const char* name : {"PF_DlgActionProc", "PF_DlgParmProc", "PF_DlgColProc", "PF_DlgGridHgtProc",
                             "PF_DlgGridTextProc", "PF_DlgMstDtlProc", "PF_DlgUpdateProc", "PF_FormRVControlCreate"})
        EXPECT_TRUE(Export<void()>(name)) << name;

    const auto ended = std::make_shared<INT_PTR>();
    // Nothing is picked: the header's height; no text to set; no button to give an action or its arguments.
    RunExported(grid, "PF_DlgGridHgtProc", form::dlg::BandHeight, ended);
    WaitForDialog(L"Set Header Height").Push(L"Cancel");
    WaitFor(L"the height dialog to end", [&] { return *ended == IDCANCEL; });
    for (const auto& [procedure, id] :
         {std::pair{"PF_DlgGridTextProc", form::dlg::GridText}, std::pair{"PF_DlgActionProc", form::dlg::Action},
          std::pair{"PF_DlgParmProc", form::dlg::Parameters}}) {
        RunExported(grid, procedure, id, ended);
        WaitFor(std::wstring(L"nothing to work on for ") + std::wstring(procedure, procedure + strlen(procedure)),
                [&] { return *ended == IDCANCEL; });
    }
    RunExported(grid, "PF_DlgMstDtlProc", form::dlg::MasterOrDetail, ended);
    const Control which = WaitForDialog(L"Select Data Source");
    which.Item(form::ctl::ChooseDetail).Click();
    which.Push(L"OK");
    WaitFor(L"the detail chosen", [&] { return *ended == IDNO; });

    // Select Column offers what the current form control does not show; the column tool places where the caller
    // says the click is.
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(grid, L"destroy employee_first_name destroy employee_first_name_t");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    RunExported(grid, "PF_DlgColProc", form::dlg::Column, ended);
    const Control offered = WaitForDialog(L"Select Column");
    EXPECT_EQ(offered.Item(form::ctl::Columns).Items(), std::vector<std::wstring>{L"employee_first_name"});
    offered.Push(L"Cancel");
    WaitFor(L"the column dialog to end", [&] { return *ended == IDCANCEL; });
    Ide().Command(cmd::ToolColumn);
    auto* surface = reinterpret_cast<SurfaceContext*>(SurfaceContextOf(grid));
    Ide().Begin([surface](tagThis*) {
        Export<decltype(PF_FormRVControlCreate)>("PF_FormRVControlCreate")(surface, 0, MAKELONG(60, 40));
    });
    PlaceOfferedColumnAndClose(sheet, grid, L"employee_first_name");
}

// Over a grid form's header band the engine has the mouse: its cursor shows and a press there moves nothing; over
// the rows the painter's cross stays and the grid moves. A column is still placed with a click on the header.
TEST_F(FormPainterTest, AGridFormsHeaderBandGoesToTheEngine)
{
    const Control sheet =
        NewFormFromQuery(kGridStyle, L"q_header", L"select employee.emp_id, employee.last_name from employee", L"2");
    const Control grid = sheet.OfClass(kRavelinControlClass);
    const int header = _wtoi(Describe(grid, L"ravelin.header.height").c_str());
    const int rows = _wtoi(Describe(grid, L"ravelin.detail.height").c_str());
    ASSERT_GT(header, 4);
    // The pointer comes to the point as a user's does, in more than one step.
    const auto objectAt = [&](POINT point) {
        MoveMouseTo({point.x - 2, point.y});
        MoveMouseTo(point);
        Ide().Settle();
        std::wstring name;
        HCURSOR shown = nullptr;
        Ide().Run([&](tagThis*) {
            wchar_t hit[200] = L"";
            rve_GetObjectAtPointer(grid, hit, 200);
            name.assign(hit, wcscspn(hit, L"\t"));
            shown = GetCursor();
        });
        return std::pair{name, shown};
    };
    RECT client{};
    GetClientRect(grid, &client);
    const POINT band = grid.ToScreen({client.right - 24, header / 2});
    const POINT row = grid.ToScreen({_wtoi(Describe(grid, L"employee_emp_id.x").c_str()) + 4, header + rows / 2});
    HCURSOR arrow = nullptr, cross = nullptr;
    Ide().Run([&](tagThis*) {
        arrow = LoadCursorW(nullptr, IDC_ARROW);
        cross = LoadCursorW(nullptr, IDC_CROSS);
    });
    const auto [overBand, bandCursor] = objectAt(band);
    ASSERT_EQ(overBand, L"header");
    EXPECT_EQ(bandCursor, arrow) << "the engine's pointer over the header; cross " << cross;
    const auto [overRow, rowCursor] = objectAt(row);
    EXPECT_NE(overRow, L"header");
    EXPECT_EQ(rowCursor, cross) << "the painter's cursor over the rows";

    // A drag from a row moves the grid; one from the header band selects it and leaves it where it is.
    const RECT before = ScreenRect(grid);
    Drag(row, {row.x + 16, row.y + 16});
    WaitFor(L"the grid moved", [&] { return ScreenRect(grid).left != before.left; });
    Ide().Command(cmd::Undo);
    WaitFor(L"the move undone", [&] { return ScreenRect(grid).left == before.left; });
    Drag(band, {band.x - 40, band.y + 30});
    Ide().Settle();
    EXPECT_EQ(ScreenRect(grid).left, before.left);
    EXPECT_EQ(ScreenRect(grid).top, before.top);

    // Placing a column with a click on the header band.
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(grid, L"destroy employee_last_name destroy employee_last_name_t");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    Ide().Command(cmd::ToolColumn);
    Ide().Settle();
    ClickAt(band);
    PlaceOfferedColumnAndClose(sheet, grid, L"employee_last_name");
}

TEST_F(FormPainterTest, AFormOfATableWithoutAKeyShowsItsDataButSaysItCannotUpdate)
{
    s_session->Exec(L"create table note (body varchar(40), author varchar(20))");
    s_workspace->Write(L"q_note.srq",
                       L"select note.body, note.author, department.dept_name from note, department, employee\r\n");
    ChooseStyleAndQuery(kGridStyle, L"q_note");
    const std::wstring said = AnswerDialog(L"Data can be displayed but not updated.");
    EXPECT_NE(said.find(L"No table index exists"), std::wstring::npos) << said;
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the generated grid", [&] {
        const Control grid = sheet.OfClass(kRavelinControlClass);
        return grid && Describe(grid, L"ravelin.column.count") == L"3";
    });
    // The tables of the SELECT are offered, the one that shows no column too; none can become the update table: one
    // has no key, the others' keys are not read.
    const Control grid = sheet.OfClass(kRavelinControlClass);
    const Control updateTable = OpenUpdateTable(grid);
    EXPECT_EQ(updateTable.Item(form::ctl::UpdateTables).Items(),
              (std::vector<std::wstring>{L"department", L"employee", L"note"}));
    for (const wchar_t* table : {L"note", L"department"}) {
        updateTable.Item(form::ctl::UpdateTables).Select(table);
        updateTable.Push(L"OK");
        // The refusal is captioned as the dialog that asked.
        const Control refusal = WaitForDialog(L"This table cannot be updated.");
        EXPECT_EQ(refusal.Text(), L"Select Update Table") << table;
        refusal.Push(L"OK");
        EXPECT_TRUE(IsWindow(updateTable)) << table;
    }
    updateTable.Push(L"Cancel");
    WaitFor(L"the update table dialog to end", [&] { return !IsWindow(updateTable); });
    EXPECT_TRUE(IsNoValue(Describe(grid, L"ravelin.table.updatetable")));

    // The painter's options have a Generation page: the spacing chosen there is what the next freeform form gets.
    Ide().Command(cmd::PainterOptions);
    const Control options = WaitForDialog(L"Options");
    // A form's scripts get no completion settings.
    const std::vector<std::wstring> tabs = options.OfClass(WC_TABCONTROLW).Items();
    EXPECT_EQ(std::ranges::find(tabs, L"AutoScript"), tabs.end());
    for (const auto& [page, shot] : {std::pair{0, L"form options general"}, std::pair{2, L"form options editor"}}) {
        options.Send(PSM_SETCURSEL, page);
        Ide().Settle();
        SaveScreenshot(shot);
    }
    options.Send(PSM_SETCURSEL, 1);
    const Control generation = reinterpret_cast<HWND>(options.Send(PSM_GETCURRENTPAGEHWND));
    WaitFor(L"the Generation page",
            [&] { return generation && generation.Item(rvp::item::VerticalSpread).Text() == L"24"; });
    EXPECT_TRUE(generation.Item(rvp::item::LabelsRight).IsChecked());
    generation.Item(rvp::item::VerticalSpread).SetText(L"30");
    SaveScreenshot(L"form options generation");
    options.Push(L"OK");
    WaitFor(L"the options to end", [&] { return !IsWindow(options); });
    wchar_t spec[400] = L"";
    shr_ProfileGetString(L"Ravelin", L"Style3", L"", spec, 400);
    EXPECT_NE(std::wstring(spec).find(L"vertical_spread=30 horizontal_spread=10 detail_top_margin=8"),
              std::wstring::npos)
        << spec;
    shr_ProfilePutString(L"Ravelin", L"Style3", L"");
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A style of the user's own, in a library of the search list, with a grid beside a freeform control: the grid is
// generated from the statement, the freeform control gets the grid's data alone, for fields placed by hand, and a
// new statement for the grid gives both of them its table while the hand-placed field stays.
TEST_F(FormPainterTest, AUsersStyleWithAGridBesideAFreeformControlGeneratesBothFromTheGridsStatement)
{
    const std::wstring styles = Ide().Folder().Path() + L"\\own_styles.kzl";
    ASSERT_EQ(shr_LibCreate(nullptr, styles.c_str(), L""), LibStatus::Ok);
    {
        Library library(styles, LibMode::Write);
        library.WriteSource(L"w_kzstyle_pair.srw",
                            L"forward\r\nglobal type w_kzstyle_pair from window\r\nend type\r\n"
                            L"type rv_grid from ravelin within w_kzstyle_pair\r\nend type\r\n"
                            L"type rv_freeform from ravelin within w_kzstyle_pair\r\nend type\r\nend forward\r\n\r\n"
                            L"global type w_kzstyle_pair from window\r\ninteger Width = 2400\r\n"
                            L"integer Height = 1500\r\nboolean TitleBar = true\r\nstring Title = \"Pair\"\r\n"
                            L"rv_grid rv_grid\r\nrv_freeform rv_freeform\r\nend type\r\n"
                            L"global w_kzstyle_pair w_kzstyle_pair\r\n\r\n"
                            L"on w_kzstyle_pair.create\r\nthis.rv_grid=create rv_grid\r\n"
                            L"this.rv_freeform=create rv_freeform\r\n"
                            L"this.Control[]={this.rv_grid,this.rv_freeform}\r\nend on\r\n\r\n"
                            L"on w_kzstyle_pair.destroy\r\ndestroy(this.rv_grid)\r\ndestroy(this.rv_freeform)\r\n"
                            L"end on\r\n\r\n"
                            L"type rv_grid from ravelin within w_kzstyle_pair\r\ninteger X = 0\r\ninteger Y = 0\r\n"
                            L"integer Width = 1100\r\ninteger Height = 600\r\nend type\r\n\r\n"
                            L"type rv_freeform from ravelin within w_kzstyle_pair\r\ninteger X = 1150\r\n"
                            L"integer Y = 0\r\ninteger Width = 1100\r\ninteger Height = 600\r\nend type\r\n",
                            L"  style: Grid and Card");
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    BuildWithStyles(styles);
    s_workspace->Write(L"q_pair.srq", L"select employee.emp_id, employee.first_name from employee\r\n");
    ChooseStyleAndQuery(kOwnStyle, L"q_pair");
    const Control sheet = Ide().Sheet(L"Form");
    std::vector<Control> controls;
    WaitFor(L"the generated grid", [&] {
        controls = sheet.AllOfClass(kRavelinControlClass);
        return controls.size() == 2 && Describe(controls[0], L"ravelin.column.count") == L"2"
               && Describe(controls[1], L"ravelin.column.count") == L"2";
    });
    Ide().Settle();
    SaveScreenshot(L"form own style generated");
    const auto isGrid = [](const Control& control) {
        return Describe(control, L"ravelin.objects").find(L"employee_first_name_t") != std::wstring::npos;
    };
    const Control grid = isGrid(controls[0]) ? controls[0] : controls[1];
    const Control card = isGrid(controls[0]) ? controls[1] : controls[0];
    ASSERT_TRUE(isGrid(grid));
    EXPECT_EQ(Describe(card, L"ravelin.objects"), L"") << "the card's fields are placed by hand";
    // Beside the grid, which fills the sheet, the freeform control stands one pixel square.
    {
        RECT box{};
        GetWindowRect(card, &box);
        EXPECT_LE(box.right - box.left, 3);
        EXPECT_LE(box.bottom - box.top, 3);
    }
    EXPECT_NE(Describe(card, L"ravelin.table.select").find(L"employee.first_name"), std::wstring::npos);

    // A field placed on the card stays when the grid's statement changes; both read the new column.
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(card, L"create column(band=detail id=2 name=first x=10 y=10 width=120 "
                                          L"height=18)");
        EXPECT_EQ(error, nullptr);
        rve_FreeString(error);
    });
    TypeNewSelect(sheet, L"employee.first_name",
                  L"select employee.emp_id, employee.first_name, employee.last_name from employee", L"OK");
    Ide().Settle();
    EXPECT_EQ(Describe(grid, L"ravelin.column.count"), L"3");
    EXPECT_EQ(Describe(card, L"ravelin.column.count"), L"3");
    EXPECT_EQ(Describe(card, L"first.id"), L"2");
    EXPECT_NE(Describe(card, L"ravelin.table.select").find(L"employee.last_name"), std::wstring::npos);
    SaveScreenshot(L"form own style rebuilt");
    Ide().Run([](tagThis*) {
        const wchar_t* library = s_workspace->LibraryPath().c_str();
        vm_LibListSet(KZ_GetKzThis()->session, &library, 1);
    });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A query's retrieval arguments become the arguments of the form's object, which its statement reads.
TEST_F(FormPainterTest, AQueryWithRetrievalArgumentsGivesTheFormTheSameArguments)
{
    s_workspace->Write(L"q_low.srq", L"select employee.emp_id, employee.first_name from employee "
                                     L"where employee.emp_id > :low\x0001 ARG(NAME = \"low\" TYPE = number) \r\n");
    ChooseStyleAndQuery(kGridStyle, L"q_low");
    const Control sheet = Ide().Sheet(L"Form");
    WaitFor(L"the generated grid", [&] {
        const Control grid = sheet.OfClass(kRavelinControlClass);
        return grid && Describe(grid, L"ravelin.column.count") == L"2";
    });
    const Control grid = sheet.OfClass(kRavelinControlClass);
    const std::wstring arguments = Describe(grid, L"ravelin.table.arguments");
    EXPECT_NE(arguments.find(L"low"), std::wstring::npos) << arguments;
    EXPECT_NE(arguments.find(L"number"), std::wstring::npos) << arguments;
    EXPECT_EQ(Describe(grid, L"ravelin.table.select").find(L'\x0001'), std::wstring::npos);

    // The SQL painter gets the form's arguments with its SELECT, and a statement changed there as text comes back
    // with them.
    TypeNewSelect(sheet, L":low",
                  L"select employee.emp_id, employee.first_name, employee.last_name from employee "
                  L"where employee.emp_id > :low",
                  L"OK", [] {
                      Ide().Command(kArguments);
                      const Control given = WaitForDialog(L"Specify Retrieval Arguments");
                      SaveScreenshot(L"form arguments in the sql painter");
                      EXPECT_EQ(given.Item(kFirstArgumentName).Text(), L"low");
                      given.Push(L"Cancel");
                      WaitFor(L"the arguments to close", [&] { return !IsWindow(given); });
                  });
    WaitFor(L"the new column", [&] { return Describe(grid, L"ravelin.column.count") == L"3"; });
    EXPECT_NE(Describe(grid, L"ravelin.table.arguments").find(L"low"), std::wstring::npos);
    EXPECT_EQ(Describe(grid, L"ravelin.table.select").find(L'\x0001'), std::wstring::npos);
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A grid turned right to left shows its first column at the right while it is designed, keeps the setting in its
// window's source, and runs that way: a click at the right edge is on the first column.
TEST_F(FormPainterTest, ARightToLeftGridIsMirroredSavedReopenedAndRun)
{
    const Control sheet = NewFormFromQuery(
        kGridStyle, L"q_rtl", L"select employee.emp_id, employee.first_name, employee.last_name from employee", L"3");
    const auto mirrored = [&](const Control& on) {
        const Control control = on.OfClass(kRavelinControlClass);
        return control && (GetWindowLongW(control, GWL_STYLE) & rvs::RightToLeft) ? control : Control();
    };
    {
        const PainterDriver painter(Ide(), L"Form");
        ClickAt(sheet.OfClass(kRavelinControlClass).ToScreen({60, 60}));
        WaitFor(L"the grid's properties", [&] { return painter.Property(L"Pointer") != L"(no such row)"; });
        EXPECT_EQ(painter.Property(L"RightToLeft"), L"false");
        painter.GoToProperty(L"RightToLeft");
        Type(L" ");
        WaitFor(L"the mirrored grid", [&] { return !!mirrored(sheet); });
        EXPECT_EQ(painter.Property(L"RightToLeft"), L"true");
    }
    const Control grid = mirrored(sheet);
    EXPECT_EQ(GetWindowLongW(grid, GWL_EXSTYLE) & (WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR),
              WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);
    EXPECT_EQ(Describe(grid, L"ravelin.column.count"), L"3") << "the control shows the same object";
    RECT client{};
    GetClientRect(grid, &client);
    EXPECT_EQ(rve_WindowX(grid, 0), client.right) << "the first column starts at the right edge";
    Ide().Settle();
    SaveScreenshot(L"form grid right to left");

    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_rtl");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_rtl") != std::wstring::npos; });
    const std::wstring window = s_workspace->Read(L"w_rtl.srw");
    EXPECT_NE(window.find(L"boolean RightToLeft = true"), std::wstring::npos) << window;
    sheet.Command(kClose);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });

    const Control reopened = OpenForm(L"w_rtl");
    WaitFor(L"the reopened mirrored grid", [&] {
        const Control control = mirrored(reopened);
        return control && Describe(control, L"ravelin.column.count") == L"3";
    });

    reopened.Command(kRunForm);
    const Control running = Ide().RunningForm(L"Grid");
    Control rows;
    WaitFor(L"the running form's rows", [&] {
        rows = mirrored(running);
        return rows && rows.Send(kGetRowCount) > 1;
    });
    Ide().Settle();
    SaveScreenshot(L"form grid right to left running");
    RECT shown{};
    GetClientRect(rows, &shown);
    const int rowY = _wtoi(Describe(rows, L"ravelin.header.height").c_str())
                     + _wtoi(Describe(rows, L"ravelin.detail.height").c_str()) * 3 / 2;
    rows.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(shown.right - 3, rowY));
    EXPECT_EQ(rows.Send(rvm::GetColumn), 1) << "the rightmost column is the first";
    EXPECT_EQ(rows.Send(rvm::GetRow), 2);
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    reopened.Command(kClose);
    WaitFor(L"the reopened form to close", [&] { return !IsWindow(reopened); });
}

// Inside a right-to-left freeform control the painter works where the object is shown: a text placed at a click
// reaches from it to the left, and the arrow keys and the mouse move it the way they go on the screen.
TEST_F(FormPainterTest, ObjectsInsideARightToLeftFreeformControlAreWorkedWhereTheyAreShown)
{
    const Control sheet = NewDepartmentsForm(kFreeformStyle, L"q_rtl_dept");
    const Control form = sheet.OfClass(kRavelinControlClass);
    const PainterDriver painter(Ide(), L"Form");
    FitPageToLayout(painter);
    RECT client{};
    GetClientRect(form, &client);
    ClickAt(form.ToScreen({client.right - 4, client.bottom - 4}));
    WaitFor(L"the control's properties", [&] { return painter.Property(L"RightToLeft") == L"false"; });
    painter.GoToProperty(L"RightToLeft");
    Type(L" ");
    WaitFor(L"the mirrored control", [&] { return (GetWindowLongW(form, GWL_STYLE) & rvs::RightToLeft) != 0; });
    Ide().Settle();
    GetClientRect(form, &client); // its vertical scroll bar has gone to the left
    const auto number = [&](const wchar_t* property) { return _wtoi(Describe(form, property).c_str()); };

    const POINT click{client.right * 3 / 4, client.bottom * 3 / 4};
    Ide().Command(cmd::ToolStaticText);
    ClickAt(form.ToScreen(click));
    WaitFor(L"the text", [&] { return Describe(form, L"st_1.text") == L"text"; });
    const int x = number(L"st_1.x");
    EXPECT_EQ(x, client.right - click.x) << "the text's right edge is at the click";
    Ide().Settle();
    SaveScreenshot(L"form freeform right to left text");

    const POINT onText = form.ToScreen({click.x - 10, click.y + 6});
    ClickAt(onText);
    Ide().Settle();
    ClickAt(onText);
    WaitFor(L"the text's properties", [&] { return painter.Property(L"Text") == L"text"; });
    Press(VK_RIGHT);
    WaitFor(L"the text moved right", [&] { return number(L"st_1.x") < x; });
    const int moved = number(L"st_1.x");
    Drag(form.ToScreen({client.right - moved - 10, click.y + 6}),
         form.ToScreen({client.right - moved - 10 - 40, click.y + 6}));
    WaitFor(L"the text dragged left", [&] { return number(L"st_1.x") == moved + 40; });

    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// The panes laid out again make the layout's windows again: a form control keeps what it shows, saved or not.
TEST_F(FormPainterTest, LayingOutThePanesAgainKeepsWhatAFormControlShows)
{
    const Control sheet = NewDepartmentsForm(kGridStyle, L"q_dept");
    const Control grid = sheet.OfClass(kRavelinControlClass);
    Ide().Run([&](tagThis*) {
        wchar_t* error = rve_Modify(grid, L"#2.width=300 ravelin.syntax.modified=no");
        EXPECT_EQ(error, nullptr) << error;
        rve_FreeString(error);
    });
    Ide().Settle();
    EXPECT_NE(sheet.Text().find(L"*"), std::wstring::npos) << sheet.Text();

    sheet.Command(kDefaultLayout);
    WaitFor(L"the layout made again", [&] { return !IsWindow(grid); });
    Ide().Settle();
    const Control again = sheet.OfClass(kRavelinControlClass);
    ASSERT_TRUE(again);
    SaveScreenshot(L"form layout made again");
    EXPECT_EQ(Describe(again, L"ravelin.column.count"), L"2");
    EXPECT_EQ(Describe(again, L"#2.width"), L"300");
    EXPECT_EQ(Describe(again, L"ravelin.syntax.modified"), L"no");
    EXPECT_NE(sheet.Text().find(L"*"), std::wstring::npos) << sheet.Text();

    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Save changes to (Untitled)?", L"&No");
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

// A form control is not duplicated. Deleted, it is no part of the form while undo can bring it back, and undo brings
// it back as one; once a save has dropped the history, the form has none, and resizing its window, placing on it and
// closing it work on what is left.
TEST_F(FormPainterTest, AFormControlThatWasDeletedAndSavedIsGoneFromThePainter)
{
    const Control sheet = NewDepartmentsForm(kFreeformStyle, L"q_dept");
    const PainterDriver painter(Ide(), L"Form");
    FitPageToLayout(painter);
    const auto enabled = [&](std::initializer_list<UINT> commands) { return Ide().EnabledCommands(commands); };
    const auto formCommands = [&] {
        return enabled({form::fcmd::EditDataSource, form::fcmd::UpdateProperties, kRunForm});
    };
    const std::vector<bool> all(3, true);
    const std::vector<bool> none(3, false);
    EXPECT_EQ(formCommands(), all);

    const auto deleteFormControl = [&] {
        const Control form = sheet.OfClass(kRavelinControlClass);
        RECT client{};
        GetClientRect(form, &client);
        ClickAt(form.ToScreen({client.right * 3 / 4, client.bottom * 3 / 4}));
        WaitFor(L"the form control's properties", [&] { return painter.Property(L"Pointer") != L"(no such row)"; });
        // A control that holds the form can be deleted, not duplicated.
        EXPECT_EQ(enabled({cmd::Delete, cmd::Duplicate}), (std::vector<bool>{true, false}));
        Ide().Command(cmd::Delete);
        WaitFor(L"the form control deleted", [&] { return !IsWindow(form); });
    };
    deleteFormControl();
    EXPECT_EQ(formCommands(), none);
    Ide().Command(cmd::Undo);
    WaitFor(L"the form control back", [&] { return !sheet.AllOfClass(kRavelinControlClass).empty(); });
    EXPECT_EQ(Describe(sheet.OfClass(kRavelinControlClass), L"ravelin.column.count"), L"2");
    EXPECT_EQ(formCommands(), all);

    deleteFormControl();
    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_gone");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_gone") != std::wstring::npos; });
    EXPECT_EQ(formCommands(), none);

    // The painted window is sized, and a rectangle placed on it finds no form control to go into.
    const Control surface = painter.Surface();
    RECT box{};
    GetWindowRect(surface, &box);
    Ide().Run([&](tagThis*) {
        SetWindowPos(surface, nullptr, 0, 0, (box.right - box.left) * 3 / 4, (box.bottom - box.top) * 3 / 4,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    Ide().Settle();
    Ide().Command(cmd::ToolRectangle);
    painter.ClickSurface({40, 40});
    Ide().Settle();
    SaveScreenshot(L"form control deleted and saved");
    EXPECT_TRUE(sheet.AllOfClass(kRavelinControlClass).empty());
    EXPECT_EQ(sheet.Text().find(L"*"), std::wstring::npos) << sheet.Text();
    painter.Close();
}

// A Ravelin control placed on a form, beside its form controls, retrieves through the application's transaction
// when the form opens, as the form controls do.
TEST_F(FormPainterTest, APlainRavelinControlOfAFormRetrievesWhenTheFormOpens)
{
    s_workspace->Write(
        L"w_list.srw",
        L"forward\r\nglobal type w_list from window\r\nend type\r\n"
        L"type rv_list from ravelin within w_list\r\nend type\r\nend forward\r\n\r\n"
        L"global type w_list from window\r\ninteger Width = 1200\r\ninteger Height = 900\r\n"
        L"boolean TitleBar = true\r\nstring Title = \"List\"\r\nrv_list rv_list\r\nend type\r\n"
        L"global w_list w_list\r\n\r\n"
        L"on w_list.create\r\nthis.rv_list=create rv_list\r\nthis.Control[]={this.rv_list}\r\nend on\r\n\r\n"
        L"on w_list.destroy\r\ndestroy(this.rv_list)\r\nend on\r\n\r\n"
        L"type rv_list from ravelin within w_list\r\ninteger X = 10\r\ninteger Y = 10\r\n"
        L"integer Width = 900\r\ninteger Height = 600\r\nend type\r\n");
    s_workspace->Build();
    const Control sheet = OpenForm(L"w_list");
    WaitFor(L"the Ravelin control", [&] { return !!sheet.OfClass(kRavelinControlClass); });
    // No form control, it has the page of rows of every Ravelin control in a form painter.
    EXPECT_EQ(sheet.OfClass(kRavelinControlClass).Send(kGetRowCount), 15);
    // A form is laid out from the corner of its layout window.
    const Control surface = sheet.OfClass(L"kzwssurface170");
    RECT placed = ScreenRect(surface);
    MapWindowPoints(nullptr, GetParent(surface), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    // The layout window erases to the colour of a window, as the page the form prints on.
    const Control layout(GetParent(surface));
    COLORREF erased = CLR_INVALID;
    Ide().Run([&](tagThis*) {
        const HDC screen = GetDC(layout);
        const HDC dc = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(layout, WM_ERASEBKGND, AsParam(dc), 0);
        erased = GetPixel(dc, 4, 4);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(layout, screen);
    });
    EXPECT_EQ(erased, GetSysColor(COLOR_WINDOW));
    sheet.Command(kSaveForm);
    WaitFor(L"the saved open event", [&] {
        return s_workspace->Read(L"w_list.srw")
                   .find(L"on open; call super::open;\r\nrv_list.SetTransObject( sqlca )\r\nrv_list.Retrieve()\r\n"
                         L"\r\nend on")
               != std::wstring::npos;
    });
    sheet.Post(WM_CLOSE);
    WaitFor(L"the form to close", [&] { return !IsWindow(sheet); });
}

} // namespace
} // namespace kz::test
