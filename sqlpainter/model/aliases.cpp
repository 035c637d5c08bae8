#include "sqlpainter/model/aliases.h"
#include "kz/sqlpainter/context.h"
#include "sqlpainter/painter/settings.h"

#include <cwchar>
#include <string>

namespace kz {

namespace {

constexpr int kLetters = 26;

bool AppliesTo(const tagPDVContext* context)
{
    const int kind = context->statement ? context->statement->kind : 0;
    if (kind == stmt::Insert)
        return false;
    return (kind != stmt::Update && kind != stmt::Delete) || context->dbMultiTableDml;
}

const wchar_t* DatabaseName(const tagPDVTable* table)
{
    return table->realName ? table->realName : table->name;
}

// The statement of the painter that started this one (a nested select or a union of it), or null.
tagPDVStatement* StartingStatement(tagPDVContext* context)
{
    const bool child = context->statementKind == stmt::NestedSelect || context->statementKind == stmt::UnionMember;
    tagPDVContext* starting = child && context->callerPainter ? PDV_PainterFromWindow(context->callerPainter) : nullptr;
    return starting && starting != context ? starting->statement : nullptr;
}

// Where an earlier table of a name is looked for: this statement; then, in a painter that another started, that
// painter's statement and its unions, else this statement's unions.
template <typename Visit>
void ForEachEarlierStatement(tagPDVContext* context, Visit visit)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return;
    visit(statement);
    tagPDVStatement* starting = StartingStatement(context);
    if (starting)
        visit(starting);
    for (tagPDVStatement* member : PDV_Items<tagPDVStatement>((starting ? starting : statement)->unions))
        visit(member);
}

// The statements whose aliases are given back and handed out again together: this one and its unions. The starting
// painter's tables keep theirs: its own name table counts them, and taking them would leave two tables of one name
// in its statement.
template <typename Visit>
void ForEachRelatedStatement(tagPDVContext* context, Visit visit)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return;
    visit(statement);
    for (tagPDVStatement* member : PDV_Items<tagPDVStatement>(statement->unions))
        visit(member);
}

} // namespace

void PDV_SetTableName(tagPDVTable* table, const wchar_t* name, tagPDVContext* context)
{
    wchar_t* copy = shr_StrDup(context->heap, name);
    shr_MemFree(context->heap, table->name);
    table->name = copy;
}

int PDV_MakeTableAlias(tagPDVNameEntry* entry, tagPDVTable* table, tagPDVContext* context)
{
    if (table->realName) {
        if ((entry->uses & 0xFFFF) == 0)
            entry->uses = 1;
        return 1;
    }
    const int counter = static_cast<int>(entry->uses & 0xFFFF);
    if (counter >= kLetters)
        return 0;
    const wchar_t* dot = std::wcschr(table->name, L'.');
    std::wstring alias = dot ? dot + 1 : table->name;
    alias += L'_';
    alias += static_cast<wchar_t>(L'a' + counter);
    table->realName = table->name;
    table->name = shr_StrDup(context->heap, alias.c_str());
    entry->uses = (entry->uses & ~0xFFFFu) | static_cast<DWORD>(counter + 1);
    return 1;
}

int PDV_ResolveTable(tagPDVTable* table, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement || !AppliesTo(context))
        return 1;
    const wchar_t* name = DatabaseName(table);
    tagPDVNameEntry* entry = PDV_NameFind(statement->tableNames, name);
    if (!entry) {
        PDV_NameAdd(&statement->tableNames, name, context->heap);
        return 1;
    }
    if ((entry->uses & 0xFFFF) == 0) {
        // The earlier table of that name takes the first letter.
        tagPDVTable* earlier = nullptr;
        ForEachEarlierStatement(context, [&](tagPDVStatement* s) {
            for (tagPDVTable* t : PDV_Items<tagPDVTable>(s->tables)) {
                if (!earlier && t != table && !t->realName && std::wcscmp(t->name, name) == 0)
                    earlier = t;
            }
        });
        if (earlier)
            PDV_MakeTableAlias(entry, earlier, context);
        else
            entry->uses = 1;
    }
    return PDV_MakeTableAlias(entry, table, context);
}

void PDV_ReleaseTableAlias(tagPDVTable* table, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return;
    const std::wstring name = DatabaseName(table);
    tagPDVNameEntry* entry = PDV_NameFind(statement->tableNames, name.c_str());
    if (!entry)
        return;
    const int counter = static_cast<int>(entry->uses & 0xFFFF);
    if (counter == 0) {
        PDV_NameRemove(statement->tableNames, name.c_str());
        return;
    }
    entry->uses &= ~0xFFFFu;
    // The others of that name give their aliases back, and take new ones from a on so that the letters stay
    // contiguous; the last one left goes by its plain name.
    ItemList* others = nullptr;
    ForEachRelatedStatement(context, [&](tagPDVStatement* s) {
        for (tagPDVTable* t : PDV_Items<tagPDVTable>(s->tables)) {
            if (t != table && t->realName && name == t->realName)
                PDV_ListAppend(&others, t, context->heap);
        }
    });
    for (tagPDVTable* t : PDV_Items<tagPDVTable>(others)) {
        shr_MemFree(context->heap, t->name);
        t->name = t->realName;
        t->realName = nullptr;
    }
    if (counter != 2) {
        for (tagPDVTable* t : PDV_Items<tagPDVTable>(others))
            PDV_MakeTableAlias(entry, t, context);
    }
    PDV_ListDestroy(&others);
}

void PDV_DropColumnAlias(tagPDVColumn* column, tagPDVContext* context)
{
    if (!column->alias)
        return;
    if (context->statement)
        PDV_NameRemove(context->statement->columnNames, column->alias);
    shr_MemFree(context->heap, column->alias);
    column->alias = nullptr;
}

int PDV_AssignColumnAlias(tagPDVColumn* column, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return 1;
    tagPDVNameEntry* entry = PDV_NameFind(statement->columnNames, column->name);
    if (!entry) {
        PDV_NameAdd(&statement->columnNames, column->name, context->heap);
        column->alias = shr_StrDup(context->heap, column->name);
        return 1;
    }
    const int counter = static_cast<int>(entry->uses & 0xFFFF);
    if (counter < kLetters) {
        std::wstring candidate = column->name;
        candidate += L'_';
        candidate += static_cast<wchar_t>(L'a' + counter);
        entry->uses = (entry->uses & ~0xFFFFu) | static_cast<DWORD>(counter + 1);
        if (!PDV_NameFind(statement->columnNames, candidate.c_str())) {
            PDV_NameAdd(&statement->columnNames, candidate.c_str(), context->heap);
            column->alias = shr_StrDup(context->heap, candidate.c_str());
            return 1;
        }
    }
    return PDV_AskColumnAlias(column, context);
}

} // namespace kz
