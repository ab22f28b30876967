#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Start-up refuses what would lose the player's files or settings:
#  - an output (log_file, frame_dump, replay_record) naming one of the run's inputs (the
#    configuration, the input script, an asset, also through an asset's symbolic or hard link)
#    or another output: exit status 1, a message naming both settings (on stderr when the log
#    is one of them), and every input unchanged;
#  - DF_CONFIG naming a file that cannot be read: exit status 1 and one log line saying why.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# One row per case: name | extra configuration line | where the message is | what it says.
while IFS='|' read -r name line where message; do
    fault_folder "clash-${name// /_}"
    # A copy, not the staged file's link: a failed check must not destroy the staged asset.
    cp --remove-destination "$FAULT_GAME/sounds/tetris.wav" "$FAULT_DIR/sounds/tetris.wav"
    fault_config "$line"
    fault_cycle_script 1
    before=$(cat "$FAULT_DIR/df-config.txt" "$FAULT_DIR/input.txt" | md5sum)
    wav=$(md5sum <"$FAULT_DIR/sounds/tetris.wav")
    fault_run
    said=$FAULT_DIR/stderr.txt
    [ "$where" = log ] && said=$FAULT_DIR/game.log
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit status $FAULT_RC, expected 1"
    elif ! grep -qF -- "$message" "$said" 2>/dev/null; then
        fault_bad "$name" "no message '$message' in the $where"
    elif [ "$(cat "$FAULT_DIR/df-config.txt" "$FAULT_DIR/input.txt" | md5sum)" != "$before" ] ||
        [ "$(md5sum <"$FAULT_DIR/sounds/tetris.wav")" != "$wav" ]; then
        fault_bad "$name" "an input was overwritten"
    elif [ -e "$FAULT_DIR/frames.txt" ]; then
        fault_bad "$name" "an output was opened before the check"
    else
        fault_ok "$name" "$(grep -F -- "$message" "$said" | head -n 1 | cut -c 1-110)"
    fi
done <<'CASES'
log over the configuration|log_file = df-config.txt|stderr|CONFIG: log_file and the configuration file name the same file (df-config.txt)
replay over an asset|replay_record = sounds/tetris.wav|log|CONFIG: replay_record (sounds/tetris.wav) is inside the game's input folder sounds
frame dump over the input script|frame_dump = input.txt|log|CONFIG: frame_dump and input_script name the same file (input.txt)
frame dump over the log|frame_dump = game.log|stderr|CONFIG: log_file and frame_dump name the same file (game.log)
CASES

# Outputs naming an asset through a link: the file a sound's or a sprite's symbolic link leads
# to, or a hard link of a sound kept outside the folder. The assets here are copies in store/,
# so that a failed check destroys nothing staged. One row per case: name | extra configuration
# line | where the message is | what it says.
while IFS='|' read -r name line where message; do
    fault_folder "linked-${name// /_}"
    mkdir -p "$FAULT_DIR/store"
    cp "$FAULT_GAME/sounds/tetris.wav" "$FAULT_DIR/store/tetris.wav"
    cp "$FAULT_GAME/sprites/gameover-spr.txt" "$FAULT_DIR/store/gameover-spr.txt"
    cp "$FAULT_GAME/sounds/titlemusic.wav" "$FAULT_DIR/store/titlemusic.wav"
    ln -sfn ../store/tetris.wav "$FAULT_DIR/sounds/tetris.wav"
    ln -sfn ../store/gameover-spr.txt "$FAULT_DIR/sprites/gameover-spr.txt"
    rm "$FAULT_DIR/sounds/titlemusic.wav"
    ln "$FAULT_DIR/store/titlemusic.wav" "$FAULT_DIR/sounds/titlemusic.wav"
    fault_config "$line"
    fault_cycle_script 1
    sums=$(md5sum "$FAULT_DIR"/store/*)
    fault_run
    said=$FAULT_DIR/stderr.txt
    [ "$where" = log ] && said=$FAULT_DIR/game.log
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit status $FAULT_RC, expected 1"
    elif ! grep -qF -- "$message" "$said" 2>/dev/null; then
        fault_bad "$name" "no message '$message' in the $where"
    elif [ "$(md5sum "$FAULT_DIR"/store/*)" != "$sums" ]; then
        fault_bad "$name" "an asset was overwritten"
    else
        fault_ok "$name" "$(grep -F -- "$message" "$said" | head -n 1 | cut -c 1-110)"
    fi
done <<'CASES'
replay over a linked sound|replay_record = store/tetris.wav|log|CONFIG: replay_record and sounds/tetris.wav in the game's input folder sounds name the same file (store/tetris.wav)
log over a linked sprite|log_file = store/gameover-spr.txt|stderr|CONFIG: log_file and sprites/gameover-spr.txt in the game's input folder sprites name the same file (store/gameover-spr.txt)
frame dump over a hard link of a sound|frame_dump = store/titlemusic.wav|log|CONFIG: frame_dump and sounds/titlemusic.wav in the game's input folder sounds name the same file (store/titlemusic.wav)
CASES

# The configuration named by DF_CONFIG cannot be read: one log line, and nothing starts.
# One row per case: name | DF_CONFIG | the reason the line gives.
while IFS='|' read -r name path reason; do
    fault_folder "config-${name// /_}"
    ln -s loop.txt "$FAULT_DIR/loop.txt"
    fault_cycle_script 1
    fault_run "DF_CONFIG=$path" "DF_LOG=game.log"
    lines=$(fault_lines "CONFIG: $path: cannot read the configuration file named by DF_CONFIG: $reason")
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit status $FAULT_RC, expected 1"
    elif [ "$lines" -ne 1 ] || [ "$(fault_lines 'CONFIG:')" -ne 1 ]; then
        fault_bad "$name" "not one CONFIG line ending in '$reason'"
    elif [ "$(fault_lines 'GAME: starting')" -ne 0 ]; then
        fault_bad "$name" "the game started on the defaults"
    else
        fault_ok "$name" "$(grep -F 'CONFIG:' "$FAULT_DIR/game.log" | cut -c 1-110)"
    fi
done < <(if [ -n "$FAULT_EMULATOR" ]; then
    # The Windows program's C run-time reports both of the last two as a missing file.
    cat <<'CASES'
missing|no-such-config.txt|No such file or directory
a symlink loop|loop.txt|No such file or directory
under a regular file|df-config.txt/inner.txt|No such file or directory
CASES
else
    cat <<'CASES'
missing|no-such-config.txt|No such file or directory
a symlink loop|loop.txt|Too many levels of symbolic links
under a regular file|df-config.txt/inner.txt|Not a directory
CASES
fi)

fault_finish
