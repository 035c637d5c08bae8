/*
 * Checks how the dialect's SQL is turned into what PostgreSQL takes, as text in and text out with
 * no server. Lists of written and sent pairs run through TranslateDialect, and further tests look
 * at what it reports beside the text: a row limit, a database, the quoting of names, parameter
 * markers and procedure calls. The last test covers two functions that work in sequence:
 * SelectWithRowIdentity adds the row's ctid to a cursor's select, and AtRowIdentity aims an update
 * or delete at such a ctid.
 */
#include "platform/clientlib/sql_dialect.h"

#include <gtest/gtest.h>

namespace kz::cl {
namespace {

// One text and what must come of it. The comparison is exact, blanks included, so a pair also
// fixes which spaces the rewriting leaves standing.
struct Rewrite {
    const wchar_t* written;
    const wchar_t* sent;
};

// Pairs with both sides alike hold what must pass untouched, such as quoted text, an unclosed
// quote or comment, a function body between $$, and outer joins that stay as written: a *= beside
// an or, two that point at each other, one in a subquery. Elsewhere the table on the star's side
// is the one kept whole: b.x =* a.x makes a left outer join b on b.x = a.x, while table c keeps
// its comma and b.y = c.y stays in the where.
constexpr Rewrite kRewrites[] = {
    {L"begin tran", L"begin"},
    {L"BEGIN TRANSACTION t1", L"begin"},
    {L"commit tran", L"commit"},
    {L"rollback tran", L"rollback"},
    {L"commit", L"commit"},
    {L"begin", L"begin"}, // a block of a procedure body stays
    {L"exec sp_help", L"select * from sp_help()"},
    {L"exec dbo.p 1, 'a,b'", L"select * from dbo.p(1, 'a,b')"},
    {L"execute p @a = 5, @b = 'x'", L"select * from p(a => 5, b => 'x')"},
    {L"exec @s = p @a = @P001 output", L"select * from p(a => @P001)"},
    {L"exec p @a = getdate()", L"select * from p(a => localtimestamp)"},
    {L"select @@version", L"select ('PostgreSQL/' || current_setting('server_version'))"},
    {L"select @@identity", L"select lastval()"},
    {L"select USER_NAME()", L"select current_user"},
    {L"select getdate ( )", L"select localtimestamp"},
    {L"select isnull(a, 0) from t", L"select coalesce(a, 0) from t"},
    {L"select a from t where b!= null  and c != 1", L"select a from t where b is not null  and c != 1"},
    {L"set transaction isolation level 3", L"set session characteristics as transaction isolation level serializable"},
    {L"set quoted_identifier on ", L""},
    {L"select dateformat from master.dbo.syslanguages where langid = 0",
     L"select dateformat from (values (0, 'mdy'::text, 'us_english'::text)) as syslanguages(langid, dateformat, "
     L"name) where langid = 0"},
    // Quotes and comments pass whole, whatever they hold.
    {L"select 'exec p @@version getdate()' from \"user_name\" -- commit tran",
     L"select 'exec p @@version getdate()' from \"user_name\" -- commit tran"},
    {L"select 'it''s' /* @@identity", L"select 'it''s' /* @@identity"},
    {L"select 'unclosed", L"select 'unclosed"},
    {L"insert t values (1); commit tran", L"insert into t values (1); commit"},
    {L"insert into t values (1)", L"insert into t values (1)"},
    {L"insert dbo.kzcatfmt values ('0', '0', 81, 0)", L"insert into dbo.kzcatfmt values ('0', '0', 81, 0)"},
    {L"create function f() returns int as $$ begin; exec p; commit tran; end $$ language plpgsql",
     L"create function f() returns int as $$ begin; exec p; commit tran; end $$ language plpgsql"},
    {L"select $1 from t", L"select $1 from t"},
    // System procedures called without exec, names given as values.
    {L"sp_adduser clerk, \"o'k\", grp", L"select * from sp_adduser('clerk', 'o''k', 'grp')"},
    {L"sp_changegroup 'public', clerk", L"select * from sp_changegroup('public', 'clerk')"},
    {L"sp_password null, 'x', clerk ", L"select * from sp_password(null, 'x', 'clerk')"},
    {L"select sp_x(1)", L"select sp_x(1)"},
    // The catalog tables are those of the database in use.
    {L"select name from master.dbo.syslogins ", L"select name from kzcompat.syslogins "},
    {L"select c.name from tempdb.dbo.syscolumns c where exists (select indid from tempdb.dbo.sysindexes x)",
     L"select c.name from kzcompat.syscolumns c where exists (select indid from kzcompat.sysindexes x)"},
    {L"select 1 from dbo.sysconstraints c", L"select 1 from kzcompat.sysconstraints c"},
    {L"select uid from dbo.sysprotects where  action > 197",
     L"select uid from kzcompat.sysprotects where  action > 197"},
    {L"select a from dbo.orders", L"select a from dbo.orders"},
    {L"update t set a = 1, b = f(2) where k = 3 and tsequal(timestamp, 0x00000000000001a2)",
     L"update t set a = 1, b = f(2), timestamp = kzcompat.next_timestamp() where k = 3 and tsequal(timestamp, "
     L"'\\x00000000000001a2'::bytea) returning timestamp"},
    {L"select name from olwsystemprocs.dbo.sysobjects where name like 'sp_kz170%' union select name from "
     L"master.dbo.sysobjects o, master.dbo.syscomments c",
     L"select name from kzcompat.system_sysobjects where name like 'sp_kz170%' union select name from "
     L"kzcompat.system_sysobjects o, kzcompat.syscomments c"},
    {L"select o.id from tempdb..sysobjects o, tempdb.dbo.syscolumns c, db..sysusers u where o.type = 'U'",
     L"select o.id from kzcompat.tempdb_sysobjects o, kzcompat.syscolumns c, kzcompat.sysusers u where o.type = 'U'"},
    {L"select convert(integer, substring(name, length(name) - 4, 5)) = @@spid, convert(varchar(5), 1)",
     L"select cast( substring(name, length(name) - 4, 5) as integer) = (pg_backend_pid() % 100000), "
     L"cast( 1 as varchar(5))"},
    {L"setuser 'sales'", L"select kzcompat.setuser('sales')"},
    {L"setuser", L"select kzcompat.setuser(null)"},
    // Columns of a grant follow the privilege; the right to create objects is the schema's.
    {L"grant select on public.t (a, \"b c\")  to   clerk", L"grant select (a, \"b c\") on public.t to   clerk"},
    {L"revoke update on t (a) from clerk", L"revoke update (a) on t from clerk"},
    {L"grant delete , insert on public.t to clerk", L"grant delete , insert on public.t to clerk"},
    {L"grant create table , create view  to   clerk", L"select kzcompat.sp_grantcreate(true, 'clerk')"},
    {L"revoke create rule  from public", L"select kzcompat.sp_grantcreate(false, 'public')"},
    // Outer joins of the dialect's form become joins of the table list.
    {L"select o.id, c.name from orders o, customers c where o.cust *= c.id and o.id > 5 order by 1",
     L"select o.id, c.name from orders o left outer join customers c on o.cust = c.id where o.id > 5 order by 1"},
    {L"select * from a, b, c where b.x =* a.x and b.y = c.y",
     L"select * from a left outer join b on b.x = a.x, c where b.y = c.y"},
    {L"select * from a, b where a.x *= b.x and a.y *= b.y",
     L"select * from a left outer join b on a.x = b.x and a.y = b.y"},
    {L"select * from a, b where a.x *= b.x or a.y = 1", L"select * from a, b where a.x *= b.x or a.y = 1"},
    {L"select * from a, b where a.x *= b.x and b.x *= a.x", L"select * from a, b where a.x *= b.x and b.x *= a.x"},
    // Each condition in brackets of its own, names with their owners.
    {L"select s.a.n from s.a, s.b where ( s.a.x =* s.b.x ) and ( ( s.b.y > 1 ) )",
     L"select s.a.n from s.b left outer join s.a on s.a.x = s.b.x where ( ( s.b.y > 1 ) )"},
    {L"select * from a, b where (a.x *= b.x or a.y = 1)", L"select * from a, b where (a.x *= b.x or a.y = 1)"},
    {L"select * from a where a.x in (select b.x from b, c where b.y *= c.y)",
     L"select * from a where a.x in (select b.x from b, c where b.y *= c.y)"},
    // Data definition: types, identities, several columns added, defaults replaced, cluster words, index names.
    {L"create table dbo.t \r\n(a datetime not null, \r\nb numeric(12,2) identity, \r\nc int identity null, "
     L"\r\n\"d e\" varchar(40) default 'x' null, \r\nf bit null, g nvarchar(5) null, h java.lang.Object null)",
     L"create table dbo.t \r\n(a timestamp not null, \r\nb bigint generated by default as identity, \r\nc int "
     L"generated by default as identity , \r\n\"d e\" varchar(40) default 'x' null, \r\nf boolean null, g "
     L"varchar(5) null, h bytea null)"},
    {L"create table t (a unsigned int null, b money null, c decimal(10,2) null, constraint k primary key clustered "
     L"(a))",
     L"create table t (a kzcompat.unsigned_int null, b kzcompat.money null, c decimal(10,2) null, constraint k "
     L"primary key  (a))"},
    {L"create table t (a smalldatetime default getdate() null, b timestamp null, c tinyint identity not null)",
     L"create table t (a kzcompat.smalldatetime default localtimestamp null, b kzcompat.\"timestamp\" null, c "
     L"smallint generated by default as identity not null)"},
    {L"create table t as select count(*) bit from u", L"create table t as select count(*) bit from u"},
    {L"create table t (like u)", L"create table t (like u)"},
    {L"alter table t add column c datetime null", L"alter table t add column c timestamp null"},
    {L"alter table o.t  add \r\na tinyint null,\r\nb image null",
     L"alter table o.t  add \r\na kzcompat.tinyint null, add\r\nb bytea null"},
    {L"alter table \"o\".\"t\" \r\nadd constraint \"k\" primary key  clustered \r\n(\"a\") ",
     L"alter table \"o\".\"t\" \r\nadd constraint \"k\" primary key   \r\n(\"a\") "},
    {L"alter table o.t \r\n replace c\r\n default 5 ", L"alter table o.t \r\n alter column c set default 5 "},
    {L"alter table o.t \r\n replace \"c\"\r\n default null ", L"alter table o.t \r\n alter column \"c\" drop default"},
    {L"create unique clustered index ix\r\n on o.t \r\n(a , \r\nb )",
     L"create unique  index ix\r\n on o.t \r\n(a , \r\nb )"},
    {L"create nonclustered index ix on t (a )", L"create  index ix on t (a )"},
    {L"create index ix on t (a)", L"create index ix on t (a)"},
    {L"drop index Orders.IX", L"select kzcompat.sp_dropindex(null, 'orders', 'ix')"},
    {L"drop index \"Order Lines\".ix", L"select kzcompat.sp_dropindex(null, 'Order Lines', 'ix')"},
    {L"drop index s.ix", L"select kzcompat.sp_dropindex(null, 's', 'ix')"},
    {L"drop index ix", L"drop index ix"},
    {L"drop trigger public.Stamp", L"select kzcompat.sp_droptrigger('public', 'stamp')"},
    {L"drop trigger \"public\".\"Stamp\"", L"select kzcompat.sp_droptrigger('public', 'Stamp')"},
    {L"drop trigger stamp", L"select kzcompat.sp_droptrigger(null, 'stamp')"},
    {L"drop trigger stamp on t", L"drop trigger stamp on t"},
    {L"execute sp_rename Orders, Bills", L"select * from sp_rename('orders', 'bills')"},
    {L"execute sp_rename \"Old Name\", NewName", L"select * from sp_rename('Old Name', 'newname')"},
    {L"execute sp_rename 'Order Lines.Qty' , \"Count\"", L"select * from sp_rename('Order Lines.Qty', 'Count')"},
    {L"create table #work (a int null)", L"create temporary table \"#work\" (a int null)"},
    {L"select a from #work where a = '#x'", L"select a from \"#work\" where a = '#x'"},
    {L"update t set b = 0x0aFF  where id = 1", L"update t set b = '\\x0aFF'::bytea  where id = 1"},
    {L"select 0x1 from t", L"select 0x1 from t"},
    {L"set quoted_identifier on; execute sp_rename Orders, Bills", L"; select * from sp_rename('Orders', 'Bills')"},
};

// Two rules in the pairs are easy to break. Unquoted names that become text are lowered while
// quoted ones keep their case, so Orders.IX gives 'orders' and 'ix'; after set quoted_identifier
// on in the same text, Orders keeps its capital. And datetime becomes timestamp while the
// dialect's own timestamp becomes kzcompat."timestamp", so a type that has been replaced must not
// be looked at again.
TEST(SqlDialect, RewritesWhatTheServerDoesNotTakeAndLeavesQuotesAlone)
{
    // A failed pair does not stop the loop, and the written text in the message tells which one it
    // was.
    for (const auto& rewrite : kRewrites)
        EXPECT_EQ(TranslateDialect(rewrite.written).text, rewrite.sent) << rewrite.written;
}

// The library itself acts on these statements, so the text comes back empty and the value stands
// in a field of its own. A caller has to look at both.
TEST(SqlDialect, ClientStatementsSetTheLibraryAndLeaveNothingForTheServer)
{
    const DialectText rows = TranslateDialect(L"set rowcount 25");
    EXPECT_EQ(rows.rowLimit, 25);
    EXPECT_TRUE(rows.text.empty());
    // Zero is reported as a value too, as it is what lifts an earlier limit.
    EXPECT_EQ(TranslateDialect(L"set rowcount 0").rowLimit, 0);

    const DialectText use = TranslateDialect(L"use \"sales db\" ");
    // The name comes without its quotes and without the blank after them.
    EXPECT_EQ(use.database, L"sales db");
    EXPECT_TRUE(use.text.empty());
    // The system databases' procedures are in every database: it stays the one in use.
    for (const wchar_t* system : {L"use olwsystemprocs ", L"use master "}) {
        EXPECT_FALSE(TranslateDialect(system).database) << system;
        EXPECT_TRUE(TranslateDialect(system).text.empty()) << system;
    }

    // A request of the database layer among the statements; the connection's quoting of names.
    EXPECT_TRUE(TranslateDialect(L"DBI 71").text.empty());
    // Reported beside the text for on and off alike. Within one text the setting already holds for
    // the statements that follow it, as the last pair of kRewrites shows.
    EXPECT_EQ(TranslateDialect(L"set quoted_identifier on ").quotedIdentifiers, true);
    EXPECT_EQ(TranslateDialect(L"set quoted_identifier off ").quotedIdentifiers, false);

    // Not the client's: passed on as written.
    EXPECT_EQ(TranslateDialect(L"set rowcount @n").text, L"set rowcount @n");
    // DBI and use are requests at the start of a statement; as names inside a select they are left
    // alone.
    EXPECT_EQ(TranslateDialect(L"select DBI from t").text, L"select DBI from t");
    EXPECT_FALSE(TranslateDialect(L"select use from t").database);
}

// The second argument names the parameters that have a value bound. Where the statement uses one
// it becomes a ?, and markers gives the parameter for each ? from left to right.
TEST(SqlDialect, BoundParametersBecomeMarkersInTheOrderTheyAreUsed)
{
    const DialectText text = TranslateDialect(
        L"update t set a = @Parm2 where b = @Parm1 and c = '@Parm1' and d = @Parm2", {L"@Parm1", L"@Parm2"});
    // Two parameters give three markers, since @Parm2 is used twice and so needs its value sent
    // twice. The '@Parm1' in quotes is text and counts for none.
    EXPECT_EQ(text.text, L"update t set a = ? where b = ? and c = '@Parm1' and d = ?");
    EXPECT_EQ(text.markers, (std::vector<std::wstring>{L"@Parm2", L"@Parm1", L"@Parm2"}));
    // A variable that nothing binds stays a name.
    EXPECT_EQ(TranslateDialect(L"select @x", {L"@Parm1"}).text, L"select @x");
}

// After translation a call and an ordinary query both begin with select, so the flag is what tells
// them apart. Blanks before exec do not matter, and exec as a column name is no call.
TEST(SqlDialect, ProcedureCallsAreMarked)
{
    EXPECT_TRUE(TranslateDialect(L"  exec p").procedureCall);
    EXPECT_FALSE(TranslateDialect(L"select exec from t").procedureCall);
    // Two kinds of parameter meet here: @a, left of the equals sign, becomes the procedure's
    // argument name a, while @Parm1, right of it, becomes the marker.
    const DialectText bound = TranslateDialect(L"exec p @a = @Parm1", {L"@Parm1"});
    EXPECT_EQ(bound.text, L"select * from p(a => ?)");
    EXPECT_EQ(bound.markers.size(), 1u);
}

// Declare, select and exec shrink to one call, with the assigned values put in where the call uses
// the variables: @P001 = 5 and @a = @P001 give a => 5. The return variable @s and the word output
// leave nothing in the text.
TEST(SqlDialect, TheVariablesOfABatchStandForTheirValues)
{
    // The value 'a,b' has a comma inside its quotes, so the assignments cannot simply be split at
    // commas.
    const Rewrite batches[] = {
        {L"DECLARE @P001 int SELECT @P001 = 5 exec p @a = @P001 output ", L"select * from p(a => 5)"},
        {L"DECLARE @s int, @P002 double precision, @P003 varchar(20) SELECT @P002 = 1.5, @P003 = 'a,b' "
         L"exec @s = p @a = @P002 output , @b = @P003 output ",
         L"select * from p(a => 1.5, b => 'a,b')"},
        // Declared without a value, a variable is null; a cursor's declaration is the server's.
        {L"DECLARE @x int exec p @a = @x output", L"select * from p(a => null)"},
        {L"declare c cursor for select 1", L"declare c cursor for select 1"},
    };
    for (const Rewrite& batch : batches)
        EXPECT_EQ(TranslateDialect(batch.written).text, batch.sent) << batch.written;
}

// Two halves of changing the row that a cursor stands on. The first makes the select bring the
// ctid, which is the place of a row in its PostgreSQL table; the second puts that value into the
// where of the change. An update gives the row a new ctid, so a value read before it no longer
// finds the row.
TEST(SqlDialect, ACursorThatChangesRowsReadsTheirIdentities)
{
    // The ctid goes behind the columns asked for, so a and b keep their positions. It carries the
    // alias where the table has one: dbo.t x gives x.ctid. The from of a subquery in the list must
    // not be taken for the select's own: with max(a) from u inside, the identity is still y.ctid.
    // An empty sent means that the select gets no identity.
    const Rewrite selects[] = {
        {L"select a, b from t where a > 1 order by a", L"select a, b , t.ctid from t where a > 1 order by a"},
        {L"select * from dbo.t x", L"select * , x.ctid from dbo.t x"},
        {L"select (select max(a) from u), b from \"T\" as y",
         L"select (select max(a) from u), b , y.ctid from \"T\" as y"},
        // Rows of no single table have no identity.
        {L"select a from t, u where t.a = u.a", L""},
        {L"select a from t join u on t.a = u.a", L""},
        {L"select distinct a from t", L""},
        {L"select a, count(*) from t group by a", L""},
        {L"select a from t union select a from u", L""},
        {L"update t set a = 1", L""},
    };
    for (const Rewrite& select : selects)
        EXPECT_EQ(SelectWithRowIdentity(select.written), select.sent) << select.written;

    // The brackets are needed because and binds tighter than or: without them, a = 2 or b = 3 and
    // ctid = '(0,4)' would change all rows where a is 2. A where current of gives way to the ctid
    // as a whole, and a closing semicolon is dropped, since the condition has to end the
    // statement.
    const Rewrite changes[] = {
        {L"update t set a = 1", L"update t set a = 1 where ctid = '(0,4)'"},
        {L"update t set a = 1 where current of qvccur1", L"update t set a = 1 where ctid = '(0,4)'"},
        {L"update t set a = 1 where a = 2 or b = 3;", L"update t set a = 1 where (a = 2 or b = 3) and ctid = '(0,4)'"},
        {L"delete from t", L"delete from t where ctid = '(0,4)'"},
    };
    for (const Rewrite& change : changes)
        EXPECT_EQ(AtRowIdentity(change.written, L"(0,4)"), change.sent) << change.written;
}

} // namespace
} // namespace kz::cl
