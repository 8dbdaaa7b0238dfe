"""The one picture library of the resource tools: drawing through pycairo, files written through
Pillow, and the app's one style (a palette per game, one button shape, one panel frame, one font,
one set of glyphs), so that every screen looks like one product.

Files are byte-deterministic: PNG with fixed settings and no metadata (a palette when the picture
has few colours), baseline JPEG at one quality. `Output` writes pictures into res/, or with
check=True only compares them with what is there.
"""
import io
import math
import os
import sys

import cairo
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "res")
FONT = "WenQuanYi Micro Hei"
LANGUAGES = ("zh", "en")
TAU = 2 * math.pi


def rgb(colour):
    """(r, g, b) in 0..1 from "#rrggbb"."""
    return tuple(int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def shade(colour, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1, towards white)."""
    r, g, b = rgb(colour)
    if factor <= 1:
        r, g, b = r * factor, g * factor, b * factor
    else:
        t = min(1.0, factor - 1)
        r, g, b = r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def canvas(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width), int(height))
    return surface, cairo.Context(surface)


def source(cr, colour, alpha=1.0):
    r, g, b = rgb(colour)
    cr.set_source_rgba(r, g, b, alpha)


# ---- files ----

def image_of(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)


def png_bytes(surface, reduce=False):
    """PNG bytes: an exact palette when the picture has at most 256 colours; with reduce, a
    picture of more colours is brought down to a palette of 256 too (drawn shapes and words lose
    nothing one can see, and the file is half the size)."""
    im = image_of(surface)
    colours = im.getcolors(256)
    out = io.BytesIO()
    if colours is not None:
        # Few colours: an exact palette (with its alphas) is smaller and loses nothing.
        palette = sorted(c for _, c in colours)
        index = {c: i for i, c in enumerate(palette)}
        p = Image.new("P", im.size)
        p.putdata([index[c] for c in im.getdata()])
        p.putpalette([v for c in palette for v in c[:3]])
        alphas = bytes(c[3] for c in palette)
        if any(a != 255 for a in alphas):
            p.save(out, "PNG", compress_level=9, transparency=alphas)
        else:
            p.save(out, "PNG", compress_level=9)
    elif reduce:
        im.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(out, "PNG", compress_level=9)
    else:
        im.save(out, "PNG", compress_level=9)
    return out.getvalue()


def jpeg_bytes(surface):
    out = io.BytesIO()
    image_of(surface).convert("RGB").save(out, "JPEG", quality=80, optimize=False, progressive=False,
                                          subsampling=2)
    return out.getvalue()


def encode(path, surface, reduce=False):
    return jpeg_bytes(surface) if path.endswith(".jpg") else png_bytes(surface, reduce)


class Output:
    """Writes files under res/ or, checking, collects the names of those that differ."""

    def __init__(self, check, tool, reduce=False):
        self.check = check
        self.tool = tool
        self.reduce = reduce
        self.stale = []
        self.count = 0

    def put_bytes(self, path, data):
        path = path if os.path.isabs(path) else os.path.join(RES, path)
        self.count += 1
        if self.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                self.stale.append(os.path.relpath(path, RES))
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    return
        except OSError:
            pass
        with open(path, "wb") as f:
            f.write(data)

    def put(self, path, surface):
        self.put_bytes(path, encode(path, surface, self.reduce))

    def absent(self, path):
        """A file that must not be there (a picture that moved between pub and the language
        folders): removed, or when checking, reported."""
        path = path if os.path.isabs(path) else os.path.join(RES, path)
        if not os.path.exists(path):
            return
        if self.check:
            self.stale.append(os.path.relpath(path, RES) + " (to go)")
        else:
            os.remove(path)

    def finish(self):
        if self.stale:
            shown = ", ".join(self.stale[:20]) + (" ..." if len(self.stale) > 20 else "")
            raise SystemExit("%d stale files (run tools/%s): %s" % (len(self.stale), self.tool, shown))
        if not self.check:
            print("%s: %d files" % (self.tool, self.count))


def checking():
    return "--check" in sys.argv[1:]


# ---- the style ----

# A palette per game: main (buttons), second (the other buttons), panel (dialog body), frame
# (borders), ink (text on panels), light (text on buttons), back (screen backgrounds).
PALETTES = {
    "shell": dict(main="#e8553a", second="#2b7bd9", panel="#fdf3e1", frame="#7a4a1e", ink="#4a2c12",
                  light="#ffffff", back="#16324f", gold="#f4c430", accent="#2aa84a"),
    "chess": dict(main="#f08a24", second="#3a86c8", panel="#fff4dc", frame="#8c4b12", ink="#5a3210",
                  light="#ffffff", back="#1f5f8b", gold="#f4c430", accent="#3fae49"),
    "netfly": dict(main="#ff7f2a", second="#2f80ed", panel="#eef4ff", frame="#1f3f7a", ink="#1d2b4f",
                   light="#ffffff", back="#163a6b", gold="#f4c430", accent="#27ae60"),
    # the block games write their numbers and texts in white: their panels are dark
    "blocks": dict(main="#f4a261", second="#2a9d8f", panel="#2d3e5e", frame="#141b2d", ink="#f1faee",
                   light="#ffffff", back="#1b263b", gold="#f4c430", accent="#e76f51"),
    "pages": dict(main="#e4572e", second="#17a2b8", panel="#fff8ef", frame="#8a3b12", ink="#3b2314",
                  light="#ffffff", back="#27304a", gold="#f4c430", accent="#29a36a"),
    "coins": dict(main="#d62828", second="#f77f00", panel="#fff3d6", frame="#7b2d00", ink="#4a1c00",
                  light="#ffffff", back="#3a0e3f", gold="#fcbf49", accent="#2a9d8f"),
}
SEAT_COLOURS = ("#e63946", "#f4c430", "#3a86ff", "#2bb24c")  # red, yellow, blue, green


def rounded(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -TAU / 4, 0)
    cr.arc(x + w - r, y + h - r, r, 0, TAU / 4)
    cr.arc(x + r, y + h - r, r, TAU / 4, TAU / 2)
    cr.arc(x + r, y + r, r, TAU / 2, 3 * TAU / 4)
    cr.close_path()


def vertical_gradient(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *rgb(top))
    g.add_color_stop_rgb(1, *rgb(bottom))
    return g


def text_size(cr, text, size, bold=True):
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    return cr.text_extents(text)


def fit_size(cr, text, size, max_width, max_height=None, bold=True):
    """The largest size up to `size` at which the text fits the width (and height)."""
    while size > 8:
        ext = text_size(cr, text, size, bold)
        if ext.x_advance <= max_width and (max_height is None or size <= max_height):
            break
        size -= 1
    return size


def text(cr, words, cx, cy, size, colour, max_width=None, outline=None, bold=True, align="centre"):
    """One line centred on (cx, cy) (or starting at cx with align="left"), made smaller to fit."""
    if not words:
        return
    if max_width:
        size = fit_size(cr, words, size, max_width, bold=bold)
    ext = text_size(cr, words, size, bold)
    # Centre on the font's box, not on the glyphs, so lines of one size share a baseline.
    x = cx - ext.x_advance / 2 if align == "centre" else cx
    y = cy + size * 0.36
    cr.move_to(x, y)
    cr.text_path(words)
    if outline:
        source(cr, outline)
        cr.set_line_width(max(2.0, size / 9))
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
    source(cr, colour)
    cr.fill()
    cr.new_path()


def lines(cr, rows, cx, cy, size, colour, max_width, outline=None, spacing=1.3):
    """Several lines centred as a block; each row is a text or a (text, size) pair."""
    rows = [r if isinstance(r, tuple) else (r, size) for r in rows]
    height = sum(s * spacing for _, s in rows)
    y = cy - height / 2
    for words, s in rows:
        text(cr, words, cx, y + s * spacing / 2, s, colour, max_width, outline)
        y += s * spacing


def wrap(cr, words, size, max_width):
    """Splits a text into lines that fit (by words for Latin text, by characters otherwise)."""
    text_size(cr, words, size)
    units = words.split(" ") if " " in words else list(words)
    joiner = " " if " " in words else ""
    out, line = [], ""
    for u in units:
        trial = (line + joiner + u) if line else u
        if line and cr.text_extents(trial).x_advance > max_width:
            out.append(line)
            line = u
        else:
            line = trial
    if line:
        out.append(line)
    return out


def paragraph(cr, words, x, y, w, h, size, colour):
    """A text wrapped into the box and centred in it, smaller until it fits."""
    while size > 10:
        rows = wrap(cr, words, size, w)
        if len(rows) * size * 1.35 <= h:
            break
        size -= 2
    lines(cr, rows, x + w / 2, y + h / 2, size, colour, w, spacing=1.35)


# ---- shapes of the style ----

def button_shape(cr, w, h, colour, pressed=False, dark=False):
    """The one button: a rounded bar of the flat colour with a thin gloss along its top, a darker
    lip below and a darker border; the middle of the body is the colour itself. The label's
    centre line."""
    if dark:
        colour = "#9aa0a8"
    r = min(h * 0.18, 18)
    lip = max(2, round(h * 0.05))
    source(cr, shade(colour, 0.62))
    rounded(cr, 1, 1 + lip, w - 2, h - 2 - lip, r)
    cr.fill()
    top = 1 + (lip if pressed else 0)
    rounded(cr, 1, top, w - 2, h - 2 - lip, r)
    source(cr, colour)
    cr.fill_preserve()
    source(cr, shade(colour, 0.55))
    cr.set_line_width(2)
    cr.stroke()
    rounded(cr, w * 0.15, top + 3, w * 0.7, max(2, (h - lip) * 0.08), (h - lip) * 0.04)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.fill()
    return top + (h - 2 - lip) / 2


def button(w, h, label, colour, size=None, pressed=False, dark=False, glyph_name=None):
    """A labelled button (the label in white with a dark outline), optionally with a glyph."""
    s, cr = canvas(w, h)
    cy = button_shape(cr, w, h, colour, pressed, dark)
    size = size or min(h * 0.46, 44)
    tx = w / 2
    room = w - 24
    if glyph_name:
        g = min(h * 0.55, w * 0.3)
        glyph(cr, glyph_name, h * 0.5 + 4, cy, g, "#ffffff")
        tx = (h * 0.5 + g / 2 + w) / 2
        room = w - h * 0.5 - g / 2 - 12
    base = dark and "#9aa0a8" or colour
    text(cr, label, tx, cy, size, "#ffffff", room, outline=shade(base, 0.45))
    return s


def round_button(size_w, size_h, glyph_name, colour, glyph_colour="#ffffff", dark=False):
    """A round icon button with its glyph."""
    s, cr = canvas(size_w, size_h)
    d = min(size_w, size_h)
    cx, cy, r = size_w / 2, size_h / 2, d / 2 - 2
    if dark:
        colour = "#9aa0a8"
    source(cr, shade(colour, 0.6))
    cr.arc(cx, cy + d * 0.03, r, 0, TAU)
    cr.fill()
    cr.arc(cx, cy, r * 0.94, 0, TAU)
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0, *rgb(shade(colour, 1.35)))
    g.add_color_stop_rgb(1, *rgb(colour))
    cr.set_source(g)
    cr.fill_preserve()
    source(cr, shade(colour, 0.5))
    cr.set_line_width(max(1.5, d / 40))
    cr.stroke()
    glyph(cr, glyph_name, cx, cy, d * 0.5, glyph_colour)
    return s


def panel_shape(cr, x, y, w, h, pal, radius=None):
    """The one panel frame: a dark rim, a gold line, the light body."""
    r = radius if radius is not None else min(36, min(w, h) * 0.12)
    rim = max(5, min(16, min(w, h) * 0.04))
    source(cr, pal["frame"])
    rounded(cr, x, y, w, h, r)
    cr.fill()
    source(cr, pal["gold"])
    rounded(cr, x + rim * 0.55, y + rim * 0.55, w - rim * 1.1, h - rim * 1.1, max(0, r - rim * 0.55))
    cr.fill()
    rounded(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, max(0, r - rim))
    cr.set_source(vertical_gradient(y, y + h, shade(pal["panel"], 1.3), pal["panel"]))
    cr.fill()
    return rim


def panel(w, h, pal, title=None, body=(), body_size=34, title_size=None):
    """A framed dialog panel; a title ribbon across the top when given; body lines in the middle."""
    s, cr = canvas(w, h)
    top = 0
    if title:
        band = min(96, max(50, h * 0.14))
        top = band * 0.45
    rim = panel_shape(cr, 2, 2 + top, w - 4, h - 4 - top, pal)
    if title:
        ribbon(cr, w * 0.12, 2, w * 0.76, band, title, pal, title_size)
    if body:
        lines(cr, list(body), w / 2, (h + top) / 2, body_size, pal["ink"], w - 2 * rim - 30)
    return s


def ribbon(cr, x, y, w, h, words, pal, size=None):
    source(cr, shade(pal["main"], 0.6))
    rounded(cr, x, y + 4, w, h - 4, h * 0.3)
    cr.fill()
    rounded(cr, x, y, w, h - 6, h * 0.3)
    cr.set_source(vertical_gradient(y, y + h, shade(pal["main"], 1.2), pal["main"]))
    cr.fill()
    text(cr, words, x + w / 2, y + (h - 6) / 2, size or h * 0.5, "#ffffff", w - 30,
         outline=shade(pal["main"], 0.45))


def title_picture(w, h, words, pal, size=None):
    """A title as the title: a ribbon with its words."""
    s, cr = canvas(w, h)
    ribbon(cr, 2, 2, w - 4, h - 4, words, pal, size)
    return s


def word_picture(w, h, words, colour, outline=None, size=None):
    """Words alone on a clear ground (labels, praise words, rank words)."""
    s, cr = canvas(w, h)
    rows = words if isinstance(words, (list, tuple)) else [words]
    size = size or min(h / len(rows) * 0.7, 60)
    if outline is None:
        # light words get a dark edge to read on any ground; dark words (on panels) none
        outline = shade(colour, 0.35) if sum(rgb(colour)) > 1.5 else None
    lines(cr, rows, w / 2, h / 2, size, colour, w - 8, outline=outline, spacing=1.25)
    return s


def plate(w, h, colour, alpha=1.0, radius=None, border=None):
    """A plain rounded plate (bars, slots, list rows, progress tracks)."""
    s, cr = canvas(w, h)
    r = radius if radius is not None else min(w, h) * 0.25
    rounded(cr, 1, 1, w - 2, h - 2, r)
    source(cr, colour, alpha)
    cr.fill_preserve()
    if border:
        source(cr, border)
        cr.set_line_width(max(2, min(w, h) / 30))
        cr.stroke()
    cr.new_path()
    return s


def background(w, h, colour, pattern="dots"):
    """A screen background: a gradient of the colour with a quiet pattern."""
    s, cr = canvas(w, h)
    cr.rectangle(0, 0, w, h)
    cr.set_source(vertical_gradient(0, h, shade(colour, 1.18), shade(colour, 0.8)))
    cr.fill()
    cr.set_source_rgba(1, 1, 1, 0.06)
    step = 80
    for y in range(0, h + step, step):
        for x in range(0, w + step, step):
            if pattern == "dots":
                cr.arc(x + (step / 2 if (y // step) % 2 else 0), y, 10, 0, TAU)
                cr.fill()
            else:
                cr.rectangle(x, y, step / 2, step / 2)
                cr.fill()
    return s


def digit_strip(glyph_w, glyph_h, chars, colour, outline=None, bold=True):
    """An atlas of glyphs one after another, each centred in a cell of the glyph size."""
    s, cr = canvas(glyph_w * len(chars), glyph_h)
    size = glyph_h * 0.92
    for ch in chars:
        size = min(size, fit_size(cr, ch, glyph_h * 0.92, glyph_w - 2, bold=bold))
    for i, ch in enumerate(chars):
        text(cr, ch, glyph_w * i + glyph_w / 2, glyph_h / 2, size, colour, None,
             outline=outline, bold=bold)
    return s


def frames_ring(w, h, fraction, colour, track="#ffffff"):
    """A timer ring, the remaining fraction drawn in colour."""
    s, cr = canvas(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - max(3, min(w, h) / 12)
    cr.set_line_width(max(3, min(w, h) / 10))
    source(cr, track, 0.35)
    cr.arc(cx, cy, r, 0, TAU)
    cr.stroke()
    if fraction > 0:
        source(cr, colour)
        cr.arc(cx, cy, r, -TAU / 4, -TAU / 4 + TAU * fraction)
        cr.stroke()
    return s


# ---- glyphs: simple shapes that read at their size, drawn in a box of `size` around (cx, cy) ----

def _poly(cr, points):
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()


def _star(cr, cx, cy, r, inner=0.45, n=5):
    pts = []
    for i in range(2 * n):
        a = -TAU / 4 + i * TAU / (2 * n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    _poly(cr, pts)


def _coin(cr, cx, cy, r, colour="#f4c430"):
    source(cr, shade(colour, 0.6))
    cr.arc(cx, cy, r, 0, TAU)
    cr.fill()
    source(cr, colour)
    cr.arc(cx, cy, r * 0.84, 0, TAU)
    cr.fill()
    source(cr, shade(colour, 1.35))
    _star(cr, cx, cy, r * 0.5)
    cr.fill()


def _head(cr, cx, cy, size, hair, girl):
    r = size / 2
    source(cr, "#cfe3f7" if not girl else "#fde2ea")
    cr.arc(cx, cy, r, 0, TAU)
    cr.fill()
    cr.save()
    cr.arc(cx, cy, r, 0, TAU)
    cr.clip()
    source(cr, "#3a86c8" if not girl else "#e05a8a")
    cr.arc(cx, cy + r * 1.15, r * 0.85, 0, TAU)   # shoulders
    cr.fill()
    source(cr, "#ffd8b1")
    cr.arc(cx, cy - r * 0.05, r * 0.45, 0, TAU)   # face
    cr.fill()
    source(cr, hair)
    cr.arc(cx, cy - r * 0.15, r * 0.48, TAU / 2, TAU)  # hair
    cr.fill()
    if girl:
        cr.rectangle(cx - r * 0.5, cy - r * 0.2, r * 0.16, r * 0.65)
        cr.rectangle(cx + r * 0.34, cy - r * 0.2, r * 0.16, r * 0.65)
        cr.fill()
    source(cr, "#333333")
    for dx in (-0.16, 0.16):
        cr.arc(cx + dx * r, cy, r * 0.05, 0, TAU)
        cr.fill()
    cr.restore()


def glyph(cr, name, cx, cy, size, colour="#ffffff"):
    s = size / 2
    lw = max(2.0, size / 9)
    cr.save()
    source(cr, colour)
    cr.set_line_width(lw)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    if name in ("left", "right", "up", "down", "back"):
        angle = {"right": 0, "down": TAU / 4, "left": TAU / 2, "back": TAU / 2, "up": -TAU / 4}[name]
        cr.translate(cx, cy)
        cr.rotate(angle)
        _poly(cr, [(s, 0), (-s * 0.1, -s * 0.8), (-s * 0.1, -s * 0.32), (-s, -s * 0.32),
                   (-s, s * 0.32), (-s * 0.1, s * 0.32), (-s * 0.1, s * 0.8)])
        cr.fill()
    elif name in ("chevron_left", "chevron_right"):
        d = -1 if name == "chevron_left" else 1
        cr.set_line_width(lw * 1.4)
        cr.move_to(cx - d * s * 0.35, cy - s * 0.75)
        cr.line_to(cx + d * s * 0.4, cy)
        cr.line_to(cx - d * s * 0.35, cy + s * 0.75)
        cr.stroke()
    elif name == "close":
        cr.set_line_width(lw * 1.4)
        for a, b in ((-1, -1), (-1, 1)):
            cr.move_to(cx + a * s * 0.65, cy + b * s * 0.65)
            cr.line_to(cx - a * s * 0.65, cy - b * s * 0.65)
        cr.stroke()
    elif name == "check":
        cr.set_line_width(lw * 1.5)
        cr.move_to(cx - s * 0.7, cy)
        cr.line_to(cx - s * 0.15, cy + s * 0.55)
        cr.line_to(cx + s * 0.75, cy - s * 0.6)
        cr.stroke()
    elif name in ("plus", "minus"):
        cr.set_line_width(lw * 1.5)
        cr.move_to(cx - s * 0.7, cy)
        cr.line_to(cx + s * 0.7, cy)
        if name == "plus":
            cr.move_to(cx, cy - s * 0.7)
            cr.line_to(cx, cy + s * 0.7)
        cr.stroke()
    elif name == "pause":
        cr.rectangle(cx - s * 0.55, cy - s * 0.7, s * 0.38, s * 1.4)
        cr.rectangle(cx + s * 0.17, cy - s * 0.7, s * 0.38, s * 1.4)
        cr.fill()
    elif name in ("play", "video"):
        if name == "video":
            rounded(cr, cx - s * 0.95, cy - s * 0.65, s * 1.9, s * 1.3, s * 0.25)
            cr.fill()
            source(cr, "#e63946")
        _poly(cr, [(cx - s * 0.35, cy - s * 0.5), (cx + s * 0.55, cy), (cx - s * 0.35, cy + s * 0.5)])
        cr.fill()
    elif name == "home":
        _poly(cr, [(cx, cy - s * 0.85), (cx + s * 0.85, cy - s * 0.05), (cx + s * 0.6, cy - s * 0.05),
                   (cx + s * 0.6, cy + s * 0.75), (cx - s * 0.6, cy + s * 0.75), (cx - s * 0.6, cy - s * 0.05),
                   (cx - s * 0.85, cy - s * 0.05)])
        cr.fill()
        cr.restore()
        cr.save()
        cr.set_source_rgba(0, 0, 0, 0.35)
        cr.rectangle(cx - s * 0.18, cy + s * 0.25, s * 0.36, s * 0.5)
        cr.fill()
    elif name == "gear":
        teeth = 8
        for i in range(teeth):
            a = i * TAU / teeth
            cr.save()
            cr.translate(cx, cy)
            cr.rotate(a)
            cr.rectangle(-s * 0.16, -s * 0.92, s * 0.32, s * 0.4)
            cr.fill()
            cr.restore()
        cr.arc(cx, cy, s * 0.62, 0, TAU)
        cr.fill()
        cr.set_source_rgba(0, 0, 0, 0.35)
        cr.arc(cx, cy, s * 0.25, 0, TAU)
        cr.fill()
    elif name in ("sound_on", "sound_off", "music_on", "music_off"):
        if name.startswith("music"):
            cr.arc(cx - s * 0.35, cy + s * 0.45, s * 0.28, 0, TAU)
            cr.fill()
            cr.rectangle(cx - s * 0.12, cy - s * 0.7, s * 0.14, s * 1.15)
            cr.fill()
            _poly(cr, [(cx - s * 0.05, cy - s * 0.75), (cx + s * 0.6, cy - s * 0.45), (cx + s * 0.6, cy - s * 0.2),
                       (cx - s * 0.05, cy - s * 0.45)])
            cr.fill()
        else:
            _poly(cr, [(cx - s * 0.85, cy - s * 0.3), (cx - s * 0.45, cy - s * 0.3), (cx, cy - s * 0.75),
                       (cx, cy + s * 0.75), (cx - s * 0.45, cy + s * 0.3), (cx - s * 0.85, cy + s * 0.3)])
            cr.fill()
            if name == "sound_on":
                for rr in (0.4, 0.7):
                    cr.arc(cx + s * 0.05, cy, s * rr, -TAU / 8, TAU / 8)
                    cr.stroke()
        if name.endswith("off"):
            source(cr, "#e63946")
            cr.set_line_width(lw * 1.2)
            cr.move_to(cx - s * 0.85, cy - s * 0.85)
            cr.line_to(cx + s * 0.85, cy + s * 0.85)
            cr.stroke()
    elif name == "help":
        text(cr, "?", cx, cy, size * 1.1, colour)
    elif name == "info":
        text(cr, "i", cx, cy, size * 1.1, colour)
    elif name == "share":
        pts = [(cx + s * 0.55, cy - s * 0.6), (cx - s * 0.55, cy), (cx + s * 0.55, cy + s * 0.6)]
        cr.move_to(*pts[0])
        cr.line_to(*pts[1])
        cr.line_to(*pts[2])
        cr.stroke()
        for p in pts:
            cr.arc(p[0], p[1], s * 0.27, 0, TAU)
            cr.fill()
    elif name == "coin":
        _coin(cr, cx, cy, s * 0.92)
    elif name == "coins":
        _coin(cr, cx - s * 0.3, cy + s * 0.2, s * 0.6)
        _coin(cr, cx + s * 0.3, cy - s * 0.2, s * 0.6)
    elif name == "diamond":
        source(cr, "#4cc9f0")
        _poly(cr, [(cx - s * 0.85, cy - s * 0.3), (cx - s * 0.45, cy - s * 0.75), (cx + s * 0.45, cy - s * 0.75),
                   (cx + s * 0.85, cy - s * 0.3), (cx, cy + s * 0.85)])
        cr.fill()
        source(cr, "#b8f0ff")
        _poly(cr, [(cx - s * 0.45, cy - s * 0.3), (cx, cy - s * 0.72), (cx + s * 0.45, cy - s * 0.3), (cx, cy + s * 0.6)])
        cr.fill()
    elif name == "goldbag":
        source(cr, "#c98a1b")
        cr.arc(cx, cy + s * 0.2, s * 0.68, 0, TAU)
        cr.fill()
        _poly(cr, [(cx - s * 0.3, cy - s * 0.45), (cx - s * 0.45, cy - s * 0.85), (cx + s * 0.45, cy - s * 0.85),
                   (cx + s * 0.3, cy - s * 0.45)])
        cr.fill()
        _coin(cr, cx, cy + s * 0.25, s * 0.35)
    elif name == "lock":
        cr.set_line_width(lw * 1.2)
        cr.arc(cx, cy - s * 0.15, s * 0.42, TAU / 2, TAU)
        cr.stroke()
        rounded(cr, cx - s * 0.7, cy - s * 0.15, s * 1.4, s * 1.0, s * 0.15)
        cr.fill()
        cr.set_source_rgba(0, 0, 0, 0.4)
        cr.arc(cx, cy + s * 0.3, s * 0.14, 0, TAU)
        cr.fill()
    elif name == "star":
        _star(cr, cx, cy + s * 0.06, s * 0.95)
        cr.fill()
    elif name == "star_empty":
        _star(cr, cx, cy + s * 0.06, s * 0.88)
        cr.stroke()
    elif name == "crown":
        _poly(cr, [(cx - s * 0.85, cy + s * 0.55), (cx - s * 0.85, cy - s * 0.5), (cx - s * 0.4, cy),
                   (cx, cy - s * 0.75), (cx + s * 0.4, cy), (cx + s * 0.85, cy - s * 0.5), (cx + s * 0.85, cy + s * 0.55)])
        cr.fill()
    elif name == "medal":
        source(cr, "#e63946")
        _poly(cr, [(cx - s * 0.5, cy - s * 0.95), (cx - s * 0.1, cy - s * 0.95), (cx + s * 0.15, cy - s * 0.2),
                   (cx - s * 0.25, cy - s * 0.2)])
        _poly(cr, [(cx + s * 0.5, cy - s * 0.95), (cx + s * 0.1, cy - s * 0.95), (cx - s * 0.15, cy - s * 0.2),
                   (cx + s * 0.25, cy - s * 0.2)])
        cr.fill()
        _coin(cr, cx, cy + s * 0.3, s * 0.6, colour)
    elif name == "trophy":
        _poly(cr, [(cx - s * 0.6, cy - s * 0.8), (cx + s * 0.6, cy - s * 0.8), (cx + s * 0.45, cy),
                   (cx + s * 0.15, cy + s * 0.2), (cx + s * 0.15, cy + s * 0.55), (cx + s * 0.45, cy + s * 0.6),
                   (cx + s * 0.45, cy + s * 0.85), (cx - s * 0.45, cy + s * 0.85), (cx - s * 0.45, cy + s * 0.6),
                   (cx - s * 0.15, cy + s * 0.55), (cx - s * 0.15, cy + s * 0.2), (cx - s * 0.45, cy)])
        cr.fill()
    elif name == "gift":
        cr.rectangle(cx - s * 0.75, cy - s * 0.25, s * 1.5, s * 1.05)
        cr.fill()
        cr.rectangle(cx - s * 0.85, cy - s * 0.5, s * 1.7, s * 0.3)
        cr.fill()
        source(cr, "#e63946")
        cr.rectangle(cx - s * 0.12, cy - s * 0.5, s * 0.24, s * 1.3)
        cr.fill()
        cr.arc(cx - s * 0.3, cy - s * 0.65, s * 0.2, 0, TAU)
        cr.arc(cx + s * 0.3, cy - s * 0.65, s * 0.2, 0, TAU)
        cr.fill()
    elif name in ("boy", "girl"):
        _head(cr, cx, cy, size * 2 * 0.95, "#4a2c12", name == "girl")
    elif name == "person":
        cr.arc(cx, cy - s * 0.35, s * 0.38, 0, TAU)
        cr.fill()
        cr.arc(cx, cy + s * 0.85, s * 0.75, TAU / 2, TAU)
        cr.fill()
    elif name == "robot":
        rounded(cr, cx - s * 0.7, cy - s * 0.5, s * 1.4, s * 1.1, s * 0.2)
        cr.fill()
        cr.rectangle(cx - s * 0.05, cy - s * 0.85, s * 0.1, s * 0.35)
        cr.fill()
        cr.set_source_rgba(0, 0, 0, 0.5)
        for dx in (-0.3, 0.3):
            cr.arc(cx + dx * s, cy - s * 0.1, s * 0.14, 0, TAU)
            cr.fill()
        cr.rectangle(cx - s * 0.3, cy + s * 0.25, s * 0.6, s * 0.1)
        cr.fill()
    elif name == "empty_seat":
        cr.set_dash([s * 0.25, s * 0.18])
        cr.arc(cx, cy, s * 0.75, 0, TAU)
        cr.stroke()
    elif name == "refresh":
        cr.set_line_width(lw * 1.2)
        cr.arc(cx, cy, s * 0.6, -TAU * 0.2, TAU * 0.7)
        cr.stroke()
        a = -TAU * 0.2
        px, py = cx + s * 0.6 * math.cos(a), cy + s * 0.6 * math.sin(a)
        _poly(cr, [(px - s * 0.35, py - s * 0.15), (px + s * 0.25, py - s * 0.35), (px + s * 0.05, py + s * 0.3)])
        cr.fill()
    elif name == "timer":
        cr.arc(cx, cy + s * 0.1, s * 0.75, 0, TAU)
        cr.stroke()
        cr.move_to(cx, cy + s * 0.1)
        cr.line_to(cx, cy - s * 0.4)
        cr.move_to(cx, cy + s * 0.1)
        cr.line_to(cx + s * 0.35, cy + s * 0.3)
        cr.move_to(cx - s * 0.2, cy - s * 0.85)
        cr.line_to(cx + s * 0.2, cy - s * 0.85)
        cr.stroke()
    elif name == "strike":
        cr.set_line_width(lw * 1.3)
        for dx in (-0.4, 0.0, 0.4):
            cr.move_to(cx + (dx - 0.15) * s, cy + s * 0.7)
            cr.line_to(cx + (dx + 0.15) * s, cy - s * 0.7)
        cr.stroke()
    elif name == "bomb":
        cr.arc(cx - s * 0.1, cy + s * 0.15, s * 0.65, 0, TAU)
        cr.fill()
        source(cr, "#f4a261")
        cr.move_to(cx + s * 0.3, cy - s * 0.4)
        cr.line_to(cx + s * 0.6, cy - s * 0.8)
        cr.stroke()
    elif name == "hammer":
        cr.translate(cx, cy)
        cr.rotate(-TAU / 8)
        cr.rectangle(-s * 0.1, -s * 0.3, s * 0.2, s * 1.15)
        cr.fill()
        rounded(cr, -s * 0.6, -s * 0.75, s * 1.2, s * 0.5, s * 0.1)
        cr.fill()
    elif name == "shuffle":
        cr.set_line_width(lw)
        cr.move_to(cx - s * 0.8, cy - s * 0.45)
        cr.curve_to(cx, cy - s * 0.45, cx, cy + s * 0.45, cx + s * 0.6, cy + s * 0.45)
        cr.move_to(cx - s * 0.8, cy + s * 0.45)
        cr.curve_to(cx, cy + s * 0.45, cx, cy - s * 0.45, cx + s * 0.6, cy - s * 0.45)
        cr.stroke()
        for y in (-0.45, 0.45):
            _poly(cr, [(cx + s * 0.9, cy + y * s), (cx + s * 0.5, cy + y * s - s * 0.25), (cx + s * 0.5, cy + y * s + s * 0.25)])
            cr.fill()
    elif name == "hint":
        cr.arc(cx, cy - s * 0.2, s * 0.55, 0, TAU)
        cr.fill()
        cr.rectangle(cx - s * 0.25, cy + s * 0.3, s * 0.5, s * 0.45)
        cr.fill()
    elif name == "rank":
        for i, hh in enumerate((0.9, 1.4, 0.6)):
            cr.rectangle(cx - s * 0.85 + i * s * 0.6, cy + s * 0.8 - s * hh, s * 0.5, s * hh)
        cr.fill()
    elif name == "list":
        for i in range(3):
            cr.rectangle(cx - s * 0.75, cy - s * 0.6 + i * s * 0.5, s * 1.5, s * 0.22)
        cr.fill()
    elif name == "dial":
        cr.arc(cx, cy, s * 0.85, 0, TAU)
        cr.stroke()
        for i in range(8):
            a = i * TAU / 8
            cr.move_to(cx, cy)
            cr.line_to(cx + s * 0.85 * math.cos(a), cy + s * 0.85 * math.sin(a))
        cr.stroke()
    elif name == "seven":
        text(cr, "7", cx, cy, size * 1.2, colour, outline="#7b2d00")
    elif name == "cherry":
        source(cr, "#2a9d8f")
        cr.move_to(cx - s * 0.35, cy + s * 0.2)
        cr.line_to(cx + s * 0.1, cy - s * 0.75)
        cr.line_to(cx + s * 0.4, cy + s * 0.15)
        cr.stroke()
        source(cr, "#d62828")
        cr.arc(cx - s * 0.4, cy + s * 0.45, s * 0.38, 0, TAU)
        cr.arc(cx + s * 0.45, cy + s * 0.4, s * 0.38, 0, TAU)
        cr.fill()
    elif name == "bell":
        source(cr, "#fcbf49")
        cr.move_to(cx - s * 0.75, cy + s * 0.5)
        cr.curve_to(cx - s * 0.5, cy + s * 0.3, cx - s * 0.6, cy - s * 0.8, cx, cy - s * 0.8)
        cr.curve_to(cx + s * 0.6, cy - s * 0.8, cx + s * 0.5, cy + s * 0.3, cx + s * 0.75, cy + s * 0.5)
        cr.close_path()
        cr.fill()
        cr.arc(cx, cy + s * 0.62, s * 0.18, 0, TAU)
        cr.fill()
    elif name == "lemon":
        source(cr, "#ffe14d")
        cr.save()
        cr.translate(cx, cy)
        cr.scale(1, 0.7)
        cr.arc(0, 0, s * 0.85, 0, TAU)
        cr.restore()
        cr.fill()
    elif name == "bar":
        rounded(cr, cx - s * 0.9, cy - s * 0.4, s * 1.8, s * 0.8, s * 0.15)
        cr.fill()
        text(cr, "BAR", cx, cy, s * 0.7, "#ffffff")
    elif name == "grape":
        source(cr, "#7b2cbf")
        for dx, dy in ((-0.35, -0.35), (0.35, -0.35), (0, -0.35), (-0.2, 0.05), (0.2, 0.05), (0, 0.45)):
            cr.arc(cx + dx * s, cy + dy * s, s * 0.27, 0, TAU)
            cr.fill()
    elif name == "watermelon":
        source(cr, "#2a9d8f")
        cr.arc(cx, cy - s * 0.2, s * 0.9, 0, TAU / 2)
        cr.fill()
        source(cr, "#ef476f")
        cr.arc(cx, cy - s * 0.2, s * 0.72, 0, TAU / 2)
        cr.fill()
    elif name == "apple":
        source(cr, "#e63946")
        cr.arc(cx - s * 0.25, cy + s * 0.1, s * 0.55, 0, TAU)
        cr.arc(cx + s * 0.25, cy + s * 0.1, s * 0.55, 0, TAU)
        cr.fill()
        source(cr, "#2a9d8f")
        cr.move_to(cx, cy - s * 0.45)
        cr.line_to(cx + s * 0.2, cy - s * 0.85)
        cr.stroke()
    elif name == "qq":
        cr.save()
        cr.translate(cx, cy)
        cr.scale(0.8, 1)
        cr.arc(0, 0, s * 0.85, 0, TAU)
        cr.restore()
        cr.fill()
        source(cr, "#ffffff")
        cr.arc(cx, cy + s * 0.1, s * 0.45, 0, TAU)
        cr.fill()
        source(cr, "#e63946")
        cr.rectangle(cx - s * 0.55, cy + s * 0.35, s * 1.1, s * 0.14)
        cr.fill()
    elif name == "wechat":
        cr.arc(cx - s * 0.2, cy - s * 0.15, s * 0.6, 0, TAU)
        cr.fill()
        cr.arc(cx + s * 0.35, cy + s * 0.3, s * 0.45, 0, TAU)
        cr.fill()
    elif name == "friends":
        for dx in (-0.4, 0.4):
            cr.arc(cx + dx * s, cy - s * 0.3, s * 0.28, 0, TAU)
            cr.fill()
            cr.arc(cx + dx * s, cy + s * 0.6, s * 0.5, TAU / 2, TAU)
            cr.fill()
    elif name == "plane":
        cr.translate(cx, cy)
        _poly(cr, [(0, -s * 0.9), (s * 0.12, -s * 0.2), (s * 0.85, s * 0.15), (s * 0.85, s * 0.35), (s * 0.12, s * 0.2),
                   (s * 0.1, s * 0.6), (s * 0.35, s * 0.8), (-s * 0.35, s * 0.8), (-s * 0.1, s * 0.6), (-s * 0.12, s * 0.2),
                   (-s * 0.85, s * 0.35), (-s * 0.85, s * 0.15), (-s * 0.12, -s * 0.2)])
        cr.fill()
    elif name == "die":
        rounded(cr, cx - s * 0.8, cy - s * 0.8, s * 1.6, s * 1.6, s * 0.3)
        cr.fill()
        cr.set_source_rgba(0, 0, 0, 0.7)
        for dx, dy in ((-0.4, -0.4), (0, 0), (0.4, 0.4)):
            cr.arc(cx + dx * s, cy + dy * s, s * 0.15, 0, TAU)
            cr.fill()
    elif name == "frame":
        cr.set_line_width(lw * 1.4)
        cr.arc(cx, cy, s * 0.8, 0, TAU)
        cr.stroke()
        _star(cr, cx, cy - s * 0.8, s * 0.3)
        cr.fill()
    elif name == "cart":
        cr.move_to(cx - s * 0.9, cy - s * 0.6)
        cr.line_to(cx - s * 0.6, cy - s * 0.6)
        cr.line_to(cx - s * 0.35, cy + s * 0.35)
        cr.line_to(cx + s * 0.65, cy + s * 0.35)
        cr.line_to(cx + s * 0.85, cy - s * 0.35)
        cr.line_to(cx - s * 0.5, cy - s * 0.35)
        cr.stroke()
        for dx in (-0.25, 0.5):
            cr.arc(cx + dx * s, cy + s * 0.65, s * 0.14, 0, TAU)
            cr.fill()
    elif name == "exit":
        rounded(cr, cx - s * 0.7, cy - s * 0.8, s * 0.9, s * 1.6, s * 0.1)
        cr.stroke()
        cr.move_to(cx - s * 0.1, cy)
        cr.line_to(cx + s * 0.85, cy)
        cr.stroke()
        _poly(cr, [(cx + s * 0.9, cy), (cx + s * 0.55, cy - s * 0.3), (cx + s * 0.55, cy + s * 0.3)])
        cr.fill()
    elif name == "dot":
        cr.arc(cx, cy, s * 0.5, 0, TAU)
        cr.fill()
    elif name == "ring":
        cr.arc(cx, cy, s * 0.7, 0, TAU)
        cr.stroke()
    elif name == "edit":
        cr.translate(cx, cy)
        cr.rotate(TAU / 8)
        cr.rectangle(-s * 0.18, -s * 0.85, s * 0.36, s * 1.3)
        cr.fill()
        _poly(cr, [(-s * 0.18, s * 0.55), (s * 0.18, s * 0.55), (0, s * 0.9)])
        cr.fill()
    elif name == "phone":
        rounded(cr, cx - s * 0.45, cy - s * 0.85, s * 0.9, s * 1.7, s * 0.15)
        cr.stroke()
        cr.arc(cx, cy + s * 0.6, s * 0.1, 0, TAU)
        cr.fill()
    elif name == "hexagon":
        _poly(cr, [(cx + s * 0.85 * math.cos(TAU * i / 6 + TAU / 12), cy + s * 0.85 * math.sin(TAU * i / 6 + TAU / 12))
                   for i in range(6)])
        cr.fill()
    elif name == "square":
        rounded(cr, cx - s * 0.7, cy - s * 0.7, s * 1.4, s * 1.4, s * 0.2)
        cr.fill()
    elif name == "fire":
        source(cr, "#f77f00")
        cr.move_to(cx, cy - s * 0.9)
        cr.curve_to(cx + s * 0.9, cy - s * 0.1, cx + s * 0.6, cy + s * 0.85, cx, cy + s * 0.85)
        cr.curve_to(cx - s * 0.6, cy + s * 0.85, cx - s * 0.9, cy - s * 0.1, cx, cy - s * 0.9)
        cr.fill()
    elif name == "lightning":
        _poly(cr, [(cx + s * 0.2, cy - s * 0.9), (cx - s * 0.55, cy + s * 0.1), (cx - s * 0.05, cy + s * 0.1),
                   (cx - s * 0.2, cy + s * 0.9), (cx + s * 0.55, cy - s * 0.15), (cx + s * 0.05, cy - s * 0.15)])
        cr.fill()
    elif name == "magnifier":
        cr.set_line_width(lw * 1.2)
        cr.arc(cx - s * 0.15, cy - s * 0.15, s * 0.5, 0, TAU)
        cr.stroke()
        cr.move_to(cx + s * 0.22, cy + s * 0.22)
        cr.line_to(cx + s * 0.75, cy + s * 0.75)
        cr.stroke()
    elif name == "flag":
        cr.rectangle(cx - s * 0.6, cy - s * 0.85, s * 0.12, s * 1.7)
        cr.fill()
        _poly(cr, [(cx - s * 0.48, cy - s * 0.85), (cx + s * 0.75, cy - s * 0.5), (cx - s * 0.48, cy - s * 0.15)])
        cr.fill()
    else:
        # A glyph of one or two characters: the characters themselves.
        text(cr, name, cx, cy, size * (1.0 if len(name) <= 1 else 0.8), colour, size * 2)
    cr.restore()


def icon(w, h, glyph_name, colour="#ffffff"):
    """A glyph alone on a clear ground."""
    s, cr = canvas(w, h)
    glyph(cr, glyph_name, w / 2, h / 2, min(w, h) * 0.85, colour)
    return s


def write_png(surface, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(surface))


def write_jpeg(surface, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(jpeg_bytes(surface))


def draw_panel(width, height, fill, rows, font_size, border=True, transparent_round=False):
    """The fill colour with rows of white words centred: the round button when asked, the one
    button shape with a border, else the flat colour edge to edge (backgrounds, pages).
    A row is a text in the panel's font size, or a (text, size) pair."""
    s, cr = canvas(width, height)
    cy = height / 2
    if transparent_round:
        r = min(width, height) / 2 - 2
        source(cr, shade(fill, 0.6))
        cr.arc(width / 2, height / 2, r, 0, TAU)
        cr.fill()
        source(cr, fill)
        cr.arc(width / 2, height / 2, r * 0.9, 0, TAU)
        cr.fill()
    elif border:
        cy = button_shape(cr, width, height, fill)
    else:
        source(cr, fill)
        cr.paint()
    if rows:
        lines(cr, list(rows), width / 2, cy, font_size, "#ffffff", width - 24,
              outline=shade(fill, 0.45), spacing=1.25)
    return s


# ---- drawers shared by the tables' "draw" rows: fn(w, h, pal) -> surface ----

def spinner(w, h, pal=None):
    """A waiting wheel: twelve spokes fading round."""
    s, cr = canvas(w, h)
    for i in range(12):
        a = i * TAU / 12
        cr.set_line_width(max(3, w / 14))
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgba(1, 1, 1, 0.2 + 0.8 * i / 12)
        cr.move_to(w / 2 + w * 0.22 * math.cos(a), h / 2 + h * 0.22 * math.sin(a))
        cr.line_to(w / 2 + w * 0.4 * math.cos(a), h / 2 + h * 0.4 * math.sin(a))
        cr.stroke()
    return s


def text_cursor(colour):
    """A text field's cursor: a bar of the colour."""
    def draw(w, h, pal):
        s, cr = canvas(w, h)
        source(cr, colour)
        cr.paint()
        return s
    return draw


def hit_frame(k, frames):
    """Frame k (1..frames) of the capture flash: rays that spread and fade."""
    def draw(w, h, pal):
        s, cr = canvas(w, h)
        t = (k - 1) / frames
        for i in range(8):
            a = i * TAU / 8 + t
            r0, r1 = w * (0.1 + 0.2 * t), w * (0.25 + 0.22 * t)
            cr.move_to(w / 2 + r0 * math.cos(a), h / 2 + r0 * math.sin(a))
            cr.line_to(w / 2 + r1 * math.cos(a), h / 2 + r1 * math.sin(a))
        cr.set_line_width(5)
        cr.set_source_rgba(1, 0.85, 0.2, 1 - 0.5 * t)
        cr.stroke()
        return s
    return draw


def win_frame(k, frames):
    """Frame k (1..frames) of the fight win effect: a turning star burst that grows behind the
    word (drawn per language: a "drawlang" row)."""
    def draw(w, h, pal, lang):
        s, cr = canvas(w, h)
        t = k / frames
        for i in range(12):
            a = i * TAU / 12 + t * TAU / 6
            source(cr, "#f4c430", 0.25 + 0.5 * t)
            cr.move_to(w / 2, h / 2)
            cr.arc(w / 2, h / 2, h * (0.2 + 0.3 * t), a, a + TAU / 36)
            cr.close_path()
            cr.fill()
        text(cr, ("胜利", "Victory")[LANGUAGES.index(lang)], w / 2, h / 2, h * (0.2 + 0.12 * t), "#ffffff",
             w - 20, outline="#c0392b")
        return s
    return draw


# ---- tables: one row a picture, (name, width, height, kind, what) ----
#
# Kinds and what they take:
#   button  (zh, en) label [, colour key or "#colour"]  a labelled button, in each language folder
#   dark    (zh, en) label                             the same button greyed (not available)
#   round   glyph [, colour]                           a round icon button
#   icon    glyph [, colour]                           a glyph alone
#   panel   None or (zh, en) title                     a framed dialog panel
#   title   (zh, en)                                   a title ribbon
#   words   (zh, en) [, colour]                        words alone
#   note    (zh, en)                                   a small framed panel holding a text
#   plate   colour [, alpha]                           a plain rounded plate (bars, rows, slots)
#   back    colour                                     a screen background
#   digits  characters [, colour]                      a strip of glyphs, each of the cell size
#   draw    function(w, h, pal) -> surface             anything else (in pub)
#   drawlang function(w, h, pal, lang) -> surface      anything else with words (per language)
# Labels, titles and words are a (zh, en) pair; a plain text is the same in both.

TEXT_KINDS = {"button", "dark", "title", "words", "note", "drawlang"}


def colour_of(pal, value, default):
    if value is None:
        return pal[default]
    return value if value.startswith("#") else pal[value]


def pick(words, lang):
    if isinstance(words, (tuple, list)) and len(words) == 2 and all(isinstance(w, str) for w in words):
        return words[LANGUAGES.index(lang)]
    return words


def render(row, pal, lang):
    name, w, h, kind, what = row[:5]
    extra = row[5] if len(row) > 5 else None
    if kind == "button":
        return button(w, h, pick(what, lang), colour_of(pal, extra, "main"))
    if kind == "dark":
        return button(w, h, pick(what, lang), pal["main"], dark=True)
    if kind == "round":
        return round_button(w, h, what, colour_of(pal, extra, "second"))
    if kind == "icon":
        return icon(w, h, what, colour_of(pal, extra, "light"))
    if kind == "panel":
        return panel(w, h, pal, title=pick(what, lang) if what else None)
    if kind == "title":
        return title_picture(w, h, pick(what, lang), pal)
    if kind == "words":
        return word_picture(w, h, pick(what, lang), colour_of(pal, extra, "light"))
    if kind == "note":
        s, cr = canvas(w, h)
        rim = panel_shape(cr, 1, 1, w - 2, h - 2, pal, radius=min(24, h * 0.2))
        paragraph(cr, pick(what, lang), rim + 12, rim + 6, w - 2 * rim - 24, h - 2 * rim - 12,
                  min(40, h * 0.3), pal["ink"])
        return s
    if kind == "plate":
        return plate(w, h, colour_of(pal, what, "panel"), alpha=extra or 1.0)
    if kind == "back":
        return background(w, h, colour_of(pal, what, "back"))
    if kind == "digits":
        glyphs = len(what)
        return digit_strip(w // glyphs, h, what, colour_of(pal, extra, "light"), outline="#333333")
    if kind == "draw":
        return what(w, h, pal)
    if kind == "drawlang":
        return what(w, h, pal, lang)
    raise SystemExit("unknown kind %s for %s" % (kind, name))


def has_words(row):
    """Whether the picture differs by language (a (zh, en) pair, or drawn per language)."""
    if row[3] == "drawlang":
        return True
    what = row[4]
    return (row[3] in TEXT_KINDS or row[3] == "panel") and isinstance(what, tuple) and len(what) == 2


def write_table(out, rows, pal, base, pub="pub"):
    """Each row's picture under res/<base>/<pub or language>/<name>; pictures with words go to
    every language folder, the others to pub (the base itself when pub is "")."""
    for row in rows:
        name = row[0]
        if has_words(row):
            for lang in LANGUAGES:
                out.put(os.path.join(base, lang, name), render(row, pal, lang))
            out.absent(os.path.join(base, pub, name))
        else:
            out.put(os.path.join(base, pub, name), render(row, pal, None))
            for lang in LANGUAGES:
                out.absent(os.path.join(base, lang, name))


def run_tables(tool, families):
    """The main of a table tool: families is a list of (rows, palette name, base folder[, pub
    folder])."""
    out = Output(checking(), tool, reduce=True)
    for rows, pal, base, *pub in families:
        write_table(out, rows, PALETTES[pal], base, *pub)
    out.finish()
