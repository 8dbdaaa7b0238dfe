#!/usr/bin/env python3
"""Writes the hexagon cover puzzle's two armatures into res/qorvex_skin1/pub/, each an atlas picture
("...0.png"), its sprite-frame list ("...0.plist") and the armature file (".ExportJson", the
engine's own format: the armature's size and its animations with their frames):

- "homeLayer/bacAnimation/liubianxing beijing donghua": the background of the play scene and the
  choosers: a faint hexagon ripple that grows from the centre and fades, looping; the screens add
  a second one 6 s after the first, so two ripples run out of step.
- "levelsLayer/boxAnimation/liubianxing baoxiang": the treasure box of a won box pass, not yet
  opened: a closed box whose lid lifts a little and whose glow pulses, looping.

Both play their first animation, as the screens ask.

Usage: tools/gen_hexcover_animations.py [--check]   (--check: only compare with the files in res/)
"""
import json
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_hexcover_pictures as hexpic  # noqa: E402  (its cairo, with the path calls typed)

shell = hexpic.shell
cairo = hexpic.cairo
GAME = os.path.join(shell.RES, "qorvex_skin1", "pub")


def hexagon_path(cr, cx, cy, radius):
    """A flat-topped hexagon around (cx, cy), as the board's cells stand."""
    for k in range(6):
        a = math.pi / 3 * k
        x, y = cx + radius * math.cos(a), cy + radius * math.sin(a)
        (cairo.cairo_move_to if k == 0 else cairo.cairo_line_to)(cr, x, y)
    cairo.cairo_close_path(cr)


def ripple_frame(cr, x0, size, step, steps):
    size = size[0]
    t = step / steps
    c = x0 + size / 2
    for ring in range(3):
        r = (t + ring / 3) % 1.0
        radius = 20 + r * (size / 2 - 24)
        alpha = 0.35 * (1 - r)
        hexagon_path(cr, c, size / 2, radius)
        cairo.cairo_set_source_rgba(cr, 0.55, 0.85, 1.0, alpha)
        cairo.cairo_set_line_width(cr, 6 * (1 - r) + 2)
        cairo.cairo_stroke(cr)


def box_frame(cr, x0, size, step, steps):
    w, h = size
    glow = 0.25 + 0.25 * (1 - math.cos(2 * math.pi * step / steps)) / 2
    lift = 4 * math.sin(math.pi * step / steps)
    cairo.cairo_set_source_rgba(cr, 1.0, 0.9, 0.4, glow)
    cairo.cairo_arc(cr, x0 + w / 2, h / 2, min(w, h) / 2 - 1, 0, 2 * math.pi)
    cairo.cairo_fill(cr)
    # The chest, then its lid, lifted on the frames in the middle.
    cairo.cairo_set_source_rgba(cr, 0.62, 0.36, 0.12, 1)
    cairo.cairo_rectangle(cr, x0 + w * 0.2, h * 0.45, w * 0.6, h * 0.35)
    cairo.cairo_fill(cr)
    cairo.cairo_set_source_rgba(cr, 0.78, 0.5, 0.18, 1)
    cairo.cairo_rectangle(cr, x0 + w * 0.17, h * 0.28 - lift, w * 0.66, h * 0.18)
    cairo.cairo_fill(cr)
    cairo.cairo_set_source_rgba(cr, 0.95, 0.8, 0.2, 1)
    cairo.cairo_rectangle(cr, x0 + w * 0.45, h * 0.4 - lift, w * 0.1, h * 0.16)
    cairo.cairo_fill(cr)


# (folder, armature name, frame size, frames, frames a second, drawing of one frame)
ARMATURES = (
    ("homeLayer/bacAnimation", "liubianxing beijing donghua", (360, 360), 12, 8, ripple_frame),
    ("levelsLayer/boxAnimation", "liubianxing baoxiang", (96, 84), 6, 6, box_frame),
)


def atlas(size, frames, draw):
    w, h = size
    surface = cairo.cairo_image_surface_create(shell.FORMAT_ARGB32, w * frames, h)
    cr = cairo.cairo_create(surface)
    for k in range(frames):
        draw(cr, k * w, size, k, frames)
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_flush(surface)
    return surface


def frame_names(name, frames):
    return ["%s_%02d.png" % (name, k) for k in range(frames)]


def plist_text(name, size, frames):
    w, h = size
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>", "    <key>frames</key>",
             "    <dict>"]
    for k, frame in enumerate(frame_names(name, frames)):
        lines += ["        <key>%s</key>" % frame, "        <dict>",
                  "            <key>frame</key><string>{{%d,0},{%d,%d}}</string>" % (k * w, w, h),
                  "            <key>offset</key><string>{0,0}</string>",
                  "            <key>rotated</key><false/>",
                  "            <key>sourceSize</key><string>{%d,%d}</string>" % (w, h), "        </dict>"]
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>", "        <key>format</key><integer>2</integer>",
              "        <key>textureFileName</key><string>%s0.png</string>" % name,
              "        <key>size</key><string>{%d,%d}</string>" % (w * frames, h), "    </dict>", "</dict>", "</plist>",
              ""]
    return "\n".join(lines)


def armature_text(name, size, frames, rate):
    doc = {"armatures": [{"name": name, "size": list(size), "animations": [
        {"name": "play", "loop": True, "frameRate": rate, "frames": frame_names(name, frames)}]}]}
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for folder, name, size, frames, rate, draw in ARMATURES:
            base = os.path.join(GAME, folder)
            texts = {name + "0.plist": plist_text(name, size, frames),
                     name + ".ExportJson": armature_text(name, size, frames, rate)}
            surface = atlas(size, frames, draw)
            made = os.path.join(scratch if check else base, name + "0.png")
            shell.write_png(surface, made)
            cairo.cairo_surface_destroy(surface)
            if check:
                target = os.path.join(base, name + "0.png")
                if not os.path.exists(target) or open(target, "rb").read() != open(made, "rb").read():
                    stale.append(os.path.join(folder, name + "0.png"))
            for file, text in texts.items():
                target = os.path.join(base, file)
                if check:
                    if not os.path.exists(target) or open(target, encoding="utf-8").read() != text:
                        stale.append(os.path.join(folder, file))
                else:
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(text)
    if stale:
        print("stale animation files in res/qorvex_skin1/pub:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
