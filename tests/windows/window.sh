#!/usr/bin/env bash
# The Windows program as shipped: the zip unpacked into a scratch folder, arrowbeat.exe started
# under wine in a real window (wine's X11 driver on Xvfb), with its own df-config.txt (every
# setting at its default). Keys from xdotool: P, 2, an arrow key, Q (game over), Q, Q (quit).
# Checked: the title, song select, song and game-over screens by colour in their cells (the same
# checks as the Linux game's window test), exit code 0, and the log's lines in order: start-up,
# the song's spawns, the game over, the shut-down.
#
# Usage: window.sh ZIP WORK_DIR WINE_RUN     (WINE_RUN: tools/wine-run)
# With DISPLAY unset it restarts itself under its own Xvfb.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
[ $# -eq 3 ] || { echo "usage: $0 ZIP WORK_DIR WINE_RUN" >&2; exit 2; }
ZIP=$(realpath "$1")
E2E_WORK=$(realpath -m "$2")
WINE_RUN=$3
PROBE_PID=
unset DF_LOG DF_CONFIG

e2e_fail() {
    {
        echo "FAIL: $*"
        if [ -s "${E2E_LOG:-}" ]; then
            echo "--- last lines of $E2E_LOG"
            tail -n 40 "$E2E_LOG"
        fi
    } >&2
    exit 1
}
cleanup() {
    if [ -n "$PROBE_PID" ] && kill -0 "$PROBE_PID" 2>/dev/null; then
        kill "$PROBE_PID" 2>/dev/null || true
        wait "$PROBE_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT
for tool in xdotool import convert unzip; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done
[ -f "$ZIP" ] || e2e_fail "no zip at $ZIP (tools/windows packs it)"

rm -rf "$E2E_WORK"
mkdir -p "$E2E_WORK/unpacked"
unzip -q "$ZIP" -d "$E2E_WORK/unpacked"
game=$(find "$E2E_WORK/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$game/arrowbeat.exe" ] || e2e_fail "no arrowbeat.exe in the zip's folder"
E2E_LOG="$game/df.log"

# shellcheck source=tests/e2e/screens.sh
. "$(dirname "$0")/../e2e/screens.sh"
# shellcheck source=tests/e2e/process.sh
. "$(dirname "$0")/../e2e/process.sh"

(cd "$game" && exec "$WINE_RUN" arrowbeat.exe >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
PROBE_PID=$!
started=$SECONDS

wid=$(e2e_window arrowbeat 20)
size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }')
[ "$size" = "1024x768" ] || e2e_fail "the window is $size, not 1024x768"
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus

wait_screen title title_screen 20
xdotool key p
wait_screen song-select select_screen 5
mark_song=$(lines)
xdotool key 2
wait_line 'ARROW SPAWNED' "$mark_song" 5
sleep 0.6
xdotool key Left
wait_screen song-run run_screen 5
mark_q=$(lines)
xdotool key q
wait_line 'New game over type 1' "$mark_q" 3
wait_screen game-over over_screen 3
xdotool key q
wait_screen title-again title_screen 6
xdotool key q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "arrowbeat.exe exited with $PROBE_RC, not 0"
echo "ok   exit code 0 after $((SECONDS - started)) s"

# The log's landmarks, each after the one before.
previous=0
for pattern in '^GAME: starting: display window, clock real' '^ARROW SPAWNED AT Step: [0-9]+$' \
    '^New game over type 1$' '^GAME: shut down after [0-9]+ steps$'; do
    at=$(sed -E 's/^ *[0-9.]+ step +[0-9]+ +//' "$E2E_LOG" |
        awk -v from="$previous" -v p="$pattern" 'NR > from && $0 ~ p { print NR; exit }')
    [ -n "$at" ] || e2e_fail "no log line /$pattern/ after line $previous"
    echo "ok   log line $at: /$pattern/"
    previous=$at
done
[ "$previous" -eq "$(lines)" ] || e2e_fail "the shut-down is not the log's last line"
if grep -q $'\r' "$E2E_LOG"; then
    e2e_fail "the log has CR characters: it must end its lines in LF alone"
fi
echo "PASS: the zip's program in a window under wine in $((SECONDS - started)) s"
