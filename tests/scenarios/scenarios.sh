# shellcheck shell=bash
# Shared by the scenario runners (sourced): the scenarios made by the headless game, and the
# checks every runner makes the same way.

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

# The system calls of this machine's kernel that a front end's wait for a key blocks in (poll,
# ppoll); a pause sleeps in others (nanosleep in the window; in the terminal a poll of one
# descriptor). Read by the runners that source this file.
# shellcheck disable=SC2034
case "$(uname -m)" in
    x86_64) poll_calls=" 7 271 " ;;
    aarch64) poll_calls=" 73 " ;;
    *) poll_calls="" ;;
esac

# blocked_in PID CALLS [DESCRIPTORS]: whether the process sleeps in one of the system calls
# CALLS (and, given DESCRIPTORS, polls that many). Where the system does not tell a process's
# system call (another kernel, or one that keeps it from other users), a sleeping process
# counts as blocked there.
blocked_in() {
    local call _ count state
    state="$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)"
    [ "$state" = S ] || return 1
    if [ -n "$2" ] && read -r call _ count _ <"/proc/$1/syscall" 2>/dev/null &&
        [[ "$call" =~ ^[0-9]+$ ]]; then
        [[ "$2" == *" $call "* && ( -z "${3:-}" || "$count" == "$3" ) ]]
    else
        return 0
    fi
}
