// The table definition writer: the data definition statements behind the database painter's changes (create,
// alter, drop and rename tables, columns, indexes, primary and foreign keys), in the dialect of the driver's
// statements, which the client library puts in the server's. Names are quoted while identifiers are delimited.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;

namespace {

// Runs statements one after another; every one runs, and the first failure is the request's.
class Statements {
public:
    explicit Statements(tagDBRequest* request) : m_request(request) {}
    // Puts the first failure back over whatever later statements left in the request. If the
    // second of three statements fails and the third succeeds, the caller still sees the second
    // one's code and text. With no failure the request stays as the last statement left it.
    ~Statements()
    {
        if (m_failed) {
            m_request->errorCode = m_errorCode;
            SetMessage(m_request, m_message);
        }
    }

    void Run(const std::wstring& text)
    {
        ExecuteNonSelect(m_request, text);
        // The outcome must be read straight after its own statement, and the message is copied
        // because the next statement works on the same request.
        if (m_request->errorCode && !m_failed) {
            m_failed = true;
            m_errorCode = m_request->errorCode;
            m_message = m_request->messageText;
        }
    }

private:
    // Borrowed, and written to by the destructor, so the request must outlive this object.
    tagDBRequest* m_request;
    bool m_failed = false;
    int32_t m_errorCode = 0;
    std::wstring m_message;
};

// For the table writers, request data is a list of table records, of which the first alone is
// used. An empty list gives null, which the callers test for.
tagDBTableInfo* FirstTable(const tagDBRequest* request)
{
    return static_cast<tagDBTableInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(request->data)));
}

// The vector borrows the list's records and keeps their order. Key records refer to columns by
// position in this order, so it must not be sorted or filtered.
std::vector<tagDBColumnInfo*> Columns(const tagDBTableInfo* table)
{
    std::vector<tagDBColumnInfo*> columns;
    auto* list = static_cast<ItemList*>(table->columnList);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        columns.push_back(static_cast<tagDBColumnInfo*>(item));
    return columns;
}

// Accepts a null table so that the result of FirstTable can be passed on untested.
tagDBIndexInfo* FirstIndex(const tagDBTableInfo* table)
{
    return table ? static_cast<tagDBIndexInfo*>(shr_ListFirst(static_cast<ItemList*>(table->indexList))) : nullptr;
}

constexpr wchar_t kLineEnd[] = L"\r\n";

// Names as the connection takes them: each in double quotes of its own while identifiers are delimited.
class Names {
public:
    // The setting is read once, here; a request without a connection gets plain names.
    explicit Names(const tagDBRequest* request)
        : m_delimited(request->connection && request->connection->delimitIdentifier)
    {
    }

    std::wstring operator()(const wchar_t* name) const
    {
        const std::wstring_view text = OrEmpty(name);
        // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the name early.
        return m_delimited ? L"\"" + ReplaceAll(text, L"\"", L"\"\"") + L"\"" : std::wstring(text);
    }

    // "owner.name"; a table without an owner is named alone.
    std::wstring Table(const wchar_t* owner, const wchar_t* name) const
    {
        // Owner and name are quoted apart, as in "ann"."orders"; one pair of quotes around both
        // would make a single name with a dot in it.
        return owner && *owner ? (*this)(owner) + L"." + (*this)(name) : (*this)(name);
    }

private:
    bool m_delimited;
};

// Borrows the request itself to pass arguments to TypeDeclaration. Argument and data are put back
// afterwards, since data still holds the list the calling writer works from. The output pointer
// and the result are cleared instead, so no pointer to the local buffer stays behind.
std::wstring TypeText(tagDBRequest* request, const tagDBColumnInfo* column)
{
    wchar_t buffer[200] = {};
    const intptr_t argument = request->argument;
    const intptr_t data = request->data;
    request->argument = column->typeCode;
    // Scale goes in the upper 16 bits and length in the lower: length 10 with scale 2 gives
    // 0x0002000A. The masks keep a negative value from spilling into the other half.
    request->data = static_cast<intptr_t>((static_cast<uint32_t>(column->scale & 0xffff) << 16)
                                          | (static_cast<uint32_t>(column->length) & 0xffff));
    request->outputText = buffer;
    // Cleared first, so that a nonzero result after the call can only be the answer to this type.
    request->result = 0;
    TypeDeclaration(request);
    const bool answered = request->result != 0;
    request->argument = argument;
    request->data = data;
    request->outputText = nullptr;
    request->result = 0;
    return answered ? std::wstring(buffer) : std::wstring();
}

// "name type[ default text] identity|not null|null"; a type that cannot be written is "?????" or nothing.
std::wstring ColumnDefinition(tagDBRequest* request, const Names& names, const tagDBColumnInfo* column,
                              bool unknownAsMark)
{
    std::wstring text = names(column->name) + L" ";
    std::wstring type = TypeText(request, column);
    if (type.empty() && unknownAsMark)
        type = L"?????";
    text += type;
    // The default goes in exactly as stored, so a character default has to bring its own quotes. A
    // null or empty one adds no clause.
    if (column->defaultValue && *column->defaultValue)
        text += std::wstring(L" default ") + column->defaultValue;
    // An identity column gets the word identity in place of the null clause, whatever its nulls
    // field says. For the others, each value but NotNull is written as null.
    if (column->typeCode == type::NumericIdentity)
        text += L" identity";
    else
        text += column->nulls == nulls::NotNull ? L" not null" : L" null";
    return text;
}

// Builds one statement for the whole table, with the column definitions in list order between the
// brackets.
void CreateTable(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    if (!table)
        return;
    const Names names(request);
    std::wstring text = L"create table " + names.Table(table->owner, table->name) + L" " + kLineEnd + L"(";
    int number = 0;
    for (tagDBColumnInfo* column : Columns(table)) {
        ++number;
        // Without a client connection, and with no type code word, the column's type code is
        // worked out from its runtime type. It is stored in the caller's record and must be set
        // before ColumnDefinition, which reads it.
        if (!request->clientConnection && request->typeCodeWord == 0)
            column->typeCode = TypeOfRuntime(request, column->runtimeType);
        text += ColumnDefinition(request, names, column, true);
        // The commas are counted against the record's columnCount, so that count has to agree with
        // the list: with three columns, commas follow the first and the second.
        if (number < table->columnCount)
            text += std::wstring(L", ") + kLineEnd;
    }
    text += L")";
    // The temporary is destroyed at the end of this line, so the request already holds the final
    // outcome when the function returns.
    Statements(request).Run(text);
}

// All new columns go into one alter table statement, so the server takes or refuses them together.
// The type codes are used as they stand in the records, and a type that cannot be written leaves a
// gap, not a mark.
void AddColumns(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    if (!table)
        return;
    const Names names(request);
    std::wstring text = L"alter table " + names.Table(table->owner, table->name) + L"  add " + kLineEnd;
    const auto columns = Columns(table);
    for (size_t i = 0; i < columns.size(); ++i) {
        text += ColumnDefinition(request, names, columns[i], false);
        if (i + 1 < columns.size())
            text += std::wstring(L",") + kLineEnd;
    }
    Statements(request).Run(text);
}

void DropTable(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    // Views come through the same request and differ from tables only in the verb.
    if (table)
        Statements(request).Run((table->isView ? L"drop view " : L"drop table ")
                                + Names(request).Table(table->owner, table->name));
}

void CreateIndex(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    const tagDBIndexInfo* index = FirstIndex(table);
    // An index that belongs to a constraint is passed over without an error, because the server
    // makes it along with the constraint.
    if (!index || index->constraintOwned)
        return;
    const Names names(request);
    std::wstring text = std::wstring(L"create ") + (index->unique ? L"unique " : L"")
                        + (index->clustered ? L"clustered " : L"nonclustered ") + L"index " + index->name + kLineEnd
                        + L" on " + names.Table(table->owner, table->name) + L" " + kLineEnd + L"(";
    // The table record is expected to list the key columns themselves, in key order: each column
    // in it is written, and the commas are counted against the index's keyCount.
    int number = 0;
    for (const tagDBColumnInfo* column : Columns(table)) {
        ++number;
        text += names(column->name) + L" ";
        if (number < index->keyCount)
            text += std::wstring(L", ") + kLineEnd;
    }
    text += L")";
    Statements(request).Run(text);
}

void DropIndex(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    // FirstIndex answers null for a missing table too, so this one test also covers the use of the
    // table's name. The index is addressed as table.index, without an owner.
    if (const tagDBIndexInfo* index = FirstIndex(table))
        Statements(request).Run(L"drop index " + Names(request)(table->name) + L"." + index->name);
}

// Names inside a quoted text: its quotes doubled.
std::wstring InText(const wchar_t* text)
{
    return ReplaceAll(OrEmpty(text), L"'", L"''");
}

void RenameTable(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    if (!table || !table->fullName)
        return;
    // Here fullName is the present name and name the new one. The present name is quoted as a
    // whole because sp_rename takes it as one argument.
    Statements(request).Run(L"execute sp_rename " + Names(request)(table->fullName) + L", " + table->name);
}

void RenameColumns(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    if (!table)
        return;
    const Names names(request);
    // One object spans the loop, so a rename that fails does not hold up the others, and the first
    // failure is the one reported.
    Statements statements(request);
    for (const tagDBColumnInfo* column : Columns(table))
        if (column->oldName && column->name)
            statements.Run(L"execute sp_rename '" + InText(table->name) + L"." + InText(column->oldName) + L"' , "
                           + names(column->name));
}

void ReplaceDefaults(tagDBRequest* request)
{
    tagDBTableInfo* table = FirstTable(request);
    if (!table)
        return;
    const Names names(request);
    Statements statements(request);
    for (const tagDBColumnInfo* column : Columns(table)) {
        // A column without a default is written with default null, so that an earlier default is
        // replaced and not left standing.
        const bool has = column->defaultValue && *column->defaultValue;
        statements.Run(L"alter table " + names.Table(table->owner, table->name) + L" " + kLineEnd + L" replace "
                       + names(column->name) + kLineEnd + L" default " + (has ? column->defaultValue : L"null") + L" ");
    }
}

// "alter table [owner.]table " with the owner left out where it is empty or, for withoutOwner, that owner.
std::wstring AlterTable(const Names& names, const tagDBTableInfo* table, const wchar_t* withoutOwner = nullptr)
{
    // The comparison is exact: for the user ann, a table of ann is named alone, while one of Ann
    // keeps its owner. A null withoutOwner turns this part of the test off.
    const bool owned = table->owner && *table->owner && !(withoutOwner && std::wcscmp(table->owner, withoutOwner) == 0);
    return L"alter table " + (owned ? names(table->owner) + L"." : std::wstring()) + names(table->name);
}

// The key holds column positions counted from 1 in the table's column list. Positions 3 and 1 over
// the columns id, name, code give the key (code, id), in that order.
std::wstring AddPrimaryKeyText(const Names& names, const tagDBPrimaryKeyInfo* key)
{
    const auto columns = Columns(key->table);
    std::wstring text = AlterTable(names, key->table) + L" " + kLineEnd + L"add constraint " + names(key->name)
                        + L" primary key " + (key->clustered ? L" clustered " : L" nonclustered ") + kLineEnd + L"(";
    // Bounded by kKeyColumns as well as by the key's own count, so a count that is too large does
    // not run on past that limit.
    for (int i = 0; i < key->keyCount && i < kKeyColumns; ++i) {
        const int position = key->columns[i];
        if (i)
            text += std::wstring(L", ") + kLineEnd;
        // Position 1 is element 0 of the vector; zero and positions past the end of the list must
        // not reach the lookup.
        if (position >= 1 && position <= static_cast<int>(columns.size()))
            text += names(columns[static_cast<size_t>(position - 1)]->name);
    }
    return text + L") ";
}

void AddPrimaryKey(tagDBRequest* request)
{
    // Data is a single key record here, not a list of tables.
    const auto* key = reinterpret_cast<const tagDBPrimaryKeyInfo*>(request->data);
    if (key && key->table)
        Statements(request).Run(AddPrimaryKeyText(Names(request), key));
}

// Takes the new key from data and the old one from data3, and either may be null. With only an old
// key this is a plain drop, and with only a new one a plain add.
void ChangePrimaryKey(tagDBRequest* request)
{
    request->result = 0;
    const auto* key = reinterpret_cast<const tagDBPrimaryKeyInfo*>(request->data);
    const auto* old = reinterpret_cast<const tagDBPrimaryKeyInfo*>(request->data3);
    const Names names(request);
    Statements statements(request);
    // The drop has to come first, because a table can have only one primary key. If it fails, the
    // add still runs, and the drop's error is what the caller sees.
    if (old) {
        // An old key that carries no table of its own is taken to be on the new key's table.
        const tagDBTableInfo* table = old->table ? old->table : key ? key->table : nullptr;
        if (table)
            statements.Run(AlterTable(names, table, request->userName) + kLineEnd + L" drop constraint "
                           + names(old->name));
    }
    // A new key with no columns means that the table is to end up without a primary key.
    if (key && key->table && key->keyCount > 0)
        statements.Run(AddPrimaryKeyText(names, key));
}

std::wstring DropForeignKeyText(const Names& names, const tagDBForeignKeyInfo* key)
{
    return AlterTable(names, key->table) + kLineEnd + L" drop constraint " + names(key->name);
}

// Needs the request as well as the key, because the referenced columns are asked for through
// PrimaryKeyIndexColumns while the text is being built.
std::wstring AddForeignKeyText(tagDBRequest* request, const Names& names, const tagDBForeignKeyInfo* key)
{
    const auto columns = Columns(key->table);
    std::wstring text = AlterTable(names, key->table) + L" " + kLineEnd + L"add constraint " + names(key->name)
                        + L" foreign key (" + kLineEnd;
    for (int i = 0; i < key->keyCount && i < kForeignKeyColumns; ++i) {
        const int position = key->columns[i];
        if (i)
            text += std::wstring(L", ") + kLineEnd;
        if (position >= 1 && position <= static_cast<int>(columns.size()))
            text += names(columns[static_cast<size_t>(position - 1)]->name);
    }
    text += std::wstring(L")") + kLineEnd + L" references "
            + (*key->referencedOwner ? names(key->referencedOwner) + L"." : std::wstring())
            + names(key->referencedTable) + L" " + kLineEnd;
    // The referenced table's primary key names the columns referred to.
    if (!request->connection)
        return text;
    // The lookup takes its table and owner from these request fields and answers in the result, so
    // all three are saved here and restored below.
    wchar_t* statementText = request->statementText;
    wchar_t* ownerName = request->ownerName;
    const intptr_t result = request->result;
    request->statementText = const_cast<wchar_t*>(key->referencedTable);
    request->ownerName = const_cast<wchar_t*>(key->referencedOwner);
    // Cleared so that a leftover value is not taken for a block of names and then freed.
    request->result = 0;
    PrimaryKeyIndexColumns(request);
    request->statementText = statementText;
    request->ownerName = ownerName;
    // The answer is a block of names, each ended by a zero, with an empty name closing it: id,
    // line and the empty end give ("id", "line"). An empty block adds no list, which leaves the
    // server to use the referenced table's primary key.
    if (const auto* block = reinterpret_cast<const wchar_t*>(request->result)) {
        if (*block) {
            text += L"(";
            for (const wchar_t* name = block; *name; name += wcslen(name) + 1)
                text += (name == block ? std::wstring() : L", " + std::wstring(kLineEnd)) + names(name);
            text += L") ";
        }
        // The block comes from the request's heap and is this function's to free, even when it
        // holds no names.
        shr_MemFree(request->heap, const_cast<wchar_t*>(block));
    }
    // Restored last, which also removes the pointer to the freed block from the request.
    request->result = result;
    return text;
}

// The pointers lead to the caller's own records, so a partner link or mark set through them is
// seen in both lists.
std::vector<tagDBForeignKeyInfo*> Keys(intptr_t list)
{
    std::vector<tagDBForeignKeyInfo*> keys;
    auto* items = reinterpret_cast<ItemList*>(list);
    for (void* item = shr_ListFirst(items); item; item = shr_ListNext(items))
        keys.push_back(static_cast<tagDBForeignKeyInfo*>(item));
    return keys;
}

void AddForeignKeys(tagDBRequest* request)
{
    // Result is cleared before and after, so the caller finds zero there; failures are reported
    // through the error code and message alone.
    request->result = 0;
    const Names names(request);
    Statements statements(request);
    for (const tagDBForeignKeyInfo* key : Keys(request->data))
        if (key->table)
            statements.Run(AddForeignKeyText(request, names, key));
    request->result = 0;
}

// The same key: the whole record alike, but for the table and the partner links, which are the caller's pointers.
bool SameKey(const tagDBForeignKeyInfo& a, const tagDBForeignKeyInfo& b)
{
    // The links are cleared in copies, so the caller's records keep theirs. All other bytes count:
    // a key whose name changed only in case is paired by AlignForeignKeys, yet is not the same
    // here.
    tagDBForeignKeyInfo left = a;
    tagDBForeignKeyInfo right = b;
    left.table = right.table = nullptr;
    left.partner = right.partner = nullptr;
    return std::memcmp(&left, &right, sizeof left) == 0;
}

// Brings the server from the old keys in data3 to the current ones in data. With old keys A and B,
// and current keys B, altered, and C, it drops A, drops and adds B, then adds C. An unchanged key
// costs no statement.
void AlignForeignKeys(tagDBRequest* request)
{
    request->result = 0;
    const auto current = Keys(request->data);
    const auto old = Keys(request->data3);
    // The old links must all be cleared before pairing starts, since pairing sets both sides and
    // an unset link later means that the key is to be dropped.
    for (tagDBForeignKeyInfo* key : old)
        key->partner = nullptr;
    for (tagDBForeignKeyInfo* key : current) {
        key->partner = nullptr;
        for (tagDBForeignKeyInfo* candidate : old)
            if (EqualsNoCase(candidate->name, key->name)) {
                key->partner = candidate;
                candidate->partner = key;
                break;
            }
    }
    const Names names(request);
    Statements statements(request);
    // Old keys that found no partner are dropped before any key is added, so what they occupied is
    // free by then.
    for (const tagDBForeignKeyInfo* key : old)
        if (!key->partner && key->table)
            statements.Run(DropForeignKeyText(names, key));
    for (tagDBForeignKeyInfo* key : current) {
        if (!key->table)
            continue;
        if (key->partner) {
            // The modified mark forces a rewrite even where the two records are alike.
            if (SameKey(*key, *key->partner) && !key->modified)
                continue;
            key->modified = 0;
            // A changed constraint is replaced, not altered. The drop uses the old record, whose
            // name and table are those it was made with.
            if (key->partner->table)
                statements.Run(DropForeignKeyText(names, key->partner));
        }
        statements.Run(AddForeignKeyText(request, names, key));
    }
    request->result = 0;
}

void DefaultKeywords(tagDBRequest* request)
{
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    // The words are copied into the request's heap, so the list does not point at constants. The
    // empty string is an entry too, which makes three in the list.
    for (const wchar_t* word : {L"user", L"null", L""})
        shr_ListAppend(list, shr_StrDup(request->heap, word));
    request->result = reinterpret_cast<intptr_t>(list);
}

} // namespace

// Answers the fixed questions first, then looks for a writer. A request code found in neither
// place leaves the request untouched.
void TableDefinitionRequest(tagDBRequest* request)
{
    switch (request->requestCode) {
    case 127:
    case 128:
    case 157:
    case 158:
    case 159:
    case 163:
    case 195:
    case 196:
    case 197:
    case 198:
    case 203:
    case 212:
    case 280:
    case 281:
    case 282:
    case 335:
    case 344: request->result = 1; return;
    case 104:
    case 129:
    case 130:
    case 161:
    case 162:
    case 204:
    case 213: request->result = 0; return;
    case 225: request->result = 4; return;
    // Depends on the connection's setting, and is 0 when there is no connection.
    case 387: request->result = request->connection && request->connection->showTempTables ? 1 : 0; return;
    case 283: DefaultKeywords(request); return;
    default: break;
    }
    using Writer = void (*)(tagDBRequest*);
    struct Entry {
        int code;
        Writer writer;
    };
    // The switch above returns for its own codes, so a code entered here must not also stand
    // there. The first matching entry is the one used.
    static constexpr Entry kWriters[] = {
        {139, CreateTable},     {140, CreateIndex},      {141, RenameTable},    {142, RenameColumns},
        {143, ReplaceDefaults}, {145, DropIndex},        {147, AddColumns},     {148, DropTable},
        {205, AddPrimaryKey},   {206, ChangePrimaryKey}, {208, AddForeignKeys}, {209, AlignForeignKeys},
    };
    for (const Entry& entry : kWriters)
        if (entry.code == request->requestCode) {
            // The dialect's types that the server has no name for are the catalog's. A login that may not make the
            // catalog still writes: only a column of such a type then meets the server's refusal.
            if (request->clientConnection && request->connection && !EnsureCatalog(request)) {
                // Without this the catalog's failure would stand as the request's own error, even
                // if the writer then succeeded or had nothing to run.
                request->errorCode = 0;
                request->messageText[0] = 0;
            }
            entry.writer(request);
            return;
        }
}

} // namespace kz::qvj
