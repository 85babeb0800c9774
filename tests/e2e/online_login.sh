#!/usr/bin/env bash
# sandwell play login on the embedded backend: a new and a returning player, the store's
# cancel, failure and refusal, a version below the minimum, a backend failure, a bad key.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

args=(--clock "$clock" --data-dir data --script -)
play() { "$bin" play "${args[@]}"; }

printf 'login\ndump new.json\n' | play > new.jsonl
printf 'login\ndump back.json\n' | play > back.jsonl
python3 - <<'PY'
import json, re
lines = lambda f: [json.loads(l) for l in open(f)]
new, back = lines("new.jsonl"), lines("back.jsonl")
logins = lambda ls: [l for l in ls if "login" in l]
assert logins(new) == [{"frame": logins(new)[0]["frame"], "login": "done", "isNew": 1}], logins(new)
assert logins(back)[0]["login"] == "done" and logins(back)[0]["isNew"] == 0, logins(back)
logs = [l["log"] for l in back if "log" in l]
assert "已登录" in logs and "===玩家数据加载End===" in logs
d, b = json.load(open("new.json")), json.load(open("back.json"))
assert d["roleId"] and d["roleId"] == b["roleId"] and len(d["roleName"]) >= 3
assert b["versionCode"] == 1000 and b["versionConfig"] == "seed-1" and b["openBanner"] is True
assert b["enableWritePlayerEvent"] is True and b["beginSpeed"] == 58
assert re.match(r"2027-06-15 12:00:\d\d\.\d{3}$", b["curDataTime"]), b["curDataTime"]
assert b["leftCount"] == 2 and b["addCount"] == 0 and b["haveNewGift"] is True
assert [(g["id"], g["count"]) for g in b["package"]][:2] == [(10000, 2), (10001, 2)], b["package"]
# No session ticket (64 hex digits) anywhere in what was printed or dumped.
for f in ("new.jsonl", "back.jsonl", "new.json", "back.json"):
    assert not re.search(r"[0-9a-f]{64}", open(f).read()), f
PY

# A cancelled store sign-in comes back two seconds later; a failure and a refusal quit.
printf 'store cancel\nlogin\n' | "$bin" play --clock $clock --data-dir fresh --script - > cancel.jsonl
printf 'store fail\nlogin\n' | "$bin" play --clock $clock --data-dir fresh2 --script - > fail.jsonl
printf 'store refuse\nlogin\n' | play > refuse.jsonl
python3 - <<'PY'
import json
def run(f):
    ls = [json.loads(l) for l in open(f)]
    return [l["log"] for l in ls if "log" in l], [l for l in ls if "login" in l][0]
logs, end = run("cancel.jsonl")
assert "登录取消" in logs and end["login"] == "done" and end["frame"] >= 120, end
logs, end = run("fail.jsonl")
assert end == {"frame": end["frame"], "login": "stopped", "dialog": "登录失败，请重试"}, end
logs, end = run("refuse.jsonl")
assert end["login"] == "stopped" and end["dialog"] == "根据游戏适龄提示您无法游戏", end
PY

# The backend: a failed login, an app below the minimum version, a malformed start-up key.
printf 'backend fail LoginWithCustomID\nlogin\n' | play > bfail.jsonl
printf 'title-data VersionMin 2000\nlogin\ntitle-data VersionMin 1000\n' | play > old.jsonl
printf 'title-data UnlockZenTime some day soon\nlogin\ntitle-data UnlockZenTime 2024-01-01 00:00:00\n' | play > bad.jsonl
printf 'backend delay GetTitleData 0.3\nlogin\n' | play > slow.jsonl
python3 - <<'PY'
import json
def run(f):
    ls = [json.loads(l) for l in open(f)]
    return [l["log"] for l in ls if "log" in l], [l for l in ls if "login" in l][0]
logs, end = run("bfail.jsonl")
assert end["login"] == "stopped" and end["dialog"].startswith("PlayFab错误:/Client/LoginWithCustomID"), end
assert "========PlayFabError Finish=========================" in logs
logs, end = run("old.jsonl")
assert end["dialog"] == "游戏版本过低，请更新", end
logs, end = run("bad.jsonl")
assert 'start-up stopped: title data "UnlockZenTime" = "some day soon" is not a date-time' in logs, logs
assert "UnlockZenTime" in end["dialog"], end
logs, end = run("slow.jsonl")
assert end["login"] == "done", end
PY

# Bad online commands name their line; online commands need a service.
for bad in 'backend fail NoSuchCall' 'backend delay GetTime forever' 'store maybe' 'title-data OnlyAKey'; do
    play_refused 1 "line 1: " "$bad\n" "${args[@]}"
done
play_refused 1 "needs the embedded backend service" 'login\n' --clock $clock --script -

# Start-up's splash for a new player: the naming screen offers the store nickname; the name
# cleared and typed there is the one the backend keeps, and the tutorial starts.
printf 'wait\nopen SplashView\nframes 150\nui naming.json\nclear NewPlayerView/GroupForm/LabelName\ntype NewPlayerView/GroupForm/LabelName 沙粒新人\nclick NewPlayerView/GroupForm/ButtonStart\ndump named.json\nui guide.json\n' \
    | "$bin" play --clock $clock --data-dir splash --script - > /dev/null
python3 - <<'PY'
import json
import re
windows = lambda f: json.load(open(f))["windows"]
assert [w["item"] for w in windows("naming.json")] == ["NewPlayerView"], windows("naming.json")
assert windows("naming.json")[0]["texts"]["LabelName"], windows("naming.json")
assert re.fullmatch("沙粒新人[0-9]{4}", json.load(open("named.json"))["roleName"])  # its number added
assert [w["item"] for w in windows("guide.json")][-2:] == ["GameView", "GuideView"], windows("guide.json")
PY
echo "online_login ok"
