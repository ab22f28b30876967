#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# The log path unwritable, from the configuration or from DF_LOG: start-up fails cleanly,
# exit code 1 and a message on stderr naming the path and the reason, no crash. And outputs that
# cannot be written to the end (a full disk, a closed pipe, a file size limit): the game plays
# on, says so once, and exits with 2; a replay cut short still ends on a whole line.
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

# An output on a full disk: the game plays its cycle to the scripted Q, the first failed write
# says so once (on stderr when the log itself failed, else in the log) and the exit status is 2,
# "output incomplete". One row per case: name | configuration line | where the message goes | it.
if [ -w /dev/full ]; then
    while IFS='|' read -r name line where message; do
        fault_folder "full-${name// /_}"
        # With no log to read, the frame dump tells how far the run went, and the other way round.
        if [ "$where" = stderr ]; then
            fault_config "frame_dump = frames.txt" "$line"
        else
            fault_config "$line"
        fi
        fault_cycle_script 1
        fault_run
        said=$FAULT_DIR/stderr.txt
        [ "$where" = log ] && said=$FAULT_DIR/game.log
        if [ "$where" = stderr ]; then
            last_step=$(grep -E '^step [0-9]+$' "$FAULT_DIR/frames.txt" 2>/dev/null | tail -n 1 | cut -d' ' -f2)
        else
            last_step=$(sed -n 's/.*GAME: shut down after \([0-9]*\) steps.*/\1/p' "$FAULT_DIR/game.log")
        fi
        if [ "$FAULT_RC" -ne 2 ]; then
            fault_bad "$name" "exit code $FAULT_RC, expected 2 (output incomplete)"
        elif [ -z "$last_step" ] || [ "$last_step" -ge $((FAULT_MAX_STEPS - 1)) ]; then
            fault_bad "$name" "the run did not end on the scripted Q (last step: ${last_step:-none})"
        elif [ "$(grep -cF -- "$message" "$said" || true)" -ne 1 ]; then
            fault_bad "$name" "not one line '$message' in the $where"
        elif grep -qiE 'sanitizer|segmentation|abort|terminate' "$FAULT_DIR/stderr.txt"; then
            fault_bad "$name" "crashed: $(head -c 300 "$FAULT_DIR/stderr.txt")"
        else
            fault_ok "$name" "ended on Q after step $last_step, exit code 2, said once in the $where"
        fi
    done <<'CASES'
log on a full disk|log_file = /dev/full|stderr|LOG: cannot write the log file /dev/full: No space left on device
frame dump on a full disk|frame_dump = /dev/full|log|DISPLAY: cannot write the frame dump /dev/full: No space left on device
replay on a full disk|replay_record = /dev/full|log|REPLAY: cannot write /dev/full: No space left on device
CASES
else
    echo "skip full disk cases: /dev/full is not writable here"
fi

# The last two cases are Linux's: /dev/stdout, SIGPIPE and a file size limit (SIGXFSZ) have no
# counterpart a Windows program meets.
if [ -n "$FAULT_EMULATOR" ]; then
    fault_finish
    exit 0
fi

# The log on a pipe whose reader goes away: no death by SIGPIPE; one line on stderr; exit 2.
name="log on a closed pipe"
fault_folder log-pipe
fault_config "log_file = /dev/stdout" "frame_dump = frames.txt"
fault_cycle_script 1
FAULT_RC=0
(cd "$FAULT_DIR" && set +o pipefail && "$FAULT_BIN" 2>stderr.txt | true; exit "${PIPESTATUS[0]}") || FAULT_RC=$?
last_step=$(grep -E '^step [0-9]+$' "$FAULT_DIR/frames.txt" 2>/dev/null | tail -n 1 | cut -d' ' -f2)
if [ "$FAULT_RC" -ne 2 ]; then
    fault_bad "$name" "exit code $FAULT_RC, expected 2 (141 is death by SIGPIPE)"
elif [ -z "$last_step" ] || [ "$last_step" -ge $((FAULT_MAX_STEPS - 1)) ]; then
    fault_bad "$name" "the run did not end on the scripted Q (last step drawn: ${last_step:-none})"
elif [ "$(grep -cF 'LOG: cannot write the log file /dev/stdout: Broken pipe' "$FAULT_DIR/stderr.txt" || true)" -ne 1 ]; then
    fault_bad "$name" "not one line about the broken pipe on stderr"
else
    fault_ok "$name" "ended on Q after step $last_step, exit code 2"
fi

# The disk fills up in the middle of the recording (a file size limit stands in for it): the
# replay ends on a whole line, and plays back to where it stops.
name="replay cut by a full disk"
fault_folder replay-cut
fault_config "replay_record = run.replay" "log_file = /dev/null" "max_steps = 2000"
fault_cycle_script 1
FAULT_RC=0
(cd "$FAULT_DIR" && ulimit -f 2 && exec "$FAULT_BIN" >stdout.txt 2>stderr.txt) || FAULT_RC=$?
size=$(stat -c %s "$FAULT_DIR/run.replay")
last=$(tail -n 1 "$FAULT_DIR/run.replay")
if [ "$FAULT_RC" -ne 2 ]; then
    fault_bad "$name" "exit code $FAULT_RC, expected 2"
elif [ "$(tail -c 1 "$FAULT_DIR/run.replay" | od -An -c | tr -d ' ')" != '\n' ]; then
    fault_bad "$name" "the replay ends in a partial line: '$last'"
else
    fault_config "replay_play = run.replay" "log_file = play.log"
    fault_run
    if [ "$FAULT_RC" -ne 0 ] || ! grep -qF "the recording stopped without shutting down, after the clock line of step ${last%% *}" "$FAULT_DIR/play.log"; then
        fault_bad "$name" "the replay ($size bytes, last line '$last') did not play (exit code $FAULT_RC)"
    else
        fault_ok "$name" "$size bytes ending '$last', plays back to there"
    fi
fi

fault_finish
