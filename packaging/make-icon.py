#!/usr/bin/env python3
"""Draws the game's icon: a horseshoe over a meadow under a sky, on a rounded
square. Only the standard library: every shape is a distance field, so edges
are smoothed from the distance alone and no supersampling is needed.

    make-icon.py SIZE OUT.png [SIZE OUT.png ...]
"""
import math
import struct
import sys
import zlib


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def horseshoe(x, y):
    """Distance to a horseshoe opening upwards, in icon units (-1..1)."""
    cy, stretch = 0.02, 1.18  # taller than wide: the heels run up as legs
    px, py = x, (y - cy) / stretch
    mid, half_width = 0.44, 0.115
    reach = math.radians(148)  # from straight down to each heel
    angle = math.atan2(px, py)  # 0 points down (y grows downwards)
    if abs(angle) <= reach:
        return abs(math.hypot(px, py) - mid) - half_width
    ends = [(math.sin(s * reach) * mid, math.cos(s * reach) * mid) for s in (-1, 1)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends) - half_width


NAILS = [math.radians(a) for a in (-118, -86, -54, 54, 86, 118)]


def nail_holes(x, y):
    cy, stretch, mid = 0.02, 1.18, 0.44
    px, py = x, (y - cy) / stretch
    best = 9.0
    for a in NAILS:
        nx, ny = math.sin(a) * mid, math.cos(a) * mid
        best = min(best, math.hypot((px - nx) * 1.5, py - ny) - 0.032)
    return best


SKY_TOP, SKY_LOW = (0.36, 0.66, 0.92), (0.74, 0.88, 0.97)
MEADOW, MEADOW_DARK = (0.42, 0.72, 0.28), (0.20, 0.48, 0.16)
IRON_LIGHT, IRON_DARK = (0.86, 0.88, 0.91), (0.46, 0.50, 0.57)
OUTLINE = (0.14, 0.16, 0.20)


def pixel(x, y, px):
    """Colour and alpha at icon coordinates (x, y) for pixels `px` units wide."""
    box = rounded_box(x, y, 0.94, 0.22)
    alpha = clamp01(0.5 - box / px)
    if alpha == 0:
        return (0.0, 0.0, 0.0), 0.0
    hill = math.hypot(x + 0.25, y - 2.05) - 1.55  # a gentle rise across the bottom
    colour = mix(SKY_TOP, SKY_LOW, clamp01((y + 0.94) / 1.2))
    colour = mix(colour, mix(MEADOW, MEADOW_DARK, clamp01((y - 0.3) / 0.7)), clamp01(0.5 - hill / px))
    # A soft shadow under the shoe, then its outline, its face and its nail holes.
    shadow = horseshoe(x - 0.035, y - 0.05)
    colour = mix(colour, (0.05, 0.12, 0.05), 0.35 * clamp01(0.5 - shadow / 0.06))
    shoe = horseshoe(x, y)
    colour = mix(colour, OUTLINE, clamp01(0.5 - (shoe - 0.03) / px))
    shade = clamp01(0.5 + 0.9 * (x * -0.5 + y * -0.6))
    face = mix(IRON_DARK, IRON_LIGHT, shade)
    colour = mix(colour, face, clamp01(0.5 - shoe / px))
    colour = mix(colour, OUTLINE, clamp01(0.5 - nail_holes(x, y) / px) * clamp01(0.5 - shoe / px))
    return colour, alpha


def render(size):
    px = 2.0 / size
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter: none
        y = -1 + (j + 0.5) * px
        for i in range(size):
            x = -1 + (i + 0.5) * px
            (r, g, b), a = pixel(x, y, px)
            row += bytes(int(round(clamp01(c) * 255)) for c in (r, g, b, a))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(args):
    if not args or len(args) % 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    for size, out in zip(args[::2], args[1::2]):
        n = int(size)
        with open(out, "wb") as f:
            f.write(png(n, render(n)))


if __name__ == "__main__":
    main(sys.argv[1:])
