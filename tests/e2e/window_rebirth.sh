#!/usr/bin/env bash
# The game in a window on a virtual display, played with the mouse and the keys: a returning
# player starts a Normal game from the menu, drops groups until the game is lost, and takes
# the rebirth (复活, the video watched, 关闭, 收下). Then, with no input at all, the game must
# go on: the picture keeps changing while the upper sand bursts, the wait runs out and the next
# groups fall. The loop once slept there, with the rebirth's wait pending, until the next key.
# Nothing is asserted about time: each step waits, generously, for the log line or picture that
# shows it, and each click gives its screen seconds to slide in.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_bin "$1"
for tool in xvfb-run xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "window_rebirth: $tool is missing (scripts/deps installs it)"; exit 1; }
done
if [ -z "${WINDOW_REBIRTH_DISPLAY:-}" ]; then
    exec env WINDOW_REBIRTH_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$bin"
fi

e2e_tmp
cd "$tmp"
pid=""
e2e_at_exit '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null'
export SDL_AUDIODRIVER=dummy  # no sound card on a CI machine

fail() { echo "window_rebirth: $*"; echo "--- the window's log:"; grep -v "^ALSA" window.log | tail -40; exit 1; }

# A returning player on this machine: signed in to the store and named.
printf 'login\nwait\n' | "$bin" play --data-dir data --script - > login.out
grep -q '"login":"done"' login.out || { cat login.out; echo "window_rebirth: the login did not finish"; exit 1; }

# In a sanitizer build the window's own leak check is off: the X and D-Bus libraries that SDL
# loads (and unloads at exit) keep allocations of theirs that cannot be told from ours. Every
# other check of the sanitizers stays, and the headless runs of the same game keep theirs.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$bin" --data-dir data 2> window.log &
pid=$!

# Seconds, in half-second turns, until the window's log has the line `text`.
logged() { grep -qF -- "$1" window.log; }
wait_log() {
    local turns=$(($2 * 2))
    for ((k = 0; k < turns; ++k)); do
        logged "$1" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the window ended while waiting for \"$1\""
        sleep 0.5
    done
    fail "no \"$1\" in the window's log after $2 s"
}

wid=""
for ((k = 0; k < 120; ++k)); do
    wid=$(xdotool search --name '^sandwell' 2>/dev/null | head -1 || true)
    [ -z "$wid" ] || break
    sleep 0.5
done
[ -n "$wid" ] || fail "no window appeared"

# A point of the phone's 1080 x 2340 layout (y down) in the window, which shows the phone
# area centred at the largest scale that fits.
eval "$(xdotool getwindowgeometry --shell "$wid")"
at() {
    python3 -c "
w, h, x, y = $WIDTH, $HEIGHT, $1, $2
s = min(w / 1080, h / 2340)
print(round((w - 1080 * s) / 2 + x * s), round((h - 2340 * s) / 2 + y * s))"
}
click() {
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(at "$1" "$2") click 1
    sleep 3  # the screen it opens slides in
}

wait_log "===玩家数据加载End===" 120   # the login is done: the main menu comes
sleep 3
click 540 600                         # the menu's Normal start
click 730 2030                        # the item picking's start, with no items
wait_log "Successfully submitted count_play_times_start" 60

# Drops until a group lands above the well.
for ((k = 0; k < 400; ++k)); do
    logged "[info] GameOver" && break
    xdotool key space  # to the window under the pointer
    sleep 0.3
done
wait_log "[info] GameOver" 10
sleep 3
click 730 1550                        # 复活: the rebirth offer's video
wait_log "onAdVideoStartEvent" 60
wait_log "onAdVideoEndEvent" 180      # the clip has run; its end card waits
click 944 104                         # 关闭
wait_log "RewardAd End" 60            # the reward is granted: the reward screen comes
sleep 2
click 540 1510                        # 收下

# From here on no input: the picture must keep changing. Three changes in a row show the game
# going on; four equal pictures in a row (six seconds without a frame) show it stood still.
shot() { xwd -silent -id "$wid" -out "shot$1.xwd"; }
changes=0
still=0
shot 0
for ((k = 1; k <= 60; ++k)); do
    sleep 2
    shot "$k"
    if cmp -s "shot$((k - 1)).xwd" "shot$k.xwd"; then
        changes=0
        still=$((still + 1))
        [ "$still" -lt 3 ] || fail "the game stood still after the rebirth: the window slept with its wait pending"
    else
        still=0
        changes=$((changes + 1))
        [ "$changes" -lt 3 ] || break
    fi
    rm -f "shot$((k - 1)).xwd"
done
[ "$changes" -ge 3 ] || fail "the picture did not keep changing after the rebirth"

kill -TERM "$pid"  # SDL turns it into a window close
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the window exited with $rc"
echo "window_rebirth: the game went on after the rebirth"
