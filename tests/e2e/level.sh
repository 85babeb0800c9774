#!/usr/bin/env bash
# sandwell level: encodes a level picture as a daily level value and decodes it back into a
# snapshot, builds the built-in daily level of a date, refuses damaged values.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_bin "$1"
e2e_tmp

# An 80 x 5 picture of palette colours, code (x + 3r) mod 16 at column x, row r from the top;
# a copy with one grey pixel; and damaged values.
python3 - "$tmp" <<'PY'
import base64, gzip, json, sys
sys.path.insert(0, "tools")
from make_sand_images import palette
from png import write_png
tmp = sys.argv[1]
pal = palette()
code = lambda x, r: (x + 3 * r) % 16
img = [[pal[code(x, r) // 4][code(x, r) % 4] for x in range(80)] for r in range(5)]
write_png(tmp + "/level.png", img)
img[2][7] = (128, 128, 128, 255)
write_png(tmp + "/grey.png", img)
write_png(tmp + "/narrow.png", [row[:79] for row in img])
clear = (0, 0, 0, 0)
write_png(tmp + "/sky.png", [[clear] * 80] * 3 + [[pal[code(x, r) // 4][code(x, r) % 4] for x in range(80)] for r in range(5)])
holed = [list(r) for r in [[clear] * 80] * 2 + [[pal[code(x, r) // 4][code(x, r) % 4] for x in range(80)] for r in range(5)]]
holed[4][9] = clear
write_png(tmp + "/holed.png", holed)
write_png(tmp + "/blank.png", [[clear] * 80] * 4)
value = lambda data: json.dumps({"levelData": base64.b64encode(data).decode()})
open(tmp + "/notjson.txt", "w").write("levelData: H4sI")
open(tmp + "/array.txt", "w").write('["H4sI"]')
open(tmp + "/number.txt", "w").write('{"levelData": 12}')
open(tmp + "/badb64.txt", "w").write('{"levelData": "H4sI*AAA"}')
open(tmp + "/notgzip.txt", "w").write(value(b"plain bytes, no gzip"))
open(tmp + "/truncated.txt", "w").write(value(gzip.compress(bytes(400))[:-6]))
open(tmp + "/bomb.txt", "w").write(value(gzip.compress(bytes(10_000_000))))
open(tmp + "/ragged.txt", "w").write(value(gzip.compress(bytes(41))))
open(tmp + "/norows.txt", "w").write(value(gzip.compress(b"")))
open(tmp + "/trailing.txt", "w").write(value(gzip.compress(bytes(400)) + b"\0\0"))
open(tmp + "/twomembers.txt", "w").write(value(gzip.compress(bytes(400)) + gzip.compress(bytes(400))))
open(tmp + "/huge.txt", "w").write(" " * 1100000)
PY

"$bin" level encode --png "$tmp/level.png" --out "$tmp/value.txt"
# Transparent rows at the top are sky: the same level.
"$bin" level encode --png "$tmp/sky.png" --out "$tmp/sky.txt"
cmp -s "$tmp/value.txt" "$tmp/sky.txt" || { echo "the sky changed the level"; exit 1; }
"$bin" level decode --in "$tmp/value.txt" --out "$tmp/snap.bin"
python3 - "$tmp" <<'PY'
import base64, gzip, json, sys
tmp = sys.argv[1]
code = lambda x, r: (x + 3 * r) % 16
obj = json.load(open(tmp + "/value.txt"))
level = gzip.decompress(base64.b64decode(next(iter(obj.values())), validate=True))
H = 5
assert len(level) == 40 * H, len(level)
for i, b in enumerate(level):
    p, r = divmod(i, H)
    assert b == code(2 * p, r) * 16 + code(2 * p + 1, r), (i, b)
snap = open(tmp + "/snap.bin", "rb").read()
expect = bytearray([16]) * 20000
for x in range(80):
    for r in range(H):
        expect[x * 250 + H - r] = code(x, r)   # row r lands on grid row H - r
assert snap == bytes(expect), "decoded snapshot differs"
PY

# The built-in daily level: the same date builds the same sand, days 1 and 3 of a year use
# different pictures.
"$bin" level builtin --date 2026-03-03 --out "$tmp/a.bin"
"$bin" level builtin --date 2026-03-03 --out "$tmp/b.bin"
"$bin" level builtin --date 2026-01-01 --out "$tmp/c.bin"
"$bin" level builtin --date 2026-01-03 --out "$tmp/d.bin"
cmp -s "$tmp/a.bin" "$tmp/b.bin" || { echo "builtin is not repeatable"; exit 1; }
! cmp -s "$tmp/c.bin" "$tmp/d.bin" || { echo "1 and 3 January build the same level"; exit 1; }
python3 -c "
import sys; s = open(sys.argv[1], 'rb').read()
assert len(s) == 20000 and s.count(16) < 20000 - 1000 and max(s) == 16, 'builtin snapshot'" "$tmp/a.bin"

# Bad input: exit 1 with a message naming the fault; usage errors exit 2.
set +e
refused() {  # refused ARGS... TEXT: exit 1 with one line of stderr holding TEXT
    local text=${*: -1}
    "$bin" level "${@:1:$#-1}" 2> "$tmp/err"; local rc=$?
    if [ $rc -ne 1 ] || ! grep -q -- "$text" "$tmp/err" || [ "$(wc -l < "$tmp/err")" -ne 1 ]; then
        echo "level ${*:1:$#-1}: rc=$rc, expected 1 and '$text': $(cat "$tmp/err")"; exit 1
    fi
}
refused encode --png "$tmp/grey.png" --out "$tmp/x" "pixel (7, 2) counted from the top left is #808080FF"
refused encode --png "$tmp/narrow.png" --out "$tmp/x" "not 79 x 5"
refused encode --png "$tmp/missing.png" --out "$tmp/x" "not a readable PNG image: No such file or directory"
refused encode --png "$tmp/notjson.txt" --out "$tmp/x" "not a readable PNG image: not a PNG"
refused encode --png "$tmp/holed.png" --out "$tmp/x" "pixel (9, 4) counted from the top left is transparent below the sky"
refused encode --png "$tmp/blank.png" --out "$tmp/x" "holds no sand"
refused encode --png assets/levels/guide.png --out "$tmp/x" "a daily level has no empty cells"
refused decode --in "$tmp/notjson.txt" --out "$tmp/x" "not a JSON object"
refused decode --in "$tmp/array.txt" --out "$tmp/x" "not a JSON object"
refused decode --in "$tmp/number.txt" --out "$tmp/x" "first member of the object is not a string"
refused decode --in "$tmp/badb64.txt" --out "$tmp/x" "not Base64"
refused decode --in "$tmp/notgzip.txt" --out "$tmp/x" "not a gzip stream"
refused decode --in "$tmp/truncated.txt" --out "$tmp/x" "ends early"
refused decode --in "$tmp/bomb.txt" --out "$tmp/x" "more than 9960 bytes"
refused decode --in "$tmp/ragged.txt" --out "$tmp/x" "41 bytes is not a whole number of 40-byte rows"
refused decode --in "$tmp/missing.txt" --out "$tmp/x" "cannot read the file: No such file or directory"
refused decode --in "$tmp/norows.txt" --out "$tmp/x" "holds no rows"
refused decode --in "$tmp/trailing.txt" --out "$tmp/x" "followed by 2 more bytes"
refused decode --in "$tmp/twomembers.txt" --out "$tmp/x" "the gzip stream is followed by"
refused decode --in "$tmp/huge.txt" --out "$tmp/x" "is larger than 1048576 bytes"
mkfifo "$tmp/fifo.txt"
refused decode --in "$tmp/fifo.txt" --out "$tmp/x" "is not a regular file"
[ ! -e "$tmp/x" ] || { echo "a refused input wrote an output"; exit 1; }
for args in "" "frob" "encode --png $tmp/level.png" "decode --in $tmp/value.txt --out" \
            "builtin --date 2026-02-30 --out $tmp/x" "builtin --date 3.3.2026 --out $tmp/x" \
            "decode --in $tmp/value.txt --out $tmp/x --ticks 3" \
            "decode --in $tmp/value.txt --in $tmp/value.txt --out $tmp/x"; do
    # shellcheck disable=SC2086
    "$bin" level $args 2> /dev/null; rc=$?
    [ $rc -eq 2 ] || { echo "level $args: rc=$rc, expected 2"; exit 1; }
done
"$bin" level --help | grep -q "usage: sandwell level encode" || { echo "no help"; exit 1; }
"$bin" level encode --help | grep -q "usage: sandwell level encode" || { echo "no encode help"; exit 1; }
echo "level ok"
