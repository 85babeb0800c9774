#!/usr/bin/env bash
# A returning player, driven by clicks and swipes from `boot`: the bag, both leaderboards and
# the settings opened and closed; a Normal game with two items picked (and consumed by the
# embedded service) saved and quit; Zen unlocked with three videos, played and saved; the
# daily challenge saved; the Normal save offered again, resumed and abandoned; the daily and
# Zen saves, never lost meanwhile, resumed and played to game over and back.
# Every way of leaving a game returns to the main menu with the stage cleared.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
# 10:00 on 2 January 2027 in UTC+8: the day's built-in level (the third image) holds Static sand.
clock=2027-01-02T02:00:00Z

printf 'login\n' | "$bin" play --clock $clock --data-dir data --script - > setup.out  # a player with a name
{
    echo "boot"
    snapshot menu1
    echo "click MainMenuView/ButtonPack"; echo "ui bag.json"; echo "click PackBagView/ButtonClose"
    echo "click MainMenuView/ButtonRank"; echo "ui rank.json"; echo "click RankView/ButtonBack"
    echo "click MainMenuView/ButtonRankDaily"; echo "ui rank_daily.json"; echo "click RankView/ButtonBack"
    echo "click MainMenuView/ButtonSetting"; echo "slide SettingView/SliderMusic 40"
    echo "click SettingView/ButtonVision"; echo "ui setting.json"; echo "click SettingView/ButtonBack"
    echo "ui menu1b.json"
    # Normal with two items, saved and quit.
    echo "click MainMenuView/ButtonStart"
    echo "click PickSkillView/ListPack/0"; echo "click PickSkillView/ListPack/1"; echo "ui pick.json"
    echo "click PickSkillView/ButtonOk"; snapshot normal
    echo "frames 60"; swipe_drops 3
    echo "click GameView/ButtonPause"; echo "dump normal_saved_d.json"; echo "click PauseView/ButtonSave"; snapshot saved
    # Zen: three videos unlock it.
    echo "ad watch"; echo "click MainMenuView/ButtonUnlock"; echo "ui unlock1.json"
    echo "ad watch"; echo "click ConformUnlockZenView/ButtonOk"; echo "ui unlock2.json"
    echo "ad watch"; echo "click ConformUnlockZenView/ButtonOk"; echo "ui thanks.json"
    echo "click ConformView/ButtonOk"; echo "ui unlocked.json"
    echo "click MainMenuView/ButtonZen"; echo "click PickSkillView/ButtonOk"; echo "dump zen_d.json"
    echo "frames 60"; swipe_drops 2
    echo "click GameView/ButtonPause"; echo "dump zen_saved_d.json"; echo "click PauseView/ButtonSave"; snapshot saved_zen
    echo "click ConformGetMoneyView/ButtonCancel"  # the third opening offers the support video
    # The daily challenge, saved and quit.
    echo "click MainMenuView/ButtonDaily"; echo "click PickSkillView/ButtonOk"; echo "dump daily_d.json"
    echo "frames 60"; swipe_drops 2
    echo "click GameView/ButtonPause"; echo "dump daily_saved_d.json"; echo "click PauseView/ButtonSave"; snapshot saved_daily
    # The Normal save offered and resumed, then abandoned.
    echo "click MainMenuView/ButtonStart"; echo "ui question.json"; echo "click ConformCancelView/ButtonOk"
    echo "ui resumed.json"; echo "dump resumed_d.json"
    echo "click GameView/ButtonPause"; echo "click PauseView/ButtonBack"; echo "click ConformCancelView/ButtonOk"
    snapshot abandoned
    # The daily save resumed (no try used), to game over and back.
    echo "click MainMenuView/ButtonDaily"; echo "ui question_daily.json"; echo "click ConformCancelView/ButtonOk"
    echo "dump resumed_daily_d.json"
    swipe_drops 80
    echo "ui offer.json"; echo "click ConformRebornView/ButtonAbandon"; echo "ui over.json"
    echo "click GameOverView/ButtonBack"; snapshot over_daily
    # The Zen save is still there: resumed, to game over and back.
    echo "click MainMenuView/ButtonZen"; echo "ui question_zen.json"; echo "click ConformCancelView/ButtonOk"
    echo "dump resumed_zen_d.json"
    swipe_drops 80
    echo "click ConformRebornView/ButtonAbandon"; echo "click GameOverView/ButtonBack"; snapshot over_zen
} > menu.play
"$bin" play --clock $clock --data-dir data --script menu.play > menu.out
ls data > files.txt
printf 'login\ninventory\ndump inventory_d.json\n' | "$bin" play --clock $clock --data-dir data --script - > inventory.out

python3 - <<'PY'
import json

def ui(name):
    return json.load(open(name))

def dump(name):
    return json.load(open(name + "_d.json"))

def items(name):
    return [w["item"] for w in ui(name)["windows"]]

def window(name, item):
    return next(w for w in ui(name)["windows"] if w["item"] == item)

def counts(d):
    return {p["id"]: p["count"] for p in d["package"]}

def sand(d):  # grains of each colour outside the falling group (they may still be sliding)
    return [sum(r.count(c) for r in d["rows"]) for c in "0123#"]

boots = [json.loads(l) for l in open("menu.out") if '"boot"' in l]
assert [(b["boot"], b["screen"]) for b in boots] == [("done", "MainMenuView")], boots

# The menu at start: Zen locked behind its unlock button, two daily tries, today's date.
menu = window("menu1.json", "MainMenuView")
start = dump("menu1")
assert menu["controllers"]["zenUnlock"] == 0 and "ButtonZen" not in menu["buttons"], menu["buttons"]
assert menu["texts"]["ButtonUnlock/LabelNumber"] == "0/3"
assert menu["texts"]["ButtonDaily/title"] == "每日挑战(2/2)", menu["texts"]
assert start["curDataTime"].startswith("2027-01-02 10:00"), start["curDataTime"]
assert menu["texts"]["ButtonDaily/LabelDay"] == "2", menu["texts"]

# The bag, the leaderboards and the settings, each closed again.
assert items("bag.json") == ["MainMenuView", "PackBagView"], items("bag.json")
assert window("bag.json", "PackBagView")["lists"]["ListPack"] == len(start["package"])
assert items("rank.json") == ["MainMenuView", "RankView"]
assert window("rank.json", "RankView")["controllers"]["rankType"] == 0  # the Normal tab
assert window("rank_daily.json", "RankView")["controllers"]["rankType"] == 1  # the daily tab
setting = window("setting.json", "SettingView")
assert abs(setting["values"]["SliderMusic"] - 40) < 1, setting["values"]
assert setting["texts"]["ButtonVision/title"] == "开启", setting["texts"]  # vibration now off
assert items("menu1b.json") == ["MainMenuView"]

# Two items picked: in the first slots of the game, and used up on the service.
pick = window("pick.json", "PickSkillView")
chosen = [pick["icons"]["ListPick/%d/LoaderItem" % i] for i in range(2)]
normal = window("normal.json", "GameView")
assert [normal["icons"]["ListSkill/%d/LoaderItem" % i] for i in range(2)] == chosen, normal["icons"]
bag = dump("normal")["skillBag"]
assert len(bag) == 2 and dump("normal")["gameType"] == "normal"
inventory = counts(json.load(open("inventory_d.json")))
for item in bag:
    assert inventory.get(item, 0) == counts(start)[item] - 1, (item, inventory, counts(start))

# Every way of leaving a game: the main menu, nothing left of the game.
for name, mode in [("saved", "normal"), ("saved_zen", "zen"), ("saved_daily", "daily"),
                   ("abandoned", "normal"), ("over_daily", "daily"), ("over_zen", "zen")]:
    expected = ["MainMenuView", "ConformGetMoneyView"] if name == "saved_zen" else ["MainMenuView"]
    assert items(name + ".json") == expected, (name, items(name + ".json"))
    assert ui(name + ".json")["modalWait"] is False, name
    d = dump(name)
    assert d["gameType"] == mode and d["gameInProgress"] is False, (name, d["gameType"])
    assert d["rows"] == ["." * 80] * 250, name
    assert d["ads"]["bannerShown"] is False, name

# The Zen unlock: its progress, the thanks, the Zen button.
assert window("unlock1.json", "ConformUnlockZenView")["values"]["ProgressBar"] > 33
assert window("unlock2.json", "MainMenuView")["texts"]["ButtonUnlock/LabelNumber"] == "2/3"
assert window("thanks.json", "ConformView")["texts"]["LabelText"].endswith("禅模式已解锁！感谢支持")
assert window("unlocked.json", "MainMenuView")["controllers"]["zenUnlock"] == 1
assert "ButtonZen" in window("unlocked.json", "MainMenuView")["buttons"]
assert dump("zen")["gameType"] == "zen" and dump("zen")["gameInProgress"] is True

# The daily challenge used a try, its resumed game none, and it ended at game over.
assert dump("daily")["gameType"] == "daily" and dump("daily")["leftCount"] == 1
assert dump("resumed_daily")["gameType"] == "daily" and dump("resumed_daily")["leftCount"] == 1
assert items("offer.json") == ["GameView", "ConformRebornView"], items("offer.json")
assert items("over.json") == ["GameView", "GameOverView"], items("over.json")
assert window("over_daily.json", "MainMenuView")["texts"]["ButtonDaily/title"] == "每日挑战(1/2)"

# The saves: offered again, resumed as they were; each outlived the other modes' games.
for question, saved, resumed in [("question.json", "normal_saved", "resumed"),
                                 ("question_daily.json", "daily_saved", "resumed_daily"),
                                 ("question_zen.json", "zen_saved", "resumed_zen")]:
    assert items(question) == ["MainMenuView", "ConformCancelView"], items(question)
    assert sand(dump(resumed)) == sand(dump(saved)) and sum(sand(dump(saved))) > 0, resumed
    assert dump(resumed)["score"] == dump(saved)["score"] and dump(resumed)["gameInProgress"] is True
assert items("resumed.json") == ["GameView"]
assert sand(dump("daily_saved"))[4] > 0  # the level's Static sand came back too
assert dump("resumed")["skillBag"] == bag
files = open("files.txt").read().split()
assert not [f for f in files if f.startswith("sd")], files  # each save was used up
PY
[ "$(grep -c '"log":"GameOver"' menu.out)" -eq 2 ] || { echo "not two game overs"; exit 1; }
echo "menu flow ok"
