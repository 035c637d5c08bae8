// How the SQL painter starts and what its window answers: the sheet of each statement kind with the Return item that
// names the painter returned to, the query that the database administration names in its request, the settings that
// the options pages announce, and the data source that a host hands over.

#include "kz/database/request.h"
#include "kz/database/site.h"
#include "kz/devservices/data_sources.h"
#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/unions/resources.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/com_object.h"
#include "support/services.h"
#include "tests/harness/input.h"
#include "tests/harness/screenshot.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>
#include <span>

namespace kz::test {
namespace {

class StartTest : public PainterIdeTest {
protected:
    // An INSERT painter of the frame, left without a table.
    static Control OpenEmptyInsert()
    {
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            PDV_Create(context->hwndFrame, stmt::Insert, 0, nullptr, context, nullptr, 0);
        });
        const Control sheet = Ide().Sheet(L"Insert");
        CancelFirstTables();
        return sheet;
    }
};

// Each statement painter has a sheet of its own kind, which names its toolbars; the Return item names the painter
// the statement goes back to, by the statement's kind and its caller's.
TEST_F(StartTest, EachStatementHasASheetOfItsKindAndAReturnToItsCaller)
{
    struct Case {
        int kind;
        int caller;
        const wchar_t* title;
        SheetKind sheet;
        UINT command;
        const wchar_t* text;
    };
    const Case cases[] = {
        {stmt::Insert, 0, L"Insert", SheetKind::SqlInsert, PDV_CMD_RETURN_TO_PAINTER, L"R&eturn to script"},
        {stmt::DeclareCursor, caller_kind::Script, L"Declare Cursor", SheetKind::SqlDeclareCursor,
         PDV_CMD_RETURN_TO_SCRIPT, L"R&eturn to Database Administration"},
        {stmt::View, 0, L"View", SheetKind::SqlView, PDV_CMD_RETURN_CREATE_VIEW, L"R&eturn to Database Painter"},
        {stmt::NestedSelect, stmt::Update, L"Nested Select", SheetKind::SqlNestedSelect, PDV_CMD_RETURN_TO_UPDATE,
         L"R&eturn to Update Painter"},
        {stmt::UnionMember, stmt::NestedSelect, L"Union", SheetKind::SqlUnionMember, PDV_CMD_RETURN_TO_NESTED_SELECT,
         L"R&eturn to Nested Select Painter"},
        {stmt::UnionMember, stmt::Query, L"Union", SheetKind::SqlUnionMember, PDV_CMD_RETURN_TO_QUERY,
         L"R&eturn to Query Painter"},
    };
    for (const Case& c : cases) {
        static int kind = 0;
        static int caller = 0;
        kind = c.kind;
        caller = c.caller;
        Ide().Begin([](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            PDV_Create(context->hwndFrame, kind, caller, nullptr, context, nullptr, 0);
        });
        const Control sheet = Ide().Sheet(c.title);
        CancelFirstTables();
        Ide().Run([&](tagThis*) {
            const tagSheet* record = KZ_GetSheet(sheet);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->kind, c.sheet) << c.title;
            EXPECT_EQ(record->toolbarSet, Number(c.sheet)) << c.title;
            LOGBRUSH background{};
            GetObjectW(record->background, sizeof(background), &background);
            EXPECT_EQ(background.lbColor, GetSysColor(COLOR_APPWORKSPACE)) << c.title;
        });
        EXPECT_EQ(FileMenuReturnItem(), std::pair(c.command, std::wstring(c.text))) << c.title << " for " << c.caller;
        // Every statement painter shows Check Option; only a view's may be chosen.
        Ide().Run([&](tagThis*) {
            const UINT state =
                GetMenuState(KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet)), PDV_CMD_CHECK_OPTION, MF_BYCOMMAND);
            ASSERT_NE(state, static_cast<UINT>(-1)) << c.title;
            if (c.kind != stmt::View) {
                EXPECT_TRUE(state & MF_GRAYED) << c.title;
            }
        });
        sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }
}

// A data source's SQL starts the painter as text when, past blanks and comments, it begins with SELECT; a comment
// that never ends hides the SELECT, and the text is then read as a KZSELECT description, which it is not.
TEST_F(StartTest, ADataSourcesSelectStartsAsTextPastBlanksAndComments)
{
    struct Case {
        const wchar_t* text;
        bool syntax;
    };
    const Case cases[] = {
        {L"  \t\r\n-- the staff\r\n  select emp.name from emp", true},
        {L"/* the staff */select emp.name from emp", true},
        {L"/* never ends select emp.name from emp", false},
    };
    for (const Case& c : cases) {
        static const wchar_t* text = nullptr;
        text = c.text;
        Ide().Begin([](tagThis*) {
            tagPDVStartRequest request{};
            request.flags = start_request::Flag;
            request.text = text;
            PDV_Create(nullptr, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
        });
        if (!c.syntax)
            AnswerDialog(L"Do you want to continue in graphic mode?", L"&Yes");
        const Control sheet = Ide().Sheet(L"Select");
        Ide().Run([&](tagThis*) {
            const tagPDVContext* context = PainterOf(sheet);
            EXPECT_EQ(context->syntaxMode != 0, c.syntax) << c.text;
            EXPECT_EQ(KZ_GetSheet(sheet)->toolbarSet, Number(c.syntax ? SheetKind::SqlSyntax : SheetKind::SqlDesign));
        });
        if (c.syntax) {
            EXPECT_NE(sheet.OfClass(L"wedit").Text().find(L"select emp.name"), std::wstring::npos);
        }
        sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
    }
}

// The database administration starts a query painter on the query its request names: it opens with that query, as
// the system tree opens it, and chooses no tables.
TEST_F(StartTest, TheQueryARequestNamesIsOpened)
{
    Workspace().Write(L"q_admin.srq", L"select emp.name from emp");
    static std::wstring library;
    library = Workspace().LibraryPath();
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        static tagLibEntry query{};
        query = {};
        wcsncpy_s(query.library, library.c_str(), _TRUNCATE);
        wcsncpy_s(query.name, L"q_admin", _TRUNCATE);
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.query = &query;
        PDV_Create(context->hwndFrame, stmt::Query, caller_kind::Script, nullptr, context, &request, 0);
    });
    const Control sheet = Ide().Sheet(L"q_admin");
    const Control editor = sheet.OfClass(L"wedit");
    WaitFor(L"the query's text", [&] { return editor.Text().find(L"emp.name") != std::wstring::npos; });
    Ide().Run([&](tagThis*) {
        const tagPDVContext* context = PainterOf(sheet);
        EXPECT_STREQ(context->objectEntry.name, L"q_admin");
        EXPECT_EQ(_wcsicmp(context->objectEntry.library, library.c_str()), 0);
    });
    EXPECT_EQ(FindWindowW(L"#32770", L"Select Tables"), nullptr);
    CloseSheet(sheet);
}

// A designer's host names the new query's entry when it opens it: the query is saved there, and named so from the
// start.
TEST_F(StartTest, ADesignersNewQueryKeepsTheEntryItWasOpenedFor)
{
    static UINT kept = 0;
    static std::wstring url;
    url = L"Query://" + Workspace().LibraryPath() + L"?entry=q_designed&action=new";
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = context->modeFlags;
        context->modeFlags |= mode::DesignerPlugin;
        KZ_Hyperlink(context, url.c_str());
    });
    CancelFirstTables();
    const Control sheet = Ide().Sheet(L"q_designed");
    Ide().Run([&](tagThis*) {
        const tagPDVContext* context = PainterOf(sheet);
        EXPECT_STREQ(context->objectEntry.name, L"q_designed");
        EXPECT_EQ(_wcsicmp(context->objectEntry.library, Workspace().LibraryPath().c_str()), 0);
        KZ_GetKzThis()->modeFlags = kept;
    });
    CloseSheet(sheet);
}

// A query object's menu has no cursor, variable, value or procedure items, no Undo All, no Open Query, no Convert To
// Syntax and no Return.
TEST_F(StartTest, AQuerysMenuHoldsWhatAQueryTakes)
{
    Workspace().Write(L"q_menu.srq",
                      L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))");
    const Control sheet = OpenQuery(L"q_menu");
    Ide().Run([&](tagThis*) {
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
        for (const UINT command : {PDV_CMD_INTO_VARIABLES, PDV_CMD_COLUMN_VALUES, PDV_CMD_CURSORS, PDV_CMD_PROCEDURES,
                                   PDV_CMD_PARAMETERS, PDV_CMD_UNDO_ALL, PDV_CMD_OPEN_QUERY, PDV_CMD_ALIASES,
                                   PDV_CMD_CHECK_OPTION, PDV_CMD_RETURN, PDV_CMD_CONVERT})
            EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
        // The Design menu shows no empty section where the text's item was.
        HMENU design = nullptr;
        for (int item = 0; item < GetMenuItemCount(menu) && !design; ++item) {
            HMENU popup = GetSubMenu(menu, item);
            if (popup && GetMenuState(popup, PDV_CMD_SELECT_TABLES, MF_BYCOMMAND) != static_cast<UINT>(-1))
                design = popup;
        }
        ASSERT_NE(design, nullptr);
        for (int item = 1; item < GetMenuItemCount(design); ++item)
            EXPECT_FALSE((GetMenuState(design, item - 1, MF_BYPOSITION) & MF_SEPARATOR)
                         && (GetMenuState(design, item, MF_BYPOSITION) & MF_SEPARATOR))
                << item;
        for (const UINT command : {PDV_CMD_PREVIEW, PDV_CMD_SELECT_TABLES})
            EXPECT_NE(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
    });
    EXPECT_EQ(FileMenuReturnItem().first, 0u);
    Press('D', {VK_MENU});
    WaitFor(L"the Design menu", [] { return ShownMenus() > 0; });
    SaveScreenshot(L"sql painter query design menu");
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    CloseSheet(sheet);
}

// The table colours and the number of rows for new table windows are read again when announced on their own; a
// changed profile has only the database options read again. The connection's change is answered with what it
// carries. The painter answers the shell's entry question even when it is no query object.
TEST_F(StartTest, AnnouncedSettingsAreReadAgain)
{
    const Control sheet = OpenEmptyInsert();
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        const tagPDVContext* context = PainterOf(sheet);
        shr_ProfilePutString(L"Database", L"TableHeaderColor", L"255");
        SendMessageW(work, PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
        EXPECT_EQ(context->tableHeaderColor, 255u);
        shr_ProfilePutString(L"Database", L"TableHeaderColor", nullptr);
        SendMessageW(work, PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
        EXPECT_EQ(context->tableHeaderColor, 8421504u) << "the default";

        struct Columns {
            const wchar_t* setting;
            int read;
        };
        for (const Columns& c : {Columns{L"3", 3}, Columns{L"0", 8}, Columns{nullptr, 8}}) {
            shr_ProfilePutString(L"database", L"Columns", c.setting);
            SendMessageW(work, PDV_MSG_LOAD_COLUMNS, 0, 0);
            EXPECT_EQ(context->tableCount, c.read) << (c.setting ? c.setting : L"none");
        }
        // A changed profile has the options read again; the colours wait for their own message.
        shr_ProfilePutString(L"database", L"Autoquote", L"0");
        shr_ProfilePutString(L"Database", L"TableHeaderColor", L"255");
        SendMessageW(work, msg::ProfileChanged, 0, 0);
        EXPECT_EQ(context->autoQuote, 0);
        EXPECT_EQ(context->tableHeaderColor, 8421504u);
        SendMessageW(work, PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
        EXPECT_EQ(context->tableHeaderColor, 255u);
        shr_ProfilePutString(L"database", L"Autoquote", nullptr);
        shr_ProfilePutString(L"Database", L"TableHeaderColor", nullptr);
        SendMessageW(work, msg::ProfileChanged, 0, 0);
        SendMessageW(work, PDV_MSG_LOAD_TABLE_COLORS, 0, 0);
        EXPECT_EQ(SendMessageW(work, msg::TransactionChanged, 7, 0), 7);

        // A painter that is no query object still answers for the query painter's sheet, with no name or library;
        // an entry that names no query is not shown by it.
        tagLibEntry entry{};
        EXPECT_EQ(SendMessageW(work, msg::GetEntry, 0, reinterpret_cast<LPARAM>(&entry)), 1);
        EXPECT_EQ(entry.painterCommand, cmd::QueryPainter);
        EXPECT_STREQ(entry.name, L"");
        EXPECT_STREQ(entry.library, L"");
        EXPECT_EQ(SendMessageW(work, msg::ShowsEntry, 0, reinterpret_cast<LPARAM>(&entry)), 0);
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A host that names the connection hands over its new data source: the painter and its results view take it.
TEST_F(StartTest, AHostsNewDataSourceReachesTheResultsView)
{
    Workspace().Write(L"q_source.srq", L"select emp.name from emp");
    const Control sheet = OpenQuery(L"q_source");
    Ide().Run([&](tagThis*) {
        tagThis* shell = KZ_GetKzThis();
        tagPDVContext* context = PainterOf(sheet);
        const auto sources = FindService<IKZ_DataSourceService>(shell->services);
        ASSERT_TRUE(sources);
        void* connection = shell->transaction;
        ComPtr<IKZ_DataSource> handed;
        sources->AddConnection(connection, L"Host Profile", L"ODBC", L"demo", handed.GetAddressOf());
        ASSERT_TRUE(handed);
        tagPDVResultsInfo* results = nullptr;
        Publish(*context->selectionService, nullptr, pdv_event::ResultsRecord, &results);
        ASSERT_NE(results, nullptr);
        const UINT kept = context->shellContext->modeFlags;
        context->shellContext->modeFlags |= mode::EclipseHosted;
        SendMessageW(WorkWindow(sheet), msg::DatabaseChanged, 0, reinterpret_cast<LPARAM>(handed.Get()));
        context->shellContext->modeFlags = kept;
        EXPECT_EQ(context->dataSource, handed.Get());
        EXPECT_EQ(results->dataSource, handed.Get());
        EXPECT_EQ(shell->transaction, connection);
        sources->RemoveConnection(connection);
    });
    CloseSheet(sheet);
}

// What the shell and a host ask a painter's window, and its answers: the query it shows (as the query painter's
// entry), whether it may close, its context, and the modified state that the host shows.
TEST_F(StartTest, TheWindowAnswersTheShellAndTheHost)
{
    Workspace().Write(L"q_asked.srq", L"select emp.name from emp");
    const Control sheet = OpenQuery(L"q_asked");
    Ide().Run([&](tagThis*) {
        HWND work = WorkWindow(sheet);
        const tagPDVContext* context = PainterOf(sheet);
        tagLibEntry entry{};
        EXPECT_EQ(SendMessageW(work, msg::GetEntry, 0, reinterpret_cast<LPARAM>(&entry)), 1);
        EXPECT_STREQ(entry.name, L"q_asked");
        EXPECT_EQ(_wcsicmp(entry.library, Workspace().LibraryPath().c_str()), 0);
        EXPECT_EQ(entry.painterCommand, cmd::QueryPainter);
        struct Asked {
            CommandId painterCommand;
            const wchar_t* name;
            LRESULT answer;
        };
        for (const Asked& asked : {Asked{cmd::QueryPainter, L"Q_ASKED", reinterpret_cast<LRESULT>(HWND(sheet))},
                                   Asked{cmd::QueryPainter, L"q_other", 0}, Asked{cmd::WindowPainter, L"q_asked", 0}}) {
            tagLibEntry other = entry;
            other.painterCommand = asked.painterCommand;
            wcsncpy_s(other.name, asked.name, _TRUNCATE);
            EXPECT_EQ(SendMessageW(work, msg::ShowsEntry, 0, reinterpret_cast<LPARAM>(&other)), asked.answer)
                << asked.name << " of " << asked.painterCommand;
        }
        for (const UINT message : {msg::MayCloseWorkspace, msg::GetContext, msg::HostGetContext}) {
            tagThis* told = nullptr;
            SendMessageW(work, message, 0, reinterpret_cast<LPARAM>(&told));
            EXPECT_EQ(told, context->shellContext) << message;
        }
        tagThis* told = nullptr;
        EXPECT_EQ(SendMessageW(work, msg::MayCloseWorkspace, 0, reinterpret_cast<LPARAM>(&told)), 1)
            << "nothing changed, so nothing to ask";
        for (const UINT message : {msg::IsPainterOpen, msg::IsObjectPainterOpen})
            EXPECT_EQ(SendMessageW(work, message, 0, 0), 1) << message;
        // The Eclipse host's bar: half for the message, two panes of a quarter less 2 each, 2 apart.
        const UINT kept = context->shellContext->modeFlags;
        context->shellContext->modeFlags |= mode::EclipseHosted;
        // Without the text's own layout before it, whose pane texts a new layout would keep.
        KZ_MicroBarSetSize(context->shellContext, work, nullptr);
        SendMessageW(work, msg::MicroBarLayout, 404, 0);
        context->shellContext->modeFlags = kept;
        const tagMicroBar* bar = KZ_GetSheet(sheet)->microBar;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->textWidth, 200);
        ASSERT_EQ(bar->paneCount, 2);
        EXPECT_EQ(std::pair(bar->panes[0].x, bar->panes[0].width), std::pair(202, 98));
        EXPECT_EQ(std::pair(bar->panes[1].x, bar->panes[1].width), std::pair(302, 98));
        // Each pane has an empty text of 40 wide characters on the context's heap, for the host to fill.
        for (const MicroPane& pane : std::span(bar->panes, 2)) {
            ASSERT_NE(pane.text, nullptr);
            EXPECT_STREQ(pane.text, L"");
            EXPECT_GE(shr_MemSize(pane.text), 40 * sizeof(wchar_t));
        }
    });
    CloseSheet(sheet);
}

// A host's check before it saves wants tables and columns; a message the painter is to show before it finishes is
// shown as an error, and then the painter finishes.
TEST_F(StartTest, AHostsCheckAndTheMessageBeforeFinishingAreShown)
{
    const Control sheet = OpenEmptyInsert();
    static LRESULT checked = -1;
    static HWND work = nullptr;
    work = WorkWindow(sheet);
    Ide().Begin([](tagThis*) { checked = SendMessageW(work, msg::HostCheckSave, 0, 0); });
    AnswerDialog(L"Please select one or more tables, and one or more columns, before saving.");
    WaitFor(L"the check's answer", [] { return checked != -1; });
    EXPECT_EQ(checked, 0);
    Ide().Run([](tagThis*) {
        PostMessageW(work, PDV_MSG_HOST_ERROR, 0,
                     reinterpret_cast<LPARAM>(shr_StrDup(KZ_GetKzThis()->heap, L"The host's table is gone.")));
    });
    AnswerDialog(L"The host's table is gone.");
    WaitFor(L"the painter to finish", [&] { return !IsWindow(sheet); });
}

// The view service gets the painter's views by their codes, written exactly; the results and XML views are a host's.
// Each clause page answers the question for its own page only.
TEST_F(StartTest, ViewsAreMadeByTheirExactCodesAndAnswerForThemselves)
{
    Workspace().Write(L"q_views.srq",
                      L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))");
    std::wstring kept;
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        kept = RegistryText(context, kSheetLayoutKey, L"SQL", L"");
        KZ_UtilPutRegStr(context, kSheetLayoutKey, L"SQL",
                         L"KZTR{0 TBL{1 }65 KZTB{0 DLG{0 0}DLG{0 1}DLG{0 2}DLG{0 3}DLG{0 4}DLG{0 5}0 }35 }");
    });
    const Control sheet = OpenQuery(L"q_views");
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        const auto views = FindService<IViewService>(context->services);
        ASSERT_TRUE(views);
        for (const wchar_t* code : {L"tbl", L"dlg", L"RVPR", L"XML", L"GRID"}) {
            ComPtr<IVS_ViewWindow> view;
            EXPECT_TRUE(FAILED(views->ShowView(code, ViewPlacement::Main, view.GetAddressOf())) || !view) << code;
        }
        ComPtr<IVS_ViewWindow> table;
        EXPECT_EQ(views->FindView(L"TBL", table.GetAddressOf()), S_OK);
        // Each page's view answers for its page, and for no other.
        const EventCode pages[] = {pdv_event::HasSortPage,   pdv_event::HasWherePage,   pdv_event::HasGroupPage,
                                   pdv_event::HasHavingPage, pdv_event::HasComputePage, pdv_event::HasSyntaxPage};
        for (const EventCode page : pages)
            EXPECT_EQ(Publish(*context->selectionService, nullptr, page, nullptr), 1) << page;
        EXPECT_EQ(Publish(*context->selectionService, nullptr, pdv_event::HasXmlView, nullptr), 0);
        ComPtr<IVS_ViewWindow> where;
        ASSERT_EQ(views->FindView(L"DLG", where.GetAddressOf()), S_OK);
        ComPtr<IKZ_Subscriber> listener;
        ASSERT_EQ(where.As(&listener), S_OK);
        int answered = 0;
        for (const EventCode page : pages) {
            LONG answer = 0;
            listener->Notify(page, nullptr, &answer);
            answered += answer ? 1 : 0;
        }
        EXPECT_EQ(answered, 1) << "a page answers for itself alone";
    });
    CloseSheet(sheet);
    Ide().Run([&](tagThis*) { KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", kept.c_str()); });
}

// The layout is kept by the last painter to close, not by one that others outlive.
TEST_F(StartTest, TheLastPainterToCloseKeepsTheLayout)
{
    constexpr wchar_t kMarker[] = L"left by the test";
    std::wstring kept;
    Ide().Run([&](tagThis*) { kept = RegistryText(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", L""); });
    const Control first = OpenEmptyInsert();
    const Control second = OpenEmptyInsert();
    const auto stored = [] {
        std::wstring layout;
        Ide().Run([&](tagThis*) { layout = RegistryText(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", L""); });
        return layout;
    };
    Ide().Run([&](tagThis*) { KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", kMarker); });
    first.Post(WM_CLOSE, 1);
    WaitFor(L"the first painter to close", [&] { return !IsWindow(first); });
    EXPECT_EQ(stored(), kMarker);
    second.Post(WM_CLOSE, 1);
    WaitFor(L"the second painter to close", [&] { return !IsWindow(second); });
    EXPECT_NE(stored().find(L"TBL{"), std::wstring::npos);
    Ide().Run([&](tagThis*) { KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQL", kept.c_str()); });
}

// The connection's site as an OData service's: the real site answers everything but what says it is one.
class ODataSite : public ComObject<IKZ_DBSite> {
public:
    explicit ODataSite(IKZ_DBSite* site) : m_site(site) {}
    HRESULT KZ_CALL GetName(int which, IKZ_String** name) override { return m_site->GetName(which, name); }
    HRESULT KZ_CALL QuoteName(const wchar_t* name, IKZ_String** quoted) override
    {
        return m_site->QuoteName(name, quoted);
    }
    HRESULT KZ_CALL QuoteQualifiedName(const wchar_t* owner, const wchar_t* table, const wchar_t* column,
                                       IKZ_String** quoted) override
    {
        return m_site->QuoteQualifiedName(owner, table, column, quoted);
    }
    HRESULT KZ_CALL CheckName(const wchar_t* name, BOOL plainOnly, BOOL* valid) override
    {
        return m_site->CheckName(name, plainOnly, valid);
    }
    HRESULT KZ_CALL QuoteText(const wchar_t* text, IKZ_String** literal) override
    {
        return m_site->QuoteText(text, literal);
    }
    HRESULT KZ_CALL GetFunctions(ItemList** functions) override { return m_site->GetFunctions(functions); }
    HRESULT KZ_CALL GetTables(ItemList** tables) override { return m_site->GetTables(tables); }
    HRESULT KZ_CALL FindTable(const wchar_t* owner, const wchar_t* name, db::tagDBTableInfo** table) override
    {
        return m_site->FindTable(owner, name, table);
    }
    HRESULT KZ_CALL Refresh() override { return m_site->Refresh(); }
    HRESULT KZ_CALL IsKeyword(const wchar_t* word, BOOL* keyword) override { return m_site->IsKeyword(word, keyword); }
    HRESULT KZ_CALL FormatDateLiteral(const db::tagDBDateTime* value, int runtimeType, IKZ_String** literal) override
    {
        return m_site->FormatDateLiteral(value, runtimeType, literal);
    }
    HRESULT KZ_CALL FormatNumberLiteral(const wchar_t* number, IKZ_String** literal) override
    {
        return m_site->FormatNumberLiteral(number, literal);
    }
    HRESULT KZ_CALL GetRequest(db::tagDBRequest** request) override { return m_site->GetRequest(request); }
    HRESULT KZ_CALL GetDbms(IKZ_String** dbms) override { return m_site->GetDbms(dbms); }
    HRESULT KZ_CALL GetTypes(ItemList** types) override { return m_site->GetTypes(types); }
    HRESULT KZ_CALL GetLastErrorNumber(int* number) override { return m_site->GetLastErrorNumber(number); }
    HRESULT KZ_CALL GetLastErrorText(IKZ_String** text) override { return m_site->GetLastErrorText(text); }
    HRESULT KZ_CALL SetLastError(int number, const wchar_t* text) override
    {
        return m_site->SetLastError(number, text);
    }
    HRESULT KZ_CALL ClearLastError() override { return m_site->ClearLastError(); }
    HRESULT KZ_CALL GetCatalogs(ItemList** catalogs) override { return m_site->GetCatalogs(catalogs); }
    HRESULT KZ_CALL GetQuoteChar(wchar_t* quote) override { return m_site->GetQuoteChar(quote); }
    HRESULT KZ_CALL CheckStatement(const wchar_t* text) override { return m_site->CheckStatement(text); }
    HRESULT KZ_CALL GetProperty(int reserved, int number, int* value) override
    {
        if (number != db::site_property::OData)
            return m_site->GetProperty(reserved, number, value);
        *value = 1;
        return S_OK;
    }

private:
    ComPtr<IKZ_DBSite> m_site;
};

// While it lives, the IDE's connection is an OData service's.
class ODataConnection {
public:
    explicit ODataConnection(const HostedIde& ide) : m_ide(ide)
    {
        m_ide.Run([this](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            auto* request = static_cast<db::tagDBRequest*>(context->transaction);
            ComPtr<IKZ_DBSite> site;
            ASSERT_EQ(
                request->siteObject->QueryInterface(IID_IKZ_DBSite, reinterpret_cast<void**>(site.GetAddressOf())),
                S_OK);
            m_kept = request->siteObject;
            request->siteObject = MakeCom<ODataSite>(site.Get()).Detach();
        });
    }
    ~ODataConnection()
    {
        m_ide.Run([this](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            auto* request = static_cast<db::tagDBRequest*>(context->transaction);
            std::exchange(request->siteObject, m_kept)->Release();
        });
    }
    ODataConnection(const ODataConnection&) = delete;
    ODataConnection& operator=(const ODataConnection&) = delete;

private:
    const HostedIde& m_ide;
    IUnknown* m_kept = nullptr;
};

// An OData service is neither sorted nor grouped, and takes no distinct rows, text, unions or computed columns: its
// painter has no Sort, Group or Having page even where its saved layout names them, its menu lacks those commands,
// and its layout is kept under a name of its own.
TEST_F(StartTest, AnODataSourceHasItsOwnPagesMenuAndLayout)
{
    Workspace().Write(L"q_odata.srq",
                      L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))");
    constexpr wchar_t kEveryPage[] = L"KZTR{0 TBL{1 }65 KZTB{0 DLG{0 0}DLG{0 1}DLG{0 2}DLG{0 3}DLG{0 4}DLG{0 5}0 }35 }";
    std::wstring plainLayout;
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        plainLayout = RegistryText(context, kSheetLayoutKey, L"SQL", L"");
        KZ_UtilPutRegStr(context, kSheetLayoutKey, L"SQLODATA", kEveryPage);
    });
    const ODataConnection odata(Ide());
    const Control sheet = OpenQuery(L"q_odata");
    Ide().Run([&](tagThis*) {
        tagPDVContext* context = PainterOf(sheet);
        EXPECT_EQ(context->odataSource, 1);
        struct Page {
            EventCode presence;
            bool shown;
        };
        for (const Page& page : {Page{pdv_event::HasSortPage, false}, Page{pdv_event::HasWherePage, true},
                                 Page{pdv_event::HasGroupPage, false}, Page{pdv_event::HasHavingPage, false},
                                 Page{pdv_event::HasComputePage, true}, Page{pdv_event::HasSyntaxPage, true}})
            EXPECT_EQ(Publish(*context->selectionService, nullptr, page.presence, nullptr) != 0, page.shown)
                << page.presence;
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
        for (const UINT command :
             {PDV_CMD_OPEN_QUERY, PDV_CMD_ARRANGE_TABLES, PDV_CMD_DISTINCT, PDV_CMD_CONVERT, PDV_CMD_UNIONS,
              PDV_CMD_CHECK_OPTION, PDV_CMD_VIEW_SORT, PDV_CMD_VIEW_GROUP, PDV_CMD_VIEW_HAVING, PDV_CMD_VIEW_COMPUTE})
            EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
        EXPECT_NE(GetMenuState(menu, PDV_CMD_VIEW_WHERE, MF_BYCOMMAND), static_cast<UINT>(-1));
        // Its Where page is the dialog of its own template, whose grid shows the OData criteria object.
        ASSERT_NE(context->wherePage, nullptr);
        const Control where(context->wherePage);
        const Control grid(GetDlgItem(context->wherePage, PDV_CRITERIA_GRID));
        EXPECT_EQ(where.ClassName(), L"#32770");
        EXPECT_EQ(grid.ClassName(), kRavelinControlClass);
        EXPECT_EQ(grid.Text(), L"rvo(kzsql_where_odata)");
        KZ_UtilPutRegStr(KZ_GetKzThis(), kSheetLayoutKey, L"SQLODATA", L"");
    });
    CloseSheet(sheet);
    Ide().Run([&](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        EXPECT_NE(RegistryText(context, kSheetLayoutKey, L"SQLODATA", L""), L"") << "kept under its own name";
        EXPECT_EQ(RegistryText(context, kSheetLayoutKey, L"SQL", L""), plainLayout);
    });
}

// An OData service's painter keeps its own menu when it turns to text: a description it cannot read, taken on as
// text, does not get Convert To Graphics back.
TEST_F(StartTest, AnODataSourcesTextKeepsItsMenu)
{
    const ODataConnection odata(Ide());
    Ide().Begin([](tagThis*) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"KZSELECT( VERSION(400) TABLE(NAME=\"nosuchtable\") )";
        PDV_Create(nullptr, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
    });
    AnswerDialog(L"Do you want to continue in graphic mode?", L"&No");
    const Control sheet = Ide().Sheet(L"Select");
    Ide().Run([&](tagThis*) {
        EXPECT_EQ(PainterOf(sheet)->syntaxMode, 1);
        HMENU menu = KZ_SheetGetMenu(KZ_GetKzThis(), WorkWindow(sheet));
        EXPECT_EQ(GetMenuState(menu, PDV_CMD_CONVERT, MF_BYCOMMAND), static_cast<UINT>(-1));
    });
    sheet.Post(WM_CLOSE, 1);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

// A data source goes back only once the database has read it; an OData service's is also run, so that a statement
// that fails only when it runs is refused there and offered for correction, where another database takes it.
TEST_F(StartTest, AnODataSourcesSelectIsRunBeforeItGoesBack)
{
    constexpr wchar_t kFailsWhenRun[] = L"select abs(-9223372036854775807 - 1) from emp";
    static HWND caller = nullptr;
    const auto open = [&] {
        Ide().Run([](tagThis*) {
            caller = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        });
        const Control sheet = OpenDataSourceText(caller, L"select emp.name from emp");
        sheet.OfClass(L"wedit").SetText(kFailsWhenRun);
        return sheet;
    };
    const auto done = [&](const Control& sheet) {
        if (IsWindow(sheet))
            sheet.Post(WM_CLOSE, 1);
        WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
        Ide().Run([](tagThis*) { DestroyWindow(caller); });
    };
    {
        const Control sheet = open();
        Ide().Command(PDV_CMD_RETURN);
        WaitFor(L"the painter to hand the statement back", [&] { return !IsWindow(sheet); });
        done(sheet);
    }
    const ODataConnection odata(Ide());
    const Control sheet = open();
    Ide().Command(PDV_CMD_RETURN);
    AnswerDialog(L"Do you want to correct errors?", L"&Yes");
    Ide().Settle();
    EXPECT_TRUE(IsWindow(sheet)) << "kept for the correction";
    Ide().Run(
        [&](tagThis*) { EXPECT_EQ(static_cast<db::tagDBRequest*>(KZ_GetKzThis()->transaction)->executeFlag, 0); });
    done(sheet);
}

} // namespace
} // namespace kz::test
