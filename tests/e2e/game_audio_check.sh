#!/usr/bin/env bash
# game_audio.py on captures made with sox from the game's own tracks, cut the way the cycle of
# game_cycle.sh plays them: it must pass the cycle as it should sound and name the fault in each
# broken one. Stereo at -4.5 dB, like OpenAL Soft's capture of a mono track. No window needed.
#
# Usage: game_audio_check.sh SOUNDS_DIR WORK_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOUNDS_DIR WORK_DIR" >&2; exit 2; }
sounds=$(realpath "$1")
work=$(realpath -m "$2")
command -v sox >/dev/null || { echo "FAIL: sox is not installed"; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }
rm -rf "$work"
mkdir -p "$work"

declare -A TRACK=([title]=titlemusic.wav [trav]=Travelers.wav [koro]=tetris.wav)

# capture OUT PIECE...: each PIECE is TRACK:FROM:SECONDS, or gap:SECONDS for silence.
capture() {
    local out=$1 piece name from len n=0 parts=()
    shift
    for piece in "$@"; do
        n=$((n + 1))
        IFS=: read -r name from len <<<"$piece"
        if [ "$name" = gap ]; then
            sox -n -r 44100 -c 1 -b 16 "$work/part$n.wav" trim 0 "$from"
        else
            sox "$sounds/${TRACK[$name]}" "$work/part$n.wav" trim "$from" "$len"
        fi
        parts+=("$work/part$n.wav")
    done
    sox "${parts[@]}" -c 2 "$out" remix 1 1 vol -4.5dB
}

# The game-over screen is 72 steps of 33 ms: 2.376 s.
cases=(
    "restarted|0|ok   audio|title:0:2.8 gap:0.8 trav:0:4.8 gap:2.37 title:0:3.4 gap:0.4 koro:0:0.8 gap:2.37 title:0:3.4"
    "restarted after a moment of the resume|0|ok   audio|title:0:2.8 gap:0.8 trav:0:4.8 gap:2.37 title:2.8:0.04 title:0:3.4 gap:0.4 koro:0:0.8 gap:2.37 title:3.4:0.04 title:0:3"
    "resumed only|1|stretch 3 .*went on from where it was paused \\(2.800 s\\)|title:0:2.8 gap:0.8 trav:0:4.8 gap:2.37 title:2.8:3.4 gap:0.4 koro:0:0.8 gap:2.37 title:0:3.4"
    "wrong song|1|stretch 2 \\(Travelers\\) is not from its start|title:0:2.8 gap:0.8 koro:0:4.8 gap:2.37 title:0:3.4 gap:0.4 koro:0:0.8 gap:2.37 title:0:3.4"
    "song from its middle|1|stretch 4 \\(Korobeiniki\\) is not from its start|title:0:2.8 gap:0.8 trav:0:4.8 gap:2.37 title:0:3.4 gap:0.4 koro:10:0.8 gap:2.37 title:0:3.4"
    "short game over|1|1.000 s of silence before stretch 5|title:0:2.8 gap:0.8 trav:0:4.8 gap:2.37 title:0:3.4 gap:0.4 koro:0:0.8 gap:1.0 title:0:3.4"
    "no silence|1|4 stretches of sound|title:0:2.8 gap:0.8 trav:0:4.8 title:0:3.4 gap:0.4 koro:0:0.8 gap:2.37 title:0:3.4"
)
status=0
for c in "${cases[@]}"; do
    IFS='|' read -r name want pattern pieces <<<"$c"
    # shellcheck disable=SC2086  # the pieces are words
    capture "$work/capture.wav" $pieces
    rc=0
    out=$(python3 "$(dirname "$0")/game_audio.py" "$work/capture.wav" "$sounds") || rc=$?
    if [ "$rc" -eq "$want" ] && grep -Eq -- "$pattern" <<<"$out"; then
        echo "ok   $name: exit $rc, /$pattern/"
    else
        echo "FAIL $name: exit $rc (expected $want), output does not match /$pattern/:"
        echo "$out"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
