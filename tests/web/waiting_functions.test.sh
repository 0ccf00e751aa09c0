#!/usr/bin/env bash
# The page's build names the functions that can be on the stack while the game sleeps
# (src/programs/quarlow-web/waiting_functions.py): every way a call can reach a sleep, and no
# function that cannot, on a small program (fixtures/waiting.wat).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
listed="$(mktemp)"
trap 'rm -f "$listed"' EXIT
python3 "$QUARLOW_SOURCE_DIR/src/programs/quarlow-web/waiting_functions.py" \
    "$here/fixtures/waiting.wat" sleep "$listed"
# A '.' in a name is written as '*', and so are '<', '>' and ',' where brackets do not pair.
expected='quarlow::TestPlatform::waits()
quarlow::operator*(int* int)
waits*catching*one*that*waits
waits*caught*only
waits*directly
waits*pointed*at
waits*through*a*catch
waits*through*a*pointer
waits*through*a*target*unseen
waits*through*the*vtable'
if [ "$(cat "$listed")" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "listed:"
    cat "$listed"
    exit 1
fi
# A program without the sleep it is asked about is refused rather than listed empty.
if python3 "$QUARLOW_SOURCE_DIR/src/programs/quarlow-web/waiting_functions.py" \
    "$here/fixtures/waiting.wat" nowhere "$listed" 2>/dev/null; then
    echo "a sleep the program does not call was taken"
    exit 1
fi
echo ok
