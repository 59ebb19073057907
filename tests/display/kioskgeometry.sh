#!/bin/sh
# The kiosk window covers an X display exactly, not one pixel more, at every
# size of the fit table, fractional factors included, a display smaller than
# the screens among them.
set -u
program=$1

. "$(dirname "$0")/../app/cleanenv.sh"
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
pid="" xvfb=""
status=0
for size in 1024x768 1366x768 1920x1080 2560x1440 3840x2160 1080x1920 640x480 800x450; do
  : >"$scratch/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3>"$scratch/displayfd" >/dev/null 2>&1 & xvfb=$!
  for i in $(seq 1 100); do [ -s "$scratch/displayfd" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$scratch/displayfd")
  "$program" --kiosk & pid=$!
  geometry=""
  for i in $(seq 1 200); do
    win=$(xdotool search --onlyvisible --classname mirufone 2>/dev/null | head -n 1)
    [ -n "$win" ] && geometry=$(xdotool getwindowgeometry --shell "$win") && break
    sleep 0.1
  done
  X=-1 Y=-1 WIDTH=0 HEIGHT=0
  eval "$geometry"
  if [ "$X $Y ${WIDTH}x$HEIGHT" = "0 0 $size" ]; then
    echo "ok   $size: the kiosk window is ${WIDTH}x$HEIGHT at $X,$Y"
  else
    echo "FAIL $size: the kiosk window is ${WIDTH}x$HEIGHT at $X,$Y" >&2
    status=1
  fi
  kill $pid $xvfb 2>/dev/null
  wait $pid $xvfb 2>/dev/null
done
exit $status
