#!/usr/bin/env bash
# Run by the sanitizer build's tests only: the real game in a window, built with
# AddressSanitizer, ends without a LeakSanitizer report, on a missing maze and on Q in play.
# The leak of the system's D-Bus library is suppressed by tests/lsan_system_dbus_leak.supp,
# which scripts/test passes in LSAN_OPTIONS (and this test takes when nothing is set).
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$QUARLOW_SOURCE_DIR/tests/lsan_system_dbus_leak.supp:print_suppressions=0}"
play="$work/play"
mkdir -p "$play/MAZES"
cp "$QUARLOW_SOURCE_DIR/MAZES/tutorial.qrl" "$play/MAZES/"
start_x_server

for ending in "nothing:1:Maze not found. Quitting..." "tutorial:0:"; do
    IFS=: read -r name want message <<<"$ending"
    start_game "$play"
    xdo windowfocus --sync "$window" || true
    xdo type --delay 30 "$name"
    xdo key Return
    if [ "$want" = 0 ]; then
        # A key that comes before the turn waits for one is only typed ahead.
        until_screen shows_a_view || fail "no view of the tutorial"
        xdo key q
        wait_for_end
    else
        press_until_end x  # the failure's message stays in the window until a key
    fi
    ! grep -q "Sanitizer" "$work/stderr" || fail "a sanitizer reported at the end ($name)"
    [ "$game_status" = "$want" ] || fail "the game ($name) ended with status $game_status"
    # The farewell is standard error's first line (a maze not found names the file on the next).
    [ "$(sed -n 1p "$work/stderr")" = "$message" ] || fail "unexpected standard error ($name)"
done
echo "window leaks: all checks passed"
