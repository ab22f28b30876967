#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# The font missing or not a font: start-up fails in every display mode, so the headless game
# exits with 1 and the log says why, then "Error starting game manager!". Nothing crashes.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# One row per case: name | what to do to df-font.ttf in the run folder.
while IFS='|' read -r name action; do
    fault_folder "font-$name"
    fault_cycle_script 1
    font="$FAULT_DIR/df-font.ttf"
    case "$action" in
        remove) rm "$font" ;;
        empty) : >"$font" ;;
        text) cp "$FAULT_GAME/sprites/titlescreen-spr.txt" "$font" ;;
        directory) rm "$font" && mkdir "$font" ;;
        cut) head -c 4096 "$FAULT_GAME/df-font.ttf" >"$font" ;;
        zeros) head -c "$(stat -c %s "$FAULT_GAME/df-font.ttf")" /dev/zero >"$font" ;;
        dangling) rm "$font" && ln -s "$FAULT_DIR/no-such-font.ttf" "$font" ;;
        *) echo "unknown action $action" >&2; exit 2 ;;
    esac
    fault_run
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit code $FAULT_RC, expected 1"
    elif ! fault_log_well_formed "$name"; then
        :
    elif [ "$(fault_lines 'Error starting game manager!')" -ne 1 ]; then
        fault_bad "$name" "no 'Error starting game manager!' line"
    elif [ "$(fault_lines "DISPLAY: cannot load the font 'df-font.ttf'")" -ne 1 ]; then
        fault_bad "$name" "no log line naming the font"
    else
        fault_ok "$name" "$(grep -F 'DISPLAY:' "$FAULT_DIR/game.log" | sed 's/^.*step 0  //')"
    fi
done <<'CASES'
missing|remove
empty file|empty
a text file|text
a directory|directory
cut after 4 KiB|cut
all zero bytes|zeros
dangling link|dangling
CASES

fault_finish
