// The cursors and procedures a script declares, as the compiler reads them for the statement painters.

#include "kz/compiler/sql_declarations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz::test {
namespace {

// One declaration as the tests compare it, detached from the compiler's list. Read has the
// compiler list the declarations of a script, copies each into a Found and frees the list, so the
// tests work on plain values in the order of the list.
struct Found {
    SqlDeclarationKind kind;
    std::wstring name;
    std::wstring procedure;
    int columns;
    std::wstring text;
};

std::vector<Found> Read(const wchar_t* script)
{
    // The free function is the deleter, so the list is released on return, after the strings have
    // been copied.
    const std::unique_ptr<tagSqlDeclarations, decltype(&cmp_FreeSqlDeclarations)> list(
        cmp_ListSqlDeclarations(nullptr, script), &cmp_FreeSqlDeclarations);
    std::vector<Found> found;
    // The list is used without a null check, so the compiler has to answer an empty list even for
    // a null script, which the second test asks for.
    for (const tagSqlDeclaration& each : *list)
        found.push_back({each.kind, each.name, each.procedure, each.columns, each.text});
    return found;
}

TEST(ScriptDeclarationsTest, CursorsAndProceduresAreReadWithTheirColumnsAndCalls)
{
    // The word declare stands here five times. The ones in the comment and in the string do not
    // count, which leaves three.
    const std::vector<Found> found = Read(L"long ll_dept = 1\r\n"
                                          L"// declare c_comment cursor for select a from b;\r\n"
                                          L"declare c_staff cursor for\r\n"
                                          L"  select emp.id, upper(emp.name), (select count(*) from dept)\r\n"
                                          L"  from emp where dept_id = :ll_dept;\r\n"
                                          L"ls_text = \"declare c_text cursor for select x from y;\"\r\n"
                                          L"DECLARE p_staff PROCEDURE FOR dbo.staff_of(:ll_dept);\r\n"
                                          L"declare c_distinct cursor for select distinct name from emp;\r\n"
                                          L"open c_staff;\r\n");
    // The test stops on a wrong size, because the lines below index the list.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].kind, SqlDeclarationKind::Cursor);
    EXPECT_EQ(found[0].name, L"c_staff");
    // A call is one column and so is a bracketed select: its inner from does not end the column
    // list.
    EXPECT_EQ(found[0].columns, 3);
    // The text runs from declare through the semicolon and keeps its line breaks.
    EXPECT_EQ(found[0].text, L"declare c_staff cursor for\r\n  select emp.id, upper(emp.name), (select count(*) from "
                             L"dept)\r\n  from emp where dept_id = :ll_dept;");
    EXPECT_EQ(found[1].kind, SqlDeclarationKind::Procedure);
    EXPECT_EQ(found[1].name, L"p_staff");
    EXPECT_EQ(found[1].procedure, L"dbo.staff_of");
    EXPECT_EQ(found[1].columns, 0);
    EXPECT_EQ(found[2].name, L"c_distinct");
    // The word distinct belongs to the select and is not taken for a column.
    EXPECT_EQ(found[2].columns, 1);
}

TEST(ScriptDeclarationsTest, WhatIsNoWholeDeclarationIsLeftOutAndALaterOneReplacesTheEarlier)
{
    struct Case {
        const wchar_t* script;
        size_t count;
    };
    // In the row that declares c1 and then C1, names are compared without regard to letter case,
    // so one declaration remains.
    const Case cases[] = {
        {L"declare c1 cursor for select a from t", 0},        // no ";"
        {L"declare c1 cursor for update t set a = 1;", 0},    // a cursor reads
        {L"declare c1 cursor select a from t;", 0},           // no FOR
        {L"x = 1 declare c1 cursor for select a from t;", 0}, // not at a statement's start
        {L"declare c1 cursor for select a from t;\r\ndeclare C1 cursor for select a, b from t;", 1},
        {L"", 0},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Read(each.script).size(), each.count) << std::string(each.script, each.script + wcslen(each.script));
    // The size alone does not tell which of the two remained. The earlier has one column and the
    // later two, so 2 means the later one.
    EXPECT_EQ(Read(L"declare c1 cursor for select a from t;\r\ndeclare C1 cursor for select a, b from t;")[0].columns,
              2);
    EXPECT_TRUE(Read(nullptr).empty());
}

} // namespace
} // namespace kz::test
