#!/usr/bin/env bash
# sandwell backend: shows what the embedded service of a data folder holds, writes title data,
# grants items, and refuses bad commands with one line.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_bin "$1"
e2e_tmp
run() { "$bin" backend --data-dir "$tmp/data" "$@"; }

# The maker's tool opens an existing service only: a mistyped folder, or a folder without a
# database, is named and nothing is made.
set +e
"$bin" backend --data-dir "$tmp/mistyped" show accounts > /dev/null 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "backend: there is no data folder '$tmp/mistyped'" ] \
    || { echo "a mistyped folder: rc=$rc $(cat "$tmp/err")"; exit 1; }
[ ! -e "$tmp/mistyped" ] || { echo "the mistyped folder was made"; exit 1; }
mkdir "$tmp/empty"
"$bin" backend --data-dir "$tmp/empty" show accounts > /dev/null 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] && [ "$(cat "$tmp/err")" = "backend: there is no backend database $tmp/empty/backend.sqlite" ] \
    || { echo "a folder without a database: rc=$rc $(cat "$tmp/err")"; exit 1; }
[ -z "$(ls -A "$tmp/empty")" ] || { echo "a database was made: $(ls "$tmp/empty")"; exit 1; }
set -e

# The game makes the service at its first login.
printf 'login\n' | "$bin" play --data-dir "$tmp/data" --script - > /dev/null
run show title-data > "$tmp/title.json"
python3 - "$tmp/title.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for key in ["VersionCode", "VersionMin", "VersoinRecommend", "DownLoadURL", "UnlockZenTime", "OpenBanner",
            "ScorePowNum", "EnableWritePlayerEvent", "02-14", "2027-01-01"]:
    assert key in data, key
assert data["OpenBanner"] == "true"
PY

# Two accounts as the game would have made them, with scores and an event (written straight
# into the file: logging in is the game's business).
python3 - "$tmp/data/backend.sqlite" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO accounts(playfab_id, custom_id, entity_id, display_name, created_ms) VALUES"
           "('AAAA000000000001', 'tap-a', 'E1', '沙子一号', 1708819200000),"
           "('AAAA000000000002', 'tap-b', 'E2', NULL, 1708819200000)")
ids = dict(db.execute("SELECT playfab_id, id FROM accounts"))
a, b = ids["AAAA000000000001"], ids["AAAA000000000002"]
stat = db.execute("SELECT id FROM statistics WHERE name = 'high_score_all_time'").fetchone()[0]
for account, value in [(a, 300), (b, 900)]:
    db.execute("INSERT INTO player_statistics VALUES(?, ?, 0, ?, ?, 0)", (stat, account, value, -value))
db.execute("INSERT INTO player_events(event_id, account, name, body, server_ms) VALUES"
           "('EV1', ?, 'VORNE_AD', ?, 1708819200000), ('EV2', ?, 'VORNE_STEP', '{}', 1708819201000)",
           (a, json.dumps({"VORNE_AD_ADId": "10005"}), b))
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
accounts = [a for a in load("accounts") if a["PlayFabId"].startswith("AAAA")]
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
    local rc=0
    run "${@:1:$#-1}" > /dev/null 2> "$tmp/err" || rc=$?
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

# Values the game reads as numbers, switches, addresses or date-times are stored only in a
# form the game reads; the value before stays.
set -e
for bad in "UnlockZenTime garbage" "VersionMin 1.5" "VersoinRecommend soon" "DownLoadURL file:///etc/passwd" \
           "MaxSpeed fast" "BeginToHighMatchNumber 2.5" "EnableWritePlayerEvent yes"; do
    # shellcheck disable=SC2086
    refused title-data set $bad "the title data \"${bad%% *}\" must be"
done
run title-data set UnlockZenTime "2024-03-01 08:00:00" > /dev/null
run title-data set OpenBanner "not now" > /dev/null
run title-data set DownLoadURL "https://example.invalid/sandwell-2" > /dev/null
run show title-data > "$tmp/title3.json"
python3 - "$tmp/title3.json" <<'PY'
import json, sys
title = json.load(open(sys.argv[1]))
assert title["UnlockZenTime"] == "2024-03-01 08:00:00" and title["OpenBanner"] == "not now", title
assert title["VersionMin"] == "1000" and title["MaxSpeed"] == "80", title
PY

# check: the whole file through SQLite's integrity check.
run check | grep -q '"Integrity": "ok"' || { echo "a sound file failed the check"; exit 1; }

# Damage is reported, never repaired: the file stays as it is and nothing is moved aside.
python3 - "$tmp/data/backend.sqlite" <<'PY'
import sqlite3, sys
path = sys.argv[1]
db = sqlite3.connect(path)
page = db.execute("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_accounts_2'").fetchone()[0]
size = db.execute("PRAGMA page_size").fetchone()[0]
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
data = bytearray(open(path, "rb").read())
at = data.index(b"tap-b", (page - 1) * size)
data[at:at + 5] = b"tap-z"  # the index no longer matches its table
open(path, "wb").write(data)
PY
cp "$tmp/data/backend.sqlite" "$tmp/before.sqlite"
refused check "is damaged: row"
run show accounts > /dev/null  # reading is still possible
cmp -s "$tmp/data/backend.sqlite" "$tmp/before.sqlite" || { echo "check or show changed the file"; exit 1; }
echo "damaged" > "$tmp/data/backend.sqlite"
for args in "show accounts" "check" "title-data set MaxSpeed 70" "grant AAAA000000000001 20001"; do
    # shellcheck disable=SC2086
    refused $args "the backend database $tmp/data/backend.sqlite is damaged"
done
[ "$(cat "$tmp/data/backend.sqlite")" = "damaged" ] || { echo "the damaged file was changed"; exit 1; }
if ls "$tmp/data" | grep -q "damaged-"; then echo "the tool moved the damaged file"; exit 1; fi
echo "backend ok"
