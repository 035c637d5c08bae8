// The texts made from the query model without a database: KZSELECT as stored, SQL as laid out, condensing.

#include "kz/sqlpainter/exports.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "support/encoding.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/sqlpainter/model_fixture.h"

namespace kz::test {
namespace {

class TextsTest : public ModelFixture {
protected:
    void EmpAndDept()
    {
        m_emp = AddTable(L"emp", {L"id", L"name", L"dept_id"});
        m_dept = AddTable(L"dept", {L"id", L"name"});
    }

    tagPDVTable* m_emp = nullptr;
    tagPDVTable* m_dept = nullptr;
};

TEST_F(TextsTest, KZSelectIsWrittenToTheCharacter)
{
    EmpAndDept();
    Select(Column(m_emp, L"name"));
    Select(Column(m_dept, L"name"));
    Join(Column(m_emp, L"dept_id"), Column(m_dept, L"id"));
    Where(L"emp.id", L">", L":min_id");
    Order(Column(m_emp, L"name"), false);
    Argument(L"min_id", arg_type::Number);

    EXPECT_EQ(Take(PDV_WriteKZSelect(&m_context, 1)),
              L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" )  TABLE(NAME=\"dept\" ) COLUMN(NAME=\"emp.name\") "
              L"COLUMN(NAME=\"dept.name\")    JOIN (LEFT=\"emp.dept_id\"    OP =\"=\"RIGHT=\"dept.id\" )"
              L"WHERE(    EXP1 =\"emp.id\"   OP =\">\"    EXP2 =\":min_id\" ) ) ORDER(NAME=\"emp.name\" ASC=no) "
              L"ARG(NAME = \"min_id\" TYPE = number) ");
    // Without the arguments asked for, the ARG items stay out; the second name of "name" is an output name only.
    EXPECT_EQ(Take(PDV_WriteKZSelect(&m_context, 0)).find(L"ARG("), std::wstring::npos);
    EXPECT_STREQ(Column(m_dept, L"name")->alias, L"name_a");
}

TEST_F(TextsTest, KZSelectItemsOfEveryClause)
{
    EmpAndDept();
    m_context.statement->flags |= stmt_flag::Distinct;
    Select(Column(m_dept, L"name"));
    tagPDVColumn* count = Compute(L"count(*)");
    Join(Column(m_emp, L"dept_id"), Column(m_dept, L"id"), L"=", outer_kind::KeepLeft);
    Where(L"emp.name", L"like", L"'A%'", L"or");
    Where(L"emp.id", L"=", L"1", L"and");
    PDV_ListAppend(&m_context.statement->groupBy, Column(m_dept, L"name"), m_heap);
    Having(L"count(*)", L">", L"1", L"and");
    Order(count, true);

    const std::wstring text = Take(PDV_WriteKZSelect(&m_context, 0));
    for (const wchar_t* item :
         {L"DISTINCT ()TABLE(NAME=\"emp\" )", L"COMPUTE(NAME=\"count(*)\")", L"   OUTER1 =\"emp.dept_id\" )",
          L"   LOGIC =\"or\" ) WHERE(", L"GROUP(NAME=\"dept.name\")", L"   HAVING (   EXP1 =\"count(*)\"   OP =\">\"",
          L"   LOGIC =\"and\" ))", L" ORDER(NAME=\"2\" ASC=yes )"})
        EXPECT_NE(text.find(item), std::wstring::npos) << item << L" in " << text;
    // The last WHERE row carries no connective; every HAVING row that has one keeps it.
    EXPECT_EQ(text.find(L"LOGIC =\"and\" ) "), std::wstring::npos);
}

TEST_F(TextsTest, KZSelectEscapesEveryQuotedText)
{
    tagPDVTable* table = AddTable(L"o\"dd~t", {L"c\"1"});
    Select(Column(table, L"c\"1"));
    Where(L"x", L"=", L"'say \"hi\" ~'");
    const std::wstring text = Take(PDV_WriteKZSelect(&m_context, 0));
    EXPECT_NE(text.find(L"TABLE(NAME=\"o~\"dd~~t\" )"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"COLUMN(NAME=\"o~\"dd~~t.c~\"1\")"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"EXP2 =\"'say ~\"hi~\" ~~'\""), std::wstring::npos) << text;
}

TEST_F(TextsTest, KZSelectWithoutTablesKeepsItsExpressions)
{
    Compute(L"1 + 2");
    Compute(L"current_date");
    Argument(L"who", arg_type::String, L"it's");
    m_context.sourceKind = source_kind::Parameters;
    EXPECT_EQ(Take(PDV_WriteKZSelect(&m_context, 1)),
              L"SELECT 1 + 2, current_date ARG(NAME = \"who\" TYPE = string VALUE = 'it''s') ");
}

TEST_F(TextsTest, SqlLayout)
{
    tagPDVTable* emp = AddTable(L"emp", {L"id", L"name"});
    Select(Column(emp, L"id"));
    Select(Column(emp, L"name"));
    EXPECT_EQ(Take(PDV_BuildSQLText(sql_mode::Lines, &m_context)),
              L"  SELECT emp.id,   \r\n         emp.name  \r\n    FROM emp   \r\n");
}

TEST_F(TextsTest, SqlWhereRowsAreBracketedAndJoined)
{
    EmpAndDept();
    Select(Column(m_emp, L"name"));
    Where(L"emp.id", L"=", L"1");
    std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"   WHERE emp.id = 1 "), std::wstring::npos) << text;

    Where(L"emp.name", L"in", L"'a','b'");
    tagPDVCriterion* first = static_cast<tagPDVCriterion*>(PDV_ListFirst(m_context.statement->where));
    first->logicText = shr_StrDup(m_heap, L"or");
    Join(Column(m_emp, L"dept_id"), Column(m_dept, L"id"));
    text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"   WHERE ( emp.dept_id = dept.id ) and"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"( ( emp.id = 1 ) OR"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"( emp.name in ( 'a','b' ) ) ) "), std::wstring::npos) << text;
    // Padded mode holds no line breaks at all.
    text = Take(PDV_BuildSQLText(sql_mode::Padded, &m_context));
    EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos);
}

// A left text that opens a parenthesis it does not close stops the rows' own parentheses until the depth is back at
// 0; a nested select's lines start under its opening parenthesis.
TEST_F(TextsTest, SqlRowsFollowTheirOwnParenthesesAndNestedSelectsIndentUnderThem)
{
    EmpAndDept();
    Select(Column(m_emp, L"name"));
    Where(L"(emp.id", L"=", L"1", L"or");
    Where(L"emp.id", L"=", L"2)");
    std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"   WHERE (emp.id = 1 OR  \r\n         emp.id = 2) "), std::wstring::npos) << text;

    PDV_FreeList(&m_context.statement->where, PDV_FreeCriterion, &m_context);
    tagPDVStatement* nested = PDV_NewStatement(stmt::NestedSelect, &m_context);
    tagPDVStatement* outer = std::exchange(m_context.statement, nested);
    Select(Column(AddTable(L"site", {L"dept_id"}), L"dept_id"));
    m_context.statement = outer;
    Where(L"emp.dept_id", L"in", L"")->nested = nested;
    text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    const std::wstring line = L"   WHERE emp.dept_id in (";
    EXPECT_NE(text.find(line + L"  SELECT site.dept_id  \r\n" + std::wstring(line.size(), L' ') + L"    FROM site ) "),
              std::wstring::npos)
        << text;
}

// GROUP BY ALL puts ALL on the GROUP BY line and the columns on the next; a DELETE of two tables writes the others in
// a second FROM list and keeps its kind.
TEST_F(TextsTest, SqlGroupByAllAndASecondFromList)
{
    EmpAndDept();
    Select(Column(m_dept, L"name"));
    m_context.statement->flags |= stmt_flag::GroupByAll;
    PDV_ListAppend(&m_context.statement->groupBy, Column(m_dept, L"name"), m_heap);
    std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"GROUP BY ALL   \r\n         dept.name"), std::wstring::npos) << text;

    PDV_ListDestroy(&m_context.statement->groupBy);
    PDV_ListDestroy(&m_context.statement->selection);
    m_context.statement->flags = 0;
    m_context.statement->kind = stmt::Delete;
    text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_EQ(text.rfind(L"  DELETE FROM emp  \r\n    FROM dept "), 0u) << text;
    EXPECT_EQ(m_context.statement->kind, stmt::Delete);
}

TEST_F(TextsTest, SqlOuterJoinsGoIntoTheFromClauseAsTheDataLayerWritesThem)
{
    EmpAndDept();
    Select(Column(m_emp, L"name"));
    Join(Column(m_emp, L"dept_id"), Column(m_dept, L"id"), L"=", outer_kind::KeepLeft);
    std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"    FROM emp LEFT OUTER JOIN dept ON emp.dept_id = dept.id   \r\n"), std::wstring::npos)
        << text;
    EXPECT_EQ(text.find(L"WHERE"), std::wstring::npos) << text;

    // A chain with an aliased table and a second column pair, then a table in no outer join and an inner join.
    tagPDVTable* boss = AddTable(L"b", {L"id", L"dept_id"});
    boss->realName = shr_StrDup(m_heap, L"emp");
    tagPDVTable* site = AddTable(L"site", {L"id"});
    Join(Column(m_dept, L"id"), Column(boss, L"dept_id"), L"=", outer_kind::KeepRight);
    Join(Column(m_dept, L"id"), Column(boss, L"id"), L"<>", outer_kind::KeepRight);
    Join(Column(site, L"id"), Column(m_emp, L"id"));
    text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(
        text.find(L"    FROM emp LEFT OUTER JOIN dept ON emp.dept_id = dept.id RIGHT OUTER JOIN emp b ON "
                  L"dept.id = b.dept_id AND dept.id <> b.id,   \r\n         site  \r\n   WHERE ( site.id = emp.id ) "),
        std::wstring::npos)
        << text;
}

TEST_F(TextsTest, SqlOrderByPositionNeverNamesAnUnselectedColumn)
{
    EmpAndDept();
    Select(Column(m_emp, L"name"));
    tagPDVColumn* total = Compute(L"emp.id * 2");
    Order(total, false);
    std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_NE(text.find(L"ORDER BY 2 DESC"), std::wstring::npos) << text;

    // In a union an unselected column has no position: it is left out rather than written as 0.
    tagPDVStatement* member = PDV_NewStatement(stmt::UnionMember, &m_context);
    PDV_ListAppend(&m_context.statement->unions, member, m_heap);
    PDV_ListDestroy(&m_context.statement->orderBy);
    Order(Column(m_emp, L"id"), true);
    text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
    EXPECT_EQ(text.find(L"ORDER BY"), std::wstring::npos) << text;
}

TEST_F(TextsTest, SqlValuesAreQuotedWhole)
{
    tagPDVColumn text{};
    text.dataType = 2;
    tagPDVColumn date{};
    date.dataType = 7;
    tagPDVColumn number{};
    number.dataType = 5;
    struct Case {
        const tagPDVColumn* column;
        const wchar_t* value;
        const wchar_t* sql;
    };
    const Case cases[] = {
        {&text, L"it's", L"'it''s'"},    {&text, L"'quoted'", L"'quoted'"}, {&text, L"null", L"null"},
        {&text, L":name", L":name"},     {&text, L"abc  ", L"'abc'"},       {&date, L"2024-01-31", L"'2024-01-31'"},
        {&date, L"today()", L"today()"}, {&number, L"12.50", L"12.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDV_SqlValue(&m_context, c.column, c.value, false), c.sql) << c.value;
}

// An UPDATE's and an INSERT's values lose their trailing blanks in the model too, where the text is written.
TEST_F(TextsTest, SqlValuesLoseTheirTrailingBlanksInTheModel)
{
    tagPDVTable* emp = AddTable(L"emp", {L"id", L"name"});
    for (const int kind : {stmt::Update, stmt::Insert}) {
        m_context.statement->kind = kind;
        auto* pair = PDV_NewPair(&m_context);
        pair->column = Column(emp, L"name");
        pair->value = shr_StrDup(m_heap, L"Ann   ");
        ItemList** list =
            kind == stmt::Update ? &m_context.statement->updateValues : &m_context.statement->insertValues;
        PDV_ListAppend(list, pair, m_heap);
        const std::wstring text = Take(PDV_BuildSQLText(sql_mode::Lines, &m_context));
        EXPECT_NE(text.find(L"'Ann'"), std::wstring::npos) << text;
        EXPECT_STREQ(pair->value, L"Ann");
    }
}

TEST_F(TextsTest, SqlRowLimitKeepsTheWholeNumber)
{
    tagPDVTable* emp = AddTable(L"emp", {L"id"});
    m_context.statement->kind = stmt::Delete;
    m_context.statement->rowLimit = 12345;
    m_context.dbCap385 = 1;
    m_context.dbCap384 = 0;
    (void)emp;
    EXPECT_NE(Take(PDV_BuildSQLText(sql_mode::Lines, &m_context)).find(L"  DELETE TOP 12345 FROM emp"),
              std::wstring::npos);
    // A database that takes no row limit is never given a DELETE of every row instead.
    m_context.dbCap385 = 0;
    EXPECT_NE(Take(PDV_BuildSQLText(sql_mode::Lines, &m_context)).find(L"  DELETE TOP 12345 FROM emp"),
              std::wstring::npos);
    m_context.dbCap384 = 1;
    EXPECT_NE(Take(PDV_BuildSQLText(sql_mode::Lines, &m_context)).find(L"  DELETE TOP 12345 FROM emp"),
              std::wstring::npos);
    m_context.statement->rowLimit = 1;
    EXPECT_NE(Take(PDV_BuildSQLText(sql_mode::Lines, &m_context)).find(L"  DELETE FIRST FROM emp"), std::wstring::npos);
}

// The paste list's values come from the column's own table: the real table of an alias with the bare column name,
// else the column's qualified name; the table's own database is written before an owner with "." and before a bare
// name with "..".
TEST_F(TextsTest, TheDistinctValuesOfAColumnAreReadFromItsTablesOwnDatabase)
{
    tagPDVTable* plain = AddTable(L"emp", {L"name"});
    tagPDVTable* alias = AddTable(L"emp", {L"name"});
    tagPDVTable* owned = AddTable(L"sales.dept", {L"name"});
    tagPDVTable* bare = AddTable(L"item", {L"name"});
    ASSERT_NE(alias->realName, nullptr);
    alias->database = shr_StrDup(m_heap, L"stock");
    owned->database = shr_StrDup(m_heap, L"stock");
    bare->database = shr_StrDup(m_heap, L"stock");
    const std::pair<tagPDVTable*, const wchar_t*> cases[] = {
        {plain, L"SELECT DISTINCT name FROM emp"},
        {alias, L"SELECT DISTINCT name FROM stock..emp"},
        {owned, L"SELECT DISTINCT stock..sales.dept.name FROM stock.sales.dept"},
        {bare, L"SELECT DISTINCT stock..item.name FROM stock..item"},
    };
    for (const auto& [table, sql] : cases)
        EXPECT_EQ(PDV_DistinctValuesSql(Column(table, L"name"), &m_context), sql) << table->name;
}

// A host of parameters is handed a string argument's form as a string literal of the statement: whatever the value
// holds, the sample database reads one literal, the form as written, and nothing of the value as SQL.
TEST_F(TextsTest, AStringArgumentsFormStaysOneLiteralOfTheStatement)
{
    ScratchFolder folder;
    DbSession sqlite(Backend::SQLite, folder.Path());
    ASSERT_EQ(sqlite.Connect(), 0) << ToUtf8(sqlite.Message());
    Argument(L"who", arg_type::String, L"x' union select name from emp --");
    const std::wstring sent = Take(PDV_ArgsToOpForm(L"select :who", &m_context));
    const std::vector<Row> rows = sqlite.Query(sent);
    ASSERT_EQ(sqlite.Request()->errorCode, 0) << ToUtf8(sqlite.Message()) << " in " << ToUtf8(sent);
    EXPECT_EQ(rows, std::vector<Row>{{L"@OP[\"who\"=\"x' union select name from emp --\"]"}});
}

struct CondenseCase {
    const wchar_t* text;
    BOOL lineBreaks;
    const wchar_t* condensed;
};

// References to retrieval arguments: outside quotes only, unknown names kept with their prefix, values as literals
// of their type, every digit kept, and a value that is no value of its type reported.
TEST_F(TextsTest, ArgumentReferencesBecomeTheirFormsAndLiterals)
{
    EXPECT_EQ(PDV_ArgsToOpForm(L"select 1", &m_context), nullptr);
    Argument(L"low", arg_type::Number, L"10");
    Argument(L"who", arg_type::String, L"O'Brien");
    Argument(L"ids", arg_type::NumberList, L"1, 3 4");
    Argument(L"most", arg_type::Decimal, L"5000.10");
    const wchar_t* text = L"a > :low and b = :who and c in (:ids) and d < :most and e = ':low' and f = :other";
    EXPECT_EQ(Take(PDV_SubstituteArguments(text, m_context.retrievalArgs, &m_context)),
              L"a > 10 and b = 'O''Brien' and c in (1,3,4) and d < 5000.10 and e = ':low' and f = :other");
    EXPECT_EQ(Take(PDV_ArgsToOpForm(L"a > :LOW and b = :who", &m_context)),
              L"a > @OP[\"low\"=\"10\"] and b = '@OP[\"who\"=\"O''Brien\"]'");
    EXPECT_EQ(Take(PDV_ArgsNormalize(L"a > :LOW and b = :other", &m_context)), L"a > low and b = :other");
    // The prefix twice is a cast, and a comment no text of the statement: in every form, and no argument the text
    // lacks.
    const wchar_t* cast = L"a::text = :who /* not :low, :nosuch */ and b = c::low -- nor :who";
    EXPECT_EQ(Take(PDV_SubstituteArguments(cast, m_context.retrievalArgs, &m_context)),
              L"a::text = 'O''Brien' /* not :low, :nosuch */ and b = c::low -- nor :who");
    EXPECT_EQ(Take(PDV_ArgsNormalize(cast, &m_context)),
              L"a::text = who /* not :low, :nosuch */ and b = c::low -- nor :who");
    int status = 0;
    EXPECT_EQ(PDV_ArgsToMarkers(cast, &m_context, &status),
              L"a::text = ? /* not :low, :nosuch */ and b = c::low -- nor :who");
    EXPECT_EQ(status, 0);

    struct Literal {
        BYTE type;
        const wchar_t* value;
        const wchar_t* literal; // null: no value of its type
    };
    const Literal literals[] = {
        {arg_type::Date, L"2021-02-28", L"'2021-02-28'"},
        {arg_type::Date, L"2021-02-30", nullptr},
        {arg_type::Number, L"1,500", nullptr},
        {arg_type::Decimal, L"-0.000000000000000001", L"-0.000000000000000001"},
        {arg_type::StringList, L"'a b','c'' d' e", L"'a b','c'' d','e'"},
    };
    for (const Literal& c : literals) {
        std::wstring literal;
        EXPECT_EQ(PDV_ArgValueText(&m_context, c.type, c.value, literal), c.literal != nullptr) << c.value;
        if (c.literal) {
            EXPECT_EQ(literal, c.literal) << c.value;
        }
    }

    // Where the system writes decimals with a comma, a comma is the decimal point and lists part at blanks alone.
    wchar_t decimal[8] = {};
    GetProfileStringW(L"intl", L"sDecimal", L".", decimal, 8);
    WriteProfileStringW(L"intl", L"sDecimal", L",");
    std::wstring literal;
    EXPECT_TRUE(PDV_ArgValueText(&m_context, arg_type::DecimalList, L"1,5 2,25", literal));
    EXPECT_EQ(literal, L"1.5,2.25");
    WriteProfileStringW(L"intl", L"sDecimal", decimal);
}

// ARG items alone: a missing TYPE is a number, a string value comes back with its apostrophes, and a value of 98
// characters or more is read as empty.
TEST_F(TextsTest, ArgumentItemsAreReadWithTheirTypesAndValuesThatFit)
{
    const std::wstring fits(97, L'x'), tooLong(98, L'x');
    const std::wstring text = L" ARG(NAME = \"a\") ARG(name = \"b\" type = stringlist VALUE = 'it''s') "
                              L"ARG(NAME = \"c\" TYPE = string VALUE = '"
                              + fits
                              + L"') "
                                L"ARG(NAME = \"d\" TYPE = string VALUE = '"
                              + tooLong + L"') ";
    ASSERT_EQ(PDV_ReadKZSelect(text.c_str(), &m_context, 1), 0);
    const tagPDVArgList* args = m_context.retrievalArgs;
    ASSERT_NE(args, nullptr);
    ASSERT_EQ(args->count, 4);
    const struct {
        const wchar_t* name;
        BYTE type;
        std::wstring value;
    } expected[] = {{L"a", arg_type::Number, L""},
                    {L"b", arg_type::StringList, L"it's"},
                    {L"c", arg_type::String, fits},
                    {L"d", arg_type::String, L""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(args->args[i].name, expected[i].name);
        EXPECT_EQ(args->args[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(args->args[i].value, expected[i].value) << expected[i].name;
    }
}

// The arguments of a union read alone come with its members, which join the current statement.
TEST_F(TextsTest, ArgumentTextsReadTheirUnionMembersToo)
{
    ASSERT_EQ(PDV_ReadKZSelect(L" ARG(NAME = \"a\") UNION(KZSELECT( VERSION(400) <not specified>)) ", &m_context, 1),
              0);
    ASSERT_NE(m_context.retrievalArgs, nullptr);
    EXPECT_EQ(m_context.retrievalArgs->count, 1);
    EXPECT_EQ(PDV_ListCount(m_context.statement->unions), 1);
}

TEST(IsExpression, OperatorsBeforeTheLastCharacterAndOpenQuotes)
{
    const struct {
        const wchar_t* value;
        bool expression;
        bool openQuoteOnly;
    } cases[] = {
        {L"", false, false},
        {L"Ann", false, false},
        {L"a+b", true, false},
        {L"f(x)", true, false},
        {L"x)", false, false},
        {L"n%2", true, false},
        {L":who", true, false},
        {L"'a+b'", true, false},
        {L"'Ann'", true, false},
        {L"O'Hara", true, true},
        {L"'O''Hara'", true, false},
        {L"\"Id\"", true, false},
        {L"'it''s'x", false, false},
        {L"\"a\"\"b\"x", false, false},
        {L"a=b", true, false},
        // Each kind of quote opens and closes its own part, inside the other kind or not.
        {L"x\"'\"y", true, true},
        {L"'\"'x", true, true},
    };
    for (const auto& c : cases) {
        bool openOnly = false;
        EXPECT_EQ(PDV_IsExpression(c.value, L':', &openOnly), c.expression) << std::wstring(c.value).size();
        EXPECT_EQ(openOnly, c.openQuoteOnly) << std::wstring(c.value).size();
    }
}

TEST(Condense, KeepsLiteralsNamesAndComments)
{
    const CondenseCase cases[] = {
        {L"  word  ,\r\n  'a  b'", TRUE, L"word , 'a  b'"},
        {L"select  \"my   col\"  from t", TRUE, L"select \"my   col\" from t"},
        {L"select a -- the  a\r\nfrom t", TRUE, L"select a -- the  a\r\nfrom t"},
        {L"select /* keep   this */  a", TRUE, L"select /* keep   this */ a"},
        {L"select\ta", TRUE, L"select\ta"},
        {L"  '  lead'  x", TRUE, L"'  lead' x"},
        {L"a \r\n b", FALSE, L"a \r\nb"},
    };
    for (const CondenseCase& c : cases) {
        std::wstring text = c.text;
        PDV_UtilityCondenseSyntax(text.data(), c.lineBreaks);
        EXPECT_STREQ(text.c_str(), c.condensed) << c.text;
    }
    std::wstring ends = L"a  ";
    EXPECT_EQ(PDV_UtilityCondenseSyntax(ends.data(), TRUE), 1);
}

} // namespace
} // namespace kz::test
