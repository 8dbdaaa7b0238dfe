#!/usr/bin/env python3
"""Writes the four classic aeroplane-chess game layouts (FC_MainScene*.json) and the Ludo game layout
(FC_LudoScene.json) from the board tables, and through tools/fight_boards.py the fight variant's
layouts and plane pictures from its table.

The ring, the routes, the aprons and the hangar places are read from src/flychess/FlyingSite.cpp,
so the drawn board always matches the rules:

* every ring cell's direction is the way to the next cell, so walking the ring from cell 100 one
  step at a time gives each cell its square on a grid (and must come back to 100);
* each home column runs from its colour's last ring cell (route index 49) in the direction of its
  cells, and the apron stands one step before the colour's first cell (route index 0), in the
  direction of the apron;
* the four hangar places of a colour fill the corner beside its apron, on the left of the way the
  apron faces.

Orientation m (the colour drawn at the bottom-left corner) turns the whole board by m quarter
turns anticlockwise about its centre: 0 FC_MainScene.json, 1 FC_MainScene3.json,
2 FC_MainScene2.json, 3 FC_MainScene1.json. Each place is a small coloured panel under
"Panel_Map" whose tag is the place id; the planes stand on the panels' centres.

Usage: tools/gen_flychess_boards.py [--check]   (--check: only compare with the files in res/)
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "src", "flychess", "FlyingSite.cpp")
OUT_DIR = os.path.join(ROOT, "res", "FlyingChessSkin6", "pub")
FILES = {0: "FC_MainScene.json", 1: "FC_MainScene3.json", 2: "FC_MainScene2.json", 3: "FC_MainScene1.json"}

DESIGN_W, DESIGN_H = 720, 1280
PITCH = 44                  # one grid square of the board, in points
BOARD = 16 * PITCH          # 704: the ring's 14 squares and an apron on each side
MAP_ORIGIN = (8, 340)       # the board panel's bottom-left corner on the screen
CELL = 40                   # ring, home and apron panels
HANGAR_CELL = 44

# Directions: 0 up, 1 down, 2 left, 3 right (the headings of the planes, unturned board).
STEP = {0: (0, 1), 1: (0, -1), 2: (-1, 0), 3: (1, 0)}

COLOURS = [(222, 64, 58), (240, 190, 30), (48, 118, 214), (50, 166, 82)]  # red, yellow, blue, green
BOARD_COLOUR = (250, 240, 214)

# The seat corners, by corner: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Corner k
# holds the colour (orientation + k) mod 4. The die (placed by the game) stands at the corner's
# die point; the decorations around it are B+0 the seat plate, B+1 the frame of the seat's plane
# (the rank badge goes on its top-left corner), B+2 the turn pointer, B+3 the die's frame, with
# B = 1000 * (colour + 1).
DIE_POINTS = [(200, 235), (200, 1149), (520, 1149), (520, 235)]


def parse_tables(text):
    def records(body):
        out = []
        for m in re.finditer(r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,"
                             r"\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}", body):
            out.append(dict(zip(("id", "color", "property", "quickFrom", "quickTo", "quickCross", "direction"),
                                map(int, m.groups()))))
        return out

    def block(name):
        m = re.search(re.escape(name) + r"\s*(?:\[[^\]]*\])?\s*=\s*\{(.*?)\};", text, re.S)
        if not m:
            sys.exit("gen_flychess_boards: %s not found in %s" % (name, TABLES))
        return m.group(1)

    def single(name):
        m = re.search(re.escape(name) + r"\s*=\s*(\{[^}]*\})\s*;", text)
        if not m:
            sys.exit("gen_flychess_boards: %s not found in %s" % (name, TABLES))
        return records(m.group(1))[0]

    sites = {r["id"]: r for r in records(block("g_arrFlysiteAll[]"))}
    names = ["Red", "Yellow", "Blue", "Green"]
    routes = [[int(v) for v in re.findall(r"-?\d+", block("g_arrFlysite%s[FLY_ROUTE_LENGTH]" % n))] for n in names]
    aprons = [single("g_Apron%s" % n) for n in names]
    origins = [records(block("g_arrOriginSite%s[FLY_ORIGIN_SITE_COUNT]" % n)) for n in names]
    return sites, routes, aprons, origins


def add(a, b, k=1.0):
    return (a[0] + k * b[0], a[1] + k * b[1])


def grid_positions(sites, routes, aprons, origins):
    ring = sorted(i for i, s in sites.items() if s["color"] >= 0)
    if ring != list(range(100, 152)):
        sys.exit("gen_flychess_boards: the ring is not 100..151")
    pos = {100: (0.0, 0.0)}
    for i in ring[:-1]:
        pos[i + 1] = add(pos[i], STEP[sites[i]["direction"]])
    if add(pos[151], STEP[sites[151]["direction"]]) != pos[100]:
        sys.exit("gen_flychess_boards: the ring does not close")
    if len(set(pos.values())) != 52:
        sys.exit("gen_flychess_boards: two ring cells share a square")
    xs = [p[0] for p in pos.values()]
    ys = [p[1] for p in pos.values()]
    centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)

    owner = {}
    for c, route in enumerate(routes):
        if len(route) != 56:
            sys.exit("gen_flychess_boards: route %d has %d entries" % (c, len(route)))
        p = pos[route[49]]
        for k in range(50, 56):
            p = add(p, STEP[sites[route[k]]["direction"]])
            pos[route[k]] = p
            owner[route[k]] = c
        apron = aprons[c]
        forward = STEP[apron["direction"]]
        pos[apron["id"]] = add(pos[route[0]], forward, -1)
        owner[apron["id"]] = c
        left = (-forward[1], forward[0])
        # Two by two beside the apron, away from the ring.
        offsets = [(2.35, 0.95), (3.65, 0.95), (2.35, 2.25), (3.65, 2.25)]
        for place, (a, b) in zip(origins[c], offsets):
            pos[place["id"]] = add(add(pos[apron["id"]], left, a), forward, b)
            owner[place["id"]] = c

    # A flight goes straight over the crossing cell of its number.
    for k in range(1, 5):
        start = next(i for i, s in sites.items() if s["quickFrom"] == k)
        land = next(i for i, s in sites.items() if s["quickTo"] == k)
        cross = next(i for i, s in sites.items() if s["quickCross"] == k)
        (x1, y1), (x2, y2), (x3, y3) = pos[start], pos[land], pos[cross]
        if (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) != 0:
            sys.exit("gen_flychess_boards: flight %d does not pass over cell %d" % (k, cross))
    return pos, owner, centre


def turn(p, centre, m):
    x, y = p[0] - centre[0], p[1] - centre[1]
    for _ in range(m):
        x, y = -y, x
    return (x + centre[0], y + centre[1])


def to_panel(p, centre):
    # The board's centre sits in the middle of the panel.
    return (round((p[0] - centre[0]) * PITCH + BOARD / 2), round((p[1] - centre[1]) * PITCH + BOARD / 2))


def tint(colour, amount):
    return [round(v + (255 - v) * amount) for v in colour]


def panel(name, position, size, colour, tag=None, opacity=None, z=None):
    w = {"class": "Layout", "name": name, "anchor": [0.5, 0.5], "position": list(position), "size": list(size),
         "backgroundColor": list(colour)}
    if opacity is not None:
        w["backgroundOpacity"] = opacity
    if tag is not None:
        w["tag"] = tag
    if z is not None:
        w["zOrder"] = z
    return w


def board_children(sites, routes, aprons, origins, m):
    pos, owner, centre = grid_positions(sites, routes, aprons, origins)
    at = {i: to_panel(turn(p, centre, m), centre) for i, p in pos.items()}
    for i, (x, y) in at.items():
        if not (0 <= x <= BOARD and 0 <= y <= BOARD):
            sys.exit("gen_flychess_boards: place %d falls off the board" % i)
    children = []
    # Hangar backdrops under their four places.
    for c in range(4):
        xs = [at[o["id"]][0] for o in origins[c]]
        ys = [at[o["id"]][1] for o in origins[c]]
        middle = ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        side = max(max(xs) - min(xs), max(ys) - min(ys)) + HANGAR_CELL + 24
        children.append(panel("Hangar_%d" % c, middle, (side, side), COLOURS[c], opacity=110, z=-2))
    # Flight lines from each flight start to its landing cell.
    for k in range(1, 5):
        start = next(i for i, s in sites.items() if s["quickFrom"] == k)
        land = next(i for i, s in sites.items() if s["quickTo"] == k)
        (x1, y1), (x2, y2) = at[start], at[land]
        size = (abs(x2 - x1) or 6, abs(y2 - y1) or 6)
        children.append(panel("Flight_%d" % k, ((x1 + x2) // 2, (y1 + y2) // 2), size, COLOURS[k - 1],
                              opacity=170, z=-1))
    for i in sorted(sites):
        s = sites[i]
        if s["color"] >= 0:
            colour = COLOURS[s["color"]]
        else:
            goal = routes[owner[i]][55] == i
            colour = COLOURS[owner[i]] if goal else tint(COLOURS[owner[i]], 0.35)
        children.append(panel("Site_%d" % i, at[i], (CELL, CELL), colour, tag=i))
    for c in range(4):
        a = aprons[c]["id"]
        children.append(panel("Site_%d" % a, at[a], (CELL, CELL), tint(COLOURS[c], 0.15), tag=a))
        for o in origins[c]:
            children.append(panel("Site_%d" % o["id"], at[o["id"]], (HANGAR_CELL, HANGAR_CELL),
                                  tint(COLOURS[c], 0.55), tag=o["id"]))
    return children


def corner_point(corner, point):
    # Points are given for the bottom-left corner; the others mirror it.
    x, y = point
    if corner in (2, 3):
        x = DESIGN_W - x
    if corner in (1, 2):
        y += DIE_POINTS[1][1] - DIE_POINTS[0][1]
    return [x, y]


SEAT_PLANES = ["FC_LudoScene/RedAirplane.png", "FC_LudoScene/YellowAirplane.png",
               "FC_LudoScene/BlueAirplane.png", "FC_LudoScene/GreenAirplane.png"]


def seat_widgets(m):
    out = []
    for corner in range(4):
        c = (m + corner) % 4
        b = 1000 * (c + 1)
        out.append({"class": "Layout", "name": "Seat_%d" % c, "tag": b + 0, "anchor": [0.5, 0.5],
                    "position": corner_point(corner, (150, 240)), "size": [300, 196],
                    "backgroundColor": tint(COLOURS[c], 0.3), "backgroundOpacity": 200})
        out.append({"class": "Layout", "name": "Img_Seat_%d" % c, "tag": b + 1, "anchor": [0.5, 0.5],
                    "position": corner_point(corner, (78, 220)), "size": [120, 120],
                    "children": [{"class": "ImageView", "name": "Img_Plane_%d" % c, "position": [60, 60],
                                  "image": SEAT_PLANES[c]}]})
        out.append({"class": "ImageView", "name": "Img_Pointer_%d" % c, "tag": b + 2,
                    "position": corner_point(corner, (272, 235)), "image": "MainScene/Pointer.png",
                    "rotation": 0 if corner in (0, 1) else 180})
        out.append({"class": "Layout", "name": "Dice_Frame_%d" % c, "tag": b + 3, "anchor": [0.5, 0.5],
                    "position": corner_point(corner, DIE_POINTS[0]), "size": [76, 76],
                    "backgroundColor": [255, 255, 255], "backgroundOpacity": 150})
    return out


def layout(sites, routes, aprons, origins, m):
    board = {"class": "Layout", "name": "Panel_Map", "position": list(MAP_ORIGIN), "size": [BOARD, BOARD],
             "backgroundColor": list(BOARD_COLOUR), "children": board_children(sites, routes, aprons, origins, m)}
    pause = {"class": "Button", "name": "Btn_Pause", "position": [360, 1160], "normal": "MainScene/Pause.png"}
    root = {"class": "Layout", "name": "Panel_Root", "size": [DESIGN_W, DESIGN_H],
            "children": seat_widgets(m) + [board, pause]}
    return {"version": 1, "orientation": m, "generatedBy": "tools/gen_flychess_boards.py", "root": root}


def dump(doc):
    # One widget a line keeps the files readable and their diffs small.
    def widget(w, indent):
        kids = w.get("children")
        head = {k: v for k, v in w.items() if k != "children"}
        text = json.dumps(head, separators=(", ", ": "))
        if not kids:
            return " " * indent + text
        inner = ",\n".join(widget(k, indent + 2) for k in kids)
        return " " * indent + text[:-1] + ', "children": [\n' + inner + "\n" + " " * indent + "]}"

    top = {k: v for k, v in doc.items() if k != "root"}
    return json.dumps(top)[:-1] + ', "root":\n' + widget(doc["root"], 2) + "\n}\n"


# ---------------------------------------------------------------- the Ludo board
#
# FC_LudoScene.json from the cell tables in src/flychess/LudoBoard.cpp. The board is a 15 x 15
# grid with the home square (columns and rows 6-8) in the middle and a base square of 6 x 6 in
# each corner. Ring cell 100 stands at column 6, row 1; each ring cell steps in its own facing to
# the next one, and a step into the home square goes round its corner along the next cell's
# facing. A home column runs from the ring cell at route index 50 in the column's facing. The
# base of a colour is the corner square on the left of the facing of its start cell. The screen
# rotates "Panel_Map" about its centre, so the cells carry no turn of their own.

LUDO_TABLES = os.path.join(ROOT, "src", "flychess", "LudoBoard.cpp")
LUDO_FILE = "FC_LudoScene.json"
LUDO_PITCH = 46
LUDO_CELL = 42
LUDO_BOARD = 15 * LUDO_PITCH
LUDO_CENTRE = (360, 692)
LUDO_STARTS = [100, 113, 126, 139]
LUDO_HOME_COLUMNS = [218, 200, 206, 212]
LUDO_BASES = [400, 412, 408, 404]
LUDO_HOME_FACING = [0, 3, 1, 2]


def ludo_tables(text):
    def records(name):
        m = re.search(re.escape(name) + r"\s*=\s*\{(.*?)\};", text, re.S)
        if not m:
            sys.exit("gen_flychess_boards: %s not found in %s" % (name, LUDO_TABLES))
        out = []
        for r in re.finditer(r"\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\w+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}", m.group(1)):
            out.append({"id": int(r.group(1)), "colour": int(r.group(2)), "safe": int(r.group(5)),
                        "direction": int(r.group(6))})
        return {c["id"]: c for c in out}

    return records("g_arrLudoCells[]"), records("g_arrLudoBaseSlots[]")


def in_home_square(p):
    return 6 <= p[0] <= 8 and 6 <= p[1] <= 8


def ludo_grid(cells, slots):
    ring = [i for i in sorted(cells) if i < 200]
    if ring != list(range(100, 152)):
        sys.exit("gen_flychess_boards: the Ludo ring is not 100..151")
    pos = {100: (6, 1)}
    for i in ring:
        nxt = 100 if i == 151 else i + 1
        p = add(pos[i], STEP[cells[i]["direction"]])
        if in_home_square(p):
            p = add(p, STEP[cells[nxt]["direction"]])
        p = (int(p[0]), int(p[1]))
        if nxt == 100:
            if p != pos[100]:
                sys.exit("gen_flychess_boards: the Ludo ring does not close")
        else:
            pos[nxt] = p
    if len(set(pos.values())) != 52 or not all(0 <= x <= 14 and 0 <= y <= 14 for x, y in pos.values()):
        sys.exit("gen_flychess_boards: the Ludo ring does not fit the grid")
    owner = {}
    for c in range(4):
        turn_cell = 100 + (LUDO_STARTS[c] - 100 + 50) % 52
        p = pos[turn_cell]
        for k in range(6):
            cell = LUDO_HOME_COLUMNS[c] + k
            if cells[cell]["direction"] != LUDO_HOME_FACING[c]:
                sys.exit("gen_flychess_boards: home cell %d faces the wrong way" % cell)
            p = add(p, STEP[LUDO_HOME_FACING[c]])
            pos[cell] = (int(p[0]), int(p[1]))
            owner[cell] = c
    bases = []
    for c in range(4):
        fx, fy = STEP[cells[LUDO_STARTS[c]]["direction"]]
        lx, ly = -fy, fx
        sx, sy = pos[LUDO_STARTS[c]]
        # The corner square beside the start cell, on its left.
        qx = 0 if sx + 2 * lx < 7 else 9
        qy = 0 if sy + 2 * ly < 7 else 9
        bases.append((qx, qy))
        for n in range(4):
            slot = LUDO_BASES[c] + n
            if slots[slot]["colour"] != c:
                sys.exit("gen_flychess_boards: base slot %d is not of colour %d" % (slot, c))
            pos[slot] = (qx + 1.5 + 2 * (n % 2), qy + 1.5 + 2 * (n // 2))
            owner[slot] = c
    return pos, owner, bases


def ludo_to_panel(p):
    return [round((p[0] + 0.5) * LUDO_PITCH), round((p[1] + 0.5) * LUDO_PITCH)]


def ludo_layout(cells, slots):
    pos, owner, bases = ludo_grid(cells, slots)
    children = []
    for c, (qx, qy) in enumerate(bases):
        middle = ludo_to_panel((qx + 2.5, qy + 2.5))
        children.append(panel("Base_%d" % c, middle, (6 * LUDO_PITCH - 4, 6 * LUDO_PITCH - 4), COLOURS[c], z=-2))
        children.append(panel("Base_Yard_%d" % c, middle, (4 * LUDO_PITCH + 8, 4 * LUDO_PITCH + 8),
                              (255, 255, 255), z=-1))
    # The home square; the home columns end on the middles of its sides.
    children.append(panel("Home", ludo_to_panel((7, 7)), (3 * LUDO_PITCH, 3 * LUDO_PITCH), (90, 90, 90), z=-1))
    start_of = {s: c for c, s in enumerate(LUDO_STARTS)}
    for i in sorted(cells):
        cell = cells[i]
        if i in start_of:
            colour = COLOURS[start_of[i]]
        elif i in owner:
            colour = tint(COLOURS[owner[i]], 0.2)
        elif cell["safe"]:
            colour = (200, 200, 200)
        else:
            colour = (255, 255, 255)
        w = panel("Cell_%d" % i, ludo_to_panel(pos[i]), (LUDO_CELL, LUDO_CELL), colour, tag=i)
        if cell["safe"] and i not in owner:
            w["children"] = [{"class": "Text", "name": "Star_%d" % i, "position": [LUDO_CELL // 2, LUDO_CELL // 2],
                              "text": "\u2605", "fontSize": 30, "textColor": [120, 120, 120, 255]}]
        children.append(w)
    for i in sorted(slots):
        children.append(panel("Slot_%d" % i, ludo_to_panel(pos[i]), (LUDO_CELL + 6, LUDO_CELL + 6),
                              tint(COLOURS[owner[i]], 0.45), tag=i))
    board = {"class": "Layout", "name": "Panel_Map", "anchor": [0.5, 0.5], "position": list(LUDO_CENTRE),
             "size": [LUDO_BOARD, LUDO_BOARD], "backgroundColor": [70, 70, 70], "children": children}
    root = {"class": "Layout", "name": "Panel_Root", "size": [DESIGN_W, DESIGN_H], "children": [board]}
    return {"version": 1, "generatedBy": "tools/gen_flychess_boards.py", "root": root}


def ludo_files():
    with open(LUDO_TABLES, encoding="utf-8") as f:
        cells, slots = ludo_tables(f.read())
    return {LUDO_FILE: dump(ludo_layout(cells, slots))}


def main():
    check = "--check" in sys.argv[1:]
    with open(TABLES, encoding="utf-8") as f:
        sites, routes, aprons, origins = parse_tables(f.read())
    stale = []
    outputs = {name: dump(layout(sites, routes, aprons, origins, m)) for m, name in FILES.items()}
    outputs.update(ludo_files())
    for name, text in outputs.items():
        path = os.path.join(OUT_DIR, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    # The fight variant's layouts and plane pictures (tools/fight_boards.py).
    import fight_boards
    stale += fight_boards.run(dump, check)
    if check and stale:
        sys.exit("gen_flychess_boards: out of date: " + ", ".join(stale))
    if not check:
        print("gen_flychess_boards: wrote " + (", ".join(stale) if stale else "nothing (up to date)"))


if __name__ == "__main__":
    main()
