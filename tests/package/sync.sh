#!/usr/bin/env bash
# The installed calibration program run headless through its launcher, from the package that
# build-deb.sh unpacked into WORK_DIR/root: with a private HOME whose own settings file holds the
# headless run, presses 40 ms late on every click and on time with the marker alone write
# "audio_offset = 40" at the end of that file, every earlier byte kept; the log goes to the state
# folder as sync.log, and the data folder is not written to.
#
#   sync.sh WORK_DIR

set -euo pipefail

WORK=$(realpath "$1")
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
unset DF_LOG DF_CONFIG XDG_CONFIG_HOME XDG_STATE_HOME

launcher=$ROOT/usr/games/arrowbeat-sync
[ -x "$launcher" ] || fail "no launcher $launcher: run build-deb.sh first"
home=$WORK/sync-home
rm -rf "$home"
mkdir -p "$home/.config/arrowbeat"

# 10 ms steps, a beat every 50 steps: Return at step 5 starts the click round, Space 4 steps
# (40 ms) after each of beats 1 to 32; Return starts the marker round, Space on each beat; Y.
{
    tap() { echo "$1 press $2"; echo "$(($1 + 1)) release $2"; }
    tap 5 Return
    for beat in $(seq 1 32); do tap $((5 + beat * 50 + 4)) Space; done
    tap 1700 Return
    for beat in $(seq 1 32); do tap $((1700 + beat * 50)) Space; done
    tap 3400 Y
} >"$WORK/sync-input.txt"
settings="# the player's own settings
display = headless
clock = virtual
audio = simulated
frame_time = 10

input_script = $WORK/sync-input.txt
max_steps = 3420
"
printf '%s' "$settings" >"$home/.config/arrowbeat/df-config.txt"

before=$(cd "$ROOT" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
set +e
(cd "$WORK" && HOME=$home "$launcher")
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "arrowbeat-sync exited with $rc"
log=$home/.local/state/arrowbeat/sync.log
[ -s "$log" ] || fail "no log at $log"
grep -q "SYNC: wrote audio_offset = 40 to $home/.config/arrowbeat/df-config.txt" "$log" ||
    fail "the log does not say the offset was written: $(grep SYNC "$log")"
expected="${settings}audio_offset = 40"
[ "$(cat "$home/.config/arrowbeat/df-config.txt")" = "$expected" ] ||
    fail "the settings file is not the old one plus the offset: $(cat "$home/.config/arrowbeat/df-config.txt")"
after=$(cd "$ROOT" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
[ "$before" = "$after" ] || fail "the run wrote into the package's tree"
echo "ok: the installed arrowbeat-sync wrote audio_offset = 40 into the player's own file"
