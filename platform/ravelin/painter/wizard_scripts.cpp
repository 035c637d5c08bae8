// What the Ravelin wizards' scripts ask of the painter: the retrieval arguments of the data source they are opening,
// the result columns of a stored procedure, and the source of an object for a SELECT with those arguments.

#include "kz/database/layer.h"
#include "kz/database/signon.h"
#include "kz/ravelin/painter.h"
#include "kz/ravelin/painter_scripts.h"
#include "kz/runtime/debug.h"
#include "kz/runtime/external_calls.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"

#include "support/text.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace kz {
namespace {

// Code n stands at index n - 1. A single type has an odd code and its list the even code after it:
// string is 3, stringlist 4. EngineType relies on this pairing, so new words must be added in
// pairs and in step with the codes.
constexpr const wchar_t* kTypeWords[] = {L"number",   L"numberlist",   L"string",  L"stringlist",
                                         L"datetime", L"datetimelist", L"date",    L"datelist",
                                         L"time",     L"timelist",     L"decimal", L"decimallist"};
// Catches a word or a code added on one side only; it cannot catch a changed order.
static_assert(std::size(kTypeWords) == qat::LastCode);

// One list for the whole process: rvp_SetQueryArguments fills it, and rvp_ScriptGetRVSyntax and
// rvp_GetQueryArguments read it afterwards. A pointer to it stays valid, but its contents change
// with the next filling.
RavelinQueryArgumentList& Arguments()
{
    static RavelinQueryArgumentList list{};
    return list;
}

// Reads the groups " ARG(NAME = "name" TYPE = word)" from the text, in their order.
class ArgumentReader {
public:
    explicit ArgumentReader(std::wstring_view text) : m_text(text) {}

    // Works through the groups by moving m_at forward. On false the list may already hold the
    // groups before the faulty one, so the caller has to empty it. A text without groups is a
    // success with a count of 0.
    bool Read(RavelinQueryArgumentList& list)
    {
        list.count = 0;
        // What follows the last group (the rest of a query's source) is not read.
        while (Skip(), m_at < m_text.size()) {
            // Word moves on even when it does not match, so the start is remembered and restored
            // when something other than a group follows.
            const size_t group = m_at;
            if (!Word(L"ARG") || !Mark(L'(')) {
                m_at = group;
                return true;
            }
            // One group too many fails the whole reading instead of being dropped silently.
            if (list.count == kMostQueryArguments || !Word(L"NAME") || !Mark(L'='))
                return false;
            const std::optional<std::wstring> name = Quoted(L'"');
            if (!name || name->empty() || name->size() >= kQueryArgumentNameLength || !Word(L"TYPE") || !Mark(L'='))
                return false;
            // An unknown type word is not an error: the loop below finds no match and the type
            // stays as the cleared entry has it.
            const std::wstring type = Name();
            // A retrieval's value, when the query carries one, is not an argument's definition.
            if (const size_t value = m_at; !Word(L"VALUE"))
                m_at = value;
            else if (!Mark(L'=') || !(Peek(L'\'') ? Quoted(L'\'') : Peek(L'"') ? Quoted(L'"') : Value()))
                return false;
            if (!Mark(L')'))
                return false;
            // The count rises only after the closing bracket, so a group that breaks off halfway
            // is never counted.
            RavelinQueryArgument& argument = list.arguments[list.count++];
            // The entry may hold a name from an earlier list, and copy writes no terminator.
            // Without the clearing, "id" over "customer" would read "idstomer".
            argument = {};
            name->copy(argument.name, name->size());
            for (std::uint8_t code = 1; code <= qat::LastCode; ++code) {
                if (EqualsNoCase(type, kTypeWords[code - 1]))
                    argument.type = code;
            }
        }
        return true;
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && iswspace(m_text[m_at]))
            ++m_at;
    }
    // Returns an empty text, not an error, when no letter, digit or underscore follows; Word then
    // simply fails to match.
    std::wstring Name()
    {
        Skip();
        const size_t start = m_at;
        while (m_at < m_text.size() && (iswalnum(m_text[m_at]) || m_text[m_at] == L'_'))
            ++m_at;
        return std::wstring(m_text.substr(start, m_at - start));
    }
    // Consumes the word whether it matches or not. Callers that want to try something else must
    // save m_at first.
    bool Word(const wchar_t* word) { return EqualsNoCase(Name(), word); }
    // Unlike Word, it leaves a character that does not match in place; only the blanks before it
    // are consumed.
    bool Mark(wchar_t mark)
    {
        Skip();
        if (m_at >= m_text.size() || m_text[m_at] != mark)
            return false;
        ++m_at;
        return true;
    }
    bool Peek(wchar_t mark)
    {
        Skip();
        return m_at < m_text.size() && m_text[m_at] == mark;
    }
    // An unquoted value: up to the group's end or the next blank.
    std::optional<std::wstring> Value()
    {
        Skip();
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != L')' && !iswspace(m_text[m_at]))
            ++m_at;
        // An empty value is refused, so "VALUE=)" makes the whole reading fail.
        return m_at > start ? std::optional<std::wstring>(std::wstring(m_text.substr(start, m_at - start)))
                            : std::nullopt;
    }
    // A text in quotes; a doubled quote or "~" before a character stands for that character.
    std::optional<std::wstring> Quoted(wchar_t quote)
    {
        if (!Mark(quote))
            return std::nullopt;
        std::wstring text;
        for (; m_at < m_text.size(); ++m_at) {
            const wchar_t c = m_text[m_at];
            // Tested before the quote, so that an escaped quote does not end the text. After the
            // opening quote, a~"b""c" yields a"b"c. A "~" as the very last character is taken as
            // it is.
            if (c == L'~' && m_at + 1 < m_text.size()) {
                text += m_text[++m_at];
            } else if (c == quote) {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == quote) {
                    text += quote;
                    // Steps over the first quote of the pair; the loop's own increment then steps
                    // over the second.
                    ++m_at;
                    continue;
                }
                ++m_at;
                return text;
            } else {
                text += c;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    // Only a view, so the text has to outlive the reader.
    std::wstring_view m_text;
    size_t m_at = 0;
};

// A list and its single type give the same engine type, since only the kind of the value matters
// here.
RavelinType EngineType(std::uint8_t code)
{
    // Rounds an even code down to the odd one before it: 4 gives 5 / 2 * 2 - 1 = 3, and 3 gives 4
    // / 2 * 2 - 1 = 3 as well. Code 0 gives -1 and ends in the default.
    switch ((code + 1) / 2 * 2 - 1) {
    case qat::Number: return RavelinType::Number;
    case qat::String: return RavelinType::String;
    case qat::DateTime: return RavelinType::DateTime;
    case qat::Date: return RavelinType::Date;
    case qat::Time: return RavelinType::Time;
    case qat::Decimal: return RavelinType::Decimal;
    default: return RavelinType::None;
    }
}

// The session's connection; null when the user cannot be signed on.
db::tagDBRequest* Connection()
{
    tagThis* context = KZ_GetKzThis();
    return context ? db::dts_Signon(context, L"Ravelin Wizard", nullptr, 0) : nullptr;
}

tagValueCell Cell(TypeId type)
{
    tagValueCell cell;
    cell.type = type;
    return cell;
}

// A missing argument and a null one both come back as nothing. The arguments are taken in
// sequence, so the calls must follow the order in which the script passes them.
std::optional<std::wstring> TextArgument(tagExternalCall* call)
{
    bool isNull = false;
    const wchar_t* text = call->nextArgument < call->argumentCount ? vm_ValueGetString(call, &isNull) : nullptr;
    return isNull || !text ? std::nullopt : std::optional<std::wstring>(text);
}

// An empty vector still gives the script's variable a new array, without elements, rather than
// leaving its old contents.
void SetStrings(tagExternalCall* call, const tagValueRef& reference, const std::vector<std::wstring>& texts)
{
    RuntimeArray* array = vm_ArrayCreate(call->session, {kNoGroup, datatype::String}, nullptr);
    if (!array)
        return;
    for (size_t i = 0; i < texts.size(); ++i) {
        tagValueCell cell = Cell(datatype::String);
        cell.text = texts[i].c_str();
        vm_ArrayElementAt(call->session, array, static_cast<int>(i), &cell);
    }
    vm_RefSetArray(call, &reference, array);
}

// A quote character inside the name is doubled, so my"proc becomes "my""proc". The dialect's own
// quote is used where there is one, which is why the syntax information should be loaded before
// the call.
std::wstring Quote(const db::tagDBRequest* request, const std::wstring& name)
{
    const auto* dialect = static_cast<const db::tagDBDialect*>(request->syntaxInfo);
    const wchar_t quote = dialect && dialect->identifierQuote ? dialect->identifierQuote : L'"';
    return quote + ReplaceAll(name, std::wstring(1, quote), std::wstring(2, quote)) + quote;
}

// The procedure's result columns, from describing a call of it with nulls of its argument types. The statement is
// made of the catalog's names and types only, never of the caller's text.
std::optional<std::vector<std::wstring>> ResultColumns(db::tagDBRequest* request, const std::wstring& wanted)
{
    ItemList* procedures = nullptr;
    if (db::shr_DbProcedureList(request, &procedures, db::proc_kind::Any) != 0)
        return std::nullopt;
    const db::tagDBProcedure* found = nullptr;
    // Stops at the first name that matches regardless of case. The match points into the list, so
    // the list may be freed only at the very end.
    for (void* item = shr_ListFirst(procedures); item && !found; item = shr_ListNext(procedures)) {
        const auto* procedure = static_cast<const db::tagDBProcedure*>(item);
        if (EqualsNoCase(procedure->name, wanted))
            found = procedure;
    }
    std::optional<std::vector<std::wstring>> columns;
    ItemList* parameters = nullptr;
    if (found && db::shr_DbProcedureParams(request, found, &parameters) == 0) {
        if (!request->syntaxInfo)
            db::shr_DbSyntaxInit(request);
        // For a procedure with one int parameter and one whose type is not plain, this grows into:
        // select * from "owner"."name"(cast(null as int), null).
        std::wstring call = L"select * from ";
        if (found->owner && *found->owner)
            call += Quote(request, found->owner) + L".";
        call += Quote(request, OrEmpty(found->realName)) + L"(";
        bool first = true;
        for (void* item = shr_ListFirst(parameters); item; item = shr_ListNext(parameters)) {
            const auto* parameter = static_cast<const db::tagDBColumnInfo*>(item);
            // Output parameters carry nothing into the call and are left out, without leaving a
            // stray comma.
            if (parameter->isOutput)
                continue;
            call += first ? L"" : L", ";
            first = false;
            const std::wstring type = OrEmpty(parameter->nativeTypeName);
            // The type goes into the statement unquoted, so only characters found in ordinary type
            // names are let through. "numeric(10,2)" is cast; a type with any other character
            // becomes a bare null.
            const bool plainType = !type.empty() && std::ranges::all_of(type, [](wchar_t c) {
                return iswalnum(c) || c == L' ' || c == L'_' || c == L'(' || c == L')' || c == L',';
            });
            call += plainType ? L"cast(null as " + type + L")" : L"null";
        }
        call += L")";
        // The statement holds its own copies of the names, so the parameters are no longer needed.
        db::shr_DbObjectFree(request, parameters);
        if (db::shr_DbExecSqlEx(request, call.c_str(), 0) == 0 && db::shr_DbDescribeResult(request, 0, nullptr) == 0) {
            // Set only when both the call and its description succeed. Nothing and an empty vector
            // therefore differ: the script gets -1 for the one and 0 for the other.
            columns.emplace();
            auto* list = static_cast<ItemList*>(request->columnList);
            for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
                columns->emplace_back(OrEmpty(static_cast<const db::tagDBColumnInfo*>(item)->name));
        }
        // Runs after failure as well as success, and only once the column names have been copied
        // out of the request.
        db::shr_DbStatementReset(request);
    }
    db::shr_DbResultFree(request, &procedures);
    return columns;
}

struct StyleWord {
    const wchar_t* word;
    RavelinStyle style;
};
constexpr StyleWord kStyles[] = {{L"tabular", RavelinStyle::Tabular},
                                 {L"freeform", RavelinStyle::Freeform},
                                 {L"grid", RavelinStyle::Grid},
                                 {L"query", RavelinStyle::Query}};

} // namespace

const wchar_t* rvp_QueryArgumentTypeWord(std::uint8_t code)
{
    return code >= 1 && code <= qat::LastCode ? kTypeWords[code - 1] : L"";
}

// A null pointer reads as an empty text, so it clears the list and succeeds. After a failure the
// list is emptied, so that a partly read one is never used.
BOOL rvp_SetQueryArguments(const wchar_t* arguments)
{
    RavelinQueryArgumentList& list = Arguments();
    if (ArgumentReader(OrEmpty(arguments)).Read(list))
        return TRUE;
    list.count = 0;
    return FALSE;
}

// An empty list is reported as null, so callers need only one test.
const RavelinQueryArgumentList* rvp_GetQueryArguments()
{
    return Arguments().count ? &Arguments() : nullptr;
}

// The script receives 1 or -1 in the result cell; the function's own return value is 1 in either
// case. A missing argument clears the list and counts as success.
int __stdcall rvp_ScriptInitOpenDataSource(tagExternalCall* call, int)
{
    const std::optional<std::wstring> arguments = TextArgument(call);
    tagValueCell result = Cell(datatype::Integer);
    result.integer = rvp_SetQueryArguments(arguments ? arguments->c_str() : nullptr) ? 1 : -1;
    vm_SetReturnValue(call, &result);
    return 1;
}

int __stdcall rvp_ScriptGetSPColNames(tagExternalCall* call, int)
{
    const std::optional<std::wstring> procedure = TextArgument(call);
    tagValueRef reference;
    const bool byReference = vm_ValueGetRefTarget(call, &reference);
    db::tagDBRequest* request = procedure && !procedure->empty() ? Connection() : nullptr;
    // Without a name or a connection the result is nothing, the same as for an unknown procedure.
    const std::optional<std::vector<std::wstring>> columns =
        request ? ResultColumns(request, *procedure) : std::nullopt;
    if (byReference)
        SetStrings(call, reference, columns.value_or(std::vector<std::wstring>()));
    tagValueCell result = Cell(datatype::Long);
    result.integer = columns ? static_cast<std::int64_t>(columns->size()) : -1;
    vm_SetReturnValue(call, &result);
    return 1;
}

// Builds the source of an object from a SELECT, a style word and the arguments set earlier through
// rvp_SetQueryArguments. The error text goes to the third argument when that is a reference, and
// is empty on success; the source itself is the result, null on failure.
int __stdcall rvp_ScriptGetRVSyntax(tagExternalCall* call, int)
{
    const std::optional<std::wstring> select = TextArgument(call);
    const std::optional<std::wstring> styleWord = TextArgument(call);
    tagValueRef reference;
    const bool byReference = vm_ValueGetRefTarget(call, &reference);

    std::wstring error;
    wchar_t* source = nullptr;
    const StyleWord* style = nullptr;
    for (const StyleWord& known : kStyles) {
        if (styleWord && EqualsNoCase(*styleWord, known.word))
            style = &known;
    }
    // Assigned within the condition below, so signing on is attempted only when the SELECT and the
    // style are both usable.
    db::tagDBRequest* request = nullptr;
    if (!select || select->empty())
        error = L"There is no SELECT to make the object of.";
    else if (!style)
        error = Format(L"The style \"%s\" is not known.", styleWord.value_or(L"").c_str());
    else if (!(request = Connection()))
        error = L"Error connecting to the database.";
    else {
        std::vector<RavelinArgument> arguments;
        const RavelinQueryArgumentList& list = Arguments();
        // The entries point to the names in the shared list instead of copying them, so the list
        // must not be refilled until the source is made.
        for (int i = 0; i < list.count; ++i)
            arguments.push_back({list.arguments[i].name, EngineType(list.arguments[i].type), nullptr});
        wchar_t spec[2048] = L"";
        // The same lookup as in the painter, so a style the user has redefined applies to the
        // wizards' objects too.
        rvp_GetStyleSpec(KZ_GetKzThis(), static_cast<int>(style->style), spec, static_cast<int>(std::size(spec)));
        wchar_t problem[512] = L"";
        source = rve_SyntaxFromSelect(nullptr, request, select->c_str(), arguments.data(),
                                      static_cast<int>(arguments.size()), spec, problem,
                                      static_cast<int>(std::size(problem)));
        if (!source)
            error = problem;
    }
    if (byReference)
        vm_RefSetString(call, &reference, error.c_str(), 0);
    tagValueCell result = Cell(datatype::String);
    result.text = source;
    result.isNull = !source;
    vm_SetReturnValue(call, &result);
    // Freed only after the result has been set, because the cell points directly at the source.
    if (source)
        rve_FreeSyntax(nullptr, source);
    return 1;
}

} // namespace kz
