#!/usr/bin/env bash
# F11 never costs the game a key, and every F11 press switches the window once: Left typed right
# after F11 (a few milliseconds later, while the window changes) reaches the game every time, and
# F11 pressed many times back to back switches as many times.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-fullscreen-keys
e2e_config "$title" "max_steps = 3000"
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus
sleep 0.2

switches() {  # the switches logged so far
    grep -cE 'DISPLAY: (fullscreen|window) \([0-9]+x[0-9]+ pixels\)' "$E2E_LOG" || true
}
# wait_switches N: waits (up to 5 s) until N switches are logged; never fails, the count is
# checked at the end.
wait_switches() {
    local tries=100
    while [ "$(switches)" -lt "$1" ] && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.05
    done
}

# --- Left together with F11, 20 times ---
presses=20
for i in $(seq 1 "$presses"); do
    xdotool key --delay 2 F11 Left
    wait_switches "$i"
    sleep 0.15
done
# --- F11 back to back ---
burst=25
# shellcheck disable=SC2046  # one word a key
xdotool key --delay 4 $(yes F11 | head -n "$burst")
wait_switches $((presses + burst))
sleep 0.5

# The window may have been re-created: close whichever has the title now.
wid=$(xdotool search --name "^$title\$" 2>/dev/null | tail -n 1)
"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC after the window was closed"

left=$(e2e_messages | awk '$2 == "KEY" && $3 == "Left" && $4 == "pressed"' | wc -l)
f11=$(e2e_messages | awk '$2 == "KEY" && $3 == "F11"' | wc -l)
got=$(switches)
status=0
if [ "$left" -eq "$presses" ]; then
    echo "ok   $left of $presses Left presses typed with F11 reached the game"
else
    echo "FAIL $left of $presses Left presses typed with F11 reached the game"
    status=1
fi
if [ "$got" -eq $((presses + burst)) ]; then
    echo "ok   $got switches for $((presses + burst)) F11 presses"
else
    echo "FAIL $got switches for $((presses + burst)) F11 presses"
    status=1
fi
[ "$f11" -eq 0 ] || { echo "FAIL F11 reached the game $f11 times"; status=1; }
[ "$status" -eq 0 ] || e2e_fail "keys were lost around F11 (log in $E2E_LOG)"
echo "PASS"
