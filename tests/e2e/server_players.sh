#!/usr/bin/env bash
# Two game programs with their own data folders play through one `sandwell server`: each
# names its player and scores in a Normal, a Zen and a daily game, and each then sees both
# players on every board. The maker's tool works on the server's store while it runs; the
# server stops cleanly on SIGTERM and its store passes the check; over HTTPS the game checks
# the server's certificate; plain HTTP is refused off loopback.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
echo $clock > clock

start_server server --data-dir store --clock-file clock

# The day's level (two rows that clear at once), set by the maker while the server runs.
level=$(daily_level 2)
"$bin" backend --data-dir store title-data set 2027-06-15 "$level" > /dev/null

# A player named on the naming screen who scores in a Normal, a Zen and a daily game (the
# day's level clears at once; then drops to the end).
player() {
    named_login "玩家$1"
    band_game normal
    band_game zen
    echo daily
    to_game_over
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
        names = {row["name"][:-4] for row in r["rows"]}  # each name with its number
        assert names == {"玩家0", "玩家1"}, (n, r)
        mine = [row for row in r["rows"] if row["mine"]]
        assert len(mine) == 1 and mine[0]["name"][:-4] == "玩家%d" % n and mine[0]["score"] > 0, (n, r)
board = {r["DisplayName"][:-4]: r["StatValue"] for r in json.load(open("board.json"))["Leaderboard"]}
assert set(board) == {"玩家0", "玩家1"} and all(v > 0 for v in board.values()), board
PY

# SIGTERM: exit 0, the store closed cleanly (the day's copy taken) and sound.
stop_server
ls store | grep -q '^backend.sqlite.copy-' || { echo "no copy at the close: $(ls store)"; exit 1; }
"$bin" backend --data-dir store check > /dev/null

# HTTPS: a game that trusts the server's certificate (a test CA) plays; one that does not
# stops at the backend's failure dialog, naming the refused certificate.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=localhost \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout key.pem -out cert.pem 2> /dev/null
start_server tls --data-dir tls-store --tls-cert cert.pem --tls-key key.pem
[[ "$url" == https://127.0.0.1:* ]] || { echo "no TLS server: $url $(cat tls.err)"; exit 1; }
printf 'login\n' | "$bin" play --clock $clock --data-dir tls0 --server "$url" --server-ca cert.pem --script - > tls0.jsonl
printf 'login\n' | "$bin" play --clock $clock --data-dir tls1 --server "$url" --script - > tls1.jsonl
python3 - <<'PY'
import json
end = lambda f: [json.loads(l) for l in open(f) if '"login"' in l][0]
assert end("tls0.jsonl")["login"] == "done", end("tls0.jsonl")
refused = end("tls1.jsonl")
assert refused["login"] == "stopped" and "certificate verify failed" in refused["dialog"], refused
PY
stop_server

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
