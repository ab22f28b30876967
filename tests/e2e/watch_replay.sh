#!/usr/bin/env bash
# Watching a replay: replay_play with display = window shows the recorded run in a window and ends
# by itself at the replay's end with exit code 0. The game's lines (steps, times, keys, music) are
# those of the headless playback of the same file, here with the virtual clock and simulated audio
# in the window too. Played at its real pace, Q stops it early and never reaches the game.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup
command -v sox >/dev/null || e2e_fail "sox is not installed"

title=df-e2e-replay-window
sox -n -r 8000 -b 16 -c 1 "$E2E_WORK/tone.wav" synth 0.5 sine 440
cat >"$E2E_WORK/keys.txt" <<'KEYS'
3 press Left
6 release Left
8 press Q
8 press Space
9 release Q
12 release Space
20 press Up
20 release Up
KEYS

# run_probe NAME [config lines...]: runs the probe to its end with that configuration and a log
# NAME.log; PROBE_RC holds its exit code.
run_probe() {
    local name=$1
    shift
    {
        echo "font_file = $E2E_FONT"
        echo "log_file = $E2E_WORK/$name.log"
        echo "window_title = $title"
        for line in "$@"; do echo "$line"; done
    } >"$E2E_WORK/$name.cfg"
    E2E_LOG="$E2E_WORK/$name.log"
    # shellcheck disable=SC2086 # PROBE_ARGS: extra words for the probe
    (cd "$E2E_WORK" && exec env DF_CONFIG="$E2E_WORK/$name.cfg" "$E2E_PROBE" --music tone.wav \
        --play-at 2 --pause-at 7 --resume-at 11 ${PROBE_ARGS:-} >"$E2E_WORK/$name.out" \
        2>"$E2E_WORK/probe.err") &
    PROBE_PID=$!
}
# game_lines LOG: the lines a replay reproduces: all but the platform's own.
game_lines() {
    grep -Ev '^ *[0-9.]+ step [0-9]+  (GAME|CONFIG|DISPLAY|INPUT|AUDIO|REPLAY|SFML): |pacing: ' "$1"
}

run_probe record "display = headless" "clock = virtual" "audio = simulated" \
    "random_seed = 5" "input_script = keys.txt" "max_steps = 149" "replay_record = run.replay"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the recording run exited with $PROBE_RC"

run_probe headless "display = headless" "replay_play = run.replay"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the headless playback exited with $PROBE_RC"

run_probe window "display = window" "clock = virtual" "audio = simulated" "replay_play = run.replay"
e2e_wait_for 'GAME: starting: display window' 10
e2e_wait_exit 20
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the windowed playback exited with $PROBE_RC"

status=0
game_lines "$E2E_WORK/record.log" >"$E2E_WORK/record.lines"
game_lines "$E2E_WORK/headless.log" >"$E2E_WORK/headless.lines"
game_lines "$E2E_WORK/window.log" >"$E2E_WORK/window.lines"
for want in 'KEY Left pressed' 'KEY Space released' 'MUSIC pause' 'MUSIC now Stopped' \
    'PROBE exit after step 149'; do
    grep -q "$want" "$E2E_WORK/window.lines" || { echo "FAIL no '$want' in the watched run"; status=1; }
done
if diff "$E2E_WORK/headless.lines" "$E2E_WORK/window.lines" >"$E2E_WORK/window.diff"; then
    echo "ok   watched in a window: the same $(wc -l <"$E2E_WORK/window.lines") game lines as headless"
else
    echo "FAIL the watched run's game lines differ from the headless playback's:"
    head -n 20 "$E2E_WORK/window.diff"
    status=1
fi
diff -q "$E2E_WORK/record.lines" "$E2E_WORK/headless.lines" >/dev/null ||
    { echo "FAIL the headless playback differs from the recording"; status=1; }
grep -q 'GAME: shut down after 150 steps' "$E2E_WORK/window.log" ||
    { echo "FAIL the watched run did not end with the replay"; status=1; }

# At its recorded pace with its music on the audio device (OpenAL Soft's file writer), to its end:
# the tone is heard, and the game lines are still the headless playback's, but for the probe's own
# note of the audio it got.
capture="$E2E_WORK/capture.wav"
printf '[general]\nsample-type = int16\n[wave]\nfile = %s\n' "$capture" >"$E2E_WORK/alsoft.conf"
export ALSOFT_DRIVERS=wave ALSOFT_CONF="$E2E_WORK/alsoft.conf"
run_probe device "display = window" "clock = real" "audio = device" "replay_play = run.replay"
e2e_wait_exit 20
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the playback with device audio exited with $PROBE_RC"
game_lines "$E2E_WORK/device.log" | grep -v 'PROBE audio' >"$E2E_WORK/device.lines"
grep -v 'PROBE audio' "$E2E_WORK/headless.lines" >"$E2E_WORK/headless-noaudio.lines"
if grep -q 'PROBE audio device' "$E2E_WORK/device.log" &&
    diff "$E2E_WORK/headless-noaudio.lines" "$E2E_WORK/device.lines" >"$E2E_WORK/device.diff"; then
    echo "ok   watched at its pace with device audio: the same game lines as headless"
else
    echo "FAIL the watched run with device audio differs from the headless playback:"
    head -n 20 "$E2E_WORK/device.diff"
    status=1
fi
peak=$(sox "$capture" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
if awk -v p="${peak:-0}" 'BEGIN { exit p > 0.02 ? 0 : 1 }'; then
    echo "ok   the watched run's music reached the device (peak $peak)"
else
    echo "FAIL no music reached the device (peak ${peak:-none})"
    status=1
fi
export ALSOFT_DRIVERS=null
unset ALSOFT_CONF

# Watched at its pace, the window shows its frames at render_rate as a live run does, not one a
# step: 10 a second over the 4.95 s of 150 steps, with a block moving in every frame.
PROBE_ARGS="--mover 3" run_probe rate "display = window" "clock = real" "audio = simulated" \
    "render_rate = 10" "replay_play = run.replay"
e2e_wait_exit 20
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the playback at render_rate 10 exited with $PROBE_RC"
frames=$(sed -n 's/.*DISPLAY: frames: \([0-9]*\) shown.*/\1/p' "$E2E_WORK/rate.log")
if [ "${frames:-0}" -ge 40 ] && [ "${frames:-0}" -le 60 ]; then
    echo "ok   the watched run showed $frames frames at render_rate 10 in 150 steps"
else
    echo "FAIL the watched run at render_rate 10 showed ${frames:-no count of} frames in 150 steps, expected about 50"
    status=1
fi

# At the recorded pace (real clock) the 150 steps take 5 s; Q stops it well before.
run_probe stopped "display = window" "clock = real" "audio = simulated" "replay_play = run.replay"
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio' 10
xdotool mousemove 200 200
sleep 0.5
xdotool key --window "$wid" q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the stopped playback exited with $PROBE_RC"
if grep -q 'REPLAY: stopped by the viewer' "$E2E_WORK/stopped.log" &&
    ! grep -q 'PROBE exit after step 149' "$E2E_WORK/stopped.log"; then
    echo "ok   Q stopped the watched run: $(grep -o 'shut down after [0-9]* steps' "$E2E_WORK/stopped.log")"
else
    echo "FAIL Q did not stop the watched run early"
    status=1
fi
# Closing the window stops it too.
run_probe closed "display = window" "clock = real" "audio = simulated" "replay_play = run.replay"
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio' 10
sleep 0.5
"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the closed playback exited with $PROBE_RC"
if grep -q 'REPLAY: stopped by the viewer' "$E2E_WORK/closed.log"; then
    echo "ok   closing the window stopped the watched run: $(grep -o 'shut down after [0-9]* steps' "$E2E_WORK/closed.log")"
else
    echo "FAIL closing the window did not stop the watched run"
    status=1
fi

# The viewer's controls are the keys themselves, whatever the bindings: Q stops the run with Q
# bound to a lane, and a key bound to Q does not.
run_probe bound_q "display = window" "clock = real" "audio = simulated" "replay_play = run.replay" \
    "bind_Left = Q"
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio' 10
sleep 0.5
xdotool key --window "$wid" q
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the playback with Q bound exited with $PROBE_RC"
if grep -q 'REPLAY: stopped by the viewer' "$E2E_WORK/bound_q.log"; then
    echo "ok   Q stopped the watched run with bind_Left = Q"
else
    echo "FAIL Q did not stop the watched run with bind_Left = Q"
    status=1
fi
run_probe bound_escape "display = window" "clock = real" "audio = simulated" \
    "replay_play = run.replay" "bind_Q = Escape"
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio' 10
sleep 0.5
xdotool key --window "$wid" Escape
e2e_wait_exit 20
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the playback with Escape bound to Q exited with $PROBE_RC"
if ! grep -q 'REPLAY: stopped by the viewer' "$E2E_WORK/bound_escape.log" &&
    grep -q 'GAME: shut down after 150 steps' "$E2E_WORK/bound_escape.log"; then
    echo "ok   Escape bound to Q left the watched run to its end"
else
    echo "FAIL Escape bound to Q stopped the watched run"
    status=1
fi

# The game saw only the recorded keys: the Q of step 8, never the viewer's.
keys_q=$(grep -c 'KEY Q pressed' "$E2E_WORK/stopped.log" || true)
[ "$keys_q" -le 1 ] || { echo "FAIL the viewer's Q reached the game"; status=1; }

[ "$status" -eq 0 ] || e2e_fail "watching the replay went wrong (logs in $E2E_WORK)"
echo "PASS"
