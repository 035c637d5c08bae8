// Outer joins on a connection that keeps them out of the FROM clause (the server driver in the server's own
// notation): the painter reads them, writes them as conditions in the form the connection gives, and the statement
// keeps its rows on the server, and on SQLite as the driver's client library hands it on.

#include "kz/database/layer.h"
#include "kz/shared/host_mode.h"
#include "platform/clientlib/sql_dialect.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "support/text.h"
#include "tests/dbdriver/test_database.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/sqlpainter/connected_fixture.h"

#include <algorithm>

namespace kz::test {
namespace {

using namespace db;

// A database of the suite's own on the server: the driver keeps its catalog there.
constexpr wchar_t kServerDatabase[] = L"kzqvj_painter";

// The order follows the foreign key: emp refers to dept, so emp is dropped first and dept is
// created and filled first. Two rows have no partner, Eve with a null dept_id and the department
// Empty. They are the rows an inner join would lose, so they must stay for the cases to tell the
// two kinds of join apart.
constexpr const wchar_t* kTables[] = {
    L"drop table if exists emp",
    L"drop table if exists dept",
    L"create table dept (id integer primary key, name varchar(40) not null)",
    L"create table emp (id integer primary key, name varchar(40), dept_id integer references dept (id))",
    L"insert into dept (id, name) values (1, 'Sales')",
    L"insert into dept (id, name) values (2, 'Research')",
    L"insert into dept (id, name) values (3, 'Empty')",
    L"insert into emp values (1, 'Ann', 1)",
    L"insert into emp values (2, 'Bob', 2)",
    L"insert into emp values (3, 'Eve', null)",
};

// Cuts each wide character down to one char, which suits ASCII text. The result goes only into
// failure messages and traces, never into a comparison.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class ConditionJoins : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first fixture is constructed, so the database named in
    // the connection string exists by the time a constructor connects.
    static void SetUpTestSuite() { MakeDatabase(kServerDatabase); }

    ConditionJoins()
        : m_session(Backend::PostgreSQL, m_folder.Path()),
          m_sqlite(Backend::SQLite, m_folder.Path()),
          m_heap(shr_HeapCreate(L"painter"))
    {
        shr_SetHostMode(host_mode::ApplicationServer);
        tagDBRequest* request = m_session.Request();
        CopyText(request->dbmsName, L"QVJ");
        const std::wstring server = std::wstring(L"DSN=KZ PostgreSQL;Database=") + kServerDatabase;
        shr_DbSetText(request, &request->serverName, server.c_str());
        // The server's own outer-join notation.
        shr_DbSetText(request, &request->dbParmText, L"OJSyntax='KZ'");
        m_shell.heap = m_heap;
        // Returning here leaves m_painterMade false: the test then stops at its first assertion,
        // and the destructor does not free a context that was never initialised.
        if (m_session.Connect() != 0) {
            ADD_FAILURE() << "no connection: " << Narrow(m_session.Message());
            return;
        }
        EXPECT_EQ(m_sqlite.Connect(), 0) << Narrow(m_sqlite.Message());
        // Both databases get the same statements, so the rows of one can be compared with those of
        // the other.
        for (const wchar_t* statement : kTables) {
            EXPECT_EQ(m_session.Exec(statement), 0) << Narrow(m_session.Message());
            EXPECT_EQ(m_sqlite.Exec(statement), 0) << Narrow(m_sqlite.Message());
        }
        // The context is initialised from the shell, so the heap and the connected request have to
        // be in the shell before this point.
        m_shell.transaction = request;
        PDV_ContextInit(&m_painter, &m_shell);
        PDV_ContextConnectSite(&m_painter);
        m_painter.readingSyntax = 1;
        m_painter.conversionOnly = 1;
        m_painter.statementKind = stmt::Select;
        m_painterMade = true;
    }

    // The painter goes before the heap it was given through the shell. The sessions and then the
    // folder follow as members, after this body.
    ~ConditionJoins() override
    {
        if (m_painterMade)
            PDV_ContextFree(&m_painter);
        shr_HeapDestroy(m_heap);
    }

    // The queries carry no ORDER BY, so the rows are sorted to make two results comparable
    // whatever order a database returns them in.
    static std::vector<Row> Rows(DbSession& session, const std::wstring& sql)
    {
        std::vector<Row> rows = session.Query(sql);
        EXPECT_EQ(session.Request()->errorCode, 0) << Narrow(session.Message()) << " in " << Narrow(sql);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Takes over a text allocated on m_heap: copies it, frees it, and gives an empty string for
    // null. The pointer must not be used afterwards.
    std::wstring Take(wchar_t* text)
    {
        std::wstring copy = text ? text : L"";
        shr_MemFree(m_heap, text);
        return copy;
    }

    // Empties the statement in place and keeps the object itself. Freeing comes before zeroing,
    // which would otherwise lose the pointers to be freed, and the kind is set again because
    // zeroing wipes it.
    void Clear()
    {
        if (!m_painter.statement)
            return;
        PDV_FreeQueryModel(m_painter.statement, &m_painter);
        *m_painter.statement = {};
        m_painter.statement->kind = stmt::Select;
    }

    // Declared before the sessions, which take its path in their initialisers and are destroyed
    // before it.
    ScratchFolder m_folder;
    DbSession m_session;
    DbSession m_sqlite;
    Heap* m_heap = nullptr;
    BorrowedContext m_shell;
    tagPDVContext m_painter{};
    bool m_painterMade = false;
};

struct Case {
    const wchar_t* sql;
    int outerKind;
    const wchar_t* condition; // as the SQL text writes it
    const wchar_t* standard;  // the same rows in the standard form
};

// The first and third cases give Ann with Sales, Bob with Research and Eve with null. The second
// gives Bob with Research and null with Empty, as dept.id > 1 drops Sales. The inputs name no
// owner, yet the expected conditions carry public.
const Case kCases[] = {
    {L"select emp.name, dept.name from emp, dept where emp.dept_id *= dept.id", outer_kind::KeepLeft,
     L"( public.emp.dept_id *= public.dept.id )",
     L"select emp.name, dept.name from emp left outer join dept on emp.dept_id = dept.id"},
    {L"select emp.name, dept.name from emp, dept where emp.dept_id =* dept.id and dept.id > 1", outer_kind::KeepRight,
     L"( public.emp.dept_id =* public.dept.id )",
     L"select emp.name, dept.name from emp right outer join dept on emp.dept_id = dept.id where dept.id > 1"},
    // Read in the standard form, written in the connection's.
    {L"select emp.name, dept.name from emp left outer join dept on emp.dept_id = dept.id", outer_kind::KeepLeft,
     L"( public.emp.dept_id *= public.dept.id )",
     L"select emp.name, dept.name from emp left outer join dept on emp.dept_id = dept.id"},
};

TEST_F(ConditionJoins, OuterJoinsAreWrittenAsTheConnectionsConditionsAndKeepTheirRows)
{
    ASSERT_TRUE(m_painterMade);
    EXPECT_EQ(PDV_SiteCapability(&m_painter, req::OuterJoinSyntaxAgain, 1), 0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(Narrow(c.sql));
        Clear();
        wchar_t* message = PDV_ParseSQL(c.sql, &m_painter, 0);
        // The streamed part runs only when the assertion fails, so Take gets a real message here,
        // not null.
        ASSERT_EQ(message, nullptr) << Narrow(Take(message));
        ASSERT_EQ(PDV_ListCount(m_painter.statement->joins), 1);
        EXPECT_EQ(static_cast<tagPDVJoin*>(PDV_ListFirst(m_painter.statement->joins))->outerKind, c.outerKind);

        // Through the stored description and back, as a saved query would go.
        const std::wstring kz = Take(PDV_WriteKZSelect(&m_painter, 1));
        // With the model emptied, the SQL built below can come only from the stored description.
        Clear();
        ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &m_painter, 0), 0) << Narrow(kz);
        const std::wstring sql = Take(PDV_BuildSQLText(sql_mode::Lines, &m_painter));
        EXPECT_NE(sql.find(c.condition), std::wstring::npos) << Narrow(sql);
        EXPECT_EQ(sql.find(L"OUTER JOIN"), std::wstring::npos) << Narrow(sql);
        const std::vector<Row> expected = Rows(m_session, c.standard);
        // Without this, two results that are both empty would compare as equal and prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Rows(m_session, sql), expected) << Narrow(sql);
        // SQLite names no owner.
        std::wstring sent = cl::TranslateDialect(sql).text;
        // Seven is the length of "public.", so public.emp.dept_id becomes emp.dept_id. The search
        // restarts until no owner is left.
        for (size_t at = sent.find(L"public."); at != std::wstring::npos; at = sent.find(L"public."))
            sent.erase(at, 7);
        EXPECT_EQ(Rows(m_sqlite, sent), Rows(m_sqlite, c.standard)) << Narrow(sent);
        EXPECT_EQ(Rows(m_sqlite, c.standard), expected);
    }
    // A message of the request before stays for its caller.
    CopyText(m_session.Request()->messageText, L"before");
    // The model of the last case is still loaded, so this builds a full statement. Its text is
    // only freed; what counts is that the message is unchanged.
    Take(PDV_BuildSQLText(sql_mode::Lines, &m_painter));
    EXPECT_STREQ(m_session.Request()->messageText, L"before");
}

} // namespace
} // namespace kz::test
