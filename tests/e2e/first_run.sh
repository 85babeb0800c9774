#!/usr/bin/env bash
# A new player's first run, driven as a player would: `boot` stops at the store's sign-in,
# goes on to the naming screen, a short name is refused, a longer one starts the tutorial, and
# all thirteen steps are played with taps, a drag, swipes and the hold button, each step
# allowing only its move, into a Normal game on the game screen. A second run of the program
# finds a returning player and boots to the main menu.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

{
    echo "boot"                                # the store asks to sign in
    echo "ui signin.json"
    echo "click ConformCancelView/ButtonOk"
    echo "boot"                                # on through the login to the naming screen
    echo "ui naming.json"
    echo "clear NewPlayerView/LabelName"       # the store nickname offered is erased
    echo "type NewPlayerView/LabelName a b"    # spaces go as they are typed
    echo "click NewPlayerView/ButtonStart"
    echo "ui short.json"
    echo "click ConformView/ButtonOk"
    echo "type NewPlayerView/LabelName c 玩家"
    echo "ui named.json"
    echo "click NewPlayerView/ButtonStart"     # each stepN: the tutorial after the move that led there
    snapshot step1
    echo "frames 120"; snapshot step2          # the group came into view and waits
    tap 540 1200; echo "frames 5"; snapshot step3
    drag_right; echo "frames 5"; snapshot step4
    swipe; echo "frames 30"; snapshot step5    # the drop made the first clear
    echo "frames 240"; snapshot step7          # the clear's pause, the next group in view
    echo "click GameView/ButtonHold"; snapshot step8
    swipe; echo "frames 60"; snapshot step9
    echo "frames 600"; snapshot step12         # the combo's two clears, then the last page
    echo "click GuideView/ButtonContinue"
    snapshot normal
    echo "frames 60"; swipe; echo "frames 60"
    echo "dump played_d.json"
} > first.play
"$bin" play --clock $clock --data-dir data --script first.play > first.out
printf 'boot\nui menu.json\n' | "$bin" play --clock $clock --data-dir data --script - > second.out

python3 - <<'PY'
import json
import re

def ui(name):
    return json.load(open(name))

def items(state):
    return [w["item"] for w in state["windows"]]

def window(state, item):
    return next(w for w in state["windows"] if w["item"] == item)

boots = [json.loads(l) for l in open("first.out") if '"boot"' in l]
assert [(b["boot"], b["screen"]) for b in boots] == [("stopped", "ConformCancelView"), ("done", "NewPlayerView")], boots
assert "TapTap" in window(ui("signin.json"), "ConformCancelView")["texts"]["LabelText"]
assert items(ui("signin.json")) == ["SplashView", "ConformCancelView"]
assert items(ui("naming.json")) == ["NewPlayerView"]
short = ui("short.json")
assert items(short) == ["NewPlayerView", "ConformView"], items(short)
assert window(short, "NewPlayerView")["texts"]["LabelName"] == "ab"
assert window(short, "ConformView")["texts"]["LabelText"] == "名字太短啦,最少3个字"
assert window(ui("named.json"), "NewPlayerView")["texts"]["LabelName"] == "abc玩家"

# Each step: its page, the moves it allows (move, rotate, fast, fastest) and the pointers
# that show the player what to do.
H, R, D = "Point/Hand", "ArrowRight", "ArrowDown"
steps = {
    1: ((False, False, False, False), set()),
    2: ((False, True, False, False), {H}),
    3: ((True, False, False, False), {H, R}),
    4: ((False, False, False, True), {H, D}),
    5: ((False, False, False, False), set()),
    7: ((False, False, False, False), {H}),
    8: ((False, False, False, True), {H, D}),
    9: ((False, False, False, False), set()),
    12: ((False, False, False, False), {H}),
}
titles = set()
for step, (allowed, pointers) in steps.items():
    state = ui("step%d.json" % step)
    assert items(state) == ["GameView", "GuideView"], (step, items(state))
    guide = window(state, "GuideView")
    assert guide["controllers"]["step"] == step, (step, guide["controllers"])
    assert {H, R, D} & set(guide["images"]) == pointers, (step, guide["images"])
    assert ("ButtonContinue" in guide["buttons"]) == (step == 12), step
    titles.add(guide["texts"]["title"])
    d = json.load(open("step%d_d.json" % step))
    got = tuple(d["input"][k] for k in ("canMove", "canRotate", "canSpeedHigh", "canSpeedMax"))
    assert got == allowed, (step, got)
    assert d["isGuide"] is True and d["gameInProgress"] is True
    assert d["ads"]["bannerShown"] is False, step
    # The tutorial's four items are in the slots from the start.
    slots = window(state, "GameView")["controllers"]
    assert all(slots["ListSkill/%d/empty" % i] == 1 for i in range(4)), (step, slots)
assert len(titles) == len(steps), titles  # a page of its own for every step
assert json.load(open("step4_d.json"))["offx"] > json.load(open("step3_d.json"))["offx"]  # moved right

# The thirteenth advance: a Normal game on the game screen, with every move.
assert items(ui("normal.json")) == ["GameView"], items(ui("normal.json"))
normal = json.load(open("normal_d.json"))
assert normal["isGuide"] is False and normal["gameType"] == "normal"
assert normal["gameInProgress"] is True and normal["gameUIPause"] is False
assert all(normal["input"].values()), normal["input"]
assert normal["score"] > 0 and normal["skillBag"] == [10000, 10001, 10004, 10005]
assert re.fullmatch("abc玩家[0-9]{4}", normal["roleName"]), normal["roleName"]  # as typed, and its number
played = json.load(open("played_d.json"))
assert played["gameInProgress"] is True and played["gamePause"] is False

# The next run of the program: a returning player at the main menu.
boots = [json.loads(l) for l in open("second.out") if '"boot"' in l]
assert [(b["boot"], b["screen"]) for b in boots] == [("done", "MainMenuView")], boots
assert items(ui("menu.json")) == ["MainMenuView"]
PY
grep -q '"log":"####GuideStep.Next"' first.out || { echo "no guide step"; exit 1; }
[ "$(grep -c '"log":"####GuideStep.Next"' first.out)" -eq 14 ] || { echo "not 14 advances of the guide"; exit 1; }

# Without a data folder there is nothing to log into: start-up goes on as for a returning player.
printf 'boot\n' | "$bin" play --clock $clock --script - | grep -q '"boot":"done","screen":"MainMenuView"' || { echo "no offline boot"; exit 1; }
play_refused 1 "line 1: 'boot' takes no arguments" 'boot now\n' --clock $clock --script -
echo "first run ok"
