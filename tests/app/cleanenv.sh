# Sourced by the tests that start the real program on a virtual X display.
# The program sees nothing of the desktop the tests were started from: no Qt,
# XDG, GTK or GIO settings (themes, input methods, scaling), no session bus
# (an unreachable one, so that nothing is started on demand either), a home
# and runtime folder of its own and a fixed locale. What it loads and how it
# lays out its screens is then the same on every machine. The caller removes
# "$scratch" when it is done.
scratch=$(mktemp -d) || exit 1
mkdir -m 700 "$scratch/home" "$scratch/runtime"
for name in $(env | sed -n 's/^\(\(QT\|XDG\|GTK\|GIO\|DBUS\)_[A-Za-z0-9_]*\)=.*/\1/p'); do
  unset "$name"
done
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
unset LANGUAGE SESSION_MANAGER
