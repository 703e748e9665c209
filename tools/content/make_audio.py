#!/usr/bin/env python3
"""Writes the game's two music loops as WAV files under content/audio/:
a short plucked tune for the missions and a slower one for the menus.
Run `python3 tools/content/make_audio.py` from the repository root and
commit the sounds with the script. Each loop ends where it began, so the
music channel can loop it without a click.
"""

import math
import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "audio")
RATE = 16000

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


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, song, repeats in (("gameplay_music", GAMEPLAY, 2), ("menu_music", MENU, 2)):
        samples = render(song) * repeats
        path = os.path.join(OUT, name + ".wav")
        with open(path, "wb") as f:
            f.write(wav(samples))
        print("wrote %s (%.1f s)" % (os.path.relpath(path, ROOT), len(samples) / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
