#!/usr/bin/env python3
"""Writes tests/blocks/dragdrop/host_free.txt, the host script that plays the drag-and-drop block
game from the start menu's button: the guided first game, then a game played by drags until
nothing fits, with snapshots of the board mid-game and of the game-over dialog.

The game's shapes come from the seeded random numbers, so the script is found by playing: the
host is run with the script so far, the game it saved ("data.json" in the writable folder) is
read back, and the next drag is chosen and added. Each drag takes the placement that leaves the
fewest places for the shapes a deal may bring, so the game ends soon.

Usage: tools/gen_free_host_script.py [--seed N] [--host build/host/host]
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "blocks", "dragdrop", "host_free.txt")
SEED = 2026

W, CELL, ROWS, COLS = 720, 63, 10, 10
BOARD_X, BOARD_Y = (W - (10 * CELL + 4)) / 2, 350
DRAWN = list(range(1, 13)) + list(range(29, 36))
GUIDE = [(1, 0, 1), (2, 0, 5), (3, 2, 5)]
MID_GAME_MOVES = 6


def shape_table():
    text = open(os.path.join(ROOT, "src", "blocks", "common", "Myshape.cpp")).read()
    shapes = {}
    for sid, cells, colour in re.findall(r'\{(\d+), \d+, \d+, "([0-9_,]+)", (\d+), \d+\}', text):
        shapes[int(sid)] = [tuple(int(v) for v in c.split("_")) for c in cells.split(",")]
    return shapes


SHAPES = shape_table()


def extent(sid):
    cells = SHAPES[sid]
    return max(r for r, _ in cells), max(c for _, c in cells)


def tray_position(sid, slot):
    lr, lc = extent(sid)
    w, h = (lc + 1) * CELL, (lr + 1) * CELL
    x = W / 2 - 340 + (slot - 1) * 340 - (slot - 1) * w * 0.5 + (slot - 2) * (w / 5) * 0.56
    x += int(((2 - slot) * (4 - lc) * CELL) / 2)  # integer division towards zero, as in C++
    y = 170 - h * 0.5 * 0.56 if h > 2 * CELL else 170 + CELL * 0.56 - h * 0.5 * 0.56
    return x, y, h


def drag_line(sid, slot, row, column):
    x, y, h = tray_position(sid, slot)
    lift = 70 if h <= 2 * CELL else int(h * 0.56 * 0.5)
    fx, fy = 120 + 240 * (slot - 1), y + 10
    cx, cy = BOARD_X + 2 + CELL * column, BOARD_Y + 2 + CELL * row
    return "drag %g %g %g %g 0.3" % (fx, fy, cx - x + fx, cy - lift)


def fits(board, sid, r, c):
    lr, lc = extent(sid)
    if r < 0 or c < 0 or r + lr >= ROWS or c + lc >= COLS:
        return False
    return all(board[(r + dr) * COLS + c + dc] == 0 for dr, dc in SHAPES[sid])


def place(board, sid, r, c):
    b = list(board)
    for dr, dc in SHAPES[sid]:
        b[(r + dr) * COLS + c + dc] = 1
    full_rows = [i for i in range(ROWS) if all(b[i * COLS + j] for j in range(COLS))]
    full_cols = [j for j in range(COLS) if all(b[i * COLS + j] for i in range(ROWS))]
    for i in full_rows:
        for j in range(COLS):
            b[i * COLS + j] = 0
    for j in full_cols:
        for i in range(ROWS):
            b[i * COLS + j] = 0
    return b


def room(board):
    return sum(fits(board, sid, r, c) for sid in DRAWN for r in range(ROWS) for c in range(COLS))


def choose(board, tray):
    best = None
    for slot, sid in enumerate(tray, 1):
        if not sid:
            continue
        for r in range(ROWS):
            for c in range(COLS):
                if fits(board, sid, r, c):
                    left = room(place(board, sid, r, c))
                    if best is None or left < best[0]:
                        best = (left, sid, slot, r, c)
    return best


def read_save(path):
    data = open(path, "rb").read()
    (length,) = struct.unpack("<I", data[:4])
    game = json.loads(data[4:4 + length].decode())
    return game["stf_bSave"], game["stf_arrays"], game["stf_shapeId"]


def run(host, lines, seed):
    work = tempfile.mkdtemp(prefix="free-script-")
    script = os.path.join(work, "script.txt")
    # Leaving the game (back key) finishes its save, which the writer thread may not have reached
    # yet when a headless run ends.
    open(script, "w").write("\n".join(lines + ["key back", "wait 0.2"]) + "\n")
    subprocess.run([host, "--headless", "--seed", str(seed), "--writable", os.path.join(work, "w"),
                    "--snapshot-dir", os.path.join(work, "s"), "--script", script],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_save(os.path.join(work, "w", "data.json"))


def main():
    args = sys.argv[1:]
    seed = int(args[args.index("--seed") + 1]) if "--seed" in args else SEED
    host = args[args.index("--host") + 1] if "--host" in args else os.path.join(ROOT, "build", "host", "host")
    lines = ["# The start menu's block-game button, the guided first game, then a game to its end.",
             "wait 1", "tap 180 500", "wait 1", "snapshot free_guide"]
    for (slot, row, column), sid in zip(GUIDE, (2, 10, 4)):
        lines += [drag_line(sid, slot, row, column), "wait 1.2"]
    moves = 0
    last = None
    while True:
        saved, board, tray = run(host, lines, seed)
        if not saved:
            break
        if (board, tray) == last:
            raise SystemExit("the last drag was refused:\n" + lines[-2])
        last = (board, tray)
        move = choose(board, tray)
        if move is None:
            break
        _, sid, slot, r, c = move
        lines += [drag_line(sid, slot, r, c), "wait 0.7"]
        moves += 1
        if moves == MID_GAME_MOVES:
            lines.append("snapshot free_midgame")
        # A move after which none of the shapes left fits ends the game; it saves nothing more.
        after = place(board, sid, r, c)
        left = [s for i, s in enumerate(tray, 1) if s and i != slot]
        if left and not any(fits(after, s, rr, cc) for s in left for rr in range(ROWS) for cc in range(COLS)):
            break
    # Nothing fits: the revive offer after 2 s; give up (its corner button), then the game-over
    # dialog slides in.
    lines += ["wait 2.5", "tap 595 905", "wait 1.5", "snapshot free_over"]
    saved, _, _ = run(host, lines, seed)
    if saved:
        raise SystemExit("the game did not end")
    open(OUT, "w").write("\n".join(lines) + "\n")
    print("%s: %d moves after the guide" % (os.path.relpath(OUT, ROOT), moves))


if __name__ == "__main__":
    main()
