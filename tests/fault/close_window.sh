#!/usr/bin/env bash
# The window closed on each screen (title, song select, a song, the game-over screen): the staged
# game ends the step, shuts down and exits with 0. Keys are typed with xdotool; the close is a
# WM_DELETE_WINDOW request, as a window manager sends it (bare Xvfb has none).
# Usage: close_window.sh RUN_FOLDER WORK_DIR CLOSE_HELPER; restarts itself under Xvfb when DISPLAY
# is unset.
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL: DISPLAY is not set and xvfb-run is missing"; exit 1; }
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$1" "$2"
CLOSE_HELPER=$(realpath "$3")
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }

TITLE=arrowbeat-fault-close
GAME_PID=

cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# wait_for_line PATTERN [SECONDS]: waits until the log has a line with the fixed string.
wait_for_line() {
    local tries=$((${2:-10} * 20))
    until grep -qF -- "$1" "$FAULT_DIR/game.log" 2>/dev/null; do
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

# find_window: prints the game window's id.
find_window() {
    local id tries=200
    while :; do
        id=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -n 1 || true)
        [ -z "$id" ] || { echo "$id"; return 0; }
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

key() { xdotool key --window "$WID" "$1"; }

# One case per screen: how to get there, then the close.
for screen in title "song select" song "game over"; do
    name="window closed on the $screen screen"
    fault_folder "close-${screen// /_}"
    fault_config "display = window" "clock = real" "input_script =" "window_title = $TITLE"
    (cd "$FAULT_DIR" && exec "$FAULT_BIN" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    if ! WID=$(find_window) || ! wait_for_line "GAME: starting"; then
        fault_bad "$name" "the game window did not come up"
        cleanup
        continue
    fi
    xdotool mousemove 200 200 2>/dev/null || true
    sleep 0.5
    reached=yes
    case "$screen" in
        "song select")
            # No log line marks this screen; the song case below shows the same P arrives.
            key p
            sleep 0.5
            ;;
        song)
            key p
            sleep 0.3
            key 1
            wait_for_line "ARROW SPAWNED AT Step:" || reached=no
            ;;
        "game over")
            key p
            sleep 0.3
            key 1
            wait_for_line "ARROW SPAWNED AT Step:" || reached=no
            key q
            wait_for_line "New game over type 1" || reached=no
            ;;
    esac
    if [ "$reached" = no ]; then
        fault_bad "$name" "the keys did not reach the $screen screen"
        cleanup
        continue
    fi
    "$CLOSE_HELPER" "$WID" || fault_bad "$name" "could not send the close request"
    tries=100
    while kill -0 "$GAME_PID" 2>/dev/null && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.05
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fault_bad "$name" "the game still runs 5 s after the close"
        cleanup
        continue
    fi
    FAULT_RC=0
    wait "$GAME_PID" || FAULT_RC=$?
    GAME_PID=
    if ! fault_ended_on_q "$name"; then
        continue
    fi
    # Still on that screen when the close came: nothing past it happened.
    spawns=$(fault_lines "ARROW SPAWNED AT Step:")
    if [ "$screen" = title ] || [ "$screen" = "song select" ]; then
        if [ "$spawns" -ne 0 ]; then
            fault_bad "$name" "a song had started before the close"
            continue
        fi
    fi
    last=$(sed -n 's/.*GAME: shut down after \([0-9]*\) steps.*/\1/p' "$FAULT_DIR/game.log")
    if [ "$screen" = song ] && [ "$(fault_lines 'New game over type')" -ne 0 ]; then
        fault_bad "$name" "the song had ended before the close"
        continue
    fi
    if [ "$screen" = "game over" ]; then
        # The game-over screen shows frames x slowdown steps of its sprite.
        sprite="$FAULT_GAME/sprites/gameover-spr.txt"
        shown=$(($(sed -n 's/^frames //p' "$sprite") * $(sed -n 's/^slowdown //p' "$sprite")))
        over_at=$(grep -F 'New game over type 1' "$FAULT_DIR/game.log" | head -n 1 | awk '{ print $3 }')
        if [ "$last" -gt $((over_at + shown)) ]; then
            fault_bad "$name" "closed in step $last, after the game-over screen (steps $over_at to $((over_at + shown)))"
            continue
        fi
    fi
    fault_ok "$name" "exit code 0, shut down after $last steps"
done

fault_finish
