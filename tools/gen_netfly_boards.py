#!/usr/bin/env python3
"""Draws the online match's boards and planes and writes its two layouts.

The points are the match screen's own (src/netfly/NetFlyBoardGeometry.cpp): the classic and Ludo
tracks for the bottom colour, the fight ring, the hangars and the take-off spots, so the cells of
the pictures lie under the planes the screen places. Pictures (res/NetFlyingChess/pub/NetFlyGameLayer):

* ChessBoard_0.png, ChessBoard_1.png, ChessBoard_2.png: the classic, fight and Ludo boards as
  they show before the colours are dealt (Ludo is turned by the screen for the own colour);
* ChessBoard_0_<c>.png, ChessBoard_1_<c>.png: the classic and fight boards dressed for own colour c
  at the bottom;
* classicFly/Classicplane_<c>_0.png (nose up) and fightFly/fight_plane_<c>_<d>.png (direction d:
  0 up, then a quarter turn clockwise each), dice_<n>.png and btnSafeStar.png.

Layouts: NetFlyGameLayerUI_1.json (classic and Ludo) and NetFlyGameLayerFightUI_1.json, with the
board image "Image_board", the hidden markers "Image_map_point_<k>" (the classic track point of
position k + 1) and "Image_plane_init_pos_<c>_<p>" (the Ludo hangars of the unturned board), the
seat widgets, and the strike display of the fight board.

Usage: tools/gen_netfly_boards.py [--check]   (--check: only compare with the files in res/)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo

ROOT = shell.ROOT
OUT = os.path.join(ROOT, "res", "NetFlyingChess", "pub")
PICS = "NetFlyGameLayer"
COLOURS = [(0.87, 0.25, 0.23), (0.94, 0.75, 0.12), (0.19, 0.46, 0.84), (0.20, 0.65, 0.32)]
PAPER = (0.98, 0.94, 0.84)
BOARD_W, BOARD_H = 720, 720
BOARD_Y0 = 353  # the board picture covers y 353..1073 of the layout
PI = 3.14159


# ---- the match screen's points ----

def classic_pos(p):
    r = 90.0
    rad = lambda d: d * PI / 180.0
    if p == 1:
        return (192, 373)
    if 2 <= p <= 5:
        a = rad(165 - 30 * (p - 1))
        return (297 - r * math.sin(a), 481 + r * math.cos(a))
    if 6 <= p <= 11:
        a = rad(45 + 30 * (p - 6))
        return (127 + r * math.cos(a), 648 - r * math.sin(a))
    if p == 12:
        return (40, 709)
    if 13 <= p <= 18:
        a = rad(75 + 30 * (p - 13))
        return (127 - r * math.sin(a), 775 - r * math.cos(a))
    if 19 <= p <= 24:
        a = rad(45 + 30 * (p - 19))
        return (297 - r * math.sin(a), 946 - r * math.cos(a))
    if p == 25:
        return (360, 1028)
    if 26 <= p <= 31:
        a = rad(15 - 30 * (p - 26))
        return (425 - r * math.sin(a), 946 + r * math.cos(a))
    if 32 <= p <= 37:
        a = rad(45 + 30 * (p - 32))
        return (594 - r * math.cos(a), 775 + r * math.sin(a))
    if p == 38:
        return (679, 709)
    if 39 <= p <= 44:
        a = rad(75 + 30 * (p - 39))
        return (594 + r * math.sin(a), 648 + r * math.cos(a))
    if 45 <= p <= 50:
        a = rad(45 + 30 * (p - 45))
        return (425 + r * math.sin(a), 478 + r * math.cos(a))
    if p == 51:
        return (361, 393)
    if 52 <= p <= 57:
        return (361, 456 + 42 * (p - 52))
    return (0, 0)


def ludo_pos(p):
    if 1 <= p <= 5:
        return (310, 378 + 48 * p)
    if 6 <= p <= 11:
        return (310 - 48 * (p - 5), 666)
    if p in (12, 13):
        return (22, 666 + 48 * (p - 11))
    if 14 <= p <= 18:
        return (22 + 48 * (p - 13), 762)
    if 19 <= p <= 24:
        return (310, 762 + 48 * (p - 18))
    if p in (25, 26):
        return (310 + 48 * (p - 24), 1050)
    if 27 <= p <= 31:
        return (406, 1050 - 48 * (p - 26))
    if 32 <= p <= 37:
        return (406 + 48 * (p - 31), 762)
    if p in (38, 39):
        return (694, 762 - 48 * (p - 37))
    if 40 <= p <= 44:
        return (694 - 48 * (p - 39), 666)
    if 45 <= p <= 50:
        return (406, 666 - 48 * (p - 44))
    if p == 51:
        return (358, 378)
    if 52 <= p <= 57:
        return (358, 378 + 48 * (p - 51))
    return (0, 0)


def turn_seat(pt, seat):
    x, y = pt
    return [(x, y), (y - 353, 1073 - x), (720 - x, 1426 - y), (1073 - y, x + 353)][seat]


FIGHT_TRACK = [((294, 621), (-60, -40)), ((176, 621), (-60, 40)), ((176, 694), (60, 40)), ((176, 764), (-60, 40)),
               ((176, 836), (60, 40)), ((292, 836), (60, -40)), ((411, 836), (60, 40)), ((529, 836), (60, -40)),
               ((529, 766), (-60, -40)), ((529, 691), (60, -40)), ((529, 623), (-60, -40)), ((410, 621), (-60, 40))]
FIGHT_BASE = [(362, 551), (90, 725), (362, 894), (620, 725)]
FIGHT_HANGAR = [[(-70, -60), (-5, -60), (60, -60)], [(-60, 60), (-60, 0), (-60, -60)],
                [(-70, 60), (-5, 60), (60, 60)], [(65, 60), (65, 0), (65, -60)]]
CLASSIC_HANGAR = [(55, 408), (55, 962), (609, 962), (609, 408)]
CLASSIC_HANGAR_OFFSET = [(0, 0), (0, 54), (58, 54), (58, 0)]
# Ludo yards of the unturned board (colour c at screen seat c): a square of four round the
# corner left of each colour's first cell.
LUDO_YARD = [(142, 498), (142, 930), (574, 930), (574, 498)]
LUDO_YARD_OFFSET = [(-40, -40), (-40, 40), (40, 40), (40, -40)]
DICE = [(205, 243), (205, 1165), (517, 1165), (517, 243)]


def fight_point(m):
    (bx, by), (sx, sy) = FIGHT_TRACK[(m - 2) // 2]
    k = (m - 2) % 2
    return (bx + k * sx, by + k * sy)


# ---- drawing ----

def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def on_board(pt):
    return (pt[0], BOARD_H - (pt[1] - BOARD_Y0))


def disc(cr, pt, radius, colour, alpha=1.0, ring=None):
    x, y = on_board(pt)
    cr.arc(x, y, radius, 0, 2 * math.pi)
    cr.set_source_rgba(*colour, alpha)
    cr.fill()
    if ring:
        cr.arc(x, y, radius, 0, 2 * math.pi)
        cr.set_source_rgba(*ring, 1)
        cr.set_line_width(2)
        cr.stroke()


def square(cr, pt, half, colour, alpha=1.0):
    x, y = on_board(pt)
    cr.rectangle(x - half, y - half, 2 * half, 2 * half)
    cr.set_source_rgba(*colour, alpha)
    cr.fill()
    cr.rectangle(x - half, y - half, 2 * half, 2 * half)
    cr.set_source_rgba(0.3, 0.25, 0.2, 1)
    cr.set_line_width(1.5)
    cr.stroke()


def paper(cr):
    cr.set_source_rgba(*PAPER, 1)
    cr.paint()


def tint(c, amount):
    return tuple(v + (1 - v) * amount for v in c)


GREY = (0.72, 0.70, 0.66)
INK = (0.3, 0.25, 0.2)


def classic_board(own):
    s, cr = surface(BOARD_W, BOARD_H)
    paper(cr)
    for seat in range(4):
        colour = COLOURS[(own + seat) % 4] if own is not None else GREY
        bx, by = CLASSIC_HANGAR[seat]
        square(cr, (bx + 29, by + 27), 52, tint(colour, 0.55))
        for ox, oy in CLASSIC_HANGAR_OFFSET:
            disc(cr, (bx + ox, by + oy), 20, tint(colour, 0.25), ring=INK)
        for p in range(1, 58):
            # Position p of the bottom colour's track is cell colour (own + (p - 3)) of the ring.
            if p <= 51:
                cell_colour = COLOURS[(own + seat + (p - 3)) % 4] if own is not None else GREY
                if p == 1:
                    cell_colour = tint(colour, 0.4)
            else:
                cell_colour = tint(colour, 0.2)
            if seat and p <= 51 and p != 1:
                continue  # one ring, drawn from the bottom seat's positions
            disc(cr, turn_seat(classic_pos(p), seat), 21, cell_colour, ring=INK)
    return s


def fight_board(own):
    s, cr = surface(BOARD_W, BOARD_H)
    paper(cr)
    for m in range(2, 26):
        # Pairs of the ring belong to the colours in turn from the own colour's start.
        colour = COLOURS[(own + (m - 2) // 6) % 4] if own is not None else GREY
        square(cr, fight_point(m), 24, tint(colour, 0.15))
    for seat in range(4):
        colour = COLOURS[(own + seat) % 4] if own is not None else GREY
        disc(cr, FIGHT_BASE[seat], 26, tint(colour, 0.3), ring=INK)
        for ox, oy in FIGHT_HANGAR[seat]:
            bx, by = FIGHT_BASE[seat]
            disc(cr, (bx + ox, by + oy), 18, tint(colour, 0.6), ring=INK)
    return s


def ludo_board():
    s, cr = surface(BOARD_W, BOARD_H)
    paper(cr)
    for c in range(4):
        yx, yy = LUDO_YARD[c]
        square(cr, (yx, yy), 110, tint(COLOURS[c], 0.3))
        for ox, oy in LUDO_YARD_OFFSET:
            disc(cr, (yx + ox, yy + oy), 20, (1, 1, 1), ring=INK)
    for p in range(1, 58):
        for c in range(4):
            if p <= 51 and c:
                continue
            pt = turn_seat(ludo_pos(p), c)
            if p > 51:
                colour = tint(COLOURS[c], 0.2)
            elif p == 1:
                colour = COLOURS[0]
            else:
                colour = (1, 1, 1)
            square(cr, pt, 23, colour)
    for c in range(1, 4):
        square(cr, turn_seat(ludo_pos(1), c), 23, COLOURS[c])
    return s


def plane(colour, direction, size):
    s, cr = surface(size, size)
    cr.translate(size / 2, size / 2)
    cr.rotate(direction * math.pi / 2)
    k = size / 40.0
    outline = [(0, -18), (4, -8), (17, 2), (17, 6), (4, 3), (3, 12), (8, 16), (8, 18), (0, 16), (-8, 18),
               (-8, 16), (-3, 12), (-4, 3), (-17, 6), (-17, 2), (-4, -8)]
    for width, col in ((4.0, (0.15, 0.12, 0.1)), (0, colour)):
        cr.move_to(outline[0][0] * k, outline[0][1] * k)
        for x, y in outline[1:]:
            cr.line_to(x * k, y * k)
        cr.close_path()
        cr.set_source_rgba(*col, 1)
        if width:
            cr.set_line_width(width)
            cr.stroke()
        else:
            cr.fill()
    return s


def die(n):
    size = 72
    s, cr = surface(size, size)
    cr.rectangle(2, 2, size - 4, size - 4)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.fill()
    cr.rectangle(2, 2, size - 4, size - 4)
    cr.set_source_rgba(*INK, 1)
    cr.set_line_width(3)
    cr.stroke()
    pips = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
            4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
            6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[n]
    for x, y in pips:
        cr.arc(size / 2 + 18 * x, size / 2 + 18 * y, 7, 0, 2 * math.pi)
        cr.set_source_rgba(*(COLOURS[0] if n in (1, 4) else (0.1, 0.1, 0.1)), 1)
        cr.fill()
    return s


def star():
    s, cr = surface(40, 40)
    for i in range(10):
        r = 17 if i % 2 == 0 else 7
        a = -math.pi / 2 + i * math.pi / 5
        (cr.move_to if i == 0 else cr.line_to)(20 + r * math.cos(a), 20 + r * math.sin(a))
    cr.close_path()
    cr.set_source_rgba(0.55, 0.5, 0.45, 1)
    cr.fill()
    return s


def pictures():
    out = {}
    out["ChessBoard_0.png"] = classic_board(None)
    out["ChessBoard_1.png"] = fight_board(None)
    out["ChessBoard_2.png"] = ludo_board()
    for c in range(4):
        out["ChessBoard_0_%d.png" % c] = classic_board(c)
        out["ChessBoard_1_%d.png" % c] = fight_board(c)
        out["classicFly/Classicplane_%d_0.png" % c] = plane(COLOURS[c], 0, 40)
        for d in range(4):
            out["fightFly/fight_plane_%d_%d.png" % (c, d)] = plane(COLOURS[c], d, 48)
    for n in range(1, 7):
        out["dice_%d.png" % n] = die(n)
    out["btnSafeStar.png"] = star()
    return out


# ---- layouts ----

def image(name, pos, picture=None, visible=True, z=None):
    w = {"class": "ImageView", "name": name, "position": [round(pos[0], 1), round(pos[1], 1)]}
    if picture:
        w["image"] = picture
    if not visible:
        w["visible"] = False
    if z is not None:
        w["zOrder"] = z
    return w


def label(name, pos, text, size=24):
    return {"class": "Text", "name": name, "position": list(pos), "text": text, "fontSize": size}


def seat_widgets():
    out = []
    heads = [(80, 243), (80, 1165), (640, 1165), (640, 243)]
    for s in range(4):
        hx, hy = heads[s]
        out.append({"class": "Layout", "name": "Image_headBottom_%d" % s, "anchor": [0.5, 0.5],
                    "position": [hx, hy], "size": [104, 104], "backgroundColor": [90, 70, 50],
                    "backgroundOpacity": 160})
        out.append(image("Image_head_%d" % s, (hx, hy), PICS + "/imgInitHead.png"))
        out.append(image("Image_headFrame_%d" % s, (hx, hy), PICS + "/imgHead_gray.png"))
        out.append(image("Image_head_frame_%d" % s, (hx, hy), visible=False))
        name_y = hy - 68 if s in (0, 3) else hy + 68
        out.append(label("Label_player_name_%d" % s, (hx, name_y), ""))
        # Clear of the die, which stands between the head and the gold.
        gx = hx + (220 if s in (0, 1) else -220)
        out.append({"class": "Layout", "name": "Image_goldBottom_%d" % s, "anchor": [0.5, 0.5],
                    "position": [gx, hy - 30], "size": [120, 32], "backgroundColor": [60, 50, 40],
                    "backgroundOpacity": 120})
        out.append(label("AtlasLabel_goldNum_%d" % s, (gx, hy - 30), "0", 22))
        out.append(label("Label_addGold_%d" % s, (hx, hy + 80), "", 22))
        for lamp in range(3):
            out.append(image("Image_timeOut_%d_%d" % (lamp, s), (gx - 30 + 30 * lamp, hy + 16),
                             PICS + "/imgTimeOutLight.png"))
        out.append(image("Image_rank_%d" % s, (hx, hy), PICS + "/imgRank_%d.png" % s if s < 2 else None,
                         visible=False))
    return out


def strike_widgets():
    # A row a seat, off the board on the seat's side: its plane, its bar, and "strikes / 3".
    out = []
    heads = [(80, 243), (80, 1165), (640, 1165), (640, 243)]
    for s in range(4):
        y = heads[s][1] + (87 if s in (0, 3) else -87)
        # The own seat's row stands clear of the turn pointer above its die.
        x0 = {0: 230, 1: 30}.get(s, 470)
        out.append(image("Image_showPlane_%d" % s, (x0 + 20, y), visible=False))
        out.append(image("Image_bar_%d" % s, (x0 + 140, y), visible=False))
        out.append(image("Image_textStrike_%d" % s, (x0 + 90, y), visible=False))
        out.append(label("AtlasLabel_hasStrikeNum_%d" % s, (x0 + 140, y), "0"))
        out.append(image("Image_xieLine_%d" % s, (x0 + 160, y), visible=False))
        out.append(label("AtlasLabel_strikeNumAll_%d" % s, (x0 + 180, y), "3"))
    return out


def layout(fight):
    board = 1 if fight else 0
    kids = [image("Image_board", (360, 713), "%s/ChessBoard_%d.png" % (PICS, board), z=0)]
    for k in range(53):
        kids.append(image("Image_map_point_%d" % k, classic_pos(k + 1) if k < 51 else classic_pos(51 + k - 50)))
    for c in range(4):
        yx, yy = LUDO_YARD[c]
        for p in range(4):
            ox, oy = LUDO_YARD_OFFSET[p]
            kids.append(image("Image_plane_init_pos_%d_%d" % (c, p), (yx + ox, yy + oy)))
    kids += seat_widgets()
    # Below the board between the bottom seats, clear of every seat's head, name and gold.
    kids.append(button(70, (360, 90), "", PICS + "/btnLeave.png"))
    kids.append({"class": "Button", "name": "Button_talk", "position": [60, 1240], "normal": PICS + "/btnTalk.png",
                 "visible": False})
    if fight:
        kids += strike_widgets()
    # No colour of its own: the screen's background picture shows behind the board.
    root = {"class": "Layout", "name": "Panel_root", "size": [720, 1280], "children": kids}
    return {"version": 1, "generatedBy": "tools/gen_netfly_boards.py", "root": root}


def button(tag, pos, title, picture="NetFlyGameLayer/btnPopup.png"):
    return {"class": "Button", "name": "Button_%d" % tag, "tag": tag, "position": list(pos), "normal": picture,
            "title": title, "titleFontSize": 30}


def panel_layout(kids, size=(600, 420), centre=(360, 640)):
    frame = {"class": "Layout", "name": "Panel_frame", "anchor": [0.5, 0.5], "position": list(centre),
             "size": list(size), "backgroundColor": [250, 240, 214], "children": kids}
    root = {"class": "Layout", "name": "Panel_root", "size": [720, 1280], "children": [frame]}
    return {"version": 1, "generatedBy": "tools/gen_netfly_boards.py", "root": root}


def offline_layout():
    return panel_layout([label("Label_offline", (300, 300), "Offline", 36),
                         button(20, (160, 110), "Reconnect"), button(21, (440, 110), "Leave")])


def left_layout():
    return panel_layout([label("Label_left", (300, 300), "Leave the match?", 36),
                         button(6, (160, 110), "Stay"), button(7, (440, 110), "Leave")])


def end_layout(timed_out):
    # In the screen's own points. The end board moves the own place's widgets (its rank picture
    # to (360, 701) or, with the rank bottom, to (360, 640); its gold to (287, 574) and
    # (409, 574); its row's bottom, name and plane to x = 622): the rows' bottoms and names end
    # at x = 622 and their planes start there, so the own row stays in its row inside the panel,
    # and the place above the rows is left for the own rank and gold.
    kids = []
    if timed_out:
        kids.append(label("Label_outTime", (360, 880), "Timed out", 40))
    else:
        kids.append(image("Image_120", (360, 650), "NetFlyEndLayer/imgRankBottom.png"))
        for k in range(4):
            y = 1040 - 80 * k
            bottom = image("Image_msgBottom_%d" % k, (622, y), "NetFlyEndLayer/imgMsgBottom.png")
            bottom["anchor"] = [1, 0.5]
            kids.append(bottom)
            kids.append(image("Image_31_%d" % k, (100, y), "NetFlyEndLayer/imgUserRank_%d.png" % k))
            kids.append(image("Image_gold_%d" % k, (180, y), "NetFlyEndLayer/imgGold.png", visible=k < 2))
            gold = label("Label_addGold_%d" % k, (215, y), "", 28)
            gold["anchor"] = [0, 0.5]
            kids.append(gold)
            name = label("Label_playerName_%d" % k, (622, y), "", 28)
            name["anchor"] = [1, 0.5]
            kids.append(name)
            plane = image("Image_playerPlane_%d" % k, (622, y))
            plane["anchor"] = [0, 0.5]
            kids.append(plane)
    kids.append({"class": "Layout", "name": "Panel_6", "tag": 6, "anchor": [0.5, 0.5], "position": [360, 430],
                 "size": [560, 120]})
    kids += [button(11, (135, 430), "Share"), button(12, (360, 430), "Again"), button(13, (585, 430), "Leave")]
    frame = {"class": "Layout", "name": "Panel_frame", "anchor": [0.5, 0.5], "position": [360, 720],
             "size": [680, 800], "backgroundColor": [250, 240, 214]}
    root = {"class": "Layout", "name": "Panel_root", "size": [720, 1280], "children": [frame] + kids}
    return {"version": 1, "generatedBy": "tools/gen_netfly_boards.py", "root": root}


def dump(doc):
    kids = doc["root"]["children"]
    head = {k: v for k, v in doc["root"].items() if k != "children"}
    lines = ",\n".join("    " + json.dumps(k, separators=(", ", ": ")) for k in kids)
    top = {k: v for k, v in doc.items() if k != "root"}
    return (json.dumps(top)[:-1] + ', "root":\n  ' + json.dumps(head, separators=(", ", ": "))[:-1] +
            ', "children": [\n' + lines + "\n  ]}\n}\n")


# Pictures of the match screen with no art yet, with the sizes the screen lays them out at.
def main():
    check = "--check" in sys.argv[1:]
    stale = []
    files = {"NetFlyPopupLayer_offline.json": dump(offline_layout()).encode(),
             "NetFlyLeftPopupLayer_1.json": dump(left_layout()).encode(),
             "NetFlyEndLayerUI_2.json": dump(end_layout(False)).encode(),
             "NetFlyEndLayerUI_outTime.json": dump(end_layout(True)).encode(),"NetFlyGameLayerUI_1.json": dump(layout(False)).encode(),
             "NetFlyGameLayerFightUI_1.json": dump(layout(True)).encode()}
    for name, surf in pictures().items():
        files[PICS + "/" + name] = shell.png_bytes(surf)
    for name, data in sorted(files.items()):
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(name)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if check and stale:
        sys.exit("gen_netfly_boards: out of date: " + ", ".join(stale))
    if not check:
        print("gen_netfly_boards: wrote %d files" % len(stale))


if __name__ == "__main__":
    main()
