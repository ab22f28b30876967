#!/usr/bin/env bash
# Without a reachable X display a window run fails cleanly: exit code 1 and one log line saying
# why, instead of SFML aborting the process (exit 134). Needs no display itself.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_setup

status=0
# One row per case: what DISPLAY is set to ("-" for unset), and the log line expected.
while IFS='|' read -r display expected; do
    rm -f "$E2E_LOG"
    e2e_config df-e2e-no-display
    rc=0
    if [ "$display" = "-" ]; then
        (cd "$E2E_WORK" && env -u DISPLAY DF_CONFIG="$E2E_WORK/df-config.txt" "$E2E_PROBE" \
            >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") || rc=$?
    else
        (cd "$E2E_WORK" && env DISPLAY="$display" DF_CONFIG="$E2E_WORK/df-config.txt" \
            "$E2E_PROBE" >"$E2E_WORK/probe.out" 2>"$E2E_WORK/probe.err") || rc=$?
    fi
    if [ "$rc" -ne 1 ]; then
        echo "FAIL DISPLAY=$display: exit code $rc, expected 1"
        status=1
    elif ! grep -qF "$expected" "$E2E_LOG"; then
        echo "FAIL DISPLAY=$display: no log line '$expected'"
        cat "$E2E_LOG" 2>/dev/null || true
        status=1
    else
        echo "ok   DISPLAY=$display: exit code 1, '$expected'"
    fi
done <<'CASES'
-|DISPLAY: no display: DISPLAY is not set
|DISPLAY: no display: DISPLAY is not set
:4711|DISPLAY: no display: cannot connect to X display ":4711"
CASES

[ "$status" -eq 0 ] || e2e_fail "a run without a display did not fail cleanly"
echo "PASS"
