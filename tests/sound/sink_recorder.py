#!/usr/bin/env python3
"""Records what parec reads from a sink's monitor and when, on the system's monotonic clock.

Usage: parec --raw --format=s16le --channels=1 --rate=RATE ... | sink_recorder.py OUT.raw RATE

Writes the samples to OUT.raw as they come, and when the input ends, OUT.raw.origin: the time on
CLOCK_MONOTONIC (seconds) at which the recording's first sample reached the sink. The sink hands
the monitor each sample once it has taken it, and parec passes it on at once, so after every read
the first sample cannot have reached the sink later than the time of the read less the length of
everything read so far. The earliest such bound over all reads is the one that waited least
between the sink and this program: that is the origin. Standard library only.
"""

import os
import sys
import time


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, rate = sys.argv[1], int(sys.argv[2])
    origin = None
    total = 0
    with open(path, "wb") as out:
        fd = sys.stdin.fileno()
        while True:
            data = os.read(fd, 1 << 16)
            now = time.clock_gettime(time.CLOCK_MONOTONIC)
            if not data:
                break
            out.write(data)
            total += len(data)
            bound = now - (total // 2) / rate
            origin = bound if origin is None else min(origin, bound)
    with open(path + ".origin", "w", encoding="ascii") as f:
        f.write("%.6f\n" % (origin if origin is not None else -1.0))


if __name__ == "__main__":
    main()
