# shellcheck shell=bash disable=SC2034,SC2120  # variables for the scripts; optional arguments
# Shared by the fault scripts; sourced, not run. Every script is called as
#   script RUN_FOLDER WORK_DIR
# where RUN_FOLDER is the staged game (binary, sprites/, sounds/, df-font.ttf) and WORK_DIR a
# scratch folder of its own. Each case builds a run folder in WORK_DIR from the staged one, with
# the fault put in, and runs the staged binary there.

set -euo pipefail

FAULT_GAME=$(realpath "$1")
FAULT_WORK=$(realpath -m "$2")
# FAULT_EMULATOR (the Windows build's tools/wine-run) runs the staged arrowbeat.exe.
FAULT_EMULATOR=${FAULT_EMULATOR:-}
if [ -n "$FAULT_EMULATOR" ]; then
    FAULT_BIN="$FAULT_GAME/arrowbeat.exe"
else
    FAULT_BIN="$FAULT_GAME/arrowbeat"
fi
[ -f "$FAULT_BIN" ] || { echo "FAIL: no staged game at $FAULT_BIN" >&2; exit 1; }
# The caller's environment must not pick another log or configuration.
unset DF_LOG DF_CONFIG
# A safety net far beyond every script's end: a run that reaches it did not end on Q.
FAULT_MAX_STEPS=5000

FAULT_FAILED=0
FAULT_RC=
FAULT_DIR=

rm -rf "$FAULT_WORK"
mkdir -p "$FAULT_WORK"

# fault_bad CASE MESSAGE: records a failed case with the tail of its log and stderr.
fault_bad() {
    echo "FAIL $1: $2"
    for f in "$FAULT_DIR/game.log" "$FAULT_DIR/stderr.txt"; do
        if [ -s "$f" ]; then
            echo "  --- last lines of $f"
            tail -n 15 "$f" | sed 's/^/  /'
        fi
    done
    FAULT_FAILED=1
}

fault_ok() { echo "ok   $1${2:+: $2}"; }

# fault_finish: the script's exit status.
fault_finish() {
    if [ "$FAULT_FAILED" -ne 0 ]; then
        echo "FAILED"
        exit 1
    fi
    echo "PASS"
}

# fault_folder NAME: a fresh run folder WORK_DIR/NAME (in FAULT_DIR) with every staged asset
# linked in, a copy of the font and a headless configuration (fault_config).
fault_folder() {
    FAULT_DIR="$FAULT_WORK/$1"
    rm -rf "$FAULT_DIR"
    mkdir -p "$FAULT_DIR/sprites" "$FAULT_DIR/sounds"
    local f
    for f in "$FAULT_GAME"/sprites/* "$FAULT_GAME"/sounds/*; do
        [ -e "$f" ] || continue
        ln -s "$f" "$FAULT_DIR/${f#"$FAULT_GAME"/}"
    done
    cp "$FAULT_GAME/df-font.ttf" "$FAULT_DIR/df-font.ttf"
    fault_config
}

# fault_config [extra lines...]: (re)writes FAULT_DIR/df-config.txt for a deterministic headless
# run logging to game.log, reading input.txt, with the extra lines last. An extra "key = value"
# replaces the default line of its key (the game logs a key that is set twice) by a comment, so
# the extra lines are always lines 8 and on.
fault_config() {
    local line extra key skip
    {
        for line in "display = headless" "clock = virtual" "audio = simulated" \
            "random_seed = 1" "log_file = game.log" "input_script = input.txt" \
            "max_steps = $FAULT_MAX_STEPS"; do
            skip=0
            for extra in "$@"; do
                key=${extra%%=*}
                [ "${key//[[:space:]]/}" = "${line%% = *}" ] && skip=1
            done
            if [ "$skip" -eq 1 ]; then echo "# ${line%% = *}: set below"; else echo "$line"; fi
        done
        for line in "$@"; do echo "$line"; done
    } >"$FAULT_DIR/df-config.txt"
}

# fault_cycle_script [SONG_DIGIT]: input.txt for one whole cycle: title, P, the song (default 1),
# lane keys, Q back through the game-over screen to the title, and Q there to quit (step 400).
fault_cycle_script() {
    local digit=${1:-1} step
    {
        echo "10 press P"
        echo "11 release P"
        echo "20 press $digit"
        echo "21 release $digit"
        for ((step = 30; step < 200; step += 7)); do
            echo "$step press Left"
            echo "$((step + 2)) release Left"
        done
        echo "220 press Q"
        echo "221 release Q"
        echo "400 press Q"
        echo "401 release Q"
    } >"$FAULT_DIR/input.txt"
}

# fault_run [env assignments...]: runs the staged binary in FAULT_DIR; FAULT_RC gets its exit code,
# stdout and stderr go to stdout.txt and stderr.txt.
fault_run() {
    FAULT_RC=0
    # shellcheck disable=SC2086 # no emulator: no word
    (cd "$FAULT_DIR" && exec env "$@" $FAULT_EMULATOR "$FAULT_BIN" >stdout.txt 2>stderr.txt) ||
        FAULT_RC=$?
}

# fault_lines PATTERN: how many log lines contain the fixed string.
fault_lines() { grep -cF -- "$1" "$FAULT_DIR/game.log" 2>/dev/null || true; }

# fault_log_well_formed CASE [LOG]: every line of the log (default game.log) has the engine's
# layout, "<seconds> step <N>  <message>", and the file ends with a complete line. A message
# with a line break inside would show here as a line without the prefix.
fault_log_well_formed() {
    local log=${2:-$FAULT_DIR/game.log} bad
    if [ ! -s "$log" ]; then
        fault_bad "$1" "the log $log is missing or empty"
        return 1
    fi
    if [ "$(tail -c 1 "$log" | od -An -c | tr -d ' ')" != '\n' ]; then
        fault_bad "$1" "the log does not end with a complete line"
        return 1
    fi
    bad=$(grep -nvE '^ *[0-9]+\.[0-9]{3} step [0-9]+  ' "$log" | head -n 3 || true)
    if [ -n "$bad" ]; then
        fault_bad "$1" "log lines without the engine's prefix: $bad"
        return 1
    fi
    return 0
}

# fault_ended_on_q CASE: checks that the run exited with 0 after a normal shut-down that came
# before the safety net, that is on the scripted Q, with a well-formed log. Returns 1 (after
# fault_bad) when not.
fault_ended_on_q() {
    local steps
    fault_log_well_formed "$1" || return 1
    if [ "$FAULT_RC" -ne 0 ]; then
        fault_bad "$1" "exit code $FAULT_RC, expected 0"
        return 1
    fi
    steps=$(sed -n 's/.*GAME: shut down after \([0-9]*\) steps.*/\1/p' "$FAULT_DIR/game.log")
    if [ -z "$steps" ]; then
        fault_bad "$1" "no 'GAME: shut down' line"
        return 1
    fi
    if [ "$steps" -ge "$FAULT_MAX_STEPS" ]; then
        fault_bad "$1" "ran into max_steps: Q did not end the run"
        return 1
    fi
    return 0
}

# fault_went_round CASE: the run went through a song to the game-over screen (by Q) and back.
fault_went_round() {
    if [ "$(fault_lines 'New game over type 1')" -eq 0 ]; then
        fault_bad "$1" "never reached the game-over screen"
        return 1
    fi
    return 0
}
