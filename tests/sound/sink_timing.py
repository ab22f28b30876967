#!/usr/bin/env python3
"""When the song's music reached the sound server's sink, against the game's beat grid.

Usage: sink_timing.py RECORDING.raw RATE REPLAY LOG KEY:TRACK.wav... [--check-latency] [--check-grid]

RECORDING.raw is sink_recorder.py's recording (mono, signed 16-bit) and RECORDING.raw.origin the
time of its first sample on CLOCK_MONOTONIC. REPLAY is the replay the run recorded: on the real
clock its readings are CLOCK_MONOTONIC microseconds, and the beat grid's origin is the start of
the step whose input chose the song (the song select screen restarts its beat clock in that
step's step event, before the key is handled). The replay also holds the audio offset in force
(no audio_offset line: 0).

The engine plays track position p at grid origin + p - offset, so the sound at track position p
reaches the sink at grid origin + p - offset + latency. The first moment the recording gets loud
after the grid origin is matched with the first loud moment of the track at or after the offset
(a positive offset starts the track that far in), both at a fifth of their loudest, so the
levels of the two need not agree. That gives where track position 0 falls on the monotonic clock
(A): the recorded latency is A - grid origin + offset, and the song's beats, at whole beats from
the track's start, fall A - grid origin after the grid's. A sound started at some moment waits
for the device's next period to be mixed, so single starts scatter by up to a period; the checks
take the medians over the runs. Only a run's first song is measured: later ones reach the sink
later and later (see docs/performance.md). --check-latency fails when it is more than 10 ms from the
reported latency, --check-grid when the beats are more than 10 ms off the grid. Standard library
only.
"""

import re
import sys
import wave
from array import array

TOLERANCE_MS = 10.0
LOUD_FRACTION = 0.2
SEARCH_S = 3.0
GAP_SPAN_S = 1.5


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def envelope(samples, rate):
    """The loudest sample of each millisecond."""
    block = rate // 1000
    return [max(map(abs, samples[i:i + block]), default=0) for i in range(0, len(samples), block)]


def first_loud(env, start_ms, span_ms):
    window = env[start_ms:start_ms + span_ms]
    if not window or max(window) == 0:
        return None
    threshold = LOUD_FRACTION * max(window)
    for i, level in enumerate(window):
        if level >= threshold:
            return start_ms + i
    return None


def count_gaps(samples, rate, start_ms, span_ms):
    """Stretches of at least a millisecond of exact silence: the device ran dry (an underrun).
    The songs never fall silent within a bar, and the recording is digital, so music never
    holds exact zeros that long."""
    block = rate // 1000
    gaps = 0
    run = 0
    first = start_ms * block
    for x in samples[first:first + span_ms * block]:
        run = run + 1 if x == 0 else 0
        if run == block:
            gaps += 1
    return gaps


def read_replay(path, song_key):
    """(grid origin in seconds on the monotonic clock, audio offset in ms)."""
    frame_us = start = None
    offset_ms = 0
    first_reading = {}
    chosen = None
    predicted = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "frame_time":
                frame_us = int(words[1]) * 1000
            elif words[0] == "start":
                start = int(words[1])
                predicted = start
            elif words[0] == "audio_offset":
                offset_ms = int(words[1])
            elif words[0].isdigit() and len(words) >= 2:
                step = int(words[0])
                if words[1] == "press" and words[2:] == [song_key] and chosen is None:
                    chosen = step
                elif words[1] == "clock":
                    deltas = [int(w) for w in words[2:]]
                    first = predicted + deltas[0] if deltas else predicted
                    first_reading[step] = first
                    predicted = first + frame_us
    if frame_us is None or start is None:
        fail("%s has no frame_time or start line" % path)
    if chosen is None:
        fail("%s has no 'press %s' line: the song was never chosen" % (path, song_key))
    return first_reading[chosen] / 1e6, offset_ms


def measure(samples, rate, rec_origin, grid_origin, offset_ms, track):
    """(recorded latency, beats after the grid, gaps) of one song start, in ms."""
    rec_env = envelope(samples, rate)
    grid_in_rec_ms = int(round((grid_origin - rec_origin) * 1000))
    if grid_in_rec_ms < 0:
        fail("the recording began %.1f ms after the song was chosen" % -grid_in_rec_ms)
    heard = first_loud(rec_env, grid_in_rec_ms, int(SEARCH_S * 1000))
    if heard is None:
        fail("the sink received nothing but silence after the song was chosen")
    with wave.open(track) as w:
        if w.getsampwidth() != 2 or w.getframerate() != rate:
            fail("%s is not 16-bit at %d Hz" % (track, rate))
        channels = w.getnchannels()
        data = array("h")
        data.frombytes(w.readframes(int(rate * (SEARCH_S + 1))))
    track_env = envelope(data[::channels], rate)
    played_from = max(offset_ms, 0)
    position = first_loud(track_env, played_from, int(SEARCH_S * 1000))
    if position is None:
        fail("%s is silent from %d ms on" % (track, played_from))
    gaps = count_gaps(samples, rate, heard, int(GAP_SPAN_S * 1000))
    zero_ms = heard - position - grid_in_rec_ms  # where track position 0 falls after the grid
    return zero_ms + offset_ms, zero_ms, gaps


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    flags = {a for a in sys.argv[1:] if a.startswith("--")}
    if len(args) < 2:
        sys.exit(__doc__)
    rate = int(args[0])
    reported, recorded, beats, offsets, gaps = [], [], [], [], 0
    for run in args[1:]:
        folder, key, track = run.split(":", 2)
        with open(folder + "/game/df.log", encoding="utf-8") as f:
            latencies = re.findall(r"AUDIO: output latency ([0-9.]+) ms", f.read())
        if not latencies:
            fail("%s/game/df.log has no 'AUDIO: output latency' line" % folder)
        recording = folder + "/sink.raw"
        with open(recording + ".origin", encoding="ascii") as f:
            rec_origin = float(f.read())
        samples = array("h")
        with open(recording, "rb") as f:
            samples.frombytes(f.read())
        grid_origin, offset_ms = read_replay(folder + "/run.replay", key)
        r, b, g = measure(samples, rate, rec_origin, grid_origin, offset_ms, track)
        print("song %s: audio offset %d ms; output latency reported %.1f ms, recorded %.1f ms; "
              "beats %.1f ms after the grid; %d gaps" % (key, offset_ms, float(latencies[0]), r, b, g))
        reported.append(float(latencies[0]))
        offsets.append(offset_ms)
        recorded.append(r)
        beats.append(b)
        gaps += g
    reported_ms, recorded_ms, beats_ms = median(reported), median(recorded), median(beats)
    print("medians: audio offset %d ms; output latency reported %.1f ms, recorded %.1f ms (medians of %d "
          "runs; difference %.1f ms); the songs' beats reach the sink %.1f ms after the beat "
          "grid's; %d gaps in %d x %.0f s"
          % (median(offsets), reported_ms, recorded_ms, len(recorded), recorded_ms - reported_ms,
             beats_ms, gaps, len(recorded), GAP_SPAN_S))
    # One row of bench/run's table per mode: the recorded latency against the reported one, and
    # where the beats fall against the grid.
    latency_ok = abs(recorded_ms - reported_ms) <= TOLERANCE_MS
    grid_ok = abs(beats_ms) <= TOLERANCE_MS
    print("ROW\tsound server: output latency recorded at the sink (vs reported), audio_offset %d ms"
          "\t%.1f ms\t%.1f ms\t%+.1f ms\twithin %.0f ms\t%s"
          % (median(offsets), recorded_ms, reported_ms, recorded_ms - reported_ms, TOLERANCE_MS,
             "yes" if latency_ok else "no"))
    print("ROW\tsound server: song beats at the sink after the beat grid, audio_offset %d ms"
          "\t%+.1f ms\t0 ms\t-\t%s\t%s"
          % (median(offsets), beats_ms, "within %.0f ms with auto" % TOLERANCE_MS
             if "--check-grid" in flags else "-",
             ("yes" if grid_ok else "no") if "--check-grid" in flags else "-"))
    status = 0
    if "--check-latency" in flags and not latency_ok:
        print("FAIL: the reported latency is more than %.0f ms from the recorded one" % TOLERANCE_MS)
        status = 1
    if "--check-grid" in flags and not grid_ok:
        print("FAIL: the beats are more than %.0f ms off the grid" % TOLERANCE_MS)
        status = 1
    sys.exit(status)


if __name__ == "__main__":
    main()
