#!/usr/bin/env python3
"""Writes the drag-and-drop block game's board pictures into res/free_skin1/pub: the empty cell
and the five cell colours (each one flat colour with a lighter top edge, so a snapshot of the board
shows every cell's value at a glance), the board and its frame, the line-clear sweeps and the two
digit strips of the score labels (glyphs "0" to "9", one after another, at the glyph sizes the
screen gives its atlas labels).

The colours are what the game's tests read back from snapshots: CELL_COLOURS[value].

Usage: tools/gen_block_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import ctypes
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_shell_pictures as pics  # noqa: E402  (its cairo bindings and panels)

cairo = pics.cairo
ROOT = pics.ROOT
OUT = os.path.join(ROOT, "res", "free_skin1", "pub")

CELL = 63
BOARD = 10 * CELL + 4
CELL_COLOURS = ["#2b2d42", "#e63946", "#f4a261", "#2a9d8f", "#4361ee", "#9b5de5"]
DIGITS = (("common/number1.png", 17, 22, "#f1faee"), ("common/number2.png", 24, 34, "#ffd166"))


def surface_of(width, height):
    surface = cairo.cairo_image_surface_create(pics.FORMAT_ARGB32, width, height)
    return surface, cairo.cairo_create(surface)


def fill_rect(cr, colour, x, y, w, h, alpha=1.0, shade=1.0):
    r, g, b = pics.rgb(colour)
    cairo.cairo_set_source_rgba(cr, min(1, r * shade), min(1, g * shade), min(1, b * shade), alpha)
    cairo.cairo_rectangle(cr, x, y, w, h)
    cairo.cairo_fill(cr)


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
    cairo.cairo_select_font_face(cr, pics.FONT.encode(), 0, 1)
    cairo.cairo_set_font_size(cr, height * 0.95)
    cairo.cairo_set_source_rgba(cr, r, g, b, 1)
    ext = pics.TextExtents()
    for n in range(10):
        text = str(n).encode()
        cairo.cairo_text_extents(cr, text, ctypes.byref(ext))
        cairo.cairo_move_to(cr, n * width + (width - ext.width) / 2 - ext.x_bearing,
                            height / 2 - ext.height / 2 - ext.y_bearing)
        cairo.cairo_show_text(cr, text)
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


def main():
    check = "--check" in sys.argv[1:]
    target = tempfile.mkdtemp() if check else OUT
    stale = []
    for name, (surface, cr) in pictures():
        cairo.cairo_destroy(cr)
        cairo.cairo_surface_flush(surface)
        path = os.path.join(target, name)
        pics.write_png(surface, path)
        cairo.cairo_surface_destroy(surface)
        kept = os.path.join(OUT, name)
        if check and (not os.path.exists(kept) or not filecmp.cmp(path, kept, shallow=False)):
            stale.append(name)
    if stale:
        raise SystemExit("stale pictures (run tools/gen_block_pictures.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
