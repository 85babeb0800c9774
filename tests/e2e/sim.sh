#!/usr/bin/env bash
# sandwell sim: settles a snapshot, reports clears with their combo, refuses bad snapshots.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_bin "$1"
e2e_tmp

# Two full yellow rows on the floor and a red grain resting on top of them at column 40;
# a green row floating at row 100 falls and clears too, one combo step later.
python3 - "$tmp" <<'PY'
import sys
cells = bytearray([16]) * 20000
def put(x, y, code): cells[x * 250 + y] = code
for x in range(80):
    put(x, 0, 0); put(x, 1, 1)      # yellow, shades 0 and 1
    put(x, 100, 4)                  # green row in the air
put(40, 2, 8)                       # one red grain
open(sys.argv[1] + "/in.bin", "wb").write(cells)
open(sys.argv[1] + "/short.bin", "wb").write(cells[:19999])
bad = bytearray(cells); bad[260] = 17
open(sys.argv[1] + "/bad.bin", "wb").write(bad)
PY

"$bin" sim --in "$tmp/in.bin" --ticks 200 --out "$tmp/out.bin" > "$tmp/out.jsonl"
python3 - "$tmp" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1] + "/out.jsonl")]
clears, last = lines[:-1], lines[-1]
assert [c["tick"] for c in clears][0] == 1, clears
assert clears[0] == {"tick": 1, "count": 160, "points": 160, "combo": 0}, clears[0]
assert len(clears) == 2 and clears[1]["count"] == 80 and clears[1]["combo"] == 1, clears
assert clears[1]["points"] == 800, clears[1]
assert last["ticks"] == 200 and last["grains"] == 1 and last["score"] == 960, last
assert last["curMaxY"] == 0 and last["speed"] == 25, last
out = open(sys.argv[1] + "/out.bin", "rb").read()
assert len(out) == 20000 and out[40 * 250 + 0] == 8 and out.count(16) == 19999, "snapshot"
PY

# Bad input: exit 1 with a message naming the fault; usage errors exit 2.
set +e
"$bin" sim --in "$tmp/short.bin" --ticks 1 --out "$tmp/x.bin" 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] && grep -q "20000 bytes, not 19999" "$tmp/err" || { echo "short: rc=$rc $(cat "$tmp/err")"; exit 1; }
"$bin" sim --in "$tmp/bad.bin" --ticks 1 --out "$tmp/x.bin" 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] && grep -q "byte 260 (column 1, row 10) is 17" "$tmp/err" || { echo "bad: rc=$rc $(cat "$tmp/err")"; exit 1; }
"$bin" sim --in "$tmp/in.bin" --ticks x --out "$tmp/x.bin" 2> /dev/null; rc=$?
[ $rc -eq 2 ] || { echo "bad ticks: rc=$rc"; exit 1; }
check() {  # check RC TEXT ARGS...: the exit code and the fault named on stderr
    local want=$1 text=$2; shift 2
    timeout 20 "$bin" sim "$@" > /dev/null 2> "$tmp/err"; local rc=$?
    [ $rc -eq "$want" ] && grep -qF -- "$text" "$tmp/err" || { echo "sim $*: rc=$rc $(cat "$tmp/err")"; exit 1; }
}
head -c 30000 /dev/zero > "$tmp/long.bin"
mkfifo "$tmp/fifo.bin"
check 2 "missing option --ticks" --in "$tmp/in.bin" --out "$tmp/x.bin"
check 2 "from 0 to 1000000, not '1000001'" --in "$tmp/in.bin" --ticks 1000001 --out "$tmp/x.bin"
check 2 "option --in is given twice" --in "$tmp/in.bin" --in "$tmp/in.bin" --ticks 1 --out "$tmp/x.bin"
check 1 "cannot read the file: is larger than 20000 bytes" --in "$tmp/long.bin" --ticks 1 --out "$tmp/x.bin"
check 1 "cannot read the file: is not a regular file" --in "$tmp/fifo.bin" --ticks 1 --out "$tmp/x.bin"
check 1 "cannot read the file: is a folder" --in "$tmp" --ticks 1 --out "$tmp/x.bin"
check 1 "cannot write the file: No such file or directory" --in "$tmp/in.bin" --ticks 1 --out "$tmp/no/x.bin"
"$bin" sim --help | grep -q "usage: sandwell sim" || { echo "no help"; exit 1; }
echo "sim ok"
