#!/usr/bin/env python3
"""When arrows cross their targets, against the attacks of their song.

Runs the staged game headless (virtual clock, simulated audio) through one song run for each
song, reads the steps its arrows spawned in from the log, and finds the song's attacks with
aubio's onset detector. An arrow's centre crosses its target's 25 2/3 steps after the world update
of its spawn step; each crossing is compared with the nearest attack of the file.

usage: crossings.py RUN_FOLDER WORK_FOLDER [--check | --rows]
  Prints one line a song: arrows, crossings after the music's end, median and p90 distance.
  --check: exits 1 unless every song has a median <= 10 ms and a p90 <= 20 ms.
  --rows:  also prints a benchmark row a song (ROW, tab-separated, as bench/run gathers them).
"""

import math
import os
import re
import shutil
import subprocess
import sys
import wave

STEP_MS = 33
# 15.4 rows left after the spawn step's own move, at 0.6 rows a step.
TRAVEL_STEPS = 15.4 / 0.6
CHOICE_STEP = 4
MEDIAN_GOAL_MS = 10.0
P90_GOAL_MS = 20.0

SONGS = [
    (1, "tetris.wav"),
    (2, "Travelers.wav"),
    (3, "Weight of the World.wav"),
]

SPAWN = re.compile(r"ARROW SPAWNED AT Step: (\d+)$")


def fail(message):
    print(f"crossings: {message}", file=sys.stderr)
    sys.exit(1)


def quantile(values, q):
    """The value at rank ceil(q * n) of the sorted values (q = 0.5: the lower median)."""
    ordered = sorted(values)
    rank = max(1, math.ceil(q * len(ordered)))
    return ordered[rank - 1]


def spawn_steps(run_folder, work, song):
    """The steps of every arrow of one headless song run, chosen in step CHOICE_STEP."""
    folder = os.path.join(work, f"song{song}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in ("sprites", "sounds", "df-font.ttf"):
        os.symlink(os.path.join(run_folder, name), os.path.join(folder, name))
    with open(os.path.join(folder, "input.txt"), "w", encoding="utf-8") as script:
        script.write(f"1 press P\n2 release P\n{CHOICE_STEP} press {song}\n"
                     f"{CHOICE_STEP + 1} release {song}\n")
    with open(os.path.join(folder, "df-config.txt"), "w", encoding="utf-8") as config:
        config.write("display = headless\nclock = virtual\naudio = simulated\n"
                     "input_script = input.txt\nmax_steps = 3200\nrandom_seed = 7\n"
                     "log_file = game.log\n")
    env = dict(os.environ)
    env.pop("DF_LOG", None)
    env.pop("DF_CONFIG", None)
    program = os.path.join(run_folder, "arrowbeat" + (".exe" if os.name == "nt" else ""))
    result = subprocess.run([program], cwd=folder, env=env, check=False,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if result.returncode != 0:
        fail(f"song {song}: the game exited with {result.returncode}: {result.stderr!r}")
    with open(os.path.join(folder, "game.log"), encoding="utf-8") as log:
        lines = log.read().splitlines()
    if not any("New game over type 2" in line for line in lines):
        fail(f"song {song}: the run did not end with its music")
    steps = [int(m.group(1)) for m in (SPAWN.search(line) for line in lines) if m]
    if not steps:
        fail(f"song {song}: no arrows spawned")
    return steps


def onsets_ms(path):
    result = subprocess.run(["aubioonset", "-i", path], check=True, capture_output=True,
                            text=True)
    return [float(token) * 1000.0 for token in result.stdout.split()]


def length_ms(path):
    with wave.open(path, "rb") as wav:
        return wav.getnframes() * 1000.0 / wav.getframerate()


def measure(run_folder, work, song, file_name):
    path = os.path.join(run_folder, "sounds", file_name)
    attacks = onsets_ms(path)
    if not attacks:
        fail(f"{file_name}: aubioonset found no attacks")
    end = length_ms(path)
    # The music's first sample plays in the step the song was chosen in.
    crossings = [(step - CHOICE_STEP + TRAVEL_STEPS) * STEP_MS
                 for step in spawn_steps(run_folder, work, song)]
    distances = [min(abs(c - a) for a in attacks) for c in crossings]
    return {
        "file": file_name,
        "arrows": len(crossings),
        "after_end": sum(1 for c in crossings if c > end),
        "median": quantile(distances, 0.5),
        "p90": quantile(distances, 0.9),
        "largest": max(d for c, d in zip(crossings, distances) if c <= end),
    }


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] not in ("--check", "--rows")):
        print(__doc__, file=sys.stderr)
        return 2
    run_folder, work = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    if shutil.which("aubioonset") is None:
        fail("aubioonset is not installed (Debian package aubio-tools)")
    os.makedirs(work, exist_ok=True)
    ok = True
    for song, file_name in SONGS:
        m = measure(run_folder, work, song, file_name)
        print(f"{m['file']}: {m['arrows']} arrows ({m['after_end']} cross after the music ends), "
              f"crossing to nearest attack: median {m['median']:.1f} ms, p90 {m['p90']:.1f} ms, "
              f"largest before the end {m['largest']:.1f} ms")
        met = m["median"] <= MEDIAN_GOAL_MS and m["p90"] <= P90_GOAL_MS
        if len(argv) == 4 and argv[3] == "--rows":
            print(f"ROW\tarrow crossing to nearest attack (aubio), {m['file']}, "
                  f"{m['arrows']} arrows\tmedian {m['median']:.1f} ms, p90 {m['p90']:.1f} ms\t-\t-"
                  f"\tmedian <= {MEDIAN_GOAL_MS:.0f} ms, p90 <= {P90_GOAL_MS:.0f} ms"
                  f"\t{'yes' if met else 'no'}")
        if not met:
            ok = False
            print(f"{m['file']}: over the goal (median <= {MEDIAN_GOAL_MS:.0f} ms, "
                  f"p90 <= {P90_GOAL_MS:.0f} ms)")
    if len(argv) == 4 and argv[3] == "--check" and not ok:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
