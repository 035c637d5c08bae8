/*
 * Carries data between the database layer and Ravelin objects: it retrieves rows, writes changes
 * back and describes the result of a SELECT. Values travel as text in CellValue, where an empty
 * optional is null, and are turned into the layer's binary forms when bound and back into text
 * when fetched. Every step goes through one tagDBRequest, whose fields carry the input and the
 * answer of each request in turn, so the order of steps matters. Messages and results are read
 * from it before shr_DbStatementReset ends a statement.
 */
#include "platform/ravelin/data/database_rows.h"

#include <cwctype>

#include "kz/database/layer.h"
#include "kz/shared/memory.h"

namespace kz::ravelin {
namespace {

using namespace db;

// Long text, binary data and unknown types all end as String.
RavelinType TypeOfRuntime(int runtimeType)
{
    switch (runtimeType) {
    case rt::Long:
    case rt::Integer:
    case rt::Byte:
    case rt::Boolean:
    case rt::LongLong:
    case rt::UnsignedInteger: return RavelinType::Long;
    case rt::UnsignedLong:
    case rt::UnsignedLongLong: return RavelinType::ULong;
    case rt::Double: return RavelinType::Number;
    case rt::Real: return RavelinType::Real;
    case rt::Decimal:
    case rt::Money: return RavelinType::Decimal;
    case rt::Date: return RavelinType::Date;
    case rt::Time: return RavelinType::Time;
    case rt::DateTime:
    case rt::Timestamp: return RavelinType::DateTime;
    default: return RavelinType::String;
    }
}

// Digits of a number from 0 to 99 (two) or 0 to 9999 (four), written in place: a fetch writes one a row.
void PutDigits(wchar_t* at, int number, int width)
{
    // Fills from the last digit back, so 7 in two places becomes "07". Digits beyond the width
    // would be lost, which is why the callers test their ranges first.
    for (int i = width - 1; i >= 0; --i, number /= 10)
        at[i] = static_cast<wchar_t>(L'0' + number % 10);
}

std::wstring DayText(const tagDBDateTime& value)
{
    // The layer counts years from 1900 and months from 0: year 124, month 0, day 5 is
    // "2024-01-05".
    const int year = value.year + 1900;
    // The month's limit is 98 because it is written with 1 added. Values outside the ranges go
    // through Format, which widens the field and loses no digit.
    if (year < 0 || year > 9999 || value.month > 98 || value.day > 99)
        return Format(L"%04d-%02d-%02d", year, value.month + 1, value.day);
    // Filled with dashes at first, so those at places 4 and 7 are left standing between the
    // numbers.
    std::wstring text(10, L'-');
    PutDigits(text.data(), year, 4);
    PutDigits(text.data() + 5, value.month + 1, 2);
    PutDigits(text.data() + 8, value.day, 2);
    return text;
}

std::wstring ClockText(int hour, int minute, int second)
{
    if (hour > 99 || minute > 99 || second > 99)
        return Format(L"%02d:%02d:%02d", hour, minute, second);
    std::wstring text(8, L':');
    PutDigits(text.data(), hour, 2);
    PutDigits(text.data() + 3, minute, 2);
    PutDigits(text.data() + 6, second, 2);
    return text;
}

std::wstring DateTimeText(const tagDBDateTime& value, RavelinType type)
{
    std::wstring text;
    if (type != RavelinType::Time)
        text = DayText(value);
    if (type == RavelinType::Date)
        return text;
    // NoTime marks a date that came without a time. It is written as hour 00, so that a DateTime
    // column still gets its full form.
    std::wstring time = ClockText(value.hour == datetime::NoTime ? 0 : value.hour, value.minute, value.second);
    if (value.microseconds) {
        // Six digits first, so that leading zeros keep their weight, then the closing zeros go:
        // 250000 gives ".25" and 500 gives ".0005". The value is not 0 here, so a digit is left
        // after the point.
        std::wstring fraction = Format(L"%06d", value.microseconds);
        fraction.erase(fraction.find_last_not_of(L'0') + 1);
        time += L'.' + fraction;
    }
    return type == RavelinType::Time ? time : text + L' ' + time;
}

// A fetched value in the column type's own form.
CellValue FetchedValue(tagDBRequest* request, const tagDBColumnInfo& column, RavelinType type)
{
    // A column without an indicator or a buffer reads as null too.
    if (!column.indicator || *column.indicator == kNullIndicator || !column.dataBuffer)
        return std::nullopt;
    const void* data = column.dataBuffer;
    // The runtime type says what lies in the buffer, and each cast must match the width the layer
    // stores for it.
    switch (column.runtimeType) {
    case rt::Char:
    case rt::String: return std::wstring(static_cast<const wchar_t*>(data));
    case rt::Long: return std::to_wstring(*static_cast<const int32_t*>(data));
    case rt::Integer: return std::to_wstring(*static_cast<const int16_t*>(data));
    case rt::LongLong: return std::to_wstring(*static_cast<const int64_t*>(data));
    case rt::UnsignedLong: return std::to_wstring(*static_cast<const uint32_t*>(data));
    case rt::UnsignedInteger: return std::to_wstring(*static_cast<const uint16_t*>(data));
    case rt::UnsignedLongLong: return std::to_wstring(*static_cast<const uint64_t*>(data));
    case rt::Byte:
    case rt::Boolean: return std::to_wstring(*static_cast<const uint8_t*>(data));
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
    // The column's type chooses the parts: a timestamp fetched for a Date column gives the date
    // alone.
    case rt::Timestamp: return DateTimeText(*static_cast<const tagDBDateTime*>(data), type);
    default: break;
    }
    // What remains, such as decimals, doubles and long text, is put into words by the layer. That
    // text comes from the request's heap, so it is copied before it is freed there.
    wchar_t* text = nullptr;
    shr_DbValueToText(request, data, column.runtimeType, &text);
    std::wstring value = OrEmpty(text);
    shr_MemFree(request->heap, text);
    // No result means that the text does not suit the column's type. The text is then kept as it
    // came, so that the value is not lost.
    if (std::optional<CellValue> typed = ToColumnValue(type, value))
        return std::move(*typed);
    return value;
}

// The database's record of a parameter, with room for its value.
struct BoundValue {
    // Its value pointer leads into this same struct once Prepare has run, so a BoundValue must not
    // be moved or copied after that.
    tagDBBindParam param{};
    std::wstring text;
    int32_t whole = 0;
    double number = 0;
    tagDBDecimal decimal{};
    tagDBDateTime moment{};
};

// Gathers all digits into one whole number and counts those after the point: "-12.50" gives a set
// sign, 1250 and scale 2.
tagDBDecimal DecimalOf(std::wstring_view text)
{
    tagDBDecimal decimal{};
    decimal.sign = text.starts_with(L'-');
    bool point = false;
    for (const wchar_t c : text) {
        if (c == L'.') {
            point = true;
            continue;
        }
        if (!iswdigit(c))
            continue;
        // words = words * 10 + digit, over the 96 bits.
        uint64_t carry = static_cast<uint64_t>(c - L'0');
        // The lowest word comes first and hands what does not fit to the next. A word of
        // 0xFFFFFFFF with digit 5 gives 42949672955: 0xFFFFFFFB stays and 9 is carried.
        for (uint32_t& word : decimal.words) {
            const uint64_t product = static_cast<uint64_t>(word) * 10 + carry;
            word = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        // Adds 0 before the point and 1 after it.
        decimal.scale += point;
    }
    return decimal;
}

tagDBDateTime MomentOf(const std::wstring& text, RavelinType type)
{
    tagDBDateTime moment{};
    // The scan stops at the first part that is missing, and these values stand for the rest:
    // "2024-03-05" has the time 00:00:00.
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    wchar_t fraction[8] = L"";
    if (type == RavelinType::Time)
        swscanf(text.c_str(), L"%d:%d:%d.%6[0-9]", &hour, &minute, &second, fraction);
    else
        swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d.%6[0-9]", &year, &month, &day, &hour, &minute, &second, fraction);
    std::wstring micro = fraction;
    // Zeros on the right make the digits microseconds: ".25" becomes 250000 and not 25.
    micro.resize(6, L'0');
    moment.year = static_cast<int16_t>(year - 1900);
    moment.month = static_cast<uint8_t>(month - 1);
    moment.day = static_cast<uint8_t>(day);
    // A Date is marked as having no time, the mark that DateTimeText looks for on the way back.
    moment.hour = type == RavelinType::Date ? static_cast<uint8_t>(datetime::NoTime) : static_cast<uint8_t>(hour);
    moment.minute = static_cast<uint8_t>(minute);
    moment.second = static_cast<uint8_t>(second);
    moment.microseconds = ParseInt(micro).value_or(0);
    return moment;
}

// Converts the text into the member that fits the parameter's type and points the record at it. A
// null parameter gets its runtime type too, so the layer knows what kind of null it is.
void Prepare(BoundValue& bound, const UpdateParameter& parameter)
{
    tagDBBindParam& param = bound.param;
    param.indicator = parameter.value ? 0 : kNullIndicator;
    const std::wstring text = parameter.value.value_or(L"");
    switch (parameter.type) {
    case RavelinType::Long:
        bound.whole = static_cast<int32_t>(wcstol(text.c_str(), nullptr, 10));
        param.runtimeType = rt::Long;
        param.value = &bound.whole;
        break;
    case RavelinType::ULong:
    case RavelinType::Number:
    case RavelinType::Real:
        // An unsigned 32-bit number can be too large for the int32_t used above, while a double
        // holds whole numbers exactly up to 2 to the 53rd.
        bound.number = wcstod(text.c_str(), nullptr);
        param.runtimeType = rt::Double;
        param.value = &bound.number;
        break;
    case RavelinType::Decimal:
        bound.decimal = DecimalOf(text);
        param.runtimeType = rt::Decimal;
        param.scale = bound.decimal.scale;
        param.value = &bound.decimal;
        break;
    case RavelinType::Date:
    case RavelinType::DateTime:
    case RavelinType::Time:
        bound.moment = MomentOf(text, parameter.type);
        param.runtimeType = parameter.type == RavelinType::Date   ? rt::Date
                            : parameter.type == RavelinType::Time ? rt::Time
                                                                  : rt::DateTime;
        param.value = &bound.moment;
        break;
    default:
        bound.text = text;
        param.runtimeType = rt::String;
        // Must point into bound.text: the local text ends with this function, before the statement
        // runs.
        param.value = bound.text.data();
        break;
    }
    // Comes after the switch, since every case there sets the pointer.
    if (!parameter.value)
        param.value = nullptr;
}

// The step to take goes in through requestCode; 0 means that it succeeded.
int Run(tagDBRequest* request, int code)
{
    request->requestCode = code;
    return shr_DbRequest(request);
}

// Prepares a statement with its parameters bound, and runs it.
int Execute(tagDBRequest* request, const std::wstring& sql, const std::vector<UpdateParameter>& parameters)
{
    shr_DbSetText(request, &request->statementText, sql.c_str());
    if (Run(request, req::PrepareWithParameters) != 0)
        return request->errorCode;
    // Made at its full size at once, because growing would move the values away from the pointers
    // into them. It lives until this function returns, so the values are still there when the
    // statement is executed.
    std::vector<BoundValue> values(parameters.size());
    ItemList* list = shr_ListCreate(request->heap, 0);
    for (size_t i = 0; i < parameters.size(); ++i) {
        Prepare(values[i], parameters[i]);
        shr_ListAppend(list, &values[i].param);
    }
    // The field carries the list's address as a number. It is cleared again so that the request
    // does not keep the address of a destroyed list.
    request->data = reinterpret_cast<intptr_t>(list);
    const int bound = Run(request, req::BindParameters);
    request->data = 0;
    shr_ListDestroy(list);
    if (bound != 0)
        return bound;
    return Run(request, req::ExecutePrepared);
}

// Takes the number when the layer left no text. The callers ask before they reset the statement.
std::wstring MessageOf(const tagDBRequest* request)
{
    return request->messageText[0] ? request->messageText : Format(L"The database answered %d.", request->errorCode);
}

std::wstring Lower(std::wstring_view text)
{
    return ToLower(text);
}

} // namespace

// Reads the table's "arguments" attribute, a list whose entries are lists of a name, a type and a
// value. The type may be left out and is then string, and the value is then empty. An entry that
// is no list, or an empty one, is skipped.
std::vector<GeneratedArgument> ArgumentsOf(const RavelinObject& object)
{
    std::vector<GeneratedArgument> arguments;
    const RavelinObject::Element* table = object.Table();
    const Attribute* list = table ? table->Find(L"arguments") : nullptr;
    if (!list || !list->value.isList)
        return arguments;
    for (const Attribute& entry : list->value.list) {
        if (!entry.value.isList || entry.value.list.empty())
            continue;
        const auto& parts = entry.value.list;
        const std::wstring type = parts.size() > 1 ? parts[1].value.text : L"string";
        RavelinType kind = TypeFromWord(type);
        if (EqualsNoCase(type, L"number"))
            kind = RavelinType::Number;
        // A type word that is not known makes the argument a String.
        arguments.push_back({parts[0].value.text, kind == RavelinType::None ? RavelinType::String : kind,
                             parts.size() > 2 ? parts[2].value.text : L""});
    }
    return arguments;
}

// Replaces each :name outside quotes by a question mark and adds its value to the parameters in
// the same order: "id = :id AND note = ':x'" becomes "id = ? AND note = ':x'" with one parameter.
// A name used twice gives two parameters, since the marks are matched by position.
std::optional<BoundSelect> BindArguments(std::wstring_view select, const std::vector<GeneratedArgument>& arguments,
                                         const std::vector<std::wstring>& values, std::wstring* missing)
{
    BoundSelect bound;
    wchar_t quote = 0;
    for (size_t at = 0; at < select.size(); ++at) {
        const wchar_t c = select[at];
        if (quote) {
            // Only the quote that opened the text closes it. A doubled quote, as in 'it''s',
            // closes and opens again at once, so what follows still counts as quoted.
            quote = c == quote ? 0 : quote;
        } else if (c == L'\'' || c == L'"') {
            quote = c;
        } else if (c == L':' && at + 1 < select.size() && (iswalpha(select[at + 1]) || select[at + 1] == L'_')) {
            // A colon counts only before a letter or underscore, so "10:30" is left alone.
            size_t end = at + 1;
            while (end < select.size() && (iswalnum(select[end]) || select[end] == L'_'))
                ++end;
            const std::wstring name(select.substr(at + 1, end - at - 1));
            const auto argument =
                std::ranges::find_if(arguments, [&](const GeneratedArgument& a) { return EqualsNoCase(a.name, name); });
            if (argument == arguments.end()) {
                if (missing)
                    *missing = name;
                return std::nullopt;
            }
            const size_t index = argument - arguments.begin();
            // Values belong to arguments by their place in the object's list, not by their place
            // in the SELECT. Where the caller gave too few, the argument's own value is used.
            const std::wstring value = index < values.size() ? values[index] : argument->value;
            // Text that does not suit the argument's type is bound as null.
            bound.parameters.push_back({argument->type, ToColumnValue(argument->type, value).value_or(CellValue())});
            bound.sql += L'?';
            // The loop's own step then moves to the first character after the name.
            at = end - 1;
            continue;
        }
        bound.sql += c;
    }
    return bound;
}

// Conditions of one criteria row are joined by AND and the rows by OR: the rows {">5", "a"} and
// {"", "b"} give "(criteria.x > ? AND criteria.y = ?) OR (criteria.y = ?)" for columns x and y. On
// a refusal the message goes to error and nothing is returned.
std::optional<BoundSelect> AddCriteria(BoundSelect bound, const RavelinObject& object, const QueryCriteria& criteria,
                                       std::wstring* error)
{
    // The first match is taken, so a longer operator must stand before its own beginning: with "<"
    // first, "<=5" would leave "=5" as the value. The space in "like " keeps "likely" a plain
    // value.
    constexpr std::pair<std::wstring_view, std::wstring_view> kOperators[] = {
        {L"<>", L"<>"}, {L">=", L">="}, {L"<=", L"<="}, {L"=", L"="}, {L"<", L"<"}, {L">", L">"}, {L"like ", L"LIKE"},
    };
    const std::vector<TableColumn> columns = object.TableColumns();
    std::vector<std::wstring> alternatives;
    for (const std::vector<std::wstring>& row : criteria) {
        std::vector<std::wstring> conditions;
        for (size_t column = 0; column < row.size() && column < columns.size(); ++column) {
            std::wstring_view text = Trim(row[column]);
            if (text.empty())
                continue;
            std::wstring_view op = L"=";
            for (const auto& [typed, written] : kOperators) {
                if (StartsWithNoCase(text, typed)) {
                    op = written;
                    text = Trim(text.substr(typed.size()));
                    break;
                }
            }
            // A pattern such as "12%" is no number, so for LIKE the text is kept as typed and
            // bound as a String, even for a numeric column.
            const auto value = op == L"LIKE" ? std::optional(CellValue(std::wstring(text)))
                                             : ToColumnValue(columns[column].type, text);
            // Refuses text that does not convert, and also text that converts to null, since a
            // comparison with null matches no row.
            if (!value || !*value) {
                *error = Format(L"The criterion '%s' does not suit the column %s.", row[column].c_str(),
                                columns[column].name.c_str());
                return std::nullopt;
            }
            // The derived table names its columns as the SELECT gives them.
            const std::wstring& dbName = columns[column].dbName.empty() ? columns[column].name : columns[column].dbName;
            // "orders.total" gives "total". Without a point rfind gives npos, which becomes 0 with
            // 1 added, and the whole name is kept.
            const std::wstring name = dbName.substr(dbName.rfind(L'.') + 1);
            conditions.push_back(Format(L"criteria.%s %s ?", name.c_str(), std::wstring(op).c_str()));
            // Added after the SELECT's own parameters, which is also the order of the marks: the
            // SELECT stands inside the parentheses, ahead of the WHERE.
            bound.parameters.push_back({op == L"LIKE" ? RavelinType::String : columns[column].type, *value});
        }
        if (!conditions.empty())
            alternatives.push_back(L"(" + Join(conditions, L" AND ") + L")");
    }
    if (!alternatives.empty())
        bound.sql = L"SELECT * FROM (" + bound.sql + L") criteria WHERE " + Join(alternatives, L" OR ");
    return bound;
}

// Returns an empty text on success and a message otherwise. Rows are appended to those already in
// the buffers, and rows fetched before a failure stay there.
std::wstring RetrieveRows(tagDBRequest* request, const RavelinObject& object,
                          const std::vector<std::wstring>& arguments, RowBuffers& rows, const QueryCriteria& criteria)
{
    if (!request)
        return L"The control has no transaction.";
    const RavelinObject::Element* table = object.Table();
    const std::wstring select = table ? table->Text(L"select") : L"";
    if (select.empty())
        return L"The object has no SELECT to retrieve with.";
    std::wstring missing;
    auto bound = BindArguments(select, ArgumentsOf(object), arguments, &missing);
    if (!bound)
        return L"An argument used in the SELECT is not defined: " + missing;
    std::wstring refused;
    if (!criteria.empty() && !(bound = AddCriteria(std::move(*bound), object, criteria, &refused)))
        return refused;

    const std::vector<TableColumn> columns = object.TableColumns();
    if (Execute(request, bound->sql, bound->parameters) != 0) {
        const std::wstring message = MessageOf(request);
        shr_DbStatementReset(request);
        return message;
    }
    // Both requests read the same field: it is 1 for DescribeResult, and the comma expression sets
    // it to 0 for BindColumns once describing has succeeded.
    request->argument = 1;
    if (Run(request, req::DescribeResult) != 0 || (request->argument = 0, Run(request, req::BindColumns)) != 0) {
        const std::wstring message = MessageOf(request);
        shr_DbStatementReset(request);
        return message;
    }
    auto* list = static_cast<ItemList*>(request->columnList);
    // The records are gathered once and read after every fetch, since each FetchNext leaves the
    // new row in the buffers they point to.
    std::vector<const tagDBColumnInfo*> fetched;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        fetched.push_back(static_cast<const tagDBColumnInfo*>(item));
    // Columns are matched by position. Extra ones in the result are ignored, but with too few the
    // loop below would read past the end of fetched.
    if (fetched.size() < columns.size()) {
        shr_DbStatementReset(request);
        return Format(L"The SELECT gives %d columns where the object has %d.", static_cast<int>(fetched.size()),
                      static_cast<int>(columns.size()));
    }
    while (Run(request, req::FetchNext) == 0) {
        std::vector<CellValue> values;
        std::vector<bool> cut; // made only for a row with a cut value
        values.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            values.push_back(FetchedValue(request, *fetched[i], columns[i].type));
            // A long text or binary value that did not fit its column arrives cut, its indicator the column's length
            // (other drivers read such values whole and give their lengths in bytes).
            const tagDBColumnInfo& column = *fetched[i];
            if ((column.runtimeType == rt::Text || column.runtimeType == rt::Blob) && column.indicator
                && column.length > 0 && *column.indicator == column.length) {
                // A second cut value in the row finds the vector at its size already, and the
                // earlier marks stay.
                cut.resize(columns.size());
                cut[i] = true;
            }
        }
        rows.Append(std::move(values), std::move(cut));
    }
    // The loop ends in the same way after the last row and after an error, so the code and message
    // are saved here, before the reset, to tell them apart.
    const int ended = request->errorCode;
    const std::wstring message = MessageOf(request);
    shr_DbStatementReset(request);
    return ended == error::NoMoreRows || ended == 0 ? L"" : message;
}

// Writes all statements or none. It stops at the first failure, names that statement's row in the
// outcome and rolls back what went before.
WriteOutcome WriteRows(tagDBRequest* request, const std::vector<UpdateStatement>& statements)
{
    WriteOutcome outcome;
    if (statements.empty())
        return outcome;
    if (!request) {
        outcome.error = L"The control has no transaction.";
        return outcome;
    }
    // One transaction for all of them, whatever the connection's own setting, which comes back at its end.
    if (shr_DbBegin(request) != 0) {
        outcome.error = MessageOf(request);
        return outcome;
    }
    for (const UpdateStatement& statement : statements) {
        if (Execute(request, statement.sql, statement.parameters) != 0) {
            outcome.error = MessageOf(request);
        } else if (statement.mustMatchOneRow && (Run(request, req::RowsAffected), request->result) != 1) {
            // The count of rows is left in request->result. A count of 0 means that the
            // statement's condition no longer finds the row as it was retrieved.
            outcome.error = L"Row changed between retrieve and update.";
        }
        // Comes after the message and the row count have been read, and also after a failure, so
        // that the request is free for the rollback.
        shr_DbStatementReset(request);
        if (!outcome.error.empty()) {
            outcome.row = statement.row;
            break;
        }
        // Picks the counter to raise; a kind that is neither Insert nor Update counts as a
        // deletion.
        ++(statement.kind == UpdateStatement::Kind::Insert   ? outcome.inserted
           : statement.kind == UpdateStatement::Kind::Update ? outcome.updated
                                                             : outcome.deleted);
    }
    const std::wstring failure = outcome.error;
    // Skipped after a failed statement. A commit that fails sets the error itself and so leads to
    // the rollback below.
    if (failure.empty() && Run(request, req::Commit) != 0)
        outcome.error = MessageOf(request);
    if (!outcome.error.empty()) {
        // The message was taken before this, so the rollback's own answer cannot replace it. The
        // counts go back to 0 because nothing was kept.
        Run(request, req::Rollback);
        outcome.inserted = outcome.updated = outcome.deleted = 0;
    }
    return outcome;
}

// Runs the SELECT to learn its columns, then looks up their tables for lengths and keys.
// updateTable is written only when one table can be updated; otherwise it keeps what the caller
// put there.
std::optional<std::vector<ResultColumn>> DescribeSelect(tagDBRequest* request, std::wstring_view select,
                                                        std::wstring* updateTable, std::wstring* error)
{
    if (!request) {
        *error = L"There is no transaction to describe the SELECT with.";
        return std::nullopt;
    }
    // A SELECT with arguments is described with nulls for them.
    std::wstring sql;
    for (size_t at = 0; at < select.size(); ++at) {
        if (select[at] == L':' && at + 1 < select.size() && (iswalpha(select[at + 1]) || select[at + 1] == L'_')) {
            while (at + 1 < select.size() && (iswalnum(select[at + 1]) || select[at + 1] == L'_'))
                ++at;
            sql += L"NULL";
            continue;
        }
        sql += select[at];
    }
    if (shr_DbExecSqlEx(request, sql.c_str(), 0) != 0 || shr_DbDescribeResult(request, 0, nullptr) != 0) {
        *error = MessageOf(request);
        shr_DbStatementReset(request);
        return std::nullopt;
    }
    std::vector<ResultColumn> columns;
    auto* list = static_cast<ItemList*>(request->columnList);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
        const auto* info = static_cast<const tagDBColumnInfo*>(item);
        ResultColumn column;
        column.name = Lower(OrEmpty(info->name));
        column.type = TypeOfRuntime(info->runtimeType);
        // One field with two meanings: the digits after the point for a Decimal, and the
        // characters, at most 32767, for a String. Other types have 0.
        column.length = column.type == RavelinType::Decimal  ? info->scale
                        : column.type == RavelinType::String ? std::min(info->length, 0x7FFF)
                                                             : 0;
        columns.push_back(std::move(column));
    }
    shr_DbStatementReset(request);
    // An expression's result, or a second column of one name, still needs a name of its own in the object.
    for (size_t i = 0; i < columns.size(); ++i) {
        std::wstring& name = columns[i].name;
        // "sum(x)" becomes "sum_x_". "?column?" becomes "_column_", which does not begin with a
        // letter, so as the first column it is named "compute_0001".
        for (wchar_t& c : name) {
            if (!iswalnum(c) && c != L'_')
                c = L'_';
        }
        if (name.empty() || !iswalpha(name.front()) || name.find_first_not_of(L'_') == std::wstring::npos)
            name = Format(L"compute_%04d", static_cast<int>(i + 1));
        // Looks at earlier columns only, so the first of two equal names keeps it: "id" and "id"
        // become "id" and "id_1".
        const auto taken = [&](const std::wstring& candidate) {
            for (size_t j = 0; j < i; ++j) {
                if (EqualsNoCase(columns[j].name, candidate))
                    return true;
            }
            return false;
        };
        const std::wstring base = name;
        for (int n = 1; taken(name); ++n)
            name = base + L"_" + std::to_wstring(n);
    }
    if (columns.empty()) {
        *error = L"The statement gives no result.";
        return std::nullopt;
    }

    // Where each column comes from, and the one table that can be updated.
    const auto shape = ReadSelect(select);
    std::wstring onlyTable;
    bool oneTable = shape.has_value();
    // Result columns and SELECT items are paired by position, as far as both go. An item with no
    // table keeps an empty dbName.
    for (size_t i = 0; shape && i < columns.size() && i < shape->items.size(); ++i) {
        const std::wstring from = TableOf(*shape, shape->items[i]);
        if (from.empty())
            continue;
        columns[i].dbName = from + L'.' + Lower(shape->items[i].column);
        // A second table rules out updating, but the loop goes on, because the lengths below need
        // every dbName.
        if (!onlyTable.empty() && !EqualsNoCase(onlyTable, from))
            oneTable = false;
        onlyTable = from;
    }
    // The tables know the digits and lengths that a result may not tell.
    for (ResultColumn& column : columns) {
        const size_t dot = column.dbName.rfind(L'.');
        tagDBTableInfo* source =
            dot == std::wstring::npos ? nullptr : shr_DbTableFind(request, column.dbName.substr(0, dot).c_str());
        auto* sourceColumns = source ? static_cast<ItemList*>(source->columnList) : nullptr;
        for (void* item = shr_ListFirst(sourceColumns); item; item = shr_ListNext(sourceColumns)) {
            const auto* info = static_cast<const tagDBColumnInfo*>(item);
            if (!EqualsNoCase(OrEmpty(info->name), column.dbName.substr(dot + 1)))
                continue;
            // A scale of 0 tells nothing here, so the one from the result is kept; the same holds
            // for a string length of 0 or of 32767 and more.
            if (column.type == RavelinType::Decimal && info->scale > 0)
                column.length = info->scale;
            if (column.type == RavelinType::String && info->length > 0 && info->length < 0x7FFF)
                column.length = info->length;
        }
    }
    if (!oneTable || onlyTable.empty())
        return columns;
    tagDBTableInfo* table = shr_DbTableFind(request, onlyTable.c_str());
    const tagDBPrimaryKeyInfo* key = table ? table->primaryKey : nullptr;
    if (!key || key->keyCount <= 0)
        return columns;
    std::vector<std::wstring> keyNames;
    auto* tableColumns = static_cast<ItemList*>(table->columnList);
    // Key columns are given by their place in the table, counted from 1: a 2 in key->columns names
    // the table's second column.
    int position = 0;
    for (void* item = shr_ListFirst(tableColumns); item; item = shr_ListNext(tableColumns)) {
        ++position;
        for (int k = 0; k < key->keyCount && k < kKeyColumns; ++k) {
            if (key->columns[k] == position)
                keyNames.push_back(Lower(OrEmpty(static_cast<const tagDBColumnInfo*>(item)->name)));
        }
    }
    size_t keysInResult = 0;
    for (ResultColumn& column : columns) {
        if (column.dbName.empty())
            continue;
        const std::wstring bare = column.dbName.substr(column.dbName.rfind(L'.') + 1);
        // Both names were put in lower case before, so a plain comparison will do.
        column.key = std::ranges::count(keyNames, bare) > 0;
        column.updatable = true;
        keysInResult += column.key;
    }
    // Without the whole key a row cannot be found again, so all marks are taken back. A key column
    // selected twice counts twice and has the same effect: 2 found against 1 name.
    if (keysInResult != keyNames.size()) {
        for (ResultColumn& column : columns)
            column.key = column.updatable = false;
        return columns;
    }
    *updateTable = onlyTable;
    return columns;
}

} // namespace kz::ravelin
