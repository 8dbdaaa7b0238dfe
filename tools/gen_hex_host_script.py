#!/usr/bin/env python3
"""Writes tests/blocks/hexline/host_hexline.txt, the host script that plays the hexagon line-clear
game (--scene CHexagonScene) from its help page through a seeded game to the game-over dialog,
with snapshots of the first board, the board mid-game and the dialog.

The pieces come from the seeded random numbers, so the script is found by playing: the host is
run with the script so far, the game it saved ("hex.data" in the writable folder) is read back,
and the next drag is chosen and added. Each drag takes the placement that clears nothing and
leaves the fewest places for the 25 pieces, so the game ends soon.

Usage: tools/gen_hex_host_script.py [--seed N] [--host build/host/host]
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "blocks", "hexline", "host_hexline.txt")
SEED = 2027
W, H = 720, 1280
BOARD = (W / 2, H / 2 + 45)
STEP = 77.94228634059948
LIFT = 67.5
MID_GAME_MOVES = 8


def row_length(n, row):
    i = n // 2 + 1 + row
    return i if i < n else n - (i % n)


def trunc_div(a, b):
    return int(a / b)


def position(n, row, col):
    x = (col - (row_length(n, row) - 1) / 2.0) * STEP
    if row % 2 == 0:
        y = trunc_div(n // 2 * (-3), 2) * 45.0 + (row // 2) * 135.0
    else:
        y = -45.0 * (n // 2 * 3 // 2 - 1.5) + ((row - 1) // 2) * 135.0
    return x, y


CELLS = [(r, c) for r in range(9) for c in range(row_length(9, r))]


def piece_table():
    text = open(os.path.join(ROOT, "src", "blocks", "hexline", "HexShapes.cpp")).read()
    pieces = {}
    for pid, count, cells, mask in re.findall(
            r'\{(\d+), "\w+", (\d), \{\{([^}]*\}[^}]*\}[^}]*\}[^}]*\})\}\}, \{\{([^}]*\}[^}]*\}[^}]*\}[^}]*\})\}\}', text):
        cells = [tuple(map(int, p)) for p in re.findall(r'C\{(\d+), (\d+)\}', cells)][:int(count)]
        mask = [tuple(map(int, p)) for p in re.findall(r'C\{(\d+), (\d+)\}', mask)][:int(count)]
        pieces[int(pid)] = (cells, mask)
    assert len(pieces) == 25, pieces.keys()
    return pieces


PIECES = piece_table()


def lines():
    out = [[(r, c) for c in range(row_length(9, r))] for r in range(9)]
    for d in range(9):
        s, e = (0, d + 4) if d < 4 else (d - 4, 8)
        out.append([(r, d if r <= 4 else d + 4 - r) for r in range(e, s - 1, -1)])
    for k in range(4, -1, -1):
        out.append([(r, r - k if r < 4 else 4 - k) for r in range(k, 9)])
    for a in range(5, 9):
        out.append([(r, r + a - 4 if r < 4 else a) for r in range(0, 13 - a)])
    return out


LINES = lines()


def landing(board, pid, target):
    cells, _ = PIECES[pid]
    bx, by = position(9, *target)
    px, py = position(7, *cells[0])
    ox, oy = bx - px, by - py
    out = []
    for cell in cells:
        x, y = position(7, *cell)
        found = None
        for rc in CELLS:
            cx, cy = position(9, *rc)
            if math.hypot(ox + x - cx, oy + y - cy) <= STEP / 2 and rc not in board:
                found = rc
                break
        if not found:
            return None
        out.append(found)
    return (ox, oy), out


def fits(board, pid):
    _, mask = PIECES[pid]
    for r0, c0 in CELLS:
        ok = True
        for mr, mc in mask:
            R = r0 + mr
            if r0 > 4:
                C = c0 + mc - mr
            elif R > 4:
                C = c0 + mc - (R - 4)
            else:
                C = c0 + mc
            if R >= 9 or C < 0 or C >= row_length(9, R) or (R, C) in board:
                ok = False
                break
        if ok:
            return True
    return False


def clears(board):
    return any(all(c in board for c in line) for line in LINES)


def room(board):
    return sum(1 for pid in PIECES if fits(board, pid))


def read_save(path):
    data = open(path, "rb").read()
    (n,) = struct.unpack_from("<i", data, 0)
    words = struct.unpack_from("<191i", data, 4)
    assert n == 764
    flag = words[0]
    tray = [(words[2 + 2 * i], words[3 + 2 * i]) for i in range(3) if words[2 + 2 * i] >= 0]
    board = set()
    for i in range(61):
        r, c, colour = words[8 + 3 * i:11 + 3 * i]
        if colour:
            board.add((r, c))
    return flag, tray, board


def choose(board, tray):
    best = None
    for pid, slot in tray:
        for target in CELLS:
            land = landing(board, pid, target)
            if not land:
                continue
            after = board | set(land[1])
            key = (clears(after), room(after), slot, target)
            if best is None or key < best[0]:
                best = (key, pid, slot, land[0])
    return best


def drag_line(slot, origin):
    x0 = W / 6 + slot * W / 3
    y0 = 160
    x1 = BOARD[0] + origin[0]
    y1 = BOARD[1] + origin[1] - LIFT
    return "drag %g %g %g %g 0.3" % (x0, y0, round(x1, 3), round(y1, 3))


def run(host, lines_so_far, work):
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines_so_far) + "\nwait 0.5\n")
    writable = os.path.join(work, "w")
    subprocess.run(["rm", "-rf", writable, os.path.join(work, "s")], check=True)
    subprocess.run([host, "--headless", "--scene", "CHexagonScene", "--seed", str(SEED), "--writable", writable,
                    "--snapshot-dir", os.path.join(work, "s"), "--script", script],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_save(os.path.join(writable, "hex.data"))


def main():
    global SEED
    host = os.path.join(ROOT, "build", "host", "host")
    args = sys.argv[1:]
    if "--seed" in args:
        SEED = int(args[args.index("--seed") + 1])
    if "--host" in args:
        host = args[args.index("--host") + 1]
    script = ["# The hexagon line-clear game from its help page through a seeded game to its end.",
              "wait 1", "tap 360 320", "wait 0.5", "snapshot hex_start"]
    work = tempfile.mkdtemp()
    # The first state: a drag that does not land leaves the save unwritten, so read it after one.
    board, tray = set(), None
    moves = 0
    while True:
        if tray is None:
            # Nothing saved yet: the first tray is what a first run shows; take it from a probe
            # drop of each slot in turn.
            for slot in range(3):
                probe = script + [drag_line(slot, (0.0, 0.0)), "wait 0.7"]
                try:
                    flag, new_tray, new_board = run(host, probe, work)
                except (FileNotFoundError, AssertionError, struct.error):
                    continue
                script = probe
                moves += 1
                board, tray = new_board, new_tray
                break
            assert tray is not None, "no first drop landed"
            if flag == 0:
                break
            continue
        pick = choose(board, tray)
        assert pick, "a tray piece fits but no placement was found"
        script += [drag_line(pick[2], pick[3]), "wait 0.7"]
        moves += 1
        if moves == MID_GAME_MOVES:
            script.append("snapshot hex_midgame")
        flag, tray, board = run(host, script, work)
        if flag == 0:
            break
    script += ["wait 4", "tap 595 905", "wait 1.5", "snapshot hex_over"]
    with open(OUT, "w") as f:
        f.write("\n".join(script) + "\n")
    print("%d drags written to %s" % (moves, OUT))


if __name__ == "__main__":
    main()
