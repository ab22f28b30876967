#!/usr/bin/env bash
# The staged game in a real window under Xvfb, keys typed with xdotool, music through OpenAL's
# null device (real time, silent), recorded with replay_record. The replay, played headless with
# no display at all, must give the same game log: every line but the engine's platform lines,
# with its step and time.
#
# Usage: window_replay.sh RUN_DIR WORK_DIR   (RUN_DIR: the staged game folder, cmake/Stage.cmake)
# With DISPLAY unset it restarts itself under its own Xvfb.
set -euo pipefail

run_dir=$(realpath "$1")
work=$(realpath -m "$2")
game="$run_dir/arrowbeat"
title=df-replay-e2e
pid=

fail() {
    {
        echo "FAIL: $*"
        for f in record.log replay.log game.err replay.err; do
            if [ -s "$work/$f" ]; then
                echo "--- last lines of $work/$f"
                tail -n 30 "$work/$f"
            fi
        done
    } >&2
    exit 1
}

if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || fail "DISPLAY is not set and xvfb-run is not installed"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
for tool in xdotool sox; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$game" ] || fail "no staged game at $game (build the stage target)"

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The staged sprites and font; short tracks, so that song 1 ends by its music within seconds.
rm -rf "$work"
mkdir -p "$work/sounds"
cp -r "$run_dir/sprites" "$run_dir/df-font.ttf" "$work/"
for track in tetris Travelers "Weight of the World"; do
    sox -n -r 22050 -c 1 -b 16 "$work/sounds/$track.wav" synth 2.5 sine 440 vol 0.3
done
sox -n -r 22050 -c 1 -b 16 "$work/sounds/titlemusic.wav" synth 1 sine 330 vol 0.3

# The game reads df-config.txt in the folder it runs in: first the recording's, then the replay's.
cat >"$work/record.cfg" <<EOF
display = window
clock = real
audio = device
window_title = $title
font_file = df-font.ttf
random_seed = 0
replay_record = run.replay
log_file = record.log
max_steps = 1500
EOF
cat >"$work/replay.cfg" <<EOF
display = headless
font_file = df-font.ttf
replay_play = run.replay
log_file = replay.log
EOF

# A known environment: nothing from the caller's can point the engine at another configuration or
# log. OpenAL's null device plays in real time, silently.
# The replay runs with no display at all.
replay_env=(env -i "PATH=$PATH" "HOME=${HOME:-/tmp}" ALSOFT_DRIVERS=null)
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    if [ -n "${!var:-}" ]; then
        replay_env+=("$var=${!var}")
    fi
done
run_env=("${replay_env[@]}" "DISPLAY=$DISPLAY")
if [ -n "${XAUTHORITY:-}" ]; then
    run_env+=("XAUTHORITY=$XAUTHORITY")
fi

cp "$work/record.cfg" "$work/df-config.txt"
(cd "$work" && exec "${run_env[@]}" "$game" >"$work/game.out" 2>"$work/game.err") &
pid=$!

alive() { kill -0 "$pid" 2>/dev/null; }

# wait_for PATTERN SECONDS: until the record log has a line matching the extended regex.
wait_for() {
    local tries=$(($2 * 20))
    while ! grep -Eq -- "$1" "$work/record.log" 2>/dev/null; do
        alive || fail "the game ended before logging /$1/"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "no log line /$1/ in time"
        sleep 0.05
    done
}

tries=200
until xdotool search --name "^$title\$" >/dev/null 2>&1; do
    alive || fail "the game ended before its window appeared"
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "no window titled $title"
    sleep 0.05
done
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus
sleep 0.5

# The title, song 1, a few lane keys while arrows come up, then the song's end by its music.
xdotool key p
sleep 0.4
xdotool key 1
sleep 0.6
for key in Up Left Down Right Up Left; do
    xdotool key "$key"
    sleep 0.25
done
wait_for 'New game over type 2' 10
# Q on the title screen quits. Until the game-over screens are gone, a Q either does nothing or
# (on the song screen) asks for another game-over screen, so keep pressing it.
tries=30
while alive; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the game did not quit on Q"
    xdotool key q 2>/dev/null || true
    sleep 0.5
done
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the recorded game exited with $rc"

grep -q 'GAME: starting: display window, clock real, audio device' "$work/record.log" ||
    fail "the recorded run was not in a window on the real clock"
! grep -q 'AUDIO: no audio device' "$work/record.log" ||
    fail "the recorded run fell back to simulated music: no audio device"
for line in '^[0-9]+ press P$' '^[0-9]+ press 1$' '^[0-9]+ music 3 stopped [0-9]+$' '^[0-9]+ end$'; do
    grep -Eq -- "$line" "$work/run.replay" || fail "the replay has no line /$line/"
done

cp "$work/replay.cfg" "$work/df-config.txt"
rc=0
(cd "$work" && exec "${replay_env[@]}" "$game" >"$work/replay.out" 2>"$work/replay.err") || rc=$?
[ "$rc" -eq 0 ] || fail "the replay exited with $rc"

# The game's lines: all but the engine's lines about the platform of the run.
game_lines() {
    awk '{ m = $0; sub(/^ *[^ ]+ +step +[0-9]+  /, "", m) }
         m !~ /^(GAME|CONFIG|DISPLAY|INPUT|AUDIO|REPLAY|SFML): / && m !~ /^pacing: / { print }' "$1"
}
game_lines "$work/record.log" >"$work/record.game"
game_lines "$work/replay.log" >"$work/replay.game"
[ -s "$work/record.game" ] || fail "the recorded run logged no game lines"
diff -u "$work/record.game" "$work/replay.game" >"$work/game.diff" ||
    fail "the replay's game lines differ from the recording's: $(head -n 20 "$work/game.diff")"
recorded_end=$(grep -o 'GAME: shut down after [0-9]* steps' "$work/record.log")
replayed_end=$(grep -o 'GAME: shut down after [0-9]* steps' "$work/replay.log")
[ "$recorded_end" = "$replayed_end" ] ||
    fail "recorded '$recorded_end', replayed '$replayed_end'"

choice=$(awk '$2 == "press" && $3 == "1" { print $1; exit }' "$work/run.replay")
stopped=$(awk '$2 == "music" && $3 == "3" && $4 == "stopped" { print $1; exit }' "$work/run.replay")
echo "PASS: $(wc -l <"$work/record.game") game lines alike; $recorded_end; song 1 chosen in step" \
    "$choice, seen stopped in step $stopped; replay $(wc -c <"$work/run.replay") bytes"
