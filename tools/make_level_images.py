#!/usr/bin/env python3
"""Generates the level images into assets/levels/.

guide.png       the tutorial's starting pile, laid out for the clears the tutorial teaches.
daily_0..2.png  the built-in daily levels, 80 px wide: palette sand in three shapes, a few
                grey "static" pixels (ledges and pillars that never fall) and the four date
                markers (black, white, red, blue = month tens, month units, day tens, day
                units) with room for a glyph to the right of and below each.
digits.png      the digits 0 to 9 side by side, 6 x 7 px each, dark on transparent.

No colour region may reach from the left wall to the right wall, or the level would clear
itself at the first tick; main() checks that.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sand_images import palette  # noqa: E402
from png import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")

PAL = palette()  # PAL[colour][shade]
YELLOW, GREEN, RED, PURPLE = range(4)
CLEAR = (0, 0, 0, 0)
STONE = (0x80, 0x80, 0x88, 255)  # not a palette colour: becomes Static grains
INK = (0x2E, 0x2A, 0x3A, 255)  # digit glyphs, also Static
MARKERS = [(0, 0, 0, 255), (255, 255, 255, 255), (255, 0, 0, 255), (0, 0, 255, 255)]
WIDTH = 80
GLYPH_W, GLYPH_H = 6, 7

FONT = {  # 5 x 7, "#" = ink
    0: [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    1: ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    2: [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    3: ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    4: ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    5: ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    6: [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    7: ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    8: [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    9: [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}


def sand(colour, x, y):
    """A palette grain with a shade pattern of soft diagonal strata and a light sprinkle."""
    k = (x * 7 + y * 13) % 17
    if k == 0:
        return PAL[colour][1]
    band = ((y + (x // 5)) // 3) % 4
    return PAL[colour][(0, 0, 2, 0)[band] if k > 2 else 3]


def blank(height):
    return [[CLEAR] * WIDTH for _ in range(height)]


def fill(img, shape):
    """shape(x, y) with y counted up from the bottom row: a colour index, a pixel or None."""
    h = len(img)
    for r in range(h):
        y = h - 1 - r
        for x in range(WIDTH):
            v = shape(x, y)
            if v is None:
                continue
            img[r][x] = sand(v, x, y) if isinstance(v, int) else v


def place_date(img, x, y_top):
    """The four markers for MM DD with a glyph's room after each, y_top counted from the
    bottom as the row of the glyphs' top edge."""
    r = len(img) - 1 - y_top
    for i, dx in enumerate((0, GLYPH_W, 2 * GLYPH_W + 1, 3 * GLYPH_W + 1)):
        img[r][x + dx] = MARKERS[i]


def guide():
    """The tutorial's pile, laid out for its three clears (y counted up from the floor):

    rows 12-15  red from the left wall to x 59; x 60-79 open: the first group (red), moved to
                the right wall and dropped, fills it and joins the red to the right wall.
    rows 8-11   yellow | stone | red | stone | yellow: the red joins the layer above (the first
                clear takes it too and opens the middle); the stone posts keep the yellow
                from sliding into the middle.
    rows 2-7    green | yellow | green: the held group's replacement (green), dropped
                straight down into the opened middle, joins the two greens (the second
                clear); the yellow above them then falls beside the middle yellow and joins
                it from wall to wall (the combo).
    rows 0-1    a stone floor.
    """
    layers = [
        (0, 2, [(0, 80, STONE)]),
        (2, 8, [(0, 25, GREEN), (25, 45, YELLOW), (45, 80, GREEN)]),
        (8, 12, [(0, 23, YELLOW), (23, 24, STONE), (24, 46, RED), (46, 47, STONE), (47, 80, YELLOW)]),
        (12, 16, [(0, 60, RED)]),
    ]

    def shape(x, y):
        for bottom, top, spans in layers:
            if bottom <= y < top:
                for lo, hi, what in spans:
                    if lo <= x < hi:
                        return what
        return None

    img = [[CLEAR] * WIDTH for _ in range(16)]
    fill(img, shape)
    return img


def daily_dunes():
    """Two dunes and a stone ledge over the valley holding a little pile."""
    img = blank(96)

    def surface(x):
        left = 64 - ((x - 16) / 16.0) ** 2 * 12
        right = 76 - ((x - 64) / 14.0) ** 2 * 14
        return max(left, right, 22)

    def zone(x, y):
        edge1 = 27 + 4 * math.sin(y / 9.0)
        edge2 = 54 + 4 * math.cos(y / 11.0)
        return YELLOW if x < edge1 else GREEN if x < edge2 else RED

    def shape(x, y):
        if 30 <= x <= 50 and y in (46, 47):
            return STONE
        if 33 <= x <= 47 and 48 <= y < 48 + (7 - abs(x - 40)) * 1.2:
            return YELLOW
        if y < surface(x):
            if (x - 12) ** 2 + (y - 20) ** 2 < 16:  # a red pocket inside the yellow dune
                return RED
            return zone(x, y)
        return None

    fill(img, shape)
    place_date(img, 4, 42)
    return img


def daily_bowl():
    """High sand walls at both sides, a red floor and two stone shelves leaning inward."""
    img = blank(100)

    def shape(x, y):
        if (y == 58 + (x - 10) // 2 and 10 <= x <= 24) or (y == 58 + (69 - x) // 2 and 55 <= x <= 69):
            return STONE
        if x < 16 and y < 88 - x:
            return GREEN
        if x >= 64 and y < 88 - (79 - x):
            return YELLOW
        if y < 18 + 6 * math.sin(x / 6.0):
            return RED if 16 <= x < 64 else None
        if 34 <= x < 46 and y < 40:  # a yellow column in the middle
            return YELLOW
        return None

    fill(img, shape)
    place_date(img, 26, 10)
    return img


def daily_towers():
    """Three towers of sand between stone pillars, with crowns that spill at the start."""
    img = blank(100)
    towers = [(2, 24, 70, GREEN), (27, 54, 86, RED), (57, 78, 62, YELLOW)]

    def shape(x, y):
        if x in (25, 26, 55, 56) and y < 40:
            return STONE
        for lo, hi, top, colour in towers:
            if lo <= x < hi:
                if y < top:
                    return PURPLE if (x - lo - 11) ** 2 + (y - top + 14) ** 2 < 10 else colour
                if y < top + 8 and abs(x - (lo + hi) / 2) < (top + 8 - y):
                    return colour
        if y < 6:
            return GREEN if x < 40 else YELLOW
        return None

    fill(img, shape)
    place_date(img, 30, 70)
    return img


def digits():
    img = [[CLEAR] * (GLYPH_W * 10) for _ in range(GLYPH_H)]
    for d, rows in FONT.items():
        for r, line in enumerate(rows):
            for c, ch in enumerate(line):
                if ch == "#":
                    img[r][d * GLYPH_W + c] = INK
    return img


def colour_of(px):
    for c, row in enumerate(PAL):
        if px in row:
            return c
    return None


def check_level(name, img):
    """No marker in column 0, and no one-colour region touching both walls (8-neighbours)."""
    h = len(img)
    assert all(len(row) <= WIDTH for row in img) and h <= 250, name
    for r in range(h):
        assert img[r][0] not in MARKERS, "%s: marker in column 0" % name
    seen = set()
    for r0 in range(h):
        c0 = colour_of(img[r0][0])
        if c0 is None or (0, r0) in seen:
            continue
        stack = [(0, r0)]
        seen.add((0, r0))
        while stack:
            x, r = stack.pop()
            assert x != WIDTH - 1, "%s: a colour %d region spans the well" % (name, c0)
            for dx in (-1, 0, 1):
                for dr in (-1, 0, 1):
                    n = (x + dx, r + dr)
                    if 0 <= n[0] < WIDTH and 0 <= n[1] < h and n not in seen \
                            and colour_of(img[n[1]][n[0]]) == c0:
                        seen.add(n)
                        stack.append(n)


def main():
    os.makedirs(OUT, exist_ok=True)
    images = {"guide.png": guide(), "daily_0.png": daily_dunes(), "daily_1.png": daily_bowl(),
              "daily_2.png": daily_towers()}
    for name, img in images.items():
        check_level(name, img)
        write_png(os.path.join(OUT, name), img)
    write_png(os.path.join(OUT, "digits.png"), digits())


if __name__ == "__main__":
    main()
