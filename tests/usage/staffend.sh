#!/bin/sh
# The real kiosk on an X display (Xvfb) with visit records, ended by staff
# before anyone touched it: by Ctrl+Alt+Q, and by the menu's end button held
# down until the kiosk ends. Neither is a visit: the store holds no row.
#   staffend.sh PROGRAM SNAPSHOT
set -u
program=$1
snapshot=$2
here=$(dirname "$0")
. "$here/../app/cleanenv.sh"
. "$here/../display/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }

"$snapshot" --display 1024x768 --layout "$scratch/layout" >/dev/null || fail "the layout could not be rendered"
end_button=$(awk '$1 == "button" && $2 == "Command4" { print $3, $4 }' "$scratch/layout/frmIndexPage.txt")
[ -n "$end_button" ] || fail "the layout has no end button"
start_x 1024x768
export DISPLAY=$display

for way in keys button; do
  store=$scratch/$way.sqlite
  "$program" --kiosk --usage "$store" </dev/null >"$scratch/program.log" 2>&1 & pid=$!
  pids="$pids $pid"
  find_window || fail "the kiosk did not open: $(cat "$scratch/program.log")"
  for i in $(seq 1 300); do
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "ミルフォーネFrontPage" ] && break
    sleep 0.1
  done
  case $way in
    keys) xdotool windowfocus --sync "$win" key ctrl+alt+q ;;
    button) xdotool mousemove $end_button mousedown 1 ;;
  esac
  wait_gone "$pid" 300 || fail "staff did not end the kiosk by the $way"
  [ "$way" = button ] && xdotool mouseup 1
  wait "$pid" || fail "the kiosk ended with status $?: $(cat "$scratch/program.log")"
  rows=$(sqlite3 "$store" "SELECT count(*) FROM visits") || fail "the store cannot be read"
  [ "$rows" = 0 ] || fail "ended by the $way, the store holds $rows visits: $(sqlite3 "$store" "SELECT * FROM visits")"
  echo "ok   ended by the $way: no visit"
done
exit 0
