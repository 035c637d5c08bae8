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

// The lowest schema version this driver accepts. EnsureCatalog compares it with the number in the
// comment of the kzcompat schema: a database at 22 gets the script run, one at 23 or later is left
// alone. The script's own version must reach this number, or the script would run again for each
// new connection.
constexpr int kSchemaVersion = 23;

// Guards g_ready. It is held just for the lookup, the insert and the erase, never while a
// statement runs on the server.
std::mutex g_readyLock;
// The connections whose catalog was checked and whose search path was set, known by address. An
// entry has to go through ForgetCatalog before its address serves another connection, or that one
// would skip the check.
std::set<const tagDBConnection*> g_ready;

struct AttributeColumn {
    const wchar_t* column;
    const wchar_t* table;
};

// Serves two questions: a table is an attribute table when it stands in some row's second place, a
// column is an attribute column when its exact pair is here. Names are compared with case.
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
// Pins the number of pairs, so a pair dropped or added by accident stops the build.
static_assert(std::size(kAttributeColumns) == 61);

// Gives the script as UTF-16, or an empty text when the resource cannot be found or loaded, which
// EnsureCatalog reports as an error.
std::wstring SchemaScript()
{
    HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(IDR_QVJ_CATALOG_SCHEMA), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(Module(), found) : nullptr;
    const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    const int size = static_cast<int>(SizeofResource(Module(), found));
    // The first call measures and the second converts. The size is passed because resource data
    // carries no terminating zero.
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
    // Pieces of blanks alone are dropped, so a ";" at the end of the script, or two in a row, give
    // no empty statement.
    const auto flush = [&]() {
        if (!Trim(current).empty())
            statements.push_back(current);
        current.clear();
    };
    while (i < script.size()) {
        const wchar_t c = script[i];
        if (c == L'-' && i + 1 < script.size() && script[i + 1] == L'-') {
            // A line comment is left out together with its line end, so a ";" or an apostrophe
            // inside it has no effect on the splitting.
            const size_t end = script.find(L'\n', i);
            i = end == std::wstring::npos ? script.size() : end + 1;
            continue;
        }
        size_t end = i + 1;
        // A doubled apostrophe needs no case of its own: 'a;''b' is copied as the two runs 'a;'
        // and 'b', and the ";" stays inside the first.
        if (c == L'\'') {
            end = script.find(L'\'', i + 1);
            end = end == std::wstring::npos ? script.size() : end + 1;
        } else if (c == L'$') {
            // The tag runs from one "$" to the next, as $$ or $body$, and the body lasts until the
            // same tag comes again. In "$body$ begin; end; $body$" neither ";" ends the statement.
            // A "$" with no other after it is copied as a plain character.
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
        // Copies one plain character, or a whole quoted run with its quotes.
        current.append(script, i, end - i);
        i = end;
    }
    // The last statement may lack its ";".
    flush();
    return statements;
}

// The first row with the native type wins, so the order of kDataTypeTable decides where several
// rows share one.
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
    // A user type found in the table overrides the type the server reports: user type 5 is handled
    // as 48 whatever serverType says. Others, such as 80, keep serverType. The null and scale
    // rules at the end use this value too, also for the user types the switch settles itself.
    int used = serverType;
    for (const auto& fixed : kServerTypes)
        if (fixed.userType == userType)
            used = fixed.serverType;
    column->scale = scale;
    // Sets the type fields together. The flag tells whether the length belongs to the written
    // type.
    const auto setFixed = [column](int code, int runtimeType, int len, int flag) {
        column->typeCode = code;
        column->runtimeType = column->boundType = runtimeType;
        column->length = len;
        column->lengthInType = flag;
    };
    // These user types are settled without the type table. For 8 and 23 the precision chooses the
    // form: user type 8 with precision 15 becomes Float with length 15, with precision 0 it
    // becomes DoublePrecision with no length.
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
        // A native type without a row is treated as VarChar.
        int code = row ? row->code : type::VarChar;
        // Status bit 0x80 marks an identity column. Its plain code is exchanged for the identity
        // code of the same pair, as 9 for 69; a code without a pair stays, apart from Numeric with
        // scale 0, which becomes NumericIdentity.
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
        // Looked up again by code, since the identity step may have changed it and the first row
        // would then describe the plain type. Without a row the column is a String whose length is
        // not part of the type.
        const DataTypeRow* typed = RowOfCode(code);
        column->typeCode = code;
        column->runtimeType = column->boundType = typed ? typed->runtimeType : rt::String;
        if (typed && typed->defaultLength) {
            column->lengthInType = 1;
            // For these server types the length of the written type is its precision and not the
            // bytes stored: a type of precision 10 and scale 2 gets length 10 and scale 2.
            if (used == 55 || used == 63 || used == 106 || used == 108) {
                column->length = precision;
                column->scale = scale;
            } else {
                column->length = length;
            }
        } else {
            // The server's length is still recorded, but marked as no part of the type.
            column->lengthInType = 0;
            column->length = length;
        }
        break;
    }
    }
    // Status bit 8 means that nulls are allowed; type 50 is NotNull whatever the bit says.
    column->nulls = (status & 8) && used != 50 ? nulls::Allowed : nulls::NotNull;
    // These types have a fixed scale of 4, which replaces the scale set above. User type 21 comes
    // here as 122.
    if (used == 60 || used == 110 || used == 122)
        column->scale = 4;
}

// Text that is no number counts as 0, so an empty field reads as id, length or flag 0.
int Number(const std::wstring& text)
{
    return ParseInt(text).value_or(0);
}

} // namespace

// Has to succeed before a catalog read on the connection. It installs or renews the kzcompat
// schema when needed, puts it on the search path and remembers the connection, so later calls
// return at once. On false the caller stops.
bool EnsureCatalog(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection || !request->clientConnection || !Client()) {
        Fail(request, L"The transaction is not connected.");
        return false;
    }
    {
        // The block releases the lock before the queries below; the insert at the end takes it
        // again.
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
    // No row means that the schema does not exist. A comment that is missing or not a number
    // counts as version 0, so the script runs then as well.
    if (version.values.empty() || Number(version.values[0][0]) < kSchemaVersion) {
        // The version is the schema's comment, set last, so that a script cut short is run again.
        const std::wstring script = SchemaScript();
        if (script.empty()) {
            Fail(request, L"The driver's catalog script is missing from its library.");
            return false;
        }
        // The catalog is the driver's own and not a statement of the caller's: it is not traced.
        for (const std::wstring& statement : ScriptStatements(script)) {
            // The first statement that fails ends the run. The connection is not remembered, so
            // the next call checks the version again.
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
    // The statement's false makes the new path last for the session and not just for the
    // transaction, and its where clause keeps kzcompat from being appended twice.
    if (request->errorCode)
        return false;
    // Remembered last, after each step has succeeded, so that a failure on the way is tried again
    // by the next call.
    std::lock_guard lock(g_readyLock);
    g_ready.insert(connection);
    return true;
}

// Makes the next EnsureCatalog check the connection afresh. A connection that was never remembered
// does no harm here.
void ForgetCatalog(const tagDBConnection* connection)
{
    std::lock_guard lock(g_readyLock);
    g_ready.erase(connection);
}

// The object id of the name, with the owner in front when there is one; the catalog takes the name as written,
// else as the server folds it.
int32_t ObjectId(tagDBRequest* request, const std::wstring& name, const wchar_t* owner)
{
    // An owner that is null, empty or begins with a blank counts as none. With owner dbo and name
    // orders the server is asked for object_id('dbo.orders').
    const bool owned = owner && *owner && *owner != L' ';
    Rows rows(1);
    if (!Select(request, L"select object_id(" + QuoteText(owned ? owner + (L"." + name) : name) + L")", rows))
        return 0;
    // 0 stands for an object not found as well as for a failed query; the request's error code
    // tells them apart.
    return rows.values.empty() || rows.nulls.back()[0] ? 0 : Number(rows.values.back()[0]);
}

// Answers two questions by the argument: below zero, the object id of the named table; otherwise
// the column id of that name within the object whose id is the argument. When no such column is
// found, the result keeps the value it had.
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
               L"select colid from syscolumns where name = " + QuoteText(request->statementText)
                   + Format(L" and id = %lu", static_cast<unsigned long>(request->argument)),
               rows)
        && !rows.values.empty())
        request->result = Number(rows.values.back()[0]);
}

void CheckIdentifier(tagDBRequest* request)
{
    const auto* text = reinterpret_cast<const wchar_t*>(request->data);
    // The answer is the error code: it starts as NoMoreRows and is cleared at the end, once each
    // character has passed. An empty or null text therefore fails.
    request->errorCode = error::NoMoreRows;
    if (!text || !*text)
        return;
    // Digits and "$" are accepted from the second character on: "#tmp$1" passes, "1tmp" and "$tmp"
    // do not.
    if (!iswalpha(text[0]) && text[0] != L'_' && text[0] != L'#')
        return;
    for (const wchar_t* at = text + 1; *at; ++at)
        if (!iswalnum(*at) && *at != L'_' && *at != L'#' && *at != L'$')
            return;
    request->errorCode = 0;
}

bool IsAttributeTable(const wchar_t* table, const wchar_t* owner)
{
    // A missing owner counts as no match, and so does an owner other than dbo, written in exactly
    // that case.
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

// Both names must stand in the same pair: kzc_labl belongs to kzcatcol, so asking for it in
// kzcattbl gives false.
bool IsAttributeColumn(const wchar_t* column, const wchar_t* table, const wchar_t* owner)
{
    if (!column || !table || !owner || std::wcscmp(owner, L"dbo") != 0)
        return false;
    for (const auto& entry : kAttributeColumns)
        if (std::wcscmp(entry.column, column) == 0 && std::wcscmp(entry.table, table) == 0)
            return true;
    return false;
}

void IsAttributeColumnRequest(tagDBRequest* request)
{
    // Here data holds the column and statementText the table, while the table request above takes
    // the table from data.
    request->result =
        IsAttributeColumn(reinterpret_cast<const wchar_t*>(request->data), request->statementText, request->ownerName);
}

namespace {

// What a table list reads: one table of a name (with its owner when known), or every table.
struct TableQuery {
    // When false, name and owner are not used and the connection's table criteria apply instead.
    bool named = false;
    std::wstring name;
    // Empty when tables of any owner are wanted.
    std::wstring owner;
    bool temporary = false; // the session's temporary tables
};

// The stored name of a temporary table ends in 17 characters of the server's own after its padding.
constexpr size_t kTemporarySuffix = 17;

std::wstring TemporaryShortName(const std::wstring& stored)
{
    // Names too short to hold the suffix, or without the leading "#", are returned as they stand.
    if (stored.size() <= kTemporarySuffix || stored[0] != L'#')
        return stored;
    // "#orders____" followed by the 17 characters is cut to "#orders____", and the loop then takes
    // the padding off to leave "#orders".
    std::wstring name = stored.substr(0, stored.size() - kTemporarySuffix);
    while (!name.empty() && name.back() == L'_')
        name.pop_back();
    return name;
}

// Selects name, id, type, owner id and owner name; ReadTables reads them by position, so the order
// must stay as it is.
std::wstring TableListStatement(const tagDBRequest* request, const TableQuery& query)
{
    const tagDBConnection* connection = request->connection;
    std::wstring text = L"select o.name, o.id, o.type, o.uid, user_name(o.uid) from ";
    if (query.named) {
        // A temporary table is found by the beginning of its stored name, since the suffix makes
        // equality impossible. Both forms can return more than the table asked for: "like" takes
        // "_" and "%" as wildcards. ReadTables sorts the extra rows out.
        text += query.temporary ? L"tempdb..sysobjects o " : L"sysobjects o ";
        if (query.temporary)
            text +=
                L"where substring(o.name, 1, " + std::to_wstring(query.name.size()) + L") = " + QuoteText(query.name);
        else
            text += L" where o.name like " + QuoteText(query.name);
        if (!query.owner.empty())
            text += L" and user_name(o.uid) like " + QuoteText(query.owner);
        return text;
    }
    // The patterns count only while the connection's flag is set; otherwise texts left in its
    // fields are ignored.
    const bool criteria = connection->tableCriteriaGiven != 0;
    const std::wstring namePattern = criteria ? OrEmpty(connection->tcTableName) : std::wstring();
    const std::wstring ownerPattern = criteria ? OrEmpty(connection->tcOwner) : std::wstring();
    if (query.temporary) {
        // The second of these conditions keeps to this session: the five characters from the third
        // of the 17-character suffix on are compared with @@spid. A name pattern is matched from
        // the second character, so it is given without the "#".
        text += L" tempdb..sysobjects o where  substring(o.name, 1, 1) = '#' and ";
        if (!namePattern.empty())
            text += L"substring(o.name, 2, char_length(o.name) - 1) like " + QuoteText(namePattern) + L" and ";
        return text + L" convert(integer, substring(o.name, char_length(o.name) - 14, 5)) = @@spid  and o.type = 'U' ";
    }
    // These mode bits ask for the tables without regard to the user's rights. Without them
    // sysusers joins in as u, which the condition at the end needs.
    const bool open = (request->listingMode & 0x31) || (request->listingMode & 0x8000);
    text += open ? L" sysobjects o where " : L" sysusers u, sysobjects o where ";
    if (!namePattern.empty())
        text += L"o.name like " + QuoteText(namePattern) + L" and ";
    if (!ownerPattern.empty())
        text += L"user_name(o.uid) like " + QuoteText(ownerPattern) + L" and ";
    // Keeps objects whose type begins with S, U or V.
    text += L"charindex(substring(o.type,1,1), 'SUV') != 0 and "
            L" o.id not in  (select sa1.object from sysattributes sa1, sysattributes sa2 "
            L" where sa1.class=18 and sa1.char_value!= null  and sa1.object_cinfo = sa2.object_cinfo  and "
            L"sa1.object_type='P'  and sa2.object_type='WF') ";
    // Leaves the tables the user may reach: all for login 1, otherwise those the user owns or has
    // a right to by a sysprotects entry for uid 0, the user or the user's group.
    if (!open)
        text += L" and u.uid = user_id() and (suser_id() = 1 or o.uid = user_id() or "
                L"((select max(((sign(uid) * abs(uid-16383)) * 2) + (~(protecttype/2))) from sysprotects p "
                L"where p.id = o.id and (p.uid = 0 or p.uid = user_id() or p.uid = u.gid) and "
                L"(action in (193,224)))&1) = 1) ";
    return text;
}

// The same query as TableListStatement, as the procedure's positional arguments. An empty text is
// passed as null, so that it keeps its place.
ProcedureArguments TableListArguments(const tagDBRequest* request, const TableQuery& query)
{
    const tagDBConnection* connection = request->connection;
    const int32_t width = connection->utf8 ? 91 : 31;
    const auto text = [width](const std::wstring& value, int32_t bytes = 0) {
        ProcedureArgument argument;
        argument.text = value;
        argument.null = value.empty();
        argument.width = bytes ? bytes : width;
        return argument;
    };
    ProcedureArguments arguments;
    if (query.named) {
        arguments.push_back(text(query.name));
        if (!query.owner.empty())
            arguments.push_back(text(query.owner));
        return arguments;
    }
    // Without criteria the procedure is called with no arguments at all.
    if (!connection->tableCriteriaGiven)
        return arguments;
    arguments.push_back(text(OrEmpty(connection->tcTableName)));
    if (query.temporary)
        return arguments;
    arguments.push_back(text(OrEmpty(connection->tcOwner)));
    // A null that holds the third place, so that tcRest comes fourth.
    arguments.push_back(text({}, 1));
    arguments.push_back(text(OrEmpty(connection->tcRest), 100));
    return arguments;
}

// Reads the tables of the query into the list, by the product's procedure where the server has it; false after a
// failure (reported).
bool ReadTables(tagDBRequest* request, const TableQuery& query, ItemList* list)
{
    const int32_t mask = request->connection->catalogProcMask;
    // The procedure for temporary tables serves the full list only; one temporary table by name is
    // read with the statement even where the procedure exists.
    const bool byProcedure =
        query.temporary ? !query.named && (mask & catalog_proc::TempTable) : (mask & catalog_proc::Table) != 0;
    Rows rows(5);
    const bool read = byProcedure ? CallProcedure(request, query.temporary ? L"sp_kz170temptab" : L"sp_kz170table",
                                                  TableListArguments(request, query), rows)
                                  : Select(request, TableListStatement(request, query), rows);
    for (const auto& row : rows.values) {
        // Temporary tables belong to the temporary pass and would otherwise be listed twice.
        if (!query.temporary && !row[0].empty() && row[0][0] == L'#')
            continue;
        // The type may come padded with blanks, which would make the comparisons with one letter
        // fail.
        const std::wstring type = std::wstring(Trim(row[2]));
        const std::wstring name = query.temporary ? TemporaryShortName(row[0]) : row[0];
        if (query.named) {
            // One table of that name: a pattern's other matches and the procedures and triggers that share the
            // name on this server are not it; "%" alone asks for every table of the owner.
            if ((query.name != L"%" && name != query.name) || (!query.owner.empty() && row[4] != query.owner)
                || (type != L"U" && type != L"V" && type != L"S"))
                continue;
        } else if (!query.temporary && StartsWithNoCase(row[4], L"pg_temp")) {
            // The session's temporary tables are listed from the temporary database alone.
            continue;
        }
        auto* table = static_cast<tagDBTableInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBTableInfo)));
        // The fields not set below stay zero or null. IdOfTableFound relies on this when it tests
        // owner and fullName before freeing them.
        std::memset(table, 0, sizeof *table);
        table->objectId = Number(row[1]);
        CopyText(table->name, name);
        table->owner = shr_StrDup(request->heap, row[4].c_str());
        table->ownerId = Number(row[3]);
        if (query.temporary) {
            // The name above is the short one; the stored name is kept here, and nameShortened
            // tells that the two differ.
            table->fullName = shr_StrDup(request->heap, row[0].c_str());
            table->nameShortened = name != row[0];
        }
        table->isSystem = type == L"S";
        table->isView = type == L"V";
        // The attribute tables are marked as system tables even when the server gives them as user
        // tables. The test reads the record's name and owner, so it comes after both are set.
        if (!table->isSystem && IsAttributeTable(table->name, table->owner))
            table->isSystem = 1;
        shr_ListAppend(list, table);
    }
    return read;
}

} // namespace

void ListTables(tagDBRequest* request)
{
    // This request code lists the tables by the criteria, so a name left in the request is
    // dropped. Under other codes the text names the table to find.
    if (request->requestCode == req::ListTables)
        shr_DbSetText(request, &request->statementText, nullptr);
    if (!EnsureCatalog(request))
        return;
    TableQuery query;
    const std::wstring given = OrEmpty(request->statementText);
    if (!given.empty()) {
        // "dbo.orders" gives owner dbo and name orders; "orders" takes the request's owner, if
        // any. The split is at the first dot, so the rest, further dots included, is the name.
        const size_t dot = given.find(L'.');
        query.named = true;
        query.name = dot == std::wstring::npos ? given : given.substr(dot + 1);
        query.owner = dot != std::wstring::npos ? given.substr(0, dot) : OrEmpty(request->ownerName);
        query.temporary = !query.name.empty() && query.name[0] == L'#';
    }
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    bool read = ReadTables(request, query, list);
    // The second pass appends to the same list, so the session's temporary tables follow the
    // others.
    if (read && !query.named && request->connection->showTempTables) {
        query.temporary = true;
        read = ReadTables(request, query, list);
    }
    // An empty list is not handed out and the result stays as it was, which is why IdOfTableFound
    // sets it to 0 before the call.
    if (shr_ListCount(list) == 0) {
        shr_ListDestroy(list);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

namespace {

// The column rows of a table by its object id, its default texts with them, in column order: by the product's
// procedure where the server has it, else from the catalog.
bool ColumnRows(tagDBRequest* request, const tagDBTableInfo* table, bool temporary, Rows& rows)
{
    const tagDBConnection* connection = request->connection;
    // The procedure is not used for temporary tables; they are read from tempdb by the statement.
    if (!temporary && (connection->catalogProcMask & catalog_proc::Column)) {
        ProcedureArgument id;
        id.isNumber = true;
        id.number = table->objectId;
        return CallProcedure(request, L"sp_kz170column", {id}, rows);
    }
    // Adds a tenth column on this release. ReadColumns sizes its Rows by the same conditions, and
    // the two must change together.
    const bool status3 = connection->serverRelease == release::R15;
    const std::wstring columns = L"c.colid, c.status, c.type, c.length, c.name, c.usertype, c.prec, c.scale, ";
    const wchar_t* tail = status3 ? L", c.status3 from " : L" from ";
    const unsigned long id = static_cast<unsigned long>(table->objectId);
    // The first select takes the columns without a default and gives NULL for its text, the second
    // those with one, joined to the first piece of the text. Ordering by the first field, colid,
    // puts both halves back into column order.
    return Select(
        request,
        L"select " + columns + L"NULL" + tail + (temporary ? L"tempdb.dbo.syscolumns c " : L"dbo.syscolumns c ")
            + Format(L"where c.id = %lu and c.cdefault = 0 ", id) + L"union select " + columns + L"m.text" + tail
            + (temporary ? L"tempdb.dbo.syscolumns c, tempdb.dbo.syscomments m "
                         : L"dbo.syscolumns c, dbo.syscomments m ")
            + Format(L"where c.id = %lu and c.cdefault = m.id  and m.colid = 1 order by 1", id),
        rows);
}

// The column records of the rows; null when there are none.
ItemList* ColumnList(tagDBRequest* request, tagDBTableInfo* table, const Rows& rows)
{
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    // Field 9 exists only in rows of ten fields; reading it without this test would go past the
    // end of the row.
    const bool status3 = rows.columns > 9;
    int number = 0;
    for (size_t r = 0; r < rows.values.size(); ++r) {
        const auto& row = rows.values[r];
        // Rows skipped here take no number: if the column with id 3 of four is left out, ids 1, 2
        // and 4 get the numbers 1, 2 and 3.
        if (status3 && Number(row[9]) == 1)
            continue;
        auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(column, 0, sizeof *column);
        column->name = shr_StrDup(request->heap, row[4].c_str());
        TypeColumn(column, Number(row[2]), Number(row[5]), Number(row[3]), Number(row[6]), Number(row[7]),
                   Number(row[1]));
        column->columnNumber = ++number;
        column->columnId = Number(row[0]);
        // The column points to the caller's table record, which must outlive the list.
        column->table = table;
        // In a system table the columns are system columns. In one whose name begins with kz just
        // the known attribute columns are, so columns added by others stay ordinary.
        if (table->isSystem
            && (!StartsWithNoCase(table->name, L"kz") || IsAttributeColumn(column->name, table->name, table->owner)))
            column->isSystem = 1;
        if (!rows.nulls[r][8]) {
            // At most 256 characters are kept, counted before the leading word is removed.
            // "DEFAULT  0" becomes "0", as the search for the first non-blank starts behind the
            // seven letters; the word alone leaves an empty text.
            std::wstring value = row[8].substr(0, 256);
            if (StartsWithNoCase(value, L"default"))
                value.erase(0, value.find_first_not_of(L' ', 7) == std::wstring::npos
                                   ? value.size()
                                   : value.find_first_not_of(L' ', 7));
            column->defaultValue = shr_StrDup(request->heap, value.c_str());
        }
        shr_ListAppend(list, column);
    }
    // Reached also when there were rows but each was skipped. The table's column count is then
    // left unchanged.
    if (number == 0) {
        shr_ListDestroy(list);
        return nullptr;
    }
    table->columnCount = number;
    return list;
}

// Request 8 for the name: the object id of the first table found when it has the record's name.
int32_t IdOfTableFound(tagDBRequest* request, const tagDBTableInfo* table)
{
    // ListTables answers through the request's result, so the caller's value is put aside and
    // restored. The name must already stand in statementText, and the request's code must not be
    // ListTables, which would clear it.
    const intptr_t kept = request->result;
    request->result = 0;
    ListTables(request);
    auto* found = reinterpret_cast<ItemList*>(request->result);
    request->result = kept;
    if (!found)
        return 0;
    int32_t id = 0;
    // The match is exact in case; a different name gives 0, the same as no table.
    if (const auto* first = static_cast<tagDBTableInfo*>(shr_ListFirst(found)))
        if (std::wcscmp(first->name, table->name) == 0)
            id = first->objectId;
    // Owner and full name are separate allocations on the request's heap and are freed one by one,
    // before the list that leads to them is destroyed.
    for (void* item = shr_ListFirst(found); item; item = shr_ListNext(found)) {
        auto* record = static_cast<tagDBTableInfo*>(item);
        if (record->owner)
            shr_MemFree(request->heap, record->owner);
        if (record->fullName)
            shr_MemFree(request->heap, record->fullName);
    }
    shr_ListDestroy(found);
    return id;
}

} // namespace

// Finds the table's id if the record has none, reads its columns and leaves their list in the
// result. The record is changed on the way: id, column count and, for a temporary table,
// nameShortened.
void ReadColumns(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table || !EnsureCatalog(request))
        return;
    const bool temporary = table->name[0] == L'#';
    if (temporary)
        table->nameShortened = 1;
    // The record names the table; the request's text only when the record has no name.
    const std::wstring wanted =
        table->name[0] ? std::wstring(table->name) : std::wstring(OrEmpty(request->statementText));
    // The request's owner goes before the record's own in this search.
    if (!table->objectId) {
        table->objectId =
            ObjectId(request, wanted, request->ownerName && *request->ownerName ? request->ownerName : table->owner);
        if (!table->objectId) {
            request->errorCode = error::NotFound;
            SetMessage(request, Format(LoadText(IDS_QVJ_TABLE_NOT_FOUND, Module()).c_str(), wanted.c_str()));
            return;
        }
    }
    // Table attributes are read before the columns, and an error there ends the request without a
    // list.
    const bool attributes = request->argument && AttributesWanted(request, table);
    if (attributes) {
        ReadTableAttributesOf(request, table);
        if (request->errorCode)
            return;
    }
    // Tells whether the statement is used and not the procedure, the negation of the test in
    // ColumnRows; only the statement delivers the tenth field.
    const bool status3 = !(request->connection->catalogProcMask & catalog_proc::Column) || temporary;
    Rows rows(status3 && request->connection->serverRelease == release::R15 ? 10 : 9);
    if (!ColumnRows(request, table, temporary, rows))
        return;
    ItemList* list = ColumnList(request, table, rows);
    if (!list) {
        // The record may hold the id of a table that was made again since it was read: the table of its name
        // decides.
        const std::wstring text = OrEmpty(request->statementText);
        // ListTables takes the name from the request's text, so the text is copied, replaced for
        // the search and put back afterwards, also when the search fails.
        shr_DbSetText(request, &request->statementText, wanted.c_str());
        const int32_t current = IdOfTableFound(request, table);
        shr_DbSetText(request, &request->statementText, text.empty() ? nullptr : text.c_str());
        // With the same id a second read would find nothing again. If the record says 100 and the
        // name now belongs to 140, the columns are read once more with 140.
        if (request->errorCode || !current || current == table->objectId)
            return;
        table->objectId = current;
        Rows again(rows.columns);
        if (!ColumnRows(request, table, temporary, again))
            return;
        list = ColumnList(request, table, again);
        if (!list)
            return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
    // Comes last because it works on the finished column list.
    if (attributes)
        ReadColumnAttributesOf(request, table, list);
}

} // namespace kz::qvj
