#!/usr/bin/env bash
# `cmake --install` puts the game, the tools, the shipped sample mazes, the launcher, the desktop
# entry, the icons, the metainfo and the man pages in place; the launcher starts the game in the
# folder that holds the sample mazes, also when it is reached through a symbolic link.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
app=org.quarlow.Quarlow

# Characters that the desktop entry's Exec key must escape, and a blank.
prefix="$work/prefix \"with\" \$blank \`and\` 100%"
cmake --install "$QUARLOW_BUILD_DIR" --prefix "$prefix" >/dev/null
for program in quarlow quarlow-check quarlow-generate quarlow-play; do
    [ -x "$prefix/bin/$program" ] || fail "no $program"
done

# Exactly the shipped mazes, unchanged; an author's own file in MAZES/ stays out.
mazes="$prefix/share/quarlow/MAZES"
[ "$(cd "$mazes" && ls -A | sort | tr '\n' ' ')" = \
    ".qrl catacombs.qrl cellar.qrl labyrinth.qrl tutorial.qrl " ] || fail "mazes: $(ls -A "$mazes")"
for maze in "$mazes"/* "$mazes"/.qrl; do
    cmp -s "$maze" "$QUARLOW_SOURCE_DIR/MAZES/$(basename "$maze")" ||
        fail "$(basename "$maze") not installed unchanged"
done

entry="$prefix/share/applications/$app.desktop"
desktop-file-validate "$entry" || fail "desktop entry not valid"
grep -qx "Icon=$app" "$entry" || fail "entry names no icon"
# Exec undone as a menu does: the string escapes, then the quoting, then %%.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
command="$(printf '%s' "$exec_line" | sed -e 's/\\\\/\\/g' -e 's/^"//' -e 's/"$//' \
    -e 's/\\\(.\)/\1/g' -e 's/%%/%/g')"
[ "$command" = "$prefix/bin/quarlow-play" ] || fail "entry starts $exec_line"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
    fail "metainfo not valid"
# The newest release in the metainfo is the build's version.
version="$(sed -n 's/^project(quarlow VERSION \([0-9.]*\).*/\1/p' "$QUARLOW_SOURCE_DIR/CMakeLists.txt")"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "no release $version in the metainfo"

# Every icon size, as large as its folder says (PNG header: width and height at bytes 16-23).
for size in 16 32 48 64 128 192 256 512; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
        fail "$png is not $size x $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"

# Each man page formats without a warning and names every option its program's usage names.
for page in man6/quarlow.6 man1/quarlow-check.1 man1/quarlow-generate.1; do
    file="$prefix/share/man/$page"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page: $warnings"
    program="$(basename "$page" | sed 's/\.[0-9]$//')"
    text="$(MANWIDTH=200 man -l "$file" 2>/dev/null)"
    usage="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$QUARLOW_BUILD_DIR/$program" --help \
        </dev/null 2>&1 || true)"
    grep -qF -- "--help" <<<"$usage" || fail "$program --help gave no usage: $usage"
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
        grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
    done
done

# The launcher, with a stand-in for the game that tells where it was started and with what.
printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$@"\nls MAZES\n' >"$prefix/bin/quarlow"
mkdir "$work/links"
ln -s "$prefix/bin/quarlow-play" "$work/links/play"
ln -s "$work/links/play" "$work/links/play-again"
for launcher in "$prefix/bin/quarlow-play" "$work/links/play" "$work/links/play-again"; do
    out="$(cd / && "$launcher" "two words" tutorial)"
    [ "$(sed -n 1p <<<"$out")" = "$prefix/share/quarlow" ] || fail "$launcher started in $out"
    [ "$(sed -n 2,3p <<<"$out")" = "two words"$'\n'"tutorial" ] || fail "$launcher passed $out"
    grep -qx tutorial.qrl <<<"$out" || fail "$launcher: no sample mazes beside the game"
done

# Staged installs keep the final paths in the desktop entry.
DESTDIR="$work/stage" cmake --install "$QUARLOW_BUILD_DIR" --prefix /opt/quarlow >/dev/null
grep -qx 'Exec="/opt/quarlow/bin/quarlow-play"' \
    "$work/stage/opt/quarlow/share/applications/$app.desktop" || fail "staged entry"
echo ok
