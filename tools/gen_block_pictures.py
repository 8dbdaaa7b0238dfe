#!/usr/bin/env python3
"""Writes the drag-and-drop block game's board pictures into res/free_skin1/pub: the empty cell
and the five cell colours (each one flat colour with a lighter top edge, so a snapshot of the board
shows every cell's value at a glance), the board and its frame, the line-clear sweeps and the two
digit strips of the score labels (glyphs "0" to "9", one after another, at the glyph sizes the
screen gives its atlas labels).

The sixth colour ("cell/6.png") is the falling colour-squares game's, which shows "cell/1.png" to
"cell/6.png" and also takes its well's grid ("common/FallSquareGrid.png") from here.

The colours are what the game's tests read back from snapshots: CELL_COLOURS[value].

For the hexagon line-clear game it also draws, into the same folder: the empty hexagon cell
("hex/broadColor.png"), the seven piece colours light ("hex/N_Light.png") and dark for the landing
hint ("hex/N_Dark.png"), pointy-top hexagons of radius 45 in boxes of 78 by 90, the two diagonal
sweeps, the falling colour-squares help page ("guide_fall/1.jpg", "guide_fall/CloseNormal.jpg"),
the five frames of the placement flash and of the break
("animation/addAction/N.png", "animation/break/N.png"), and a help page with its close button ("guide_hex/1.png", "guide_hex/CloseNormal.png").

Usage: tools/gen_block_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import filecmp
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as pics  # noqa: E402  (the picture library)

cairo = pics.cairo
ROOT = pics.ROOT
OUT = os.path.join(ROOT, "res", "free_skin1", "pub")

CELL = 63
BOARD = 10 * CELL + 4
CELL_COLOURS = ["#2b2d42", "#e63946", "#f4a261", "#2a9d8f", "#4361ee", "#9b5de5", "#f15bb5"]
DIGITS = (("common/number1.png", 17, 22, "#f1faee"), ("common/number2.png", 24, 34, "#ffd166"))


def surface_of(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    return surface, cairo.Context(surface)


def fill_rect(cr, colour, x, y, w, h, alpha=1.0, shade=1.0):
    r, g, b = pics.rgb(colour)
    cr.set_source_rgba(min(1, r * shade), min(1, g * shade), min(1, b * shade), alpha)
    cr.rectangle(x, y, w, h)
    cr.fill()


def cell(value):
    surface, cr = surface_of(CELL, CELL)
    colour = CELL_COLOURS[value]
    fill_rect(cr, colour, 0, 0, CELL, CELL, shade=0.6)
    fill_rect(cr, colour, 2, 2, CELL - 4, CELL - 4)
    if value:
        fill_rect(cr, "#ffffff", 2, 2, CELL - 4, 6, alpha=0.35)
    return surface, cr


def board(fill, border):
    surface, cr = surface_of(BOARD, BOARD)
    fill_rect(cr, border, 0, 0, BOARD, BOARD)
    fill_rect(cr, fill, 2, 2, BOARD - 4, BOARD - 4)
    return surface, cr


def sweep(width, height):
    surface, cr = surface_of(width, height)
    fill_rect(cr, "#ffffff", 0, 0, width, height, alpha=0.55)
    return surface, cr


def digits(width, height, colour):
    surface, cr = surface_of(width * 10, height)
    r, g, b = pics.rgb(colour)
    cr.select_font_face(pics.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(height * 0.95)
    cr.set_source_rgba(r, g, b, 1)
    for n in range(10):
        text = str(n)
        ext = cr.text_extents(text)
        cr.move_to(n * width + (width - ext.width) / 2 - ext.x_bearing,
                            height / 2 - ext.height / 2 - ext.y_bearing)
        cr.show_text(text)
    return surface, cr


HEX_RADIUS = 45
HEX_W, HEX_H = 78, 90
HEX_EMPTY = "#3a3a5c"
HEX_COLOURS = ["#e63946", "#f4a261", "#e9c46a", "#2a9d8f", "#4361ee", "#9b5de5", "#f15bb5"]


def hex_path(cr, cx, cy, radius):
    for k in range(6):
        angle = math.pi / 2 + k * math.pi / 3
        x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        (cr.move_to if k == 0 else cr.line_to)(x, y)
    cr.close_path()


def fill_hex(cr, colour, cx, cy, radius, shade=1.0, alpha=1.0):
    r, g, b = pics.rgb(colour)
    cr.set_source_rgba(min(1, r * shade), min(1, g * shade), min(1, b * shade), alpha)
    hex_path(cr, cx, cy, radius)
    cr.fill()


def hexagon(colour, shade):
    surface, cr = surface_of(HEX_W, HEX_H)
    fill_hex(cr, colour, HEX_W / 2, HEX_H / 2, HEX_RADIUS - 1, shade=shade * 0.6)
    fill_hex(cr, colour, HEX_W / 2, HEX_H / 2, HEX_RADIUS - 5, shade=shade)
    return surface, cr


def diagonal_sweep(rising):
    surface, cr = surface_of(120, 120)
    cr.set_source_rgba(1, 1, 1, 0.55)
    cr.set_line_width(30)
    cr.move_to(10, 110 if rising else 10)
    cr.line_to(110, 10 if rising else 110)
    cr.stroke()
    return surface, cr


def help_page():
    surface, cr = surface_of(720, 1280)
    fill_rect(cr, "#1b1b2f", 0, 0, 720, 1280, alpha=0.95)
    for row in range(9):
        n = 5 + row if row < 5 else 13 - row
        for col in range(n):
            x = 360 + (col - (n - 1) / 2) * 39
            y = 640 - (row - 4) * 33.75
            full = row == 4
            fill_hex(cr, HEX_COLOURS[4] if full else HEX_EMPTY, x, y, 21)
    r, g, b = pics.rgb("#f1faee")
    cr.select_font_face(pics.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(40)
    cr.set_source_rgba(r, g, b, 1)
    for n, line in enumerate(("Drag the pieces onto the board.", "Fill a line to clear it.")):
        cr.move_to(70, 260 + 60 * n)
        cr.show_text(line)
    return surface, cr


def fall_help_page():
    surface, cr = surface_of(720, 1280)
    fill_rect(cr, "#1b1b2f", 0, 0, 720, 1280)
    for c, value in enumerate((1, 1, 1, 2, 3, 4)):
        fill_rect(cr, CELL_COLOURS[value], 130 + c * 76, 620, 74, 74)
    r, g, b = pics.rgb("#f1faee")
    cr.select_font_face(pics.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(40)
    cr.set_source_rgba(r, g, b, 1)
    for n, line in enumerate(("Turn the row, then drop it.", "Three of a colour clear.")):
        cr.move_to(80, 260 + 60 * n)
        cr.show_text(line)
    return surface, cr


def close_button():
    surface, cr = surface_of(200, 80)
    fill_rect(cr, "#e63946", 0, 0, 200, 80)
    fill_rect(cr, "#ffffff", 60, 36, 80, 8)
    return surface, cr


def flash_frame(n, shards):
    """Frame n (1 to 5) of the placement flash (a widening ring) or of the break (flying shards)."""
    surface, cr = surface_of(HEX_W, HEX_H)
    alpha = 1.0 - (n - 1) * 0.2
    if shards:
        for k in range(6):
            angle = math.pi / 6 + k * math.pi / 3
            d = 6 + n * 6
            fill_hex(cr, "#ffffff", HEX_W / 2 + d * math.cos(angle), HEX_H / 2 + d * math.sin(angle), 7, alpha=alpha)
    else:
        cr.set_source_rgba(1, 1, 1, alpha * 0.8)
        cr.set_line_width(4)
        hex_path(cr, HEX_W / 2, HEX_H / 2, 20 + n * 4)
        cr.stroke()
    return surface, cr


def fall_grid():
    """The falling colour-squares well: 12 rows of 6 cells 74 wide, 2 apart."""
    step = 76
    surface, cr = surface_of(6 * step + 2, 12 * step + 2)
    fill_rect(cr, "#3a3a5c", 0, 0, 6 * step + 2, 12 * step + 2)
    for r in range(12):
        for c in range(6):
            fill_rect(cr, "#1b1b2f", 2 + c * step, 2 + r * step, 74, 74)
    return surface, cr


def pictures():
    for value in range(len(CELL_COLOURS)):
        yield "cell/%d.png" % value, cell(value)
    yield "main/ico_game_bg.png", board("#1b1b2f", "#3a3a5c")
    yield "main/ico_cell_bg.png", board("#3a3a5c", "#5c5c8a")
    yield "main/ico_clean_row.png", sweep(10 * CELL, CELL + 14)
    yield "main/ico_clean_col.png", sweep(CELL + 14, 10 * CELL)
    for name, w, h, colour in DIGITS:
        yield name, digits(w, h, colour)
    yield "common/FallSquareGrid.png", fall_grid()
    yield "hex/broadColor.png", hexagon(HEX_EMPTY, 1.0)
    for n, colour in enumerate(HEX_COLOURS, 1):
        yield "hex/%d_Light.png" % n, hexagon(colour, 1.0)
        yield "hex/%d_Dark.png" % n, hexagon(colour, 0.45)
    yield "hex/ico_clean_down.png", diagonal_sweep(False)
    yield "hex/ico_clean_up.png", diagonal_sweep(True)
    for n in range(1, 6):
        yield "animation/addAction/%d.png" % n, flash_frame(n, False)
        yield "animation/break/%d.png" % n, flash_frame(n, True)
    yield "guide_hex/1.png", help_page()
    # The falling colour-squares help asks for ".jpg" pages; the engine reads a picture by its
    # content, so PNG data under those names serves.
    yield "guide_fall/1.jpg", fall_help_page()
    yield "guide_fall/CloseNormal.jpg", close_button()
    yield "guide_hex/CloseNormal.png", close_button()


def main():
    check = "--check" in sys.argv[1:]
    target = tempfile.mkdtemp() if check else OUT
    stale = []
    for name, (surface, cr) in pictures():
        surface.flush()
        path = os.path.join(target, name)
        pics.write_png(surface, path)
        kept = os.path.join(OUT, name)
        if check and (not os.path.exists(kept) or not filecmp.cmp(path, kept, shallow=False)):
            stale.append(name)
    if stale:
        raise SystemExit("stale pictures (run tools/gen_block_pictures.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
