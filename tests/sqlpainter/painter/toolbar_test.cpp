// The sheet toolbar: its commands by what the painter shows, and the Return button by who started it; the sheet's
// title by the statement it paints.

#include "kz/runtime/commands.h"
#include "kz/shell/toolbars.h"
#include "kz/sqlpainter/query_model.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/values/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz::test {
namespace {

constexpr WORD kSep = cmd::Separator;
constexpr WORD kBack = cmd::Placeholder;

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
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_INSERT},
        {stmt::Select,
         caller_kind::FormPainter,
         false,
         {cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, kBack},
         cmd::ReturnToFormPainter},
        // A query object has no Return button: its list ends with Close.
        {stmt::Query,
         caller_kind::None,
         false,
         {cmd::Save, PDV_CMD_DELETE_QUERY, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, PDV_CMD_PREVIEW, kSep,
          cmd::CloseSheet},
         PDV_CMD_RETURN_TO_PAINTER},
        {stmt::Insert,
         caller_kind::Script,
         false,
         {PDV_CMD_SELECT_TABLES, PDV_CMD_COLUMN_VALUES, kSep, kBack},
         PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::Select,
         caller_kind::Script,
         true,
         {cmd::Undo, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, cmd::SelectAll, kSep, kBack},
         PDV_CMD_RETURN_TO_SCRIPT},
        {stmt::UnionMember,
         stmt::Query,
         false,
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_QUERY},
        {stmt::UnionMember,
         stmt::View,
         false,
         {cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
          PDV_CMD_PREVIEW, kSep, kBack},
         PDV_CMD_RETURN_TO_SELECT},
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
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, PDV_CMD_PREVIEW, &context), cmd::Preview);
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, PDV_CMD_RETURN_TO_INSERT, &context), cmd::ReturnToFormPainter);
    EXPECT_EQ(PDV_ToolbarCommands(toolbar::Picture, cmd::Save, &context), 0);
}

// Without a connection's names and without a workspace: the prefix, a cursor's name in brackets, a query object by
// its name alone (no active target, so neither target nor library); a kind of no painter of its own is a view still
// to be named.
TEST(ToolbarTest, TheTitleFollowsTheStatementKind)
{
    struct Case {
        int kind;
        const wchar_t* entryName;
        int modified;
        const wchar_t* title;
    };
    const Case cases[] = {
        {stmt::DeclareCursor, nullptr, 0, L"Declare Cursor - (c1)"},
        {stmt::FetchProcedure, nullptr, 0, L"Fetch From Procedure - (c1)"},
        {stmt::Select, nullptr, 0, L"Select - "},
        {stmt::Insert, nullptr, 0, L"Insert - "},
        {stmt::SecondFrom, nullptr, 0, L"View - (c1)"},
        {stmt::Query, nullptr, 0, L"(Untitled) - Query"},
        {stmt::Query, nullptr, 1, L"(Untitled) * - Query"},
        {stmt::Query, L"q_sales", 1, L"q_sales * - Query"},
    };
    wchar_t name[] = L"c1";
    wchar_t library[] = L"C:\\work\\sample.kzl";
    for (const Case& c : cases) {
        tagPDVContext context{};
        context.statementKind = c.kind;
        context.untitledName = name;
        context.objectEntry.name = const_cast<wchar_t*>(c.entryName);
        context.objectEntry.library = library;
        context.titleModified = c.modified;
        EXPECT_EQ(PDV_TitleForKind(&context), c.title) << c.kind;
    }
}

} // namespace
} // namespace kz::test
