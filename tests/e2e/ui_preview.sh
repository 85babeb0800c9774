#!/usr/bin/env bash
# sandwell ui preview: every item the game creates loads from the package and draws, with
# each page of its own controllers; bad names are refused with exit 1, bad usage with 2.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_bin "$1"
e2e_tmp

items="ComGoodsTips ComHold CommonLoading DailyRankItem DebugItem NextBlockItem PropItem
PropPickItem PropPickSelItem RankItem RewardItem SkillItem ConformCancelView ConformGetMoneyView
ConformRebornView ConformUnlockZenView ConformView DebugView GameOverView GameView GetGoodsView
GuideView MainMenuView NewPlayerView PackBagView PauseView PickSkillView RankView SettingView
SplashView ToastView"
# Controllers and their last pages, so each item is also drawn with its look changed.
declare -A pages=(
  [GameView]="OnSkill=1 virtual=1" [GameOverView]="type=2" [GuideView]="step=12"
  [MainMenuView]="state=2 gift=1 zenUnlock=1 ButtonUnlock/closeAd=1" [RankView]="rankType=2 empty=2"
  [ConformUnlockZenView]="colseAd=1" [PickSkillView]="empty=0" [PackBagView]="empty=1"
  [SkillItem]="empty=0" [NextBlockItem]="Next=0" [PropPickSelItem]="empty=1" [DailyRankItem]="rankType=0"
)
count=0
for item in $items; do
  "$bin" ui preview "$item" --out "$tmp/$item.png"
  args=()
  for p in ${pages[$item]:-}; do args+=(--page "$p"); done
  if [ ${#args[@]} -gt 0 ]; then "$bin" ui preview "$item" --out "$tmp/$item-pages.png" "${args[@]}"; fi
  count=$((count + 1))
done
python3 - "$tmp" <<'PY'
import os, struct, sys
for f in sorted(os.listdir(sys.argv[1])):
    head = open(os.path.join(sys.argv[1], f), "rb").read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f
    assert struct.unpack(">II", head[16:24]) == (1080, 2340), f
PY
[ "$count" = 31 ] || { echo "previewed $count items"; exit 1; }
# A dialog and the guide over the game screen, as the game shows them.
"$bin" ui preview PauseView --over GameView --modal yes --out "$tmp/pause-over.png"
"$bin" ui preview GuideView --over GameView --page step=Hold --out "$tmp/guide-over.png"

expect() {  # expect CODE MESSAGE-PART ARGS...
  local code=$1 part=$2; shift 2
  set +e; out=$("$bin" ui "$@" 2>&1); rc=$?; set -e
  [ "$rc" = "$code" ] || { echo "ui $*: exit $rc, expected $code: $out"; exit 1; }
  grep -qF -- "$part" <<<"$out" || { echo "ui $*: no '$part' in: $out"; exit 1; }
}
expect 1 "no component 'NoSuchView'" preview NoSuchView --out "$tmp/x.png"
expect 1 "has no page 'nine'" preview GameView --out "$tmp/x.png" --page OnSkill=nine
expect 1 "no controller 'ButtonHold/empty'" preview GameView --out "$tmp/x.png" --page ButtonHold/empty=1
expect 2 "missing option --out" preview GameView
expect 1 "no component 'Nowhere'" preview ConformView --over Nowhere --out "$tmp/x.png"
expect 2 "CONTROLLER=PAGE" preview GameView --out "$tmp/x.png" --page virtual
echo "$count items previewed"
