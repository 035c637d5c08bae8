// The form painter's text work: form names, the style buttons' layout, style markers, headings, quoting, and the
// statements cut out of generated source and style specifications.

#include "painters/formpainter/form_text.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

TEST(FormText, FormKindsComeFromTheControlNameInAnyCase)
{
    constexpr std::pair<const wchar_t*, int> kCases[] = {
        {L"rv_freeform", 1},       {L"RV_GRID", 2},           {L"rv_master_12many", 5}, {L"rv_master_many21", 10},
        {L"rv_detail_12many", 18}, {L"rv_detail_many21", 33}, {L"rv_grid1", 0},         {L"rv_1", 0},
    };
    for (const auto& [name, expected] : kCases)
        EXPECT_EQ(FormKindOf(name), expected) << name;
}

TEST(FormText, StyleButtonsAreLaidOutInColumnsOfUpToThreeRows)
{
    constexpr std::tuple<int, int, int> kCases[] = {
        {1, 1, 1}, {4, 4, 1}, {5, 5, 1}, {6, 3, 2}, {7, 4, 2}, {8, 4, 2}, {9, 3, 3}, {12, 4, 3}, {25, 5, 3},
    };
    for (const auto& [count, columns, rows] : kCases) {
        const StyleGrid grid = LayoutStyles(count);
        EXPECT_EQ(grid.columns, columns) << count;
        EXPECT_EQ(grid.rows, rows) << count;
    }
}

TEST(FormText, AStyleWindowIsKnownByTheMarkerAtTheStartOfItsComment)
{
    EXPECT_EQ(StyleDescription(L"  style: Report", L"Style:", L"Style"), L"Report");
    EXPECT_EQ(StyleDescription(L"STYLE Wide grid", L"Style:", L"Style"), L"Wide grid");
    EXPECT_EQ(StyleDescription(L"The orders window", L"Style:", L"Style"), std::nullopt);
}

TEST(FormText, HeadingsAndQuotedTexts)
{
    EXPECT_EQ(ColumnHeading(L"order_date"), L"Order Date");
    EXPECT_EQ(ColumnHeading(L"emp_name"), L"Emp Name");
    EXPECT_EQ(QuoteForModify(L"It's \"x\" ~"), L"It~'s ~\"x~\" ~~");
    EXPECT_EQ(QuoteForModify(L""), L"");
}

// Generated source is cut at its statements, not at the first place where a word happens to occur.
TEST(FormText, StatementsAreFoundAsWholeItems)
{
    const std::wstring source = L"ravelin(style=grid)\n"
                                L"table(column=(type=char(10) name=header_table dbname=\"t.header(\") "
                                L"select=\"select 'a)' from t\")\n"
                                L"header(height=20)\n"
                                L"text(band=header name=a_t text=\"table(\")\n";
    EXPECT_EQ(StatementOf(source, L"table"), L"table(column=(type=char(10) name=header_table dbname=\"t.header(\") "
                                             L"select=\"select 'a)' from t\")");
    EXPECT_EQ(StatementOf(source, L"HEADER"), L"header(height=20)");
    EXPECT_EQ(StatementOf(source, L"summary"), L"");
    EXPECT_EQ(SourceBefore(source, L"text").find(L"text(band"), std::wstring::npos);
    EXPECT_NE(SourceBefore(source, L"text").find(L"header(height=20)"), std::wstring::npos);
}

TEST(FormText, TheColumnsOfATableStatement)
{
    const auto columns = TableColumns(L"table(column=(type=long name=emp_id dbname=\"employee.emp_id\" key=yes) "
                                      L"column=(type=char(30) name=note dbname=\"n.te~\"xt\") "
                                      L"select=\"select column from t\")");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, L"emp_id");
    EXPECT_EQ(columns[0].dbName, L"employee.emp_id");
    EXPECT_EQ(columns[1].dbName, L"n.te\"xt");
}

TEST(FormText, StyleSpecificationsGetTheirOptionsInTheFirstGroup)
{
    EXPECT_EQ(AddStyleOptions(L"style(type=grid) text(alignment=\"0\")", L"table_qualify_names=yes"),
              L"style(type=grid table_qualify_names=yes) text(alignment=\"0\")");
    EXPECT_EQ(ReplaceFirstGroup(L"style(type=freeform) column(alignment=\"0\")", L"style(type=form) "),
              L"style(type=form)  column(alignment=\"0\")");
}

TEST(FormText, RetrievalArgumentsAreReadFromTheStatementsArgItems)
{
    using Arguments = std::vector<std::pair<std::wstring, std::wstring>>;
    const std::pair<const wchar_t*, Arguments> kCases[] = {
        {L"select emp.name from emp where emp.id > :low\x0001 ARG(NAME = \"low\" TYPE = number) ",
         {{L"low", L"number"}}},
        {L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\") ) ARG(NAME = \"a\" TYPE = string)  arg(type = datelist name = "
         L"\"b\")",
         {{L"a", L"string"}, {L"b", L"datelist"}}},
        // Inside literals and names an ARG( is no item.
        {L"select 'ARG(NAME = \"x\" TYPE = number)' from emp where emp.target_arg(1) = 1", {}},
        {L"select emp.name from emp", {}},
    };
    for (const auto& [text, expected] : kCases) {
        Arguments found;
        for (const SelectArgument& argument : SelectArguments(text))
            found.emplace_back(argument.name, argument.type);
        EXPECT_EQ(found, expected) << text;
    }
}

TEST(FormText, AnObjectsArgumentsAreReadFromItsTable)
{
    const auto arguments = ObjectArguments(L"((\"low\", number), (\"who\", string, \"A, ~\"B~\"\"),(\"day\",date))");
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0].name, L"low");
    EXPECT_EQ(arguments[0].type, L"number");
    EXPECT_EQ(arguments[1].value, L"A, \"B\"");
    EXPECT_EQ(arguments[2].type, L"date");
    EXPECT_TRUE(ObjectArguments(L"?").empty());
}

} // namespace
} // namespace kz::form
