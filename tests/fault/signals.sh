#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Signals from outside in the middle of a song. SIGTERM, SIGINT and SIGHUP end the step and shut
# down as after a close: the log's shut-down line, the replay's end line (and the replay plays),
# exit status 128 + the signal. SIGQUIT keeps its default action (the process dies by it, no
# shut-down). A second SIGINT while the first is acted on is not tested here: it races the
# shut-down, and the engine tests raise it in-process instead.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"
ulimit -c 0  # SIGQUIT dumps core by default: not here

GAME_PID=
cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# start_game: the game in the background, in FAULT_DIR, with the default action for every signal
# (a shell's background job would otherwise inherit SIGINT and SIGQUIT ignored); pid in GAME_PID.
start_game() {
    (cd "$FAULT_DIR" && exec env --default-signal "$FAULT_BIN" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
}

# wait_for_line PATTERN: until the log has a line with the fixed string (at most 20 s).
wait_for_line() {
    local tries=400
    until grep -qF -- "$1" "$FAULT_DIR/game.log" 2>/dev/null; do
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

# One row per case: signal | expected exit status | whether the run shuts down.
while IFS='|' read -r sig want shuts_down; do
    name="$sig in a song"
    fault_folder "signal-$sig"
    # The real clock, so that the song is still playing when the signal comes.
    fault_config "clock = real" "frame_time = 10" "max_steps = 0" "replay_record = run.replay"
    fault_cycle_script 1
    start_game
    if ! wait_for_line "ARROW SPAWNED AT Step:"; then
        fault_bad "$name" "the song did not start"
        continue
    fi
    kill -s "$sig" "$GAME_PID"
    FAULT_RC=0
    wait "$GAME_PID" || FAULT_RC=$?
    GAME_PID=
    if [ "$FAULT_RC" -ne "$want" ]; then
        fault_bad "$name" "exit status $FAULT_RC, expected $want"
        continue
    fi
    if [ "$shuts_down" = no ]; then
        if [ "$(fault_lines 'GAME: shut down after')" -ne 0 ]; then
            fault_bad "$name" "the run shut down: $sig lost its default action"
        else
            fault_ok "$name" "killed by $sig (exit status $FAULT_RC), as before"
        fi
        continue
    fi
    fault_log_well_formed "$name" || continue
    steps=$(sed -n 's/.*GAME: shut down after \([0-9]*\) steps.*/\1/p' "$FAULT_DIR/game.log")
    if [ "$(fault_lines "GAME: SIG$sig asked the run to end")" -ne 1 ] || [ -z "$steps" ]; then
        fault_bad "$name" "no line for the signal and the shut-down"
        continue
    fi
    if [ "$(tail -n 1 "$FAULT_DIR/run.replay")" != "$steps end" ]; then
        fault_bad "$name" "the replay does not end with '$steps end': $(tail -n 1 "$FAULT_DIR/run.replay")"
        continue
    fi
    # The recording plays back to the same end.
    mv "$FAULT_DIR/game.log" "$FAULT_DIR/record.log"
    fault_config "frame_time = 10" "replay_play = run.replay" "max_steps = 0"
    fault_run
    if ! fault_log_well_formed "$name, played back" ||
        [ "$FAULT_RC" -ne 0 ] || [ "$(fault_lines "GAME: shut down after $steps steps")" -ne 1 ]; then
        fault_bad "$name" "the replay did not play to step $steps (exit status $FAULT_RC)"
        continue
    fi
    fault_ok "$name" "exit status $FAULT_RC, shut down after $steps steps, the replay ends there"
done <<'CASES'
TERM|143|yes
INT|130|yes
HUP|129|yes
QUIT|131|no
CASES

fault_finish
