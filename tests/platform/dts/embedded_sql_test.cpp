// Scripts that speak SQL to the sample database in SQLite and on the PostgreSQL server.

#include "support/encoding.h"
#include "support/path.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The sample database file that the build makes.
std::wstring SampleDatabase()
{
    // Goes from the module's file to its folder, then to the folder above, and looks for bin from
    // there.
    return JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), L"bin\\cvxdemo170.db");
}

// A database that the EmbeddedSql tests run against. isServer chooses the connect string in Run
// and the result expected where the two databases differ.
struct Backend {
    const char* name;
    bool isServer;
};

// Each TEST_P of this fixture runs once for every Backend, with a script session of its own.
class EmbeddedSql : public testing::TestWithParam<Backend> {
protected:
    // Runs the body after connecting sqlca, without committing on its own.
    std::wstring Run(std::wstring_view body)
    {
        std::wstring connect = L"DSN=KZ PostgreSQL";
        if (!GetParam().isServer) {
            // SQLite works on a copy in the session's folder, so what a script commits does not
            // reach the sample file that other tests copy.
            const std::wstring copy = m_session.Folder().Path(L"sample.db");
            CopyFileW(SampleDatabase().c_str(), copy.c_str(), FALSE);
            connect = L"Driver=SQLite3;Database=" + copy;
        }
        // Wraps the body in a connect and a disconnect. The body has to declare ls_result and
        // leave its outcome there, because the return is added after it; it has to commit for
        // itself, as AutoCommit is off. A failed connect returns its message as the result, so it
        // shows up in the failed comparison.
        return m_session.Evaluate(L"sqlca.DBMS = \"ODBC\"\nsqlca.AutoCommit = false\n"
                                  L"sqlca.DBParm = \"ConnectString='"
                                  + connect
                                  + L"'\"\n"
                                    L"connect using sqlca;\n"
                                    L"if sqlca.SQLCode <> 0 then return \"connect: \" + sqlca.SQLErrText\n"
                                  + std::wstring(body) + L"\ndisconnect using sqlca;\nreturn ls_result");
    }

    ScriptSession m_session;
};

// The cursor is declared while ll_from is 500 and opened once it is 0. The variable has to be read
// at the open: then 1000 rows add up to 500500, whereas a value taken at the declaration would
// give 500 rows and 375250.
TEST_P(EmbeddedSql, ACursorWalksAThousandRowsThatHostVariablesInserted)
{
    // The result starts with 100, the code after the last row, and ends with 0 from the close.
    EXPECT_EQ(Run(LR"sql(string ls_result
long ll_i, ll_n, ll_sum, ll_rows, ll_count, ll_from = 500
execute immediate "create temporary table t_numbers (n integer)";
for ll_i = 1 to 1000
  insert into t_numbers values (:ll_i);
next
select count(*) into :ll_count from t_numbers;
declare c_n cursor for
  select n from t_numbers
  where n > :ll_from order by n;
ll_from = 0
open c_n;
fetch c_n into :ll_n;
do while sqlca.SQLCode = 0
  ll_sum += ll_n
  ll_rows++
  fetch c_n into :ll_n;
loop
ls_result = String(sqlca.SQLCode) + " "
close c_n;
ls_result += String(ll_count) + " " + String(ll_rows) + " " + String(ll_sum) + " " + String(sqlca.SQLCode))sql"),
              L"100 1000 1000 500500 0");
}

// The rows 1 to 50 add up to 1275, so the 1000 inserted at row 10 is not seen by the open cursor,
// though the count is already 51. The inner cursor adds 1 + 2 + 3 = 6. After reopening, two
// fetches reach 2, and a fetch from the closed cursor gives -1 and leaves the variable alone. The
// inner loop ends with SQLCode 100, so the outer fetch has to come after it, right before the
// outer loop tests the code.
TEST_P(EmbeddedSql, OtherStatementsRunBetweenACursorsFetchesAndItsRowsStayWhole)
{
    // The cursor reads as it goes; an insert, a select and a second cursor between its fetches neither lose nor
    // repeat its rows, and a cursor opened again starts from its first row.
    EXPECT_EQ(Run(LR"sql(string ls_result
long ll_i, ll_n, ll_m, ll_sum, ll_inner, ll_count
execute immediate "create temporary table t_walk (n integer)";
for ll_i = 1 to 50
  insert into t_walk values (:ll_i);
next
declare c_walk cursor for select n from t_walk order by n;
declare c_inner cursor for select n from t_walk where n <= 3 order by n;
open c_walk;
fetch c_walk into :ll_n;
do while sqlca.SQLCode = 0
  ll_sum += ll_n
  if ll_n = 10 then
    insert into t_walk values (1000);
    select count(*) into :ll_count from t_walk;
    open c_inner;
    fetch c_inner into :ll_m;
    do while sqlca.SQLCode = 0
      ll_inner += ll_m
      fetch c_inner into :ll_m;
    loop
    close c_inner;
  end if
  fetch c_walk into :ll_n;
loop
ls_result = String(sqlca.SQLCode) + " " + String(ll_sum) + " " + String(ll_count) + " " + String(ll_inner)
close c_walk;
open c_walk;
fetch c_walk into :ll_n;
fetch c_walk into :ll_n;
close c_walk;
fetch c_walk into :ll_n;
ls_result += " " + String(ll_n) + " " + String(sqlca.SQLCode))sql"),
              L"100 1275 51 6 2 -1");
}

// The function is created in pg_temp, so it goes away with the session. The script does not look
// at the result of creating it: on SQLite that statement fails unnoticed and the check after
// execute returns the error, skipping the disconnect that Run adds.
TEST_P(EmbeddedSql, AProcedureRunsWithItsArgumentsAndItsRowsAreFetched)
{
    // The server runs a function of the session's own; SQLite has no procedures and says so.
    const std::wstring result = Run(LR"sql(string ls_result, ls_name, ls_first
long ll_dept = 2, ll_id, ll_rows, ll_sum, ll_count, ll_ids
execute immediate "create function pg_temp.kz_staff(d integer) returns table (id integer, name varchar) as 'select emp_id, last_name::varchar from employee where dept_id = d order by emp_id' language sql";
select count(*), sum(emp_id) into :ll_count, :ll_ids from employee where dept_id = :ll_dept;
declare p_staff procedure for pg_temp.kz_staff(:ll_dept);
execute p_staff;
if sqlca.SQLCode <> 0 then return "execute: " + String(sqlca.SQLCode) + " " + sqlca.SQLErrText
fetch p_staff into :ll_id, :ls_name;
if sqlca.SQLCode <> 0 then return "fetch: " + String(sqlca.SQLCode) + " " + sqlca.SQLErrText
ls_first = ls_name
do while sqlca.SQLCode = 0
  ll_rows++
  ll_sum += ll_id
  fetch p_staff into :ll_id, :ls_name;
loop
close p_staff;
ls_result = String(ll_rows = ll_count) + " " + String(ll_sum = ll_ids) + " " + String(ll_rows > 0) + " " + String(Len(ls_first) > 0))sql");
    // The four values say that the number of rows and the sum of the ids match a plain select,
    // that there was at least one row and that the first name was not empty.
    if (GetParam().isServer)
        EXPECT_EQ(result, L"true true true true") << ToUtf8(result);
    else
        EXPECT_TRUE(result.starts_with(L"execute: -1 ")) << ToUtf8(result);
}

// The quote in ls_text would end a literal if the text were pasted into the statement. Passed as a
// value it comes back unchanged and the employee table still has rows. A null variable is stored
// as null, which is the 1 in the result.
TEST_P(EmbeddedSql, HostVariablesAreValuesNeverStatementText)
{
    const std::wstring result = Run(LR"sql(string ls_result, ls_text, ls_back, ls_missing
long ll_nulls, ll_employees
SetNull(ls_missing)
ls_text = "'; drop table employee; --"
execute immediate "create temporary table t_texts (id integer, v varchar(60))";
insert into t_texts values (1, :ls_text);
insert into t_texts values (2, :ls_missing);
select v into :ls_back from t_texts where id = 1;
select count(*) into :ll_nulls from t_texts where v is null;
select count(*) into :ll_employees from employee;
ls_result = ls_back + "|" + String(ll_nulls) + "|" + String(ll_employees > 0)
update no_such_table set a = 1;
ls_result += "|" + String(sqlca.SQLCode) + "|" + sqlca.SQLErrText)sql");
    // The text after the -1 is the database's own message, which differs between the two, so only
    // the part before it is compared exactly.
    EXPECT_TRUE(result.starts_with(L"'; drop table employee; --|1|true|-1|")) << ToUtf8(result);
    EXPECT_NE(FindNoCase(result, L"no_such_table"), std::wstring::npos) << ToUtf8(result);
}

TEST_P(EmbeddedSql, ARollbackUndoesAnInsertAndACommitKeepsOne)
{
    // Counted against the start, the insert gives 1 and the rollback brings it back to 0. The
    // committed row is found once, and deleting it sets SQLNRows to 1. The script deletes and
    // commits at the end because the server's table is not a copy and would keep the row for the
    // next run.
    EXPECT_EQ(Run(LR"sql(string ls_result
long ll_before, ll_during, ll_after, ll_kept
select count(*) into :ll_before from department;
insert into department (dept_id, dept_name) values (990, 'Temporary');
select count(*) into :ll_during from department;
rollback using sqlca;
select count(*) into :ll_after from department;
insert into department (dept_id, dept_name) values (991, 'Kept');
commit;
select count(*) into :ll_kept from department where dept_id = 991;
delete from department where dept_id = 991;
ls_result = String(ll_during - ll_before) + " " + String(ll_after - ll_before) + " " + String(ll_kept) + " " + String(sqlca.SQLNRows)
commit;)sql"),
              L"1 0 1 1");
}

TEST_P(EmbeddedSql, ATransactionConnectsAgainAfterADisconnect)
{
    // A statement on the disconnected transaction gives -1, and after the second connect the same
    // select gives 0. That connect is also what the disconnect added by Run relies on.
    EXPECT_EQ(Run(LR"sql(string ls_result
long ll_count
disconnect using sqlca;
select count(*) into :ll_count from department;
ls_result = String(sqlca.SQLCode) + " "
connect using sqlca;
select count(*) into :ll_count from department;
ls_result += String(sqlca.SQLCode) + " " + String(ll_count > 0))sql"),
              L"-1 0 true");
}

// The server ends the script's session under it: the next statement and the commit fail and say that the connection
// was lost (the commit that nothing was stored), and disconnect and connect on the same transaction connect again.
TEST(EmbeddedSqlLost, AScriptConnectsAgainAfterItsConnectionWasLost)
{
    ScriptSession session;
    // The update changes no data but gives the transaction something to lose. The select then ends
    // its own session, so it fails with -1, as do the next select and the commit. Left keeps 45
    // characters, the length of the expected sentence, so anything the message adds after it is
    // not compared.
    EXPECT_EQ(session.Evaluate(LR"sql(string ls_result
long ll_count, ll_pid
sqlca.DBMS = "ODBC"
sqlca.AutoCommit = false
sqlca.DBParm = "ConnectString='DSN=KZ PostgreSQL'"
connect using sqlca;
update department set dept_name = dept_name where dept_id = 1;
select pg_terminate_backend(pg_backend_pid()) into :ll_pid from department where dept_id = 1;
ls_result = String(sqlca.SQLCode) + "|"
select count(*) into :ll_count from department;
ls_result += String(sqlca.SQLCode) + " " + Left(sqlca.SQLErrText, 45) + "|"
commit using sqlca;
ls_result += String(sqlca.SQLCode) + " " + String(Pos(sqlca.SQLErrText, "were not stored") > 0) + "|"
disconnect using sqlca;
connect using sqlca;
ls_result += String(sqlca.SQLCode) + "|"
select count(*) into :ll_count from department;
ls_result += String(sqlca.SQLCode) + " " + String(ll_count > 0)
disconnect using sqlca;
return ls_result)sql"),
              L"-1|-1 The connection to the database has been lost.|-1 true|0|0 true");
}

// The backend's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, EmbeddedSql, testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedSqlSelect, WithoutAConnectionOrARowTheVariablesKeepTheirValues)
{
    ScriptSession session;
    // A count always yields a row, so ll_n can keep its 7 only because the statement did not run:
    // sqlca is never connected in this script.
    EXPECT_EQ(session.Evaluate(LR"sql(long ll_n = 7
select count(*) into :ll_n from employee;
return String(ll_n) + " " + String(sqlca.SQLCode) + " " + sqlca.SQLErrText)sql"),
              L"7 -1 The transaction is not connected.");
}

} // namespace
} // namespace kz::test
