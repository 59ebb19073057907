#!/bin/sh
# The kiosk on Xvfb at 1920 x 1080 under a crowd of random touches and keys
# for SECONDS (monkey.cpp says what it does), with the shortest idle time so
# that idle returns come often (its countdown takes the last 2 of the 5
# seconds: touches before it reach the screens, as the crowd counts); then
# Ctrl+Alt+Q must end it with status 0 and nothing in its log from a
# sanitizer.
#   monkey.sh PROGRAM SNAPSHOT MONKEY SECONDS [SEED]
set -u
program=$1
snapshot=$2
monkey=$3
seconds=$4
seed=${5:-1}
here=$(dirname "$0")

. "$here/../app/cleanenv.sh"
. "$here/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; [ -s "$scratch/program.log" ] && tail -n 60 "$scratch/program.log" >&2; exit 1; }

"$snapshot" --display 1920x1080 --layout "$scratch/layout" >/dev/null || fail "the layout could not be rendered"
start_x 1920x1080
export DISPLAY=$display
# The kept looks say how full they are, so that a long run's memory can be
# read against them; each result on show is logged for the crowd to count.
QT_LOGGING_RULES="mirufone.drawing.debug=true;mirufone.results.debug=true" \
  "$program" --kiosk --idle-seconds 5 >"$scratch/program.log" 2>&1 & pid=$!
pids="$pids $pid"
echo "seed $seed, $seconds s"
"$monkey" --pid "$pid" --log "$scratch/program.log" "$seconds" "$seed" "$scratch/layout" || fail "the crowd found a fault (seed $seed)"
win=$(xdotool search --classname mirufone | head -n 1)
xdotool windowfocus --sync "$win" key ctrl+alt+q
wait_gone "$pid" 300 || fail "Ctrl+Alt+Q did not end the kiosk"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the kiosk ended with status $status"
grep -q "Sanitizer\|runtime error" "$scratch/program.log" && fail "a sanitizer reported a fault"
# The most the kept looks held.
sed -n 's/^kept looks: \([0-9]*\) of \([0-9]*\) MiB$/kept looks: at most \1 of \2 MiB/p' "$scratch/program.log" | tail -n 1
echo "ok   the kiosk ended well after the crowd"
exit 0
