#!/usr/bin/env python3
"""Writes the stand-in pictures of the app shell's screens into res/: the start menu, the
rate-to-unlock dialog, the video button and the classic chess's help pages.

Each picture is a flat panel of its own colour with its name or label on it, drawn with cairo
(through ctypes, so nothing beyond the system's libcairo is needed) at the size the screens lay
out. Labels in the language folders ("zh", "en") are in that language; pictures without words go
to "pub". The help pages are baseline JPEG files ("Guide/<n>.jpg"): they are encoded here, one
colour per 8 x 8 block, which is plenty for a stand-in page.

The start menu's button colours are what tests/host/StartMenuRun.cpp looks for in the snapshot.

Usage: tools/gen_shell_pictures.py
"""
import ctypes
import ctypes.util
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "res")
FONT = "WenQuanYi Micro Hei"

cairo = ctypes.CDLL(ctypes.util.find_library("cairo") or "libcairo.so.2")
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
for name, args in {
    "cairo_set_source_rgba": [ctypes.c_void_p] + [ctypes.c_double] * 4,
    "cairo_rectangle": [ctypes.c_void_p] + [ctypes.c_double] * 4,
    "cairo_arc": [ctypes.c_void_p] + [ctypes.c_double] * 5,
    "cairo_move_to": [ctypes.c_void_p] + [ctypes.c_double] * 2,
    "cairo_set_line_width": [ctypes.c_void_p, ctypes.c_double],
    "cairo_set_font_size": [ctypes.c_void_p, ctypes.c_double],
    "cairo_select_font_face": [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int],
    "cairo_show_text": [ctypes.c_void_p, ctypes.c_char_p],
    "cairo_fill": [ctypes.c_void_p],
    "cairo_stroke": [ctypes.c_void_p],
    "cairo_paint": [ctypes.c_void_p],
    "cairo_destroy": [ctypes.c_void_p],
    "cairo_surface_flush": [ctypes.c_void_p],
    "cairo_surface_destroy": [ctypes.c_void_p],
}.items():
    getattr(cairo, name).argtypes = args
    getattr(cairo, name).restype = None
cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
cairo.cairo_surface_write_to_png.restype = ctypes.c_int
cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_data.restype = ctypes.c_void_p
cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_stride.restype = ctypes.c_int


class TextExtents(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("x_bearing", "y_bearing", "width", "height", "x_advance", "y_advance")]


cairo.cairo_text_extents.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(TextExtents)]
cairo.cairo_text_extents.restype = None

FORMAT_ARGB32 = 0


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def draw_panel(width, height, fill, lines, font_size, border=True, transparent_round=False):
    """A surface of the size: the fill (rounded when asked), a darker border, the lines centred."""
    surface = cairo.cairo_image_surface_create(FORMAT_ARGB32, width, height)
    cr = cairo.cairo_create(surface)
    r, g, b = rgb(fill)
    if transparent_round:
        radius = min(width, height) / 2 - 2
        cairo.cairo_arc(cr, width / 2, height / 2, radius, 0, 6.283185307)
        cairo.cairo_set_source_rgba(cr, r, g, b, 1)
        cairo.cairo_fill(cr)
    else:
        cairo.cairo_set_source_rgba(cr, r, g, b, 1)
        cairo.cairo_paint(cr)
        if border:
            cairo.cairo_set_source_rgba(cr, r * 0.55, g * 0.55, b * 0.55, 1)
            cairo.cairo_set_line_width(cr, 6)
            cairo.cairo_rectangle(cr, 3, 3, width - 6, height - 6)
            cairo.cairo_stroke(cr)
    cairo.cairo_select_font_face(cr, FONT.encode(), 0, 1)
    cairo.cairo_set_source_rgba(cr, 1, 1, 1, 1)
    # A line is a text in the panel's font size, or a (text, size) pair.
    lines = [line if isinstance(line, tuple) else (line, font_size) for line in lines]
    heights = [size * 1.25 for _, size in lines]
    y = height / 2 - sum(heights) / 2
    for (line, size), line_height in zip(lines, heights):
        text = line.encode()
        ext = TextExtents()
        while True:  # a line that does not fit is made smaller
            cairo.cairo_set_font_size(cr, size)
            cairo.cairo_text_extents(cr, text, ctypes.byref(ext))
            if ext.width <= width - 24 or size <= 10:
                break
            size -= 2
        cairo.cairo_move_to(cr, (width - ext.width) / 2 - ext.x_bearing,
                            y + line_height / 2 - ext.height / 2 - ext.y_bearing)
        cairo.cairo_show_text(cr, text)
        y += line_height
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_flush(surface)
    return surface


def write_png(surface, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if cairo.cairo_surface_write_to_png(surface, path.encode()) != 0:
        raise SystemExit("cannot write " + path)


def pixels(surface, width, height):
    """Rows of (r, g, b) from an ARGB32 surface (opaque pictures only)."""
    stride = cairo.cairo_image_surface_get_stride(surface)
    data = ctypes.string_at(cairo.cairo_image_surface_get_data(surface), stride * height)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            b, g, r, _ = data[y * stride + 4 * x:y * stride + 4 * x + 4]
            row.append((r, g, b))
        rows.append(row)
    return rows


# ---- a baseline JPEG of DC-only blocks: each 8 x 8 block is one colour, its average ----

DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]   # the usual luminance DC table
DC_VALUES = list(range(12))
AC_BITS = [1] + [0] * 15                                      # one code, "0": end of block
AC_VALUES = [0x00]


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0x00)
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def write_jpeg(rows, width, height, path):
    assert width % 8 == 0 and height % 8 == 0
    dc_codes = huffman_codes(DC_BITS, DC_VALUES)
    ac_eob = huffman_codes(AC_BITS, AC_VALUES)[0x00]
    quant = bytes([8] + [1] * 63)  # DC step 8: the coded DC is the block's mean minus 128
    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            sums = [0.0, 0.0, 0.0]
            for y in range(by, by + 8):
                for x in range(bx, bx + 8):
                    r, g, b = rows[y][x]
                    sums[0] += 0.299 * r + 0.587 * g + 0.114 * b
                    sums[1] += 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
                    sums[2] += 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
            for c in range(3):
                dc = int(round(sums[c] / 64 - 128))
                diff = dc - previous[c]
                previous[c] = dc
                magnitude = abs(diff)
                category = magnitude.bit_length()
                code, length = dc_codes[category]
                bits.put(code, length)
                if category:
                    bits.put(diff if diff > 0 else diff + (1 << category) - 1, category)
                bits.put(*ac_eob)
    data = bytearray(b"\xFF\xD8")
    data += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    zigzag_quant = quant  # all AC steps are equal, so the zig-zag order changes nothing
    data += segment(0xDB, b"\x00" + zigzag_quant)
    data += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    data += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_VALUES))
    data += segment(0xC4, b"\x10" + bytes(AC_BITS) + bytes(AC_VALUES))
    data += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00")
    data += bits.flush()
    data += b"\xFF\xD9"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---- what the screens need ----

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


def main():
    for lang_index, lang in enumerate(("zh", "en")):
        for name, (w, h), colour, labels in MENU_BUTTONS:
            s = draw_panel(w, h, colour, [labels[lang_index]], 44 if h > 120 else (40 if w > 200 else 30))
            write_png(s, os.path.join(SKIN, lang, "StartScene", name))
            cairo.cairo_surface_destroy(s)
        title = ("飞行棋", "Aeroplane Chess")[lang_index]
        s = draw_panel(440, 160, "#1d3557", [title], 64 if lang == "zh" else 46)
        write_png(s, os.path.join(SKIN, lang, "StartScene", "Title.png"))
        cairo.cairo_surface_destroy(s)

        # The rate-to-unlock dialog.
        invite = (["给个好评", "解锁六边形拼图"], ["Rate the app", "to unlock Hexagon cover"])[lang_index]
        s = draw_panel(560, 420, "#f4a261", invite, 40)
        write_png(s, os.path.join(PUBLIC, lang, "comment", "bg.png"))
        cairo.cairo_surface_destroy(s)
        for name, colour, label in (("yes.png", "#2a9d8f", ("去好评", "Rate now")), ("no.png", "#8d99ae", ("下次", "Later"))):
            s = draw_panel(220, 90, colour, [label[lang_index]], 34)
            write_png(s, os.path.join(PUBLIC, lang, "comment", name))
            cairo.cairo_surface_destroy(s)

        # The classic chess's help pages.
        # Pages are drawn in 8 x 8 blocks: big words only.
        captions = ("6点起飞", "同色跳跃", "全部到家") if lang == "zh" else ("Six: take off", "Jump on colour", "All home")
        for n, (colour, caption) in enumerate(zip(("#264653", "#6a4c93", "#1b4332"), captions), start=1):
            w, h = 360, 640
            s = draw_panel(w, h, colour, [(str(n), 260), (caption, 40)], 40)
            write_jpeg(pixels(s, w, h), w, h, os.path.join(SKIN, lang, "Guide", "%d.jpg" % n))
            cairo.cairo_surface_destroy(s)

    s = draw_panel(720, 1280, "#16324f", [], 10, border=False)
    write_png(s, os.path.join(SKIN, "pub", "StartScene", "Bg.png"))
    cairo.cairo_surface_destroy(s)
    s = draw_panel(56, 64, "#f1c40f", [], 30)
    write_png(s, os.path.join(SKIN, "pub", "StartScene", "lock.png"))
    cairo.cairo_surface_destroy(s)
    s = draw_panel(110, 110, "#e63946", ["▶"], 50, transparent_round=True)
    write_png(s, os.path.join(PUBLIC, "pub", "ico_video.png"))
    cairo.cairo_surface_destroy(s)


if __name__ == "__main__":
    main()
