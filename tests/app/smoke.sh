#!/bin/sh
# Starts the real program on a virtual X display, closes its menu window as a
# user would, and expects the program to end by itself with status 0.
set -u
program=$1
closer=$2

# The program sees nothing of the desktop the tests were started from: no Qt,
# XDG, GTK or GIO settings (themes, input methods, scaling), no session bus
# (an unreachable one, so that nothing is started on demand either), a home
# and runtime folder of its own and a fixed locale. What it loads and how it
# lays out its screens is then the same on every machine.
scratch=$(mktemp -d) || exit 1
mkdir -m 700 "$scratch/home" "$scratch/runtime"
for name in $(env | sed -n 's/^\(\(QT\|XDG\|GTK\|GIO\|DBUS\)_[A-Za-z0-9_]*\)=.*/\1/p'); do
  unset "$name"
done
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
unset LANGUAGE SESSION_MANAGER

# Each test under Xvfb starts from its own display number, so that tests run
# side by side never race for the same one.
xvfb-run -a -n 100 -s "-screen 0 1024x768x24" sh -c '
  "$1" & pid=$!
  if ! "$2" "ミルフォーネFrontPage" 60; then kill $pid; exit 1; fi
  for i in $(seq 1 100); do
    if ! kill -0 $pid 2>/dev/null; then wait $pid; exit $?; fi
    sleep 0.1
  done
  echo "the program did not end after its window was closed" >&2
  kill $pid; exit 1
' smoke "$program" "$closer"
status=$?
rm -rf "$scratch"
exit $status
