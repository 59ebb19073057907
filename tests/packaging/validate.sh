#!/bin/sh
# Installs the build into a scratch prefix and checks the desktop entries, the
# kiosk's user service and its cage service as the desktop and systemd read them.
set -eu
cmake=$1
build=$2
for tool in desktop-file-validate systemd-analyze; do
    command -v $tool >/dev/null || { echo "$tool is missing (tools/dev.sh test installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/usr" >/dev/null

desktop-file-validate "$work/usr/share/applications/mirufone.desktop"
desktop-file-validate "$work/usr/share/mirufone/mirufone-kiosk.desktop"
grep -qx "Exec=mirufone --kiosk --hide-cursor" "$work/usr/share/mirufone/mirufone-kiosk.desktop"

unit=$work/usr/lib/systemd/user/mirufone-kiosk.service
grep -qx "ExecStart=$work/usr/bin/mirufone --kiosk --hide-cursor" "$unit" || {
    echo "the service does not start the installed program in kiosk mode:" >&2
    grep ExecStart "$unit" >&2
    exit 1
}
grep -qx "Restart=on-failure" "$unit"
# A program that hangs is ended and started again, as one that fails is.
for file in "$unit" "$work/usr/lib/systemd/system/mirufone-cage@.service"; do
    for line in Type=notify WatchdogSec=30 Restart=on-failure; do
        grep -qx "$line" "$file" || { echo "$(basename "$file") lacks $line" >&2; exit 1; }
    done
done
grep -qx "NotifyAccess=main" "$unit"
grep -qx "NotifyAccess=all" "$work/usr/lib/systemd/system/mirufone-cage@.service"
# A user manager of its own, so nothing of the machine's session is read.
mkdir -m 700 "$work/runtime" "$work/config"
XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config systemd-analyze verify --user "$unit"

cage=$work/usr/lib/systemd/system/mirufone-cage@.service
grep -qx "ExecStart=/usr/bin/cage -d -- $work/usr/bin/mirufone --kiosk --hide-cursor" "$cage" || {
    echo "the cage service does not start the installed program in kiosk mode under cage:" >&2
    grep ExecStart "$cage" >&2
    exit 1
}
# An instance of the template, as a shop enables it.
cp "$cage" "$work/mirufone-cage@counter.service"
systemd-analyze verify --man=no "$work/mirufone-cage@counter.service"
echo "desktop entries and services are valid"
