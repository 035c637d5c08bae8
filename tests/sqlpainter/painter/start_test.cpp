// How the SQL painter starts and what its window answers: the sheet of each statement kind with the Return item that
// names the painter returned to, the query that the database administration names in its request, the settings that
// the options pages announce, and the data source that a host hands over.

#include "kz/devservices/data_sources.h"
#include "kz/devservices/selection.h"
#include "kz/runtime/commands.h"
#include "kz/shared/profile.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/resources.h"
#include "support/services.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

class StartTest : public PainterIdeTest {
protected:
    // The File menu's Return item of the active sheet: its command and text.
    static std::pair<UINT, std::wstring> ReturnItem()
    {
        std::pair<UINT, std::wstring> item;
        Ide().Run([&](tagThis*) {
            HMENU file = GetSubMenu(GetMenu(KZ_GetKzThis()->hwndFrame), 0);
            for (int i = 0; i < GetMenuItemCount(file); ++i) {
                wchar_t text[64] = {};
                GetMenuStringW(file, i, text, 64, MF_BYPOSITION);
                if (std::wstring_view(text).starts_with(L"R&eturn"))
                    item = {GetMenuItemID(file, i), text};
            }
        });
        return item;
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
        });
        EXPECT_EQ(ReturnItem(), std::pair(c.command, std::wstring(c.text))) << c.title << " for " << c.caller;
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

// The options pages announce changed table colours and a changed number of rows for new table windows on their
// own; the painter reads them again. The connection's change is answered with what it carries.
TEST_F(StartTest, AnnouncedSettingsAreReadAgain)
{
    Ide().Begin([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        PDV_Create(context->hwndFrame, stmt::Insert, 0, nullptr, context, nullptr, 0);
    });
    const Control sheet = Ide().Sheet(L"Insert");
    CancelFirstTables();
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
        EXPECT_EQ(SendMessageW(work, msg::TransactionChanged, 7, 0), 7);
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

} // namespace
} // namespace kz::test
