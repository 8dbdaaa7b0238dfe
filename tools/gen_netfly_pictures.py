#!/usr/bin/env python3
"""Writes the online aeroplane chess's screen pictures into res/NetFlyingChess from the tables
below: the login screen and its pop-ups, the lobby, the shop, the real-name form, the
points-for-diamonds page, the match screen's heads, timer, tips and animation frames, and the end
board. The boards, planes and dice faces are tools/gen_netfly_boards.py's. Drawing and style are
tools/pictures.py's; words go to the "zh" and "en" folders, the rest to "pub".

Usage: tools/gen_netfly_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as P  # noqa: E402

G = "NetFlyGameLayer/"
COLOURS = P.SEAT_COLOURS


def head(kind, n):
    """A default head: a boy or a girl, each number in a background colour of its own."""
    backs = ("#cfe3f7", "#ffe5b4", "#d8f3dc", "#e9d8fd", "#ffd6d6")

    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, backs[n % len(backs)])
        cr.arc(w / 2, h / 2, w / 2 - 1, 0, P.TAU)
        cr.fill()
        P.glyph(cr, kind, w / 2, h / 2, w * 0.5)
        return s
    return draw


def grey_head(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#8d99ae")
    cr.arc(w / 2, h / 2, w / 2 - 2, 0, P.TAU)
    cr.fill()
    P.glyph(cr, "person", w / 2, h / 2 + 4, w * 0.6, "#d9dde3")
    return s


def head_frame(n):
    """Head frames: a ring in a colour of its own, with studs; more studs for the dearer ones."""
    hue = ["#f4c430", "#c0c0c0", "#cd7f32", "#e63946", "#3a86ff", "#2bb24c", "#9b5de5", "#ff7f2a",
           "#00bbf9", "#f15bb5"]

    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        colour = hue[n % len(hue)]
        r = min(w, h) / 2 - 6
        cr.set_line_width(max(6, w / 14))
        P.source(cr, P.shade(colour, 0.6))
        cr.arc(w / 2, h / 2, r, 0, P.TAU)
        cr.stroke()
        cr.set_line_width(max(3, w / 28))
        P.source(cr, colour)
        cr.arc(w / 2, h / 2, r, 0, P.TAU)
        cr.stroke()
        studs = 3 + n % 6
        for i in range(studs):
            a = -P.TAU / 4 + i * P.TAU / studs
            P.glyph(cr, "star", w / 2 + r * math.cos(a), h / 2 + r * math.sin(a), w * 0.14, P.shade(colour, 1.5))
        return s
    return draw


def timer_ring(part):
    def draw(w, h, pal):
        return P.frames_ring(w, h, 1.0, ("#2bb24c", "#e63946")[part])
    return draw


def lamp(on):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, "#f4c430" if on else "#6c757d")
        cr.arc(w / 2, h / 2, w / 2 - 1, 0, P.TAU)
        cr.fill()
        return s
    return draw


def bar(colour):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, "#2b2d42")
        P.rounded(cr, 0, 0, w, h, h / 2)
        cr.fill()
        P.source(cr, colour)
        P.rounded(cr, 2, 2, w - 4, h - 4, h / 2 - 2)
        cr.fill()
        return s
    return draw


def plane_of(colour, scale=0.9, tilt=0.0, alpha=1.0):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        cr.translate(w / 2, h / 2)
        cr.rotate(tilt)
        cr.push_group()
        P.glyph(cr, "plane", 0, 0, min(w, h) * scale, colour)
        cr.pop_group_to_source()
        cr.paint_with_alpha(alpha)
        return s
    return draw


def plane_skin(colour, band):
    """A Ludo plane of the end board: the plane in its colour with its skin's band across the wings."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, "plane", w / 2, h / 2, min(w, h) * 0.9, colour)
        P.source(cr, band)
        cr.rectangle(w * 0.2, h * 0.52, w * 0.6, h * 0.07)
        cr.fill()
        return s
    return draw


# The plane skins' bands, skin 0 to 9.
SKIN_BANDS = ("#ffffff", "#222222", "#ff8c00", "#9b59b6", "#00bcd4", "#e91e63", "#8bc34a", "#795548", "#ffd700",
              "#607d8b")


def aim(k, frames):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        inset = 2 + (w * 0.2) * k / max(frames - 1, 1)
        P.source(cr, "#e63946")
        cr.set_line_width(4)
        cr.rectangle(inset, inset, w - 2 * inset, h - 2 * inset)
        cr.stroke()
        cr.arc(w / 2, h / 2, 4, 0, P.TAU)
        cr.fill()
        return s
    return draw


def blast(k, frames):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        t = k / frames
        cr.arc(w / 2, h / 2, w * (0.12 + 0.34 * t), 0, P.TAU)
        cr.set_source_rgba(1, 0.45, 0.05, 1 - 0.6 * t)
        cr.fill()
        cr.arc(w / 2, h / 2, w * (0.06 + 0.22 * t), 0, P.TAU)
        cr.set_source_rgba(1, 0.9, 0.3, 1 - 0.7 * t)
        cr.fill()
        return s
    return draw


def rolling_die(k, frames, body, pip):
    """A frame of a dice skin's roll: the die turning, its pips blurred into a spin."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        cr.translate(w / 2, h / 2)
        cr.rotate(k * P.TAU / frames)
        side = w * (0.6 + 0.1 * math.sin(k * P.TAU / frames))
        P.source(cr, body)
        P.rounded(cr, -side / 2, -side / 2, side, side, side * 0.2)
        cr.fill()
        P.source(cr, pip)
        for i in range(1 + k % 6):
            a = i * P.TAU / 6
            cr.arc(side * 0.25 * math.cos(a) * (i > 0), side * 0.25 * math.sin(a) * (i > 0), side * 0.08, 0, P.TAU)
            cr.fill()
        return s
    return draw


def roll_effect(k):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        cr.set_line_width(5)
        P.source(cr, "#ffffff", 0.8)
        cr.arc(w / 2, h / 2, w / 2 - 6, k * P.TAU / 4, k * P.TAU / 4 + P.TAU / 3)
        cr.stroke()
        return s
    return draw


def check_box(ticked):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        if not ticked:
            P.source(cr, "#ffffff")
            P.rounded(cr, 3, 3, w - 6, h - 6, 6)
            cr.fill_preserve()
            P.source(cr, pal["frame"])
            cr.set_line_width(3)
            cr.stroke()
        else:
            P.glyph(cr, "check", w / 2, h / 2, w * 0.8, pal["accent"])
        return s
    return draw


def wifi(colour):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, colour)
        cr.set_line_width(4)
        cr.set_line_cap(1)
        for r in (0.3, 0.55, 0.8):
            cr.arc(w / 2, h - 4, h * r, -P.TAU * 0.375, -P.TAU * 0.125)
            cr.stroke()
        cr.arc(w / 2, h - 5, 3, 0, P.TAU)
        cr.fill()
        return s
    return draw


def room(n):
    """A room button of the lobby: a framed card of the room's colour with its mark."""
    colours = ("#3fae49", "#3a86c8", "#e8553a", "#9b5de5")
    marks = ("star", "crown", "trophy", "friends")

    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        colour = colours[n]
        P.source(cr, P.shade(colour, 0.55))
        P.rounded(cr, 2, 6, w - 4, h - 8, 28)
        cr.fill()
        P.source(cr, colour)
        P.rounded(cr, 2, 2, w - 4, h - 10, 28)
        cr.fill()
        # the room's name and numbers stand on the card: its mark stays faint behind them
        cr.push_group()
        P.glyph(cr, marks[n], w / 2, h * 0.5, h * 0.6, P.shade(colour, 1.6))
        cr.pop_group_to_source()
        cr.paint_with_alpha(0.35)
        return s
    return draw


# The shop's labels are white: its panels are dark.
SHOP_PAL = dict(P.PALETTES["netfly"], panel="#24467f", frame="#0f2347")


def shop_panel(title):
    def draw(w, h, pal, lang):
        return P.panel(w, h, SHOP_PAL, title=P.pick(title, lang))
    return draw


def gold_offer(w, h, pal):
    """A gold offer: a dark card with the bag of gold between its amount (top) and price (bottom)."""
    s, cr = P.canvas(w, h)
    P.panel_shape(cr, 2, 2, w - 4, h - 4, SHOP_PAL, radius=24)
    P.glyph(cr, "goldbag", w / 2, h * 0.5, h * 0.34)
    return s


def slider_bar(w, h, pal):
    return P.plate(w, h, "#c9d6ea", radius=h / 2)


def slider_ball(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, pal["main"])
    cr.arc(w / 2, h / 2, w / 2 - 2, 0, P.TAU)
    cr.fill()
    return s


def buy_bottom(w, h, pal):
    s, cr = P.canvas(w, h)
    P.panel_shape(cr, 4, 4, w - 8, h - 8, SHOP_PAL, radius=30)
    return s


def red_circle(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#e63946")
    cr.arc(w / 2, h / 2, w / 2 - 1, 0, P.TAU)
    cr.fill()
    return s


def rank_mark(rank):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        colour = ("#f4c430", "#c0c0c0", "#cd7f32", "#8d99ae")[min(rank, 3)]
        P.glyph(cr, "medal", w / 2, h / 2, min(w, h) * 0.95, colour)
        P.text(cr, str(rank + 1), w / 2, h * 0.62, h * 0.32, "#3b2314")
        return s
    return draw


def logo(w, h, pal, lang):
    s, cr = P.canvas(w, h)
    P.ribbon(cr, 10, h * 0.45, w - 20, h * 0.45, ("联网飞行棋", "Online Aeroplane Chess")[P.LANGUAGES.index(lang)], pal)
    for i, c in enumerate(COLOURS):
        P.glyph(cr, "plane", w * (0.2 + 0.2 * i), h * 0.22, h * 0.3, c)
    return s


def link(w, h, pal, lang):
    s, cr = P.canvas(w, h)
    words = ("《用户协议》", "User agreement")[P.LANGUAGES.index(lang)]
    P.text(cr, words, w / 2, h / 2, h * 0.55, "#2f80ed", w - 4)
    cr.set_line_width(2)
    P.source(cr, "#2f80ed")
    cr.move_to(10, h * 0.85)
    cr.line_to(w - 10, h * 0.85)
    cr.stroke()
    return s


def server_bar(w, h, pal):
    s, cr = P.canvas(w, h)
    P.panel_shape(cr, 2, 2, w - 4, h - 4, pal, radius=h * 0.3)
    return s


# ---- the tables ----

LOGIN = [
    ("common/back.png", 80, 80, "round", "back", "main"),
    ("common/process.png", 96, 96, "draw", P.spinner),
    (G + "Bg2.png", 720, 1280, "back", "back"),
    ("NetFlyLoginLayer/logo.png", 480, 240, "drawlang", logo),
    ("NetFlyLoginLayer/close.png", 70, 70, "round", "close", "main"),
    ("NetFlyLoginLayer/qq_login.png", 260, 100, "button", ("QQ登录", "QQ login"), "second"),
    ("NetFlyLoginLayer/guest_login.png", 260, 100, "button", ("游客登录", "Guest login")),
    ("NetFlyLoginLayer/check_box.png", 44, 44, "draw", check_box(False)),
    ("NetFlyLoginLayer/check_tick.png", 44, 44, "draw", check_box(True)),
    ("NetFlyLoginLayer/link.png", 200, 44, "drawlang", link),
    ("NetFlyPopupLayer/popup_bg.png", 560, 340, "panel", None),
    ("NetFlyPopupLayer/retry.png", 200, 80, "button", ("重试", "Retry")),
    ("NetFlyPopupLayer/home.png", 200, 80, "button", ("返回主页", "Home"), "second"),
    ("NetFlyPopupLayer/cancel.png", 200, 80, "button", ("取消", "Cancel"), "second"),
    ("NetFlyPopupLayer/confirm.png", 200, 80, "button", ("确定", "OK")),
    ("NetFlyPopupLayer/close.png", 70, 70, "round", "close", "main"),
    ("NetFlyPopupLayer/setting_bg.png", 620, 720, "panel", ("设置", "Settings")),
    ("NetFlyPopupLayer/sound.png", 110, 110, "round", "sound_on"),
    ("NetFlyPopupLayer/music.png", 110, 110, "round", "music_on"),
    ("NetFlyPopupLayer/share.png", 110, 110, "round", "share"),
    ("NetFlyPopupLayer/real_name.png", 110, 110, "round", "edit"),
    ("NetFlyPopupLayer/switch_account.png", 240, 90, "button", ("切换账号", "Switch account"), "second"),
    ("NetFlyPopupLayer/select_server.png", 240, 90, "button", ("选择服务器", "Choose server")),
    ("NetFlyPopupLayer/select_bg.png", 620, 520, "panel", ("选择服务器", "Choose a server")),
    ("NetFlyPopupLayer/server_bar.png", 540, 110, "draw", server_bar),
    ("NetFlyPopupLayer/wifi_green.png", 50, 40, "draw", wifi("#2bb24c")),
    ("NetFlyPopupLayer/wifi_red.png", 50, 40, "draw", wifi("#e63946")),
    ("NetFlyPopupLayer/wifi_gray.png", 50, 40, "draw", wifi("#8d99ae")),
    ("RealNameCertification/img_bg.png", 600, 560, "panel", ("实名认证", "Real-name check")),
    ("RealNameCertification/btn_close.png", 200, 80, "button", ("关闭", "Close"), "second"),
    ("RealNameCertification/btn_submit.png", 200, 80, "button", ("提交", "Submit")),
    ("RealNameCertification/img_cursor.png", 3, 36, "draw", P.text_cursor("#1d2b4f")),
    ("pointsFordiamond/img_bg.png", 640, 760, "panel", ("积分换钻石", "Points for diamonds")),
    ("pointsFordiamond/btn_close.png", 70, 70, "round", "close", "main"),
    ("pointsFordiamond/btn_earn.png", 240, 80, "button", ("赚积分", "Earn points"), "accent"),
    ("pointsFordiamond/btn_exchange.png", 150, 70, "button", ("兑换", "Exchange")),
    ("pointsFordiamond/img_diamond.png", 60, 60, "icon", "diamond"),
    ("pointsFordiamond/img_note_bg.png", 560, 400, "plate", "#ffffff"),
    ("pointsFordiamond/img_wait.png", 48, 48, "draw", P.spinner),
]

LOBBY = [
    ("NetFlyRoomChooseLayer/gold.png", 44, 44, "icon", "coin"),
    ("NetFlyRoomChooseLayer/diamond.png", 44, 44, "icon", "diamond"),
    ("NetFlyRoomChooseLayer/add.png", 44, 44, "round", "plus", "accent"),
    ("NetFlyRoomChooseLayer/setting.png", 90, 90, "round", "gear"),
    ("NetFlyRoomChooseLayer/sound.png", 90, 90, "round", "sound_on"),
    ("NetFlyRoomChooseLayer/back.png", 100, 100, "round", "back", "main"),
    ("NetFlyRoomChooseLayer/shopping.png", 120, 120, "round", "cart", "main"),
    ("NetFlyRoomChooseLayer/red_circle.png", 40, 40, "draw", red_circle),
    ("NetFlyRoomChooseLayer/text_people.png", 80, 32, "words", ("在线", "Online")),
    ("NetFlyRoomChooseLayer/text_point.png", 80, 32, "words", ("底分", "Stake")),
] + [("NetFlyRoomChooseLayer/room_%d.png" % n, 290, 270, "draw", room(n)) for n in range(4)] + [
    ("NetFlyRoomChooseLayer/room_name_%d.png" % n, 200, 50, "words", name)
    for n, name in enumerate((("初级场", "Beginners"), ("中级场", "Middle"), ("高级场", "Masters"), ("好友场", "Friends")))
] + [("common/headFrame/%d.png" % n, 150, 150, "draw", head_frame(n)) for n in range(3)] + [
    ("common/headFrame/%d.png" % n, 130, 130, "draw", head_frame(n)) for n in range(3, 31)]

SHOP = [
    ("NetFlyShoppingLayer/imgShopBg.png", 680, 1180, "drawlang", shop_panel(("商城", "Shop"))),
    ("NetFlyShoppingLayer/btnClose.png", 70, 70, "round", "close", "main"),
    ("NetFlyShoppingLayer/imgGold.png", 40, 40, "icon", "coin"),
    ("NetFlyShoppingLayer/imgOneDiamond.png", 40, 40, "icon", "diamond"),
    ("NetFlyShoppingLayer/btnPageGold.png", 160, 70, "button", ("金币", "Gold"), "second"),
    ("NetFlyShoppingLayer/btnPagePlane.png", 160, 70, "button", ("飞机", "Planes"), "second"),
    ("NetFlyShoppingLayer/btnPageDice.png", 160, 70, "button", ("骰子", "Dice"), "second"),
    ("NetFlyShoppingLayer/btnPageHeadFrame.png", 160, 70, "button", ("头像框", "Frames"), "second"),
    ("NetFlyShoppingLayer/btnGoldOffer.png", 260, 210, "draw", gold_offer),
    ("NetFlyShoppingLayer/btnToArticles.png", 240, 80, "button", ("购买道具", "To articles"), "accent"),
    ("NetFlyShoppingLayer/btnToGold.png", 240, 80, "button", ("兑换金币", "To gold")),
    ("NetFlyShoppingLayer/imgSliderBar.png", 700, 20, "draw", slider_bar),
    ("NetFlyShoppingLayer/imgSliderBall.png", 30, 30, "draw", slider_ball),
    ("NetFlyShoppingLayer/imgbuyBottom.png", 270, 270, "draw", buy_bottom),
    ("NetFlyShoppingLayer/imgUsing.png", 80, 40, "button", ("使用中", "In use"), "accent"),
    ("NetFlyShoppingLayer/imgBuyPiece_0.png", 150, 150, "draw", plane_of("#e63946", 0.8)),
    ("NetFlyShoppingLayer/imgPopupBg.png", 560, 480, "panel", None),
    ("NetFlyShoppingLayer/imgTextBuyPiece.png", 240, 50, "words", ("购买道具", "Buy this")),
    ("NetFlyShoppingLayer/imgTextChangeGold.png", 240, 50, "words", ("兑换金币", "Exchange for gold")),
    ("NetFlyShoppingLayer/btnCancel.png", 180, 70, "button", ("取消", "Cancel"), "second"),
    ("NetFlyShoppingLayer/btnConfirm.png", 180, 70, "button", ("确定", "OK")),
] + [("NetFlyShoppingLayer/imgBuyPlane_%d.png" % n, 150, 150, "draw",
      plane_of(["#e63946", "#f4c430", "#3a86ff", "#2bb24c", "#9b5de5", "#ff7f2a", "#00bbf9", "#f15bb5",
                "#795548"][n], 0.8)) for n in range(9)]

MATCH = [
    (G + "imgInitHead.png", 88, 88, "draw", grey_head),
    (G + "imgHead_gray.png", 100, 100, "draw", grey_head),
    (G + "imgPoint.png", 40, 48, "icon", "down", "#f4c430"),
    (G + "imgTimeOut_0.png", 104, 104, "draw", timer_ring(0)),
    (G + "imgTimeOut_1.png", 104, 104, "draw", timer_ring(1)),
    (G + "imgTimeOutLight.png", 18, 18, "draw", lamp(True)),
    (G + "imgTimeOutGray.png", 18, 18, "draw", lamp(False)),
    (G + "imgGoldAdd.png", 120, 40, "words", ("金币 +", "Gold +"), "#f4c430"),
    (G + "imgGoldLose.png", 120, 40, "words", ("金币 -", "Gold -"), "#ff6b6b"),
    (G + "numGold_lose.png", 170, 20, "digits", "0123456789", "#ff6b6b"),
    (G + "NotFly.png", 420, 120, "note", ("没有可以走的飞机", "No plane can move")),
    (G + "Tip6.png", 420, 120, "note", ("掷出6点，再掷一次", "A six: roll again")),
    (G + "imgTextSearching.png", 300, 60, "words", ("正在匹配对手", "Finding players")),
    (G + "imgDot.png", 16, 16, "icon", "dot"),
    (G + "imgRank_0.png", 60, 60, "draw", rank_mark(0)),
    (G + "imgRank_1.png", 60, 60, "draw", rank_mark(1)),
    (G + "Bg1.png", 720, 1280, "back", "back"),
    (G + "fight_UI/Fight_ShootBox.png", 80, 80, "draw", aim(0, 1)),
    (G + "fight_UI/FlyShoot.png", 20, 40, "icon", "up", "#ff7f2a"),
    # the end board's and pop-ups' buttons carry their titles in their layouts
    (G + "btnPopup.png", 220, 90, "draw", lambda w, h, pal: P.button(w, h, "", pal["second"])),
    (G + "btnLeave.png", 80, 80, "round", "exit", "main"),
    (G + "btnTalk.png", 80, 80, "round", "wechat"),
] + [(G + "imgHead_%d.png" % c, 100, 100, "draw", head("boy" if c % 2 == 0 else "girl", c)) for c in range(4)] + [
    (G + "fight_UI/bar_%d.png" % c, 200, 24, "draw", bar(COLOURS[c])) for c in range(4)] + [
    (G + "fight_UI/showPlane_%d.png" % c, 40, 40, "draw", plane_of(COLOURS[c])) for c in range(4)] + [
    (G + "fightFly/jmp_%d_%d.png" % (c, d), 48, 48, "draw", plane_of(COLOURS[c], 0.95, d * P.TAU / 4))
    for c in range(4) for d in range(4)] + [
    (G + "Roll_%d.png" % i, 72, 72, "draw", roll_effect(i)) for i in range(4)] + [
    (G + "ludoFly/Airplane_%d_%d.png" % (c, k), 48, 48, "draw", plane_skin(COLOURS[c], SKIN_BANDS[k]))
    for c in range(4) for k in range(10)] + [
    (G + "MiaoZhun/MiaoZhun_%d.png" % i, 80, 80, "draw", aim(i - 1, 9)) for i in range(1, 10)] + [
    (G + "FlyBomb/FlyBomb_%d.png" % i, 120, 120, "draw", blast(i - 1, 7)) for i in range(1, 8)] + [
    (G + "HitAnimition/00%d.png" % i, 100, 100, "draw", P.hit_frame(i, 5)) for i in range(1, 6)] + [
    (G + "Fight_Win/Fight_Win_%d.png" % i, 240, 120, "drawlang", P.win_frame(i, 12)) for i in range(1, 13)]

DICE_SKINS = (("#ffe08a", "#7a4a00"), ("#bde0fe", "#023e8a"), ("#ffb3c1", "#9d0208"), ("#caffbf", "#1b4332"))
ANIMATIONS = [("diceAnimation/%d/dice_anim_%d.png" % (k, i), 120, 120, "draw", rolling_die(i, n, *DICE_SKINS[k - 1]))
              for k, n in zip(range(1, 5), (15, 15, 12, 13)) for i in range(1, n + 1)] + [
    ("planeAnimation/%d/plane_anim_%d.png" % (k, i), 40, 40, "draw",
     plane_of(["#e63946", "#f4c430", "#3a86ff", "#9b5de5", "#f15bb5"][k - 1], 0.9, 0.0, 0.55 + 0.45 * (i % 2)))
    for k, n in zip(range(1, 6), (1, 1, 1, 13, 7)) for i in range(1, n + 1)] + [
    ("NetFlyUserHead/head_boy_%d.png" % i, 88, 88, "draw", head("boy", i)) for i in range(5)] + [
    ("NetFlyUserHead/head_girl_%d.png" % i, 88, 88, "draw", head("girl", i)) for i in range(5)]

END = [
    ("NetFlyEndLayer/imgRankBottom.png", 560, 100, "plate", "#ffffff", 0.9),
    ("NetFlyEndLayer/imgMsgBottom.png", 560, 80, "plate", "#dfe9fb"),
    ("NetFlyEndLayer/imgGold.png", 48, 48, "icon", "coin"),
] + [("NetFlyEndLayer/imgUserRank_%d.png" % k, 64, 64, "draw", rank_mark(k)) for k in range(4)]


def main():
    base = "NetFlyingChess"
    P.run_tables("gen_netfly_pictures.py", [(t, "netfly", base) for t in (LOGIN, LOBBY, SHOP, MATCH, ANIMATIONS, END)])


if __name__ == "__main__":
    main()
