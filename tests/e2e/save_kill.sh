#!/usr/bin/env bash
# A kill never loses a save: `sandwell play` saves game after game into the Normal slot and is
# killed (SIGKILL) at a random moment; the next run must resume the last save that was begun
# or the one before it, never none, and leave no unfinished file behind.
#   save_kill.sh BIN [KILLS]     (the suite runs 15 kills; run 1000 by hand)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
kills=${2:-15}

# Game after game: a few frames, the state as JSON (d<i>.json), then the save.
python3 - <<'PY'
import random
random.seed(7)
with open("cycles.play", "w") as f:
    for i in range(1, 401):
        f.write("start normal\nframes %d\ndump d%d.json\nsave\n" % (random.randint(1, 40), i))
PY
printf 'resume normal\ndump r.json\n' > check.play

for ((k = 1; k <= kills; k++)); do
    rm -rf run && mkdir run
    (cd run && exec "$bin" play --seed "$k" --data-dir data --script ../cycles.play > out.jsonl) &
    pid=$!
    # The first save is done once the second state is dumped; then kill at a random moment.
    for ((t = 0; t < 2000; t++)); do
        [ -e run/d2.json ] && break
        kill -0 $pid 2> /dev/null || { echo "kill $k: the player ended early"; exit 1; }
        sleep 0.005
    done
    [ -e run/d2.json ] || { echo "kill $k: no second state after 10 s"; exit 1; }
    sleep "$(printf '0.%03d' $((RANDOM % 300)))"
    kill -KILL $pid 2> /dev/null || true
    wait $pid 2> /dev/null || true

    (cd run && "$bin" play --data-dir data --script ../check.play > check.jsonl) ||
        { echo "kill $k: the resume run failed"; exit 1; }
    python3 - "$k" <<'PY' || exit 1
import glob, json, os, sys
k = sys.argv[1]
os.chdir("run")
logs = [json.loads(l).get("log") for l in open("check.jsonl")]
if "no saved normal game to resume" in logs:
    sys.exit("kill %s: the save was lost" % k)
last = max(int(p[1:-5]) for p in glob.glob("d*.json"))
got = json.load(open("r.json"))
def same(i):
    d = json.load(open("d%d.json" % i))
    settled = [r.translate(str.maketrans("abcd", "....")) for r in d["rows"]]
    queue = [d["curGroup"]] + d["groupQue"] if d["curGroup"] else d["groupQue"]
    return settled == got["rows"] and got["groupQue"] in (queue, d["groupQue"]) \
        and got["score"] == d["score"]
if not (same(last) or same(last - 1)):
    sys.exit("kill %s: the resumed game is neither save %d nor save %d" % (k, last, last - 1))
# What the kill interrupted, for the summary.
text = " ".join(str(l) for l in logs)
kind = "finished" if "finished the interrupted save" in text else \
       "undone" if "removed an unfinished save" in text else "whole"
kind += " new" if same(last) else " previous"
if "unfinished temporary file" in text:
    kind += " +temp"
open("../tally", "a").write(kind + "\n")
left = [n for n in os.listdir("data") if ".tmp." in n or n.endswith(".new")]
if left:
    sys.exit("kill %s: files left behind: %s" % (k, left))
PY
done
echo "save_kill ok: $kills kills, every one resumed a save"
sort tally | uniq -c
