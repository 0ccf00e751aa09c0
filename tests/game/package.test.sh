#!/usr/bin/env bash
# `cpack -G DEB` builds a package that installs with dpkg, whose game starts in a terminal from
# the menu entry's command up to the prompt, and that leaves nothing behind when removed.
# It installs into the system, so it runs only as root (as CI does) and skips otherwise.
source "$QUARLOW_SOURCE_DIR/tests/terminal/tmux_game.sh"
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"

# One run at a time on this machine: several worktrees may run their tests at once.
exec 9</var/lib/dpkg
flock 9
dpkg-query -W -f='${Status}' quarlow 2>/dev/null | grep -q "ok installed" &&
    skip "a quarlow package is installed already; this test leaves it alone"

cpack -G DEB --config "$QUARLOW_BUILD_DIR/CPackConfig.cmake" -B "$work/package" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=("$work"/package/quarlow_*.deb)
[ -f "${deb[0]}" ] || fail "no package built"
dpkg-deb -f "${deb[0]}" Depends | grep -q libsdl2 || fail "the package does not depend on SDL"

# dpkg would take over (and then remove) files of an install made without it.
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || skip "$path exists already; this test leaves it alone"
done < <(dpkg-deb --fsys-tarfile "${deb[0]}" | tar -t | sed 's/^\.//')

removed=0
remove() { [ "$removed" = 1 ] || dpkg -r quarlow >/dev/null || true; cleanup; }
trap remove EXIT
dpkg -i "${deb[0]}" >/dev/null
files="$(dpkg -L quarlow)"
for path in /usr/bin/quarlow /usr/bin/quarlow-check /usr/bin/quarlow-generate /usr/bin/quarlow-play \
    /usr/share/applications/org.quarlow.Quarlow.desktop \
    /usr/share/metainfo/org.quarlow.Quarlow.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/org.quarlow.Quarlow.png \
    /usr/share/man/man6/quarlow.6.gz /usr/share/quarlow/MAZES/tutorial.qrl; do
    grep -qxF "$path" <<<"$files" || fail "the package has no $path"
    [ -e "$path" ] || fail "$path not installed"
done

# The menu entry's command, with its quotes taken off, started from another folder.
command="$(sed -n 's/^Exec="\(.*\)"$/\1/p' /usr/share/applications/org.quarlow.Quarlow.desktop)"
[ "$command" = /usr/bin/quarlow-play ] || fail "the menu entry starts '$command'"
# The player's maze folder is made in the test's own folder, not in root's home.
tmux_ new-session -d -x 160 -y 50 -s game -c / -- env XDG_DATA_HOME="$work/data" "$command"
wait_for_text "What maze should I load?"
tmux_ kill-server

dpkg -r quarlow >/dev/null
removed=1
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || fail "$path left behind"
done <<<"$files"
[ ! -e /usr/share/quarlow ] || fail "/usr/share/quarlow left behind"
echo "package built, installed, started to the prompt and removed"
