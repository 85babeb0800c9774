#!/usr/bin/env python3
"""Generates the pictures of the backend's daily levels into assets/levels/ and, with
`sandwell level encode`, their title-data values into assets/backend/daily_levels/.

    python3 tools/make_backend_levels.py build/bin/sandwell

backend_0.png  straight stripes, 24 rows
backend_1.png  zigzag stripes, 32 rows
backend_2.png  leaning stripes, 40 rows

Every pixel is palette sand (a server level has no empty cells). Stripes of one colour are
three stripes apart, so no colour region reaches from wall to wall and the level does not
clear itself at the first tick.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sand_images import palette  # noqa: E402
from png import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVELS = os.path.join(ROOT, "assets", "levels")
VALUES = os.path.join(ROOT, "assets", "backend", "daily_levels")
PAL = palette()
WIDTH, STRIPE = 80, 8


def picture(height, shift):
    """shift(y) moves the stripes of row y (counted from the top) sideways."""
    rows = []
    for y in range(height):
        row = []
        for x in range(WIDTH):
            colour = ((x + shift(y)) // STRIPE) % 4
            row.append(PAL[colour][(x * 7 + y * 3) % 4])
        rows.append(row)
    return rows


LEVEL_PICTURES = {
    "backend_0": picture(24, lambda y: 0),
    "backend_1": picture(32, lambda y: abs((y % 16) - 8)),
    "backend_2": picture(40, lambda y: y // 2),
}
# Title-data key (a "yyyy-MM-dd" date, or "MM-dd" for that day of every year) -> picture.
LEVEL_KEYS = {"01-01": "backend_0", "02-14": "backend_1", "12-25": "backend_2", "2027-01-01": "backend_1"}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_backend_levels.py SANDWELL_BINARY")
    os.makedirs(VALUES, exist_ok=True)
    for name, pixels in LEVEL_PICTURES.items():
        write_png(os.path.join(LEVELS, name + ".png"), pixels)
    for key, name in LEVEL_KEYS.items():
        subprocess.run([sys.argv[1], "level", "encode", "--png", os.path.join(LEVELS, name + ".png"),
                        "--out", os.path.join(VALUES, key + ".json")], check=True)


if __name__ == "__main__":
    main()
