#!/usr/bin/env python3
"""Writes the well and bottle pictures of the falling-piece games into res/free_skin1/pub (the
block colours "cell/0.png" to "cell/5.png" are shared with the drag-and-drop game and drawn by
tools/gen_block_pictures.py):

- "cell/10.png": the landing shadow's outline;
- "TetrisGame/CTGfm.png" and "TetrisGame/ico_fm_bg.png": the frame round the 10 x 20 well and its
  dark back;
- "DrMario/...": the capsule game's viruses, capsule halves (left end, right end, single) in red,
  green and blue at 42 x 42, the burst star and the bottle's grid (10 x 20 cells of 44 pixels);
- "guide_mario/1.jpg" and "2.jpg": stand-in help pages of the capsule game (a page number and the
  pictures it explains, no words).

The colours are what the games' snapshot tests look for.

Usage: tools/gen_falling_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import RES, cairo, draw_panel, rgb, write_jpeg, write_png  # noqa: E402

OUT = os.path.join(RES, "free_skin1", "pub")

# Capsule colours 0 red, 1 green, 2 blue.
CAPSULE_COLOURS = [("Red", "#e53935"), ("Green", "#43a047"), ("Blue", "#1e88e5")]


def surface(width, height):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    return s, cairo.Context(s)


def fill_rect(cr, colour, x, y, w, h, alpha=1.0):
    r, g, b = rgb(colour)
    cr.set_source_rgba(r, g, b, alpha)
    cr.rectangle(x, y, w, h)
    cr.fill()


def stroke_rect(cr, colour, x, y, w, h, width, alpha=1.0):
    r, g, b = rgb(colour)
    cr.set_source_rgba(r, g, b, alpha)
    cr.set_line_width(width)
    cr.rectangle(x, y, w, h)
    cr.stroke()


def disc(cr, colour, x, y, radius, alpha=1.0):
    r, g, b = rgb(colour)
    cr.set_source_rgba(r, g, b, alpha)
    cr.arc(x, y, radius, 0, 6.283185307)
    cr.fill()


def finish(s, cr, name, folder):
    s.flush()
    write_png(s, os.path.join(folder, name))
def shadow(folder):
    s, cr = surface(60, 60)
    stroke_rect(cr, "#ffffff", 4, 4, 52, 52, 6, 0.8)
    finish(s, cr, "cell/10.png", folder)


def frame(folder):
    s, cr = surface(460, 900)
    stroke_rect(cr, "#b0bec5", 4, 4, 452, 892, 8)
    finish(s, cr, "TetrisGame/CTGfm.png", folder)
    s, cr = surface(460, 900)
    fill_rect(cr, "#101820", 0, 0, 460, 900)
    for c in range(1, 10):
        fill_rect(cr, "#1c2a36", 10 + 44 * c, 10, 1, 880)
    for r in range(1, 20):
        fill_rect(cr, "#1c2a36", 10, 10 + 44 * r, 440, 1)
    finish(s, cr, "TetrisGame/ico_fm_bg.png", folder)


def capsule(folder, name, colour):
    s, cr = surface(42, 42)
    disc(cr, colour, 21, 21, 18)
    for dx, dy in ((-7, -5), (7, -5)):
        disc(cr, "#ffffff", 21 + dx, 21 + dy, 5)
        disc(cr, "#000000", 21 + dx, 21 + dy, 2.5)
    fill_rect(cr, "#000000", 13, 28, 16, 3)
    finish(s, cr, "DrMario/%sVirus.png" % name, folder)
    # The left end rounded on the left, the right end on the right; the sprite turns with the capsule.
    for part, cx in (("L", 42), ("R", 0)):
        s, cr = surface(42, 42)
        disc(cr, colour, 21, 21, 20)
        fill_rect(cr, colour, min(cx, 21), 1, 21, 40)
        stroke_rect(cr, "#202020", 1, 1, 40, 40, 2, 0.35)
        finish(s, cr, "DrMario/%sHalf%s.png" % (name, part), folder)
    s, cr = surface(42, 42)
    disc(cr, colour, 21, 21, 16)
    finish(s, cr, "DrMario/%sSingle.png" % name, folder)


def bottle(folder):
    s, cr = surface(450, 890)
    fill_rect(cr, "#0d1b2a", 0, 0, 450, 890)
    for c in range(11):
        fill_rect(cr, "#24405c", 5 + 44 * c - 1, 5, 2, 880)
    for r in range(21):
        fill_rect(cr, "#24405c", 5, 5 + 44 * r - 1, 440, 2)
    finish(s, cr, "DrMario/Grid.png", folder)
    s, cr = surface(42, 42)
    disc(cr, "#ffeb3b", 21, 21, 18)
    disc(cr, "#ffffff", 21, 21, 8)
    finish(s, cr, "DrMario/DestroyStar.png", folder)


def guide_pages(folder):
    for n, colour in ((1, "#264653"), (2, "#6a4c93")):
        w, h = 360, 640
        s = draw_panel(w, h, colour, [(str(n), 200)], 40)
        cr = cairo.Context(s)
        # Page 1 the viruses, page 2 a capsule lying on them.
        for k, (_, c) in enumerate(CAPSULE_COLOURS):
            disc(cr, c, 90 + 90 * k, 500, 30)
        if n == 2:
            fill_rect(cr, CAPSULE_COLOURS[0][1], 60, 420, 120, 50)
            fill_rect(cr, CAPSULE_COLOURS[2][1], 180, 420, 120, 50)
        s.flush()
        write_jpeg(s, os.path.join(folder, "guide_mario", "%d.jpg" % n))
def generate(folder):
    shadow(folder)
    frame(folder)
    for name, colour in CAPSULE_COLOURS:
        capsule(folder, name, colour)
    bottle(folder)
    guide_pages(folder)


def files(folder):
    out = {}
    for root, _, names in os.walk(folder):
        for n in names:
            path = os.path.join(root, n)
            with open(path, "rb") as f:
                out[os.path.relpath(path, folder)] = f.read()
    return out


def main():
    if "--check" in sys.argv[1:]:
        with tempfile.TemporaryDirectory() as tmp:
            generate(tmp)
            wanted = files(tmp)
        stale = [n for n, data in sorted(wanted.items())
                 if not os.path.exists(os.path.join(OUT, n)) or open(os.path.join(OUT, n), "rb").read() != data]
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        return 0
    generate(OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
