#!/bin/sh
# Starts the real program on a virtual X display, closes its menu window as a
# user would, and expects the program to end by itself with status 0.
set -u
program=$1
closer=$2

. "$(dirname "$0")/cleanenv.sh"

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
