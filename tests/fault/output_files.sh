#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Outputs that are not plain files, or that another run is writing:
#  - the log, the frame dump or the replay to record is a FIFO nobody reads, or a socket: the
#    start-up must not wait for a reader, but fail at once (exit status 1) saying what the file
#    is; a FIFO that has a reader is written as before;
#  - 8 runs at once sharing one log: each run's log is complete, in the file or in a sibling
#    (game.1.log, ...) whose name the run printed and logged, and every run ends with 0;
#  - 8 runs at once sharing one replay to record: a run that finds it in use is refused with
#    exit status 1 and a message saying so, the others end with 0, and the replay plays.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# Far beyond a run's few seconds: a run still going then waits for a reader.
HANG_SECONDS=30
RUNS=8

# One row per output: name | configuration line | where the refusal is said | what it says.
while IFS='|' read -r output line where message; do
    for kind in fifo socket; do
        name="$output as a $kind"
        fault_folder "$(echo "$output-$kind" | tr ' ' _)"
        fault_config "$line"
        fault_cycle_script 1
        path=$FAULT_DIR/${line##* = }
        rm -f "$path"
        if [ "$kind" = fifo ]; then
            mkfifo "$path"
            reason="is a FIFO (named pipe) that nobody reads"
        else
            python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$path"
            reason="is a socket"
        fi
        FAULT_RC=0
        (cd "$FAULT_DIR" && exec timeout -k 5 "$HANG_SECONDS" "$FAULT_BIN" \
            >stdout.txt 2>stderr.txt) || FAULT_RC=$?
        said=$FAULT_DIR/stderr.txt
        [ "$where" = log ] && said=$FAULT_DIR/game.log
        if [ "$FAULT_RC" -eq 124 ] || [ "$FAULT_RC" -eq 137 ]; then
            fault_bad "$name" "hung: killed after $HANG_SECONDS s"
        elif [ "$FAULT_RC" -ne 1 ]; then
            fault_bad "$name" "exit status $FAULT_RC, expected 1"
        elif ! grep -qF -- "$message" "$said" || ! grep -F -- "$message" "$said" | grep -qF "$reason"; then
            fault_bad "$name" "no '$message ... $reason' in the $where"
        else
            fault_ok "$name" "$(grep -F -- "$message" "$said" | head -n 1 | cut -c 1-120)"
        fi
    done
done <<'CASES'
log|log_file = out.log|stderr|df: cannot open log file 'out.log'
frame dump|frame_dump = frames.txt|log|frame dump 'frames.txt'
replay|replay_record = run.replay|log|REPLAY: run.replay: cannot write the replay
CASES

# A FIFO with a reader takes the whole frame dump, as a pipe into another program does.
fault_folder fifo-with-reader
fault_config "frame_dump = frames.txt"
fault_cycle_script 1
mkfifo "$FAULT_DIR/frames.txt"
cat "$FAULT_DIR/frames.txt" >"$FAULT_DIR/frames.copy" &
reader=$!
fault_run
wait "$reader" || true
if fault_ended_on_q "FIFO with a reader"; then
    if [ "$(grep -c 'quit' "$FAULT_DIR/frames.copy" || true)" -eq 0 ]; then
        fault_bad "FIFO with a reader" "the reader got no title frame"
    else
        fault_ok "FIFO with a reader" "$(wc -c <"$FAULT_DIR/frames.copy") bytes of frames"
    fi
fi

# runs_at_once CONFIG_LINE...: RUNS runs of the same folder on the real clock, started 0.1 s
# apart, each some 1.5 s long, so that they overlap; each has a seed of its own, so that their
# outputs differ. Run i's exit status is in rc.i, its stderr in stderr.i. Extra arguments are
# configuration lines. With OWN_LOGS=1 run i logs to run.i.log.
runs_at_once() {
    local i pids=()
    fault_cycle_script 1
    for ((i = 1; i <= RUNS; i++)); do
        fault_config "clock = real" "frame_time = 10" "max_steps = 150" "random_seed = $i" "$@"
        mv "$FAULT_DIR/df-config.txt" "$FAULT_DIR/config.$i.txt"
    done
    for ((i = 1; i <= RUNS; i++)); do
        local env=("DF_CONFIG=config.$i.txt")
        [ "${OWN_LOGS:-0}" -eq 1 ] && env+=("DF_LOG=run.$i.log")
        (cd "$FAULT_DIR" && exec env "${env[@]}" "$FAULT_BIN" >"stdout.$i" 2>"stderr.$i") &
        pids+=("$!")
        sleep 0.1
    done
    for ((i = 1; i <= RUNS; i++)); do
        local rc=0
        wait "${pids[i - 1]}" || rc=$?
        echo "$rc" >"$FAULT_DIR/rc.$i"
    done
}

# game_lines LOG: the steps and lines a replay reproduces (not how the run was set up or paced,
# nor the time of its last reading).
game_lines() { grep -vE 'GAME: starting|REPLAY:|pacing:' "$1" | sed 's/^ *[0-9.]* //'; }

# --- 8 runs sharing one log
fault_folder shared-log
runs_at_once "log_file = game.log"
name="$RUNS runs sharing a log"
bad=0
for ((i = 1; i <= RUNS; i++)); do
    if [ "$(cat "$FAULT_DIR/rc.$i")" -ne 0 ]; then
        fault_bad "$name" "run $i ended with $(cat "$FAULT_DIR/rc.$i"): $(cat "$FAULT_DIR/stderr.$i")"
        bad=1
    fi
done
logs=("$FAULT_DIR"/game.log "$FAULT_DIR"/game.[0-9]*.log)
complete=0
for log in "${logs[@]}"; do
    [ -e "$log" ] || continue
    if fault_log_well_formed "$name" "$log" &&
        [ "$(grep -c 'GAME: starting' "$log")" -eq 1 ] &&
        [ "$(grep -c 'GAME: shut down after 151 steps' "$log")" -eq 1 ]; then
        complete=$((complete + 1))
    else
        fault_bad "$name" "$(basename "$log") is not one run's whole log"
        bad=1
    fi
done
# Each run that wrote a sibling said so, on stderr and as its log's first line.
moved=$(cat "$FAULT_DIR"/stderr.* | grep -c 'LOG: game.log is in use by another run; this run logs to game\.[0-9]*\.log' || true)
firsts=$(head -q -n 1 "$FAULT_DIR"/game.[0-9]*.log 2>/dev/null | grep -c 'LOG: game.log is in use by another run' || true)
if [ "$complete" -ne "$RUNS" ]; then
    fault_bad "$name" "$complete complete logs, expected $RUNS"
elif [ "$moved" -ne $((RUNS - 1)) ] && [ "$moved" -ne "$firsts" ]; then
    fault_bad "$name" "$moved runs said they moved to a sibling, $firsts siblings say so"
elif [ "$bad" -eq 0 ]; then
    fault_ok "$name" "$complete complete logs, $moved of them in siblings"
fi

# --- 8 runs sharing one replay to record, each with a log of its own
fault_folder shared-replay
OWN_LOGS=1 runs_at_once "replay_record = shared.replay"
name="$RUNS runs sharing a replay"
recorded=0
refused=0
for ((i = 1; i <= RUNS; i++)); do
    rc=$(cat "$FAULT_DIR/rc.$i")
    if [ "$rc" -eq 0 ]; then
        recorded=$((recorded + 1))
    elif [ "$rc" -eq 1 ] && grep -qF 'REPLAY: shared.replay: cannot write the replay: it is in use by another run' \
        "$FAULT_DIR/run.$i.log"; then
        refused=$((refused + 1))
    else
        fault_bad "$name" "run $i ended with $rc"
    fi
done
refusals=$(cat "$FAULT_DIR"/run.*.log | grep -c 'cannot write the replay: it is in use by another run' || true)
fault_config "replay_play = shared.replay" "log_file = played.log" "frame_time = 10"
FAULT_RC=0
(cd "$FAULT_DIR" && exec "$FAULT_BIN" >stdout.txt 2>stderr.txt) || FAULT_RC=$?
# The replay is one recording run's, whole: playing it gives that run's log.
whose=
for ((i = 1; i <= RUNS; i++)); do
    if [ "$(cat "$FAULT_DIR/rc.$i")" -eq 0 ] &&
        cmp -s <(game_lines "$FAULT_DIR/run.$i.log") <(game_lines "$FAULT_DIR/played.log"); then
        whose=$i
    fi
done
if [ $((recorded + refused)) -ne "$RUNS" ] || [ "$refusals" -ne "$refused" ]; then
    fault_bad "$name" "$recorded recorded, $refused refused ($refusals refusals logged) of $RUNS"
elif [ "$FAULT_RC" -ne 0 ] || ! grep -q 'GAME: shut down after 151 steps' "$FAULT_DIR/played.log"; then
    fault_bad "$name" "the shared replay does not play: exit $FAULT_RC, $(grep REPLAY "$FAULT_DIR/played.log" | head -n 2)"
elif [ -z "$whose" ]; then
    fault_bad "$name" "the replay plays, but as no recording run's game"
else
    fault_ok "$name" "$recorded recorded, $refused refused as in use, the replay plays run $whose"
fi

fault_finish
