#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# An X server that resets whenever its last client leaves (Xvfb without -noreset), with other
# clients coming and going all the time: the staged game, started in a window again and again,
# must never be aborted by SFML (exit 134). It either runs (exit 0) or, when its first connection
# lands in a reset, fails cleanly (exit 1, "cannot connect" in the log). The game used to probe
# the display, disconnect and let SFML connect: the server could reset in between, and SFML
# aborted the process with nothing in the log.
# Usage: x_reset.sh RUN_FOLDER WORK_DIR. Always runs on a private Xvfb of its own.
if [ -z "${FAULT_X_RESET_SERVER:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed"; exit 1; }
    export FAULT_X_RESET_SERVER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }

RUNS=40
fault_folder x-reset
fault_config "display = window" "clock = real" "input_script =" "max_steps = 2"

# Clients that connect and leave in a loop, so the server resets whenever it is left empty.
churn=()
for _ in 1 2 3; do
    (while :; do xdotool getdisplaygeometry >/dev/null 2>&1 || true; done) &
    churn+=($!)
done
trap 'kill "${churn[@]}" 2>/dev/null || true' EXIT

ran=0
refused=0
for ((i = 1; i <= RUNS; ++i)); do
    rm -f "$FAULT_DIR/game.log"
    fault_run
    case "$FAULT_RC" in
        0) ran=$((ran + 1)) ;;
        1)
            if [ "$(fault_lines 'no display: cannot connect')" -ne 1 ]; then
                fault_bad "run $i" "exit code 1 without the 'cannot connect' line"
                break
            fi
            refused=$((refused + 1))
            ;;
        *)
            fault_bad "run $i" "exit code $FAULT_RC: the process was aborted"
            break
            ;;
    esac
done
kill "${churn[@]}" 2>/dev/null || true
wait 2>/dev/null || true

if [ "$FAULT_FAILED" -eq 0 ]; then
    if [ "$ran" -lt $((RUNS / 2)) ]; then
        fault_bad "resets" "only $ran of $RUNS runs opened the window"
    else
        fault_ok "resets" "$ran of $RUNS runs opened the window, $refused refused cleanly, none aborted"
    fi
fi
fault_finish
