#!/bin/sh
# The take-home code on real X displays (Xvfb): the real kiosk is driven to
# each result with clicks, the display's picture is read with zbarimg, and
# the code's bytes, decoded here as code page 932, must be the text written
# below, and the code must lie clear of the screen. On every display of the
# fit table the screens make room for it (against an edge, smaller where they
# must): the kiosk must show what `mirufone-snapshot --take-home` renders. The
# code is gone after the idle return and after leaving a screen; the desk
# program never shows one.
#   takehome.sh PROGRAM SNAPSHOT DISPLAYCHECK
set -u
program=$1
snapshot=$2
check=$3
here=$(dirname "$0")

. "$here/../app/cleanenv.sh"
. "$here/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL $*" >&2; failed=1; }

# Button centres and the screen's place on the display, per screen, with
# the screens placed for a take-home code.
layout() { # WxH
  rm -rf "$scratch/layout"
  "$snapshot" --display "$1" --take-home --layout "$scratch/layout" >/dev/null \
    || { echo "FAIL no layout at $1" >&2; exit 1; }
}
click() { # SCREEN BUTTON
  set -- $(awk -v n="$2" '$1 == "button" && $2 == n { print $3, $4 }' "$scratch/layout/$1.txt")
  [ $# -eq 2 ] || { fail "no button there"; return 1; }
  xdotool mousemove "$1" "$2" click 1
}
# A point of a screen, in its own pixels at ratio 1.
click_at() { # SCREEN X Y
  set -- $(awk -v x="$2" -v y="$3" -v w="$width" -v h="$height" '$1 == "screen" {
             f = w / 792; if (h / 573 < f) f = h / 573; printf "%d %d", $2 + x * f, $3 + y * f }' "$scratch/layout/$1.txt")
  xdotool mousemove "$1" "$2" click 1
}
shows_title() {
  title_is "$1" 100 || fail "the window's title is not $1"
}
start_program() { # OPTIONS...
  "$program" "$@" & pid=$!
  pids="$pid $pids"
  find_window || { echo "FAIL no window" >&2; exit 1; }
  shows_title "ミルフォーネFrontPage"
}
start_kiosk() { # OPTIONS...
  start_program --kiosk "$@"
}
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# What the code on the display holds, as UTF-8; empty when none is found.
read_code() {
  "$check" --grab x11 --save "$scratch/display.png" || { echo "FAIL no picture of the display" >&2; exit 1; }
  zbarimg -q --raw -Sbinary "$scratch/display.png" >"$scratch/code.bin" 2>/dev/null
  iconv -f CP932 -t UTF-8 "$scratch/code.bin" 2>/dev/null
}
expect_code() { # WHAT TEXT
  printf '%s' "$2" >"$scratch/expected"
  for i in $(seq 1 30); do
    read_code >"$scratch/read"
    cmp -s "$scratch/read" "$scratch/expected" && { echo "ok   $size: $1"; return 0; }
    sleep 0.2
  done
  fail "$size: $1: the code holds [$(cat "$scratch/read")], not [$2]"
}
# The code just read lies clear of the open screen, whose controls it would
# otherwise cover: with the screen's rectangle (from the layout) blanked out
# of the display's picture, the whole code still reads.
expect_clear_of() { # SCREEN
  set -- $(awk '$1 == "screen" { printf "%d,%d,%d,%d", $2, $3, $4, $5 }' "$scratch/layout/$1.txt")
  "$check" --grab x11 --blank "$1" --save "$scratch/outside.png" || { echo "FAIL no picture of the display" >&2; exit 1; }
  zbarimg -q --raw -Sbinary "$scratch/outside.png" 2>/dev/null | iconv -f CP932 -t UTF-8 >"$scratch/outside" 2>/dev/null
  if cmp -s "$scratch/outside" "$scratch/expected"; then
    echo "ok   $size: the code lies clear of the screen ($1)"
  else
    fail "$size: the code does not read without the screen's area ($1): [$(cat "$scratch/outside")]"
  fi
}
expect_none() { # WHAT
  for i in $(seq 1 30); do
    [ -z "$(read_code)" ] && { echo "ok   $size: $1"; return 0; }
    sleep 0.2
  done
  fail "$size: $1: a code is on the display: [$(read_code)]"
}

# From the menu to the recipe screen, where the famous perfume "12 Chanel
# No,5" is picked in cboBase (296, 488, 345 x 20) with the arrow keys from its
# first entry.
pick_famous_perfume() {
  click frmIndexPage Command5 && shows_title "ミルフォーネ－希望の香り"
  click BlendixPlofile cmdNext && shows_title "ミルフォーネ－おすすめの配合"
  click_at BlendixFormula 400 498
  xdotool key --repeat 30 --delay 20 Up
  xdotool key --repeat 11 --delay 20 Down
}

questionnaire='性格とかおり
02 ソフィエル
15 オーレリナ
24 ニコレッタ
Pleasures
Alliage
Coco'

# Every result at 1920 x 1080, where the code holds version 7 at most.
size=1920x1080 width=1920 height=1080
layout $size
start_x $size
export DISPLAY=$display
start_kiosk --take-home
expect_none "no code on the menu"
click frmIndexPage Command2 && shows_title "ミルフォーネ－性格とかおり"
expect_none "no code before an answer"
click frmSeikaku cmdKakunin
expect_code "the questionnaire's three recommendations and their perfumes" "$questionnaire"
expect_clear_of frmSeikaku
click frmSeikaku Command10 && shows_title "ミルフォーネFrontPage"
expect_none "the code leaves with the screen"
click frmIndexPage Command3 && shows_title "ミルフォーネ－キャラクターによる選択"
click frmCharactor Command4
expect_code "an impression tile's first base" "キャラクターによる選択
12 ヴェリーナ"
# The first entry of the famous perfumes (List2, 584, 392, 169 x 64 pixels).
click_at frmCharactor 668 400
expect_code "a famous perfume clicked in the list" "キャラクターによる選択
Chanel No.5"
click frmCharactor Command10 && shows_title "ミルフォーネFrontPage"
click frmIndexPage Command1 && shows_title "ミルフォーネ－ラッキーフレグランス"
# STOP before any START: the number of a fresh start of the program.
click frmLucky cmdStop
expect_code "the lucky draw's base" "ラッキーフレグランス
15 オーレリナ"
click frmLucky cmdStart
expect_none "the circles run again: no base"
click frmLucky cmdStop
click frmLucky Command10 && shows_title "ミルフォーネFrontPage"
pick_famous_perfume
expect_code "the blend for a famous perfume chosen on the recipe screen" "おすすめの配合
12 ヴェリーナ + 01 ルミナーレ (+ 20 ヴァルダン)
Chanel No,5"
stop_program

# The same questionnaire on every other display of the fit table: the
# screens centred where the surround has room (the portrait display's below
# them), else against the left edge, and smaller where that is still short.
# Each display first shows, screen by screen, what the snapshot renders for
# it. A room of 148 to 199 pixels (versions 3 and 4) holds the base numbers
# alone.
"$snapshot" --layout "$scratch/reference" >/dev/null || { echo "FAIL no rendering at ratio 1" >&2; exit 1; }
for size in 1280x1024 1024x768 1280x800 1280x720 1366x768 2560x1440 3840x2160 1080x1920; do
  stop_all
  width=${size%x*} height=${size#*x}
  layout $size
  start_x $size
  export DISPLAY=$display
  start_kiosk --take-home
  "$check" --grab x11 "$scratch/layout" "$scratch/reference" \
    && echo "ok   $size: every screen where the snapshot places it" \
    || fail "$size: the display differs from the snapshot with --take-home"
  shows_title "ミルフォーネFrontPage"
  click frmIndexPage Command2 && shows_title "ミルフォーネ－性格とかおり"
  click frmSeikaku cmdKakunin
  case $size in
    1280x1024|1024x768|1280x800|1366x768) expect_code "the base numbers alone" "性格とかおり
02 15 24" ;;
    *) expect_code "the questionnaire" "$questionnaire" ;;
  esac
  expect_clear_of frmSeikaku
  stop_program
done

# An address with the result filled in, percent-encoded.
stop_all
size=1920x1080 width=1920 height=1080
layout $size
start_x $size
export DISPLAY=$display
start_kiosk --take-home-url 'https://shop.example/kaori?m={method}&b={bases}&p={perfumes}'
click frmIndexPage Command2 && shows_title "ミルフォーネ－性格とかおり"
click frmSeikaku cmdKakunin
expect_code "an address" "https://shop.example/kaori?m=questionnaire&b=2%2C15%2C24&p=Pleasures%0AAlliage%0ACoco"
click frmSeikaku Command10 && shows_title "ミルフォーネFrontPage"
pick_famous_perfume
expect_code "an address with a famous perfume" "https://shop.example/kaori?m=blend&b=12%2C1%2C20&p=Chanel%20No%2C5"
stop_program

# The idle return takes the code away with the result (the countdown dims
# the display, the code too, for the last 5 of the 10 seconds).
stop_all
start_x $size
export DISPLAY=$display
start_kiosk --take-home --idle-seconds 10
click frmIndexPage Command3 && shows_title "ミルフォーネ－キャラクターによる選択"
click frmCharactor Command4
expect_code "before the idle return" "キャラクターによる選択
12 ヴェリーナ"
for i in $(seq 1 300); do
  [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "ミルフォーネFrontPage" ] && break
  sleep 0.1
done
shows_title "ミルフォーネFrontPage"
expect_none "the code is gone after the idle return"
stop_program

# The desk program, even after a result, shows none.
stop_all
"$snapshot" --layout "$scratch/desk" >/dev/null || { echo "FAIL no layout of the window" >&2; exit 1; }
start_x 1920x1080
export DISPLAY=$display
start_program
eval "$(xdotool getwindowgeometry --shell "$win")"
set -- $(awk '$1 == "button" && $2 == "Command2" { print $3, $4 }' "$scratch/desk/frmIndexPage.txt")
xdotool mousemove $((X + $1)) $((Y + $2)) click 1
# Each screen is a window of its own there.
win=""
for i in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --name "ミルフォーネ－性格とかおり" 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the desk program did not open the questionnaire"
eval "$(xdotool getwindowgeometry --shell "$win")"
set -- $(awk '$1 == "button" && $2 == "cmdKakunin" { print $3, $4 }' "$scratch/desk/frmSeikaku.txt")
"$check" --grab x11 --save "$scratch/before.png"
xdotool mousemove $((X + $1)) $((Y + $2)) click 1
# The recommendations are on show.
for i in $(seq 1 50); do
  "$check" --grab x11 --save "$scratch/after.png"
  cmp -s "$scratch/before.png" "$scratch/after.png" || break
  sleep 0.1
done
cmp -s "$scratch/before.png" "$scratch/after.png" && fail "the desk program showed no result"
size=desk
expect_none "the desk program shows no code"
stop_program
exit $failed
