// The database site of a connection, and the dialect it answers from.

#include "platform/database/layer_state.h"

#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <algorithm>

namespace kz::db {
namespace {

// Words that no database takes as a plain name; each database adds its own through its dialect.
constexpr const wchar_t* kReservedWords[] = {
    L"add",     L"all",    L"alter",  L"and",      L"any",     L"as",         L"asc",    L"between", L"by",
    L"case",    L"cast",   L"check",  L"column",   L"commit",  L"constraint", L"create", L"cross",   L"current",
    L"default", L"delete", L"desc",   L"distinct", L"drop",    L"else",       L"end",    L"escape",  L"except",
    L"exists",  L"false",  L"fetch",  L"for",      L"foreign", L"from",       L"full",   L"grant",   L"group",
    L"having",  L"in",     L"index",  L"inner",    L"insert",  L"intersect",  L"into",   L"is",      L"join",
    L"key",     L"left",   L"like",   L"limit",    L"natural", L"not",        L"null",   L"of",      L"offset",
    L"on",      L"or",     L"order",  L"outer",    L"primary", L"references", L"revoke", L"right",   L"rollback",
    L"select",  L"set",    L"table",  L"then",     L"to",      L"true",       L"union",  L"unique",  L"update",
    L"user",    L"using",  L"values", L"view",     L"when",    L"where",      L"with",
};

bool IsReserved(std::wstring_view word, const wchar_t* extra)
{
    const std::wstring lower = ToLower(word);
    for (const wchar_t* reserved : kReservedWords) {
        if (lower == reserved)
            return true;
    }
    // The dialect's own words, a comma list, read in place: a name is quoted often and the list is long.
    for (std::wstring_view rest = OrEmpty(extra);;) {
        const size_t comma = rest.find(L',');
        if (EqualsNoCase(Trim(rest.substr(0, comma)), word))
            return true;
        if (comma == std::wstring_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

// A name the database reads as it stands: letters, digits and "_", not first a digit, no keyword, and in the case
// that the database folds unquoted names to.
bool IsPlain(const tagDBDialect& dialect, std::wstring_view name)
{
    if (name.empty() || (name[0] >= L'0' && name[0] <= L'9'))
        return false;
    for (const wchar_t c : name) {
        const bool lower = c >= L'a' && c <= L'z';
        const bool upper = c >= L'A' && c <= L'Z';
        if (!(lower || upper || (c >= L'0' && c <= L'9') || c == L'_'))
            return false;
        if ((upper && dialect.nameCase == name_case::Lower) || (lower && dialect.nameCase == name_case::Upper))
            return false;
    }
    return !IsReserved(name, dialect.keywords);
}

std::wstring Quote(const tagDBDialect& dialect, std::wstring_view name)
{
    if (IsPlain(dialect, name) || !dialect.identifierQuote)
        return std::wstring(name);
    const std::wstring quote(1, dialect.identifierQuote);
    return quote + ReplaceAll(name, quote, quote + quote) + quote;
}

class DbSite final : public ComObject<IKZ_DBSite> {
public:
    explicit DbSite(tagDBRequest* request) : m_request(request) {}
    ~DbSite() override { Refresh(); }

    HRESULT KZ_CALL GetName(int which, IKZ_String** name) override
    {
        const tagDBDialect& dialect = Dialect();
        switch (which) {
        case site_name::Catalog: return shr_StrObjCreate(dialect.catalog, name);
        case site_name::Owner: return shr_StrObjCreate(dialect.schema, name);
        case site_name::DataSource:
            return shr_StrObjCreate(m_request->profileName ? m_request->profileName : OrEmpty(m_request->serverName),
                                    name);
        case site_name::User: return shr_StrObjCreate(OrEmpty(m_request->userName), name);
        default: return E_INVALIDARG;
        }
    }

    HRESULT KZ_CALL QuoteName(const wchar_t* name, IKZ_String** quoted) override
    {
        if (!name || !quoted)
            return E_POINTER;
        return shr_StrObjCreate(Quote(Dialect(), name).c_str(), quoted);
    }

    HRESULT KZ_CALL QuoteQualifiedName(const wchar_t* owner, const wchar_t* table, const wchar_t* column,
                                       IKZ_String** quoted) override
    {
        if (!quoted)
            return E_POINTER;
        std::wstring text;
        for (const wchar_t* part : {owner, table, column}) {
            if (!part || !*part)
                continue;
            if (!text.empty())
                text += L'.';
            text += Quote(Dialect(), part);
        }
        return shr_StrObjCreate(text.c_str(), quoted);
    }

    HRESULT KZ_CALL CheckName(const wchar_t* name, BOOL plainOnly, BOOL* valid) override
    {
        if (!valid)
            return E_POINTER;
        const tagDBDialect& dialect = Dialect();
        const std::wstring_view text = OrEmpty(name);
        *valid = !text.empty() && (dialect.maxNameLength <= 0 || int(text.size()) <= dialect.maxNameLength)
                 && ((!plainOnly && dialect.identifierQuote) || IsPlain(dialect, text));
        return S_OK;
    }

    HRESULT KZ_CALL QuoteText(const wchar_t* text, IKZ_String** literal) override
    {
        if (!literal)
            return E_POINTER;
        return shr_StrObjCreate((L"'" + ReplaceAll(OrEmpty(text), L"'", L"''") + L"'").c_str(), literal);
    }

    HRESULT KZ_CALL GetFunctions(ItemList** functions) override
    {
        if (!functions)
            return E_POINTER;
        if (!m_functions) {
            m_request->requestCode = req::ScalarFunctions;
            if (Route(m_request) == 0) {
                m_functions = reinterpret_cast<ItemList*>(m_request->result);
                StateOf(m_request)->handed.erase(m_functions);
            }
        }
        *functions = m_functions;
        return m_functions ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL GetTables(ItemList** tables) override
    {
        if (!tables)
            return E_POINTER;
        if (!m_tables && shr_DbTableListLoad(&m_tables, m_request) != 0)
            return Failed();
        *tables = m_tables;
        return S_OK;
    }

    HRESULT KZ_CALL FindTable(const wchar_t* owner, const wchar_t* name, tagDBTableInfo** table) override
    {
        if (!table || !name)
            return E_POINTER;
        const std::wstring qualified = owner && *owner ? std::wstring(owner) + L"." + name : std::wstring(name);
        *table = shr_DbTableFind(m_request, qualified.c_str());
        return *table ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL Refresh() override
    {
        if (m_tables)
            shr_DbTableListFree(m_request->heap, m_tables);
        if (m_functions)
            FreeTextList(m_request->heap, m_functions);
        if (m_types)
            FreeTextList(m_request->heap, m_types);
        m_tables = m_functions = m_types = nullptr;
        return S_OK;
    }

    HRESULT KZ_CALL IsKeyword(const wchar_t* word, BOOL* keyword) override
    {
        if (!keyword)
            return E_POINTER;
        *keyword = IsReserved(OrEmpty(word), Dialect().keywords);
        return S_OK;
    }

    HRESULT KZ_CALL FormatDateLiteral(const tagDBDateTime* value, int runtimeType, IKZ_String** literal) override
    {
        if (!value || !literal)
            return E_POINTER;
        std::wstring text;
        if (runtimeType != rt::Time && value->year != datetime::NoDate)
            text = Format(L"%04d-%02d-%02d", value->year + 1900, value->month + 1, value->day);
        if (runtimeType != rt::Date && value->hour != datetime::NoTime) {
            if (!text.empty())
                text += L' ';
            text += Format(L"%02d:%02d:%02d", value->hour, value->minute, value->second);
            if (value->microseconds)
                text += Format(L".%06d", value->microseconds);
        }
        return shr_StrObjCreate((L"'" + text + L"'").c_str(), literal);
    }

    HRESULT KZ_CALL FormatNumberLiteral(const wchar_t* number, IKZ_String** literal) override
    {
        if (!literal)
            return E_POINTER;
        wchar_t* text = shr_DbNumberLiteral(m_request, number);
        const HRESULT result = shr_StrObjCreate(OrEmpty(text), literal);
        FreeText(m_request->heap, text);
        return result;
    }

    HRESULT KZ_CALL GetRequest(tagDBRequest** request) override
    {
        if (!request)
            return E_POINTER;
        *request = m_request;
        return S_OK;
    }

    HRESULT KZ_CALL GetDbms(IKZ_String** dbms) override
    {
        const tagDBDialect& dialect = Dialect();
        return shr_StrObjCreate(dialect.dbmsName[0] ? dialect.dbmsName : m_request->dbmsName, dbms);
    }

    HRESULT KZ_CALL GetTypes(ItemList** types) override
    {
        if (!types)
            return E_POINTER;
        if (!m_types) {
            m_request->requestCode = req::DataTypes;
            if (Route(m_request) != 0)
                return Failed();
            m_types = reinterpret_cast<ItemList*>(m_request->result);
            StateOf(m_request)->handed.erase(m_types);
        }
        *types = m_types;
        return S_OK;
    }

    HRESULT KZ_CALL GetLastErrorNumber(int* number) override
    {
        if (!number)
            return E_POINTER;
        *number = m_errorNumber;
        return S_OK;
    }

    HRESULT KZ_CALL GetLastErrorText(IKZ_String** text) override { return shr_StrObjCreate(m_errorText.c_str(), text); }

    HRESULT KZ_CALL SetLastError(int number, const wchar_t* text) override
    {
        m_errorNumber = number;
        m_errorText = OrEmpty(text);
        return S_OK;
    }

    HRESULT KZ_CALL ClearLastError() override { return SetLastError(0, nullptr); }

    HRESULT KZ_CALL GetCatalogs(ItemList** catalogs) override
    {
        if (!catalogs)
            return E_POINTER;
        *catalogs = nullptr;
        return S_FALSE;
    }

    HRESULT KZ_CALL GetQuoteChar(wchar_t* quote) override
    {
        if (!quote)
            return E_POINTER;
        *quote = Dialect().identifierQuote;
        return S_OK;
    }

    HRESULT KZ_CALL CheckStatement(const wchar_t* text) override
    {
        wchar_t* saved = m_request->statementText;
        m_request->statementText = const_cast<wchar_t*>(OrEmpty(text));
        m_request->requestCode = req::CheckStatement;
        Route(m_request);
        m_request->statementText = saved;
        if (m_request->errorCode == 0) {
            ClearLastError();
            return S_OK;
        }
        Failed();
        return S_FALSE;
    }

    HRESULT KZ_CALL GetProperty(int, int number, int* value) override
    {
        if (!value)
            return E_POINTER;
        const tagDBDialect& dialect = Dialect();
        switch (number) {
        case site_property::Unions: *value = 1; return S_OK;
        case site_property::ViewCheckOption: *value = dialect.checkOption; return S_OK;
        case site_property::ExecuteDdlDirectly: *value = 1; return S_OK;
        case site_property::CaseSensitiveNames: *value = dialect.nameCase == name_case::Exact; return S_OK;
        case site_property::MaxNameLength: *value = dialect.maxNameLength; return S_OK;
        case site_property::Transactions: *value = dialect.transactions; return S_OK;
        case site_property::Catalogs:
        case site_property::CatalogInTitle: *value = dialect.catalogs; return S_OK;
        case site_property::SingleStatement: *value = 1; return S_OK;
        case site_property::ViewCatalog: *value = ViewCatalog(); return S_OK;
        case req::OuterJoinSyntaxAgain: return AskDriver(number, value);
        default: *value = 0; return S_FALSE;
        }
    }

private:
    // The profile's database parameters may keep new views out of the catalog.
    int ViewCatalog() const
    {
        ItemList* parms = nullptr;
        if (shr_DbParmParse(m_request, &parms) != 0)
            return 1;
        tagDBParm* entry = nullptr;
        const bool off =
            shr_DbParmGet(m_request, parms, L"ViewCatalog", &entry) && entry && entry->value && entry->number == 0;
        shr_DbParmFree(m_request, &parms);
        return off ? 0 : 1;
    }

    // What only the driver can say of its connection, asked without disturbing what the record reports of the
    // request before.
    HRESULT AskDriver(int code, int* value)
    {
        tagDBRequest& record = *m_request;
        const int32_t requestCode = record.requestCode, errorCode = record.errorCode, outcome = record.outcomeCode;
        const intptr_t result = record.result;
        const std::wstring message = record.messageText;
        record.requestCode = code;
        Route(&record);
        const bool answered = record.errorCode == 0;
        *value = answered ? static_cast<int>(record.result) : 0;
        record.requestCode = requestCode;
        record.errorCode = errorCode;
        record.outcomeCode = outcome;
        record.result = result;
        CopyText(record.messageText, message);
        return answered ? S_OK : S_FALSE;
    }

    const tagDBDialect& Dialect()
    {
        LayerState* state = StateOf(m_request);
        if (!state->dialectRead)
            shr_DbSyntaxInit(m_request);
        return state->dialect;
    }

    HRESULT Failed()
    {
        SetLastError(m_request->errorCode, m_request->messageText);
        return E_FAIL;
    }

    tagDBRequest* m_request;
    ItemList* m_tables = nullptr;
    ItemList* m_functions = nullptr;
    ItemList* m_types = nullptr;
    int m_errorNumber = 0;
    std::wstring m_errorText;
};

} // namespace

IUnknown* CreateSite(tagDBRequest* request)
{
    return new DbSite(request);
}

KZ_API int shr_DbSyntaxInit(tagDBRequest* request)
{
    if (!request)
        return error::Failed;
    LayerState* state = StateOf(request);
    FreeText(request->heap, state->dialect.keywords);
    state->dialect = {};
    state->dialect.identifierQuote = L'"';
    state->dialect.catalogSeparator = L'.';
    state->dialect.transactions = 1;
    state->dialectRead = true;
    if (!state->driver || !(request->clientConnection || request->connection))
        return 0;
    const int code = request->requestCode;
    const intptr_t data = request->data;
    tagDBDialect dialect{};
    request->requestCode = req::Dialect;
    request->data = reinterpret_cast<intptr_t>(&dialect);
    request->errorCode = 0;
    state->driver(request);
    if (request->errorCode == 0)
        state->dialect = dialect;
    request->errorCode = 0;
    request->messageText[0] = 0;
    request->requestCode = code;
    request->data = data;
    request->syntaxInfo = &state->dialect;
    return 0;
}

} // namespace kz::db
