// Statements through the transaction record, for callers that have a text rather than a request.

#include "platform/database/layer_state.h"

#include "kz/database/sql_scanner.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <cwchar>

namespace kz::db {
namespace {

// Runs one request with a statement text, leaving the record's own text as it was.
int WithText(tagDBRequest* request, int code, const wchar_t* text, intptr_t argument = 0)
{
    wchar_t* saved = request->statementText;
    const intptr_t savedArgument = request->argument;
    request->statementText = const_cast<wchar_t*>(text);
    request->argument = argument;
    request->requestCode = code;
    const int result = Route(request);
    request->statementText = saved;
    request->argument = savedArgument;
    return result;
}

// The statements of a script: they end at ";" or at a line of its own that says "go", outside quotes and comments.
std::vector<std::wstring> SplitStatements(std::wstring_view text)
{
    std::vector<std::wstring> statements;
    std::wstring current;
    const auto flush = [&] {
        if (!Trim(current).empty())
            statements.emplace_back(Trim(current));
        current.clear();
    };
    size_t at = 0;
    bool lineStart = true;
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (c == L'\'' || c == L'"' || c == L'[') {
            const wchar_t close = c == L'[' ? L']' : c;
            size_t end = at + 1;
            for (; end < text.size(); ++end) {
                if (text[end] == close) {
                    if (close != L']' && end + 1 < text.size() && text[end + 1] == close) {
                        ++end;
                        continue;
                    }
                    break;
                }
            }
            end = std::min(end + 1, text.size());
            current += text.substr(at, end - at);
            at = end;
            lineStart = false;
            continue;
        }
        if (c == L'-' && at + 1 < text.size() && text[at + 1] == L'-') {
            const size_t end = std::min(text.find(L'\n', at), text.size());
            current += text.substr(at, end - at);
            at = end;
            continue;
        }
        if (c == L'/' && at + 1 < text.size() && text[at + 1] == L'*') {
            size_t end = text.find(L"*/", at + 2);
            end = end == std::wstring_view::npos ? text.size() : end + 2;
            current += text.substr(at, end - at);
            at = end;
            continue;
        }
        if (c == L';') {
            flush();
            ++at;
            continue;
        }
        if (lineStart) {
            size_t end = text.find(L'\n', at);
            if (end == std::wstring_view::npos)
                end = text.size();
            if (EqualsNoCase(Trim(text.substr(at, end - at)), L"go")) {
                flush();
                at = end;
                continue;
            }
        }
        lineStart = c == L'\n' || (lineStart && (c == L' ' || c == L'\t' || c == L'\r'));
        current += c;
        ++at;
    }
    flush();
    return statements;
}

} // namespace

KZ_API int shr_DbBegin(tagDBRequest* request)
{
    request->requestCode = req::BeginTransaction;
    return Route(request);
}

KZ_API int shr_DbCommit(tagDBRequest* request)
{
    request->requestCode = req::Commit;
    return Route(request);
}

KZ_API int shr_DbExecSql(tagDBRequest* request, const wchar_t* text)
{
    if (request->logOnly) {
        // Data definition that is only logged: kept for the caller, never run.
        shr_DbLogStatement(request, text);
        request->errorCode = 0;
        SetOutcome(request);
        return 0;
    }
    return WithText(request, req::ExecuteImmediate, text);
}

KZ_API int shr_DbRunSqlText(tagDBRequest* request, const wchar_t* text)
{
    for (const std::wstring& statement : SplitStatements(OrEmpty(text))) {
        if (shr_DbExecSql(request, statement.c_str()) != 0)
            return request->errorCode;
    }
    return request->errorCode;
}

KZ_API int shr_DbExecSqlEx(tagDBRequest* request, const wchar_t* text, int)
{
    return WithText(request, req::Prepare, text, 1);
}

KZ_API int shr_DbDescribeResult(tagDBRequest* request, int, ItemList** columns)
{
    if (request->columnList) {
        StateOf(request)->handed.erase(request->columnList);
        FreeResultColumns(request, static_cast<ItemList*>(request->columnList));
        request->columnList = nullptr;
    }
    request->requestCode = req::DescribeResult;
    request->argument = 0;
    const int result = Route(request);
    if (columns)
        *columns = static_cast<ItemList*>(request->columnList);
    return result;
}

KZ_API int shr_DbExecute(tagDBRequest* request)
{
    request->requestCode = req::ExecutePrepared;
    return Route(request);
}

KZ_API int shr_DbCloseStatement(tagDBRequest* request)
{
    if (!request)
        return error::Failed;
    request->requestCode = req::ClosePrepared;
    request->errorCode = 0;
    return Route(request);
}

KZ_API void shr_DbStatementReset(tagDBRequest* request)
{
    if (!request)
        return;
    auto* state = static_cast<LayerState*>(request->layerState);
    if (state && state->driver && (request->clientConnection || request->connection)) {
        const int errorCode = request->errorCode;
        std::wstring message = request->messageText;
        request->requestCode = req::Cancel;
        Route(request);
        shr_DbCloseStatement(request);
        request->errorCode = errorCode;
        CopyText(request->messageText, message);
        SetOutcome(request);
    }
    if (request->columnList) {
        if (request->layerState)
            StateOf(request)->handed.erase(request->columnList);
        FreeResultColumns(request, static_cast<ItemList*>(request->columnList));
        request->columnList = nullptr;
    }
    request->pendingState = pending::None;
}

KZ_API void shr_DbLogStatement(tagDBRequest* request, const wchar_t* text)
{
    if (!request->loggedStatements)
        request->loggedStatements = shr_ListCreate(request->heap, 0);
    shr_ListAppend(static_cast<ItemList*>(request->loggedStatements), shr_StrDup(request->heap, OrEmpty(text)));
}

KZ_API void shr_DbLogClear(tagDBRequest* request)
{
    if (!request || !request->loggedStatements)
        return;
    FreeTextList(request->heap, static_cast<ItemList*>(request->loggedStatements));
    request->loggedStatements = nullptr;
}

KZ_API void shr_DbParamListDone(tagDBRequest* request, intptr_t* data)
{
    if (!request || !data)
        return;
    auto* list = reinterpret_cast<ItemList*>(*data);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
        auto* param = static_cast<tagDBBindParam*>(item);
        shr_MemFree(request->heap, param->converted);
        param->converted = nullptr;
    }
    *data = 0;
}

KZ_API wchar_t* shr_DbNumberLiteral(tagDBRequest* request, const wchar_t* number)
{
    // Databases reached through the layer write numbers with a point and no grouping.
    std::wstring literal;
    for (const wchar_t* c = OrEmpty(number); *c; ++c) {
        if (*c == L',')
            literal += L'.';
        else if (*c != L' ' && *c != L'\'')
            literal += *c;
    }
    return shr_StrDup(request ? request->heap : nullptr, literal.c_str());
}

KZ_API int shr_DbValueBytes(const tagDBColumnInfo* column)
{
    switch (column->runtimeType) {
    case rt::Text:
    case rt::Blob: return int(sizeof(void*));
    case rt::Integer:
    case rt::UnsignedInteger: return 2;
    case rt::Long:
    case rt::UnsignedLong:
    case rt::Real: return 4;
    case rt::LongLong:
    case rt::UnsignedLongLong:
    case rt::Double: return 8;
    case rt::Byte:
    case rt::Boolean: return 1;
    case rt::Decimal:
    case rt::Money: return sizeof(tagDBDecimal);
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
    case rt::Timestamp: return sizeof(tagDBDateTime);
    default: return (column->length + 1) * int(sizeof(wchar_t)); // texts and characters, with the terminator
    }
}

namespace {

// value * 10 + digit over the decimal's 96 bits; false when it does not fit.
bool TimesTenPlus(tagDBDecimal& value, uint32_t digit)
{
    uint64_t carry = digit;
    for (uint32_t& word : value.words) {
        const uint64_t product = uint64_t(word) * 10 + carry;
        word = uint32_t(product);
        carry = product >> 32;
    }
    return carry == 0;
}

} // namespace

KZ_API BOOL shr_DbDecimalFromText(const wchar_t* text, tagDBDecimal* value)
{
    if (!value)
        return FALSE;
    *value = {};
    if (!text)
        return FALSE;
    while (*text == L' ')
        ++text;
    if (*text == L'-' || *text == L'+')
        value->sign = *text++ == L'-';
    bool point = false, digits = false;
    int scale = 0;
    // The first 18 digits are gathered in one word, which goes into the decimal's words when the next one comes.
    constexpr uint64_t kGatherBelow = 100'000'000'000'000'000;
    uint64_t gathered = 0;
    bool spilled = false;
    for (; *text; ++text) {
        if (*text == L'.' && !point) {
            point = true;
            continue;
        }
        if (*text < L'0' || *text > L'9')
            break;
        digits = true;
        const uint32_t digit = uint32_t(*text - L'0');
        if (!spilled && gathered < kGatherBelow) {
            gathered = gathered * 10 + digit;
        } else {
            if (!spilled) {
                value->words[0] = uint32_t(gathered);
                value->words[1] = uint32_t(gathered >> 32);
                spilled = true;
            }
            if (!TimesTenPlus(*value, digit))
                return FALSE;
        }
        if (point)
            ++scale;
    }
    if (!spilled) {
        value->words[0] = uint32_t(gathered);
        value->words[1] = uint32_t(gathered >> 32);
    }
    int exponent = 0;
    if (digits && (*text == L'e' || *text == L'E')) {
        wchar_t* end = nullptr;
        exponent = int(std::wcstol(text + 1, &end, 10));
        if (end == text + 1)
            return FALSE;
        text = end;
    }
    while (*text == L' ')
        ++text;
    if (!digits || *text)
        return FALSE;
    for (; exponent > 0; --exponent) {
        if (scale > 0)
            --scale;
        else if (!TimesTenPlus(*value, 0))
            return FALSE;
    }
    scale -= exponent;
    if (scale > 255)
        return FALSE;
    value->scale = uint8_t(scale);
    if (!value->words[0] && !value->words[1] && !value->words[2])
        value->sign = 0;
    return TRUE;
}

KZ_API int shr_DbValueToText(tagDBRequest* request, const void* value, int runtimeType, wchar_t** text)
{
    if (!request || !text)
        return error::Failed;
    *text = nullptr;
    if (!value) {
        SetFailure(request, L"There is no value to show.");
        return request->errorCode;
    }
    std::wstring shown;
    switch (runtimeType) {
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
    case rt::Timestamp: {
        const auto* date = static_cast<const tagDBDateTime*>(value);
        if (date->year != datetime::NoDate)
            shown = Format(L"%04d-%02d-%02d", date->year + 1900, date->month + 1, date->day);
        if (date->hour != datetime::NoTime) {
            if (!shown.empty())
                shown += L' ';
            shown += Format(L"%02d:%02d:%02d", date->hour, date->minute, date->second);
            if (date->microseconds)
                shown += Format(L".%06d", date->microseconds);
        }
        break;
    }
    case rt::Decimal:
    case rt::Money: {
        const auto* decimal = static_cast<const tagDBDecimal*>(value);
        uint32_t words[3] = {decimal->words[0], decimal->words[1], decimal->words[2]};
        std::wstring digits;
        while (words[0] || words[1] || words[2]) {
            uint64_t remainder = 0;
            for (int i = 2; i >= 0; --i) {
                const uint64_t current = (remainder << 32) | words[i];
                words[i] = uint32_t(current / 10);
                remainder = current % 10;
            }
            digits.insert(digits.begin(), wchar_t(L'0' + remainder));
        }
        while (digits.size() <= decimal->scale)
            digits.insert(digits.begin(), L'0');
        if (decimal->scale)
            digits.insert(digits.size() - decimal->scale, 1, L'.');
        shown = (decimal->sign ? L"-" : L"") + digits;
        break;
    }
    case rt::Long: shown = std::to_wstring(*static_cast<const int32_t*>(value)); break;
    case rt::Integer: shown = std::to_wstring(*static_cast<const int16_t*>(value)); break;
    case rt::LongLong: shown = std::to_wstring(*static_cast<const int64_t*>(value)); break;
    case rt::Double: shown = Format(L"%.15g", *static_cast<const double*>(value)); break;
    case rt::Real: shown = Format(L"%.7g", double(*static_cast<const float*>(value))); break;
    case rt::Boolean:
    case rt::Byte: shown = std::to_wstring(*static_cast<const uint8_t*>(value)); break;
    case rt::Blob: {
        const auto* block = *static_cast<const unsigned char* const*>(value);
        // The driver's block holds the value and a terminator.
        const size_t size = block && shr_MemSize(block) >= sizeof(wchar_t) ? shr_MemSize(block) - sizeof(wchar_t) : 0;
        shown = L"0x";
        for (size_t i = 0; i < size && i < 4096; ++i)
            shown += Format(L"%02x", block[i]);
        break;
    }
    case rt::Text: shown = OrEmpty(*static_cast<const wchar_t* const*>(value)); break;
    default: shown = static_cast<const wchar_t*>(value); break;
    }
    *text = shr_StrDup(request->heap, shown.c_str());
    return 0;
}

KZ_API int shr_DbOuterJoinText(tagDBRequest* request, const tagDBOuterJoin* joins, int count, int, wchar_t** fromText)
{
    if (!request || !fromText || (count > 0 && !joins))
        return error::Failed;
    *fromText = nullptr;
    // Joins are written in the order given: the first names both of its tables, each later one joins its table to
    // what came before it.
    std::vector<std::wstring> written;
    std::wstring text;
    const auto tableText = [](const wchar_t* table, const wchar_t* alias) {
        std::wstring part = OrEmpty(table);
        if (alias && *alias)
            part += L" " + std::wstring(alias);
        return part;
    };
    const auto seen = [&written](const wchar_t* table, const wchar_t* alias) {
        const std::wstring key = alias && *alias ? alias : OrEmpty(table);
        for (const std::wstring& name : written) {
            if (EqualsNoCase(name, key))
                return true;
        }
        return false;
    };
    for (int i = 0; i < count; ++i) {
        const tagDBOuterJoin& join = joins[i];
        const bool leftKept = join.preserved && join.left && wcscmp(join.preserved, join.left) == 0;
        const std::wstring condition = std::wstring(OrEmpty(join.left)) + L" "
                                       + OrEmpty(join.op && *join.op ? join.op : L"=") + L" " + OrEmpty(join.right);
        if (text.empty()) {
            text = tableText(join.leftTable, join.leftAlias) + (leftKept ? L" LEFT OUTER JOIN " : L" RIGHT OUTER JOIN ")
                   + tableText(join.rightTable, join.rightAlias) + L" ON " + condition;
            written.push_back(join.leftAlias && *join.leftAlias ? join.leftAlias : OrEmpty(join.leftTable));
            written.push_back(join.rightAlias && *join.rightAlias ? join.rightAlias : OrEmpty(join.rightTable));
            continue;
        }
        const bool leftKnown = seen(join.leftTable, join.leftAlias);
        const bool rightKnown = seen(join.rightTable, join.rightAlias);
        if (leftKnown && rightKnown) {
            // A second column pair of tables already joined: one more comparison of the last join.
            text += L" AND " + condition;
            continue;
        }
        if (!leftKnown && !rightKnown) {
            // Tables not joined to what came before start a join of their own in the list.
            text += L", " + tableText(join.leftTable, join.leftAlias)
                    + (leftKept ? L" LEFT OUTER JOIN " : L" RIGHT OUTER JOIN ")
                    + tableText(join.rightTable, join.rightAlias) + L" ON " + condition;
            written.push_back(join.leftAlias && *join.leftAlias ? join.leftAlias : OrEmpty(join.leftTable));
            written.push_back(join.rightAlias && *join.rightAlias ? join.rightAlias : OrEmpty(join.rightTable));
            continue;
        }
        const wchar_t* table = leftKnown ? join.rightTable : join.leftTable;
        const wchar_t* alias = leftKnown ? join.rightAlias : join.leftAlias;
        // The table already written is on the left of the new join; keeping its rows is a left join.
        const bool keepsWritten = leftKnown == leftKept;
        text += (keepsWritten ? L" LEFT OUTER JOIN " : L" RIGHT OUTER JOIN ") + tableText(table, alias) + L" ON "
                + condition;
        written.push_back(alias && *alias ? alias : OrEmpty(table));
    }
    *fromText = shr_StrDup(request->heap, text.c_str());
    return 0;
}

} // namespace kz::db
