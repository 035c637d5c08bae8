// The sheet toolbar: its commands by what the painter shows, and the Return button by who started it.

#include "kz/shell/toolbars.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/sql_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz::test {
namespace {

std::vector<WORD> Ask(WPARAM kind, const tagPDVContext& context)
{
    WORD buffer[kMaxToolbarAnswer] = {};
    const auto count = PDV_ToolbarCommands(kind, reinterpret_cast<LPARAM>(buffer), &context);
    return {buffer, buffer + count};
}

TEST(ToolbarTest, CommandsAndTheReturnButtonFollowTheStatementAndItsCaller)
{
    struct Case {
        int statementKind;
        int callerKind;
        bool syntax;
        std::vector<WORD> commands;
        WORD back;
    };
    const Case cases[] = {
        // A select painted for an INSERT's rows: the full list, and the way back to the insert.
        {stmt::Select,
         caller_kind::Insert,
         false,
         {1450, 2178, 1452, 0xFFFF, 2122, 2128, 0xFFFF, 1746, 0xFFFF, 1},
         2156},
        {stmt::Select, caller_kind::FormPainter, false, {1452, 0xFFFF, 2122, 2128, 0xFFFF, 1}, 1314},
        // A query object has no Return button: its list ends with Close.
        {stmt::Query, caller_kind::None, false, {1452, 4551, 0xFFFF, 2122, 2128, 0xFFFF, 1746, 0xFFFF, 2290}, 2146},
        {stmt::Insert, caller_kind::Script, false, {2122, 2142, 0xFFFF, 1}, 2148},
        {stmt::Select, caller_kind::Script, true, {1258, 1260, 1262, 1264, 1266, 1268, 0xFFFF, 1}, 2148},
        {stmt::UnionMember, stmt::Query, false, {1450, 2178, 1452, 0xFFFF, 2122, 2128, 0xFFFF, 1746, 0xFFFF, 1}, 2008},
        {stmt::UnionMember, stmt::View, false, {1450, 2178, 1452, 0xFFFF, 2122, 2128, 0xFFFF, 1746, 0xFFFF, 1}, 2152},
    };
    for (const Case& c : cases) {
        tagPDVContext context{};
        context.statementKind = c.statementKind;
        context.callerKind = c.callerKind;
        context.syntaxMode = c.syntax;
        EXPECT_EQ(Ask(toolbar::MainBar, context), c.commands) << c.statementKind << " for " << c.callerKind;
        EXPECT_EQ(Ask(toolbar::Palette, context), c.commands) << c.statementKind << " for " << c.callerKind;
        EXPECT_EQ(Ask(toolbar::Placeholder, context), std::vector<WORD>{c.back})
            << c.statementKind << " for " << c.callerKind;
        EXPECT_TRUE(PDV_IsReturnCommand(c.back) || c.statementKind == stmt::Query);
    }
    // Commands without a picture of their own borrow one; others answer none.
    tagPDVContext context{};
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, 1746, &context), 1814);
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, 2156, &context), 1314);
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, 1452, &context), 0);
}

} // namespace
} // namespace kz::test
