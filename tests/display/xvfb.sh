# Sourced by the display tests, after cleanenv.sh: start_x WxH starts Xvfb on
# a display number of its own, sets "$display" to ":N" and adds it to "$pids".
start_x() {
  : >"$scratch/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" 3>"$scratch/displayfd" >"$scratch/xvfb.log" 2>&1 &
  pids="$pids $!"
  for i in $(seq 1 100); do
    [ -s "$scratch/displayfd" ] && break
    sleep 0.1
  done
  [ -s "$scratch/displayfd" ] || { echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
  display=:$(head -n 1 "$scratch/displayfd")
}
