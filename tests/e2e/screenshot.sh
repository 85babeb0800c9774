#!/usr/bin/env bash
# sandwell play screenshot: the headless picture shows the well as the game holds it, through
# the game screen's window: a grain's cell in its palette colour, an empty cell in the well's
# background.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
assets=$(realpath assets)
e2e_start "$1"

printf 'start daily\nframes 1\ndump state.json\nscreenshot shot.png\n' | "$bin" play --script - > /dev/null
python3 - "$assets/images/palette.png" <<'PY'
import json, struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype == 6 and interlace == 0, "8-bit RGBA expected"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for r in range(h):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows

def pixel(img, x, y):
    w, h, rows = img
    return tuple(rows[y][x * 4:x * 4 + 4])

pal = read_png(sys.argv[1])
shades = {c: {pixel(pal, s, c)[:3] for s in range(4)} for c in range(4)}
all_palette = set().union(*shades.values())
shot = read_png("shot.png")
assert shot[0] == 1080 and shot[1] == 2340, shot[:2]
rows = json.load(open("state.json"))["rows"]

# The camera frames the well at 11.25 pixels per cell, cell (0, 0) centred at (95.625, 2030.625).
def cell_pixel(x, y):
    return pixel(shot, int((x + 8.5) * 11.25), int(2340 - (y + 27.5) * 11.25))

grains = empties = 0
background = set()
for y in range(0, 150, 3):
    for x in range(0, 80, 3):
        ch = rows[y][x]
        rgb = cell_pixel(x, y)[:3]
        if ch in "0123":
            assert rgb in shades[int(ch)], (x, y, ch, rgb)
            grains += 1
        elif ch == ".":
            assert rgb not in all_palette, (x, y, rgb)
            background.add(rgb)
            empties += 1
assert grains > 100 and empties > 100, (grains, empties)
assert len(background) == 1, background
PY
echo "screenshot ok"
