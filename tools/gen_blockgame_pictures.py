#!/usr/bin/env python3
"""Writes the block games' screen pictures into res/free_skin1 from the tables below: the buttons,
headers and props of the drag-and-drop, tetromino, falling colour-squares and hexagon line-clear
screens, their game-over, pause, revive, continue-or-new and prop dialogs, the control-layout page
and the leaderboard. Boards, cells, sweeps and digit strips are tools/gen_block_pictures.py's and
tools/gen_falling_pictures.py's. Drawing and style are tools/pictures.py's; words go to the "zh"
and "en" folders, the rest to "pub".

Usage: tools/gen_blockgame_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as P  # noqa: E402


def star(size_colour):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, "star", w / 2, h / 2, w * 0.95, size_colour)
        return s
    return draw


def prop(glyph_name, colour):
    """A prop button: a square plate of the prop's colour with its glyph."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.button_shape(cr, w, h, colour)
        P.glyph(cr, glyph_name, w / 2, h * 0.45, min(w, h) * 0.55, "#ffffff")
        return s
    return draw


def cell_mark(glyph_name, colour):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, colour)
        P.rounded(cr, 3, 3, w - 6, h - 6, w * 0.18)
        cr.fill()
        P.glyph(cr, glyph_name, w / 2, h / 2, w * 0.6, "#ffffff")
        return s
    return draw


def flower(k, frames):
    """A frame of the burst over a cleared line: petals that open and fade round a light centre."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        t = (k - 1) / max(frames - 1, 1)
        for i in range(8):
            a = i * P.TAU / 8 + t * 0.6
            cr.save()
            cr.translate(w / 2 + w * (0.1 + 0.22 * t) * math.cos(a), h / 2 + h * (0.1 + 0.22 * t) * math.sin(a))
            cr.rotate(a)
            cr.scale(1, 0.55)
            cr.arc(0, 0, w * (0.08 + 0.1 * t), 0, P.TAU)
            cr.restore()
            cr.set_source_rgba(1, 0.85, 0.35, 0.85 - 0.6 * t)
            cr.fill()
        cr.set_source_rgba(1, 1, 1, 1 - 0.7 * t)
        cr.arc(w / 2, h / 2, w * 0.12 * (1 - 0.5 * t), 0, P.TAU)
        cr.fill()
        return s
    return draw


def sparkle(k, frames):
    """A frame of the sparkle at a placed cell's corner: a four-pointed star that grows and fades."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        t = k / frames
        r = w * (0.15 + 0.3 * math.sin(t * P.TAU / 2))
        cr.move_to(w / 2, h / 2 - r)
        for a in range(1, 8):
            rr = r if a % 2 == 0 else r * 0.25
            ang = -P.TAU / 4 + a * P.TAU / 8
            cr.line_to(w / 2 + rr * math.cos(ang), h / 2 + rr * math.sin(ang))
        cr.close_path()
        cr.set_source_rgba(1, 1, 0.85, 1 - 0.6 * t)
        cr.fill()
        return s
    return draw


def hand(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#ffe0bd")
    P.rounded(cr, w * 0.38, h * 0.05, w * 0.24, h * 0.55, w * 0.12)
    cr.fill()
    P.rounded(cr, w * 0.15, h * 0.4, w * 0.7, h * 0.55, w * 0.2)
    cr.fill()
    P.source(cr, "#b07a4a")
    cr.set_line_width(3)
    P.rounded(cr, w * 0.38, h * 0.05, w * 0.24, h * 0.55, w * 0.12)
    cr.stroke()
    P.rounded(cr, w * 0.15, h * 0.4, w * 0.7, h * 0.55, w * 0.2)
    cr.stroke()
    return s


def coin_plate(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#000000", 0.35)
    P.rounded(cr, 1, 1, w - 2, h - 2, h / 2)
    cr.fill()
    P.glyph(cr, "coin", h / 2, h / 2, h * 0.8)
    return s


def warning_line(w, h, pal):
    s, cr = P.canvas(w, h)
    for x in range(0, w, 24):
        P.source(cr, "#e63946")
        cr.rectangle(x, 0, 14, h)
        cr.fill()
    return s


def layout_card(hands):
    """A control-layout card: a phone with the buttons where the layout puts them."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.panel_shape(cr, 2, 2, w - 4, h - 4, pal, radius=24)
        P.source(cr, "#c9d6ea")
        P.rounded(cr, w * 0.25, h * 0.1, w * 0.5, h * 0.62, 10)
        cr.fill()
        spots = {"bottom": [(0.38, 0.82), (0.5, 0.82), (0.62, 0.82)],
                 "both": [(0.14, 0.78), (0.86, 0.78), (0.14, 0.6), (0.86, 0.6)],
                 "left": [(0.14, 0.5), (0.14, 0.66), (0.14, 0.82)],
                 "right": [(0.86, 0.5), (0.86, 0.66), (0.86, 0.82)]}[hands]
        for x, y in spots:
            P.source(cr, pal["main"])
            cr.arc(w * x, h * y, w * 0.07, 0, P.TAU)
            cr.fill()
        return s
    return draw


def chooser_mark(w, h, pal):
    s, cr = P.canvas(w, h)
    P.glyph(cr, "check", w / 2, h / 2, w * 0.85, pal["accent"])
    return s


def rank_no(n):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, "medal", w / 2, h / 2, min(w, h) * 0.95, ("#f4c430", "#c0c0c0", "#cd7f32")[n - 1])
        P.text(cr, str(n), w / 2, h * 0.62, h * 0.3, "#3b2314")
        return s
    return draw


def input_box(w, h, pal):
    return P.plate(w, h, "#ffffff", radius=h * 0.25)


GAME = [
    ("TetrisGame/CTGhighscore.png", 150, 44, "words", ("最高分", "Best")),
    ("TetrisGame/CTGcurscore.png", 150, 44, "words", ("得分", "Score")),
    ("common/ico_glod.png", 200, 60, "draw", coin_plate),
    ("main/ico_stop.png", 90, 90, "round", "pause"),
    ("main/ico_reset_controller.png", 100, 100, "draw", prop("shuffle", "#3a86c8")),
    ("main/ico_del_cell.png", 100, 100, "draw", prop("hammer", "#e76f51")),
    ("main/ico_add_cell.png", 100, 100, "draw", prop("plus", "#2a9d8f")),
    ("guide/ico_hand.png", 80, 100, "draw", hand),
    ("str/ico_smart_str.png", 300, 100, "words", ("聪明！", "Smart!"), "#ffd166"),
    ("NewTTF/cursor.png", 4, 40, "draw", P.text_cursor("#2b2d42")),
    ("cell/add1.png", 60, 60, "draw", cell_mark("plus", "#2a9d8f")),
    ("cell/del1.png", 40, 40, "draw", cell_mark("close", "#e76f51")),
    ("StartScene/CoinLayout.png", 200, 60, "draw", coin_plate),
    ("common/WarningLine.png", 460, 6, "draw", warning_line),
    # the tetromino screen
    ("TetrisGame/CTGpause.png", 90, 90, "round", "pause"),
    ("TetrisGame/CTGrorate.png", 130, 130, "round", "refresh", "main"),
    ("TetrisGame/CTGright.png", 130, 130, "round", "right"),
    ("TetrisGame/CTGbtleft.png", 130, 130, "round", "left"),
    ("TetrisGame/CTGdown.png", 130, 130, "round", "down"),
    ("TetrisGame/CTGline.png", 110, 40, "words", ("行数", "Lines")),
    ("TetrisGame/CTGspeed.png", 110, 40, "words", ("速度", "Speed")),
    ("TetrisGame/numbersmap.png", 170, 22, "digits", "0123456789", "#ffd166"),
    # the capsule game's panels
    ("number_level.png", 560, 76, "digits", "0123456789", "#ffd166"),
    ("ico_remainder.png", 120, 60, "words", ("剩余", "Left")),
    # the block-popping game's items
    ("item_ico_magic.png", 100, 100, "round", "star", "#9b5de5"),
    ("item_ico_lucky.png", 100, 100, "round", "gift", "#e76f51"),
    ("item_ico_refresh.png", 100, 100, "round", "shuffle", "#3a86c8"),
    ("item_ico_undo.png", 100, 100, "round", "back", "#2a9d8f"),
    ("item_ico_break.png", 100, 100, "round", "hammer", "#e63946"),
] + [("cell/flower%d.png" % k, 200, 200, "draw", flower(k, 15)) for k in range(1, 16)] + [
    ("cell/%s.png" % c, 60, 60, "draw", sparkle(i, 10)) for i, c in enumerate("abcdefghij")]

DIALOGS = [
    ("gameover/ico_bg.png", 600, 520, "panel", None),
    ("gameover/defeat.png", 320, 60, "title", ("游戏结束", "Game over")),
    ("gameover/ico_video.png", 110, 110, "round", "video", "accent"),
    ("gameover/ico_end.png", 420, 140, "words", ("没有位置了", "No more room"), "ink"),
    ("common/ico_replay.png", 110, 110, "round", "refresh"),
    ("common/ico_home.png", 110, 110, "round", "home"),
    ("common/ico_share.png", 110, 110, "round", "share"),
    ("common/ico_share1.png", 110, 110, "round", "share", "accent"),
    ("common/ico_continue.png", 110, 110, "round", "play", "main"),
    ("common/ico_rank.png", 110, 110, "round", "rank"),
    ("pasue/ico_pause_bg.png", 560, 340, "panel", None),
    ("pasue/ico_pause.png", 220, 60, "title", ("游戏暂停", "Paused")),
    ("ico_video_alive.png", 200, 110, "button", ("看视频复活", "Video revive"), "accent"),
    ("main/ico_dialogBg.png", 600, 520, "panel", None),
    ("main/ico_cancel.png", 200, 90, "button", ("取消", "Cancel"), "second"),
    ("main/ico_sure.png", 200, 90, "button", ("确定", "OK")),
    ("common/ico_bg_star_1.png", 24, 24, "draw", star("#fff3b0")),
    ("common/ico_bg_star_2.png", 20, 20, "draw", star("#fff3b0")),
    ("common/ico_bg_star_3.png", 16, 16, "draw", star("#ffffff")),
    ("common/ico_bg_star_4.png", 12, 12, "draw", star("#ffffff")),
    ("rank/ico_btn_back.png", 90, 80, "round", "back", "main"),
    ("rank/ico_rank_bg.png", 660, 1100, "panel", ("排行榜", "Leaderboard")),
    ("rank/ico_my_name_str.png", 140, 40, "words", ("我的名字", "My name"), "ink"),
    ("rank/ico_btn_modify_name.png", 110, 50, "button", ("改名", "Rename"), "second"),
    ("rank/ico_my_rank_str.png", 140, 40, "words", ("我的排名", "My rank"), "ink"),
    ("rank/ico_my_score_str.png", 140, 40, "words", ("我的分数", "My score"), "ink"),
    ("rank/ico_rank.png", 80, 36, "words", ("排名", "Rank"), "ink"),
    ("rank/ico_name.png", 80, 36, "words", ("名字", "Name"), "ink"),
    ("rank/ico_score.png", 80, 36, "words", ("分数", "Score"), "ink"),
    ("rank/ico_dialog_bg.png", 560, 330, "panel", None),
    ("rank/ico_modity_str.png", 160, 40, "words", ("修改名字", "Change name"), "ink"),
    ("rank/ico_new_name_str.png", 120, 40, "words", ("新名字", "New name"), "ink"),
    ("rank/ico_input.png", 316, 66, "draw", input_box),
    ("rank/ico_btn_sure.png", 180, 70, "button", ("确定", "OK")),
    ("rank/ico_btn_cancel.png", 180, 70, "button", ("取消", "Cancel"), "second"),
    ("rank/ico_cursor.png", 4, 40, "draw", P.text_cursor("#2b2d42")),
    ("rank/ico_list_normal_bg.png", 620, 72, "plate", "#3d5a80"),
    ("rank/ico_list_hight_bg.png", 620, 72, "plate", "#b5838d"),
] + [("rank/ico_no_%d.png" % n, 50, 50, "draw", rank_no(n)) for n in (1, 2, 3)]

TETRIS_DIALOGS = [
    ("TetrisGame/CTGpausebg.png", 600, 760, "panel", None),
    ("TetrisGame/CTGpauseleft.png", 200, 60, "button", ("左手", "Left hand"), "second"),
    ("TetrisGame/CTGpuaseright.png", 200, 60, "button", ("右手", "Right hand"), "second"),
    ("TetrisGame/CTGpauseboth.png", 200, 60, "button", ("双手", "Both hands"), "second"),
    ("TetrisGame/CTGpuaseBottom.png", 200, 60, "button", ("下方", "Bottom"), "second"),
    ("TetrisGame/CTGchoose.png", 40, 40, "draw", chooser_mark),
    ("TetrisGame/CTGpuasemode.png", 200, 50, "words", ("操作方式", "Controls"), "ink"),
    ("TetrisGame/CTGChoosebg.png", 560, 500, "panel", ("继续游戏？", "Continue?")),
    ("TetrisGame/CTGchcontinue.png", 300, 100, "button", ("继续游戏", "Continue")),
    ("TetrisGame/CTGchnew.png", 300, 100, "button", ("新游戏", "New game"), "second"),
    ("OperSelect/Title.png", 500, 90, "title", ("选择操作方式", "Choose the controls")),
    ("OperSelect/ico_xiang.png", 260, 300, "draw", layout_card("bottom")),
    ("OperSelect/ico_shuangshou.png", 260, 300, "draw", layout_card("both")),
    ("OperSelect/ico_zuo.png", 260, 300, "draw", layout_card("left")),
    ("OperSelect/ico_you.png", 260, 300, "draw", layout_card("right")),
    ("OperSelect/XiaFang.png", 200, 50, "words", ("下方", "Bottom")),
    ("OperSelect/ShuangShou.png", 200, 50, "words", ("双手", "Both hands")),
    ("OperSelect/ZuoShuo.png", 200, 50, "words", ("左手", "Left hand")),
    ("OperSelect/YouShou.png", 200, 50, "words", ("右手", "Right hand")),
]


def main():
    P.run_tables("gen_blockgame_pictures.py", [(GAME, "blocks", "free_skin1"), (DIALOGS, "blocks", "free_skin1"),
                                               (TETRIS_DIALOGS, "blocks", "free_skin1")])


if __name__ == "__main__":
    main()
