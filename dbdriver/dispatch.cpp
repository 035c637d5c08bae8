// KZ_DB_Rout: the one entry of the driver. It guards the pending state, routes the request code and turns the
// error code into the runtime's SQL code.

#include "dbdriver/admin.h"
#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

namespace kz::qvj {
namespace {

using namespace db;

constexpr const wchar_t* kAggregateFunctions[] = {L"avg( )", L"max( )", L"min( )", L"sum( )", L"count(*)", L"count( )"};
constexpr const wchar_t* kScalarFunctions[] = {
    L"ascii( )",     L"char( )",      L"charindex( )", L"char_length( )", L"difference( )", L"lower( )",
    L"ltrim( )",     L"replicate( )", L"right( )",     L"reverse( )",     L"rtrim( )",      L"soundex( )",
    L"space( )",     L"str( )",       L"stuff( )",     L"substring( )",   L"upper( )",      L"dateadd( )",
    L"datediff( )",  L"datename( )",  L"datepart( )",  L"getdate( )",     L"patindex( )",   L"textptr( )",
    L"textvalid( )", L"abs( )",       L"acos( )",      L"asin( )",        L"atan( )",       L"atn2( )",
    L"ceiling( )",   L"cos( )",       L"cot( )",       L"degrees( )",     L"exp( )",        L"floor( )",
    L"log( )",       L"log10( )",     L"pi( )",        L"power( )",       L"radians( )",    L"rand( )",
    L"round( )",     L"sign( )",      L"sin( )",       L"sqrt( )",        L"tan( )",        L"convert( )",
    L"hextoint( )",  L"inttohex( )"};

// A list of heap texts ended by an empty text, for the runtime to free.
template <size_t Count>
void AnswerTexts(tagDBRequest* request, const wchar_t* const (&texts)[Count])
{
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    for (const wchar_t* text : texts)
        shr_ListAppend(list, shr_StrDup(request->heap, text));
    shr_ListAppend(list, shr_StrDup(request->heap, L""));
    request->result = reinterpret_cast<intptr_t>(list);
}

void AnswerTexts(tagDBRequest* request, const wchar_t* text)
{
    const wchar_t* const texts[] = {text};
    AnswerTexts(request, texts);
}

// Twelve sixteen-bit values; the seventh and eighth are the caller's.
void Capabilities(tagDBRequest* request)
{
    auto* words = reinterpret_cast<uint16_t*>(request->data);
    if (words) {
        constexpr uint16_t kValues[kCapabilityWords] = {0, 0, 0, 1, 1, 1, 0, 0, 32767, 0, 4, 4};
        for (int i = 0; i < kCapabilityWords; ++i)
            if (i != 6 && i != 7)
                words[i] = kValues[i];
    }
    request->result = 1;
}

bool IsDbo(const tagDBRequest* request)
{
    return request->userName && EqualsNoCase(request->userName, L"dbo");
}

void Answer(tagDBRequest* request, intptr_t value)
{
    request->result = value;
}

// What only answers a constant, or does nothing; false for a request that needs an operation.
bool ConstantAnswer(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    switch (request->requestCode) {
    case 2:
    case 11:
    case 26:
    case 102:
    case 117:
    case 164:
    case 165:
    case 168:
    case 219:
    case 222:
    case 226:
    case 251:
    case req::ClearError: return true;
    case 57:
    case 85:
    case 105:
    case 108:
    case 109:
    case 118:
    case 131:
    case 132:
    case 133:
    case 174:
    case 221:
    case 250:
    case 278:
    case req::TakesFirst: Answer(request, 0); return true;
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
    case 86:
    case 87:
    case 95:
    case 100:
    case 101:
    case 103:
    case 112:
    case 115:
    case 135:
    case 136:
    case 137:
    case 156:
    case 173:
    case 192:
    case 193:
    case 240:
    case 277:
    case 279:
    case 311:
    case 354:
    case 357:
    case 378:
    case req::TakesTop: Answer(request, 1); return true;
    case 122:
    case 123: Answer(request, 30); return true;
    case 125: Answer(request, 38); return true;
    case 126: Answer(request, 16); return true;
    case 106: Answer(request, request->data); return true;
    case req::AggregateFunctions: AnswerTexts(request, kAggregateFunctions); return true;
    case req::ScalarFunctions: AnswerTexts(request, kScalarFunctions); return true;
    case req::ComputeKeywords: AnswerTexts(request, L"compute"); return true;
    case req::LockKeywords: AnswerTexts(request, L"holdlock"); return true;
    case req::Capabilities: Capabilities(request); return true;
    case req::CatalogOwner:
        Answer(request, reinterpret_cast<intptr_t>(connection ? connection->catalogOwner : L"dbo"));
        return true;
    case req::TextLimit:
        Answer(request, connection && connection->dbTextLimit ? connection->dbTextLimit : 32768);
        return true;
    case req::OuterJoinSyntax:
    case req::OuterJoinSyntaxAgain:
        Answer(request, connection && !connection->ojSyntaxNative && connection->serverRelease >= 3 ? 1 : 0);
        return true;
    case req::DateTimeAllowed: Answer(request, connection && connection->dateTimeAllowed == 1 ? 0 : 1); return true;
    case req::DisableBind:
    case 242:
    case 253:
        if (connection && !connection->disableBind)
            Answer(request, 3);
        return true;
    case req::StaticBind:
        if (connection)
            Answer(request, connection->staticBind == 1);
        return true;
    case req::FormatArgsAsExp:
        if (connection)
            Answer(request, connection->formatArgsAsExp);
        return true;
    case req::InsideServer: Answer(request, shr_GetHostMode() == host_mode::ApplicationServer); return true;
    case req::IsConnectionLost:
        Answer(request, request->data3 == 3902 || request->data3 == 3903 || IsLost(ClientConnection(request)));
        return true;
    case 348: Answer(request, connection && connection->release > 4 && connection->serverRelease > 5); return true;
    case req::TypeCount:
        if (connection)
            Answer(request, connection->typeCount);
        return true;
    case 299:
    case 303:
    case 307: Answer(request, IsDbo(request)); return true;
    case 313: Answer(request, IsDbo(request)); return true;
    default: return false;
    }
}

constexpr int kSaveEditStyle = 217;
constexpr int kReferencingTables = 210;
constexpr int kPublishWebService = 369;
constexpr int kWithdrawWebService = 370;
constexpr int kRemoveOrphanAttributes = 153;
constexpr int kDeleteEditStyle = 218;

void Route(tagDBRequest* request)
{
    switch (request->requestCode) {
    case req::Commit: Commit(request); return;
    case req::UseDatabase: UseDatabase(request); return;
    case req::Disconnect: Disconnect(request); return;
    case req::ExecuteImmediate:
    case req::ExecuteImmediateAgain: ExecuteImmediate(request); return;
    case req::Rollback: Rollback(request); return;
    case req::Prepare: PrepareAndDescribe(request); return;
    case req::DescribeResult: DescribeResult(request); return;
    case req::FetchNext: FetchNext(request); return;
    case req::BindColumns: BindColumns(request); return;
    case req::Connect: Connect(request); return;
    case req::RowsAffected: RowsAffected(request); return;
    case req::DateTimeLiteral: DateTimeLiteral(request); return;
    case req::ResultColumnCount: ResultColumnCount(request); return;
    case req::BeginTransaction: BeginTransaction(request); return;
    case req::Cancel: ClosePending(request); return;
    case req::SelectResultSet: ResultSetByNumber(request); return;
    case req::FormatsOnly: FormatsOnly(request); return;
    case req::NextResultSet: NextResultSet(request); return;
    case req::ShowPlan: ShowPlan(request); return;
    case req::LastTimestamp: LastTimestamp(request); return;
    case req::AttachConnection: AttachConnection(request); return;
    case req::ReadBlob: ReadBlob(request); return;
    case req::WriteBlob: WriteBlob(request); return;
    case req::ReapplyParameters: ReapplyParameters(request); return;
    case req::CurrentUser:
    case req::CurrentUserAgain: CurrentUser(request); return;
    case req::QuoteQualifiedName: QuoteQualifiedName(request); return;
    case req::StatementByCursor: StatementWithParameters(request); return;
    case req::PrepareWithParameters: PrepareWithParameters(request); return;
    case req::BindParameters: BindParameters(request); return;
    case req::ExecutePrepared: ExecutePrepared(request); return;
    case req::ClosePrepared: ClosePrepared(request); return;
    case req::RemoteProcedureCall: RemoteProcedureCall(request); return;
    case req::LastIdentity: LastIdentity(request); return;
    case req::ServerDateTime: ServerDateTime(request); return;
    case req::TextResult: TextResult(request); return;
    case req::BinaryText: BinaryText(request); return;
    case req::ListTables:
    case req::ListTablesByName: ListTables(request); return;
    case req::TypeDeclaration: TypeDeclaration(request); return;
    case req::TypeFromNative: TypeFromNative(request); return;
    case req::TypeMaxLength:
    case req::RuntimeType:
    case req::TypeDefault: TypeAnswer(request); return;
    case req::DataTypes: DataTypeList(request); return;
    case req::PrimaryKey: PrimaryKey(request); return;
    case req::HasPrimaryKey: HasPrimaryKey(request); return;
    case req::PrimaryKeyColumns: PrimaryKeyColumns(request); return;
    case req::Indexes: Indexes(request); return;
    case req::ForeignKeys: ForeignKeys(request); return;
    case req::ProcedureList: ProcedureList(request); return;
    case req::ProcedureText: ProcedureText(request); return;
    case req::ProcedureArguments: ProcedureArgumentList(request); return;
    case req::ViewText: ViewText(request); return;
    case req::DatabaseList: DatabaseList(request); return;
    case req::EnsureAttributeTables: EnsureAttributeTables(request); return;
    case req::WriteAttributes: WriteAttributes(request); return;
    case req::DeleteAttributes:
    case req::DeleteAttributesAgain: DeleteAttributes(request); return;
    case req::ColumnAttributes: ColumnAttributes(request); return;
    case req::TableWithAttributes: TableWithAttributes(request); return;
    case req::ReadAttributes: ReadAttributesRequest(request); return;
    case req::Columns: ReadColumns(request); return;
    case req::ObjectId: ObjectIdRequest(request); return;
    case req::CheckIdentifier: CheckIdentifier(request); return;
    case req::IsAttributeTable: IsAttributeTableRequest(request); return;
    case req::IsAttributeColumn: IsAttributeColumnRequest(request); return;
    case req::ConnectWithPrompt: admin::ConnectWithPrompt(request); return;
    case req::AdminMenu: admin::AdminMenu(request); return;
    case req::UserList: admin::UserObjects(request); return;
    case req::DropUser: admin::DropUserObject(request); return;
    case req::GroupList: admin::GroupObjects(request); return;
    case req::DropGroup: admin::DropGroupObject(request); return;
    case req::LoginList: admin::LoginObjects(request); return;
    case req::DropLogin: admin::DropLoginObject(request); return;
    case req::CreateObjectEditor: admin::CreateObjectEditor(request); return;
    case req::TableSecurity: admin::TableSecurity(request); return;
    case req::CommandSecurity: admin::CommandsSecurity(request); return;
    case kReferencingTables: ReferencingTables(request); return;
    case req::SelectInfo: SelectInfo(request); return;
    case req::BindSelectBuffer: BindSelectBuffer(request); return;
    case req::FetchSelectBuffer: FetchSelectBuffer(request); return;
    case req::ProcedureTriggers: TriggerList(request); return;
    case req::TriggerText: TriggerText(request); return;
    case req::DropTrigger: DropTrigger(request); return;
    case req::WebServiceProcedures: WebServiceProcedures(request); return;
    case kPublishWebService:
    case kWithdrawWebService: WebServiceToggle(request); return;
    case req::ParseConditions: ParseConditions(request); return;
    case req::OuterJoinText: OuterJoinText(request); return;
    case kRemoveOrphanAttributes: RemoveOrphanAttributes(request); return;
    case req::DisplayFormats:
    case req::ValidationRules:
    case req::EditStyles: ReadEditStyleTable(request); return;
    case kSaveEditStyle: SaveEditStyle(request); return;
    case kDeleteEditStyle: DeleteEditStyle(request); return;
    case req::ChangeOwnPassword: admin::ChangeOwnPassword(request); return;
    case req::Trace:
    case req::NotRouted: return;
    default:
        if (!ConstantAnswer(request))
            TableDefinitionRequest(request);
        return;
    }
}

} // namespace
} // namespace kz::qvj

using namespace kz;
using namespace kz::qvj;

extern "C" int WINAPI KZ_DB_Rout(db::tagDBRequest* request)
{
    if (!request)
        return 0;
    const int code = request->requestCode;
    if (code != db::req::Trace && code != db::req::ClosePrepared && code != db::req::NotRouted) {
        request->errorCode = 0;
        request->result = 0;
        request->messageText[0] = 0;
    }
    switch (request->pendingState) {
    case db::pending::Cancelled: return 0;
    case db::pending::Rows:
        if (code != db::req::Cancel && code != db::req::FetchSelectBuffer && code != db::req::FetchNext
            && code != db::req::Trace) {
            FailWith(request, IDS_QVJ_ROWS_PENDING);
            return 0;
        }
        break;
    case db::pending::Response:
        if (code != db::req::Cancel) {
            FailWith(request, IDS_QVJ_RESPONSE_PENDING);
            return 0;
        }
        break;
    default: break;
    }
    Route(request);
    switch (request->errorCode) {
    case db::error::None: request->outcomeCode = db::outcome::Success; break;
    case db::error::NoMoreRows:
    case db::error::NoMoreResults: request->outcomeCode = db::outcome::NotFound; break;
    default: request->outcomeCode = db::outcome::Error; break;
    }
    return 0;
}
