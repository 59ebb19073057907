#!/bin/sh
# The real program in kiosk mode on a 3840 x 2160 virtual display: it fills
# the display, refuses the window's close request, opens the questionnaire at
# a click on the scaled "自分の性格に合わせる" button, and ends with status 0
# at Ctrl+Alt+Q.
# The program is the display's first client, and the display ends when its
# last client leaves: a moment at start-up without a connection of the
# program's own (a bare kiosk session would reset and turn the program away)
# ends the test.
set -u
program=$1
closer=$2

. "$(dirname "$0")/cleanenv.sh"

xvfb-run -a -n 120 -s "-terminate -screen 0 3840x2160x24" sh -c '
  verdict=$3
  "$1" --kiosk & pid=$!
  fail() { echo "$*" >&2; kill $pid 2>/dev/null; exit 1; }
  # Nothing else connects before the program has.
  for i in $(seq 1 300); do
    ls -l /proc/$pid/fd 2>/dev/null | grep -q "socket:" && break
    sleep 0.05
  done
  title_is() {
    for i in $(seq 1 300); do
      [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ] && return 0
      sleep 0.1
    done
    return 1
  }
  for i in $(seq 1 300); do
    win=$(xdotool search --classname mirufone 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 $pid 2>/dev/null || fail "the program ended before its window opened"
    sleep 0.1
  done
  [ -n "$win" ] || fail "no kiosk window"
  title_is "ミルフォーネFrontPage" || fail "the menu did not open"
  # Covers the display exactly: a scaled size must not round past its edge.
  geometry=$(xdotool getwindowgeometry --shell "$win")
  eval "$geometry"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 3840 ] \
    && [ "$HEIGHT" -eq 2160 ] || fail "the window does not fill the display: $geometry"

  "$2" "ミルフォーネFrontPage" 10 || fail "could not ask the window to close"
  sleep 1
  kill -0 $pid 2>/dev/null || fail "the window manager close ended the program"

  # The centre of the button in the design (8347.5, 4747.5 twips = 556.5, 316.5 pixels)
  # through the kiosk factor, with the 792 x 573 menu centred.
  set -- $(awk "BEGIN { f = 3840 / 792; if (2160 / 573 < f) f = 2160 / 573;
                        printf \"%d %d\", (3840 - 792 * f) / 2 + 556.5 * f, (2160 - 573 * f) / 2 + 316.5 * f }")
  xdotool mousemove "$1" "$2" click 1
  title_is "ミルフォーネ－性格とかおり" || fail "the click at $1,$2 did not open the questionnaire"

  xdotool windowfocus --sync "$win" key ctrl+alt+q
  for i in $(seq 1 100); do
    if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; [ $status -eq 0 ] || fail "exit status $status"; : >"$verdict"; exit 0; fi
    sleep 0.1
  done
  fail "Ctrl+Alt+Q did not end the program"
' kiosksmoke "$program" "$closer" "$scratch/passed"
# The display has ended with the program, which xvfb-run reports as a failure
# of its own: the script's verdict is the file it leaves.
status=1
[ -e "$scratch/passed" ] && status=0
rm -rf "$scratch"
exit $status
