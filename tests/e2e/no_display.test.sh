#!/usr/bin/env bash
# Where no display can be opened (no X server, no Wayland, no terminal), the game cannot set
# its screen: one line says what was missing and how to play instead, then the uncaught-failure
# report "Illegal function call" follows on standard error, and the game ends with status 1,
# at once, without a crash or a hang.
set -euo pipefail
: "${QUARLOW_BUILD_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
(cd "$work" &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$QUARLOW_BUILD_DIR/quarlow" \
        </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?

[ "$status" = 1 ] || { echo "FAIL: the game ended with status $status, not 1" >&2; exit 1; }
reason="quarlow: cannot show the game: no window system to connect to (neither DISPLAY nor"
if ! { head -n 1 "$work/stderr" | grep -qF "$reason" &&
    sed -n 2p "$work/stderr" | grep -q "^Illegal function call"; }; then
    echo "FAIL: not the reason and then \"Illegal function call\" on standard error; it holds:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
echo "no display: all checks passed"
