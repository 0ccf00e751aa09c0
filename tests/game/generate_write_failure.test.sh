#!/usr/bin/env bash
# The generator writes through a temporary file beside the target: when the write fails (a
# full disk, a folder it may not write, a missing folder) it says so with status 1 and the
# maze that was there before is left as it was, with no temporary file behind.
set -euo pipefail
generate="$QUARLOW_BUILD_DIR/quarlow-generate"
work="$(mktemp -d)"
mounted=""
cleanup() {
    [ -z "$mounted" ] || umount "$mounted" || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the generator over FOLDER/old.qrl with --force and expects a failure that keeps it.
expect_kept() {
    local folder="$1" why="$2"; shift 2
    local before="$work/before.qrl"
    cp "$folder/old.qrl" "$before"
    status=0; "$generate" "$@" --force --output "$folder/old.qrl" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "$why: status $status"
    grep -q "cannot write $folder/old.qrl" "$work/err" || fail "$why: $(cat "$work/err")"
    cmp -s "$before" "$folder/old.qrl" || fail "$why: the old maze changed"
    [ -z "$(find "$folder" -name '.old.qrl.*')" ] || fail "$why: a temporary file was left"
}

# A full disk: a 16 KiB tmpfs that holds the old maze but not a 999-cell one.
mkdir "$work/small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16k tmpfs "$work/small" 2>/dev/null; then
    mounted="$work/small"
    "$generate" --size 5x5 --seed 1 --output "$work/small/old.qrl"
    expect_kept "$work/small" "full disk" --size 999x1 --seed 1
else
    echo "SKIP: the full-disk case needs root to mount a small tmpfs"
fi

# A folder the generator may not write: read-only for a user; for root, mounted read-only.
mkdir "$work/locked"
"$generate" --size 4x4 --seed 2 --output "$work/locked/old.qrl"
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$work/locked"
    expect_kept "$work/locked" "read-only folder" --size 4x4 --seed 3
elif mount --bind "$work/locked" "$work/locked" 2>/dev/null; then
    mount -o remount,bind,ro "$work/locked" || { umount "$work/locked"; fail "remount ro"; }
    expect_kept "$work/locked" "read-only folder" --size 4x4 --seed 3
    umount "$work/locked"
else
    echo "SKIP: the read-only case needs a read-only bind mount as root"
fi

# A folder that does not exist.
status=0; "$generate" --output "$work/none/x.qrl" 2>"$work/err" || status=$?
{ [ "$status" -eq 1 ] && grep -q "cannot write $work/none/x.qrl" "$work/err"; } ||
    fail "missing folder: status $status, $(cat "$work/err")"
echo ok
