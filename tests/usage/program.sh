#!/bin/sh
# The real kiosk on an X display (Xvfb) with visit records: a visit that
# opens the lucky draw (the menu's first button in the Tab order) and is left
# there, and one ended by staff, land in the file, and nothing else is
# written; a store that cannot be used is one warning line, and the counter
# runs on.
set -u
program=$1
here=$(dirname "$0")
. "$here/../app/cleanenv.sh"
. "$here/../display/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }

start_x 1024x768
export DISPLAY=$display
mkdir "$scratch/records"
store=$scratch/records/visits.sqlite
files_before=$(cd "$scratch" && find home runtime records | sort)

"$program" --kiosk --idle-seconds 5 --usage "$store" --counter "テスト 1" >"$scratch/program.log" 2>&1 & pid=$!
pids="$pid $pids"
find_window || fail "the kiosk did not open: $(cat "$scratch/program.log")"
xdotool windowfocus --sync "$win" key Tab space
# The idle time passes: the first visit ends, and the menu is back. Waited
# for by its record, up to 30 s, so that a busy machine is given the time.
sleep 5
for i in $(seq 1 250); do
  [ "$(sqlite3 "$store" "SELECT count(*) FROM visits" 2>/dev/null)" = 1 ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$win" key Tab
xdotool windowfocus --sync "$win" key ctrl+alt+q
wait_gone "$pid" || fail "Ctrl+Alt+Q did not end the kiosk"
wait "$pid" || fail "the kiosk ended with status $?: $(cat "$scratch/program.log")"

rows=$(sqlite3 -separator '|' "$store" "SELECT counter, methods, ending, outcome, length(id) FROM visits ORDER BY started, ending")
expected="テスト 1|lucky|idle|walked_away|36
テスト 1||staff|none|36"
[ "$rows" = "$expected" ] || fail "the records are
$rows
and not
$expected"
files_after=$(cd "$scratch" && find home runtime records | sort)
[ "$files_after" = "$(printf '%s\nrecords/visits.sqlite' "$files_before" | sort)" ] \
  || fail "the kiosk wrote more than its records: $(printf '%s\n' "$files_after" | grep -vxF "$files_before")"

# A store that cannot be used: said once, and the counter runs on.
"$program" --kiosk --usage "$scratch/no/such/folder/visits.sqlite" >"$scratch/program.log" 2>&1 & pid=$!
pids="$pid $pids"
for i in $(seq 1 100); do
  grep -q "visit records" "$scratch/program.log" && break
  sleep 0.1
done
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the kiosk ended: $(cat "$scratch/program.log")"
warnings=$(grep -c "visit records" "$scratch/program.log")
[ "$warnings" -eq 1 ] || fail "not one warning: $(cat "$scratch/program.log")"
grep -qF "visit records: $scratch/no/such/folder/visits.sqlite cannot be used (its folder does not exist); the counter runs on without records" \
  "$scratch/program.log" || fail "the warning: $(cat "$scratch/program.log")"
find_window || fail "the kiosk without records did not open"
xdotool windowfocus --sync "$win" key ctrl+alt+q
wait_gone "$pid" || fail "Ctrl+Alt+Q did not end the kiosk"
exit 0
