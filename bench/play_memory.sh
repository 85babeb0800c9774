#!/usr/bin/env bash
# The peak memory (maximum resident set size) of `sandwell play` for a returning player run
# through start-up, games and every screen: `boot` to the menu, the bag, both leaderboards, the
# settings, the item picking, a Normal game with the tuning screen, the pause menu and its
# abandon question, the rebirth offer with its video and reward screen, the game over, the
# three Zen unlock videos and their dialogs, the naming screen and a tutorial game with its
# guide. Headless, as the tools run: nothing is drawn. Target: 40 MiB. The smallest of RUNS
# runs (5), each on a fresh data folder.
#   bench/play_memory.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build}")/bin/sandwell
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock=2027-01-02T02:00:00Z

drops() { for _ in $(seq 1 "$1"); do echo drop; echo "frames 40"; done; }
{
    echo "boot"
    echo "click MainMenuView/ButtonPack"; echo "click PackBagView/ButtonClose"
    echo "click MainMenuView/ButtonRank"; echo "click RankView/ButtonBack"
    echo "click MainMenuView/ButtonRankDaily"; echo "click RankView/ButtonBack"
    echo "click MainMenuView/ButtonSetting"; echo "slide SettingView/SliderMusic 40"; echo "click SettingView/ButtonBack"
    echo "click MainMenuView/ButtonStart"; echo "click PickSkillView/ListPack/0"; echo "click PickSkillView/ButtonOk"
    echo "frames 60"; drops 3
    echo "click GameView/ButtonTest"; echo "click DebugView/ButtonContinue"
    echo "click GameView/ButtonPause"; echo "click PauseView/ButtonBack"
    echo "click ConformCancelView/ButtonCancel"; echo "click PauseView/ButtonContinue"
    drops 80
    echo "ad watch"; echo "rebirth"; echo "frames 90"
    drops 80
    echo "click GameOverView/ButtonBack"; echo "frames 60"
    echo "ad watch"; echo "click MainMenuView/ButtonUnlock"; echo "frames 720"
    for _ in 2 3; do echo "ad watch"; echo "click ConformUnlockZenView/ButtonOk"; echo "frames 720"; done
    echo "click ConformView/ButtonOk"
    echo "open NewPlayerView"; echo "frames 30"
    echo "start guide"; echo "frames 600"
} > "$work/every_screen.play"

best=
for run in $(seq 1 "$runs"); do
    rm -rf "$work/data"
    printf 'login\n' | "$bin" play --clock $clock --data-dir "$work/data" --script - > /dev/null
    /usr/bin/time -f %M -o "$work/rss" "$bin" play --clock $clock --data-dir "$work/data" \
        --script "$work/every_screen.play" > "$work/out" 2> "$work/err" ||
        { echo "run $run failed: $(tail -1 "$work/err")"; exit 1; }
    kb=$(cat "$work/rss")
    echo "run $run: peak $kb KiB"
    if [ -z "$best" ] || [ "$kb" -lt "$best" ]; then best=$kb; fi
done
awk -v kb="$best" 'BEGIN { printf "peak resident memory of sandwell play through every screen: %.1f MiB (smallest of the runs)\n", kb / 1024 }'
