#!/usr/bin/env bash
# The staged game with its left lane bound to D: typing D in the window scores hits in the left
# lane, exactly as the Left arrow key would, and the game exits 0 on Q.
#
# Usage: game_controls.sh PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR (as game_cycle.sh)
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
[ $# -eq 5 ] || e2e_fail "usage: $0 PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR"
RUN_DIR=$(realpath "$5")
e2e_setup
# A fixed seed makes the lanes the same every run.
e2e_start_game "$RUN_DIR" $'audio = simulated\nrandom_seed = 1\nbind_Left = D\n'

count() { grep -Ec -- "$1" "$E2E_LOG" 2>/dev/null || true; }

e2e_window arrowbeat >/dev/null
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus
sleep 1
xdotool key p
sleep 0.5
xdotool key 2
e2e_wait_for 'ARROW SPAWNED' 5
# Arrows reach their targets 19-34 steps after they appear, in lanes the log does not name: D
# every 120 ms until the left lane has scored, for at most 15 s.
deadline=$((SECONDS + 15))
while [ "$(count '^ *[0-9.]+ step [0-9]+  hit LEFT$')" -eq 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no hit in the left lane after 15 s of D"
    kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the game ended while D was being typed"
    xdotool key d
    sleep 0.12
done
hits_left=$(count 'hit LEFT$')
hits_other=$(count 'hit (DOWN|UP|RIGHT)$')
# Q ends the run; the game-over screen gives way to the title after 72 steps, where Q quits.
xdotool key q
e2e_wait_for 'New game over' 3
sleep 3.5
xdotool key q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the game exited with $PROBE_RC"
[ "$hits_other" -eq 0 ] || e2e_fail "D scored in another lane ($hits_other hits)"
echo "ok   D scored $hits_left hit(s) in the left lane and none elsewhere"
echo "PASS"
