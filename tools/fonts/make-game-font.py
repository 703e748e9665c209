#!/usr/bin/python3
"""Writes the game's font, content/fonts/DejaVuSans.ttf: Debian's DejaVu Sans
(fonts-dejavu-core) cut down to the characters the painter draws (Latin with
its supplement and Extended-A, general punctuation, the euro sign), so that
every host, the web page too, draws the same font without a system one.
Needs python3-fonttools. Its licence goes beside it.

    tools/fonts/make-game-font.py [OUT_DIR]
"""
import os
import shutil
import sys

from fontTools import subset

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
# The same ranges as kGlyphs in app/UiPainter.cpp.
RANGES = [(0x20, 0xFF), (0x100, 0x17F), (0x2010, 0x2027), (0x20AC, 0x20AC)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "fonts")
    os.makedirs(out, exist_ok=True)
    options = subset.Options()
    options.hinting = True
    options.layout_features = ["kern", "liga"]
    font = subset.load_font(SOURCE, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[c for lo, hi in RANGES for c in range(lo, hi + 1)])
    cutter.subset(font)
    subset.save_font(font, os.path.join(out, "DejaVuSans.ttf"), options)
    shutil.copyfile(LICENCE, os.path.join(out, "DejaVuSans.LICENSE"))


if __name__ == "__main__":
    main()
