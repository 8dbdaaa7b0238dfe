#!/usr/bin/env python3
"""Writes the pictures of the app's pages and coin games into res/PublicRes from the tables below:
the level-pack update prompt, the online rank layer, the earn-coins, share-for-coins,
official-account, gift-code and recommended-apps pages, the rate-the-app prompt, and the coin
games' hub, lucky dial (its prize cells, light frame and infos) and slot machine (its reels with
their symbols). Drawing and style are tools/pictures.py's; words go to the "zh" and "en" folders,
the rest to "pub".

Usage: tools/gen_page_pictures.py [--check]   (--check: only compare with the files in res/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as P  # noqa: E402

# The prizes of the dial's cells and the slot machine's symbols, coin1 to coin5.
DIAL_PRIZES = (1, 5, 10, 20, 50)
SLOT_SYMBOLS = ("cherry", "lemon", "bell", "bar", "seven")


def line(w, h, pal):
    s, cr = P.canvas(w, h)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.paint()
    return s


def task_row(glyph_name, words, colour, dark=False):
    """An earn-coins task: a wide button with the task's glyph and its words."""
    def draw(w, h, pal, lang):
        return P.button(w, h, P.pick(words, lang), colour, size=40, dark=dark, glyph_name=glyph_name)
    return draw


def qr(w, h, pal):
    """The official account's code: a square pattern of its own, framed."""
    s, cr = P.canvas(w, h)
    P.source(cr, "#ffffff")
    cr.paint()
    n = 21
    cell = (w - 18) / n
    seed = 12345
    P.source(cr, "#000000")
    for y in range(n):
        for x in range(n):
            seed = (seed * 1103515245 + 12345) & 0x7fffffff
            corner = (x < 7 and y < 7) or (x >= n - 7 and y < 7) or (x < 7 and y >= n - 7)
            if corner:
                ring = max(abs(x % (n - 7) - 3) if x >= n - 7 else abs(x - 3),
                           abs(y % (n - 7) - 3) if y >= n - 7 else abs(y - 3))
                on = ring != 2
            else:
                on = (seed >> 16) & 1
            if on:
                cr.rectangle(9 + x * cell, 9 + y * cell, cell + 0.5, cell + 0.5)
    cr.fill()
    return s


def dial_cell(prize, lit):
    """A prize cell of the lucky dial: a coin with its prize; lit, it glows gold."""
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        body = "#ffe08a" if lit else "#fff3d6"
        P.source(cr, "#7b2d00")
        P.rounded(cr, 3, 3, w - 6, h - 6, 18)
        cr.fill()
        P.source(cr, body)
        P.rounded(cr, 8, 8, w - 16, h - 16, 14)
        cr.fill()
        P.glyph(cr, "coins" if prize >= 10 else "coin", w / 2, h * 0.42, h * 0.42)
        P.text(cr, "%d" % prize, w / 2, h * 0.78, h * 0.22, "#ffffff", w - 16, outline="#7b2d00")
        return s
    return draw


def light_frame(w, h, pal):
    """The light that runs round the dial: a glowing gold ring with bulbs."""
    s, cr = P.canvas(w, h)
    cr.set_line_width(8)
    P.source(cr, "#ffdd00")
    P.rounded(cr, 5, 5, w - 10, h - 10, 20)
    cr.stroke()
    for i in range(12):
        a = i * P.TAU / 12
        x = w / 2 + (w / 2 - 6) * max(-1, min(1, 1.4 * math.cos(a)))
        y = h / 2 + (h / 2 - 6) * max(-1, min(1, 1.4 * math.sin(a)))
        P.source(cr, "#ffffff")
        cr.arc(x, y, 4, 0, P.TAU)
        cr.fill()
    return s


def dial_frame(w, h, pal):
    """The dial's board: a framed panel under the twelve cells round its edge, a lighter middle."""
    s, cr = P.canvas(w, h)
    P.panel_shape(cr, 2, 2, w - 4, h - 4, pal, radius=30)
    P.source(cr, "#ffffff", 0.5)
    P.rounded(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.4, 20)
    cr.fill()
    return s


def slot_symbol(glyph_name):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.glyph(cr, glyph_name, w / 2, h / 2, min(w, h) * 0.75, "#d62828")
        return s
    return draw


def reel(w, h, pal):
    """A reel of the slot machine: the strip's white ground, shaded at the top and bottom (the
    symbols run over it)."""
    s, cr = P.canvas(w, h)
    P.source(cr, "#7b2d00")
    P.rounded(cr, 0, 0, w, h, 12)
    cr.fill()
    P.source(cr, "#ffffff")
    P.rounded(cr, 6, 6, w - 12, h - 12, 8)
    cr.fill()
    for y0, y1 in ((6, 60), (h - 6, h - 60)):
        grad = P.cairo.LinearGradient(0, y0, 0, y1)
        grad.add_color_stop_rgba(0, 0, 0, 0, 0.35)
        grad.add_color_stop_rgba(1, 0, 0, 0, 0)
        cr.set_source(grad)
        cr.rectangle(6, min(y0, y1), w - 12, 54)
        cr.fill()
    return s


# The reels stand behind the machine (reel r at x = 163 + 153 r, 140 wide, centred 110 points
# under the frame's centre): its windows are holes.
SLOT_WINDOWS = [(163 + 153 * r - 60 - 70, 195, 140, 400) for r in range(3)]


def slot_frame(w, h, pal):
    """The machine: a red cabinet with its three reel windows cut out and a win line across them."""
    s, cr = P.canvas(w, h)
    P.panel_shape(cr, 2, 2, w - 4, h - 4, dict(pal, panel="#d62828", gold="#fcbf49", frame="#7b2d00"), radius=40)
    for x, y, ww, hh in SLOT_WINDOWS:
        P.source(cr, "#fcbf49")
        P.rounded(cr, x - 6, y - 6, ww + 12, hh + 12, 16)
        cr.fill()
    cr.set_operator(P.cairo.OPERATOR_CLEAR)
    for x, y, ww, hh in SLOT_WINDOWS:
        P.rounded(cr, x, y, ww, hh, 12)
        cr.fill()
    cr.set_operator(P.cairo.OPERATOR_OVER)
    cr.set_line_width(4)
    P.source(cr, "#fcbf49", 0.8)
    cr.move_to(SLOT_WINDOWS[0][0] - 12, 400)
    cr.line_to(SLOT_WINDOWS[-1][0] + 152, 400)
    cr.stroke()
    return s


def lever(down):
    def draw(w, h, pal):
        s, cr = P.canvas(w, h)
        P.source(cr, "#8d99ae")
        top = h * (0.55 if down else 0.15)
        cr.rectangle(w / 2 - 6, top, 12, h * 0.85 - top)
        cr.fill()
        P.source(cr, "#d62828")
        cr.arc(w / 2, top, w * 0.3, 0, P.TAU)
        cr.fill()
        P.source(cr, "#555555")
        P.rounded(cr, w * 0.15, h * 0.85, w * 0.7, h * 0.13, 8)
        cr.fill()
        return s
    return draw


def gift_card(glyph_name, words, colour):
    def draw(w, h, pal, lang):
        s, cr = P.canvas(w, h)
        P.button_shape(cr, w, h, colour)
        P.glyph(cr, glyph_name, h * 0.55, h * 0.45, h * 0.55)
        P.text(cr, P.pick(words, lang), (h * 1.0 + w) / 2, h * 0.45, 52, "#ffffff", w - h - 20, outline=P.shade(colour, 0.45))
        return s
    return draw


def input_bg(w, h, pal):
    return P.plate(w, h, "#ffffff", radius=h * 0.25, border="#c9b79c")


def finish_mark(w, h, pal):
    s, cr = P.canvas(w, h)
    P.source(cr, "#29a36a")
    cr.arc(w / 2, h / 2, w / 2 - 3, 0, P.TAU)
    cr.fill()
    P.glyph(cr, "check", w / 2, h / 2, w * 0.6)
    return s


PAGES = [
    ("update_levels/bg.png", 600, 500, "panel", None),
    ("update_levels/title.png", 400, 80, "title", ("新关卡", "New levels")),
    ("update_levels/now.png", 200, 80, "button", ("立即更新", "Update now")),
    ("update_levels/later.png", 200, 80, "button", ("以后再说", "Later"), "second"),
    ("update_levels/process.png", 100, 100, "draw", P.spinner),
    ("update_levels/success.png", 300, 120, "note", ("更新成功", "Updated")),
    ("update_levels/fail.png", 300, 120, "note", ("更新失败", "Update failed")),
    ("update_info/bg.png", 600, 520, "panel", ("更新", "Update")),
    ("update_info/yes.png", 220, 80, "button", ("更新", "Update")),
    ("update_info/no.png", 80, 80, "round", "close", "main"),
    ("ranking/ico_bg.png", 720, 1280, "back", "back"),
    ("ranking/ico_back.png", 80, 80, "round", "back", "main"),
    ("ranking/ico_modify.png", 100, 60, "button", ("改名", "Rename"), "second"),
    ("ranking/ico_dialog.png", 560, 380, "panel", None),
    ("ranking/ico_newName.png", 300, 50, "words", ("输入新名字", "Enter a new name"), "ink"),
    ("ranking/ico_sure.png", 180, 70, "button", ("确定", "OK")),
    ("ranking/ico_cancel.png", 180, 70, "button", ("取消", "Cancel"), "second"),
    ("ranking/ico_cursor.png", 4, 40, "draw", P.text_cursor("#3b2314")),
    ("ranking/ico_list_item_bg.png", 660, 90, "plate", "#fff8ef"),
    ("ranking/ico_list_myItem_bg.png", 660, 90, "plate", "#ffe8a3"),
    ("Back.png", 100, 80, "round", "back", "main"),
    ("GainCoinScene/Bg.jpg", 720, 1280, "back", "back"),
    ("GainCoinScene/Title.png", 360, 80, "title", ("赚金币", "Earn coins")),
    ("GainCoinScene/Share.png", 560, 150, "drawlang", task_row("share", ("分享得金币", "Share for coins"), "#17a2b8")),
    ("GainCoinScene/LuckDraw.png", 560, 150, "drawlang", task_row("dial", ("幸运抽奖", "Lucky draw"), "#e4572e")),
    ("GainCoinScene/Praise.png", 560, 150, "drawlang", task_row("star", ("好评得金币", "Rate for coins"), "#29a36a")),
    ("GainCoinScene/PraiseDark.png", 560, 150, "drawlang",
     task_row("star", ("好评得金币", "Rate for coins"), "#29a36a", dark=True)),
    ("GainCoinScene/VideoReward.png", 560, 150, "drawlang", task_row("video", ("看视频得金币", "Video for coins"), "#9b5de5")),
    ("GainCoinScene/Name.png", 560, 150, "drawlang", task_row("edit", ("起个名字", "Choose a name"), "#f77f00")),
    ("GainCoinScene/NameDark.png", 560, 150, "drawlang",
     task_row("edit", ("起个名字", "Choose a name"), "#f77f00", dark=True)),
    ("GainCoinScene/Commend.png", 560, 150, "drawlang", task_row("friends", ("填写推荐人", "Who invited you"), "#3a86c8")),
    ("GainCoinScene/CommendDark.png", 560, 150, "drawlang",
     task_row("friends", ("填写推荐人", "Who invited you"), "#3a86c8", dark=True)),
    ("GainCoinScene/Finish.png", 90, 90, "draw", finish_mark),
    ("GainCoinScene/InputBox.png", 600, 400, "panel", None),
    ("GainCoinScene/rename.png", 300, 60, "words", ("输入名字", "Enter your name"), "ink"),
    ("GainCoinScene/referee.png", 300, 60, "words", ("输入推荐人", "Enter who invited you"), "ink"),
    ("GainCoinScene/InputBg.png", 460, 70, "draw", input_bg),
    ("GainCoinScene/InputCancel.png", 180, 70, "button", ("取消", "Cancel"), "second"),
    ("GainCoinScene/InputOk.png", 180, 70, "button", ("确定", "OK")),
    ("ShareScene/Frame.png", 680, 1000, "panel", ("分享得金币", "Share for coins")),
    ("ShareScene/FrameBox.png", 680, 1000, "panel", None),
    ("ShareScene/WeiXin.png", 120, 120, "round", "wechat", "#2bb24c"),
    ("ShareScene/QQ.png", 120, 120, "round", "qq", "#1e90ff"),
    ("ShareScene/FriendsCircle.png", 120, 120, "round", "friends", "#2bb24c"),
    ("ShareScene/QQZone.png", 120, 120, "round", "star", "#f4c430"),
    ("ShareScene/SinaMicroBlog.png", 120, 120, "round", "share", "#e63946"),
    ("ShareScene/Numbers.png", 190, 26, "digits", "0123456789", "#fcbf49"),
    ("ShareScene/Coin.png", 40, 40, "icon", "coin"),
    ("ShareScene/GainCoin.png", 160, 70, "button", ("领取", "Collect")),
    ("com_weixin/bg.png", 720, 1280, "back", "back"),
    ("com_weixin/return.png", 100, 80, "round", "back", "main"),
    ("com_weixin/coin.png", 300, 120, "note", ("关注得金币", "Follow for coins")),
    ("com_weixin/copy.png", 200, 80, "button", ("复制", "Copy")),
    ("com_weixin/weixin.png", 258, 258, "draw", qr),
    ("CashGift/gift_bg.png", 600, 560, "panel", None),
    ("CashGift/gift_bg1.png", 520, 120, "note", ("输入礼包码领取金币", "Enter a gift code for coins")),
    ("CashGift/gift_bg2.png", 460, 80, "draw", input_bg),
    ("CashGift/gift_bg3.png", 520, 60, "plate", "#fff3d6"),
    ("CashGift/gift_title.png", 300, 70, "title", ("礼包码", "Gift code")),
    ("CashGift/cursor.png", 4, 40, "draw", P.text_cursor("#3b2314")),
    ("CashGift/CGLbtok.png", 200, 90, "button", ("领取", "Collect")),
    ("CashGift/CGLbtno.png", 200, 90, "button", ("取消", "Cancel"), "second"),
    ("MoreExciting/Bg.jpg", 720, 1280, "back", "back"),
    ("MoreExciting/Title.png", 360, 80, "title", ("更多精彩", "More games")),
    ("MoreExciting/Back.png", 80, 80, "round", "back", "main"),
    ("MoreExciting/DownLoad.png", 120, 60, "button", ("下载", "Get"), "accent"),
    ("MoreExciting/Line.png", 700, 4, "draw", line),
]

REPUTATION = [
    ("reputation_bg.png", 600, 560, "panel", ("喜欢这个游戏吗？", "Enjoying the game?")),
    ("reputation_bg_no.png", 600, 560, "panel", ("告诉我们你的想法", "Tell us what you think")),
    ("reputation_confirm.png", 400, 100, "button", ("去好评", "Rate it")),
    ("reputation_feedback.png", 400, 100, "button", ("意见反馈", "Feedback"), "second"),
    ("reputation_close.png", 70, 70, "round", "close", "main"),
    ("reputation_later.png", 400, 100, "button", ("以后再说", "Later"), "second"),
]

COINS = [
    ("Background.jpg", 720, 1280, "back", "back"),
    ("ChooseGift/CCGfm.png", 600, 760, "panel", None),
    ("ChooseGift/ico_chooseGif_str.png", 300, 60, "title", ("金币游戏", "Coin games")),
    ("ChooseGift/CCGrt.png", 80, 80, "round", "back", "main"),
    ("ChooseGift/CCGld.png", 420, 220, "drawlang", gift_card("dial", ("幸运转盘", "Lucky dial"), "#f77f00")),
    ("ChooseGift/CCGtm.png", 420, 220, "drawlang", gift_card("seven", ("老虎机", "Slot machine"), "#d62828")),
    ("LuckyDial/CLDbg.jpg", 720, 1280, "back", "back"),
    ("LuckyDial/ico_description.png", 640, 120, "note", ("每天免费3次，之后每次9金币，每天最多10次",
                                                         "3 free plays a day, then 9 coins a play, 10 a day at most")),
    ("LuckyDial/CLDfm.png", 560, 580, "draw", dial_frame),
    ("LuckyDial/ico_wheel_str.png", 260, 60, "title", ("幸运转盘", "Lucky dial")),
    ("LuckyDial/coininfo1.png", 520, 50, "words", ("今天还有3次免费机会", "3 free plays left today")),
    ("LuckyDial/coininfo2.png", 520, 50, "words", ("今天还有2次免费机会", "2 free plays left today")),
    ("LuckyDial/coininfo3.png", 520, 50, "words", ("今天还有1次免费机会", "1 free play left today")),
    ("LuckyDial/coininfo4.png", 520, 50, "words", ("每次9金币", "9 coins a play")),
    ("LuckyDial/coininfo5.png", 520, 50, "words", ("金币不足9个", "Fewer than 9 coins")),
    ("LuckyDial/coininfo6.png", 520, 50, "words", ("今天的次数用完了", "No plays left today")),
    ("LuckyDial/showinfo1.png", 300, 90, "button", ("免费抽奖", "Free play")),
    ("LuckyDial/showinfo1sel.png", 300, 90, "button", ("停", "Stop"), "accent"),
    # the slot machine's info button shows these too: the price is on the info line
    ("LuckyDial/showinfo2.png", 300, 90, "button", ("金币抽奖", "Play for coins")),
    ("LuckyDial/showinfo2sel.png", 300, 90, "button", ("停", "Stop"), "accent"),
    ("LuckyDial/showinfo3.png", 300, 90, "dark", ("金币不足", "Not enough coins")),
    ("LuckyDial/showinfo4.png", 300, 90, "dark", ("明天再来", "Come back tomorrow")),
    ("LuckyDial/CLDctb.png", 200, 50, "plate", "#000000", 0.4),
    ("LuckyDial/CLDrt.png", 80, 80, "round", "back", "main"),
    ("LuckyDial/CLDselfm.png", 136, 136, "draw", light_frame),
    ("TigerMachine/ico_description.png", 640, 120, "note", ("每天第一次免费，之后每次27金币，每天最多10次",
                                                            "The first spin a day is free, then 27 coins a spin")),
    ("TigerMachine/CTMfm.png", 600, 600, "draw", slot_frame),
    ("TigerMachine/ico_machine_str.png", 260, 60, "title", ("老虎机", "Slot machine")),
    ("TigerMachine/CTMcbg.png", 140, 420, "draw", reel),
    ("TigerMachine/coininfo1.png", 520, 50, "words", ("今天第一次免费", "The first spin today is free")),
    ("TigerMachine/coininfo2.png", 520, 50, "words", ("每次27金币", "27 coins a spin")),
    ("TigerMachine/coininfo3.png", 520, 50, "words", ("金币不足27个", "Fewer than 27 coins")),
    ("TigerMachine/coininfo4.png", 520, 50, "words", ("今天的次数用完了", "No spins left today")),
    ("TigerMachine/CTMctb.png", 200, 50, "plate", "#000000", 0.4),
    ("TigerMachine/CTMrt.png", 80, 80, "round", "back", "main"),
    ("TigerMachine/CTMbt1.png", 90, 200, "draw", lever(False)),
    ("TigerMachine/CTMbt2.png", 90, 200, "draw", lever(True)),
    ("CoinShowResult/CCSRbg.png", 560, 420, "panel", ("恭喜", "Well done")),
    ("CoinShowResult/CCSRbgTiger.png", 560, 420, "panel", ("恭喜", "Well done")),
    ("CoinShowResult/ico_get_str.png", 200, 50, "words", ("获得金币", "You won"), "ink"),
    ("CoinShowResult/ico_get_tiger_str.png", 200, 50, "words", ("获得金币", "You won"), "ink"),
    ("CoinShowResult/ico_ongratulation.png", 400, 80, "title", ("恭喜你！", "Congratulations!")),
    ("CoinShowResult/CCSRrt.png", 220, 80, "button", ("确定", "OK")),
    ("CoinShowResult/CCSRlb.png", 170, 22, "digits", "0123456789", "#ffffff"),
    ("LuckyDial/CLDlb.png", 170, 22, "digits", "0123456789", "#fcbf49"),
    ("TigerMachine/CTMlb.png", 170, 22, "digits", "0123456789", "#fcbf49"),
] + [("LuckyDial/coin%dnor.png" % (i + 1), 120, 120, "draw", dial_cell(p, False)) for i, p in enumerate(DIAL_PRIZES)] + [
    ("LuckyDial/coin%d.png" % (i + 1), 120, 120, "draw", dial_cell(p, True)) for i, p in enumerate(DIAL_PRIZES)] + [
    ("TigerMachine/coin%d.png" % (i + 1), 120, 120, "draw", slot_symbol(g)) for i, g in enumerate(SLOT_SYMBOLS)]


def main():
    P.run_tables("gen_page_pictures.py", [(PAGES, "pages", "PublicRes"), (COINS, "coins", "PublicRes"),
                                          (REPUTATION, "pages", "PublicRes/pub/reputation", "")])


if __name__ == "__main__":
    main()
