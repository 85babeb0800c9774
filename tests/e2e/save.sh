#!/usr/bin/env bash
# sandwell play save / resume: a saved game comes back with the same sand, score, queue,
# hold and skills; a damaged save is refused without touching the other modes' saves.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

cat > one.play <<'PLAY'
start normal
frames 2
drop
frames 120
move 30
drop
frames 120
hold
frames 10
dump before.json
save
frames 5
PLAY
printf 'resume normal\ndump after.json\nresume normal\n' > two.play

"$bin" play --seed 5 --data-dir data --script one.play > one.jsonl
[ -f data/sdNormal ] || { echo "no save file"; exit 1; }
"$bin" play --seed 9 --data-dir data --script two.play > two.jsonl
python3 - <<'PY'
import json
a, b = json.load(open("before.json")), json.load(open("after.json"))
for k in ("score", "comboTimes", "canReBirth", "ColorNum", "normalSpeed", "holdGroup", "newHold", "skillBag"):
    assert a[k] == b[k], (k, a[k], b[k])
# The falling group is not in the saved sand; it comes back first in the queue.
settled = [r.translate(str.maketrans("abcd", "....")) for r in a["rows"]]
assert settled == b["rows"], "sand differs"
assert b["groupQue"] == [a["curGroup"]] + a["groupQue"], (a["curGroup"], a["groupQue"], b["groupQue"])
logs = [json.loads(l).get("log") for l in open("two.jsonl")]
assert "no saved normal game to resume" in logs, "a save is resumed only once"
PY

# A damaged Normal save next to a good Zen save.
printf 'start normal\nframes 30\nsave\nstart zen\nframes 30\nsave\n' | "$bin" play --data-dir data --script - > /dev/null
cp data/sdZen zen.bak
printf 'x' >> data/sdNormal
printf 'resume normal\nresume zen\ndump zen.json\n' | "$bin" play --data-dir data --script - > three.jsonl
grep -q '"log":"no saved normal game to resume"' three.jsonl || { echo "damaged save resumed"; exit 1; }
grep -q '"log":"存档损毁或版本不匹配","en":"the save is damaged or from another version"' three.jsonl ||
    { echo "the game's log text without its English"; exit 1; }
[ ! -f data/sdNormal ] || { echo "damaged save kept"; exit 1; }
grep -q '"event":"EGameStart"' three.jsonl || { echo "zen save lost"; exit 1; }
echo "save ok"
