#!/usr/bin/env bash
# The staged game with show_timing = true in a real window: arrow keys typed until a hit, whose
# "timing <LANE> <+N|-N> ms" line the log gets; the window then shows the error on the targets'
# row, right of the lanes, in the hit lane's colour, for about a second, and not after. Q ends
# the run with its "timing summary" line and Q quits with exit code 0.
#
# Usage: game_timing.sh PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR (as game_cycle.sh)
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
[ $# -eq 5 ] || e2e_fail "usage: $0 PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR"
RUN_DIR=$(realpath "$5")
e2e_setup
command -v import >/dev/null || e2e_fail "ImageMagick's import is not installed"
e2e_start_game "$RUN_DIR" $'audio = simulated\nrandom_seed = 1\nshow_timing = true\n'

# shellcheck source=tests/e2e/screens.sh
. "$(dirname "$0")/screens.sh"
declare -A LANE_COLOUR=([LEFT]=magenta [DOWN]=cyan [UP]=green [RIGHT]=red)
# The label: row 4, from column 64 (the middle + 24) on; no arrow passes there.
label() {  # label SHOT WHAT COLOUR OP LIMIT
    expect "$1" "$2" 64 4 14 1 "$3" "$4" "$5"
}

e2e_window arrowbeat >/dev/null
xdotool mousemove 200 200
sleep 1
xdotool key p
sleep 0.5
xdotool key 1
e2e_wait_for 'ARROW SPAWNED' 5
import -window root "$E2E_WORK/before.png"
rc=0
for c in magenta cyan green red; do
    label "$E2E_WORK/before.png" "no label before a hit" "$c" "<=" 0.0005 || rc=1
done
# Each arrow key in turn every 100 ms until one hits; the misses in between change nothing.
keys=(Left Down Up Right)
deadline=$((SECONDS + 15)) i=0
while ! grep -Eq '^ *[0-9.]+ step [0-9]+  timing (LEFT|DOWN|UP|RIGHT) [+-][0-9]+ ms$' "$E2E_LOG"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no timing line after 15 s of arrow keys"
    kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the game ended while keys were being typed"
    xdotool key "${keys[$((i % 4))]}"
    i=$((i + 1))
    sleep 0.1
done
import -window root "$E2E_WORK/hit.png"
line=$(grep -Eo 'timing (LEFT|DOWN|UP|RIGHT) [+-][0-9]+ ms$' "$E2E_LOG" | head -n 1)
lane=$(awk '{ print $2 }' <<<"$line")
echo "ok   the log says: $line"
label "$E2E_WORK/hit.png" "the $lane hit's error shown" "${LANE_COLOUR[$lane]}" ">=" 0.05 || rc=1
sleep 1.5
import -window root "$E2E_WORK/later.png"
label "$E2E_WORK/later.png" "gone after a second" "${LANE_COLOUR[$lane]}" "<=" 0.0005 || rc=1
xdotool key q
e2e_wait_for 'timing summary: [0-9]+ hits, median [+-][0-9]+ ms, spread [0-9]+ ms, [0-9]+ early, [0-9]+ late$' 3
echo "ok   $(grep -Eo 'timing summary: .*' "$E2E_LOG")"
sleep 3.5
xdotool key q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the game exited with $PROBE_RC"
[ "$rc" -eq 0 ] || e2e_fail "the label was not shown as expected (screenshots in $E2E_WORK)"
echo "PASS"
