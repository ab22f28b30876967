#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Inputs that are not regular files: each file the game reads (a sprite, a track, the font, the
# configuration, the input script, a replay to play) replaced by a FIFO with no writer, a link to
# /dev/null, /dev/zero or /dev/urandom, or a directory. An ordinary open of the FIFO waits for a
# writer for ever, and the devices read empty or without end: each must be refused at once with
# one log line saying what the file is. A sprite or a track refused leaves the game playing to Q;
# the others fail start-up with 1.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# Far beyond a run's few seconds: a run still going then is blocked on its input.
HANG_SECONDS=30

# special_run [env assignments...]: fault_run, killed when it hangs (FAULT_RC is then 124).
special_run() {
    FAULT_RC=0
    (cd "$FAULT_DIR" && exec timeout -k 5 "$HANG_SECONDS" env "$@" "$FAULT_BIN" \
        >stdout.txt 2>stderr.txt) || FAULT_RC=$?
}

# make_special KIND PATH: puts the special file at PATH; REASON gets what the game must say.
make_special() {
    local kind=$1 path=$2
    rm -rf "$path"
    case "$kind" in
        fifo) mkfifo "$path"; REASON="is a FIFO (named pipe), not a regular file" ;;
        dev-null) ln -s /dev/null "$path"; REASON="is a character device, not a regular file" ;;
        dev-zero) ln -s /dev/zero "$path"; REASON="is a character device, not a regular file" ;;
        dev-urandom)
            ln -s /dev/urandom "$path"; REASON="is a character device, not a regular file" ;;
        directory) mkdir "$path"; REASON="is a directory" ;;
        *) echo "unknown kind $kind" >&2; exit 2 ;;
    esac
}

# One row per input: name | file in the run folder | expected exit code | the log line's start
# (the reason follows it) | extra configuration line | environment for the run.
INPUTS='sprite|sprites/gameover-spr.txt|0|SPRITE: sprites/gameover-spr.txt: ||
track|sounds/tetris.wav|0|MUSIC: sounds/tetris.wav: ||
device track|sounds/tetris.wav|0|MUSIC: sounds/tetris.wav: |audio = device|ALSOFT_DRIVERS=null
font|df-font.ttf|1|DISPLAY: cannot load the font '"'df-font.ttf'"': ||
configuration|df-config.txt|1|CONFIG: df-config.txt: ||-u DISPLAY DF_LOG=game.log
input script|input.txt|1|INPUT: input.txt: ||
replay|replay.txt|1|REPLAY: replay.txt: |replay_play = replay.txt|'

for kind in fifo dev-null dev-zero dev-urandom directory; do
    while IFS='|' read -r input file expected_rc prefix extra env_args; do
        name="$input as $kind"
        fault_folder "$(echo "$input-$kind" | tr ' ' _)"
        fault_config "$extra"
        fault_cycle_script 1
        make_special "$kind" "$FAULT_DIR/$file"
        # shellcheck disable=SC2086  # the environment column is a list of words
        special_run $env_args
        if [ "$FAULT_RC" -eq 124 ] || [ "$FAULT_RC" -eq 137 ]; then
            fault_bad "$name" "hung: killed after $HANG_SECONDS s"
            continue
        fi
        if [ "$expected_rc" -eq 0 ]; then
            fault_ended_on_q "$name" || continue
        elif [ "$FAULT_RC" -ne "$expected_rc" ]; then
            fault_bad "$name" "exit code $FAULT_RC, expected $expected_rc"
            continue
        fi
        lines=$(fault_lines "$prefix$REASON")
        if [ "$lines" -ne 1 ]; then
            fault_bad "$name" "$lines log lines '$prefix$REASON', expected 1"
            continue
        fi
        fault_ok "$name" "exit code $FAULT_RC, '$prefix$REASON'"
    done <<<"$INPUTS"
done

fault_finish
