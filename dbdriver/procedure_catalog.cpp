// The procedure catalog: the procedures of the database, their texts and arguments, the texts of views and the
// databases of the server.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;

namespace {

int Number(const std::wstring& text)
{
    return ParseInt(text).value_or(0);
}

struct Qualified {
    std::wstring owner;
    std::wstring name;
};

// "owner.name", or a name with the request's owner.
Qualified NameOf(const tagDBRequest* request)
{
    Qualified qualified;
    const std::wstring text = OrEmpty(request->statementText);
    const size_t dot = text.rfind(L'.');
    if (dot != std::wstring::npos) {
        qualified.owner = text.substr(0, dot);
        qualified.name = text.substr(dot + 1);
    } else {
        qualified.name = text;
        if (request->ownerName && *request->ownerName && *request->ownerName != L' ')
            qualified.owner = request->ownerName;
    }
    return qualified;
}

// The catalog's procedure rows of a database's objects and texts; location: 1 the database in use, 2 and 3 the
// system databases, whose procedures are those named "sp_" or "xp_".
std::wstring ProcedureRows(const wchar_t* database, int location)
{
    const std::wstring prefix = database ? std::wstring(database) + L".dbo." : L"dbo.";
    std::wstring text = L"select o.id, o.name, o.uid, user_name(o.uid), c.number, " + std::to_wstring(location)
                        + L" from " + prefix + L"sysobjects o, " + prefix
                        + L"syscomments c where (o.type = 'P' or o.type = 'XP') and o.id = c.id and c.colid = 1 and "
                          L"c.colid2 = 0";
    if (location > 1)
        text += L" and (substring(o.name, 1, 3) = 'sp_' or substring(o.name, 1, 3) = 'xp_')";
    return text;
}

// Request 73's statement: the database in use, and with the system procedures those of the system databases other
// than the one in use.
std::wstring ProcedureListStatement(const tagDBRequest* request)
{
    std::wstring text = ProcedureRows(nullptr, 1);
    const std::wstring database = OrEmpty(request->databaseName);
    if (request->connection->systemProcs) {
        if (database != L"olwsystemprocs")
            text += L" union " + ProcedureRows(L"olwsystemprocs", 2);
        if (database != L"master")
            text += L" union " + ProcedureRows(L"master", 3);
    }
    return text + L" order by 2, 4, 5, 6";
}

// The procedure an entry names: its owner and name, its object id and its number in its group.
struct ProcedureEntry {
    Qualified name;
    int32_t objectId = 0;
    uint32_t number = 1;
    int location = 1;
    // The upper-cased text, when it was read to find output arguments, and where "CREATE PROC" stands in it.
    std::wstring upperText;
    size_t createAt = std::wstring::npos;
};

// Switches back to the database of the request after a system database was used.
void UseRequestDatabase(tagDBRequest* request)
{
    if (request->databaseName && *request->databaseName) {
        const int32_t error = request->errorCode;
        const std::wstring message = request->messageText;
        ExecuteNonSelect(request, Format(L"use %s ", request->databaseName));
        if (error) {
            request->errorCode = error;
            CopyText(request->messageText, message);
        }
    }
}

// The runtime type of an argument by the server's type number.
int ArgumentRuntimeType(int serverType, const std::wstring& name, int length)
{
    switch (serverType) {
    case 34: return rt::Blob;
    case 35: return rt::Text;
    case 45: return EqualsNoCase(name, L"timestamp") && length == 8 ? rt::Timestamp : rt::Blob;
    case 48: return rt::Byte;
    case 49: return rt::Date;
    case 50: return rt::Boolean;
    case 51: return rt::Time;
    case 52: return rt::Integer;
    case 55:
    case 63:
    case 106:
    case 108: return rt::Decimal;
    case 56: return rt::Long;
    case 58:
    case 61: return rt::DateTime;
    case 59: return rt::Real;
    case 60:
    case 122: return rt::Money;
    case 62: return rt::Double;
    default: return rt::Char;
    }
}

} // namespace

void ProcedureList(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    Rows rows(6);
    const tagDBConnection* connection = request->connection;
    if (connection->catalogProcMask & catalog_proc::ProcedureList) {
        ProcedureArgument system;
        system.isNumber = true;
        system.number = connection->systemProcs ? 1 : 0;
        if (!CallProcedure(request, L"sp_kz170proclist", {system}, rows))
            return;
    } else if (!Select(request, ProcedureListStatement(request), rows)) {
        return;
    }
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    const std::vector<std::wstring>* previous = nullptr;
    for (const auto& row : rows.values) {
        // A row of the same name, owner and number as the one before is the same procedure.
        if (previous && (*previous)[1] == row[1] && (*previous)[3] == row[3] && (*previous)[4] == row[4])
            continue;
        previous = &row;
        auto* entry = static_cast<tagDBProcInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBProcInfo)));
        std::memset(entry, 0, sizeof *entry);
        CopyText(entry->name, row[1].substr(0, 255));
        entry->objectId = Number(row[0]);
        entry->owner = shr_StrDup(request->heap, row[3].c_str());
        entry->ownerId = Number(row[2]);
        entry->number = Number(row[4]);
        entry->location = Number(row[5]);
        const bool systemName = row[1].rfind(L"sp_", 0) == 0 || row[1].rfind(L"xp_", 0) == 0;
        entry->isSystem = (systemName && row[3] == L"dbo") || entry->location == 3;
        shr_ListAppend(list, entry);
    }
    if (shr_ListCount(list) == 0) {
        shr_ListDestroy(list);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

namespace {

// The text of the procedure entry, its id looked up first when it has none; false after a failure (reported).
bool TextOfEntry(tagDBRequest* request, tagDBProcInfo* entry, std::wstring& text)
{
    const wchar_t* owner = entry->owner && *entry->owner ? entry->owner : nullptr;
    bool switched = false;
    if (entry->objectId <= 0) {
        entry->objectId = ObjectId(request, entry->name, owner);
        if (request->errorCode)
            return false;
        if (entry->objectId) {
            if (!entry->location)
                entry->location = 1;
        } else if (!request->connection->porthold) {
            ExecuteNonSelect(request, L"use master ");
            switched = true;
            if (!request->errorCode) {
                entry->objectId = ObjectId(request, entry->name, owner);
                if (entry->objectId) {
                    if (!entry->location)
                        entry->location = 3;
                    entry->isSystem = 1;
                }
            }
        }
    }
    if (entry->objectId > 0 && !request->errorCode) {
        const unsigned long id = static_cast<unsigned long>(entry->objectId);
        const unsigned long number = static_cast<unsigned long>(entry->number);
        static constexpr const wchar_t* kDatabases[] = {L"dbo", L"olwsystemprocs.dbo", L"master.dbo"};
        const int location = entry->location >= 1 && entry->location <= 3 ? entry->location : 1;
        Rows rows(1);
        const std::wstring statement =
            (request->connection->catalogProcMask & catalog_proc::Text) ? Format(
                L"sp_kz170text %lu, %u, %u ", id, static_cast<unsigned>(number), static_cast<unsigned>(entry->location))
            : number ? Format(L"select text from %s.syscomments where (id = %lu and number = %lu)",
                              kDatabases[location - 1], id, number)
                     : Format(L"select text from dbo.syscomments where id = %lu", id);
        if (Select(request, statement, rows))
            for (size_t i = 0; i < rows.values.size(); ++i)
                if (!rows.nulls[i][0])
                    text += rows.values[i][0].substr(0, 255);
    }
    if (switched)
        UseRequestDatabase(request);
    return !request->errorCode;
}

// Whether the declaration after an argument's name (in the upper-cased text) holds the output keyword before the
// next argument or the body.
bool DeclaredOutput(const std::wstring& text, size_t at)
{
    int depth = 0;
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (blank(c) || c == L'=') {
            ++at;
        } else if (c == L'(' || c == L')') {
            depth += c == L'(' ? 1 : -1;
            ++at;
        } else if (c == L',') {
            if (depth <= 0)
                return false;
            ++at;
        } else if (text.compare(at, 2, L"AS") == 0 && at + 2 < text.size() && blank(text[at + 2])) {
            return false;
        } else if (text.compare(at, 2, L"/*") == 0) {
            const size_t close = text.find(L"*/", at + 2);
            at = close == std::wstring::npos ? text.size() : close + 2;
        } else if (c == L'\'' || c == L'"') {
            // A quoted text is one word; a doubled quote stays inside it.
            size_t end = at + 1;
            while (end < text.size() && !(text[end] == c && (end + 1 >= text.size() || text[end + 1] != c)))
                end += text[end] == c ? 2 : 1;
            at = end + 1;
        } else {
            size_t end = at;
            while (end < text.size() && !blank(text[end]) && text[end] != L'(' && text[end] != L')' && text[end] != L','
                   && text[end] != L'=')
                ++end;
            const std::wstring word = text.substr(at, end - at);
            if (word == L"OUT" || word == L"OUTPUT")
                return true;
            at = end;
        }
    }
    return false;
}

} // namespace

void ProcedureText(tagDBRequest* request)
{
    auto* entry = reinterpret_cast<tagDBProcInfo*>(request->data);
    if (!entry || !EnsureCatalog(request))
        return;
    std::wstring text;
    if (TextOfEntry(request, entry, text))
        request->result = reinterpret_cast<intptr_t>(shr_StrDup(request->heap, text.c_str()));
}

namespace {

// The arguments of the procedure into the list; whether the catalog answered, with rows or none.
bool DescribeArguments(tagDBRequest* request, const ProcedureEntry& entry, ItemList*& list)
{
    Rows rows(6);
    if (request->connection->catalogProcMask & catalog_proc::ProcedureDescribe) {
        ProcedureArgument id, number;
        id.isNumber = number.isNumber = true;
        number.isSmall = true;
        id.number = entry.objectId;
        number.number = static_cast<int32_t>(entry.number & 0xffff);
        if (!CallProcedure(request, L"sp_kz170procdesc", {id, number}, rows))
            return false;
    } else if (!Select(request,
                       Format(L"select name, type, length, colid, prec, scale from dbo.syscolumns where (id = %lu and "
                              L"number = %lu)",
                              static_cast<unsigned long>(entry.objectId), static_cast<unsigned long>(entry.number)),
                       rows)) {
        return false;
    }
    // Which arguments come back, and the server's names of their types: the server declares them, not the text
    // after their names.
    Rows declared(3);
    Select(request,
           Format(L"select s.n, coalesce(p.proargmodes[s.n], 'i'), format_type(t.types[s.n], null) from pg_proc p "
                  L"cross join lateral (select coalesce(p.proallargtypes, array(select unnest(p.proargtypes::oid[]))) "
                  L"as types) t "
                  L"cross join lateral generate_subscripts(t.types, 1) s(n) where p.oid = %lu",
                  static_cast<unsigned long>(entry.objectId)),
           declared);
    for (const auto& row : rows.values) {
        auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(column, 0, sizeof *column);
        std::wstring name = row[0].substr(0, 128);
        const int serverType = Number(row[1]);
        const int length = Number(row[2]);
        column->runtimeType = column->boundType = ArgumentRuntimeType(serverType, name, length);
        // The procedure's text, when it was read, says which arguments are output ones after their names.
        bool scannedOutput = false;
        if (entry.createAt != std::wstring::npos) {
            const size_t at = entry.upperText.find(ToUpper(name), entry.createAt);
            scannedOutput = at != std::wstring::npos && DeclaredOutput(entry.upperText, at + name.size());
        }
        if (!request->byNameFlag && !name.empty() && name[0] == L'@')
            name.erase(0, 1);
        column->name = shr_StrDup(request->heap, name.c_str());
        column->length = length;
        column->columnId = column->columnNumber = Number(row[3]);
        if (column->runtimeType == rt::Decimal) {
            column->length = Number(row[4]);
            column->scale = Number(row[5]);
        }
        for (const auto& argument : declared.values)
            if (Number(argument[0]) == column->columnId) {
                column->isOutput = argument[1] == L"o" || argument[1] == L"b";
                column->nativeTypeName = shr_StrDup(request->heap, argument[2].c_str());
            }
        if (scannedOutput)
            column->isOutput = 1;
        const DataTypeRow* typed = nullptr;
        for (const auto& entryRow : kDataTypeTable)
            if (entryRow.nativeType == serverType) {
                typed = &entryRow;
                break;
            }
        column->typeCode = typed ? typed->code : type::VarChar;
        column->nulls = nulls::Allowed;
        if (!list)
            list = shr_ListCreate(request->heap, request->memoryGroup);
        shr_ListAppend(list, column);
    }
    return true;
}

// The value a function returns, as the first entry numbered 0: of no type for a procedure, a function of no value
// or one whose results are its output parameters.
void DescribeResult(tagDBRequest* request, const ProcedureEntry& entry, ItemList*& list)
{
    Rows result(3);
    if (!Select(request,
                Format(L"select kzcompat.native_type(p.prorettype), format_type(p.prorettype, null), case when "
                       L"p.prokind = 'f' and p.proallargtypes is null and p.prorettype <> 'void'::regtype then 'y' "
                       L"else 'n' end from pg_proc p where p.oid = %lu",
                       static_cast<unsigned long>(entry.objectId)),
                result))
        return;
    auto* value = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
    std::memset(value, 0, sizeof *value);
    value->name = shr_StrDup(request->heap, L"");
    value->isOutput = 1;
    value->nulls = nulls::Allowed;
    if (!result.values.empty() && result.values[0][2] == L"y") {
        const int serverType = Number(result.values[0][0]);
        for (const auto& row : kDataTypeTable)
            if (row.nativeType == serverType) {
                value->typeCode = row.code;
                value->runtimeType = value->boundType = row.runtimeType;
                break;
            }
        value->length = 255;
    }
    value->nativeTypeName = shr_StrDup(request->heap, result.values.empty() ? L"" : result.values[0][1].c_str());
    if (!list)
        list = shr_ListCreate(request->heap, request->memoryGroup);
    shr_ListAppend(list, value);
}

} // namespace

void ProcedureArgumentList(tagDBRequest* request)
{
    // The statement state goes first: the arguments are the request's columns now.
    const int32_t code = request->requestCode;
    shr_DbStatementReset(request);
    request->requestCode = code;
    auto* procedure = reinterpret_cast<tagDBProcInfo*>(request->data);
    if (!procedure || !EnsureCatalog(request))
        return;
    if (request->byNameFlag) {
        if (procedure->objectId <= 0) {
            const std::wstring owner = OrEmpty(request->ownerName);
            procedure->objectId =
                ObjectId(request, procedure->name, procedure->owner && *procedure->owner ? procedure->owner : nullptr);
            request->result = 0;
            shr_DbSetText(request, &request->ownerName, owner.empty() ? nullptr : owner.c_str());
            if (request->errorCode)
                return;
        }
        if (procedure->number == 0)
            procedure->number = 1;
    }
    ProcedureEntry entry;
    if (request->scanOutputParams) {
        std::wstring text;
        if (TextOfEntry(request, procedure, text)) {
            procedure->textRead = 1;
            procedure->textState = 5;
            entry.upperText = ToUpper(text);
            entry.createAt = entry.upperText.find(L"CREATE PROC");
        } else {
            request->errorCode = 0;
            request->messageText[0] = 0;
        }
    }
    entry.name.name = procedure->name;
    entry.name.owner = OrEmpty(procedure->owner);
    entry.objectId = procedure->objectId;
    entry.number = static_cast<uint32_t>(procedure->number);
    entry.location = procedure->location;
    ItemList* list = nullptr;
    // Asked to describe the routine's result too, the listing starts with the value it returns.
    if (request->describeFlag && entry.objectId > 0)
        DescribeResult(request, entry, list);
    const size_t before = list ? static_cast<size_t>(shr_ListCount(list)) : 0;
    const auto found = [&] { return (list ? static_cast<size_t>(shr_ListCount(list)) : 0) > before; };
    bool answered = DescribeArguments(request, entry, list);
    // A system procedure that the database in use does not have is looked for in the system databases.
    if (!found() && !answered && !request->connection->porthold && entry.name.name.rfind(L"sp_", 0) == 0) {
        const std::wstring database = OrEmpty(request->databaseName);
        if (!EqualsNoCase(database, L"olwsystemprocs")) {
            ExecuteNonSelect(request, L"use olwsystemprocs ");
            if (request->errorCode)
                return;
            answered = DescribeArguments(request, entry, list);
        }
        if (!found() && !answered && !EqualsNoCase(database, L"master")) {
            ExecuteNonSelect(request, L"use master ");
            if (!request->errorCode)
                answered = DescribeArguments(request, entry, list);
        }
        UseRequestDatabase(request);
    }
    request->columnList = list;
    // The catalog answered with no argument at all: no more rows.
    if (!list && answered && !request->errorCode)
        request->errorCode = error::NoMoreRows;
}

void ViewText(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    const Qualified name = NameOf(request);
    const int32_t id = ObjectId(request, name.name, name.owner.empty() ? nullptr : name.owner.c_str());
    if (request->errorCode)
        return;
    if (id <= 0) {
        request->errorCode = error::Failed;
        SetMessage(request, LoadText(IDS_QVJ_NO_OBJECT_ID, Module()));
        return;
    }
    Rows rows(1);
    const bool procedure = request->connection && (request->connection->catalogProcMask & catalog_proc::Text);
    if (!Select(request,
                procedure ? Format(L"sp_kz170text %lu, NULL, NULL ", static_cast<unsigned long>(id))
                          : L"select text from dbo.syscomments where id = " + std::to_wstring(id),
                rows))
        return;
    // The catalog keeps the text in pieces of 255 characters.
    std::wstring text;
    for (size_t i = 0; i < rows.values.size(); ++i)
        if (!rows.nulls[i][0])
            text += rows.values[i][0].substr(0, 255);
    // The view's select statement: from its first "select" that a blank or a line break follows.
    size_t at = 0;
    while ((at = FindNoCase(text, L"select", at)) != std::wstring::npos) {
        const wchar_t next = at + 6 < text.size() ? text[at + 6] : 0;
        if (next == L' ' || next == L'\r' || next == L'\n')
            break;
        ++at;
    }
    const std::wstring statement = at == std::wstring::npos ? std::wstring() : text.substr(at);
    request->result = reinterpret_cast<intptr_t>(shr_StrDup(request->heap, statement.c_str()));
}

void DatabaseList(tagDBRequest* request)
{
    Rows rows(1);
    if (!CallProcedure(request, L"sp_databases", {}, rows))
        return;
    // One block of wide text: each name followed by its zero, the whole by an empty name. It starts at 256
    // characters and grows by 256 whenever the next name and its zero would not fit beside the closing empty name.
    // None without a database to list.
    if (rows.values.empty())
        return;
    size_t room = 256;
    size_t used = 0;
    auto* block = static_cast<wchar_t*>(shr_MemAlloc(request->heap, room * sizeof(wchar_t)));
    if (!block)
        return;
    for (const auto& row : rows.values) {
        const std::wstring& name = row[0];
        while (used + name.size() + 1 + 1 > room) {
            auto* larger = static_cast<wchar_t*>(shr_MemRealloc(request->heap, block, (room + 256) * sizeof(wchar_t)));
            if (!larger) {
                shr_MemFree(request->heap, block);
                return;
            }
            block = larger;
            room += 256;
        }
        std::copy(name.begin(), name.end(), block + used);
        used += name.size();
        block[used++] = 0;
    }
    block[used] = 0;
    request->result = reinterpret_cast<intptr_t>(block);
}

} // namespace kz::qvj
