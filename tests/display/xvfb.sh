# Sourced by the display tests, after cleanenv.sh: start_x WxH starts Xvfb on
# a display number of its own, sets "$display" to ":N" and adds it to "$pids".
# Two servers that start at the same moment can both try the same number and
# leave one of them unreachable; a server that does not answer is started
# again. -noreset: by default a server resets when its last client leaves,
# and a program that connects in that moment is refused; the tests' own
# probes (xdotool) come and go while the program starts.
start_x() {
  for attempt in 1 2 3; do
    : >"$scratch/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1x24" 3>"$scratch/displayfd" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    for i in $(seq 1 100); do
      [ -s "$scratch/displayfd" ] && break
      sleep 0.1
    done
    if [ -s "$scratch/displayfd" ]; then
      display=:$(head -n 1 "$scratch/displayfd")
      if DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
        pids="$pids $xvfb"
        return 0
      fi
    fi
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
  done
  echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
  exit 1
}

# Ends every process in "$pids" in turn, the program before its server, and
# waits for each, so that the next step starts with none of them left.
stop_all() {
  for p in $pids; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  pids=""
}

# Waits up to TENTHS tenths of a second (default 100) for process PID to
# end; fails where it is still running.
#   wait_gone PID [TENTHS]
wait_gone() {
  for i in $(seq 1 "${2:-100}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# Waits up to 20 s for the program's visible window on "$DISPLAY" and sets
# "$win" to it; fails where none opened.
find_window() {
  win=""
  for i in $(seq 1 200); do
    win=$(xdotool search --onlyvisible --classname mirufone 2>/dev/null | head -n 1)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to TENTHS tenths of a second (default 300) for the window "$win"
# to take the title TITLE, the sign that a screen has opened; fails where it
# did not.
#   title_is TITLE [TENTHS]
title_is() {
  for i in $(seq 1 "${2:-300}"); do
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
