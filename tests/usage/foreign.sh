#!/bin/sh
# Another program's SQLite files, in the states it leaves them in when it ends
# without closing (a -wal full of what it wrote, a transaction cut off with
# its -journal, a journal kept between transactions), and each of them
# damaged, given to the counter (--usage) and to the report: refused, and
# every file beside them keeps its bytes. Our own store, killed before its
# first checkpoint, stays ours to both; an existing empty file becomes a
# store, and the log says so.
set -u
program=$1
report=$2
writekill=$3
here=$(dirname "$0")
. "$here/../app/cleanenv.sh"
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }

# Another program writes and is killed with its database open.
cut_off() { # file, statements
  (printf '%s\n.shell kill -9 $PPID\n' "$2" | sqlite3 "$1" >/dev/null) 2>/dev/null
}
# The first page after its header overwritten.
damage() {
  head -c 3996 /dev/zero | tr '\0' 'Z' | dd of="$1" bs=1 seek=100 conv=notrunc 2>/dev/null
}
# Every file of a folder with its checksum.
stamp() { (cd "$1" && ls -A && sha256sum -- *) }

# The counter with its records in STORE, ended once it has started; its
# output in LOG.
run_counter() { # store, log
  QT_QPA_PLATFORM=offscreen "$program" --kiosk --usage "$1" >"$2" 2>&1 &
  pid=$!
  for i in $(seq 1 600); do
    grep -q "kiosk started" "$2" && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid"
  # Ended by the signal's own handling: the writer had its turn.
  grep -q "kiosk ended by SIGTERM" "$2" || fail "the counter did not end cleanly: $(cat "$2")"
}

fixtures=$scratch/fixtures
mkdir -p "$fixtures/wal" "$fixtures/journal" "$fixtures/persist"
cut_off "$fixtures/wal/f.sqlite" "PRAGMA journal_mode=wal;
PRAGMA wal_autocheckpoint=0;
CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);
INSERT INTO notes (text) VALUES ('tea');"
# A transaction larger than the cache: pages written to the file itself,
# the old ones kept in the -journal, which is hot once the program is gone.
cut_off "$fixtures/journal/f.sqlite" "CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
  INSERT INTO notes (body) SELECT randomblob(1000) FROM n;
PRAGMA cache_size=5;
BEGIN;
UPDATE notes SET body = randomblob(1000);"
cut_off "$fixtures/persist/f.sqlite" "PRAGMA journal_mode=persist;
CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);
INSERT INTO notes (text) VALUES ('tea');"
[ -s "$fixtures/wal/f.sqlite-wal" ] && [ "$(stat -c %s "$fixtures/wal/f.sqlite")" -eq 4096 ] \
  || fail "the -wal fixture: $(ls -l "$fixtures/wal")"
[ -s "$fixtures/journal/f.sqlite-journal" ] || fail "the -journal fixture: $(ls -l "$fixtures/journal")"
[ -e "$fixtures/persist/f.sqlite-journal" ] || fail "the kept journal fixture: $(ls -l "$fixtures/persist")"
for kind in wal journal persist; do
  cp -a "$fixtures/$kind" "$fixtures/damaged-$kind"
  damage "$fixtures/damaged-$kind/f.sqlite"
done

for kind in wal journal persist damaged-wal damaged-journal damaged-persist; do
  for who in counter report; do
    folder=$scratch/$who-$kind
    cp -a "$fixtures/$kind" "$folder"
    before=$(stamp "$folder")
    if [ "$who" = counter ]; then
      run_counter "$folder/f.sqlite" "$scratch/$who-$kind.log"
      grep -qF "visit records: $folder/f.sqlite cannot be used (" "$scratch/$who-$kind.log" \
        || fail "the counter took $kind: $(cat "$scratch/$who-$kind.log")"
    else
      "$report" "$folder/f.sqlite" >"$scratch/$who-$kind.out" 2>"$scratch/$who-$kind.err"
      status=$?
      [ "$status" -eq 1 ] && [ ! -s "$scratch/$who-$kind.out" ] \
        || fail "the report read $kind: status $status: $(cat "$scratch/$who-$kind.err")"
    fi
    after=$(stamp "$folder")
    [ "$after" = "$before" ] || fail "the $who changed $kind:
$before
became
$after"
  done
done

# Our own store, its visits in its -wal alone: killed inside a write before
# any checkpoint.
mkdir "$scratch/ours"
store=$scratch/ours/visits.sqlite
"$writekill" "$store" 5 >/dev/null 2>&1
[ -s "$store-wal" ] || fail "our store has no -wal: $(ls -l "$scratch/ours")"
[ "$(sqlite3 "file:$store?immutable=1" "SELECT count(*) FROM visits")" = 0 ] \
  || fail "our store's visits reached the file itself"
out=$("$report" "$store" 2>&1) || fail "the report did not read our store: $out"
printf '%s\n' "$out" | grep -qF "Visits in all: 4" || fail "the report of our store: $out"
run_counter "$store" "$scratch/ours.log"
grep -q "visit records" "$scratch/ours.log" && fail "the counter did not take our store: $(cat "$scratch/ours.log")"
# The counter opened it for writing: closed, its visits are in the file.
[ -e "$store-wal" ] && fail "the counter left our store's -wal"
[ "$(sqlite3 "file:$store?immutable=1" "SELECT count(*) FROM visits")" = 4 ] || fail "our store lost visits"

# An empty file becomes a store, and the log says so.
mkdir "$scratch/empty"
: >"$scratch/empty/visits.sqlite"
run_counter "$scratch/empty/visits.sqlite" "$scratch/empty.log"
grep -qF "visit records: $scratch/empty/visits.sqlite: the file was empty; it is taken as a new store" \
  "$scratch/empty.log" || fail "no word of the empty file: $(cat "$scratch/empty.log")"
[ "$(sqlite3 "$scratch/empty/visits.sqlite" "SELECT schema_version FROM mirufone_usage")" = 1 ] \
  || fail "the empty file did not become a store"
exit $failed
