#!/usr/bin/env bash
# The game's replays from the outside: a maze changed since the recording is refused naming
# both digests, or with --force played until the run goes otherwise; damaged, truncated and
# newer replays are refused with a clear message and status 2; a run that goes otherwise is
# found at its first key; a maze that changes while its replay plays is told of; a recording
# that cannot be written leaves the old one as it was.
set -euo pipefail
# shellcheck source=tests/scenarios/scenarios.sh
. "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
make_scenarios "$work"
cd "$work"

# expect STATUS ERROR-TEXT ARGUMENT...: the game's status, and a line of standard error that
# holds ERROR-TEXT.
expect() {
    local status="$1" text="$2" got=0
    shift 2
    "$QUARLOW_BUILD_DIR/quarlow" "$@" </dev/null >out 2>err || got=$?
    [ "$got" = "$status" ] || fail "quarlow $*: status $got, not $status ($(cat err))"
    grep -qF -- "$text" err || fail "quarlow $*: standard error lacks '$text': $(cat err)"
}

recorded="$(awk '$1 == "maze-sha256" { print $2 }' tutorial.qrr)"
cp MAZES/tutorial.qrl tutorial.kept
printf '\r\n' >>MAZES/tutorial.qrl
now="$(sha256sum MAZES/tutorial.qrl | cut -d' ' -f1)"
expect 2 "its SHA-256 is $now, the recording's $recorded" --replay tutorial.qrr --verify
cp MAZES/cellar.qrl MAZES/tutorial.qrl
expect 1 "the run went otherwise at key 13 (W, wait 13)" --replay tutorial.qrr --verify --force
cp tutorial.kept MAZES/tutorial.qrl

cut -c1-12 door.qrr >cut.qrr
expect 2 "cut.qrr: line 1: this is not a replay" --replay cut.qrr --verify
head -c "$(($(wc -c <door.qrr) - 40))" door.qrr >cut.qrr
expect 2 "the last line has no line end: the file is cut short" --replay cut.qrr --verify
sed '/^end /d' door.qrr >cut.qrr
expect 2 "cut short" --replay cut.qrr --verify --speed max
sed 's/^\([0-9]* 12\) W /\1 Zap /' door.qrr >garbled.qrr
expect 2 "garbled.qrr: line 18: 'Zap' names no key" --replay garbled.qrr
sed '1s/ 1$/ 9/' door.qrr >newer.qrr
expect 2 "of format 9, newer than this game reads (1)" --replay newer.qrr
expect 2 "there is no such file" --replay none.qrr --verify

# A key changed: the run goes otherwise at the first wait whose screen is not the recorded one.
sed 's/^\([0-9]* 11\) W /\1 A /' door.qrr >other.qrr
expect 1 "the run went otherwise at key 12 (W, wait 12)" --replay other.qrr --verify

# A maze that changes while its replay plays is told of: the door scenario at a pace that
# leaves the play keys 3 s after the start, in a terminal (tmux), the maze given a line more
# once the view shows.
awk '$1 ~ /^[0-9]+$/ && $2 >= 9 { $1 = 3000 } { print }' door.qrr >slow.qrr
socket="quarlow-replay-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
env -u DISPLAY tmux -u -L "$socket" -f /dev/null new-session -d -x 160 -y 60 \
    "cd '$work' && '$QUARLOW_BUILD_DIR/quarlow' --terminal --replay slow.qrr 2>slow.err; echo \$? >slow.status"
# The first view, in braille (U+2800 to U+28FF: E2 A0 80 to E2 A3 BF in UTF-8).
shows_braille() { tmux -L "$socket" capture-pane -p | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
until_true 120 shows_braille ||
    fail "the slow replay showed no view: $(tmux -L "$socket" capture-pane -p; cat slow.err)"
printf '\r\n' >>MAZES/example.qrl
until_true 120 test -s slow.status || fail "the slow replay did not end: $(cat slow.err)"
[ "$(cat slow.status)" = 0 ] || fail "the slow replay ended with '$(cat slow.status)'"
grep -qF "the maze ./MAZES/example.qrl changed during the run" slow.err ||
    fail "a maze changed during its replay is not told of: $(cat slow.err)"

# A recording that cannot be put in place says so; the game ends as it would have.
printf 'old\n' >kept.qrr
chmod a-w .
if [ -w . ]; then
    chmod u+w .
    echo "replay: the folder stays writable here (root); the kept replay is not tried" >&2
else
    got=0
    "$QUARLOW_BUILD_DIR/quarlow" --record kept.qrr --terminal tutorial </dev/null 2>err || got=$?
    chmod u+w .
    [ "$(cat kept.qrr)" = old ] || fail "a recording that failed replaced the old one"
fi
expect 1 "not recorded in nowhere/run.qrr" --record nowhere/run.qrr --terminal tutorial
echo "replays: changed mazes, damaged files and runs that went otherwise are told apart"
