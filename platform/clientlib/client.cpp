/*
 * Runs the commands of a client library on a PostgreSQL server through ODBC and hands results,
 * rows and messages back in that library's terms. OpenDataSource comes first; SendCommand then
 * translates, binds and executes a command, and NextResult moves its stage from result to result
 * until rc::EndResults. While a result has rows, FetchRow fills the caller's bound buffers and
 * GetLongData hands out one column in pieces. The Command carries the state they share: the
 * statement handle, the stage, the columns, the binds and the fetch plan. What goes wrong is told
 * through the client and server handlers besides the return code.
 */
#include "platform/clientlib/client.h"

#include "platform/clientlib/conversion.h"
#include "support/text.h"

#include <cstring>

namespace kz::cl {
namespace {

// Server message numbers by the data source's state, so that callers can tell failures apart.
struct StateNumber {
    const wchar_t* state;
    int32_t number;
};

// Several states may share a number: 42P07 and 42710 both give 20714. ServerNumber takes the first
// entry that matches, so a state should stand here once.
constexpr StateNumber kStateNumbers[] = {
    {L"42601", 20102},                    // syntax
    {L"42P01", 20208},                    // no such table
    {L"42703", 20207},                    // no such column
    {L"42883", 20812},                    // no such function or procedure
    {L"42P07", 20714},                    // the object exists
    {L"42710", 20714}, {L"42704", 20704}, // no such object (role, type)
    {L"23505", 22601},                    // duplicate key
    {L"23503", 20547},                    // foreign key
    {L"23502", 20515},                    // not null
    {L"23514", 20548},                    // check constraint
    {L"22012", 23607},                    // division by zero
    {L"22003", 20220},                    // number out of range
    {L"22001", 28152},                    // text too long
    {L"22P02", 20245},                    // not a valid value of the type
    {L"42501", 20229},                    // permission denied
    {L"40P01", 21205},                    // deadlock
    {L"25P02", 23903},                    // the transaction failed earlier and waits for its end
    {L"25001", 23902},                    // already in a transaction
    {L"57014", 23618},                    // cancelled
    {L"28P01", 24002},                    // login failed
    {L"28000", 24002}, {L"3D000", 20911}, // no such database
};

// The number of an error whose state is not in the table.
constexpr int32_t kOtherServerError = 29999;
// The number SendPlan puts on each line of a plan.
constexpr int32_t kPlanMessage = 6201;

// The whole state is compared, not its class: 42P01 gives 20208, while an unlisted 42P02 gives
// kOtherServerError.
int32_t ServerNumber(const wchar_t* state)
{
    for (const auto& entry : kStateNumbers)
        if (std::wcscmp(entry.state, state) == 0)
            return entry.number;
    return kOtherServerError;
}

// The data source prefixes what the server said with its severity; the message carries that as a number.
std::wstring ServerText(std::wstring text)
{
    // The data source adds its own line to what the server said.
    for (const wchar_t* suffix : {L";\nError while executing the query", L"\nError while executing the query"})
        if (text.ends_with(suffix))
            text.erase(text.size() - std::wcslen(suffix));
    // The spelling with two spaces is tried before the one with a single space, which would match
    // as well and leave a space in front of the text. "ERROR:  no such table" becomes "no such
    // table".
    for (const wchar_t* prefix : {L"ERROR:  ", L"ERROR: ", L"WARNING:  ", L"NOTICE:  ", L"FATAL:  "})
        if (text.starts_with(prefix))
            return text.substr(std::wcslen(prefix));
    // Names in brackets may stand before the severity. "[a][b]ERROR:  no such table" is cut 7
    // characters after the start of "ERROR: ", and Trim takes the second space. A text that does
    // not start with a bracket is left whole, since "ERROR: " may then belong to the message
    // itself.
    const size_t error = text.find(L"ERROR: ");
    if (text.starts_with(L"[") && error != std::wstring::npos)
        return std::wstring(Trim(text.substr(error + 7)));
    return text;
}

// True for states about the connection, the driver or the way it was called, which go to the
// client handler; the others are the server's word on the statement. 01S needs three characters:
// 01S02 is the client's, while 01000 is a server warning.
bool IsClientState(const wchar_t* state)
{
    return std::wcsncmp(state, L"08", 2) == 0 || std::wcsncmp(state, L"IM", 2) == 0
           || std::wcsncmp(state, L"HY", 2) == 0 || std::wcsncmp(state, L"01S", 3) == 0
           || std::wcsncmp(state, L"07", 2) == 0;
}

// A connection with a handler of its own uses it even when that handler is null, so ownClient with
// a null client silences the messages and does not fall back to the context. The connection may be
// null, and so may the context.
ClientHandler ClientHandlerOf(Connection* connection, Context* context)
{
    if (connection && connection->ownClient)
        return connection->client;
    return context ? context->client : nullptr;
}

// The same choice for the server's messages, but here the connection must exist and, without a
// handler of its own, must have a context.
ServerHandler ServerHandlerOf(Connection* connection)
{
    if (connection->ownServer)
        return connection->server_;
    return connection->context->server;
}

// A value of the connect string: braced when it holds what would end it.
std::wstring Braced(const std::wstring& value)
{
    // Blanks at either end also call for braces, since they could be lost otherwise. Within braces
    // a closing brace is doubled: "a;b}c" becomes "{a;b}}c}".
    if (value.find_first_of(L";{}=") == std::wstring::npos && Trim(value) == value)
        return value;
    return L"{" + ReplaceAll(value, L"}", L"}}") + L"}";
}

// The connect string: the server's data source, or the server text itself when it is a connect string.
std::wstring ConnectString(const Connection& connection, const std::wstring& database)
{
    // An equals sign marks a server text that is already a connect string and is taken as it
    // stands; "sales" becomes "DSN=sales".
    std::wstring text =
        connection.server.find(L'=') != std::wstring::npos ? connection.server : L"DSN=" + Braced(connection.server);
    // Empty parts are left out, so that the data source's own settings apply to them.
    if (!connection.userName.empty())
        text += L";UID=" + Braced(connection.userName);
    if (!connection.password.empty())
        text += L";PWD=" + Braced(connection.password);
    if (!database.empty())
        text += L";Database=" + Braced(database);
    // Truth values arrive as bits, not as texts, unless the server text says otherwise.
    if (FindNoCase(text, L"BoolsAsChar=") == std::wstring::npos)
        text += L";BoolsAsChar=0";
    return text;
}

// Asks the server where the connection really is, since an empty database name leaves the choice
// to the data source. Needs connection->handle to be connected, works on a statement of its own,
// and answers an empty text on failure.
std::wstring CurrentDatabase(Connection* connection)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->handle, &statement)))
        return {};
    std::wstring name;
    wchar_t query[] = L"select current_database()";
    if (SQL_SUCCEEDED(SQLExecDirectW(statement, query, SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(statement))) {
        wchar_t value[256] = {};
        SQLLEN length = 0;
        if (SQL_SUCCEEDED(SQLGetData(statement, 1, SQL_C_WCHAR, value, sizeof value, &length)))
            name = value;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return name;
}

// The SQL type the data source is told for a parameter. All but binary values are sent as text, so
// this type decides what the text is read as. TinyInt goes as a small integer, since PostgreSQL
// has no integer of one byte, and types not listed go as text.
SQLSMALLINT SqlTypeOf(int32_t type)
{
    switch (type) {
    case type::TinyInt:
    case type::SmallInt: return SQL_SMALLINT;
    case type::Int: return SQL_INTEGER;
    case type::BigInt: return SQL_BIGINT;
    case type::Bit: return SQL_BIT;
    case type::Real: return SQL_REAL;
    case type::Float:
    case type::Money: return SQL_DOUBLE;
    case type::Numeric:
    case type::Decimal: return SQL_NUMERIC;
    case type::DateTime: return SQL_TYPE_TIMESTAMP;
    case type::Date: return SQL_TYPE_DATE;
    case type::Time: return SQL_TYPE_TIME;
    case type::Binary:
    case type::VarBinary:
    case type::Image: return SQL_LONGVARBINARY;
    default: return SQL_WVARCHAR;
    }
}

// Binds one value for each marker of the translated text, in marker order, so a name used twice is
// bound twice. SQLBindParameter keeps the addresses of the buffer and the indicator, so values is
// sized once here, must not grow afterwards, and must outlive the execution. False means the
// reason has been reported.
bool BindParameters(Command* command, std::vector<BoundParameter>& values)
{
    const auto& markers = command->dialect.markers;
    values.assign(markers.size(), {});
    for (size_t i = 0; i < markers.size(); ++i) {
        const Parameter* parameter = nullptr;
        // Names match without regard to case, and the search runs to the end, so the last of two
        // parameters with one name is taken.
        for (const auto& candidate : command->parameters)
            if (EqualsNoCase(candidate.format.name, markers[i]))
                parameter = &candidate;
        if (!parameter) {
            ClientMessageTo(command->connection, command->connection->context, client_msg::BadArgument, 1,
                            L"The parameter " + markers[i] + L" has no value.");
            return false;
        }
        BoundParameter& value = values[i];
        // An empty value has no bytes, and still is a value: an empty text, not a missing one.
        static const wchar_t kEmpty[1] = {};
        const void* data = parameter->value.empty() ? static_cast<const void*>(kEmpty) : parameter->value.data();
        int32_t length = static_cast<int32_t>(parameter->value.size());
        bool null = parameter->null;
        // A deferred parameter points at the caller's variables, which are read now, when the
        // command is sent, and not when the parameter was set. Without a length the format's
        // maxLength counts; a null data pointer or an indicator of -1 means null.
        if (parameter->deferred) {
            data = parameter->data;
            length = parameter->length ? *parameter->length : parameter->format.maxLength;
            null = !data || (parameter->indicator && *parameter->indicator == -1);
        }
        const int32_t type = parameter->format.type;
        const SQLSMALLINT sqlType = SqlTypeOf(type);
        SQLRETURN bound;
        if (null) {
            // The indicator alone carries the null; there is no buffer, and the size of 1 only
            // fills the argument.
            value.indicator = SQL_NULL_DATA;
            bound = SQLBindParameter(command->handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                     sqlType, 1, 0, nullptr, 0, &value.indicator);
        } else if (IsBinaryType(type)) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            // The bytes are copied, so the binding does not depend on the caller's buffer, which
            // matters when a prepared statement runs later.
            value.bytes.assign(bytes, bytes + length);
            value.indicator = static_cast<SQLLEN>(value.bytes.size());
            // An empty value gives a column size of 1 rather than 0; the indicator still says 0
            // bytes.
            bound = SQLBindParameter(command->handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_BINARY,
                                     SQL_LONGVARBINARY, value.bytes.size() ? value.bytes.size() : 1, 0,
                                     value.bytes.data(), static_cast<SQLLEN>(value.bytes.size()), &value.indicator);
        } else {
            DataFormat source = parameter->format;
            DataFormat target{};
            target.type = type::UniChar;
            // Room in bytes for the value as wide text. A length of 10 gives 10 * 4 + 256 = 296
            // bytes, so 149 units and a maxLength of 298. The constant part serves fixed values,
            // whose text is longer than their bytes: a 4-byte integer can take 11 characters.
            const size_t capacity = static_cast<size_t>(length > 0 ? length : 0) * 4 + 256;
            std::vector<wchar_t> buffer(capacity / 2 + 1);
            target.maxLength = static_cast<int32_t>(buffer.size() * 2);
            int32_t written = 0;
            // For a text a length of 0 is real and means an empty text; for a type of fixed size
            // it means that no length was given, and the format's maxLength is used.
            const int32_t sourceLength =
                IsTextType(type) ? length : (length > 0 ? length : parameter->format.maxLength);
            if (ConvertValue(source, data, sourceLength, target, buffer.data(), &written, command->connection->Utf8())
                != rc::Succeed) {
                ClientMessageTo(command->connection, command->connection->context, client_msg::Conversion, 1,
                                L"The value of parameter " + markers[i] + L" does not convert.");
                return false;
            }
            // ConvertValue counts bytes, the string counts UTF-16 units, hence the half.
            value.text.assign(buffer.data(), static_cast<size_t>(written) / 2);
            value.indicator = static_cast<SQLLEN>(value.text.size() * 2);
            // The buffer is wide text while sqlType names the real type: an integer 42 travels as
            // "42" together with SQL_INTEGER, and the conversion is left to the data source. The
            // text belongs to value, so it outlives the local buffer.
            bound = SQLBindParameter(command->handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                     sqlType, value.text.size() ? value.text.size() : 1,
                                     static_cast<SQLSMALLINT>(parameter->format.scale), value.text.data(),
                                     value.indicator, &value.indicator);
        }
        if (!SQL_SUCCEEDED(bound)) {
            ReportDiagnostics(command->connection, SQL_HANDLE_STMT, command->handle);
            return false;
        }
    }
    return true;
}

// Unbinds what the data source wrote at each fetch of the result before.
void ForgetFetch(Command* command)
{
    // Unbinding comes before the rooms are released, because the handle holds their addresses and
    // the next fetch would write into freed memory.
    if (!command->fetched.empty() && command->handle)
        SQLFreeStmt(command->handle, SQL_UNBIND);
    command->fetched.clear();
    command->fetchPlanned = false;
}

bool ReadColumns(Command* command)
{
    // The fetch plan belongs to the old columns and has to go before they do.
    ForgetFetch(command);
    command->columns.clear();
    command->binds.clear();
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(command->handle, &count)))
        return false;
    // ODBC counts columns from 1, the vector from 0: column i lands at index i - 1. A count of 0
    // is a statement without rows, and still a success.
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        ResultColumn column;
        wchar_t name[kNameLength] = {};
        SQLSMALLINT nameLength = 0;
        SQLDescribeColW(command->handle, static_cast<SQLUSMALLINT>(i), name, kNameLength, &nameLength, &column.sqlType,
                        &column.size, &column.digits, &column.nullable);
        column.name = name;
        column.type = TypeOfColumn(column);
        command->columns.push_back(std::move(column));
    }
    // One bind per column, in a fresh state, so nothing bound for the previous result is written
    // to by this one.
    command->binds.resize(command->columns.size());
    return true;
}

// The row result, or the result without rows, that the statement handle stands at.
int32_t BeginResult(Command* command)
{
    // What the previous result left would mislead this one: FetchRow compares rowsFetched with the
    // row limit, and GetLongData would go on handing out its loaded value.
    command->rowsFetched = 0;
    command->rowsEnded = false;
    command->rowCount = -1;
    command->dataLoaded = false;
    command->dataItem = 0;
    if (!ReadColumns(command)) {
        ReportDiagnostics(command->connection, SQL_HANDLE_STMT, command->handle);
        command->stage = Stage::Failed;
        return result_type::Failed;
    }
    // The row identity of a cursor that changes rows is the cursor's own.
    if (command->identityWanted && !command->columns.empty() && EqualsNoCase(command->columns.back().name, L"ctid")) {
        // The size before the pop is the ODBC number of the last column. With a, b and ctid it is
        // 3, and the caller then sees two columns, while ReadRowIdentity can still read the third.
        // An identityColumn of 0 means there is none.
        command->identityColumn = command->columns.size();
        command->columns.pop_back();
    }
    // The wish holds for one result; later results of the same command keep a column named ctid.
    command->identityWanted = false;
    // ReadColumns made the binds before the identity column was taken off, so they are cut to
    // match.
    command->binds.resize(command->columns.size());
    if (!command->columns.empty()) {
        command->stage = Stage::Rows;
        if (command->rowsAreParams) {
            command->rowsAreParams = false; // only the call's own row
            // The statement is an update that also returns a row, so the number of rows it changed
            // is asked for here as well.
            if (command->dialect.timestampResult)
                SQLRowCount(command->handle, &command->rowCount);
            return result_type::Params;
        }
        return command->rowsAreCursor ? result_type::Cursor : result_type::Rows;
    }
    // No columns means a statement that only changed something; the count of affected rows is its
    // whole result.
    SQLRowCount(command->handle, &command->rowCount);
    command->stage = Stage::Succeeded;
    return result_type::Succeeded;
}

// How a column's value is read from the data source: the ODBC type that fits its type, and the client type that the
// bytes read are for the conversion.
struct ReadAs {
    SQLSMALLINT cType;
    int32_t type;
    size_t size; // bytes of a fixed value; 0 for a text or binary of any length
};

// Integers of each size are read as 64 bits, which holds them all, so a single source type has to
// be converted to the caller's. A small integer column is thus read as SQL_C_SBIGINT into 8 bytes,
// and a bit as a one-byte integer. For dates and times, size is that of the ODBC struct, not of
// the DateTimeValue made from it.
ReadAs ReadAsOf(const ResultColumn& column)
{
    switch (column.type) {
    case type::TinyInt:
    case type::SmallInt:
    case type::Int:
    case type::BigInt: return {SQL_C_SBIGINT, type::BigInt, sizeof(int64_t)};
    case type::Bit: return {SQL_C_UTINYINT, type::TinyInt, 1};
    case type::Real:
    case type::Float:
    case type::Money: return {SQL_C_DOUBLE, type::Float, sizeof(double)};
    case type::DateTime: return {SQL_C_TYPE_TIMESTAMP, column.type, sizeof(SQL_TIMESTAMP_STRUCT)};
    case type::Date: return {SQL_C_TYPE_DATE, column.type, sizeof(SQL_DATE_STRUCT)};
    case type::Time: return {SQL_C_TYPE_TIME, column.type, sizeof(SQL_TIME_STRUCT)};
    default: break;
    }
    if (IsBinaryType(column.type))
        return {SQL_C_BINARY, type::VarBinary, 0};
    // A decimal's text is digits, a sign and a point, which every code page writes alike: read narrow, it saves the
    // data source a wide copy of each value, and it is kept narrow.
    if (column.type == type::Numeric || column.type == type::Decimal)
        return {SQL_C_CHAR, column.type, 0};
    return {SQL_C_WCHAR, type::UniChar, 0};
}

bool IsDateCType(SQLSMALLINT cType)
{
    return cType == SQL_C_TYPE_TIMESTAMP || cType == SQL_C_TYPE_DATE || cType == SQL_C_TYPE_TIME;
}

DateTimeValue DateValueOf(const SQL_TIMESTAMP_STRUCT& stamp)
{
    // ODBC gives the fraction in billionths of a second and it is kept in millionths: 123456789
    // becomes 123456. The rest is cut, not rounded.
    return {static_cast<int16_t>(stamp.year),
            stamp.month,
            stamp.day,
            stamp.hour,
            stamp.minute,
            stamp.second,
            static_cast<uint32_t>(stamp.fraction / 1000)};
}

DateTimeValue DateValueOf(const SQL_DATE_STRUCT& date)
{
    // A date alone stands at midnight.
    return {static_cast<int16_t>(date.year), date.month, date.day, 0, 0, 0, 0};
}

DateTimeValue TimeValueOf(const SQL_TIME_STRUCT& time)
{
    // A time alone needs some date in DateTimeValue, and gets 1 January 1900.
    return {1900, 1, 1, time.hour, time.minute, time.second, 0};
}

// A decimal's text as the client's value, with the column's precision and scale.
NumericValue NumericOf(const ResultColumn& column, const char* text, size_t length)
{
    NumericValue number{};
    number.precision = static_cast<uint8_t>(column.size);
    number.scale = static_cast<uint8_t>(column.digits);
    // The loop stops one short of the array, and the struct began as zeros, so the text ends in a
    // zero even when it had to be cut.
    for (size_t i = 0; i < length && i + 1 < sizeof number.text; ++i)
        number.text[i] = text[i];
    return number;
}

template <typename T>
void SetBytes(std::vector<uint8_t>& bytes, const T& value)
{
    // Replaces the contents with the object's raw bytes, so T must be a plain struct without
    // pointers to data of its own.
    bytes.assign(reinterpret_cast<const uint8_t*>(&value), reinterpret_cast<const uint8_t*>(&value) + sizeof value);
}

// Reads one column of the current row whole, as the bytes of the ODBC type that fits its type.
bool ReadValue(Command* command, size_t index, DataFormat& format, std::vector<uint8_t>& bytes, bool& null)
{
    const ResultColumn& column = command->columns[index];
    const ReadAs as = ReadAsOf(column);
    const auto item = static_cast<SQLUSMALLINT>(index + 1);
    null = false;
    format = {};
    format.type = as.type;
    SQLLEN length = 0;
    // Dates and times are read into the ODBC struct and stored as a DateTimeValue, the one form
    // ConvertValue gets for all three. For a null the stored bytes mean nothing; callers look at
    // the null flag first.
    if (IsDateCType(as.cType)) {
        SQL_TIMESTAMP_STRUCT stamp{};
        SQL_DATE_STRUCT date{};
        SQL_TIME_STRUCT time{};
        SQLRETURN got = SQL_ERROR;
        if (as.cType == SQL_C_TYPE_TIME) {
            got = SQLGetData(command->handle, item, as.cType, &time, sizeof time, &length);
            SetBytes(bytes, TimeValueOf(time));
        } else if (as.cType == SQL_C_TYPE_DATE) {
            got = SQLGetData(command->handle, item, as.cType, &date, sizeof date, &length);
            SetBytes(bytes, DateValueOf(date));
        } else {
            got = SQLGetData(command->handle, item, as.cType, &stamp, sizeof stamp, &length);
            SetBytes(bytes, DateValueOf(stamp));
        }
        null = length == SQL_NULL_DATA;
        format.maxLength = sizeof(DateTimeValue);
        return SQL_SUCCEEDED(got);
    }
    // A value of known size comes in one call.
    if (as.size) {
        bytes.assign(as.size, 0);
        format.maxLength = static_cast<int32_t>(as.size);
        const SQLRETURN got =
            SQLGetData(command->handle, item, as.cType, bytes.data(), static_cast<SQLLEN>(as.size), &length);
        null = length == SQL_NULL_DATA;
        return SQL_SUCCEEDED(got);
    }
    const bool binary = as.cType == SQL_C_BINARY;
    // The size of one character and of its terminator: 1 for binary and narrow text, one wchar_t
    // for wide text.
    const size_t unit = binary || as.cType == SQL_C_CHAR ? 1 : sizeof(wchar_t);
    // Read straight into the value's room, grown while the data source says there is more.
    size_t filled = 0;
    // FetchRow passes the column's own vector on each row, so room grown for one long value is
    // used again for the next. Resizing to the capacity gives the data source all of it without a
    // new allocation.
    if (bytes.capacity() < 512)
        bytes.reserve(512);
    bytes.resize(bytes.capacity());
    for (;;) {
        const size_t room = bytes.size() - filled;
        const SQLRETURN got =
            SQLGetData(command->handle, item, as.cType, bytes.data() + filled, static_cast<SQLLEN>(room), &length);
        // The previous call had already taken the last piece.
        if (got == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(got))
            return false;
        if (length == SQL_NULL_DATA) {
            null = true;
            break;
        }
        // A text keeps a terminator in the room it was given; a cut piece says so.
        size_t part = room - (binary ? 0 : unit);
        // ODBC tells in length how much was left before this call. If that fits, the piece is the
        // rest of the value; if not, or if the total is unknown, the room was filled up to the
        // terminator.
        if (length != SQL_NO_TOTAL && static_cast<size_t>(length) <= part)
            part = static_cast<size_t>(length);
        // Only whole characters count, so that the next piece starts on a character boundary even
        // when the room had an odd number of bytes.
        filled += part - part % unit;
        // SQL_SUCCESS means that nothing was cut; SQL_SUCCESS_WITH_INFO leads on to another piece.
        if (got == SQL_SUCCESS)
            break;
        // The length still includes the piece just read, so this asks for a little too much. For
        // 800 bytes of wide text and a room of 512: 510 are taken, wanted is 510 + 800 + 2 = 1312,
        // which is more than the doubled 1024, and the second call has room for the rest. Without
        // a total the room just doubles.
        const size_t wanted = length != SQL_NO_TOTAL ? filled + static_cast<size_t>(length) + unit : bytes.size() * 2;
        bytes.resize(wanted > bytes.size() * 2 ? wanted : bytes.size() * 2);
    }
    bytes.resize(filled);
    // A decimal was read as narrow text; the bytes are replaced by a NumericValue, which carries
    // the column's precision and scale along with the digits.
    if (as.type == type::Numeric || as.type == type::Decimal) {
        const NumericValue number = NumericOf(column, reinterpret_cast<const char*>(bytes.data()), filled);
        SetBytes(bytes, number);
        format.maxLength = sizeof number;
        format.precision = number.precision;
        format.scale = number.scale;
        return true;
    }
    format.maxLength = static_cast<int32_t>(bytes.size());
    return true;
}

// Texts and decimals of a bounded size are written by the data source too, in room for twice their characters (a
// character may take two UTF-16 units); a longer one is read again whole.
constexpr SQLULEN kLongestFetchedText = 4000;

// Whether SQLGetData may read a column that is also bound, in any position and order. The driver
// is asked once per connection: a negative getDataKinds means not asked yet, and a failed question
// is stored as 0, which turns the bound fetch off.
bool ReadsBoundColumns(Connection* connection)
{
    if (connection->getDataKinds < 0) {
        SQLUINTEGER kinds = 0;
        connection->getDataKinds =
            SQL_SUCCEEDED(SQLGetInfoW(connection->handle, SQL_GETDATA_EXTENSIONS, &kinds, sizeof kinds, nullptr))
                ? static_cast<int32_t>(kinds)
                : 0;
    }
    // A bound column is read again whole when it did not fit, and ct_get_data may read any column.
    constexpr SQLUINTEGER kNeeded = SQL_GD_BOUND | SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER;
    // All three abilities are needed; with one missing, each column is read by ReadValue.
    return (static_cast<SQLUINTEGER>(connection->getDataKinds) & kNeeded) == kNeeded;
}

// The column's place in a fetch, or false when it is read on its own.
bool PlanFetched(const ResultColumn& column, FetchedColumn& fetched)
{
    // The type fields are filled before it is known whether the column can be bound; on false the
    // caller drops the whole object.
    const ReadAs as = ReadAsOf(column);
    fetched.cType = as.cType;
    fetched.source.type = as.type;
    // Binary values have no bounded room here and are left to ReadValue.
    if (as.cType == SQL_C_BINARY)
        return false;
    if (as.size) {
        // The room has the size of what ODBC writes, while maxLength describes what ConvertFetched
        // passes on. For a date these differ: the struct is written, and a DateTimeValue is
        // converted.
        fetched.room.assign(as.size, 0);
        fetched.source.maxLength =
            IsDateCType(as.cType) ? static_cast<int32_t>(sizeof(DateTimeValue)) : static_cast<int32_t>(as.size);
        return true;
    }
    // A size of 0 is one the data source does not know. Such columns, long texts and those above
    // the limit would need too much room or a guess.
    if (column.type == type::UniText || column.size == 0 || column.size > kLongestFetchedText)
        return false;
    // Twice the characters plus a terminator: with a wchar_t of 2 bytes, a column of 10 characters
    // gets (10 * 2 + 1) * 2 = 42 bytes. A decimal, read narrow, gets the same room, which also
    // covers its sign and point.
    fetched.room.assign((column.size * 2 + 1) * sizeof(wchar_t), 0);
    if (as.type == type::Numeric || as.type == type::Decimal) {
        fetched.source.maxLength = sizeof(NumericValue);
        fetched.source.precision = static_cast<uint8_t>(column.size);
        fetched.source.scale = static_cast<uint8_t>(column.digits);
    }
    return true;
}

// Binds the row's first columns for the fetch; nothing is bound when the data source cannot read them again.
void PlanFetch(Command* command)
{
    ForgetFetch(command);
    // Set before anything can fail, so that FetchRow plans once per result even when no column
    // ends up bound.
    command->fetchPlanned = true;
    if (!ReadsBoundColumns(command->connection))
        return;
    std::vector<FetchedColumn> fetched;
    // Stops at the first column that is unbound or cannot be planned. With a and b plain, c a long
    // text and d plain, only a and b are planned. The entries therefore stay in step with the
    // column numbers, and FetchRow can use one index for both.
    for (size_t i = 0; i < command->binds.size() && command->binds[i].bound; ++i) {
        FetchedColumn column;
        if (!PlanFetched(command->columns[i], column))
            break;
        fetched.push_back(std::move(column));
    }
    // Binding waits until the vector is complete: SQLBindCol keeps the address of each column's
    // length, which lies in the vector, and a later push_back could move it.
    for (size_t i = 0; i < fetched.size(); ++i) {
        FetchedColumn& column = fetched[i];
        if (!SQL_SUCCEEDED(SQLBindCol(command->handle, static_cast<SQLUSMALLINT>(i + 1), column.cType,
                                      column.room.data(), static_cast<SQLLEN>(column.room.size()), &column.length))) {
            // One refused binding gives up the whole plan, and fetched stays empty. The bindings
            // already made must go, since their rooms end with this function.
            SQLFreeStmt(command->handle, SQL_UNBIND);
            return;
        }
    }
    // Moving a vector hands over its storage, so the addresses the handle holds stay valid. A copy
    // would leave them pointing at released rooms.
    command->fetched = std::move(fetched);
}

// Whether a text the fetch wrote fit its room; one that did not is read again whole.
bool FitsRoom(const FetchedColumn& fetched)
{
    // Values of fixed size and nulls fit by nature. A text needs its terminator too: in a room of
    // 42 bytes a wide text of 40 bytes fits, and one of 42 does not. SQL_NO_TOTAL counts as not
    // fitting.
    const bool text = fetched.cType == SQL_C_WCHAR || fetched.cType == SQL_C_CHAR;
    const size_t terminator = fetched.cType == SQL_C_WCHAR ? sizeof(wchar_t) : 1;
    return !text || fetched.length == SQL_NULL_DATA
           || (fetched.length != SQL_NO_TOTAL
               && static_cast<size_t>(fetched.length) + terminator <= fetched.room.size());
}

// A value the fetch wrote into the caller's buffer. The integers, dates and decimals go straight into it; the others
// through ConvertValue, from the form ReadValue gives. The answers are ConvertValue's for that form either way.
RetCode ConvertFetched(bool utf8, const ResultColumn& column, FetchedColumn& fetched, const BoundColumn& bind)
{
    // The caller has ruled out a null and checked FitsRoom, so fetched.length is a true byte count
    // here and may be used as a size.
    const int32_t target = bind.format.type;
    const void* data = fetched.room.data();
    int32_t length = fetched.source.maxLength;
    switch (fetched.cType) {
    case SQL_C_SBIGINT:
        // The 8 bytes are copied out because the room is a plain byte vector. PutInteger then
        // deals with the target's size; a target that is not an integer goes on to ConvertValue
        // below.
        if (IsIntegerType(target) && bind.buffer) {
            int64_t number = 0;
            std::memcpy(&number, data, sizeof number);
            return PutInteger(number, target, bind.buffer, bind.copied);
        }
        break;
    case SQL_C_TYPE_TIMESTAMP:
    case SQL_C_TYPE_DATE:
    case SQL_C_TYPE_TIME:
        // The value is kept in fetched, not in a local variable, because data still points at it
        // after the switch.
        fetched.value.date = fetched.cType == SQL_C_TYPE_TIME ? TimeValueOf(*static_cast<const SQL_TIME_STRUCT*>(data))
                             : fetched.cType == SQL_C_TYPE_DATE
                                 ? DateValueOf(*static_cast<const SQL_DATE_STRUCT*>(data))
                                 : DateValueOf(*static_cast<const SQL_TIMESTAMP_STRUCT*>(data));
        data = &fetched.value.date;
        if (IsDateType(target) && bind.buffer) {
            std::memcpy(bind.buffer, data, sizeof(DateTimeValue));
            if (bind.copied)
                *bind.copied = sizeof(DateTimeValue);
            return rc::Succeed;
        }
        break;
    case SQL_C_WCHAR: {
        // The length differs from row to row, so the source's maxLength is written anew each time,
        // in whole characters.
        const size_t units = static_cast<size_t>(fetched.length) / sizeof(wchar_t);
        length = fetched.source.maxLength = static_cast<int32_t>(units * sizeof(wchar_t));
        break;
    }
    case SQL_C_CHAR: {
        // The narrow digits become a NumericValue before either path. A decimal target takes it as
        // it is, with the column's precision and scale; other targets get it converted.
        fetched.value.number = NumericOf(column, static_cast<const char*>(data), static_cast<size_t>(fetched.length));
        data = &fetched.value.number;
        if ((target == type::Numeric || target == type::Decimal) && bind.buffer) {
            std::memcpy(bind.buffer, data, sizeof(NumericValue));
            if (bind.copied)
                *bind.copied = sizeof(NumericValue);
            return rc::Succeed;
        }
        break;
    }
    default: break;
    }
    return ConvertValue(fetched.source, data, length, bind.format, bind.buffer, bind.copied, utf8);
}

} // namespace

// Maps the data source's type codes to the client's. Both the older and the newer ODBC codes for
// dates and times are accepted. Long texts become UniText, which keeps them out of the bound
// fetch, and an unknown type becomes UniChar, so its value is read as wide text.
int32_t TypeOfColumn(const ResultColumn& column)
{
    switch (column.sqlType) {
    case SQL_TINYINT: return type::TinyInt;
    case SQL_SMALLINT: return type::SmallInt;
    case SQL_INTEGER: return type::Int;
    case SQL_BIGINT: return type::BigInt;
    case SQL_BIT: return type::Bit;
    case SQL_REAL: return type::Real;
    case SQL_FLOAT:
    case SQL_DOUBLE: return type::Float;
    case SQL_NUMERIC:
    case SQL_DECIMAL: return type::Numeric;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return type::DateTime;
    case SQL_TYPE_DATE:
    case SQL_DATE: return type::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return type::Time;
    case SQL_BINARY:
    case SQL_VARBINARY: return type::VarBinary;
    case SQL_LONGVARBINARY: return type::Image;
    case SQL_WLONGVARCHAR:
    case SQL_LONGVARCHAR: return type::UniText;
    default: return type::UniChar;
    }
}

// Tells the client handler about a failure found on this side. Without a handler the message is
// dropped, so callers must still return a failure of their own. The message lives only for the
// length of the call.
void ClientMessageTo(Connection* connection, Context* context, int32_t number, int32_t severity,
                     const std::wstring& text)
{
    const ClientHandler handler = ClientHandlerOf(connection, context);
    if (!handler)
        return;
    ClientMessage message{};
    message.severity = severity;
    message.number = number;
    message.textLength = static_cast<int32_t>(CopyText(message.text, text));
    handler(context, connection, &message);
}

// Passes on each diagnostic record of the handle, counting from 1 until ODBC has no more. It has
// to run before the next ODBC call on that handle, which would clear the records, and it needs a
// connection with a context. With onlyInformation the records count as warnings whatever their
// state.
void ReportDiagnostics(Connection* connection, SQLSMALLINT handleType, SQLHANDLE handle, bool onlyInformation)
{
    for (SQLSMALLINT record = 1;; ++record) {
        wchar_t state[6] = {};
        SQLINTEGER native = 0;
        wchar_t text[kMessageTextLength] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN got =
            SQLGetDiagRecW(handleType, handle, record, state, &native, text, kMessageTextLength, &length);
        if (!SQL_SUCCEEDED(got))
            break;
        // Class 00 is plain success and nothing to tell.
        if (std::wcsncmp(state, L"00", 2) == 0)
            continue;
        const bool warning = onlyInformation || std::wcsncmp(state, L"01", 2) == 0;
        if (IsClientState(state)) {
            const ClientHandler handler = ClientHandlerOf(connection, connection->context);
            if (!handler)
                continue;
            ClientMessage message{};
            message.severity = warning ? 0 : 1;
            // Class 08 is about the connection itself; the other client states are reported as a
            // bad argument.
            message.number = std::wcsncmp(state, L"08", 2) == 0 ? client_msg::ConnectionLost : client_msg::BadArgument;
            message.osNumber = native;
            CopyText(message.sqlState, state);
            message.textLength = static_cast<int32_t>(CopyText(message.text, text));
            handler(connection->context, connection, &message);
            continue;
        }
        const ServerHandler handler = ServerHandlerOf(connection);
        if (!handler)
            continue;
        ServerMessage message{};
        // A warning goes out with number 0 and severity 0. An error gets the number for its state
        // and severity 16: 23505 arrives as 22601.
        message.number = warning ? 0 : ServerNumber(state);
        message.severity = warning ? 0 : 16;
        message.state = 1;
        CopyText(message.sqlState, state);
        message.textLength = static_cast<int32_t>(CopyText(message.text, ServerText(text)));
        message.serverLength = static_cast<int32_t>(CopyText(message.server, connection->server));
        handler(connection->context, connection, &message);
    }
}

// Connects and fills in handle, open and database, but only on success; after a failure the
// connection is as it was and the reason has been reported. An earlier handle must be closed
// first, since it would be overwritten here.
bool OpenDataSource(Connection* connection, const std::wstring& database)
{
    Context* context = connection->context;
    if (!context->environment) {
        ClientMessageTo(connection, context, client_msg::CommandState, 1, L"The context is not initialised.");
        return false;
    }
    SQLHDBC handle = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, context->environment, &handle))) {
        ClientMessageTo(connection, context, client_msg::ConnectFailed, 1, L"No connection could be allocated.");
        return false;
    }
    std::wstring text = ConnectString(*connection, database);
    wchar_t completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN connected = SQLDriverConnectW(handle, nullptr, text.data(), SQL_NTS, completed, 1024,
                                                  &completedLength, SQL_DRIVER_NOPROMPT);
    // Both texts can hold the password, so they are wiped as soon as the driver has returned,
    // whether it connected or not. SecureZeroMemory is not optimised away as a plain memset could
    // be.
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    SecureZeroMemory(completed, sizeof completed);
    // A copy with the new handle stands in for the connection in the failure report, so the real
    // one is not touched. Handlers get the address of this copy, which ends with the function.
    Connection probe = *connection;
    probe.handle = handle;
    if (!SQL_SUCCEEDED(connected)) {
        // The diagnostics belong to the handle and have to be read before it is freed.
        ReportDiagnostics(&probe, SQL_HANDLE_DBC, handle);
        SQLFreeHandle(SQL_HANDLE_DBC, handle);
        return false;
    }
    connection->handle = handle;
    connection->open = true;
    // Comes after the handle is set, since the query runs on it.
    connection->database = CurrentDatabase(connection);
    return true;
}

void CloseDataSource(Connection* connection)
{
    // SQLDisconnect also frees the statements of the connection, so each command first gives up
    // its own handle; otherwise it would keep one that no longer exists.
    for (Command* command : connection->commands)
        DropStatement(command);
    if (connection->handle) {
        SQLDisconnect(connection->handle);
        SQLFreeHandle(SQL_HANDLE_DBC, connection->handle);
    }
    // With the handle cleared, a second call finds nothing to disconnect.
    connection->handle = SQL_NULL_HDBC;
    connection->open = false;
}

// Frees the statement and all that describes its results. It may be called again on a command
// without a handle. The stage is left alone, so the caller has to set the one that fits.
void DropStatement(Command* command)
{
    if (command->handle)
        SQLFreeHandle(SQL_HANDLE_STMT, command->handle);
    command->handle = SQL_NULL_HSTMT;
    // The rooms and, below, the bound values go only after the handle that points at them has been
    // freed.
    command->fetched.clear();
    command->fetchPlanned = false;
    command->preparedOnly = false;
    command->boundValues.reset();
    command->columns.clear();
    command->binds.clear();
    command->dataValue.clear();
    command->dataLoaded = false;
}

namespace {

// The server's own database, which statements of the dialect call master.
constexpr wchar_t kServerDatabase[] = L"postgres";

// "use name": the connection moves to that database, or stays where it was.
bool UseDatabase(Command* command, const std::wstring& name)
{
    Connection* connection = command->connection;
    // The session's temporary tables are those of the database in use: "use tempdb" stays there.
    if (EqualsNoCase(name, L"tempdb"))
        return true;
    // "use master" therefore opens the server's own database. The comparison that follows uses the
    // mapped name, so a second "use master" does not reconnect.
    const std::wstring database = EqualsNoCase(name, L"master") ? std::wstring(kServerDatabase) : name;
    if (EqualsNoCase(database, connection->database))
        return true;
    const std::wstring previous = connection->database;
    // A PostgreSQL connection belongs to one database, so moving means a new connection. All
    // commands of this connection lose their statements, not only the one that asked.
    CloseDataSource(connection);
    if (OpenDataSource(connection, database))
        return true;
    // Goes back to the database it came from. The answer is false all the same, and SendCommand
    // turns it into a failed result.
    OpenDataSource(connection, previous);
    return false;
}

RetCode SendUpdate(Command* command)
{
    // A text or image value written whole into the row that the descriptor's condition selects.
    Connection* connection = command->connection;
    std::wstring name(command->io.name);
    // The last dot separates the column, so a table name may have dots of its own: "dbo.t.body" is
    // column body of table "dbo.t".
    const size_t dot = name.rfind(L'.');
    // Without a condition the update would reach every row of the table, so an empty one is
    // refused.
    if (dot == std::wstring::npos || !command->io.where[0]) {
        ClientMessageTo(connection, connection->context, client_msg::BadArgument, 1,
                        L"The data has no table, column or row to go to.");
        return rc::Fail;
    }
    // The command becomes an ordinary update that SendCommand translates and binds like others.
    // The name "t.body" with the condition "id = 1" gives "update t set body = @value where id =
    // 1".
    command->text =
        L"update " + name.substr(0, dot) + L" set " + name.substr(dot + 1) + L" = @value where " + command->io.where;
    Parameter value;
    CopyText(value.format.name, L"@value");
    // An image stays binary, a UniText is sent as wide characters, and other types as narrow ones.
    value.format.type = command->io.type == type::Image     ? type::Image
                        : command->io.type == type::UniText ? type::UniChar
                                                            : type::Char;
    value.value = command->sendBuffer;
    // Replaces the parameters the command had, so that the one marker finds its value.
    command->parameters.assign(1, std::move(value));
    return rc::Succeed;
}

// The server's plan of the statement, one message a line; the statement itself is not run.
RetCode SendPlan(Command* command)
{
    Connection* connection = command->connection;
    // SendCommand has already bound the parameters on this handle, so the markers in the text have
    // their values.
    std::wstring text = L"explain " + command->dialect.text;
    const SQLRETURN ran = SQLExecDirectW(command->handle, text.data(), SQL_NTS);
    if (!SQL_SUCCEEDED(ran)) {
        ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle);
        command->stage = Stage::Failed;
        // Sending itself went well; the failed stage makes NextResult report the failure.
        return rc::Succeed;
    }
    const ServerHandler handler = ServerHandlerOf(connection);
    while (SQL_SUCCEEDED(SQLFetch(command->handle))) {
        wchar_t line[kMessageTextLength] = {};
        SQLLEN length = 0;
        SQLGetData(command->handle, 1, SQL_C_WCHAR, line, sizeof line, &length);
        // The rows are read to the end even when nobody listens.
        if (!handler)
            continue;
        ServerMessage message{};
        message.number = kPlanMessage;
        message.severity = 10;
        message.textLength = static_cast<int32_t>(CopyText(message.text, line));
        handler(connection->context, connection, &message);
    }
    // With the handle gone and the stage at Start, NextResult finds nothing on the server and
    // answers that the command succeeded.
    DropStatement(command);
    command->stage = Stage::Start;
    return rc::Succeed;
}

} // namespace

// Sends a command and leaves its stage for NextResult. rc::Fail means it could not be sent at all;
// a statement the server rejects still returns rc::Succeed, with Stage::Failed to be picked up as
// a result.
RetCode SendCommand(Command* command)
{
    Connection* connection = command->connection;
    if (!connection->open) {
        ClientMessageTo(connection, connection->context, client_msg::ConnectionLost, 1, L"The connection is closed.");
        return rc::Fail;
    }
    // A command can be sent again only after NextResult has reached the end or CancelCommand has
    // set it there.
    if (command->stage != Stage::Idle && command->stage != Stage::End) {
        ClientMessageTo(connection, connection->context, client_msg::CommandState, 1,
                        L"The results of the command are still pending.");
        return rc::Fail;
    }
    DropStatement(command);
    // SendUpdate writes the command's text and parameter, so it has to run before the translation
    // reads them.
    if (command->type == command_type::SendData && SendUpdate(command) != rc::Succeed)
        return rc::Fail;
    std::vector<std::wstring> names;
    command->rowsAreParams = false;
    if (command->type == command_type::Rpc) {
        // Parameters without a name go in their order; the call's row carries the output parameters back.
        std::wstring call = L"exec " + command->text;
        // Builds the call from the parameters. A procedure p with @a and a second parameter
        // without a name becomes "exec p @a = @a, @__2".
        for (size_t i = 0; i < command->parameters.size(); ++i) {
            Parameter& parameter = command->parameters[i];
            const bool named = parameter.format.name[0] == L'@';
            // The made-up name is stored in the parameter itself, because BindParameters finds a
            // marker's value by that name. It starts with @, so when the command is sent again the
            // parameter counts as named.
            if (!named)
                CopyText(parameter.format.name, L"@__" + std::to_wstring(i + 1));
            const std::wstring name = parameter.format.name;
            call += (i ? L", " : L" ") + (named ? name + L" = " + name : name);
            // One output parameter is enough for the call's first row result to be reported as
            // parameters.
            command->rowsAreParams = command->rowsAreParams || (parameter.format.status & status::Return);
            names.push_back(name);
        }
        command->dialect = TranslateDialect(call, names, connection->quotedIdentifiers);
    } else {
        for (const auto& parameter : command->parameters)
            names.emplace_back(parameter.format.name);
        command->dialect = TranslateDialect(command->text, names, connection->quotedIdentifiers);
        // An update that compares the row's timestamp hands the new one back in a row of its own.
        command->rowsAreParams = command->dialect.timestampResult;
    }
    // Settings found in the text belong to the connection and outlast the command. The row limit
    // already counts for this command's rows, while quoted identifiers were passed to the
    // translation before and change only later ones.
    if (command->dialect.rowLimit)
        connection->rowLimit = *command->dialect.rowLimit;
    if (command->dialect.quotedIdentifiers)
        connection->quotedIdentifiers = *command->dialect.quotedIdentifiers;
    // Happens before the statement is allocated, because changing the database replaces the
    // connection handle and drops the connection's statements.
    if (command->dialect.database && !UseDatabase(command, *command->dialect.database)) {
        command->stage = Stage::Failed;
        return rc::Succeed;
    }
    command->returnStatus = 0;
    command->statusFetched = false;
    // The text held only settings or a change of database. Without a handle, NextResult reports
    // plain success.
    if (command->dialect.text.empty()) {
        command->stage = Stage::Start;
        return rc::Succeed;
    }
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->handle, &command->handle))) {
        ReportDiagnostics(connection, SQL_HANDLE_DBC, connection->handle);
        return rc::Fail;
    }
    std::vector<BoundParameter> values;
    // The values must stay in place until the statement has run or has taken them over further
    // down.
    if (!BindParameters(command, values)) {
        DropStatement(command);
        return rc::Fail;
    }
    if (connection->showPlan)
        return SendPlan(command);
    SQLRETURN ran;
    // While the connection only describes, the statement is prepared and not run: its columns are
    // known, but it gives no rows.
    command->preparedOnly = connection->Describing();
    if (command->preparedOnly)
        ran = SQLPrepareW(command->handle, command->dialect.text.data(), SQL_NTS);
    else
        ran = SQLExecDirectW(command->handle, command->dialect.text.data(), SQL_NTS);
    // SQL_NO_DATA is not an error here: ODBC gives it for an update or delete that touched no row.
    if (ran != SQL_SUCCESS && ran != SQL_NO_DATA)
        ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle, ran == SQL_SUCCESS_WITH_INFO);
    // Moving the vector leaves its elements where they are, so the handle's parameter addresses
    // stay valid until FetchRow executes the statement.
    if (command->preparedOnly && SQL_SUCCEEDED(ran)) {
        // Kept until the statement runs.
        command->boundValues = std::make_shared<std::vector<BoundParameter>>(std::move(values));
    } else {
        // The values were read by the execution; the handle no longer points at them.
        SQLFreeStmt(command->handle, SQL_RESET_PARAMS);
    }
    command->stage = SQL_SUCCEEDED(ran) || ran == SQL_NO_DATA ? Stage::Start : Stage::Failed;
    // A failed procedure call thus has -6 in its status row, not the 0 set above.
    if (command->stage == Stage::Failed)
        command->returnStatus = -6;
    return rc::Succeed;
}

namespace {

// A procedure's return status: one row of one integer.
void BeginStatus(Command* command)
{
    // The row does not exist on the server: the column is described by hand, and FetchRow fills it
    // from command->returnStatus. The fresh bind means that the caller binds it like a column of
    // any other result.
    command->stage = Stage::Status;
    command->statusFetched = false;
    command->columns.assign(1, ResultColumn{L"", SQL_INTEGER, 10, 0, SQL_NO_NULLS, type::Int});
    command->binds.assign(1, {});
}

// A procedure hands back its return status as a row of one integer named return_status (its function's output
// parameter of that name): that is the call's status, not a row of its own.
int32_t BeginCallResult(Command* command)
{
    int32_t type = BeginResult(command);
    // The name and the single column tell the status from a row result of the procedure. A
    // statement that was only prepared has no row to read, so it is left out. After the status has
    // been taken, the loop looks at the next result in the same way.
    while (command->dialect.procedureCall && !command->preparedOnly && command->stage == Stage::Rows
           && command->columns.size() == 1 && EqualsNoCase(command->columns[0].name, L"return_status")) {
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        // If the fetch fails or the value is null, the status keeps what SendCommand set.
        if (SQL_SUCCEEDED(SQLFetch(command->handle))
            && SQL_SUCCEEDED(SQLGetData(command->handle, 1, SQL_C_SLONG, &value, sizeof value, &indicator))
            && indicator != SQL_NULL_DATA)
            command->returnStatus = value;
        command->columns.clear();
        command->binds.clear();
        const SQLRETURN more = SQLMoreResults(command->handle);
        if (SQL_SUCCEEDED(more)) {
            type = BeginResult(command);
            continue;
        }
        // A failure while stepping on ends the call as failed; SQL_NO_DATA only means that the
        // status was the last result.
        if (more != SQL_NO_DATA) {
            ReportDiagnostics(command->connection, SQL_HANDLE_STMT, command->handle);
            command->stage = Stage::Failed;
            return result_type::Failed;
        }
        // Nothing else follows, so the status is presented at once as a result of its own.
        BeginStatus(command);
        return result_type::Status;
    }
    return type;
}

} // namespace

// Steps the command to its next result and names its kind in resultType, which is written only
// when the answer is rc::Succeed. A plain query gives Rows, then Done, then rc::EndResults; a
// procedure has a Status and another Done before the end. A stage of Failed is reported through
// resultType, not through the return code.
RetCode NextResult(Command* command, int32_t* resultType)
{
    Connection* connection = command->connection;
    switch (command->stage) {
    case Stage::Idle:
        ClientMessageTo(connection, connection->context, client_msg::CommandState, 1, L"The command was not sent.");
        return rc::Fail;
    case Stage::Start:
        if (!command->handle) { // everything was for the client
            command->stage = Stage::Succeeded;
            *resultType = result_type::Succeeded;
            return rc::Succeed;
        }
        *resultType = BeginCallResult(command);
        return rc::Succeed;
    // Each result is closed by an answer of Done. The statement handle stays on this result until
    // the call after that.
    case Stage::Rows:
    case Stage::Succeeded:
        command->stage = Stage::Done;
        *resultType = result_type::Done;
        return rc::Succeed;
    case Stage::Done: {
        // Rooms bound for the old result must be off the handle before it moves to the next one.
        ForgetFetch(command);
        command->columns.clear();
        command->binds.clear();
        // A statement that was only prepared has no further results to ask for.
        SQLRETURN more = command->handle && !command->preparedOnly ? SQLMoreResults(command->handle) : SQL_NO_DATA;
        if (SQL_SUCCEEDED(more)) {
            if (more == SQL_SUCCESS_WITH_INFO)
                ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle, true);
            *resultType = BeginCallResult(command);
            return rc::Succeed;
        }
        if (more != SQL_NO_DATA) {
            ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle);
            command->stage = Stage::Failed;
            *resultType = result_type::Failed;
            return rc::Succeed;
        }
        // The server has nothing more, but a procedure still owes its status. The stage moves on
        // to Status, so this branch is passed once.
        if (command->dialect.procedureCall) {
            BeginStatus(command);
            *resultType = result_type::Status;
            return rc::Succeed;
        }
        command->stage = Stage::End;
        DropStatement(command);
        return rc::EndResults;
    }
    case Stage::Status:
        command->stage = Stage::StatusDone;
        *resultType = result_type::Done;
        return rc::Succeed;
    case Stage::Failed:
        command->stage = Stage::StatusDone;
        if (command->dialect.procedureCall) {
            // A failed call still ends with its status.
            BeginStatus(command);
            *resultType = result_type::Failed;
            return rc::Succeed;
        }
        *resultType = result_type::Failed;
        // Outside a procedure call a failure is the last result: the next call answers
        // rc::EndResults, and the command may be sent again.
        command->stage = Stage::End;
        DropStatement(command);
        return rc::Succeed;
    // Further calls end here again and change nothing, since dropping a statement twice is
    // harmless.
    case Stage::StatusDone:
    case Stage::End:
        command->stage = Stage::End;
        DropStatement(command);
        return rc::EndResults;
    }
    return rc::Fail;
}

namespace {

// A null sets the indicator to -1 and the copied length to 0, and zeroes the start of the buffer,
// at most 16 bytes: all of a 4-byte integer, but only the first 16 of a 200-byte text. Callers
// should go by the indicator.
void DeliverNull(const BoundColumn& bind)
{
    if (bind.indicator)
        *bind.indicator = -1;
    if (bind.copied)
        *bind.copied = 0;
    if (bind.format.maxLength > 0 && bind.buffer)
        std::memset(bind.buffer, 0,
                    static_cast<size_t>(bind.format.maxLength) < 16 ? static_cast<size_t>(bind.format.maxLength) : 16);
}

// Marks a value that did not convert or fit, and says so; false then.
bool Delivered(Connection* connection, const BoundColumn& bind, size_t index, RetCode converted)
{
    // The indicator is set for good values too, so a -1 left from the row before does not linger.
    if (bind.indicator)
        *bind.indicator = converted == rc::Succeed ? 0 : 1; // 1: cut or not converted
    if (converted == rc::Succeed)
        return true;
    ClientMessageTo(connection, connection->context, client_msg::Conversion, 1,
                    L"The value of column " + std::to_wstring(index + 1) + L" does not fit its bound type.");
    return false;
}

} // namespace

// Delivers one row into the bound buffers. rc::RowFail means the row was read but at least one
// column was not delivered properly; rowsRead is 1 then too, and fetching can go on.
RetCode FetchRow(Command* command, int32_t* rowsRead)
{
    Connection* connection = command->connection;
    if (rowsRead)
        *rowsRead = 0;
    // The status row comes from the command, not from the handle, and is given once; the second
    // call answers rc::EndData.
    if (command->stage == Stage::Status) {
        if (command->statusFetched)
            return rc::EndData;
        command->statusFetched = true;
        BoundColumn& bind = command->binds[0];
        if (bind.bound) {
            DataFormat source{};
            source.type = type::Int;
            source.maxLength = sizeof(int32_t);
            ConvertValue(source, &command->returnStatus, sizeof(int32_t), bind.format, bind.buffer, bind.copied,
                         connection->Utf8());
            if (bind.indicator)
                *bind.indicator = 0;
        }
        if (rowsRead)
            *rowsRead = 1;
        return rc::Succeed;
    }
    if (command->stage != Stage::Rows) {
        ClientMessageTo(connection, connection->context, client_msg::CommandState, 1, L"There are no rows to fetch.");
        return rc::Fail;
    }
    if (command->preparedOnly && !connection->Describing()) {
        // Described before, run now that its rows are wanted.
        const SQLRETURN ran = SQLExecute(command->handle);
        command->preparedOnly = false;
        // The handle lets go of the parameters before the values they point at are released.
        SQLFreeStmt(command->handle, SQL_RESET_PARAMS);
        command->boundValues.reset();
        if (ran != SQL_SUCCESS && ran != SQL_NO_DATA)
            ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle, ran == SQL_SUCCESS_WITH_INFO);
        if (!SQL_SUCCEEDED(ran))
            return rc::Fail;
    }
    // A limit of 0 or less means no limit. With a limit of 2 the third call ends the rows without
    // asking the server. A statement still only prepared has no rows at all. rowsEnded is kept, so
    // later calls do not fetch again.
    if (command->rowsEnded || command->preparedOnly
        || (connection->rowLimit > 0 && command->rowsFetched >= connection->rowLimit)) {
        command->rowsEnded = true;
        return rc::EndData;
    }
    // Planned at the first fetch and not in BeginResult, because the caller binds its columns
    // between NextResult and here.
    if (!command->fetchPlanned)
        PlanFetch(command);
    const SQLRETURN fetched = SQLFetch(command->handle);
    if (fetched == SQL_NO_DATA) {
        command->rowsEnded = true;
        return rc::EndData;
    }
    if (!SQL_SUCCEEDED(fetched)) {
        ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle);
        return rc::Fail;
    }
    // The count serves the row limit and also tells ReadRowIdentity which row the cursor is on.
    ++command->rowsFetched;
    // A long value loaded by GetLongData belonged to the row before.
    command->dataLoaded = false;
    command->dataItem = 0;
    bool rowFailed = false;
    // The character set is the connection's for the whole row.
    const bool utf8 = connection->Utf8();
    // A column that fails marks the row, and the loop goes on, so the remaining columns still
    // reach their buffers.
    for (size_t i = 0; i < command->binds.size(); ++i) {
        BoundColumn& bind = command->binds[i];
        if (!bind.bound)
            continue;
        // The plan covers only the first columns. One beyond it, or a text too long for its room,
        // is read by ReadValue from the same row.
        if (i < command->fetched.size() && FitsRoom(command->fetched[i])) {
            FetchedColumn& fetched = command->fetched[i];
            if (fetched.length == SQL_NULL_DATA)
                DeliverNull(bind);
            else if (!Delivered(connection, bind, i, ConvertFetched(utf8, command->columns[i], fetched, bind)))
                rowFailed = true;
            continue;
        }
        DataFormat source{};
        bool null = false;
        if (!ReadValue(command, i, source, bind.value, null)) {
            ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle);
            rowFailed = true;
            continue;
        }
        // The data pointer of an empty vector may be null, so an empty value gets the address of
        // this array instead and stays distinct from a missing one.
        static const uint8_t kEmpty[2] = {};
        if (null)
            DeliverNull(bind);
        else if (!Delivered(connection, bind, i,
                            ConvertValue(source, bind.value.empty() ? kEmpty : bind.value.data(), source.maxLength,
                                         bind.format, bind.buffer, bind.copied, utf8)))
            rowFailed = true;
    }
    if (rowsRead)
        *rowsRead = 1;
    return rowFailed ? rc::RowFail : rc::Succeed;
}

// Hands out one column of the current row in pieces; item counts from 1. The first call loads the
// whole value and later ones go on from dataOffset. A value of 10 bytes read with a length of 4
// gives 4, 4 and 2 bytes, answered Succeed, Succeed and EndItem, or EndData if it is the last
// column.
RetCode GetLongData(Command* command, int32_t item, void* buffer, int32_t length, int32_t* outLength)
{
    Connection* connection = command->connection;
    if (outLength)
        *outLength = 0;
    if (command->stage != Stage::Rows || item < 1 || item > static_cast<int32_t>(command->columns.size()) || !buffer
        || length < 0) {
        ClientMessageTo(connection, connection->context, client_msg::BadArgument, 1, L"No such value to read.");
        return rc::Fail;
    }
    // Asking for another column drops the loaded value, and coming back to the first one starts it
    // from the beginning.
    if (!command->dataLoaded || command->dataItem != item) {
        DataFormat source{};
        bool null = false;
        if (!ReadValue(command, static_cast<size_t>(item - 1), source, command->dataValue, null)) {
            ReportDiagnostics(connection, SQL_HANDLE_STMT, command->handle);
            return rc::Fail;
        }
        const int32_t type = command->columns[static_cast<size_t>(item - 1)].type;
        // Binary values and wide texts go out as read. The rest, such as numbers and dates, is
        // turned into characters, so the pieces of an integer column are its digits and not its
        // bytes.
        if (!null && type != type::Image && type != type::VarBinary && type != type::UniText && type != type::UniChar) {
            // Narrow long texts go out in the connection's character set, whole characters in each.
            std::vector<uint8_t> narrow(command->dataValue.size() * 2 + 4);
            DataFormat target{};
            target.type = type::Char;
            target.maxLength = static_cast<int32_t>(narrow.size());
            int32_t written = 0;
            ConvertValue(source, command->dataValue.data(), source.maxLength, target, narrow.data(), &written,
                         connection->Utf8());
            narrow.resize(static_cast<size_t>(written));
            command->dataValue = std::move(narrow);
        }
        command->dataItem = item;
        command->dataOffset = 0;
        command->dataLoaded = true;
        command->dataNull = null;
    }
    // A null is told by kNullLength in outLength; the buffer is left untouched.
    if (command->dataNull) {
        if (outLength)
            *outLength = kNullLength;
        return item == static_cast<int32_t>(command->columns.size()) ? rc::EndData : rc::EndItem;
    }
    const size_t left = command->dataValue.size() - command->dataOffset;
    // A length of 0 copies nothing and answers Succeed while bytes are left, so the value is
    // loaded and its reading can start later.
    const size_t copied = left < static_cast<size_t>(length) ? left : static_cast<size_t>(length);
    std::memcpy(buffer, command->dataValue.data() + command->dataOffset, copied);
    command->dataOffset += copied;
    if (outLength)
        *outLength = static_cast<int32_t>(copied);
    if (command->dataOffset < command->dataValue.size())
        return rc::Succeed;
    return item == static_cast<int32_t>(command->columns.size()) ? rc::EndData : rc::EndItem;
}

RetCode CancelCommand(Command* command, int32_t type)
{
    // Ends only the rows of the present result: FetchRow answers rc::EndData from now on, and
    // NextResult still reaches the results that follow.
    if (type == cancel::Current) {
        if (command->stage == Stage::Rows)
            command->rowsEnded = true;
        return rc::Succeed;
    }
    // The running statement is cancelled before its handle is freed. The stage of End then lets
    // the command be sent again.
    if (command->handle)
        SQLCancel(command->handle);
    DropStatement(command);
    command->stage = Stage::End;
    return rc::Succeed;
}

namespace {

// The identity of the cursor's current row, read once per row.
bool ReadRowIdentity(Command* command)
{
    // A row's identity is remembered by its number, and an empty one counts as read as well, so a
    // failed read is not tried again on the same row.
    if (command->identityRow == command->rowsFetched)
        return !command->rowIdentity.empty();
    wchar_t identity[64] = {};
    SQLLEN length = 0;
    // The column was taken out of command->columns by BeginResult, but it is still in the
    // statement's result, so its ODBC number reads it.
    const SQLRETURN got = SQLGetData(command->handle, static_cast<SQLUSMALLINT>(command->identityColumn), SQL_C_WCHAR,
                                     identity, sizeof identity, &length);
    command->identityRow = command->rowsFetched;
    // A failed read and a null both leave an empty text, which the caller takes as no identity.
    command->rowIdentity = SQL_SUCCEEDED(got) && length != SQL_NULL_DATA ? identity : L"";
    return !command->rowIdentity.empty();
}

} // namespace

// Prepares a change of the cursor's current row in command->change; it is not sent here. For a
// delete, the statement is built from table; for other changes, the given statement is used. Both
// are tied to the row through its identity.
RetCode BeginRowChange(Command* command, int32_t type, const std::wstring& table, const std::wstring& statement)
{
    Connection* connection = command->connection;
    // Reports the reason and gives the failure to return, so each check below is a single
    // statement.
    const auto refuse = [connection](int32_t number, const wchar_t* text) {
        ClientMessageTo(connection, connection->context, number, 1, text);
        return rc::Fail;
    };
    // The stage alone does not do: before the first fetch the rows are there, but the cursor
    // stands on none.
    if (!command->cursorDeclared || command->stage != Stage::Rows || command->rowsFetched == 0 || !command->handle)
        return refuse(client_msg::CommandState, L"The cursor has no current row to change.");
    // The number is 0 when BeginResult found no ctid column at the end of the result.
    if (!command->identityColumn)
        return refuse(client_msg::NotSupported, L"The cursor's rows cannot be changed through it: it does not read "
                                                L"one table, or it was not declared for update.");
    if (!ReadRowIdentity(command))
        return refuse(client_msg::CommandState, L"The cursor's current row has no identity on the server.");
    // A command of its own is needed because sending drops the statement of the command it runs
    // on, and the cursor would lose its place.
    auto change = std::make_unique<Command>();
    change->connection = connection;
    change->type = command_type::Language;
    change->text = type == cursor_op::Delete ? AtRowIdentity(L"delete from " + table, command->rowIdentity)
                                             : AtRowIdentity(statement, command->rowIdentity);
    command->change = std::move(change);
    return rc::Succeed;
}

} // namespace kz::cl
