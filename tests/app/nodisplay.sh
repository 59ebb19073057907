#!/bin/sh
# Without any display the program ends with Qt's own message and status 1,
# not with a crash.
program=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1" >&2; exit 1; }
echo "$out" | grep -q "platform plugin" || { echo "no platform message" >&2; exit 1; }
