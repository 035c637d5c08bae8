/*
 * Parses expression texts and evaluates them against a small fixed table, comparing each outcome
 * as text. The table stands behind the row interface that the evaluator asks for columns, row
 * numbers, groups and pages. A helper joins the two steps, so most cases are just an expression,
 * sometimes a row, and the expected text. Parse failures and the check for unknown columns are
 * tested directly on the parser's result.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/ravelin/expression/expression.h"
#include "support/text.h"

namespace kz::ravelin {
namespace {

// Three rows of (name, salary, dept); row 2 has no salary. Rows 1 and 2 are one group of level 1, row 3 another;
// the rows are on page 2 of 5.
class Rows final : public ExprRow {
public:
    // Ids run from 1 to 3, and 0 means no such column. Names match in any case, and "#2" gives 2
    // without a lookup.
    int ColumnId(std::wstring_view name) const override
    {
        if (name.starts_with(L'#'))
            return ParseInt(name.substr(1)).value_or(0);
        const std::map<std::wstring, int, std::less<>> ids{{L"name", 1}, {L"salary", 2}, {L"dept", 3}};
        const auto found = ids.find(ToLower(name));
        return found == ids.end() ? 0 : found->second;
    }
    ExprValue Column(int id) const override { return ColumnInRow(id, row); }
    int RowNumber() const override { return row; }
    int RowCount() const override { return 3; }
    // Row numbers count from 1 and must lie in 1 to 3, because number - 1 indexes the arrays
    // unchecked.
    ExprValue ColumnInRow(int id, int number) const override
    {
        const wchar_t* names[] = {L"Ann", L"Bo", L"Cy"};
        // The 0 only keeps the positions aligned; row 2 returns null before it could be read.
        const double salaries[] = {1000, 0, 2500.5};
        if (id == 1)
            return ExprValue::Of(names[number - 1]);
        if (id == 2)
            return number == 2 ? ExprValue::Null() : ExprValue::Of(salaries[number - 1]);
        if (id == 3)
            return ExprValue::Of(L"10");
        return ExprValue::Null();
    }
    // Both ends of the range are inclusive: row 2 gives (1, 2), row 3 gives (3, 3).
    std::optional<std::pair<int, int>> GroupRows(int level) const override
    {
        if (level != 1)
            return std::nullopt;
        return row < 3 ? std::pair(1, 2) : std::pair(3, 3);
    }
    std::optional<std::pair<int, int>> Page() const override { return std::pair(2, 5); }
    int row = 1;
};

// A parse failure comes back as "error: ..." text, so a broken case shows its message in the
// mismatch. A null result and the text 'null' look the same here.
std::wstring Value(const wchar_t* text, int row = 1)
{
    std::wstring error;
    const auto expression = Expression::Parse(text, &error);
    if (!expression)
        return L"error: " + error;
    Rows rows;
    rows.row = row;
    const ExprValue value = expression->Evaluate(rows);
    return value.IsNull() ? L"null" : value.Text();
}

TEST(RavelinExpression, OperatorsFunctionsAndColumnsGiveTheirValues)
{
    // All of these run in row 1. For instance, len('Ann') is 3 and the first 'na' at or after
    // position 4 of 'banana' is at 5, giving 8. The sum and count over all rows skip the null
    // salary.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"1 + 2 * 3", L"7"},
        {L"(1 + 2) * 3 ^ 2", L"27"},
        {L"-salary / 4", L"-250"},
        {L"name + '!'", L"Ann!"},
        {L"string(#1)='Ann'", L"true"},
        {L"string(#1)=\"ann\"", L"false"},
        {L"#3 > 5", L"true"}, // a text that holds a number compares as one
        {L"salary >= 1000 and not (name = 'Bo')", L"true"},
        {L"len(name) + pos('banana', 'na', 4)", L"8"},
        {L"upper(left(name, 2)) + mid('abcdef', 3, 2) + right('xyz', 1)", L"ANcdz"},
        {L"if(salary > 5000, 'high', 'low')", L"low"},
        {L"round(2500.456, 2)", L"2500.46"},
        {L"match(name, '^A.*n$')", L"true"},
        {L"match('x42', '[0-9]+')", L"true"},
        {L"match('x42', '^[0-9]')", L"false"},
        {L"sum(salary for all)", L"3500.5"},
        {L"count(salary for all)", L"2"},
        {L"max(name for all)", L"Cy"},
        {L"getrow() = 1 or 1 / 0 = 1", L"true"},
        {L"1 / 0", L"null"},
        {L"'a~'b'", L"a'b"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Value(text), expected) << text;
}

TEST(RavelinExpression, AggregatesForAGroupTakeTheRowsOfTheRowsGroup)
{
    // The row picks the group: from row 2, whose own salary is null, the sum still finds the 1000
    // of row 1.
    const std::tuple<const wchar_t*, int, const wchar_t*> cases[] = {
        {L"count(name for group 1)", 1, L"2"},
        {L"count(name for group 1)", 3, L"1"},
        {L"sum(salary for group 1)", 2, L"1000"},
        {L"max(name for group 1) + '/' + min(name for all)", 3, L"Cy/Ann"},
        {L"sum(salary for group 2)", 1, L"null"}, // no such group
        {L"'Page ' + string(page()) + ' of ' + string(pagecount())", 1, L"Page 2 of 5"},
    };
    for (const auto& [text, row, expected] : cases)
        EXPECT_EQ(Value(text, row), expected) << text << " in row " << row;
}

TEST(RavelinExpression, NullsPropagateAndConditionsOnThemAreNotTrue)
{
    EXPECT_EQ(Value(L"salary + 1", 2), L"null");
    EXPECT_EQ(Value(L"salary > 0", 2), L"null");
    EXPECT_EQ(Value(L"isnull(salary)", 2), L"true");
    // Null or true is true, while null and true stays null, as the next case shows.
    EXPECT_EQ(Value(L"salary > 0 or name = 'Bo'", 2), L"true");
    EXPECT_EQ(Value(L"salary > 0 and name = 'Bo'", 2), L"null");
}

TEST(RavelinExpression, BadTextsSayWhereTheyGoWrong)
{
    for (const wchar_t* text : {L"1 +", L"(1", L"'open", L"f(1 2)", L"1 ? 2", L"sum(x for each)", L"sum(x for group)",
                                L"sum(x for group 0)", L"sum(x for group 1.5)", L""}) {
        std::wstring error;
        EXPECT_FALSE(Expression::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The brackets balance, so it is the depth of nesting that must be refused.
    std::wstring deep(200, L'(');
    EXPECT_FALSE(Expression::Parse(deep + L"1" + std::wstring(200, L')')));

    // An unknown column does not stop parsing; it is found only when the names are checked against
    // a row.
    const auto expression = Expression::Parse(L"name = 'x' and wage > 1");
    ASSERT_TRUE(expression);
    std::wstring unknown;
    EXPECT_FALSE(expression->NamesOnlyKnownColumns(Rows(), &unknown));
    EXPECT_EQ(unknown, L"wage");
}

} // namespace
} // namespace kz::ravelin
