#include <gtest/gtest.h>

#include "painters/structure/structure.h"
#include "painters/structure/structure_resources.h"

namespace kz {
namespace {

TEST(StructureRules, EveryMemberIsCheckedWhereverTheBlankRowStands)
{
    const std::pair<KZWS_StructureRow, TextId> cases[] = {
        {{L"decimal { 30 }", L"grid_2[1 to 3, 4]"}, 0},
        {{L"decimal {31}", L"a"}, text::BadDecimalPositions},
        {{L"decimal {2", L"a"}, text::BadDecimalPositions},
        {{L"long", L"two words"}, text::BadMemberName},
        {{L"long", L"2nd"}, text::BadMemberName},
        {{L"long", L"a,b"}, text::BadMemberName},
        {{L"long", L"a[2"}, text::BadMemberName},
        {{L"long", std::wstring(41, L'a')}, text::MemberNameTooLong},
        {{L"", L"a"}, text::MemberNeedsType},
        {{L"long", L"", L"a comment"}, text::MemberNeedsName},
        {{L"S_A", L"a"}, text::MemberTypeIsStructure},
        {{L"long", L"S_A"}, text::MemberNameIsStructure},
        {{L"long", L"first"}, text::DuplicateMemberName},
    };
    for (const auto& [row, message] : cases)
        EXPECT_EQ(ValidateRows({L"s_a", {{L"long", L"first"}, {L"long"}, row}}).value_or(StructureFault{}).message,
                  message)
            << row.name;
    EXPECT_EQ(ValidateRows({L"s_a", {{L"string"}}})->message, text::StructureNeedsMember);
}

// A name too long first, then duplicates among the members (rows with a name and a type), then a type and then a name
// that are the structure's, then what the declaration refuses, and last a row that is no member but holds something:
// each looked for in every row before the next. Only a duplicate names its row.
TEST(StructureRules, EachKindOfFaultIsLookedForInEveryRowBeforeTheNext)
{
    struct Case {
        StructureRows rows;
        StructureFault fault;
    };
    const Case cases[] = {
        {{{L"long", L"s_a"}, {L"long", L"x"}, {L"long", L"x"}}, {text::DuplicateMemberName, 3}},
        {{{L"long", L"s_a"}, {L"S_A", L"y"}}, {text::MemberTypeIsStructure, 0}},
        {{{L"decimal {31}", L"a"}, {L"long", L"a"}}, {text::DuplicateMemberName, 2}},
        {{{L"long", L"2nd"}, {L"long", L"s_a"}}, {text::MemberNameIsStructure, 0}},
        {{{L"long", L"x"}, {L"long", L"x"}, {L"", L"y"}}, {text::DuplicateMemberName, 2}},
        {{{L"", L"x"}, {L"decimal {31}", L"y"}}, {text::BadDecimalPositions, 0}},
        {{{L"", L"x"}, {L"long", L"y"}, {L"long", L"", L"noted"}}, {text::MemberNeedsType, 1}},
        {{{L"long", L"", L"noted"}}, {text::StructureNeedsMember, 0}},
    };
    for (const auto& [rows, fault] : cases) {
        const std::optional<StructureFault> found = ValidateRows({L"s_a", rows});
        ASSERT_TRUE(found) << rows.back().name;
        EXPECT_EQ(found->message, fault.message) << rows.back().name;
        EXPECT_EQ(found->row, fault.row) << rows.back().name;
    }
}

// The declaration's pieces are texts of the string table, put together exactly.
TEST(StructureRules, TheDeclarationIsWrittenPieceByPiece)
{
    const KZWS_StructureRecord structure{L"s", {{L"int", L"count", L"how \"many\""}, {L"string", L"name"}, {L"long"}}};
    EXPECT_EQ(WriteDeclaration(
                  {structure.name, {{ExpandTypeName(L"int"), L"count", L"how \"many\""}, structure.rows[1]}}, true),
              L"global type s from structure\r\n\tinteger\t\tcount\t\tdescriptor \"comment\" = \"how ~\"many~\"\"\r\n"
              L"\tstring\t\tname\r\nend type\r\n");
    EXPECT_EQ(WriteDeclaration({L"s", {}}, false), L"type s from structure\r\nend type\r\n");
    EXPECT_EQ(NamespaceSection(L" using x "), L"namespace using x end namespace");
    for (const auto& [shortForm, longForm] :
         {std::pair{L"INT", L"integer"}, std::pair{L"dec", L"decimal"}, std::pair{L"Char", L"character"}})
        EXPECT_EQ(ExpandTypeName(shortForm), longForm);
}

TEST(StructureRules, AGlobalStructureIsDeclaredWithoutItsNamespace)
{
    EXPECT_EQ(DeclaredName(L"kz::samples::s_a"), L"s_a");
    EXPECT_EQ(DeclaredName(L"s_a"), L"s_a");
    EXPECT_EQ(NamespaceContent(NamespaceSection(L"kz.samples")), L"kz.samples");
    EXPECT_EQ(NamespaceContent(L"namespace\r\n using x\r\nend namespace\r\n"), L"using x");
}

} // namespace
} // namespace kz
