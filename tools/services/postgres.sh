# The private PostgreSQL cluster of a checkout, and the ODBC data sources that reach it and the sample database.
#
# The cluster lives in build/postgres/ and listens on a loopback port of its own, chosen once when it is made and
# kept in build/postgres/port, so that several checkouts run side by side. Its superuser "kz" logs in with the
# password in build/postgres/password, made at random when the cluster is made. When ./kz runs as root, the server
# runs as the unprivileged "postgres" user. The data sources are written to build/odbc/, which tools/wine.sh names
# to Wine's ODBC bridge through ODBCSYSINI: they are the system's data sources, beside the user's own.

kz_services+=(postgres)

# As root the server runs as "postgres", which must reach its folder (tools/wine.sh).
postgres_dir=$(service_folder postgres postgres)
# Empty on a machine that has no server yet, which ./kz install is about to give it.
postgres_bin=${KZ_POSTGRES_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)}
odbc_dir=$root/build/odbc
# The sample database is one file, build/odbc/cvxdemo170.db, which the data sources "KZ SQLite" and "CVX Demo DB
# V170" name: a link to the copy that an earlier IDE of ./kz run made in the user's folder of its Wine prefix, where
# there is one, else a copy of the build's sample of its own.
sampledb_user_copy="$root/build/wine/project/drive_c/users/$(id -un)/AppData/Local/Orlwick/Korvane 17.0/cvxdemo170.db"
sampledb_install=$root/build/x64/bin/cvxdemo170.db
sampledb_file=$root/build/odbc/cvxdemo170.db

# Runs a server program as the owner of the cluster.
postgres_as_owner() {
    if ((EUID == 0)); then
        # From a folder that it can enter: the checkout's may be private to root.
        (cd / && runuser -u postgres -- "$@")
    else
        "$@"
    fi
}

postgres_port() { cat "$postgres_dir/port"; }

# A free loopback port, starting from one that the checkout's path picks, so that checkouts rarely meet.
postgres_pick_port() {
    local port=$((20000 + $(cksum <<<"$root" | cut -d' ' -f1) % 20000)) tries
    for ((tries = 0; tries < 200; tries++, port++)); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo "No free loopback port for the database server" >&2
    return 1
}

postgres_init() {
    [[ -f $postgres_dir/data/PG_VERSION ]] && return
    echo "Making the database server's cluster in ${postgres_dir#"$root"/}"
    empty_folder "$postgres_dir"
    mkdir -p "$postgres_dir/data" "$postgres_dir/socket"
    postgres_pick_port >"$postgres_dir/port"
    (umask 077 && head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$postgres_dir/password")
    local pwfile=$postgres_dir/socket/pwfile
    cp "$postgres_dir/password" "$pwfile"
    if ((EUID == 0)); then chown -R postgres: "$postgres_dir/data" "$postgres_dir/socket"; fi
    postgres_as_owner "$postgres_bin/initdb" -D "$postgres_dir/data" -U kz --pwfile="$pwfile" -E UTF8 \
        --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >"$postgres_dir/initdb.log" 2>&1 || {
        cat "$postgres_dir/initdb.log" >&2
        return 1
    }
    rm -f "$pwfile"
}

postgres_running() {
    [[ -f $postgres_dir/data/postmaster.pid ]] &&
        postgres_as_owner "$postgres_bin/pg_ctl" -D "$postgres_dir/data" status >/dev/null 2>&1
}

postgres_psql() {
    postgres_as_owner env PGOPTIONS="-c client_min_messages=warning" "$postgres_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$postgres_dir/socket" -p "$(postgres_port)" \
        -U kz "$@"
}

# The sample data, loaded again whenever its script changes.
postgres_load_sample() {
    local script=$root/examples/sampledb/sampledb.sql stamp
    stamp=$(cksum <"$script")
    [[ -f $postgres_dir/sample.loaded && $(cat "$postgres_dir/sample.loaded") == "$stamp" ]] && return
    echo "Loading the sample database into the database server"
    postgres_psql -d postgres -c 'drop database if exists kzdemo' -c 'create database kzdemo' &&
        "$root/examples/sampledb/dialect" postgres <"$script" | postgres_psql -d kzdemo >/dev/null &&
        echo "$stamp" >"$postgres_dir/sample.loaded"
}

sampledb_place() {
    mkdir -p "$odbc_dir"
    if [[ -f $sampledb_user_copy ]]; then
        [[ $(readlink "$sampledb_file" 2>/dev/null) == "$sampledb_user_copy" ]] ||
            ln -sfn "$sampledb_user_copy" "$sampledb_file"
    elif [[ ! -f $sampledb_file && -f $sampledb_install ]]; then
        rm -f "$sampledb_file"
        cp "$sampledb_install" "$sampledb_file"
    fi
}

# The drivers by path, and the data sources: "KZ PostgreSQL" (the cluster), "KZ SQLite" and the demo data source
# (both the sample database). The sample keeps its foreign keys (FKSupport), and a missing file is an error rather
# than a new empty database (NoCreat). The server's rows come through a cursor a thousand at a time
# (UseDeclareFetch), so that a large result is never held whole.
odbc_write_ini() {
    local drivers=/usr/lib/x86_64-linux-gnu/odbc
    mkdir -p "$odbc_dir"
    cat >"$odbc_dir/odbcinst.ini.new" <<EOF
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$drivers/psqlodbcw.so
UsageCount=1

[SQLite3]
Description=SQLite3 ODBC driver
Driver=$drivers/libsqlite3odbc.so
UsageCount=1
EOF
    cat >"$odbc_dir/odbc.ini.new" <<EOF
[KZ PostgreSQL]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$(postgres_port)
Database=kzdemo
Username=kz
Password=$(cat "$postgres_dir/password")
SSLmode=disable
UseDeclareFetch=1
Fetch=1000

[KZ SQLite]
Driver=SQLite3
Database=$sampledb_file
FKSupport=1
NoCreat=1

$(sampledb_demo_source "$sampledb_file")
EOF
    chmod 600 "$odbc_dir/odbc.ini.new"
    mv "$odbc_dir/odbcinst.ini.new" "$odbc_dir/odbcinst.ini"
    mv "$odbc_dir/odbc.ini.new" "$odbc_dir/odbc.ini"
}

postgres_start() {
    [[ -n $postgres_bin && -x $postgres_bin/pg_ctl ]] || {
        echo "PostgreSQL is not installed (packages.txt names it)" >&2
        return 1
    }
    postgres_init
    if ! postgres_running; then
        echo "Starting the database server"
        postgres_as_owner "$postgres_bin/pg_ctl" -D "$postgres_dir/data" -l "$postgres_dir/data/server.log" -w \
            -o "-p $(postgres_port) -c listen_addresses=127.0.0.1 -k $postgres_dir/socket" start >/dev/null
    fi
    postgres_load_sample
    sampledb_place
    odbc_write_ini
}

postgres_stop() {
    postgres_running || return 0
    postgres_as_owner "$postgres_bin/pg_ctl" -D "$postgres_dir/data" -m fast -w stop >/dev/null
}
