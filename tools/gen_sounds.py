#!/usr/bin/env python3
"""Writes the sound effects the games play into res/: the chess effects (VykAudio/), the block
games' sound/ and sounds/ folders, the colour-path and hexagon puzzles' gv_sound/ and the button
press. Each is synthesised here from a short recipe (tones, sweeps and seeded noise under an
envelope), mono at 22050 Hz, and kept short so that res/ stays small.

A ".wav" name is written as 16-bit PCM by this tool itself. An ".mp3" name is encoded by Debian's
lame (constant 32 kbit/s, mono). No screen plays background music, so
there is no tune here.

--check compares with the files in res/, without writing:
- a ".wav" file must be byte for byte what the tool writes;
- an ".mp3" file's bytes are not compared, because an encoder's output may differ between lame
  versions; instead it is decoded (lame --decode) and must be mono at 22050 Hz, last as long as
  the recipe within 60 ms once the encoder's delay in front is skipped, and follow the recipe's
  loudness envelope (20 ms windows) within a fifth of the recipe's peak (the encoder drops the upper
  harmonics of square waves);
- the folders hold no sound file that the table does not name.

Usage: tools/gen_sounds.py [--check]
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "res")
RATE = 22050
MAX_DELAY = 2304  # samples: four granules, more than any encoder delay
PEAK = 0.6  # of full scale: room for mixing several effects


def envelope(i, n, attack, release):
    """Linear attack and an exponential-ish release over n samples."""
    a = int(attack * RATE)
    if a and i < a:
        return i / a
    r = int(release * RATE)
    if r and i > n - r:
        return max(0.0, (n - i) / r) ** 2
    return 1.0


def tone(freq, dur, shape="sine", attack=0.005, release=0.05, vibrato=0.0):
    n = int(dur * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE))
        phase += f / RATE
        p = phase % 1.0
        if shape == "square":
            s = 1.0 if p < 0.5 else -1.0
            s *= 0.5
        elif shape == "triangle":
            s = 4 * abs(p - 0.5) - 1
        else:
            s = math.sin(2 * math.pi * p)
        out.append(s * envelope(i, n, attack, release))
    return out


def sweep(f0, f1, dur, shape="sine", attack=0.005, release=0.05):
    n = int(dur * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / max(1, n - 1))
        phase += f / RATE
        p = phase % 1.0
        s = math.sin(2 * math.pi * p) if shape == "sine" else (0.5 if p < 0.5 else -0.5)
        out.append(s * envelope(i, n, attack, release))
    return out


def noise(dur, seed, decay=0.0, smooth=0.0, attack=0.002, release=0.02):
    """White noise, optionally low-passed (smooth 0..1) and decaying (per second)."""
    rng = random.Random(seed)
    n = int(dur * RATE)
    out = []
    last = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * x
        out.append(last * math.exp(-decay * i / RATE) * envelope(i, n, attack, release))
    return out


def silence(dur):
    return [0.0] * int(dur * RATE)


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, x in enumerate(p):
            out[i] += x
    return out


def gain(part, g):
    return [x * g for x in part]


def notes(names, dur, shape="triangle", gap=0.0):
    """A run of notes by semitone from A4 (0 = 440 Hz)."""
    out = []
    for semis in names:
        out.extend(tone(440 * 2 ** (semis / 12), dur, shape, release=dur * 0.4))
        out.extend(silence(gap))
    return out


def click(seed=1):
    return seq(mix(gain(noise(0.012, seed, decay=200), 0.6), tone(1800, 0.03, release=0.025)), silence(0.02))


def rattle(seed):
    """Dice rolling: a few clacks of falling loudness at uneven gaps."""
    rng = random.Random(seed)
    out = []
    for k in range(7):
        out.extend(gain(mix(noise(0.025, seed + k, decay=120), tone(rng.uniform(900, 1500), 0.025, release=0.02)),
                        1 - k * 0.1))
        out.extend(silence(rng.uniform(0.03, 0.07)))
    return out


def whoosh(seed, dur=0.6, rise=True):
    """Take-off: smoothed noise swelling and fading, under a rising hum."""
    n = noise(dur, seed, smooth=0.85, attack=dur * 0.5, release=dur * 0.45)
    s = sweep(150, 600, dur, release=dur * 0.4) if rise else sweep(600, 150, dur, release=dur * 0.4)
    return mix(gain(n, 2.0), gain(s, 0.3))


def fanfare(base):
    return seq(notes([base, base + 4, base + 7], 0.11, "square"), notes([base + 12], 0.4, "square"))


def thud(seed):
    return mix(sweep(220, 60, 0.25, release=0.2), gain(noise(0.2, seed, decay=20, smooth=0.6), 0.8))


def blast(seed, dur=0.6):
    return mix(gain(noise(dur, seed, decay=6, smooth=0.5, release=dur * 0.5), 1.2), sweep(120, 40, dur, release=0.3))


def descend(base):
    return seq(notes([base, base - 2, base - 4], 0.16, "triangle"), notes([base - 9], 0.45, "triangle"))


def sparkle():
    return notes([15, 19, 22, 27], 0.07, "sine")


# (path under res/, recipe). The folders are those whose screens play them; the search paths find
# each from every game.
VYK = "FlyingChessSkin6/pub/VykAudio/"
SOUND = "free_skin1/pub/sound/"
SOUNDS = "star_skins/pub/sounds/"
GV = "star_skins/pub/gv_sound/"
TABLE = [
    (VYK + "Roll.mp3", lambda: rattle(10)),
    (VYK + "SixPoint.mp3", lambda: notes([7, 14], 0.12, "sine")),
    (VYK + "Three_Six.mp3", lambda: descend(0)),
    (VYK + "TakeOff.mp3", lambda: whoosh(20)),
    (VYK + "ZouZi.mp3", lambda: seq(tone(660, 0.05, "triangle", release=0.04), silence(0.02))),
    (VYK + "Jump1.mp3", lambda: sweep(300, 900, 0.2, "sine", release=0.08)),
    (VYK + "Quick1.mp3", lambda: seq(sweep(300, 1200, 0.15), sweep(400, 1500, 0.2))),
    (VYK + "ZhuangJi.mp3", lambda: thud(30)),
    (VYK + "Arrive.mp3", lambda: notes([0, 4, 7, 12], 0.08, "sine")),
    (VYK + "Finish.wav", lambda: fanfare(3)),
    (VYK + "Fight_Bomb.mp3", lambda: blast(40)),
    (VYK + "Fight_Jump.mp3", lambda: sweep(250, 1000, 0.22, "square", release=0.08)),
    (VYK + "Fight_Nofly.mp3", lambda: tone(110, 0.3, "square", release=0.1)),
    (VYK + "Fight_PreShoot.mp3", lambda: sweep(400, 1600, 0.35, "sine", attack=0.1, release=0.05)),
    (VYK + "Fight_Shoot.mp3", lambda: sweep(2000, 300, 0.2, "square", release=0.06)),
    (VYK + "Fight_Six.mp3", lambda: notes([9, 16], 0.12, "square")),
    (VYK + "Fight_TakeOff.mp3", lambda: whoosh(50, 0.5)),
    (VYK + "Fight_Winner.mp3", lambda: fanfare(5)),
    (VYK + "Fight_Zouzi.mp3", lambda: seq(tone(520, 0.05, "square", release=0.04), silence(0.02))),
    ("PublicRes/pub/btnPress.mp3", lambda: click(60)),
    (GV + "button.mp3", lambda: click(61)),
    (GV + "find.mp3", sparkle),
    (GV + "win.mp3", lambda: fanfare(0)),
    (SOUND + "s_clean_11.mp3", lambda: mix(sweep(500, 2000, 0.35, release=0.15), gain(sparkle(), 0.5))),
    (SOUND + "s_gameover.wav", lambda: descend(-5)),
    (SOUND + "s_move.wav", lambda: seq(tone(880, 0.04, "triangle", release=0.03), silence(0.01))),
    (SOUNDS + "broken.mp3", lambda: noise(0.15, 70, decay=25, smooth=0.3)),
    (SOUNDS + "destroy.mp3", lambda: blast(71, 0.4)),
    (SOUNDS + "gameover.mp3", lambda: descend(-3)),
    (SOUNDS + "merge.mp3", lambda: sweep(400, 1200, 0.12, "sine", release=0.06)),
    (SOUNDS + "select.mp3", lambda: tone(1320, 0.06, "sine", release=0.04)),
    (SOUNDS + "stageclear.mp3", lambda: fanfare(7)),
    (SOUNDS + "tip.wav", lambda: notes([12, 19], 0.09, "sine")),
    (SOUNDS + "win.wav", lambda: fanfare(2)),
]
FOLDERS = sorted({os.path.dirname(path) for path, _ in TABLE})
EXTENSIONS = (".mp3", ".wav", ".ogg")


def render(recipe):
    samples = recipe()
    top = max(1e-9, max(abs(x) for x in samples))
    return [x * PEAK / top for x in samples]


def pcm_bytes(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples)


def wav_bytes(samples):
    import io
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm_bytes(samples))
    return buf.getvalue()


def encode_mp3(samples, out):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        with open(src, "wb") as f:
            f.write(wav_bytes(samples))
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", "32", src, out], check=True)


def decode_mp3(path):
    """(rate, channels, samples in -1..1) through lame's decoder."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.wav")
        subprocess.run(["lame", "--quiet", "--decode", path, out], check=True)
        with wave.open(out, "rb") as w:
            rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
            data = w.readframes(w.getnframes())
    if width != 2:
        return rate, channels, []
    count = len(data) // 2
    values = struct.unpack("<%dh" % count, data[: count * 2])
    return rate, channels, [v / 32767 for v in values[::channels]]


def loudness(samples, window=441):
    return [math.sqrt(sum(x * x for x in samples[i:i + window]) / window) for i in range(0, len(samples), window)]


def onset(samples, level):
    return next((i for i, x in enumerate(samples) if abs(x) >= level), len(samples))


def check_mp3(path, samples):
    rate, channels, decoded = decode_mp3(path)
    if rate != RATE or channels != 1:
        return "decodes as %d Hz, %d channels" % (rate, channels)
    # The decoder keeps the encoder's delay in front: line the two up at the first loud sample.
    level = 0.3 * max(abs(x) for x in samples)
    shift = onset(decoded, level) - onset(samples, level)
    if not 0 <= shift <= MAX_DELAY:
        return "starts %d samples late" % shift
    decoded = decoded[shift:]
    if not -0.01 * RATE <= len(decoded) - len(samples) <= 0.06 * RATE:
        return "lasts %.3f s, the recipe %.3f s" % (len(decoded) / RATE, len(samples) / RATE)
    want, got = loudness(samples), loudness(decoded[:len(samples)])
    top = max(want)
    for i, (w, g) in enumerate(zip(want, got)):
        if abs(w - g) > 0.2 * top:
            return "loudness at %.2f s is %.3f, the recipe's %.3f" % (i * 0.02, g, w)
    return None


def main():
    check = "--check" in sys.argv[1:]
    problems = []
    for path, recipe in TABLE:
        full = os.path.join(RES, path)
        samples = render(recipe)
        if path.endswith(".wav"):
            data = wav_bytes(samples)
            if check:
                if not os.path.exists(full) or open(full, "rb").read() != data:
                    problems.append(path + ": differs from its recipe")
            else:
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "wb") as f:
                    f.write(data)
        elif check:
            if not os.path.exists(full):
                problems.append(path + ": missing")
            else:
                why = check_mp3(full, samples)
                if why:
                    problems.append(path + ": " + why)
        else:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            encode_mp3(samples, full)
    named = {os.path.join(RES, path) for path, _ in TABLE}
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(RES, folder))):
            full = os.path.join(RES, folder, name)
            if name.endswith(EXTENSIONS) and full not in named:
                problems.append(os.path.join(folder, name) + ": not in the table")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
