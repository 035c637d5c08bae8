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

// The condition that finds the procedure by name, in its owner's schema or the first one of the search path.
std::wstring ProcedureCondition(const Qualified& name)
{
    return L"p.proname = " + QuoteText(name.name) + L" and n.nspname = "
           + (name.owner.empty() ? std::wstring(L"current_schema()") : QuoteText(name.owner));
}

} // namespace

void ProcedureList(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    Rows rows(3);
    if (!Select(request,
                L"select n.nspname, p.proname, p.prokind from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                L"where n.nspname not in ('pg_catalog', 'information_schema', 'kzcompat') and p.prokind in ('f', 'p') "
                L"order by 1, 2, p.oid",
                rows))
        return;
    Rows own(1);
    Select(request, L"select current_schema()", own);
    const std::wstring ownSchema = own.values.empty() ? std::wstring() : own.values[0][0];
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    for (size_t i = 0; i < rows.values.size(); ++i) {
        const auto& row = rows.values[i];
        int overload = 1, overloads = 0;
        for (size_t j = 0; j < rows.values.size(); ++j)
            if (rows.values[j][0] == row[0] && rows.values[j][1] == row[1]) {
                ++overloads;
                if (j < i)
                    ++overload;
            }
        const int kind = row[2] == L"p" ? proc_kind::Procedure : proc_kind::Function;
        if (request->argument && request->argument != proc_kind::Any && kind != request->argument)
            continue;
        auto* procedure = static_cast<tagDBProcedure*>(shr_MemAlloc(request->heap, sizeof(tagDBProcedure)));
        std::memset(procedure, 0, sizeof *procedure);
        std::wstring shown = row[0] == ownSchema ? row[1] : row[0] + L"." + row[1];
        if (overloads > 1)
            shown += Format(L";%d", overload);
        CopyText(procedure->name, shown);
        procedure->owner = shr_StrDup(request->heap, row[0].c_str());
        procedure->realName = shr_StrDup(request->heap, row[1].c_str());
        procedure->overload = overload;
        procedure->kind = kind;
        shr_ListAppend(list, procedure);
    }
    if (shr_ListCount(list) == 0) {
        shr_ListDestroy(list);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

void ProcedureText(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    const Qualified name = NameOf(request);
    Rows rows(1);
    if (!Select(request,
                L"select pg_get_functiondef(p.oid) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                L"where "
                    + ProcedureCondition(name) + L" order by p.oid",
                rows))
        return;
    request->result =
        reinterpret_cast<intptr_t>(shr_StrDup(request->heap, rows.values.empty() ? L"" : rows.values[0][0].c_str()));
}

void ProcedureArgumentList(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    const Qualified name = NameOf(request);
    Rows rows(5);
    if (!Select(request,
                L"select coalesce(p.proargnames[s.n], '') as name, kzcompat.native_type(t.types[s.n]), "
                L"coalesce(p.proargmodes[s.n], 'i'), format_type(t.types[s.n], null), s.n from pg_proc p "
                L"join pg_namespace n on n.oid = p.pronamespace "
                L"cross join lateral (select coalesce(p.proallargtypes, p.proargtypes::oid[]) as types) t "
                L"cross join lateral generate_subscripts(t.types, 1) s(n) where "
                    + ProcedureCondition(name)
                    + L" and p.oid = (select min(p.oid) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                      L"where "
                    + ProcedureCondition(name) + L") order by s.n",
                rows))
        return;
    ItemList* list = nullptr;
    const auto add = [&](const std::wstring& name, const std::wstring& native, const std::wstring& typeName,
                         int number) {
        auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBColumnInfo)));
        std::memset(column, 0, sizeof *column);
        column->name = shr_StrDup(request->heap, name.c_str());
        column->columnNumber = column->columnId = number;
        const int code = ParseInt(native).value_or(39);
        const DataTypeRow* typed = nullptr;
        for (const auto& entry : kDataTypeTable)
            if (entry.nativeType == code) {
                typed = &entry;
                break;
            }
        column->typeCode = typed ? typed->code : type::VarChar;
        column->runtimeType = column->boundType = typed ? typed->runtimeType : rt::String;
        column->length = typed && typed->maxLength ? 255 : 0;
        column->nativeTypeName = shr_StrDup(request->heap, typeName.c_str());
        column->nulls = nulls::Allowed;
        if (!list)
            list = shr_ListCreate(request->heap, request->memoryGroup);
        shr_ListAppend(list, column);
        return column;
    };
    // Asked to describe the routine's result too, the listing starts with the value it returns, numbered 0 and
    // without a name: of no type for a procedure, a function of no value or one whose results are its OUT
    // parameters.
    if (request->describeFlag) {
        Rows result(3);
        if (!Select(request,
                    L"select kzcompat.native_type(p.prorettype), format_type(p.prorettype, null), "
                    L"case when p.prokind = 'f' and p.proallargtypes is null and p.prorettype <> 'void'::regtype "
                    L"then 'y' else 'n' end from pg_proc p join pg_namespace n on n.oid = p.pronamespace where "
                        + ProcedureCondition(name)
                        + L" and p.oid = (select min(p.oid) from pg_proc p join pg_namespace n on n.oid = "
                          L"p.pronamespace where "
                        + ProcedureCondition(name) + L")",
                    result))
            return;
        tagDBColumnInfo* value = add(L"", result.values.empty() ? L"" : result.values[0][0],
                                     result.values.empty() ? L"" : result.values[0][1], 0);
        if (result.values.empty() || result.values[0][2] != L"y")
            value->typeCode = value->runtimeType = value->boundType = 0;
        value->isOutput = 1;
    }
    int number = 0;
    for (const auto& row : rows.values) {
        if (row[2] == L"t")
            continue; // the columns of a returned table are its result, not its arguments
        tagDBColumnInfo* column = add(request->byNameFlag ? L"@" + row[0] : row[0], row[1], row[3], ++number);
        column->isOutput = row[2] != L"i" && row[2] != L"v";
    }
    request->result = reinterpret_cast<intptr_t>(list);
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
    if (!Select(request, L"select datname from pg_database where datallowconn and not datistemplate order by 1", rows))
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
