#!/usr/bin/env bash
# Test accounts share one embedded service: six `sandwell play --backend SHARED --data-dir OWN`
# run at once on a service none of them has seen yet, each logging in, naming its player on the naming screen and ending a Normal
# game with a score; afterwards every account, name and score is in the service.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
store=${SANDWELL_E2E_STORE:-shared}  # the service's folder (through with_server.sh: the server's)

# A player: the sand spread over the floor, recoloured into one band that clears, then drops
# until the well overflows and the rebirth is declined, so the game over submits the score.
player() {
    echo login
    echo "open NewPlayerView"
    echo "clear NewPlayerView/GroupForm/LabelName"
    echo "type NewPlayerView/GroupForm/LabelName 玩家$1"
    echo "click NewPlayerView/GroupForm/ButtonStart"
    echo "start normal"
    echo "frames 60"
    for x in -40 -32 -24 -16 -8 0 8 16 24 32 40; do printf 'move %s\ndrop\nframes 40\n' $x; done
    for x in 2 10 18 26 34 42 50 58 66 74 78; do echo "skill ColorChangeYellow $x 3"; done
    echo "frames 120"
    for i in $(seq 80); do printf 'drop\nframes 40\n'; done
    echo "click ConformRebornView/ButtonAbandon"
    echo wait
    echo "dump end$1.json"
}

seeds=(1 3 4 5 6 7)  # games whose band clears
pids=()
for n in "${!seeds[@]}"; do
    player $n > "p$n.play"
    "$bin" play --seed "${seeds[$n]}" --backend shared --data-dir "own$n" --script "p$n.play" \
        > "p$n.jsonl" 2> "p$n.err" &
    pids+=($!)
done
for n in "${!pids[@]}"; do
    wait "${pids[$n]}" || { echo "player $n failed: $(cat "p$n.err")"; exit 1; }
done

"$bin" backend --data-dir shared show accounts > accounts.json
"$bin" backend --data-dir shared show leaderboard high_score_all_time > board.json
python3 - "${#seeds[@]}" "$store" <<'PY'
import json, os, sys
n, store = int(sys.argv[1]), sys.argv[2]
accounts = json.load(open("accounts.json"))
board = {r["DisplayName"]: r["StatValue"] for r in json.load(open("board.json"))["Leaderboard"]}
names = sorted(a["DisplayName"] for a in accounts if a["DisplayName"].startswith("玩家"))
assert names == sorted("玩家%d" % k for k in range(n)), names
assert len(accounts) == n, len(accounts)
for k in range(n):
    end = json.load(open("end%d.json" % k))
    assert end["roleName"] == "玩家%d" % k, end["roleName"]
    assert end["score"] > 0, "player %d scored nothing: its band did not clear" % k
    assert board.get("玩家%d" % k) == end["score"], (k, end["score"], board)
    logs = [json.loads(l).get("log") for l in open("p%d.jsonl" % k)]
    assert "Successfully submitted high score" in logs, k
assert not [f for f in os.listdir(store) if "damaged" in f], os.listdir(store)
PY
echo "shared_backend ok"
