#!/usr/bin/env bash
# sandwell backend: shows what the embedded service of a data folder holds, writes title data,
# grants items, and refuses bad commands with one line.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { "$bin" backend --data-dir "$tmp/data" "$@"; }

# A fresh folder is seeded at the first use, once.
run show title-data > "$tmp/title.json"
[ -f "$tmp/data/backend.sqlite" ] || { echo "no database was made"; exit 1; }
python3 - "$tmp/title.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for key in ["VersionCode", "VersionMin", "VersoinRecommend", "DownLoadURL", "UnlockZenTime", "OpenBanner",
            "ScorePowNum", "EnableWritePlayerEvent", "02-14", "2027-01-01"]:
    assert key in data, key
assert data["OpenBanner"] == "true"
PY
[ "$(run show accounts)" = "[]" ] || { echo "a fresh service has accounts"; exit 1; }

# Two accounts as the game would have made them, with scores and an event (written straight
# into the file: logging in is the game's business).
python3 - "$tmp/data/backend.sqlite" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO accounts(id, playfab_id, custom_id, entity_id, display_name, created_ms) VALUES"
           "(1, 'AAAA000000000001', 'tap-a', 'E1', '沙子一号', 1708819200000),"
           "(2, 'AAAA000000000002', 'tap-b', 'E2', NULL, 1708819200000)")
stat = db.execute("SELECT id FROM statistics WHERE name = 'high_score_all_time'").fetchone()[0]
for account, value in [(1, 300), (2, 900)]:
    db.execute("INSERT INTO player_statistics VALUES(?, ?, 0, ?, ?, 0)", (stat, account, value, -value))
db.execute("INSERT INTO player_events(event_id, account, name, body, server_ms) VALUES"
           "('EV1', 1, 'VORNE_AD', ?, 1708819200000), ('EV2', 2, 'VORNE_STEP', '{}', 1708819201000)",
           (json.dumps({"VORNE_AD_ADId": "10005"}),))
db.commit()
PY

run show accounts > "$tmp/accounts.json"
run show leaderboard high_score_all_time > "$tmp/board.json"
run grant AAAA000000000002 20001 3 > "$tmp/grant.json"
run show inventory AAAA000000000002 > "$tmp/inventory.json"
run show events VORNE_AD > "$tmp/events.json"
run show statistics > "$tmp/statistics.json"
"$bin" level encode --png assets/levels/backend_0.png --out "$tmp/level.json"
run title-data set 2026-12-24 --file "$tmp/level.json" > /dev/null
run title-data set MaxSpeed 80 > /dev/null
run show title-data > "$tmp/title2.json"
python3 - "$tmp" <<'PY'
import json, sys
tmp = sys.argv[1]
load = lambda name: json.load(open(f"{tmp}/{name}.json"))
accounts = load("accounts")
assert [a["PlayFabId"] for a in accounts] == ["AAAA000000000001", "AAAA000000000002"], accounts
assert accounts[0]["DisplayName"] == "沙子一号" and accounts[1]["DisplayName"] is None
board = load("board")["Leaderboard"]
assert [(e["Position"], e["PlayFabId"], e["StatValue"]) for e in board] == \
    [(0, "AAAA000000000002", 900), (1, "AAAA000000000001", 300)], board
assert load("grant")["RemainingUses"] == 3
assert [(i["ItemId"], i["RemainingUses"]) for i in load("inventory")] == [("20001", 3)]
events = load("events")
assert len(events) == 1 and events[0]["Body"] == {"VORNE_AD_ADId": "10005"}, events
assert events[0]["PlayFabId"] == "AAAA000000000001" and events[0]["Timestamp"] == "2024-02-25T00:00:00.000Z"
stats = {s["Name"]: s for s in load("statistics")}
assert stats["high_score_daily"]["Reset"] == "daily" and stats["high_score_daily"]["ResetUtcOffsetHours"] == 8
assert stats["high_score_all_time"]["Values"] == 2
title = load("title2")
assert title["MaxSpeed"] == "80"
assert title["2026-12-24"] == open(f"{tmp}/level.json").read()
PY

# Faults: exit 1 and one line; usage errors: exit 2.
set +e
refused() {  # refused ARGS... TEXT
    local text=${*: -1}
    run "${@:1:$#-1}" > /dev/null 2> "$tmp/err"; local rc=$?
    if [ $rc -ne 1 ] || ! grep -q -- "$text" "$tmp/err" || [ "$(wc -l < "$tmp/err")" -ne 1 ]; then
        echo "backend ${*:1:$#-1}: rc=$rc, expected 1 and '$text': $(cat "$tmp/err")"; exit 1
    fi
}
refused grant NOBODY 20001 "no account has the PlayFab id 'NOBODY'"
refused grant AAAA000000000001 99999 "the catalog has no item 99999"
refused show inventory NOBODY "no account has the PlayFab id 'NOBODY'"
refused show leaderboard no_such_board "the service has no statistic named no_such_board"
refused title-data set Key --file "$tmp/missing.json" "cannot read the file"
for args in "" "frob" "show" "show frob" "show accounts extra" "grant A" "grant A 20001 0" \
            "title-data get X" "show leaderboard x --max 0" "--data-dir"; do
    # shellcheck disable=SC2086
    "$bin" backend $args > /dev/null 2>&1; rc=$?
    [ $rc -eq 2 ] || { echo "backend $args: rc=$rc, expected 2"; exit 1; }
done
"$bin" backend --help | grep -q "sandwell backend" || { echo "--help prints no usage"; exit 1; }

# A damaged file is moved aside and a fresh one seeded; the tool goes on.
set -e
echo "damaged" > "$tmp/data/backend.sqlite"
rm -f "$tmp/data/backend.sqlite-wal" "$tmp/data/backend.sqlite-shm"
[ "$(run show accounts 2> "$tmp/err")" = "[]" ] || { echo "no fresh service after damage"; exit 1; }
grep -q "was damaged; it was moved to" "$tmp/err" || { echo "the damage was not logged"; exit 1; }
ls "$tmp/data" | grep -q "backend.sqlite.damaged-" || { echo "the damaged file was not kept"; exit 1; }
echo "backend ok"
