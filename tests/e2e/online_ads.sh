#!/usr/bin/env bash
# sandwell play's rewarded videos and banner on the desktop ad network and the embedded
# backend: a video watched to its end grants its items, a closed or failed one nothing, no
# video after the wait, the gift without a video (for the game just started); a failed
# initialisation and a banner without fill; the events and statistics the service stored.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

args=(--clock "$clock" --data-dir data --script -)
play() { "$bin" play "${args[@]}"; }

printf 'login\n' | play > /dev/null
printf 'login\nframes 90\ndump ready.json\nad watch\nreward 10002\nad close\nframes 60\nreward 10002\nad fail 5001\nreward 10007\nad noload\nreward 10007\ndaily\nreward 10006 now\ndump end.json\n' \
  | play > ads.jsonl
"$bin" backend --data-dir data show events VORNE_AD > ad_events.json
"$bin" backend --data-dir data show statistics > stats.txt || true
python3 - <<'PY'
import json
lines = [json.loads(l) for l in open("ads.jsonl")]
rewards = [l for l in lines if "reward" in l]
assert [r["reward"] for r in rewards] == ["done", "stopped", "stopped", "stopped", "done"], rewards
assert rewards[0]["granted"] == [10001, 10002, 10005], rewards[0]
assert "granted" not in rewards[1] and "dialog" not in rewards[1], rewards[1]
assert rewards[2]["dialog"] == "广告错误:[0002]onAdVideoPlayFail5001the video could not be played", rewards[2]
assert rewards[3]["dialog"] == "暂时没有广告可以播放,请稍等片刻", rewards[3]
assert rewards[4]["granted"] == [20001, 20001], rewards[4]
# The watched video took its ten seconds; its reward came after the clip.
logs = [l for l in lines if "log" in l]
shown = next(l["frame"] for l in logs if l["log"] == "======#TopOn showAd")
ended = next(l["frame"] for l in logs if l["log"] == "======#TopOn onAdVideoEndEvent")
assert 595 <= ended - shown <= 605, (shown, ended)
events = [l["event"] for l in lines if "event" in l]
assert events.count("EADReward") == 1 and "EADLoad" in events, events
ready, end = json.load(open("ready.json")), json.load(open("end.json"))
assert ready["ads"]["initialised"] and ready["ads"]["ready"] and ready["ads"]["videoLoaded"], ready["ads"]
assert ready["ads"]["banner"] == "loaded", ready["ads"]
held = lambda d, i: sum(g["count"] for g in d["package"] if g["id"] == i)
assert held(end, 10005) == held(ready, 10005) + 1 and held(end, 20001) == held(ready, 20001) + 2
assert end["ads"]["video"] == "hidden" and not end["ads"]["loading"], end["ads"]
ad_events = json.load(open("ad_events.json"))
assert [json.loads(e["Body"]) if isinstance(e["Body"], str) else e["Body"] for e in ad_events][0]["VORNE_AD_ADId"] == "10002"
assert len(ad_events) == 5, len(ad_events)
PY

# A failed initialisation: every video flow stops at the init message, at once.
printf 'ad initfail\nbanner fail\nlogin\nframes 120\nreward 10001\ndump init.json\n' | play > init.jsonl
python3 - <<'PY'
import json
lines = [json.loads(l) for l in open("init.jsonl")]
logs = [l["log"] for l in lines if "log" in l]
assert "TopOn初始化失败===========initFail===========initialisation failed" in logs, logs
reward = next(l for l in lines if "reward" in l)
assert reward["reward"] == "stopped" and reward["dialog"] == "广告初始化失败，请向开发者提交bug", reward
d = json.load(open("init.json"))
assert not d["ads"]["initialised"] and not d["ads"]["ready"] and d["ads"]["banner"] != "loaded", d["ads"]
assert any(l.startswith("=======AnyThingSDKBanner==Developer callback onAdLoadFail") for l in logs)
PY

# Bad commands: the line is named, exit 1.
play_refused 1 "line 2: 'ad initfail' must come before the first online command" 'login\nad initfail\n' "${args[@]}"
play_refused 1 "line 1: 'ad' takes watch" 'ad skip\n' "${args[@]}"
play_refused 1 "line 1: 'banner' takes load or fail" 'banner show\n' "${args[@]}"
play_refused 1 "line 1: 'reward' takes a reward id" 'reward\n' "${args[@]}"
echo "online ads ok"
