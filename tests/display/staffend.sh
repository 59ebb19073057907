#!/bin/sh
# Staff end the kiosk with Ctrl+Alt+Q from every screen, whatever the
# customer pressed last: the real kiosk on an X display (Xvfb) of
# 1920 x 1080, started once for each row of the table below, which opens a
# screen from the menu, presses one control of a kind there (the press that
# gives it the keyboard's focus), and then types the keys. The kiosk must end
# with status 0.
#   staffend.sh PROGRAM SNAPSHOT
set -u
program=$1
snapshot=$2
here=$(dirname "$0")

. "$here/../app/cleanenv.sh"
. "$here/xvfb.sh"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0

# Where each control lies on the display, from the offscreen rendering of
# every screen at the display's size.
"$snapshot" --display 1920x1080 --layout "$scratch/layout" >/dev/null || { echo "the layout could not be rendered" >&2; exit 1; }
start_x 1920x1080
export DISPLAY=$display

title_of() {
  case $1 in
    frmIndexPage) echo "ミルフォーネFrontPage" ;;
    frmLucky) echo "ミルフォーネ－ラッキーフレグランス" ;;
    frmSeikaku) echo "ミルフォーネ－性格とかおり" ;;
    frmCharactor) echo "ミルフォーネ－キャラクターによる選択" ;;
    BlendixPlofile) echo "ミルフォーネ－希望の香り" ;;
    BlendixFormula) echo "ミルフォーネ－おすすめの配合" ;;
  esac
}

# The display's pixel at the centre of a control: a button's centre, or the
# middle of what a control shows, from the layout; or the middle of a
# rectangle in twips (LEFT,TOP,WIDTH,HEIGHT, for a control that shows nothing
# at first) through the screen's place and its scale from the design's size
# in pixels.
#   centre SCREEN CONTROL [TWIPS DESIGN-WIDTH DESIGN-HEIGHT]
centre() {
  awk -v want="$2" -v twips="${3:-}" '
    $1 == "screen" { sx = $2; sy = $3; sw = $4; sh = $5 }
    $1 == "button" && $2 == want { print $3, $4; found = 1; exit }
    $1 == "shows" && $6 == want { print int($2 + $4 / 2), int($3 + $5 / 2); found = 1; exit }
    END {
      if (found) exit 0
      if (split(twips, t, ",") == 4) {
        # twips per pixel of the design: 15; the screen is scaled to sw pixels
        print int(sx + (t[1] + t[3] / 2) / 15 * sw / dw), int(sy + (t[2] + t[4] / 2) / 15 * sh / dh)
        exit 0
      }
      exit 1
    }' dw="${4:-1}" dh="${5:-1}" "$scratch/layout/$1.txt"
}

press() { # SCREEN CONTROL [TWIPS DESIGN-WIDTH DESIGN-HEIGHT]
  at=$(centre "$@") || return 1
  xdotool mousemove $at click 1
}

# How a screen is reached from the menu: the buttons pressed in turn.
path_to() {
  case $1 in
    frmIndexPage) ;;
    frmLucky) echo "frmIndexPage:Command1" ;;
    frmSeikaku) echo "frmIndexPage:Command2" ;;
    frmCharactor) echo "frmIndexPage:Command3" ;;
    BlendixPlofile) echo "frmIndexPage:Command5" ;;
    BlendixFormula) echo "frmIndexPage:Command5 BlendixPlofile:cmdNext" ;;
  esac
}

# screen, control, what kind of control it is; a control that shows nothing
# at first is given by its rectangle in twips and the screen's design size
# in pixels.
while IFS='|' read -r screen control kind twips dw dh; do
  [ -n "$screen" ] || continue
  "$program" --kiosk </dev/null >"$scratch/program.log" 2>&1 & pid=$!
  pids="$pids $pid"
  verdict=""
  if ! find_window; then
    verdict="the kiosk did not open"
  elif ! title_is "$(title_of frmIndexPage)"; then
    verdict="the menu did not open"
  else
    for step in $(path_to "$screen"); do
      from=${step%%:*}
      if ! title_is "$(title_of "$from")"; then
        verdict="$from did not open"
        break
      fi
      press "$from" "${step#*:}" || { verdict="no place for ${step#*:}"; break; }
    done
    if [ -z "$verdict" ] && ! title_is "$(title_of "$screen")"; then
      verdict="$screen did not open"
    fi
  fi
  if [ -z "$verdict" ]; then
    press "$screen" "$control" "$twips" "$dw" "$dh" || verdict="no place for $control"
  fi
  if [ -z "$verdict" ]; then
    # Still on the same screen: the press did not lead away.
    title_is "$(title_of "$screen")" || verdict="the press on $control left the screen"
  fi
  if [ -z "$verdict" ]; then
    xdotool windowfocus --sync "$win" key ctrl+alt+q
    if wait_gone "$pid" 300; then
      wait "$pid"
      status=$?
      [ "$status" -eq 0 ] || verdict="the kiosk ended with status $status"
    else
      verdict="Ctrl+Alt+Q did not end the kiosk"
    fi
  fi
  if [ -n "$verdict" ]; then
    echo "FAIL $screen, after a press on $control ($kind): $verdict" >&2
    failures=$((failures + 1))
  else
    echo "ok   $screen, after a press on $control ($kind)"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done <<'EOF'
frmIndexPage|Command4|the end button, let go at once
frmIndexPage|Picture1|picture
frmIndexPage|Label1|label
frmLucky|cmdStart|graphical button
frmLucky|Picture1|picture box
frmSeikaku|Option1(4)|graphical option button
frmSeikaku|cmdKakunin|graphical button
frmSeikaku|Text1(0)|text box
frmSeikaku|Picture3|picture box
frmSeikaku|Frame2|frame
frmCharactor|Command1|graphical button
frmCharactor|List1|list box|8760,4200,2535,1035|760|573
frmCharactor|Image1|image
BlendixPlofile|optWarm(0)|option button
BlendixPlofile|lblGuid|label
BlendixFormula|cboBase|combo box with text
BlendixFormula|txtMix2(0)|text box
BlendixFormula|Image1|image
EOF
[ "$failures" -eq 0 ] || { echo "$failures of the rows failed" >&2; exit 1; }
exit 0
