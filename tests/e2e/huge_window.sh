#!/usr/bin/env bash
# A window asked for far beyond the desktop opens at the desktop's size, keeping its aspect, with
# one log line; a window resized past the desktop is cut back, with one log line. Keys still act
# at once: drawing cost stays bounded by the desktop's pixels.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-huge
e2e_config "$title" "window_horizontal_pixels = 16384" "window_vertical_pixels = 12288"
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'

desktop=$(xdotool getdisplaygeometry)  # "W H"
read -r desk_w desk_h <<<"$desktop"
grep -q "DISPLAY: a 16384x12288 window does not fit the desktop" "$E2E_LOG" ||
    e2e_fail "no log line about the window that does not fit"
# size_of WID: "W H" of the window.
size_of() {
    xdotool getwindowgeometry "$1" | awk '/Geometry:/ { split($2, s, "x"); print s[1], s[2] }'
}
read -r w h <<<"$(size_of "$wid")"
echo "desktop $desk_w x $desk_h, window $w x $h"
[ "$w" -le "$desk_w" ] && [ "$h" -le "$desk_h" ] || e2e_fail "the window is $w x $h, beyond the desktop"
# 4:3 kept: the height is three quarters of the width, to a pixel.
[ $((w * 3 / 4 - h)) -ge -1 ] && [ $((w * 3 / 4 - h)) -le 1 ] || e2e_fail "the window lost its aspect: $w x $h"

xdotool windowsize "$wid" 6000 5000
e2e_wait_for 'DISPLAY: the window was resized to 6000x5000, beyond the desktop' 5
sleep 0.5
read -r w h <<<"$(size_of "$wid")"
echo "after the resize: $w x $h"
[ "$w" -le "$desk_w" ] && [ "$h" -le "$desk_h" ] || e2e_fail "the resized window stayed $w x $h"
xdotool windowsize "$wid" 7000 6000  # again: no second line
sleep 0.5
lines=$(grep -c "DISPLAY: the window was resized" "$E2E_LOG" || true)
[ "$lines" -eq 1 ] || e2e_fail "$lines log lines about the resize, not one"

# A key acts within a few steps.
before=$(date +%s%N)
xdotool key --window "$wid" a
e2e_wait_for 'KEY A pressed' 2
after=$(date +%s%N)
echo "key to its log line: $(((after - before) / 1000000)) ms"
[ $(((after - before) / 1000000)) -lt 500 ] || e2e_fail "the key took $(((after - before) / 1000000)) ms"

"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC"
echo "PASS"
