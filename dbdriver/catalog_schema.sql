-- The catalog as the driver reads it: views over the server's own catalog, in a schema of their own that every
-- connection finds after its own schemas. Installing it again replaces what is there.

create schema if not exists kzcompat;

-- Objects: tables (U), views (V), procedures (P) and triggers (TR); their owner is their schema.
create or replace view kzcompat.sysobjects as
select c.oid::int as id, c.relname::text as name,
       case when c.relkind in ('v', 'm') then 'V' when n.nspname like 'pg\_temp%' then 'U' else 'U' end::varchar(2) as type,
       c.relnamespace::int as uid, 0 as sysstat,
       -- A table's first trigger of each event (delete 8, insert 4, update 16 of the trigger's type).
       coalesce((select min(t.oid)::int from pg_trigger t
                 where t.tgrelid = c.oid and not t.tgisinternal and t.tgtype & 8 <> 0), 0) as deltrig,
       coalesce((select min(t.oid)::int from pg_trigger t
                 where t.tgrelid = c.oid and not t.tgisinternal and t.tgtype & 4 <> 0), 0) as instrig,
       coalesce((select min(t.oid)::int from pg_trigger t
                 where t.tgrelid = c.oid and not t.tgisinternal and t.tgtype & 16 <> 0), 0) as updtrig,
       -- 8: the table has a primary key.
       (case when exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype = 'p') then 8 else 0 end)
           as sysstat2
from pg_class c join pg_namespace n on n.oid = c.relnamespace
where c.relkind in ('r', 'p', 'v', 'm')
  and n.nspname not in ('pg_catalog', 'information_schema', 'kzcompat') and n.nspname not like 'pg\_toast%'
  -- Temporary tables are those of the session alone: another session's cannot be read.
  and (n.nspname not like 'pg\_temp%' or n.oid = pg_my_temp_schema())
union all
select p.oid::int, p.proname::text, 'P', p.pronamespace::int, 0, 0, 0, 0, 0
from pg_proc p join pg_namespace n on n.oid = p.pronamespace
where n.nspname not in ('pg_catalog', 'information_schema', 'kzcompat') and p.prokind in ('f', 'p')
union all
select t.oid::int, t.tgname::text, 'TR', c.relnamespace::int, 0, t.tgrelid::int, 0, 0, 0
from pg_trigger t join pg_class c on c.oid = t.tgrelid
where not t.tgisinternal
union all
-- Foreign keys (RI), owned as their table is.
select k.oid::int, k.conname::text, 'RI', c.relnamespace::int, 0, 0, 0, 0, 0
from pg_constraint k join pg_class c on c.oid = k.conrelid
where k.contype = 'f';

-- The system databases' objects: the system procedures of this catalog, among them the product's catalog procedures.
create or replace view kzcompat.system_sysobjects as
select p.oid::int as id, p.proname::text as name, 'P'::varchar(2) as type, p.pronamespace::int as uid, 0 as sysstat,
       0 as deltrig, 0 as instrig, 0 as updtrig
from pg_proc p join pg_namespace n on n.oid = p.pronamespace
where n.nspname = 'kzcompat' and p.proname like 'sp\_%';

-- The number of a procedure in its group: the overloads of one name and owner, in the order they were made.
create or replace view kzcompat.procedure_numbers as
select p.oid, row_number() over (partition by p.pronamespace, p.proname order by p.oid)::int as number
from pg_proc p;

-- Types of the dialect that the server has no name for: domains over its own types, so that a column keeps the
-- type it was declared with. A domain made once stays.
do $$
declare
    d record;
begin
    for d in select * from (values ('tinyint', 'smallint check (value between 0 and 255)'),
                                   ('smallmoney', 'numeric(10,4)'), ('money', 'numeric(19,4)'),
                                   ('smalldatetime', 'timestamp(0)'), ('timestamp', 'bytea'),
                                   ('unsigned_smallint', 'int check (value between 0 and 65535)'),
                                   ('unsigned_int', 'bigint check (value between 0 and 4294967295)'),
                                   ('unsigned_bigint', 'numeric(20) check (value >= 0)')) as v(name, base) loop
        if not exists (select 1 from pg_type t join pg_namespace n on n.oid = t.typnamespace
                       where n.nspname = 'kzcompat' and t.typname = d.name) then
            execute format('create domain kzcompat.%I as %s', d.name, d.base);
        end if;
    end loop;
end $$;

-- The user type numbers of the dialect's types that are domains here.
create or replace function kzcompat.user_type(t oid) returns int language sql stable as $$
select coalesce((select case t.typname when 'tinyint' then 5 when 'smallmoney' then 21 when 'smalldatetime' then 22
                        when 'timestamp' then 80 when 'unsigned_smallint' then 44 when 'unsigned_int' then 45
                        when 'unsigned_bigint' then 46 when 'money' then 11 end
                 from pg_type t join pg_namespace n on n.oid = t.typnamespace
                 where t.oid = $1 and n.nspname = 'kzcompat'), 0)
$$;

-- The server type numbers of the driver's data type table, with the lengths the catalog records carry.
create or replace function kzcompat.native_type(t oid) returns int language sql immutable as $$
select case t
    when 'kzcompat.tinyint'::regtype then 48 when 'kzcompat.smallmoney'::regtype then 122
    when 'kzcompat.money'::regtype then 60 when 'kzcompat.smalldatetime'::regtype then 58
    when 'kzcompat."timestamp"'::regtype then 37 when 'kzcompat.unsigned_smallint'::regtype then 65
    when 'kzcompat.unsigned_int'::regtype then 66 when 'kzcompat.unsigned_bigint'::regtype then 67
    when 'int4'::regtype then 56 when 'int2'::regtype then 52 when 'int8'::regtype then 191
    when 'bool'::regtype then 50 when 'varchar'::regtype then 39 when 'bpchar'::regtype then 47
    when 'text'::regtype then 35 when 'numeric'::regtype then 63 when 'float8'::regtype then 62
    when 'float4'::regtype then 59 when 'timestamp'::regtype then 61 when 'timestamptz'::regtype then 61
    when 'date'::regtype then 49 when 'time'::regtype then 51 when 'bytea'::regtype then 34
    else 39 end
$$;

create or replace view kzcompat.syscolumns as
select a.attrelid::int as id, a.attnum::int as colid,
       ((case when a.attnotnull then 0 else 8 end)
        | (case when a.attidentity <> '' or coalesce(pg_get_expr(d.adbin, d.adrelid), '') like 'nextval(%' then 128 else 0 end))::int as status,
       kzcompat.native_type(a.atttypid) as type,
       (case when a.atttypid in ('varchar'::regtype, 'bpchar'::regtype)
             then case when a.atttypmod > 4 then a.atttypmod - 4 else 16294 end
             when a.atttypid = 'numeric'::regtype then 17
             when a.atttypid in ('text'::regtype, 'bytea'::regtype) then 16
             when a.attlen > 0 then a.attlen else 255 end)::int as length,
       a.attname::text as name,
       (case when a.atttypid = 'text'::regtype then 19 when a.atttypid = 'bpchar'::regtype then 1
             else kzcompat.user_type(a.atttypid) end)::int as usertype,
       (case when a.atttypid = 'numeric'::regtype then case when a.atttypmod > 4 then ((a.atttypmod - 4) >> 16) & 65535 else 38 end
             else null end)::int as prec,
       (case when a.atttypid = 'numeric'::regtype then case when a.atttypmod > 4 then (a.atttypmod - 4) & 65535 else 0 end
             else null end)::int as scale,
       coalesce(d.oid::int, 0) as cdefault, 0 as status3, 0 as domain, 0 as number
from pg_attribute a
left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
where a.attnum > 0 and not a.attisdropped
union all
-- The arguments of procedures, named as they are called, under the procedure's number in its group; the columns of a
-- returned table are its result, not arguments.
select p.oid::int, (s.n)::int, 8, kzcompat.native_type(p.proallargtypes_or_args[s.n]),
       coalesce((select case when t.typlen > 0 then t.typlen end from pg_type t where t.oid = p.proallargtypes_or_args[s.n]), 255)::int,
       '@' || coalesce(p.proargnames[s.n], 'arg' || s.n), 0, null, null, 0, 0, 0, p.number
from (select g.oid, g.proargnames, g.proargmodes, coalesce(g.proallargtypes, array(select unnest(g.proargtypes::oid[]))) as proallargtypes_or_args,
             k.number
      from pg_proc g join kzcompat.procedure_numbers k on k.oid = g.oid) p,
     generate_subscripts(p.proallargtypes_or_args, 1) as s(n)
where coalesce(p.proargmodes[s.n], 'i') <> 't';

-- Texts: defaults, and in pieces of 255 characters, as the catalog keeps long texts, view definitions, procedure
-- bodies (under the procedure's number in its group) and triggers.
create or replace view kzcompat.syscomments as
select d.oid::int as id, 1 as colid, 'DEFAULT ' || pg_get_expr(d.adbin, d.adrelid) as text, 0 as number, 0 as colid2
from pg_attrdef d
union all
select c.oid::int, s.n::int, substr(pg_get_viewdef(c.oid), (s.n - 1) * 255 + 1, 255), 0, 0
from pg_class c join pg_namespace n on n.oid = c.relnamespace,
     generate_series(1, greatest(1, (length(pg_get_viewdef(c.oid)) + 254) / 255)) as s(n)
where c.relkind in ('v', 'm') and n.nspname not in ('pg_catalog', 'information_schema')
union all
select p.id, s.n::int, substr(p.text, (s.n - 1) * 255 + 1, 255), p.number, 0
from (select g.oid::int as id, pg_get_functiondef(g.oid) as text, k.number
      from pg_proc g join pg_namespace n on n.oid = g.pronamespace join kzcompat.procedure_numbers k on k.oid = g.oid
      where n.nspname not in ('pg_catalog', 'information_schema') and g.prokind in ('f', 'p')) p,
     generate_series(1, greatest(1, (length(p.text) + 254) / 255)) as s(n)
union all
-- A trigger's text: its definition and the function it runs.
select t.id, s.n::int, substr(t.text, (s.n - 1) * 255 + 1, 255), 0, 0
from (select g.oid::int as id, pg_get_triggerdef(g.oid, true) || E';\n\n' || pg_get_functiondef(g.tgfoid) as text
      from pg_trigger g where not g.tgisinternal) t,
     generate_series(1, greatest(1, (length(t.text) + 254) / 255)) as s(n);

-- Users of the database: the roles; groups are the roles that cannot log in.
create or replace view kzcompat.sysusers as
select r.oid::int as uid, r.oid::int as suid,
       coalesce((select m.roleid::int from pg_auth_members m join pg_roles g on g.oid = m.roleid
                 where m.member = r.oid and not g.rolcanlogin order by m.roleid limit 1), 0) as gid,
       r.rolname::text as name
from pg_roles r where r.rolname not like 'pg\_%'
  and (not r.rolcanlogin or r.rolsuper or has_database_privilege(r.oid, current_database(), 'CONNECT'));

-- Granted rights: 193 select, 195 insert, 196 delete, 197 update, 224 execute; protecttype 1 grant.
create or replace view kzcompat.sysprotects as
select c.oid::int as id, coalesce(x.grantee::int, 0) as uid,
       (case x.privilege_type when 'SELECT' then 193 when 'INSERT' then 195 when 'DELETE' then 196
             when 'UPDATE' then 197 when 'REFERENCES' then 151 else 224 end)::int as action,
       1 as protecttype, null::bytea as columns
from pg_class c, aclexplode(c.relacl) x
where c.relacl is not null
union all
-- The right to create objects in the schema in use stands for creating tables (198), views (207), procedures (222)
-- and rules (236): the server grants them together.
select 0, x.grantee::int, a.action, 1, null::bytea
from pg_namespace n, aclexplode(n.nspacl) x, (values (198), (207), (222), (236)) as a(action)
where n.nspname = current_schema() and x.privilege_type = 'CREATE';

-- Attributes the server keeps for its objects; this server publishes none.
create or replace view kzcompat.sysattributes as
select 0 as class, 0 as attribute, 0 as object, null::text as char_value, 0 as object_cinfo,
       ''::varchar(2) as object_type, 0 as object_info1, null::text as text_value
where false;

create or replace function kzcompat.object_name(id int) returns text language sql stable as $$
select coalesce((select relname::text from pg_class where oid = id::oid),
                (select proname::text from pg_proc where oid = id::oid),
                (select tgname::text from pg_trigger where oid = id::oid))
$$;

-- Publishing procedures as web services is not something this server does.
create or replace function kzcompat.sp_webservices(action text, service text) returns int language plpgsql as $$
begin
    raise exception 'This server does not publish procedures as web services.';
end $$;

create or replace function kzcompat.user_name(uid int) returns text language sql stable as $$
select coalesce((select nspname::text from pg_namespace where oid = uid::oid),
                (select rolname::text from pg_roles where oid = uid::oid))
$$;

create or replace function kzcompat.user_id() returns int language sql stable as $$
select oid::int from pg_roles where rolname = current_user
$$;

create or replace function kzcompat.suser_id() returns int language sql stable as $$
select case when (select rolsuper from pg_roles where rolname = session_user) then 1 else
       (select oid::int from pg_roles where rolname = session_user) end
$$;

-- An object by its name, 'owner.name' or 'name' (a leading "." meaning no owner): a table as written, else as the
-- server folds an unquoted name; a name in the server's own quoting as the server reads it; a procedure.
create or replace function kzcompat.object_id(name text) returns int language plpgsql stable as $$
declare
    found int;
    written text := case when left(name, 1) = '.' then substr(name, 2) else name end;
    dot int := strpos(written, '.');
begin
    if strpos(written, '"') = 0 then
        begin
            found := (case when dot > 0
                           then kzcompat.table_of(nullif(left(written, dot - 1), ''), substr(written, dot + 1))
                           else kzcompat.table_of(null, written) end)::oid::int;
        exception when others then
            found := null;
        end;
        if found is not null then
            return found;
        end if;
    end if;
    begin
        found := to_regclass(written)::oid::int;
    exception when others then
        found := null;
    end;
    -- A procedure of several overloads is its group, found by the first.
    return coalesce(found,
                    (select min(p.oid)::int from pg_proc p join pg_namespace n on n.oid = p.pronamespace
                     where case when dot > 0
                                then n.nspname in (left(written, dot - 1), lower(left(written, dot - 1)))
                                     and p.proname in (substr(written, dot + 1), lower(substr(written, dot + 1)))
                                else p.proname in (written, lower(written)) and pg_function_is_visible(p.oid) end));
end $$;

create or replace function kzcompat.charindex(sought text, within text) returns int language sql immutable as $$
select strpos(within, sought)
$$;

create or replace function kzcompat.sign(n int) returns int language sql immutable as $$
select case when n > 0 then 1 when n < 0 then -1 else 0 end
$$;

-- Logins are the roles that can log in; groups are the roles that cannot; a user of a database is a login that
-- may connect to it. Names go into the statements as identifiers and passwords as literals, never as text of them.
create or replace view kzcompat.syslogins as
select r.oid::int as suid, r.rolname::text as name, null::text as dbname, null::text as password
from pg_roles r where r.rolcanlogin;

create or replace function kzcompat.sp_addlogin(loginame text, passwd text default null, defdb text default null,
                                                deflanguage text default null, fullname text default null)
returns int language plpgsql as $$
begin
    execute format('create role %I login password %L', loginame, passwd);
    return 0;
end $$;

create or replace function kzcompat.sp_droplogin(loginame text) returns int language plpgsql as $$
begin
    -- What this database granted it goes with it; anything it owns keeps the login.
    execute format('revoke connect on database %I from %I', current_database(), loginame);
    execute format('revoke usage on schema public from %I', loginame);
    if not exists (select 1 from pg_class c join pg_roles r on r.oid = c.relowner where r.rolname = loginame) then
        execute format('drop owned by %I', loginame);
    end if;
    execute format('drop role %I', loginame);
    return 0;
end $$;

create or replace function kzcompat.sp_password(caller_pwd text, new_pwd text, loginame text default null)
returns int language plpgsql as $$
begin
    execute format('alter role %I password %L', coalesce(loginame, session_user), new_pwd);
    return 0;
end $$;

create or replace function kzcompat.sp_addgroup(grpname text) returns int language plpgsql as $$
begin
    execute format('create role %I nologin', grpname);
    return 0;
end $$;

create or replace function kzcompat.sp_dropgroup(grpname text) returns int language plpgsql as $$
begin
    -- What this database granted it goes with it; a group that owns objects stays.
    if not exists (select 1 from pg_class c join pg_roles r on r.oid = c.relowner where r.rolname = grpname) then
        execute format('drop owned by %I', grpname);
    end if;
    execute format('drop role %I', grpname);
    return 0;
end $$;

create or replace function kzcompat.sp_changegroup(grpname text, name_in_db text) returns int language plpgsql as $$
declare
    old_group text;
begin
    for old_group in select g.rolname from pg_auth_members m join pg_roles g on g.oid = m.roleid
                     join pg_roles u on u.oid = m.member where u.rolname = name_in_db and not g.rolcanlogin loop
        execute format('revoke %I from %I', old_group, name_in_db);
    end loop;
    if grpname is not null and grpname <> 'public' then
        execute format('grant %I to %I', grpname, name_in_db);
    end if;
    return 0;
end $$;

create or replace function kzcompat.sp_adduser(loginame text, name_in_db text default null, grpname text default null)
returns int language plpgsql as $$
begin
    execute format('grant connect on database %I to %I', current_database(), loginame);
    execute format('grant usage on schema public to %I', loginame);
    perform kzcompat.sp_changegroup(grpname, loginame);
    return 0;
end $$;

create or replace function kzcompat.sp_dropuser(name_in_db text) returns int language plpgsql as $$
begin
    execute format('revoke connect on database %I from %I', current_database(), name_in_db);
    execute format('revoke usage on schema public from %I', name_in_db);
    return 0;
end $$;

create or replace function kzcompat.sp_helpuser()
returns table (users_name text, id_in_db int, group_name text, login_name text, default_db text)
language sql stable as $$
select r.rolname::text, r.oid::int,
       coalesce((select g.rolname::text from pg_auth_members m join pg_roles g on g.oid = m.roleid
                 where m.member = r.oid and not g.rolcanlogin order by g.rolname limit 1), 'public'),
       r.rolname::text, current_database()::text
from pg_roles r
where r.rolcanlogin and (r.rolsuper or has_database_privilege(r.oid, current_database(), 'CONNECT'))
  and r.rolname not like 'pg\_%'
order by 1
$$;

-- The databases of the server, with their size in kilobytes where the login may read it.
create or replace function kzcompat.sp_databases()
returns table (database_name text, database_size int, remarks text) language sql stable as $$
select d.datname::text,
       case when has_database_privilege(d.oid, 'CONNECT') then (pg_database_size(d.oid) / 1024)::int end,
       null::text
from pg_database d where d.datallowconn and not d.datistemplate order by 1
$$;

create or replace function kzcompat.sp_helpgroup() returns table (group_name text, group_id int)
language sql stable as $$
select 'public'::text, 0
union all
select * from (select r.rolname::text, r.oid::int from pg_roles r
               where not r.rolcanlogin and r.rolname not like 'pg\_%' order by 1) g
$$;

create or replace function kzcompat.user_id(name text) returns int language sql stable as $$
select case when lower(name) = 'public' then 0 else (select oid::int from pg_roles where rolname = name) end
$$;

-- Acts as the named role when the session may; null acts as the session's own role again.
-- Acting as another user: a user whose rights the login may take, or the owner of a schema that is no user, whose
-- objects the login then grants on with its own rights. Any other name fails.
create or replace function kzcompat.setuser(who text) returns int language plpgsql as $$
begin
    if who is null then
        execute 'reset role';
    elsif exists (select 1 from pg_roles where rolname = who) then
        if not pg_has_role(session_user, who, 'MEMBER') then
            raise exception 'The login % may not act as the user %.', session_user, who;
        end if;
        execute format('set role %I', who);
    elsif not exists (select 1 from pg_namespace where nspname = who) then
        raise exception 'There is no user % in this database.', who;
    end if;
    return 0;
end $$;

create or replace function kzcompat.sp_grantcreate(granted boolean, who text) returns int language plpgsql as $$
declare
    grantee text := case when lower(who) = 'public' then 'public' else quote_ident(who) end;
begin
    if granted then
        execute format('grant create on schema %I to ', current_schema()) || grantee;
    else
        execute format('revoke create on schema %I from ', current_schema()) || grantee;
    end if;
    return 0;
end $$;

-- The rights granted on a table, the whole table's as the column "All".
create or replace function kzcompat.sp_helprotect(objname text)
returns table (grantor text, grantee text, type text, action text, object text, "column" text)
language sql stable as $$
select pg_get_userbyid(x.grantor)::text,
       case when x.grantee = 0 then 'public' else pg_get_userbyid(x.grantee)::text end,
       'Grant'::text, initcap(x.privilege_type)::text, c.relname::text, 'All'::text
from pg_class c, aclexplode(c.relacl) x
where c.oid = to_regclass(objname)
union all
select pg_get_userbyid(x.grantor)::text,
       case when x.grantee = 0 then 'public' else pg_get_userbyid(x.grantee)::text end,
       'Grant'::text, initcap(x.privilege_type)::text, c.relname::text, a.attname::text
from pg_class c join pg_attribute a on a.attrelid = c.oid, aclexplode(a.attacl) x
where c.oid = to_regclass(objname) and a.attnum > 0 and not a.attisdropped
$$;

-- A table found by the name the caller wrote: as written, else as the server folds an unquoted name.
create or replace function kzcompat.table_of(owner text, tab text) returns regclass language sql stable as $$
select coalesce(to_regclass(case when owner is null then '' else quote_ident(owner) || '.' end || quote_ident(tab)),
                to_regclass(case when owner is null then '' else quote_ident(lower(owner)) || '.' end
                            || quote_ident(lower(tab))))
$$;

-- Renames a table ('name') or a column ('table.column'); the new name is taken as given.
create or replace function kzcompat.sp_rename(objname text, newname text, objtype text default null)
returns int language plpgsql as $$
declare
    dot int := length(objname) - strpos(reverse(objname), '.') + 1;
    tab regclass;
    col text;
begin
    if strpos(objname, '.') > 0 and coalesce(lower(objtype), 'column') = 'column' then
        tab := kzcompat.table_of(null, left(objname, dot - 1));
        if tab is null then
            tab := kzcompat.table_of(split_part(objname, '.', 1), substr(left(objname, dot - 1),
                                     strpos(objname, '.') + 1));
        end if;
        col := substr(objname, dot + 1);
        if tab is not null and not exists (select 1 from pg_attribute where attrelid = tab and attname = col
                                           and attnum > 0 and not attisdropped) then
            col := lower(col);
        end if;
        if tab is null then
            raise exception 'Table ''%'' does not exist.', left(objname, dot - 1);
        end if;
        execute format('alter table %s rename column %I to %I', tab, col, newname);
        return 0;
    end if;
    tab := kzcompat.table_of(null, objname);
    if tab is null then
        raise exception 'Object ''%'' does not exist.', objname;
    end if;
    if (select relkind from pg_class where oid = tab) in ('v', 'm') then
        execute format('alter view %s rename to %I', tab, newname);
    else
        execute format('alter table %s rename to %I', tab, newname);
    end if;
    return 0;
end $$;

-- Drops the index of that name on that table.
create or replace function kzcompat.sp_dropindex(owner text, tab text, ind text) returns int language plpgsql as $$
declare
    t regclass := kzcompat.table_of(owner, tab);
    schema_name text;
begin
    select n.nspname into schema_name from pg_class i join pg_index x on x.indexrelid = i.oid
    join pg_namespace n on n.oid = i.relnamespace where x.indrelid = t and i.relname = ind;
    if schema_name is null then
        raise exception 'Cannot drop the index ''%.%'', because it does not exist.', tab, ind;
    end if;
    execute format('drop index %I.%I', schema_name, ind);
    return 0;
end $$;

-- Drops the trigger of that name: of the owner's tables when an owner is named, else of the tables in the search path.
create or replace function kzcompat.sp_droptrigger(owner text, trig text) returns int language plpgsql as $$
declare
    found_count int;
    target text;
begin
    select count(*), min(format('%I on %I.%I', t.tgname, n.nspname, c.relname)) into found_count, target
    from pg_trigger t join pg_class c on c.oid = t.tgrelid join pg_namespace n on n.oid = c.relnamespace
    where not t.tgisinternal and t.tgname = trig
      and (case when owner is null then n.nspname = any (current_schemas(false)) else n.nspname = owner end);
    if found_count = 0 then
        raise exception 'Cannot drop the trigger ''%'', because it does not exist.', trig;
    end if;
    if found_count > 1 then
        raise exception 'The trigger name ''%'' is used on % tables; name its owner.', trig, found_count;
    end if;
    execute 'drop trigger ' || target;
    return 0;
end $$;

-- The indexes of a table ('owner.table' or 'table'), one row each: name, key count, the names of its first 16 key
-- columns, unique, clustered, 0x800 for the primary key's, and 2 for an index that one of the table's own
-- constraints owns.
create or replace function kzcompat.sp_kz170index(objname text)
returns table (name text, keycnt int,
                key1 text,
                key2 text,
                key3 text,
                key4 text,
                key5 text,
                key6 text,
                key7 text,
                key8 text,
                key9 text,
                key10 text,
                key11 text,
                key12 text,
                key13 text,
                key14 text,
                key15 text,
                key16 text,
                isunique smallint, isclustered smallint, status2 smallint, status int)
language sql stable as $$
select i.relname::text, x.indnkeyatts::int,
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[0]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[1]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[2]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[3]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[4]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[5]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[6]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[7]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[8]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[9]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[10]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[11]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[12]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[13]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[14]),
       (select a.attname::text from pg_attribute a where a.attrelid = x.indrelid and a.attnum = x.indkey[15]),
       x.indisunique::int::smallint, x.indisclustered::int::smallint,
       (case when x.indisprimary then 2048 else 0 end)::smallint,
       (case when exists (select 1 from pg_constraint c where c.conindid = x.indexrelid and c.conrelid = x.indrelid
                          and c.contype in ('p', 'u', 'x')) then 2 else 0 end)::int
from pg_index x join pg_class i on i.oid = x.indexrelid
where x.indrelid = case when strpos(objname, '.') > 0 and split_part(objname, '.', 1) <> ''
                        then kzcompat.table_of(split_part(objname, '.', 1), substr(objname, strpos(objname, '.') + 1))
                        else kzcompat.table_of(null, substr(objname, strpos(objname, '.') + 1)) end
order by i.relname
$$;

-- Indexes: 1 for the clustered index, 2 on for the others in the order they were made; status 2 unique, 16
-- clustered, 2048 the primary key's; status2 2 for an index that one of its table's constraints owns. The key count
-- of an index that is not clustered counts the row's own locator as the dialect's does.
create or replace view kzcompat.sysindexes as
select x.indrelid::int as id, i.relname::text as name,
       (case when x.indisclustered then 1
             else 1 + row_number() over (partition by x.indrelid, x.indisclustered order by x.indexrelid) end)::int
           as indid,
       (x.indnkeyatts + case when x.indisclustered then 0 else 1 end)::int as keycnt,
       ((case when x.indisunique then 2 else 0 end) | (case when x.indisclustered then 16 else 0 end)
        | (case when x.indisprimary then 2048 else 0 end))::int as status,
       (case when exists (select 1 from pg_constraint c where c.conindid = x.indexrelid and c.conrelid = x.indrelid
                          and c.contype in ('p', 'u', 'x')) then 2 else 0 end)::int as status2
from pg_index x join pg_class i on i.oid = x.indexrelid;

-- The name of the key column at keyno (from 1) of the index indid of a table, null past its last.
create or replace function kzcompat.index_col(objname text, indid int, keyno int) returns text
language sql stable as $$
select a.attname::text
from pg_index x join pg_attribute a on a.attrelid = x.indrelid and a.attnum = x.indkey[keyno - 1]
where x.indrelid = kzcompat.object_id(objname)::oid and keyno between 1 and x.indnkeyatts
  and (case when x.indisclustered then 1
            else 2 + (select count(*) from pg_index y where y.indrelid = x.indrelid and not y.indisclustered
                      and y.indexrelid < x.indexrelid) end) = indid
$$;

-- Constraints of tables: status 64 a foreign key, 128 a check, 0 a key.
create or replace view kzcompat.sysconstraints as
select c.oid::int as constrid, c.conrelid::int as tableid, 0 as colid,
       (case c.contype when 'f' then 64 when 'c' then 128 else 0 end)::int as status
from pg_constraint c where c.conrelid <> 0;

-- The index statistics of a table, one row for each key column of each index: non_unique 0 for a unique index,
-- type 0 for the clustered index and 3 for the others, collation "A" or "D".
create or replace function kzcompat.sp_statistics(objname text, objowner text default null)
returns table (table_qualifier text, table_owner text, table_name text, non_unique smallint, index_qualifier text,
               index_name text, type smallint, seq_in_index smallint, column_name text, "collation" char(1),
               cardinality int, pages int)
language sql stable as $$
select current_database()::text, n.nspname::text, t.relname::text, (not x.indisunique)::int::smallint,
       t.relname::text, i.relname::text, (case when x.indisclustered then 0 else 3 end)::smallint, k.n::smallint,
       a.attname::text, (case when k.opt & 1 = 1 then 'D' else 'A' end)::char(1), null::int, null::int
from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid
join pg_namespace n on n.oid = t.relnamespace
cross join unnest(x.indkey::int2[], x.indoption::int2[]) with ordinality k(attnum, opt, n)
join pg_attribute a on a.attrelid = x.indrelid and a.attnum = k.attnum
where x.indrelid = kzcompat.table_of(nullif($2, ''), $1) and k.n <= x.indnkeyatts
order by i.relname, k.n
$$;

-- Foreign keys: the referencing table, the referenced one, and their key columns in key order.
create or replace view kzcompat.sysreferences as
select c.oid::int as constrid, c.conrelid::int as tableid, c.confrelid::int as reftabid,
       cardinality(c.conkey)::int as keycnt,
       c.conkey[1]::int as fokey1, c.conkey[2]::int as fokey2, c.conkey[3]::int as fokey3, c.conkey[4]::int as fokey4, c.conkey[5]::int as fokey5, c.conkey[6]::int as fokey6, c.conkey[7]::int as fokey7, c.conkey[8]::int as fokey8, c.conkey[9]::int as fokey9, c.conkey[10]::int as fokey10, c.conkey[11]::int as fokey11, c.conkey[12]::int as fokey12, c.conkey[13]::int as fokey13, c.conkey[14]::int as fokey14, c.conkey[15]::int as fokey15, c.conkey[16]::int as fokey16,
       c.confkey[1]::int as refkey1, c.confkey[2]::int as refkey2, c.confkey[3]::int as refkey3, c.confkey[4]::int as refkey4, c.confkey[5]::int as refkey5, c.confkey[6]::int as refkey6, c.confkey[7]::int as refkey7, c.confkey[8]::int as refkey8, c.confkey[9]::int as refkey9, c.confkey[10]::int as refkey10, c.confkey[11]::int as refkey11, c.confkey[12]::int as refkey12, c.confkey[13]::int as refkey13, c.confkey[14]::int as refkey14, c.confkey[15]::int as refkey15, c.confkey[16]::int as refkey16
from pg_constraint c where c.contype = 'f';

-- The tables whose foreign keys refer to the table ('owner.table' or 'table'), as the catalog query lists them.
create or replace function kzcompat.sp_kz170fktable(objname text)
returns table (name text, id int, type varchar(2), uid int, owner text) language sql stable as $$
select o.name, o.id, o.type, o.uid, kzcompat.user_name(o.uid)
from kzcompat.sysobjects o, kzcompat.sysreferences r
where r.reftabid = (case when strpos(objname, '.') > 0
                         then kzcompat.table_of(split_part(objname, '.', 1), substr(objname, strpos(objname, '.') + 1))
                         else kzcompat.table_of(null, objname) end)::oid::int
  and r.tableid = o.id
$$;

-- The triggers of a table, one row each in the catalog query's columns: the trigger's id and name in the columns of
-- the events it fires for (insert, delete, update), 0 and null in the others.
create or replace function kzcompat.sp_kz170triggerlist(id int)
returns table (instrig int, insname text, deltrig int, delname text, updtrig int, updname text)
language sql stable as $$
select case when t.tgtype & 4 <> 0 then t.oid::int else 0 end, case when t.tgtype & 4 <> 0 then t.tgname::text end,
       case when t.tgtype & 8 <> 0 then t.oid::int else 0 end, case when t.tgtype & 8 <> 0 then t.tgname::text end,
       case when t.tgtype & 16 <> 0 then t.oid::int else 0 end, case when t.tgtype & 16 <> 0 then t.tgname::text end
from pg_trigger t where not t.tgisinternal and t.tgrelid = $1::oid order by t.tgname
$$;

-- The texts of an object in the catalog's pieces, in order; number and location are the dialect's and name no
-- other text here.
create or replace function kzcompat.sp_kz170text(id int, number int default null, location int default null)
returns table (text text) language sql stable as $$
select c.text from kzcompat.syscomments c where c.id = $1 order by c.colid
$$;

-- The temporary database's objects: the session's temporary tables, each of a "#" name under the name the
-- temporary database keeps, padded with "_" to 12 characters and followed by 17 characters of its own: "00", the
-- session's number in five digits and the table's id in ten. Another session's cannot be read from this one.
create or replace view kzcompat.tempdb_sysobjects as
select c.oid::int as id,
       (case when c.relname like '#%'
             then c.relname || repeat('_', greatest(0, 12 - length(c.relname))) || '00'
                  || lpad((pg_backend_pid() % 100000)::text, 5, '0') || lpad((c.oid::bigint % 10000000000)::text, 10, '0')
             else c.relname::text end)::text as name,
       'U'::varchar(2) as type, c.relowner::int as uid, 0 as sysstat, 0 as deltrig, 0 as instrig, 0 as updtrig
from pg_class c
where c.relnamespace = pg_my_temp_schema() and c.relkind in ('r', 'p');

-- The tables a login may use ('S', 'U', 'V'; or of the type letters in types), of the name and owner patterns.
create or replace function kzcompat.sp_kz170table(tabname text default null, owner text default null,
                                                  unused text default null, types text default null)
returns table (name text, id int, type varchar(2), uid int, owner_name text) language sql stable as $$
select o.name, o.id, o.type, o.uid, kzcompat.user_name(o.uid)
from kzcompat.sysobjects o
where strpos(coalesce(types, 'SUV'), o.type) > 0 and o.type in ('S', 'U', 'V')
  and (tabname is null or o.name like tabname) and (owner is null or kzcompat.user_name(o.uid) like owner)
  and o.uid <> coalesce(pg_my_temp_schema()::int, 0)
  and (pg_has_role((select c.relowner from pg_class c where c.oid = o.id::oid), 'USAGE')
       or has_table_privilege(o.id::oid, 'SELECT, INSERT, UPDATE, DELETE'))
$$;

-- The session's temporary tables: of a name given with its "#" (the stored names that begin with it), else of a
-- pattern of the name after the "#".
create or replace function kzcompat.sp_kz170temptab(tabname text default null, owner text default null)
returns table (name text, id int, type varchar(2), uid int, owner_name text) language sql stable as $$
select o.name, o.id, o.type, o.uid, kzcompat.user_name(o.uid)
from kzcompat.tempdb_sysobjects o
where o.name like '#%'
  and (tabname is null
       or (tabname like '#%' and substr(o.name, 1, length(tabname)) = tabname)
       or (tabname not like '#%' and substr(o.name, 2) like tabname))
  and (owner is null or kzcompat.user_name(o.uid) like owner)
$$;

-- The columns of a table by its id in the catalog query's columns, the default's text with each.
create or replace function kzcompat.sp_kz170column(id int)
returns table (colid int, status int, type int, length int, name text, usertype int, prec int, scale int,
               text text) language sql stable as $$
select c.colid, c.status, c.type, c.length, c.name, c.usertype, c.prec, c.scale, m.text
from kzcompat.syscolumns c left join kzcompat.syscomments m on c.cdefault <> 0 and m.id = c.cdefault and m.colid = 1
where c.id = $1 and c.status3 <> 1
order by c.colid
$$;

-- Whether a table ('owner.table' or 'table') has a primary key: the call's return status, 1 or 0.
create or replace function kzcompat.sp_kz170pkcheck(objname text, out return_status int) language sql stable as $$
select case when exists (select 1 from pg_constraint c where c.contype = 'p'
                         and c.conrelid = kzcompat.object_id(objname)::oid) then 1 else 0 end
$$;

-- The procedures of the database (location 1) and, with sysprocs 1, the system procedures (location 2), as the
-- catalog query lists them.
create or replace function kzcompat.sp_kz170proclist(sysprocs int)
returns table (id int, name text, uid int, owner text, number smallint, location smallint)
language sql stable as $$
select o.id, o.name, o.uid, kzcompat.user_name(o.uid), c.number::smallint, 1::smallint
from kzcompat.sysobjects o join kzcompat.syscomments c on c.id = o.id and c.colid = 1 and c.colid2 = 0
where o.type = 'P'
union
select o.id, o.name, o.uid, kzcompat.user_name(o.uid), c.number::smallint, 2::smallint
from kzcompat.system_sysobjects o join kzcompat.syscomments c on c.id = o.id and c.colid = 1 and c.colid2 = 0
where sysprocs = 1
order by 2, 4, 5, 6
$$;

-- The arguments of a procedure of its group's number, in the catalog query's columns.
drop function if exists kzcompat.sp_kz170procdesc(int, smallint);
create or replace function kzcompat.sp_kz170procdesc(id int, number int)
returns table (name text, type smallint, length int, colid smallint, prec smallint, scale smallint)
language sql stable as $$
select c.name, c.type::smallint, c.length, c.colid::smallint, c.prec::smallint, c.scale::smallint
from kzcompat.syscolumns c where c.id = $1 and c.number = $2 order by c.colid
$$;

-- Row timestamps: a new one for each change of a row, eight bytes from a counter of the database; a row compared
-- with the timestamp it was read with is refused when another change has given it a new one since.
create sequence if not exists kzcompat.timestamps;
create or replace function kzcompat.next_timestamp() returns kzcompat."timestamp" language sql volatile as $$
select int8send(nextval('kzcompat.timestamps'))::kzcompat."timestamp"
$$;
create or replace function kzcompat.tsequal(current_value bytea, read_value bytea) returns boolean
language plpgsql as $$
begin
    if current_value is distinct from read_value then
        raise exception 'The row was changed since it was read: its timestamp is no longer the one given.';
    end if;
    return true;
end $$;
grant usage on sequence kzcompat.timestamps to public;

-- Every login reads the catalog.
grant usage on schema kzcompat to public;
grant select on all tables in schema kzcompat to public;

-- The version of these views, which the driver compares with its own.
comment on schema kzcompat is '23';
