#!/usr/bin/env bash
# The checker's output stays byte for byte what it was when tests/check/expected/ was written:
# for every fixture and every sample maze, the reports plain and with --path, the reports that
# --map and --map --path put on standard error with each exit status, and the SVG maps they
# draw (held by their SHA-256, since the larger maps are too big to keep as text).
# Usage: reports_held.test.sh [--write]   (--write makes the expected files anew, from the
# checker in QUARLOW_BUILD_DIR: only for a change of the output that is meant)
set -euo pipefail
check="$QUARLOW_BUILD_DIR/quarlow-check"
expected="$QUARLOW_SOURCE_DIR/tests/check/expected"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The checker's whole output for FILE (a name in the current folder), every mode in turn.
outputs() {
    local file="$1" options status
    for options in "" "--path"; do
        status=0
        # shellcheck disable=SC2086
        "$check" $options "$file" >"$work/out" 2>&1 || status=$?
        echo "== quarlow-check ${options:+$options }$file: status $status"
        cat "$work/out"
    done
    for options in "--map" "--map --path"; do
        status=0
        # shellcheck disable=SC2086
        "$check" $options "$file" >"$work/map" 2>"$work/out" || status=$?
        echo "== quarlow-check $options $file: status $status, reports:"
        cat "$work/out"
        echo "== map: $(sha256sum <"$work/map" | cut -d' ' -f1) $(wc -c <"$work/map") bytes"
    done
}

shopt -s nullglob dotglob # the sample maze of the empty name is MAZES/.qrl
held=0
failed=0
for folder in tests/check/fixtures MAZES; do
    cd "$QUARLOW_SOURCE_DIR/$folder"
    for file in *.qrl; do
        name="${folder##*/}-$file.out"
        outputs "$file" >"$work/$name"
        if [ "${1:-}" = "--write" ]; then
            cp "$work/$name" "$expected/$name"
        elif ! diff -u "$expected/$name" "$work/$name"; then
            echo "FAIL: the output for $folder/$file changed" >&2
            failed=$((failed + 1))
        fi
        held=$((held + 1))
    done
done
[ "$held" -gt 0 ] || { echo "FAIL: no maze found" >&2; exit 1; }
[ "$failed" -eq 0 ] || exit 1
echo "ok: $held files"
