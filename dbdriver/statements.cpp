// Statements: immediate execution, the driver's own statements, prepared statements with parameters, result sets,
// and the pending command that the fetch requests read.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <cwctype>
#include <vector>

namespace kz::qvj {

using namespace db;
using cl::rc::Succeed;

namespace {

// Dereferences the table that Client() returns without testing it, so it may be called only once
// that pointer is known to be non-null. Connected includes the test, and ClosePending makes it
// itself before it touches the pending command.
const cl::ClientFunctions& C()
{
    return *Client();
}

// Answers a view into the caller's text, not a copy: it lives no longer than that text. A text of
// blanks alone gives an empty view, which the prefix tests below simply do not match.
std::wstring_view SkipBlanks(std::wstring_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t' || text[at] == L'\r' || text[at] == L'\n'))
        ++at;
    return text.substr(at);
}

// Looks at the front of the text alone, so the callers pass the text through SkipBlanks first.
bool IsCall(std::wstring_view text)
{
    return StartsWithNoCase(text, L"exec ") || StartsWithNoCase(text, L"execute");
}

// Letters and digits count only within ASCII, so a name with any other letter gets quoted. A name
// may start with a letter, an underscore or '#'; digits and '$' are taken from the second
// character on. So #tmp1 and a$b are plain, while 1abc is not.
bool IsPlainNameCharacter(wchar_t c, bool first)
{
    return (c < 0x80 && (iswalpha(c) || c == L'_' || (!first && (iswdigit(c) || c == L'$' || c == L'#'))))
           || (first && c == L'#');
}

// The command sent when its text and parameters were taken, else dropped; null with the message reported.
cl::Command* Sent(tagDBRequest* request, cl::Command* command, bool bound)
{
    // The short circuit keeps a command whose text or parameters were refused from being sent at
    // all. In either case the messages are reported first, then the command is cancelled and
    // dropped here, so a caller that gets null has nothing left to release.
    if (!bound || C().ct_send(command) != Succeed) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::All);
        C().ct_cmd_drop(command);
        return nullptr;
    }
    return command;
}

// Allocates a language command with the text; null with the message reported.
cl::Command* SendLanguage(tagDBRequest* request, const std::wstring& text, const TextParameters& parameters = {})
{
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed) {
        ReportPending(request);
        return nullptr;
    }
    bool bound =
        C().ct_command(command, cl::command_type::Language, text.c_str(), cl::kNullTerminated, cl::kUnused) == Succeed;
    // Each parameter is named by its caller and sent as Unicode text with its length in bytes:
    // three characters go as 6 bytes. The first refusal ends the loop, and Sent then drops the
    // command.
    for (const TextParameter& parameter : parameters) {
        if (!bound)
            break;
        cl::DataFormat format{};
        CopyText(format.name, parameter.name);
        format.nameLength = cl::kNullTerminated;
        format.type = cl::type::UniChar;
        bound = C().ct_param(command, &format, const_cast<wchar_t*>(parameter.value.c_str()),
                             static_cast<int32_t>(parameter.value.size() * sizeof(wchar_t)), 0)
                == Succeed;
    }
    return Sent(request, command, bound);
}

// A select of a record attached to another's connection reads its rows through a cursor of its own, so that the
// records share the connection.
cl::Command* OpenCursor(tagDBRequest* request, const std::wstring& text, bool withParameters)
{
    // The count is shared by the whole process, so each cursor gets a name of its own: qvccur1,
    // then qvccur2. Records that share one connection therefore do not clash over a cursor name.
    static unsigned long cursors = 0;
    tagDBConnection* connection = request->connection;
    // Tells ClosePending that these rows come from a cursor, which has to be closed and
    // deallocated at the server; with the flag set it would merely cancel the command.
    connection->selectByLanguage = 0;
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed) {
        ReportPending(request);
        return nullptr;
    }
    const std::wstring name = Format(L"qvccur%lu", ++cursors);
    // Rows the cursor brings per request: a block size of 0 or 1 gives 1, a block size of 100
    // gives 100.
    const int32_t rows = connection->blockSize < 2 ? 1 : connection->blockSize;
    const bool declared = C().ct_cursor(command, cl::cursor_op::Declare, name.c_str(), cl::kNullTerminated,
                                        text.c_str(), cl::kNullTerminated,
                                        connection->cursorUpdate ? cl::cursor_op::ForUpdate : cl::cursor_op::ReadOnly)
                          == Succeed;
    // BindParameters takes its command from the connection, so the new command is lent as the
    // pending one for that call and taken back afterwards. ReadToRows makes it pending again once
    // rows have arrived. Clearing paramsDeclared makes the binding give all formats to this
    // command, not just refresh values.
    if (declared && withParameters) {
        // The parameters' formats and values go to the cursor's statement.
        connection->pendingCommand = command;
        connection->paramsDeclared = 0;
        BindParameters(request);
        connection->pendingCommand = nullptr;
        if (request->errorCode) {
            C().ct_cmd_drop(command);
            return nullptr;
        }
    }
    // Declaration, row count and opening are gathered in one command and go to the server with a
    // single send. The order matters: the parameters belong to the declaration, and the row count
    // has to be set before the opening. The first refusal skips the rest.
    if (!declared
        || C().ct_cursor(command, cl::cursor_op::Rows, nullptr, cl::kUnused, nullptr, cl::kUnused, rows) != Succeed
        || C().ct_cursor(command, cl::cursor_op::Open, nullptr, cl::kUnused, nullptr, cl::kUnused, cl::kUnused)
               != Succeed
        || C().ct_send(command) != Succeed) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::All);
        C().ct_cmd_drop(command);
        return nullptr;
    }
    return command;
}

// Takes null as nothing to do. The library refuses to drop a command that still has results
// outstanding, so a refusal leads to a cancel and a second try; a message is reported only when
// that fails as well.
void DropCommand(tagDBRequest* request, cl::Command* command)
{
    if (command && C().ct_cmd_drop(command) != Succeed) {
        C().ct_cancel(nullptr, command, cl::cancel::All);
        if (C().ct_cmd_drop(command) != Succeed)
            ReportPending(request);
    }
}

// Resets what describes the running statement. The row count, the new timestamp, paramsDeclared,
// preparedSelect and rowCountSet are left alone, as they outlive the command: RowsAffected and
// LastTimestamp read theirs afterwards, and ClosePending looks at rowCountSet after this call.
void ClearStatementState(tagDBConnection* connection)
{
    connection->pendingCommand = nullptr;
    connection->asyncStatus = 0;
    connection->lastResultType = 0;
    connection->returnStatus = 0;
    connection->asyncFunction = 0;
    connection->passThrough = 0;
    connection->isSelect = 0;
    connection->hasReturnStatus = 0;
    connection->wantReturnStatus = 0;
    connection->isProcCall = 0;
    connection->statusDelivered = 0;
    connection->morePending = 0;
    connection->selectByLanguage = 0;
}

// A result that the statement cannot take fails it, and what is left of the command is cancelled.
void RefuseResult(tagDBRequest* request, cl::Command* command)
{
    // The general failure code is set only when reporting the messages left none, so a more exact
    // code is kept, and a refusal without any message still counts as an error.
    ReportPending(request);
    if (!request->errorCode)
        request->errorCode = error::Failed;
    C().ct_cancel(nullptr, command, cl::cancel::All);
}

// Whether the statement compares the row's timestamp with the one it read, so that the server hands back the new one.
bool ComparesTimestamp(tagDBRequest* request)
{
    // The request's data field can hold the parameter list that BindParameters walks and
    // shr_DbParamListDone gives back. It is saved and put back around the search, so that the list
    // is still there afterwards.
    BOOL found = FALSE;
    int position = 0;
    const intptr_t data = request->data;
    shr_SqlFindKeyword(request, L"tsequal(timestamp", OrEmpty(request->statementText), &found, &position, 0);
    request->data = data;
    return found != FALSE;
}

// The new timestamp of the updated row, from the parameter result: "0x" and its eight bytes in hexadecimal digits.
void ReadNewTimestamp(tagDBRequest* request, cl::Command* command)
{
    // Clears the old timestamp before anything can fail, so LastTimestamp cannot hand out the
    // value of an earlier update after a failed read.
    tagDBConnection* connection = request->connection;
    connection->newTimestamp = nullptr;
    int32_t columns = 0;
    cl::DataFormat format{};
    uint8_t bytes[8] = {};
    int32_t copied = 0;
    if (C().ct_res_info(command, cl::res_info::Columns, &columns, sizeof columns, nullptr) != Succeed
        || C().ct_describe(command, 1, &format) != Succeed) {
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        return;
    }
    // The described format is kept but for type and length, so that whatever the column is, the
    // value arrives as at most eight raw bytes that fit the buffer.
    format.type = cl::type::Binary;
    format.maxLength = sizeof bytes;
    if (C().ct_bind(command, 1, &format, bytes, &copied, nullptr) != Succeed) {
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        return;
    }
    cl::RetCode fetched;
    bool first = true;
    while ((fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr)) == Succeed
           || fetched == cl::rc::RowFail) {
        // Keeps the first row that was read without trouble and fetches the others only to reach
        // the end of the result, which must be consumed before the next result can be asked for.
        if (fetched != Succeed || !first)
            continue;
        first = false;
        // The text lives in the connection's own buffer and the pointer refers to it; a null
        // pointer means that no new timestamp is waiting.
        CopyText(connection->newTimestampText, HexText(bytes, sizeof bytes));
        connection->newTimestamp = connection->newTimestampText;
    }
    if (fetched != cl::rc::EndData) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::Current);
    }
}

// A statement's parameter results: the new timestamp of an update that compared the row's, else nothing to keep.
void TakeParameters(tagDBRequest* request, cl::Command* command)
{
    // Either way the parameter result is used up, by reading it or by cancelling it, since the
    // next results step needs the current one out of the way.
    if (ComparesTimestamp(request))
        ReadNewTimestamp(request, command);
    else
        C().ct_cancel(nullptr, command, cl::cancel::Current);
}

// The results of a statement without rows.
void ReadResultsWithoutRows(tagDBRequest* request, cl::Command* command)
{
    tagDBConnection* connection = request->connection;
    int32_t type = 0;
    // Each kind of result must be consumed or cancelled before the next step. Rows and formats are
    // not wanted here and are thrown away; a failed result, like any other kind not named, ends in
    // RefuseResult and sets the error code.
    while (ResultsStep(request, command, &type) == Succeed) {
        switch (type) {
        case cl::result_type::Params: TakeParameters(request, command); break;
        case cl::result_type::Rows:
        case cl::result_type::Describe: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        case cl::result_type::Status: ReadReturnStatus(request, command); break;
        case cl::result_type::Done: KeepRowCount(connection, command); break;
        case cl::result_type::Succeeded: break;
        default: RefuseResult(request, command); break;
        }
    }
    // Messages can still be waiting after the last result. They are reported and the command is
    // cancelled before the drop.
    if (HasPending(request)) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::All);
    }
    DropCommand(request, command);
    connection->pendingCommand = nullptr;
    connection->asyncStatus = 0;
    connection->lastResultType = 0;
}

// Reads results until the first that carries rows, which stays pending; false when the statement failed.
bool ReadToRows(tagDBRequest* request, cl::Command* command)
{
    tagDBConnection* connection = request->connection;
    int32_t type = 0;
    cl::RetCode got;
    // When this answers true for a result with rows, the command belongs to the connection as its
    // pending command and must not be dropped by the caller. After a failed result it answers
    // false with the command still allocated, and the caller's FailCommand cancels and drops it.
    while ((got = ResultsStep(request, command, &type)) == Succeed) {
        switch (type) {
        case cl::result_type::Rows:
        case cl::result_type::Cursor:
        case cl::result_type::Params:
        case cl::result_type::Describe:
            connection->pendingCommand = command;
            connection->lastResultType = type;
            return true;
        case cl::result_type::Failed: connection->lastResultType = type; return false;
        // Return statuses and row counts that come before the rows are taken in passing, so a
        // procedure that reports counts first still stops at its first result set.
        case cl::result_type::Status: connection->returnStatus = ReadReturnStatus(request, command); break;
        case cl::result_type::Done: KeepRowCount(connection, command); break;
        default: break;
        }
    }
    // No rows at all: the statement ends here.
    DropCommand(request, command);
    connection->pendingCommand = nullptr;
    connection->lastResultType = 0;
    ReportPending(request);
    // Running out of results without meeting rows is a success: the answer is true and no command
    // is pending.
    return got == cl::rc::EndResults;
}

// Reports, cancels and drops the command and leaves the connection without a pending one, so the
// command pointer must not be used after this call.
void FailCommand(tagDBRequest* request, cl::Command* command)
{
    tagDBConnection* connection = request->connection;
    RefuseResult(request, command);
    DropCommand(request, command);
    connection->pendingCommand = nullptr;
    connection->lastResultType = 0;
    // rowCountSet records that the connection was switched to sending formats only. The option
    // belongs to the connection and not to the command, so it must be turned off here too;
    // otherwise later selects would bring no rows.
    if (connection->rowCountSet) {
        int32_t off = 0;
        C().ct_options(ClientConnection(request), cl::action::Set, cl::option::FormatsOnly, &off, sizeof off, nullptr);
        connection->rowCountSet = 0;
    }
}

// Answers without a message, so the callers decide: some report that the transaction is not
// connected, others return quietly.
bool Connected(tagDBRequest* request)
{
    return request->connection && request->clientConnection && Client();
}

// Runtime types sent as they are, with their client type and length.
struct BindType {
    int runtimeType;
    int32_t clientType;
    int32_t length;
};

// The library reads these values straight from the item's own memory, so the length must match the
// runtime type. Signed and unsigned types of one width share an entry's client type, and a Boolean
// goes as a two-byte integer. Types missing here are handled by the switch in BindParameters.
constexpr BindType kFixedBindTypes[] = {
    {rt::Double, cl::type::Float, 8},     {rt::Real, cl::type::Real, 4},
    {rt::Long, cl::type::Int, 4},         {rt::UnsignedLong, cl::type::Int, 4},
    {rt::Integer, cl::type::SmallInt, 2}, {rt::UnsignedInteger, cl::type::SmallInt, 2},
    {rt::Boolean, cl::type::SmallInt, 2}, {rt::Byte, cl::type::TinyInt, 1},
    {rt::LongLong, cl::type::BigInt, 8},  {rt::UnsignedLongLong, cl::type::BigInt, 8},
};

// Null means that the value needs its own treatment: a blob keeps its own length, and the others
// are sent as text.
const BindType* FixedBindType(int runtimeType)
{
    for (const auto& entry : kFixedBindTypes)
        if (entry.runtimeType == runtimeType)
            return &entry;
    return nullptr;
}

// The parameter name of a bound item, counted from 1.
std::wstring ParameterName(int number)
{
    return L"@Parm" + std::to_wstring(number);
}

// The year is stored as an offset from 1900 and the month counts from 0: year 124, month 1, day 5
// gives 2024-2-5. Microseconds are cut to milliseconds, so 9:5:7 with 45600 microseconds gives
// 9:5:7.045. The answer comes from _wcsdup and must be released with free, not with the request's
// heap.
wchar_t* DateText(const tagDBDateTime& value, int runtimeType)
{
    wchar_t text[64];
    const unsigned year = static_cast<unsigned>(value.year + 1900);
    const unsigned millis = static_cast<unsigned>(value.microseconds / 1000);
    if (runtimeType == rt::Date)
        swprintf(text, 64, L"%04u-%u-%u", year, value.month + 1u, static_cast<unsigned>(value.day));
    else if (runtimeType == rt::Time)
        swprintf(text, 64, L"%u:%u:%u.%03u", static_cast<unsigned>(value.hour), static_cast<unsigned>(value.minute),
                 static_cast<unsigned>(value.second), millis);
    else
        swprintf(text, 64, L"%04u-%u-%u %u:%u:%u.%03u", year, value.month + 1u, static_cast<unsigned>(value.day),
                 static_cast<unsigned>(value.hour), static_cast<unsigned>(value.minute),
                 static_cast<unsigned>(value.second), millis);
    return _wcsdup(text);
}

} // namespace

// A plain name stays bare. Any other is put in double quotes with the quotes inside it doubled, so
// that a quote cannot end the name early: my"t becomes "my""t". An empty name is not plain and
// gives an empty pair of quotes.
std::wstring QuoteName(std::wstring_view name)
{
    bool plain = !name.empty();
    for (size_t i = 0; i < name.size() && plain; ++i)
        plain = IsPlainNameCharacter(name[i], i == 0);
    if (plain)
        return std::wstring(name);
    return L"\"" + ReplaceAll(name, L"\"", L"\"\"") + L"\"";
}

// Owner and name are quoted apart, so the dot between them stays a separator: dbo and my table
// give dbo."my table". Without an owner there is no dot.
std::wstring QuoteOwnerName(std::wstring_view owner, std::wstring_view name)
{
    return owner.empty() ? QuoteName(name) : QuoteName(owner) + L"." + QuoteName(name);
}

// Doubles the single quotes inside, so the text stays one literal: O'Neil becomes 'O''Neil'.
std::wstring QuoteText(std::wstring_view text)
{
    return L"'" + ReplaceAll(text, L"'", L"''") + L"'";
}

// Writes straight into the connection, so of several counts in one batch the last one stays until
// RowsAffected reads it. The callers ask when a part of the command reports that it is done.
void KeepRowCount(tagDBConnection* connection, cl::Command* command)
{
    C().ct_res_info(command, cl::res_info::RowCount, &connection->rowCount, sizeof(int32_t), nullptr);
}

// Steps to the next result. After a failover the connection has to be put back into its former
// state: the database is chosen again and the identifier option set again. The answer is still
// Failover and not Succeed, so the loops that call this end there. ExecuteNonSelect steps through
// here itself and clears the request's error code when it starts.
cl::RetCode ResultsStep(tagDBRequest* request, cl::Command* command, int32_t* resultType)
{
    const cl::RetCode got = C().ct_results(command, resultType);
    if (got == cl::rc::Failover) {
        if (request->databaseName && *request->databaseName)
            ExecuteNonSelect(request, L"use " + QuoteName(request->databaseName) + L" ");
        if (request->connection && request->connection->delimitIdentifier) {
            int32_t on = 1;
            C().ct_options(ClientConnection(request), cl::action::Set, cl::option::AfterFailover, &on, sizeof on,
                           nullptr);
        }
    }
    return got;
}

int32_t ReadReturnStatus(tagDBRequest* request, cl::Command* command)
{
    // Stays 999 when the status cannot be bound or no row brings one. That is not zero, so
    // ExecuteNonSelect looks into it as it does for a nonzero status from the server.
    int32_t status = 999;
    cl::DataFormat format{};
    format.type = cl::type::Int;
    format.maxLength = sizeof status;
    format.count = 1;
    if (C().ct_bind(command, 1, &format, &status, nullptr, nullptr) != Succeed) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        return status;
    }
    cl::RetCode fetched;
    // Fetches until something other than a row comes back, because the status result has to be
    // read to its end before the next results step. The bound variable holds the last value
    // fetched.
    do
        fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr);
    while (fetched == Succeed || fetched == cl::rc::RowFail);
    if (fetched != cl::rc::EndData) {
        // A status that cannot be read to its end is a failure, not the end of the rows.
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        // NoMoreRows tells a reader that the rows ended normally, so it is replaced by a real
        // failure here. Any other code, and a message already present, are kept.
        if (!request->errorCode || request->errorCode == error::NoMoreRows) {
            request->errorCode = error::Failed;
            if (!request->messageText[0])
                CopyText(request->messageText, L"The return status of the procedure could not be read to its end.");
        }
    }
    if (request->connection && request->connection->errTrace && (status != 0 || fetched != cl::rc::EndData))
        Trace(
            request,
            Format(L"Sys2_GetStatus, iStatus=%ld, retcode=%ld ", static_cast<long>(status), static_cast<long>(fetched)),
            true);
    return status;
}

// In log mode the statement is written to the log and not run, and the answer is true. Otherwise
// success means that ExecuteNonSelect left the error code at zero.
bool RunDefinition(tagDBRequest* request, const std::wstring& text)
{
    if (request->logOnly) {
        shr_DbLogStatement(request, text.c_str());
        return true;
    }
    ExecuteNonSelect(request, text);
    return request->errorCode == 0;
}

void ExecuteNonSelect(tagDBRequest* request, const std::wstring& text, bool withTrace)
{
    // Cleared first, so that the code afterwards speaks of this statement alone; RunDefinition
    // relies on that.
    request->errorCode = 0;
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    cl::Command* command = SendLanguage(request, text);
    // The statement lines belong to errtrace; a tracing DBMS alone does not write them.
    if (withTrace && request->connection->errTrace)
        Trace(request, L"Sys2_NonSelEx: " + (text.size() >= 180 ? text.substr(0, 180) + L"..." : text), true);
    // The command could not be sent. SendLanguage has reported the messages and released the
    // command, so all that remains is to make sure that an error code is set.
    if (!command) {
        if (!request->errorCode)
            request->errorCode = error::Failed;
        return;
    }
    int32_t type = 0;
    int32_t status = 0;
    bool failed = false;
    // Rows are discarded, since nobody reads them here. A failed result is only noted, and the
    // loop goes on to consume what follows, so the messages are judged once at the end.
    while (ResultsStep(request, command, &type) == Succeed) {
        switch (type) {
        case cl::result_type::Rows: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        case cl::result_type::Status: status = ReadReturnStatus(request, command); break;
        case cl::result_type::Failed: failed = true; break;
        case cl::result_type::Done: KeepRowCount(request->connection, command); break;
        default: break;
        }
    }
    // A waiting message or a nonzero return status is looked at even when no result failed. A
    // nonzero status alone does not set an error code here; that takes a reported message or a
    // failed result.
    if (failed || HasPending(request) || status != 0) {
        ReportPending(request);
        // These three codes do not count as errors: the code is put back to zero, so the command
        // is not cancelled either and the caller sees success.
        if (request->errorCode == 4023 || request->errorCode == 11217 || request->errorCode == 11218)
            request->errorCode = 0;
        else if (!request->errorCode && failed)
            request->errorCode = error::Failed;
        if (request->errorCode)
            C().ct_cancel(nullptr, command, cl::cancel::All);
    }
    DropCommand(request, command);
}

namespace {

// A catalog procedure called as a remote procedure: its arguments in order, texts or 32-bit integers, null where
// they have no value; null with the message reported.
cl::Command* SendProcedure(tagDBRequest* request, const std::wstring& name, const ProcedureArguments& arguments)
{
    // Same contract as SendLanguage: a sent command that the caller must read and drop, or null
    // with nothing left to release.
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed) {
        ReportPending(request);
        return nullptr;
    }
    bool bound =
        C().ct_command(command, cl::command_type::Rpc, name.c_str(), cl::kNullTerminated, cl::option::NoRecompile)
        == Succeed;
    // The arguments carry no names (length 0), so they are matched by position and must stand in
    // the procedure's own order. An argument without a value keeps its place and goes with a null
    // pointer and the indicator -1.
    for (const ProcedureArgument& argument : arguments) {
        if (!bound)
            break;
        cl::DataFormat format{};
        format.nameLength = 0;
        format.status = cl::status::Input;
        format.count = 1;
        // Both widths are prepared as locals, because the library is given an address. A small
        // argument is cut to 16 bits, so its number must lie between -32768 and 32767.
        int32_t number = argument.number;
        int16_t small = static_cast<int16_t>(argument.number);
        if (argument.isNumber) {
            void* value = argument.isSmall ? static_cast<void*>(&small) : static_cast<void*>(&number);
            const int32_t size = argument.isSmall ? sizeof small : sizeof number;
            format.type = argument.isSmall ? cl::type::SmallInt : cl::type::Int;
            format.maxLength = size;
            bound = C().ct_param(command, &format, argument.null ? nullptr : value, size, argument.null ? -1 : 0)
                    == Succeed;
        } else {
            // The text is measured by its terminator; the width given with the argument is the
            // largest length announced for it.
            format.type = cl::type::UniChar;
            format.format = cl::fmt::NullTerminate;
            format.maxLength = argument.width;
            bound =
                C().ct_param(command, &format, argument.null ? nullptr : const_cast<wchar_t*>(argument.text.c_str()),
                             cl::kNullTerminated, argument.null ? -1 : 0)
                == Succeed;
        }
    }
    return Sent(request, command, bound);
}

// The rows of a sent command, each handed to the callback; a return status goes to *status. False when it failed
// (reported). The command is dropped.
bool ReadRows(tagDBRequest* request, cl::Command* command, int columns,
              void (*onRow)(void* context, const std::wstring* values, const bool* nulls), void* context,
              int32_t* status);

} // namespace

// The callback runs for each row while the command is still open, and its arrays are used again
// for the next row, so it must copy what it wants to keep. A return status is read and dropped.
bool QueryRows(tagDBRequest* request, const std::wstring& text, int columns,
               void (*onRow)(void* context, const std::wstring* values, const bool* nulls), void* context,
               const TextParameters& parameters)
{
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return false;
    }
    cl::Command* command = SendLanguage(request, text, parameters);
    if (!command)
        return false;
    return ReadRows(request, command, columns, onRow, context, nullptr);
}

namespace {

// Copies the row out of the arrays that ReadRows reuses. The context must be a Rows whose column
// count equals the one given to ReadRows, as it is where the callers pass rows.columns.
void AppendRow(void* context, const std::wstring* values, const bool* nulls)
{
    auto* into = static_cast<Rows*>(context);
    into->values.emplace_back(values, values + into->columns);
    into->nulls.emplace_back(nulls, nulls + into->columns);
}

bool ReadRows(tagDBRequest* request, cl::Command* command, int columns,
              void (*onRow)(void* context, const std::wstring* values, const bool* nulls), void* context,
              int32_t* status)
{
    // Room per value in characters, terminator included. The bind below gives it in bytes: 8192
    // characters are 16384 bytes.
    constexpr int kValueLength = 8192;
    std::vector<std::vector<wchar_t>> buffers(static_cast<size_t>(columns), std::vector<wchar_t>(kValueLength));
    std::vector<int16_t> indicators(static_cast<size_t>(columns));
    std::vector<std::wstring> values(static_cast<size_t>(columns));
    // A plain array and not a vector of bool, since that packs its elements into bits and has no
    // array of bool to hand to the callback.
    std::unique_ptr<bool[]> nulls(new bool[static_cast<size_t>(columns)]);
    bool ok = true;
    int32_t type = 0;
    while (ResultsStep(request, command, &type) == Succeed) {
        if (type == cl::result_type::Rows) {
            // The columns are bound anew for each result set with rows, as a binding belongs to
            // the current result. Columns are numbered from 1 in the library and from 0 in the
            // arrays.
            for (int i = 0; i < columns; ++i) {
                cl::DataFormat format{};
                format.type = cl::type::UniChar;
                format.format = cl::fmt::NullTerminate;
                format.maxLength = kValueLength * 2;
                C().ct_bind(command, i + 1, &format, buffers[static_cast<size_t>(i)].data(), nullptr,
                            &indicators[static_cast<size_t>(i)]);
            }
            cl::RetCode fetched;
            // RowFail reports trouble with one row, such as a value cut to its buffer. The row is
            // handed over all the same and the fetching goes on.
            while ((fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr)) == Succeed
                   || fetched == cl::rc::RowFail) {
                for (size_t i = 0; i < values.size(); ++i) {
                    // The indicator -1 marks a null. Its text is empty as well, so the flag is
                    // what tells a null from an empty value.
                    nulls[i] = indicators[i] == -1;
                    values[i] = nulls[i] ? std::wstring() : std::wstring(buffers[i].data());
                }
                onRow(context, values.data(), nulls.get());
            }
        } else if (type == cl::result_type::Status) {
            // The status is read even when nobody asked for it, because the result has to be
            // consumed. *status is written only when a status result arrives, so the caller must
            // set a starting value.
            const int32_t returned = ReadReturnStatus(request, command);
            if (status)
                *status = returned;
        } else if (type == cl::result_type::Failed) {
            ok = false;
        }
    }
    // A waiting message fails the query even when its rows came through. The callback may have run
    // by then, so after false the caller can hold some of the rows.
    if (!ok || HasPending(request)) {
        RefuseResult(request, command);
        ok = false;
    }
    DropCommand(request, command);
    return ok;
}

} // namespace

// Rows are added to what the caller's Rows already holds, and its column count must be set
// beforehand, since it decides how many columns are bound.
bool Select(tagDBRequest* request, const std::wstring& text, Rows& rows, const TextParameters& parameters)
{
    return QueryRows(request, text, rows.columns, AppendRow, &rows, parameters);
}

// For a batch that also answers a return status. After false, rows may already have been added and
// *status may be untouched.
bool CallStatement(tagDBRequest* request, const std::wstring& text, Rows& rows, int32_t* status)
{
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return false;
    }
    cl::Command* command = SendLanguage(request, text);
    return command && ReadRows(request, command, rows.columns, AppendRow, &rows, status);
}

// Here the arguments travel as typed values beside the procedure's name and not inside a
// statement, so the caller need not quote them.
bool CallProcedure(tagDBRequest* request, const std::wstring& name, const ProcedureArguments& arguments, Rows& rows,
                   int32_t* status)
{
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return false;
    }
    cl::Command* command = SendProcedure(request, name, arguments);
    return command && ReadRows(request, command, rows.columns, AppendRow, &rows, status);
}

namespace {

// The table that a change of a cursor's row names: the word after the first " from " of a delete, after "update"
// of an update; without its double quotes.
std::wstring ChangedTable(std::wstring_view text, bool isDelete)
{
    // A delete without " from " gives an empty table name. An update starts at 0, since the
    // callers have made sure that the text begins with the keyword.
    size_t at = isDelete ? FindNoCase(text, L" from ") : 0;
    if (at == std::wstring_view::npos)
        return {};
    // Both keywords are six characters long. In 'delete from "t1" where a=1' the match is at 6, so
    // the word starts at 12 and gives t1 without its quotes; in 'update t1 set a=1' the search
    // goes on from 6 and skips the blank.
    at += 6; // past " from " or "update"
    while (at < text.size() && iswspace(text[at]))
        ++at;
    size_t end = at;
    while (end < text.size() && !iswspace(text[end]))
        ++end;
    std::wstring table(text.substr(at, end - at));
    if (table.size() >= 2 && table.front() == L'"' && table.back() == L'"')
        table = table.substr(1, table.size() - 2);
    return table;
}

// Expects a text without leading blanks. In cursor mode its answer sends a statement to
// ChangeCursorRow and away from the path that would close the open cursor.
bool IsRowChange(std::wstring_view text)
{
    return StartsWithNoCase(text, L"update") || StartsWithNoCase(text, L"delete");
}

// An update or delete on a record in cursor mode changes the cursor's current row.
void ChangeCursorRow(tagDBRequest* request, std::wstring_view text, bool withParameters)
{
    tagDBConnection* connection = request->connection;
    // A cursor opened for reading and a connection without an open cursor give the same error,
    // since in both cases there is no row that could be changed.
    if (!connection->cursorUpdate) {
        FailWith(request, IDS_QVJ_CURSOR_NOT_UPDATABLE);
        return;
    }
    auto* command = static_cast<cl::Command*>(connection->pendingCommand);
    if (!command) {
        FailWith(request, IDS_QVJ_CURSOR_NOT_UPDATABLE);
        return;
    }
    const bool isDelete = StartsWithNoCase(text, L"delete");
    const std::wstring table = ChangedTable(text, isDelete);
    // A view need not end in a terminator, and the library is told to look for one, so the
    // statement is copied into a string first.
    const std::wstring statement(text);
    // The change goes through the cursor's own command, which ties it to the current row. For a
    // delete the table's name is enough and no text is given; an update passes its statement.
    if (C().ct_cursor(command, isDelete ? cl::cursor_op::Delete : cl::cursor_op::Update, table.c_str(),
                      cl::kNullTerminated, isDelete ? nullptr : statement.c_str(),
                      isDelete ? cl::kUnused : cl::kNullTerminated, cl::kUnused)
        != Succeed) {
        ReportPending(request);
        if (!request->errorCode)
            request->errorCode = error::Failed;
        return;
    }
    if (withParameters) {
        BindParameters(request);
        if (request->errorCode) {
            // Cancels the current result only, here and in the failures below, and does not drop
            // the command: it is still the pending command from which the remaining rows are
            // fetched.
            C().ct_cancel(nullptr, command, cl::cancel::Current);
            return;
        }
    }
    if (C().ct_send(command) != Succeed) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        if (!request->errorCode)
            request->errorCode = error::Failed;
        return;
    }
    int32_t type = 0;
    // Calls ct_results directly and not through ResultsStep, so no "use" statement is run in the
    // middle of the cursor's work. Results other than a finished or a failed change are discarded.
    while (C().ct_results(command, &type) == Succeed) {
        switch (type) {
        case cl::result_type::Done:
        case cl::result_type::Succeeded: KeepRowCount(connection, command); break;
        case cl::result_type::Failed:
            ReportPending(request);
            if (!request->errorCode)
                request->errorCode = error::Failed;
            C().ct_cancel(nullptr, command, cl::cancel::Current);
            break;
        default: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        }
    }
    ReportPending(request);
}

} // namespace

void ExecuteImmediate(tagDBRequest* request)
{
    if (!request->statementText) {
        FailWith(request, IDS_QVJ_NULL_STATEMENT);
        return;
    }
    tagDBConnection* connection = request->connection;
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    const std::wstring_view text = SkipBlanks(request->statementText);
    // Must come before anything that replaces the pending command: the change needs the cursor
    // that an earlier select left open.
    if (connection->cursorMode && IsRowChange(text)) {
        ChangeCursorRow(request, text, false);
        return;
    }
    // These flags decide further down which results are kept for the fetch requests, and
    // ClosePending reads them later to choose how the statement is ended.
    if (IsCall(text))
        connection->isProcCall = 1;
    else if (StartsWithNoCase(text, L"select"))
        connection->isSelect = 1;
    if (connection->cursorMode && connection->isSelect) {
        // A select of a record in cursor mode reads its rows through a cursor.
        cl::Command* cursor = OpenCursor(request, std::wstring(text), false);
        if (cursor && (!ReadToRows(request, cursor) || connection->lastResultType == cl::result_type::Failed))
            FailCommand(request, cursor);
        return;
    }
    // In cursor mode a statement that is neither a call nor a select may still bring rows. The
    // flag lets them be kept, where outside cursor mode they would be thrown away.
    if (connection->cursorMode && !connection->isProcCall && !connection->isSelect)
        connection->passThrough = 1;
    cl::Command* command =
        SendLanguage(request, connection->isProcCall ? CallBatch(request, text) : std::wstring(text));
    if (!command)
        return;
    int32_t type = 0;
    cl::RetCode got;
    bool kept = false;
    // kept is tested first, so no further step is taken once a result is to stay. Stepping on
    // would pass over the rows that the fetch requests are about to read.
    while (!kept && (got = ResultsStep(request, command, &type)) == Succeed) {
        switch (type) {
        case cl::result_type::Rows:
        case cl::result_type::Describe:
            if (connection->isSelect || connection->isProcCall || connection->passThrough)
                kept = true;
            else
                C().ct_cancel(nullptr, command, cl::cancel::Current);
            break;
        case cl::result_type::Params:
            // Output parameters are a result for the caller only when a procedure was called; for
            // other statements they are discarded.
            if (connection->isProcCall)
                kept = true;
            else
                C().ct_cancel(nullptr, command, cl::cancel::Current);
            break;
        case cl::result_type::Status:
            connection->returnStatus = ReadReturnStatus(request, command);
            // A wanted return status counts as a result of its own: the value is stored in the
            // connection, and the command stays pending although its status has been read.
            if (connection->wantReturnStatus) {
                connection->hasReturnStatus = 1;
                kept = true;
            }
            break;
        case cl::result_type::Done: KeepRowCount(connection, command); break;
        case cl::result_type::Succeeded: break;
        default: RefuseResult(request, command); break;
        }
    }
    // From here the connection owns the command, and ClosePending drops it later. Without a kept
    // result it is dropped below instead.
    if (kept) {
        connection->pendingCommand = command;
        connection->lastResultType = type;
    }
    ReportPending(request);
    if (!kept)
        DropCommand(request, command);
    // With nothing pending the flags must not survive, or the next statement would be treated as a
    // select or a call on account of this one.
    if (!kept) {
        connection->isSelect = 0;
        connection->isProcCall = 0;
        connection->passThrough = 0;
    }
}

// Does nothing when no command is pending, so the methods that start a new statement call it
// without asking first. Afterwards the command is gone and the connection's statement flags are
// cleared.
void ClosePending(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection || !connection->pendingCommand || !Client())
        return;
    auto* command = static_cast<cl::Command*>(connection->pendingCommand);
    if (!connection->cursorMode || connection->isProcCall) {
        // EndResults means that all results were read, as ExecutePrepared and NextResultSet record
        // it, so there is nothing to cancel.
        if (connection->lastResultType != cl::rc::EndResults) {
            C().ct_cancel(nullptr, command, cl::cancel::All);
            request->pendingState = pending::None;
        }
    } else {
        // Only a select read through a cursor has one to close; selectByLanguage marks a select
        // whose rows came without. Close and deallocation go in one request, which frees the name
        // at the server as well.
        if (connection->isSelect && !connection->selectByLanguage
            && C().ct_cursor(command, cl::cursor_op::Close, nullptr, cl::kUnused, nullptr, cl::kUnused,
                             cl::cursor_op::Deallocate)
                   == Succeed
            && C().ct_send(command) == Succeed) {
            int32_t type = 0;
            // The close is a command with results of its own, which have to be read through before
            // the command can be dropped.
            while (C().ct_results(command, &type) == Succeed) {
                if (type == cl::result_type::Failed)
                    ReportPending(request);
                else if (type != cl::result_type::Done && type != cl::result_type::Succeeded)
                    C().ct_cancel(nullptr, command, cl::cancel::Current);
            }
        }
        C().ct_cancel(nullptr, command, cl::cancel::All);
        request->pendingState = pending::None;
    }
    DropCommand(request, command);
    ClearStatementState(connection);
    // Turned off after the drop, when the connection is free for another request. Left on, it
    // would make later statements send formats without rows.
    if (connection->rowCountSet) {
        int32_t off = 0;
        C().ct_options(ClientConnection(request), cl::action::Set, cl::option::FormatsOnly, &off, sizeof off, nullptr);
        connection->rowCountSet = 0;
    }
}

void PrepareAndDescribe(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    const std::wstring_view text = SkipBlanks(OrEmpty(request->statementText));
    // The connection may still be null here, so it is tested before its cursor mode is read. If
    // the text then runs at once, ExecuteNonSelect reports the missing connection itself.
    const bool rowStatement =
        IsCall(text) || (connection && connection->cursorMode) || StartsWithNoCase(text, L"select");
    if (!request->argument && !rowStatement) {
        // Anything but a select or a call runs at once, an empty text too.
        ExecuteNonSelect(request, std::wstring(text));
        return;
    }
    if (!Connected(request))
        return;
    ClosePending(request);
    // The types of a call's variables are read before the results become formats only.
    const std::wstring sent = IsCall(text) ? CallBatch(request, text) : std::wstring(text);
    // Without an argument just the description of the rows is wanted, so the connection is
    // switched to formats only before the statement goes out. With an argument the option is left
    // alone and the statement brings its rows.
    if (!request->argument) {
        int32_t on = 1;
        if (!connection->porthold
            && C().ct_options(ClientConnection(request), cl::action::Set, cl::option::FormatsOnly, &on, sizeof on,
                              nullptr)
                   != Succeed) {
            ReportPending(request);
            return;
        }
        // Recorded even when porthold kept the option from being set. FailCommand and ClosePending
        // look at this mark alone when they turn the option off.
        connection->rowCountSet = 1;
    }
    // Both flags are assigned and not just set, so neither can remain from an earlier statement.
    connection->isSelect = StartsWithNoCase(text, L"select");
    connection->isProcCall = IsCall(text);
    cl::Command* command = connection->cursorMode && connection->isSelect
                               ? OpenCursor(request, std::wstring(text), false)
                               : SendLanguage(request, sent);
    if (!command) {
        // No command means that nothing will be pending, so ClosePending would return before it
        // reached the option. It has to be turned off here.
        if (connection->rowCountSet) {
            int32_t off = 0;
            C().ct_options(ClientConnection(request), cl::action::Set, cl::option::FormatsOnly, &off, sizeof off,
                           nullptr);
            connection->rowCountSet = 0;
        }
        return;
    }
    if (!ReadToRows(request, command) || connection->lastResultType == cl::result_type::Failed)
        FailCommand(request, command);
}

// Builds the command and leaves it unsent as the pending one. BindParameters then gives it the
// values, ExecutePrepared sends it, the last two may be repeated with new values, and
// ClosePrepared releases it.
void PrepareWithParameters(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    ClosePending(request);
    const std::wstring_view text = SkipBlanks(OrEmpty(request->statementText));
    // selectByLanguage keeps ClosePending from closing a cursor that this select never opens;
    // isSelect makes ExecutePrepared stop at the rows and leave them for the fetch requests.
    if (StartsWithNoCase(text, L"select")) {
        connection->isSelect = 1;
        connection->selectByLanguage = 1;
        connection->preparedSelect = 1;
    }
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed
        || C().ct_command(command, cl::command_type::Language, OrEmpty(request->statementText), cl::kNullTerminated,
                          cl::kUnused)
               != Succeed) {
        ReportPending(request);
        // The allocation itself may have failed, in which case there is no command to cancel or
        // drop.
        if (command) {
            C().ct_cancel(nullptr, command, cl::cancel::All);
            C().ct_cmd_drop(command);
        }
        connection->pendingCommand = nullptr;
    } else {
        connection->pendingCommand = command;
    }
    // Makes the next BindParameters give the new command all formats and addresses, where
    // otherwise it would count on those given to the former command.
    connection->paramsDeclared = 0;
}

namespace {

// Puts a text value into the item's copy, in place while the copy holds it, so that the client library reads the
// new value through the place it was given; answers true when the copy had to move to a larger place, which the
// library must then be told.
bool FillCopy(tagDBRequest* request, tagDBBindParam* item, const std::wstring& text)
{
    // Terminator included: "12.50" has five characters and needs 12 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (item->converted && shr_MemSize(item->converted) >= bytes) {
        std::memcpy(item->converted, text.c_str(), bytes);
        return false;
    }
    if (item->converted)
        shr_MemFree(request->heap, item->converted);
    // A new copy gets at least the declared length plus a terminator: 20 characters give 42 bytes.
    // Longer values that come later then still fit in place and the address stays the same. A
    // length of zero or less counts as 0.
    const size_t declared = (static_cast<size_t>(item->declaredLength > 0 ? item->declaredLength : 0) + 1) * 2;
    item->converted = shr_MemAlloc(request->heap, bytes > declared ? bytes : declared);
    std::memcpy(item->converted, text.c_str(), bytes);
    return true;
}

// The text a decimal, money, date or time value is sent as, so that no digit of a decimal is lost.
std::wstring ValueText(tagDBRequest* request, const tagDBBindParam* item)
{
    // Two allocators are at work: the text of a decimal or money value comes from the request's
    // heap, that of a date from _wcsdup. Each is released by its own counterpart, after its
    // content was copied.
    wchar_t* text = nullptr;
    if (item->runtimeType == rt::Decimal || item->runtimeType == rt::Money) {
        shr_DbValueToText(request, item->value, item->runtimeType, &text);
        const std::wstring copy = OrEmpty(text);
        if (text)
            shr_MemFree(request->heap, text);
        return copy;
    }
    text = DateText(*static_cast<const tagDBDateTime*>(item->value), item->runtimeType);
    const std::wstring copy = OrEmpty(text);
    free(text);
    return copy;
}

} // namespace

// Gives the items of the request's list to the pending command in list order. Without a pending
// command it does nothing. A failure shows in the request's error code, which the callers test.
void BindParameters(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    if (!command)
        return;
    auto* items = reinterpret_cast<ItemList*>(request->data);
    // Once the formats were given, a later binding of the same statement refreshes the values, lengths and
    // indicators in the places the library reads them from.
    const bool declared = connection->paramsDeclared != 0;
    int number = 0;
    for (auto* item = static_cast<tagDBBindParam*>(shr_ListFirst(items)); item;
         item = static_cast<tagDBBindParam*>(shr_ListNext(items))) {
        ++number;
        cl::DataFormat format{};
        CopyText(format.name, ParameterName(number));
        format.nameLength = cl::kNullTerminated;
        void* value = item->value;
        const bool null = item->indicator == kNullIndicator;
        bool moved = false;
        const BindType* fixed = FixedBindType(item->runtimeType);
        // The address given to the library is that of the item's own value, so a new value placed
        // there is picked up by the next send without any copy.
        if (fixed) {
            format.type = fixed->clientType;
            item->length = fixed->length;
        }
        // -1 stands for a type already settled by the table, so that it does not fall into the
        // default branch and get read as text.
        switch (fixed ? -1 : item->runtimeType) {
        case -1: break;
        case rt::Blob:
            format.type = cl::type::Image;
            format.maxLength = item->length;
            break;
        case rt::Decimal:
        case rt::Money:
        case rt::Date:
        case rt::Time:
        case rt::DateTime:
        case rt::Timestamp: {
            // On a first binding a copy left from before is given up and made anew. On a later one
            // it must stay, because the library still reads from its address.
            if (!declared && item->converted) {
                shr_MemFree(request->heap, item->converted);
                item->converted = nullptr;
            }
            // A null value is not looked at; an empty text takes its place, and the indicator
            // tells the server that it is null.
            const std::wstring text = null ? std::wstring() : ValueText(request, item);
            moved = FillCopy(request, item, text);
            format.type = cl::type::UniChar;
            value = item->converted;
            item->length = static_cast<int32_t>(text.size() * sizeof(wchar_t));
            break;
        }
        default: {
            // Text: an empty value goes as one blank.
            if (!declared && item->converted) {
                shr_MemFree(request->heap, item->converted);
                item->converted = nullptr;
            }
            std::wstring text = null ? std::wstring() : OrEmpty(static_cast<const wchar_t*>(value));
            if (!null && text.empty())
                text = L" ";
            moved = FillCopy(request, item, text);
            format.type = cl::type::UniChar;
            value = item->converted;
            item->length = static_cast<int32_t>(text.size() * sizeof(wchar_t));
            break;
        }
        }
        if (null)
            item->length = 0;
        // The library already knows the addresses, and value, length and indicator have just been
        // refreshed there. Only an item whose copy moved has to be given again, since its old
        // place was freed.
        if (declared && !moved)
            continue;
        auto* indicator = reinterpret_cast<int16_t*>(&item->indicator); // the library reads the low 16 bits
        // ct_setparam keeps the addresses and reads them at the send. The items, their copies and
        // their length and indicator fields must therefore stay in place until the command is sent
        // for the last time.
        if (C().ct_setparam(command, &format, value, &item->length, indicator) != Succeed) {
            ReportPending(request);
            return;
        }
    }
    // Reached only when all items were accepted. After a refusal the mark keeps its old value, and
    // in a first binding that means the next try gives everything again.
    connection->paramsDeclared = 1;
}

void ExecutePrepared(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    if (!command)
        return;
    // Sends the values that stand in the bound places at this moment. A failure drops the command,
    // so the statement would have to be prepared again before another run.
    if (C().ct_send(command) != Succeed) {
        FailCommand(request, command);
        return;
    }
    int32_t type = 0;
    bool failed = false;
    while (ResultsStep(request, command, &type) == Succeed) {
        // For a select the first result with rows ends the loop at once: the command stays
        // pending, and the fetch requests continue from there.
        if ((type == cl::result_type::Rows || type == cl::result_type::Describe || type == cl::result_type::Params)
            && connection->isSelect) {
            connection->lastResultType = type;
            request->pendingState = pending::None;
            return;
        }
        switch (type) {
        case cl::result_type::Params: TakeParameters(request, command); break;
        case cl::result_type::Rows:
        case cl::result_type::Describe: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        case cl::result_type::Status: connection->returnStatus = ReadReturnStatus(request, command); break;
        case cl::result_type::Done: KeepRowCount(connection, command); break;
        case cl::result_type::Failed: failed = true; break;
        default: break;
        }
    }
    // A message left over counts as a failure even when no result was marked as failed.
    if (failed || HasPending(request)) {
        FailCommand(request, command);
        return;
    }
    // The command is not dropped, so that the statement can be run again with new values. The mark
    // says that its results are used up: ClosePending then skips the cancel, and NextResultSet
    // answers that there are no more.
    connection->lastResultType = cl::rc::EndResults;
}

void ClosePrepared(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection)
        return;
    // A select may have rows open and goes through ClosePending, which clears the statement flags
    // too. Anything else is simply cancelled and dropped.
    if (connection->isSelect) {
        ClosePending(request);
    } else if (auto* command = PendingCommand(request)) {
        C().ct_cancel(nullptr, command, cl::cancel::All);
        DropCommand(request, command);
        connection->pendingCommand = nullptr;
    }
    // The copies are freed after the command is dropped, since the library was given their
    // addresses. The request must still carry the list that was bound. The pointers are cleared so
    // that no later binding uses or frees them again.
    if (connection->paramsDeclared) {
        auto* items = reinterpret_cast<ItemList*>(request->data);
        for (auto* item = static_cast<tagDBBindParam*>(shr_ListFirst(items)); item;
             item = static_cast<tagDBBindParam*>(shr_ListNext(items))) {
            if (item->converted)
                shr_MemFree(request->heap, item->converted);
            item->converted = nullptr;
        }
    }
    connection->paramsDeclared = 0;
    connection->isSelect = 0;
    connection->preparedSelect = 0;
}

// Prepares, binds and runs in one go. Once the connection is found, each way out hands the
// parameter list back through shr_DbParamListDone, and a new return must do the same.
void StatementWithParameters(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!Connected(request)) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    const std::wstring_view text = SkipBlanks(OrEmpty(request->statementText));
    connection->paramsDeclared = 0;
    // Comes before ClosePending, which would close the very cursor whose current row is to be
    // changed.
    if (connection->cursorMode && IsRowChange(text)) {
        ChangeCursorRow(request, text, true);
        connection->paramsDeclared = 0;
        shr_DbParamListDone(request, &request->data);
        return;
    }
    ClosePending(request);
    const bool rows = StartsWithNoCase(text, L"select");
    if (rows && connection->cursorMode) {
        connection->isSelect = 1;
        // OpenCursor binds the parameters itself, between declaring and opening the cursor, so
        // there is no separate binding on this path.
        cl::Command* cursor = OpenCursor(request, std::wstring(text), true);
        if (cursor && (!ReadToRows(request, cursor) || connection->lastResultType == cl::result_type::Failed))
            FailCommand(request, cursor);
        connection->paramsDeclared = 0;
        shr_DbParamListDone(request, &request->data);
        return;
    }
    if (rows) {
        connection->selectByLanguage = 1;
        connection->isSelect = 1;
    }
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed
        || C().ct_command(command, cl::command_type::Language, std::wstring(text).c_str(), cl::kNullTerminated,
                          cl::kUnused)
               != Succeed) {
        ReportPending(request);
        if (command)
            C().ct_cmd_drop(command);
        shr_DbParamListDone(request, &request->data);
        return;
    }
    // BindParameters finds its command through the connection, so it has to be pending before the
    // call.
    connection->pendingCommand = command;
    BindParameters(request);
    if (request->errorCode) {
        shr_DbParamListDone(request, &request->data);
        return;
    }
    if (C().ct_send(command) != Succeed) {
        FailCommand(request, command);
    } else if (rows) {
        // A select keeps its command pending for the fetch requests; the other branch reads all
        // results and drops the command.
        if (!ReadToRows(request, command) || connection->lastResultType == cl::result_type::Failed)
            FailCommand(request, command);
    } else {
        ReadResultsWithoutRows(request, command);
    }
    // The values were read at the send: the list goes back to the runtime.
    connection->paramsDeclared = 0;
    shr_DbParamListDone(request, &request->data);
}

// Hands the count out once: it is set back to 0, so a second request without a statement between
// them answers 0.
void RowsAffected(tagDBRequest* request)
{
    if (!request->connection)
        return;
    request->result = request->connection->rowCount;
    request->connection->rowCount = 0;
}

void ResultColumnCount(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    if (!command)
        return;
    // When just the return status is left to deliver and the caller wants it, it is presented as a
    // result with a single column.
    if ((connection->lastResultType == cl::rc::EndResults || connection->lastResultType == cl::result_type::Status)
        && connection->wantReturnStatus) {
        request->result = 1;
        return;
    }
    int32_t count = 0;
    if (C().ct_res_info(command, cl::res_info::Columns, &count, sizeof count, nullptr) != Succeed) {
        ReportPending(request);
        return;
    }
    // The wanted return status is delivered together with the output parameters and counts as one
    // more column: two output parameters give 3.
    if (connection->lastResultType == cl::result_type::Params && connection->wantReturnStatus)
        ++count;
    if (connection->lastResultType == cl::result_type::Params && request->byNameFlag)
        request->mode = count;
    request->result = count;
}

void NextResultSet(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    // The end of the results is remembered in lastResultType, so asking again after the last one
    // gives the same answer without calling the library.
    if (!command || connection->lastResultType == cl::rc::EndResults) {
        request->errorCode = error::NoMoreResults;
        return;
    }
    // A result set is already at hand. The mark is used up and no step is taken, since a step
    // would skip that set.
    if (connection->morePending) {
        connection->morePending = 0;
        return;
    }
    // Whatever rows the caller left unread are discarded; the library does not go on to the next
    // result while the current one is open.
    if (C().ct_cancel(nullptr, command, cl::cancel::Current) != Succeed)
        ReportPending(request);
    int32_t type = 0;
    while (ResultsStep(request, command, &type) == Succeed) {
        // Recorded before the branch, so it is right for whichever kind of result makes the method
        // return.
        connection->lastResultType = type;
        switch (type) {
        case cl::result_type::Rows:
        case cl::result_type::Cursor:
        case cl::result_type::Describe: return;
        case cl::result_type::Params:
            if (request->byNameFlag)
                request->mode = 1;
            return;
        case cl::result_type::Status:
            // A wanted status forms a result set of its own, with its value already read into the
            // connection. An unwanted one is discarded and the search goes on.
            if (connection->wantReturnStatus) {
                connection->returnStatus = ReadReturnStatus(request, command);
                connection->hasReturnStatus = 1;
                return;
            }
            C().ct_cancel(nullptr, command, cl::cancel::Current);
            break;
        case cl::result_type::Done:
        case cl::result_type::Succeeded: break;
        case cl::result_type::Failed:
            ReportPending(request);
            C().ct_cancel(nullptr, command, cl::cancel::Current);
            break;
        default: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        }
    }
    connection->lastResultType = cl::rc::EndResults;
    request->errorCode = error::NoMoreResults;
}

void ResultSetByNumber(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    // Counts from 1; zero and negative numbers are ignored without an error.
    const intptr_t wanted = request->argument;
    if (wanted <= 0 || !Connected(request))
        return;
    auto* command = PendingCommand(request);
    // A pending command may have moved past its first sets, so for any number but 1 it is dropped
    // and the statement sent again. For 3 with a command pending, the statement runs anew, sets 1
    // and 2 are cancelled, and set 3 is left open. For 1 the pending result is used as it stands.
    if (command && wanted != 1) {
        C().ct_cancel(nullptr, command, cl::cancel::All);
        DropCommand(request, command);
        connection->pendingCommand = nullptr;
        connection->lastResultType = 0;
        command = nullptr;
    }
    int32_t type = connection->lastResultType;
    if (!command) {
        command = SendLanguage(request, OrEmpty(request->statementText));
        if (!command)
            return;
        connection->pendingCommand = command;
        if (ResultsStep(request, command, &type) != Succeed)
            type = cl::rc::EndResults;
    }
    intptr_t count = 0;
    for (;;) {
        if (type == cl::result_type::Rows || type == cl::result_type::Params || type == cl::result_type::Describe) {
            // Rows, output parameters and formats count as sets; statuses, row counts and failures
            // do not. The wanted set is left unread and its command pending.
            if (++count == wanted) {
                connection->lastResultType = type;
                return;
            }
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        } else if (type == cl::result_type::Failed) {
            ReportPending(request);
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        } else if (type != cl::result_type::Done && type != cl::result_type::Succeeded && type != 0) {
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        }
        if (ResultsStep(request, command, &type) != Succeed)
            break;
    }
    ReportPending(request);
    C().ct_cancel(nullptr, command, cl::cancel::All);
    DropCommand(request, command);
    connection->pendingCommand = nullptr;
    connection->lastResultType = 0;
    // Reports the missing set only when nothing else went wrong, so that a real server message is
    // not covered up.
    if (!request->messageText[0] && !request->errorCode)
        Fail(request, Format(LoadText(IDS_QVJ_RESULT_SET_NOT_FOUND, Module()).c_str(), static_cast<unsigned>(wanted)));
}

void FormatsOnly(tagDBRequest* request)
{
    if (!Connected(request))
        return;
    const std::wstring_view text = SkipBlanks(OrEmpty(request->statementText));
    // Built before execution is switched off, because CallBatch may need the server to look up the
    // types of a call's variables.
    const std::wstring sent = IsCall(text) ? CallBatch(request, text) : std::wstring(text);
    int32_t on = 1, off = 0;
    C().ct_options(ClientConnection(request), cl::action::Set, cl::option::NoExecution, &on, sizeof on, nullptr);
    cl::Command* command = SendLanguage(request, sent);
    if (command) {
        int32_t type = 0;
        // The results themselves are of no interest and are discarded; what counts is the messages
        // that the server gives for the statement.
        while (ResultsStep(request, command, &type) == Succeed) {
            if (type == cl::result_type::Rows || type == cl::result_type::Status)
                C().ct_cancel(nullptr, command, cl::cancel::Current);
            else if (type == cl::result_type::Failed) {
                ReportPending(request);
                C().ct_cancel(nullptr, command, cl::cancel::All);
            }
        }
        ReportPending(request);
        DropCommand(request, command);
    }
    request->connection->pendingCommand = nullptr;
    // Has to be reached even when the sending failed. The option stays with the connection, and
    // while it is on, later statements would not be carried out.
    if (C().ct_options(ClientConnection(request), cl::action::Set, cl::option::NoExecution, &off, sizeof off, nullptr)
        != Succeed)
        ReportPending(request);
}

void ServerDateTime(tagDBRequest* request)
{
    // The request's data field is the place the date is written to, so without it there is nothing
    // to do.
    if (!Connected(request) || !request->data)
        return;
    cl::Command* command = SendLanguage(request, L"select getdate()");
    if (!command)
        return;
    int32_t type = 0;
    bool got = false;
    while (ResultsStep(request, command, &type) == Succeed) {
        if (type == cl::result_type::Rows) {
            cl::DateTimeValue value{};
            cl::DataFormat format{};
            format.type = cl::type::DateTime;
            format.maxLength = sizeof value;
            C().ct_bind(command, 1, &format, &value, nullptr, nullptr);
            while (C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr) == Succeed) {
                // Fills the caller's place from the first row; further rows are fetched just to
                // reach the end of the result.
                if (!got)
                    CrackDate(request, value, cl::type::DateTime, reinterpret_cast<void*>(request->data));
                got = true;
            }
        } else if (type == cl::result_type::Status) {
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        } else if (type != cl::result_type::Done && type != cl::result_type::Succeeded) {
            ReportPending(request);
            C().ct_cancel(nullptr, command, cl::cancel::All);
        }
    }
    DropCommand(request, command);
    // The result is set only when a row was read, so it keeps its former value when the query
    // failed.
    if (got)
        request->result = request->data;
}

// Joins the first column of all rows, over all result sets with rows, into one text. The text is
// handed out as a copy made with the request's heap.
void TextResult(tagDBRequest* request)
{
    const auto* query = reinterpret_cast<const wchar_t*>(request->data);
    if (!query || !Connected(request))
        return;
    cl::Command* command = SendLanguage(request, query);
    if (!command)
        return;
    // Each value in a buffer of 32588 bytes, its terminator included.
    constexpr int kValueLength = 16294;
    std::vector<wchar_t> buffer(kValueLength);
    int16_t indicator = 0;
    std::wstring text;
    bool any = false;
    int32_t type = 0;
    while (ResultsStep(request, command, &type) == Succeed) {
        if (type == cl::result_type::Rows) {
            cl::DataFormat described{};
            // The column's own type has to be asked for, since the binding below turns each value
            // into Unicode text and no longer shows whether the value came padded.
            C().ct_describe(command, 1, &described);
            const bool unicode = described.type == cl::type::UniChar || described.type == cl::type::UniText;
            cl::DataFormat format{};
            format.type = cl::type::UniChar;
            format.format = cl::fmt::NullTerminate;
            format.maxLength = kValueLength * static_cast<int32_t>(sizeof(wchar_t));
            C().ct_bind(command, 1, &format, buffer.data(), nullptr, &indicator);
            cl::RetCode fetched;
            while ((fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr)) == Succeed
                   || fetched == cl::rc::RowFail) {
                // Set before the test for null, so rows that hold nothing but nulls give an empty
                // text, while a query without rows leaves the result untouched.
                any = true;
                // A value longer than the room is cut there, which is not a failure of the query.
                if (fetched == cl::rc::RowFail)
                    DropPending(request);
                if (indicator == -1)
                    continue;
                std::wstring value(buffer.data());
                // Unicode values come padded to their width; the others as they are.
                if (unicode)
                    while (!value.empty() && value.back() == L' ')
                        value.pop_back();
                text += value;
            }
        } else if (type == cl::result_type::Status) {
            // The value is not used, but the status result has to be read before the next step.
            ReadReturnStatus(request, command);
        } else if (type != cl::result_type::Done && type != cl::result_type::Succeeded) {
            ReportPending(request);
            C().ct_cancel(nullptr, command, cl::cancel::All);
        }
    }
    ReportPending(request);
    DropCommand(request, command);
    if (any)
        request->result = reinterpret_cast<intptr_t>(shr_StrDup(request->heap, text.c_str()));
}

void ShowPlan(tagDBRequest* request)
{
    if (!Connected(request) || !request->statementText)
        return;
    const std::wstring statement = request->statementText;
    std::wstring plan = L"COMMAND: " + statement + L"\r\n\r\n";
    int32_t on = 1, off = 0;
    // The plan is shown and the statement not run.
    C().ct_options(ClientConnection(request), cl::action::Set, cl::option::ShowPlan, &on, sizeof on, nullptr);
    // Comes after the plan option on purpose: while execution is off the server carries out no
    // further set commands either, so in the reverse order the plan would never be switched on.
    C().ct_options(ClientConnection(request), cl::action::Set, cl::option::NoExecution, &on, sizeof on, nullptr);
    // From here the plan is gathered into the local string. The collector must be taken off again
    // before that string goes out of scope.
    CollectPlan(&plan);
    cl::Command* command = SendLanguage(request, statement);
    if (command) {
        int32_t type = 0;
        // Nothing is done with the results, but stepping through them to the end is what brings in
        // all the messages and leaves the command free to be dropped.
        while (ResultsStep(request, command, &type) == Succeed) {}
        ReportPending(request);
        DropCommand(request, command);
    }
    CollectPlan(nullptr);
    // Execution is switched on again first, or the server would not carry out the change to the
    // plan option. Both resets also run when the statement could not be sent.
    C().ct_options(ClientConnection(request), cl::action::Set, cl::option::NoExecution, &off, sizeof off, nullptr);
    C().ct_options(ClientConnection(request), cl::action::Set, cl::option::ShowPlan, &off, sizeof off, nullptr);
    if (!request->errorCode)
        request->result = reinterpret_cast<intptr_t>(shr_StrDup(request->heap, plan.c_str()));
}

void LastTimestamp(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection || !connection->newTimestamp)
        return;
    // The address is that of the connection's own buffer: the caller must not free it, and the
    // next timestamp overwrites it. Clearing the pointer makes each timestamp available once.
    request->result = reinterpret_cast<intptr_t>(connection->newTimestamp);
    connection->newTimestamp = nullptr;
}

} // namespace kz::qvj
