/*
 * Parses object sources into elements with named values or nested lists, writes them back and
 * compares the results. Valid sources have to survive the round trip unchanged in meaning,
 * including tilde escapes inside either kind of quote. Damaged ones have to give no result, but a
 * message and, where a case states it, the offset of the damage.
 */
#include <gtest/gtest.h>

#include "platform/ravelin/source/source.h"

namespace kz::ravelin {
namespace {

// Combines what is easily lost on the way: a key that repeats within the table, a type with
// brackets of its own, a list within a list and escaped quotes, tabs and tildes.
constexpr wchar_t kEmployees[] = LR"src(ravelin(style=grid color=16777215)
header(height=20)
detail(height=21)
table(column=(type=long name=emp_id dbname="employee.emp_id" key=yes)
      column=(type=char(40) name=emp_name dbname="employee.emp_name" update=yes)
      column=(type=decimal(2) name=salary dbname="employee.salary" update=yes)
      select="SELECT emp_id, emp_name, salary FROM employee WHERE dept_id = :dept"
      arguments=(("dept", number)) updatetable=employee updatewhere=1)
text(band=header name=emp_name_t text="Name ~"as given~"" x=10 y=2 width=100 height=16)
column(band=detail id=2 name=emp_name x=10 y=2 width=100 height=16 edit.limit=40 validation="len(emp_name) > 0~tmust be ~~named")
compute(band=summary name=total expression="sum(salary for all)" x=120 y=2 width=80 height=16)
)src";

TEST(RavelinSource, WritingWhatWasReadGivesTheSameSourceBack)
{
    ParseError error;
    const auto source = ParseSource(kEmployees, &error);
    ASSERT_TRUE(source) << error.message << " at " << error.offset;
    ASSERT_EQ(source->elements.size(), 7u);

    const Element& table = source->elements[3];
    EXPECT_EQ(table.kind, L"table");
    ASSERT_EQ(table.All(L"column").size(), 3u);
    // A column of the table is a value holding a list, so it is wrapped in an Element to look up
    // its type by name.
    EXPECT_EQ(Element({L"column", table.All(L"column")[2]->value.list}).Text(L"type"), L"decimal(2)");
    const Value& arguments = table.Find(L"arguments")->value;
    ASSERT_TRUE(arguments.isList);
    ASSERT_EQ(arguments.list.size(), 1u);
    EXPECT_EQ(arguments.list[0].value.list[0].value.text, L"dept");
    EXPECT_EQ(arguments.list[0].value.list[1].value.text, L"number");

    EXPECT_EQ(source->elements[4].Text(L"text"), L"Name \"as given\"");
    EXPECT_EQ(source->elements[5].Text(L"validation"), L"len(emp_name) > 0\tmust be ~named");

    const std::wstring written = WriteSource(*source);
    const auto again = ParseSource(written);
    ASSERT_TRUE(again) << written;
    // The parsed forms are compared, not the written text with the original, whose layout may
    // differ. Writing a second time must then repeat the first output exactly.
    EXPECT_EQ(*again, *source);
    EXPECT_EQ(WriteSource(*again), written);
}

TEST(RavelinSource, TildesEscapeInsideEitherQuote)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(text(text="a~"b"))", L"a\"b"}, {LR"(text(text='it~'s'))", L"it's"},
        {LR"(text(text="~~"))", L"~"},      {LR"(text(text="1~t2~r~n"))", L"1\t2\r\n"},
        {LR"(text(text="~x"))", L"x"},      {LR"(text(text='say "hi"'))", L"say \"hi\""},
    };
    for (const auto& [text, expected] : cases) {
        const auto source = ParseSource(text);
        ASSERT_TRUE(source) << text;
        EXPECT_EQ(source->elements[0].Text(L"text"), expected) << text;
        // The escapes have to be written so that they read back as the same text.
        EXPECT_EQ(ParseSource(WriteSource(*source)), source) << text;
    }
}

TEST(RavelinSource, DamageIsReportedWhereItIs)
{
    // Offsets count from 0: in the unclosed string, 10 is the opening quote, and in the unclosed
    // bracket, 16 is the end of the text. An offset of 0 means that the place isn't checked.
    const std::pair<const wchar_t*, size_t> cases[] = {
        {L"header(height=20", 16},  {L"line(name='open)", 10}, {L"header height=20)", 0},
        {L"column(id=1 name)", 12}, {L"text(text=)", 10},      {L"table(x=((((((((((((((((((((((((((((((((((1)))", 0},
    };
    for (const auto& [text, offset] : cases) {
        ParseError error;
        EXPECT_FALSE(ParseSource(text, &error)) << text;
        EXPECT_FALSE(error.message.empty()) << text;
        if (offset) {
            EXPECT_EQ(error.offset, offset) << text;
        }
    }
}

} // namespace
} // namespace kz::ravelin
