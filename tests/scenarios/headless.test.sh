#!/usr/bin/env bash
# Every scenario played back with no display at all (quarlow --replay FILE --verify
# --frame-digests): the run comes out as the table says, the verifier finds it as recorded,
# and the screen at each wait is the one the headless game showed. A screen changed by one
# pixel makes this runner fail.
set -euo pipefail
# shellcheck source=tests/scenarios/scenarios.sh
. "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# play_all DIR: plays every scenario of DIR; prints the names of those that failed.
play_all() {
    local dir="$1" name
    for name in $(scenario_names "$dir"); do
        if ! expect_outcome "$dir" "$name" ||
            ! (cd "$dir" && "$QUARLOW_BUILD_DIR/quarlow" --replay "$name.qrr" --verify \
                --frame-digests >"$work/$name.out") ||
            ! grep '^wait ' "$work/$name.out" | cmp -s - "$dir/$name.screens"; then
            echo "$name"
        fi
    done
}

make_scenarios "$work/scenarios"
failed="$(play_all "$work/scenarios")"
[ -z "$failed" ] || { echo "FAIL: these scenarios: $failed" >&2; exit 1; }

make_scenarios "$work/one-pixel-off" --one-pixel-off door
failed="$(play_all "$work/one-pixel-off")"
[ "$failed" = door ] || { echo "FAIL: with one pixel of door's first screen off, the runner failed '$failed'" >&2; exit 1; }
echo "every scenario plays as the headless game showed it; one pixel off is caught"
