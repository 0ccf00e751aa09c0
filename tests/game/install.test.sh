#!/usr/bin/env bash
# `cmake --install` puts the game, its sample mazes, the launcher and the desktop entry in
# place, and the launcher starts the game in the folder that holds the sample mazes.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix with blank"
cmake --install "$QUARLOW_BUILD_DIR" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/quarlow" ] || fail "no game"
[ -x "$prefix/bin/quarlow-play" ] || fail "no launcher"
for maze in "$QUARLOW_SOURCE_DIR"/MAZES/*.qrl "$QUARLOW_SOURCE_DIR"/MAZES/.qrl; do
    cmp -s "$maze" "$prefix/share/quarlow/MAZES/$(basename "$maze")" ||
        fail "$(basename "$maze") not installed unchanged"
done
[ -z "$(find "$prefix/share/quarlow/MAZES" -type f ! -name '*.qrl')" ] || fail "not only mazes"

entry="$prefix/share/applications/quarlow.desktop"
grep -qx '\[Desktop Entry\]' "$entry" || fail "no desktop entry"
grep -qx 'Type=Application' "$entry" || fail "entry is no application"
grep -qx "Exec=\"$prefix/bin/quarlow-play\"" "$entry" || fail "entry does not start the launcher"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

# The launcher, with a stand-in for the game that tells where it was started.
printf '#!/bin/sh\npwd\nls MAZES\n' >"$prefix/bin/quarlow"
out="$(cd / && "$prefix/bin/quarlow-play")"
[ "$(echo "$out" | head -1)" = "$prefix/share/quarlow" ] || fail "started in $out"
echo "$out" | grep -qx tutorial.qrl || fail "no sample mazes beside the game"

# Staged installs keep the final paths in the desktop entry.
DESTDIR="$work/stage" cmake --install "$QUARLOW_BUILD_DIR" --prefix /opt/quarlow >/dev/null
grep -qx 'Exec="/opt/quarlow/bin/quarlow-play"' \
    "$work/stage/opt/quarlow/share/applications/quarlow.desktop" || fail "staged entry"
echo ok
