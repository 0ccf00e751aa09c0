#!/usr/bin/env bash
# The real game in a window on hostile input, one part after the other (each part starts its own
# virtual display): several windowed games at once on a small machine meet a fault of the window
# back end that this test is not about (see reproduce_window_x_error.sh).
set -euo pipefail
here="$(dirname "$0")"
for part in keys files names writes_nothing; do
    echo "== window_$part" >&2
    bash "$here/window_$part.sh"
done
