#!/usr/bin/env bash
# The committed icon sizes are what scripts/icons makes from the drawing: a changed drawing
# whose files were not made again fails here.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$QUARLOW_SOURCE_DIR/scripts/icons" "$work"
status=0
for file in data/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,192x192,256x256,512x512}/apps/org.quarlow.Quarlow.png; do
    cmp -s "$work/$file" "$QUARLOW_SOURCE_DIR/$file" || {
        echo "FAIL: $file is not what scripts/icons makes; run it and commit" >&2
        status=1
    }
done
[ "$status" -eq 0 ] && echo "the icons are made from the drawing"
exit "$status"
