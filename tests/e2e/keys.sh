#!/usr/bin/env bash
# Keys typed into the real window arrive as the engine's keyboard events, step by step: a press,
# then one "down" in that step and every following step while held, then a release (and no
# "down" in its step). Arrows, letters, main-keyboard and keypad digits, a tap shorter than a
# step, two keys held together, and a key held while the window loses the focus (it stops
# counting as held at once, without a release event).
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-keys
e2e_config "$title"
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'
xdotool mousemove 200 200  # keys go to the window under the pointer when nothing has the focus
sleep 0.2

hold() {  # hold XDOTOOL_KEY SECONDS
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    sleep 0.1
}
hold Left 0.4
hold a 0.3
hold 1 0.3
hold 0 0.3
hold KP_7 0.3
xdotool keydown Up
sleep 0.15
xdotool keydown Down
sleep 0.3
xdotool keyup Up
sleep 0.15
xdotool keyup Down
sleep 0.1
xdotool key z  # press and release at once: both must arrive, in that order
sleep 0.2
# The focus moves to the root window while B is held; the window still gets B's release later,
# as the pointer is over it.
xdotool keydown b
sleep 0.3
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
sleep 0.3
xdotool keyup b
sleep 0.2

"$E2E_CLOSE" "$wid"
e2e_wait_exit 10
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC after the window was closed"

events="$E2E_WORK/events.txt"
e2e_messages | awk '$2 == "KEY"' >"$events"

# check_key NAME MIN_HELD_STEPS: exactly one press and one release, in that order; a "down" in
# every step from the press to the step before the release, exactly once each, none elsewhere;
# in the press step, the press comes before its "down".
check_key() {
    awk -v k="$1" -v min="$2" '
        $3 != k { next }
        $4 == "pressed" { np++; ps = $1; if (nd > 0) bad = bad " down-before-press" }
        $4 == "released" { nr++; rs = $1 }
        $4 == "down" {
            if (np == 0) bad = bad " down-before-press"
            if (nr > 0) bad = bad " down-after-release"
            if (seen[$1]++) bad = bad " two-downs-in-step-" $1
            nd++
        }
        END {
            if (np != 1 || nr != 1) { printf "%d presses, %d releases\n", np, nr; exit 1 }
            if (rs < ps) { printf "released at step %d before pressed at %d\n", rs, ps; exit 1 }
            for (s = ps; s < rs; s++) if (!(s in seen)) bad = bad " no-down-in-step-" s
            if (nd != rs - ps) bad = bad " " nd "-downs-for-" (rs - ps) "-steps"
            if (rs - ps < min) bad = bad " held-only-" (rs - ps) "-steps"
            if (bad != "") { print substr(bad, 2); exit 1 }
            printf "pressed at step %d, released at step %d\n", ps, rs
        }' "$events"
}

status=0
for want in Left:4 A:3 1:3 0:3 Numpad7:3 Up:3 Down:3 Z:0; do
    name=${want%%:*}
    if result=$(check_key "$name" "${want##*:}"); then
        echo "ok   $name: $result"
    else
        echo "FAIL $name: $result"
        status=1
    fi
done

# While Up and Down are both held, each step holds Up's "down" before Down's (key-code order).
both=$(awk '$3 == "Up" && $4 == "down" { up[$1] = NR } $3 == "Down" && $4 == "down" { dn[$1] = NR }
            END { n = 0; for (s in up) if (s in dn) { n++; if (up[s] > dn[s]) bad++ }
                  print n, bad + 0 }' "$events")
read -r overlap misordered <<<"$both"
if [ "$overlap" -lt 2 ] || [ "$misordered" -ne 0 ]; then
    echo "FAIL Up+Down: $overlap steps with both held, $misordered out of key-code order"
    status=1
else
    echo "ok   Up+Down: both held in $overlap steps, in key-code order"
fi

# B: "down" from its press until the focus went, then none for the steps until its release.
if result=$(awk '$3 == "B" && $4 == "pressed" { np++; ps = $1 }
                 $3 == "B" && $4 == "released" { nr++; rs = $1 }
                 $3 == "B" && $4 == "down" { if (nd == 0) first = $1; if (nd > 0 && $1 != last + 1) gap++
                                             last = $1; nd++ }
                 END { printf "pressed at %d, down in %d-%d, released at %d", ps, first, last, rs
                       exit (np == 1 && nr == 1 && nd >= 3 && first == ps && !gap && rs - last >= 4) ? 0 : 1 }' \
        "$events"); then
    echo "ok   B with the focus lost: $result"
else
    echo "FAIL B with the focus lost: $result"
    status=1
fi

others=$(awk '$3 !~ /^(Left|A|1|0|Numpad7|Up|Down|Z|B)$/' "$events")
[ -z "$others" ] || { echo "FAIL keys that were not typed:"; echo "$others"; status=1; }

[ "$status" -eq 0 ] || e2e_fail "keyboard events did not match what was typed"
echo "PASS"
