#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# The staged game set to open a window on a machine without a display: it exits with 1 and says
# why in the log, then "Error starting game manager!", instead of SFML aborting the process
# (exit 134). Needs no display itself.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# One row per case: name | DISPLAY ("-" for unset) | the log line expected.
while IFS='|' read -r name display expected; do
    fault_folder "display-${name// /_}"
    fault_config "display = window" "clock = real" "input_script ="
    if [ "$display" = "-" ]; then
        fault_run -u DISPLAY
    else
        fault_run "DISPLAY=$display"
    fi
    if [ "$FAULT_RC" -ne 1 ]; then
        fault_bad "$name" "exit code $FAULT_RC, expected 1"
    elif ! fault_log_well_formed "$name"; then
        :
    elif [ "$(fault_lines "$expected")" -ne 1 ]; then
        fault_bad "$name" "no log line '$expected'"
    elif [ "$(fault_lines 'Error starting game manager!')" -ne 1 ]; then
        fault_bad "$name" "no 'Error starting game manager!' line"
    else
        fault_ok "$name" "exit code 1, '$expected'"
    fi
done < <(if [ -n "$FAULT_EMULATOR" ]; then
    # The Windows program under wine: no X server for wine means no OpenGL for the game.
    cat <<'CASES'
DISPLAY unset|-|DISPLAY: no display: cannot create an OpenGL context
no X server there|:4711|DISPLAY: no display: cannot create an OpenGL context
CASES
else
    cat <<'CASES'
DISPLAY unset|-|DISPLAY: no display: DISPLAY is not set
DISPLAY empty||DISPLAY: no display: DISPLAY is not set
no X server there|:4711|DISPLAY: no display: cannot connect to X display ":4711"
CASES
fi)

fault_finish
