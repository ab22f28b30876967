#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Text files saved by an editor that puts a UTF-8 byte-order mark at their start: the
# configuration, the input script, every sprite and a replay. The mark is skipped, so the run is
# the one without it, with no line about any of those files. A mark anywhere else is shown as
# \xEF\xBB\xBF in the one line that reports it.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

BOM=$'\xEF\xBB\xBF'

# mark FILE: puts a byte-order mark in front of the file (a copy, when it is a link).
mark() {
    local file=$1 text
    text=$(cat "$file"; echo x)
    rm -f "$file"
    printf '%s%s' "$BOM" "${text%x}" >"$file"
}

# game_lines FOLDER: the log's lines from the game itself, step and message, without the engine's
# own ("GAME: ...", "REPLAY: ...", ...), which differ between a run and its replay.
game_lines() {
    sed -n 's/^ *[0-9.]* step \([0-9]*\)  /\1 /p' "$1/game.log" | grep -vE '^[0-9]+ [A-Z]+: '
}

# A plain run, recorded, then the same run from marked files.
fault_folder plain
fault_config "replay_record = run.replay"
fault_cycle_script 1
fault_run
plain=$FAULT_DIR
if fault_ended_on_q "plain run" && fault_went_round "plain run"; then
    fault_ok "plain run" "$(grep -c . "$FAULT_DIR/game.log") log lines"
fi

name="every text file marked"
fault_folder marked
fault_cycle_script 1
for f in "$FAULT_DIR/df-config.txt" "$FAULT_DIR/input.txt" "$FAULT_DIR"/sprites/*; do
    mark "$f"
done
fault_run
if fault_ended_on_q "$name" && fault_went_round "$name"; then
    complaints=$(grep -cE '  (CONFIG|INPUT|SPRITE):' "$FAULT_DIR/game.log" || true)
    if [ "$complaints" -ne 0 ]; then
        fault_bad "$name" "$complaints lines about the files: $(grep -E '(CONFIG|INPUT|SPRITE):' \
            "$FAULT_DIR/game.log" | head -n 2)"
    elif ! diff -q <(game_lines "$plain") <(game_lines "$FAULT_DIR") >/dev/null; then
        fault_bad "$name" "the game went differently from the plain run"
    else
        fault_ok "$name" "no line about them, the same game as the plain run"
    fi
fi

name="a marked replay"
fault_folder replayed
fault_config "replay_play = run.replay" "input_script ="
cp "$plain/run.replay" "$FAULT_DIR/run.replay"
mark "$FAULT_DIR/run.replay"
fault_run
if fault_ended_on_q "$name"; then
    if ! diff -q <(game_lines "$plain") <(game_lines "$FAULT_DIR") >/dev/null; then
        fault_bad "$name" "the replay did not play the recorded game"
    else
        fault_ok "$name" "played the recorded game"
    fi
fi

name="a mark on a later line of the configuration"
fault_folder later-mark
fault_config "${BOM}frame_time = 20"
fault_cycle_script 1
fault_run
expected="unknown key '\\xEF\\xBB\\xBFframe_time'"
if fault_ended_on_q "$name"; then
    if [ "$(fault_lines "CONFIG: df-config.txt:8: $expected")" -ne 1 ]; then
        fault_bad "$name" "no line 'CONFIG: df-config.txt:8: $expected'"
    else
        fault_ok "$name" "CONFIG: df-config.txt:8: $expected"
    fi
fi

fault_finish
