/*
 * Carries out a script's SQL statement on its transaction object and reports the outcome in the
 * object's properties. Run finds the object's TransactionState, which holds one request record for
 * everything the object does: a step sets a request code, sends the record and reads the error
 * code back. Because the record holds one result at a time, an open cursor's unread rows are
 * pulled into memory before another statement takes it. Inputs go in through Parameters, and
 * fetched columns come back through FetchedRow as script values. CONNECT or Lend must succeed
 * before any other statement runs.
 */
#include "platform/runtime/interpreter/embedded_sql.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "platform/runtime/model/conversion.h"
#include "support/text.h"

#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace kz::vm::sql {
namespace {

using namespace db;
using Kind = SqlStatement::Kind;

// Made on the first call and then shared by the records of all transactions that connect
// themselves.
Heap* SqlHeap()
{
    static Heap* const heap = shr_HeapCreate(L"Embedded SQL");
    return heap;
}

using Row = std::vector<Value>;

// As initialised it means success without text or rows, so reporting it also wipes what an earlier
// failure left in the properties.
struct Outcome {
    int code = outcome::Success;
    int dbCode = 0;
    std::wstring text;
    std::int64_t rows = 0;
};

void Report(Object& transaction, const Outcome& outcome)
{
    transaction.Set(L"SQLCode", Value::Whole(outcome.code));
    transaction.Set(L"SQLDBCode", Value::Whole(outcome.dbCode));
    transaction.Set(L"SQLErrText", Value::Text(outcome.text));
    transaction.Set(L"SQLNRows", Value::Whole(outcome.rows));
}

// For faults found here and not by the database, so -1 takes the place of a driver's code.
Outcome Failure(std::wstring text)
{
    return {outcome::Error, -1, std::move(text)};
}

// What the last request left in the record.
Outcome OutcomeOf(const tagDBRequest& request)
{
    if (request.errorCode == error::None)
        return {};
    // Running out of rows is a normal end, so it carries neither a database code nor a text.
    if (request.errorCode == error::NoMoreRows)
        return {outcome::NotFound};
    return {outcome::Error, request.errorCode, request.messageText};
}

// Declared early because TransactionState reads rows but stands before the column conversions.
Row FetchedRow(tagDBRequest* request);

// An open cursor. Its rows come from the record as FETCH asks for them; when the script runs another statement on
// the transaction first, the rows still pending are read into `rows`, so that the record is free for it.
struct Cursor {
    // In fetch order: ReadAhead appends at the back and FETCH takes from the front.
    std::deque<Row> rows;
    std::optional<Outcome> failure; // met while reading ahead: the FETCH after the read rows reports it
};

// What a transaction object holds beyond its properties: its connection, and its open cursors.
// The record outlives a disconnect, because the controls that the script gave it to may still hold it; they then
// meet a record that is not connected.
class TransactionState final : public ObjectPeer {
public:
    ~TransactionState() override
    {
        // A lent record is freed by its owner; freeing it here as well would free it twice.
        if (request && !borrowed)
            shr_DbRequestFree(request);
    }

    // Property access needs no action: Connect reads the settings when it runs, and Report writes
    // the results after each statement.
    void BeforeRead(Object&, int) override {}
    void AfterWrite(Object&, int) override {}

    Outcome Disconnect()
    {
        // Ends the result that may still hold the record, so that neither the disconnect nor the
        // owner of a lent connection meets an open statement. The rows read here are dropped with
        // the cursors.
        ReadAhead();
        cursors.clear();
        // Set before the request is sent, so the object counts as disconnected even when the
        // request fails.
        connected = false;
        // A lent connection stays with its owner.
        if (borrowed) {
            // With the pointer gone, a later CONNECT makes a record of its own instead of reusing
            // the owner's.
            request = nullptr;
            borrowed = false;
            return {};
        }
        request->requestCode = req::Disconnect;
        shr_DbRequest(request);
        return OutcomeOf(*request);
    }

    // Frees the record for another statement: the cursor whose result it holds reads the rest of its rows.
    void ReadAhead()
    {
        if (pending.empty())
            return;
        // The name in `pending` is a key of the map: Open sets both, and Close and Disconnect end
        // the pending result before they erase the cursor.
        Cursor& cursor = cursors[pending];
        while (true) {
            request->requestCode = req::FetchNext;
            shr_DbRequest(request);
            if (request->errorCode != error::None)
                break;
            // If a cursor has 3 rows and one was fetched, rows 2 and 3 are stored here; the next
            // request then answers NoMoreRows and ends the loop.
            cursor.rows.push_back(FetchedRow(request));
        }
        // Kept for a later FETCH, because the statement that caused this reading is a different
        // one and should not report it. It is taken before EndPending works on the same record.
        if (request->errorCode != error::NoMoreRows)
            cursor.failure = OutcomeOf(*request);
        EndPending();
    }

    // The next row of the cursor whose result the record holds.
    Outcome FetchPending(Row& row)
    {
        request->requestCode = req::FetchNext;
        shr_DbRequest(request);
        if (request->errorCode == error::None) {
            row = FetchedRow(request);
            return {.rows = 1};
        }
        // Copied out before EndPending closes the statement on the same record. The cursor stays
        // in the map, so a further FETCH answers NotFound and not that the cursor is not open.
        Outcome outcome = OutcomeOf(*request);
        EndPending();
        return outcome;
    }

    // The two steps belong together: a name left in `pending` would send the next FETCH to a
    // closed statement.
    void EndPending()
    {
        shr_DbCloseStatement(request);
        pending.clear();
    }

    // Null until the first CONNECT or Lend, and again after a lent connection is given back.
    tagDBRequest* request = nullptr;
    bool connected = false;
    bool borrowed = false; // the record is another's, which connected it and frees it
    // Opened and not yet closed, including cursors whose rows have run out.
    std::map<std::wstring, Cursor> cursors;
    std::wstring pending; // the cursor whose result the record holds, if any
};

// An object without a peer gets its state on first use. The answer is null when the peer is of
// another kind, so callers must check it.
TransactionState* StateOf(Object& transaction)
{
    if (!transaction.peer)
        transaction.peer = std::make_shared<TransactionState>();
    return dynamic_cast<TransactionState*>(transaction.peer.get());
}

std::wstring TextOf(const Object& object, const wchar_t* property)
{
    return object.Get(property).AsText();
}

// The pointer is valid only as long as `text` lives; in Connect the temporary string lasts until
// the call that uses it returns.
const wchar_t* OrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}

Outcome Connect(Object& transaction, TransactionState& state)
{
    if (state.connected)
        return Failure(L"The transaction is connected already.");
    // A record left by a failed attempt or by an earlier connection is used again.
    if (!state.request)
        state.request = shr_DbRequestCreate(SqlHeap());
    tagDBRequest* request = state.request;
    if (!request)
        return Failure(L"There is not enough memory to connect.");
    CopyText(request->dbmsName, TextOf(transaction, L"DBMS"));
    request->autoCommit = transaction.Get(L"AutoCommit").AsBoolean();
    const std::pair<wchar_t * tagDBRequest::*, const wchar_t*> kTexts[] = {
        {&tagDBRequest::serverName, L"ServerName"}, {&tagDBRequest::logId, L"LogId"},
        {&tagDBRequest::logPass, L"LogPass"},       {&tagDBRequest::databaseName, L"Database"},
        {&tagDBRequest::dbParmText, L"DBParm"},     {&tagDBRequest::lockText, L"Lock"},
    };
    // Each pair names a text field of the record and the property that fills it. An empty property
    // is passed as null, not as an empty text.
    for (const auto& [field, property] : kTexts)
        shr_DbSetText(request, &(request->*field), OrNull(TextOf(transaction, property)));
    request->requestCode = req::Connect;
    shr_DbRequest(request);
    const Outcome outcome = OutcomeOf(*request);
    // After a failure the record stays but `connected` is false, so the script may correct the
    // properties and connect again.
    state.connected = outcome.code != outcome::Error;
    return outcome;
}

// The layer's decimal of a script's decimal, which holds at most 18 digits.
tagDBDecimal DecimalOf(const Value& value)
{
    tagDBDecimal decimal{};
    const std::int64_t digits = value.Raw();
    // Negating in unsigned arithmetic is defined even for the smallest 64-bit value, where
    // negating the signed one would overflow.
    const std::uint64_t magnitude = digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : digits;
    // The magnitude is split into 32-bit halves, low half first: 5000000000 gives words[0] =
    // 705032704 and words[1] = 1. For -12.34 the digits are 1234, with scale 2 and the sign set.
    decimal.words[0] = static_cast<std::uint32_t>(magnitude);
    decimal.words[1] = static_cast<std::uint32_t>(magnitude >> 32);
    decimal.scale = static_cast<std::uint8_t>(value.Scale());
    decimal.sign = digits < 0;
    return decimal;
}

// A moment as the layer takes it; its text is "yyyy-mm-dd", "hh:mm:ss[.ffffff]" or both.
tagDBDateTime MomentOf(const Value& value)
{
    // Starts with the marks for no date and no time, so a part that the text lacks stays marked as
    // absent.
    tagDBDateTime moment{0, datetime::NoDate, 0, 1, datetime::NoTime, 0, 0, 0};
    const std::wstring text = ValueText(value);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    // The layer counts years from 1900 and months from 0: 2024-03-15 becomes year 124, month 2,
    // day 15.
    if (value.Type() != datatype::Time && swscanf(text.c_str(), L"%d-%d-%d", &year, &month, &day) == 3) {
        moment.year = static_cast<int16_t>(year - 1900);
        moment.month = static_cast<uint8_t>(month - 1);
        moment.day = static_cast<uint8_t>(day);
    }
    const size_t clock = value.Type() == datatype::Time ? 0 : text.find(L' ');
    // For a date with a time, `clock` is at the space, which %d skips. Two numbers are enough, so
    // seconds may be missing and are then 0.
    if (clock != std::wstring::npos && swscanf(text.c_str() + clock, L"%d:%d:%d", &hour, &minute, &second) >= 2) {
        moment.hour = static_cast<uint8_t>(hour);
        moment.minute = static_cast<uint8_t>(minute);
        moment.second = static_cast<uint8_t>(second);
        if (const size_t point = text.find(L'.', clock); point != std::wstring::npos)
            fraction = wcstod(text.c_str() + point, nullptr);
        // Adding 0.5 rounds to the nearest microsecond where a plain cast would cut: ".25" gives
        // 250000.
        moment.microseconds = static_cast<int32_t>(fraction * 1'000'000 + 0.5);
    } else if (value.Type() == datatype::DateTime) {
        // A DateTime without a readable clock means midnight, whereas a plain date keeps the mark
        // for no time.
        moment.hour = 0;
    }
    return moment;
}

// The parameters of one statement and the values they point at, for as long as it runs.
class Parameters {
public:
    // Both vectors get their full size before binding, because parameters point into their Storage
    // element and the list points at the parameters; growing either vector later would leave those
    // pointers dangling.
    explicit Parameters(std::span<Value> inputs)
    {
        m_params.resize(inputs.size());
        m_storage.resize(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            Bind(inputs[i], m_params[i], m_storage[i]);
    }

    std::optional<std::wstring> Fault() const { return m_fault; }

    // The list holds pointers to m_params and not copies, so this object must outlive the
    // execution. Call it once: a second call would lose the first list, as the destructor destroys
    // only the last.
    ItemList* List(tagDBRequest* request)
    {
        m_list = shr_ListCreate(request->heap, 0);
        for (tagDBBindParam& param : m_params)
            shr_ListAppend(m_list, &param);
        return m_list;
    }

    ~Parameters() { shr_ListDestroy(m_list); }

private:
    // Holds the converted value that a parameter points at; Bind fills the one member that fits
    // the value's type.
    struct Storage {
        std::int64_t whole = 0;
        double real = 0;
        std::uint8_t flag = 0;
        tagDBDecimal decimal{};
        tagDBDateTime moment{};
        std::wstring text;
    };

    void Bind(const Value& value, tagDBBindParam& param, Storage& storage)
    {
        param = {};
        const TypeId type = value.Type();
        // Tested before the type, since a null has no value to point at: the indicator alone tells
        // the layer, and the type is sent as String.
        if (value.IsNull()) {
            param.indicator = kNullIndicator;
            param.runtimeType = rt::String;
        } else if (type == datatype::Boolean) {
            storage.flag = value.AsBoolean();
            param = Make(rt::Boolean, &storage.flag, 1);
        } else if (IsWholeType(type)) {
            storage.whole = value.AsWhole();
            param = Make(rt::LongLong, &storage.whole, 8);
        } else if (IsFloatType(type)) {
            storage.real = value.AsDouble();
            param = Make(rt::Double, &storage.real, 8);
        } else if (type == datatype::Decimal) {
            storage.decimal = DecimalOf(value);
            param = Make(rt::Decimal, &storage.decimal, sizeof storage.decimal);
            param.precision = 30;
            param.scale = value.Scale();
        } else if (IsMomentType(type)) {
            storage.moment = MomentOf(value);
            const int runtimeType = type == datatype::Date   ? rt::Date
                                    : type == datatype::Time ? rt::Time
                                                             : rt::DateTime;
            param = Make(runtimeType, &storage.moment, sizeof storage.moment);
        } else if (IsTextType(type)) {
            storage.text = value.AsText();
            // The length is in bytes without the terminator: with the 2-byte wchar_t of Windows,
            // "abc" gives 6.
            param = Make(rt::String, storage.text.data(), static_cast<int32_t>(storage.text.size() * sizeof(wchar_t)));
        } else {
            // The constructor cannot return an error, so the fault is kept for Start to check
            // before anything is sent.
            m_fault = L"A host variable holds a value that cannot be sent to the database.";
        }
    }

    static tagDBBindParam Make(int runtimeType, void* value, int32_t length)
    {
        tagDBBindParam param{};
        param.value = value;
        param.length = length;
        param.runtimeType = runtimeType;
        return param;
    }

    std::vector<tagDBBindParam> m_params;
    std::vector<Storage> m_storage;
    ItemList* m_list = nullptr;
    std::optional<std::wstring> m_fault;
};

// The script's value of a fetched column.
Value ColumnValue(tagDBRequest* request, const tagDBColumnInfo& column)
{
    if (!column.indicator || *column.indicator == kNullIndicator || !column.dataBuffer)
        return Value::Null();
    switch (column.runtimeType) {
    case rt::Char:
    case rt::String: return Value::Text(static_cast<const wchar_t*>(column.dataBuffer));
    case rt::Date:
    case rt::DateTime:
    case rt::Timestamp:
    case rt::Time: {
        const auto& moment = *static_cast<const tagDBDateTime*>(column.dataBuffer);
        // Microseconds since midnight: 10:20:30.25 is 37230 seconds, so 37230250000. The LL factor
        // makes the product 64-bit, as it would not fit in 32 bits.
        const std::int64_t clock =
            moment.hour == datetime::NoTime
                ? 0
                : ((moment.hour * 60 + moment.minute) * 60 + moment.second) * 1'000'000LL + moment.microseconds;
        if (column.runtimeType == rt::Time)
            return Value::Whole(clock, datatype::Time);
        // Undoes the offsets that MomentOf applies: year 124 and month 2 become 2024 and March. A
        // date that MakeDate refuses becomes null.
        const auto date = MakeDate(moment.year + 1900, moment.month + 1, moment.day);
        if (!date)
            return Value::Null();
        return column.runtimeType == rt::Date ? *date : Value::Whole(date->Raw() + clock, datatype::DateTime);
    }
    default: break;
    }
    // The remaining types go through the layer's text form, which is copied and then freed on the
    // record's heap before it is interpreted.
    wchar_t* text = nullptr;
    if (shr_DbValueToText(request, column.dataBuffer, column.runtimeType, &text) != 0 || !text)
        return Value::Null();
    const std::wstring shown = text;
    shr_MemFree(request->heap, text);
    // Long texts and binary values come as text.
    if (column.runtimeType == rt::Text || column.runtimeType == rt::Blob)
        return Value::Text(shown);
    if (column.runtimeType == rt::Boolean)
        return Value::Boolean(shown == L"1" || EqualsNoCase(shown, L"true"));
    // Comes after the test for long texts, so that a long text of digits is not turned into a
    // number. What does not parse stays text.
    if (auto number = ParseNumber(shown)) {
        if (column.runtimeType == rt::Double || column.runtimeType == rt::Real)
            return Value::Float(number->AsDouble());
        return *number;
    }
    return Value::Text(shown);
}

Row FetchedRow(tagDBRequest* request)
{
    Row row;
    auto* columns = static_cast<ItemList*>(request->columnList);
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns))
        row.push_back(ColumnValue(request, *static_cast<const tagDBColumnInfo*>(item)));
    return row;
}

// Prepares the statement with its parameters and runs it; the caller fetches and closes.
Outcome Start(tagDBRequest* request, const std::wstring& text, std::span<Value> inputs)
{
    // Lives until the function returns, since the execution below still reads the values through
    // the bound pointers.
    Parameters parameters(inputs);
    if (const auto fault = parameters.Fault())
        return Failure(*fault);
    shr_DbStatementReset(request);
    shr_DbSetText(request, &request->statementText, text.c_str());
    request->requestCode = req::PrepareWithParameters;
    // Without inputs there is nothing to bind, and the prepared statement is executed directly.
    if (shr_DbRequest(request) == 0 && !inputs.empty()) {
        request->requestCode = req::BindParameters;
        request->data = reinterpret_cast<intptr_t>(parameters.List(request));
        shr_DbRequest(request);
        // The list is destroyed when this function returns, so the record must not keep its
        // address.
        request->data = 0;
    }
    // Skipped after a failed prepare or bind, so that the outcome below carries that first error.
    if (request->errorCode == error::None)
        shr_DbExecute(request);
    return OutcomeOf(*request);
}

// Start for a statement that gives rows. A driver that describes its result only when asked (the server driver) is
// asked, and the description bound, so that its values reach the columns that FetchedRow reads.
Outcome StartRows(tagDBRequest* request, const std::wstring& text, std::span<Value> inputs)
{
    Outcome outcome = Start(request, text, inputs);
    // A column list that is already there means the driver described the result itself.
    if (outcome.code != outcome::Success || request->columnList)
        return outcome;
    // The order matters: columns can be bound only once the result has been described.
    for (const auto& [code, argument] : {std::pair{req::DescribeResult, 1}, {req::BindColumns, 0}}) {
        request->requestCode = code;
        request->argument = argument;
        if (shr_DbRequest(request) != 0)
            return OutcomeOf(*request);
    }
    request->argument = 0;
    return outcome;
}

// Every row, or the one row of a SELECT INTO.
Outcome FetchRows(tagDBRequest* request, std::deque<Row>& rows, size_t most)
{
    Outcome outcome;
    while (true) {
        request->requestCode = req::FetchNext;
        shr_DbRequest(request);
        if (request->errorCode != error::None)
            break;
        // Tested after a successful fetch: with `most` = 1, the first row is stored and a second
        // one arriving proves that there are too many.
        if (rows.size() == most) {
            outcome = Failure(L"The SELECT INTO found more than one row.");
            break;
        }
        rows.push_back(FetchedRow(request));
    }
    // The first test protects the too-many-rows failure: there the last fetch succeeded, and
    // OutcomeOf would replace the failure with a success.
    if (outcome.code == outcome::Success && request->errorCode != error::NoMoreRows)
        outcome = OutcomeOf(*request);
    if (outcome.code == outcome::Success && rows.empty())
        outcome.code = outcome::NotFound;
    outcome.rows = static_cast<std::int64_t>(rows.size());
    shr_DbCloseStatement(request);
    return outcome;
}

Outcome RunStatement(tagDBRequest* request, const std::wstring& text, std::span<Value> inputs)
{
    Outcome outcome = Start(request, text, inputs);
    if (outcome.code == outcome::Success) {
        request->requestCode = req::RowsAffected;
        shr_DbRequest(request);
        outcome.rows = static_cast<std::int64_t>(request->result);
        // The outcome was taken before the count was asked for, so a driver that fails to count
        // neither fails the statement nor leaves an error in the record.
        request->errorCode = error::None;
    }
    shr_DbCloseStatement(request);
    return outcome;
}

} // namespace

bool Lend(Object& transaction, tagDBRequest* connection)
{
    TransactionState* state = StateOf(transaction);
    // A connection that the object opened itself is never replaced; the script has to disconnect
    // it first.
    if (!state || (state->connected && !state->borrowed))
        return false;
    // Whatever ran on a connection lent before ends with it.
    if (state->borrowed)
        state->Disconnect();
    // A connection lent before has been given back by now, which is all that a null one asks for.
    if (!connection)
        return false;
    // The object's own record, left from an earlier connection or attempt, would leak once the
    // pointer is overwritten.
    if (state->request && !state->borrowed)
        shr_DbRequestFree(state->request);
    state->request = connection;
    state->borrowed = true;
    state->connected = true;
    return true;
}

tagDBRequest* ConnectionOf(const Object& transaction)
{
    // Creates no state, unlike StateOf: an object without a peer, or with one of another kind,
    // gives null.
    const auto* state = dynamic_cast<const TransactionState*>(transaction.peer.get());
    return state && state->connected ? state->request : nullptr;
}

bool Run(Object& transaction, const SqlStatement& statement, std::span<Value> inputs, std::vector<Value>& row)
{
    TransactionState* state = StateOf(transaction);
    if (!state) {
        Report(transaction, Failure(L"The object is not a transaction."));
        return false;
    }
    // Handled before the connection check, as it is the one statement that runs without a
    // connection.
    if (statement.kind == Kind::Connect) {
        Report(transaction, Connect(transaction, *state));
        return false;
    }
    tagDBRequest* request = state->request;
    if (!state->connected) {
        Report(transaction, Failure(L"The transaction is not connected."));
        return false;
    }
    Outcome outcome;
    bool fetched = false;
    // The other kinds use the record and would destroy the pending result. FETCH wants that
    // result, and CLOSE discards it without reading the rest.
    if (statement.kind != Kind::Fetch && statement.kind != Kind::Close)
        state->ReadAhead();
    switch (statement.kind) {
    case Kind::Disconnect: outcome = state->Disconnect(); break;
    case Kind::Commit:
    case Kind::Rollback:
        request->requestCode = statement.kind == Kind::Commit ? req::Commit : req::Rollback;
        shr_DbRequest(request);
        outcome = OutcomeOf(*request);
        break;
    case Kind::Immediate:
        // The temporary text lives until the whole call expression ends, so the pointer is good
        // while the statement runs.
        shr_DbExecSql(request, inputs.empty() ? L"" : inputs[0].AsText().c_str());
        outcome = OutcomeOf(*request);
        break;
    case Kind::Run: outcome = RunStatement(request, statement.text, inputs); break;
    case Kind::Select: {
        std::deque<Row> rows;
        outcome = StartRows(request, statement.text, inputs);
        if (outcome.code == outcome::Success)
            outcome = FetchRows(request, rows, 1);
        else
            shr_DbCloseStatement(request);
        fetched = outcome.code == outcome::Success;
        if (fetched)
            row = std::move(rows.front());
        break;
    }
    case Kind::Open: {
        // Opening a cursor again under the same name starts afresh and drops the rows and any
        // failure of the earlier one.
        state->cursors.erase(statement.cursor);
        outcome = StartRows(request, statement.text, inputs);
        if (outcome.code == outcome::Success) {
            state->cursors[statement.cursor] = {};
            // The statement is left open on purpose: FETCH takes the rows from the record until
            // they end or another statement needs it.
            state->pending = statement.cursor;
        } else {
            shr_DbCloseStatement(request);
        }
        break;
    }
    case Kind::Fetch: {
        const auto found = state->cursors.find(statement.cursor);
        if (found == state->cursors.end()) {
            outcome = Failure(Format(L"The cursor %s is not open.", statement.cursor));
            break;
        }
        Cursor& cursor = found->second;
        // Rows read ahead come first, then the live result, then an error met while reading ahead.
        // After a read-ahead of 2 rows, two FETCHes take them and the third gives the kept error
        // or NotFound.
        if (!cursor.rows.empty()) {
            row = std::move(cursor.rows.front());
            cursor.rows.pop_front();
            outcome.rows = 1;
        } else if (state->pending == statement.cursor) {
            outcome = state->FetchPending(row);
        } else if (cursor.failure) {
            // Reported once: the exchange empties it, so the FETCH after that answers NotFound.
            outcome = *std::exchange(cursor.failure, std::nullopt);
        } else {
            outcome.code = outcome::NotFound;
        }
        fetched = outcome.code == outcome::Success;
        break;
    }
    case Kind::Close:
        // The result is ended while the cursor still exists, and the record is then free for the
        // next statement.
        if (state->pending == statement.cursor)
            state->EndPending();
        if (!state->cursors.erase(statement.cursor))
            outcome = Failure(Format(L"The cursor %s is not open.", statement.cursor));
        break;
    case Kind::Connect: break;
    }
    Report(transaction, outcome);
    return fetched;
}

} // namespace kz::vm::sql
