#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Missing assets: the staged game with every sprite and sound gone, and with each one alone gone.
# A missing file gives exactly one log line naming it; the rest of the game is not affected, the
# scripted cycle (title, song, game over by Q, title) goes round and Q on the title exits with 0.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

ASSET_FILES=(
    sprites/uparrow-spr.txt sprites/downarrow-spr.txt sprites/leftarrow-spr.txt
    sprites/rightarrow-spr.txt sprites/titlescreen-spr.txt sprites/songselect-spr.txt
    sprites/gameover-spr.txt
    sounds/Travelers.wav "sounds/Weight of the World.wav" sounds/titlemusic.wav sounds/tetris.wav
)

# check_missing CASE FILES...: each file is named by exactly one log line, saying it cannot be
# opened.
check_missing() {
    local name=$1 file count
    shift
    for file in "$@"; do
        count=$(fault_lines "$file")
        if [ "$count" -ne 1 ]; then
            fault_bad "$name" "$count log lines name $file, expected 1"
            return 1
        fi
        if ! grep -F -- "$file" "$FAULT_DIR/game.log" | grep -q 'cannot open'; then
            fault_bad "$name" "the line naming $file does not say it cannot be opened"
            return 1
        fi
    done
}

# Every asset gone: an invisible, silent game that still plays. With no music a song never ends
# by itself, so there is no game over of type 2; arrows are still spawned on the beat.
name="every asset missing"
fault_folder all-missing
rm -rf "$FAULT_DIR/sprites" "$FAULT_DIR/sounds"
fault_cycle_script 1
fault_run
if fault_ended_on_q "$name" && fault_went_round "$name" &&
    check_missing "$name" "${ASSET_FILES[@]}"; then
    if [ "$(fault_lines 'New game over type 2')" -ne 0 ]; then
        fault_bad "$name" "a song without music ended by itself"
    elif [ "$(fault_lines 'ARROW SPAWNED AT Step:')" -eq 0 ]; then
        fault_bad "$name" "no arrows were spawned during the silent song"
    else
        fault_ok "$name" "$(grep -c . "$FAULT_DIR/game.log") log lines"
    fi
fi

# One asset gone at a time: one line for it and nothing else missing.
for file in "${ASSET_FILES[@]}"; do
    name="missing $file"
    fault_folder "missing-$(basename "$file" | tr ' ' _)"
    rm "$FAULT_DIR/$file"
    fault_cycle_script 1
    fault_run
    if fault_ended_on_q "$name" && fault_went_round "$name" && check_missing "$name" "$file"; then
        others=$(grep -cE '^ *[0-9.]+ step [0-9]+  (SPRITE|MUSIC): (sprites|sounds)/' \
            "$FAULT_DIR/game.log" || true)
        if [ "$others" -ne 1 ]; then
            fault_bad "$name" "$others asset lines in the log, expected only the missing file's"
        else
            fault_ok "$name"
        fi
    fi
done

fault_finish
