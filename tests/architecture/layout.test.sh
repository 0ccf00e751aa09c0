#!/usr/bin/env bash
# The tree keeps its architecture: no include cycles, docs/architecture.md's table is the
# build's link lines, only the window back end names SDL, only the web back end includes
# Emscripten's headers, only the terminal back end touches termios or writes escape
# sequences, and the tools load neither SDL nor X11.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
src="$QUARLOW_SOURCE_DIR/src"

# The link lines as the build sees them, from a configuration of its own.
cmake -S "$QUARLOW_SOURCE_DIR" -B "$work/build" -G Ninja -DQUARLOW_TESTS=ON -DQUARLOW_BENCH=OFF \
    --graphviz="$work/targets.dot" >/dev/null
python3 "$QUARLOW_SOURCE_DIR/tests/architecture/layout.py" "$QUARLOW_SOURCE_DIR" \
    "$work/targets.dot" || fail "the layout above"

outside="$(grep -rl 'SDL' "$src" | grep -v "^$src/platform/sdl/" || true)"
[ -z "$outside" ] || fail "SDL named outside src/platform/sdl: $outside"
outside="$(grep -rlE --include='*.[ch]' --include='*.cpp' --exclude-dir=node_modules \
    '#include <emscripten' "$src" "$QUARLOW_SOURCE_DIR/tests" |
    grep -v "^$src/platform/web/" || true)"
[ -z "$outside" ] || fail "Emscripten's headers outside src/platform/web: $outside"
outside="$(grep -rlE 'termios|\\x1b|\\033|\\e\[' "$src" | grep -v "^$src/platform/terminal/" || true)"
[ -z "$outside" ] || fail "terminal control outside src/platform/terminal: $outside"

for tool in quarlow-check quarlow-generate; do
    if ldd "$QUARLOW_BUILD_DIR/$tool" | grep -Ei 'sdl|x11'; then
        fail "$tool loads a window library"
    fi
done
echo ok
