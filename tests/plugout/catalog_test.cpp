// Catalog data of the connected database, as the host's catalog object gives it.

#include "kz/database/layer.h"
#include "kz/database/signon.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/harness/script_session.h"
#include "tests/plugout/plugout_fixture.h"

namespace kz::test {
namespace {

// The sample database in SQLite, and the same on the PostgreSQL server.
class Catalog : public PlugOutHost, public testing::WithParamInterface<bool> {
protected:
    // The parameter picks the database: false for the SQLite copy, true for the PostgreSQL server.
    bool OnServer() const { return GetParam(); }

    std::wstring ConnectString()
    {
        // ADD_FAILURE only records the failure and the function still returns a string. SetUp has
        // to look at HasFailure before it uses that string.
        if (OnServer()) {
            const std::wstring password = ServerPassword();
            if (password.empty())
                ADD_FAILURE() << "The checkout's data sources are missing: run the tests through ./kz test.";
            return L"DSN=KZ PostgreSQL;PWD=" + password;
        }
        return SampleDatabaseCopy(m_folder);
    }

    // The order counts: the host first, then the profile with the connect string, then the
    // connection, and last the catalog object taken from the connected server. A fatal failure
    // here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        PlugOutHost::SetUp();
        const std::wstring connectString = ConnectString();
        // Without the server's data sources the sign-on would wait on its message box.
        if (HasFailure())
            GTEST_FAIL() << "no database to connect to";
        UseProfile(connectString);
        Connect();
        // Starts at 0 so that the check below shows the call has filled it in.
        int connection = 0;
        ASSERT_EQ(m_server->GetDBConnection(&connection), S_OK);
        ASSERT_NE(connection, 0);
        ASSERT_EQ(m_server->GetDBAccess(m_access.GetAddressOf()), S_OK);
    }
    void TearDown() override
    {
        // The catalog object comes from the host's server, so it is let go before the host is
        // taken down.
        m_access = nullptr;
        PlugOutHost::TearDown();
        ForgetProfile();
    }

    // Gives the columns of one key or index as strings. The array belongs to the caller once the
    // call returns, so its names are taken out before it is destroyed. A key that does not exist
    // must give S_OK and no names, not an error.
    std::vector<std::wstring> Keys(const wchar_t* table, const wchar_t* key, const wchar_t* type)
    {
        SAFEARRAY* columns = nullptr;
        const embedding::Bstr tableText(table), keyText(key), typeText(type);
        EXPECT_EQ(m_access->GetColumnsForKey(tableText.Get(), keyText.Get(), typeText.Get(), &columns), S_OK);
        const auto names = embedding::Strings(columns);
        SafeArrayDestroy(columns);
        return names;
    }

    ScratchFolder m_folder;
    ComPtr<IKZVSX_DBAccess> m_access;
};

TEST_P(Catalog, ColumnsNullRulesKeysAndIndexesOfTheSampleDatabase)
{
    SAFEARRAY* columns = nullptr;
    SAFEARRAY* nulls = nullptr;
    const embedding::Bstr employee(L"employee");
    ASSERT_EQ(m_access->GetColumns(employee.Get(), &columns, &nulls), S_OK);
    const auto names = embedding::Strings(columns);
    // The two arrays run in parallel from index 0: the entry for names[4] is nulls[4].
    std::vector<LONG> allowed(names.size());
    for (LONG index = 0; index < static_cast<LONG>(allowed.size()); ++index)
        SafeArrayGetElement(nulls, &index, &allowed[index]);
    SafeArrayDestroy(columns);
    SafeArrayDestroy(nulls);
    // Guards the fixed indexes up to 4 in the lines below.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], L"emp_id");
    EXPECT_EQ(names[4], L"manager_id");
    EXPECT_EQ(allowed[0], 0);
    EXPECT_EQ(allowed[4], 1);

    // A table has one primary key, so the name given for it is ignored. The kind is matched
    // without regard to case, as is the index name further down.
    EXPECT_EQ(Keys(L"employee", L"anything", L"PRIMARY"), std::vector<std::wstring>{L"emp_id"});
    EXPECT_TRUE(Keys(L"employee", L"", L"unique").empty());
    EXPECT_TRUE(Keys(L"nonesuch", L"", L"primary").empty());

    SAFEARRAY* indexes = nullptr;
    ASSERT_EQ(m_access->GetIndexes(employee.Get(), &indexes), S_OK);
    const auto indexNames = embedding::Strings(indexes);
    SafeArrayDestroy(indexes);
    ASSERT_NE(std::ranges::find(indexNames, L"employee_name"), indexNames.end());
    // The columns come in the order of the index, last name before first name.
    EXPECT_EQ(Keys(L"employee", L"EMPLOYEE_NAME", L"index"), (std::vector<std::wstring>{L"last_name", L"first_name"}));

    // The keys of the second table that refer to the first: one to the departments, one to the employees themselves,
    // none to the products.
    const auto foreignKeys = [&](const wchar_t* primary) {
        SAFEARRAY* keys = nullptr;
        const embedding::Bstr primaryText(primary);
        EXPECT_EQ(m_access->GetForeignKeys(primaryText.Get(), employee.Get(), &keys), S_OK);
        const auto found = embedding::Strings(keys);
        SafeArrayDestroy(keys);
        return found.size();
    };
    EXPECT_EQ(foreignKeys(L"department"), 1u);
    EXPECT_EQ(foreignKeys(L"employee"), 1u);
    EXPECT_EQ(foreignKeys(L"product"), 0u);
}

// A table made after a first look for it is found; a name with an owner is looked up in that owner.
TEST_P(Catalog, TablesMadeLaterAndOwnedNamesAreFound)
{
    const auto columns = [&](const wchar_t* table) {
        SAFEARRAY* names = nullptr;
        SAFEARRAY* nulls = nullptr;
        const embedding::Bstr text(table);
        EXPECT_EQ(m_access->GetColumns(text.Get(), &names, &nulls), S_OK);
        const auto found = embedding::Strings(names);
        SafeArrayDestroy(names);
        SafeArrayDestroy(nulls);
        return found;
    };
    // This look has to come before the table is made: an answer remembered from it would hide the
    // new table below.
    EXPECT_TRUE(columns(L"kz_late").empty());
    db::tagDBRequest* connection = db::dts_Signon(KZ_GetKzThis(), L"", nullptr, 0);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(db::shr_DbExecSql(connection, L"create table kz_late (first_one integer not null, second_one integer)"),
              0)
        << connection->messageText;
    db::shr_DbCommit(connection);
    // The table is committed by now, so it can be seen from any connection.
    EXPECT_EQ(columns(L"kz_late"), (std::vector<std::wstring>{L"first_one", L"second_one"}));
    // The server keeps its tables from one run to the next, so a table left behind would make the
    // next run's create fail.
    EXPECT_EQ(db::shr_DbExecSql(connection, L"drop table kz_late"), 0) << connection->messageText;
    db::shr_DbCommit(connection);
    // Owners are tried only on the server, where public is the default schema. An owner that does
    // not exist must give nothing, without falling back to the plain table name.
    if (OnServer()) {
        EXPECT_EQ(columns(L"public.employee"), columns(L"employee"));
        EXPECT_TRUE(columns(L"nobody.employee").empty());
    }
}

// The wizards' scripts read the same catalog through the server's exports.
TEST_P(Catalog, ScriptsReadTheSameColumns)
{
    SAFEARRAY* columns = nullptr;
    SAFEARRAY* nulls = nullptr;
    const embedding::Bstr employee(L"employee");
    ASSERT_EQ(m_access->GetColumns(employee.Get(), &columns, &nulls), S_OK);
    std::wstring expected;
    const auto names = embedding::Strings(columns);
    for (LONG index = 0; index < static_cast<LONG>(names.size()); ++index) {
        LONG allowed = 0;
        SafeArrayGetElement(nulls, &index, &allowed);
        // Gives text such as "emp_id " for a column that must have a value and "manager_id? " for
        // one that may be null. The script below builds the same form, down to the blank after the
        // last name.
        expected += names[index] + (allowed ? L"?" : L"") + L" ";
    }
    SafeArrayDestroy(columns);
    SafeArrayDestroy(nulls);

    // Declarations the script needs to call into the DLL; each Evaluate gets them along with its
    // code.
    constexpr wchar_t kExports[] =
        LR"(function integer kzvsx_getcolumns (string tablename, ref string columns[], ref boolean nulls[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_getcolumnsforkey (string tablename, string keyname, string kind, ref string columns[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_getindexes (string tablename, ref string indexes[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_getforeignkeys (string primarytable, string foreigntable, ref string keys[]) system library "KZVSX_PlugOut170.dll")";
    ScriptSession session;
    // Script arrays count from 1, so this loop runs from 1 to UpperBound where the one above
    // starts at 0.
    EXPECT_EQ(session.Evaluate(L"string c[]; boolean n[]; string s; long i\nkzvsx_getcolumns('employee', c, n)\n"
                               L"for i = 1 to UpperBound(c)\ns += c[i]\nif n[i] then s += '?'\ns += ' '\nnext\n"
                               L"return s",
                               L"", kExports),
              expected);
    EXPECT_EQ(session.Evaluate(L"string c[]\nkzvsx_getcolumnsforkey('employee', 'x', 'Primary', c)\nreturn c[1]", L"",
                               kExports),
              L"emp_id");
    EXPECT_EQ(session.Evaluate(L"string k[]\nkzvsx_getforeignkeys('department', 'employee', k)\n"
                               L"return UpperBound(k)",
                               L"", kExports),
              L"1");
    // A null table name gives a null result, not an error code, and leaves the array empty.
    EXPECT_EQ(session.Evaluate(L"string t, c[]; SetNull(t)\nreturn IsNull(kzvsx_getindexes(t, c)) and "
                               L"UpperBound(c) = 0",
                               L"", kExports),
              L"true");
}

// The wizards read the result columns of a stored procedure: on the server from a function that returns a table and
// from one with output arguments; a database without procedures has none to give.
TEST_P(Catalog, StoredProcedureResultColumns)
{
    constexpr wchar_t kExports[] =
        LR"(function long kzvsx_rv_getspcolnames (string proc, ref string columns[]) system library "KZVSX_PlugOut170.dll")";
    // The answer is the returned count followed by the names, as in "2 emp_id last_name". A
    // refusal is the bare "-1", since the array is then empty. Format puts the procedure's name in
    // place of %s.
    constexpr wchar_t kColumns[] = L"string c[]; string s; long i, n\nn = kzvsx_rv_getspcolnames('%s', c)\n"
                                   L"s = String(n)\nfor i = 1 to UpperBound(c)\ns += ' ' + c[i]\nnext\nreturn s";
    ScriptSession session;
    const auto columns = [&](const wchar_t* procedure) {
        return session.Evaluate(Format(kColumns, procedure), L"", kExports);
    };
    db::tagDBRequest* connection = db::dts_Signon(KZ_GetKzThis(), L"", nullptr, 0);
    ASSERT_NE(connection, nullptr);
    if (!OnServer()) {
        // A table's name is given here: without procedures, even a name the database knows has no
        // result columns.
        EXPECT_EQ(columns(L"employee"), L"-1");
        return;
    }
    // "or replace" lets the test run again after a run that ended before its drops.
    ASSERT_EQ(db::shr_DbExecSql(connection,
                                L"create or replace function kz_staff_of(dept integer) returns table(emp_id integer, "
                                L"last_name varchar) as $$ select emp_id, last_name from employee where dept_id = dept "
                                L"$$ language sql"),
              0)
        << connection->messageText;
    // Only the two output arguments count as result columns; amount, an input, must not appear.
    ASSERT_EQ(db::shr_DbExecSql(connection,
                                L"create or replace function kz_twice(amount integer, out doubled integer, out tripled "
                                L"numeric) as $$ select amount * 2, amount * 3.0 $$ language sql"),
              0)
        << connection->messageText;
    ASSERT_EQ(db::shr_DbExecSql(connection, L"create or replace procedure kz_idle() as $$ select 1 $$ language sql"), 0)
        << connection->messageText;
    db::shr_DbCommit(connection);
    // A procedure that gives no result is refused without spoiling the connection for what follows.
    EXPECT_EQ(columns(L"kz_idle"), L"-1");
    EXPECT_EQ(columns(L"kz_staff_of"), L"2 emp_id last_name");
    // PostgreSQL stores unquoted names in lower case, so the capitals have to be matched to
    // kz_twice.
    EXPECT_EQ(columns(L"KZ_TWICE"), L"2 doubled tripled");
    EXPECT_EQ(columns(L"kz_none"), L"-1");
    // Anything beyond a plain name is answered like an unknown procedure.
    EXPECT_EQ(columns(L"kz_staff_of(1); drop table employee"), L"-1");
    // The drops use EXPECT so that one failing does not keep the others from being tried. A
    // function is named with its input types only, so the output arguments of kz_twice are left
    // out.
    EXPECT_EQ(db::shr_DbExecSql(connection, L"drop function kz_staff_of(integer)"), 0) << connection->messageText;
    EXPECT_EQ(db::shr_DbExecSql(connection, L"drop function kz_twice(integer)"), 0) << connection->messageText;
    EXPECT_EQ(db::shr_DbExecSql(connection, L"drop procedure kz_idle()"), 0) << connection->messageText;
    db::shr_DbCommit(connection);
}

// Runs every Catalog test twice. The lambda names the runs, so a report shows for example
// Backends/Catalog.ScriptsReadTheSameColumns/SQLite instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Backends, Catalog, testing::Values(false, true),
                         [](const auto& backend) { return backend.param ? "PostgreSQL" : "SQLite"; });

} // namespace
} // namespace kz::test
