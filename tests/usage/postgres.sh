#!/bin/sh
# The PostgreSQL server of the visit-record tests, started once for a test run.
#   postgres.sh start DIR    a new cluster on 127.0.0.1 at a free port; DIR/env
#                            tells the tests where and how to reach it
#   postgres.sh stop DIR     stops it and removes its data
#   postgres.sh pause DIR    stops it, keeping its data (a server that is down)
#   postgres.sh resume DIR   starts it again on the same port
# The tests log in as "counter", whose password lies in DIR/pgpass. initdb
# refuses root, so as root the server runs as nobody.
set -eu
action=$1
dir=$2
as_user=""
[ "$(id -u)" -eq 0 ] && as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL's server is not installed (package postgresql)" >&2; exit 1; }

server() { # pg_ctl's action
  $as_user "$bin/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 60 "$@" >/dev/null
}

case $action in
  start)
    rm -rf "$dir"
    mkdir -p "$dir"
    data=$(mktemp -d /tmp/mirufone-pg.XXXXXX)
    chmod 755 "$data"
    echo "admin-$$-$(date +%s%N)" >"$data/admin"
    [ -n "$as_user" ] && chown -R nobody:nogroup "$data"
    $as_user "$bin/initdb" -D "$data/cluster" -U admin --pwfile="$data/admin" -A scram-sha-256 \
      --auth-local=trust -E UTF8 --locale=C.UTF-8 >"$data/initdb.log" 2>&1 \
      || { cat "$data/initdb.log" >&2; exit 1; }
    # A free port on the loopback: the first that nothing listens on.
    port=55432
    while ss -Htln "sport = :$port" | grep -q .; do port=$((port + 1)); done
    cat >>"$data/cluster/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$data'
fsync = off
full_page_writes = off
max_connections = 60
CONF
    server start || { cat "$data/server.log" >&2; exit 1; }
    password="counter-$$-$(date +%s%N)"
    $as_user "$bin/psql" -h "$data" -p "$port" -U admin -d postgres -q -v ON_ERROR_STOP=1 \
      -c "CREATE ROLE counter LOGIN CREATEDB PASSWORD '$password'" >/dev/null
    printf '127.0.0.1:%s:*:counter:%s\n' "$port" "$password" >"$dir/pgpass"
    chmod 600 "$dir/pgpass"
    printf 'data=%s\nport=%s\nscript=%s\n' "$data" "$port" "$(cd "$(dirname "$0")" && pwd)/postgres.sh" >"$dir/env"
    ;;
  stop|pause|resume)
    [ -f "$dir/env" ] || exit 0
    data=$(sed -n 's/^data=//p' "$dir/env")
    if [ "$action" = resume ]; then
      server start
    else
      server stop -m fast 2>/dev/null || true
    fi
    [ "$action" = stop ] && rm -rf "$data" "$dir"
    ;;
  *)
    echo "usage: postgres.sh start|stop|pause|resume DIR" >&2
    exit 2
    ;;
esac
exit 0
