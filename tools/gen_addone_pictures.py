#!/usr/bin/env python3
"""Writes the click-plus-one game's pictures into res/clik_addone/: one tile look per number
("click+1/<n>.png", the number on a colour of its own), the hit-point bars, the praise words, the
merge effect, the board, the buttons and dialog panels, the score digits and the help pages.

Tiles are 248 pixels square with the tile itself drawn in the middle 160: the game shows them at
0.8 (a 128-pixel tile in a 132-pixel cell) and picks a tile by a rectangle of 0.533 times the
picture, which is then exactly its cell. Pictures with words go to the language folders ("zh",
"en"), the others to "pub". Drawing is tools/pictures.py's.

Usage: tools/gen_addone_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import colorsys
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo
GAME = os.path.join(shell.RES, "clik_addone")
TILE_NUMBERS = 40
TILE_PICTURE = 248
TILE_DRAWN = 160


def tile_colour(n):
    """Numbers 1 to 6 have well-apart hues; later numbers go on round the wheel, darker."""
    hue = ((n - 1) * 0.61803398875) % 1.0
    value = 0.92 if n <= 6 else max(0.45, 0.92 - 0.04 * (n - 6))
    return colorsys.hsv_to_rgb(hue, 0.72, value)


def rounded_rect(cr, x, y, w, h, r):
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)


def centred_text(cr, text, cx, cy, size, max_width):
    data = text
    while True:
        cr.set_font_size(size)
        ext = cr.text_extents(data)
        if ext.width <= max_width or size <= 10:
            break
        size -= 2
    cr.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    cr.show_text(data)


def draw_tile(n):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, TILE_PICTURE, TILE_PICTURE)
    cr = cairo.Context(s)
    r, g, b = tile_colour(n)
    at = (TILE_PICTURE - TILE_DRAWN) / 2
    rounded_rect(cr, at, at, TILE_DRAWN, TILE_DRAWN, 22)
    cr.set_source_rgba(r, g, b, 1)
    cr.fill()
    rounded_rect(cr, at + 4, at + 4, TILE_DRAWN - 8, TILE_DRAWN - 8, 18)
    cr.set_source_rgba(r * 0.6, g * 0.6, b * 0.6, 1)
    cr.set_line_width(6)
    cr.stroke()
    cr.select_font_face(shell.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_source_rgba(1, 1, 1, 1)
    centred_text(cr, str(n), TILE_PICTURE / 2, TILE_PICTURE / 2, 96 if n < 10 else 80, TILE_DRAWN - 24)
    return s


def draw_hit_points(n):
    w, h = 420, 64
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    for i in range(5):
        rounded_rect(cr, 8 + i * 82, 8, 70, 48, 12)
        if i < n:
            cr.set_source_rgba(0.9, 0.22, 0.27, 1)
        else:
            cr.set_source_rgba(0.35, 0.35, 0.42, 1)
        cr.fill()
    return s


def draw_ring(size):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(s)
    c = size / 2
    for k in range(10):
        a = k * math.pi / 5
        cr.move_to(c + math.cos(a) * size * 0.18, c + math.sin(a) * size * 0.18)
        cr.arc(c + math.cos(a) * size * 0.38, c + math.sin(a) * size * 0.38, size * 0.07, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.85, 0.3, 0.9)
    cr.fill()
    return s


def draw_board():
    w = h = 680
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    rounded_rect(cr, 0, 0, w, h, 24)
    cr.set_source_rgba(0.16, 0.2, 0.3, 1)
    cr.fill()
    for row in range(5):
        for col in range(5):
            rounded_rect(cr, 10 + col * 132 + 6, 10 + row * 132 + 6, 120, 120, 14)
            cr.set_source_rgba(0.24, 0.29, 0.42, 1)
            cr.fill()
    return s


def draw_digits():
    """The score digits "0" to "9", 32 x 48 each, in one row."""
    w, h = 32, 48
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * 10, h)
    cr = cairo.Context(s)
    cr.select_font_face(shell.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_source_rgba(1, 0.93, 0.6, 1)
    for d in range(10):
        centred_text(cr, str(d), w * d + w / 2, h / 2, 44, w - 2)
    return s


def pictures():
    """(relative path, surface) of every picture."""
    out = []
    pub = "pub"
    for n in range(1, TILE_NUMBERS + 1):
        out.append((os.path.join(pub, "click+1", "%d.png" % n), draw_tile(n)))
    for n in range(6):
        out.append((os.path.join(pub, "click+1", "grid_%d.png" % n), draw_hit_points(n)))
    for name, colour, word in (("good.png", "#2a9d8f", "Good"), ("Perfect.png", "#e76f51", "Perfect"),
                               ("Surprise.png", "#9b5de5", "Surprise")):
        out.append((os.path.join(pub, "click+1", name), shell.draw_panel(300, 100, colour, [word], 60)))
    out.append((os.path.join(pub, "click+1", "moveEffect.png"), draw_ring(200)))
    out.append((os.path.join(pub, "click+1", "img_click.png"), draw_board()))
    out.append((os.path.join(pub, "click+1", "num_score.png"), draw_digits()))
    out.append((os.path.join(pub, "img_Bg.png"), shell.draw_panel(720, 1280, "#0f1a2b", [], 10, border=False)))
    for name, colour, mark in (("sound_on.png", "#2a9d8f", "♪"), ("sound_off.png", "#6c757d", "×"),
                               ("click+1/btn_help.png", "#457b9d", "?"), ("click+1/btn_restart.png", "#e9c46a", "↻"),
                               ("click+1/btn_home.png", "#e76f51", "←")):
        out.append((os.path.join(pub, name), shell.draw_panel(90, 90, colour, [mark], 52, transparent_round=True)))
    out.append((os.path.join(pub, "click+1", "btn_magiccolor.png"),
                shell.draw_panel(120, 120, "#f4a261", ["1→5", ("40", 26)], 34, transparent_round=True)))
    out.append((os.path.join(pub, "clickAddOne_Resurgence", "btn_video.png"),
                shell.draw_panel(240, 90, "#e63946", ["▶ +5"], 40)))
    out.append((os.path.join(pub, "guide_addone", "CloseNormal.png"),
                shell.draw_panel(80, 80, "#6c757d", ["×"], 50, transparent_round=True)))
    for lang_index, lang in enumerate(("zh", "en")):
        def words(zh, en):
            return (zh, en)[lang_index]
        for name, colour, label in (("item_btn_shiyong_%s.png", "#2a9d8f", ("使用", "Use")),
                                    ("item_btn_quxiao_%s.png", "#8d99ae", ("取消", "Cancel"))):
            out.append((os.path.join(pub, name % lang), shell.draw_panel(200, 90, colour, [label[lang_index]], 36)))
        out.append((os.path.join(lang, "click+1", "title_best.png"),
                    shell.draw_panel(260, 44, "#264653", [words("最高分", "Best")], 30, border=False)))
        out.append((os.path.join(lang, "click+1", "title_score.png"),
                    shell.draw_panel(260, 44, "#264653", [words("得分", "Score")], 30, border=False)))
        out.append((os.path.join(lang, "click+1", "dlg_restart.png"),
                    shell.draw_panel(560, 360, "#264653", [words("重新开始这一局？", "Start a new game?")], 40)))
        out.append((os.path.join(lang, "click+1", "btn_ok.png"),
                    shell.draw_panel(200, 90, "#2a9d8f", [words("确定", "OK")], 36)))
        out.append((os.path.join(lang, "click+1", "btn_cancel.png"),
                    shell.draw_panel(200, 90, "#8d99ae", [words("取消", "Cancel")], 36)))
        out.append((os.path.join(lang, "clickAddOne_Resurgence", "bg.png"),
                    shell.draw_panel(560, 560, "#3d405b", [words("体力用完了", "Out of hit points"),
                                                           (words("继续这一局？", "Continue this game?"), 32)]
                                     + [("", 40)] * 7, 40)))
        out.append((os.path.join(lang, "clickAddOne_Resurgence", "btn_gold.png"),
                    shell.draw_panel(240, 90, "#e9c46a", [words("50金币继续", "50 gold")], 34)))
        out.append((os.path.join(lang, "clickAddOne_Resurgence", "btn_cancel.png"),
                    shell.draw_panel(240, 90, "#8d99ae", [words("结束", "End game")], 34)))
        out.append((os.path.join(lang, "over", "bg.png"),
                    shell.draw_panel(600, 620, "#1d3557", [], 10)))
        out.append((os.path.join(lang, "over", "title.png"),
                    shell.draw_panel(400, 90, "#e63946", [words("游戏结束", "Game over")], 48)))
        out.append((os.path.join(lang, "over", "new_record.png"),
                    shell.draw_panel(150, 60, "#f4a261", [words("新纪录", "New best")], 28)))
        for name, colour, label in (("btn_restart.png", "#2a9d8f", ("再来一局", "Again")),
                                    ("btn_home.png", "#e76f51", ("主页", "Home")),
                                    ("btn_share.png", "#457b9d", ("分享", "Share"))):
            out.append((os.path.join(lang, "over", name), shell.draw_panel(170, 90, colour, [label[lang_index]], 34)))
        guide = (("点一下，数字加一", "三个相同相连就合并"), ("Tap: the number goes up one", "Three alike in a row merge"))
        for n, caption in enumerate(guide[lang_index], start=1):
            out.append((os.path.join(lang, "guide_addone", "%d.png" % n),
                        shell.draw_panel(600, 900, ("#264653", "#6a4c93")[n - 1], [(str(n), 200), (caption, 40)], 40)))
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for relative, surface in pictures():
            target = os.path.join(GAME, relative)
            if check:
                made = os.path.join(scratch, "p.png")
                shell.write_png(surface, made)
                with open(made, "rb") as f:
                    fresh = f.read()
                old = open(target, "rb").read() if os.path.exists(target) else None
                if old != fresh:
                    stale.append(relative)
            else:
                shell.write_png(surface, target)
    if check and stale:
        print("stale pictures in res/clik_addone:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
