// The SQL scanner on statement texts, without a database.

#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/shared/memory.h"
#include "support/handles.h"
#include "support/text.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace db;

// Copies the list's pointers, not what they point to, so free the items only after the last use of
// the vector. T is unchecked: the list hands out void pointers and the caller must name the type
// that the filling call stored. A null entry would end the walk early, since null also marks the
// end.
template <typename T>
std::vector<T*> Items(ItemList* list)
{
    std::vector<T*> items;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        items.push_back(static_cast<T*>(item));
    return items;
}

// Gives each test its own heap and request, so no list, parameter text or log carries over from
// one test to the next.
class Scanner : public testing::Test {
protected:
    Scanner() : heap(shr_HeapCreate(L"scanner test")), request(shr_DbRequestCreate(heap.get())) {}
    // The request was created from the heap, so it is freed here in the body, before the heap
    // member is destroyed.
    ~Scanner() override { shr_DbRequestFree(request); }

    // Each condition as "left|op|right|connector|join".
    std::vector<std::wstring> Conditions(const wchar_t* text, int kind = clause::Where)
    {
        ItemList* items = nullptr;
        int position = -1, length = -1;
        std::vector<std::wstring> shown;
        // Nothing is freed on this path: a refused parse leaves the list null, which
        // RefusesConditionsItCannotReadAndSaysWhere checks.
        if (shr_SqlParseConditions(request, text, kind, &items, &position, &length) != 0) {
            shown.push_back(Format(L"error at %d+%d", position, length));
            return shown;
        }
        // Format builds separate strings, so the result stays valid after the conditions are freed
        // below. The right operand goes through OrEmpty because it may be null.
        for (const tagDBCondition* item : Items<tagDBCondition>(items))
            shown.push_back(
                Format(L"%s|%s|%s|%s|%d", item->left, item->op, OrEmpty(item->right), item->connector, item->join));
        shr_SqlConditionsFree(request, items);
        return shown;
    }

    // Must stay declared before request: members are initialised in declaration order, and request
    // is created from heap.get().
    UniqueHeap heap;
    tagDBRequest* request;
};

using Texts = std::vector<std::wstring>;

TEST_F(Scanner, SplitsWhereAndHavingConditions)
{
    // The last field tells the outer join: *= gives 1, =* gives 2, everything else 0, and the
    // operator itself is reduced to a plain "=". Grouping brackets stay on the operand they touch,
    // as in "(a" and "2)". The "and" of "between 1 and 5", and those inside a subquery, a quoted
    // text or a comment, do not split a condition. The last condition has an empty connector.
    const struct {
        const wchar_t* text;
        Texts conditions;
    } cases[] = {
        {L"select * from t where a = 1 and b > 2", {L"a|=|1|and|0", L"b|>|2||0"}},
        {L"select * from t1, t2 where t1.x *= t2.y", {L"t1.x|=|t2.y||1"}},
        {L"select * from t1, t2 where t1.x =* t2.y and t1.z like 'a%'", {L"t1.x|=|t2.y|and|2", L"t1.z|like|'a%'||0"}},
        {L"select 'where x = 1' from t /* where y = 2 */ where c <> 'and or' or d is not null",
         {L"c|<>|'and or'|or|0", L"d|is not|null||0"}},
        {L"select * from t where (a = 1 or b = 2) and c between 1 and 5",
         {L"(a|=|1|or|0", L"b|=|2)|and|0", L"c|between|1 and 5||0"}},
        {L"select * from t where x in (select y from u where u.q = 1 and u.r = 2) and upper(n) = 'A' order by 1",
         {L"x|in|(select y from u where u.q = 1 and u.r = 2)|and|0", L"upper(n)|=|'A'||0"}},
        {L"select * from t where a = 1 -- and b = 2\n group by a", {L"a|=|1||0"}},
        {L"select * from t", {}},
    };
    // The text is narrowed character by character just for the failure message; the samples are
    // plain ASCII, so nothing is lost.
    for (const auto& example : cases)
        EXPECT_EQ(Conditions(example.text), example.conditions)
            << std::string(example.text, example.text + wcslen(example.text));

    // The next two calls check where a clause stops: having ends at "order by", and where ends at
    // "having" without taking over its condition.
    EXPECT_EQ(Conditions(L"select a, count(*) from t group by a having count(*) > 1 order by a", clause::Having),
              Texts{L"count(*)|>|1||0"});
    EXPECT_EQ(Conditions(L"select a from t where b = 1 having count(*) > 1", clause::Where), Texts{L"b|=|1||0"});
}

TEST_F(Scanner, RefusesConditionsItCannotReadAndSaysWhere)
{
    // The position is the zero-based index of the piece that cannot be read. In "select * from t
    // where a = 1 and (b = 2" index 32 is the bracket that is never closed, not the end of the
    // text. Likewise an open quote or comment is reported where it starts, and a dangling "and" at
    // the "and" itself.
    const struct {
        const wchar_t* text;
        int position;
    } cases[] = {
        {L"select * from t where a = 1 and (b = 2", 32},
        {L"select * from t where a = and b = 1", 26},
        {L"select * from t where a = 1 and", 28},
        {L"select * from t where a = 'open", 26},
        {L"select * from t where a b", 24},
        {L"select * from t where a = 1 /* end", 28},
    };
    for (const auto& example : cases) {
        // Reset for each case, so that a value left by the previous one cannot satisfy the checks.
        ItemList* items = nullptr;
        int position = -1, length = -1;
        EXPECT_EQ(shr_SqlParseConditions(request, example.text, clause::Where, &items, &position, &length),
                  error::Failed)
            << std::string(example.text, example.text + wcslen(example.text));
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(position, example.position) << std::string(example.text, example.text + wcslen(example.text));
        EXPECT_GT(length, 0);
        EXPECT_NE(request->messageText[0], 0);
    }
}

TEST_F(Scanner, ListsTheTablesOfFromWithAliasesAndOuterJoins)
{
    ItemList* items = nullptr;
    wchar_t* first = nullptr;
    // Mixes the forms a from clause can take: owner prefix, quoted name with a blank, table hint,
    // ANSI join, three-part name, and an old style *= join in the where clause. The comma after
    // the on condition must still start a fourth table.
    const wchar_t* text = L"select * from dbo.orders o, \"order line\" l holdlock left outer join product p on "
                          L"l.prod_id = p.prod_id, kz.sales.customer where o.cust_id *= l.x order by 1";
    ASSERT_EQ(shr_SqlParseTables(request, text, &items, &first), 0) << request->messageText;
    const std::vector<tagPDVFromItem*> from = Items<tagPDVFromItem>(items);
    // Asserted rather than expected, because the lines below index the vector up to 3.
    ASSERT_EQ(from.size(), 4u);
    // The first table comes back without its owner, as a separate string that the caller frees.
    EXPECT_STREQ(first, L"orders");
    EXPECT_STREQ(from[0]->owner, L"dbo");
    EXPECT_STREQ(from[0]->alias, L"o");
    EXPECT_STREQ(from[1]->table, L"order line");
    EXPECT_EQ(from[1]->holdlock, 1);
    EXPECT_STREQ(from[2]->table, L"product");
    EXPECT_EQ(from[2]->joinKind, 1);
    EXPECT_STREQ(from[3]->database, L"kz");
    EXPECT_STREQ(from[3]->owner, L"sales");
    shr_SqlTablesFree(request, items);
    shr_MemFree(request->heap, first);

    // Without outputs: the outer joins, of the ANSI join first.
    ASSERT_EQ(shr_SqlParseTables(request, text, nullptr, nullptr), 0);
    // With both outputs null the call leaves its list in request->result, which has to be cast
    // back to a list. The caller then owns the list, the items and their texts.
    auto* joins = reinterpret_cast<ItemList*>(request->result);
    const std::vector<tagPDVOuterJoinItem*> outer = Items<tagPDVOuterJoinItem>(joins);
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_STREQ(outer[0]->left, L"l.prod_id");
    // In both joins the outer table stands on the left, so side equals the left operand.
    EXPECT_STREQ(outer[0]->side, L"l.prod_id");
    EXPECT_STREQ(outer[0]->rightCorrelation, L"p");
    EXPECT_STREQ(outer[1]->left, L"o.cust_id");
    EXPECT_STREQ(outer[1]->side, L"o.cust_id");
    EXPECT_STREQ(outer[1]->leftQualifier, L"o");
    // Works from the inside out: the texts of an item, then the item, and the list itself after
    // the loop. Freeing the item first would lose the pointers to its texts.
    for (tagPDVOuterJoinItem* item : outer) {
        for (wchar_t* part : {item->left, item->right, item->op, item->side, item->leftQualifier, item->rightQualifier,
                              item->leftCorrelation, item->rightCorrelation})
            shr_MemFree(request->heap, part);
        shr_MemFree(request->heap, item);
    }
    shr_ListDestroy(joins);

    // A subquery in place of a table is refused, and so is a statement without any from clause.
    EXPECT_EQ(shr_SqlParseTables(request, L"select * from (select 1) x", &items, nullptr), error::Failed);
    EXPECT_EQ(shr_SqlParseTables(request, L"select 1", &items, nullptr), error::Failed);
}

TEST_F(Scanner, SplitsSelectAndOrderLists)
{
    // The table list is parsed first because the item parsers use it to resolve aliases:
    // "o.order_id" becomes column order_id of table orders with correlation o. It serves every
    // call in this test and is freed last.
    ItemList* from = nullptr;
    const wchar_t* text = L"select distinct o.order_id, c.company as \"Company Name\", count(*) n, 'a,b', "
                          L"coalesce(x, 'from y') from orders o join customer c on c.cust_id = o.cust_id "
                          L"order by 2 desc, o.order_id, upper(c.company) asc";
    ASSERT_EQ(shr_SqlParseTables(request, text, &from, nullptr), 0);
    ItemList* items = nullptr;
    // Starts as TRUE so that the FALSE expected below proves the call wrote it.
    BOOL lost = TRUE;
    ASSERT_EQ(shr_SqlParseColumns(request, text, from, nullptr, &items, nullptr, &lost), 0) << request->messageText;
    const std::vector<tagPDVColumnItem*> columns = Items<tagPDVColumnItem>(items);
    // Five, although the text holds more commas: those inside 'a,b' and inside the brackets of
    // coalesce do not separate columns. The word from inside 'from y' does not end the list
    // either.
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_STREQ(columns[0]->text, L"order_id");
    EXPECT_STREQ(columns[0]->table, L"orders");
    EXPECT_STREQ(columns[0]->correlation, L"o");
    EXPECT_EQ(columns[0]->isExpression, 0);
    EXPECT_STREQ(columns[1]->alias, L"Company Name");
    EXPECT_STREQ(columns[2]->text, L"count(*)");
    EXPECT_STREQ(columns[2]->alias, L"n");
    EXPECT_EQ(columns[2]->isExpression, 1);
    EXPECT_STREQ(columns[3]->text, L"'a,b'");
    EXPECT_STREQ(columns[4]->text, L"coalesce(x, 'from y')");
    EXPECT_FALSE(lost);
    shr_SqlItemsFree(request, items);

    ASSERT_EQ(shr_SqlParseItemList(request, text, from, clause::OrderBy, nullptr, &items), 0);
    const std::vector<tagPDVColumnItem*> order = Items<tagPDVColumnItem>(items);
    ASSERT_EQ(order.size(), 3u);
    // The direction is cut off the text and kept in ascending: "2 desc" gives "2" and 0. An item
    // without a direction counts as ascending.
    EXPECT_STREQ(order[0]->text, L"2");
    EXPECT_EQ(order[0]->ascending, 0);
    EXPECT_STREQ(order[1]->text, L"order_id");
    EXPECT_EQ(order[1]->ascending, 1);
    EXPECT_STREQ(order[2]->text, L"upper(c.company)");
    EXPECT_EQ(order[2]->isExpression, 1);
    shr_SqlItemsFree(request, items);

    // A statement without the clause has no items; the list alone is read as it stands.
    ASSERT_EQ(shr_SqlParseItemList(request, L"select a from t", from, clause::GroupBy, nullptr, &items), 0);
    EXPECT_EQ(items, nullptr);
    ASSERT_EQ(shr_SqlParseItemList(request, L"a, t.b", from, clause::GroupBy, nullptr, &items), 0);
    EXPECT_EQ(shr_ListCount(items), 2);
    shr_SqlItemsFree(request, items);
    shr_SqlTablesFree(request, from);
}

TEST_F(Scanner, FindsKeywordsOutsideQuotesCommentsAndBrackets)
{
    // Five decoys precede the real keyword: one in each kind of quote, one in a block comment, one
    // in brackets and one in a line comment. Only the one after the line break counts.
    const wchar_t* text = L"select 'from', \"from\" /* from */, (select 1 from z) -- from\n from t where a = 1";
    BOOL found = FALSE;
    int position = -1;
    shr_SqlFindKeyword(request, L"from", text, &found, &position, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::wstring(text + position, 6), L"from t");
    // The same variable now receives the start of the clause that follows from.
    EXPECT_TRUE(shr_SqlClauseAfterFrom(request, text, &position));
    EXPECT_EQ(std::wstring(text + position, 5), L"where");
    EXPECT_TRUE(shr_SqlBeginsWith(L"  /* note */ -- x\n SELECT 1", L"select"));
    EXPECT_FALSE(shr_SqlBeginsWith(L"selection", L"select"));
    // A run of blanks matches the single blank of a two-word keyword, while a word that merely
    // starts with the keyword, such as "index" for "in", does not match.
    EXPECT_TRUE(shr_SqlWordIs(L"not  in (1)", L"not in"));
    EXPECT_FALSE(shr_SqlWordIs(L"index", L"in"));
}

TEST_F(Scanner, ScansQualifiedNames)
{
    tagPDVNameScan scan{};
    // Inside the quoted name a doubled quote stands for one quote, and the blank before the
    // closing quote belongs to the name.
    scan.text = L"sales.\"Order \"\"Lines\"\" \" set x = 1";
    scan.tableMode = 1;
    const wchar_t* end = nullptr;
    EXPECT_EQ(shr_SqlScanName(request, &scan, &end, 0), 2);
    EXPECT_STREQ(scan.owner, L"sales");
    EXPECT_STREQ(scan.table, L"Order \"Lines\" ");
    // The end pointer stops right behind the name and keeps the following blank.
    EXPECT_STREQ(end, L" set x = 1");

    tagPDVNameScan column{};
    column.text = L"o.amount * 2";
    EXPECT_EQ(shr_SqlScanName(request, &column, &end, 0), 2);
    // The name itself still scans as two parts; the "* 2" behind it is what marks the column as an
    // expression.
    EXPECT_EQ(column.isExpression, 1);
    tagPDVNameScan number{};
    number.text = L"12";
    // A number is not a name, which a negative result reports.
    EXPECT_LT(shr_SqlScanName(request, &number, &end, 0), 0);
}

TEST_F(Scanner, NormalisesBlanksButNotQuotesOrCommentEnds)
{
    wchar_t* normal = shr_SqlNormalize(request->heap, L"select  a,\r\n  'x   y' -- keep\n from\t\"t  1\"  ");
    // The line break after the comment survives as \r\n, because turning it into a blank would
    // pull "from" into the comment. Elsewhere runs of blanks, tabs and breaks shrink to one blank,
    // quoted text stays untouched and trailing blanks go.
    EXPECT_STREQ(normal, L"select a, 'x   y' -- keep\r\nfrom \"t  1\"");
    shr_MemFree(request->heap, normal);
    wchar_t* escaped = shr_SqlQuoteEscape(request->heap, L"O'Brien");
    EXPECT_STREQ(escaped, L"O''Brien");
    shr_MemFree(request->heap, escaped);
}

TEST_F(Scanner, ReadsAndWritesDatabaseParameters)
{
    // The semicolon and equals signs inside the quotes belong to the value; entries are separated
    // by commas outside quotes.
    shr_DbSetText(request, &request->dbParmText, L"ConnectString='DSN=a;UID=b', Release='15', DisableBind=1");
    ItemList* parms = nullptr;
    ASSERT_EQ(shr_DbParmParse(request, &parms), 0);
    tagDBParm* entry = nullptr;
    // Keywords are found whatever their case: the text spells this one ConnectString.
    ASSERT_TRUE(shr_DbParmGet(request, parms, L"connectstring", &entry));
    EXPECT_STREQ(entry->value, L"DSN=a;UID=b");
    ASSERT_TRUE(shr_DbParmGet(request, parms, L"DisableBind", &entry));
    EXPECT_EQ(shr_DbParmValueToInt(entry), 1);
    EXPECT_FALSE(shr_DbParmGet(request, parms, L"Missing", &entry));
    shr_DbParmFree(request, &parms);

    shr_DbParmSet(request, L"AppName", L"Mike's tool");
    // A null value removes the keyword. A new keyword goes to the end, its value quoted with inner
    // quotes doubled, and the text is written back without blanks after the commas.
    shr_DbParmSet(request, L"Release", nullptr);
    EXPECT_STREQ(request->dbParmText, L"ConnectString='DSN=a;UID=b',DisableBind=1,AppName='Mike''s tool'");
    // A keyword set again keeps its place and spelling, whatever case the caller gives.
    shr_DbParmSet(request, L"connectstring", L"DSN=b");
    EXPECT_STREQ(request->dbParmText, L"ConnectString='DSN=b',DisableBind=1,AppName='Mike''s tool'");
}

TEST_F(Scanner, SplitsScriptsIntoStatements)
{
    // Run against no database: each statement reaches the driver, and the first refusal stops the script.
    shr_DbSetText(request, &request->dbParmText, nullptr);
    // Statements are collected in loggedStatements, where the test reads them back.
    request->logOnly = 1;
    EXPECT_EQ(shr_DbRunSqlText(request, L"create table a (x varchar(9) default ';');\n"
                                        L"-- a comment; with a semicolon\n"
                                        L"insert into a values ('go')\ngo\n  GO  \n"
                                        L"/* ; */ delete from a"),
              0);
    Texts logged;
    for (const wchar_t* text : Items<const wchar_t>(static_cast<ItemList*>(request->loggedStatements)))
        logged.emplace_back(text);
    // Both a semicolon and a line holding just "go", in any case and with blanks around it, end a
    // statement. Neither splits inside quotes or comments, and a comment stays with the statement
    // after it. The second "GO" follows the first directly and adds no empty statement.
    EXPECT_EQ(logged,
              (Texts{L"create table a (x varchar(9) default ';')",
                     L"-- a comment; with a semicolon\ninsert into a values ('go')", L"/* ; */ delete from a"}));
    // The texts were copied into logged above, so clearing the log does not affect the comparison.
    shr_DbLogClear(request);
}

// Uses no fixture, so it creates its own heap and request and frees them in reverse order at the
// end.
TEST(Values, DecimalTextKeepsEveryDigitOrIsRefused)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* shown; // null: refused
    };
    // Trailing zeros after the point are kept, outer blanks are dropped, and an exponent is worked
    // into the digits: 1.5E3 reads 1500 and 25e-2 reads 0.25. The limit is 2^96 - 1; one more is
    // refused rather than rounded. Negative zero loses its sign.
    const Case cases[] = {
        {L" -123.4500 ", L"-123.4500"},
        {L"79228162514264337593543950335", L"79228162514264337593543950335"}, // the largest that fits
        {L"79228162514264337593543950336", nullptr},
        {L"1.5E3", L"1500"},
        {L"25e-2", L"0.25"},
        {L"-0", L"0"},
        {L"12x", nullptr},
        {L"", nullptr},
        {L"E5", nullptr},
    };
    Heap* heap = shr_HeapCreate(L"decimals");
    tagDBRequest* request = shr_DbRequestCreate(heap);
    for (const Case& c : cases) {
        tagDBDecimal value{};
        const bool read = shr_DbDecimalFromText(c.text, &value) != FALSE;
        EXPECT_EQ(read, c.shown != nullptr) << c.text;
        // Goes on to the text only if the value was read and a text is expected; a mismatch
        // between the two has already been reported above.
        if (!read || !c.shown)
            continue;
        wchar_t* shown = nullptr;
        shr_DbValueToText(request, &value, rt::Decimal, &shown);
        EXPECT_STREQ(shown, c.shown) << c.text;
        shr_MemFree(heap, shown);
    }
    shr_DbRequestFree(request);
    shr_HeapDestroy(heap);
}

} // namespace
} // namespace kz::test
