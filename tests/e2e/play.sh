#!/usr/bin/env bash
# sandwell play: the demo game runs to game over, through a rebirth and to game over again;
# the same seed replays the same game; bad scripts stop with the line named.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

# The demo writes its dumps into the data folder (or a temporary one), never the current one.
"$bin" play --seed 3 --data-dir data > a.jsonl
"$bin" play --seed 3 --data-dir data > b.jsonl
cmp -s a.jsonl b.jsonl || { echo "same seed, different games"; exit 1; }
[ -z "$(ls -A .)" ] || [ "$(ls)" = "$(printf 'a.jsonl\nb.jsonl\ndata')" ] || { echo "demo wrote here: $(ls)"; exit 1; }
"$bin" play --seed 3 > c.jsonl
demo=$(python3 -c "import json,sys; print([l['log'] for l in map(json.loads, open('c.jsonl')) if 'log' in l][0].split()[-1])")
[ -f "$demo/demo-end.json" ] && rm -rf "$demo" || { echo "no demo dumps in $demo"; exit 1; }
python3 - <<'PY'
import json
lines = [json.loads(l) for l in open("a.jsonl")]
events = [l["event"] for l in lines if "event" in l]
logs = [l["log"] for l in lines if "log" in l]
assert events.count("EGameOver") == 2, events.count("EGameOver")
first_over = events.index("EGameOver")
assert "ERebirth" in events[first_over:], "no rebirth after the first game over"
assert logs.count("GameOver") == 2
assert events[0] == "EScoreChange" and events[1] == "EGameStart", events[:2]
assert logs[0] == "the demo writes its dumps into data", logs[0]
# Every landing is announced; clears come with their combo rank and score events.
assert events.count("EGroupDone") >= 10
for l in lines:
    if l.get("event") == "EMatch": assert 0 <= l["type"] <= 4
    if l.get("event") in ("EScoreChange", "EScoreAdd"): assert isinstance(l["score"], int)
lost = json.load(open("data/demo-lost.json"))
end = json.load(open("data/demo-end.json"))
for d in (lost, end):
    assert len(d["rows"]) == 250 and all(len(r) == 80 for r in d["rows"])
    assert d["gamePause"] and d["gameUIPause"]
assert lost["canReBirth"] and not end["canReBirth"]
assert any(c in "abcd" for r in lost["rows"][161:] for c in r), "overflowing group grains"
assert len(lost["groupQue"]) == 3
PY

# Touches go through the touch input, skills through the item skills.
printf 'start normal\nframes 2\ndrop\nframes 60\ndrop\nframes 60\ndump s0.json\nskill CircleBoom 30 5\nframes 60\ndump s1.json\ntouch begin 540 1500\ntouch end 540 1500\n' \
  | "$bin" play --script - > skill.jsonl
python3 - <<'PY'
import json
grains = lambda f: sum(r.count(c) for r in json.load(open(f))["rows"] for c in "0123")
assert grains("s1.json") < grains("s0.json"), "the bomb removed nothing"
events = [json.loads(l).get("event") for l in open("skill.jsonl")]
assert "EBoom" in events
assert events[-1] == "EGuidePos", "a tap turns the group and tells the guide"
PY

# Bad scripts: the line is named, exit 1.
play_refused 1 "line 2: unknown command 'fly'" 'start normal\nfly 3\n' --script -
play_refused 1 "line 2" 'start normal\nframes ten\n' --script -
play_refused 1 "line 2" 'start normal\nskill 12 3 4\n' --script -
play_refused 1 "line 1" 'touch press 3 4\n' --script -
play_refused 1 "line 3: unknown mode 'sideways'" '# comment only\n\nstart sideways\n' --script -
# Bounded input: each case exits with its code and names the fault on stderr.
long=$(head -c 5000 /dev/zero | tr '\0' 'x')
mkdir folder.play && mkfifo fifo.play
play_refused 1 "line 1: 'frames' needs a whole number from 0 to 100000" 'frames 100001\n' --script -
play_refused 1 "line 2: 'move' needs a whole number of columns from -80 to 80" 'start normal\nmove 2147483647\n' --script -
play_refused 1 "line 1: 'touch' needs" 'touch begin 1e30 5\n' --script -
play_refused 1 "line 2: the line is longer than 4096 bytes" "start normal\n$long\n" --script -
grep -q xxxx err && { echo "the long line was echoed"; exit 1; }
play_refused 1 "unknown command '\\x1B[2Jfly'" '\033[2Jfly\n' --script -  # no terminal escape passes
play_refused 1 "cannot read the script missing.play: No such file or directory" 'x\n' --script missing.play
play_refused 1 "cannot read the script folder.play: is a folder" 'x\n' --script folder.play
play_refused 1 "cannot read the script fifo.play: is not a regular file" 'x\n' --script fifo.play
play_refused 2 "unknown option '--speed'" 'x\n' --speed 3
play_refused 2 "option --seed is given twice" 'x\n' --seed 1 --seed 2
"$bin" play --help | grep -q "usage: sandwell play" || { echo "no help"; exit 1; }

# A save needs a running game; one that cannot be written stops the run and keeps the slot.
printf 'start zen\nframes 30\nsave\n' | "$bin" play --data-dir saves --script - > /dev/null
cp saves/sdZen zen.before
printf 'save\nstart zen\nabandon\nsave\n' | "$bin" play --data-dir saves --script - > out
[ "$(grep -c '"log":"no game is running: nothing is saved"' out)" -eq 2 ] || { echo "save without a game"; exit 1; }
cmp -s saves/sdZen zen.before || { echo "a save without a game changed the slot"; exit 1; }
mkdir -p saves/sdZen.new/in-the-way  # the new save cannot be written
play_refused 1 "line 3: the game could not be saved (SaveData: cannot write" 'start zen\nframes 30\nsave\n' \
    --data-dir saves --script -
rm -r saves/sdZen.new
printf 'resume zen\ndump zen.json\n' | "$bin" play --data-dir saves --script - > out
grep -q '"event":"EGameStart"' out || { echo "the earlier save was lost"; exit 1; }
echo "play ok"
