#!/usr/bin/env python3
"""Writes the hexagon cover puzzle's tile maps: res/qorvex_skin1/pub/levelsLayer/pass/<level>_<pass>.tmx
for the levels 1 to 4 and the passes 1 to 60.

A map has one tile layer "addLayer" of 19 x 36 tiles and two tilesets whose tiles carry the integer
property "type": "block" (block.png: 0 not part of the board, 1 barrier) and "block2" (block2.png:
the piece colours 2 to 12). The top 17 tile rows hold the board, the bottom 19 the tray. In the
board's cell coordinates (column, row upwards) board cells lie where column + row is odd and tray
cells where it is even. Every board is cut into connected pieces; each piece lies in the tray with
the shape that its colour covers on the board, moved and never turned, apart from the other pieces.

The first pass of the first level is the first-play guide's: its pieces are the colours 4, 7 and
8, placed so that the guide's three finger paths carry each piece from the tray onto its place;
the tool plays those drags with the play layer's hit tests before it writes the map.

Usage: tools/gen_hexcover_maps.py [--check]   (--check: only compare with the files in res/)
"""
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "res", "qorvex_skin1", "pub", "levelsLayer", "pass")
LEVELS = 4
PASSES = 60
MAP_COLS, MAP_ROWS = 11, 17
PART_COLS, PART_ROWS = 19, 19
WIDTH, HEIGHT = PART_COLS, MAP_ROWS + PART_ROWS
VISIBLE_W, VISIBLE_H = 720.0, 1280.0
SQRT3 = math.sqrt(3.0)
BOARD_ROWS_USED = 12       # keeps the board's lowest cells above the tray
PART_ROWS_USED = 16        # keeps the tray under the board
GUIDE_PATHS = [((299, 216), (449, 779)), ((390, 202), (317, 772)), ((486, 176), (398, 610))]
GUIDE_COLOURS = [4, 7, 8]

# The guide pass: board cells and tray cells by colour, (column, row) with rows upwards.
GUIDE_BOARD = {(0, 7): 7, (1, 8): 7, (2, 7): 7, (3, 8): 4, (4, 7): 4, (5, 8): 4,
               (3, 2): 8, (3, 4): 8, (3, 6): 8, (3, 0): 1}
GUIDE_TRAY = {(0, 6): 4, (1, 5): 4, (2, 6): 4, (2, 2): 7, (3, 3): 7, (4, 2): 7,
              (7, 3): 8, (7, 5): 8, (7, 7): 8}

NEIGHBOURS = [(0, 2), (1, 1), (1, -1), (0, -2), (-1, -1), (-1, 1)]


def trunc_div(a, b):
    return int(a / b)


class Geometry:
    """The play layer's origins and hit tests (rows upwards, design points)."""

    def __init__(self, board, tray):
        cells = [(c, r) for (c, r) in board]
        minc = min(c for c, _ in cells); maxc = max(c for c, _ in cells)
        minr = min(r for _, r in cells); maxr = max(r for _, r in cells)
        self.map_origin = (((VISIBLE_W - 682) * 0.5 + 41) - 10 + (5 - (minc + maxc) / 2) * 62,
                           VISIBLE_H * 0.5 + 37 - 190 + (7.5 - (minr + maxr) / 2) * 37)
        tc = [(i, j) for (i, j) in tray]
        tminc = min(i for i, _ in tc); tmaxc = max(i for i, _ in tc); tminr = min(j for _, j in tc)
        self.part_origin = (((VISIBLE_W - 589) * 0.5 + 20.5) - 20.5 - 10.25 + (9.5 - (tminc + tmaxc) / 2) * 31,
                            140 + (2 - tminr) * 18.5)
        self.board = board   # (c, r) -> value (colour, or 20)
        self.tray = tray     # (i, j) -> colour

    def map_cell_at(self, x, y):
        ox, oy = self.map_origin
        if y <= oy:
            return None
        vx, vy = x - ox + 41, y - oy + 37
        d, e = trunc_div(vx, 62), trunc_div(vy, 37)
        rx, ry = vx - 62 * d, vy - 37 * e
        p = int(math.fmod(d + e, 2))
        c, r = d, e
        if p == 0:
            if rx < ry / SQRT3:
                c = d - 1
            else:
                r = e - 1
        elif p == 1:
            if rx < (37 - ry) / SQRT3:
                c, r = d - 1, e - 1
        if not (0 <= c < MAP_COLS and 0 <= r < MAP_ROWS):
            return None
        return (c, r)

    def part_colour_at(self, x, y):
        ox, oy = self.part_origin
        if not (oy < y < self.map_origin[1]):
            return -1
        vx, vy = x - ox + 20.5, y - oy + 18.5
        d, e = trunc_div(vx, 31), trunc_div(vy, 18.5)
        rx, ry = vx - 31 * d, vy - 18.5 * e
        p = int(math.fmod(d + e, 2))
        c, r = d, e
        left = down = False
        if p == 1:
            if rx < ry / SQRT3:
                c, left = d - 1, True
            else:
                r, down = e - 1, True
        elif p == 0:
            if rx < (18.5 - ry) / SQRT3:
                c, r, left = d - 1, e - 1, True
        if not (0 <= c < PART_COLS and 0 <= r < PART_ROWS):
            return -1
        value = self.tray.get((c, r), 0)
        if value == 0:
            order = [(-1, -1, rx < 20.5 and not left), (-1, 1, rx < 20.5 and not left),
                     (1, 1, rx > 20.5 or left), (1, -1, rx > 20.5 or left), (0, -2, not down), (0, 2, down)]
            for dc, dr, wanted in order:
                v = self.tray.get((c + dc, r + dr), 0)
                if wanted and v >= 2:
                    value = v
                    break
        return value

    def drag_lands(self, colour, start, end):
        """The board cells a drag from start to end drops the tray piece on, or None."""
        if self.part_colour_at(*start) != colour:
            return None
        cells = [(i, j) for (i, j), v in self.tray.items() if v == colour]
        mi, mj = min(cells, key=lambda t: (t[1], t[0]))
        px = self.part_origin[0] + 31 * mi - 62 * mi + (end[0] - start[0])
        py = start[1] + 100 - 37 * mj + (end[1] - start[1])
        landed = []
        for i, j in cells:
            hit = self.map_cell_at(px + 62 * i, py + 37 * j)
            if hit is None:
                return None
            landed.append(hit)
        return sorted(landed)


def neighbours(cell):
    c, r = cell
    return [(c + dc, r + dr) for dc, dr in NEIGHBOURS]


def on_board(cell):
    c, r = cell
    return 0 <= c < MAP_COLS and 0 <= r < BOARD_ROWS_USED + 1 and (c + r) % 2 == 1


def level_shape(level):
    """(pieces, smallest cells, largest cells, barriers) of a level."""
    return [(3, 5, 2, 4, 0), (5, 7, 3, 5, 1), (7, 9, 3, 5, 2), (9, 11, 3, 5, 3)][level - 1]


def grow(rng, start, size, taken):
    piece = [start]
    taken.add(start)
    while len(piece) < size:
        frontier = sorted({n for cell in piece for n in neighbours(cell) if on_board(n) and n not in taken})
        # Pieces stay within four columns and five rows so that they pack in the tray.
        frontier = [n for n in frontier
                    if max(c for c, _ in piece + [n]) - min(c for c, _ in piece + [n]) <= 3
                    and max(r for _, r in piece + [n]) - min(r for _, r in piece + [n]) <= 4]
        if not frontier:
            break
        cell = rng.choice(frontier)
        piece.append(cell)
        taken.add(cell)
    return piece


def make_board(rng, level):
    least, most, small, large, barriers = level_shape(level)
    count = rng.randint(least, most)
    taken = set()
    pieces = []
    start = (5, 6)
    for _ in range(count):
        if pieces:
            frontier = sorted({n for p in pieces for cell in p for n in neighbours(cell)
                               if on_board(n) and n not in taken})
            if not frontier:
                return None
            start = rng.choice(frontier)
        piece = grow(rng, start, rng.randint(small, large), taken)
        if len(piece) < 2:
            return None
        pieces.append(piece)
    walls = []
    for _ in range(barriers):
        frontier = sorted({n for p in pieces for cell in p for n in neighbours(cell) if on_board(n) and n not in taken})
        if frontier:
            cell = rng.choice(frontier)
            taken.add(cell)
            walls.append(cell)
    colours = list(range(2, 2 + count))
    rng.shuffle(colours)
    board = {}
    for colour, piece in zip(colours, pieces):
        for cell in piece:
            board[cell] = colour
    for cell in walls:
        board[cell] = 1
    return normalise_board(board)


def normalise_board(board):
    """Moves the board down to row 1 or 2 (two rows at a time keeps the parity): the play layer's
    board hit test takes nothing at or below the height of row 0."""
    minr = min(r for _, r in board)
    shift = minr - (1 if minr % 2 else 2)
    moved = {(c, r - shift): v for (c, r), v in board.items()}
    if max(r for _, r in moved) > BOARD_ROWS_USED:
        return None
    return moved


def pack_tray(board):
    """Each piece's board shape moved into the tray, apart from the others; None when it won't fit."""
    by_colour = {}
    for cell, v in board.items():
        if v >= 2:
            by_colour.setdefault(v, []).append(cell)
    tray = {}
    blocked = set()
    for colour in sorted(by_colour, key=lambda k: (-len(by_colour[k]), k)):
        cells = by_colour[colour]
        minc = min(c for c, _ in cells); minr = min(r for _, r in cells)
        shape = [(c - minc, r - minr) for c, r in cells]
        # The shape's own parity: a tray cell's column + row must be even.
        odd = (shape[0][0] + shape[0][1]) % 2
        placed = False
        for j in range(PART_ROWS_USED):
            for i in range(PART_COLS):
                if (i + j + odd) % 2:
                    continue
                spot = [(i + a, j + b) for a, b in shape]
                if any(not (0 <= x < PART_COLS and 0 <= y < PART_ROWS_USED) or (x, y) in blocked for x, y in spot):
                    continue
                for x, y in spot:
                    tray[(x, y)] = colour
                for x, y in spot:
                    blocked.add((x, y))
                    blocked.update(neighbours((x, y)))
                placed = True
                break
            if placed:
                break
        if not placed:
            return None
    return tray


def tile_rows(board, tray):
    """The layer's type grid, top tile row first; None for no tile."""
    grid = [[None] * WIDTH for _ in range(HEIGHT)]
    for (c, r), v in board.items():
        grid[MAP_ROWS - 1 - r][c] = v
    for (i, j), v in tray.items():
        grid[HEIGHT - 1 - j][i] = v
    return grid


def tmx_text(grid, name):
    # Tileset "block": gids 1, 2 are the types 0, 1; "block2": gids 3 to 13 the colours 2 to 12.
    lines = ",\n".join(",".join(str(0 if v is None else v + 1) for v in row) for row in grid)
    block = "\n".join('   <tile id="%d">\n    <properties>\n     <property name="type" type="int" value="%d"/>\n'
                      '    </properties>\n   </tile>' % (t, t) for t in range(2))
    block2 = "\n".join('   <tile id="%d">\n    <properties>\n     <property name="type" type="int" value="%d"/>\n'
                       '    </properties>\n   </tile>' % (t - 2, t) for t in range(2, 13))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
            'width="%d" height="%d" tilewidth="62" tileheight="37" infinite="0" nextlayerid="2" nextobjectid="1">\n'
            ' <properties>\n  <property name="pass" value="%s"/>\n </properties>\n'
            ' <tileset firstgid="1" name="block" tilewidth="62" tileheight="74" tilecount="2" columns="2">\n'
            '  <image source="block.png" width="124" height="74"/>\n%s\n </tileset>\n'
            ' <tileset firstgid="3" name="block2" tilewidth="62" tileheight="74" tilecount="11" columns="11">\n'
            '  <image source="block2.png" width="682" height="74"/>\n%s\n </tileset>\n'
            ' <layer id="1" name="addLayer" width="%d" height="%d">\n  <data encoding="csv">\n%s\n</data>\n'
            ' </layer>\n</map>\n' % (WIDTH, HEIGHT, name, block, block2, WIDTH, HEIGHT, lines))


def check_pass(board, tray):
    """The rules every map keeps; raises on a broken one."""
    for (c, r), v in board.items():
        assert (c + r) % 2 == 1 and 0 <= c < MAP_COLS and 0 <= r < MAP_ROWS and 0 <= v <= 12, (c, r, v)
    for (i, j), v in tray.items():
        assert (i + j) % 2 == 0 and 0 <= i < PART_COLS and 0 <= j < PART_ROWS and 2 <= v <= 12, (i, j, v)
    colours = sorted({v for v in board.values() if v >= 2})
    assert colours == sorted(set(tray.values())), "every board colour has its tray piece"
    for colour in colours:
        on_board_cells = sorted(cell for cell, v in board.items() if v == colour)
        in_tray = sorted(cell for cell, v in tray.items() if v == colour)
        dc = in_tray[0][0] - on_board_cells[0][0]
        dr = in_tray[0][1] - on_board_cells[0][1]
        assert [(c + dc, r + dr) for c, r in on_board_cells] == in_tray, "tray piece %d is its board shape" % colour
        for cell in in_tray:
            for n in neighbours(cell):
                assert tray.get(n, colour) == colour, "tray pieces lie apart"
    assert min(j for _, j in tray) in (2, 3), "the lowest tray row can be touched"
    assert all(r >= 1 for (c, r), v in board.items() if v >= 2), "every cell to fill can be reached"
    geometry = Geometry(board, tray)
    assert max(j for _, j in tray) * 18.5 + geometry.part_origin[1] + 18.5 < geometry.map_origin[1] + 18.5


def guide_pass():
    board = dict(GUIDE_BOARD)
    tray = dict(GUIDE_TRAY)
    geometry = Geometry(board, tray)
    for colour, (start, end) in zip(GUIDE_COLOURS, GUIDE_PATHS):
        target = sorted(cell for cell, v in board.items() if v == colour)
        landed = geometry.drag_lands(colour, start, end)
        assert landed == target, "guide colour %d lands on %s, not %s" % (colour, landed, target)
    return board, tray


def generated_pass(level, number):
    rng = random.Random(level * 1000 + number)
    while True:
        board = make_board(rng, level)
        if board is None:
            continue
        tray = pack_tray(board)
        if tray is None:
            continue
        tray = normalise_tray(tray)
        return board, tray


def normalise_tray(tray):
    """Lifts the tray to row 2 or 3: the play layer takes no touch at or below its tray origin,
    which lies two rows under the lowest tray row."""
    minr = min(j for _, j in tray)
    shift = minr - minr % 2 - 2
    return {(i, j - shift): v for (i, j), v in tray.items()}


def passes():
    for level in range(1, LEVELS + 1):
        for number in range(1, PASSES + 1):
            if (level, number) == (1, 1):
                board, tray = guide_pass()
            else:
                board, tray = generated_pass(level, number)
            check_pass(board, tray)
            yield "%d_%d.tmx" % (level, number), tmx_text(tile_rows(board, tray), "%d_%d" % (level, number))


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    if not check:
        os.makedirs(OUT, exist_ok=True)
    for name, text in passes():
        target = os.path.join(OUT, name)
        if check:
            old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
            if old != text:
                stale.append(name)
        else:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("stale tile maps in", OUT, *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
