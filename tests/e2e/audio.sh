#!/usr/bin/env bash
# Music through the audio device, captured by OpenAL Soft's file writer: a 440 Hz tone plays,
# is paused for 30 steps, resumes, and the capture shows tone, silence of the pause's length,
# then tone again. A device that cannot be opened makes the engine fall back to simulated music
# with one log line, and the run still works.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup
command -v sox >/dev/null || e2e_fail "sox is not installed"

tone="$E2E_WORK/tone.wav"
sox -n -r 44100 -c 1 -b 16 "$tone" synth 3 sine 440 vol 0.5

# Steps are 33 ms: play at 5, pause at 35 (0.99 s of tone), resume at 65 (0.99 s of silence),
# end at 110 (1.49 s of tone, less than what is left of the 3 s tone).
capture="$E2E_WORK/out.wav"
printf '[general]\nsample-type = int16\n[wave]\nfile = %s\n' "$capture" >"$E2E_WORK/alsoft.conf"
export ALSOFT_DRIVERS=wave ALSOFT_CONF="$E2E_WORK/alsoft.conf"
e2e_config df-e2e-audio "audio = device" "max_steps = 110"
e2e_start_probe --music "$tone" --play-at 5 --pause-at 35 --resume-at 65
e2e_wait_exit 15
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC"
grep -q 'PROBE audio device' "$E2E_LOG" || e2e_fail "the engine did not use the audio device"
for line in 'MUSIC play Playing' 'MUSIC pause Paused' 'MUSIC resume Playing'; do
    grep -q "$line" "$E2E_LOG" || e2e_fail "no log line '$line'"
done
! grep -q 'MUSIC now' "$E2E_LOG" || e2e_fail "the stream changed status by itself: $(grep 'MUSIC now' "$E2E_LOG")"
[ -s "$capture" ] || e2e_fail "OpenAL wrote no capture to $capture"

# The capture's loudness in 10 ms windows (both channels mixed), as runs of tone and silence.
runs=$(sox "$capture" -t dat -c 1 - | awk '
    /^;/ { next }
    { w = int($1 / 0.01)
      if (w != cur) { if (n) print cur * 0.01, sqrt(sum / n); cur = w; sum = 0; n = 0 }
      sum += $2 * $2; n++ }
    END { if (n) print cur * 0.01, sqrt(sum / n) }' | awk '
    { loud = $2 > 0.05 }
    NR == 1 || loud != prev { if (NR > 1) print (prev ? "tone" : "silence"), start, $1 - start; start = $1 }
    { prev = loud; last = $1 + 0.01 }
    END { print (prev ? "tone" : "silence"), start, last - start }')
echo "$runs"
# Expected: silence (start-up), tone about 0.99 s, silence about 0.99 s, tone to the end.
if ! awk '
    { kind[NR] = $1; len[NR] = $3 }
    END {
        if (NR < 4 || kind[1] != "silence" || kind[2] != "tone" || kind[3] != "silence" ||
            kind[4] != "tone") exit 1
        if (NR > 5 || (NR == 5 && kind[5] != "silence")) exit 1
        if (len[2] < 0.85 || len[2] > 1.15) exit 1
        if (len[3] < 0.85 || len[3] > 1.15) exit 1
        if (len[4] < 1.30) exit 1
    }' <<<"$runs"; then
    e2e_fail "the capture is not tone, pause, tone (runs above, capture in $capture)"
fi
start=$(awk '$1 == "tone" { print $2 + 0.1; exit }' <<<"$runs")
freq=$(sox "$capture" -n remix 1 trim "$start" 0.5 stat 2>&1 | awk '/Rough +frequency/ { print $3 }')
if [ "${freq:-0}" -lt 420 ] || [ "${freq:-0}" -gt 460 ]; then
    e2e_fail "the tone is at ${freq:-no} Hz, not 440"
fi
echo "ok   capture: tone, pause, tone at $freq Hz"

# An audio device that cannot be opened (the file writer without a file): simulated music.
printf '[general]\nsample-type = int16\n' >"$E2E_WORK/alsoft.conf"
rm -f "$E2E_LOG"
e2e_config df-e2e-audio "audio = device" "max_steps = 40"
e2e_start_probe --music "$tone" --play-at 5 --pause-at 15 --resume-at 25
e2e_wait_exit 15
[ "$PROBE_RC" -eq 0 ] || e2e_fail "without a device the probe exited with $PROBE_RC"
[ "$(grep -c 'AUDIO: no audio device' "$E2E_LOG")" -eq 1 ] ||
    e2e_fail "no single log line about the missing audio device"
grep -q 'PROBE audio simulated' "$E2E_LOG" || e2e_fail "the music was not simulated"
for line in 'MUSIC play Playing' 'MUSIC pause Paused' 'MUSIC resume Playing'; do
    grep -q "$line" "$E2E_LOG" || e2e_fail "simulated: no log line '$line'"
done
echo "ok   no device: simulated music, one log line"
echo "PASS"
