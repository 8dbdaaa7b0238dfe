#!/usr/bin/env python3
"""Writes the block-popping game's pictures into res/star_skins/: the five blocks ("star_b.png" ...
"star_y.png", one look per colour: its own colour and its own inner mark, 68 pixels square so a
block is shown at scale 1 in its 72-pixel cell), the three digit atlases, the background, the
buttons, the words of the score lines and praise, the revive pop-up, the flower frames and the
help pages. Pictures with words go to the language folders ("zh", "en"), the others to "pub".
Drawing is tools/pictures.py's.

Usage: tools/gen_popping_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo
GAME = os.path.join(shell.RES, "star_skins")
BLOCK = 68
# (picture, RGB, mark): the mark tells the colours apart where the hue alone would not.
BLOCKS = (("star_b.png", (0, 185, 255), "circle"), ("star_g.png", (50, 190, 40), "diamond"),
          ("star_p.png", (175, 35, 255), "star"), ("star_r.png", (190, 20, 20), "square"),
          ("star_y.png", (240, 220, 0), "triangle"))


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def polygon(cr, points):
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()


def draw_block(rgb, mark):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, BLOCK, BLOCK)
    cr = cairo.Context(s)
    r, g, b = (c / 255 for c in rgb)
    rounded_rect(cr, 1, 1, BLOCK - 2, BLOCK - 2, 10)
    cr.set_source_rgba(r, g, b, 1)
    cr.fill_preserve()
    cr.set_source_rgba(r * 0.55, g * 0.55, b * 0.55, 1)
    cr.set_line_width(4)
    cr.stroke()
    c = BLOCK / 2
    if mark == "circle":
        cr.arc(c, c, 15, 0, 2 * math.pi)
    elif mark == "diamond":
        polygon(cr, [(c, c - 19), (c + 17, c), (c, c + 19), (c - 17, c)])
    elif mark == "star":
        polygon(cr, [(c + (19 if k % 2 == 0 else 8) * math.sin(k * math.pi / 5),
                      c - (19 if k % 2 == 0 else 8) * math.cos(k * math.pi / 5)) for k in range(10)])
    elif mark == "square":
        cr.rectangle(c - 13, c - 13, 26, 26)
    else:
        polygon(cr, [(c, c - 18), (c + 18, c + 14), (c - 18, c + 14)])
    cr.set_source_rgba(1, 1, 1, 0.85)
    cr.fill()
    return s


def draw_digits(w, h, colour):
    """The digits "0" to "9", w x h each, in one row."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * 10, h)
    cr = cairo.Context(s)
    cr.select_font_face(shell.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_source_rgba(*colour, 1)
    for d in range(10):
        size = h * 0.95
        while True:
            cr.set_font_size(size)
            ext = cr.text_extents(str(d))
            if ext.width <= w - 2 or size <= 8:
                break
            size -= 1
        cr.move_to(w * d + w / 2 - ext.width / 2 - ext.x_bearing, h / 2 - ext.height / 2 - ext.y_bearing)
        cr.show_text(str(d))
    return s


def draw_flower(n):
    """Frame n of 8: petals opening round a centre."""
    size = 160
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(s)
    c = size / 2
    reach = 12 + 8 * n
    fade = 1.0 if n < 6 else 1.0 - (n - 5) * 0.25
    for k in range(8):
        a = k * math.pi / 4 + n * 0.1
        cr.arc(c + reach * math.cos(a), c + reach * math.sin(a), 6 + n, 0, 2 * math.pi)
        cr.set_source_rgba(1, 0.45 + 0.06 * k, 0.7, fade)
        cr.fill()
    cr.arc(c, c, 8, 0, 2 * math.pi)
    cr.set_source_rgba(1, 0.9, 0.2, fade)
    cr.fill()
    return s


def word(text, w, h, colour="#264653", size=30):
    return shell.draw_panel(w, h, colour, [text], size, border=False)


def pictures():
    """(relative path, surface or ("jpeg", surface, w, h)) of every picture."""
    out = []
    pub = "pub"
    for name, rgb, mark in BLOCKS:
        out.append((os.path.join(pub, name), draw_block(rgb, mark)))
    out.append((os.path.join(pub, "number_curent_score.png"), draw_digits(28, 41, (1, 0.93, 0.6))))
    out.append((os.path.join(pub, "str", "addscore.png"), draw_digits(28, 37, (1, 1, 1))))
    out.append((os.path.join(pub, "addscore_2.png"), draw_digits(58, 88, (1, 1, 1))))
    out.append((os.path.join(pub, "number_gold.png"), draw_digits(28, 41, (1, 0.8, 0.2))))
    out.append((os.path.join(pub, "common", "ico_scene_bg.jpg"),
                ("jpeg", shell.draw_panel(720, 1280, "#10233a", [], 10, border=False), 720, 1280)))
    for name, colour, mark in (("common/ico_audio_on.png", "#2a9d8f", "♪"), ("common/ico_audio_off.png", "#6c757d", "×"),
                               ("main/ico_about.png", "#457b9d", "?"), ("main/ico_pause.png", "#e9c46a", "II"),
                               ("pasue/ico_alive_no.png", "#8d99ae", "×")):
        out.append((os.path.join(pub, name), shell.draw_panel(80, 80, colour, [mark], 44, transparent_round=True)))
    for n in range(1, 9):
        out.append((os.path.join(pub, "animation", "flower", "%d.png" % n), draw_flower(n)))
    out.append((os.path.join(pub, "main", "ico_bars.png"), shell.draw_panel(720, 60, "#1d3557", [], 10, border=False)))
    out.append((os.path.join(pub, "main", "ico_gold.png"), shell.draw_panel(44, 44, "#e9c46a", ["$"], 30,
                                                                              transparent_round=True)))
    out.append((os.path.join(pub, "guide_clean", "CloseNormal.jpg"),
                ("jpeg", shell.draw_panel(80, 80, "#6c757d", ["×"], 50), 80, 80)))
    for lang_index, lang in enumerate(("zh", "en")):
        def w(zh, en):
            return (zh, en)[lang_index]
        for name, text, width in (("ico_level_str.png", w("关卡", "Level"), 100),
                                  ("ico_target_score_str.png", w("目标", "Target"), 110),
                                  ("ico_current_score_str.png", w("得分", "Score"), 110),
                                  ("str/ico_check_str.png", w("消除", "Popped"), 110),
                                  ("str/ico_a_str.png", w("个", "blocks:"), 110),
                                  ("str/ico_score_str.png", w("分", "points"), 100),
                                  ("str/ico_surplus_str.png", w("剩余", "Left:"), 90),
                                  ("str/ico_surplus_str2.png", w("个", "blocks"), 100),
                                  ("str/ico_reward_str.png", w("奖励", "Bonus"), 100)):
            out.append((os.path.join(lang, name), word(text, width, 40, "#10233a", 28)))
        out.append((os.path.join(lang, "str", "ico_congratulations_str.png"),
                    word(w("过关!", "Passed!"), 220, 70, "#e76f51", 40)))
        for name, text in (("ico_good_str.png", w("好", "Good")), ("ico_praise_str.png", w("很好", "Great")),
                           ("ico_cool_strl.png", w("酷", "Cool")), ("ico_smart_str.png", w("聪明", "Smart")),
                           ("ico_amazing_str.png", w("惊人", "Amazing")), ("ico_soCool_str.png", w("太酷了", "So cool")),
                           ("ico_handsome_str.png", w("漂亮", "Handsome")), ("ico_miracle_str.png", w("奇迹", "Miracle")),
                           ("ico_superMan_str.png", w("超人", "Superman"))):
            out.append((os.path.join(lang, "str", name), shell.draw_panel(300, 90, "#9b5de5", [text], 48)))
        for name, text in (("btn_lucky.png", w("幸运", "Lucky")), ("btn_magiccolor.png", w("魔法", "Magic")),
                           ("btn_refresh.png", w("刷新", "Shuffle")), ("btn_undo.png", w("撤销", "Undo")),
                           ("btn_break.png", w("锤子", "Break"))):
            out.append((os.path.join(lang, "main", name), shell.draw_panel(110, 90, "#f4a261", [text], 28)))
        out.append((os.path.join(lang, "pasue", "ico_alive_bg.png"),
                    shell.draw_panel(560, 460, "#3d405b", [("", 40)] * 6 + [w("差一点就过关了", "So close to the target")], 30)))
        out.append((os.path.join(lang, "pasue", "alive_title.png"), word(w("复活", "Revive"), 300, 70, "#e63946", 40)))
        out.append((os.path.join(lang, "pasue", "ico_alive_ok.png"),
                    shell.draw_panel(220, 90, "#2a9d8f", [w("100金币复活", "100 gold")], 32)))
        for name, text in (("btn_share.png", w("分享存档", "Share")), ("btn_close.png", w("关闭", "Close")),
                           ("btn_newgame.png", w("新游戏", "New game")), ("btn_continue.png", w("继续", "Continue")),
                           ("btn_readrecord.png", w("读取存档", "Records")), ("btn_qzone.png", "QZone"),
                           ("btn_moments.png", w("朋友圈", "Moments")), ("btn_sina.png", w("微博", "Weibo"))):
            out.append((os.path.join(lang, "record", name), shell.draw_panel(200, 80, "#457b9d", [text], 30)))
        pages = ((w("点两个以上相连的同色方块消除", "Tap two or more touching blocks of one colour"), "#264653"),
                 (w("每关得分达到目标即可过关", "Reach each level's target score"), "#6a4c93"))
        for n, (caption, colour) in enumerate(pages, start=1):
            out.append((os.path.join(lang, "guide_clean", "%d.jpg" % n),
                        ("jpeg", shell.draw_panel(720, 1280, colour, [(str(n), 200), (caption, 36)], 36), 720, 1280)))
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for relative, picture in pictures():
            target = os.path.join(GAME, relative)
            made = os.path.join(scratch, "p") if check else target
            if isinstance(picture, tuple):
                _, surface, w, h = picture
                os.makedirs(os.path.dirname(made), exist_ok=True)
                shell.write_jpeg(surface, made)
            else:
                surface = picture
                if check:
                    shell.write_png(surface, made)
                else:
                    shell.write_png(surface, target)
            if check:
                with open(made, "rb") as f:
                    fresh = f.read()
                old = open(target, "rb").read() if os.path.exists(target) else None
                if old != fresh:
                    stale.append(relative)
    if check and stale:
        print("stale pictures in res/star_skins:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
