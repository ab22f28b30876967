#!/usr/bin/env bash
# Frames between steps. A block falls 0.6 rows a step (the probe's --mover). With render_rate = 60
# pictures taken at any moment show it between its step positions (not a whole multiple of 0.6
# rows from where it started); about 60 frames a second are either shown (the GL counting library
# counts the swaps) or counted as not shown to keep a step on time, and there are more swaps than
# steps. With render_rate = step every picture shows it at a step position and there is one swap
# per step.
# Needs E2E_GLCOUNT: the GL counting library to preload.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup
[ -n "${E2E_GLCOUNT:-}" ] && [ -f "$E2E_GLCOUNT" ] || e2e_fail "E2E_GLCOUNT does not name the GL counting library"

title=df-e2e-smooth
spawn=2
# The window is 1024 x 768 for 80 x 24 cells: 12.8 x 32 pixels a cell; column 60's centre is at
# x = 60.5 * 12.8 = 774.

# offsets SHOT: the block's distance from its spawn row in rows, from its cyan pixels' extent.
offset_of() {
    # Lines look like "0,58: (70,210,220)  #46D2DC  srgb(...)".
    convert "$1" -crop 1x768+774+0 +repage -depth 8 txt:- | awk -v spawn="$spawn" '
        /^0,/ { split($1, p, "[,:]"); y = p[2]
                split($2, v, "[(),]")
                if (v[2] < 120 && v[3] > 150 && v[4] > 150) { if (lo == "") lo = y; hi = y } }
        END { if (lo == "") { print "none"; exit }
              printf "%.3f\n", (lo + hi + 1) / 2 / 32 - 0.5 - spawn }'
}
# between OFFSET: whether the offset is more than 0.08 rows from a multiple of 0.6.
between() {
    awk -v o="$1" 'BEGIN { k = o / 0.6; d = (k - int(k + 0.5)) * 0.6; if (d < 0) d = -d; exit d > 0.08 ? 0 : 1 }'
}

# run_probe RATE STEPS PICTURES [ENOUGH]: runs the mover for STEPS steps, taking PICTURES pictures
# (each makes the X server busy for a while, which the swap count would feel), or fewer once ENOUGH
# of them showed the block between steps; prints
# "<between> <at_steps> <swaps> <last step> <frames not shown to keep a step on time>".
run_probe() {
    local rate=$1 steps=$2 pictures=$3 enough=${4:-0} shots=0 between_n=0 at_step_n=0 i offset
    e2e_config "$title" "render_rate = $rate" "max_steps = $steps"
    # Under AddressSanitizer the preloaded library comes before ASan's runtime, which ASan refuses
    # unless told that the order is known.
    (cd "$E2E_WORK" && exec env DF_CONFIG="$E2E_WORK/df-config.txt" LD_PRELOAD="$E2E_GLCOUNT" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$E2E_PROBE" --mover "$spawn" >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") &
    PROBE_PID=$!
    local wid
    wid=$(e2e_window "$title")
    e2e_wait_for 'PROBE audio'
    sleep 0.5
    for ((i = 1; i <= pictures; i++)); do
        kill -0 "$PROBE_PID" 2>/dev/null || break
        [ "$enough" -eq 0 ] || [ "$between_n" -lt "$enough" ] || break
        timeout 3 import -window "$wid" "$E2E_WORK/shot-$rate-$i.png" 2>/dev/null || continue
        offset=$(offset_of "$E2E_WORK/shot-$rate-$i.png")
        [ "$offset" != none ] || continue
        shots=$((shots + 1))
        if between "$offset"; then between_n=$((between_n + 1)); else at_step_n=$((at_step_n + 1)); fi
        echo "render_rate $rate picture $i: $offset rows from the spawn row" >&2
        sleep 0.07
    done
    e2e_wait_exit 30
    [ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC"
    local swaps last skipped
    swaps=$(awk '/PROBE swaps/ { print $NF }' "$E2E_LOG")
    last=$(awk '/PROBE exit after step/ { print $NF }' "$E2E_LOG")
    skipped=$(awk '/DISPLAY: frames:/ {
        for (i = 2; i < NF; ++i) if ($i == "not" && $(i + 1) == "shown") print $(i - 1) }' "$E2E_LOG")
    [ -n "$swaps" ] || e2e_fail "the probe did not log its swaps"
    [ "$pictures" -eq 0 ] || [ "$shots" -ge 4 ] || { [ "$enough" -gt 0 ] && [ "$between_n" -ge "$enough" ]; } ||
        e2e_fail "only $shots pictures showed the block"
    cp "$E2E_LOG" "$E2E_WORK/probe-$rate-$pictures.log"
    rm -f "$E2E_LOG"
    echo "$between_n $at_step_n $swaps $last ${skipped:-0}"
}

# A frame drawn early in a step, or late (frames dear enough to be seen near the next step), shows
# the block close to a step position: on a busy machine most pictures may. Up to 16 are taken.
read -r between_n at_step_n swaps last skipped <<<"$(run_probe 60 240 16 2)"
echo "render_rate 60: $between_n pictures between steps, $at_step_n at a step"
[ "$between_n" -ge 1 ] || e2e_fail "no picture showed the block between two steps"

# Two frames a step, 60.6 a second with 33 ms steps: each either reached the screen (a GL swap) or
# was counted as not shown because it would have made a step late, which a busy machine (CI, a
# sanitizer) does now and then. More swaps than steps show that frames come between them.
read -r between_n at_step_n swaps last skipped <<<"$(run_probe 60 150 0)"
rate=$(awk -v s="$swaps" -v k="$skipped" -v n="$last" 'BEGIN { printf "%.1f", (s + k) / ((n + 1) * 0.033) }')
echo "render_rate 60: $swaps swaps and $skipped frames not shown in $((last + 1)) steps = $rate a second"
awk -v r="$rate" 'BEGIN { exit (r >= 50 && r <= 66) ? 0 : 1 }' || e2e_fail "$rate frames a second, not about 60"
# Unless more than a quarter of the frames had to be left out (AddressSanitizer on a busy machine,
# where a step's work and two frames do not fit in 33 ms): then the pictures above are what shows
# that frames come between steps.
if [ $((skipped * 4)) -le $((swaps + skipped)) ]; then
    [ "$swaps" -gt $((last + 1)) ] || e2e_fail "$swaps swaps for $((last + 1)) steps: no frames between steps"
else
    echo "render_rate 60: this machine left out $skipped of $((swaps + skipped)) frames; swaps not compared with steps"
fi

read -r between_n at_step_n swaps last skipped <<<"$(run_probe step 120 8)"
echo "render_rate step: $between_n pictures between steps, $at_step_n at a step; $swaps swaps for $((last + 1)) steps"
[ "$between_n" -eq 0 ] || e2e_fail "with render_rate = step a picture showed the block between steps"
# Never more than one a step; a few fewer when a picture made the X server slow enough for the
# display to drop a frame.
[ "$swaps" -le $((last + 3)) ] && [ "$swaps" -ge $((last * 9 / 10)) ] ||
    e2e_fail "$swaps swaps for $((last + 1)) steps, not one a step"
echo "PASS"
