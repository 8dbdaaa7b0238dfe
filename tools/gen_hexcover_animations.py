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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402  (the picture library)

GAME = os.path.join("qorvex_skin1", "pub")


def hexagon_path(cr, cx, cy, radius):
    """A flat-topped hexagon around (cx, cy), as the board's cells stand."""
    for k in range(6):
        a = math.pi / 3 * k
        x, y = cx + radius * math.cos(a), cy + radius * math.sin(a)
        (cr.move_to if k == 0 else cr.line_to)(x, y)
    cr.close_path()


def ripple_frame(cr, x0, size, step, steps):
    w, h = size
    t = step / steps
    for ring in range(3):
        r = (t + ring / 3) % 1.0
        hexagon_path(cr, x0 + w / 2, h / 2, 20 + r * (w / 2 - 24))
        pictures.source(cr, "#8cd9ff", 0.35 * (1 - r))
        cr.set_line_width(6 * (1 - r) + 2)
        cr.stroke()


def box_frame(cr, x0, size, step, steps):
    w, h = size
    glow = 0.25 + 0.25 * (1 - math.cos(2 * math.pi * step / steps)) / 2
    lift = 4 * math.sin(math.pi * step / steps)
    pictures.source(cr, "#ffe566", glow)
    cr.arc(x0 + w / 2, h / 2, min(w, h) / 2 - 1, 0, pictures.TAU)
    cr.fill()
    # The chest, then its lid and lock, lifted on the frames in the middle.
    for colour, (x, y, bw, bh), lifted in (("#9e5c1f", (0.2, 0.45, 0.6, 0.35), False),
                                           ("#c7802e", (0.17, 0.28, 0.66, 0.18), True),
                                           ("#f2cc33", (0.45, 0.4, 0.1, 0.16), True)):
        pictures.source(cr, colour)
        cr.rectangle(x0 + w * x, h * y - (lift if lifted else 0), w * bw, h * bh)
        cr.fill()


# (folder, armature name, frame size, frames, frames a second, drawing of one frame)
ARMATURES = (
    ("homeLayer/bacAnimation", "liubianxing beijing donghua", (360, 360), 12, 8, ripple_frame),
    ("levelsLayer/boxAnimation", "liubianxing baoxiang", (96, 84), 6, 6, box_frame),
)


def atlas(size, frames, draw):
    w, h = size
    surface, cr = pictures.canvas(w * frames, h)
    for k in range(frames):
        draw(cr, k * w, size, k, frames)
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
    out = pictures.Output(pictures.checking(), "gen_hexcover_animations.py")
    for folder, name, size, frames, rate, draw in ARMATURES:
        base = os.path.join(GAME, folder)
        out.put(os.path.join(base, name + "0.png"), atlas(size, frames, draw))
        out.put_bytes(os.path.join(base, name + "0.plist"), plist_text(name, size, frames).encode())
        out.put_bytes(os.path.join(base, name + ".ExportJson"), armature_text(name, size, frames, rate).encode())
    out.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main())
