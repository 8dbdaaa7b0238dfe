#!/usr/bin/env python3
"""Writes the block-popping game's spark effects into res/star_skins/pub/particles/: one burst per
block colour ("spark_b.plist" ... "spark_y.plist", the block's own colour, for a popped block),
"spark.plist" (white, for a block of no known colour) and "spark2.plist" (the gold sparks of the
blocks cleared out at the end of a level, which keep coming until the screen removes them).

The files are particle plists as the engine reads them (gravity mode). They name no picture, so
the sparks are drawn as round points in their colours.

Usage: tools/gen_particles.py [--check]   (--check: only compare with the files in res/)
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "res", "star_skins", "pub", "particles")

# A popped block: a short burst in every direction that falls and fades in half a second (the
# screen removes the effect after 0.3 s).
BURST = {
    "maxParticles": 30, "duration": 0.15, "emitterType": 0, "positionType": 0,
    "particleLifespan": 0.45, "particleLifespanVariance": 0.15,
    "angle": 90, "angleVariance": 180, "speed": 260, "speedVariance": 90,
    "gravityx": 0, "gravityy": -600, "radialAcceleration": 0, "tangentialAcceleration": 0,
    "sourcePositionVariancex": 12, "sourcePositionVariancey": 12,
    "startParticleSize": 16, "startParticleSizeVariance": 6, "finishParticleSize": 3,
    "finishParticleSizeVariance": 0,
    "startColorAlpha": 1, "finishColorAlpha": 0,
    "blendFuncSource": 770, "blendFuncDestination": 1,
}
# Block colour letters and their RGB (the colours of the block pictures).
COLOURS = {"b": (0.0, 0.73, 1.0), "g": (0.2, 0.75, 0.16), "p": (0.69, 0.14, 1.0), "r": (0.9, 0.1, 0.1),
           "y": (0.95, 0.86, 0.0), "": (1.0, 1.0, 1.0)}
# A cleared-out block: gold sparks that rise a little and keep coming.
CLEAR = dict(BURST, **{
    "maxParticles": 40, "duration": -1, "particleLifespan": 0.6, "particleLifespanVariance": 0.2,
    "emissionRate": 50, "speed": 180, "speedVariance": 60, "gravityy": -250,
    "startParticleSize": 14, "startParticleSizeVariance": 4, "finishParticleSize": 2,
})


def colour_keys(rgb, start_alpha, end_alpha):
    r, g, b = rgb
    keys = {}
    for prefix, alpha in (("startColor", start_alpha), ("finishColor", end_alpha)):
        keys[prefix + "Red"], keys[prefix + "Green"], keys[prefix + "Blue"], keys[prefix + "Alpha"] = r, g, b, alpha
        for part in ("Red", "Green", "Blue", "Alpha"):
            keys[prefix + "Variance" + part] = 0.1 if part != "Alpha" else 0
    return keys


def plist(params):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(params):
        value = params[key]
        lines.append("    <key>%s</key>" % key)
        if isinstance(value, int):
            lines.append("    <integer>%d</integer>" % value)
        else:
            lines.append("    <real>%s</real>" % repr(float(value)))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def files():
    out = {}
    for letter, rgb in COLOURS.items():
        params = dict(BURST, **colour_keys(rgb, 1, 0))
        out["spark_%s.plist" % letter if letter else "spark.plist"] = plist(params)
    out["spark2.plist"] = plist(dict(CLEAR, **colour_keys((1.0, 0.82, 0.25), 1, 0)))
    return out


def main():
    check = "--check" in sys.argv[1:]
    problems = []
    wanted = files()
    if not check:
        os.makedirs(FOLDER, exist_ok=True)
    for name, text in wanted.items():
        path = os.path.join(FOLDER, name)
        if check:
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                problems.append(name + ": differs from the tool's")
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if os.path.isdir(FOLDER):
        problems += [n + ": not made by the tool" for n in sorted(os.listdir(FOLDER)) if n not in wanted]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
