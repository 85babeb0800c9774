#!/usr/bin/env bash
# Test accounts share one embedded service: six `sandwell play --backend SHARED --data-dir OWN`
# run at once on a service none of them has seen yet, each logging in, naming its player on the naming screen and ending a Normal
# game with a score; afterwards every account, name and score is in the service.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
store=${SANDWELL_E2E_STORE:-shared}  # the service's folder (through with_server.sh: the server's)

# A player named on the naming screen who ends a Normal game with a score.
player() {
    named_login "玩家$1"
    band_game normal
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
import json, os, re, sys
n, store = int(sys.argv[1]), sys.argv[2]
accounts = json.load(open("accounts.json"))
board = {r["DisplayName"]: r["StatValue"] for r in json.load(open("board.json"))["Leaderboard"]}
names = sorted(a["DisplayName"] for a in accounts if a["DisplayName"].startswith("玩家"))
assert [name[:-4] for name in names] == ["玩家%d" % k for k in range(n)], names  # each with its number
assert len(accounts) == n, len(accounts)
for k in range(n):
    end = json.load(open("end%d.json" % k))
    assert re.fullmatch("玩家%d[0-9]{4}" % k, end["roleName"]), end["roleName"]
    assert end["score"] > 0, "player %d scored nothing: its band did not clear" % k
    assert board.get(end["roleName"]) == end["score"], (k, end["score"], board)
    logs = [json.loads(l).get("log") for l in open("p%d.jsonl" % k)]
    assert "Successfully submitted high score" in logs, k
assert not [f for f in os.listdir(store) if "damaged" in f], os.listdir(store)
PY
echo "shared_backend ok"
