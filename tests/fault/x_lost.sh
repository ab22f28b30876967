#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# The window's end from outside, in the middle of a song in a real window, with the music going
# to OpenAL Soft's file writer and a replay being recorded:
#  - another client destroys the window (xdotool windowclose, an X error for the game): the run
#    ends as after a close, exit status 0;
#  - another client has the server drop the game's connection (xdotool windowkill), or the X
#    server is killed: one log line about the lost connection, a full shut-down, exit status 3;
#  - SIGTERM: the step ends and the run shuts down, exit status 143.
# Each time the log is well formed and ends with the shut-down line, the replay ends with its
# end line, and the audio capture has a complete header. Xlib's default handlers used to exit
# with 1, the status of a failed start-up, with nothing in the log.
# Usage: x_lost.sh RUN_FOLDER WORK_DIR. Runs a private Xvfb of its own for each case.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

TITLE=arrowbeat-fault-x-lost
GAME_PID=
SERVER_PID=
cleanup() {
    for pid in "$GAME_PID" "$SERVER_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
}
trap cleanup EXIT

# start_server: a fresh Xvfb on a free display; DISPLAY and SERVER_PID set.
start_server() {
    local fifo="$FAULT_WORK/displayfd" number
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$FAULT_WORK/xvfb.txt" &
    SERVER_PID=$!
    read -r -t 10 number <"$fifo" || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=":$number"
}

stop_server() {
    if kill -0 "$SERVER_PID" 2>/dev/null; then
        kill "$SERVER_PID" 2>/dev/null || true
    fi
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=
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

# wav_complete FILE: the RIFF and data sizes in the header match the file's size.
wav_complete() {
    local size riff data
    size=$(stat -c %s "$1")
    [ "$size" -gt 44 ] || return 1
    riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
    data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
    [ "$riff" -eq $((size - 8)) ] && [ "$data" -gt 0 ]
}

# One row per case: name | what ends the window | exit status | the log line it must hold.
while IFS='|' read -r name how want line; do
    fault_folder "x-lost-${how}"
    start_server
    printf '[general]\nsample-type = int16\n[wave]\nfile = %s\n' "$FAULT_DIR/capture.wav" \
        >"$FAULT_DIR/alsoft.conf"
    fault_config "display = window" "clock = real" "audio = device" "input_script =" \
        "max_steps = 0" "window_title = $TITLE" "replay_record = run.replay"
    (cd "$FAULT_DIR" && exec env --default-signal ALSOFT_DRIVERS=wave \
        ALSOFT_CONF="$FAULT_DIR/alsoft.conf" "$FAULT_BIN" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    wid=
    for _ in $(seq 200); do
        wid=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -n 1 || true)
        [ -z "$wid" ] || break
        sleep 0.05
    done
    if [ -z "$wid" ] || ! wait_for_line "GAME: starting"; then
        fault_bad "$name" "the game window did not come up"
        cleanup
        stop_server
        continue
    fi
    sleep 0.3
    xdotool key --window "$wid" p
    sleep 0.3
    xdotool key --window "$wid" 1
    if ! wait_for_line "ARROW SPAWNED AT Step:"; then
        fault_bad "$name" "the song did not start"
        cleanup
        stop_server
        continue
    fi
    case "$how" in
        windowclose | windowkill) xdotool "$how" "$wid" ;;
        server) kill -KILL "$SERVER_PID" ;;
        sigterm) kill -TERM "$GAME_PID" ;;
    esac
    tries=200
    while kill -0 "$GAME_PID" 2>/dev/null && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.05
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fault_bad "$name" "the game still runs 10 s later"
        cleanup
        stop_server
        continue
    fi
    FAULT_RC=0
    wait "$GAME_PID" || FAULT_RC=$?
    GAME_PID=
    stop_server
    fault_log_well_formed "$name" || continue
    steps=$(sed -n 's/.*GAME: shut down after \([0-9]*\) steps.*/\1/p' "$FAULT_DIR/game.log")
    if [ "$FAULT_RC" -ne "$want" ]; then
        fault_bad "$name" "exit status $FAULT_RC, expected $want"
    elif [ "$(fault_lines "$line")" -ne 1 ]; then
        fault_bad "$name" "not one log line '$line'"
    elif [ -z "$steps" ] || [ "$(tail -n 1 "$FAULT_DIR/game.log" | sed 's/.*  //')" != "GAME: shut down after $steps steps" ]; then
        fault_bad "$name" "the log does not end with its shut-down line"
    elif [ "$(tail -n 1 "$FAULT_DIR/run.replay")" != "$steps end" ]; then
        fault_bad "$name" "the replay does not end with '$steps end': $(tail -n 1 "$FAULT_DIR/run.replay")"
    elif ! wav_complete "$FAULT_DIR/capture.wav"; then
        fault_bad "$name" "the audio capture's header is unfinished"
    else
        fault_ok "$name" "exit status $FAULT_RC, shut down after $steps steps, replay and capture complete"
    fi
done <<'CASES'
window destroyed by another client|windowclose|0|DISPLAY: the window was destroyed by another client
connection dropped by another client|windowkill|3|DISPLAY: lost the connection to the X server
X server killed|server|3|DISPLAY: lost the connection to the X server
SIGTERM in a window|sigterm|143|GAME: SIGTERM asked the run to end
CASES

fault_finish
