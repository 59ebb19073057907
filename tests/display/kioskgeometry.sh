#!/bin/sh
# The kiosk window covers an X display exactly, not one pixel more, at every
# size of the fit table, fractional factors included, a display smaller than
# the screens among them.
set -u
program=$1

. "$(dirname "$0")/../app/cleanenv.sh"
. "$(dirname "$0")/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
status=0
for size in 1024x768 1366x768 1920x1080 2560x1440 3840x2160 1080x1920 640x480 800x450; do
  start_x "$size"
  export DISPLAY=$display
  "$program" --kiosk & pid=$!
  pids="$pid $pids"
  geometry=""
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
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
    kill -0 "$pid" 2>/dev/null || echo "     the kiosk ended; the display server said: $(cat "$scratch/xvfb.log")" >&2
    status=1
  fi
  # The program first, so that it ends by its signal and not by a lost display.
  stop_all
done
exit $status
