// The ODBC driver's one entry: routes a request of the transaction record to its operation and turns the outcome into
// the runtime's SQL code. It serves any ODBC data source; under Wine, ODBC is the host's driver manager.

#include "platform/odbc/odbc_connection.h"

#include "kz/database/sql_scanner.h"
#include "kz/database/type_declaration.h"
#include "kz/shared/memory.h"
#include "support/text.h"

namespace kz::odbc {
namespace {

using namespace db;

// The codes listed here are answered from the request and fixed tables, or by handlers that cope
// with a null connection themselves: Disconnect, ClosePrepared and IsConnectionLost. Any other
// code, a newly added one included, falls to the default and is refused while unconnected, which
// is what lets its handler use ConnectionOf without a test. Add a code to this list only if its
// handler never follows that pointer unchecked.
bool NeedsConnection(int code)
{
    switch (code) {
    case req::Connect:
    case req::ConnectWithPrompt:
    case req::Disconnect:
    case req::TypeDeclaration:
    case req::TypeFromNative:
    case req::TypeMaxLength:
    case req::RuntimeType:
    case req::TypeDefault:
    case req::CheckIdentifier:
    case req::AggregateFunctions:
    case req::ScalarFunctions:
    case req::ParseConditions:
    case req::OuterJoinText:
    case req::Trace:
    case req::ClosePrepared:
    case req::IsConnectionLost:
    case req::ClearError: return false;
    default: return true;
    }
}

// Scans the table row by row and returns a pointer into it, so nothing is to be freed. An unknown
// code gives null, which callers must test.
const DataTypeRow* RowOf(int code)
{
    for (const DataTypeRow& row : kDataTypeTable) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// Builds a column type as SQL text, such as a name followed by "(9,2)". An unknown type code
// leaves the result at the 0 that KZ_DB_Rout set, with no error reported.
void TypeDeclaration(tagDBRequest* request)
{
    // The identity variant is declared exactly as a plain numeric, so it also gets the length and
    // scale added below.
    const int code = request->argument == type::NumericIdentity ? type::Numeric : int(request->argument);
    const DataTypeRow* row = RowOf(code);
    if (!row)
        return;
    // One value carries both sizes: the low 16 bits are the length, the high 16 bits the signed
    // scale. 0x00020009 gives length 9 and scale 2.
    const unsigned length = unsigned(request->data) & 0xFFFF;
    const int scale = int16_t(uint32_t(request->data) >> 16);
    std::wstring text = row->name;
    if (TakesLength(code))
        text += Format(L"(%u)", length);
    else if (code == type::Decimal || code == type::Numeric)
        text += Format(L"(%u,%d)", length, scale);
    // A caller's buffer is filled with a limit of 30 characters; without one the text is put on
    // the request's heap. Either way the result points to the text.
    wchar_t* out = request->outputText ? request->outputText : HeapText(request, text);
    if (request->outputText)
        CopyText(out, 30, text);
    request->result = reinterpret_cast<intptr_t>(out);
}

// Texts ended by an empty text.
void TextList(tagDBRequest* request, std::initializer_list<const wchar_t*> texts)
{
    ItemList* list = NewList(request);
    for (const wchar_t* text : texts)
        shr_ListAppend(list, HeapText(request, text));
    shr_ListAppend(list, HeapText(request, L""));
    request->result = reinterpret_cast<intptr_t>(list);
}

// The answer is errorCode itself: 1 for a rejected name, 0 for an accepted one, with no message
// text. "#tmp$1" passes; "1a", "$a", "a b", an empty text and a null pointer do not.
void CheckIdentifier(tagDBRequest* request)
{
    const auto* text = reinterpret_cast<const wchar_t*>(request->data);
    // Rejection is set first, so every early return below means a bad name and only a scan that
    // reaches the end clears it.
    request->errorCode = 1;
    if (!text || !*text || !(iswalpha(*text) || *text == L'_' || *text == L'#'))
        return;
    for (const wchar_t* c = text + 1; *c; ++c) {
        if (!(iswalnum(*c) || *c == L'_' || *c == L'#' || *c == L'$'))
            return;
    }
    request->errorCode = 0;
}

// The list returns through the result, and is null if the parser sets none. The position and
// length that the parser also reports are dropped.
void ParseConditions(tagDBRequest* request)
{
    ItemList* conditions = nullptr;
    int position = 0, length = 0;
    shr_SqlParseConditions(request, OrEmpty(request->statementText), int(request->data3), &conditions, &position,
                           &length);
    // Cleared only after the parser has run, because it is given the same request.
    request->argument = 0;
    request->data = 0;
    request->result = reinterpret_cast<intptr_t>(conditions);
}

void OuterJoinText(tagDBRequest* request)
{
    const int16_t flags[2] = {1, 0};
    shr_SqlAnsiJoinText(nullptr, request, flags);
}

// Answers twice: the word array when the caller passes one in data, and the result, which tells
// whether procedures are supported.
void Capabilities(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (auto* words = reinterpret_cast<int16_t*>(request->data)) {
        // Words 6 and 7 are read from the caller's array first, so the copy below writes them back
        // unchanged while the other words are replaced. The caller's array must hold
        // kCapabilityWords words.
        const int16_t values[kCapabilityWords] = {0, 0, 0, 1, 1, 1, words[6], words[7], 32767, 0, 4, 4};
        std::copy(std::begin(values), std::end(values), words);
    }
    request->result = connection->dialect.procedures ? 1 : 0;
}

// Whether the server's end of the connection is gone, as the driver found at its last statement.
void ConnectionLost(tagDBRequest* request)
{
    const Connection* connection = ConnectionOf(request);
    // Having no connection counts as lost. That test must stay first, since the other two follow
    // the pointer.
    request->result = !connection || connection->lost || IsDead(connection) ? 1 : 0;
}

void Route(tagDBRequest* request)
{
    const int code = request->requestCode;
    Connection* connection = ConnectionOf(request);
    // Past this guard the pointer can still be null for the codes that NeedsConnection exempts, so
    // their cases must not use it untested.
    if (NeedsConnection(code) && !connection) {
        Fail(request, L"The transaction is not connected to a database.");
        return;
    }
    switch (code) {
    case req::IsConnectionLost: ConnectionLost(request); return;
    case req::Connect:
    case req::ConnectWithPrompt: Connect(request); return;
    case req::Disconnect: Disconnect(request); return;
    case req::Commit: EndTransaction(request, true); return;
    case req::Rollback: EndTransaction(request, false); return;
    case req::BeginTransaction: BeginTransaction(request); return;
    case req::ExecuteImmediate:
    case req::ExecuteImmediateAgain: ExecuteImmediate(request); return;
    case req::Prepare: Prepare(request); return;
    case req::DescribeResult: DescribeResult(request); return;
    case req::BindColumns: BindColumns(request); return;
    case req::FetchNext: FetchNext(request); return;
    // Reports the count kept on the connection; ODBC is not asked again.
    case req::RowsAffected: request->result = intptr_t(connection->rowCount); return;
    case req::ResultColumnCount: ResultColumnCount(request); return;
    case req::Cancel: Cancel(request); return;
    case req::PrepareWithParameters: PrepareWithParameters(request); return;
    case req::BindParameters: BindParameters(request); return;
    case req::ExecutePrepared: ExecutePrepared(request); return;
    case req::ClosePrepared:
        if (connection)
            CloseStatement(request);
        return;

    case req::ListTables: ListTables(request, false); return;
    case req::ListTablesByName: ListTables(request, true); return;
    case req::Columns: Columns(request); return;
    case req::Indexes: Indexes(request); return;
    case req::ObjectId: ObjectId(request); return;
    case req::PrimaryKeyColumns: PrimaryKeyColumns(request); return;
    case req::PrimaryKey: PrimaryKey(request); return;
    case req::HasPrimaryKey: HasPrimaryKey(request); return;
    case req::ForeignKeys: ForeignKeys(request, false); return;
    case req::ReferencingForeignKeys: ForeignKeys(request, true); return;
    case req::DataTypes: DataTypes(request); return;
    case req::ProcedureList: ProcedureList(request); return;
    case req::ProcedureArguments: ProcedureArguments(request); return;
    case req::ProcedureText: ProcedureText(request); return;
    case req::DatabaseList: DatabaseList(request); return;
    case req::ViewText: ViewText(request); return;
    case req::ReadAttributes: ReadAttributes(request); return;
    case req::TableWithAttributes: TableWithAttributes(request); return;
    case req::ColumnAttributes: ColumnAttributes(request); return;
    case req::WriteAttributes: WriteAttributes(request); return;
    case req::DisplayFormats:
    case req::ValidationRules:
    case req::EditStyles: ReadStyleTable(request); return;
    case req::UseDatabase: UseDatabase(request); return;
    // Connect already ran this once. Under this request code it asks the driver afresh and also
    // copies the record, with the keyword list, to the caller's data.
    case req::Dialect: FillDialect(request); return;
    case req::CurrentUser:
    case req::CurrentUserAgain: CurrentUser(request); return;
    case req::CatalogOwner:
        // FillDialect reads the schema only on PostgreSQL, so a later change of the current schema
        // shows here only after another Dialect request.
        request->result = reinterpret_cast<intptr_t>(HeapText(request, connection->dialect.schema));
        return;
    case req::CheckIdentifier: CheckIdentifier(request); return;
    case req::ParseConditions: ParseConditions(request); return;
    case req::OuterJoinText: OuterJoinText(request); return;
    case req::Capabilities: Capabilities(request); return;

    case req::TypeDeclaration: TypeDeclaration(request); return;
    case req::TypeFromNative:
        // The first matching row wins, so table order decides between codes that share a native
        // type. Without a match the result stays 0.
        for (const DataTypeRow& row : kDataTypeTable) {
            if (row.nativeType == request->argument) {
                request->result = row.code;
                return;
            }
        }
        return;
    case req::TypeMaxLength:
    case req::RuntimeType:
    case req::TypeDefault:
        // The code is looked up as given, without the identity mapping of TypeDeclaration; an
        // unknown one leaves the result 0.
        if (const DataTypeRow* row = RowOf(int(request->argument)))
            request->result = code == req::TypeMaxLength ? row->maxLength
                              : code == req::RuntimeType ? row->runtimeType
                                                         : row->defaultLength;
        return;
    case req::TypeCount: request->result = std::size(kDataTypeTable); return;

    case req::AggregateFunctions:
        TextList(request, {L"avg( )", L"max( )", L"min( )", L"sum( )", L"count(*)", L"count( )"});
        return;
    case req::ScalarFunctions:
        TextList(request, {L"abs( )", L"coalesce( )", L"length( )", L"lower( )", L"ltrim( )", L"nullif( )",
                           L"replace( )", L"round( )", L"rtrim( )", L"substr( )", L"trim( )", L"upper( )"});
        return;

    case req::TextLimit: request->result = 32768; return;
    case req::BlobColumnsAllowed:
    case req::DateTimeAllowed:
    case req::OuterJoinSyntax:
    case req::OuterJoinSyntaxAgain: request->result = 1; return;
    case req::InsideServer:
    case req::TakesFirst:
    case req::TakesTop: request->result = 0; return;

    // ClearError needs no work here because KZ_DB_Rout has already cleared the error fields. The
    // bare numbers are accepted without effect, so on a connection they succeed instead of
    // reaching the default's failure.
    case req::ClearError:
    case req::Trace:
    case req::NotRouted:
    case 2:
    case 11:
    case 26:
    case 102:
    case 226:
    case 251: return;
    default: Fail(request, Format(L"The ODBC interface does not serve database request %d.", code)); return;
    }
}

} // namespace
} // namespace kz::odbc

using kz::db::tagDBRequest;

// The return value is 0 in every case, even for a null request; callers learn the outcome from
// outcomeCode, errorCode and messageText in the record.
extern "C" int WINAPI KZ_DB_Rout(tagDBRequest* request)
{
    using namespace kz::db;
    if (!request)
        return 0;
    const int code = request->requestCode;
    // These three codes keep the previous error, result and message, so a caller can close a
    // statement after a failure without this step wiping the reason. For the others the reset
    // matters, as handlers that succeed need not set errorCode.
    if (code != req::Trace && code != req::ClosePrepared && code != req::NotRouted) {
        request->errorCode = 0;
        request->result = 0;
        request->messageText[0] = 0;
    }
    kz::odbc::Route(request);
    // Derived from errorCode alone: running out of rows or results is NotFound, any other nonzero
    // code is Error. A name refused by CheckIdentifier therefore ends as a failed request too.
    request->outcomeCode = request->errorCode == 0 ? outcome::Success
                           : request->errorCode == error::NoMoreRows || request->errorCode == error::NoMoreResults
                               ? outcome::NotFound
                               : outcome::Error;
    return 0;
}
