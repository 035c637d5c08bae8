// Statements read from SQL into the query model and written back, on both back ends: the conversion to KZSELECT,
// the refusals, the joins, and SQL -> model -> KZSELECT -> model -> SQL with the same rows.

#include "kz/database/site.h"
#include "kz/shared/profile.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/query_object.h"
#include "sqlpainter/returns/resources.h"
#include "sqlpainter/returns/view.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/parse_state.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "support/string_ptr.h"
#include "tests/sqlpainter/connected_fixture.h"

namespace kz::test {
namespace {

using StatementsTest = ConnectedFixture;

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A stored query opened as text is laid out: each clause on a line of its own after eight blanks, a line feed after
// each comma of the lists (not in a literal); a text whose WHERE comes before its FROM, or without FROM, stays on its
// lines.
TEST_P(StatementsTest, AQueryOpenedAsTextIsLaidOutByItsClauses)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"SELECT emp.name, emp.id FROM emp WHERE emp.id > 2 ORDER BY emp.id",
         L"SELECT emp.name,\n emp.id \r\n        FROM emp \r\n        WHERE emp.id > 2 \r\n        ORDER BY emp.id"},
        {L"  SELECT 'a, b' FROM emp", L"SELECT 'a, b' \r\n        FROM emp"},
        {L"SELECT 1, 2", L"SELECT 1,\n 2"},
    };
    for (const auto& [text, laid] : cases)
        EXPECT_EQ(PDV_LayoutSelectText(&Painter(), text), laid) << std::string(text, text + wcslen(text));
}

TEST_P(StatementsTest, JoinGroupHavingAndUnionBecomeTheirItems)
{
    const std::wstring kz = Take(PDV_SelectToKZSelect(
        &m_shell,
        L"select dept.name, count(*) from emp, dept where emp.dept_id = dept.id group by dept.name "
        L"having count(*) > 1 union select dept.name, 0 from dept where dept.id = 3",
        nullptr));
    ASSERT_FALSE(kz.empty());
    for (const wchar_t* item :
         {L"   JOIN (LEFT=\"emp.dept_id\"    OP =\"=\"RIGHT=\"dept.id\" )", L"GROUP(NAME=\"dept.name\")",
          L"   HAVING (   EXP1 =\"count(*)\"", L"    UNION (KZSELECT("})
        EXPECT_NE(kz.find(item), std::wstring::npos) << Narrow(item) << " in " << Narrow(kz);

    // Without a window the conversion still keeps correlation names and outer joins.
    const std::wstring outer = Take(PDV_SelectToKZSelect(
        &m_shell, L"select e.name, d.name from emp e left outer join dept d on e.dept_id = d.id", nullptr));
    for (const wchar_t* item : {L"TABLE(NAME=\"emp\" ALIAS=\"e\" )", L"TABLE(NAME=\"dept\" ALIAS=\"d\" )",
                                L"   JOIN (LEFT=\"e.dept_id\"    OP =\"=\"RIGHT=\"d.id\"    OUTER1 =\"e.dept_id\" )"})
        EXPECT_NE(outer.find(item), std::wstring::npos) << Narrow(item) << " in " << Narrow(outer);
}

TEST_P(StatementsTest, ArgumentAndDescendingOrderGiveTheStoredTextExactly)
{
    const std::wstring kz =
        Take(PDV_SelectToKZSelect(&m_shell, L"select emp.name from emp where emp.id > :low order by emp.name desc",
                                  L" ARG(NAME = \"low\" TYPE = number)"));
    EXPECT_EQ(kz,
              L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME=\"emp.name\")WHERE(    EXP1 =\"emp.id\"   "
              L"OP =\">\"    EXP2 =\":low\" ) ) ORDER(NAME=\"emp.name\" ASC=no) ARG(NAME = \"low\" TYPE = number) ");
}

TEST_P(StatementsTest, NoQueryAndUnknownColumnsGiveNothingAndChangeNothing)
{
    for (const wchar_t* sql : {L"delete from emp", L"select emp.nosuch from emp", L"select 1 from emp; delete from emp",
                               L"select emp.name from emp left join dept on emp.dept_id = dept.id and dept.id < 2",
                               L"-- only a comment\r\ndelete from emp", L"update emp set name = 'x'",
                               // What the design cannot hold is not dropped without a word.
                               L"select emp.name from emp order by emp.name limit 2",
                               L"select emp.name from emp except select dept.name from dept",
                               L"select emp.name from emp fetch first 2 rows only", L"select emp.name n from emp",
                               L"select count(*) as staff from emp"})
        EXPECT_EQ(PDV_SelectToKZSelect(&m_shell, sql, nullptr), nullptr) << Narrow(sql);
    tagPDVContext& painter = Painter();
    const std::wstring said = Take(PDV_ParseSQL(L"select emp.name from emp limit 2", &painter, 1));
    EXPECT_EQ(said.rfind(L"\n The LIMIT clause could not be interpreted successfully.", 0), 0u) << Narrow(said);
    EXPECT_NE(said.find(L"continue in graphic mode?"), std::wstring::npos) << Narrow(said);
    EXPECT_EQ(Take(PDV_ParseSQL(L"select emp.name as name from emp", &painter, 0)), L"");
    // A word alone is refused as no query before the database sees it.
    EXPECT_EQ(Take(PDV_ParseSQL(L"\r\n select ", &painter, 0)),
              L"Syntax error.  Expecting to edit a SELECT statement.");
    EXPECT_EQ(Count(L"emp"), 5);
    EXPECT_EQ(Rows(L"select count(*) from emp where name = 'x'")[0][0], L"0");
}

TEST_P(StatementsTest, TheDatabaseChecksATextWithItsArgumentsAsMarkers)
{
    tagPDVContext& painter = Painter();
    ASSERT_EQ(PDV_ReadKZSelect(L" ARG(NAME = \"low\" TYPE = number)", &painter, 1), 0);
    // An argument is no error of the statement, on a database that knows no named parameters too.
    EXPECT_EQ(PDV_CheckWithDatabase(L"select emp.name\r\n  from emp\r\n where emp.id > :low", &painter), L"");
    EXPECT_NE(PDV_CheckWithDatabase(L"select emp.nosuch from emp where emp.id > :low", &painter), L"");
    EXPECT_NE(PDV_CheckWithDatabase(L"select emp.name from nosuchtable", &painter), L"");
    // What is no query, or uses an argument not defined, is left to the reader, which says why.
    EXPECT_EQ(PDV_CheckWithDatabase(L"delete from emp", &painter), L"");
    EXPECT_EQ(PDV_CheckWithDatabase(L"select emp.nosuch from emp where emp.id > :high", &painter), L"");
    EXPECT_EQ(Count(L"emp"), 5);
    // The host that gets the statement with its options clause has the SELECT checked without it.
    const std::wstring withOptions = L"select emp.name from emp for xml root='r' row='p' columns=elements schema=no";
    EXPECT_NE(PDV_CheckWithDatabase(withOptions, &painter), L"") << "the clause is no SQL of these databases";
    m_shell.modeFlags |= mode::EclipseHosted;
    EXPECT_EQ(PDV_CheckWithDatabase(withOptions, &painter), L"");
    m_shell.modeFlags &= ~mode::EclipseHosted;
    // A cast is no argument: the painter reads it as an expression.
    if (GetParam() == Backend::PostgreSQL) {
        painter.conversionOnly = 0;
        wchar_t* message = PDV_ParseSQL(L"select emp.id::text from emp where emp.id > :low", &painter, 0);
        EXPECT_EQ(message, nullptr) << Narrow(Take(message));
        EXPECT_EQ(PDV_ListCount(painter.statement->computed), 1);
    }
}

TEST_P(StatementsTest, OnlyConditionsEveryRowMeetsBecomeJoins)
{
    tagPDVContext& painter = Painter();
    wchar_t* message =
        PDV_ParseSQL(L"select emp.name from emp, dept where emp.dept_id = dept.id or emp.id = 1", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(PDV_ListCount(painter.statement->where), 2);
    EXPECT_EQ(PDV_ListCount(painter.statement->joins), 0);

    message = PDV_ParseSQL(L"select emp.name from emp, dept where emp.dept_id = dept.id and (emp.id = 1 or emp.id = 2) "
                           L"and emp.name like dept.name",
                           &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(PDV_ListCount(painter.statement->joins), 1);
    auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(painter.statement->joins));
    EXPECT_STREQ(join->opText, L"=");
    // "like" between two columns stays a criterion, whole.
    auto* last = static_cast<tagPDVCriterion*>(PDV_ListLast(painter.statement->where));
    EXPECT_STREQ(last->opText, L"like");
}

// What the WHERE pass makes of each condition: a join between two columns of the statement's tables, written with
// or without a bracket around the condition; a criterion for anything else, the last losing its connective. (The
// outer notations "*=" and "=*" belong to connections that speak them: ConditionJoins.)
TEST_P(StatementsTest, WhereConditionsBetweenTwoColumnsBecomeJoinsAndTheRestCriteria)
{
    struct Case {
        const wchar_t* where;
        int joins;
        int criteria;
        const wchar_t* opText; // of the first join
        UINT opId;
        int outerKind;
    };
    const Case cases[] = {
        {L"emp.dept_id = dept.id", 1, 0, L"=", 4202, outer_kind::Inner},
        {L"emp.dept_id = 5", 0, 1, nullptr, 0, 0},
        {L"emp.dept_id = dept.id and emp.id = 1 and emp.name = dept.name", 2, 1, L"=", 4202, outer_kind::Inner},
        {L"( emp.dept_id = dept.id )", 1, 0, L"=", 4202, outer_kind::Inner},
        {L"(emp.dept_id) = ( dept.id )", 1, 0, L"=", 4202, outer_kind::Inner},
        {L"emp.dept_id < dept.id", 1, 0, L"<", 4203, outer_kind::Inner},
    };
    tagPDVContext& painter = Painter();
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.where));
        const std::wstring sql = std::wstring(L"select emp.name from emp, dept where ") + c.where;
        wchar_t* message = PDV_ParseSQL(sql.c_str(), &painter, 0);
        ASSERT_EQ(message, nullptr) << Narrow(Take(message));
        EXPECT_EQ(PDV_ListCount(painter.statement->joins), c.joins);
        EXPECT_EQ(PDV_ListCount(painter.statement->where), c.criteria);
        if (const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(painter.statement->joins))) {
            EXPECT_STREQ(join->opText, c.opText);
            EXPECT_EQ(join->opId, c.opId);
            EXPECT_EQ(join->outerKind, c.outerKind);
        }
        if (const auto* last = static_cast<tagPDVCriterion*>(PDV_ListLast(painter.statement->where))) {
            EXPECT_EQ(last->logicText, nullptr);
            EXPECT_EQ(last->logic, 0);
        }
    }

    // "(+)" after a column marks the table that may lack matching rows: the other table keeps all of its rows. Neither
    // back end speaks the notation, so the WHERE pass reads the conditions over the statement's two tables alone.
    const std::pair<const wchar_t*, int> marked[] = {
        {L"emp.dept_id(+) = dept.id", outer_kind::KeepRight},
        {L"emp.dept_id = dept.id (+)", outer_kind::KeepLeft},
    };
    for (const auto& [where, outerKind] : marked) {
        SCOPED_TRACE(Narrow(where));
        wchar_t* tables = PDV_ParseSQL(L"select emp.name from emp, dept", &painter, 0);
        ASSERT_EQ(tables, nullptr) << Narrow(Take(tables));
        tagPDVParseState state;
        state.painter = &painter;
        state.request = PDV_Request(&painter);
        state.text = std::wstring(L"select emp.name from emp, dept where ") + where;
        ASSERT_EQ(PDV_ParseWhere(state), 0);
        ASSERT_EQ(PDV_ListCount(painter.statement->joins), 1);
        EXPECT_EQ(PDV_ListCount(painter.statement->where), 0);
        const auto* join = static_cast<tagPDVJoin*>(PDV_ListFirst(painter.statement->joins));
        EXPECT_STREQ(join->opText, L"=");
        EXPECT_EQ(join->outerKind, outerKind);
    }

    // Operators in capitals take the codes of their lower-case texts.
    wchar_t* message =
        PDV_ParseSQL(L"select emp.name from emp where emp.name LIKE 'A%' and emp.id NOT IN (1, 2)", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    ASSERT_EQ(PDV_ListCount(painter.statement->where), 2);
    EXPECT_EQ(static_cast<tagPDVCriterion*>(PDV_ListItemAt(painter.statement->where, 1))->op, criterion_op::Like);
    EXPECT_EQ(static_cast<tagPDVCriterion*>(PDV_ListItemAt(painter.statement->where, 2))->op, criterion_op::NotIn);

    // HAVING rows are never joins, and keep their connectives.
    message = PDV_ParseSQL(L"select emp.dept_id, count(*) from emp, dept group by emp.dept_id, dept.id "
                           L"having emp.dept_id = dept.id and count(*) > 1",
                           &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(PDV_ListCount(painter.statement->joins), 0);
    ASSERT_EQ(PDV_ListCount(painter.statement->having), 2);
    const auto* first = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->having));
    ASSERT_NE(first->logicText, nullptr);
    EXPECT_EQ(_wcsicmp(first->logicText, L"and"), 0);
}

struct RoundTrip {
    const wchar_t* sql;
    const wchar_t* arguments; // KZSELECT ARG items with values, or null
};

// Each statement goes SQL -> model -> KZSELECT -> model -> SQL and gives the same rows both times.
const RoundTrip kRoundTrips[] = {
    {L"select emp.name, emp.salary from emp where emp.name = 'O''Brien'", nullptr},
    {L"select emp.name from emp -- the staff\r\nwhere emp.id < 4", nullptr},
    {L"select emp.name from emp where emp.dept_id in (select dept.id from dept where dept.name = 'Sales')", nullptr},
    {L"select emp.name, dept.name from emp left outer join dept on emp.dept_id = dept.id", nullptr},
    {L"select e.name, d.name, b.name from emp e left outer join dept d on e.dept_id = d.id right outer join emp b on "
     L"d.id = b.id, dept x where x.id = e.dept_id",
     nullptr},
    {L"select emp.name, dept.name from emp inner join dept on emp.dept_id = dept.id and (dept.id < 2 or emp.id = 4) "
     L"where emp.id > 1",
     nullptr},
    {L"select e.name, d.name from emp e, dept d where e.dept_id = d.id and d.id = 2", nullptr},
    {L"select emp.name from emp where emp.id = 1 union select dept.name from dept where dept.id = 3", nullptr},
    {L"select distinct emp.dept_id from emp where emp.dept_id is not null", nullptr},
    {L"select * from dept where dept.id < 3", nullptr},
    {L"select e.*, upper(d.name) from emp e, dept d where e.dept_id = d.id order by 1", nullptr},
    {L"select emp.name from emp where emp.hired >= '2020-01-01' and emp.salary > 3000.10", nullptr},
    {L"select dept.name, count(*) from emp, dept where emp.dept_id = dept.id group by dept.name having count(*) > 1",
     nullptr},
    {L"select emp.name from emp where emp.id > :low and emp.name <> :who and emp.hired < :before and emp.salary < "
     L":most "
     L"order by emp.name desc",
     L" ARG(NAME = \"low\" TYPE = number VALUE = 1)  ARG(NAME = \"who\" TYPE = string VALUE = 'O''Brien')  "
     L"ARG(NAME = \"before\" TYPE = date VALUE = \"2022-01-01\")  ARG(NAME = \"most\" TYPE = decimal VALUE = 5000.00)"},
    {L"select emp.name from emp where emp.id between 2 and 4 and emp.name not like 'A%' and emp.dept_id is not null "
     L"and exists (select dept.id from dept where dept.id = emp.dept_id) and emp.name <> '-- not /* a comment'",
     nullptr},
    {L"select dept.name, count(*) from emp, dept where emp.dept_id = dept.id group by dept.name "
     L"having (count(*) > 1 or min(emp.id) = 3) and max(emp.id) < 9 order by dept.name asc, 2 desc",
     nullptr},
    {L"select emp.name, emp.id * 2 from emp where emp.id in (1, 2, 3) order by 2 desc, emp.name", nullptr},
    {L"select emp.name from emp where emp.id in (:ids) and emp.name in (:names) and emp.hired < :stamp "
     L"and :noon < '23:00:00'",
     L" ARG(NAME = \"ids\" TYPE = numberlist VALUE = \"1, 3 4\")  ARG(NAME = \"names\" TYPE = stringlist VALUE = "
     L"\"'Ann','O''Brien' Dee\")  ARG(NAME = \"stamp\" TYPE = datetime VALUE = \"2021-01-01 10:00:00\")  "
     L"ARG(NAME = \"noon\" TYPE = time VALUE = \"12:00:00\")"},
};

TEST_P(StatementsTest, StatementsComeBackUnchangedInMeaning)
{
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(Narrow(trip.sql));
        tagPDVContext& painter = Painter();
        painter.sourceKind = trip.arguments ? source_kind::Parameters : source_kind::Normal;
        shr_MemFree(m_heap, painter.retrievalArgs);
        painter.retrievalArgs = nullptr;
        if (trip.arguments) {
            ASSERT_EQ(PDV_ReadKZSelect(trip.arguments, &painter, 1), 0);
        }
        wchar_t* message = PDV_ParseSQL(trip.sql, &painter, 0);
        ASSERT_EQ(message, nullptr) << Narrow(Take(message));
        const std::wstring kz = Take(PDV_WriteKZSelect(&painter, 1));
        PDV_FreeQueryModel(painter.statement, &painter);
        *painter.statement = {};
        painter.statement->kind = stmt::Select;
        ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &painter, 0), 0) << Narrow(kz);
        const std::wstring sql = Take(PDV_BuildSQLText(sql_mode::Lines, &painter));
        const auto runnable = [&](const std::wstring& text) {
            wchar_t* bound = PDV_SubstituteArguments(text.c_str(), painter.retrievalArgs, &painter);
            return bound ? Take(bound) : text;
        };
        const std::vector<Row> before = Rows(runnable(trip.sql));
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(Rows(runnable(sql)), before) << Narrow(sql);
    }
}

// What the exports hand each other: SQL -> KZSELECT -> SQL, three times over. Every text on the way gives the first
// text's rows, and the second KZSELECT is the first (nothing drifts between conversions).
const wchar_t* const kConversionTrips[] = {
    // The kept table's column stands second in the condition: the empty department stays, no stray employee comes.
    L"select d.name, e.name from dept d left outer join emp e on e.dept_id = d.id",
    L"select d.name, e.name, b.name from dept d left outer join emp e on e.dept_id = d.id "
    L"left outer join dept b on b.id = e.dept_id",
    L"select e.name, d.name from emp e right outer join dept d on d.id = e.dept_id",
    // Two outer joins from the first table, the second naming the kept table's column second.
    L"select e.name, d.name, s.name from emp e left outer join dept d on e.dept_id = d.id "
    L"left outer join emp s on s.dept_id = e.id",
    // The texts that the painter writes end in blanks and line breaks.
    L"select distinct emp.dept_id from emp  ",
    L"select distinct emp.dept_id from emp\r\n",
    L"select emp.name from emp where (emp.id > 1 and emp.id < 4) or emp.id = 5",
    L"select emp.name from emp where emp.dept_id = 1 and (emp.id = 1 or emp.salary > 3500)",
    L"SELECT Emp.Name, Dept.Name FROM Emp, Dept WHERE Emp.Dept_Id = Dept.Id AND Emp.Id > 1",
    L"select emp.name from emp where not (emp.salary > 3500)",
    L"select emp.name from emp where not emp.salary > 3500",
    L"select dept.name, count(emp.id) from dept left outer join emp on emp.dept_id = dept.id group by dept.name",
    L"select emp.name from emp where emp.salary between 3000 and 4500 and not emp.dept_id = 2",
    L"select distinct d.name from dept d, emp e where e.dept_id = d.id order by d.name desc",
    L"SELECT DISTINCT emp.dept_id FROM emp WHERE emp.id > 1",
    L"select emp.name, emp.salary * 2 from emp where emp.salary * 2 > 7000",
    L"select emp.name from emp where ( emp.id = 1 or emp.id = 2 ) and ( emp.dept_id = 1 or emp.dept_id = 2 )",
    L"select emp.name from emp where emp.name <> 'x' and (emp.id > 1 and (emp.id < 4 or emp.id = 5))",
    L"select emp.name from emp where emp.id < 3 union select dept.name from dept order by 1",
    L"select e.name from emp e where e.dept_id is null or e.salary > 5000",
    // Every column of two tables that share column names, each of its own table.
    L"select * from emp, dept where emp.dept_id = dept.id",
    // A member that names its table by a correlation name.
    L"select e.name from emp e where e.id < 3 union select d.name from dept d where d.id > 1",
};

TEST_P(StatementsTest, AcceptedStatementsKeepTheirRowsThroughEveryConversion)
{
    std::vector<const wchar_t*> trips(std::begin(kConversionTrips), std::end(kConversionTrips));
    for (const RoundTrip& trip : kRoundTrips) {
        if (!trip.arguments)
            trips.push_back(trip.sql);
    }
    for (const wchar_t* original : trips) {
        SCOPED_TRACE(Narrow(original));
        const std::vector<Row> rows = Rows(original);
        ASSERT_FALSE(rows.empty());
        std::wstring sql = original;
        std::vector<std::wstring> designs;
        for (int round = 0; round < 3; ++round) {
            designs.push_back(Take(PDV_SelectToKZSelect(&m_shell, sql.c_str(), nullptr)));
            ASSERT_FALSE(designs.back().empty()) << "round " << round << ": " << Narrow(sql);
            sql = Take(PDV_KZSelectToSelect(&m_shell, designs.back().c_str()));
            ASSERT_FALSE(sql.empty()) << Narrow(designs.back());
            EXPECT_EQ(Rows(sql), rows) << Narrow(designs.back()) << "\n" << Narrow(sql);
        }
        // The first text is the user's; from the second on the texts are the painter's own and stay as they are.
        EXPECT_EQ(designs[2], designs[1]);
    }
    // A grouping bracket round one condition is no part of its texts.
    const std::wstring grouped = Take(PDV_SelectToKZSelect(
        &m_shell, L"select emp.name from emp where ( emp.dept_id = 1 ) and (emp.id = 1 or emp.salary > 3500)",
        nullptr));
    EXPECT_NE(grouped.find(L"EXP1 =\"emp.dept_id\"   OP =\"=\"    EXP2 =\"1\""), std::wstring::npos) << Narrow(grouped);
}

// The clauses' edges: an empty text is an empty SELECT; ALL is no DISTINCT; an expression is a computed column of
// length 12; an ORDER BY position past the select list is passed over, where 0 or an unknown name fails the clause;
// the unions of a chain follow in text order, and its ORDER BY is the first SELECT's.
TEST_P(StatementsTest, TheClausesEdgesAreReadAsTheDesignHoldsThem)
{
    tagPDVContext& painter = Painter();
    tagPDVStatement*& statement = painter.statement;
    for (const wchar_t* empty : {L"", L"  \r\n\t "}) {
        EXPECT_EQ(Take(PDV_ParseSQL(empty, &painter, 0)), L"");
        EXPECT_EQ(statement->kind, stmt::Select);
        EXPECT_EQ(PDV_ListCount(statement->tables), 0);
    }
    ASSERT_EQ(Take(PDV_ParseSQL(L"select distinct emp.name from emp", &painter, 0)), L"");
    EXPECT_NE(statement->flags & stmt_flag::Distinct, 0u);
    ASSERT_EQ(Take(PDV_ParseSQL(L"select all emp.name from emp", &painter, 0)), L"");
    EXPECT_EQ(statement->flags & stmt_flag::Distinct, 0u);
    EXPECT_EQ(PDV_ListCount(statement->selection), 1);

    ASSERT_EQ(Take(PDV_ParseSQL(L"select 1+2 from emp", &painter, 0)), L"");
    ASSERT_EQ(PDV_ListCount(statement->computed), 1);
    const auto* computed = static_cast<tagPDVColumn*>(PDV_ListFirst(statement->computed));
    EXPECT_STREQ(computed->name, L"1+2");
    EXPECT_EQ(computed->length, 12);

    // The pass takes no third column; the database's check of the whole text has its own word on the position.
    const std::wstring past = Take(PDV_ParseSQL(L"select emp.id, emp.name from emp order by 3", &painter, 0));
    EXPECT_EQ(past.find(L"The ORDER BY clause"), std::wstring::npos) << Narrow(past);
    EXPECT_EQ(PDV_ListCount(statement->orderBy), 0);
    for (const wchar_t* refused :
         {L"select emp.id, emp.name from emp order by 0", L"select emp.id, emp.name from emp order by col99999"}) {
        EXPECT_NE(Take(PDV_ParseSQL(refused, &painter, 0)).find(L"The ORDER BY clause could not be interpreted"),
                  std::wstring::npos)
            << Narrow(refused);
    }

    ASSERT_EQ(Take(PDV_ParseSQL(L"select emp.name from emp union select dept.name from dept union select "
                                L"emp.name from emp where emp.id = 1 order by 1",
                                &painter, 0)),
              L"");
    ASSERT_EQ(PDV_ListCount(statement->unions), 2);
    const auto* second = static_cast<tagPDVStatement*>(PDV_ListItemAt(statement->unions, 1));
    const auto* third = static_cast<tagPDVStatement*>(PDV_ListItemAt(statement->unions, 2));
    EXPECT_STREQ(static_cast<tagPDVTable*>(PDV_ListFirst(second->tables))->name, L"dept");
    EXPECT_EQ(PDV_ListCount(third->where), 1);
    ASSERT_EQ(PDV_ListCount(statement->orderBy), 1);
    EXPECT_EQ(PDV_ListFirst(statement->orderBy), PDV_ListFirst(statement->selection));
    EXPECT_EQ(PDV_ListCount(second->orderBy) + PDV_ListCount(third->orderBy), 0);

    // Without a connection there is nothing to read the statement with, and the reader says so.
    tagPDVContext bare{};
    bare.heap = m_heap;
    EXPECT_EQ(Take(PDV_ParseSQL(L"select emp.name from emp", &bare, 0)),
              L"There is no database connection to read the statement with.");
    PDV_ReleaseStatement(bare.statement, &bare);
}

TEST_P(StatementsTest, RefusalsNameWhatTheDesignCannotHold)
{
    tagPDVContext& painter = Painter();
    const struct {
        const wchar_t* sql;
        const wchar_t* said;
    } refusals[] = {
        {L"select emp.name from emp where emp.id > :low", L"An argument used in the SELECT is not defined."},
        {L"select emp.name n from emp", L"Synatx conversion will result in a partial loss of column alias."},
        {L"select emp.name as n from emp", L"Synatx conversion will result in a partial loss of column alias."},
        // A member read from a text that begins with ALL.
        {L"select emp.name from emp union all select dept.name from dept",
         L"Syntax error.  Expecting to edit a SELECT statement."},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(Take(PDV_ParseSQL(refusal.sql, &painter, 0)), refusal.said) << Narrow(refusal.sql);
        EXPECT_EQ(PDV_SelectToKZSelect(&m_shell, refusal.sql, nullptr), nullptr) << Narrow(refusal.sql);
    }
    // A union whose members do not fit is checked whole, and the database's word on it is the answer.
    const wchar_t* unfit = L"select emp.name from emp union select dept.id, dept.name from dept";
    EXPECT_FALSE(Take(PDV_ParseSQL(unfit, &painter, 0)).empty());
    EXPECT_EQ(PDV_SelectToKZSelect(&m_shell, unfit, nullptr), nullptr);
}

// A KZSELECT text is read item by item: keywords in any case, each attribute with a value of its own kind, a
// position for an ORDER name that names no column, a nested select's own text for its row; what breaks a rule gives
// no statement at all.
TEST_P(StatementsTest, KZSelectTextsAreReadByTheirItemsRules)
{
    constexpr wchar_t kTable[] = L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME=\"emp.name\")";
    const struct {
        std::wstring text;
        const wchar_t* sql; // a piece of the SQL written, or null for a text that is refused
    } cases[] = {
        {std::wstring(kTable) + L") ", L"  SELECT emp.name  \r\n    FROM emp "},
        {L"kzselect( version(400) table(name=\"emp\" holdlock=YES ) column(name=\"emp.name\")) "
         L"order(name=\"1\" asc=yes) ",
         L"ORDER BY emp.name ASC"},
        {std::wstring(kTable) + L") ORDER(NAME=\"emp.id\") ", L"ORDER BY emp.id DESC"},
        {std::wstring(kTable)
             + L"WHERE(    EXP1 =\"emp.dept_id\"   OP =\"in\" NEST = KZSELECT( VERSION(400) "
               L"TABLE(NAME=\"dept\" ) COLUMN(NAME=\"dept.id\")) EXP2 =\"anything\" ) ) ",
         L"emp.dept_id in (  SELECT dept.id"},
        {std::wstring(kTable) + L") ARG(NAME = \"low\" VALUE = 5) ", L"  SELECT emp.name"},
        // A statement without tables keeps its expressions, and one without columns its tables.
        {L"SELECT 1 + 2, 'a, b' ", L"  SELECT 1 + 2,   \r\n         'a, b' "},
        {L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) <not specified>) ", L"<not specified>  \r\n    FROM emp "},
        // Values of the wrong kind: a bare name, a quoted yes, a word for a text.
        {L"KZSELECT( VERSION(400) TABLE(NAME=emp ) COLUMN(NAME=\"emp.name\")) ", nullptr},
        {L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" HOLDLOCK=\"yes\" ) COLUMN(NAME=\"emp.name\")) ", nullptr},
        {std::wstring(kTable) + L") ORDER(NAME=\"emp.name\" ASC=\"yes\") ", nullptr},
        {std::wstring(kTable) + L"WHERE(   OP =in    EXP2 =\"1\" ) ) ", nullptr},
        // A join without its right side, an ORDER name that is neither a column nor a short number, an unknown type.
        {std::wstring(kTable) + L"   JOIN (LEFT=\"emp.id\"    OP =\"=\") ) ", nullptr},
        {std::wstring(kTable) + L") ORDER(NAME=\"12345\" ASC=yes) ", nullptr},
        {std::wstring(kTable) + L") ARG(NAME = \"low\" TYPE = money) ", nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring sql = Take(PDV_KZSelectToSelect(&m_shell, c.text.c_str()));
        if (!c.sql)
            EXPECT_EQ(sql, L"") << Narrow(c.text);
        else
            EXPECT_NE(sql.find(c.sql), std::wstring::npos) << Narrow(c.text) << " gave " << Narrow(sql);
    }
}

TEST_P(StatementsTest, HostedNestedSelectsBecomeStatementsOfTheirOwn)
{
    m_shell.modeFlags = 0x8000;
    tagPDVContext& painter = Painter();
    wchar_t* message = PDV_ParseSQL(
        L"select emp.name from emp where emp.dept_id in (select dept.id from dept where dept.name = 'Sales')", &painter,
        0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    auto* criterion = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where));
    ASSERT_NE(criterion->nested, nullptr);
    EXPECT_EQ(PDV_ListCount(criterion->nested->tables), 1);
    const std::wstring kz = Take(PDV_WriteKZSelect(&painter, 0));
    EXPECT_NE(kz.find(L"NEST = KZSELECT( VERSION(400) TABLE(NAME=\"dept\" )"), std::wstring::npos) << Narrow(kz);

    // Read back, the nested select's text is written again from its statement.
    PDV_FreeQueryModel(painter.statement, &painter);
    *painter.statement = {};
    ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &painter, 0), 0);
    criterion = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where));
    ASSERT_NE(criterion->nested, nullptr);
    EXPECT_NE(std::wstring(criterion->right).find(L"'Sales'"), std::wstring::npos) << Narrow(criterion->right);

    // A correlated select cannot be read alone: its criterion keeps the text as written, and no word is said.
    const wchar_t* correlated = L"(select max(d.id) from dept d where d.id = e.dept_id)";
    message =
        PDV_ParseSQL((std::wstring(L"select e.name from emp e where e.dept_id = ") + correlated).c_str(), &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    criterion = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where));
    EXPECT_EQ(criterion->nested, nullptr);
    EXPECT_STREQ(criterion->right, correlated);

    // A select that names an unknown column is the database's refusal of the whole text, not a FROM failure; with
    // several tables the whole text is checked with the FROM list, which then fails.
    for (const wchar_t* text :
         {L"select emp.name from emp where emp.dept_id in (select dept.nosuch from dept)",
          L"select emp.name from emp where emp.dept_id in (select dept.id from nosuch_table dept)"}) {
        const std::wstring said = Take(PDV_ParseSQL(text, &painter, 0));
        EXPECT_NE(said.find(L"nosuch"), std::wstring::npos) << Narrow(said);
        EXPECT_EQ(said.find(L"FROM clause"), std::wstring::npos) << Narrow(said);
    }
    const std::wstring several = Take(PDV_ParseSQL(
        L"select emp.name from emp, dept where emp.dept_id = dept.id and emp.id in (select dept.nosuch from dept)",
        &painter, 0));
    EXPECT_EQ(several, L"\n The FROM clause could not be interpreted successfully.");

    m_shell.modeFlags = 0;

    // Outside the hosted mode the select stays the criterion's text.
    message = PDV_ParseSQL(L"select emp.name from emp where emp.dept_id in (select dept.id from dept)", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    criterion = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where));
    EXPECT_EQ(criterion->nested, nullptr);
    EXPECT_STREQ(criterion->right, L"(select dept.id from dept)");
}

// The pairs that a DML parse leaves in editList, as "column=value".
std::vector<std::wstring> Pairs(tagPDVContext& painter)
{
    std::vector<std::wstring> pairs;
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(painter.editList))
        pairs.push_back(std::wstring(pair->column->name) + L"=" + (pair->value ? pair->value : L"(null)"));
    return pairs;
}

TEST_P(StatementsTest, InsertUpdateAndDeleteAreReadWithTheirPairsWhole)
{
    tagPDVContext& painter = Painter();
    int proceed = 1;
    wchar_t* message = PDV_ParseInsert(L"insert into dept values (4, 'a,b (c)')", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(proceed, 0);
    // Each value as written between the commas, blanks and all.
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"id=4", L"name= 'a,b (c)'"}));

    message = PDV_ParseInsert(L"insert dept (name, id) values ('x', 5)", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"name='x'", L"id= 5"}));

    const std::wstring longValue = L"'" + std::wstring(1500, L'z') + L"'";
    message = PDV_ParseUpdate(
        (L"update emp set name = " + longValue + L", dept_id = 2 where emp.name = 'from x' or emp.id = 1").c_str(),
        &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"name=" + longValue, L"dept_id=2 "}));
    ASSERT_EQ(PDV_ListCount(painter.statement->where), 2);
    EXPECT_STREQ(static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where))->right, L"'from x'");

    // A value left empty is read as an empty text; stored as the values dialog stores them, it is null and the
    // others lose their blanks.
    message = PDV_ParseUpdate(L"update emp set name = , dept_id = 2", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"name=", L"dept_id=2"}));
    message = PDV_ParseInsert(L"insert into dept values ( 8 , 'y' )", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"id= 8 ", L"name= 'y' "}));
    PDV_StoreEditList(&painter);
    std::vector<std::wstring> stored;
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(painter.statement->insertValues))
        stored.push_back(pair->value);
    EXPECT_EQ(stored, (std::vector<std::wstring>{L"8", L"'y'"}));
    message = PDV_ParseUpdate(L"update emp set name = , dept_id = 2", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    PDV_StoreEditList(&painter);
    stored.clear();
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(painter.statement->updateValues))
        stored.push_back(pair->value);
    EXPECT_EQ(stored, (std::vector<std::wstring>{L"null", L"2"}));

    // A terminator ends the statement; a comment may follow it.
    message = PDV_ParseInsert(L"insert into dept values (6, 'a;b'); -- the sixth\r\n", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(Pairs(painter), (std::vector<std::wstring>{L"id=6", L"name= 'a;b'"}));

    message = PDV_ParseDelete(L"delete from emp where emp.id = 1 order by emp.name", &painter, 0, &proceed);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    EXPECT_EQ(PDV_ListCount(painter.statement->where), 1);
    EXPECT_EQ(PDV_ListCount(painter.statement->orderBy), 1);

    const auto parse = [&](const wchar_t* text) {
        return text[0] == L'i'   ? PDV_ParseInsert(text, &painter, 0, &proceed)
               : text[0] == L'u' ? PDV_ParseUpdate(text, &painter, 0, &proceed)
                                 : PDV_ParseDelete(text, &painter, 0, &proceed);
    };
    // Row limits, a WHERE row kept as written, and an INSERT's rows from a SELECT.
    struct Accepted {
        const wchar_t* text;
        int rowLimit;
        size_t pairs;
        int where;
        bool linked;
    };
    const Accepted accepted[] = {
        {L"update top 10 emp set name = 'x'", 10, 1, 0, false},
        {L"delete first from emp", 1, 0, 0, false},
        {L"update emp set id=1,dept_id = 2 where emp.id = 3", 0, 2, 1, false},
        {L"insert into dept select emp.id, emp.name from emp", 0, 2, 0, true},
    };
    for (const Accepted& a : accepted) {
        const wchar_t* text = a.text;
        wchar_t* got = parse(text);
        ASSERT_EQ(got, nullptr) << Narrow(Take(got)) << " in " << Narrow(text);
        EXPECT_EQ(painter.statement->rowLimit, a.rowLimit) << Narrow(text);
        EXPECT_EQ(Pairs(painter).size(), a.pairs) << Narrow(text);
        EXPECT_EQ(PDV_ListCount(painter.statement->where), a.where) << Narrow(text);
        EXPECT_EQ(painter.statement->linked != nullptr, a.linked) << Narrow(text);
        if (const auto* row = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where))) {
            EXPECT_STREQ(row->left, L"emp.id");
            EXPECT_STREQ(row->opText, L"=");
            EXPECT_STREQ(row->right, L"3");
        }
    }

    struct Refusal {
        const wchar_t* text;
        const wchar_t* message;
    };
    const Refusal refusals[] = {
        {L"insert into dept (id) values (1, 2)", L"Syntax error. Column / value mismatch"},
        {L"insert into dept (nosuch) values (1)", L"Column not found in table: nosuch"},
        {L"insert into dept (id,name)", L"Syntax error.  Expecting VALUES clause."},
        {L"insert into dept (id, name )", L"Syntax error.  Missing VALUES or SELECT clause."},
        {L"update emp set name 'a'", L"Syntax error.  Expecting column = value_expression."},
        {L"update emp set nosuch = 1", L"Column not found in table: nosuch"},
        // SET is looked for before the table: a statement without it lacks it, whether its table exists or not.
        {L"update emp e name = 'a'", L"Syntax error.  Expecting SET keyword."},
        {L"update nosuch n name = 'a'", L"Syntax error.  Expecting SET keyword."},
        {L"update nosuch set name = 'a'", L"Unable to obtain system catalog information for table."},
        {L"delete from emp order by emp.nosuch", L"\n The ORDER BY clause could not be interpreted successfully."},
        // What the statement of the design cannot hold is said, not dropped; a second statement is no part of it.
        {L"insert into dept (id, name) values (9, 'x'), (10, 'y')",
         L"\n The VALUES clause could not be interpreted successfully."},
        {L"insert into dept values (9, 'x') on conflict do nothing",
         L"\n The ON clause could not be interpreted successfully."},
        {L"update emp set name = 'x' where emp.id > 1 limit 1",
         L"\n The LIMIT clause could not be interpreted successfully."},
        {L"delete from emp where emp.id = 1 returning emp.id",
         L"\n The RETURNING clause could not be interpreted successfully."},
        {L"update emp set name = 'x'; delete from emp", L"Syntax error.  Expecting to edit a UPDATE statement."},
        {L"delete from emp where emp.id = 1; drop table emp", L"Syntax error.  Expecting to edit a DELETE statement."},
    };
    for (const Refusal& refusal : refusals) {
        const wchar_t* text = refusal.text;
        wchar_t* got = parse(text);
        EXPECT_EQ(Take(got), refusal.message) << Narrow(text);
        EXPECT_EQ(painter.editList, nullptr);
    }
    // Reading never ran anything.
    EXPECT_EQ(Count(L"dept"), 3);
    EXPECT_EQ(Rows(L"select name from emp where id = 1")[0][0], L"Ann");
}

// An INSERT, UPDATE or DELETE read, its pairs stored as the values dialog stores them, and written again, does what
// the statement as typed does.
TEST_P(StatementsTest, DataStatementsWrittenFromTheModelChangeTheSameRows)
{
    tagPDVContext& painter = Painter();
    struct Case {
        const wchar_t* text;
        wchar_t* (*parse)(const wchar_t*, tagPDVContext*, int, int*);
        const wchar_t* check;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"insert into dept (id, name) values (7, 'It''s new')", PDV_ParseInsert, L"select name from dept where id = 7",
         L"It's new"},
        {L"update emp set name = 'Zed', dept_id = 3 where emp.id = 5", PDV_ParseUpdate,
         L"select name || '/' || dept_id from emp where id = 5", L"Zed/3"},
        // A value left empty is null.
        {L"update emp set name = where emp.id = 4", PDV_ParseUpdate, L"select count(*) from emp where name is null",
         L"1"},
        {L"delete from emp where emp.dept_id = 3", PDV_ParseDelete, L"select count(*) from emp", L"4"},
        // Rows joined by OR, with another operator than "=": their codes stay 0, their texts are written.
        {L"update emp set name = 'Or' where emp.id > 3 or emp.dept_id = 1", PDV_ParseUpdate,
         L"select count(*) from emp where name = 'Or'", L"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        int proceed = 1;
        wchar_t* message = c.parse(c.text, &painter, 0, &proceed);
        ASSERT_EQ(message, nullptr) << Narrow(Take(message));
        for (const tagPDVCriterion* row : PDV_Items<tagPDVCriterion>(painter.statement->where))
            EXPECT_EQ(std::pair(row->op, row->logic), std::pair(0, 0)) << Narrow(row->left);
        PDV_StoreEditList(&painter);
        const std::wstring sql = Take(PDV_BuildSQLText(sql_mode::Lines, &painter));
        ASSERT_EQ(m_session.Exec(sql), 0) << Narrow(sql) << Narrow(m_session.Message());
        EXPECT_EQ(Rows(c.check).at(0).at(0), c.expected) << Narrow(sql);
    }
}

// The connection's tables are found by name in the list the table dialog shows: exactly, as the dialog names
// them, at a position given first, an owner's table under its owner's name where tables have no owner, and a table
// newer than the list.
TEST_P(StatementsTest, TablesAreFoundByNameInTheConnectionsList)
{
    tagPDVContext& painter = Painter();
    const bool sqlite = GetParam() == Backend::SQLite;
    const std::wstring qualified = sqlite ? L"main.emp" : L"public.emp";
    const auto found = [&](const wchar_t* name, int position = 0) -> std::wstring {
        const db::tagDBTableInfo* table = PDV_FindSiteTable(name, position, nullptr, &painter);
        return table ? table->name : L"(none)";
    };
    EXPECT_EQ(found(L"emp"), L"emp");
    EXPECT_EQ(found(qualified.c_str()), L"emp");
    EXPECT_EQ(found(L"Emp"), L"(none)") << "names are matched as written";
    EXPECT_EQ(found(L"other.emp"), sqlite ? L"emp" : L"(none)");
    EXPECT_EQ(found(L"nosuch"), L"(none)");
    ItemList* tables = nullptr;
    ASSERT_EQ(painter.dbSite->GetTables(&tables), S_OK);
    int dept = 0;
    for (db::tagDBTableInfo* table : PDV_Items<db::tagDBTableInfo>(tables)) {
        ++dept;
        if (std::wstring(table->name) == L"dept")
            break;
    }
    EXPECT_EQ(found(L"dept", dept), L"dept");
    EXPECT_EQ(found(L"emp", dept), L"emp") << "a position whose table has another name is not taken";

    ASSERT_EQ(m_session.Exec(L"drop table if exists proj"), 0);
    ASSERT_EQ(m_session.Exec(L"create table proj (id integer primary key)"), 0);
    EXPECT_EQ(found(L"proj"), L"proj");
    EXPECT_EQ(m_session.Exec(L"drop table proj"), 0);
}

// A table is named without its owner when the owner is the connection's default one or the user's own, so that the
// statement names the same table either way; an owner that differs from the user's name only in case is another
// owner on a database that keeps names as quoted, and stays.
TEST_P(StatementsTest, TheOwnerIsLeftOutOfATablesNameOnlyWhereTheStatementNamesTheSameTable)
{
    tagPDVContext& painter = Painter();
    const std::wstring user = PDV_ConnectedUser(&painter);
    const auto name = [&](const std::wstring& owner) { return PDV_QualifyName(&painter, owner, L"own_rows"); };
    EXPECT_EQ(name(L""), L"own_rows");
    EXPECT_EQ(name(L"hr"), L"hr.own_rows");
    if (!user.empty()) {
        EXPECT_EQ(name(user), L"own_rows") << "the user's own table";
    }
    if (GetParam() != Backend::PostgreSQL)
        return;
    EXPECT_EQ(name(L"public"), L"own_rows") << "the default owner";
    painter.stripOwner = 1;
    EXPECT_EQ(name(L"public"), L"public.own_rows") << "a site that always writes owners";
    painter.stripOwner = 0;

    // The user's name in capitals is a schema of its own, which an unqualified name does not reach.
    std::wstring other = user;
    for (wchar_t& c : other)
        c = static_cast<wchar_t>(towupper(c));
    ASSERT_NE(other, user);
    const std::wstring schema = L"\"" + other + L"\"";
    ASSERT_EQ(m_session.Exec(L"drop schema if exists " + schema + L" cascade"), 0) << Narrow(m_session.Message());
    ASSERT_EQ(m_session.Exec(L"create schema " + schema), 0) << Narrow(m_session.Message());
    ASSERT_EQ(m_session.Exec(L"create table " + schema + L".own_rows (id integer)"), 0);
    ASSERT_EQ(m_session.Exec(L"insert into " + schema + L".own_rows values (1), (2)"), 0);
    EXPECT_NE(m_session.Exec(L"select count(*) from own_rows"), 0) << "the table without its owner is no table";
    const std::wstring named = name(other);
    EXPECT_EQ(named, other + L".own_rows");
    KZStringPtr quoted;
    ASSERT_EQ(painter.dbSite->QuoteQualifiedName(other.c_str(), L"own_rows", nullptr, quoted.Out()), S_OK);
    EXPECT_EQ(Rows(L"select count(*) from " + quoted.ToString()).at(0).at(0), L"2");
    EXPECT_EQ(m_session.Exec(L"drop schema " + schema + L" cascade"), 0);
}

// A table named in capitals and small letters keeps its name as the catalogue has it, also where the data source
// compares names without regard to case (PostgreSQL): a database that keeps quoted names as written has no table of
// the lowered name, and the statement comes back with the same rows.
TEST_P(StatementsTest, AMixedCaseTableKeepsItsNameThroughTheConversions)
{
    ASSERT_EQ(m_session.Exec(L"drop table if exists \"Stock\""), 0) << Narrow(m_session.Message());
    ASSERT_EQ(m_session.Exec(L"create table \"Stock\" (\"Code\" integer)"), 0) << Narrow(m_session.Message());
    ASSERT_EQ(m_session.Exec(L"insert into \"Stock\" values (7)"), 0) << Narrow(m_session.Message());
    tagPDVContext& painter = Painter();
    painter.autoQuote = 1;
    wchar_t* message = PDV_ParseSQL(L"select \"Stock\".\"Code\" from \"Stock\"", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    const auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(painter.statement->tables));
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->name, L"Stock");
    const std::wstring sql = Take(PDV_BuildSQLText(sql_mode::Lines, &painter));
    EXPECT_EQ(Rows(sql), (std::vector<Row>{{L"7"}})) << Narrow(sql);
    painter.autoQuote = 0;
    EXPECT_EQ(m_session.Exec(L"drop table \"Stock\""), 0);
}

// A table window shows what the database says of a table and its columns: the first line of each comment.
TEST_P(StatementsTest, TableAndColumnCommentsComeFromTheDatabaseOnce)
{
    const bool keepsComments = GetParam() == Backend::PostgreSQL;
    if (keepsComments) {
        ASSERT_EQ(m_session.Exec(L"comment on table emp is 'Staff\nof every department'"), 0);
        ASSERT_EQ(m_session.Exec(L"comment on column emp.name is 'Full name'"), 0);
    }
    tagPDVContext& painter = Painter();
    db::tagDBTableInfo* desc = PDV_DescribeTable(&painter, L"", L"emp");
    ASSERT_NE(desc, nullptr);
    tagPDVTable* table = PDV_TableFromDesc(&painter, desc);
    ASSERT_TRUE(PDV_LoadTableComments(&painter, table));
    const auto* name = static_cast<tagPDVColumn*>(PDV_ListItemAt(table->columns, 2));
    if (keepsComments) {
        EXPECT_STREQ(table->comment, L"Staff");
        EXPECT_TRUE(table->flags & table_flag::HasComment);
        EXPECT_STREQ(name->comment, L"Full name");
        EXPECT_TRUE(name->flags & column_flag::HasComment);
    } else {
        EXPECT_EQ(table->comment, nullptr);
        EXPECT_EQ(name->comment, nullptr);
    }
    EXPECT_EQ(static_cast<tagPDVColumn*>(PDV_ListItemAt(table->columns, 1))->comment, nullptr);
    // Asked once: a second load leaves what the first found.
    EXPECT_TRUE(table->flags & table_flag::NoCatalog);
    ASSERT_TRUE(PDV_LoadTableComments(&painter, table));
    EXPECT_EQ(table->comment != nullptr, keepsComments);
    PDV_FreeTable(table, &painter);
}

TEST_P(StatementsTest, AConnectionWithoutQuotedIdentifiersReadsWhereRowsUnquoted)
{
    tagPDVContext& painter = Painter();
    shr_MemFree(m_heap, PDV_ParseSQL(L"select emp.name from emp", &painter, 0));
    ASSERT_NE(painter.statement, nullptr);
    db::tagDBRequest* request = m_session.Request();
    const wchar_t identQuote = request->identQuote;
    const std::wstring kz = L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME=\"emp.name\")WHERE(    EXP1 "
                            L"=\"~\"emp~\".~\"id~\"\"   OP =\"=\"    EXP2 =\"2\" ) ) ";
    struct Case {
        uint8_t quotedIdentOff;
        wchar_t identQuote;
        const wchar_t* left;
    };
    for (const Case c : {Case{0, L'"', L"\"emp\".\"id\""}, Case{1, L'"', L"emp.id"}, Case{1, 0, L"emp.id"}}) {
        request->quotedIdentOff = c.quotedIdentOff;
        request->identQuote = c.identQuote;
        PDV_FreeQueryModel(painter.statement, &painter);
        *painter.statement = {};
        painter.statement->kind = stmt::Select;
        ASSERT_EQ(PDV_ReadKZSelect(kz.c_str(), &painter, 0), 0);
        const auto* criterion = static_cast<tagPDVCriterion*>(PDV_ListFirst(painter.statement->where));
        ASSERT_NE(criterion, nullptr);
        EXPECT_STREQ(criterion->left, c.left);
        // Quoted or not, the row picks the same employee.
        const std::wstring sql = Take(PDV_BuildSQLText(sql_mode::Lines, &painter));
        EXPECT_EQ(Rows(sql), Rows(L"select emp.name from emp where emp.id = 2")) << Narrow(sql);
    }
    request->quotedIdentOff = 0;
    request->identQuote = identQuote;
}

// The connection's site, passed through, noting the pointer that shows whenever the reader asks it something.
class PointerWatchingSite : public IKZ_DBSite {
public:
    explicit PointerWatchingSite(IKZ_DBSite* site) : m_site(site) {}

    std::vector<HCURSOR> m_seen;

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override { return m_site->QueryInterface(id, object); }
    ULONG KZ_CALL AddRef() override { return 2; }
    ULONG KZ_CALL Release() override { return 1; }
    HRESULT KZ_CALL GetName(int which, IKZ_String** name) override { return Seen(m_site->GetName(which, name)); }
    HRESULT KZ_CALL QuoteName(const wchar_t* name, IKZ_String** quoted) override
    {
        return Seen(m_site->QuoteName(name, quoted));
    }
    HRESULT KZ_CALL QuoteQualifiedName(const wchar_t* owner, const wchar_t* table, const wchar_t* column,
                                       IKZ_String** quoted) override
    {
        return Seen(m_site->QuoteQualifiedName(owner, table, column, quoted));
    }
    HRESULT KZ_CALL CheckName(const wchar_t* name, BOOL plainOnly, BOOL* valid) override
    {
        return Seen(m_site->CheckName(name, plainOnly, valid));
    }
    HRESULT KZ_CALL QuoteText(const wchar_t* text, IKZ_String** literal) override
    {
        return Seen(m_site->QuoteText(text, literal));
    }
    HRESULT KZ_CALL GetFunctions(ItemList** functions) override { return Seen(m_site->GetFunctions(functions)); }
    HRESULT KZ_CALL GetTables(ItemList** tables) override { return Seen(m_site->GetTables(tables)); }
    HRESULT KZ_CALL FindTable(const wchar_t* owner, const wchar_t* name, db::tagDBTableInfo** table) override
    {
        return Seen(m_site->FindTable(owner, name, table));
    }
    HRESULT KZ_CALL Refresh() override { return Seen(m_site->Refresh()); }
    HRESULT KZ_CALL IsKeyword(const wchar_t* word, BOOL* keyword) override
    {
        return Seen(m_site->IsKeyword(word, keyword));
    }
    HRESULT KZ_CALL FormatDateLiteral(const db::tagDBDateTime* value, int type, IKZ_String** literal) override
    {
        return Seen(m_site->FormatDateLiteral(value, type, literal));
    }
    HRESULT KZ_CALL FormatNumberLiteral(const wchar_t* number, IKZ_String** literal) override
    {
        return Seen(m_site->FormatNumberLiteral(number, literal));
    }
    HRESULT KZ_CALL GetRequest(db::tagDBRequest** request) override { return Seen(m_site->GetRequest(request)); }
    HRESULT KZ_CALL GetDbms(IKZ_String** dbms) override { return Seen(m_site->GetDbms(dbms)); }
    HRESULT KZ_CALL GetTypes(ItemList** types) override { return Seen(m_site->GetTypes(types)); }
    HRESULT KZ_CALL GetLastErrorNumber(int* number) override { return Seen(m_site->GetLastErrorNumber(number)); }
    HRESULT KZ_CALL GetLastErrorText(IKZ_String** text) override { return Seen(m_site->GetLastErrorText(text)); }
    HRESULT KZ_CALL SetLastError(int number, const wchar_t* text) override
    {
        return Seen(m_site->SetLastError(number, text));
    }
    HRESULT KZ_CALL ClearLastError() override { return Seen(m_site->ClearLastError()); }
    HRESULT KZ_CALL GetCatalogs(ItemList** catalogs) override { return Seen(m_site->GetCatalogs(catalogs)); }
    HRESULT KZ_CALL GetQuoteChar(wchar_t* quote) override { return Seen(m_site->GetQuoteChar(quote)); }
    HRESULT KZ_CALL CheckStatement(const wchar_t* text) override { return Seen(m_site->CheckStatement(text)); }
    HRESULT KZ_CALL GetProperty(int reserved, int number, int* value) override
    {
        return Seen(m_site->GetProperty(reserved, number, value));
    }

private:
    HRESULT Seen(HRESULT result)
    {
        m_seen.push_back(GetCursor());
        return result;
    }

    IKZ_DBSite* m_site;
};

TEST_P(StatementsTest, ThePointerWaitsWhileAStatementIsRead)
{
    tagPDVContext& painter = Painter();
    ASSERT_NE(painter.dbSite, nullptr);
    PointerWatchingSite watching(painter.dbSite);
    IKZ_DBSite* site = std::exchange(painter.dbSite, &watching);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    int proceed = 0;
    const auto parsers = {
        +[](tagPDVContext* c, int*) { return PDV_ParseSQL(L"select emp.name from emp where emp.id = 1", c, 0); },
        +[](tagPDVContext* c, int*) { return PDV_ParseSQL(L"select emp.nosuch from emp", c, 0); },
        +[](tagPDVContext* c, int* p) { return PDV_ParseInsert(L"insert into dept values (7, 'x')", c, 0, p); },
        +[](tagPDVContext* c, int* p) { return PDV_ParseUpdate(L"update dept set name = 'y' where id = 7", c, 0, p); },
        +[](tagPDVContext* c, int* p) { return PDV_ParseDelete(L"delete from dept where id = 7", c, 0, p); }};
    int index = 0;
    size_t asked = 0;
    for (auto parse : parsers) {
        watching.m_seen.clear();
        shr_MemFree(painter.heap, parse(&painter, &proceed));
        // What the site answered once it may not be asked again; what it is asked, it is asked under the wait.
        asked += watching.m_seen.size();
        for (HCURSOR seen : watching.m_seen)
            EXPECT_EQ(seen, wait) << "parser " << index;
        ++index;
        // Success or failure, the pointer is the one the reader found.
        EXPECT_EQ(GetCursor(), arrow);
    }
    EXPECT_GT(asked, 0u);
    painter.dbSite = site;
}

// A new view takes its columns' attributes from their tables: on PostgreSQL the comment of emp.name goes to the
// view's column, only logged by "Log Only", written by "Create". SQLite keeps none.
TEST_P(StatementsTest, ANewViewTakesItsColumnsCommentsFromTheirTables)
{
    const bool comments = GetParam() == Backend::PostgreSQL;
    m_session.Exec(L"drop view if exists staff");
    ASSERT_EQ(m_session.Exec(L"create view staff as select emp.id, emp.name from emp"), 0) << m_session.Message();
    if (comments) {
        ASSERT_EQ(m_session.Exec(L"comment on column emp.name is 'Who''s on staff'"), 0) << m_session.Message();
    }
    tagPDVContext& painter = Painter();
    wchar_t* message = PDV_ParseSQL(L"select emp.id, emp.name from emp", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    wchar_t name[] = L"staff";
    painter.untitledName = name;
    const std::wstring readBack =
        L"select cast(coalesce(col_description('staff'::regclass, n), '') as varchar(40)) from (values (1), (2)) as "
        L"t (n)";
    const std::wstring logged =
        comments ? L"comment on column \"public\".\"staff\".\"name\" is 'Who''s on staff';\n" : L"";

    std::wstring log;
    EXPECT_TRUE(PDV_CreateView(PDV_VIEW_LOG_ONLY, &painter, log)) << m_session.Message();
    EXPECT_EQ(log, logged);
    if (comments) {
        EXPECT_EQ(Rows(readBack), (std::vector<Row>{{L""}, {L""}}));
        // A terminator setting of several characters ends each logged statement with its first one alone.
        wchar_t terminator[8] = {};
        shr_ProfileGetString(L"Database", L"TerminatorCharacter", L";", terminator, 7);
        shr_ProfilePutString(L"Database", L"TerminatorCharacter", L"$;!");
        log.clear();
        EXPECT_TRUE(PDV_CreateView(PDV_VIEW_LOG_ONLY, &painter, log)) << m_session.Message();
        EXPECT_EQ(log, L"comment on column \"public\".\"staff\".\"name\" is 'Who''s on staff'$\n");
        shr_ProfilePutString(L"Database", L"TerminatorCharacter", terminator);
    }
    log.clear();
    EXPECT_TRUE(PDV_CreateView(1, &painter, log)) << m_session.Message();
    EXPECT_EQ(log, logged);
    if (comments) {
        EXPECT_EQ(Rows(readBack), (std::vector<Row>{{L""}, {L"Who's on staff"}}));
    }
    // A site whose profile says ViewCatalog=No keeps new views out of the catalog: nothing is logged or written.
    if (comments) {
        ASSERT_EQ(m_session.Exec(L"comment on column staff.name is null"), 0) << m_session.Message();
    }
    db::tagDBRequest* request = m_session.Request();
    ASSERT_EQ(db::shr_DbParmSet(request, L"ViewCatalog", L"No"), 0);
    painter.dbCap103 = PDV_SiteCapability(&painter, db::site_property::ViewCatalog, 1);
    EXPECT_EQ(painter.dbCap103, 0);
    log.clear();
    EXPECT_TRUE(PDV_CreateView(1, &painter, log)) << m_session.Message();
    EXPECT_EQ(log, L"");
    if (comments) {
        EXPECT_EQ(Rows(readBack), (std::vector<Row>{{L""}, {L""}}));
    }
    ASSERT_EQ(db::shr_DbParmSet(request, L"ViewCatalog", L""), 0);
    painter.dbCap103 = PDV_SiteCapability(&painter, db::site_property::ViewCatalog, 1);
    EXPECT_EQ(painter.dbCap103, 1);
    painter.untitledName = nullptr;
    EXPECT_EQ(m_session.Exec(L"drop view staff"), 0);
}

// A registration that the database refuses leaves nothing behind: its transaction is rolled back, so the
// connection takes the next statement, and the refusal's own message is what the user is shown.
// On the server only: SQLite keeps no column comments, so a registration there logs nothing to refuse.
class ServerStatementsTest : public StatementsTest {};

TEST_P(ServerStatementsTest, ARefusedRegistrationRollsBackAndKeepsTheDatabasesMessage)
{
    ASSERT_EQ(m_session.Exec(L"comment on column emp.name is 'Who''s on staff'"), 0) << m_session.Message();
    m_session.Exec(L"drop view if exists nowhere");
    tagPDVContext& painter = Painter();
    ASSERT_NE(PDV_SiteCapability(&painter, db::site_property::Transactions, 0), 0);
    wchar_t* message = PDV_ParseSQL(L"select emp.id, emp.name from emp", &painter, 0);
    ASSERT_EQ(message, nullptr) << Narrow(Take(message));
    wchar_t name[] = L"nowhere"; // no such view: its column's comment cannot be written
    painter.untitledName = name;
    std::wstring log;
    EXPECT_FALSE(PDV_CreateView(1, &painter, log));
    const std::wstring refusal = m_session.Request()->messageText;
    EXPECT_NE(refusal.find(L"nowhere"), std::wstring::npos) << Narrow(refusal);
    EXPECT_EQ(log, L"");
    painter.untitledName = nullptr;
    // The connection writes for good again: another connection sees the change at once.
    ASSERT_EQ(m_session.Exec(L"update emp set name = 'Zed' where id = 5"), 0) << Narrow(m_session.Message());
    DbSession other(GetParam(), m_folder.Path());
    ASSERT_EQ(other.Connect(), 0) << Narrow(other.Message());
    EXPECT_EQ(other.Query(L"select name from emp where id = 5"), (std::vector<Row>{{L"Zed"}}))
        << "the connection was left in a transaction of its own";
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementsTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendLabel);
INSTANTIATE_TEST_SUITE_P(Server, ServerStatementsTest, ::testing::Values(Backend::PostgreSQL), BackendLabel);

} // namespace
} // namespace kz::test
