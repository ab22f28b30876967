#!/usr/bin/env bash
# Closing the window, as a window manager asks (WM_DELETE_WINDOW), ends the run: the step in
# which the close arrives completes, the engine shuts down and the process exits with 0. What
# SFML reports on the way goes into the engine log, not to stderr.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_setup

title=df-e2e-close
e2e_config "$title"  # max_steps = 600: about 20 s if the close were lost
e2e_start_probe
wid=$(e2e_window "$title")
e2e_wait_for 'PROBE audio'
sleep 0.3

"$E2E_CLOSE" "$wid" || e2e_fail "could not send the close request"
e2e_wait_exit 5
[ "$PROBE_RC" -eq 0 ] || e2e_fail "the probe exited with $PROBE_RC, not 0"
grep -q 'PROBE exit after step' "$E2E_LOG" || e2e_fail "the game loop did not return normally"
grep -q 'GAME: shut down after' "$E2E_LOG" || e2e_fail "the engine did not shut down"
last=$(sed -n 's/.*PROBE exit after step \([0-9]*\).*/\1/p' "$E2E_LOG")
[ "$last" -lt 590 ] || e2e_fail "the run ended at step $last: max_steps, not the close"
# Mesa under Xvfb cannot switch vertical sync, and SFML always says so when the window opens.
grep -q 'SFML: Setting vertical sync not supported' "$E2E_LOG" ||
    e2e_fail "SFML's message about vertical sync is not in the log"
! grep -q 'Setting vertical sync' "$E2E_WORK/probe.err" || e2e_fail "SFML still writes to stderr"
echo "PASS: closed in step $last, exit code 0"
