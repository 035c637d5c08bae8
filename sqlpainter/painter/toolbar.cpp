// The sheet toolbar: its commands by what the sheet shows (the statement painter, or the text in syntax mode) and
// by who started the painter, which the Return button names. Each painter answers for itself.

#include "kz/runtime/commands.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "sqlpainter/painter/sql_painter.h"

#include <span>

namespace kz {

namespace {

constexpr CommandId kSep = cmd::Separator;
constexpr CommandId kBack = cmd::Placeholder;

int SheetKindOf(const tagPDVContext* context)
{
    if (context->syntaxMode)
        return 1039;
    switch (context->statementKind) {
    case stmt::DeclareCursor: return 1019;
    case stmt::FetchCursor: return 1020;
    case stmt::UpdateCursor: return 1021;
    case stmt::DeleteCursor: return 1022;
    case stmt::SingletonSelect: return 1023;
    case stmt::Insert: return 1024;
    case stmt::Update: return 1025;
    case stmt::Delete: return 1026;
    case stmt::View: return 1027;
    case stmt::NestedSelect: return 1029;
    case stmt::UnionMember: return 1030;
    case caller_kind::Script: return 1038;
    case stmt::DeclareProcedure: return 1031;
    case stmt::FetchProcedure: return 1032;
    case stmt::Query: return 1033;
    default: return 1028;
    }
}

std::span<const CommandId> Commands(const tagPDVContext* context)
{
    static constexpr CommandId kFetch[] = {2122, 2144, 2140, kSep, kBack};
    static constexpr CommandId kUpdateCursor[] = {2122, 2144, 2142, kSep, kBack};
    static constexpr CommandId kDeleteCursor[] = {2122, 2144, kSep, kBack};
    static constexpr CommandId kSingleton[] = {1450, 1452, kSep, 2122, 2140, 2128, kSep, 1746, kSep, kBack};
    static constexpr CommandId kValues[] = {2122, 2142, kSep, kBack};
    static constexpr CommandId kDelete[] = {2122, kSep, kBack};
    static constexpr CommandId kView[] = {2122, 2128, kSep, kBack};
    static constexpr CommandId kDataSource[] = {1452, kSep, 2122, 2128, kSep, kBack};
    static constexpr CommandId kProcedure[] = {2170, 2160, kSep, kBack};
    static constexpr CommandId kFetchProcedure[] = {2170, 2140, kSep, kBack};
    static constexpr CommandId kQuery[] = {1452, 4551, kSep, 2122, 2128, kSep, 1746, kSep, 2290};
    static constexpr CommandId kText[] = {1258, 1260, 1262, 1264, 1266, 1268, kSep, kBack};
    static constexpr CommandId kOther[] = {1450, 2178, 1452, kSep, 2122, 2128, kSep, 1746, kSep, kBack};
    switch (SheetKindOf(context)) {
    case 1020: return kFetch;
    case 1021: return kUpdateCursor;
    case 1022: return kDeleteCursor;
    case 1023: return kSingleton;
    case 1024:
    case 1025: return kValues;
    case 1026: return kDelete;
    case 1027: return kView;
    case 1028:
        if (context->callerKind == caller_kind::Script || context->callerKind == caller_kind::Insert)
            return kOther;
        return kDataSource;
    case 1031: return kProcedure;
    case 1032: return kFetchProcedure;
    case 1033: return kQuery;
    case 1039: return kText;
    default: return kOther;
    }
}

CommandId ReturnFor(int parentKind)
{
    switch (parentKind) {
    case stmt::DeclareCursor: return 2150;
    case stmt::SingletonSelect: return 2172;
    case stmt::Update: return 2168;
    case stmt::Delete: return 2162;
    case stmt::View: return 2154;
    case stmt::NestedSelect: return 2164;
    case stmt::UnionMember: return 2166;
    case stmt::Query: return 2008;
    default: return 2152;
    }
}

} // namespace

WORD PDV_ReturnCommand(const tagPDVContext* context)
{
    const int sheet = SheetKindOf(context);
    const int caller = context->callerKind;
    if (sheet >= 1023 && sheet <= 1026)
        return caller == caller_kind::Script ? 2148 : 2146;
    if (sheet == 1027)
        return 2174;
    if (sheet == 1028 || sheet == 1039) {
        switch (caller) {
        case caller_kind::None: return 2138;
        case caller_kind::Insert: return 2156;
        case caller_kind::Script: return 2148;
        case caller_kind::FormPainter: return 1314;
        case caller_kind::ReportPainter: return 1430;
        case caller_kind::DataPipeline: return 2176;
        default: return 2146;
        }
    }
    if (sheet == 1029)
        return ReturnFor(caller);
    if (sheet == 1030)
        return caller == stmt::DeclareCursor || caller == stmt::SingletonSelect || caller == stmt::Query
                   ? ReturnFor(caller)
                   : 2152;
    return sheet == 1038 ? 2148 : 2146;
}

bool PDV_IsReturnCommand(UINT command)
{
    switch (command) {
    case 1314:
    case 1430:
    case 2008:
    case 2138:
    case 2146:
    case 2148:
    case 2150:
    case 2152:
    case 2154:
    case 2156:
    case 2162:
    case 2164:
    case 2166:
    case 2168:
    case 2172:
    case 2174:
    case 2176: return true;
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
    case toolbar::Picture:
        // Commands that have no picture of their own borrow one that shows the same.
        switch (static_cast<CommandId>(buffer)) {
        case 1746: return 1814;
        case 2122: return 1742;
        case 2128: return 1474;
        case 2140: return 1354;
        case 2142: return 1274;
        case 2144: return 1386;
        case 2160: return 1356;
        case 2170: return 1070;
        case 2178: return 1110;
        case 4551: return 1266;
        default: return PDV_IsReturnCommand(static_cast<UINT>(buffer)) ? 1314 : 0;
        }
    default: return 0;
    }
}

} // namespace kz
