#!/usr/bin/env python3
"""Writes the colour-path game's pictures and screen layouts into res/star_skins.

Board pictures are drawn so that a snapshot of a board reads right: grey empty plates, a pale
plate of each of the ten colours under a road, road segments as thick bars of the colour (a
segment joins a cell to the one before it, so it is drawn lying flat and the game turns it), stars
of the colour with a dark outline, and a white tick for the right marks. Digit strips feed the
atlas labels. Buttons, panels and titles are panels of the app's style with their words on them
(tools/pictures.py). The layouts (JSON, engine/ui/LAYOUT_FORMAT.md) carry the
widget names and tags the screens look up.

Usage: tools/gen_glimvane_pictures.py [--check]   (--check: only report files that are missing or stale)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as shell  # noqa: E402  (the picture library)

cairo = shell.cairo

ROOT = shell.ROOT
SKIN = os.path.join(ROOT, "res", "star_skins")
PUB = os.path.join(SKIN, "pub")

# The ten road colours, by colour index.
COLOURS = ["#e63946", "#1d6fd8", "#2a9d3f", "#f4c20d", "#f3722c", "#8e44ad", "#17becf", "#ff6fb5", "#8b5a2b",
           "#9acd32"]

TEXTS = {
    "zh": {
        "glim_vane_return_pass": "返回关卡", "glim_vane_continue": "继续游戏", "glim_vane_play_again": "再玩一次",
        "glim_vane_next_pass": "下一关", "glim_vane_pass_all": "恭喜你通过了全部关卡！",
        "glim_vane_has_not_enough_gold": "金币不足", "glim_vane_change_success": "兑换成功",
        "glim_vane_guide_text_0": "按住红色星星，沿着格子连到另一颗红色星星",
        "glim_vane_guide_text_1": "连接两颗蓝色星星",
        "glim_vane_guide_text_2": "连接两颗绿色星星，线路可以转弯",
        "glim_vane_guide_text_3": "最后连好黄色星星，铺满所有格子就过关了",
    },
    "en": {
        "glim_vane_return_pass": "Passes", "glim_vane_continue": "Continue", "glim_vane_play_again": "Replay",
        "glim_vane_next_pass": "Next", "glim_vane_pass_all": "You have cleared every pass!",
        "glim_vane_has_not_enough_gold": "Not enough gold", "glim_vane_change_success": "Exchanged",
        "glim_vane_guide_text_0": "Hold the red star and draw along the cells to the other red star",
        "glim_vane_guide_text_1": "Join the two blue stars",
        "glim_vane_guide_text_2": "Join the two green stars; a road may turn",
        "glim_vane_guide_text_3": "Join the yellow stars last: fill every cell to clear the pass",
    },
}

written = []


def out(rel):
    return os.path.join(PUB, rel)


def rgb(hex_colour):
    return shell.rgb(hex_colour)


def surface(width, height):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    return s, cairo.Context(s)


def finish(s, cr, path):
    s.flush()
    shell.write_png(s, path)
    written.append(path)


def rounded(cr, x, y, w, h, r):
    cr.new_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def plate(path, fill, edge):
    s, cr = surface(136, 136)
    rounded(cr, 4, 4, 128, 128, 14)
    r, g, b = rgb(fill)
    cr.set_source_rgba(r, g, b, 1)
    cr.fill_preserve()
    r, g, b = rgb(edge)
    cr.set_source_rgba(r, g, b, 1)
    cr.set_line_width(4)
    cr.stroke()
    finish(s, cr, path)


def pale(hex_colour, amount):
    r, g, b = rgb(hex_colour)
    mix = lambda v: int(round((v + (1 - v) * amount) * 255))  # noqa: E731
    return "#%02x%02x%02x" % (mix(r), mix(g), mix(b))


def road(path, colour):
    # Lying flat, centre to centre of two neighbouring cells.
    s, cr = surface(140, 44)
    r, g, b = rgb(colour)
    cr.set_source_rgba(r * 0.6, g * 0.6, b * 0.6, 1)
    rounded(cr, 0, 2, 140, 40, 20)
    cr.fill()
    cr.set_source_rgba(r, g, b, 1)
    rounded(cr, 3, 6, 134, 32, 16)
    cr.fill()
    finish(s, cr, path)


def star(path, colour):
    s, cr = surface(136, 136)
    cr.new_path()
    for k in range(10):
        radius = 58 if k % 2 == 0 else 25
        a = -math.pi / 2 + k * math.pi / 5
        (cr.move_to if k == 0 else cr.line_to)(68 + radius * math.cos(a), 70 + radius * math.sin(a))
    cr.close_path()
    r, g, b = rgb(colour)
    cr.set_source_rgba(r, g, b, 1)
    cr.fill_preserve()
    cr.set_source_rgba(0.1, 0.1, 0.1, 1)
    cr.set_line_width(5)
    cr.set_line_join(1)
    cr.stroke()
    finish(s, cr, path)


def tick(path):
    s, cr = surface(64, 64)
    cr.set_line_cap(1)
    cr.set_line_join(1)
    for width, shade in ((14, 0.1), (8, 1.0)):
        cr.new_path()
        cr.move_to(12, 34)
        cr.line_to(27, 49)
        cr.line_to(53, 16)
        cr.set_source_rgba(shade, shade, shade, 1)
        cr.set_line_width(width)
        cr.stroke()
    finish(s, cr, path)


def digits(path, w, h, colour):
    s, cr = surface(w * 10, h)
    cr.select_font_face(shell.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(h * 0.9)
    r, g, b = rgb(colour)
    for d in range(10):
        text = str(d)
        ext = cr.text_extents(text)
        cr.set_source_rgba(r, g, b, 1)
        cr.move_to(d * w + (w - ext.width) / 2 - ext.x_bearing, (h - ext.height) / 2 - ext.y_bearing)
        cr.show_text(text)
    finish(s, cr, path)


def panel(path, w, h, fill, lines, size, round_=False):
    s = shell.draw_panel(w, h, fill, lines, size, transparent_round=round_)
    shell.write_png(s, path)
    written.append(path)


def translucent(path, w, h, alpha):
    s, cr = surface(w, h)
    cr.set_source_rgba(0, 0, 0, alpha)
    cr.paint()
    finish(s, cr, path)


def finger(path, frame):
    s, cr = surface(90, 110)
    lift = 6 * math.sin(frame * math.pi / 6)
    cr.set_source_rgba(1, 0.86, 0.7, 1)
    rounded(cr, 30, 4 + lift, 28, 70, 14)
    cr.fill()
    rounded(cr, 18, 50 + lift, 60, 56, 20)
    cr.fill()
    cr.set_source_rgba(0.3, 0.2, 0.1, 1)
    cr.set_line_width(3)
    rounded(cr, 30, 4 + lift, 28, 70, 14)
    cr.stroke()
    finish(s, cr, path)


def pictures():
    g = "glimVaneGameSceneUI/"
    plate(out(g + "imgBottom.png"), "#3a4150", "#252a35")
    plate(out(g + "imgBottom_guide.png"), "#44506a", "#2a3142")
    for c, colour in enumerate(COLOURS):
        plate(out(g + "imgBottom_%d.png" % c), pale(colour, 0.55), colour)
        road(out(g + "imgRoad_%d.png" % c), colour)
        star(out(g + "imgstar_%d.png" % c), colour)
    tick(out(g + "imgHintRight.png"))
    digits(out(g + "numGame.png"), 30, 44, "#ffffff")
    digits(out(g + "numGold.png"), 30, 44, "#ffd54a")
    for frame in range(1, 13):
        finger(out(g + "fingerAnimation/guideFinger%04d.png" % frame), frame)
    panel(out(g + "btnJump.png"), 200, 90, "#6c757d", ["SKIP ▶"], 36)
    panel(out(g + "btnStop.png"), 120, 100, "#457b9d", ["II"], 44)
    panel(out(g + "btnReplay.png"), 120, 100, "#2a9d8f", ["↺"], 52)
    panel(out(g + "btnHint.png"), 160, 100, "#e9c46a", ["?"], 52)
    panel(out(g + "btnShop.png"), 120, 100, "#f4a261", ["$+"], 44)
    panel(out(g + "imgHintBottom.png"), 46, 46, "#e63946", [], 10, round_=True)
    panel(out(g + "imgGold.png"), 44, 44, "#ffb703", ["$"], 28, round_=True)
    s = shell.draw_panel(720, 1280, "#1b2230", [], 10, border=False)
    shell.write_png(s, out("glimVaneHomePageSceneUI/bac.png"))
    written.append(out("glimVaneHomePageSceneUI/bac.png"))

    e = "glimVaneEndLayer/"
    translucent(out(e + "vitualBac.png"), 720, 1280, 0.6)
    panel(out(e + "imgPanel.png"), 600, 640, "#264653", [], 10)
    panel(out(e + "imgStopPanel.png"), 560, 420, "#264653", [], 10)
    panel(out(e + "btnGreen.png"), 220, 96, "#2a9d8f", [], 10)
    panel(out(e + "btnBlue.png"), 220, 96, "#457b9d", [], 10)
    panel(out(e + "btnShare.png"), 110, 80, "#e76f51", ["share"], 26)
    panel(out(e + "imgBtnGetGold.png"), 120, 100, "#ffb703", ["▶ +100"], 26)

    panel(out("glimVaneShopLayer/imgOffer.png"), 520, 150, "#2a9d8f", [], 10)
    panel(out("glimVaneShopLayer/btnClose.png"), 90, 90, "#e63946", ["X"], 44)

    c = "glimVaneChooseLevelLayer/"
    for name, colour, words in (("easy", "#2a9d8f", "EASY 5x5"), ("medium", "#457b9d", "MEDIUM 6x6"),
                                ("hard", "#6a4c93", "HARD 8x8"), ("zellopChallengeOpen", "#e76f51", "CHALLENGE 9x9"),
                                ("zellopChallenge", "#5c5c5c", "CHALLENGE (locked)"),
                                ("btnHardestOpen", "#d62828", "HARDEST 10x10"),
                                ("btnHardestLock", "#5c5c5c", "HARDEST (locked)")):
        panel(out(c + name + ".png"), 520, 120, colour, [words], 40)
    panel(out(c + "return.png"), 100, 90, "#6c757d", ["◀"], 44)
    panel(out(c + "imgNew.png"), 80, 40, "#e63946", ["NEW"], 24)
    panel(out(c + "imgCount.png"), 40, 40, "#ffb703", [], 10, round_=True)

    p = "glimVanePassLayer/"
    for name, colour, words in (("easy", "#2a9d8f", "EASY"), ("medium", "#457b9d", "MEDIUM"), ("hard", "#6a4c93", "HARD"),
                                ("zellopChallenge", "#e76f51", "CHALLENGE"), ("hardest", "#d62828", "HARDEST")):
        panel(out(p + name + ".png"), 420, 100, colour, [words], 48)
    panel(out(p + "btnHelp.png"), 100, 90, "#6c757d", ["?"], 48)
    panel(out(p + "hadChallenge.png"), 110, 110, "#2a9d3f", [], 10)
    panel(out(p + "canChallenge.png"), 110, 110, "#f4a261", [], 10)
    panel(out(p + "noChallenge.png"), 110, 110, "#4a4e57", [], 10)
    panel(out(p + "imgNew.png"), 44, 44, "#e63946", ["!"], 28, round_=True)
    panel(out(p + "imgPassShow.png"), 128, 128, "#ffffff", [], 10, round_=True)
    panel(out(p + "curPage.png"), 24, 24, "#ffffff", [], 10, round_=True)
    panel(out(p + "otherPage.png"), 24, 24, "#6c757d", [], 10, round_=True)
    digits(out(p + "levelsNum.png"), 35, 50, "#ffffff")


# ---- layouts ----

def text(name, x, y, words, size=30, colour=(255, 255, 255, 255)):
    return {"class": "Text", "name": name, "position": [x, y], "text": words, "fontSize": size,
            "textColor": list(colour)}


def atlas(name, x, y, value, strip="glimVaneGameSceneUI/numGame.png"):
    return {"class": "TextAtlas", "name": name, "position": [x, y], "text": value, "charMap": strip,
            "itemWidth": 30, "itemHeight": 44, "startChar": "0"}


def button(tag, x, y, picture, name="", title=None, children=None):
    b = {"class": "Button", "name": name or "Button_%d" % tag, "tag": tag, "position": [x, y], "normal": picture}
    if title:
        b["title"], b["titleFontSize"] = title, 34
    if children:
        b["children"] = children
    return b


def image(name, x, y, picture, tag=-1):
    w = {"class": "ImageView", "name": name, "position": [x, y], "image": picture}
    if tag >= 0:
        w["tag"] = tag
    return w


def layout(name, children, modal=False):
    root = {"class": "Layout", "name": name, "size": [720, 1280], "children": children}
    if modal:
        root["touchEnabled"] = True
    return {"version": 1, "root": root}


def counters(y):
    return [atlas("AtlasLabel_link", 90, y, "0"), text("Text_slash", 140, y, "/", 36), atlas("AtlasLabel_link_all", 190, y, "0"),
            atlas("AtlasLabel_percent", 390, y, "0"), text("Text_percent", 450, y, "%", 36)]


def layouts():
    g, e = "glimVaneGameSceneUI/", "glimVaneEndLayer/"
    files = {}
    files[g + "glimVaneGameLayerUI_1.json"] = layout("Panel_game", [
        atlas("AtlasLabel_title_level_left", 50, 1210, "5"), text("Text_x", 90, 1210, "x", 34),
        atlas("AtlasLabel_title_level_right", 130, 1210, "5"),
        atlas("AtlasLabel_pass", 360, 1210, "01"),
        atlas("AtlasLabel_min", 570, 1210, "00"), text("Text_colon", 610, 1212, ":", 36),
        atlas("AtlasLabel_second", 650, 1210, "00"),
    ] + counters(1100) + [
        image("Image_gold", 560, 1100, g + "imgGold.png"),
        atlas("AtlasLabel_gold", 640, 1100, "0", g + "numGold.png"),
        button(5, 80, 80, g + "btnStop.png"), button(6, 220, 80, g + "btnReplay.png"),
        button(4, 440, 80, g + "btnHint.png", children=[
            image("Image_hint_bottom", 140, 85, g + "imgHintBottom.png"),
            text("Label_hint_num", 140, 85, "8", 26)]),
        button(8, 630, 80, g + "btnShop.png"),
    ])
    files[g + "glimVaneGameGuideUI_1.json"] = layout("Panel_guide", [
        text("Label_msg", 360, 1030, "", 32),
    ] + counters(1160) + [button(6, 610, 1215, g + "btnReplay.png")])
    files[e + "glimVaneStopLayer_1.json"] = layout("Panel_stop", [
        image("Image_panel", 360, 640, e + "imgStopPanel.png"),
        button(21, 235, 600, e + "btnBlue.png", children=[text("Label_return", 110, 48, "Passes", 34)]),
        button(22, 485, 600, e + "btnGreen.png", children=[text("Label_continue", 110, 48, "Continue", 34)]),
    ], modal=True)
    files[e + "glimVaneHintLayer_1.json"] = layout("Panel_hint", [
        image("Image_panel", 360, 640, e + "imgStopPanel.png"),
        text("Label_10", 360, 760, "需要10金币", 36),
        image("Image_gold", 310, 680, g + "imgGold.png"), text("Label_goldNum", 390, 680, "0", 34),
        button(23, 235, 560, e + "btnGreen.png", title="+1 ?"),
        button(24, 485, 560, e + "btnBlue.png", title="X"),
    ], modal=True)
    end = layout("star_end_widget", [
        image("Image_panel", 360, 700, e + "imgPanel.png"),
        atlas("AtlasLabel_end_min", 320, 880, "00"), text("Text_colon", 360, 882, ":", 36),
        atlas("AtlasLabel_end_sec", 400, 880, "00"),
        image("Image_gold", 300, 780, g + "imgGold.png"), text("Text_plus", 350, 780, "+", 36),
        atlas("AtlasLabel_addGold", 410, 780, "0", g + "numGold.png"),
        button(18, 360, 640, e + "btnGreen.png", children=[text("Label_nextPass", 110, 48, "Next", 34)]),
        button(20, 220, 500, e + "btnBlue.png", children=[text("Label_replay", 110, 48, "Replay", 34)]),
        button(21, 500, 500, e + "btnBlue.png", children=[text("Label_return", 110, 48, "Passes", 34)]),
        button(25, 600, 960, e + "btnShare.png"),
    ], modal=True)
    files[e + "GlimVaneEndLayer_1.json"] = end
    s = "glimVaneShopLayer/"
    files[s + "glimVaneShopProLayer_1.json"] = layout("Panel_shop", [
        button(81, 360, 820, s + "imgOffer.png", children=[
            text("Text_offer", 150, 75, "1 ?", 40), image("Image_gold", 330, 75, g + "imgGold.png"),
            text("Label_useGoldNum", 400, 75, "10", 40)]),
        button(82, 360, 620, s + "imgOffer.png", children=[
            text("Text_offer", 150, 75, "12 ?", 40), image("Image_gold", 330, 75, g + "imgGold.png"),
            text("Label_useGoldNum_0", 400, 75, "100", 40)]),
        button(90, 640, 1180, s + "btnClose.png"),
    ], modal=True)
    c = "glimVaneChooseLevelLayer/"
    rows = []
    names = ["easy", "medium", "hard", "zellopChallengeOpen", "btnHardestOpen"]
    for level in range(5):
        y = 1000 - level * 150
        rows.append(button(level + 3, 360, y, c + names[level] + ".png"))
        rows.append(atlas("AtlasLabel_finishNum_%d" % level, 500, y - 90, "0"))
        rows.append(text("Text_slash_%d" % level, 545, y - 90, "/", 30))
        rows.append(atlas("AtlasLabel_passNum_%d" % level, 600, y - 90, "50"))
        if level >= 3:
            rows.append(image("Image_10_%d" % level, 450, y - 90, c + "imgCount.png"))
    files[c + "glimVaneChooseLevelsLayer_1.json"] = layout("Panel_levels", rows + [
        button(8, 70, 1200, c + "return.png")])
    for rel, doc in files.items():
        path = out(rel)
        text_ = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
        written.append((path, text_))


def content(lang):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<glimVaneContent>"]
    for key, value in TEXTS[lang].items():
        lines.append("  <%s>%s</%s>" % (key, value, key))
    lines.append("</glimVaneContent>")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    if check:
        layouts()
        stale = []
        for item in written:
            path, body = item
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != body:
                stale.append(path)
        for lang in TEXTS:
            path = os.path.join(SKIN, lang, "glimVaneContent.xml")
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != content(lang):
                stale.append(path)
        for rel in ("glimVaneGameSceneUI/imgstar_9.png", "glimVaneGameSceneUI/imgRoad_9.png",
                    "glimVanePassLayer/levelsNum.png"):
            if not os.path.exists(out(rel)):
                stale.append(out(rel))
        for path in stale:
            print("stale: " + os.path.relpath(path, ROOT))
        sys.exit(1 if stale else 0)
    pictures()
    layouts()
    for item in written:
        if isinstance(item, tuple):
            path, body = item
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
    for lang in TEXTS:
        path = os.path.join(SKIN, lang, "glimVaneContent.xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content(lang))


if __name__ == "__main__":
    main()
