#!/usr/bin/env bash
# sandwell play on the embedded backend: a daily game on the day's level from the title data,
# its score submitted at the final game over and read back in the player's own row; the daily
# tries counted down to none; items consumed and the gift opened.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# The day's level: two full rows of one colour, which clear at the first sand tick. Given for
# today and tomorrow (UTC+8) under both key forms, so the run may cross midnight.
level=$(python3 -c "import base64,gzip,json; print(json.dumps({'levelData': base64.b64encode(gzip.compress(bytes(80))).decode()}))")
{
  for day in 0 1; do
    echo "title-data $(date -u -d "+8 hours +$day day" +%Y-%m-%d) $level"
    echo "title-data $(date -u -d "+8 hours +$day day" +%m-%d) $level"
  done
  echo login
  echo daily
  echo "frames 120"
  echo "dump started.json"
  # Drops down the middle until the well overflows, a rebirth, then again until it is over.
  for i in $(seq 60); do printf 'drop\nframes 40\n'; done
  echo "ad watch"  # the player sits through the rebirth's video
  echo rebirth
  for i in $(seq 60); do printf 'drop\nframes 40\n'; done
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
# A daily score is refused when the game ends on a later day than it started, as it should be; a
# run that crosses midnight in UTC+8 is run once more on a fresh account.
for try in 1 2; do
  day=$(date -u -d "+8 hours" +%F)
  rm -rf data
  "$bin" play --data-dir data --script daily.play > daily.jsonl
  [ "$(date -u -d "+8 hours" +%F)" = "$day" ] && break
done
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
echo "online_daily ok"
