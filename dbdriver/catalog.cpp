// The table and column catalog: tables, columns, object ids, identifier checks and the attribute tables' names,
// read from the catalog views that the driver installs into the database (catalog_schema.sql).

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <cwctype>
#include <mutex>
#include <set>

namespace kz::qvj {

using namespace db;

namespace {

constexpr int kSchemaVersion = 16;

std::mutex g_readyLock;
std::set<const tagDBConnection*> g_ready;

struct AttributeColumn {
    const wchar_t* column;
    const wchar_t* table;
};

constexpr AttributeColumn kAttributeColumns[] = {
    {L"kzt_tnam", L"kzcattbl"}, {L"kzt_tid", L"kzcattbl"},  {L"kzt_ownr", L"kzcattbl"}, {L"kzt_cmnt", L"kzcattbl"},
    {L"kzd_fhgt", L"kzcattbl"}, {L"kzd_fwgt", L"kzcattbl"}, {L"kzd_fitl", L"kzcattbl"}, {L"kzd_funl", L"kzcattbl"},
    {L"kzd_fchr", L"kzcattbl"}, {L"kzd_fptc", L"kzcattbl"}, {L"kzd_ffce", L"kzcattbl"}, {L"kzh_fhgt", L"kzcattbl"},
    {L"kzh_fwgt", L"kzcattbl"}, {L"kzh_fitl", L"kzcattbl"}, {L"kzh_funl", L"kzcattbl"}, {L"kzh_fchr", L"kzcattbl"},
    {L"kzh_fptc", L"kzcattbl"}, {L"kzh_ffce", L"kzcattbl"}, {L"kzl_fhgt", L"kzcattbl"}, {L"kzl_fwgt", L"kzcattbl"},
    {L"kzl_fitl", L"kzcattbl"}, {L"kzl_funl", L"kzcattbl"}, {L"kzl_fchr", L"kzcattbl"}, {L"kzl_fptc", L"kzcattbl"},
    {L"kzl_ffce", L"kzcattbl"}, {L"kzc_tnam", L"kzcatcol"}, {L"kzc_tid", L"kzcatcol"},  {L"kzc_ownr", L"kzcatcol"},
    {L"kzc_cnam", L"kzcatcol"}, {L"kzc_cid", L"kzcatcol"},  {L"kzc_cmnt", L"kzcatcol"}, {L"kzc_labl", L"kzcatcol"},
    {L"kzc_lpos", L"kzcatcol"}, {L"kzc_hdr", L"kzcatcol"},  {L"kzc_hpos", L"kzcatcol"}, {L"kzc_jtfy", L"kzcatcol"},
    {L"kzc_mask", L"kzcatcol"}, {L"kzc_case", L"kzcatcol"}, {L"kzc_hght", L"kzcatcol"}, {L"kzc_wdth", L"kzcatcol"},
    {L"kzc_ptrn", L"kzcatcol"}, {L"kzc_bmap", L"kzcatcol"}, {L"kzc_init", L"kzcatcol"}, {L"kzc_edit", L"kzcatcol"},
    {L"kzc_tag", L"kzcatcol"},  {L"kze_name", L"kzcatedt"}, {L"kze_seqn", L"kzcatedt"}, {L"kze_type", L"kzcatedt"},
    {L"kze_flag", L"kzcatedt"}, {L"kze_work", L"kzcatedt"}, {L"kze_edit", L"kzcatedt"}, {L"kze_cntr", L"kzcatedt"},
    {L"kzf_name", L"kzcatfmt"}, {L"kzf_frmt", L"kzcatfmt"}, {L"kzf_type", L"kzcatfmt"}, {L"kzf_cntr", L"kzcatfmt"},
    {L"kzv_name", L"kzcatvld"}, {L"kzv_vald", L"kzcatvld"}, {L"kzv_type", L"kzcatvld"}, {L"kzv_cntr", L"kzcatvld"},
    {L"kzv_msg", L"kzcatvld"},
};
static_assert(std::size(kAttributeColumns) == 61);

std::wstring SchemaScript()
{
    HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(IDR_QVJ_CATALOG_SCHEMA), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(Module(), found) : nullptr;
    const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    const int size = static_cast<int>(SizeofResource(Module(), found));
    const int count = MultiByteToWideChar(CP_UTF8, 0, bytes, size, nullptr, 0);
    std::wstring text(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, size, text.data(), count);
    return text;
}

// The statements of the script: they end at ";" outside quotes, dollar-quoted bodies and comments.
std::vector<std::wstring> ScriptStatements(const std::wstring& script)
{
    std::vector<std::wstring> statements;
    std::wstring current;
    size_t i = 0;
    const auto flush = [&]() {
        if (!Trim(current).empty())
            statements.push_back(current);
        current.clear();
    };
    while (i < script.size()) {
        const wchar_t c = script[i];
        if (c == L'-' && i + 1 < script.size() && script[i + 1] == L'-') {
            const size_t end = script.find(L'\n', i);
            i = end == std::wstring::npos ? script.size() : end + 1;
            continue;
        }
        size_t end = i + 1;
        if (c == L'\'') {
            end = script.find(L'\'', i + 1);
            end = end == std::wstring::npos ? script.size() : end + 1;
        } else if (c == L'$') {
            const size_t tagEnd = script.find(L'$', i + 1);
            if (tagEnd != std::wstring::npos) {
                const std::wstring tag = script.substr(i, tagEnd - i + 1);
                const size_t close = script.find(tag, tagEnd + 1);
                end = close == std::wstring::npos ? script.size() : close + tag.size();
            }
        } else if (c == L';') {
            flush();
            ++i;
            continue;
        }
        current.append(script, i, end - i);
        i = end;
    }
    flush();
    return statements;
}

const DataTypeRow* RowOfNative(int nativeType)
{
    for (const auto& row : kDataTypeTable)
        if (row.nativeType == nativeType)
            return &row;
    return nullptr;
}

const DataTypeRow* RowOfCode(int code)
{
    for (const auto& row : kDataTypeTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The column record's type from the server's type, user type, length, precision and scale.
void TypeColumn(tagDBColumnInfo* column, int serverType, int userType, int length, int precision, int scale, int status)
{
    struct Fixed {
        int userType;
        int serverType; // 0: the column's own
    };
    static constexpr Fixed kServerTypes[] = {{1, 47},   {3, 45},   {5, 48},   {6, 52},  {10, 63}, {28, 63}, {12, 61},
                                             {19, 35},  {21, 122}, {22, 58},  {24, 47}, {25, 39}, {26, 55}, {34, 135},
                                             {35, 155}, {36, 174}, {43, 191}, {44, 65}, {45, 66}, {46, 67}};
    int used = serverType;
    for (const auto& fixed : kServerTypes)
        if (fixed.userType == userType)
            used = fixed.serverType;
    column->scale = scale;
    const auto setFixed = [column](int code, int runtimeType, int len, int flag) {
        column->typeCode = code;
        column->runtimeType = column->boundType = runtimeType;
        column->length = len;
        column->lengthInType = flag;
    };
    switch (userType) {
    case 3: setFixed(type::Binary, rt::Text, length, 1); break;
    case 4: setFixed(type::VarBinary, rt::Text, length, 1); break;
    case 8:
        precision ? setFixed(type::Float, rt::Double, precision, 1) : setFixed(type::DoublePrecision, rt::Double, 0, 0);
        break;
    case 19: setFixed(type::Text, rt::Text, 0x7fff, 0); break;
    case 23: precision ? setFixed(type::Float, rt::Real, precision, 1) : setFixed(type::Real, rt::Real, 0, 0); break;
    case 24: setFixed(type::NChar, rt::Char, length, 1); break;
    case 25: setFixed(type::NVarChar, rt::String, length, 1); break;
    case 80: setFixed(type::Timestamp, rt::Timestamp, 0, 0); break;
    default: {
        const DataTypeRow* row = RowOfNative(used);
        int code = row ? row->code : type::VarChar;
        if (status & 0x80) {
            column->isIdentity = 1;
            constexpr std::pair<int, int> kIdentity[] = {{21, 71}, {9, 69},  {32, 73}, {30, 68},
                                                         {31, 72}, {17, 70}, {33, 74}};
            for (const auto& [plain, identity] : kIdentity)
                if (code == plain)
                    code = identity;
            if (code == type::Numeric && scale == 0)
                code = type::NumericIdentity;
        }
        const DataTypeRow* typed = RowOfCode(code);
        column->typeCode = code;
        column->runtimeType = column->boundType = typed ? typed->runtimeType : rt::String;
        if (typed && typed->defaultLength) {
            column->lengthInType = 1;
            if (used == 55 || used == 63 || used == 106 || used == 108) {
                column->length = precision;
                column->scale = scale;
            } else {
                column->length = length;
            }
        } else {
            column->lengthInType = 0;
            column->length = length;
        }
        break;
    }
    }
    column->nulls = (status & 8) && used != 50 ? nulls::Allowed : nulls::NotNull;
    if (used == 60 || used == 110 || used == 122)
        column->scale = 4;
}

int Number(const std::wstring& text)
{
    return ParseInt(text).value_or(0);
}

} // namespace

bool EnsureCatalog(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection || !request->clientConnection || !Client()) {
        Fail(request, L"The transaction is not connected.");
        return false;
    }
    {
        std::lock_guard lock(g_readyLock);
        if (g_ready.count(connection))
            return true;
    }
    Rows version(1);
    const bool installed = QueryRows(
        request, L"select obj_description(oid, 'pg_namespace') from pg_namespace where nspname = 'kzcompat'", 1,
        [](void* context, const std::wstring* values, const bool*) {
            static_cast<Rows*>(context)->values.push_back({values[0]});
        },
        &version);
    if (!installed)
        return false;
    if (version.values.empty() || Number(version.values[0][0]) < kSchemaVersion) {
        // The version is the schema's comment, set last, so that a script cut short is run again.
        const std::wstring script = SchemaScript();
        if (script.empty()) {
            Fail(request, L"The driver's catalog script is missing from its library.");
            return false;
        }
        // The catalog is the driver's own and not a statement of the caller's: it is not traced.
        for (const std::wstring& statement : ScriptStatements(script)) {
            ExecuteNonSelect(request, statement, false);
            if (request->errorCode)
                return false;
        }
    }
    // The catalog's names come after the user's own.
    ExecuteNonSelect(request,
                     L"select set_config('search_path', current_setting('search_path') || ', kzcompat', "
                     L"false) where position('kzcompat' in current_setting('search_path')) = 0",
                     false);
    if (request->errorCode)
        return false;
    std::lock_guard lock(g_readyLock);
    g_ready.insert(connection);
    return true;
}

void ForgetCatalog(const tagDBConnection* connection)
{
    std::lock_guard lock(g_readyLock);
    g_ready.erase(connection);
}

// The object of that name as the catalog writes it, else of the name the server folds it to.
int32_t ObjectId(tagDBRequest* request, const std::wstring& name, const wchar_t* owner)
{
    const bool owned = owner && *owner && *owner != L' ';
    const auto exact = [](std::wstring_view part) { return L"\"" + ReplaceAll(part, L"\"", L"\"\"") + L"\""; };
    const std::wstring written = owned ? exact(owner) + L"." + exact(name) : exact(name);
    const std::wstring folded = owned ? QuoteName(owner) + L"." + QuoteName(name) : QuoteName(name);
    Rows rows(1);
    if (!Select(request, L"select coalesce(object_id(@name), object_id(@folded))", rows,
                {{L"@name", written}, {L"@folded", folded}}))
        return 0;
    return rows.values.empty() || rows.nulls.back()[0] ? 0 : Number(rows.values.back()[0]);
}

void ObjectIdRequest(tagDBRequest* request)
{
    if (!EnsureCatalog(request) || !request->statementText)
        return;
    if (request->argument < 0) {
        request->result = ObjectId(request, request->statementText, request->ownerName);
        return;
    }
    Rows rows(1);
    if (Select(request,
               L"select colid from syscolumns where name = @column and id = " + std::to_wstring(request->argument),
               rows, {{L"@column", request->statementText}})
        && !rows.values.empty())
        request->result = Number(rows.values.back()[0]);
}

void CheckIdentifier(tagDBRequest* request)
{
    const auto* text = reinterpret_cast<const wchar_t*>(request->data);
    request->errorCode = error::NoMoreRows;
    if (!text || !*text)
        return;
    if (!iswalpha(text[0]) && text[0] != L'_' && text[0] != L'#')
        return;
    for (const wchar_t* at = text + 1; *at; ++at)
        if (!iswalnum(*at) && *at != L'_' && *at != L'#' && *at != L'$')
            return;
    request->errorCode = 0;
}

bool IsAttributeTable(const wchar_t* table, const wchar_t* owner)
{
    if (!table || !owner || std::wcscmp(owner, L"dbo") != 0)
        return false;
    for (const auto& entry : kAttributeColumns)
        if (std::wcscmp(entry.table, table) == 0)
            return true;
    return false;
}

void IsAttributeTableRequest(tagDBRequest* request)
{
    request->result = IsAttributeTable(reinterpret_cast<const wchar_t*>(request->data), request->ownerName);
}

void IsAttributeColumnRequest(tagDBRequest* request)
{
    const auto* column = reinterpret_cast<const wchar_t*>(request->data);
    if (!column || !request->statementText || !request->ownerName || std::wcscmp(request->ownerName, L"dbo") != 0)
        return;
    for (const auto& entry : kAttributeColumns)
        if (std::wcscmp(entry.column, column) == 0 && std::wcscmp(entry.table, request->statementText) == 0)
            request->result = 1;
}

void ListTables(tagDBRequest* request)
{
    if (request->requestCode == req::ListTables)
        shr_DbSetText(request, &request->statementText, nullptr);
    if (!EnsureCatalog(request))
        return;
    tagDBConnection* connection = request->connection;
    std::wstring text = L"select o.name, o.id, o.type, o.uid, user_name(o.uid) from ";
    const std::wstring given = OrEmpty(request->statementText);
    if (!given.empty()) {
        const size_t dot = given.find(L'.');
        const std::wstring name = dot == std::wstring::npos ? given : given.substr(dot + 1);
        const std::wstring owner = dot != std::wstring::npos ? given.substr(0, dot) : OrEmpty(request->ownerName);
        // A name is matched as it stands, so that "canar_" never finds "canary"; "%" alone asks for every table of
        // the owner.
        text += L"sysobjects o where " + (name == L"%" ? std::wstring(L"1 = 1") : L"o.name = " + QuoteText(name))
                + L" and charindex(o.type, 'SUV') != 0";
        if (!owner.empty())
            text += L" and user_name(o.uid) = " + QuoteText(owner);
    } else {
        const bool open = (request->listingMode & 0x31) || (request->listingMode & 0x8000);
        text += open ? L" sysobjects o where " : L" sysusers u, sysobjects o where ";
        if (connection->tableCriteriaGiven && connection->tcTableName)
            text += L"o.name like " + QuoteText(connection->tcTableName) + L" and ";
        if (connection->tableCriteriaGiven && connection->tcOwner)
            text += L"user_name(o.uid) like " + QuoteText(connection->tcOwner) + L" and ";
        text += L"charindex(substring(o.type,1,1), 'SUV') != 0 ";
        if (!open)
            text += L" and u.uid = user_id() and (suser_id() = 1 or o.uid = user_id() or "
                    L"((select max(((sign(uid) * abs(uid-16383)) * 2) + (~(protecttype/2))) from sysprotects p "
                    L"where p.id = o.id and (p.uid = 0 or p.uid = user_id() or p.uid = u.gid) and "
                    L"(action in (193,224)))&1) = 1) ";
    }
    // The session's temporary tables come after the others, and only when they are to be shown.
    text += L" order by case when user_name(o.uid) like 'pg\\_temp%' then 1 else 0 end, 5, 1";
    Rows rows(5);
    Select(request, text, rows);
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    for (const auto& row : rows.values) {
        if (!row[0].empty() && row[0][0] == L'#')
            continue;
        const bool temporary = StartsWithNoCase(row[4], L"pg_temp");
        if (temporary && given.empty() && !connection->showTempTables)
            continue;
        auto* table = static_cast<tagDBTableInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBTableInfo)));
        std::memset(table, 0, sizeof *table);
        CopyText(table->name, row[0]);
        table->objectId = Number(row[1]);
        table->owner = shr_StrDup(request->heap, row[4].c_str());
        table->ownerId = Number(row[3]);
        const std::wstring type = std::wstring(Trim(row[2]));
        table->isSystem = type == L"S";
        table->isView = type == L"V";
        if (!table->isSystem && IsAttributeTable(table->name, table->owner))
            table->isSystem = 1;
        shr_ListAppend(list, table);
    }
    if (shr_ListCount(list) == 0) {
        shr_ListDestroy(list);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

namespace {

// The column rows of a table by its object id, its default texts with them, in column order.
bool ColumnRows(tagDBRequest* request, int32_t objectId, Rows& rows)
{
    const std::wstring id = std::to_wstring(objectId);
    return Select(request,
                  L"select c.colid, c.status, c.type, c.length, c.name, c.usertype, c.prec, c.scale, NULL from "
                  L"syscolumns c where c.id = "
                      + id
                      + L" and c.cdefault = 0 "
                        L"union select c.colid, c.status, c.type, c.length, c.name, c.usertype, c.prec, c.scale, "
                        L"m.text from syscolumns c, syscomments m where c.id = "
                      + id + L" and c.cdefault = m.id and m.colid = 1 order by 1",
                  rows);
}

} // namespace

void ReadColumns(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table || !EnsureCatalog(request))
        return;
    const std::wstring tableName = table->name;
    if (!table->objectId) {
        // The record names the table; the request's text only when the record has no name.
        const std::wstring wanted = !tableName.empty() ? tableName : std::wstring(OrEmpty(request->statementText));
        table->objectId = ObjectId(request, wanted, table->owner ? table->owner : request->ownerName);
        if (!table->objectId) {
            request->errorCode = error::NotFound;
            SetMessage(request, Format(LoadText(IDS_QVJ_TABLE_NOT_FOUND, Module()).c_str(), wanted.c_str()));
            return;
        }
    }
    Rows rows(9);
    if (!ColumnRows(request, table->objectId, rows))
        return;
    if (rows.values.empty()) {
        // The record may hold the id of a table that was made again since it was read: the name decides.
        const int32_t current = ObjectId(request, tableName, table->owner ? table->owner : request->ownerName);
        if (request->errorCode || !current || current == table->objectId)
            return;
        table->objectId = current;
        if (!ColumnRows(request, table->objectId, rows))
            return;
    }
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    int number = 0;
    for (size_t r = 0; r < rows.values.size(); ++r) {
        const auto& row = rows.values[r];
        auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(column, 0, sizeof *column);
        column->name = shr_StrDup(request->heap, row[4].c_str());
        TypeColumn(column, Number(row[2]), Number(row[5]), Number(row[3]), Number(row[6]), Number(row[7]),
                   Number(row[1]));
        column->columnNumber = ++number;
        column->columnId = Number(row[0]);
        column->table = table;
        if (table->isSystem && (!StartsWithNoCase(tableName, L"kz") || IsAttributeTable(table->name, table->owner)))
            column->isSystem = 1;
        if (!rows.nulls[r][8]) {
            std::wstring value = row[8].substr(0, 256);
            if (StartsWithNoCase(value, L"default"))
                value = std::wstring(Trim(std::wstring_view(value).substr(7)));
            column->defaultValue = shr_StrDup(request->heap, value.c_str());
        }
        shr_ListAppend(list, column);
    }
    if (number == 0) {
        shr_ListDestroy(list);
        return;
    }
    table->columnCount = number;
    request->result = reinterpret_cast<intptr_t>(list);
    if (request->argument && AttributesWanted(request, table)) {
        ReadAttributesOf(request, table, list);
        if (request->errorCode)
            return;
    }
}

} // namespace kz::qvj
