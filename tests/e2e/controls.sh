#!/usr/bin/env bash
# The player's controls in a real window: with bind_Left = D, typing D gives the engine's Left
# and never D; F11 switches to a borderless window over the whole screen and back, never reaching
# the game, and the picture stays centred between black bars with its aspect in both.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-controls
e2e_config "$title" "bind_Left = D"
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus
sleep 0.2

window_size() {  # window_size WID: "W H" as xwininfo reports it
    xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
}
# find_window: the id of the probe's window now (switching recreates it).
find_window() {
    xdotool search --name "^$title\$" 2>/dev/null | tail -n 1
}
# wait_size W H: waits until the probe's window has that size; sets wid.
wait_size() {
    local tries=100
    while :; do
        wid=$(find_window || true)
        if [ -n "$wid" ] && [ "$(window_size "$wid" 2>/dev/null)" = "$1 $2" ]; then
            return 0
        fi
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || e2e_fail "the window did not become $1 x $2 (it is $(window_size "$wid"))"
        sleep 0.05
    done
}

# --- bind_Left = D ---
xdotool keydown d
sleep 0.3
xdotool keyup d
sleep 0.2
xdotool key Right
sleep 0.2

# --- F11: fullscreen on the 1280 x 1024 screen ---
screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
[ "$screen" = "1280 1024" ] || e2e_fail "the screen is $screen, not 1280 1024"
xdotool key F11
wait_size 1280 1024
e2e_wait_for 'DISPLAY: fullscreen \(1280x1024 pixels\)'
xdotool mousemove 200 200
sleep 0.5
shot="$E2E_WORK/fullscreen.png"
import -window "$wid" "$shot"
# The 1024 x 768 picture is scaled by 1.25 to 1280 x 960 and centred: 32-pixel bars above and
# below. Cells are 16 x 40. The red block (10, 5) is centred at (168, 32 + 220) = (168, 252); the
# yellow one (79, 23) at (1272, 32 + 940) = (1272, 972).
check "$shot" "fullscreen: red block at (10, 5)" 6 12 165 246 230 70 70
check "$shot" "fullscreen: green block at (20, 5)" 6 12 325 246 90 210 90
check "$shot" "fullscreen: yellow block at (79, 23)" 6 12 1269 966 240 220 60
check "$shot" "fullscreen: bar below" 1280 30 0 994 0 0 0
check "$shot" "fullscreen: bar above" 1280 30 0 0 0 0 0

# --- F11 again: back to the window ---
xdotool key F11
wait_size 1024 768
e2e_wait_for 'DISPLAY: window \(1024x768 pixels\)'
xdotool mousemove 200 200
sleep 0.5
shot="$E2E_WORK/window.png"
import -window "$wid" "$shot"
check "$shot" "window: red block at (10, 5)" 6 10 131 171 230 70 70
check "$shot" "window: yellow block at (79, 23)" 6 10 1015 747 240 220 60
# Keys still reach the new window.
xdotool key d
sleep 0.3

"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC after the window was closed"

keys=$(e2e_messages | awk '$2 == "KEY" && $4 != "down" { print $3, $4 }' | tr '\n' ',')
expected="Left pressed,Left released,Right pressed,Right released,Left pressed,Left released,"
if [ "$keys" = "$expected" ]; then
    echo "ok   keys: $keys"
else
    echo "FAIL keys: $keys expected $expected"
    E2E_STATUS=1
fi
# --- fullscreen = true: the first window already covers the screen ---
e2e_config "$title" "fullscreen = true"
e2e_start_probe
wait_size 1280 1024
e2e_wait_for 'PROBE audio'
sleep 0.3
shot="$E2E_WORK/fullscreen-at-start.png"
import -window "$wid" "$shot"
check "$shot" "fullscreen at start-up: red block at (10, 5)" 6 12 165 246 230 70 70
"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the fullscreen probe exited with $PROBE_RC"

[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the controls did not work as configured (pictures in $E2E_WORK)"
echo "PASS"
