// A master/detail relationship as text: the detail's SELECT, the master's script and the relation text.

#include "painters/formpainter/relation.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

// Each entry gives the master column, the detail column and the argument type. One detail column
// is qualified by its table and the other is bare, and the types differ, so the tests see both
// spellings and two getters. The decimal flag, the fourth member, is left at its default.
const std::vector<RelationPair> kTwoPairs = {
    {L"order_line_order_id", L"order_line.order_id", ArgumentType::Number},
    {L"order_line_line_no", L"line_no", ArgumentType::Date},
};

TEST(Relation, TheDetailSelectReplacesItsWhereAndKeepsWhatFollows)
{
    // Each case is the detail's SELECT and the text expected from it. Without a WHERE the
    // condition goes to the end; with one, everything from it up to the next clause is replaced,
    // even when the old condition holds the word 'where' as a literal. A closing semicolon is
    // dropped, since the condition has to follow the last table.
    constexpr std::pair<const wchar_t*, const wchar_t*> kCases[] = {
        {L"select a.x from a", L"select a.x from a WHERE order_line.order_id = :order_id AND line_no = :line_no"},
        {L"select a.x from a where a.y = 'where' order by a.x desc, a.z",
         L"select a.x from a WHERE order_line.order_id = :order_id AND line_no = :line_no order by a.x desc, a.z"},
        // Keywords in quotes, in brackets and inside names are no clauses.
        {L"select \"order\", (select max(w) from b where b.k = 1) from a_where;",
         L"select \"order\", (select max(w) from b where b.k = 1) from a_where WHERE order_line.order_id = :order_id "
         L"AND line_no = :line_no"},
        {L"select x from a where y = 1 group by x having count(*) > 1",
         L"select x from a WHERE order_line.order_id = :order_id AND line_no = :line_no group by x having count(*) > "
         L"1"},
    };
    for (const auto& [select, expected] : kCases)
        EXPECT_EQ(DetailSelect(select, kTwoPairs), expected) << select;
    // The condition goes together with one of the spaces around it, so a single space is left
    // before the clause that follows.
    EXPECT_EQ(WithoutWhere(L"select x from a where y = 2 order by x"), L"select x from a order by x");
    EXPECT_EQ(WithoutWhere(L"select x from a"), L"select x from a");
}

TEST(Relation, TheMasterRetrievesTheDetailWithEachPairsValue)
{
    const std::wstring script = RowFocusScript(L"rv_master_12many", L"rv_detail_12many", kTwoPairs);
    // Searching backwards from position 0 can only match at the start, so this tests how the
    // script begins.
    EXPECT_EQ(script.rfind(L"on rowfocuschanged;long lRow\r\nif rv_master_12many.Describe(", 0), 0u) << script;
    // The arguments stand in the order of the pairs, and each pair's type picks its getter: Number
    // gives GetItemNumber, Date gives GetItemDate. Each line but the last ends in the continuation
    // mark.
    EXPECT_NE(script.find(L"rv_detail_12many.Retrieve(&\r\n"
                          L"                rv_master_12many.GetItemNumber( lRow, \"order_line_order_id\" ), & \r\n"
                          L"                rv_master_12many.GetItemDate( lRow, \"order_line_line_no\" ) )\r\n"),
              std::wstring::npos)
        << script;
    EXPECT_TRUE(script.ends_with(L"end if\r\n\r\nend on"));
    EXPECT_EQ(RelationText(kTwoPairs),
              L"order_line_order_id,order_line.order_id,number;order_line_line_no,line_no,date;");
}

TEST(Relation, EachPairsValueIsReadInItsType)
{
    // A decimal and a long share the word "number" but need different getters, so the argument
    // type alone can't choose the getter. A blob falls back to string.
    const struct {
        const wchar_t* type;
        const wchar_t* getter;
        const wchar_t* word;
    } cases[] = {
        {L"decimal(2)", L"GetItemDecimal", L"number"},
        {L"long", L"GetItemNumber", L"number"},
        {L"date", L"GetItemDate", L"date"},
        {L"time", L"GetItemTime", L"time"},
        {L"datetime", L"GetItemDateTime", L"datetime"},
        {L"char(20)", L"GetItemString", L"string"},
        {L"blob", L"GetItemString", L"string"},
    };
    for (const auto& row : cases) {
        const std::vector<RelationPair> pairs = {{L"m", L"d", ArgumentTypeOf(row.type), IsDecimalType(row.type)}};
        EXPECT_NE(
            RowFocusScript(L"rv_m", L"rv_d", pairs).find(std::wstring(L"rv_m.") + row.getter + L"( lRow, \"m\" )"),
            std::wstring::npos)
            << row.type;
        EXPECT_EQ(RelationText(pairs), std::wstring(L"m,d,") + row.word + L";") << row.type;
    }
}

// Reading is all or nothing: "a,b,number;c" starts with a complete pair, yet the rest makes the
// whole result empty.
TEST(Relation, TheRelationTextReadsBackAsItsPairs)
{
    const std::vector<RelationPair> read = ParseRelationText(RelationText(kTwoPairs));
    // The loop indexes kTwoPairs by the size of what was read, so a wrong size must end the test
    // here.
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].masterColumn, kTwoPairs[i].masterColumn);
        EXPECT_EQ(read[i].detailColumn, kTwoPairs[i].detailColumn);
        EXPECT_EQ(read[i].type, kTwoPairs[i].type);
    }
    // A text that some other use put into the tag is no relationship.
    for (const wchar_t* text : {L"", L"a note", L"a,b;", L",b,number;", L"a,b,number;c"})
        EXPECT_TRUE(ParseRelationText(text).empty()) << text;
}

TEST(Relation, ArgumentsAreTypedByTheMasterColumn)
{
    constexpr std::pair<const wchar_t*, ArgumentType> kCases[] = {
        {L"long", ArgumentType::Number}, {L"decimal(2)", ArgumentType::Number}, {L"char(30)", ArgumentType::String},
        {L"date", ArgumentType::Date},   {L"DateTime", ArgumentType::DateTime}, {L"time", ArgumentType::Time},
        {L"blob", ArgumentType::String},
    };
    for (const auto& [type, expected] : kCases)
        EXPECT_EQ(ArgumentTypeOf(type), expected) << type;
    // The argument is named after the detail column without its table: order_line.order_id gives
    // order_id, and line_no stays as it is. These are the names behind the colons in the detail's
    // SELECT.
    EXPECT_EQ(ArgumentName(kTwoPairs[0]), L"order_id");
    EXPECT_EQ(ArgumentName(kTwoPairs[1]), L"line_no");
}

} // namespace
} // namespace kz::form
