#!/usr/bin/env bash
# The screenshots of docs/screens: the game screen and its dialogs as a game shows them,
# played headless by `sandwell play` and drawn at 1080 x 2340, then halved for the README.
#   tools/make_screenshots.sh [build/bin/sandwell]
# Needs ImageMagick's `convert` for the halving.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/bin/sandwell}")
out="$root/docs/screens"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cd "$tmp"

# Groups dropped across the well (with this seed the twelfth makes the first clear).
fill() {
    for m in -24 40 -12 28 0 52 -18 16 -30 34 8; do echo "move $m"; echo drop; echo "frames 40"; done
    echo "frames 25"
    echo "move -6"
    echo drop
}
drops() { for _ in $(seq 1 "$1"); do echo drop; echo frames 40; done; }
shoot() { echo "screenshot $tmp/$1.png"; }

{
    echo "login"  # the online services and the desktop ad network; a video loads ahead
    echo "frames 90"
    echo "start normal 10000 10004 10005"
    fill
    echo "frames 34"  # the clear bursting, its caption and its points
    shoot game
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
    echo "frames 30"
    shoot menu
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
} > shots.play
"$bin" play --seed 7 --data-dir data --script shots.play > /dev/null

for shot in game pause abandon rebirth reward gameover menu unlock_zen message; do
    convert "$shot.png" -resize 50% -strip "$out/$shot.png"
done
echo "screenshots in $out"
