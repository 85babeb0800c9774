# shellcheck shell=bash
# What the e2e scripts share: their start (strict mode, the program under test, a work folder
# removed at exit), the fixed wall clock of their runs, a server on a free loopback port, and
# the `sandwell play` script lines they have in common. Every script begins with
#     source "$(dirname "$(realpath "$0")")/lib/common.sh"
#     e2e_start "$1"     # or e2e_bin and e2e_tmp, for a script that stays in the source tree
# and may add steps to the exit with e2e_at_exit.
set -euo pipefail

# Most runs' wall clock: noon of 15 June 2027 in UTC+8, far from the day's turn, so that a run
# shows the same dates on any day. A script that needs another day sets its own.
# shellcheck disable=SC2034
clock=2027-06-15T04:00:00Z

# --- start and exit ---

tmp=
server=
server_log=
e2e_exit_steps=()

# e2e_at_exit COMMAND: runs COMMAND (a line of shell) when the script ends, however it ends,
# before the work folder goes.
e2e_at_exit() { e2e_exit_steps+=("$1"); }

e2e_exit() {
    local step
    for step in "${e2e_exit_steps[@]}"; do eval "$step" || true; done
    [ -z "$server" ] || kill -KILL "$server" 2> /dev/null || true
    [ -z "$tmp" ] || rm -rf "$tmp"
}
trap e2e_exit EXIT

# e2e_bin BIN: the program under test, as an absolute path (the scripts change folders).
e2e_bin() {
    [ -n "${1:-}" ] || { echo "usage: $(basename "$0") PATH-TO-SANDWELL"; exit 2; }
    bin=$(realpath "$1")
}

# e2e_tmp: a new work folder in $tmp, removed at exit.
e2e_tmp() { tmp=$(mktemp -d); }

# e2e_start BIN: the program, and a work folder that is the current folder from here on.
e2e_start() {
    e2e_bin "$1"
    e2e_tmp
    cd "$tmp"
}

fail() { echo "$1"; exit 1; }

# play_refused RC TEXT SCRIPT ARGS...: `sandwell play ARGS` fed SCRIPT (a printf format) on
# standard input exits RC, within 20 s, with TEXT on standard error (kept in the file err).
play_refused() {
    local want=$1 text=$2 script=$3 rc=0
    shift 3
    # shellcheck disable=SC2059
    printf "$script" | timeout 20 "$bin" play "$@" > out 2> err || rc=$?
    if [ $rc -ne "$want" ] || ! grep -qF -- "$text" err; then
        fail "play $* < '$script': rc=$rc, expected $want and '$text': $(head -c 300 err)"
    fi
}

# --- a server ---

# start_server LOG ARGS...: `sandwell server` on a free loopback port with ARGS, its output in
# LOG.out and LOG.err; waits until it listens and sets $server (its pid) and $url. A server
# still running at exit is killed.
start_server() {
    local log=$1
    shift
    "$bin" server --listen 127.0.0.1:0 "$@" > "$log.out" 2> "$log.err" &
    server=$!
    server_log=$log
    for _ in $(seq 300); do
        grep -q 'listening on' "$log.out" && break
        kill -0 "$server" 2> /dev/null || fail "the server did not start: $(cat "$log.err")"
        sleep 0.1
    done
    url=$(sed -n 's/^sandwell server: listening on //p' "$log.out")
    [ -n "$url" ] || fail "the server did not start: $(cat "$log.err")"
}

# stop_server: SIGTERM, and the server must stop cleanly (exit 0).
stop_server() {
    local rc=0
    kill -TERM "$server"
    wait "$server" || rc=$?
    server=
    [ $rc -eq 0 ] || fail "the server stopped with $rc: $(cat "$server_log.err")"
}

# --- script lines of `sandwell play` ---

# N groups dropped one after the other, each given time to land.
drops() { for _ in $(seq 1 "$1"); do printf 'drop\nframes 40\n'; done; }

# A finger swiped down the well: the group drops at once.
swipe() {
    echo "touch begin 540 1400"
    for y in 1360 1320 1280 1240 1200; do echo "touch move 540 $y"; done
    echo "touch end 540 1200"
}
swipe_drops() { for _ in $(seq 1 "$1"); do swipe; echo "frames 40"; done; }

# A finger dragged from the middle of the well to its right wall.
drag_right() {
    echo "touch begin 400 1200"
    for x in 500 600 700 800 900 1000 1070; do echo "touch move $x 1200"; done
    echo "touch end 1070 1200"
}

# A tap at X Y (screen pixels, y up from the bottom edge).
tap() { printf 'touch begin %s %s\ntouch end %s %s\n' "$1" "$2" "$1" "$2"; }

# The screens as NAME.json and the game's state as NAME_d.json.
snapshot() { echo "ui $1.json"; echo "dump $1_d.json"; }

# A new player logging in and named NAME on the naming screen.
named_login() {
    echo login
    echo "open NewPlayerView"
    echo "clear NewPlayerView/GroupForm/LabelName"
    echo "type NewPlayerView/GroupForm/LabelName $1"
    echo "click NewPlayerView/GroupForm/ButtonStart"
}

# A game of MODE that scores: the sand spread over the floor, recoloured into one band that
# clears, then played to its end.
band_game() {
    echo "start $1"
    echo "frames 60"
    for x in -40 -32 -24 -16 -8 0 8 16 24 32 40; do printf 'move %s\ndrop\nframes 40\n' $x; done
    for x in 2 10 18 26 34 42 50 58 66 74 78; do echo "skill ColorChangeYellow $x 3"; done
    to_game_over
}

# The game played to its end: drops until the well overflows, the rebirth declined, and the
# game over's score submitted.
to_game_over() {
    echo "frames 120"
    drops 80
    echo "click ConformRebornView/ButtonAbandon"
    echo wait
}

# daily_level ROWS: a daily level value of ROWS full rows of one colour, which clear at the
# first sand tick.
daily_level() {
    python3 -c "import base64, gzip, json, sys
print(json.dumps({'levelData': base64.b64encode(gzip.compress(bytes(40 * int(sys.argv[1])))).decode()}))" "$1"
}
