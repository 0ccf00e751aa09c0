#!/usr/bin/env bash
# The repository's scripts as a newcomer meets them: scripts/web --help (and a malformed port)
# answer before anything is installed or built, the page's server says in one line that its
# port is taken, and scripts/play passes its arguments to the game.
set -euo pipefail
work="$(mktemp -d)"
server_pid=""
stop() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/waiting.sh
. "$QUARLOW_SOURCE_DIR/tests/support/waiting.sh"

# A copy of the scripts whose installer and builder only note that they were called, and a
# game that tells its arguments.
mkdir -p "$work/repo/scripts" "$work/repo/build"
cp "$QUARLOW_SOURCE_DIR"/scripts/{web,play,web-serve.mjs} "$work/repo/scripts/"
for stub in deps build; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$stub" "$work" >"$work/repo/scripts/$stub"
    chmod +x "$work/repo/scripts/$stub"
done
printf '#!/bin/sh\nprintf "%%s\\n" "$@"\n' >"$work/repo/build/quarlow"
chmod +x "$work/repo/build/quarlow"

out="$("$work/repo/scripts/web" --help)" || fail "scripts/web --help failed"
grep -q '^Usage: scripts/web \[PORT\]' <<<"$out" || fail "scripts/web --help: $out"
# Each refused with one line and the way to the help, status 2, nothing installed.
for arguments in "--bogus" "80x" "70000" "8080 9090" "--test 9000"; do
    status=0
    # shellcheck disable=SC2086 # (the cases are words)
    err="$("$work/repo/scripts/web" $arguments 2>&1 >/dev/null)" || status=$?
    [ "$status" = 2 ] || fail "scripts/web $arguments ended with $status"
    { [ "$(wc -l <<<"$err")" = 2 ] && grep -q "^Try 'scripts/web --help'.$" <<<"$err"; } ||
        fail "scripts/web $arguments said: $err"
done
[ ! -e "$work/called" ] || fail "scripts/web installed or built: $(cat "$work/called")"

out="$("$work/repo/scripts/play" tutorial "two words")"
[ "$out" = "tutorial"$'\n'"two words" ] || fail "scripts/play passed: $out"

# The server on a port that is taken.
command -v node >/dev/null || { echo "SKIP: no node for the page's server"; exit 77; }
mkdir "$work/site"
node "$work/repo/scripts/web-serve.mjs" "$work/site" 0 >"$work/url" &
server_pid=$!
until_true 60 test -s "$work/url" || true
port="$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/url")"
[ -n "$port" ] || fail "the server told no address"
status=0
err="$(timeout 20 node "$work/repo/scripts/web-serve.mjs" "$work/site" "$port" 2>&1)" ||
    status=$?
[ "$status" = 1 ] || fail "a second server on port $port ended with $status"
[ "$err" = "scripts/web: cannot serve on 127.0.0.1:$port: port $port is taken; choose another (0 picks a free one)" ] ||
    fail "a second server on port $port said: $err"
echo ok
