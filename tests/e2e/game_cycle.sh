#!/usr/bin/env bash
# The staged game, played through a whole cycle in a real window with keys from xdotool:
#   title -> P -> 2 (Travelers) -> arrow keys -> Q -> game over -> title
#         -> P -> 1 (Korobeiniki) -> an arrow -> Q -> game over -> title -> Q.
# Checked: every screen as it shows in the window (screenshots, colours where each screen draws),
# the arrows moving, the log's lines in order, exit code 0, and what was played, through OpenAL
# Soft's file writer: title music, song 2, silence, title music again, song 1, silence, title
# music again (game_audio.py: the later game-over screens of one Q start it from its beginning).
#
# Usage: game_cycle.sh PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR
# The first four are those of every e2e script (lib.sh); RUN_DIR is the staged game folder, which
# is copied into WORK_DIR so that the run never writes into it. WORK_DIR keeps the screenshots,
# the log and the capture; song-run.png there is the screenshot for the README.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
[ $# -eq 5 ] || e2e_fail "usage: $0 PROBE CLOSE_HELPER FONT WORK_DIR RUN_DIR"
RUN_DIR=$(realpath "$5")
e2e_setup
command -v python3 >/dev/null || e2e_fail "python3 is not installed"
[ -x "$RUN_DIR/arrowbeat" ] || e2e_fail "no staged game at $RUN_DIR (build the stage target)"

game="$E2E_WORK/game"
cp -R "$RUN_DIR" "$game"
# The game logs into its working folder. lib.sh's helpers watch E2E_LOG and PROBE_PID, and its
# failure report shows probe.err, so the game takes those places.
E2E_LOG="$game/df.log"
unset DF_CONFIG

capture="$E2E_WORK/capture.wav"
printf '[general]\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = %s\n' "$capture" \
    >"$E2E_WORK/alsoft.conf"
launched=$(date +%s.%N)
(cd "$game" && exec env ALSOFT_DRIVERS=wave ALSOFT_CONF="$E2E_WORK/alsoft.conf" ./arrowbeat \
    >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") &
PROBE_PID=$!
started=$SECONDS

# --- Screens ------------------------------------------------------------------------------------
# shellcheck source=tests/e2e/screens.sh
. "$(dirname "$0")/screens.sh"

# --- The cycle ----------------------------------------------------------------------------------
# game_window: puts the window's id in wid; a game that ends first is reported with its exit code.
# (Not in a subshell: only this shell can wait for the game.)
game_window() {
    local tries=200 rc=0
    while :; do
        wid=$(xdotool search --name '^arrowbeat$' 2>/dev/null | head -n 1 || true)
        [ -z "$wid" ] || return 0
        if ! kill -0 "$PROBE_PID" 2>/dev/null; then
            wait "$PROBE_PID" || rc=$?
            PROBE_PID=
            e2e_fail "the game ended with exit code $rc before its window appeared" \
                "($(wc -l <"$E2E_LOG" 2>/dev/null || echo no) log lines)"
        fi
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || e2e_fail "no window titled 'arrowbeat'"
        sleep 0.05
    done
}
game_window
size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }')
[ "$size" = "1024x768" ] || e2e_fail "the window is $size, not 1024x768"
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus

# sleep_until SECONDS [SINCE]: sleeps until that many seconds after SINCE (a `date +%s.%N`; the
# launch by default), at once if that is past.
sleep_until() {
    sleep "$(awk -v t="$1" -v l="${2:-$launched}" -v now="$(date +%s.%N)" \
        'BEGIN { d = l + t - now; printf "%.3f", (d > 0 ? d : 0) }')"
}

# The title music plays from the start. The audio check tells a resume from a restart by where the
# music plays from after a game-over screen; the title's bars 8 s apart sound alike, so its pauses
# come at about 3 s and 4.5 s into it, well away from 8 s.
wait_screen title title_screen 10
sleep_until 3

title_played=$(awk -v l="$launched" -v now="$(date +%s.%N)" 'BEGIN { printf "%.3f", now - l }')
xdotool key p
wait_screen song-select select_screen 5

mark_2=$(lines)
xdotool key 2
wait_line 'ARROW SPAWNED' "$mark_2" 5
# The arrow reaches its target 19-34 steps (0.63-1.12 s) after it appears, in a lane the log does
# not name: each lane's key twice, 100 ms apart from 0.6 s on, so that one of them hits.
sleep 0.6
xdotool key --delay 100 Left Down Up Right Left Down Up Right
mark=$(lines)
wait_line 'ARROW SPAWNED' "$mark" 5
sleep 0.3
wait_screen song-run run_screen 5
# The play field below the targets (rows 7-20, columns 15-64) must change as the arrows climb.
# Arrows spawn on the beat and climb at a fixed speed, so two pictures a whole number of beats
# apart can be the same when both beats chose the same lane: the checks of the screen above take
# long enough under load for that to happen (it did, 1.30 s apart, two beats of Travelers). So
# three fresh pictures 0.2 s apart, and the field must change between one and the next.
field() {
    import -window "$wid" "$E2E_WORK/$1.png"
    convert "$E2E_WORK/$1.png" -crop 640x448+192+224 +repage "$E2E_WORK/$1-field.png"
}
field_changed() {  # field_changed A B: prints the differing pixels, true when over 1000
    moved=$(compare -metric AE "$E2E_WORK/$1-field.png" "$E2E_WORK/$2-field.png" null: 2>&1 || true)
    awk -v n="$moved" 'BEGIN { exit n + 0 > 1000 ? 0 : 1 }'
}
field field-1
sleep 0.2
field field-2
if ! field_changed field-1 field-2; then
    first=$moved
    sleep 0.2
    field field-3
    field_changed field-2 field-3 ||
        e2e_fail "the play field did not change in 0.2 s, twice ($first and $moved pixels" \
            "differ): the arrows do not move"
fi
echo "ok   song run: $moved pixels of the play field changed in 0.2 s"

mark_q1=$(lines)
q_pressed=$(date +%s.%N)
xdotool key q
wait_line 'New game over type 1' "$mark_q1" 3
wait_screen game-over over_screen 3
wait_screen title-again title_screen 5
# The title music comes back with the title, 72 steps (2.4 s) after Q: on to about 4.5 s into it.
sleep_until "$(awk -v p="$title_played" 'BEGIN { printf "%.3f", 2.4 + 4.5 - p }')" "$q_pressed"

mark_p2=$(lines)
xdotool key p
wait_screen song-select-again select_screen 5
mark_1=$(lines)
xdotool key 1
wait_line 'ARROW SPAWNED' "$mark_1" 5
mark_q2=$(lines)
xdotool key q
wait_line 'New game over type 1' "$mark_q2" 3
wait_screen game-over-again over_screen 3
wait_screen title-last title_screen 5
sleep 1.5

xdotool key q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the game exited with $PROBE_RC, not 0"
echo "ok   exit code 0 after $((SECONDS - started)) s"

# --- The log, part by part ----------------------------------------------------------------------
# part FROM TO: the lines FROM+1 .. TO (none when TO is FROM).
part_lines() { awk -v from="$1" -v to="$2" 'NR > from && NR <= to' "$E2E_LOG"; }
# part FROM TO: the same lines' messages, time and step stripped.
part() { part_lines "$1" "$2" | sed -E 's/^ *[0-9.]+ step +[0-9]+ +//'; }
status=0
# count_in WHAT FROM TO PATTERN OP N
count_in() {
    local n
    n=$(part "$2" "$3" | grep -Ec -- "$4" || true)
    if awk -v n="$n" -v op="$5" -v l="$6" 'BEGIN { exit (op == ">=" ? n >= l : op == "<=" ? n <= l : n == l) ? 0 : 1 }'; then
        echo "ok   log, $1: $n x /$4/"
    else
        echo "FAIL log, $1: $n x /$4/, expected $5 $6"
        status=1
    fi
}
end=$(lines)
count_in "start-up" 0 1 '^GAME: starting: display window, clock real, audio device, 80x24 cells, 33 ms' = 1
# The device's output latency, measured when it starts (the file writer reports one too).
count_in "start-up" 0 "$end" "^AUDIO: output latency [0-9]+\.[0-9] ms \(.*backend wave, device '" = 1
count_in "whole run" 0 "$end" '^AUDIO: output latency changed during the run: ' "<=" 1
count_in "title and song select" 0 "$mark_2" 'ARROW SPAWNED|New game over|hit |MISS' = 0
count_in "song 2" "$mark_2" "$mark_q1" '^ARROW SPAWNED AT Step: [0-9]+$' ">=" 3
count_in "song 2" "$mark_2" "$mark_q1" '^hit (LEFT|DOWN|UP|RIGHT)$' ">=" 1
count_in "song 2" "$mark_2" "$mark_q1" '^MISS RECEIVED$' ">=" 1
count_in "song 2" "$mark_2" "$mark_q1" 'New game over' = 0
count_in "Q in song 2" "$mark_q1" "$mark_p2" '^New game over type 1$' ">=" 1
count_in "back on the title" "$mark_p2" "$mark_1" 'ARROW SPAWNED|New game over|hit ' = 0
count_in "song 1" "$mark_1" "$mark_q2" '^ARROW SPAWNED AT Step: [0-9]+$' ">=" 1
count_in "song 1" "$mark_1" "$mark_q2" 'New game over' = 0
count_in "Q in song 1" "$mark_q2" "$end" '^New game over type 1$' ">=" 1
count_in "whole run" 0 "$end" 'New game over type 2' = 0
count_in "the end" $((end - 1)) "$end" '^GAME: shut down after [0-9]+ steps$' = 1
# Nothing but the game's and the engine's usual lines: an asset, setting or audio problem would
# show here.
unexpected=$(part 0 "$end" | grep -Ev '^(GAME: (starting|shut down)|SFML: Setting vertical sync not supported$|pacing: |DISPLAY: (up to [0-9]+ frames a second|frames: |frames (redraw only|are drawn whole)|[0-9]+ frames drawn whole)|ARROW SPAWNED AT Step: [0-9]+$|MISS RECEIVED$|hit (LEFT|DOWN|UP|RIGHT)$|LEFT ARROW OUT$|New game over type 1$|AUDIO: output latency ([0-9]+\.[0-9] ms \(|changed during the run: ))' || true)
if [ -n "$unexpected" ]; then
    echo "FAIL log: unexpected lines:"
    echo "$unexpected"
    status=1
else
    echo "ok   log: only the expected kinds of line"
fi
# Song 2's arrows appear on its 652 ms beat: the times between spawns are whole beats, give or
# take the 15 ms beat window on each side and a step's rounding.
if beats=$(part_lines "$mark_2" "$mark_q1" | awk '/ARROW SPAWNED/ {
        if (n++) { k = ($1 - last) / 0.652; d = ($1 - last) - int(k + 0.5) * 0.652
                   printf "%.3f ", $1 - last; if (d < -0.040 || d > 0.040) bad++ }
        last = $1 }
    END { exit bad ? 1 : 0 }'); then
    echo "ok   log: song 2 spawns on its beat, ${beats}s apart"
else
    echo "FAIL log: song 2 spawns off its 652 ms beat: ${beats}s apart"
    status=1
fi
[ "$status" -eq 0 ] || e2e_fail "the log does not show the cycle (log in $E2E_LOG)"

# --- What was played ----------------------------------------------------------------------------
python3 "$(dirname "$0")/game_audio.py" "$capture" "$game/sounds" ||
    e2e_fail "the capture does not hold the cycle's music (capture in $capture)"
echo "PASS: the whole cycle in $((SECONDS - started)) s"
