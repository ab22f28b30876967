# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Shared by the end-to-end scripts; sourced, not run. Every script is called as
#   script PROBE CLOSE_HELPER FONT WORK_DIR
# and may be run by hand the same way. With DISPLAY unset a script restarts itself under its own
# Xvfb (e2e_need_display); with DISPLAY set it uses that display.

set -euo pipefail

E2E_PROBE=$(realpath "$1")
E2E_CLOSE=$(realpath "$2")
E2E_FONT=$(realpath "$3")
E2E_WORK=$(realpath -m "$4")
E2E_LOG="$E2E_WORK/probe.log"
PROBE_PID=
PROBE_RC=
# A log location from the caller's environment would win over the configuration file.
unset DF_LOG

# Reports on stderr, so that it shows from inside $(...) too, and ends the (sub)shell.
e2e_fail() {
    {
        echo "FAIL: $*"
        for f in "$E2E_LOG" "$E2E_WORK/probe.err"; do
            if [ -s "$f" ]; then
                echo "--- last lines of $f"
                tail -n 40 "$f"
            fi
        done
    } >&2
    exit 1
}

# shellcheck source=tests/e2e/process.sh
. "$(dirname "${BASH_SOURCE[0]}")/process.sh"

# Restarts this script under a private Xvfb when there is no display. Call with the script's args.
e2e_need_display() {
    if [ -z "${DISPLAY:-}" ]; then
        command -v xvfb-run >/dev/null || e2e_fail "DISPLAY is not set and xvfb-run is not installed"
        exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
    fi
    for tool in xdotool import convert; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
    done
}

# A fresh work folder; the probe is killed if the script ends while it still runs.
e2e_setup() {
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK"
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    if [ -n "$PROBE_PID" ] && kill -0 "$PROBE_PID" 2>/dev/null; then
        kill "$PROBE_PID" 2>/dev/null || true
        wait "$PROBE_PID" 2>/dev/null || true
    fi
}

# e2e_config TITLE [extra config lines...]: the probe's configuration for a window run.
e2e_config() {
    local title=$1
    shift
    {
        echo "display = window"
        echo "clock = real"
        echo "audio = simulated"
        echo "window_horizontal_pixels = 1024"
        echo "window_vertical_pixels = 768"
        echo "window_horizontal_chars = 80"
        echo "window_vertical_chars = 24"
        echo "font_file = $E2E_FONT"
        echo "log_file = $E2E_LOG"
        echo "window_title = $title"
        echo "max_steps = 600"
        for line in "$@"; do echo "$line"; done
    } >"$E2E_WORK/df-config.txt"
}

# e2e_start_probe [probe args...]: starts the probe in the work folder, in the background.
# shellcheck disable=SC2120  # the arguments are optional
e2e_start_probe() {
    (cd "$E2E_WORK" && exec env DF_CONFIG="$E2E_WORK/df-config.txt" "$E2E_PROBE" "$@" \
        >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") &
    PROBE_PID=$!
}

# e2e_wait_for PATTERN [SECONDS]: waits until the log has a line matching the extended regex.
e2e_wait_for() {
    local pattern=$1 tries=$((${2:-10} * 20))
    while ! grep -Eq -- "$pattern" "$E2E_LOG" 2>/dev/null; do
        kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the probe ended before logging /$pattern/"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || e2e_fail "no log line /$pattern/ in time"
        sleep 0.05
    done
}

# e2e_messages: the log as "<step> <message>" lines.
e2e_messages() {
    awk '$2 == "step" { s = $3; sub(/^ *[^ ]+ +step +[0-9]+ +/, ""); print s, $0 }' "$E2E_LOG"
}

# region_matches SHOT W H X Y R G B: the region's mean colour is R G B (0-255 each) give or take
# 0.06 of full scale per channel; prints the mean it found.
region_matches() {
    local mean
    mean=$(convert "$1" -crop "$2x$3+$4+$5" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
    awk -v m="$mean" -v r="$6" -v g="$7" -v b="$8" 'BEGIN {
        split(m, c, " ")
        printf "mean %.3f %.3f %.3f", c[1], c[2], c[3]
        d = 0.06
        ok = (c[1] - r / 255) ^ 2 <= d * d && (c[2] - g / 255) ^ 2 <= d * d && (c[3] - b / 255) ^ 2 <= d * d
        exit ok ? 0 : 1 }'
}

# check SHOT WHAT W H X Y R G B: region_matches, reported as one ok/FAIL line; a failure sets
# E2E_STATUS to 1 and the caller fails the test at its end.
E2E_STATUS=0
check() {
    local shot=$1 what=$2 result
    shift 2
    if result=$(region_matches "$shot" "$@"); then
        echo "ok   $what: $result"
    else
        echo "FAIL $what: $result, expected $5 $6 $7 in $1x$2+$3+$4"
        E2E_STATUS=1
    fi
}

# e2e_start_game RUN_DIR SETTINGS: a copy of the staged game in WORK/game, SETTINGS appended to
# its df-config.txt (the staged settings are all commented out), started in the background in a
# window. It logs into its own folder: lib.sh's helpers watch E2E_LOG and PROBE_PID, and its
# failure report shows probe.err, so the game takes those places.
e2e_start_game() {
    [ -x "$1/arrowbeat" ] || e2e_fail "no staged game at $1 (build the stage target)"
    local game="$E2E_WORK/game"
    cp -R "$1" "$game"
    E2E_LOG="$game/df.log"
    unset DF_CONFIG
    printf '%s' "$2" >>"$game/df-config.txt"
    (cd "$game" && exec ./arrowbeat >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") &
    PROBE_PID=$!
}
