#!/usr/bin/env python3
"""Checks what the game played during the cycle of game_cycle.sh, from OpenAL Soft's capture.

Usage: game_audio.py CAPTURE.wav SOUNDS_DIR

The cycle is title -> song 2 -> Q -> game over -> title -> song 1 -> Q -> game over -> title -> Q,
so the capture must hold five stretches of sound between silences:

  1. the title music, from its start;
  2. Travelers, from its start;
     (silence while the song is paused and the game-over screen runs, about 72 steps)
  3. the title music, from its start again;
  4. Korobeiniki, from its start;
     (silence again, about 72 steps)
  5. the title music, from its start again.

One tap of Q makes two or three game-over screens (its press, the held key, its release). The
first to end resumes the paused title music; each later one calls the title screen's playMusic on
a track that is already playing, which starts it again from the beginning. The first two end in
the same step, so what is heard after the silence is the title from its start, at most a few steps
after a moment of the resumed track.

Each stretch is compared sample by sample (normalized cross-correlation of 4096 samples from
0.3 s in) with its track where it should come from: the track's start. For the title after a
game-over screen the place where it was paused is tried too, which must not match as well.
When a stretch does not match where it should, the whole track is searched (loudness envelopes in
5 ms blocks, then the samples around the best envelope matches) to report where it does play from.
The capture is 16-bit stereo at 44.1 kHz like the tracks, so nothing is resampled; a mono track
comes out at -4.5 dB on each channel. Standard library only: numpy may not be installed.
"""

import math
import operator
import struct
import sys
from array import array
from pathlib import Path

RATE = 44100
SILENT_LEVEL = 16  # the writer's dither is +-1; music never stays this quiet for a gap's length
SILENCE_BLOCK = RATE // 100  # 10 ms
MIN_GAP_S = 0.15
ENVELOPE_BLOCK = 220  # 5 ms
FINE_WINDOW = 4096  # samples compared at the sample level
COARSE_WINDOW = 2048  # samples, every fourth one compared, to find the candidates for that
FINE_RADIUS = 2 * ENVELOPE_BLOCK  # sample lags searched around an envelope match
LEAD_IN_S = 0.3  # how far into a stretch its window starts, clear of the edge
MAX_WINDOW_S = 2.0

GAME_OVER_S = 72 * 0.033  # the game-over screen: 12 frames x slowdown 6, 33 ms a step
GAP_TOLERANCE_S = 0.3
START_TOLERANCE_S = 0.1  # a track that starts from its beginning
RESUME_TOLERANCE_S = 0.06  # a resume continues where the pause left the track
MIN_CORRELATION = 0.9
GAIN_DB = -4.5
GAIN_TOLERANCE_DB = 1.0


class CaptureError(Exception):
    pass


def read_wav(path):
    """Returns (channels, samples) of a 16-bit PCM WAV at 44.1 kHz, plain or extensible."""
    data = Path(path).read_bytes()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise CaptureError(f"{path}: not a RIFF WAVE file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            # An unfinished capture (the process did not exit normally) claims more than it has.
            if len(body) != size:
                raise CaptureError(f"{path}: the data chunk claims {size} bytes, the file holds "
                                   f"{len(body)}: the capture was not finished")
            samples = array("h")
            samples.frombytes(body[:size - size % 2])
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise CaptureError(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag not in (1, 0xFFFE) or bits != 16 or rate != RATE:
        raise CaptureError(f"{path}: format {tag:#x}, {bits} bits, {rate} Hz; expected 16-bit "
                           f"PCM at {RATE} Hz (is sample-type = int16 set?)")
    if sys.byteorder != "little":
        samples.byteswap()
    return channels, samples


def first_channel(path):
    channels, samples = read_wav(path)
    return samples[0::channels] if channels > 1 else samples


def stretches(x):
    """Runs of sound between silences of at least MIN_GAP_S, as (start, end) sample indices."""
    loud = [max(map(abs, x[i:i + SILENCE_BLOCK])) > SILENT_LEVEL
            for i in range(0, len(x), SILENCE_BLOCK)]
    min_gap = math.ceil(MIN_GAP_S * RATE / SILENCE_BLOCK)
    runs, start, quiet = [], None, 0
    for b, is_loud in enumerate(loud + [False] * min_gap):
        if is_loud:
            if start is None:
                start = b
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet == min_gap:
                runs.append((start, b - quiet + 1))
                start = None
    result = []
    for b0, b1 in runs:
        # To the sample: the first and last loud samples of the edge blocks.
        lo, hi = b0 * SILENCE_BLOCK, min(b1 * SILENCE_BLOCK, len(x))
        while abs(x[lo]) <= SILENT_LEVEL:
            lo += 1
        while abs(x[hi - 1]) <= SILENT_LEVEL:
            hi -= 1
        result.append((lo, hi))
    return result


def envelope(x, start=0, end=None):
    end = len(x) if end is None else end
    return [sum(map(abs, x[i:i + ENVELOPE_BLOCK])) / ENVELOPE_BLOCK
            for i in range(start, end - ENVELOPE_BLOCK + 1, ENVELOPE_BLOCK)]


class Track:
    def __init__(self, name, path, loops):
        self.name = name
        self.samples = first_channel(path)
        self.length = len(self.samples)
        self.loops = loops
        # Where a capture of the track played from its start begins to sound: the songs open
        # with a few silent milliseconds that put their beats where the arrows meet the targets.
        self.first_sound = next((n for n, v in enumerate(self.samples) if abs(v) > SILENT_LEVEL),
                                0)
        self._env = None
        if loops:
            # Matches that run over the end continue from the start.
            self.samples = self.samples + self.samples[:RATE * 4]

    @property
    def env(self):
        """The loudness envelope, made when a search over the whole track needs it."""
        if self._env is None:
            self._env = envelope(self.samples, 0, self.length)
            if self.loops:
                self._env += self._env[:int(MAX_WINDOW_S * RATE / ENVELOPE_BLOCK) + 2]
        return self._env


def envelope_candidates(window_env, track, count=4):
    """The best few block offsets of the window's envelope in the track's (Pearson)."""
    n = len(window_env)
    mean = sum(window_env) / n
    w = [v - mean for v in window_env]
    w_norm = math.sqrt(sum(v * v for v in w))
    env = track.env
    s1, s2 = [0.0], [0.0]
    for v in env:
        s1.append(s1[-1] + v)
        s2.append(s2[-1] + v * v)
    last = (track.length // ENVELOPE_BLOCK if track.loops else len(env)) - (0 if track.loops else n)
    scores = []
    for k in range(max(last, 0) + 1):
        var = (s2[k + n] - s2[k]) - (s1[k + n] - s1[k]) ** 2 / n
        if var <= 1e-9:
            continue
        scores.append((sum(map(operator.mul, w, env[k:k + n])) / (w_norm * math.sqrt(var)), k))
    scores.sort(reverse=True)
    picked = []
    for score, k in scores:
        if all(abs(k - p) > 10 for p in picked):
            picked.append(k)
        if len(picked) == count:
            break
    return picked


def correlate(c, t, lags, step, keep=1):
    """The best `keep` (correlation, lag, gain in dB) of c against t at lags, a range with the
    given step, using every step-th sample of both; best first, at least 2 * step lags apart."""
    c = c[::step]
    n = len(c)
    c_energy = sum(map(operator.mul, c, c))
    lo = max(lags.start, 0)
    # One subsampled copy serves every lag, as they are all step apart; energies from its prefix
    # sums of squares.
    sub = t[lo:lags.stop - 1 + n * step:step]
    energy = [0]
    for v in sub:
        energy.append(energy[-1] + v * v)
    scores = []
    for j in range(0, len(sub) - n + 1):
        dot = sum(map(operator.mul, c, sub[j:j + n]))
        t_energy = energy[j + n] - energy[j]
        if dot > 0 and t_energy > 0:
            scores.append((dot / math.sqrt(c_energy * t_energy), lo + j * step,
                           20 * math.log10(dot / t_energy)))
    scores.sort(reverse=True)
    best = []
    for score in scores:
        if all(abs(score[1] - b[1]) > 2 * step for b in best):
            best.append(score)
        if len(best) == keep:
            break
    return best or [(-2.0, 0, 0.0)]


def near(capture, at, size, track, centre, radius):
    """The best match of the capture's samples [at, at + size) in the track at lags within radius
    of centre (track samples, wrapped for a looping track): every fourth sample and lag first,
    then every lag around the best three. Returns (correlation, lag, gain in dB)."""
    if track.loops:
        centre %= track.length
        if centre < radius:
            centre += track.length
    c = capture[at:at + size]
    coarse = correlate(c[:COARSE_WINDOW], track.samples,
                       range(centre - radius, centre + radius + 1, 4), 4, 3)
    return max(correlate(c, track.samples, range(lag - 4, lag + 5), 1)[0] for _, lag, _ in coarse)


def anywhere(capture, at, length, track):
    """The best match of the capture's samples [at, at + length) anywhere in the track: the
    envelopes give a few candidates, the samples decide. Returns (correlation, lag, gain)."""
    window_env = envelope(capture, at, at + length)
    best = (-2.0, 0, 0.0)
    for k in envelope_candidates(window_env, track):
        best = max(best, near(capture, at, FINE_WINDOW, track, k * ENVELOPE_BLOCK, FINE_RADIUS))
    return best


def seconds(samples):
    return samples / RATE


def match(capture, at, lead, track, offset, tolerance):
    """How well the capture at `at` matches the track `offset` samples after the stretch's start
    (`lead` samples before `at`), give or take tolerance seconds. Returns (correlation, offset
    found, gain in dB); a looping track's offset lies within half a lap of 0."""
    corr, lag, gain = near(capture, at, FINE_WINDOW, track, offset + lead, int(tolerance * RATE))
    found = lag - lead
    if track.loops:
        found = (found + track.length // 2) % track.length - track.length // 2
    return corr, found, gain


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    capture = first_channel(argv[1])
    sounds = Path(argv[2])
    title = Track("title music", sounds / "titlemusic.wav", loops=True)
    travelers = Track("Travelers", sounds / "Travelers.wav", loops=False)
    korobeiniki = Track("Korobeiniki", sounds / "tetris.wav", loops=False)
    expected = [title, travelers, title, korobeiniki, title]

    runs = stretches(capture)
    print(f"capture: {seconds(len(capture)):.2f} s, {len(runs)} stretches of sound")
    for i, (start, end) in enumerate(runs):
        print(f"  {i + 1}. {seconds(start):7.3f} s to {seconds(end):7.3f} s "
              f"({seconds(end - start):.3f} s)")
    if len(runs) != len(expected):
        print(f"FAIL {len(runs)} stretches of sound, expected {len(expected)}: title, song 2, "
              f"title, song 1, title, with silences between")
        return 1

    failures = []
    # Where each stretch's first sample lies in its track, in samples; negative when the track's
    # start came after it.
    offsets = [None] * len(runs)
    for i, track in enumerate(expected):
        start, end = runs[i]
        what = f"stretch {i + 1} ({track.name})"
        lead = min(int(LEAD_IN_S * RATE), (end - start) // 4)
        at = start + lead
        if end - at < FINE_WINDOW:
            failures.append(f"{what} is too short to locate")
            continue
        resuming = i in (2, 4)
        if resuming:
            g = seconds(runs[i][0] - runs[i - 1][1])
            print(f"  silence before stretch {i + 1}: {g:.3f} s (the game-over screen's 72 steps "
                  f"are {GAME_OVER_S:.3f} s)")
            if abs(g - GAME_OVER_S) > GAP_TOLERANCE_S:
                failures.append(f"{g:.3f} s of silence before {what}, expected about "
                                f"{GAME_OVER_S:.3f} s")
            if offsets[i - 2] is None:
                continue
            paused = (offsets[i - 2] + runs[i - 2][1] - runs[i - 2][0]) % title.length
            corr, offset, gain = match(capture, at, lead, track, paused, RESUME_TOLERANCE_S)
            # Both hypotheses are tried: the title has bars that sound alike, so a match at the
            # paused place only counts when the track's start does not match as well.
            r_corr, r_offset, r_gain = match(capture, at, lead, track, 0, 0.2)
            print(f"  {i + 1}. title music paused at {seconds(paused):.3f} s: as resumed there "
                  f"correlation {corr:.4f} (at {1000 * seconds(offset - paused):+.1f} ms), as "
                  f"restarted from 0 correlation {r_corr:.4f}")
            if corr >= MIN_CORRELATION and r_corr >= MIN_CORRELATION:
                failures.append(f"{what}: cannot tell a resume from a restart, the title sounds "
                                f"the same {seconds(paused):.3f} s in as at its start")
            elif corr >= MIN_CORRELATION:
                failures.append(f"{what}: the title music went on from where it was paused "
                                f"({seconds(paused):.3f} s), but the later game-over screens of "
                                f"the same Q must start it again from its beginning")
            elif r_corr >= MIN_CORRELATION:
                corr, offset, gain = r_corr, r_offset, r_gain
                print(f"  {i + 1}. title music started again from its beginning "
                      f"{1000 * seconds(-offset):.0f} ms after the silence")
            else:
                failures.append(f"{what} is neither restarted nor resumed where it was paused "
                                f"({seconds(paused):.3f} s)")
        else:
            corr, offset, gain = match(capture, at, lead, track, track.first_sound,
                                       START_TOLERANCE_S)
            if corr < MIN_CORRELATION:
                failures.append(f"{what} is not from its start")
        if corr < MIN_CORRELATION:
            corr, lag, gain = anywhere(capture, at, min(int(MAX_WINDOW_S * RATE), end - at), track)
            offset = lag - lead
            failures.append(f"{what} matches its track best {seconds(offset):.3f} s in, with "
                            f"correlation {corr:.3f}")
        offsets[i] = offset
        print(f"  {i + 1}. {track.name}: {seconds(start):.3f} s of the capture is "
              f"{seconds(offset):.3f} s into the track (correlation {corr:.4f}, {gain:+.2f} dB)")
        if corr >= MIN_CORRELATION and abs(gain - GAIN_DB) > GAIN_TOLERANCE_DB:
            failures.append(f"{what} plays at {gain:+.2f} dB, not {GAIN_DB} dB")
    for f in failures:
        print(f"FAIL {f}")
    if not failures:
        print("ok   audio: title, song 2, pause, title again, song 1, pause, title again")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (CaptureError, OSError) as e:
        print(f"FAIL {e}")
        sys.exit(1)
