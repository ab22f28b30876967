# shellcheck shell=bash disable=SC2034  # PROBE_RC is for the scripts that source this
# Waiting on the program under test and its window; sourced by lib.sh and by the Windows program's
# window test. The caller provides e2e_fail and PROBE_PID (the program, started in the
# background).

# e2e_window TITLE [SECONDS]: prints the id of the program's window, titled TITLE, once it shows
# (within SECONDS, 10 by default).
e2e_window() {
    local id tries=$((${2:-10} * 20))
    while :; do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -z "$id" ] || break
        kill -0 "$PROBE_PID" 2>/dev/null || e2e_fail "the program ended before its window appeared"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || e2e_fail "no window titled '$1'"
        sleep 0.05
    done
    echo "$id"
}

# e2e_wait_exit [SECONDS]: waits for the program to end and puts its exit code in PROBE_RC.
e2e_wait_exit() {
    local tries=$((${1:-10} * 20))
    while kill -0 "$PROBE_PID" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || e2e_fail "the program did not end in time"
        sleep 0.05
    done
    PROBE_RC=0
    wait "$PROBE_PID" || PROBE_RC=$?
    PROBE_PID=
}
