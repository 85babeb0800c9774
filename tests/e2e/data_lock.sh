#!/usr/bin/env bash
# One program per data folder: while `sandwell play` or the window holds a data folder, a
# second program on it exits 1 naming the holder and changes nothing there, and the holder's
# saves survive; a killed holder leaves no lock behind.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
holder=
e2e_at_exit '[ -z "$holder" ] || kill -KILL $holder 2> /dev/null'

# Everything in the folder: name, inode, size, time of change, mode and content.
state() { (cd "$1" && for f in $(ls -A); do echo "$f $(stat -c '%i %s %y %a' "$f") $(md5sum < "$f")"; done); }
# Waits up to ten seconds for a file.
await() { for ((t = 0; t < 2000; t++)); do [ -s "$1" ] && return 0; sleep 0.005; done; fail "no $1 after 10 s"; }
# A second play on the folder: exit 1, the holder named on stderr, the folder untouched.
refused() {
    local before rc=0
    before=$(state data)
    printf 'start zen\nframes 10\nsave\n' | "$bin" play --data-dir data --script - > second.jsonl 2> err || rc=$?
    [ $rc -eq 1 ] || fail "a second program on the folder: exit $rc, not 1"
    grep -qx "play: the data folder data is in use by $1" err || fail "not named: $(cat err)"
    [ "$(state data)" = "$before" ] || fail "the second program changed the folder"
    [ ! -s second.jsonl ] || fail "the second program played: $(head -c 300 second.jsonl)"
}

# play holds the folder while its script comes through a FIFO.
mkfifo commands
"$bin" play --data-dir data --script - < commands > first.jsonl &
holder=$!
exec 3> commands
printf 'start normal\nframes 30\nsave\ndump saved.json\n' >&3
await saved.json
refused "sandwell play (pid $holder)"
# A window on it stops before it opens (no display is needed to be told).
before=$(state data)
rc=0
"$bin" --data-dir data > /dev/null 2> err || rc=$?
[ $rc -eq 1 ] && grep -qx "sandwell: the data folder data is in use by sandwell play (pid $holder)" err ||
    fail "a window on the folder: exit $rc: $(cat err)"
[ "$(state data)" = "$before" ] || fail "the window changed the folder"
# The holder goes on, saves again and ends; its save is the one resumed.
printf 'resume normal\nframes 5\nsave\ndump saved2.json\n' >&3
exec 3>&-
wait $holder
holder=
printf 'resume normal\ndump resumed.json\n' | "$bin" play --data-dir data --script - > check.jsonl
grep -q '"no saved normal game to resume"' check.jsonl && fail "the holder's save was lost"
grep -q "存档损毁" check.jsonl && fail "the holder's save fingerprint was lost"

# Two first starts at once on a fresh folder: one runs, the other is refused or runs after
# it; the one account they make is never moved aside.
for ((k = 1; k <= 8; k++)); do
    rm -rf fresh
    pids=()
    for n in 1 2; do
        printf 'login\n' | "$bin" play --data-dir fresh --script - > "login$n.jsonl" 2> "login$n.err" &
        pids+=($!)
    done
    ran=0
    for n in 1 2; do
        rc=0
        wait "${pids[$((n - 1))]}" || rc=$?
        if [ $rc -eq 0 ]; then
            ran=$((ran + 1))
        else
            grep -q "^play: the data folder fresh is in use by sandwell play (pid " "login$n.err" ||
                fail "pair $k: exit $rc: $(cat "login$n.err")"
        fi
    done
    [ $ran -ge 1 ] || fail "pair $k: neither start ran"
    ls fresh | grep -q damaged && fail "pair $k: the database was moved aside: $(ls fresh)"
    accounts=$("$bin" backend --data-dir fresh show accounts | grep -c '"PlayFabId"') || true
    [ "$accounts" -eq 1 ] || fail "pair $k: $accounts accounts, not 1"
done

# The window holds the folder (under a virtual display) and is then killed: the lock goes
# with it.
if command -v xvfb-run > /dev/null; then
    rm -f data/lock
    SDL_AUDIODRIVER=dummy xvfb-run -a "$bin" --data-dir data > window.log 2>&1 &
    for ((t = 0; t < 2000; t++)); do grep -q " sandwell$" data/lock 2> /dev/null && break; sleep 0.005; done
    holder=$(cut -d' ' -f1 data/lock 2> /dev/null) || true
    [ -n "$holder" ] && kill -0 "$holder" 2> /dev/null || fail "no window took the folder: $(cat window.log)"
    refused "sandwell (pid $holder)"
    kill -KILL "$holder"
    wait || true
    holder=
fi
printf 'resume normal\n' | "$bin" play --data-dir data --script - > after.jsonl 2> err ||
    fail "the folder stayed locked after its holder died: $(cat err)"
echo "data_lock ok"
