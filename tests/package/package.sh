#!/usr/bin/env bash
# The installed game played headless through its launcher, from the package that build-deb.sh
# unpacked into WORK_DIR/root.
#
#   package.sh WORK_DIR
#
# Runs root/usr/games/arrowbeat from an unrelated folder with a private HOME and a headless,
# virtual-clock configuration and a scripted cycle: title, P, song 1, arrows, Q, game over, title,
# Q. Checks the exit code, the log in the per-user state folder (or where DF_LOG says), the frames
# drawn from the installed sprites, and that neither the data folder nor the working folder was
# written to.

set -euo pipefail

WORK=$(realpath "$1")
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
# Would beat the launcher's own choice of log and settings.
unset DF_LOG DF_CONFIG XDG_CONFIG_HOME XDG_STATE_HOME

[ -x "$ROOT/usr/games/arrowbeat" ] || fail "no launcher in $ROOT: run build-deb.sh first"
rm -rf "${WORK:?}/home" "$WORK/state" "$WORK/elsewhere" "$WORK/links" "$WORK/own"
mkdir -p "$WORK/home" "$WORK/state" "$WORK/elsewhere" "$WORK/own"

# --- a scripted cycle through the launcher ----------------------------------------------------
MAX_STEPS=2000
cat >"$WORK/input.txt" <<'EOF'
# title: P opens the song select screen
5 press P
6 release P
# song 1 starts; the first arrow comes some 13 steps later at the earliest
10 press 1
11 release 1
# a few arrows in, quit the run: the game-over animation plays
100 press Q
101 release Q
# back on the title screen, Q ends the game
250 press Q
251 release Q
EOF
# The shipped settings (all commented out) first, so they are read too, then the headless ones.
{
    cat "$DATA/df-config.txt"
    echo "display = headless"
    echo "clock = virtual"
    echo "audio = simulated"
    echo "random_seed = 1"
    echo "input_script = $WORK/input.txt"
    echo "frame_dump = $WORK/frames.txt"
    echo "max_steps = $MAX_STEPS"
} >"$WORK/config.txt"

snapshot() { (cd "$1" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
snapshot "$ROOT" >"$WORK/root.before"

# run_launcher LAUNCHER STATE_LOG [env options and settings...]: plays the cycle, checks the run.
run_launcher() {
    local launcher=$1 log=$2
    shift 2
    rm -f "$WORK/frames.txt"
    set +e
    (cd "$WORK/elsewhere" && env HOME="$WORK/home" DF_CONFIG="$WORK/config.txt" "$@" \
        "$launcher" >"$WORK/run.out.log" 2>&1)
    local rc=$?
    set -e
    [ "$rc" -eq 0 ] || fail "the launcher exited with $rc"
    [ -s "$log" ] || fail "no log at $log"

    # Game lines in order: an arrow spawned in song 1, then the quit.
    local spawn quit
    spawn=$(grep -n -m1 'ARROW SPAWNED AT Step: ' "$log" | cut -d: -f1) ||
        fail "no arrow was spawned"
    quit=$(grep -n -m1 'New game over type 1' "$log" | cut -d: -f1) || fail "no game over on Q"
    [ "$spawn" -lt "$quit" ] || fail "the game over came before any arrow"
    # Every asset was found and read; the shipped settings parse without a complaint.
    if grep -E ' (SPRITE|MUSIC|CONFIG): ' "$log"; then
        fail "the installed assets or settings gave the lines above"
    fi
    # Q on the title ended the game: it did not run on to max_steps.
    local last
    last=$(tail -n 1 "$log" | awk '{print $3}')
    [ "$last" -lt "$MAX_STEPS" ] || fail "the game ran to max_steps: Q on the title did not end it"

    # The screens were drawn from the installed sprites.
    grep -q 'Korobeiniki' "$WORK/frames.txt" || fail "the song select screen was never drawn"
    grep -q 'quit' "$WORK/frames.txt" || fail "the title screen was never drawn"

    [ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into its working folder"
    snapshot "$ROOT" >"$WORK/root.after"
    diff "$WORK/root.before" "$WORK/root.after" >"$WORK/root.diff" ||
        fail "the install tree changed: $(cat "$WORK/root.diff")"
    echo "ok: $launcher -> $log (last step $last)"
}

# With XDG_STATE_HOME set: the log goes under it.
run_launcher "$ROOT/usr/games/arrowbeat" "$WORK/state/arrowbeat/df.log" \
    XDG_STATE_HOME="$WORK/state"

# Without it, through a symbolic link elsewhere: ~/.local/state, and the data folder is still
# found from the launcher's real place.
mkdir -p "$WORK/links"
ln -s "$ROOT/usr/games/arrowbeat" "$WORK/links/arrowbeat"
run_launcher "$WORK/links/arrowbeat" "$WORK/home/.local/state/arrowbeat/df.log"

# A log and settings the player names by relative paths: taken from the folder the launcher was
# started in, not from the data folder the game runs in.
rm -rf "$WORK/state/arrowbeat"
run_launcher "$ROOT/usr/games/arrowbeat" "$WORK/own/df.log" \
    XDG_STATE_HOME="$WORK/state" DF_LOG=../own/df.log DF_CONFIG=../config.txt
[ ! -e "$WORK/state/arrowbeat" ] || fail "the launcher made its own log folder although DF_LOG was set"

# The sound library opened for device audio, with no session runtime folder (XDG_RUNTIME_DIR
# unset) and with one: its runtime files stay in the state folder or the runtime folder,
# nothing reaches the rest of the home folder or the temporary folder, and its messages do not
# reach the terminal. One row per case: name | XDG_RUNTIME_DIR ("-" unset).
printf '%s\n' "display = headless" "clock = virtual" "audio = device" "max_steps = 30" \
    >"$WORK/device.txt"
while IFS='|' read -r name runtime; do
    rm -rf "${WORK:?}/home" "$WORK/state" "$WORK/tmp" "$WORK/runtime"
    mkdir -p "$WORK/home" "$WORK/tmp"
    mkdir -m 700 "$WORK/runtime"
    session=(-u XDG_RUNTIME_DIR)
    [ "$runtime" = - ] || session=("XDG_RUNTIME_DIR=$runtime")
    set +e
    (cd "$WORK/elsewhere" && env -u PULSE_RUNTIME_PATH -u ALSOFT_LOGLEVEL "${session[@]}" \
        HOME="$WORK/home" TMPDIR="$WORK/tmp" DF_CONFIG="$WORK/device.txt" \
        "$ROOT/usr/games/arrowbeat" >"$WORK/run.out.log" 2>&1)
    rc=$?
    set -e
    [ "$rc" -eq 0 ] || fail "device audio, $name: exit status $rc"
    [ ! -s "$WORK/run.out.log" ] ||
        fail "device audio, $name: the terminal got $(head -n 3 "$WORK/run.out.log")"
    [ -z "$(ls -A "$WORK/tmp")" ] ||
        fail "device audio, $name: files in the temporary folder: $(ls -A "$WORK/tmp")"
    outside=$(cd "$WORK/home" &&
        { find . -mindepth 1 | grep -vE '^\./\.local(/state(/arrowbeat(/.*)?)?)?$' || true; })
    [ -z "$outside" ] || fail "device audio, $name: written outside the state folder: $outside"
    grep -q 'GAME: shut down' "$WORK/home/.local/state/arrowbeat/df.log" ||
        fail "device audio, $name: no log of the run"
    [ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into its working folder"
    echo "ok: device audio, $name: $(cd "$WORK" && find home runtime -mindepth 1 -type d | tr '\n' ' ')"
done <<CASES
no session runtime folder|-
a session runtime folder|$WORK/runtime
CASES

# Own settings in ~/.config/arrowbeat that cannot be read as a file: the launcher passes them on
# and the game refuses them (exit 1, one CONFIG: line naming the file) instead of running on the
# shipped settings. One row per case: name | how the place is filled.
while IFS='|' read -r name make; do
    own="$WORK/home/.config/arrowbeat/df-config.txt"
    rm -rf "$WORK/home/.config" "$WORK/state/arrowbeat"
    mkdir -p "$(dirname "$own")"
    eval "$make"
    set +e
    (cd "$WORK/elsewhere" && env -u DF_CONFIG HOME="$WORK/home" XDG_STATE_HOME="$WORK/state" \
        timeout 30 "$ROOT/usr/games/arrowbeat" >"$WORK/run.out.log" 2>&1)
    rc=$?
    set -e
    log=$WORK/state/arrowbeat/df.log
    [ "$rc" -eq 1 ] || fail "own settings that are $name: exit status $rc, expected 1"
    grep -qF "CONFIG: $own: cannot read the configuration file" "$log" ||
        fail "own settings that are $name: no CONFIG: line naming $own"
    ! grep -q 'GAME: starting' "$log" || fail "own settings that are $name: the game started"
    echo "ok: own settings that are $name refused: $(grep -F 'CONFIG:' "$log" | cut -c 1-100)"
done <<'CASES'
a FIFO|mkfifo "$own"
a folder|mkdir "$own"
a dangling link|ln -s "$WORK/home/no-such-settings.txt" "$own"
CASES
rm -rf "$WORK/home/.config"

echo "package test passed"
