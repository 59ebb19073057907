#!/bin/sh
# The real program's answer to its command line: a bad option or value is one
# line on stderr and status 2, before any window could open (no display is
# given); --help and --version answer on stdout with status 0.
program=$1
failed=0
check() { # expected status, expected text on the one stderr line, arguments...
    want=$1 text=$2
    shift 2
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s' "$err" | grep -c '')
    if [ "$status" -ne "$want" ] || [ "$lines" -ne 1 ] || ! printf '%s' "$err" | grep -qF -- "$text"; then
        echo "mirufone $*: status $status, stderr: $err" >&2
        failed=1
    fi
}
check 2 "unknown option -reverse" -reverse
check 2 "unknown option -stylesheet" -stylesheet style.qss
check 2 "unknown option -platform" -platform offscreen
check 2 "from 5 to 3600, not \"4\"" --kiosk --idle-seconds 4
check 2 "from 5 to 3600, not \"x\"" --kiosk --idle-seconds=x
check 2 "--hide-cursor works only with --kiosk" --hide-cursor
check 2 "no file or other argument" picture.jpg

for args in --help --version; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $args 2>/dev/null)
    status=$?
    [ "$status" -eq 0 ] && [ -n "$out" ] || { echo "mirufone $args: status $status" >&2; failed=1; }
done

# A display that does not exist, on a display that does: the names that do.
err=$(QT_QPA_PLATFORM=offscreen "$program" --kiosk --screen HDMI-9 2>&1 >/dev/null | grep -v XDG_RUNTIME_DIR)
printf '%s' "$err" | grep -qF 'no display named "HDMI-9"; the displays are (unnamed)' \
    || { echo "--screen HDMI-9: $err" >&2; failed=1; }
# Kiosk mode without any display: the toolkit's own message and status 1, as
# without options.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --kiosk 2>&1)
status=$?
[ "$status" -eq 1 ] && printf '%s' "$out" | grep -q "platform plugin" \
    || { echo "--kiosk without a display: status $status, $out" >&2; failed=1; }
exit $failed
