#!/bin/sh
# The names, roles and states a screen reader reads, through AT-SPI, from the
# real program on an X display (Xvfb): the desk program, the kiosk, and the
# kiosk with its take-home code.
# The test starts its own session bus and the accessibility bus on it.
#   accessnames.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../app/cleanenv.sh"
. "$here/xvfb.sh"
pids=""
trap 'stop_all; rm -rf "$scratch"' EXIT

start_x 1920x1080 || { echo "FAIL no X server" >&2; exit 1; }
export DISPLAY="$display"
# Debian's own Python, which has the AT-SPI bindings.
dbus-run-session -- sh -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
  failed=0
  /usr/bin/python3 "$1/accessnames.py" "$2" || failed=1
  /usr/bin/python3 "$1/accessnames.py" "$2" --kiosk || failed=1
  /usr/bin/python3 "$1/accessnames.py" "$2" --kiosk --take-home || failed=1
  kill $bus
  wait $bus 2>/dev/null
  exit $failed' sh "$here" "$program"
