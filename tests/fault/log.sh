#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# The log path unwritable, from the configuration or from DF_LOG: start-up fails cleanly,
# exit code 1 and a message on stderr naming the path and the reason, no crash. And a log on a
# full disk (/dev/full): every write fails, the game still plays its cycle and exits with 0.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

long_name=$(printf 'x%.0s' $(seq 1 5000))

# One row per case: name | log_file in the configuration | DF_LOG ("-" for unset).
while IFS='|' read -r name config_log env_log; do
    fault_folder "log-${name// /_}"
    mkdir "$FAULT_DIR/a-directory"
    fault_config "log_file = ${config_log//LONG/$long_name}"
    fault_cycle_script 1
    if [ "$env_log" = "-" ]; then
        fault_run
        path=${config_log//LONG/$long_name}
    else
        fault_run "DF_LOG=$env_log"
        path=$env_log
    fi
    stderr="$FAULT_DIR/stderr.txt"
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit code $FAULT_RC, expected 1"
    elif ! grep -qF "cannot open log file '$path'" "$stderr"; then
        fault_bad "$name" "stderr does not name the log file: $(head -c 300 "$stderr")"
    elif grep -qiE 'sanitizer|segmentation|abort|terminate' "$stderr"; then
        fault_bad "$name" "crashed: $(head -c 300 "$stderr")"
    else
        fault_ok "$name" "$(grep -F 'cannot open log file' "$stderr" | cut -c 1-120)"
    fi
done <<'CASES'
folder missing|no-such-folder/game.log|-
a directory|a-directory|-
under a plain file|df-config.txt/game.log|-
name too long|LONG.log|-
DF_LOG folder missing|game.log|no-such-folder/game.log
DF_LOG a directory|game.log|a-directory
CASES

# The disk fills up: the log opens but nothing can be written.
name="log on a full disk"
if [ -w /dev/full ]; then
    fault_folder log-full
    # With no log to read, the frame dump tells how far the run went.
    fault_config "log_file = /dev/full" "frame_dump = frames.txt"
    fault_cycle_script 1
    fault_run
    last_step=$(grep -E '^step [0-9]+$' "$FAULT_DIR/frames.txt" 2>/dev/null | tail -n 1 | cut -d' ' -f2)
    if [ "$FAULT_RC" -ne 0 ]; then
        fault_bad "$name" "exit code $FAULT_RC, expected 0"
    elif [ -z "$last_step" ] || [ "$last_step" -ge $((FAULT_MAX_STEPS - 1)) ]; then
        fault_bad "$name" "the run did not end on the scripted Q (last step drawn: ${last_step:-none})"
    elif [ -s "$FAULT_DIR/stderr.txt" ] &&
        grep -qiE 'sanitizer|segmentation|abort|terminate' "$FAULT_DIR/stderr.txt"; then
        fault_bad "$name" "crashed: $(head -c 300 "$FAULT_DIR/stderr.txt")"
    else
        fault_ok "$name" "ended on Q after step $last_step, exit code 0"
    fi
else
    echo "skip $name: /dev/full is not writable here"
fi

fault_finish
