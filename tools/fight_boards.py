"""The fight variant's part of tools/gen_flychess_boards.py: the four layouts FC_FightScene0.json ..
FC_FightScene3.json and the fight planes' pictures, both from the fight board table in
src/flychess/FightSite.cpp, so that what is drawn always matches the rules.

* Each ring cell's direction is the heading of a plane standing on it, which is also the way to
  the next cell (0 left, 1 down, 2 up, 3 right with red at the bottom-left): walking the ring one
  step at a time gives each cell its square, and the walk must come back to the first cell. The
  ring is four loops; each colour's shortcut crosses the mouth of one of them.
* A start point stands one step before the cell that a 1 takes its planes to (ring index
  6 * colour + 1), facing it; its three hangar slots fill the 2 by 2 corner block behind it.
* The same headings choose the plane pictures: picture index k faces the direction k, so a plane
  drawn with the picture the rules pick for its cell faces along the ring.

Orientation m (the colour drawn at the bottom-left corner) turns the board by m quarter turns
anticlockwise. Cells are panels named "Image_<id>" under "Img_Map"; the planes stand on their
centres.
"""
import json
import math
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402  (the picture library)

cairo = pictures.cairo

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "src", "flychess", "FightSite.cpp")
PUB = os.path.join(ROOT, "res", "FlyingChessSkin6", "pub")
LAYOUTS = {m: "FC_FightScene%d.json" % m for m in range(4)}

DESIGN_W, DESIGN_H = 720, 1280
PITCH = 88
MAP_SIZE = 660
MAP_ORIGIN = (30, 345)
CELL = 76
HANGAR_CELL = 66
PLANE = 56

# Directions with red at the bottom-left: 0 left, 1 down, 2 up, 3 right.
STEP = {0: (-1, 0), 1: (0, -1), 2: (0, 1), 3: (1, 0)}

COLOURS = [(222, 64, 58), (240, 190, 30), (48, 118, 214), (50, 166, 82)]  # red, yellow, blue, green
LETTERS = "rybg"
MAP_COLOUR = (36, 44, 62)
BACKGROUND = "#1b2233"
DIE_POINTS = [(200, 225), (200, 1145), (520, 1145), (520, 225)]
# The flight set's one different picture per colour (the index the flight leaves with).
FLIGHT_INDEX = {0: 1, 1: 0, 2: 3, 3: 2}


def parse_table(text):
    m = re.search(r"g_arrFightPath\[FIGHT_PATH_ROWS\]\s*=\s*\{(.*?)\};", text, re.S)
    if not m:
        sys.exit("gen_flychess_boards: g_arrFightPath not found in %s" % TABLE)
    rows = []
    for r in re.finditer(r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}",
                         m.group(1)):
        rows.append(dict(zip(("id", "colour", "kind", "special", "stop", "direction"), map(int, r.groups()))))
    if len(rows) != 40:
        sys.exit("gen_flychess_boards: the fight table has %d rows, not 40" % len(rows))
    return rows


def add(a, b, k=1.0):
    return (a[0] + k * b[0], a[1] + k * b[1])


def grid_positions(rows):
    ring = rows[:24]
    pos = {ring[0]["id"]: (0.0, 0.0)}
    for i in range(23):
        pos[ring[i + 1]["id"]] = add(pos[ring[i]["id"]], STEP[ring[i]["direction"]])
    if add(pos[ring[23]["id"]], STEP[ring[23]["direction"]]) != (0.0, 0.0):
        sys.exit("gen_flychess_boards: the fight ring does not close")
    if len(set(pos.values())) != 24:
        sys.exit("gen_flychess_boards: two fight ring cells share a square")
    for c in range(4):
        entry = next(i for i, r in enumerate(ring) if r["colour"] == c and r["special"] == 1)
        exit_ = next(i for i, r in enumerate(ring) if r["colour"] == c and r["special"] == 2)
        if (entry + 4) % 24 != exit_:
            sys.exit("gen_flychess_boards: the shortcut of colour %d is not four cells long" % c)
        (x1, y1), (x2, y2) = pos[ring[entry]["id"]], pos[ring[exit_]["id"]]
        if abs(x2 - x1) + abs(y2 - y1) != 2 or (x1 != x2 and y1 != y2):
            sys.exit("gen_flychess_boards: the shortcut of colour %d does not cross a loop" % c)
    xs = [p[0] for p in pos.values()]
    ys = [p[1] for p in pos.values()]
    centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
    owner = {}
    for c in range(4):
        start = rows[24 + c]
        forward = STEP[start["direction"]]
        first = pos[ring[(6 * c + 1) % 24]["id"]]
        s = add(first, forward, -1)
        if s in pos.values():
            sys.exit("gen_flychess_boards: the start point of colour %d is on the ring" % c)
        left = (-forward[1], forward[0])
        # The corner block stands a little off the ring.
        out = add((-forward[0] * 0.22, -forward[1] * 0.22), left, 0.22)
        pos[start["id"]] = add(s, out)
        owner[start["id"]] = c
        slots = [add(s, forward, -1), add(s, left), add(add(s, forward, -1), left)]
        for k, slot in enumerate(slots):
            row = rows[28 + 3 * c + k]
            if row["colour"] != c:
                sys.exit("gen_flychess_boards: hangar slot %d is not of colour %d" % (row["id"], c))
            pos[row["id"]] = add(slot, out)
            owner[row["id"]] = c
    return pos, owner, centre


def turn(p, centre, m):
    x, y = p[0] - centre[0], p[1] - centre[1]
    for _ in range(m):
        x, y = -y, x
    return (x + centre[0], y + centre[1])


def to_map(p, centre):
    return (round((p[0] - centre[0]) * PITCH + MAP_SIZE / 2), round((p[1] - centre[1]) * PITCH + MAP_SIZE / 2))


def tint(colour, amount):
    return [round(v + (255 - v) * amount) for v in colour]


def panel(name, position, size, colour, opacity=None, z=None, tag=None, children=None):
    w = {"class": "Layout", "name": name, "anchor": [0.5, 0.5], "position": list(position), "size": list(size),
         "backgroundColor": list(colour)}
    if opacity is not None:
        w["backgroundOpacity"] = opacity
    if tag is not None:
        w["tag"] = tag
    if z is not None:
        w["zOrder"] = z
    if children:
        w["children"] = children
    return w


def board_children(rows, m):
    pos, owner, centre = grid_positions(rows)
    at = {i: to_map(turn(p, centre, m), centre) for i, p in pos.items()}
    for i, (x, y) in at.items():
        if not (CELL / 2 <= x <= MAP_SIZE - CELL / 2 and CELL / 2 <= y <= MAP_SIZE - CELL / 2):
            sys.exit("gen_flychess_boards: fight cell %d falls off the board" % i)
    children = []
    ring = rows[:24]
    # A backdrop under each colour's hangar block.
    for c in range(4):
        ids = [rows[24 + c]["id"]] + [rows[28 + 3 * c + k]["id"] for k in range(3)]
        xs = [at[i][0] for i in ids]
        ys = [at[i][1] for i in ids]
        middle = ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        side = max(max(xs) - min(xs), max(ys) - min(ys)) + CELL + 12
        children.append(panel("Hangar_%d" % c, middle, (side, side), COLOURS[c], opacity=90, z=-2))
    # The shortcuts: a bar across the mouth of a loop, in the colour that flies it.
    for c in range(4):
        entry = next(r for r in ring if r["colour"] == c and r["special"] == 1)
        exit_ = next(r for r in ring if r["colour"] == c and r["special"] == 2)
        (x1, y1), (x2, y2) = at[entry["id"]], at[exit_["id"]]
        size = (abs(x2 - x1) or 14, abs(y2 - y1) or 14)
        children.append(panel("Shortcut_%d" % c, ((x1 + x2) // 2, (y1 + y2) // 2), size, COLOURS[c],
                              opacity=200, z=-1))
    for r in ring:
        colour = COLOURS[r["colour"]]
        marks = []
        if r["special"]:
            # Entry and exit of a shortcut carry a white ring.
            marks.append(panel("Mark_%d" % r["id"], (CELL // 2, CELL // 2), (CELL - 28, CELL - 28),
                               (255, 255, 255), opacity=120))
        children.append(panel("Image_%d" % r["id"], at[r["id"]], (CELL, CELL), colour, children=marks))
    for c in range(4):
        s = rows[24 + c]
        children.append(panel("Image_%d" % s["id"], at[s["id"]], (CELL, CELL), tint(COLOURS[c], 0.2),
                              children=[panel("Mark_%d" % s["id"], (CELL // 2, CELL // 2), (CELL - 20, CELL - 20),
                                              COLOURS[c])]))
        for k in range(3):
            h = rows[28 + 3 * c + k]
            children.append(panel("Image_%d" % h["id"], at[h["id"]], (HANGAR_CELL, HANGAR_CELL),
                                  tint(COLOURS[c], 0.55)))
    return children


def corner_point(corner, point):
    x, y = point
    if corner in (2, 3):
        x = DESIGN_W - x
    if corner in (1, 2):
        y += DIE_POINTS[1][1] - DIE_POINTS[0][1]
    return [x, y]


def seat_widgets(m):
    out = []
    for corner in range(4):
        c = (m + corner) % 4
        b = 1000 * (c + 1)
        out.append({"class": "Layout", "name": "Seat_%d" % c, "tag": b + 0, "anchor": [0.5, 0.5],
                    "position": corner_point(corner, (150, 240)), "size": [290, 190],
                    "backgroundColor": tint(COLOURS[c], 0.3), "backgroundOpacity": 200})
        out.append({"class": "Layout", "name": "Dice_Frame_%d" % c, "tag": b + 1, "anchor": [0.5, 0.5],
                    "position": corner_point(corner, DIE_POINTS[0]), "size": [76, 76],
                    "backgroundColor": [255, 255, 255], "backgroundOpacity": 150})
        out.append({"class": "ImageView", "name": "Img_Pointer_%d" % c, "tag": b + 2,
                    "position": corner_point(corner, (272, 225)), "image": "MainScene/Pointer.png",
                    "rotation": 0 if corner in (0, 1) else 180})
        hits = {"class": "Layout", "name": "Hits_%d" % c, "tag": b + 5, "anchor": [0.5, 0.5],
                "position": corner_point(corner, (78, 215)), "size": [120, 64],
                "backgroundColor": [30, 30, 40], "backgroundOpacity": 160,
                "children": [{"class": "ImageView", "name": "Img_Hit_%d" % c, "position": [30, 32],
                              "image": "fightfly_all/FlyShoot.png"},
                             {"class": "TextAtlas", "name": "AtlasLabel_Real", "position": [84, 32], "text": "0",
                              "charMap": "fightfly_all/HitNumber.png", "itemWidth": 28, "itemHeight": 44,
                              "startChar": "0"}]}
        out.append(hits)
    return out


def layout(rows, m):
    board = {"class": "Layout", "name": "Img_Map", "position": list(MAP_ORIGIN), "size": [MAP_SIZE, MAP_SIZE],
             "backgroundColor": list(MAP_COLOUR), "backgroundOpacity": 230, "children": board_children(rows, m)}
    pause = {"class": "Button", "name": "Btn_Pause", "position": [360, 1160], "normal": "MainScene/Pause.png"}
    root = {"class": "Layout", "name": "Panel_Root", "size": [DESIGN_W, DESIGN_H],
            "children": seat_widgets(m) + [board, pause]}
    return {"version": 1, "orientation": m, "generatedBy": "tools/gen_flychess_boards.py", "root": root}


# ---------------------------------------------------------------- pictures

def rgb01(colour):
    return tuple(v / 255.0 for v in colour)


def new_surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def polygon(cr, points):
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()


# Picture index k faces: 0 left, 1 down, 2 up, 3 right (screen y grows downwards in cairo).
HEADING_ANGLE = {0: math.pi, 1: math.pi / 2, 2: -math.pi / 2, 3: 0.0}


def draw_plane(colour, index, style):
    """A plane seen from above, nose towards its heading; style "plain", "flight" (motion streaks
    behind it) or "jump" (a bright ring round it)."""
    s, cr = new_surface(PLANE, PLANE)
    r, g, b = rgb01(colour)
    half = PLANE / 2
    if style == "jump":
        cr.arc(half, half, half - 2, 0, 2 * math.pi)
        cr.set_source_rgba(1, 0.95, 0.4, 0.85)
        cr.set_line_width(4)
        cr.stroke()
    cr.translate(half, half)
    cr.rotate(HEADING_ANGLE[index])
    if style == "flight":
        cr.set_source_rgba(1, 1, 1, 0.8)
        cr.set_line_width(3)
        for dy in (-9, 0, 9):
            cr.move_to(-26, dy)
            cr.line_to(-16, dy)
            cr.stroke()
    # Nose along +x: fuselage, wings, tail.
    body = [(22, 0), (14, -4), (-16, -4), (-20, 0), (-16, 4), (14, 4)]
    wings = [(6, -4), (-4, -21), (-10, -21), (-6, -4), (-6, 4), (-10, 21), (-4, 21), (6, 4)]
    tail = [(-12, -4), (-18, -11), (-21, -11), (-19, -3), (-19, 3), (-21, 11), (-18, 11), (-12, 4)]
    for shape in (wings, tail, body):
        polygon(cr, shape)
        cr.set_source_rgba(r, g, b, 1)
        cr.fill()
        polygon(cr, shape)
        cr.set_source_rgba(r * 0.45, g * 0.45, b * 0.45, 1)
        cr.set_line_width(1.5)
        cr.stroke()
    cr.arc(10, 0, 2.5, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.9)
    cr.fill()
    s.flush()
    return s


def draw_shell():
    s, cr = new_surface(24, 24)
    cr.arc(12, 12, 9, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.55, 0.1, 1)
    cr.fill()
    cr.arc(9, 9, 3.5, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.95, 0.6, 1)
    cr.fill()
    return s


def draw_box(size, colour, width, cross):
    s, cr = new_surface(size, size)
    r, g, b = rgb01(colour)
    cr.set_source_rgba(r, g, b, 1)
    cr.set_line_width(width)
    cr.rectangle(width, width, size - 2 * width, size - 2 * width)
    cr.stroke()
    if cross:
        m = size / 2
        for (x1, y1, x2, y2) in ((m, 6, m, 22), (m, size - 22, m, size - 6), (6, m, 22, m), (size - 22, m, size - 6, m)):
            cr.move_to(x1, y1)
            cr.line_to(x2, y2)
            cr.stroke()
    return s


def draw_digits():
    """The hit counter's character sheet: "0" to "9", 28 by 44 each."""
    s, cr = new_surface(280, 44)
    cr.select_font_face(pictures.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(40)
    cr.set_source_rgba(1, 0.85, 0.2, 1)
    for d in range(10):
        text = str(d)
        ext = cr.text_extents(text)
        cr.move_to(28 * d + (28 - ext.width) / 2 - ext.x_bearing, 22 - ext.height / 2 - ext.y_bearing)
        cr.show_text(text)
    return s


def draw_blast(step, steps):
    """A bomb frame: a fireball growing and fading."""
    s, cr = new_surface(96, 96)
    k = (step + 1) / steps
    cr.arc(48, 48, 12 + 34 * k, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.45, 0.05, 1 - 0.6 * k)
    cr.fill()
    cr.arc(48, 48, 6 + 22 * k, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.9, 0.3, 1 - 0.7 * k)
    cr.fill()
    return s


def draw_aim(step, steps):
    """An aim frame: the red box closing in on its target."""
    size = 84
    s, cr = new_surface(size, size)
    inset = 2 + 14 * step / max(steps - 1, 1)
    cr.set_source_rgba(0.92, 0.16, 0.16, 1)
    cr.set_line_width(4)
    cr.rectangle(inset, inset, size - 2 * inset, size - 2 * inset)
    cr.stroke()
    cr.arc(size / 2, size / 2, 4, 0, 2 * math.pi)
    cr.fill()
    return s


def picture_set():
    """Every generated picture: (path under res/FlyingChessSkin6/pub, surface maker)."""
    out = []
    for c in range(4):
        for i in range(4):
            out.append(("fightfly_all/%s%d.png" % (LETTERS[c], i + 1), lambda c=c, i=i: draw_plane(COLOURS[c], i, "plain")))
            out.append(("fightfly_all/jump/jmp_%s%d.png" % (LETTERS[c], i + 1),
                        lambda c=c, i=i: draw_plane(COLOURS[c], i, "jump")))
        i = FLIGHT_INDEX[c]
        out.append(("fightfly_all/jump_%s%d.png" % (LETTERS[c], i + 1), lambda c=c, i=i: draw_plane(COLOURS[c], i, "flight")))
    out.append(("fightfly_all/FlyShoot.png", draw_shell))
    for k in range(7):
        out.append(("fightfly_all/FlyBomb/FlyBomb_%d.png" % (k + 1), lambda k=k: draw_blast(k, 7)))
    for k in range(9):
        out.append(("fightfly_all/MiaoZhun/MiaoZhun_%d.png" % (k + 1), lambda k=k: draw_aim(k, 9)))
    out.append(("fightfly_all/Fight_ShootBox.png", lambda: draw_box(84, (235, 40, 40), 4, True)))
    out.append(("fightfly_all/EndFlag.png", lambda: draw_box(84, (250, 250, 250), 3, False)))
    out.append(("fightfly_all/HitNumber.png", draw_digits))
    out.append(("fightfly_all/Fight_Bg.png", lambda: pictures.draw_panel(720, 1280, BACKGROUND, [], 10, border=False)))
    return out


def run(dump, check):
    """Writes (or with check only compares) the fight layouts and pictures; the stale names."""
    with open(TABLE, encoding="utf-8") as f:
        rows = parse_table(f.read())
    stale = []
    for m, name in LAYOUTS.items():
        text = dump(layout(rows, m))
        path = os.path.join(PUB, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for name, make in picture_set():
        surface = make()
        data = pictures.png_bytes(surface)
        path = os.path.join(PUB, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(name)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    return stale
