// The sheet toolbar: its commands by what the painter shows, and the Return button by who started it; the sheet's
// title by the statement it paints.

#include "kz/database/site.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/toolbars.h"
#include "kz/sqlpainter/host_services.h"
#include "kz/sqlpainter/query_model.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/values/resources.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "tests/sqlpainter/connected_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <vector>

namespace kz::test {
namespace {

constexpr WORD kSep = cmd::Separator;
constexpr WORD kBack = cmd::Placeholder;

// Turns the C-style answer into a vector: PDV_ToolbarCommands gets the buffer's address in its
// LPARAM, fills in command ids and returns how many. A count of 0 gives an empty vector; a count
// above kMaxToolbarAnswer would read past the buffer. It suits the kinds that answer with a list,
// not toolbar::Picture, whose LPARAM is a command id.
std::vector<WORD> Ask(WPARAM kind, const tagPDVContext& context)
{
    WORD buffer[kMaxToolbarAnswer] = {};
    const auto count = PDV_ToolbarCommands(kind, reinterpret_cast<LPARAM>(buffer), &context);
    // The braces still pick the constructor from a pair of iterators, because a pointer does not
    // convert to WORD and so cannot be an element of an initializer list.
    return {buffer, buffer + count};
}

TEST(ToolbarTest, CommandsAndTheReturnButtonFollowTheStatementAndItsCaller)
{
    // One row is a context and its two answers: the list for the main bar and palette, and the
    // single command behind the Return button.
    struct Case {
        int statementKind;
        int callerKind;
        bool syntax;
        std::vector<WORD> commands;
        // The list itself holds only kBack where the button stands; the real command comes from a
        // separate query with toolbar::Placeholder. The Query row has one too, though its list has
        // no kBack.
        WORD back;
    };
    // The rows differ in one respect at a time where possible. The two UnionMember rows share a
    // list and differ in the caller, which changes the button alone: stmt::Query gives
    // PDV_CMD_RETURN_TO_QUERY, stmt::View gives PDV_CMD_RETURN_TO_SELECT. The row in syntax mode
    // swaps the whole list for editing commands, yet its button still follows the caller.
    const Case cases[] = {
        // A select painted for an INSERT's rows: the full list, and the way back to the insert.
        {stmt::Select,
         caller_kind::Insert,
         false,
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_INSERT},
        {stmt::Select,
         caller_kind::FormPainter,
         false,
         {cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, kBack},
         cmd::ReturnToFormPainter},
        // A query object has no Return button: its list ends with Close.
        {stmt::Query,
         caller_kind::None,
         false,
         {cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, PDV_CMD_PREVIEW, kSep, cmd::CloseSheet},
         PDV_CMD_RETURN_TO_PAINTER},
        {stmt::Insert,
         caller_kind::Script,
         false,
         {PDV_CMD_SELECT_TABLES, PDV_CMD_COLUMN_VALUES, kSep, kBack},
         PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::Select,
         caller_kind::Script,
         true,
         {cmd::Undo, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, cmd::SelectAll, kSep, kBack},
         PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::UnionMember,
         stmt::Query,
         false,
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_QUERY},
        {stmt::UnionMember,
         stmt::View,
         false,
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_SELECT},
    };
    for (const Case& c : cases) {
        // A new zeroed context for each row, so that no field set for one case reaches the next.
        tagPDVContext context{};
        context.statementKind = c.statementKind;
        context.callerKind = c.callerKind;
        context.syntaxMode = c.syntax;
        // The main bar and the palette are asked separately but must agree, in order as well as in
        // content, since vectors compare element by element.
        EXPECT_EQ(Ask(toolbar::MainBar, context), c.commands) << c.statementKind << " for " << c.callerKind;
        EXPECT_EQ(Ask(toolbar::Palette, context), c.commands) << c.statementKind << " for " << c.callerKind;
        // Comparing with a vector of one element also checks that the placeholder query answers
        // exactly one command.
        EXPECT_EQ(Ask(toolbar::Placeholder, context), std::vector<WORD>{c.back})
            << c.statementKind << " for " << c.callerKind;
        // For the Query row the second half makes this hold whatever PDV_IsReturnCommand says;
        // every other row needs its command to be recognized as a Return.
        EXPECT_TRUE(PDV_IsReturnCommand(c.back) || c.statementKind == stmt::Query);
    }
    // A query type of no list answers nothing; the menu's Return of a SELECT for a caller of no painter of its own
    // names the Ravelin painter, where the toolbar's button names a script.
    tagPDVContext context{};
    EXPECT_TRUE(Ask(1, context).empty());
    context.statementKind = stmt::Select;
    context.callerKind = 1;
    // One context, two answers: the menu and the toolbar button choose their Return separately, so
    // a change to one mapping does not carry over to the other.
    EXPECT_EQ(PDV_MenuReturnCommand(&context), PDV_CMD_RETURN_CLOSE);
    EXPECT_EQ(Ask(toolbar::Placeholder, context), std::vector<WORD>{PDV_CMD_RETURN_TO_PAINTER});
}

// Every command that a toolbar of the painter can hold, the Return button in each of its forms among them, shows a
// picture of its own: asked for another command's picture, the painter names none.
TEST(ToolbarTest, EveryToolbarCommandShowsAPictureOfItsOwn)
{
    // With the callers below, these give 16 kinds x 15 callers x 2 syntax modes x 2 lists = 960
    // queries. A new statement kind must be added here for its commands to be covered.
    const int kinds[] = {stmt::DeclareCursor, stmt::FetchCursor,      stmt::UpdateCursor,
                         stmt::DeleteCursor,  stmt::SingletonSelect,  stmt::Insert,
                         stmt::Update,        stmt::Delete,           stmt::View,
                         stmt::Select,        stmt::NestedSelect,     stmt::UnionMember,
                         caller_kind::Script, stmt::DeclareProcedure, stmt::FetchProcedure,
                         stmt::Query};
    // callerKind takes values of both stmt and caller_kind, because a statement can be started by
    // another statement's painter as well as by a script or another tool. The bare 1 is the caller
    // that the first test also uses.
    const int callers[] = {caller_kind::None,
                           stmt::DeclareCursor,
                           stmt::SingletonSelect,
                           caller_kind::Insert,
                           stmt::Update,
                           stmt::Delete,
                           stmt::View,
                           stmt::NestedSelect,
                           stmt::UnionMember,
                           caller_kind::Script,
                           caller_kind::FormPainter,
                           caller_kind::ReportPainter,
                           stmt::Query,
                           caller_kind::DataPipeline,
                           1};
    // A set, because the same commands come back for many combinations and one check of each is
    // enough.
    std::set<WORD> commands;
    for (const int kind : kinds) {
        for (const int caller : callers) {
            for (const short syntax : {0, 1}) {
                tagPDVContext context{};
                context.statementKind = kind;
                context.callerKind = caller;
                context.syntaxMode = syntax;
                // The placeholder has to be asked as well: the main bar's list shows only kBack in
                // the button's place, so the Return commands would otherwise be missing from the
                // set.
                for (const WPARAM list : {toolbar::MainBar, toolbar::Placeholder}) {
                    const std::vector<WORD> answered = Ask(list, context);
                    commands.insert(answered.begin(), answered.end());
                }
            }
        }
    }
    // The separator and the placeholder are marks within a list, so they are taken out before the
    // commands are counted and their pictures checked.
    commands.erase(kSep);
    commands.erase(kBack);
    // Guards the loop below, which would pass without checking anything if the queries above
    // answered nothing.
    EXPECT_GT(commands.size(), 30u);
    tagPDVContext context{};
    for (const WORD command : commands) {
        // Called directly rather than through Ask, because for toolbar::Picture the LPARAM is the
        // command id itself. An answer of 0 means that no other command's picture is named.
        EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, command, &context), 0) << command;
        EXPECT_NE(vm_CommandPictureId(command), 0u) << command;
    }
}

// The File menu's Return: its id, which is also its text's, by the statement and the caller or parent painter.
TEST(ToolbarTest, TheMenusReturnFollowsTheStatementAndItsCaller)
{
    // This mapping is not the toolbar's: a UnionMember under stmt::View gives
    // PDV_CMD_RETURN_TO_QUERY here, where the button in the first test gives
    // PDV_CMD_RETURN_TO_SELECT. The parent also counts differently by statement: stmt::Update has
    // a Return of its own under a NestedSelect, but under a UnionMember it gives
    // PDV_CMD_RETURN_TO_QUERY.
    const struct {
        int statementKind;
        int callerKind;
        WORD command;
    } cases[] = {
        {stmt::Insert, caller_kind::Script, PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::Insert, 0, PDV_CMD_RETURN_TO_PAINTER},
        {stmt::View, 0, PDV_CMD_RETURN_CREATE_VIEW},
        {stmt::Select, caller_kind::None, PDV_CMD_RETURN_CLOSE},
        {stmt::Select, caller_kind::Insert, PDV_CMD_RETURN_TO_INSERT},
        {stmt::Select, caller_kind::Script, PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::Select, caller_kind::FormPainter, cmd::ReturnToFormPainter},
        {stmt::Select, caller_kind::ReportPainter, cmd::ToolReport},
        {stmt::Select, caller_kind::DataPipeline, PDV_CMD_RETURN_TO_PIPELINE},
        {stmt::Select, stmt::FetchProcedure, PDV_CMD_RETURN_CLOSE},
        {stmt::NestedSelect, stmt::DeclareCursor, PDV_CMD_RETURN_TO_CURSOR},
        {stmt::NestedSelect, stmt::Update, PDV_CMD_RETURN_TO_UPDATE},
        {stmt::NestedSelect, stmt::Delete, PDV_CMD_RETURN_TO_DELETE},
        {stmt::NestedSelect, stmt::UnionMember, PDV_CMD_RETURN_TO_UNION},
        {stmt::NestedSelect, stmt::View, PDV_CMD_RETURN_TO_QUERY},
        {stmt::NestedSelect, stmt::Query, PDV_CMD_RETURN_TO_QUERY},
        {stmt::UnionMember, stmt::SingletonSelect, PDV_CMD_RETURN_TO_SINGLETON},
        {stmt::UnionMember, stmt::Select, PDV_CMD_RETURN_TO_SELECT},
        {stmt::UnionMember, stmt::NestedSelect, PDV_CMD_RETURN_TO_NESTED_SELECT},
        {stmt::UnionMember, stmt::Update, PDV_CMD_RETURN_TO_QUERY},
        {stmt::UnionMember, stmt::View, PDV_CMD_RETURN_TO_QUERY},
    };
    for (const auto& c : cases) {
        tagPDVContext context{};
        context.statementKind = c.statementKind;
        context.callerKind = c.callerKind;
        EXPECT_EQ(PDV_MenuReturnCommand(&context), c.command) << c.statementKind << " for " << c.callerKind;
    }
}

// Without a connection's names and without a workspace: the prefix, a cursor's name in brackets, a query object by
// its name alone (no active target, so neither target nor library); a kind of no painter of its own is a view still
// to be named.
TEST(ToolbarTest, TheTitleFollowsTheStatementKind)
{
    // A null entryName stands for a query not yet saved under a name, which the title shows as
    // (Untitled).
    struct Case {
        int kind;
        const wchar_t* entryName;
        int modified;
        const wchar_t* title;
    };
    // The last row traced: the entry's name q_sales, then " *" for the modified flag, then " -
    // Query". The c1 that every row sets as untitledName does not show in the Query, Select and
    // Insert titles.
    const Case cases[] = {
        {stmt::DeclareCursor, nullptr, 0, L"Declare Cursor - (c1)"},
        {stmt::FetchProcedure, nullptr, 0, L"Fetch From Procedure - (c1)"},
        {stmt::Select, nullptr, 0, L"Select - "},
        {stmt::Insert, nullptr, 0, L"Insert - "},
        {stmt::SecondFrom, nullptr, 0, L"View - (c1)"},
        {stmt::Query, nullptr, 0, L"(Untitled) - Query"},
        {stmt::Query, nullptr, 1, L"(Untitled) * - Query"},
        {stmt::Query, L"q_sales", 1, L"q_sales * - Query"},
    };
    // The context's text fields are pointers to writable text, so the name and library are arrays;
    // declared outside the loop, they outlive each context that points to them.
    wchar_t name[] = L"c1";
    wchar_t library[] = L"C:\\work\\sample.kzl";
    for (const Case& c : cases) {
        tagPDVContext context{};
        context.statementKind = c.kind;
        context.untitledName = name;
        // The cast drops const from a string literal, so this test relies on PDV_TitleForKind only
        // reading the name.
        context.objectEntry.name = const_cast<wchar_t*>(c.entryName);
        // Set in every row although no expected title contains it: a title that let the library
        // through would fail.
        context.objectEntry.library = library;
        context.titleModified = c.modified;
        EXPECT_EQ(PDV_TitleForKind(&context), c.title) << c.kind;
    }
}

// A database site that knows its names and some numbered properties, and nothing else.
class NamedSite : public ComObject<IKZ_DBSite> {
public:
    // The names are keyed by db::site_name values and the properties by db::site_property values;
    // both maps are taken over by move.
    NamedSite(std::map<int, std::wstring> names, std::map<int, int> properties)
        : m_names(std::move(names)), m_properties(std::move(properties))
    {
    }
    // Indexing the map adds an empty text for a number it does not hold, so an unknown name is
    // answered with empty text instead of an error.
    HRESULT KZ_CALL GetName(int which, IKZ_String** name) override { return ReturnText(m_names[which], name); }
    // This and the other unsupported methods return E_NOTIMPL and leave their output parameters
    // untouched, so a caller must look at the result before it reads them.
    HRESULT KZ_CALL QuoteName(const wchar_t*, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL QuoteQualifiedName(const wchar_t*, const wchar_t*, const wchar_t*, IKZ_String**) override
    {
        return E_NOTIMPL;
    }
    HRESULT KZ_CALL CheckName(const wchar_t*, BOOL, BOOL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL QuoteText(const wchar_t*, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetFunctions(ItemList**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetTables(ItemList**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL FindTable(const wchar_t*, const wchar_t*, db::tagDBTableInfo**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Refresh() override { return E_NOTIMPL; }
    HRESULT KZ_CALL IsKeyword(const wchar_t*, BOOL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL FormatDateLiteral(const db::tagDBDateTime*, int, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL FormatNumberLiteral(const wchar_t*, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetRequest(db::tagDBRequest**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetDbms(IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetTypes(ItemList**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetLastErrorNumber(int*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetLastErrorText(IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetLastError(int, const wchar_t*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL ClearLastError() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetCatalogs(ItemList**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetQuoteChar(wchar_t*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL CheckStatement(const wchar_t*) override { return E_NOTIMPL; }
    // A number that is not in the map gives 0 and S_FALSE, which still passes SUCCEEDED; only a
    // comparison with S_OK tells a known property from an unknown one. The first argument is
    // ignored, and value must not be null.
    HRESULT KZ_CALL GetProperty(int, int number, int* value) override
    {
        const auto found = m_properties.find(number);
        *value = found == m_properties.end() ? 0 : found->second;
        return found == m_properties.end() ? S_FALSE : S_OK;
    }

private:
    std::map<int, std::wstring> m_names;
    std::map<int, int> m_properties;
};

// A host that names painters, and hears which of its documents changed.
class TitlingHost : public ComObject<IKZ_HostTitle, IKZ_HostStatus, IKZ_DesignerDocument> {
public:
    explicit TitlingHost(std::wstring title) : m_title(std::move(title)) {}
    // The kind asked for is ignored: one host gives the same title for every painter.
    HRESULT KZ_CALL GetTitle(int, IKZ_String** title) override { return ReturnText(m_title, title); }
    // Keeps the flag and ignores the window. SetModified does the same into a list of its own, so
    // a test can tell which of the two services was called.
    HRESULT KZ_CALL StateChanged(HWND, BOOL modified) override
    {
        statusTold.push_back(modified);
        return S_OK;
    }
    HRESULT KZ_CALL RunCommand(UINT, const wchar_t*, const wchar_t*, const wchar_t*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL CarryOut(UINT, const wchar_t*, const wchar_t*, IKZ_String**, BOOL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Offers(UINT, const wchar_t*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetModified(HWND, BOOL modified) override
    {
        documentTold.push_back(modified);
        return S_OK;
    }
    // Lists rather than single flags, so that a second notification or one too many shows up as a
    // difference, not only a wrong last state.
    std::vector<BOOL> statusTold;
    std::vector<BOOL> documentTold;

private:
    std::wstring m_title;
};

// A kind of no painter of its own takes its host's title; an OData service's owner is followed by the host's text;
// a statement's name shows in the title by its first 40 characters; without the host the painter's own titles stand.
TEST(ToolbarTest, AHostTitlesWhatThePainterHasNoTitleFor)
{
    // What varies is the host's title and whether the site reports the OData property; the site's
    // three names stay the same in all rows.
    struct Case {
        int kind;
        const wchar_t* hostTitle; // null: no host
        bool odata;
        const wchar_t* title;
    };
    // The two Select rows share a host and differ only in odata. With it the owner sales is
    // followed by a space and the host's text, then .demo.ann; without it the host's text is left
    // out. DeclareCursor appends its name in brackets as a further part.
    const Case cases[] = {
        {stmt::SecondFrom, L"Customer Orders", false, L"Customer Orders"},
        {stmt::SecondFrom, L"", false, L"View - sales.demo.ann.(c1)"},
        {stmt::SecondFrom, nullptr, false, L"View - sales.demo.ann.(c1)"},
        {stmt::Select, L"Northwind feed", true, L"Select - sales Northwind feed.demo.ann"},
        {stmt::Select, L"Northwind feed", false, L"Select - sales.demo.ann"},
        {stmt::DeclareCursor, nullptr, false, L"Declare Cursor - sales.demo.ann.(c1)"},
    };
    for (const Case& c : cases) {
        BorrowedContext shell{};
        // ASSERT ends the whole test here, since the lines below use the table through its
        // pointer.
        ASSERT_EQ(shr_ServiceTableCreate(&shell.services), S_OK);
        const auto host = c.hostTitle ? MakeCom<TitlingHost>(c.hostTitle) : ComPtr<TitlingHost>();
        // The cast matters: TitlingHost implements three interfaces, and the table must be given
        // the pointer of the one that the service's users will call.
        if (host)
            shell.services->Register(HostTitleService, static_cast<IKZ_HostTitle*>(host.Get()));
        // Stays empty without odata, so the site answers S_FALSE and 0 for that property rather
        // than S_OK and 0.
        std::map<int, int> properties;
        if (c.odata)
            properties[db::site_property::OData] = 1;
        const auto site = MakeCom<NamedSite>(std::map<int, std::wstring>{{db::site_name::Owner, L"sales"},
                                                                         {db::site_name::DataSource, L"demo"},
                                                                         {db::site_name::User, L"ann"}},
                                             properties);
        wchar_t name[] = L"c1";
        tagPDVContext context{};
        context.shellContext = &shell;
        context.dbSite = site.Get();
        context.statementKind = c.kind;
        context.untitledName = name;
        EXPECT_EQ(PDV_TitleForKind(&context), c.title) << c.kind;
        // The registrations are dropped before the reference from shr_ServiceTableCreate is given
        // back, while host and site are still alive. Each row starts with a new table, so a row
        // without a host cannot find the previous one's.
        shell.services->RevokeAll();
        shell.services->Release();
    }
    // The name of a cursor is titled by its first 40 characters.
    std::wstring longName(45, L'n');
    tagPDVContext context{};
    context.statementKind = stmt::DeclareCursor;
    context.untitledName = longName.data();
    EXPECT_EQ(PDV_TitleForKind(&context), L"Declare Cursor - (" + std::wstring(40, L'n') + L")");
}

// The hosts that hold a query as their document hear its modified mark when it is retitled: the Eclipse host's
// status service only of a change, a designer's document of either state; no other mode tells them.
TEST(ToolbarTest, AHostHearsWhetherItsQueryIsModified)
{
    // The two lists are the exact calls expected at each service, in order; an empty one means
    // that the service must stay silent.
    struct Case {
        UINT mode;
        int modified;
        std::vector<BOOL> status;
        std::vector<BOOL> document;
    };
    const Case cases[] = {
        {mode::EclipseHosted, 1, {TRUE}, {}},
        {mode::EclipseHosted, 0, {}, {}},
        {mode::DesignerPlugin, 1, {}, {TRUE}},
        {mode::DesignerPlugin, 0, {}, {FALSE}},
        {0, 1, {}, {}},
    };
    for (const Case& c : cases) {
        BorrowedContext shell{};
        ASSERT_EQ(shr_ServiceTableCreate(&shell.services), S_OK);
        shell.modeFlags = c.mode;
        const auto host = MakeCom<TitlingHost>(L"");
        // Both services are registered in every row, whatever the mode, so a service that hears
        // nothing was passed over because of the mode or the flag, not because it was absent.
        shell.services->Register(HostStatusService, static_cast<IKZ_HostStatus*>(host.Get()));
        shell.services->Register(DesignerDocumentService, static_cast<IKZ_DesignerDocument*>(host.Get()));
        wchar_t name[] = L"q_sales";
        tagPDVContext context{};
        context.shellContext = &shell;
        context.statementKind = stmt::Query;
        context.objectEntry.name = name;
        context.titleModified = c.modified;
        // The title is ignored: the notification is a side effect of building it, and that is what
        // is tested here.
        PDV_TitleForKind(&context);
        // BOOL is an int, so the comparison is exact: a modified state passed on as a nonzero
        // value other than 1 would fail against TRUE.
        EXPECT_EQ(host->statusTold, c.status) << c.mode << " " << c.modified;
        EXPECT_EQ(host->documentTold, c.document) << c.mode << " " << c.modified;
        shell.services->RevokeAll();
        shell.services->Release();
    }
}

} // namespace
} // namespace kz::test
