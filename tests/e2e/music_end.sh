#!/usr/bin/env bash
# When a short song ends: a 22,050 Hz mono WAV of 2.010 s (3 ms short of 61 steps of 33 ms) played
# from step 20 is Stopped at the first step to start after its length (step 81 when the play began
# on time), on the audio device (OpenAL Soft's null output) as with simulated audio, headless and
# in a window: the log's times put that step less than one step after the song's end. Three runs
# of each on the device and one simulated go at once, so the machine is busy while they play.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup
command -v sox >/dev/null || e2e_fail "sox is not installed"

sox -n -r 22050 -b 16 -c 1 "$E2E_WORK/song.wav" synth 2.010 sine 440 vol 0.5
export ALSOFT_DRIVERS=null

pids=()
stop_runs() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_runs EXIT
runs=()
for display in headless window; do
    for audio in device-1 device-2 device-3 simulated; do
        name=$display-$audio
        runs+=("$name")
        {
            echo "font_file = $E2E_FONT"
            echo "log_file = $E2E_WORK/$name.log"
            echo "window_title = df-e2e-music-end-$name"
            echo "display = $display"
            echo "clock = real"
            echo "audio = ${audio%-*}"
            echo "max_steps = 100"
        } >"$E2E_WORK/$name.cfg"
        (cd "$E2E_WORK" && exec env DF_CONFIG="$E2E_WORK/$name.cfg" "$E2E_PROBE" \
            --music song.wav --play-at 20 >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err") &
        pids+=($!)
    done
done
for pid in "${pids[@]}"; do
    wait "$pid" || e2e_fail "a run exited with $? (logs in $E2E_WORK)"
done
pids=()

status=0
for name in "${runs[@]}"; do
    log="$E2E_WORK/$name.log"
    if [[ "$name" = *device* ]] && ! grep -q 'PROBE audio device' "$log"; then
        echo "FAIL $name: the run did not get the audio device"
        status=1
        continue
    fi
    # "<step> <seconds>" of the play and of the first Stopped.
    play=$(sed -n 's/^ *\([0-9.]*\) step \([0-9]*\)  MUSIC play Playing$/\2 \1/p' "$log")
    end=$(sed -n 's/^ *\([0-9.]*\) step \([0-9]*\)  MUSIC now Stopped$/\2 \1/p' "$log" | head -n 1)
    if [ -z "$play" ] || [ -z "$end" ]; then
        echo "FAIL $name: played at step '${play}', stopped at '${end}'"
        status=1
        continue
    fi
    # Milliseconds from the song's end to the step that saw it; the times have milliseconds.
    after=$(awk -v p="${play#* }" -v e="${end#* }" 'BEGIN { printf "%d", (e - p - 2.010) * 1000 }')
    if [ "$after" -lt -1 ] || [ "$after" -ge 33 ]; then
        echo "FAIL $name: the 2.010 s song played from step ${play% *} ended at step ${end% *}," \
            "${after} ms after its length"
        status=1
    else
        echo "ok   $name: the song ended at step ${end% *}, ${after} ms after its length"
    fi
done
[ "$status" -eq 0 ] || e2e_fail "a song did not end with its length (logs in $E2E_WORK)"
echo "PASS"
