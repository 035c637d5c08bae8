// The requests of the transaction record, run the same way against SQLite and PostgreSQL through the ODBC driver.

#include "kz/database/site.h"
#include "kz/database/xml_options.h"
#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/host_path.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kz::test {
namespace {

using namespace db;

// Copies the item pointers of a runtime list into a vector. shr_ListNext is given only the list,
// so the walk's position isn't in the caller's hands; collecting everything first lets a loop body
// use the list functions freely. The items still belong to the list, so the vector is of no use
// once that list is freed. T is taken on trust: the cast checks nothing.
template <typename T>
std::vector<T*> Items(const void* list)
{
    std::vector<T*> items;
    auto* walked = static_cast<ItemList*>(const_cast<void*>(list));
    for (void* item = shr_ListFirst(walked); item; item = shr_ListNext(walked))
        items.push_back(static_cast<T*>(item));
    return items;
}

// A table of this run's own, dropped afterwards, so that runs and back ends do not meet.
std::wstring UniqueName(const wchar_t* stem)
{
    // The process id keeps concurrent runs apart, and the counter keeps names apart within one
    // run, where both back ends are tested in the same process. The third name made by process
    // 1234 from the stem kz_tx is kz_tx_1234_3.
    static int counter = 0;
    return Format(L"%s_%lu_%d", stem, GetCurrentProcessId(), ++counter);
}

// Each test gets a new folder and a new connection to the back end it is instantiated for. The
// request pointer is borrowed from the session, so tests change its fields directly but never free
// it.
class Requests : public testing::TestWithParam<Backend> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so tests may use request without
    // checking that the connection was made.
    void SetUp() override
    {
        session = std::make_unique<DbSession>(GetParam(), folder.Path());
        ASSERT_EQ(session->Connect(), 0) << session->Message();
        request = session->Request();
    }

    // EXPECT is used because GoogleTest's ASSERT macros need a function returning void. A missing
    // table therefore comes back as null with the failure recorded, and the caller has to stop
    // with its own ASSERT_NE before it dereferences the result.
    tagDBTableInfo* FindTable(const wchar_t* name)
    {
        tagDBTableInfo* table = shr_DbTableFind(request, name);
        EXPECT_NE(table, nullptr) << session->Message();
        return table;
    }

    // Looks a column up without regard to case. The result points into the table's own column list
    // and is null when no column has the name.
    static const tagDBColumnInfo* Column(const tagDBTableInfo* table, std::wstring_view name)
    {
        for (const tagDBColumnInfo* column : Items<tagDBColumnInfo>(table->columnList)) {
            if (EqualsNoCase(column->name, name))
                return column;
        }
        return nullptr;
    }

    std::wstring Scalar(const std::wstring& sql)
    {
        const std::vector<Row> rows = session->Query(sql);
        return rows.empty() || rows[0].empty() ? L"<none>" : rows[0][0];
    }

    // Declared before the session on purpose: members are destroyed in reverse order, so the
    // session that works in this folder goes first and the folder after it.
    ScratchFolder folder;
    std::unique_ptr<DbSession> session;
    tagDBRequest* request = nullptr;
};

TEST_P(Requests, ListsTheTablesAndViews)
{
    ItemList* tables = nullptr;
    ASSERT_EQ(shr_DbTableListLoad(&tables, request), 0) << session->Message();
    // The names are copied in lower case, so the search below works whichever case the database
    // reports, and the copies do not depend on the list that is freed at the end.
    std::vector<std::wstring> names;
    // Starts false and is set only at order_total, so the final check fails both when the view is
    // absent and when it is listed but not marked as a view.
    bool viewMarked = false;
    for (const tagDBTableInfo* table : Items<tagDBTableInfo>(tables)) {
        names.push_back(ToLower(table->name));
        EXPECT_GT(table->objectId, 0);
        if (EqualsNoCase(table->name, L"order_total"))
            viewMarked = table->isView == 1;
    }
    for (const wchar_t* name : {L"department", L"employee", L"customer", L"product", L"orders", L"order_line"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_TRUE(viewMarked);
    // Freed last, because the table records walked above are items of this list.
    shr_DbTableListFree(request->heap, tables);
}

TEST_P(Requests, DescribesColumnsWithTheRuntimesTypes)
{
    const tagDBTableInfo* table = FindTable(L"employee");
    ASSERT_NE(table, nullptr);
    // The table has nine columns; the six described below are a selection covering different
    // types, lengths and null rules.
    EXPECT_EQ(table->columnCount, 9);

    // A length of 0 means that the length is not compared, as for the integer, date and blob
    // columns. A scale of 0 is a real expectation and is compared for every entry.
    struct Expected {
        const wchar_t* name;
        int typeCode, runtimeType, length, scale, nulls;
    };
    const Expected expected[] = {
        {L"emp_id", type::Int, rt::Long, 0, 0, nulls::NotNull},
        {L"first_name", type::VarChar, rt::String, 30, 0, nulls::NotNull},
        {L"hire_date", type::Date, rt::Date, 0, 0, nulls::NotNull},
        {L"salary", type::Numeric, rt::Decimal, 9, 2, nulls::NotNull},
        {L"email", type::VarChar, rt::String, 60, 0, nulls::Allowed},
        {L"photo", type::Image, rt::Blob, 0, 0, nulls::Allowed},
    };
    for (const Expected& want : expected) {
        // Names the column in any failure inside the loop. Copying wide characters one by one into
        // a narrow string works because these names are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(want.name, want.name + wcslen(want.name)));
        const tagDBColumnInfo* column = Column(table, want.name);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->typeCode, want.typeCode) << column->nativeTypeName;
        EXPECT_EQ(column->runtimeType, want.runtimeType);
        if (want.length) {
            EXPECT_EQ(column->length, want.length);
        }
        EXPECT_EQ(column->scale, want.scale);
        EXPECT_EQ(column->nulls, want.nulls);
        // Each column points back to the very table record that holds it, so the addresses are
        // compared, not the names.
        EXPECT_EQ(column->table, table);
    }
    // Request 9 alone, for a table that is not there: 404 with its message.
    tagDBTableInfo missing{};
    // Only the name is filled in; the rest of the record is zero. The Columns request takes the
    // table to describe through this record, whose address travels in the integer field data.
    CopyText(missing.name, L"no_such_table");
    request->data = reinterpret_cast<intptr_t>(&missing);
    EXPECT_EQ(session->Run(req::Columns), error::NotFound);
    EXPECT_EQ(session->Message(), L"Table no_such_table was not found.");
    EXPECT_EQ(request->outcomeCode, outcome::Error);
}

TEST_P(Requests, FindsObjectAndColumnIdsByName)
{
    // ObjectId works in two modes chosen by argument: -1 asks for the id of the object named in
    // statementText, while a table's id asks for the column of that name in that table. The id
    // found first is therefore kept and passed to the second request.
    shr_DbSetText(request, &request->statementText, L"employee");
    request->argument = -1;
    ASSERT_EQ(session->Run(req::ObjectId), 0);
    const intptr_t table = request->result;
    EXPECT_GT(table, 0);

    shr_DbSetText(request, &request->statementText, L"salary");
    request->argument = table;
    ASSERT_EQ(session->Run(req::ObjectId), 0);
    // A column's id is its position in the table, counted from 1: salary is the seventh column of
    // employee.
    EXPECT_EQ(request->result, 7);

    shr_DbSetText(request, &request->statementText, L"no_such_table");
    request->argument = -1;
    // An unknown name is no error for this request. It returns 0 like a success and puts 0 in
    // result, so a caller has to test the result and not only the return code.
    ASSERT_EQ(session->Run(req::ObjectId), 0);
    EXPECT_EQ(request->result, 0);
}

// A table's wildcards are letters of its name: no other table answers for a name that holds them.
TEST_P(Requests, ATableIsFoundByItsExactNameAlone)
{
    const std::wstring table = UniqueName(L"canary");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer)"), 0) << session->Message();
    // Drops the last character of the name, the final digit of the counter, so that a wildcard can
    // stand in its place.
    const std::wstring stem = table.substr(0, table.size() - 1);
    // Each of these would match the new table if it were used as a LIKE pattern. For canary_77_3
    // they are canary_77__, canary_77_%, a lone %, c_nary_77_3 and %anary_77_3.
    const std::wstring cases[] = {stem + L"_", stem + L"%", L"%", L"c_nary" + table.substr(6), L"%" + table.substr(1)};
    for (const std::wstring& name : cases) {
        EXPECT_EQ(shr_DbTableFind(request, name.c_str()), nullptr) << name;
        // The requests that take a name themselves answer for that name alone too.
        const auto names = [&](int code) {
            std::vector<std::wstring> found;
            shr_DbSetText(request, &request->statementText, name.c_str());
            request->data = 0;
            if (session->Run(code) == 0) {
                for (const tagDBTableInfo* table : Items<tagDBTableInfo>(reinterpret_cast<void*>(request->result)))
                    found.push_back(table->name);
            }
            return found;
        };
        // The lone % is not put to these three requests. In a listing it can be a real wildcard:
        // the attached database test below asks ListTablesByName for stock.% and expects every
        // table of stock.
        if (name != L"%") {
            EXPECT_EQ(names(req::ListTablesByName), std::vector<std::wstring>{}) << name;
            EXPECT_EQ(names(req::TableWithAttributes), std::vector<std::wstring>{}) << name;
            shr_DbSetText(request, &request->statementText, name.c_str());
            request->argument = -1;
            EXPECT_EQ(session->Run(req::ObjectId), 0) << name;
            EXPECT_EQ(request->result, 0) << name;
        }
        // Columns takes its table from a record instead of statementText, so the name is tried by
        // that road as well. Here a name that matches no table must fail, unlike ObjectId, which
        // succeeds with 0.
        tagDBTableInfo named{};
        CopyText(named.name, name);
        request->data = reinterpret_cast<intptr_t>(&named);
        EXPECT_NE(session->Run(req::Columns), 0) << name;
        // The record named ends with this pass of the loop, so its address must not stay in the
        // request.
        request->data = 0;
    }
    // The counterpart of the refusals above: the exact name is still found, which shows that they
    // were not caused by a table nobody could find.
    const tagDBTableInfo* found = FindTable(table.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::wstring(found->name), table);
    EXPECT_EQ(session->Exec(L"drop table " + table), 0) << session->Message();
}

TEST_P(Requests, ReadsKeysForeignKeysBothWaysAndIndexes)
{
    const tagDBTableInfo* lines = FindTable(L"order_line");
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(lines->primaryKey, nullptr);
    // Key columns are given as column numbers counted from 1, in key order: order_id is column 1
    // and line_no is column 2.
    EXPECT_EQ(lines->primaryKey->keyCount, 2);
    EXPECT_EQ(lines->primaryKey->columns[0], 1);
    EXPECT_EQ(lines->primaryKey->columns[1], 2);

    std::vector<std::wstring> referenced;
    // The two keys may come in either order, so each is judged by the table it refers to: the key
    // to orders uses column 1 of order_line, and the key to product uses column 3. The key's own
    // columns are numbers, while the referenced ones are names.
    for (const tagDBForeignKeyInfo* key : Items<tagDBForeignKeyInfo>(lines->foreignKeys)) {
        referenced.push_back(ToLower(key->referencedTable));
        ASSERT_EQ(key->keyCount, 1);
        const bool toOrders = EqualsNoCase(key->referencedTable, L"orders");
        EXPECT_EQ(key->columns[0], toOrders ? 1 : 3);
        EXPECT_TRUE(EqualsNoCase(key->referencedColumns[0], toOrders ? L"order_id" : L"prod_id"));
    }
    // Sorted so that the comparison does not depend on the order in which a database lists its
    // foreign keys.
    std::sort(referenced.begin(), referenced.end());
    EXPECT_EQ(referenced, (std::vector<std::wstring>{L"orders", L"product"}));

    tagDBTableInfo* customer = FindTable(L"customer");
    ASSERT_NE(customer, nullptr);
    // The same kind of record read from the other side: the keys of other tables that refer to
    // customer. Only orders does.
    const std::vector<tagDBForeignKeyInfo*> referencing =
        Items<tagDBForeignKeyInfo>(shr_DbTableReferencing(request, customer));
    ASSERT_EQ(referencing.size(), 1u);
    EXPECT_TRUE(EqualsNoCase(referencing[0]->referencingTable, L"orders"));
    EXPECT_EQ(referencing[0]->columns[0], 2);

    const tagDBTableInfo* employee = FindTable(L"employee");
    ASSERT_NE(employee, nullptr);
    bool byDepartment = false, primary = false;
    for (const tagDBIndexInfo* index : Items<tagDBIndexInfo>(employee->indexList)) {
        // The index is picked by its name and then has to cover exactly one column, number 4,
        // without being unique. If it is not listed at all, byDepartment stays false.
        if (EqualsNoCase(index->name, L"employee_dept"))
            byDepartment = index->keyCount == 1 && index->columns[0] == 4 && !index->unique;
        // The flag accumulates over the list, so one index that is marked as the primary key, is
        // unique and starts with column 1 is enough. The mark is the letter Y, not a number.
        primary = primary || (index->primaryKey == L'Y' && index->unique && index->columns[0] == 1);
    }
    EXPECT_TRUE(byDepartment);
    EXPECT_TRUE(primary);

    // PrimaryKeyColumns answers with one block of texts laid end to end, each closed by its own
    // null character. The second name starts one past the end of the first: order_id has 8
    // characters, so line_no begins at offset 9.
    shr_DbSetText(request, &request->statementText, L"order_line");
    ASSERT_EQ(session->Run(req::PrimaryKeyColumns), 0);
    const auto* block = reinterpret_cast<const wchar_t*>(request->result);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(EqualsNoCase(block, L"order_id"));
    EXPECT_TRUE(EqualsNoCase(block + wcslen(block) + 1, L"line_no"));
    // The block is handed over only after both names have been read; the procedure test ends its
    // use of a procedure's text the same way.
    shr_DbTableFilter(request, const_cast<wchar_t*>(block));
}

TEST_P(Requests, ListsTheDataTypesAndReadsComments)
{
    request->requestCode = req::DataTypes;
    ASSERT_EQ(shr_DbRequest(request), 0) << session->Message();
    auto* types = reinterpret_cast<ItemList*>(request->result);
    // The type lists of the two databases differ, so the test asks only for what both must offer:
    // at least one string type that takes a length and at least one integer type.
    bool character = false, integer = false;
    for (const tagDBTypeEntry* entry : Items<tagDBTypeEntry>(types)) {
        character = character || (entry->runtimeType == rt::String && entry->hasLength);
        integer = integer || entry->runtimeType == rt::Long;
    }
    EXPECT_TRUE(character);
    EXPECT_TRUE(integer);
    // The entries belong to this list, so it is freed only after the loop has finished with them.
    shr_DbObjectFree(request, types);

    const std::wstring table = UniqueName(L"kz_commented");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer primary key, note varchar(20))"), 0)
        << session->Message();
    // SQLite has no comment statement. The test still runs the request there and expects success
    // with an empty comment.
    const bool comments = GetParam() == Backend::PostgreSQL;
    if (comments) {
        ASSERT_EQ(session->Exec(L"comment on column " + table + L".note is 'What was said'"), 0) << session->Message();
    }
    // The record found here is also the one that ReadAttributes fills in: its address goes into
    // data, and the comments and the attributesRead mark appear in it afterwards. No second record
    // is made.
    tagDBTableInfo* described = FindTable(table.c_str());
    ASSERT_NE(described, nullptr);
    request->data = reinterpret_cast<intptr_t>(described);
    request->byNameFlag = 1;
    ASSERT_EQ(session->Run(req::ReadAttributes), 0) << session->Message();
    EXPECT_EQ(described->attributesRead, 1);
    const tagDBColumnInfo* note = Column(described, L"note");
    ASSERT_NE(note, nullptr);
    // OrEmpty lets a null comment and an empty one compare alike, so a database without comments
    // may report either.
    EXPECT_EQ(std::wstring(OrEmpty(note->comment)), comments ? L"What was said" : L"");
    EXPECT_EQ(session->Exec(L"drop table " + table), 0);
}

// The catalog requests behind a new view: the base table with its comment (70), a column numbered in its table with
// its comment (64), and the view's comments written or only logged (45). SQLite keeps no comments, so it writes
// and logs nothing.
TEST_P(Requests, ReadsAndWritesTheCatalogAttributesOfAView)
{
    const bool comments = GetParam() == Backend::PostgreSQL;
    const std::wstring table = UniqueName(L"kz_based");
    const std::wstring view = UniqueName(L"kz_view");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer primary key, note varchar(20))"), 0)
        << session->Message();
    ASSERT_EQ(session->Exec(L"create view " + view + L" as select note from " + table), 0) << session->Message();
    if (comments) {
        // The doubled quote is SQL's way of writing one quote in a literal, so the comment stored
        // and read back below is Ann's table.
        ASSERT_EQ(session->Exec(L"comment on table " + table + L" is 'Ann''s table'"), 0) << session->Message();
        ASSERT_EQ(session->Exec(L"comment on column " + table + L".note is 'What was said'"), 0) << session->Message();
    }

    // This request takes the table by name in statementText and returns a new list in result,
    // which the test frees with shr_DbObjectFree. It differs from ReadAttributes, which fills in a
    // record the caller already has.
    shr_DbSetText(request, &request->statementText, table.c_str());
    ASSERT_EQ(session->Run(req::TableWithAttributes), 0) << session->Message();
    auto* tables = reinterpret_cast<ItemList*>(request->result);
    ASSERT_EQ(Items<tagDBTableInfo>(tables).size(), 1u);
    const tagDBTableInfo* based = Items<tagDBTableInfo>(tables)[0];
    EXPECT_TRUE(EqualsNoCase(based->name, table));
    EXPECT_EQ(std::wstring(OrEmpty(based->comment)), comments ? L"Ann's table" : L"");
    shr_DbObjectFree(request, tables);

    // A column is asked for by name in a table; one the table lacks gives nothing.
    tagDBColumnInfo asked{};
    // A position of 0 marks the column that does not exist. The request succeeds for it too but
    // leaves a null result, so there is nothing to read or free and the loop moves on.
    for (const auto& [name, position] : {std::pair{L"note", 2}, std::pair{L"no_such_column", 0}}) {
        SCOPED_TRACE(name);
        asked.name = const_cast<wchar_t*>(name);
        request->data = reinterpret_cast<intptr_t>(&asked);
        shr_DbSetText(request, &request->statementText, table.c_str());
        ASSERT_EQ(session->Run(req::ColumnAttributes), 0) << session->Message();
        auto* columns = reinterpret_cast<ItemList*>(request->result);
        if (!position) {
            EXPECT_EQ(columns, nullptr);
            continue;
        }
        ASSERT_EQ(Items<tagDBColumnInfo>(columns).size(), 1u);
        const tagDBColumnInfo* note = Items<tagDBColumnInfo>(columns)[0];
        EXPECT_EQ(note->columnId, position);
        // Compares addresses, not letters: the record returned must have a name of its own and not
        // point at the caller's text.
        EXPECT_NE(note->name, asked.name);
        EXPECT_TRUE(EqualsNoCase(note->tableName, table));
        EXPECT_EQ(std::wstring(OrEmpty(note->comment)), comments ? L"What was said" : L"");
        shr_DbObjectFree(request, columns);
    }

    // The view's description: its own comment, and its column's taken from the table.
    tagDBTableInfo described{};
    // The view is described by records on the stack. They and the two lists have to stay alive
    // through both WriteAttributes runs below, the logged one and the real one.
    CopyText(described.name, view);
    // Decides the wording of the statement: the log below shows comment on view for this record.
    described.isView = 1;
    described.comment = const_cast<wchar_t*>(L"Notes' view");
    tagDBColumnInfo column{};
    column.name = const_cast<wchar_t*>(L"note");
    column.comment = const_cast<wchar_t*>(L"What was said");
    ItemList* columnList = shr_ListCreate(request->heap, 0);
    shr_ListAppend(columnList, &column);
    described.columnList = columnList;
    ItemList* list = shr_ListCreate(request->heap, 0);
    shr_ListAppend(list, &described);
    request->data = reinterpret_cast<intptr_t>(list);
    // With logOnly set, the statements are collected in loggedStatements and not run. The flag is
    // put back to 0 right after the request; otherwise the later write would be logged only as
    // well.
    request->logOnly = 1;
    ASSERT_EQ(session->Run(req::WriteAttributes), 0) << session->Message();
    request->logOnly = 0;
    // The logged texts are copied out before shr_DbLogClear empties the log they are read from.
    std::vector<std::wstring> logged;
    for (const wchar_t* text : Items<const wchar_t>(request->loggedStatements))
        logged.push_back(text);
    shr_DbLogClear(request);
    if (comments) {
        // The view's own comment comes first, then its column's. Names are put in double quotes,
        // and the single quote in the text is doubled, so Notes' view is written as 'Notes''
        // view'.
        EXPECT_EQ(logged,
                  (std::vector<std::wstring>{L"comment on view \"" + view + L"\" is 'Notes'' view'",
                                             L"comment on column \"" + view + L"\".\"note\" is 'What was said'"}));
    } else {
        EXPECT_TRUE(logged.empty());
    }
    // Reads the view's comment back from the database. A missing view gives (not found), so it
    // cannot pass for a view that merely has no comment.
    const auto viewComment = [&] {
        shr_DbSetText(request, &request->statementText, view.c_str());
        EXPECT_EQ(session->Run(req::TableWithAttributes), 0) << session->Message();
        auto* found = reinterpret_cast<ItemList*>(request->result);
        const auto items = Items<tagDBTableInfo>(found);
        const std::wstring comment = items.size() == 1 ? OrEmpty(items[0]->comment) : L"(not found)";
        shr_DbObjectFree(request, found);
        return comment;
    };
    // Proves that the logged run changed nothing in the database.
    EXPECT_EQ(viewComment(), L"");

    // The same description is now written for real. The log stays null because logOnly is off, and
    // the comment can be read back where the database keeps one.
    request->data = reinterpret_cast<intptr_t>(list);
    ASSERT_EQ(session->Run(req::WriteAttributes), 0) << session->Message();
    EXPECT_EQ(request->loggedStatements, nullptr);
    EXPECT_EQ(viewComment(), comments ? L"Notes' view" : L"");
    // Destroyed only after the last request that uses them. The records they listed are locals of
    // this test, not allocations of the heap.
    shr_ListDestroy(list);
    shr_ListDestroy(columnList);
    EXPECT_EQ(session->Exec(L"drop view " + view), 0);
    EXPECT_EQ(session->Exec(L"drop table " + table), 0);
}

TEST_P(Requests, FetchesValuesOfEveryKindWithTheirDigits)
{
    // Three rows chosen for what they hold: a full row, a row with null email and photo, and a
    // name with an apostrophe. The order by matters, because the checks address the rows by index.
    const std::vector<Row> rows = session->Query(
        L"select emp_id, last_name, salary, hire_date, email, photo from employee where emp_id in (3, 9, 24) order by "
        L"emp_id");
    ASSERT_EQ(rows.size(), 3u) << session->Message();
    // Every value arrives as text: the decimal with its exact digits, the date as year-month-day,
    // and the blob as 0x followed by two hex digits for each byte.
    EXPECT_EQ(rows[0], (Row{L"3", L"Ivanova", L"47453.26", L"2012-01-22", L"yusuf.ivanova@example.com",
                            L"0x00010203040506070809fefdfcfb"}));
    EXPECT_EQ(rows[1][4], L"") << "a null email";
    EXPECT_EQ(rows[1][5], L"") << "a null photo";
    EXPECT_EQ(rows[2][1], L"O'Brien");
    EXPECT_EQ(Scalar(L"select count(*) from order_line"), L"608");
    // A sum computed by the database has to keep its two decimals as well, not only a value read
    // straight from a column.
    EXPECT_EQ(Scalar(L"select sum(total) from order_total"), L"5851158.18");
}

TEST_P(Requests, TransactionsCommitAndRollBack)
{
    const std::wstring table = UniqueName(L"kz_tx");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer, name varchar(40))"), 0) << session->Message();
    // A second connection to the same database. The table was made through the fixture's session,
    // which commits each statement, so this one can see it.
    DbSession manual(GetParam(), folder.Path());
    // Set before Connect, so the connection works from its start without committing each
    // statement.
    manual.Request()->autoCommit = 0;
    // The SQLite copy is the same file; the session must see the table the first made.
    ASSERT_EQ(manual.Connect(), 0) << manual.Message();

    // The first row is committed and the second rolled back, so the table shows whether each
    // request ends only its own transaction: exactly the row kept must remain.
    ASSERT_EQ(manual.Exec(L"insert into " + table + L" values (1, 'kept')"), 0) << manual.Message();
    ASSERT_EQ(manual.Run(req::Commit), 0) << manual.Message();
    ASSERT_EQ(manual.Exec(L"insert into " + table + L" values (2, 'undone')"), 0);
    // Asked between the insert and the rollback, while the insert is the last statement run. The
    // answer is the row count in result, which is what the test checks.
    manual.Request()->requestCode = req::RowsAffected;
    shr_DbRequest(manual.Request());
    EXPECT_EQ(manual.Request()->result, 1);
    ASSERT_EQ(manual.Run(req::Rollback), 0) << manual.Message();
    EXPECT_EQ(manual.Query(L"select name from " + table + L" order by id"), (std::vector<Row>{{L"kept"}}));

    // A failed statement reports the database's text and SQL code -1.
    EXPECT_NE(manual.Exec(L"update " + table + L" set nosuch = 1"), 0);
    EXPECT_EQ(manual.Request()->outcomeCode, outcome::Error);
    EXPECT_FALSE(manual.Message().empty());
    // After an error PostgreSQL refuses further statements in the same transaction until it is
    // rolled back.
    manual.Run(req::Rollback);
    // The second connection ends before the table is dropped, because a transaction left open on
    // it could hold a lock that blocks the drop.
    manual.Run(req::Disconnect);
    EXPECT_EQ(session->Exec(L"drop table " + table), 0) << session->Message();
}

// A transaction that does not commit each statement keeps its work at a disconnect only when CommitOnDisconnect says
// so: the ODBC driver's profile shows no such parameter, so without it the work is rolled back.
TEST_P(Requests, ADisconnectKeepsTheWorkAsCommitOnDisconnectSays)
{
    const std::wstring table = UniqueName(L"kz_cod");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer)"), 0) << session->Message();
    // A null value means that the parameter is not set at all. Yes in either case and 1 keep the
    // work; No, 0 and an absent parameter lose it.
    const std::pair<const wchar_t*, bool> kCases[] = {{nullptr, false}, {L"Yes", true}, {L"No", false},
                                                      {L"yes", true},   {L"1", true},   {L"0", false}};
    // Each case inserts an id of its own, so the count for that id speaks of that case alone. The
    // second case inserts id 2 and expects a count of 1, whatever the others left behind.
    int id = 0;
    for (const auto& [value, kept] : kCases) {
        const std::wstring name = value ? value : L"(none)";
        DbSession manual(GetParam(), folder.Path());
        manual.Request()->autoCommit = 0;
        if (value)
            shr_DbParmSet(manual.Request(), L"CommitOnDisconnect", value);
        ASSERT_EQ(manual.Connect(), 0) << manual.Message();
        ASSERT_EQ(manual.Exec(Format(L"insert into %s values (%d)", table, ++id)), 0) << manual.Message();
        // The disconnect reports success whether it commits or rolls back; only the table tells
        // which of the two happened.
        EXPECT_EQ(manual.Run(req::Disconnect), 0) << ToUtf8(name) << ": " << manual.Message();
        // Counted through the fixture's connection, since the one that inserted the row is gone.
        EXPECT_EQ(session->Query(Format(L"select count(*) from %s where id = %d", table, id)),
                  (std::vector<Row>{{kept ? L"1" : L"0"}}))
            << ToUtf8(name);
    }
    EXPECT_EQ(session->Exec(L"drop table " + table), 0) << session->Message();
}

TEST_P(Requests, ParametersAreBoundNeverPasted)
{
    const std::wstring table = UniqueName(L"kz_params");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer, name varchar(60), price numeric(9,2))"), 0);
    // The parameters are handled in a fixed order: prepare the statement with its placeholders,
    // bind the values, then execute. A new set of values needs only the last two steps.
    shr_DbSetText(request, &request->statementText, (L"insert into " + table + L" values (?, ?, ?)").c_str());
    ASSERT_EQ(session->Run(req::PrepareWithParameters), 0) << session->Message();

    int32_t id = 7;
    // Pasted into the statement, this text would close the literal and start a statement of its
    // own. Bound as a parameter, it must come back letter for letter.
    wchar_t name[] = L"'; drop table x; --";
    // The digits 123456 with scale 2 and the sign set to 1 stand for -1234.56, the value expected
    // back below.
    tagDBDecimal price{{123456, 0, 0}, 2, 1, {}};
    // Zeroed first, so that no parameter starts with the null indicator. Each entry points at the
    // variable holding its value, so id, name and price have to outlive the executions.
    tagDBBindParam params[3] = {};
    params[0].value = &id;
    params[0].runtimeType = rt::Long;
    params[1].value = name;
    params[1].runtimeType = rt::String;
    params[2].value = &price;
    params[2].runtimeType = rt::Decimal;
    // Matches the column's numeric(9,2), so the value is stored without losing its decimals.
    params[2].precision = 9;
    params[2].scale = 2;
    ItemList* list = shr_ListCreate(request->heap, 0);
    for (tagDBBindParam& param : params)
        shr_ListAppend(list, &param);
    request->data = reinterpret_cast<intptr_t>(list);
    ASSERT_EQ(session->Run(req::BindParameters), 0) << session->Message();
    ASSERT_EQ(session->Run(req::ExecutePrepared), 0) << session->Message();

    // The same statement again with a null name.
    id = 8;
    // The list still refers to the same parameter records, so changing id and this indicator is
    // enough for the second row. The name's buffer is left alone: the indicator alone makes the
    // value null.
    params[1].indicator = kNullIndicator;
    ASSERT_EQ(session->Run(req::BindParameters), 0) << session->Message();
    ASSERT_EQ(session->Run(req::ExecutePrepared), 0) << session->Message();
    // Done while the list still exists: data holds its address until this call, and only then are
    // the list destroyed and the statement closed.
    shr_DbParamListDone(request, &request->data);
    shr_ListDestroy(list);
    shr_DbCloseStatement(request);

    // The first row shows the text unchanged and the second a null name, which reads as empty. The
    // price is the same in both, as it was not touched between the two executions.
    EXPECT_EQ(session->Query(L"select id, name, price from " + table + L" order by id"),
              (std::vector<Row>{{L"7", L"'; drop table x; --", L"-1234.56"}, {L"8", L"", L"-1234.56"}}));
    EXPECT_EQ(session->Exec(L"drop table " + table), 0);
}

TEST_P(Requests, ChecksAStatementWithoutRunningIt)
{
    // The delete is valid and would empty the table if the check really ran it. The refused
    // statements cover an unknown column, a misspelled keyword and an unknown table.
    const struct {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"select emp_id, last_name from employee where dept_id = 2", true},
        {L"delete from employee", true},
        {L"select nosuch from employee", false},
        {L"updat employee set salary = 1", false},
        {L"select * from no_such_table", false},
    };
    for (const auto& check : cases) {
        shr_DbSetText(request, &request->statementText, check.text);
        const int errorCode = session->Run(req::CheckStatement);
        EXPECT_EQ(errorCode == 0, check.valid) << std::string(check.text, check.text + wcslen(check.text));
        // The message must agree with the return code: empty for a statement that is accepted,
        // filled for one that is refused.
        EXPECT_EQ(session->Message().empty(), check.valid);
    }
    // All 60 employees are still there, so the delete was only checked.
    EXPECT_EQ(Scalar(L"select count(*) from employee"), L"60") << "the check ran the delete";
}

TEST_P(Requests, QuotesNamesByTheSitesRules)
{
    // The connection's site object is asked for the database's own interface. QueryInterface hands
    // over a counted reference, which ComPtr releases at the end of the test.
    ComPtr<IKZ_DBSite> site;
    ASSERT_TRUE(request->siteObject);
    ASSERT_EQ(request->siteObject->QueryInterface(__uuidof(IKZ_DBSite), reinterpret_cast<void**>(site.GetAddressOf())),
              S_OK);
    // Copies the quoted name into a string of its own, because the text held by the KZStringPtr
    // ends with the lambda.
    const auto quote = [&site](const wchar_t* name) {
        KZStringPtr quoted;
        site->QuoteName(name, quoted.Out());
        return std::wstring(OrEmpty(quoted.Text()));
    };
    // PostgreSQL turns an unquoted name into lower case, so Employee must be quoted there to keep
    // its capital. SQLite matches names without regard to case and needs no quotes for it.
    const bool folds = GetParam() == Backend::PostgreSQL;
    EXPECT_EQ(quote(L"employee"), L"employee");
    EXPECT_EQ(quote(L"order line"), L"\"order line\"");
    EXPECT_EQ(quote(L"select"), L"\"select\"");
    // A quote inside a name is doubled, and the name is then wrapped in quotes like any other that
    // is not a plain word.
    EXPECT_EQ(quote(L"a\"b"), L"\"a\"\"b\"");
    EXPECT_EQ(quote(L"Employee"), folds ? L"\"Employee\"" : L"Employee");

    // A name built into a statement never changes what it does.
    const std::wstring table = UniqueName(L"kz odd\" name; drop table employee");
    ASSERT_EQ(session->Exec(L"create table " + quote(table.c_str()) + L" (id integer)"), 0) << session->Message();
    // The lookup takes the bare name, not the quoted form: quoting belongs to SQL text, while here
    // the name is a value to search for.
    EXPECT_NE(shr_DbTableFind(request, table.c_str()), nullptr);
    EXPECT_EQ(session->Exec(L"drop table " + quote(table.c_str())), 0) << session->Message();
    // The name holds the words of a drop statement, so the employee table still having its 60 rows
    // shows that they were read as part of a name.
    EXPECT_EQ(Scalar(L"select count(*) from employee"), L"60");

    // Starts at -1, so an output the call never wrote cannot pass for the expected 1.
    int value = -1;
    EXPECT_EQ(site->GetProperty(0, site_property::Unions, &value), S_OK);
    EXPECT_EQ(value, 1);
    KZStringPtr user;
    // Only success is checked, since the user's name depends on the connection and a SQLite file
    // has no login.
    ASSERT_EQ(site->GetName(site_name::User, user.Out()), S_OK);
}

// Request 270 names the connection without any secret: braced, spaced, in another case, under another secret key, or
// in a server name that holds a whole connect string.
TEST_P(Requests, TheLoginTextNamesNoPassword)
{
    struct Case {
        const wchar_t* server;
        const wchar_t* dbParm;
        std::vector<const wchar_t*> secrets; // no part of which may show
    };
    // The cases vary where a secret can sit: a plain value, a value in braces that contains a
    // semicolon, a key in another case with spaces around it, two password keys at once,
    // parameters outside the connect string, and a connect string given as the server name. In
    // braces, a doubled closing brace stands for one brace and does not end the value.
    const Case cases[] = {
        {nullptr, L"ConnectString='DSN=x;UID=kz;PWD=s3cret;Port=1'", {L"s3cret"}},
        {nullptr, L"ConnectString='DSN=x;UID=kz;PWD={Can;Pass};Port=1'", {L"Can", L"Pass"}},
        {nullptr, L"ConnectString='DSN=x;UID=kz; pwd = {a}}b;c} ;Port=1'", {L"a}", L"b;c", L"}b"}},
        {nullptr, L"ConnectString='DSN=x;UID=kz;Password=pw1;PWD=pw2'", {L"pw1", L"pw2"}},
        {nullptr, L"LogPass='s3cret',ConnectString='DSN=x;UID=kz'", {L"s3cret"}},
        {nullptr, L"ConnectString='DSN=x;UID=kz',logpass=s3cret,DS_Password='dir''s'", {L"s3cret", L"dir"}},
        {L"DSN=x;UID=kz;PWD={in;server}", L"Async=1", {L"in;", L"server}"}},
        {nullptr, L"ConnectString='DSN=x;UID=kz;NoValue;Pwd=after'", {L"after"}},
    };
    for (const Case& c : cases) {
        // The password field of the record is filled in every case as well, so the text must leave
        // out that one in addition to those in the parameters.
        shr_DbSetText(request, &request->logPass, L"typed");
        shr_DbSetText(request, &request->serverName, c.server);
        shr_DbSetText(request, &request->dbParmText, c.dbParm);
        ASSERT_EQ(session->Run(req::LoginText), 0);
        const std::wstring text = reinterpret_cast<const wchar_t*>(request->result);
        // These two checks keep an empty or gutted text from passing: the kind of database and the
        // user must still be shown.
        EXPECT_NE(text.find(L"DBMS=ODBC"), std::wstring::npos) << text;
        EXPECT_NE(text.find(L"UID=kz"), std::wstring::npos) << text;
        EXPECT_EQ(text.find(L"typed"), std::wstring::npos) << text;
        // Several cases list pieces of a secret instead of the whole, because a reader that
        // stopped at the first semicolon or brace would hide the start and let the rest through.
        for (const wchar_t* secret : c.secrets)
            EXPECT_EQ(text.find(secret), std::wstring::npos) << c.dbParm << " shows " << secret << ": " << text;
    }
}

// Every connection offers XML options; they read back the clause they write, and keep one of another form.
TEST_P(Requests, XmlOptionsReadBackTheClauseTheyWrite)
{
    ASSERT_EQ(session->Run(req::XmlOptions), 0) << session->Message();
    ComPtr<IKZ_DBXmlOptions> options;
    // Attach takes over the reference that the request put in result without counting it again, so
    // ComPtr's release at the end is the only one needed.
    options.Attach(reinterpret_cast<IKZ_DBXmlOptions*>(request->result));
    ASSERT_TRUE(options);
    constexpr wchar_t kDefaults[] = L"for xml root='rows' row='row' columns=elements schema=no";
    const struct {
        const wchar_t* given;
        // Matters when no clause is given: a null text with TRUE produces the default clause, and
        // an empty text with FALSE produces none. A given clause speaks for itself, so a bare for
        // xml with FALSE still writes the defaults.
        BOOL forXml;
        const wchar_t* written;
    } cases[] = {
        {L"", FALSE, L""},
        {nullptr, TRUE, kDefaults},
        {L"  FOR  XML ROOT='Staff' ROW='person.row' COLUMNS=Attributes SCHEMA=YES ", FALSE,
         L"for xml root='Staff' row='person.row' columns=attributes schema=yes"},
        {L"for xml root=no row='r' columns=elements schema=no", TRUE,
         L"for xml root=no row='r' columns=elements schema=no"},
        {L"for xml", FALSE, kDefaults},
        // Not this object's form: kept as it stands.
        {L"for xml root='1st' row='r'", FALSE, L"for xml root='1st' row='r'"},
        {L"for xml root='a' colour=red", FALSE, L"for xml root='a' colour=red"},
        {L"for xml root='unclosed", FALSE, L"for xml root='unclosed"},
        {L"for json auto", FALSE, L"for json auto"},
    };
    // A recognised clause is written in one fixed form: keywords in lower case, single spaces and
    // all four options present, while quoted names keep their case. A clause outside that form
    // comes back exactly as given, such as one whose root starts with a digit, which XML does not
    // allow in a name.
    for (const auto& sample : cases) {
        ASSERT_EQ(options->Load(sample.given ? KZStringPtr(sample.given) : KZStringPtr(), sample.forXml), S_OK);
        KZStringPtr written;
        ASSERT_EQ(options->GetOptions(written.Out()), S_OK);
        EXPECT_EQ(written.ToString(), sample.written) << (sample.given ? sample.given : L"(null)");
        // An empty clause has nothing to read back, so the second half of the check is skipped.
        if (written.Length() == 0)
            continue;
        // What it wrote reads back to itself.
        ASSERT_EQ(options->Load(written, FALSE), S_OK);
        KZStringPtr again;
        options->GetOptions(again.Out());
        EXPECT_EQ(again.ToString(), written.ToString());
    }
    EXPECT_EQ(options->ApplyChange(nullptr, nullptr), E_INVALIDARG);

    // Without a connection the request fails and leaves result at 0, so the caller has no object
    // to release.
    DbSession unconnected(GetParam(), folder.Path());
    EXPECT_NE(unconnected.Run(req::XmlOptions), 0);
    EXPECT_EQ(unconnected.Request()->result, 0);
}

// A statement's rows and their schema as XML, in the form its options clause gives, the same on both databases.
TEST_P(Requests, RowsAndTheirSchemaComeAsXmlInTheFormTheOptionsGive)
{
    // This table has a fixed name, unlike those from UniqueName, so one left by an interrupted run
    // is dropped first. The rows hold an ampersand, quotes and a null, which XML has to escape or
    // leave out.
    for (const wchar_t* sql :
         {L"drop table if exists xml_staff", L"create table xml_staff (id integer, name varchar(20))",
          L"insert into xml_staff values (1, 'Ann & \"Bo\"')", L"insert into xml_staff values (2, null)"})
        ASSERT_EQ(session->Exec(sql), 0) << session->Message();
    // Runs one request and returns its text, or (failed) when the request fails or gives no
    // result. It calls shr_DbRequest itself and sets the statement text by hand.
    const auto ask = [&](int code, const std::wstring& sql) {
        std::wstring text = sql;
        // The record points straight at this local string instead of receiving its text through
        // shr_DbSetText. That is why the field is set back to null before the lambda returns:
        // otherwise it would keep the address of a string that is gone.
        request->statementText = text.data();
        request->requestCode = code;
        const int failed = shr_DbRequest(request);
        request->statementText = nullptr;
        // The text is copied before the result is freed, and result is then cleared so that no
        // later step meets the old address.
        std::wstring answer = failed || !request->result ? L"(failed)" : reinterpret_cast<wchar_t*>(request->result);
        shr_DbObjectFree(request, reinterpret_cast<void*>(request->result));
        request->result = 0;
        return answer;
    };
    const std::wstring select = L"select id, name from xml_staff order by id";
    // With no clause the defaults apply: rows around row, with one element for each column. The
    // null name of the second row is left out altogether and not written as an empty element.
    EXPECT_EQ(ask(req::XmlResult, select),
              L"<rows><row><id>1</id><name>Ann &amp; &quot;Bo&quot;</name></row><row><id>2</id></row></rows>");
    // With root=no the rows stand side by side with nothing around them, and with
    // columns=attributes a null column simply has no attribute.
    EXPECT_EQ(ask(req::XmlResult, select + L" for xml root=no row='person' columns=attributes schema=no"),
              L"<person id=\"1\" name=\"Ann &amp; &quot;Bo&quot;\"/><person id=\"2\"/>");
    // Every column has minOccurs 0, which agrees with null values being left out of the rows. The
    // root and row names come from the options clause, and the types from the statement's columns.
    const std::wstring schema =
        L"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"staff\"><xs:complexType>"
        L"<xs:sequence><xs:element name=\"person\" minOccurs=\"0\" maxOccurs=\"unbounded\"><xs:complexType>"
        L"<xs:sequence><xs:element name=\"id\" type=\"xs:int\" minOccurs=\"0\"/><xs:element name=\"name\" "
        L"type=\"xs:string\" minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:element></xs:sequence>"
        L"</xs:complexType></xs:element></xs:schema>";
    const std::wstring clause = L" for xml root='staff' row='person' columns=elements schema=";
    // The XmlSchema request gives the schema even though the clause says schema=no; that option
    // only decides whether XmlResult includes it with the rows.
    EXPECT_EQ(ask(req::XmlSchema, select + clause + L"no"), schema);
    const std::wstring withSchema = ask(req::XmlResult, select + clause + L"yes");
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // text: the schema must stand inside the root, ahead of the first row.
    EXPECT_EQ(withSchema.rfind(L"<staff>" + schema + L"<person><id>1</id>", 0), 0u) << ToUtf8(withSchema);
    // A clause of another form, or a statement the database refuses, gives no XML and says why.
    EXPECT_EQ(ask(req::XmlResult, select + L" for json auto"), L"(failed)");
    EXPECT_NE(session->Message().find(L"for json auto"), std::wstring::npos) << ToUtf8(session->Message());
    EXPECT_EQ(ask(req::XmlResult, L"select nothing_here from xml_staff"), L"(failed)");
    // A refused statement must not leave the connection unusable, so an ordinary one is run
    // straight after it.
    EXPECT_EQ(session->Exec(L"select count(*) from xml_staff"), 0) << "the record works on";
    DbSession unconnected(GetParam(), folder.Path());
    EXPECT_NE(unconnected.Run(req::XmlResult), 0);
    EXPECT_EQ(session->Exec(L"drop table xml_staff"), 0);
}

// A SQLite file has no login and no server: these run on the server alone.
class ServerRequests : public Requests {};

TEST_P(ServerRequests, AWrongPasswordGivesTheServersMessageAndNoConnection)
{
    // Connects with a password given on purpose to be refused. The message must be the server's
    // own, and the failed attempt must not leave a connection in the record.
    DbSession wrong(GetParam(), folder.Path());
    EXPECT_NE(wrong.Connect(L"wrong"), 0);
    EXPECT_NE(wrong.Message().find(L"password authentication failed"), std::wstring::npos) << wrong.Message();
    EXPECT_EQ(wrong.Request()->clientConnection, nullptr);
    EXPECT_EQ(wrong.Request()->outcomeCode, outcome::Error);
    // The record can try again.
    shr_DbSetText(wrong.Request(), &wrong.Request()->logPass, nullptr);
    // The same record is used again after its password field has been cleared, so a refused login
    // must not leave anything behind that stops a later one.
    EXPECT_EQ(wrong.Connect(), 0) << wrong.Message();
}

TEST_P(ServerRequests, AServerThatGoesAwayMidFetchGivesAnError)
{
    // Rows come from the server a hundred at a time, so that the fetch meets the lost connection.
    DbSession reader(GetParam(), folder.Path(), L";UseDeclareFetch=1;Fetch=100");
    ASSERT_EQ(reader.Connect(), 0) << reader.Message();
    // The server process serving the reader is asked for now, while the connection is alive,
    // because the fixture's session needs the number to end it later.
    const std::vector<Row> pid = reader.Query(L"select pg_backend_pid()");
    ASSERT_EQ(pid.size(), 1u);

    // The select is opened step by step so that the fetch can be interrupted: prepare, describe
    // the result, then fetch row by row. One row is read first, which shows that the result was
    // open before the connection is cut.
    shr_DbSetText(reader.Request(), &reader.Request()->statementText, L"select g from generate_series(1, 100000) g");
    ASSERT_EQ(reader.Run(req::Prepare), 0) << reader.Message();
    reader.Request()->argument = 1;
    ASSERT_EQ(reader.Run(req::DescribeResult), 0) << reader.Message();
    ASSERT_EQ(reader.Run(req::FetchNext), 0) << reader.Message();

    EXPECT_EQ(Scalar(L"select pg_terminate_backend(" + pid[0][0] + L")"), L"1");
    const auto start = std::chrono::steady_clock::now();
    // Starts at 1 because one row has already been fetched.
    int errorCode = 0, rows = 1;
    // Rows already delivered in the current block of a hundred may still come, so the error is
    // allowed to arrive late. The limit ends the loop if all 100000 rows come through, and then
    // errorCode is 0 and the next check fails.
    while ((errorCode = reader.Run(req::FetchNext)) == 0 && rows < 100000)
        ++rows;
    EXPECT_NE(errorCode, 0);
    // The end of the rows is also a non-zero code, so it needs a check of its own: a lost
    // connection must not look like a complete result.
    EXPECT_NE(errorCode, error::NoMoreRows) << "all rows came after the server went away";
    EXPECT_FALSE(reader.Message().empty());
    // The error has to come within half a minute; a fetch that waits on a dead connection counts
    // as a failure too.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    reader.Run(req::Disconnect);
}

// The server's end of a transaction's connection killed after its updates: whether a statement failed first or not,
// the commit fails, says that the changes were not stored, and the table holds its old rows; once connected again
// the record works on. Unkilled, the same commit stores them all.
TEST_P(ServerRequests, ACommitAfterTheConnectionWasLostFailsAndTheTableKeepsItsOldRows)
{
    const std::wstring table = UniqueName(L"kz_lost");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer, amount integer)"), 0) << session->Message();
    // Fifty rows of 10 give a starting sum of 500, and one added to every row makes it 550. The
    // sum therefore shows whether all, none or only some of the updates were stored.
    ASSERT_EQ(session->Exec(L"insert into " + table + L" select g, 10 from generate_series(1, 50) g"), 0);
    struct Case {
        const char* name;
        bool autoCommit; // and a transaction begun on it
        bool killed;
        bool failedStatement; // a statement fails between the kill and the commit
    };
    // Four cases combine the two ways of having a transaction, no automatic commit or one begun
    // explicitly, with and without a failed statement before the commit. The last is the control
    // without a kill; as it alone changes the table, the earlier ones all start from 500.
    constexpr Case kCases[] = {
        {"a failed statement, then the commit", false, true, true},
        {"the commit alone", false, true, false},
        {"a begun transaction, a failed statement, then the commit", true, true, true},
        {"a begun transaction's commit alone", true, true, false},
        {"not killed", false, false, false},
    };
    for (const Case& c : kCases) {
        // Read afresh for each case, so a case is compared with what the table held just before it
        // and not with a fixed number.
        const std::wstring before = Scalar(L"select sum(amount) from " + table);
        DbSession writer(GetParam(), folder.Path());
        writer.Request()->autoCommit = c.autoCommit ? 1 : 0;
        ASSERT_EQ(writer.Connect(), 0) << writer.Message();
        const std::vector<Row> pid = writer.Query(L"select pg_backend_pid()");
        ASSERT_EQ(pid.size(), 1u);
        // With automatic commit on, each update would be stored at once; beginning a transaction
        // holds them together until the commit.
        if (c.autoCommit) {
            ASSERT_EQ(writer.Run(req::BeginTransaction), 0) << writer.Message();
        }
        for (int id = 1; id <= 50; ++id)
            ASSERT_EQ(writer.Exec(Format(L"update %s set amount = amount + 1 where id = %d", table, id)), 0)
                << writer.Message();
        if (c.killed) {
            EXPECT_EQ(Scalar(L"select pg_terminate_backend(" + pid[0][0] + L")"), L"1") << c.name;
            // pg_terminate_backend only sends a signal and returns. Waiting until the process has
            // left pg_stat_activity makes sure that the writer's next statement meets a connection
            // that is really gone.
            WaitFor(L"the killed connection to end",
                    [&] { return Scalar(L"select count(*) from pg_stat_activity where pid = " + pid[0][0]) == L"0"; });
        }
        if (c.failedStatement) {
            // The statement itself cannot change anything; it is there so that the loss is noticed
            // before the commit. The commit must still fail afterwards and not take the
            // transaction for one already dealt with.
            EXPECT_NE(writer.Exec(L"update " + table + L" set amount = 0 where id = 1"), 0) << c.name;
            EXPECT_NE(writer.Message().find(L"The connection to the database has been lost."), std::wstring::npos)
                << c.name << ": " << writer.Message();
        }
        const int committed = writer.Run(req::Commit);
        // Read through the fixture's session, whose connection is untouched, so it shows what the
        // server really stored.
        const std::wstring after = Scalar(L"select sum(amount) from " + table);
        if (c.killed) {
            EXPECT_NE(committed, 0) << c.name;
            EXPECT_EQ(writer.Request()->outcomeCode, outcome::Error) << c.name;
            EXPECT_NE(writer.Message().find(L"were not stored"), std::wstring::npos)
                << c.name << ": " << writer.Message();
            EXPECT_EQ(after, before) << c.name;
            // The answer is in result, where 1 means lost.
            writer.Request()->requestCode = req::IsConnectionLost;
            shr_DbRequest(writer.Request());
            EXPECT_EQ(writer.Request()->result, 1) << c.name;
            // The first failed commit must not clear the state: asking again may not report
            // success for work that was never stored.
            EXPECT_NE(writer.Run(req::Commit), 0) << c.name << ": a second commit";
            // The same record connects again and works on.
            writer.Run(req::Disconnect);
            ASSERT_EQ(writer.Connect(), 0) << c.name << ": " << writer.Message();
            // Fifty rows counted through the new connection show that it really works again, not
            // only that connecting returned 0.
            EXPECT_EQ(writer.Query(L"select count(*) from " + table), (std::vector<Row>{{L"50"}})) << c.name;
        } else {
            EXPECT_EQ(committed, 0) << writer.Message();
            // The sums arrive as text, so they are turned into numbers first: 500 before and 550
            // after.
            EXPECT_EQ(_wtoi(after.c_str()), _wtoi(before.c_str()) + 50);
        }
        writer.Run(req::Disconnect);
    }
    EXPECT_EQ(session->Exec(L"drop table " + table), 0) << session->Message();
}

// A disconnect whose commit meets a lost connection fails and says that the work was not stored; the record then
// connects again.
TEST_P(ServerRequests, ADisconnectThatCommitsAfterTheConnectionWasLostSaysTheWorkWasNotStored)
{
    const std::wstring table = UniqueName(L"kz_lostcod");
    ASSERT_EQ(session->Exec(L"create table " + table + L" (id integer)"), 0) << session->Message();
    DbSession writer(GetParam(), folder.Path());
    writer.Request()->autoCommit = 0;
    // Makes the disconnect itself commit, so here the loss is first met by the disconnect and not
    // by a statement or an explicit commit.
    shr_DbParmSet(writer.Request(), L"CommitOnDisconnect", L"Yes");
    ASSERT_EQ(writer.Connect(), 0) << writer.Message();
    const std::vector<Row> pid = writer.Query(L"select pg_backend_pid()");
    ASSERT_EQ(pid.size(), 1u);
    ASSERT_EQ(writer.Exec(L"insert into " + table + L" values (1)"), 0) << writer.Message();
    EXPECT_EQ(Scalar(L"select pg_terminate_backend(" + pid[0][0] + L")"), L"1");
    WaitFor(L"the killed connection to end",
            [&] { return Scalar(L"select count(*) from pg_stat_activity where pid = " + pid[0][0]) == L"0"; });
    // The failure must be reported although the connection is gone either way, since it is the
    // caller's only sign that the inserted row was lost.
    EXPECT_NE(writer.Run(req::Disconnect), 0);
    EXPECT_EQ(writer.Request()->outcomeCode, outcome::Error);
    EXPECT_NE(writer.Message().find(L"were not stored"), std::wstring::npos) << writer.Message();
    EXPECT_EQ(Scalar(L"select count(*) from " + table), L"0");
    // The record connects again directly after the failed disconnect, without a second one, so
    // that request must have cleared the old connection in spite of its error.
    ASSERT_EQ(writer.Connect(), 0) << writer.Message();
    writer.Run(req::Disconnect);
    EXPECT_EQ(session->Exec(L"drop table " + table), 0) << session->Message();
}

TEST_P(Requests, ListsProceduresTheirArgumentsAndText)
{
    // A database without procedures is not an error: the request succeeds and the list counts 0.
    if (GetParam() == Backend::SQLite) {
        ItemList* none = nullptr;
        EXPECT_EQ(shr_DbProcedureList(request, &none, proc_kind::Any), 0) << "a database without procedures lists none";
        EXPECT_EQ(shr_ListCount(none), 0);
        shr_DbResultFree(request, &none);
        return;
    }
    const std::wstring name = UniqueName(L"kz_twice");
    ASSERT_EQ(session->Exec(L"create function " + name
                            + L"(amount integer, out doubled integer) as $$ select amount * 2 $$ language sql"),
              0)
        << session->Message();
    ItemList* procedures = nullptr;
    ASSERT_EQ(shr_DbProcedureList(request, &procedures, proc_kind::Any), 0) << session->Message();
    const tagDBProcedure* found = nullptr;
    for (const tagDBProcedure* procedure : Items<tagDBProcedure>(procedures)) {
        // An exact comparison, which works because the generated name is all in lower case and
        // PostgreSQL leaves such a name unchanged. The record found belongs to the procedures
        // list, which is why that list is freed only after the arguments and the text have been
        // read.
        if (name == procedure->realName)
            found = procedure;
    }
    ASSERT_NE(found, nullptr);
    ItemList* params = nullptr;
    ASSERT_EQ(shr_DbProcedureParams(request, found, &params), 0) << session->Message();
    const std::vector<tagDBColumnInfo*> arguments = Items<tagDBColumnInfo>(params);
    // The output argument is listed beside the input one, in the order they were declared, and
    // isOutput tells them apart.
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_STREQ(arguments[0]->name, L"amount");
    EXPECT_EQ(arguments[0]->isOutput, 0);
    EXPECT_EQ(arguments[1]->isOutput, 1);
    shr_DbObjectFree(request, params);
    wchar_t* text = nullptr;
    ASSERT_EQ(shr_DbProcedureText(request, found, &text), 0) << session->Message();
    EXPECT_NE(std::wstring(text).find(L"amount * 2"), std::wstring::npos);
    shr_DbTableFilter(request, text);
    shr_DbResultFree(request, &procedures);
    // PostgreSQL identifies a function by its input argument types, so the output argument is not
    // named here.
    EXPECT_EQ(session->Exec(L"drop function " + name + L"(integer)"), 0) << session->Message();
}

// Runs every test of Requests once for each back end and puts the back end's name in the test's
// name. GoogleTest pairs tests and values when it starts up, so tests defined further down are
// included too.
INSTANTIATE_TEST_SUITE_P(Backends, Requests, testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });
// Each suite needs its own instantiation. Deriving from Requests shares the fixture but does not
// repeat the base suite's tests.
INSTANTIATE_TEST_SUITE_P(Server, ServerRequests, testing::Values(Backend::PostgreSQL),
                         [](const testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });

TEST_P(Requests, NamesItsDatabases)
{
    ASSERT_EQ(session->Run(req::DatabaseList), 0) << session->Message();
    auto* names = reinterpret_cast<ItemList*>(request->result);
    std::vector<std::wstring> listed;
    for (const wchar_t* name : Items<const wchar_t>(names))
        listed.emplace_back(name);
    // At least one database and the closing empty text. It is an ASSERT because back() on an empty
    // vector would be undefined.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed.back(), L"") << "the list ends with an empty text";
    if (GetParam() == Backend::PostgreSQL) {
        // A statement names the tables of its own database only: the others of the server are not offered.
        EXPECT_EQ(listed, (std::vector<std::wstring>{L"kzdemo", L""}));
    } else {
        EXPECT_EQ(listed, (std::vector<std::wstring>{L"main", L""})) << "one database until another is attached";
    }
    // A list of plain texts has its own release function, called once the names have been copied.
    shr_DbTextListFree(request, names);
}

// A SQLite connection names the tables of a database attached to it as database.table: the database list names
// it, its tables are described with their keys, and one statement reads them beside the main database's.
TEST(Layer, AnAttachedSQLiteDatabaseIsListedAndItsTablesDescribed)
{
    // Declared before the session so that it is destroyed after it: the attached file lies in this
    // folder.
    const ScratchFolder folder;
    DbSession session(Backend::SQLite, folder.Path());
    ASSERT_EQ(session.Connect(), 0) << session.Message();
    // The statement reaches the driver as it is written: under Wine it names the file by its host path. The
    // connection makes no database file, so the second one is there, empty, before it is attached.
    const std::wstring second = folder.Write(L"second.db", "");
    // HostFileName gives an empty text when there is no separate host path, and then the ordinary
    // path is used in the statement.
    const std::wstring host = HostFileName(second);
    ASSERT_EQ(session.Exec(L"attach database '" + (host.empty() ? second : host) + L"' as stock"), 0)
        << session.Message();
    ASSERT_EQ(session.Exec(L"create table stock.shelf (id integer primary key, place varchar(20) not null)"), 0)
        << session.Message();
    // The reference to shelf names no column on purpose; the checks on the foreign key below
    // depend on it.
    ASSERT_EQ(session.Exec(L"create table stock.item (id integer primary key, name text, shelf_id integer "
                           L"references shelf)"),
              0)
        << session.Message();
    ASSERT_EQ(session.Exec(L"insert into stock.shelf values (1, 'north')"), 0) << session.Message();
    ASSERT_EQ(session.Exec(L"insert into stock.item values (5, 'bolt', 1)"), 0) << session.Message();
    tagDBRequest* request = session.Request();

    ASSERT_EQ(session.Run(req::DatabaseList), 0) << session.Message();
    auto* names = reinterpret_cast<ItemList*>(request->result);
    std::vector<std::wstring> listed;
    for (const wchar_t* name : Items<const wchar_t>(names))
        listed.emplace_back(name);
    shr_DbTextListFree(request, names);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"main", L"stock", L""}));

    // The name is split at the dot: stock becomes the owner, and item is searched for in that
    // database only.
    tagDBTableInfo* item = shr_DbTableFind(request, L"stock.item");
    ASSERT_NE(item, nullptr) << session.Message();
    EXPECT_STREQ(item->owner, L"stock");
    std::vector<std::wstring> columns;
    for (const tagDBColumnInfo* column : Items<tagDBColumnInfo>(item->columnList))
        columns.emplace_back(column->name);
    EXPECT_EQ(columns, (std::vector<std::wstring>{L"id", L"name", L"shelf_id"}));
    ASSERT_NE(item->primaryKey, nullptr);
    EXPECT_EQ(item->primaryKey->keyCount, 1);
    EXPECT_EQ(item->primaryKey->columns[0], 1);
    const std::vector<tagDBForeignKeyInfo*> keys = Items<tagDBForeignKeyInfo>(item->foreignKeys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_STREQ(keys[0]->referencedTable, L"shelf");
    EXPECT_STREQ(keys[0]->referencedOwner, L"stock");
    // The key sits in the third column, shelf_id, and the table it refers to is given with the
    // same owner, so it can be looked up again as stock.shelf.
    EXPECT_EQ(keys[0]->columns[0], 3);
    ASSERT_NE(keys[0]->referencedColumns, nullptr);
    EXPECT_STREQ(keys[0]->referencedColumns[0], L"id") << "a key that names no column refers to the primary key";
    const tagDBTableInfo* shelf = shr_DbTableFind(request, L"stock.shelf");
    ASSERT_NE(shelf, nullptr) << session.Message();
    // The columns come in the order they were declared, so index 1 is place. at() throws if the
    // column is missing instead of reading past the end.
    const auto* place = Items<tagDBColumnInfo>(shelf->columnList).at(1);
    EXPECT_EQ(place->nulls, nulls::NotNull);
    EXPECT_EQ(place->length, 20);
    EXPECT_EQ(shr_DbTableFind(request, L"stock.employee"), nullptr) << "the main database's tables are not the other's";

    // Only the attached database's tables, under its name.
    request->requestCode = req::ListTablesByName;
    shr_DbSetText(request, &request->statementText, L"stock.%");
    ASSERT_EQ(shr_DbRequest(request), 0) << session.Message();
    auto* tables = reinterpret_cast<ItemList*>(request->result);
    std::vector<std::wstring> tableNames;
    for (const tagDBTableInfo* table : Items<tagDBTableInfo>(tables))
        tableNames.push_back(std::wstring(table->owner) + L"." + table->name);
    shr_DbObjectFree(request, tables);
    shr_DbSetText(request, &request->statementText, nullptr);
    EXPECT_EQ(tableNames, (std::vector<std::wstring>{L"stock.item", L"stock.shelf"}));

    // One statement reads both databases: the join stays within stock, while department belongs to
    // the main database and is found without a prefix.
    const std::vector<Row> rows = session.Query(L"select stock.item.name, stock.shelf.place from stock.item, "
                                                L"stock.shelf where stock.item.shelf_id = stock.shelf.id and exists "
                                                L"(select 1 from department)");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{L"bolt", L"north"}));
}

TEST(Layer, AProfileThatNamesOnlyItsDataSourceConnects)
{
    // Declared before the request is created on it, so the heap is still there when the request is
    // freed at the end of the test.
    const UniqueHeap heap(shr_HeapCreate(L"layer test"));
    tagDBRequest* request = shr_DbRequestCreate(heap.get());
    CopyText(request->dbmsName, L"ODBC");
    // Only the kind of database and this name are given, with no connect string or other
    // parameters, so the name alone has to lead to the data source.
    shr_DbSetText(request, &request->serverName, L"KZ PostgreSQL");
    request->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(request), 0) << request->messageText;
    // The site object exists only while connected: it is set by Connect and must be null again
    // after Disconnect, as must the connection.
    EXPECT_NE(request->siteObject, nullptr);
    request->requestCode = req::Disconnect;
    EXPECT_EQ(shr_DbRequest(request), 0);
    EXPECT_EQ(request->clientConnection, nullptr);
    EXPECT_EQ(request->siteObject, nullptr);
    shr_DbRequestFree(request);
}

// A data source that the user keeps in a file of the user's own, which ./kz never writes, connects beside those of
// the checkout.
TEST(Layer, ADataSourceOfTheUsersOwnFileConnects)
{
    const wchar_t* userFile = _wgetenv(L"ODBCINI");
    ASSERT_TRUE(userFile && *userFile) << "run the tests through ./kz test";
    const std::wstring sources = L"Z:" + ReplaceAll(userFile, L"/", L"\\");
    // This guards the checkout's own list of data sources: the test overwrites the file named here
    // and deletes it at the end, so it must stop if both are the same file.
    ASSERT_NE(ToLower(sources), ToLower(CheckoutDataSources())) << "the user's data sources have a file of their own";

    const ScratchFolder folder;
    // The file is there, empty: a data source of a file that is not there fails.
    ASSERT_HRESULT_SUCCEEDED(SaveFile(folder.Path(L"shop.db"), std::string()));
    // The driver reads the data source on the host's side, so the entry needs the host's path and
    // not the Windows one.
    const std::wstring database = HostFileName(folder.Path(L"shop.db"));
    ASSERT_FALSE(database.empty());
    ASSERT_HRESULT_SUCCEEDED(SaveFile(sources, ToUtf8(L"[Walk Shop]\nDriver=SQLite3\nDatabase=" + database + L"\n")));
    const UniqueHeap heap(shr_HeapCreate(L"layer test"));
    tagDBRequest* request = shr_DbRequestCreate(heap.get());
    CopyText(request->dbmsName, L"ODBC");
    shr_DbSetText(request, &request->dbParmText, L"ConnectString='DSN=Walk Shop'");
    request->requestCode = req::Connect;
    // From here on the checks are EXPECTs, so a failure does not skip the disconnect, the freeing
    // of the request or the removal of the user's file at the end.
    EXPECT_EQ(shr_DbRequest(request), 0) << request->messageText;
    EXPECT_EQ(shr_DbExecSql(request, L"create table customer (id integer primary key, name text)"), 0)
        << request->messageText;
    EXPECT_EQ(shr_DbExecSql(request, L"insert into customer values (1, 'Ada')"), 0) << request->messageText;
    EXPECT_EQ(QueryOn(request, L"select name from customer"), (std::vector<Row>{{L"Ada"}}));
    request->requestCode = req::Disconnect;
    shr_DbRequest(request);
    shr_DbRequestFree(request);
    DeleteFileW(sources.c_str());
}

TEST(Layer, AnUnknownDbmsOrAnUnservedRequestIsRefusedWithAMessage)
{
    const UniqueHeap heap(shr_HeapCreate(L"layer test"));
    tagDBRequest* request = shr_DbRequestCreate(heap.get());
    // No driver goes by this name. Connect has to fail with a message that names the library, so
    // that a user can tell what was missing.
    CopyText(request->dbmsName, L"Nowhere");
    request->requestCode = req::Connect;
    EXPECT_EQ(shr_DbRequest(request), error::Failed);
    EXPECT_NE(std::wstring(request->messageText).find(L"kznow170.dll"), std::wstring::npos);
    EXPECT_EQ(request->outcomeCode, outcome::Error);

    // The same record after the failed connect: a request that needs a connection must be refused
    // with a message and not go on without one.
    request->requestCode = req::Columns;
    EXPECT_EQ(shr_DbRequest(request), error::Failed);
    EXPECT_STREQ(request->messageText, L"The transaction is not connected to a database.");
    shr_DbRequestFree(request);

    const ScratchFolder folder;
    DbSession session(Backend::SQLite, folder.Path());
    ASSERT_EQ(session.Connect(), 0) << session.Message();
    // A live connection this time, with a request that its driver does not serve. The message
    // gives the request's number, 120.
    EXPECT_EQ(session.Run(req::ReadBlob), error::Failed);
    EXPECT_NE(session.Message().find(L"does not serve database request 120"), std::wstring::npos);
}

// A long text or a blob read whole may be empty, which is not null.
TEST_P(Requests, EmptyLongTextsAndBlobsAreReadAsEmpty)
{
    // A bare literal would not be a long text on PostgreSQL, so the cast to text makes it one;
    // SQLite gets the plain literal.
    const bool server = GetParam() == Backend::PostgreSQL;
    EXPECT_EQ(Scalar(server ? L"select cast('' as text)" : L"select ''"), L"") << session->Message();
    // A short text beside the empty one, so that a reader returning nothing for every long text
    // would be caught.
    EXPECT_EQ(Scalar(server ? L"select cast('xyz' as text)" : L"select 'xyz'"), L"xyz") << session->Message();
    if (server) {
        // A blob is shown as 0x and its digits, so an empty one is 0x alone, while a null one
        // reads as an empty text, like the null photo above.
        EXPECT_EQ(Scalar(L"select decode('', 'hex')"), L"0x") << "an empty blob, not a null one";
    }
    // The null is replaced inside the statement, so an empty value must arrive here as it does
    // from the literal above.
    EXPECT_EQ(Scalar(server ? L"select coalesce(cast(null as text), '')" : L"select coalesce(null, '')"), L"")
        << session->Message();
}

} // namespace
} // namespace kz::test
