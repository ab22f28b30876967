#!/usr/bin/env bash
# What the world draws is where it should be in the window, in its colour: a character drawn at
# view position (x, y) is centred at pixel ((x + 0.5) * cell width, (y + 0.5) * cell height),
# fractions included, on black. Then the window is resized and the picture must keep its aspect,
# centred between black bars.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-screenshot
e2e_config "$title"
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'
sleep 0.3  # a few frames

# The window is 1024 x 768 pixels for 80 x 24 cells: a cell is 12.8 x 32. Regions sit well
# inside a glyph (full blocks) or cover a whole cell. Colours as the display draws them.
shot="$E2E_WORK/window.png"
import -window "$wid" "$shot"
size=$(convert "$shot" -format '%w %h' info:)
[ "$size" = "1024 768" ] || e2e_fail "the window is $size pixels, not 1024 768"
# A red block in cell (10, 5): centre (134.4, 176).
check "$shot" "red block at (10, 5)" 6 10 131 171 230 70 70
# A green block in cell (20, 5): centre (262.4, 176).
check "$shot" "green block at (20, 5)" 6 10 259 171 90 210 90
# A blue block at x = 30.5: centred on the boundary of cells 30 and 31 (x = 396.8), about 12
# pixels wide, so the outer parts of both cells stay black. Snapped to either cell, one of the
# black regions would be blue.
check "$shot" "blue block at (30.5, 5)" 4 10 395 171 80 130 250
check "$shot" "left of the blue block" 4 10 384 171 0 0 0
check "$shot" "right of the blue block" 4 10 406 171 0 0 0
# A yellow block in the bottom-right cell (79, 23): centre (1017.6, 752).
check "$shot" "yellow block at (79, 23)" 6 10 1015 747 240 220 60
# Empty cells are black.
check "$shot" "empty cell (15, 5)" 12 32 192 160 0 0 0
check "$shot" "empty cell (50, 12)" 12 32 640 384 0 0 0
check "$shot" "empty top row" 1024 32 0 0 0 0 0
# A white X in cell (40, 12): thin strokes, so only some of the cell lights up, in grey.
xmean=$(convert "$shot" -crop 12x32+512+384 +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
if awk -v m="$xmean" 'BEGIN { split(m, c, " "); exit (c[1] > 0.05 && c[1] < 0.6 &&
        (c[1] - c[2]) ^ 2 < 0.0004 && (c[1] - c[3]) ^ 2 < 0.0004) ? 0 : 1 }'; then
    echo "ok   white X at (40, 12): mean $xmean"
else
    echo "FAIL white X at (40, 12): mean $xmean"
    E2E_STATUS=1
fi

# Resized to 1280 x 480 the 4:3 picture is scaled by 0.625 to 640 x 480 and centred: 320-pixel
# black bars left and right.
xdotool windowsize "$wid" 1280 480
sleep 0.5
shot="$E2E_WORK/resized.png"
import -window "$wid" "$shot"
size=$(convert "$shot" -format '%w %h' info:)
[ "$size" = "1280 480" ] || e2e_fail "the resized window is $size pixels, not 1280 480"
check "$shot" "left bar" 316 480 0 0 0 0 0
check "$shot" "right bar" 316 480 964 0 0 0 0
# The red block's centre moves to (320 + 134.4 * 0.625, 176 * 0.625) = (404, 110).
check "$shot" "red block, resized" 4 6 402 107 230 70 70
# The yellow block's centre moves to (320 + 1017.6 * 0.625, 752 * 0.625) = (956, 470).
check "$shot" "yellow block, resized" 3 6 955 467 240 220 60

"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the window did not show what was drawn (pictures in $E2E_WORK)"
# The frame rate follows the monitor under the window: Xvfb's one monitor is the whole screen, and
# gives no refresh rate. Xvfb has no vertical sync either, so the engine locks two frames to each
# step.
screen=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }')
grep -q "DISPLAY: up to 60 frames a second between steps (XRandR gives no refresh rate for the $screen+0+0 monitor the window is on); no vertical sync here: the engine paces them" "$E2E_LOG" ||
    e2e_fail "the log does not name the ${screen}+0+0 monitor under the window, without vertical sync"
grep -q "DISPLAY: frames: .* a second locked to the steps" "$E2E_LOG" ||
    e2e_fail "without vertical sync the frames are not locked to the steps"
echo "PASS"
