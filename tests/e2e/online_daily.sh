#!/usr/bin/env bash
# sandwell play on the embedded backend: a daily game on the day's level from the title data,
# its score submitted at the final game over and read back in the player's own row; the daily
# tries counted down to none; items consumed and the gift opened. Then the turn of the day in
# UTC+8 (16:00 UTC) on a leap day: the date, the tries and the level of the day before and after.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

level=$(daily_level 2)
{
  echo "title-data 2027-06-15 $level"  # noon in UTC+8, far from the day's turn
  echo login
  echo daily
  echo "frames 120"
  echo "dump started.json"
  # Drops down the middle until the well overflows, a rebirth, then again until it is over.
  drops 60
  echo "ad watch"  # the player sits through the rebirth's video
  echo rebirth
  drops 60
  echo wait
  echo "rank daily"
  echo "rank mine-daily"
  echo daily
  echo daily
  echo "dump end.json"
  echo "consume 10000 10000 10001"
  echo "unlock 20001"
  echo "unlock 20001"
  echo "dump bag.json"
} > daily.play
"$bin" play --clock $clock --data-dir data --script daily.play > daily.jsonl
python3 - <<'PY'
import json
lines = [json.loads(l) for l in open("daily.jsonl")]
events = [l["event"] for l in lines if "event" in l]
results = [l for l in lines if any(k in l for k in ("daily", "rank", "consume", "unlock"))]
started = json.load(open("started.json"))
end = json.load(open("end.json"))
bag = json.load(open("bag.json"))

daily = [r for r in results if "daily" in r]
assert daily[0]["daily"] == "done" and daily[0]["level"] == "backend", daily[0]
assert daily[0]["leftCount"] == 1
assert started["score"] == 160, started["score"]  # the two rows of the day's level, cleared
assert events.count("EGameOver") == 2, events.count("EGameOver")
logs = [l["log"] for l in lines if "log" in l]
assert "Successfully submitted daily high score" in logs

ranks = [r for r in results if "rank" in r]
for r in ranks:
    assert r["rank"] == "done", r
    mine = [row for row in r["rows"] if row["mine"]]
    assert len(mine) == 1 and mine[0]["score"] >= 160 and mine[0]["position"] == 0, r
    assert mine[0]["name"], mine

# The second daily uses the last try; the third finds none left.
assert daily[1]["daily"] == "done" and daily[1]["leftCount"] == 0, daily[1]
assert daily[2] == {"frame": daily[2]["frame"], "daily": "stopped", "why": "no try left today"}, daily[2]
assert end["leftCount"] == 0 and end["addCount"] == 0

consume = [r for r in results if "consume" in r][0]
assert consume["consume"] == "done", consume
unlocks = [r for r in results if "unlock" in r]
assert unlocks[0]["unlock"] == "done" and unlocks[0]["granted"] == [10000, 10003, 10004], unlocks[0]
assert unlocks[1]["unlock"] == "stopped" and "Missing container" in unlocks[1]["dialog"], unlocks[1]
held = {g["id"]: g["count"] for g in bag["package"]}
assert held == {10000: 1, 10001: 1, 10002: 2, 10004: 2, 10003: 1}, held
assert all(g["instance"] for g in bag["package"])
PY

# The day turns at 16:00 UTC. A player named at 15:59 on 29 February 2028 (a leap day), back
# half a minute before the turn and half a minute after it: the menu's day and tries, and the
# daily game's date, try and level, are the day's before and after.
turn() {  # TIME NAME: boot to the menu, then a daily game
  printf 'boot\nui %s_menu.json\ndaily\nframes 120\ndump %s.json\n' "$2" "$2" \
    | "$bin" play --clock "$1" --data-dir turn --script - > "$2.jsonl"
}
printf 'title-data 2028-02-29 %s\ntitle-data 2028-03-01 %s\nlogin\n' "$(daily_level 2)" "$(daily_level 1)" \
  | "$bin" play --clock 2028-02-29T15:59:00Z --data-dir turn --script - > named.jsonl
turn 2028-02-29T15:59:30Z before
turn 2028-02-29T16:00:30Z after
python3 - <<'PY'
import json
for name, date, day, score in [("before", "2028-02-29 23:59:3", "29", 160), ("after", "2028-03-01 00:00:3", "1", 80)]:
    menu = next(w for w in json.load(open(name + "_menu.json"))["windows"] if w["item"] == "MainMenuView")
    assert menu["texts"]["ButtonDaily/LabelDay"] == day, (name, menu["texts"])
    assert menu["texts"]["ButtonDaily/title"] == "每日挑战(2/2)", (name, menu["texts"])
    started = [json.loads(l) for l in open(name + ".jsonl") if '"daily"' in l]
    assert len(started) == 1 and started[0]["daily"] == "done" and started[0]["level"] == "backend", started
    state = json.load(open(name + ".json"))
    assert state["curDataTime"].startswith(date), (name, state["curDataTime"])
    assert state["leftCount"] == 1 and state["score"] == score, (name, state["leftCount"], state["score"])
PY
echo "online_daily ok"
