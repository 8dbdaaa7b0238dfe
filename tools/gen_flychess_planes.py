#!/usr/bin/env python3
"""Draws the pictures of the local chess pieces and dice into res/FlyingChessSkin6, and the Ludo
screen's seat boxes, turn pointers and help pages.

* buyPlane/<skin>/plane_<colour>_0.png: a plane seen from above, nose up, in its colour (red,
  yellow, blue, green), with a band across the wings in the skin's own colour; the screens turn
  it to the way it faces.
* dice/0/dice_<face>.png: the default dice skin's six faces with their pips, and the four rolling
  frames dice/0/dice_Action_<k>.png.
* FC_LudoScene/SeatBox.png, ArrowLeft.png, ArrowRight.png; the Ludo help pages
  Guide_Ludo/<n>.jpg in the "zh" and "en" folders.

Drawing and files are tools/pictures.py's.

Usage: tools/gen_flychess_planes.py [--check]   (--check: only compare with the files in res/)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo

SKIN = os.path.join(shell.RES, "FlyingChessSkin6")
COLOURS = ["#de403a", "#f0be1e", "#3076d6", "#32a652"]
SKIN_BANDS = ["#ffffff", "#222222", "#ff8c00", "#9b59b6", "#00bcd4", "#e91e63", "#8bc34a", "#795548",
              "#607d8b", "#ffd700"]

# The plane outline on a 44 x 44 picture, nose at the top (y grows downwards).
PLANE = [(22, 2), (26, 10), (26, 17), (42, 25), (42, 29), (26, 26), (25, 36), (31, 40), (31, 42),
         (22, 40), (13, 42), (13, 40), (19, 36), (18, 26), (2, 29), (2, 25), (18, 17), (18, 10)]


def polygon(cr, points):
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()


def new_surface(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return surface, cairo.Context(surface)


def plane(colour, band):
    s, cr = new_surface(44, 44)
    r, g, b = shell.rgb(colour)
    polygon(cr, PLANE)
    cr.set_source_rgba(r, g, b, 1)
    cr.fill_preserve()
    cr.set_source_rgba(r * 0.45, g * 0.45, b * 0.45, 1)
    cr.set_line_width(2)
    cr.stroke()
    br, bg, bb = shell.rgb(band)
    cr.set_source_rgba(br, bg, bb, 1)
    polygon(cr, [(6, 25), (38, 25), (38, 27), (6, 27)])
    cr.fill()
    cr.arc(22, 9, 2.5, 0, 6.283185307)
    cr.fill()
    return s


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(face, shade):
    s, cr = new_surface(100, 100)
    cr.set_source_rgba(0.25, 0.25, 0.25, 1)
    cr.rectangle(4, 4, 92, 92)
    cr.fill()
    cr.set_source_rgba(shade, shade, shade, 1)
    cr.rectangle(8, 8, 84, 84)
    cr.fill()
    red = face in (1, 4)
    cr.set_source_rgba(0.8 if red else 0.1, 0.1, 0.1, 1)
    for dx, dy in PIPS[face]:
        cr.arc(50 + 26 * dx, 50 + 26 * dy, 12 if face == 1 else 9, 0, 6.283185307)
        cr.fill()
    return s


def arrow(left):
    s, cr = new_surface(64, 40)
    points = [(4, 20), (28, 2), (28, 12), (60, 12), (60, 28), (28, 28), (28, 38)]
    if not left:
        points = [(64 - x, y) for x, y in points]
    polygon(cr, points)
    cr.set_source_rgba(1, 0.85, 0.1, 1)
    cr.fill_preserve()
    cr.set_source_rgba(0.4, 0.3, 0, 1)
    cr.set_line_width(2)
    cr.stroke()
    return s


def pictures():
    """(path under res/FlyingChessSkin6, surface, kind) for every picture."""
    out = []
    for skin, band in enumerate(SKIN_BANDS):
        for c, colour in enumerate(COLOURS):
            out.append(("pub/buyPlane/%d/plane_%d_0.png" % (skin, c), plane(colour, band), "png"))
    for face in range(1, 7):
        out.append(("pub/dice/0/dice_%d.png" % face, die(face, 1.0), "png"))
    for k, face in enumerate((3, 5, 2, 6)):
        out.append(("pub/dice/0/dice_Action_%d.png" % k, die(face, 0.8), "png"))
    out.append(("pub/FC_LudoScene/ArrowLeft.png", arrow(True), "png"))
    out.append(("pub/FC_LudoScene/ArrowRight.png", arrow(False), "png"))
    out.append(("pub/FC_LudoScene/SeatBox.png", shell.draw_panel(190, 100, "#33415c", [], 10), "png"))
    pages = {"zh": ("掷出起飞点出营", "落在单子上撞回营", "星格与起点安全", "六点再掷一次"),
             "en": ("Take off to start", "Capture a lone piece", "Stars are safe", "A six: roll again")}
    for lang, captions in pages.items():
        for n, (colour, caption) in enumerate(zip(("#3d405b", "#81171b", "#2b2d42", "#1b4332"), captions), start=1):
            out.append(("%s/Guide_Ludo/%d.jpg" % (lang, n), shell.draw_panel(360, 640, colour, [(str(n), 260),
                                                                                              (caption, 34)], 34),
                        "jpg"))
    return out


def save(surface, kind, path):
    if kind == "png":
        shell.write_png(surface, path)
    else:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shell.write_jpeg(surface, path)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for rel, surface, kind in pictures():
            fresh = os.path.join(scratch, rel)
            save(surface, kind, fresh)
            target = os.path.join(SKIN, rel)
            with open(fresh, "rb") as f:
                data = f.read()
            old = open(target, "rb").read() if os.path.exists(target) else None
            if old == data:
                continue
            stale.append(rel)
            if not check:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(data)
    if check and stale:
        sys.exit("gen_flychess_planes: out of date: " + ", ".join(stale))
    if not check:
        print("gen_flychess_planes: wrote %d pictures" % len(stale))


if __name__ == "__main__":
    main()
