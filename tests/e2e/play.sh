#!/usr/bin/env bash
# sandwell play: the demo game runs to game over, through a rebirth and to game over again;
# the same seed replays the same game; bad scripts stop with the line named.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

"$bin" play --seed 3 > a.jsonl
"$bin" play --seed 3 > b.jsonl
cmp -s a.jsonl b.jsonl || { echo "same seed, different games"; exit 1; }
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
# Every landing is announced; clears come with their combo rank and score events.
assert events.count("EGroupDone") >= 10
for l in lines:
    if l.get("event") == "EMatch": assert 0 <= l["type"] <= 4
    if l.get("event") in ("EScoreChange", "EScoreAdd"): assert isinstance(l["score"], int)
lost = json.load(open("demo-lost.json"))
end = json.load(open("demo-end.json"))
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
set +e
printf 'start normal\nfly 3\n' | "$bin" play --script - > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] && grep -q "line 2: unknown command 'fly'" err || { echo "unknown: $rc $(cat err)"; exit 1; }
printf 'start normal\nframes ten\n' | "$bin" play --script - > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] && grep -q "line 2" err || { echo "bad frames: $rc $(cat err)"; exit 1; }
printf 'start normal\nskill 12 3 4\n' | "$bin" play --script - > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] && grep -q "line 2" err || { echo "bad skill: $rc $(cat err)"; exit 1; }
printf 'touch press 3 4\n' | "$bin" play --script - > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] && grep -q "line 1" err || { echo "bad touch: $rc $(cat err)"; exit 1; }
printf '# comment only\n\nstart sideways\n' | "$bin" play --script - > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] && grep -q "line 3: unknown mode 'sideways'" err || { echo "bad mode: $rc $(cat err)"; exit 1; }
"$bin" play --script missing.play > /dev/null 2> err; rc=$?
[ $rc -eq 1 ] || { echo "missing script: $rc"; exit 1; }
"$bin" play --speed 3 > /dev/null 2> err; rc=$?
[ $rc -eq 2 ] || { echo "usage: $rc"; exit 1; }
echo "play ok"
