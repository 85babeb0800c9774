#!/usr/bin/env bash
# Two game programs with their own data folders play through one `sandwell server`: each
# names its player and scores in a Normal, a Zen and a daily game, and each then sees both
# players on every board. The maker's tool works on the server's store while it runs; the
# server stops cleanly on SIGTERM and its store passes the check; plain HTTP is refused off
# loopback.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill -KILL $server 2> /dev/null; rm -rf "$tmp"' EXIT
cd "$tmp"
clock=2027-06-15T04:00:00Z  # noon in UTC+8, far from the day's turn
echo $clock > clock

"$bin" server --listen 127.0.0.1:0 --data-dir store --clock-file clock > server.out 2> server.err &
server=$!
for _ in $(seq 100); do grep -q 'listening on' server.out && break; sleep 0.1; done
url=$(sed -n 's/^sandwell server: listening on //p' server.out)
[ -n "$url" ] || { echo "the server did not start: $(cat server.err)"; exit 1; }

# The day's level (two rows that clear at once), set by the maker while the server runs.
level=$(python3 -c "import base64,gzip,json; print(json.dumps({'levelData': base64.b64encode(gzip.compress(bytes(80))).decode()}))")
"$bin" backend --data-dir store title-data set 2027-06-15 "$level" > /dev/null

# A game that scores: the sand spread over the floor, recoloured into one band that clears,
# then drops until the well overflows and the rebirth is declined, so the score is submitted.
game() {
    echo "start $1"
    echo "frames 60"
    for x in -40 -32 -24 -16 -8 0 8 16 24 32 40; do printf 'move %s\ndrop\nframes 40\n' $x; done
    for x in 2 10 18 26 34 42 50 58 66 74 78; do echo "skill ColorChangeYellow $x 3"; done
    echo "frames 120"
    for i in $(seq 80); do printf 'drop\nframes 40\n'; done
    echo "click ConformRebornView/ButtonAbandon"
    echo wait
    echo "dump $1$2.json"
}
player() {
    echo login
    echo "open NewPlayerView"
    echo "clear NewPlayerView/GroupForm/LabelName"
    echo "type NewPlayerView/GroupForm/LabelName 玩家$1"
    echo "click NewPlayerView/GroupForm/ButtonStart"
    game normal $1
    game zen $1
    echo daily
    echo "frames 120"
    for i in $(seq 80); do printf 'drop\nframes 40\n'; done
    echo "click ConformRebornView/ButtonAbandon"
    echo wait
    echo "dump end$1.json"
}
boards() { echo login; for b in all zen daily; do echo "rank $b"; done; }

seeds=(3 5)  # games whose band clears in both modes
for n in 0 1; do
    player $n | "$bin" play --seed "${seeds[$n]}" --clock $clock --data-dir "own$n" --server "$url" --script - \
        > "play$n.jsonl"
done
for n in 0 1; do
    boards | "$bin" play --clock $clock --data-dir "own$n" --server "$url" --script - > "boards$n.jsonl"
done
"$bin" backend --data-dir store show leaderboard high_score_all_time > board.json

python3 - <<'PY'
import json
boards = {"all": "high score", "zen": "Zen high score", "daily": "daily high score"}
for n in (0, 1):
    logs = [json.loads(l).get("log") for l in open("play%d.jsonl" % n)]
    for kind in ("Successfully submitted high score", "Successfully submitted daily high score"):
        assert kind in logs, (n, kind)
    assert not [l for l in logs if l and "PlayFabError" in l], n
for n in (0, 1):
    ranks = [json.loads(l) for l in open("boards%d.jsonl" % n) if '"rank"' in l]
    assert [r["board"] for r in ranks] == ["all", "zen", "daily"], ranks
    for r in ranks:
        assert r["rank"] == "done", r
        names = {row["name"] for row in r["rows"]}
        assert names == {"玩家0", "玩家1"}, (n, r)
        mine = [row for row in r["rows"] if row["mine"]]
        assert len(mine) == 1 and mine[0]["name"] == "玩家%d" % n and mine[0]["score"] > 0, (n, r)
board = {r["DisplayName"]: r["StatValue"] for r in json.load(open("board.json"))["Leaderboard"]}
assert set(board) == {"玩家0", "玩家1"} and all(v > 0 for v in board.values()), board
PY

# SIGTERM: exit 0, the store closed cleanly (the day's copy taken) and sound.
kill -TERM $server
rc=0; wait $server || rc=$?
server=
[ $rc -eq 0 ] || { echo "the server stopped with $rc: $(cat server.err)"; exit 1; }
ls store | grep -q '^backend.sqlite.copy-' || { echo "no copy at the close: $(ls store)"; exit 1; }
"$bin" backend --data-dir store check > /dev/null

# Plain HTTP off loopback needs --insecure; usage errors exit 2 with one line.
set +e
for args in "--listen 0.0.0.0:0 --data-dir x" "--listen nowhere --data-dir x" "--data-dir x" \
            "--listen 127.0.0.1:0 --tls-cert c.pem --data-dir x"; do
    "$bin" server $args > /dev/null 2> err; rc=$?
    [ $rc -eq 2 ] && [ "$(head -c 8 err)" = "server: " ] || { echo "server $args: rc=$rc $(cat err)"; exit 1; }
done
grep -q "loopback" <("$bin" server --listen 0.0.0.0:0 --data-dir x 2>&1)
"$bin" play --server ftp://x --script - < /dev/null > /dev/null 2> err; rc=$?
[ $rc -eq 2 ] && grep -q "http:// or https://" err || { echo "play --server ftp: rc=$rc $(cat err)"; exit 1; }
set -e
echo "server_players ok"
