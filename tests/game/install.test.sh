#!/usr/bin/env bash
# `cmake --install --strip` puts the game, the tools (stripped), the shipped sample mazes, the
# launcher, the desktop entry, the icons, the metainfo, the compressed man pages and the
# documents in place; the launcher starts the game in the player's own maze folder, made on the
# first start with links to the samples, also when it is reached through a symbolic link.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
app=org.quarlow.Quarlow

# Characters that the desktop entry's Exec key must escape, and a blank.
prefix="$work/prefix \"with\" \$blank \`and\` 100%"
cmake --install "$QUARLOW_BUILD_DIR" --strip --prefix "$prefix" >/dev/null
for program in quarlow quarlow-check quarlow-generate quarlow-play; do
    [ -x "$prefix/bin/$program" ] || fail "no $program"
done
# As small as in the package: no symbols, no debug information.
for program in quarlow quarlow-check quarlow-generate; do
    file -b "$prefix/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

# Exactly the shipped mazes, unchanged; an author's own file in MAZES/ stays out.
mazes="$prefix/share/quarlow/MAZES"
[ "$(cd "$mazes" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')" = \
    ".qrl catacombs.qrl cellar.qrl labyrinth.qrl tutorial.qrl " ] || fail "mazes: $(ls -A "$mazes")"
for maze in "$mazes"/* "$mazes"/.qrl; do
    cmp -s "$maze" "$QUARLOW_SOURCE_DIR/MAZES/$(basename "$maze")" ||
        fail "$(basename "$maze") not installed unchanged"
done

entry="$prefix/share/applications/$app.desktop"
desktop-file-validate "$entry" || fail "desktop entry not valid"
grep -qx "Icon=$app" "$entry" || fail "entry names no icon"
grep -qx "StartupWMClass=$app" "$entry" || fail "entry names not the window's class"
# Exec undone as a menu does: the string escapes, then the quoting, then %%.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
command="$(printf '%s' "$exec_line" | sed -e 's/\\\\/\\/g' -e 's/^"//' -e 's/"$//' \
    -e 's/\\\(.\)/\1/g' -e 's/%%/%/g')"
[ "$command" = "$prefix/bin/quarlow-play" ] || fail "entry starts $exec_line"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
    fail "metainfo not valid"
# The newest release in the metainfo is the build's version.
version="$QUARLOW_VERSION"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "no release $version in the metainfo"

# Every icon size, as large as its folder says (PNG header: width and height at bytes 16-23).
for size in 16 32 48 64 128 192 256 512; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
        fail "$png is not $size x $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"

# Each man page, compressed, formats without a warning and names every option its program's
# usage names; quarlow-play's page is the game's.
man="$prefix/share/man"
[ "$(readlink "$man/man6/quarlow-play.6.gz")" = quarlow.6.gz ] || fail "no page for quarlow-play"
for page in man6/quarlow.6.gz man5/quarlow-maze.5.gz man1/quarlow-check.1.gz \
    man1/quarlow-generate.1.gz; do
    file="$man/$page"
    file -b "$file" | grep -q '^gzip' || fail "$page is not compressed"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page: $warnings"
    # Every page leads to the maze format's, and that one back to the game's.
    text="$(MANWIDTH=200 man -l "$file" 2>/dev/null)"
    program="$(basename "$page" .gz | sed 's/\.[0-9]$//')"
    link='quarlow-maze(5)'
    [ "$program" != quarlow-maze ] || link='quarlow(6)'
    grep -qF "$link" <<<"$text" || fail "$page does not link to $link"
    [ "$program" != quarlow-maze ] || continue
    usage="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$QUARLOW_BUILD_DIR/$program" --help \
        </dev/null 2>&1 || true)"
    grep -qF -- "--help" <<<"$usage" || fail "$program --help gave no usage: $usage"
    while read -r option; do
        grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
    done < <(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u)
done

# The documents: the README as in the source, the copyright without a licence, and a
# changelog whose newest entry is the build's version.
doc="$prefix/share/doc/quarlow"
cmp -s "$doc/README.md" "$QUARLOW_SOURCE_DIR/README.md" || fail "no README in $doc"
grep -q "the Quarlow developers" "$doc/copyright" || fail "the copyright names no holder"
[ "$(gzip -dc "$doc/changelog.gz" | sed -n '1s/^quarlow (\([^)]*\)).*/\1/p')" = "$version" ] ||
    fail "the changelog's newest entry is not $version"

# The launcher, with a stand-in for the game that tells where it was started and with what.
printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$@"\n' >"$prefix/bin/quarlow"
samples="$prefix/share/quarlow/MAZES"
mkdir "$work/links" "$work/home"
ln -s "$prefix/bin/quarlow-play" "$work/links/play"
ln -s "$work/links/play" "$work/links/play-again"
# Where the game was started ($2) with the launcher $1, run with the environment that follows.
started_in() {
    local launcher="$1" folder="$2" out
    shift 2
    out="$(cd / && env HOME="$work/home" "$@" "$launcher" "two words" tutorial)"
    [ "$(sed -n 1p <<<"$out")" = "$folder" ] || fail "$launcher ($*) started in $out"
    [ "$(sed -n 2,3p <<<"$out")" = "two words"$'\n'"tutorial" ] || fail "$launcher passed $out"
}
# The first start makes the player's maze folder with a link to each sample; later starts
# keep it, with the player's own mazes, as it is.
own="$work/data/quarlow"
started_in "$prefix/bin/quarlow-play" "$own" XDG_DATA_HOME="$work/data"
for maze in "$samples"/* "$samples"/.qrl; do
    [ "$(readlink "$own/MAZES/$(basename "$maze")")" = "$maze" ] ||
        fail "no link to $(basename "$maze") in $own/MAZES"
done
touch "$own/MAZES/mine.qrl"
rm "$own/MAZES/cellar.qrl"
for launcher in "$prefix/bin/quarlow-play" "$work/links/play" "$work/links/play-again"; do
    started_in "$launcher" "$own" XDG_DATA_HOME="$work/data"
done
{ [ -f "$own/MAZES/mine.qrl" ] && [ ! -e "$own/MAZES/cellar.qrl" ]; } ||
    fail "a later start changed the player's maze folder: $(ls -A "$own/MAZES")"
# A relative XDG_DATA_HOME counts as none; a folder that cannot be made leaves the samples.
started_in "$prefix/bin/quarlow-play" "$work/home/.local/share/quarlow" XDG_DATA_HOME=data
touch "$work/plain-file"
started_in "$prefix/bin/quarlow-play" "$prefix/share/quarlow" XDG_DATA_HOME="$work/plain-file" \
    2>"$work/launcher.err"
grep -q "cannot make $work/plain-file/quarlow/MAZES" "$work/launcher.err" ||
    fail "the launcher did not say why it plays the samples: $(cat "$work/launcher.err")"

# Staged installs keep the final paths in the desktop entry.
DESTDIR="$work/stage" cmake --install "$QUARLOW_BUILD_DIR" --prefix /opt/quarlow >/dev/null
grep -qx 'Exec="/opt/quarlow/bin/quarlow-play"' \
    "$work/stage/opt/quarlow/share/applications/$app.desktop" || fail "staged entry"
echo ok
