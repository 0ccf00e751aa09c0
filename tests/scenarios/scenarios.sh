# shellcheck shell=bash
# Shared by the scenario runners (sourced): the scenarios made by the headless game, and the
# checks every runner makes the same way.
# shellcheck source=tests/support/waiting.sh
. "$QUARLOW_SOURCE_DIR/tests/support/waiting.sh"

# make_scenarios DIR [--one-pixel-off NAME]: DIR gets each scenario's replay, the screens the
# headless game showed at its waits, the outcome the table expects, and MAZES/ to play in.
make_scenarios() {
    local dir="$1"
    shift
    "$QUARLOW_BUILD_DIR/quarlow-scenarios" "$@" "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.txt" \
        "$dir" "$QUARLOW_SOURCE_DIR/MAZES" "$QUARLOW_SOURCE_DIR/tests/scenarios/mazes"
}

# scenario_names DIR: the scenarios made in DIR, one a line.
scenario_names() {
    local replay
    for replay in "$1"/*.qrr; do
        basename "$replay" .qrr
    done
}

# recorded_outcome REPLAY: "ending status keys" from the replay's end line.
recorded_outcome() {
    awk '$1 == "end" { print $2, $4, $6 }' "$1"
}

# expect_outcome DIR NAME: the recorded run ends as the table says.
expect_outcome() {
    local got
    got="$(recorded_outcome "$1/$2.qrr")"
    if [ "$got" != "$(cat "$1/$2.outcome")" ]; then
        echo "$2: the run ends '$got', the table says '$(cat "$1/$2.outcome")'" >&2
        return 1
    fi
}

# keep_recording REPLAY FRONT_END: keeps a front end's recording of a scenario where the test
# of replays across the front ends (across.test.sh) finds it, with the mazes it was played on.
keep_recording() {
    local kept="$QUARLOW_BUILD_DIR/scenario-recordings/$2"
    mkdir -p "$kept/MAZES"
    cp "$(dirname "$1")"/MAZES/*.qrl "$kept/MAZES/"
    cp "$1" "$kept/"
}
