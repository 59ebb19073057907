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
check 2 "--take-home works only with --kiosk" --take-home
check 2 "--take-home-url takes an http:// or https:// address" --kiosk --take-home-url 'ftp://shop.example/{bases}'
check 2 'fills in {bases}, {perfumes} and {method} only, not "{nope}"' --kiosk --take-home-url 'https://shop.example/{nope}'
check 2 "--take-home and --take-home-url exclude each other" --kiosk --take-home --take-home-url 'https://shop.example/'
check 2 "--usage takes an SQLite file or a postgresql:// address" --usage
check 2 "--usage takes an SQLite file or a postgresql:// address" --usage=
check 2 "--usage may be given only once" --usage a.sqlite --usage b.sqlite
check 2 "--counter takes the counter's name, and works only with --usage" --counter shop-1
check 2 "--counter takes the counter's name, and works only with --usage" --usage a.sqlite --counter ' '

for args in --help --version; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $args 2>/dev/null)
    status=$?
    [ "$status" -eq 0 ] && [ -n "$out" ] || { echo "mirufone $args: status $status" >&2; failed=1; }
done

# A display that does not exist, on a display that does: the names that do.
err=$(QT_QPA_PLATFORM=offscreen "$program" --kiosk --screen HDMI-9 2>&1 >/dev/null | grep -v XDG_RUNTIME_DIR)
printf '%s' "$err" | grep -qF 'no display named "HDMI-9"; the displays are (unnamed)' \
    || { echo "--screen HDMI-9: $err" >&2; failed=1; }
# The take-home code where the display leaves no room for it even with the
# screens at their own size: one line, as the other usage errors, before any
# window opens, naming the option given.
config=$(mktemp)
printf '{"screens": [{"name": "counter", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "dpr": 1}]}' \
  800 600 >"$config"
room() { # expected text, arguments...
    text=$1
    shift
    QT_QPA_PLATFORM="offscreen:configfile=$config" "$program" "$@" >/dev/null 2>"$config.err"
    status=$?
    err=$(grep -v XDG_RUNTIME_DIR "$config.err")
    lines=$(printf '%s' "$err" | grep -c '')
    if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! printf '%s' "$err" | grep -qF -- "$text"; then
        echo "mirufone $*: status $status, stderr: $err" >&2
        failed=1
    fi
}
room "mirufone: --take-home: a display of 800x600 has no room for the code, which needs 148 x 244 pixels" \
  --kiosk --take-home
room "mirufone: --take-home-url: a display of 800x600 has no room for the code, which needs 164 x 260 pixels" \
  --kiosk --take-home-url 'https://shop.example/?m={method}&b={bases}&p={perfumes}'
rm -f "$config" "$config.err"

# Kiosk mode without any display: the toolkit's own message and status 1, as
# without options.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --kiosk 2>&1)
status=$?
[ "$status" -eq 1 ] && printf '%s' "$out" | grep -q "platform plugin" \
    || { echo "--kiosk without a display: status $status, $out" >&2; failed=1; }
exit $failed
