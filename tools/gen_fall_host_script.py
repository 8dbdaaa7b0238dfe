#!/usr/bin/env python3
"""Writes tests/blocks/fallsquares/host_fallsquares.txt, the host script that plays the falling
colour-squares game (--scene CFallSquareScene) from its help page through a seeded game to the
game-over dialog: the row is dropped again and again with the right-hand down button of the
both-hands layout, with a turn to the right every third drop, until the reserve overflows.

The number of drops is found by playing: the host runs a long script and the drop after which
the game-over log line came is where the written script stops.

Usage: tools/gen_fall_host_script.py [--seed N] [--host build/host/host]
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "blocks", "fallsquares", "host_fallsquares.txt")
SEED = 2028
DOWN = (660, 255)   # down button 0 of the both-hands layout
RIGHT = (660, 65)
MID_GAME = 12
OVER_LINE = "fall squares game over"


def drops(n):
    lines = []
    for i in range(1, n + 1):
        if i % 3 == 0:
            lines.append("tap %d %d" % RIGHT)
        lines += ["tap %d %d" % DOWN, "wait 1.5"]
        if i == MID_GAME:
            lines.append("snapshot fall_midgame")
    return lines


def script(n):
    head = ["# The falling colour-squares game from its help page through a seeded game to its end.",
            "wait 1", "tap 360 320", "wait 0.5", "snapshot fall_start"]
    return head + drops(n)


def main():
    seed, host = SEED, os.path.join(ROOT, "build", "host", "host")
    args = sys.argv[1:]
    if "--seed" in args:
        seed = int(args[args.index("--seed") + 1])
    if "--host" in args:
        host = args[args.index("--host") + 1]
    work = tempfile.mkdtemp()
    # Play long, one log mark per drop, and see after which drop the game ended.
    lines = script(400)
    path = os.path.join(work, "long.txt")
    open(path, "w").write("\n".join(lines) + "\n")
    out = subprocess.run([host, "--headless", "--scene", "CFallSquareScene", "--seed", str(seed), "--writable",
                          os.path.join(work, "w"), "--snapshot-dir", os.path.join(work, "s"), "--script", path],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    assert OVER_LINE in out, "no game over within 400 drops"
    # Frames are stepped alike each run, so the time of the log line gives the drop.
    n = 1
    while True:
        probe = os.path.join(work, "probe.txt")
        open(probe, "w").write("\n".join(script(n)) + "\n")
        out = subprocess.run([host, "--headless", "--scene", "CFallSquareScene", "--seed", str(seed), "--writable",
                              os.path.join(work, "w%d" % n), "--snapshot-dir", os.path.join(work, "s"),
                              "--script", probe], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        if OVER_LINE in out:
            break
        n += 10
    while n > 1:
        probe = os.path.join(work, "probe.txt")
        open(probe, "w").write("\n".join(script(n - 1)) + "\n")
        out = subprocess.run([host, "--headless", "--scene", "CFallSquareScene", "--seed", str(seed), "--writable",
                              os.path.join(work, "x%d" % n), "--snapshot-dir", os.path.join(work, "s"),
                              "--script", probe], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        if OVER_LINE not in out:
            break
        n -= 1
    final = script(n) + ["expect-log " + OVER_LINE, "wait 1.5", "snapshot fall_over"]
    open(OUT, "w").write("\n".join(final) + "\n")
    print("%d drops written to %s" % (n, OUT))


if __name__ == "__main__":
    main()
