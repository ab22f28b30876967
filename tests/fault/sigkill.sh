#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# SIGKILL in the middle of a run loses no log line written before it. Two ways:
#  - virtual clock: a run is deterministic, so the log of a run killed at any point must be, byte
#    for byte, the start of the log of the same run left to finish, ending on a complete line;
#    killed at several points;
#  - real clock: killed after a while, the log ends with a complete line, every line is well
#    formed, and its last line is from just before the kill (a buffered log would be seconds
#    behind).
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

CYCLES=40
CYCLE_STEPS=450
SCRIPT_STEPS=$((CYCLES * CYCLE_STEPS))

# cycles_script: input.txt for CYCLES whole cycles through the three songs, ending on the title.
cycles_script() {
    local c base step
    for ((c = 0; c < CYCLES; ++c)); do
        base=$((c * CYCLE_STEPS))
        echo "$((base + 10)) press P"
        echo "$((base + 11)) release P"
        echo "$((base + 20)) press $((c % 3 + 1))"
        echo "$((base + 21)) release $((c % 3 + 1))"
        for ((step = base + 30; step < base + 200; step += 7)); do
            echo "$step press Left"
            echo "$((step + 2)) release Left"
        done
        echo "$((base + 220)) press Q"
        echo "$((base + 221)) release Q"
    done >"$FAULT_DIR/input.txt"
}

# start_game: the game in the background, in FAULT_DIR; its pid in GAME_PID.
start_game() {
    # shellcheck disable=SC2086 # no emulator: no word
    (cd "$FAULT_DIR" && exec $FAULT_EMULATOR "$FAULT_BIN" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
}

# kill_after_lines N: SIGKILL once the log has at least N lines. Returns 1 when the game ended or
# took longer than 60 s to get there.
kill_after_lines() {
    local want=$1 tries=6000
    while [ "$({ wc -l <"$FAULT_DIR/game.log"; } 2>/dev/null || echo 0)" -lt "$want" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.01
    done
    kill -KILL "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    return 0
}

# The deterministic run, left to finish at the end of the script.
fault_folder reference
fault_config "max_steps = $SCRIPT_STEPS"
cycles_script
fault_run
reference="$FAULT_DIR/game.log"
if [ "$FAULT_RC" -ne 0 ] || ! fault_log_well_formed "reference run"; then
    fault_bad "reference run" "exit code $FAULT_RC"
    fault_finish
fi
total=$(wc -l <"$reference")

# The same run killed after about 5 %, 20 %, 45 % and 70 % of its lines.
for percent in 5 20 45 70; do
    name="virtual clock, killed after $percent % of the lines"
    fault_folder "virtual-$percent"
    fault_config "max_steps = 0"
    cycles_script
    start_game
    if ! kill_after_lines $((total * percent / 100)); then
        fault_bad "$name" "the run ended before the kill"
        continue
    fi
    killed="$FAULT_DIR/game.log"
    size=$(stat -c %s "$killed")
    lines=$(wc -l <"$killed")
    if ! fault_log_well_formed "$name"; then
        :
    elif ! cmp -s -n "$size" "$killed" "$reference"; then
        fault_bad "$name" "the log differs from the finished run's: $(cmp -n "$size" "$killed" "$reference")"
    elif [ "$lines" -ge "$total" ]; then
        fault_bad "$name" "the kill came after the end of the script"
    else
        fault_ok "$name" "$lines of $total lines, the start of the finished run's log"
    fi
done

# Real clock, 10 ms steps: killed about 1.5 s in, with lane keys making a log line every few steps.
name="real clock, killed after 1.5 s"
fault_folder real-clock
fault_config "clock = real" "frame_time = 10" "max_steps = 0"
cycles_script
start_time=$(date +%s.%N)
start_game
sleep 1.5
killed_at=$(date +%s.%N)
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
if fault_log_well_formed "$name"; then
    last=$(tail -n 1 "$FAULT_DIR/game.log" | awk '{ print $1 }')
    behind=$(awk -v s="$start_time" -v k="$killed_at" -v l="$last" 'BEGIN { printf "%.3f", (k - s) - l }')
    # The engine clock starts after the process does, so "behind" also holds the start-up time.
    if awk -v b="$behind" 'BEGIN { exit !(b > 1.0) }'; then
        fault_bad "$name" "the last line is from ${last} s, ${behind} s before the kill"
    else
        fault_ok "$name" "$(wc -l <"$FAULT_DIR/game.log") lines, the last from ${last} s, ${behind} s before the kill"
    fi
fi

fault_finish
