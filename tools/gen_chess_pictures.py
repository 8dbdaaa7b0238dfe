#!/usr/bin/env python3
"""Writes the local aeroplane chess's screen pictures into res/FlyingChessSkin6 from the tables
below: the set-up screen, the game screen's tips and badges, the pause, remove-players, rule-tip
and continue-or-restart dialogs, the result board, the fight screen's tips and win frames, and the
dice skins 1 to 10 (skin 0 and the planes are tools/gen_flychess_planes.py's). Drawing and style
are tools/pictures.py's; words go to the "zh" and "en" folders, the rest to "pub".

Usage: tools/gen_chess_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as P  # noqa: E402

SEATS = (("Red", "红"), ("Yellow", "黄"), ("Blue", "蓝"), ("Green", "绿"))


def seat(kind, colour_index):
    """A seat of the set-up screen: a disc of the colour holding a person, a robot or nothing."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        colour = P.SEAT_COLOURS[colour_index]
        cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
        P.source(cr, P.shade(colour, 0.6))
        cr.arc(cx, cy, r, 0, P.TAU)
        cr.fill()
        P.source(cr, colour if kind != "null" else P.shade(colour, 1.6))
        cr.arc(cx, cy, r * 0.9, 0, P.TAU)
        cr.fill()
        P.glyph(cr, {"user": "person", "sys": "robot", "null": "empty_seat"}[kind], cx, cy, r * 1.15,
                "#ffffff" if kind != "null" else P.shade(colour, 0.7))
        return s
    return draw


def plane_badge(colour_index):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, "plane", w / 2, h / 2, min(w, h) * 0.9, P.SEAT_COLOURS[colour_index])
        return s
    return draw


def check_row(ticked):
    """The remove-players row: a framed plate with its tick box on the right."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.panel_shape(cr, 2, 2, w - 4, h - 4, pal, radius=h * 0.3)
        # right of the seat number the row holds at x = 345
        bs = h * 0.38
        bx, by = w - bs - h * 0.2, (h - bs) / 2
        P.source(cr, "#ffffff")
        P.rounded(cr, bx, by, bs, bs, bs * 0.2)
        cr.fill_preserve()
        P.source(cr, pal["frame"])
        cr.set_line_width(3)
        cr.stroke()
        if ticked:
            P.glyph(cr, "check", bx + bs / 2, by + bs / 2, bs, pal["accent"])
        return s
    return draw


def finish_dot(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#ffffff")
    cr.arc(w / 2, h / 2, w / 2 - 2, 0, P.TAU)
    cr.fill()
    P.glyph(cr, "star", w / 2, h / 2, w * 0.7, "#f4c430")
    return s


def rank_badge(rank):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, "medal", w / 2, h / 2, min(w, h) * 0.95, ("#f4c430", "#c0c0c0")[rank - 1])
        P.text(cr, str(rank), w / 2, h * 0.62, h * 0.34, "#5a3210")
        return s
    return draw


def pointer(w, h, pal):
    s, cr = P.canvas(w, h)
    P.glyph(cr, "down", w / 2, h / 2, min(w, h) * 0.95, "#f4c430")
    return s


def tick_circle(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#ffffff")
    cr.arc(w / 2, h / 2, w / 2 - 3, 0, P.TAU)
    cr.fill_preserve()
    P.source(cr, pal["frame"])
    cr.set_line_width(3)
    cr.stroke()
    return s


def tick(w, h, pal):
    s, cr = P.canvas(w, h)
    P.glyph(cr, "check", w / 2, h / 2, w * 0.8, pal["accent"])
    return s


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}
# Dice skins 1 to 10: body and pip colours.
DICE_SKINS = [("#ffe08a", "#7a4a00"), ("#ffb3c1", "#9d0208"), ("#bde0fe", "#023e8a"), ("#caffbf", "#1b4332"),
              ("#e0c3fc", "#5a189a"), ("#222222", "#ffd60a"), ("#ff8fab", "#ffffff"), ("#90e0ef", "#03045e"),
              ("#f4a261", "#3d1f00"), ("#ffffff", "#e63946")]


def die(skin, face, turn=0.0):
    """A die face (turn > 0: a rolling frame, the face tilted and blurred)."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        body, pip = DICE_SKINS[skin - 1]
        cr.translate(w / 2, h / 2)
        cr.rotate(turn)
        side = min(w, h) * (0.84 if turn == 0 else 0.74)
        P.source(cr, P.shade(body, 0.6))
        P.rounded(cr, -side / 2, -side / 2 + 3, side, side, side * 0.2)
        cr.fill()
        P.source(cr, body)
        P.rounded(cr, -side / 2, -side / 2, side, side, side * 0.2)
        cr.fill()
        P.source(cr, "#e63946" if face in (1, 4) and pip != "#e63946" and body != "#222222" else pip)
        for dx, dy in PIPS[face]:
            cr.arc(dx * side * 0.27, dy * side * 0.27, side * (0.12 if face == 1 else 0.085), 0, P.TAU)
            cr.fill()
        return s
    return draw


def dice_rows():
    rows = []
    for skin in range(1, 11):
        for face in range(1, 7):
            rows.append(("dice/%d/dice_%d.png" % (skin, face), 100, 100, "draw", die(skin, face)))
        for k, face in enumerate((3, 5, 2, 6)):
            rows.append(("dice/%d/dice_Action_%d.png" % (skin, k), 100, 100, "draw", die(skin, face, 0.35 + k * 0.4)))
    return rows


# ---- the tables ----

SETUP = [
    ("SettingScece/Frame.png", 720, 1100, "panel", None),
    ("SettingScece/Tip.png", 500, 90, "note", ("至少需要两名玩家", "At least two players are needed")),
    ("SettingScece/Tip2.png", 500, 90, "note", ("至少需要一名真人玩家", "At least one human player is needed")),
    ("SettingScece/jingdian_light.png", 200, 90, "button", ("经典", "Classic")),
    ("SettingScece/jingdian_dark.png", 200, 90, "dark", ("经典", "Classic")),
    ("SettingScece/zhandou_light.png", 200, 90, "button", ("战斗", "Fight")),
    ("SettingScece/zhandou_dark.png", 200, 90, "dark", ("战斗", "Fight")),
    ("SettingScece/ludo_light.png", 200, 90, "button", ("鲁多", "Ludo")),
    ("SettingScece/ludo_dark.png", 200, 90, "dark", ("鲁多", "Ludo")),
    ("SettingScece/EasyLight.png", 160, 80, "button", ("简单", "Easy"), "second"),
    ("SettingScece/EasyDark.png", 160, 80, "dark", ("简单", "Easy")),
    ("SettingScece/NormalLight.png", 160, 80, "button", ("普通", "Normal"), "second"),
    ("SettingScece/NormalDark.png", 160, 80, "dark", ("普通", "Normal")),
    ("SettingScece/HardLight.png", 160, 80, "button", ("困难", "Hard"), "second"),
    ("SettingScece/HardDark.png", 160, 80, "dark", ("困难", "Hard")),
    ("SettingScece/ModeLight246.png", 180, 80, "button", ("2/4/6起飞", "Off on 2/4/6"), "accent"),
    ("SettingScece/ModeDark246.png", 180, 80, "dark", ("2/4/6起飞", "Off on 2/4/6")),
    ("SettingScece/ModeLight56.png", 180, 80, "button", ("5/6起飞", "Off on 5/6"), "accent"),
    ("SettingScece/ModeDark56.png", 180, 80, "dark", ("5/6起飞", "Off on 5/6")),
    ("SettingScece/ModeLight6.png", 180, 80, "button", ("6点起飞", "Off on a 6"), "accent"),
    ("SettingScece/ModeDark6.png", 180, 80, "dark", ("6点起飞", "Off on a 6")),
    ("SettingScece/TitleSeat.png", 300, 50, "words", ("选择座位", "Seats"), "ink"),
    ("SettingScece/TitleLevel.png", 300, 50, "words", ("电脑难度", "Computer level"), "ink"),
    ("SettingScece/TitleMode.png", 300, 50, "words", ("起飞规则", "Take-off rule"), "ink"),
    ("SettingScece/Start.png", 300, 100, "button", ("开始游戏", "Start")),
    ("SettingScece/StartGame.png", 300, 100, "button", ("开始游戏", "Start game")),
    ("SettingScece/Close.png", 70, 70, "round", "close", "main"),
    ("SettingScece/Help.png", 70, 70, "round", "help"),
    ("Bg2.png", 720, 1280, "back", "back"),
]
for _i, (_en, _zh) in enumerate(SEATS):
    SETUP += [("SettingScece/%sUser.png" % _en, 150, 150, "draw", seat("user", _i)),
              ("SettingScece/%sSys.png" % _en, 150, 150, "draw", seat("sys", _i)),
              ("SettingScece/%sNull.png" % _en, 150, 150, "draw", seat("null", _i))]

GAME = [
    ("MainScene/Tip6.png", 420, 110, "note", ("掷出6点，再掷一次", "A six: roll again")),
    ("MainScene/NotFly.png", 420, 110, "note", ("没有可以走的飞机", "No plane can move")),
    ("MainScene/FinishDot.png", 40, 40, "draw", finish_dot),
    ("MainScene/win1.png", 56, 56, "draw", rank_badge(1)),
    ("MainScene/win2.png", 56, 56, "draw", rank_badge(2)),
    ("MainScene/Pause.png", 90, 90, "round", "pause"),
    ("MainScene/Pointer.png", 64, 40, "draw", pointer),
    ("MainScene/Skip.png", 160, 70, "button", ("跳过", "Skip"), "second"),
    ("MainScene/GuideBg.jpg", 720, 1280, "back", "#0e2a47"),
    ("HitAnimition/001.png", 100, 100, "draw", P.hit_frame(1, 5)),
    ("HitAnimition/002.png", 100, 100, "draw", P.hit_frame(2, 5)),
    ("HitAnimition/003.png", 100, 100, "draw", P.hit_frame(3, 5)),
    ("HitAnimition/004.png", 100, 100, "draw", P.hit_frame(4, 5)),
    ("HitAnimition/005.png", 100, 100, "draw", P.hit_frame(5, 5)),
    ("MainScene/RemoveTip0.png", 500, 90, "note", ("请选择要移除的玩家", "Choose the players to remove")),
    ("MainScene/RemoveTip1.png", 500, 90, "note", ("至少保留一名真人玩家", "Keep at least one human player")),
    ("MainScene/RemoveTip2.png", 500, 90, "note", ("至少保留两名玩家", "Keep at least two players")),
]

PAUSE = [
    ("PauseLayer/Frame.png", 560, 760, "panel", None),
    ("PauseLayer/Title.png", 300, 70, "title", ("游戏暂停", "Paused")),
    ("PauseLayer/Close.png", 70, 70, "round", "close", "main"),
    ("PauseLayer/Continue.png", 360, 96, "button", ("继续游戏", "Continue")),
    ("PauseLayer/Replay.png", 360, 96, "button", ("重新开始", "Replay"), "second"),
    ("PauseLayer/Remove.png", 360, 96, "button", ("移除玩家", "Remove players"), "accent"),
    ("PauseLayer/RemoveDark.png", 360, 96, "dark", ("移除玩家", "Remove players")),
    ("PauseLayer/Help.png", 360, 96, "button", ("游戏帮助", "Help"), "second"),
    ("PauseLayer/Home.png", 110, 110, "round", "home"),
    ("PauseLayer/Sound.png", 110, 110, "round", "sound_on"),
    ("PauseLayer/SoundClose.png", 110, 110, "round", "sound_off"),
    ("PauseLayer/Share.png", 110, 110, "round", "share"),
    ("PauseLayer/MsgBox.png", 600, 360, "panel", None),
    ("PauseLayer/ReplayDecs.png", 480, 120, "words", ("确定要重新开始吗？", "Start the game again?"), "ink"),
    ("PauseLayer/Back.png", 220, 90, "button", ("返回", "Back"), "second"),
    ("PauseLayer/Confirm.png", 220, 90, "button", ("确定", "OK")),
    ("PauseLayer/RemoveFrame.png", 600, 900, "panel", None),
    ("PauseLayer/RemoveTitle.png", 320, 70, "title", ("移除玩家", "Remove players")),
    ("PauseLayer/RemoveNo.png", 480, 140, "draw", check_row(False)),
    ("PauseLayer/RemoveYes.png", 480, 140, "draw", check_row(True)),
    ("PauseLayer/Wanjia.png", 84, 40, "words", ("玩家", "Player"), "ink"),
    ("PauseLayer/Dianniao.png", 84, 40, "words", ("电脑", "CPU"), "ink"),
] + [("PauseLayer/%d.png" % n, 36, 44, "words", str(n), "ink") for n in range(1, 10)]

OVER = [
    ("OverScene/Frame.png", 620, 900, "panel", None),
    ("OverScene/Title.png", 360, 90, "title", ("游戏结束", "Game over")),
    ("OverScene/OverFram.png", 480, 120, "plate", "#fff9ec"),
    ("OverScene/Share.png", 150, 90, "button", ("分享", "Share"), "second"),
    ("OverScene/Again.png", 150, 90, "button", ("再来一局", "Again")),
    ("OverScene/Home.png", 150, 90, "button", ("主页", "Home"), "accent"),
] + [("FC_LudoScene/%sAirplane.png" % en, 80, 80, "draw", plane_badge(i)) for i, (en, _) in enumerate(SEATS)]

TIPS = [
    ("Tip/Frame.png", 580, 640, "panel", ("规则提示", "Rule tip")),
    ("Tip/IKnow.png", 200, 80, "button", ("我知道了", "Got it")),
    ("Tip/Contiue.png", 200, 80, "button", ("继续", "Continue"), "second"),
    ("Tip/Zhuangji.png", 300, 70, "title", ("撞机", "Capture")),
    ("Tip/Dieji.png", 300, 70, "title", ("叠机", "Stacking")),
    ("Tip/Feiqi.png", 300, 70, "title", ("飞棋", "Flying")),
    ("Tip/Tiaoyue.png", 300, 70, "title", ("跳跃", "Jumping")),
    ("Tip/Liantou.png", 300, 70, "title", ("连投", "Rolling again")),
    ("Tip/ZhuangDieji.png", 500, 360, "note", ("落在对方叠起的飞机上，双方一起回营",
                                               "Landing on a stack of enemy planes sends both sides home")),
    ("Tip/TingDieji.png", 500, 360, "note", ("自己的飞机落在同一格时叠在一起", "Your planes on one cell stack together")),
    ("Tip/TuiDieji.png", 500, 360, "note", ("叠起的飞机挡住对方，对方只能后退",
                                            "A stack blocks the enemy: it must step back")),
    ("Tip/DiejiDecs.png", 500, 360, "note", ("叠机一起行走，一起被撞回营", "A stack moves together and goes home together")),
    ("Tip/Feiqi1.png", 500, 360, "note", ("停在自己颜色的飞行格，沿虚线飞到对面",
                                          "Stop on your flight cell to fly along the dashed line")),
    ("Tip/Feiqi2.png", 500, 360, "note", ("飞行途中撞到对方飞机，对方回营", "An enemy plane on the flight path goes home")),
    ("Tip/Tiaoqi.png", 500, 360, "note", ("停在自己颜色的格子，跳到下一个同色格",
                                          "Stop on your colour to jump to the next cell of it")),
    ("Tip/LiantouDecs.png", 500, 360, "note", ("掷出6点可以再掷一次，连续三次6点全部回营",
                                               "A six rolls again; three sixes send the planes home")),
    ("Tip/ZhuangjiDecs.png", 500, 360, "note", ("落在对方飞机上，对方飞机回营", "Land on an enemy plane to send it home")),
    ("MsgBox/Frame.png", 560, 360, "panel", None),
    ("MsgBox/Title.png", 400, 70, "words", ("继续上一局游戏吗？", "Continue the last game?"), "ink"),
    ("MsgBox/Continue.png", 200, 80, "button", ("继续", "Continue")),
    ("MsgBox/Wuq_NewGame.png", 200, 80, "button", ("新游戏", "New game"), "second"),
]

FIGHT = [
    ("fightfly_all/FlyTipBox.png", 580, 640, "panel", ("战斗提示", "Fight tip")),
    ("fightfly_all/Fight_TaskBox.png", 580, 700, "panel", ("战斗任务", "Fight task")),
    ("fightfly_all/Fight_IKnow.png", 220, 80, "button", ("我知道了", "Got it")),
    ("fightfly_all/FightTip_Continue.png", 220, 80, "button", ("继续", "Continue"), "second"),
    ("fightfly_all/Fight_Quan.png", 48, 48, "draw", tick_circle),
    ("fightfly_all/Fight_Guo.png", 40, 40, "draw", tick),
    ("fightfly_all/FightTip_NoTip.png", 220, 40, "words", ("不再提示", "Don't show again"), "ink"),
    ("fightfly_all/FightTip_OpenHelp.png", 220, 40, "words", ("打开帮助", "Open the help"), "ink"),
    ("fightfly_all/FightTip_Dieji.png", 500, 320, "note", ("自己的飞机落在同一格时叠在一起",
                                                           "Your planes on one cell stack together")),
    ("fightfly_all/FightTip_DiejiZuDang.png", 500, 320, "note", ("叠机挡住了去路", "A stack blocks the way")),
    ("fightfly_all/FightTip_HitDieji.png", 500, 320, "note", ("击中叠机，全部回营", "Hit a stack: all go home")),
    ("fightfly_all/FightTip_Hit.png", 500, 320, "note", ("瞄准对方飞机开炮，击中送它回营",
                                                         "Aim at an enemy plane and fire to send it home")),
    ("fightfly_all/FightTip_Jump.png", 500, 320, "note", ("停在自己颜色的格子，跳到下一个同色格",
                                                          "Stop on your colour to jump ahead")),
    ("fightfly_all/FightTip_NoStartPoint.png", 500, 320, "note", ("起点被占，不能起飞", "The start is taken: no take-off")),
    ("fightfly_all/FightTip_SixPoint.png", 500, 320, "note", ("掷出6点起飞并再掷一次", "A six takes off and rolls again")),
    ("fightfly_all/FightTip_Task.png", 500, 320, "note", ("完成任务赢得战斗", "Finish the task to win the fight")),
    ("fightfly_all/Fight_AddOne.png", 420, 110, "note", ("掷出6点，再掷一次", "A six: roll again")),
    ("fightfly_all/Fight_Wufaqifei.png", 420, 110, "note", ("无法起飞", "Cannot take off")),
    ("fightfly_all/go.png", 120, 60, "button", ("出发", "Go"), "accent"),
] + [("fightfly_all/Fight_Win/Fight_Win_%d.png" % k, 300, 200, "drawlang", P.win_frame(k, 12)) for k in range(1, 13)]


def main():
    base = "FlyingChessSkin6"
    P.run_tables("gen_chess_pictures.py", [(SETUP, "chess", base), (GAME, "chess", base), (PAUSE, "chess", base),
                                           (OVER, "chess", base), (TIPS, "chess", base), (FIGHT, "chess", base),
                                           (dice_rows(), "chess", base)])


if __name__ == "__main__":
    main()
