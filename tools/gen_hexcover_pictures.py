#!/usr/bin/env python3
"""Writes the hexagon cover puzzle's pictures into res/qorvex_skin1/: the cells (the empty cell
"0_bottom", the barrier, the eleven piece colours "2_Light" to "12_Light"), the six border
strokes, the tray background, the two tile pictures of the maps' tilesets, the digit sheets of
the atlas labels, and the buttons and panels of the play scene, the choosers and the pop-ups.

A cell is a flat-topped hexagon 82 x 74 px: the board stands its cells 62 px across and 37 px up,
so neighbouring hexagons meet edge to edge; the tray shows the same pictures at half size. The
border strokes are placed by the play layer from their own widths, just outside the cell's edges.
Pictures with words go to the language folders ("zh", "en"), the others to "pub".

Usage: tools/gen_hexcover_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import colorsys
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo

GAME = os.path.join(shell.RES, "qorvex_skin1")
CELL_W, CELL_H = 82, 74


def colour_of(value):
    hue = ((value - 2) * 0.61803398875 + 0.05) % 1.0
    return colorsys.hsv_to_rgb(hue, 0.68, 0.95)


def hexagon(cr, w, h, inset):
    q = w / 4
    points = [(inset, h / 2), (q + inset / 2, inset), (w - q - inset / 2, inset), (w - inset, h / 2),
              (w - q - inset / 2, h - inset), (q + inset / 2, h - inset)]
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()


def draw_cell(fill, edge, mark=None):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, CELL_W, CELL_H)
    cr = cairo.Context(s)
    hexagon(cr, CELL_W, CELL_H, 2)
    cr.set_source_rgba(*fill, 1)
    cr.fill_preserve()
    cr.set_source_rgba(*edge, 1)
    cr.set_line_width(3)
    cr.stroke()
    if mark == "cross":
        cr.set_line_width(7)
        cr.move_to(26, 20)
        cr.line_to(56, 54)
        cr.move_to(56, 20)
        cr.line_to(26, 54)
        cr.stroke()
    elif mark == "shine":
        hexagon(cr, CELL_W, CELL_H, 14)
        cr.set_source_rgba(1, 1, 1, 0.28)
        cr.fill()
    return s


def draw_stroke(w, h, start, end):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    cr.set_source_rgba(1, 0.86, 0.45, 1)
    cr.set_line_width(5)
    cr.move_to(*start)
    cr.line_to(*end)
    cr.stroke()
    return s


def borders():
    """Side order: top, upper right, lower right, bottom, lower left, upper left (picture y down)."""
    flat_w, flat_h = 44, 6
    side_w, side_h = 14, 38
    return [("top.png", draw_stroke(flat_w, flat_h, (0, 3), (flat_w, 3))),
            ("rightUp.png", draw_stroke(side_w, side_h, (1, 1), (side_w - 1, side_h - 1))),
            ("rightDown.png", draw_stroke(side_w, side_h, (side_w - 1, 1), (1, side_h - 1))),
            ("bottom.png", draw_stroke(flat_w, flat_h, (0, 3), (flat_w, 3))),
            ("leftDown.png", draw_stroke(side_w, side_h, (1, 1), (side_w - 1, side_h - 1))),
            ("leftUp.png", draw_stroke(side_w, side_h, (side_w - 1, 1), (1, side_h - 1)))]


def draw_sheet(values):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, 62 * len(values), CELL_H)
    cr = cairo.Context(s)
    for k, v in enumerate(values):
        cr.set_source_rgba(*(colour_of(v) if v >= 2 else (0.3, 0.3, 0.35)), 1)
        cr.rectangle(62 * k + 2, 2, 58, CELL_H - 4)
        cr.fill()
    return s


def draw_digits(w, h, colour):
    """"0" to "9" and ":" in one row, w x h each, as the atlas labels read them."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * 11, h)
    cr = cairo.Context(s)
    cr.select_font_face(shell.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_source_rgba(*colour, 1)
    for k, ch in enumerate("0123456789:"):
        cr.set_font_size(h * 0.9)
        ext = cr.text_extents(ch)
        cr.move_to(w * k + w / 2 - ext.width / 2 - ext.x_bearing, h / 2 - ext.height / 2 - ext.y_bearing)
        cr.show_text(ch)
    return s


def panel(w, h, colour, lines, size, **kw):
    return shell.draw_panel(w, h, colour, lines, size, **kw)


def pictures():
    pub = "pub"
    out = [(os.path.join(pub, "gameLayer", "0_bottom.png"), draw_cell((0.2, 0.24, 0.33), (0.42, 0.48, 0.6))),
           (os.path.join(pub, "gameLayer", "1_barrier.png"),
            draw_cell((0.36, 0.33, 0.3), (0.2, 0.18, 0.16), "cross"))]
    for v in range(2, 13):
        r, g, b = colour_of(v)
        out.append((os.path.join(pub, "gameLayer", "%d_Light.png" % v),
                    draw_cell((r, g, b), (r * 0.55, g * 0.55, b * 0.55), "shine")))
    for name, surface in borders():
        out.append((os.path.join(pub, "gameLayer", name), surface))
    out.append((os.path.join(pub, "gameLayer", "downBac.png"), panel(720, 340, "#16213a", [], 10, border=False)))
    out.append((os.path.join(pub, "levelsLayer", "pass", "block.png"), draw_sheet([0, 1])))
    out.append((os.path.join(pub, "levelsLayer", "pass", "block2.png"), draw_sheet(list(range(2, 13)))))
    for rel, w, h, colour in (("gameLayer/levelNum.png", 38, 57, (1, 0.9, 0.5)),
                              ("gameLayer/useTimeNum.png", 24, 36, (1, 1, 1)),
                              ("popupLayer/useTimeNum.png", 32, 42, (1, 0.9, 0.5)),
                              ("popupLayer/getPropertyNum.png", 24, 34, (1, 0.9, 0.5)),
                              ("levelsLayer/levelsNum.png", 20, 28, (1, 1, 1)),
                              ("levelsLayer/useTimeNum.png", 20, 28, (0.9, 0.95, 1)),
                              ("levelsLayer/canChallengeNum.png", 28, 40, (1, 0.95, 0.6)),
                              ("levelsLayer/cantChallengeNum.png", 28, 40, (0.55, 0.55, 0.6))):
        out.append((os.path.join(pub, *rel.split("/")), draw_digits(w, h, colour)))
    for rel, w, h, colour, mark in (("chooseLevelLayer/return.png", 100, 100, "#e76f51", "←"),
                                    ("gameLayer/reset.png", 100, 100, "#e9c46a", "↻"),
                                    ("gameLayer/hint.png", 100, 100, "#2a9d8f", "?"),
                                    ("gameLayer/btnSounds.png", 100, 100, "#457b9d", "♪"),
                                    ("gameLayer/closeSound.png", 100, 100, "#6c757d", "×"),
                                    ("gameLayer/numBottom.png", 40, 40, "#d62828", ""),
                                    ("gameLayer/watchVideo.png", 110, 110, "#e63946", "▶"),
                                    ("gameLayer/fingerAnimation1.png", 70, 70, "#f1faee", ""),
                                    ("levelsLayer/noChallenge.png", 120, 130, "#3a4a6b", ""),
                                    ("levelsLayer/hadChallenge.png", 120, 130, "#2a9d8f", ""),
                                    ("levelsLayer/canChallenge.png", 120, 130, "#e9c46a", ""),
                                    ("levelsLayer/cantGet.png", 60, 50, "#6c757d", "▣"),
                                    ("levelsLayer/curPage.png", 24, 24, "#f1faee", ""),
                                    ("levelsLayer/otherPage.png", 24, 24, "#6c757d", ""),
                                    ("chooseLevelLayer/downLine.png", 600, 8, "#f1faee", ""),
                                    ("chooseLevelLayer/new.png", 80, 50, "#d62828", "NEW"),
                                    ("chooseLevelLayer/btnUpdate.png", 240, 90, "#457b9d", "⇩"),
                                    ("popupLayer/box.png", 160, 140, "#e9c46a", "▣")):
        out.append((os.path.join(pub, *rel.split("/")),
                    panel(w, h, colour, [mark] if mark else [], int(h * 0.5), transparent_round=True)))
    out = [o for o in out if o[1] is not None]
    out.append((os.path.join(pub, "homeLayer", "bac.jpg"), panel(720, 1280, "#0f1a2b", [], 10, border=False)))
    for lang_index, lang in enumerate(("zh", "en")):
        def words(zh, en):
            return (zh, en)[lang_index]
        for rel, w, h, colour, label in (
                ("popupLayer/panel.png", 600, 460, "#264653", ("", "")),
                ("popupLayer/textReturn.png", 460, 80, "#264653", ("返回选关？", "Leave this pass?")),
                ("popupLayer/textReset.png", 460, 80, "#264653", ("重新开始本关？", "Restart this pass?")),
                ("popupLayer/textUseTime.png", 300, 60, "#264653", ("用时", "Time")),
                ("popupLayer/textCongratulation.png", 300, 70, "#264653", ("恭喜获得", "You get")),
                ("popupLayer/textPause.png", 300, 70, "#264653", ("暂停", "Paused")),
                ("popupLayer/titlePause.png", 300, 80, "#2a9d8f", ("暂停", "Pause")),
                ("popupLayer/titleGameOver.png", 300, 80, "#2a9d8f", ("过关", "Cleared")),
                ("popupLayer/btnGet.png", 200, 80, "#2a9d8f", ("领取", "Get")),
                ("popupLayer/btnConfirm.png", 200, 80, "#2a9d8f", ("确定", "OK")),
                ("popupLayer/btnCancel.png", 200, 80, "#8d99ae", ("取消", "Cancel")),
                ("popupLayer/btnReturn.png", 200, 80, "#e76f51", ("返回", "Back")),
                ("popupLayer/btnContinue.png", 200, 80, "#2a9d8f", ("继续", "Go on")),
                ("popupLayer/return.png", 140, 70, "#e76f51", ("返回", "Back")),
                ("popupLayer/share.png", 140, 70, "#457b9d", ("分享", "Share")),
                ("popupLayer/btnNextPass.png", 200, 80, "#2a9d8f", ("下一关", "Next")),
                ("popupLayer/playAgain.png", 200, 80, "#e9c46a", ("再玩一次", "Again")),
                ("gameLayer/useTime.png", 100, 36, "#0f1a2b", ("用时", "Time")),
                ("levelsLayer/useTime.png", 80, 26, "#2a9d8f", ("最佳", "Best")),
                ("levelsLayer/easy.png", 300, 80, "#2a9d8f", ("简单", "Easy")),
                ("levelsLayer/medium.png", 300, 80, "#e9c46a", ("中等", "Medium")),
                ("levelsLayer/hard.png", 300, 80, "#e76f51", ("困难", "Hard")),
                ("levelsLayer/zellopChallenge.png", 300, 80, "#9b5de5", ("挑战", "Challenge")),
                ("chooseLevelLayer/btnEasy.png", 400, 120, "#2a9d8f", ("简单", "Easy")),
                ("chooseLevelLayer/btnMedium.png", 400, 120, "#e9c46a", ("中等", "Medium")),
                ("chooseLevelLayer/btnHard.png", 400, 120, "#e76f51", ("困难", "Hard")),
                ("chooseLevelLayer/btnChallenge.png", 400, 120, "#9b5de5", ("挑战", "Challenge")),
                ("chooseLevelLayer/title.png", 500, 120, "#0f1a2b", ("六边形拼图", "Hexagon Cover"))):
            lines = [words(*label)] if label[0] else []
            out.append((os.path.join(lang, *rel.split("/")), panel(w, h, colour, lines, int(h * 0.42))))
    return out


def write(surface, path, relative):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if relative.endswith(".jpg"):
        shell.write_jpeg(surface, path)
    else:
        shell.write_png(surface, path)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for relative, surface in pictures():
            target = os.path.join(GAME, relative)
            if check:
                made = os.path.join(scratch, "p.png")
                write(surface, made, relative)
                fresh = open(made, "rb").read()
                old = open(target, "rb").read() if os.path.exists(target) else None
                if old != fresh:
                    stale.append(relative)
            else:
                write(surface, target, relative)
    if check and stale:
        print("stale pictures in res/qorvex_skin1:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
