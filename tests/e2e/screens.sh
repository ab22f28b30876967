# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# The game's screens as they show in its window, checked by colour cell by cell; sourced by the
# scripts that play the staged game in a window (game_cycle.sh, and the Windows program's test
# under wine). The caller provides e2e_fail, PROBE_PID (the game), wid (its window), E2E_WORK and
# E2E_LOG (the game's log).
#
# The window is 1024 x 768 pixels at (0, 0) for 80 x 24 cells of 12.8 x 32 pixels. Colours as the
# display draws them.
declare -A RGB=([red]="230,70,70" [green]="90,210,90" [yellow]="240,220,60"
                [magenta]="220,90,220" [cyan]="70,210,220" [white]="235,235,235")
# The lanes: colour and the column of the arrows' centre; arrows are 11 columns wide.
LANE_COLOURS=(magenta cyan green red)
LANE_COLUMNS=(20 32 45 57)

# share SHOT COL ROW COLS ROWS COLOUR: the fraction of the cells' pixels in that colour.
share() {
    local geometry
    geometry=$(awk -v c="$2" -v r="$3" -v w="$4" -v h="$5" 'BEGIN {
        x0 = int(c * 12.8 + 0.5); x1 = int((c + w) * 12.8 + 0.5)
        printf "%dx%d+%d+%d", x1 - x0, h * 32, x0, r * 32 }')
    convert "$1" -crop "$geometry" +repage -fuzz 8% -fill white -opaque "rgb(${RGB[$6]})" \
        -fuzz 0 -fill black +opaque white -format '%[fx:mean]' info:
}

# expect SHOT WHAT COL ROW COLS ROWS COLOUR OP LIMIT: the share compared with LIMIT (OP is >= or
# <=); prints the result, returns 1 when it does not hold.
expect() {
    local shot=$1 what=$2 s
    s=$(share "$shot" "$3" "$4" "$5" "$6" "$7")
    if awk -v s="$s" -v op="$8" -v l="$9" 'BEGIN { exit (op == ">=" ? s >= l : s <= l) ? 0 : 1 }'; then
        printf 'ok   %s: %s %.3f\n' "$what" "$7" "$s"
    else
        printf 'FAIL %s: %s %.3f, expected %s %s in cells %sx%s+%s+%s\n' \
            "$what" "$7" "$s" "$8" "$9" "$5" "$6" "$3" "$4"
        return 1
    fi
}

# None of the colours other than the screen's own, anywhere above the counters' rows.
only_colour() {  # only_colour SHOT WHAT COLOUR...
    local shot=$1 what=$2 c rc=0
    shift 2
    for c in red green yellow magenta cyan white; do
        [[ " $* " == *" $c "* ]] && continue
        expect "$shot" "$what: no $c" 0 0 80 21 "$c" "<=" 0.0005 || rc=1
    done
    return $rc
}

# The title picture, 75 x 19 in yellow, centred: "ARROWBEAT" in blocks in rows 5-9, the keys'
# boxes below it.
title_screen() {
    local rc=0
    expect "$1" "title: ARROWBEAT" 8 5 64 5 yellow ">=" 0.35 || rc=1
    expect "$1" "title: P play, Q quit" 20 12 40 3 yellow ">=" 0.006 || rc=1
    expect "$1" "title: top rows clear" 0 0 80 3 yellow "<=" 0.0005 || rc=1
    only_colour "$1" "title" yellow || rc=1
    return $rc
}

# The song select picture, 75 x 19 in cyan, centred: the three songs, Q, and no title picture.
select_screen() {
    local rc=0
    expect "$1" "song select: heading" 12 5 56 1 cyan ">=" 0.02 || rc=1
    local row
    for row in 7 10 13 16; do
        expect "$1" "song select: line in row $row" 12 "$row" 56 1 cyan ">=" 0.01 || rc=1
    done
    only_colour "$1" "song select" cyan || rc=1
    return $rc
}

# The song run: the four target arrows centred on row 4 in their lanes' colours, an arrow on its
# way up (rows 7-17) in at least one lane, every lane colour only in its own lane, the misses
# counter in red at the bottom left and the points in yellow at the bottom right.
run_screen() {
    local shot=$1 rc=0 i c col moving=0 s
    for i in 0 1 2 3; do
        c=${LANE_COLOURS[$i]}
        col=${LANE_COLUMNS[$i]}
        expect "$shot" "song run: $c target at ($col, 4)" $((col - 1)) 4 3 1 "$c" ">=" 0.9 || rc=1
        # Outside the lane's 11 columns, above the counters.
        expect "$shot" "song run: $c only in its lane (left)" 0 0 $((col - 5)) 21 "$c" "<=" 0.0005 ||
            rc=1
        expect "$shot" "song run: $c only in its lane (right)" $((col + 6)) 0 $((74 - col)) 21 \
            "$c" "<=" 0.0005 || rc=1
        s=$(share "$shot" $((col - 5)) 7 11 11 "$c")
        awk -v s="$s" 'BEGIN { exit s >= 0.05 ? 0 : 1 }' && moving=$((moving + 1))
    done
    if [ "$moving" -gt 0 ]; then
        echo "ok   song run: an arrow on its way up in $moving lanes"
    else
        echo "FAIL song run: no arrow between rows 7 and 17 in any lane"
        rc=1
    fi
    expect "$shot" "song run: misses counter" 6 21 15 3 red ">=" 0.015 || rc=1
    expect "$shot" "song run: points counter" 58 21 18 3 yellow ">=" 0.015 || rc=1
    expect "$shot" "song run: no title picture" 0 0 80 21 yellow "<=" 0.0005 || rc=1
    expect "$shot" "song run: no game over" 0 0 80 24 white "<=" 0.0005 || rc=1
    return $rc
}

# The game-over screen: GAME OVER in white blocks across the middle; the middle row of its letters
# is row 11 (the picture's columns start at 3), where the G's left stroke fills columns 10-11, left
# of every lane. The counters stay; the title is not back yet.
over_screen() {
    local rc=0
    expect "$1" "game over: the G's stroke" 10 11 2 1 white ">=" 0.9 || rc=1
    expect "$1" "game over: letters across the middle" 2 11 75 1 white ">=" 0.25 || rc=1
    expect "$1" "game over: the counters stay" 6 21 15 3 red ">=" 0.015 || rc=1
    expect "$1" "game over: no title picture" 0 0 80 21 yellow "<=" 0.0005 || rc=1
    return $rc
}

# What tells each screen at a glance, as expect's COL ROW COLS ROWS COLOUR OP LIMIT: one
# ImageMagick call, cheap enough to poll with before the full check.
declare -A SIGN=([title_screen]="8 5 64 5 yellow >= 0.35" [select_screen]="12 5 56 1 cyan >= 0.02"
                 [run_screen]="19 4 3 1 magenta >= 0.9" [over_screen]="10 11 2 1 white >= 0.9")

# wait_screen NAME CHECK SECONDS: takes screenshots until one shows the screen's sign and passes
# CHECK; it is kept as NAME.png. Fails with the last full check's report when none does in time.
wait_screen() {
    local name=$1 check=$2 deadline=$((SECONDS + $3)) shot="$E2E_WORK/$1.png" report=""
    while :; do
        kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the game ended while waiting for the $name screen"
        import -window "$wid" "$shot" 2>/dev/null || true
        # shellcheck disable=SC2086  # the sign is words
        if [ -s "$shot" ] && expect "$shot" sign ${SIGN[$check]} >/dev/null; then
            if report=$("$check" "$shot"); then
                echo "--- $name screen"
                echo "$report"
                return 0
            fi
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "--- $name screen, last attempt"
            [ -s "$shot" ] && "$check" "$shot"
            e2e_fail "the $name screen did not show (screenshot $shot)"
        fi
        sleep 0.05
    done
}

# lines: how many lines the game's log E2E_LOG has now.
lines() { if [ -f "$E2E_LOG" ]; then wc -l <"$E2E_LOG"; else echo 0; fi; }

# wait_line PATTERN AFTER SECONDS: waits until a log line after the first AFTER matches PATTERN.
wait_line() {
    local deadline=$((SECONDS + $3))
    while ! tail -n +$(($2 + 1)) "$E2E_LOG" 2>/dev/null | grep -Eq -- "$1"; do
        kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the game ended before logging /$1/"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no log line /$1/ in ${3} s"
        sleep 0.02
    done
}
