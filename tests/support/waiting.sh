# shellcheck shell=bash
# How the shell tests wait: on something the game shows (a screen, a file, a process that
# ends or blocks), never for a fixed time. Sourced by the tests and their helpers.

# until_true SECONDS COMMAND...: runs COMMAND until it succeeds, looking again every 20 ms
# (the scenarios wait hundreds of times, most for a few tens of milliseconds); false once
# SECONDS have gone by without. SECONDS is a bound for a machine under heavy load, never a
# measure of the game: make it generous and fail with what was awaited.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.02
    done
}

# The system calls of this machine's kernel that a front end's wait for a key blocks in (poll,
# ppoll); a pause sleeps in others (nanosleep in the window; in the terminal a poll of one
# descriptor).
# shellcheck disable=SC2034 # (read by the tests that source this file)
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
