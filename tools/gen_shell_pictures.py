#!/usr/bin/env python3
"""Writes the pictures of the app shell's screens into res/: the start menu, the rate-to-unlock
dialog, the video button and the classic chess's help pages, in the app's style (tools/pictures.py).
Labels in the language folders ("zh", "en") are in that language; pictures without words go to
"pub".

The start menu's button colours are what tests/host/StartMenuRun.cpp looks for in the snapshot.

Usage: tools/gen_shell_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

RES = pictures.RES
PAL = pictures.PALETTES["shell"]
SKIN = os.path.join(RES, "FlyingChessSkin6")
PUBLIC = os.path.join(RES, "PublicRes")

# The start menu's game buttons: name, size, colour, label (zh, en). Colours are distinct so that a
# snapshot tells the buttons apart.
MENU_BUTTONS = [
    ("Danjimoshi.png", (440, 150), "#d9482b", ("单机模式", "Local game")),
    ("Lianjimoshi.png", (440, 150), "#2b7bd9", ("联机模式", "Online game")),
    ("Danjimoshi2.png", (320, 120), "#e0602a", ("单机模式", "Local game")),
    ("Lianjimoshi2.png", (320, 120), "#2a6fe0", ("联机模式", "Online game")),
    ("wuq_fangkuai.png", (320, 120), "#2aa84a", ("方块拖拖", "Block drop")),
    ("wuq_Cifrelle.png", (320, 120), "#a02ad0", ("点击加一", "Click plus one")),
    ("wuq_Strandell.png", (320, 120), "#d0a020", ("彩色连线", "Colour paths")),
    ("nuq_Cellvarn.png", (320, 120), "#20a8b0", ("六边形拼图", "Hexagon cover")),
    ("KaishiYouxi.png", (440, 150), "#d9482b", ("开始游戏", "Start game")),
    ("Feedback.png", (150, 110), "#707a88", ("反馈", "Feedback")),
    ("Share.png", (150, 110), "#e07aa0", ("分享", "Share")),
]


def picture_set():
    """(path under res/, surface) of every picture."""
    out = []
    for lang_index, lang in enumerate(pictures.LANGUAGES):
        for name, (w, h), colour, labels in MENU_BUTTONS:
            out.append((os.path.join(SKIN, lang, "StartScene", name),
                        pictures.button(w, h, labels[lang_index], colour, 44 if h > 120 else (40 if w > 200 else 30))))
        title = ("飞行棋", "Aeroplane Chess")[lang_index]
        out.append((os.path.join(SKIN, lang, "StartScene", "Title.png"),
                    pictures.title_picture(440, 160, title, PAL, 64 if lang == "zh" else 46)))
        # The rate-to-unlock dialog.
        invite = (["给个好评", "解锁六边形拼图"], ["Rate the app", "to unlock Hexagon cover"])[lang_index]
        out.append((os.path.join(PUBLIC, lang, "comment", "bg.png"),
                    pictures.panel(560, 420, PAL, title=("好评解锁", "Unlock")[lang_index], body=invite, body_size=40)))
        for name, colour, label in (("yes.png", "#2a9d8f", ("去好评", "Rate now")), ("no.png", "#8d99ae", ("下次", "Later"))):
            out.append((os.path.join(PUBLIC, lang, "comment", name), pictures.button(220, 90, label[lang_index], colour, 34)))
        # The classic chess's help pages.
        captions = ("6点起飞", "同色跳跃", "全部到家") if lang == "zh" else ("Six: take off", "Jump on colour", "All home")
        for n, (colour, caption) in enumerate(zip(("#264653", "#6a4c93", "#1b4332"), captions), start=1):
            out.append((os.path.join(SKIN, lang, "Guide", "%d.jpg" % n),
                        pictures.draw_panel(360, 640, colour, [(str(n), 260), (caption, 40)], 40, border=False)))
    out.append((os.path.join(SKIN, "pub", "StartScene", "Bg.png"), pictures.draw_panel(720, 1280, PAL["back"], [], 10, border=False)))
    out.append((os.path.join(SKIN, "pub", "StartScene", "lock.png"), pictures.icon(56, 64, "lock", "#f1c40f")))
    out.append((os.path.join(PUBLIC, "pub", "ico_video.png"), pictures.round_button(110, 110, "video", "#e63946")))
    return out


def main():
    out = pictures.Output(pictures.checking(), "gen_shell_pictures.py")
    for path, surface in picture_set():
        out.put(path, surface)
    out.finish()


if __name__ == "__main__":
    main()
