#!/usr/bin/env bash
# The Debian package, installed into a scratch root and played headless through its launcher.
#
#   package.sh BUILD_DIR CPACK WORK_DIR
#
# Builds the .deb from BUILD_DIR with CPACK (or, without dpkg-deb, installs with cmake --install
# into a scratch DESTDIR), unpacks it under WORK_DIR/root without root rights, then runs
# root/usr/bin/arrowbeat from an unrelated folder with a private HOME and a headless, virtual-clock
# configuration and a scripted cycle: title, P, song 1, arrows, Q, game over, title, Q. Checks the
# exit code, the log in the per-user state folder, the frames drawn from the installed sprites, and
# that neither the data folder nor the working folder was written to.

set -euo pipefail

BUILD=$(realpath "$1")
CPACK=$2
WORK=$(realpath -m "$3")
# Would beat the launcher's own choice of log and settings.
unset DF_LOG DF_CONFIG XDG_CONFIG_HOME

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*.log "$WORK"/state/arrowbeat/df.log; do
        if [ -s "$f" ]; then
            echo "--- last lines of $f" >&2
            tail -n 30 "$f" >&2
        fi
    done
    exit 1
}

rm -rf "$WORK"
mkdir -p "$WORK/root" "$WORK/home" "$WORK/state" "$WORK/elsewhere"
ROOT=$WORK/root

# --- build and unpack -------------------------------------------------------------------------
if command -v dpkg-deb >/dev/null; then
    "$CPACK" --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/cpack" >"$WORK/cpack.log" 2>&1 ||
        fail "cpack -G DEB failed"
    debs=("$WORK"/cpack/arrowbeat_*.deb)
    if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one arrowbeat_*.deb, got: ${debs[*]}"
    fi
    deb=${debs[0]}
    dpkg-deb -f "$deb" Package | grep -qx arrowbeat || fail "package name is not arrowbeat"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5; do
        [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
    dpkg-deb -x "$deb" "$ROOT" || fail "dpkg-deb -x failed"
    echo "unpacked $(basename "$deb") into $ROOT"
else
    DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
        fail "cmake --install failed"
    echo "dpkg-deb not found: installed with cmake --install into $ROOT"
fi

# --- the installed layout ---------------------------------------------------------------------
DATA=$ROOT/usr/share/arrowbeat
[ -x "$ROOT/usr/bin/arrowbeat" ] || fail "no executable launcher usr/bin/arrowbeat"
[ -x "$ROOT/usr/lib/arrowbeat/arrowbeat" ] || fail "no game binary usr/lib/arrowbeat/arrowbeat"
for f in sprites/uparrow-spr.txt sprites/downarrow-spr.txt sprites/leftarrow-spr.txt \
    sprites/rightarrow-spr.txt sprites/titlescreen-spr.txt sprites/songselect-spr.txt \
    sprites/gameover-spr.txt sounds/tetris.wav sounds/Travelers.wav \
    "sounds/Weight of the World.wav" sounds/titlemusic.wav df-font.ttf df-config.txt; do
    [ -s "$DATA/$f" ] || fail "missing or empty in the data folder: $f"
done
grep -q '^Exec=arrowbeat$' "$ROOT/usr/share/applications/arrowbeat.desktop" ||
    fail "the desktop entry does not start arrowbeat"
grep -q '<svg' "$ROOT/usr/share/icons/hicolor/scalable/apps/arrowbeat.svg" || fail "no SVG icon"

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
    (cd "$WORK/elsewhere" && env "$@" HOME="$WORK/home" DF_CONFIG="$WORK/config.txt" \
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
run_launcher "$ROOT/usr/bin/arrowbeat" "$WORK/state/arrowbeat/df.log" \
    XDG_STATE_HOME="$WORK/state"

# Without it, through a symbolic link elsewhere: ~/.local/state, and the data folder is still
# found from the launcher's real place.
mkdir -p "$WORK/links"
ln -s "$ROOT/usr/bin/arrowbeat" "$WORK/links/arrowbeat"
run_launcher "$WORK/links/arrowbeat" "$WORK/home/.local/state/arrowbeat/df.log" \
    -u XDG_STATE_HOME

echo "package test passed"
