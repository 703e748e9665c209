#!/usr/bin/env python3
"""Draws the game's small pictures (ground layers, UI shapes, objective icons)
and writes them as PNG files under content/textures/.

Everything is drawn from code so the pictures can be remade and changed in
review: run `python3 tools/content/make_textures.py` from the repository root
and commit the pictures with the script.
"""

import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "textures")


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, c, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        p = self.px[y * self.w + x]
        a = c[3] / 255.0 * min(cover, 1.0)
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = round((c[i] * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def disc(self, cx, cy, r, c):
        """A filled circle with a one-pixel soft edge."""
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, c, r + 0.5 - d)

    def ring(self, cx, cy, r, width, c):
        reach = r + width / 2 + 2
        for y in range(int(cy - reach), int(cy + reach + 1)):
            for x in range(int(cx - reach), int(cx + reach + 1)):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                self.blend(x, y, c, width / 2 + 0.5 - d)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.blend(x, y, c)

    def line(self, x0, y0, x1, y1, width, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)

    def png(self):
        rows = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                        for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def noise_tile(base, spread, seed, size=32):
    rnd = random.Random(seed)
    pic = Picture(size, size)
    for i, p in enumerate(pic.px):
        k = rnd.uniform(-spread, spread)
        p[:] = [max(0, min(255, int(base[j] + k * (1.0 if j != 2 else 0.6)))) for j in range(3)] + [255]
    return pic


WHITE = (255, 255, 255, 255)
DARK = (40, 32, 26, 255)


def icon_frame():
    pic = Picture(64, 64)
    pic.disc(32, 32, 30, (250, 244, 228, 255))
    pic.ring(32, 32, 29, 3, (120, 84, 50, 255))
    return pic


def horse_head(pic, cx, cy, s, c):
    """A horse's head in profile, facing right, drawn from discs and lines."""
    pic.line(cx - 10 * s, cy + 8 * s, cx + 2 * s, cy - 6 * s, 11 * s, c)  # neck
    pic.line(cx + 2 * s, cy - 6 * s, cx + 13 * s, cy + 2 * s, 9 * s, c)  # muzzle
    pic.disc(cx + 1 * s, cy - 7 * s, 6 * s, c)
    pic.line(cx - 1 * s, cy - 11 * s, cx - 3 * s, cy - 17 * s, 3 * s, c)  # ear
    pic.disc(cx + 3 * s, cy - 7 * s, 1.3 * s, WHITE)


def make_icons():
    icons = {}

    p = icon_frame()  # the foal: a small head with a star
    horse_head(p, 30, 36, 1.1, (176, 112, 60, 255))
    p.disc(46, 18, 4, (255, 200, 40, 255))
    icons["obj_foal"] = p

    p = icon_frame()  # the mate: two heads and a heart
    horse_head(p, 24, 38, 0.95, (110, 70, 40, 255))
    horse_head(p, 36, 36, 0.95, (210, 200, 190, 255))
    p.disc(42, 16, 4, (220, 40, 70, 255))
    p.disc(49, 16, 4, (220, 40, 70, 255))
    p.line(41, 18, 45.5, 24, 5, (220, 40, 70, 255))
    p.line(50, 18, 45.5, 24, 5, (220, 40, 70, 255))
    icons["obj_mate"] = p

    p = icon_frame()  # a wolf: grey head with pointed ears and yellow eyes
    grey = (100, 104, 112, 255)
    p.disc(32, 36, 14, grey)
    p.line(22, 28, 18, 12, 6, grey)
    p.line(42, 28, 46, 12, 6, grey)
    p.line(32, 40, 32, 52, 10, grey)
    p.disc(26, 32, 2.5, (255, 210, 30, 255))
    p.disc(38, 32, 2.5, (255, 210, 30, 255))
    p.disc(32, 51, 3, DARK)
    icons["obj_wolf"] = p

    p = icon_frame()  # the cart: a box on two wheels
    p.rect(14, 24, 50, 38, (150, 96, 50, 255))
    p.rect(14, 22, 50, 25, (110, 70, 36, 255))
    p.line(50, 30, 58, 24, 3, (110, 70, 36, 255))
    for x in (22, 42):
        p.disc(x, 42, 7, DARK)
        p.disc(x, 42, 3, (200, 170, 120, 255))
    icons["obj_cart"] = p

    p = icon_frame()  # home: the stable with a red roof
    p.rect(16, 30, 48, 50, (196, 150, 96, 255))
    for i in range(18):
        p.rect(32 - i - 2, 14 + i, 32 + i + 2, 15 + i, (180, 50, 40, 255))
    p.rect(27, 36, 37, 50, (90, 58, 32, 255))
    icons["obj_home"] = p

    p = icon_frame()  # wood: three logs
    for (x, y) in ((22, 40), (42, 40), (32, 26)):
        p.disc(x, y, 9, (130, 84, 44, 255))
        p.ring(x, y, 5, 2, (200, 160, 100, 255))
    icons["obj_wood"] = p

    p = icon_frame()  # health: a red apple with a leaf
    p.disc(27, 36, 12, (210, 36, 36, 255))
    p.disc(37, 36, 12, (210, 36, 36, 255))
    p.line(32, 24, 34, 14, 3, (100, 60, 30, 255))
    p.line(35, 18, 43, 14, 5, (60, 160, 60, 255))
    p.disc(26, 31, 3, (255, 140, 140, 255))
    icons["obj_heart"] = p

    p = icon_frame()  # a trapped friend: a head behind bars
    horse_head(p, 30, 36, 1.0, (160, 150, 140, 255))
    for x in (18, 28, 38, 48):
        p.rect(x, 12, x + 3, 54, (70, 56, 40, 255))
    icons["obj_friend"] = p

    p = Picture(128, 128)  # the guide who talks the player through a level: an owl
    p.disc(64, 72, 46, (150, 104, 60, 255))
    p.disc(64, 82, 30, (214, 180, 130, 255))
    p.line(30, 34, 22, 12, 10, (150, 104, 60, 255))
    p.line(98, 34, 106, 12, 10, (150, 104, 60, 255))
    for x in (46, 82):
        p.disc(x, 58, 15, WHITE)
        p.disc(x, 60, 7, DARK)
        p.disc(x + 2, 57, 2, WHITE)
    p.line(58, 74, 64, 86, 6, (240, 170, 40, 255))
    p.line(70, 74, 64, 86, 6, (240, 170, 40, 255))
    icons["guide"] = p
    return icons


def make_shapes():
    shapes = {}
    p = Picture(128, 128)
    p.disc(64, 64, 62, WHITE)
    shapes["ui_disc"] = p
    p = Picture(128, 128)
    p.ring(64, 64, 58, 8, WHITE)
    p.disc(64, 64, 50, (255, 255, 255, 70))
    shapes["ui_ring"] = p
    p = Picture(64, 64)  # the player's arrow on the minimap, pointing up
    for y in range(8, 56):
        half = (y - 8) * 0.45
        for x in range(64):
            cover = half + 0.5 - abs(x + 0.5 - 32)
            if y > 44:
                cover = min(cover, abs(x + 0.5 - 32) - (y - 44) * 1.4)
            p.blend(x, y, WHITE, cover)
    shapes["ui_arrow"] = p
    p = Picture(128, 128)  # a pointer's tip at the top edge; the pointer turns it round its centre
    for y in range(2, 30):
        half = (y - 2) * 0.75
        for x in range(128):
            p.blend(x, y, WHITE, half + 0.5 - abs(x + 0.5 - 64))
    shapes["ui_tip"] = p
    return shapes


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "ground_grass": noise_tile((86, 140, 62), 14, 1),
        "ground_meadow": noise_tile((132, 168, 74), 14, 2),
        "ground_dirt": noise_tile((150, 116, 78), 12, 3),
        "ground_rock": noise_tile((128, 126, 120), 16, 4),
        # Grounds that sound different underfoot (footstep ground types).
        "ground_track": noise_tile((196, 164, 112), 10, 5),
        "ground_water": noise_tile((64, 118, 170), 10, 6),
        "ground_boards": noise_tile((140, 96, 58), 8, 7),
        "ground_straw": noise_tile((214, 186, 96), 16, 8),
        "ground_road": noise_tile((86, 86, 90), 6, 9),
    }
    pictures.update(make_shapes())
    pictures.update(make_icons())
    for name, pic in sorted(pictures.items()):
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(pic.png())
        print("wrote", os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
