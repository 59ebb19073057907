#!/bin/sh
# The real program on a real display server, toured through every screen by
# clicks, each screen's picture taken from the display and compared with the
# program's own offscreen rendering at the same ratio (displaycheck says how).
#   ondisplay.sh MODE PROGRAM SNAPSHOT DISPLAYCHECK
# MODE is one of
#   kiosk-WxH     --kiosk on an X display (Xvfb) of W x H pixels, ended by Ctrl+Alt+Q
#   desk-RATIO    the program without options in its window, QT_SCALE_FACTOR=RATIO
#   wayland-WxH   --kiosk under cage (Wayland) nested in Xvfb, run as an
#                 ordinary user, with DISPLAY set beside WAYLAND_DISPLAY: it
#                 must open no X connection; then the idle return and
#                 Ctrl+Alt+Q; last the program without options, which goes
#                 through X
#   ignored-WxH   --kiosk on an X display of 1920 x 1080 whose window manager
#                 refuses it the whole display: the window is put at 300,200
#                 and made W x H, whatever it asks; the same process starts
#                 again to fit that, and shows the screens whole in it
#   headless-WxH  --kiosk under cage with its headless backend (no pointer,
#                 no keyboard; W x H is its output's 1280 x 720), as an
#                 ordinary user: the menu only, as nothing can be clicked;
#                 then the program without options there
#   refit-WxH     --kiosk under cage nested in Xvfb, its output first
#                 1920 x 1080 with the lucky draw open, then made W x H: the
#                 same process fits the new size, back at the menu; then
#                 with a take-home code, made 800 x 600, where it has no room
set -u
mode=$1
program=$2
snapshot=$3
check=$4
here=$(dirname "$0")

. "$here/../app/cleanenv.sh"
. "$here/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }

# Waits for a process to end and checks that it ended with status 0.
ends_well() {
  wait_gone "$1" && wait "$1"
}

render() {
  "$snapshot" "$@" --layout "$scratch/rendering" >/dev/null || fail "the offscreen rendering failed"
  "$snapshot" --layout "$scratch/reference" >/dev/null || fail "the rendering at ratio 1 failed"
}

# cage refuses root: as root, it runs as nobody ("$as_user" says how), from
# a copy of the program folder that nobody can read.
as_ordinary_user() {
  as_user=""
  folder=$(dirname "$program")
  if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    mkdir "$scratch/program"
    find "$folder" -maxdepth 1 -type f ! -perm -u+x -exec cp {} "$scratch/program/" \;
    cp "$program" "$scratch/program/"
    program=$scratch/program/$(basename "$program")
    chmod -R a+rX "$scratch"
    chmod 700 "$scratch/runtime"
    chown nobody "$scratch/runtime"
  fi
}

case $mode in
  kiosk-*)
    size=${mode#kiosk-}
    render --display "$size"
    start_x "$size"
    export DISPLAY=$display
    "$program" --kiosk & pid=$!
    pids="$pids $pid"
    "$check" --grab x11 --window mirufone "$scratch/rendering" "$scratch/reference" \
      || fail "the display differs from the rendering"
    win=$(xdotool search --classname mirufone | head -n 1)
    xdotool windowfocus --sync "$win" key ctrl+alt+q
    ends_well $pid || fail "Ctrl+Alt+Q did not end the kiosk with status 0"
    ;;
  ignored-*)
    size=${mode#ignored-}
    render --display "$size"
    start_x 1920x1080
    export DISPLAY=$display
    "$(dirname "$check")/stubbornwm" 300 200 ${size%x*} ${size#*x} >"$scratch/wm.log" 2>&1 & wm=$!
    pids="$pids $wm"
    for i in $(seq 1 100); do
      grep -q ready "$scratch/wm.log" && break
      sleep 0.1
    done
    grep -q ready "$scratch/wm.log" || fail "the window manager did not start: $(cat "$scratch/wm.log")"
    "$program" --kiosk >"$scratch/program.log" 2>&1 & pid=$!
    pids="$pids $pid"
    for i in $(seq 1 200); do
      grep -q "starting again" "$scratch/program.log" && break
      sleep 0.1
    done
    grep -q "starting again" "$scratch/program.log" || fail "the kiosk did not fit what it was left: $(cat "$scratch/program.log")"
    "$check" --grab x11 --window mirufone "$scratch/rendering" "$scratch/reference" \
      || fail "the display differs from the rendering: $(cat "$scratch/program.log")"
    kill -0 "$pid" 2>/dev/null || fail "the kiosk's process did not stay"
    [ "$(grep -c "starting again" "$scratch/program.log")" -eq 1 ] || fail "the kiosk started again more than once: $(cat "$scratch/program.log")"
    win=$(xdotool search --classname mirufone | head -n 1)
    xdotool windowfocus --sync "$win" key ctrl+alt+q
    ends_well $pid || fail "Ctrl+Alt+Q did not end the kiosk with status 0"
    ;;
  desk-*)
    ratio=${mode#desk-}
    render --scale "$ratio"
    start_x 2560x1440
    export DISPLAY=$display
    QT_SCALE_FACTOR=$ratio "$program" & pid=$!
    pids="$pids $pid"
    "$check" --grab x11 --window mirufone "$scratch/rendering" "$scratch/reference" \
      || fail "the display differs from the rendering"
    ;;
  headless-*)
    size=${mode#headless-}
    [ "$size" = 1280x720 ] || fail "cage's headless output is 1280 x 720, not $size"
    render --display "$size"
    unset DISPLAY
    as_ordinary_user
    cat >"$scratch/launch.sh" <<'EOF'
#!/bin/sh
folder=$1
shift
"$@" >"$folder/program.log" 2>&1 &
echo $! >"$folder/pid"
wait $!
EOF
    chmod a+rx "$scratch/launch.sh"
    # cage hands a window that covers its output exactly straight to the
    # output, uncomposed; on the headless backend such a frame never reaches
    # the picture grim reads, which keeps the last frame cage composed itself
    # (black where a window's first frame already covers the output). Turned
    # half round, the output cannot take a window's frame as it is: cage
    # composes every one, and the output keeps its 1280 x 720.
    run_headless() { # PROGRAM'S OPTIONS
      rm -f "$scratch/pid"
      chmod a+w "$scratch"
      env XDG_RUNTIME_DIR="$scratch/runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        $as_user cage -r -r -- "$scratch/launch.sh" "$scratch" "$program" "$@" >"$scratch/cage.log" 2>&1 &
      cage=$!
      pids="$pids $cage"
      for i in $(seq 1 200); do
        [ -s "$scratch/pid" ] && break
        kill -0 "$cage" 2>/dev/null || break
        sleep 0.1
      done
      [ -s "$scratch/pid" ] || fail "cage did not start the program: $(cat "$scratch/cage.log")"
      pid=$(cat "$scratch/pid")
      export WAYLAND_DISPLAY=$(cd "$scratch/runtime" && ls | grep '^wayland-[0-9]*$' | head -n 1)
      export XDG_RUNTIME_DIR=$scratch/runtime
    }
    # Nothing can be typed there: the program is ended, and cage with it.
    end_headless() {
      kill "$pid"
      wait_gone "$cage" || fail "cage did not end with the program"
      wait "$cage" 2>/dev/null
    }

    # No pointer, no keyboard: the window gets no Enter event and no focus
    # from a device, and draws all the same.
    run_headless --kiosk
    "$check" --grab wayland --menu-only "$scratch/rendering" "$scratch/reference" \
      || fail "the kiosk under headless cage differs from the rendering: $(cat "$scratch/program.log")"
    grep -q "platform wayland" "$scratch/program.log" || fail "the kiosk did not go through Wayland: $(cat "$scratch/program.log")"
    end_headless

    # The window without options, at ratio 1, stands at the output's corner.
    run_headless
    "$check" --grab wayland --menu-only "$scratch/reference" "$scratch/reference" \
      || fail "the window without options under headless cage differs from the rendering: $(cat "$scratch/program.log")"
    end_headless
    ;;
  wayland-*|refit-*)
    size=${mode#*-}
    render --display "$size"
    start_x "$size"
    if [ "${mode%%-*}" = refit ]; then
      final=$size
      size=1920x1080
      "$snapshot" --display "$size" --layout "$scratch/first" >/dev/null || fail "the rendering at $size failed"
    fi
    export DISPLAY=$display
    as_ordinary_user
    # cage's output is a window on the X display, sized to it before the
    # program starts, which waits for the word to go.
    cat >"$scratch/launch.sh" <<'EOF'
#!/bin/sh
while [ ! -e "$1/go" ]; do sleep 0.1; done
folder=$1
shift
"$@" >"$folder/program.log" 2>&1 &
echo $! >"$folder/pid"
wait $!
echo $? >"$folder/status"
EOF
    chmod a+rx "$scratch/launch.sh"
    run_in_cage() { # PROGRAM'S OPTIONS
      rm -f "$scratch/go" "$scratch/pid" "$scratch/status"
      chmod a+w "$scratch"
      # Now and then cage cannot reach the display server it has just been
      # given and ends at once; it is then started again, up to three times.
      for attempt in 1 2 3; do
        env XDG_RUNTIME_DIR="$scratch/runtime" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
          $as_user cage -- "$scratch/launch.sh" "$scratch" "$program" "$@" >"$scratch/cage.log" 2>&1 &
        cage=$!
        pids="$pids $cage"
        output=""
        for i in $(seq 1 100); do
          output=$(xwininfo -root -children | awk '/^ +0x/ { print $1; exit }')
          [ -n "$output" ] && break
          kill -0 "$cage" 2>/dev/null || break
          sleep 0.1
        done
        [ -n "$output" ] && break
        echo "cage did not open its output (try $attempt): $(cat "$scratch/cage.log")" >&2
        kill "$cage" 2>/dev/null
        wait "$cage" 2>/dev/null
        sleep 0.5
      done
      [ -n "$output" ] || fail "cage did not open its output"
      xdotool windowsize --sync "$output" ${size%x*} ${size#*x} windowmove --sync "$output" 0 0
      : >"$scratch/go"
      for i in $(seq 1 100); do
        [ -s "$scratch/pid" ] && break
        sleep 0.1
      done
      pid=$(cat "$scratch/pid")
      export WAYLAND_DISPLAY=$(cd "$scratch/runtime" && ls | grep '^wayland-[0-9]*$' | head -n 1)
      export XDG_RUNTIME_DIR=$scratch/runtime
    }
    end_cage() {
      xdotool windowfocus --sync "$output" key ctrl+alt+q
      for i in $(seq 1 100); do
        [ -s "$scratch/status" ] && break
        sleep 0.1
      done
      [ "$(cat "$scratch/status" 2>/dev/null)" = 0 ] || fail "Ctrl+Alt+Q did not end the kiosk with status 0"
      wait $cage 2>/dev/null
    }

    # The program's sockets that have an X server at their other end.
    x_connections() {
      sockets=$(ls -l "/proc/$pid/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p')
      ss -xn | awk -v mine="$sockets" '
        BEGIN { n = split(mine, list, " "); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
        NR > 1 { address[$6] = $5; peer[$6] = $8 }
        END { for (s in ours) if (address[peer[s]] ~ /X11-unix/) print s }'
    }

    if [ -n "${final:-}" ]; then
      run_in_cage --kiosk
      "$check" --grab wayland --open-lucky "$scratch/first" "$scratch/reference" || fail "the kiosk at $size differs"
      xdotool windowsize --sync "$output" ${final%x*} ${final#*x}
      "$check" --grab wayland "$scratch/rendering" "$scratch/reference" \
        || fail "the kiosk did not fit the display made $final: $(cat "$scratch/program.log")"
      kill -0 "$pid" 2>/dev/null || fail "the kiosk's process did not stay"
      grep -q "starting again" "$scratch/program.log" || fail "no word of the display change: $(cat "$scratch/program.log")"
      end_cage
      # A take-home code asks for room beside the screens at the start; a
      # display changed later to one without room only shows no code.
      run_in_cage --kiosk --take-home
      "$check" --grab wayland --open-lucky "$scratch/first" "$scratch/reference" || fail "the kiosk at $size differs"
      xdotool windowsize --sync "$output" 800 600
      for i in $(seq 1 100); do
        grep -q "starting again" "$scratch/program.log" && break
        sleep 0.1
      done
      sleep 3
      kill -0 "$pid" 2>/dev/null || fail "the kiosk with a take-home code ended on a display without room: $(cat "$scratch/program.log")"
      echo "ok   a display changed to one without room for the code: the kiosk runs on"
      end_cage
      exit 0
    fi

    run_in_cage --kiosk
    "$check" --grab wayland "$scratch/rendering" "$scratch/reference" || fail "the display differs from the rendering"
    grep -qz '^DISPLAY=' "/proc/$pid/environ" || fail "the kiosk under cage had no DISPLAY to ignore"
    [ -z "$(x_connections)" ] || fail "the kiosk on Wayland holds X connections"
    echo "ok   no X connection on Wayland, with DISPLAY set beside WAYLAND_DISPLAY"
    end_cage

    run_in_cage --kiosk --idle-seconds 5
    "$check" --grab wayland --idle-return "$scratch/rendering" "$scratch/reference" || fail "no idle return"
    end_cage

    # The window without options goes through X there, where it stands centred.
    run_in_cage
    for i in $(seq 1 100); do
      [ -n "$(x_connections)" ] && break
      sleep 0.1
    done
    [ -n "$(x_connections)" ] || fail "the window without options did not go through X beside Wayland"
    echo "ok   the window without options goes through X beside Wayland"
    kill "$pid"
    wait $cage 2>/dev/null
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
exit 0
