#!/usr/bin/env bash
# The staged game's music through a real sound server: a private PulseAudio with a null sink,
# the game in a window under Xvfb playing on it, and the sink's monitor recorded. Five runs with
# audio_offset = 0 and five with auto, each starting one song; sink_timing.py compares when the
# music reached the sink with the log's reported output latency and with the beat grid.
#   offset 0:    the recorded latency must be within 10 ms of the reported one;
#   offset auto: the same, and the song's beats must reach the sink within 10 ms of the grid.
# The figures go to WORK_DIR/figures.txt (bench/run shows them too).
#
# Usage: sound_server.sh RUN_DIR WORK_DIR
# Needs pulseaudio, pulseaudio-utils (parec), xvfb, xauth, xdotool and python3. Runs as root (CI)
# or as a user: the server is private either way, in its own runtime folder.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 RUN_DIR WORK_DIR" >&2; exit 2; }
RUN_DIR=$(realpath "$1")
WORK=$(realpath -m "$2")
HERE=$(dirname "$(realpath "$0")")
RATE=44100

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*/game/df.log "$WORK/pa.log"; do
        [ -s "$f" ] && { echo "--- last lines of $f" >&2; tail -n 25 "$f" >&2; }
    done
    exit 1
}

if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || fail "DISPLAY is not set and xvfb-run is not installed"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
for tool in pulseaudio parec pactl xdotool python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$RUN_DIR/arrowbeat" ] || fail "no staged game at $RUN_DIR"

rm -rf "$WORK"
mkdir -p "$WORK/runtime"
chmod 700 "$WORK/runtime"
# Everything that talks to the server finds it through this folder only.
export XDG_RUNTIME_DIR="$WORK/runtime"
export PULSE_SERVER="unix:$WORK/runtime/pulse/native"
unset PULSE_LATENCY_MSEC ALSOFT_CONF DF_CONFIG DF_LOG


GAME_PID=
PAREC_PID=
REC_PID=
cleanup() {
    local pid
    for pid in "$GAME_PID" "$PAREC_PID" "$REC_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    pulseaudio --kill 2>/dev/null || true
}
trap cleanup EXIT

pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target="file:$WORK/pa.log" \
    -L "module-null-sink sink_name=test rate=$RATE" -L module-native-protocol-unix ||
    fail "the private PulseAudio server did not start"
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info >/dev/null 2>&1 || fail "the private PulseAudio server does not answer"

# run DIR OFFSET KEY: one game run that plays song KEY with audio_offset = OFFSET, and the sink
# recorded meanwhile, all in DIR.
run() {
    local dir=$1 offset=$2 key=$3 wid="" rc=0
    mkdir -p "$dir"
    cp -R "$RUN_DIR" "$dir/game"
    cat >"$dir/game/df-config.txt" <<CONFIG
audio_offset = $offset
replay_record = $dir/run.replay
max_steps = 150
CONFIG
    mkfifo "$dir/pipe"
    parec -d test.monitor --raw --format=s16le --channels=1 --rate=$RATE --latency-msec=5 \
        >"$dir/pipe" &
    PAREC_PID=$!
    python3 "$HERE/sink_recorder.py" "$dir/sink.raw" $RATE <"$dir/pipe" &
    REC_PID=$!
    (cd "$dir/game" && exec env ALSOFT_DRIVERS=pulse ./arrowbeat >"$dir/out" 2>"$dir/err") &
    GAME_PID=$!
    for _ in $(seq 200); do
        wid=$(xdotool search --name '^arrowbeat$' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$wid" ] || fail "$dir: the game's window did not appear"
    # The title screen, P, a moment of silence on the song select screen, then the song; the
    # run ends by itself (max_steps) 2 s into it.
    sleep 1
    xdotool key --window "$wid" p
    sleep 1
    xdotool key --window "$wid" "$key"
    wait "$GAME_PID" || rc=$?
    GAME_PID=
    [ "$rc" -eq 0 ] || fail "$dir: the game exited with $rc"
    kill "$PAREC_PID" 2>/dev/null || true
    wait "$PAREC_PID" 2>/dev/null || true
    PAREC_PID=
    wait "$REC_PID" || fail "$dir: the recorder failed"
    REC_PID=
}

# measure NAME OFFSET CHECKS...: five runs, songs 1, 2, 3, 1, 2, then the medians checked. A
# single start scatters by about a mixing period (11.6 ms), which the median of five evens out.
measure() {
    local name=$1 offset=$2 key runs=()
    shift 2
    declare -A track=([1]=tetris.wav [2]=Travelers.wav [3]="Weight of the World.wav")
    local n
    for n in 1 2 3 4 5; do
        key=$(((n - 1) % 3 + 1))
        run "$WORK/$name-$n" "$offset" "$key"
        grep -h 'AUDIO: ' "$WORK/$name-$n/game/df.log" | sed "s/^/$name: /"
        runs+=("$WORK/$name-$n:$key:$RUN_DIR/sounds/${track[$key]}")
    done
    python3 "$HERE/sink_timing.py" $RATE "${runs[@]}" "$@" | sed "/^ROW/!s/^/$name: /" |
        tee -a "$WORK/figures.txt"
    return "${PIPESTATUS[0]}"
}

# measure_settled NAME OFFSET CHECKS...: measure, and once more when the medians fall outside the
# limits. The server's buffering at a stream's start moves by up to a period from run to run,
# and now and then five runs do not even that out; a real fault misses both times.
measure_settled() {
    local name=$1
    shift
    measure "$name" "$@" && return 0
    echo "$name: outside the limits; five more runs"
    measure "$name-again" "$@"
}

status=0
measure_settled offset-0 0 --check-latency || status=1
measure_settled offset-auto auto --check-latency --check-grid || status=1
[ "$status" -eq 0 ] && echo PASS
exit "$status"
