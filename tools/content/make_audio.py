#!/usr/bin/env python3
"""Writes the game's sounds under content/audio/: two music loops (a plucked
tune for the missions, a slower one for the menus) as Ogg Vorbis, the
hoofbeats of walking and galloping and the short effects (clicks, typing,
kicks, results) as WAV. Run `python3 tools/content/make_audio.py` from the
repository root and commit the sounds with the script; the music needs
`oggenc` (Debian's vorbis-tools). Loops end where they began, so a channel
can repeat them without a click.

The music is most of the sound the page downloads: as Vorbis it is a tenth
of its WAV size, and the decoder keeps the exact sample count, so a loop
stays seamless. Effects stay WAV: they are small and start with no decoding.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "audio")
RATE = 16000
# Vorbis quality (-1..10) of the music: 16 kHz mono plucks lose nothing audible at 2.
MUSIC_QUALITY = 2

# Notes as semitones above A3 (220 Hz); None is a rest.
GAMEPLAY = {
    "bpm": 132,
    "melody": [7, 9, 12, 9, 7, 4, 2, 4, 7, 9, 12, 14, 12, 9, 7, None,
               5, 7, 9, 7, 5, 2, 0, 2, 4, 7, 9, 7, 4, 2, 0, None],
    "bass": [-12, -12, -5, -5, -7, -7, -12, -12],  # one note per half bar
}
MENU = {
    "bpm": 88,
    "melody": [12, None, 11, 12, 9, None, 7, None, 5, 7, 9, None, 7, None, None, None],
    "bass": [-12, -7, -10, -5],
}


def freq(semitone):
    return 220.0 * 2 ** (semitone / 12)


def pluck(f, seconds, volume):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 5.5) * min(1.0, t * 200)
        v = math.sin(2 * math.pi * f * t) + 0.35 * math.sin(4 * math.pi * f * t) + 0.12 * math.sin(6 * math.pi * f * t)
        out.append(v * env * volume)
    return out


def render(song):
    beat = 60.0 / song["bpm"] / 2  # melody notes are eighths
    total = int(len(song["melody"]) * beat * RATE)
    mix = [0.0] * total
    for k, note in enumerate(song["melody"]):
        if note is None:
            continue
        start = int(k * beat * RATE)
        for j, v in enumerate(pluck(freq(note), beat * 2.5, 0.32)):
            mix[(start + j) % total] += v  # wraps round: the loop stays seamless
    half_bar = total // len(song["bass"])
    for k, note in enumerate(song["bass"]):
        start = k * half_bar
        for j, v in enumerate(pluck(freq(note), half_bar / RATE * 1.2, 0.28)):
            mix[(start + j) % total] += v
    peak = max(1e-6, max(abs(v) for v in mix))
    return [v / peak * 0.8 for v in mix]


def wav(samples):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)


def thump(seconds, pitch, volume, noise=0.5, seed=1, decay=30.0):
    """A short knock: a falling sine with a little noise, as of a hoof on turf."""
    rnd = random.Random(seed)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = pitch * (1 + 1.5 * math.exp(-t * 60))
        env = math.exp(-t * decay)
        out.append((math.sin(2 * math.pi * f * t) * (1 - noise) + rnd.uniform(-1, 1) * noise) * env * volume)
    return out


def place(mix, sound, at):
    start = int(at * RATE)
    for j, v in enumerate(sound):
        mix[(start + j) % len(mix)] += v


def hoofbeats(pattern, length):
    """A loop of `length` seconds with a knock at each (time, pitch) of the pattern."""
    mix = [0.0] * int(length * RATE)
    for k, (at, pitch) in enumerate(pattern):
        place(mix, thump(0.09, pitch, 0.7, seed=k + 3), at)
    return mix


def glide(seconds, f0, f1, volume, vibrato=0.0):
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * t + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / (0.02 * RATE)) * min(1.0, (n - i) / (0.15 * RATE))
        out.append(math.sin(phase) * env * volume)
    return out


def chord(notes, seconds, volume):
    mix = [0.0] * int(seconds * RATE)
    for k, n in enumerate(notes):
        place(mix, pluck(freq(n), seconds - k * 0.09, volume), k * 0.09)
    return mix


def effects():
    fx = {}
    # Walking: four knocks a second, paired like a walk; the gallop is a
    # three-beat rhythm, faster.
    fx["hooves_walk"] = hoofbeats([(0.0, 150), (0.25, 170), (0.5, 140), (0.75, 165)], 1.0)
    fx["hooves_gallop"] = hoofbeats([(0.0, 130), (0.09, 150), (0.18, 140), (0.42, 120)], 0.5)
    # Single hoof steps, two of each ground so that a walk does not tick.
    for i, seed in enumerate((11, 12), 1):
        fx["step_grass_%d" % i] = thump(0.12, 95 + 10 * i, 0.55, noise=0.65, seed=seed, decay=32)
        fx["step_lane_%d" % i] = [a + b for a, b in zip(thump(0.1, 300 + 25 * i, 0.6, noise=0.2, seed=seed, decay=45),
                                                        thump(0.1, 1400, 0.15, noise=0.5, seed=seed + 5, decay=120))]
        fx["step_track_%d" % i] = thump(0.16, 150 + 15 * i, 0.5, noise=0.85, seed=seed, decay=22)
        fx["step_water_%d" % i] = [a + b for a, b in zip(thump(0.3, 80, 0.5, noise=0.9, seed=seed, decay=11),
                                                         glide(0.3, 700 + 80 * i, 300, 0.12))]
        fx["step_boards_%d" % i] = thump(0.18, 210 + 20 * i, 0.7, noise=0.12, seed=seed, decay=18)
    fx["click"] = thump(0.06, 900, 0.6, noise=0.2, decay=70)
    tick = [0.0] * int(0.12 * RATE)  # typing: a soft tick, looped while a page types
    place(tick, thump(0.02, 2200, 0.35, noise=0.6, seed=9, decay=180), 0)
    fx["typing"] = tick
    fx["kick"] = [a + b for a, b in zip(thump(0.4, 90, 0.9, noise=0.35, decay=9),
                                       glide(0.4, 400, 120, 0.25))]
    fx["wolf_yelp"] = glide(0.7, 900, 300, 0.5, vibrato=25)
    fx["horse_fall"] = [a + b for a, b in zip(glide(1.2, 420, 180, 0.45, vibrato=18),
                                            thump(1.2, 70, 0.8, noise=0.4, decay=4))]
    fx["level_complete"] = chord([0, 4, 7, 12, 16], 1.4, 0.3)
    fx["level_failed"] = chord([7, 3, 0, -5], 1.4, 0.3)
    fx["purchase"] = chord([12, 19, 24], 0.5, 0.3)
    return fx


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with open(path, "wb") as f:
        f.write(wav(samples))
    print("wrote %s (%.1f s)" % (os.path.relpath(path, ROOT), len(samples) / RATE))


def write_ogg(name, samples):
    path = os.path.join(OUT, name + ".ogg")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, name + ".wav")
        with open(source, "wb") as f:
            f.write(wav(samples))
        # No comments: the same samples give the same file.
        subprocess.run(["oggenc", "--quiet", "-q", str(MUSIC_QUALITY), "--serial", "1", "-o", path, source],
                       check=True)
    print("wrote %s (%.1f s, %d bytes)" % (os.path.relpath(path, ROOT), len(samples) / RATE, os.path.getsize(path)))


def main():
    if not shutil.which("oggenc"):
        print("make_audio: the music needs oggenc: apt-get install vorbis-tools", file=sys.stderr)
        return 1
    os.makedirs(OUT, exist_ok=True)
    for name, song, repeats in (("gameplay_music", GAMEPLAY, 2), ("menu_music", MENU, 2)):
        write_ogg(name, render(song) * repeats)
    for name, samples in sorted(effects().items()):
        peak = max(1e-6, max(abs(v) for v in samples))
        write(name, [v / max(peak, 1.0) for v in samples])
    return 0


if __name__ == "__main__":
    sys.exit(main())
