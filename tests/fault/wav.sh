#!/usr/bin/env bash
# shellcheck disable=SC2119  # fault_run and fault_config take optional arguments
# Damaged WAV files: each of the four tracks in turn replaced by an empty, cut, corrupted or
# otherwise unplayable file, with simulated audio and with a real (null) audio device. Each gives
# exactly one clear log line naming the file, and the game goes on: the scripted cycle plays that
# song (silently when it could not be loaded), goes back to the title and exits with 0 on Q.
# shellcheck source=tests/fault/lib.sh
. "$(dirname "$0")/lib.sh" "$@"

# shellcheck disable=SC2059  # the formats are built escape sequences
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# wav_header DATA_BYTES [RATE] [CHANNELS] [BITS] [FORMAT]: a canonical 44-byte header.
wav_header() {
    local data=$1 rate=${2:-8000} channels=${3:-1} bits=${4:-16} format=${5:-1}
    local align=$((channels * bits / 8))
    printf 'RIFF'; le32 $((36 + data)); printf 'WAVEfmt '; le32 16
    le16 "$format"; le16 "$channels"; le32 "$rate"; le32 $((rate * align)); le16 "$align"
    le16 "$bits"; printf 'data'; le32 "$data"
}

# extensible BITS VALID_BITS SUBFORMAT_TAG: a mono 8 kHz file with the extensible format tag.
# shellcheck disable=SC2059  # the sub-format tag is an escape sequence
extensible() {
    local bits=$1 valid=$2 tag=$3
    printf 'RIFF'; le32 $((60 + 24000)); printf 'WAVEfmt '; le32 40
    le16 65534; le16 1; le32 8000; le32 $((8000 * bits / 8)); le16 $((bits / 8)); le16 "$bits"
    le16 22; le16 "$valid"; le32 4
    printf "$tag"'\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71'
    printf 'data'; le32 24000; head -c 24000 /dev/zero
}

# odd_list PAD: a valid 8 kHz second of silence with a 5-byte LIST chunk before its data,
# followed by the pad byte RIFF asks for when PAD is "pad", without it otherwise.
odd_list() {
    local pad=$1 extra=6
    [ "$pad" = pad ] || extra=5
    printf 'RIFF'; le32 $((36 + 8 + extra + 16000)); printf 'WAVEfmt '; le32 16
    le16 1; le16 1; le32 8000; le32 16000; le16 2; le16 16
    printf 'LIST'; le32 5; printf 'INFOx'
    if [ "$pad" = pad ]; then printf '\0'; fi
    printf 'data'; le32 16000; head -c 16000 /dev/zero
}

# damage KIND FILE: writes the damaged track. The expected reason is in REASON (a fixed string
# the log line must contain).
damage() {
    local kind=$1 out=$2
    rm -f "$out"
    case "$kind" in
        empty)
            : >"$out"; REASON="empty file" ;;
        too-short)
            printf 'RIFF\0\0' >"$out"; REASON="too short" ;;
        text)
            cp "$FAULT_GAME/sprites/gameover-spr.txt" "$out"; REASON="no RIFF/WAVE header" ;;
        header-only)  # promises a second of sound and holds none
            wav_header 16000 >"$out"; REASON="no audio data" ;;
        truncated)  # promises ten seconds, holds half a second
            { wav_header 160000; head -c 8000 /dev/zero; } >"$out"; REASON="truncated" ;;
        cut-track)  # the staged track cut after its first kilobyte
            head -c 1024 "$FAULT_GAME/sounds/tetris.wav" >"$out"; REASON="truncated" ;;
        float)
            { wav_header 8000 8000 1 32 3; head -c 8000 /dev/zero; } >"$out"
            REASON="not supported" ;;
        extensible-float)  # float samples behind the extensible tag
            extensible 32 32 '\x03' >"$out"; REASON="not PCM" ;;
        valid-bits)  # 20-bit samples in 24-bit containers: the device decoder refuses them
            extensible 24 20 '\x01' >"$out"; REASON="valid bits" ;;
        three-channels)  # OpenAL has no format for it: the device would open it and never play
            { wav_header 48000 8000 3; head -c 48000 /dev/zero; } >"$out"
            REASON="not supported" ;;
        zero-rate)
            { wav_header 8000 0; head -c 8000 /dev/zero; } >"$out"; REASON="not supported" ;;
        odd-bits)
            { wav_header 8000 8000 1 12; head -c 8000 /dev/zero; } >"$out"
            REASON="not supported" ;;
        odd-list)  # valid RIFF, but the device decoder misses the pad byte and the data
            odd_list pad >"$out"; REASON="odd size"
            ;;
        one-hertz)  # three samples at 1 Hz: the device played them in 0.3 s instead of 3 s
            { wav_header 6 1; head -c 6 /dev/zero; } >"$out"; REASON="sample rate 1 Hz"
            ;;
        no-fmt)  # a RIFF file whose only chunk claims to run far past the end of the file
            { printf 'RIFF'; le32 100; printf 'WAVELIST'; le32 4294967280; head -c 64 /dev/zero; } \
                >"$out"; REASON="no fmt chunk" ;;
        *)
            echo "unknown damage $kind" >&2; exit 2 ;;
    esac
}

KINDS=(empty too-short text header-only truncated cut-track float extensible-float valid-bits
       three-channels zero-rate odd-bits odd-list one-hertz no-fmt)
# Each track and the song digit that plays it (the title music plays on the title screen).
TRACKS=("sounds/tetris.wav|1" "sounds/Travelers.wav|2" "sounds/Weight of the World.wav|3"
        "sounds/titlemusic.wav|1")

for audio in simulated device; do
    for track in "${TRACKS[@]}"; do
        file=${track%|*}
        digit=${track#*|}
        for kind in "${KINDS[@]}"; do
            name="$audio $file $kind"
            fault_folder "$audio-$(basename "$file" .wav | tr ' ' _)-$kind"
            fault_config "audio = $audio"
            damage "$kind" "$FAULT_DIR/$file"
            fault_cycle_script "$digit"
            # The null device plays in real time without a sound card.
            fault_run ALSOFT_DRIVERS=null
            fault_ended_on_q "$name" || continue
            lines=$(fault_lines "$file")
            if [ "$lines" -ne 1 ]; then
                fault_bad "$name" "$lines log lines name $file, expected 1"
                continue
            fi
            line=$(grep -F -- "$file" "$FAULT_DIR/game.log")
            if [[ "$line" != *"MUSIC: $file: "*"$REASON"* ]]; then
                fault_bad "$name" "the log line does not give the reason '$REASON': $line"
                continue
            fi
            if [ "$(fault_lines 'New game over type')" -eq 0 ]; then
                fault_bad "$name" "the song never reached the game-over screen"
                continue
            fi
            fault_ok "$name" "${line#*  }"
        done
    done
done

# One judgement of a track's length: each file the game can play ends its song at the same step
# with simulated audio and with the (null) device on the real clock. The device stream ends at
# the length it has played on the steady clock, and on a loaded machine the steps and the stream's
# start may still slip a little, hence a few steps of slack on both sides: far less than the tens
# of steps a misjudged file is off.
song_end_step() {
    sed -n 's/^ *[0-9.]* step \([0-9]*\)  New game over type 2$/\1/p' "$FAULT_DIR/game.log" |
        head -n 1
}
while IFS='|' read -r name rate channels unpadded; do
    ends=()
    for audio in simulated device; do
        fault_folder "length-$audio-${name// /_}"
        fault_config "audio = $audio" "clock = $([ $audio = device ] && echo real || echo virtual)" \
            "max_steps = 150"
        out="$FAULT_DIR/sounds/tetris.wav"
        rm -f "$out"
        if [ "$unpadded" = yes ]; then
            odd_list nopad >"$out"
        else
            { wav_header $((rate * channels * 2)) "$rate" "$channels"
              head -c $((rate * channels * 2)) /dev/zero; } >"$out"
        fi
        printf '10 press P\n11 release P\n20 press 1\n21 release 1\n' >"$FAULT_DIR/input.txt"
        fault_run ALSOFT_DRIVERS=null
        ends+=("$(song_end_step)")
    done
    sim=${ends[0]} dev=${ends[1]}
    if [ -z "$sim" ] || [ -z "$dev" ]; then
        fault_bad "length $name" "the song did not end by itself (simulated '$sim', device '$dev')"
    elif [ "$dev" -lt $((sim - 3)) ] || [ "$dev" -gt $((sim + 6)) ]; then
        fault_bad "length $name" "the song ends at step $sim simulated but at $dev on the device"
    else
        fault_ok "length $name" "ends at step $sim simulated, $dev on the device"
    fi
done <<'CASES'
1 s at 1000 Hz|1000|1|no
1 s at 8000 Hz|8000|1|no
1 s at 44100 Hz stereo|44100|2|no
1 s at 8000 Hz, odd LIST chunk without its pad byte|8000|1|yes
CASES

fault_finish
