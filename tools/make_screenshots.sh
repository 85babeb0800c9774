#!/usr/bin/env bash
# The screenshots of docs/screens: every screen of the game as a player meets it, played
# headless by `sandwell play` on one embedded backend and drawn at 1080 x 2340, then halved
# for the README.
#   tools/make_screenshots.sh [build/bin/sandwell]
# Needs python3, and ImageMagick's `convert` for the halving. Run it away from midnight in
# UTC+8, when the daily board starts afresh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/bin/sandwell}")
out="$root/docs/screens"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cd "$tmp"

shoot() { echo "screenshot $tmp/$1.png"; }
# Groups dropped across the well (with seed 7 the twelfth makes the first clear).
fill() {
    for m in -24 40 -12 28 0 52 -18 16 -30 34 8; do echo "move $m"; echo drop; echo "frames 40"; done
    echo "frames 25"
    echo "move -6"
    echo drop
}
drops() { for _ in $(seq 1 "$1"); do echo drop; echo frames 40; done; }
# A finger on the well: a tap, and a quick swipe down from a point.
tap() { echo "touch begin $1 $2"; echo "touch end $1 $2"; }
flick() { echo "touch begin $1 $2"; echo "touch move $1 $(($2 - 200))"; echo "touch move $1 $(($2 - 500))"; echo "touch end $1 $(($2 - 600))"; }
# Every player on one service; each has a data folder (its store account) of its own.
play() { "$bin" play --seed "${2:-7}" --backend backend --data-dir "players/$1" --script - > /dev/null; }

# A new player as start-up meets one: the splash, its intro and the login; 30 frames more
# and the naming screen is up.
first_run() {
    echo "wait"  # the online services connect
    echo "open SplashView"
    echo "frames 96"  # the intro has played; the login is done, the splash waits for its end
}
# Today's daily level (UTC+8): N full rows of one colour, cleared at once for 160 points a row.
daily_level() {
    local rows
    rows=$(python3 -c "import base64,gzip; print(base64.b64encode(gzip.compress(bytes(80 * $1))).decode())")
    echo "title-data $(date -u -d '+8 hours' +%F) {\"levelData\": \"$rows\"}"
}
# A daily game through the picking screen, played out without the rebirth, back to the menu.
daily_game() {
    daily_level "$1"
    echo "open PickSkillView daily"
    echo "click PickSkillView/ButtonOk"
    drops 60
    echo "click ConformRebornView/ButtonAbandon"
    echo "click GameOverView/ButtonBack"
    echo "wait"
}

# Players on the board: each is named on the naming screen and plays one daily game. The
# backend keeps a name with a four-digit number, which the boards show after a "#" and the
# menu's top five leaves out. Each player's seed draws its number.
seed=1
for player in 方块达人:6 小石头:5 Sandy:3 Momo猫🐱:2 流沙阿青:1; do
    seed=$((seed + 1))
    {
        first_run
        echo "frames 30"
        echo "clear NewPlayerView/GroupForm/LabelName"
        echo "type NewPlayerView/GroupForm/LabelName ${player%:*}"
        echo "click NewPlayerView/GroupForm/ButtonStart"
        daily_game "${player#*:}"
    } | play "${player%:*}" "$seed"
done

# The player of the screenshots: the first run and the tutorial's first steps played by
# finger, then a daily game.
{
    first_run
    shoot splash
    echo "frames 30"
    echo "clear NewPlayerView/GroupForm/LabelName"
    echo "type NewPlayerView/GroupForm/LabelName 沙小明"
    shoot naming
    echo "click NewPlayerView/GroupForm/ButtonStart"
    echo "frames 60"
    tap 540 1300  # the group turns
    echo "frames 20"
    shoot guide_move
    echo "touch begin 500 1300"  # and is dragged to the right wall
    for x in $(seq 560 60 1040); do echo "touch move $x 1300"; done
    echo "touch end 1040 1300"
    echo "frames 20"
    flick 540 1500  # it drops and the first clear bursts
    echo "frames 60"
    shoot guide_clear
    echo "frames 120"
    shoot guide_hold
    daily_game 4
} | play me

# A maker's grant: more items for the bag and the picking screen.
id=$("$bin" backend --data-dir backend show accounts |
     python3 -c "import json, sys; print(next(a['PlayFabId'] for a in json.load(sys.stdin) if a['DisplayName'].startswith('沙小明')))")
for item in 10006:2 10007:1 10008:3 20001:1; do
    "$bin" backend --data-dir backend grant "$id" "${item%:*}" "${item#*:}" > /dev/null
done

# The returning player: a game through its dialogs, then the menu and every screen it opens.
{
    echo "login"  # the online services and the desktop ad network; a video loads ahead
    echo "frames 90"
    echo "start normal 10000 10004 10005"
    fill
    echo "frames 34"  # the clear bursting, its caption and its points
    shoot game
    echo "click GameView/ButtonTest"
    shoot tuning
    echo "click DebugView/ButtonContinue"
    echo "click GameView/ButtonPause"
    shoot pause
    echo "click PauseView/ButtonBack"
    shoot abandon
    echo "click ConformCancelView/ButtonCancel"
    echo "click PauseView/ButtonContinue"
    drops 40
    shoot rebirth
    echo "ad watch"  # the video is watched to its end (ten seconds)
    echo "click ConformRebornView/ButtonAd"
    echo "frames 720"
    shoot reward
    echo "click GetGoodsView/ButtonOk"
    echo "frames 90"
    drops 40
    shoot gameover
    echo "click GameOverView/ButtonBack"
    echo "frames 60"  # the daily hint has popped up
    shoot menu
    echo "click MainMenuView/ButtonSetting"
    shoot settings
    echo "click SettingView/ButtonBack"
    echo "click MainMenuView/ButtonRankDaily"
    shoot rank
    echo "click RankView/ButtonBack"
    echo "click MainMenuView/ButtonPack"
    shoot bag
    echo "click PackBagView/ButtonClose"
    echo "ad watch"
    echo "click MainMenuView/ButtonUnlock"
    echo "frames 720"
    shoot unlock_zen  # one video of three
    for _ in 2 3; do
        echo "ad watch"
        echo "click ConformUnlockZenView/ButtonOk"
        echo "frames 720"
    done
    shoot message
    echo "click ConformView/ButtonOk"
    shoot menu_zen
    echo "click MainMenuView/ButtonStart"
    for slot in 0 1 3; do echo "click PickSkillView/ListPack/$slot"; done
    shoot pick
} | play me

for shot in *.png; do
    convert "$shot" -resize 50% -strip "$out/$shot"
done
echo "screenshots in $out"
