#!/usr/bin/env bash
# The tree keeps its architecture: every include names its header from src/ and runs along an
# allowed edge, no include cycles, docs/architecture.md's tables are the build's link lines,
# only the window back end names SDL, only the web back end and the web programs include
# Emscripten's headers, only the terminal back end touches termios or writes escape sequences,
# and the tools load neither SDL nor X11. Each include rule is also shown to fail when it is broken.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
src="$QUARLOW_SOURCE_DIR/src"
layout=(python3 "$QUARLOW_SOURCE_DIR/tests/architecture/layout.py")

"${layout[@]}" includes "$src" || fail "the includes above"

# The link lines as the build sees them, from a configuration of its own.
cmake -S "$QUARLOW_SOURCE_DIR" -B "$work/build" -G Ninja -DQUARLOW_TESTS=ON -DQUARLOW_BENCH=OFF \
    --graphviz="$work/targets.dot" >/dev/null
"${layout[@]}" links "$QUARLOW_SOURCE_DIR" "$work/targets.dot" || fail "the layout above"

# Each broken rule, in a copy of the tree: the file, the line added to it, and what the
# check must say.
broken_rules=(
    "view/corridor_view.cpp|#include \"../game/game.h\"|relative include"
    "console/program_exit.cpp|#include \"keyboard.h\"|bare include"
    "platform/terminal/terminal_input.cpp|#include \"console/keyboard.h\"|a back end includes"
    "console/screen.cpp|#include \"platform/sdl/sdl_platform.h\"|the console includes a back end"
    "game/game.cpp|#include \"platform/platform_choice.h\"|the game includes a back end"
    "seam/screen_format.h|#include \"failure/failure.h\"|the seam includes another folder"
    "maze/moves.cpp|#include \"programs/quarlow-generate/no_such.h\"|no header below src/"
    "console/keyboard.h|#include \"console/program_end.h\"|include cycle"
)
for rule in "${broken_rules[@]}"; do
    IFS='|' read -r file line expected <<<"$rule"
    rm -rf "$work/src"
    cp -r "$src" "$work/src"
    printf '%s\n' "$line" >>"$work/src/$file"
    if said="$("${layout[@]}" includes "$work/src" 2>&1)"; then
        fail "$file with '$line' passes the include rules"
    fi
    grep -qF "$expected" <<<"$said" || fail "$file with '$line': expected '$expected', got: $said"
done

outside="$(grep -rl 'SDL' "$src" | grep -v "^$src/platform/sdl/" || true)"
[ -z "$outside" ] || fail "SDL named outside src/platform/sdl: $outside"
outside="$(grep -rlE --include='*.[ch]' --include='*.cpp' --exclude-dir=node_modules \
    '#include <emscripten' "$src" "$QUARLOW_SOURCE_DIR/tests" |
    grep -vE "^$src/(platform/web|programs/[^/]*-web)/" || true)"
[ -z "$outside" ] || fail "Emscripten's headers outside src/platform/web and the web programs: $outside"
outside="$(grep -rlE 'termios|\\x1b|\\033|\\e\[' "$src" | grep -v "^$src/platform/terminal/" || true)"
[ -z "$outside" ] || fail "terminal control outside src/platform/terminal: $outside"

for tool in quarlow-check quarlow-generate; do
    if ldd "$QUARLOW_BUILD_DIR/$tool" | grep -Ei 'sdl|x11'; then
        fail "$tool loads a window library"
    fi
done
echo ok
