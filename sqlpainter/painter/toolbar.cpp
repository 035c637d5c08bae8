// The sheet toolbar: its commands by what the sheet shows (the statement painter, or the text in syntax mode) and
// by who started the painter, which the Return button names. Each painter answers for itself.

#include "kz/runtime/commands.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/values/resources.h"

#include <span>

namespace kz {

namespace {

constexpr CommandId kSep = cmd::Separator;
constexpr CommandId kBack = cmd::Placeholder;

} // namespace

SheetKind PDV_SheetKindOf(const tagPDVContext* context)
{
    if (context->syntaxMode)
        return SheetKind::SqlSyntax;
    switch (context->statementKind) {
    case stmt::DeclareCursor: return SheetKind::SqlDeclareCursor;
    case stmt::FetchCursor: return SheetKind::SqlFetchCursor;
    case stmt::UpdateCursor: return SheetKind::SqlUpdateCursor;
    case stmt::DeleteCursor: return SheetKind::SqlDeleteCursor;
    case stmt::SingletonSelect: return SheetKind::SqlSingletonSelect;
    case stmt::Insert: return SheetKind::SqlInsert;
    case stmt::Update: return SheetKind::SqlUpdate;
    case stmt::Delete: return SheetKind::SqlDelete;
    case stmt::View: return SheetKind::SqlView;
    case stmt::NestedSelect: return SheetKind::SqlNestedSelect;
    case stmt::UnionMember: return SheetKind::SqlUnionMember;
    case caller_kind::Script: return SheetKind::SqlScript;
    case stmt::DeclareProcedure: return SheetKind::SqlDeclareProcedure;
    case stmt::FetchProcedure: return SheetKind::SqlFetchProcedure;
    case stmt::Query: return SheetKind::SqlQuery;
    default: return SheetKind::SqlDesign;
    }
}

namespace {

std::span<const CommandId> Commands(const tagPDVContext* context)
{
    static constexpr CommandId kFetch[] = {PDV_CMD_SELECT_TABLES, PDV_CMD_CURSORS, PDV_CMD_INTO_VARIABLES, kSep, kBack};
    static constexpr CommandId kUpdateCursor[] = {PDV_CMD_SELECT_TABLES, PDV_CMD_CURSORS, PDV_CMD_COLUMN_VALUES, kSep,
                                                  kBack};
    static constexpr CommandId kDeleteCursor[] = {PDV_CMD_SELECT_TABLES, PDV_CMD_CURSORS, kSep, kBack};
    static constexpr CommandId kSingleton[] = {
        cmd::NewObject,  cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_INTO_VARIABLES, PDV_CMD_JOINS, kSep,
        PDV_CMD_PREVIEW, kSep,      kBack};
    static constexpr CommandId kValues[] = {PDV_CMD_SELECT_TABLES, PDV_CMD_COLUMN_VALUES, kSep, kBack};
    static constexpr CommandId kDelete[] = {PDV_CMD_SELECT_TABLES, kSep, kBack};
    static constexpr CommandId kView[] = {PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, kBack};
    static constexpr CommandId kDataSource[] = {cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep, kBack};
    static constexpr CommandId kProcedure[] = {PDV_CMD_PROCEDURES, PDV_CMD_PARAMETERS, kSep, kBack};
    static constexpr CommandId kFetchProcedure[] = {PDV_CMD_PROCEDURES, PDV_CMD_INTO_VARIABLES, kSep, kBack};
    static constexpr CommandId kQuery[] = {cmd::Save,       kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS, kSep,
                                           PDV_CMD_PREVIEW, kSep, cmd::CloseSheet};
    static constexpr CommandId kText[] = {cmd::Undo,   cmd::Cut,       cmd::Copy, cmd::Paste,
                                          cmd::Delete, cmd::SelectAll, kSep,      kBack};
    static constexpr CommandId kOther[] = {
        cmd::NewObject, PDV_CMD_OPEN_QUERY, cmd::Save, kSep, PDV_CMD_SELECT_TABLES, PDV_CMD_JOINS,
        kSep,           PDV_CMD_PREVIEW,    kSep,      kBack};
    switch (PDV_SheetKindOf(context)) {
    case SheetKind::SqlFetchCursor: return kFetch;
    case SheetKind::SqlUpdateCursor: return kUpdateCursor;
    case SheetKind::SqlDeleteCursor: return kDeleteCursor;
    case SheetKind::SqlSingletonSelect: return kSingleton;
    case SheetKind::SqlInsert:
    case SheetKind::SqlUpdate: return kValues;
    case SheetKind::SqlDelete: return kDelete;
    case SheetKind::SqlView: return kView;
    case SheetKind::SqlDesign:
        if (context->callerKind == caller_kind::Script || context->callerKind == caller_kind::Insert)
            return kOther;
        return kDataSource;
    case SheetKind::SqlDeclareProcedure: return kProcedure;
    case SheetKind::SqlFetchProcedure: return kFetchProcedure;
    case SheetKind::SqlQuery: return kQuery;
    case SheetKind::SqlSyntax: return kText;
    default: return kOther;
    }
}

CommandId ReturnFor(int parentKind)
{
    switch (parentKind) {
    case stmt::DeclareCursor: return PDV_CMD_RETURN_TO_CURSOR;
    case stmt::SingletonSelect: return PDV_CMD_RETURN_TO_SINGLETON;
    case stmt::Update: return PDV_CMD_RETURN_TO_UPDATE;
    case stmt::Delete: return PDV_CMD_RETURN_TO_DELETE;
    case stmt::View: return PDV_CMD_RETURN_TO_VIEW;
    case stmt::NestedSelect: return PDV_CMD_RETURN_TO_NESTED_SELECT;
    case stmt::UnionMember: return PDV_CMD_RETURN_TO_UNION;
    case stmt::Query: return PDV_CMD_RETURN_TO_QUERY;
    default: return PDV_CMD_RETURN_TO_SELECT;
    }
}

} // namespace

WORD PDV_SelectReturnCommand(int callerKind)
{
    switch (callerKind) {
    case caller_kind::None: return PDV_CMD_RETURN_CLOSE;
    case caller_kind::Insert: return PDV_CMD_RETURN_TO_INSERT;
    case caller_kind::Script: return PDV_CMD_RETURN_TO_SCRIPT;
    case caller_kind::FormPainter: return cmd::ReturnToFormPainter;
    case caller_kind::ReportPainter: return cmd::ToolReport;
    case caller_kind::DataPipeline: return PDV_CMD_RETURN_TO_PIPELINE;
    default: return PDV_CMD_RETURN_TO_PAINTER;
    }
}

WORD PDV_ReturnCommand(const tagPDVContext* context)
{
    const SheetKind sheet = PDV_SheetKindOf(context);
    const int caller = context->callerKind;
    if (sheet >= SheetKind::SqlSingletonSelect && sheet <= SheetKind::SqlDelete)
        return caller == caller_kind::Script ? PDV_CMD_RETURN_TO_SCRIPT : PDV_CMD_RETURN_TO_PAINTER;
    if (sheet == SheetKind::SqlView)
        return PDV_CMD_RETURN_CREATE_VIEW;
    if (sheet == SheetKind::SqlDesign || sheet == SheetKind::SqlSyntax)
        return PDV_SelectReturnCommand(caller);
    if (sheet == SheetKind::SqlNestedSelect)
        return ReturnFor(caller);
    if (sheet == SheetKind::SqlUnionMember)
        return caller == stmt::DeclareCursor || caller == stmt::SingletonSelect || caller == stmt::Query
                   ? ReturnFor(caller)
                   : PDV_CMD_RETURN_TO_SELECT;
    return sheet == SheetKind::SqlScript ? PDV_CMD_RETURN_TO_SCRIPT : PDV_CMD_RETURN_TO_PAINTER;
}

WORD PDV_ParentReturnCommand(int kind, int parentKind, WORD otherwise)
{
    // A union goes back into a cursor, a singleton select, a select, a nested select, a query or a view; a nested
    // select into an UPDATE, a DELETE or a union too.
    const bool nested = kind == stmt::NestedSelect;
    switch (parentKind) {
    case stmt::DeclareCursor: return PDV_CMD_RETURN_TO_CURSOR;
    case stmt::SingletonSelect: return PDV_CMD_RETURN_TO_SINGLETON;
    case stmt::Select: return PDV_CMD_RETURN_TO_SELECT;
    case stmt::NestedSelect: return PDV_CMD_RETURN_TO_NESTED_SELECT;
    case stmt::Query: return PDV_CMD_RETURN_TO_QUERY;
    case stmt::View: return PDV_CMD_RETURN_TO_VIEW;
    case stmt::Update: return nested ? PDV_CMD_RETURN_TO_UPDATE : otherwise;
    case stmt::Delete: return nested ? PDV_CMD_RETURN_TO_DELETE : otherwise;
    case stmt::UnionMember: return nested ? PDV_CMD_RETURN_TO_UNION : otherwise;
    default: return otherwise;
    }
}

WORD PDV_MenuReturnCommand(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    const int caller = context->callerKind;
    switch (kind) {
    case stmt::View: return PDV_CMD_RETURN_CREATE_VIEW;
    case stmt::Select: {
        // The menu names the Ravelin painter for a caller that it does not know; the toolbar's button its own.
        const WORD command = PDV_SelectReturnCommand(caller);
        return command == PDV_CMD_RETURN_TO_PAINTER ? WORD{PDV_CMD_RETURN_CLOSE} : command;
    }
    case stmt::NestedSelect:
    case stmt::UnionMember:
        // A view's nested select or union is named as a query's in the menu; its close question names the view.
        return caller == stmt::View ? PDV_CMD_RETURN_TO_QUERY
                                    : PDV_ParentReturnCommand(kind, caller, PDV_CMD_RETURN_TO_QUERY);
    default: return caller == caller_kind::Script ? PDV_CMD_RETURN_TO_SCRIPT : PDV_CMD_RETURN_TO_PAINTER;
    }
}

bool PDV_IsReturnCommand(UINT command)
{
    switch (command) {
    case cmd::SqlPainter:
    case cmd::ReturnToFormPainter:
    case cmd::ToolReport:
    case PDV_CMD_RETURN_TO_QUERY:
    case PDV_CMD_RETURN_CLOSE:
    case PDV_CMD_RETURN_TO_PAINTER:
    case PDV_CMD_RETURN_TO_SCRIPT:
    case PDV_CMD_RETURN_TO_CURSOR:
    case PDV_CMD_RETURN_TO_SELECT:
    case PDV_CMD_RETURN_TO_VIEW:
    case PDV_CMD_RETURN_TO_INSERT:
    case PDV_CMD_RETURN_TO_DELETE:
    case PDV_CMD_RETURN_TO_NESTED_SELECT:
    case PDV_CMD_RETURN_TO_UNION:
    case PDV_CMD_RETURN_TO_UPDATE:
    case PDV_CMD_RETURN_TO_SINGLETON:
    case PDV_CMD_RETURN_CREATE_VIEW:
    case PDV_CMD_RETURN_TO_PIPELINE: return true;
    default: return false;
    }
}

LRESULT PDV_ToolbarCommands(WPARAM kind, LPARAM buffer, const tagPDVContext* context)
{
    switch (kind) {
    case toolbar::MainBar:
    case toolbar::Palette: return AnswerToolbarCommands(buffer, Commands(context));
    case toolbar::Placeholder: {
        const CommandId back[] = {PDV_ReturnCommand(context)};
        return AnswerToolbarCommands(buffer, back);
    }
    // Every command of the painter's toolbars shows its own picture: no other command lends it one.
    default: return 0;
    }
}

} // namespace kz
