// Results: the description of the current result as column records, their binding, and the fetch that converts each
// value into the runtime's form.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/collections.h"
#include "support/text.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

namespace kz::qvj {

using namespace db;
using cl::rc::Succeed;

namespace {

const cl::ClientFunctions& C()
{
    return *Client();
}

// How a column travels from the client library to the runtime's buffer.
enum class Way { Bound, Whole, Status };

struct Staging {
    Way way = Way::Bound;
    int32_t clientType = 0;
    std::vector<uint8_t> buffer;
    int16_t indicator = 0;
    int32_t copied = 0;
    tagDBSelectInfo* select = nullptr; // the caller's select information record the value goes to
};

struct FetchState {
    std::vector<Staging> columns;
    std::vector<tagDBColumnInfo*> records; // the column records bound, in order
    // The described columns behind the caller's select information records.
    std::vector<tagDBColumnInfo*> selectColumns;
    bool selectStatus = false;  // the first select information record is the return status
    bool selectBound = false;   // the records bound are select information records
    void* ownColumns = nullptr; // the column list the last description made, while the request holds it
};

SRWLOCK g_fetchLock = SRWLOCK_INIT;
std::map<const tagDBConnection*, FetchState> g_fetch;
// Counts the states forgotten, so that a thread's last state found is used again only while none has been.
std::atomic<uint64_t> g_forgotten{0};

struct FetchLock {
    FetchLock() { AcquireSRWLockExclusive(&g_fetchLock); }
    ~FetchLock() { ReleaseSRWLockExclusive(&g_fetchLock); }
    FetchLock(const FetchLock&) = delete;
    FetchLock& operator=(const FetchLock&) = delete;
};

// The state that the thread found last: every fetched row asks for its connection's state, and a state, once made,
// stays where it is in the map until it is forgotten.
struct LastState {
    const tagDBConnection* connection = nullptr;
    FetchState* state = nullptr;
    uint64_t forgotten = 0;
};
thread_local LastState t_last;

FetchState& StateOf(const tagDBConnection* connection)
{
    const uint64_t forgotten = g_forgotten.load(std::memory_order_acquire);
    if (t_last.state && t_last.connection == connection && t_last.forgotten == forgotten)
        return *t_last.state;
    const FetchLock lock;
    FetchState& state = g_fetch[connection];
    t_last = {connection, &state, forgotten};
    return state;
}

} // namespace

void ForgetFetch(const tagDBConnection* connection)
{
    const FetchLock lock;
    if (g_fetch.erase(connection))
        g_forgotten.fetch_add(1, std::memory_order_release);
}

namespace {

std::vector<tagDBColumnInfo*> ColumnsOf(tagDBRequest* request)
{
    return ListItems<tagDBColumnInfo>(static_cast<ItemList*>(request->columnList));
}

struct TypeFields {
    int32_t runtimeType;
    int32_t boundType;
    int32_t typeCode;
};

// The SQL types of fixed-length character columns, as the client library gives them in a format's user type.
constexpr int32_t kSqlChar = 1;
constexpr int32_t kSqlWChar = -8;

// The runtime's view of a described column.
void Describe(tagDBColumnInfo* column, const cl::DataFormat& format)
{
    const auto set = [column](TypeFields fields, int32_t length, int32_t precision = 0) {
        column->runtimeType = fields.runtimeType;
        column->boundType = fields.boundType;
        column->typeCode = fields.typeCode;
        column->length = length;
        column->byteLength = precision;
    };
    const bool identity = (format.status & cl::status::Identity) != 0;
    switch (format.type) {
    case cl::type::UniChar:
        // Characters arrive as UTF-16 whatever their column's type; the column's own type tells fixed from varying.
        if (format.userType == kSqlChar || format.userType == kSqlWChar)
            set({rt::Char, rt::Char, type::Char}, format.maxLength / 2 + 1);
        else
            set({rt::String, rt::String, type::VarChar}, format.maxLength / 2 + 1);
        break;
    case cl::type::Char:
    case cl::type::VarChar: set({rt::String, rt::String, type::VarChar}, format.maxLength + 1); break;
    case cl::type::UniText:
    case cl::type::Text: {
        // As many characters as the text's UTF-16 units and a terminator; a longer column's length is 32,768.
        const int32_t characters = format.maxLength / 2;
        set({rt::Text, rt::Text, type::Text}, characters >= 32769 ? 32768 : characters + 1);
        break;
    }
    case cl::type::Image:
        set({rt::Blob, 34, type::Image}, format.maxLength > INT32_MAX - 4 ? INT32_MAX : format.maxLength + 4);
        break;
    case cl::type::Binary:
    case cl::type::VarBinary: {
        const bool fixed = format.type == cl::type::Binary;
        set({rt::Text, fixed ? 32 : 33, fixed ? type::Binary : type::VarBinary}, format.maxLength * 2 + 3,
            format.maxLength);
        column->lengthInType = 1; // delivered as hexadecimal text
        break;
    }
    case cl::type::TinyInt: set({rt::Byte, rt::Byte, identity ? type::TinyIntIdentity : type::TinyInt}, 8, 3); break;
    case cl::type::SmallInt:
        set({rt::Integer, rt::Integer, identity ? type::SmallIntIdentity : type::SmallInt}, 12, 5);
        break;
    case cl::type::Int: set({rt::Long, rt::Long, identity ? type::IntIdentity : type::Int}, 80, 10); break;
    case cl::type::BigInt:
        set({rt::LongLong, rt::LongLong, identity ? type::BigIntIdentity : type::BigInt}, 80, 19);
        break;
    case cl::type::Real: set({rt::Real, rt::Real, type::Real}, 80); break;
    case cl::type::Float: set({rt::Double, rt::Double, type::DoublePrecision}, 80); break;
    case cl::type::Bit: set({rt::Boolean, rt::Boolean, type::Bit}, format.maxLength); break;
    case cl::type::DateTime: set({rt::DateTime, rt::DateTime, type::DateTime}, 80); break;
    case cl::type::Date: set({rt::Date, rt::Date, type::Date}, 80); break;
    case cl::type::Time: set({rt::Time, rt::Time, type::Time}, 80); break;
    case cl::type::Money:
        set({rt::Money, rt::Money, type::Money}, 80, 20);
        column->scale = 4;
        break;
    case cl::type::Numeric:
    case cl::type::Decimal:
        set({rt::Decimal, rt::Decimal, identity ? type::NumericIdentity : type::Decimal},
            format.precision + 1 > 80 ? format.precision + 1 : 80, format.precision);
        column->scale = format.scale;
        break;
    default: set({rt::String, rt::String, type::VarChar}, format.maxLength + 1); break;
    }
    column->isIdentity = identity;
}

// The client type and size a column is read as.
void PlanStaging(const tagDBColumnInfo* column, Staging& staging)
{
    staging = {};
    switch (column->runtimeType) {
    case rt::Text:
    case rt::Blob: staging.way = Way::Whole; return;
    case rt::Double:
        staging.clientType = cl::type::Float;
        staging.buffer.resize(8);
        return;
    case rt::Real:
        staging.clientType = cl::type::Real;
        staging.buffer.resize(4);
        return;
    case rt::Long:
    case rt::UnsignedLong:
        staging.clientType = cl::type::Int;
        staging.buffer.resize(4);
        return;
    case rt::Integer:
    case rt::UnsignedInteger:
        staging.clientType = cl::type::SmallInt;
        staging.buffer.resize(2);
        return;
    case rt::Byte:
        staging.clientType = cl::type::TinyInt;
        staging.buffer.resize(1);
        return;
    case rt::Boolean:
        staging.clientType = cl::type::Bit;
        staging.buffer.resize(1);
        return;
    case rt::LongLong:
    case rt::UnsignedLongLong:
        staging.clientType = cl::type::BigInt;
        staging.buffer.resize(8);
        return;
    case rt::Decimal:
    case rt::Money:
        staging.clientType = cl::type::Decimal;
        staging.buffer.resize(sizeof(cl::NumericValue));
        return;
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
    case rt::Timestamp:
        staging.clientType = column->runtimeType == rt::Date   ? cl::type::Date
                             : column->runtimeType == rt::Time ? cl::type::Time
                                                               : cl::type::DateTime;
        staging.buffer.resize(sizeof(cl::DateTimeValue));
        return;
    default:
        staging.clientType = cl::type::UniChar;
        staging.buffer.resize(static_cast<size_t>(column->length + 1) * sizeof(wchar_t));
        return;
    }
}

} // namespace

namespace {

// Reads a long value of the current row whole; false for a null or a failed read.
bool ReadWhole(cl::Command* command, int item, std::vector<uint8_t>& value)
{
    value.clear();
    uint8_t piece[32768];
    int32_t length = 0;
    cl::RetCode got;
    while ((got = C().ct_get_data(command, item, piece, sizeof piece, &length)) == Succeed)
        value.insert(value.end(), piece, piece + length);
    if ((got != cl::rc::EndItem && got != cl::rc::EndData) || length == cl::kNullLength)
        return false;
    value.insert(value.end(), piece, piece + length);
    return true;
}

std::wstring_view WideOf(const std::vector<uint8_t>& value)
{
    if (value.size() < sizeof(wchar_t))
        return L"";
    return {reinterpret_cast<const wchar_t*>(value.data()), value.size() / sizeof(wchar_t)};
}

// A long text, or a binary value as hexadecimal text, into the column's buffer of as many characters as its length:
// cut to one less than that, with the terminator; a cut value's indicator is the length.
void PutLongText(tagDBColumnInfo* column, std::wstring_view text, bool trim)
{
    if (trim)
        while (!text.empty() && text.back() == L' ')
            text.remove_suffix(1);
    const size_t room = column->length > 1 ? static_cast<size_t>(column->length - 1) : 0;
    const size_t copied = std::min(text.size(), room);
    auto* buffer = static_cast<wchar_t*>(column->dataBuffer);
    std::memcpy(buffer, text.data(), copied * sizeof(wchar_t));
    buffer[copied] = 0;
    *column->indicator = copied < text.size() ? column->length : 0;
}

// A binary value bound as character: two lower-case hexadecimal digits a byte, terminated, in a buffer of twice the
// column's length in bytes.
void PutBinaryCharacters(tagDBColumnInfo* column, const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const size_t capacity = column->length > 0 ? static_cast<size_t>(column->length) * 2 : 0;
    const size_t fitting = capacity ? std::min(bytes.size(), (capacity - 1) / 2) : 0;
    auto* buffer = static_cast<char*>(column->dataBuffer);
    for (size_t i = 0; i < fitting; ++i) {
        buffer[2 * i] = kDigits[bytes[i] >> 4];
        buffer[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    if (capacity)
        buffer[2 * fitting] = 0;
    *column->indicator = fitting < bytes.size() ? column->length : 0;
}

// A variable binary value in a select information record's buffer: its 16-bit length, then the bytes; as many as
// the buffer holds after the length, a cut value's indicator being the buffer's length.
void PutVariableBinary(tagDBSelectInfo* record, const std::vector<uint8_t>& bytes)
{
    const size_t room = record->bufferLength > 2 ? static_cast<size_t>(record->bufferLength) - 2 : 0;
    const size_t copied = std::min({bytes.size(), room, size_t{UINT16_MAX}});
    const auto length = static_cast<uint16_t>(copied);
    auto* buffer = static_cast<uint8_t*>(record->buffer);
    std::memcpy(buffer, &length, sizeof length);
    std::memcpy(buffer + sizeof length, bytes.data(), copied);
    *record->indicator = copied < bytes.size() ? record->bufferLength : 0;
}

// A text of a select information record: copied into the record's buffer when it has room (fewer characters than
// half its length), else the buffer is given up for a copy of the text on the heap.
void PutSelectText(tagDBRequest* request, tagDBConnection* connection, tagDBColumnInfo* column, Staging& staging,
                   const wchar_t* text, size_t length)
{
    if (connection->trimSpaces)
        while (length && text[length - 1] == L' ')
            --length;
    tagDBSelectInfo* record = staging.select;
    *record->indicator = 0;
    if (record->buffer && length < static_cast<size_t>(record->bufferLength) / sizeof(wchar_t)) {
        std::memcpy(record->buffer, text, length * sizeof(wchar_t));
        static_cast<wchar_t*>(record->buffer)[length] = 0;
        return;
    }
    const std::wstring copy(text, length);
    shr_MemFree(request->heap, record->buffer);
    record->buffer = shr_StrDup(request->heap, copy.c_str());
    column->dataBuffer = record->buffer;
}

// A long value read whole: a text or binary value of a select information record, or of a column record by its
// runtime type.
void DeliverLong(tagDBRequest* request, tagDBConnection* connection, cl::Command* command, size_t index,
                 tagDBColumnInfo* column, Staging& staging)
{
    std::vector<uint8_t> value;
    if (!ReadWhole(command, static_cast<int>(index + 1), value)) {
        *column->indicator = kNullIndicator;
        return;
    }
    if (staging.select) {
        if (column->runtimeType == rt::Blob)
            PutVariableBinary(staging.select, value);
        else
            PutSelectText(request, connection, column, staging, WideOf(value).data(), WideOf(value).size());
        return;
    }
    if (column->runtimeType == rt::Blob)
        PutBinaryCharacters(column, value);
    else if (column->lengthInType == 1)
        PutLongText(column, HexText(value.data(), value.size()), false);
    else
        PutLongText(column, WideOf(value), connection->trimSpaces != 0);
}

void Deliver(tagDBRequest* request, tagDBConnection* connection, cl::Command* command, size_t index,
             tagDBColumnInfo* column, Staging& staging)
{
    int32_t* indicator = column->indicator;
    if (staging.way == Way::Whole) {
        DeliverLong(request, connection, command, index, column, staging);
        return;
    }
    if (staging.indicator == -1) {
        *indicator = kNullIndicator;
        return;
    }
    const uint8_t* value = staging.buffer.data();
    switch (column->runtimeType) {
    case rt::Decimal:
    case rt::Money: {
        const auto* number = reinterpret_cast<const cl::NumericValue*>(value);
        tagDBDecimal decimal{};
        wchar_t digits[std::size(number->text) + 1];
        size_t count = 0;
        for (; count < std::size(number->text) && number->text[count]; ++count)
            digits[count] = static_cast<wchar_t>(static_cast<unsigned char>(number->text[count]));
        digits[count] = 0;
        if (!shr_DbDecimalFromText(digits, &decimal)) {
            FailWith(request, IDS_QVJ_DECIMAL_CONVERSION);
            *indicator = kNullIndicator;
            return;
        }
        std::memcpy(column->dataBuffer, &decimal, sizeof decimal);
        *indicator = 0;
        return;
    }
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
    case rt::Timestamp:
        CrackDate(request, *reinterpret_cast<const cl::DateTimeValue*>(value), staging.clientType, column->dataBuffer);
        *indicator = 0;
        return;
    case rt::Char:
    case rt::String: {
        auto* text = reinterpret_cast<wchar_t*>(staging.buffer.data());
        size_t length = static_cast<size_t>(staging.copied) / sizeof(wchar_t);
        if (staging.select) {
            PutSelectText(request, connection, column, staging, text, length);
            return;
        }
        if (connection->trimSpaces)
            while (length && text[length - 1] == L' ')
                --length;
        // Cut to one character less than the record's length, which counts the terminator.
        const size_t room = column->length > 1 ? static_cast<size_t>(column->length - 1) : 0;
        const size_t copied = length < room ? length : room;
        std::memcpy(column->dataBuffer, text, copied * sizeof(wchar_t));
        static_cast<wchar_t*>(column->dataBuffer)[copied] = 0;
        // A value that was cut is marked by the record's length.
        *indicator = staging.indicator > 0 || length > room ? column->length : 0;
        return;
    }
    default:
        std::memcpy(column->dataBuffer, value, staging.buffer.size());
        *indicator = staging.indicator > 0 ? (staging.select ? staging.select->bufferLength : column->length) : 0;
        return;
    }
}

void ConvertRow(tagDBRequest* request, tagDBConnection* connection, cl::Command* command, FetchState& state)
{
    if (state.records.empty())
        state.records = ColumnsOf(request);
    const std::vector<tagDBColumnInfo*>& columns = state.records;
    size_t first = 0;
    // The select information records have their status record by the description's rule; the status goes into it
    // only while it is there to deliver.
    const bool statusRecord = state.selectBound ? state.selectStatus : connection->hasReturnStatus != 0;
    if (state.selectBound && statusRecord)
        first = 1;
    if (statusRecord && connection->hasReturnStatus && !columns.empty()) {
        tagDBColumnInfo* status = columns[0];
        *status->indicator = 0;
        if (status->runtimeType == rt::Double && !state.selectBound)
            *static_cast<double*>(status->dataBuffer) = connection->returnStatus;
        else
            *static_cast<int32_t*>(status->dataBuffer) = connection->returnStatus;
        connection->statusDelivered = 1;
        connection->hasReturnStatus = 0;
        first = 1;
    }
    for (size_t i = first; i < columns.size() && i - first < state.columns.size(); ++i)
        Deliver(request, connection, command, i - first, columns[i], state.columns[i - first]);
}

void NoCommand(tagDBRequest* request, const wchar_t* what, int32_t code)
{
    request->errorCode = code;
    SetMessage(request, LoadText(IDS_QVJ_NO_COMMAND, Module()) + what);
}

} // namespace

std::wstring HexText(const uint8_t* bytes, size_t count)
{
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text = L"0x";
    text.reserve(2 + count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// The fields are read as the client library's cs_dt_crack reads them out; a date of no connection is left alone.
void CrackDate(tagDBRequest* request, const cl::DateTimeValue& value, int32_t clientType, void* target)
{
    if (!request->clientConnection
        || (clientType != cl::type::DateTime && clientType != cl::type::Date && clientType != cl::type::Time))
        return;
    auto* date = static_cast<tagDBDateTime*>(target);
    *date = {};
    if (clientType == cl::type::Time) {
        date->year = 0;
        date->month = 0;
        date->day = 1;
    } else {
        date->year = static_cast<int16_t>(value.year - 1900);
        date->month = static_cast<uint8_t>(value.month ? value.month - 1 : 0);
        date->day = static_cast<uint8_t>(value.day);
    }
    if (clientType != cl::type::Date) {
        date->hour = static_cast<uint8_t>(value.hour);
        date->minute = static_cast<uint8_t>(value.minute);
        date->second = static_cast<uint8_t>(value.second);
        date->microseconds = static_cast<int32_t>(value.microsecond);
    }
}

void DescribeResult(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    if (!command) {
        NoCommand(request, L"DESCRIBE", error::Failed);
        return;
    }
    // The statement state goes: a description made before is replaced, one that the caller brought stays the
    // caller's. The command stays, for this description.
    FetchState& state = StateOf(connection);
    if (request->columnList && request->columnList == state.ownColumns)
        shr_DbObjectFree(request, request->columnList);
    request->columnList = state.ownColumns = nullptr;
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    int number = 1;
    const auto newColumn = [&]() {
        auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(column, 0, sizeof *column);
        column->columnNumber = number++;
        column->columnId = column->columnNumber;
        column->constant124 = 4;
        column->constant128 = 6;
        shr_ListAppend(list, column);
        return column;
    };
    if (connection->hasReturnStatus) {
        tagDBColumnInfo* status = newColumn();
        status->name = shr_StrDup(request->heap, L"@ReturnValue");
        status->runtimeType = status->boundType = rt::Long;
        status->typeCode = type::Int;
        status->length = 4;
        status->byteLength = 10;
        status->nulls = nulls::Allowed;
        status->computedName = 1;
        status->constant128 = 0; // the status record has the first constant only
    }
    bool failed = false;
    int32_t type = connection->lastResultType;
    const bool inHand = type == cl::result_type::Rows || type == cl::result_type::Cursor
                        || type == cl::result_type::Params || type == cl::result_type::Describe
                        || type == cl::result_type::Status;
    if (type != cl::rc::EndResults && !(type == cl::result_type::Status && connection->hasReturnStatus)) {
        if (!inHand && ResultsStep(request, command, &type) != Succeed)
            type = cl::rc::EndResults;
        while (type != cl::rc::EndResults) {
            if (type == cl::result_type::Rows || type == cl::result_type::Cursor || type == cl::result_type::Params
                || type == cl::result_type::Describe) {
                int32_t count = 0;
                C().ct_res_info(command, cl::res_info::Columns, &count, sizeof count, nullptr);
                if (count > 0) {
                    for (int32_t i = 1; i <= count; ++i) {
                        cl::DataFormat format{};
                        if (C().ct_describe(command, i, &format) != Succeed) {
                            failed = true;
                            break;
                        }
                        tagDBColumnInfo* column = newColumn();
                        column->name = shr_StrDup(request->heap, format.name);
                        column->computedName = wcschr(format.name, L'.') != nullptr;
                        column->nulls = (format.status & cl::status::CanBeNull) ? nulls::Allowed : nulls::NotNull;
                        Describe(column, format);
                    }
                    connection->lastResultType = cl::result_type::Rows;
                    break;
                }
            } else if (type == cl::result_type::Status) {
                connection->returnStatus = ReadReturnStatus(request, command);
            } else if (type != cl::result_type::Done && type != cl::result_type::Succeeded) {
                ReportPending(request);
                C().ct_cancel(nullptr, command, cl::cancel::All);
                failed = true;
                break;
            }
            if (ResultsStep(request, command, &type) != Succeed)
                type = cl::rc::EndResults;
        }
    }
    request->columnList = state.ownColumns = list;
    request->result = reinterpret_cast<intptr_t>(list);
    // A new description needs its own binding.
    state.columns.clear();
    state.records.clear();
    state.selectBound = false;
    // The client library's option describes without running: it goes off once the result is described, also when
    // the command stays for its rows, which it then runs.
    if (connection->rowCountSet) {
        int32_t off = 0;
        C().ct_options(ClientConnection(request), cl::action::Set, cl::option::FormatsOnly, &off, sizeof off, nullptr);
        connection->rowCountSet = 0;
    }
    if (failed)
        ReportPending(request);
    if (failed || !request->argument) {
        if (!request->argument && !failed) {
            // Described only: the rows were never wanted.
            C().ct_cancel(nullptr, command, cl::cancel::All);
            if (C().ct_cmd_drop(command) != Succeed)
                ReportPending(request);
            connection->pendingCommand = nullptr;
            connection->lastResultType = 0;
        } else {
            ClosePending(request);
        }
    }
}

namespace {

// The room of a column that the caller left without a buffer: a long text as many characters as its length, a binary
// value as twice that many bytes of hexadecimal characters, any other value as the layer sizes it. At least a
// pointer's room, which the layer's form of a long value takes.
size_t ValueRoom(const tagDBColumnInfo* column)
{
    const size_t length = column->length > 0 ? static_cast<size_t>(column->length) : 0;
    const size_t room = column->runtimeType == rt::Text   ? length * sizeof(wchar_t)
                        : column->runtimeType == rt::Blob ? length * 2
                                                          : static_cast<size_t>(shr_DbValueBytes(column));
    return std::max(room, sizeof(void*)) + sizeof(wchar_t);
}

// Binds the records' values, which the fetch then writes into their buffers.
// The first record is skipped when it is the return status; a select information record's value goes to it.
void BindRecords(tagDBRequest* request, cl::Command* command, const std::vector<tagDBColumnInfo*>& columns,
                 size_t first, tagDBSelectInfo* selectRecords = nullptr)
{
    tagDBConnection* connection = request->connection;
    FetchState& state = StateOf(connection);
    state.records = columns;
    state.selectBound = selectRecords != nullptr;
    state.columns.assign(columns.size() > first ? columns.size() - first : 0, {});
    for (size_t i = 0; i < columns.size(); ++i) {
        tagDBColumnInfo* column = columns[i];
        if (!column->dataBuffer) {
            column->dataBuffer = shr_MemAlloc(request->heap, ValueRoom(column));
            column->scratch = column->dataBuffer;
        }
        if (!column->indicator)
            column->indicator = static_cast<int32_t*>(shr_MemAlloc(request->heap, sizeof(int32_t)));
        if (!column->dataBuffer || !column->indicator) {
            Fail(request, L"There is not enough memory to fetch the result.");
            return;
        }
        if (i < first)
            continue;
        Staging& staging = state.columns[i - first];
        PlanStaging(column, staging);
        if (selectRecords)
            staging.select = &selectRecords[i];
        if (staging.way == Way::Whole)
            continue;
        cl::DataFormat format{};
        format.type = staging.clientType;
        format.maxLength = static_cast<int32_t>(staging.buffer.size());
        format.count = 1;
        if (staging.clientType == cl::type::UniChar)
            format.format = cl::fmt::Unused;
        if (C().ct_bind(command, static_cast<int32_t>(i - first + 1), &format, staging.buffer.data(), &staging.copied,
                        &staging.indicator)
            != Succeed) {
            ReportPending(request);
            connection->asyncStatus = cl::rc::Fail; // the failing call's code
            return;
        }
    }
}

} // namespace

void BindColumns(tagDBRequest* request)
{
    if (auto* command = PendingCommand(request))
        BindRecords(request, command, ColumnsOf(request), request->connection->hasReturnStatus ? 1 : 0);
}

namespace {

bool OldRelease(const tagDBConnection* connection)
{
    return connection->release < release::R12_5_1 || connection->serverRelease < release::R12_5_1;
}

// A select information record's buffer length, runtime type, type code, scale and display length by the client type
// of its column. Texts arrive as UTF-16 whatever their column's type, the server's character types are no national
// ones: each is a text column of as many characters as its UTF-16 units.
void SelectFields(tagDBSelectInfo& record, const cl::DataFormat& format, const tagDBConnection* connection)
{
    const auto set = [&record](int32_t length, int32_t runtimeType, int32_t typeCode = -1, int32_t scale = -1) {
        record.bufferLength = length;
        record.runtimeType = runtimeType;
        if (typeCode != -1)
            record.typeCode = typeCode;
        if (scale != -1)
            record.scale = scale;
    };
    const int32_t len = format.maxLength;
    const int32_t characters = len / 2;
    switch (format.type) {
    case cl::type::Binary:
    case cl::type::VarBinary: set(len + 4, rt::Blob); break;
    case cl::type::Image: set(len > INT32_MAX - 4 ? INT32_MAX : len + 4, rt::Blob); break;
    case cl::type::Text:
    case cl::type::UniText: set(characters >= 32769 ? 65536 : characters * 2 + 2, rt::Text, type::Text); break;
    case cl::type::TinyInt: set(1, rt::Byte); break;
    case cl::type::SmallInt: set(2, rt::Integer); break;
    case cl::type::Int: set(4, rt::Long); break;
    case cl::type::BigInt: set(8, rt::LongLong); break;
    case cl::type::Real: set(80, rt::Real); break;
    case cl::type::Float: set(80, rt::Double); break;
    case cl::type::Bit: set(len, rt::Boolean); break;
    case cl::type::DateTime: set(20, rt::DateTime, type::DateTime); break;
    case cl::type::Money: set(80, rt::Money, type::Money, 4); break;
    case cl::type::Numeric:
    case cl::type::Decimal:
        set(format.precision > 78 ? format.precision + 2 : 80, rt::Decimal, type::Decimal, format.scale);
        break;
    case cl::type::Date:
    case cl::type::Time: {
        // Before release 12.5.1 a date or a time is a date-time.
        const bool date = format.type == cl::type::Date;
        if (OldRelease(connection))
            set(20, rt::DateTime, type::DateTime);
        else
            set(20, date ? rt::Date : rt::Time, date ? type::Date : type::Time);
        break;
    }
    default:
        set(characters * 2 + 2, rt::Char);
        record.displayLength = characters;
        break;
    }
}

} // namespace

// Request 54: the current result described into the caller's select information records. The first record is the
// return status when the status is wanted and the last result was parameters, the status or the end of the results.
void SelectInfo(tagDBRequest* request)
{
    auto* command = PendingCommand(request);
    if (!command) {
        NoCommand(request, L"GETSELINFO", error::Failed);
        return;
    }
    tagDBConnection* connection = request->connection;
    const int32_t last = connection->lastResultType;
    const bool statusFirst =
        connection->wantReturnStatus
        && (last == cl::result_type::Params || last == cl::rc::EndResults || last == cl::result_type::Status);
    const bool statusDescribed = connection->hasReturnStatus != 0;
    // Described on the side: the request's own column list stays as it is.
    FetchState& state = StateOf(connection);
    void* own = request->columnList;
    void* ownColumns = state.ownColumns;
    request->columnList = state.ownColumns = nullptr;
    const intptr_t argument = request->argument;
    request->argument = 1;
    DescribeResult(request);
    auto* described = static_cast<ItemList*>(request->columnList);
    request->columnList = own;
    state.ownColumns = ownColumns;
    request->argument = argument;
    request->result = 0;
    state.selectColumns.clear();
    for (void* item = shr_ListFirst(described); item; item = shr_ListNext(described))
        state.selectColumns.push_back(static_cast<tagDBColumnInfo*>(item));
    shr_ListDestroy(described);
    std::vector<tagDBColumnInfo*> resultColumns = state.selectColumns;
    if (statusDescribed && !resultColumns.empty())
        resultColumns.erase(resultColumns.begin());
    if (statusFirst) {
        auto* status = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(status, 0, sizeof *status);
        status->runtimeType = status->boundType = rt::Long;
        status->typeCode = type::Int;
        status->length = 4;
        state.selectColumns = {status};
    } else {
        state.selectColumns.clear();
    }
    state.selectColumns.insert(state.selectColumns.end(), resultColumns.begin(), resultColumns.end());
    state.selectStatus = statusFirst;
    if (request->errorCode)
        return;
    auto* records = static_cast<tagDBSelectInfo*>(request->selectInfo);
    const size_t count =
        std::min(static_cast<size_t>(std::max(request->selectInfoCount, 0)), state.selectColumns.size());
    size_t at = 0;
    if (statusFirst && records && count) {
        records[0].bufferLength = 4;
        records[0].runtimeType = rt::Long;
        at = 1;
    }
    for (; records && at < count; ++at) {
        cl::DataFormat format{};
        if (C().ct_describe(command, static_cast<int32_t>(at - (statusFirst ? 1 : 0) + 1), &format) != Succeed) {
            ReportPending(request);
            continue;
        }
        SelectFields(records[at], format, connection);
    }
    request->result = static_cast<intptr_t>(count);
}

// Request 55: the records' buffers bound to the result, each by the runtime type the caller left in it; a record
// without a buffer gets one.
void BindSelectBuffer(tagDBRequest* request)
{
    auto* command = PendingCommand(request);
    if (!command) {
        NoCommand(request, L"BINDSELBUFFER", error::Failed);
        return;
    }
    FetchState& state = StateOf(request->connection);
    auto* records = static_cast<tagDBSelectInfo*>(request->selectInfo);
    const size_t count =
        std::min(static_cast<size_t>(std::max(request->selectInfoCount, 0)), state.selectColumns.size());
    std::vector<tagDBColumnInfo*> columns;
    for (size_t i = 0; records && i < count; ++i) {
        tagDBSelectInfo& record = records[i];
        tagDBColumnInfo* column = state.selectColumns[i];
        if (!record.buffer)
            record.buffer = shr_MemAlloc(request->heap, static_cast<size_t>(std::max(record.bufferLength, 0)) + 2);
        if (!record.indicator)
            record.indicator = static_cast<int32_t*>(shr_MemAlloc(request->heap, sizeof(int32_t)));
        if (!(i == 0 && state.selectStatus)) {
            column->runtimeType = record.runtimeType;
            column->typeCode = record.typeCode;
            if (record.runtimeType == rt::Blob)
                column->lengthInType = 0; // the bytes themselves
        }
        column->dataBuffer = record.buffer;
        column->indicator = record.indicator;
        record.boundType = record.runtimeType;
        columns.push_back(column);
    }
    BindRecords(request, command, columns, state.selectStatus ? 1 : 0, records);
    request->connection->morePending = 0;
}

namespace {
void FetchRow(tagDBRequest* request, bool intoSelectRecords);
} // namespace

// Request 56: the next row into the records' buffers.
void FetchSelectBuffer(tagDBRequest* request)
{
    if (!PendingCommand(request)) {
        NoCommand(request, L"RTFETCHNEXT", error::NoMoreRows);
        return;
    }
    FetchRow(request, true);
    if (request->errorCode == 0 || request->errorCode == error::ConversionFailed)
        request->connection->rowCount = 1;
}

void FetchNext(tagDBRequest* request)
{
    if (!PendingCommand(request)) {
        NoCommand(request, L"FETCHNEXT", error::NoMoreRows);
        return;
    }
    FetchRow(request, false);
}

namespace {

// Request 23, or 56 into the select information records: after the end of the data a pass-through statement's
// cursor or parameter result is cancelled there, and a prepared select stays open at the end of its results.
void FetchRow(tagDBRequest* request, bool intoSelectRecords)
{
    tagDBConnection* connection = request->connection;
    auto* command = PendingCommand(request);
    FetchState& state = StateOf(connection);
    const int32_t type = connection->lastResultType;
    if (type == cl::result_type::Rows || type == cl::result_type::Cursor || type == cl::result_type::Describe
        || type == cl::result_type::Params) {
        const cl::RetCode fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr);
        if (fetched == Succeed || fetched == cl::rc::RowFail) {
            if (fetched == cl::rc::RowFail) {
                ReportPending(request);
                request->errorCode = error::ConversionFailed;
            }
            ConvertRow(request, connection, command, state);
            request->pendingState = pending::Rows;
            return;
        }
        if (fetched != cl::rc::EndData) {
            ReportPending(request);
            if (!request->errorCode)
                request->errorCode = error::Failed;
            request->pendingState = pending::None;
            return;
        }
        request->errorCode = error::NoMoreRows;
        request->pendingState = pending::None;
        int32_t next = 0;
        cl::RetCode got;
        bool more = false;
        while ((got = ResultsStep(request, command, &next)) == Succeed) {
            if (intoSelectRecords && connection->passThrough
                && (next == cl::result_type::Cursor || next == cl::result_type::Params)) {
                C().ct_cancel(nullptr, command, cl::cancel::Current);
                continue;
            }
            if (next == cl::result_type::Rows || next == cl::result_type::Cursor || next == cl::result_type::Params
                || next == cl::result_type::Describe) {
                connection->lastResultType = next;
                connection->morePending = 1;
                more = true;
                break;
            }
            if (next == cl::result_type::Status) {
                const int32_t status = ReadReturnStatus(request, command);
                if (connection->wantReturnStatus) {
                    connection->returnStatus = status;
                    connection->hasReturnStatus = 1;
                    connection->lastResultType = next;
                }
                request->errorCode = error::NoMoreRows;
            } else if (next == cl::result_type::Failed) {
                ReportPending(request);
                C().ct_cancel(nullptr, command, cl::cancel::Current);
            } else if (next != cl::result_type::Done && next != cl::result_type::Succeeded) {
                C().ct_cancel(nullptr, command, cl::cancel::Current);
            }
        }
        if (!more) {
            connection->lastResultType = cl::rc::EndResults;
            if (HasPending(request)) {
                const int32_t code = request->errorCode;
                request->errorCode = 0;
                ReportPending(request);
                if (!request->errorCode)
                    request->errorCode = code;
            }
            const bool statusToCome = connection->wantReturnStatus && !connection->statusDelivered;
            if (!statusToCome && !(intoSelectRecords && connection->preparedSelect)) {
                const int32_t code = request->errorCode;
                const std::wstring message = request->messageText;
                ClosePending(request);
                request->errorCode = code;
                SetMessage(request, message);
            }
        }
        return;
    }
    if ((type == cl::rc::EndResults || type == cl::result_type::Status) && connection->wantReturnStatus) {
        if (connection->statusDelivered) {
            request->errorCode = error::NoMoreRows;
            ClosePending(request);
        } else {
            ConvertRow(request, connection, command, state);
        }
        return;
    }
    Fail(request, Format(LoadText(IDS_QVJ_UNEXPECTED_RESULT, Module()).c_str(), static_cast<int>(type)));
}

} // namespace

void DateTimeLiteral(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    const auto* value = reinterpret_cast<const tagDBDateTime*>(request->data);
    if (!value || !connection || !connection->stmtBuffer)
        return;
    const tagDBDateTime date = *value;
    std::wstring text = L"'";
    bool datePart = false;
    if (date.year != datetime::NoDate) {
        const wchar_t* order = connection->dateFormat[0] ? connection->dateFormat : L"MDY";
        for (int i = 0; i < 3 && order[i]; ++i) {
            if (i)
                text += L"-";
            switch (order[i]) {
            case L'M': text += std::to_wstring(date.month + 1u); break;
            case L'D': text += std::to_wstring(static_cast<unsigned>(date.day)); break;
            default: text += Format(L"%04d", date.year + 1900); break;
            }
        }
        datePart = true;
    }
    if (date.hour != datetime::NoTime) {
        if (datePart)
            text += L" ";
        text += Format(L"%u:%u:%u.%03u", static_cast<unsigned>(date.hour), static_cast<unsigned>(date.minute),
                       static_cast<unsigned>(date.second), static_cast<unsigned>(date.microseconds / 1000));
    }
    text += L"'";
    CopyText(connection->stmtBuffer, kStatementBufferLength, text);
    request->result = reinterpret_cast<intptr_t>(connection->stmtBuffer);
}

void BinaryText(tagDBRequest* request)
{
    auto* buffer = reinterpret_cast<wchar_t*>(request->data);
    if (request->argument || !request->statementText || !buffer) {
        request->errorCode = error::Failed;
        return;
    }
    const wchar_t* text = *request->statementText ? request->statementText : L"0x00";
    // The caller's buffer holds the text it gave.
    std::wcscpy(buffer, text);
    request->result = request->data;
}

} // namespace kz::qvj
