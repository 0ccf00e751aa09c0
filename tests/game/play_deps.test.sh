#!/usr/bin/env bash
# scripts/play asks for only the packages the game needs; scripts/build adds the tests' and the
# benchmarks' libraries only when they are switched on. Both run in a copy of the scripts with
# stand-ins for scripts/deps, cmake and the game, which note what they were asked.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/scripts" "$work/bin" "$work/build"
cp "$QUARLOW_SOURCE_DIR/scripts/play" "$QUARLOW_SOURCE_DIR/scripts/build" "$work/scripts/"
printf '#!/bin/sh\necho "$*" >>"%s/asked"\n' "$work" >"$work/scripts/deps"
printf '#!/bin/sh\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho game >>"%s/asked"\n' "$work" >"$work/build/quarlow"
chmod +x "$work/scripts/deps" "$work/bin/cmake" "$work/build/quarlow"
game="build-essential cmake ninja-build pkg-config libsdl2-dev zlib1g-dev libpng-dev nettle-dev libspeechd-dev"

asked() { rm -f "$work/asked"; PATH="$work/bin:$PATH" "$@" >/dev/null; cat "$work/asked"; }
[ "$(asked "$work/scripts/play")" = "$game"$'\n'"game" ] || fail "scripts/play: $(cat "$work/asked")"
while IFS='|' read -r options expected; do
    # shellcheck disable=SC2086 # the options are words
    got="$(asked "$work/scripts/build" "$work/build" $options)"
    [ "$got" = "$game${expected:+ $expected}" ] || fail "scripts/build $options asked for: $got"
done <<'CASES'
|
-DQUARLOW_TESTS=ON -DQUARLOW_BENCH=ON|libgtest-dev libbenchmark-dev libxext-dev libxtst-dev libxdamage-dev
-DQUARLOW_TESTS=ON|libgtest-dev
-DQUARLOW_BENCH:BOOL=on|libbenchmark-dev libxext-dev libxtst-dev libxdamage-dev
-DQUARLOW_TESTS=ON -DQUARLOW_BENCH=0|libgtest-dev
-DQUARLOW_TESTS=OFF -DQUARLOW_BENCH=0|
CASES
echo "scripts/play asks for the game's packages only"
