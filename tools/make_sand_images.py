#!/usr/bin/env python3
"""Generates the grain palette and the seven group shape images into assets/images/.

Palette: 4 columns (shades) x 4 rows (Yellow, Green, Red, Purple from the top).
Shapes: each tetromino cell is 8 x 8 grains drawn with the four shade markers
(white, red, green, black = shade 0..3), cropped to the marked pixels.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images")

BASES = [(0xFC, 0xD9, 0x1E), (0x37, 0xDA, 0xB1), (0xFC, 0x6C, 0x8A), (0xA0, 0x70, 0xFF)]


def shade(rgb, k):
    """Shade 0: the base colour; 1: lighter; 2 and 3: darker."""
    if k == 0:
        return rgb
    if k == 1:
        return tuple(round(c + (255 - c) * 0.3) for c in rgb)
    factor = 0.82 if k == 2 else 0.64
    return tuple(round(c * factor) for c in rgb)


def palette():
    rows = []
    for base in BASES:
        rows.append([shade(base, s) + (255,) for s in range(4)])
    flat = [px for row in rows for px in row]
    assert len(set(flat)) == 16, "palette colours must be distinct"
    markers = {(255, 255, 255, 255), (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 0, 255),
               (0, 0, 255, 255)}
    assert not markers & set(flat), "palette colours must not be marker colours"
    return rows


MARK = [(255, 255, 255, 255), (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 0, 255)]
CLEAR = (0, 0, 0, 0)
CELL = 8

SHAPES = {  # GroupTYPE order; rows top first, "#" a cell
    "i": ["####"],
    "j": ["#..", "###"],
    "l": ["..#", "###"],
    "o": ["##", "##"],
    "s": [".##", "##."],
    "t": [".#.", "###"],
    "z": ["##.", ".##"],
}


def cell_shade(x, y):
    """Shade of grain (x, y) inside one 8 x 8 cell, y from the top: a light top-left rim,
    a darker bottom-right rim and a darkest corner, so each cell reads as a small block."""
    if x == CELL - 1 and y == CELL - 1:
        return 3
    if x == CELL - 1 or y == CELL - 1:
        return 2
    if x == 0 or y == 0:
        return 1
    if (x * 3 + y * 5) % 11 == 0:  # a sprinkle of texture
        return 1
    return 0


def shape_image(rows):
    h, w = len(rows) * CELL, len(rows[0]) * CELL
    img = [[CLEAR] * w for _ in range(h)]
    for cy, line in enumerate(rows):
        for cx, ch in enumerate(line):
            if ch != "#":
                continue
            for y in range(CELL):
                for x in range(CELL):
                    img[cy * CELL + y][cx * CELL + x] = MARK[cell_shade(x, y)]
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "palette.png"), palette())
    for name, rows in SHAPES.items():
        write_png(os.path.join(OUT, "shape_%s.png" % name), shape_image(rows))


if __name__ == "__main__":
    main()
