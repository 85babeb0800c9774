#!/usr/bin/env bash
# sandwell play drives whole games through the game screen and its dialogs by click: pause
# and continue, save and quit, resume from the menu, the rebirth offer (a video closed early,
# then one watched on the desktop ad network) with its reward screen, the game-over screen and back to the
# menu; a game abandoned after the question; and elements a finger cannot use are refused.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

{
    echo "login"  # the online services with the ad network; a video loads ahead
    echo "frames 90"
    echo "start normal 10000 10004"
    echo "frames 60"
    echo "click GameView/ButtonPause"
    echo "ui paused.json"
    echo "click PauseView/ButtonContinue"
    echo "frames 30"
    echo "click GameView/ButtonPause"
    echo "click PauseView/ButtonSave"
    echo "ui menu.json"
    echo "click MainMenuView/ButtonStart"
    echo "ui question.json"
    echo "click ConformCancelView/ButtonOk"
    echo "ui resumed.json"
    drops 40
    echo "ui offer.json"
    echo "ad close"  # the player closes the video after a second
    echo "click ConformRebornView/ButtonAd"
    echo "frames 180"
    echo "ui still_offered.json"
    echo "ad watch"  # then sits through the next one (ten seconds)
    echo "click ConformRebornView/ButtonAd"
    echo "frames 720"
    echo "ui reward.json"
    echo "click GetGoodsView/ButtonOk"
    echo "frames 90"
    echo "ui reborn.json"
    drops 40
    echo "ui over.json"
    echo "click GameOverView/ButtonBack"
    echo "ui back.json"
} > game.play
"$bin" play --clock $clock --data-dir data --script game.play > game.out

python3 - <<'PY'
import json

def ui(name):
    return json.load(open(name))

def items(state):
    return [w["item"] for w in state["windows"]]

paused = ui("paused.json")
assert items(paused) == ["GameView", "PauseView"], items(paused)
assert paused["windows"][1]["modal"] is True
assert paused["windows"][0]["buttons"]["ListSkill/0"] is True
assert paused["windows"][0]["buttons"]["ListSkill/2"] is False
assert items(ui("menu.json")) == ["MainMenuView"], items(ui("menu.json"))
assert items(ui("question.json")) == ["MainMenuView", "ConformCancelView"]
resumed = ui("resumed.json")
assert items(resumed) == ["GameView"], items(resumed)
assert resumed["windows"][0]["controllers"]["ListSkill/0/empty"] == 1  # the saved bag is back
assert items(ui("offer.json")) == ["GameView", "ConformRebornView"], items(ui("offer.json"))
assert items(ui("still_offered.json")) == ["GameView", "ConformRebornView"]
reward = ui("reward.json")
assert items(reward) == ["GameView", "GetGoodsView"], items(reward)
texts = reward["windows"][1]["texts"]
assert [texts["ListMain/%d/LabelCount" % i] for i in range(4)] == ["1"] * 4, texts
reborn = ui("reborn.json")
assert items(reborn) == ["GameView"], items(reborn)
slots = reborn["windows"][0]["controllers"]
assert all(slots["ListSkill/%d/empty" % i] == 1 for i in range(4)), slots
over = ui("over.json")
assert items(over) == ["GameView", "GameOverView"], items(over)
assert over["windows"][1]["controllers"]["type"] == 0
assert over["windows"][1]["texts"]["LabelScore"] == over["windows"][0]["texts"]["Lable"]
assert items(ui("back.json")) == ["MainMenuView"], items(ui("back.json"))
assert ui("back.json")["modalWait"] is False and ui("back.json")["popup"] is None
PY
grep -q '"event":"ERebirth"' game.out || { echo "no rebirth"; exit 1; }
[ "$(grep -c '"log":"GameOver"' game.out)" -eq 2 ] || { echo "not two game overs"; exit 1; }

# Abandoned after the question, once cancelled.
printf 'start normal\nframes 60\nclick GameView/ButtonPause\nclick PauseView/ButtonBack\nclick ConformCancelView/ButtonCancel\nui cancelled.json\nclick PauseView/ButtonBack\nclick ConformCancelView/ButtonOk\nui abandoned.json\n' \
    | "$bin" play --clock $clock --script - > abandon.out
python3 - <<'PY'
import json
items = lambda n: [w["item"] for w in json.load(open(n))["windows"]]
assert items("cancelled.json") == ["GameView", "PauseView"], items("cancelled.json")
assert items("abandoned.json") == ["MainMenuView"], items("abandoned.json")
PY

# The tuning screen: a slider dragged, a number typed; a long press still clicks.
printf 'start normal\nframes 10\nclick GameView/ButtonTest\nslide DebugView/ListMain/1/SliderBar 150\ntype DebugView/ListMain/3/LabelEditNum 5\nui tuning.json\ndump tuned.json\nclick DebugView/ButtonContinue\nlongpress GameView/ButtonPause\nui long.json\n' \
    | "$bin" play --clock $clock --script - > tuning.out
python3 - <<'PY'
import json
tuning = json.load(open("tuning.json"))["windows"][-1]
assert tuning["item"] == "DebugView", tuning["item"]
assert tuning["texts"]["ListMain/3/LabelEditNum"] == "0.025", tuning["texts"]
assert abs(json.load(open("tuned.json"))["normalSpeed"] - 150) < 1
assert [w["item"] for w in json.load(open("long.json"))["windows"]] == ["GameView", "PauseView"]
PY

# What a finger cannot use is an error naming it.
check() { play_refused 1 "$1" "$2" --clock $clock --script -; }
check "line 2: no element GameView/ButtonNope" 'start normal\nclick GameView/ButtonNope\n'
check "line 2: GameView/ButtonCancel is not shown" 'start normal\nclick GameView/ButtonCancel\n'
check "line 2: PauseView is not shown" 'start normal\nclick PauseView/ButtonSave\n'
check "line 4: GameView/ButtonHold is not touchable" 'start normal\nframes 2\nclick GameView/ButtonHold\nclick GameView/ButtonHold\n'
check "line 2: GameView/ListSkill/3 is not touchable" 'start normal 10000\nclick GameView/ListSkill/3\n'
check "line 3: GameView/ButtonPause is covered by" 'start normal\nclick GameView/ButtonPause\nclick GameView/ButtonPause\n'
check "unknown item '99'" 'start normal 99\n'
echo "ui game ok"
