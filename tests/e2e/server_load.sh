#!/usr/bin/env bash
# Many players at once through one `sandwell server`: `sandwell loadtest` plays them against
# it, then checks that every best is on its board at its place, every inventory is what was
# granted less what was consumed, every count and daily record is what was sent, and that no
# request failed. The server then stops cleanly and its store passes the integrity check.
# The load test takes only servers on this machine, and bounded numbers.
#   server_load.sh BIN    (the suite plays 8 players for 3 s; SERVER_LOAD_PLAYERS=200
#                          SERVER_LOAD_SECONDS=60 play more, by hand)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"
players=${SERVER_LOAD_PLAYERS:-8}
seconds=${SERVER_LOAD_SECONDS:-3}
echo $clock > clock  # noon in UTC+8: the daily board does not turn

# Refused before anything is played, in one line, exit 2: another machine, numbers out of
# bounds, a URL that is not http(s).
refused() {
    rc=0
    "$bin" loadtest "$@" > out 2> err || rc=$?
    [ $rc -eq 2 ] && [ ! -s out ] && [ "$(wc -l < err)" -ge 1 ] || { echo "loadtest $*: exit $rc, $(cat err)"; exit 1; }
}
refused --server http://192.0.2.1:8040 --players 2 --seconds 1
[ "$(wc -l < err)" -eq 1 ] && grep -q "not on this machine" err || { echo "another machine: $(cat err)"; exit 1; }
refused --server http://127.0.0.1:8040 --players 1001 --seconds 1
refused --server http://127.0.0.1:8040 --players 2 --seconds 601
refused --server http://127.0.0.1:8040 --players 0 --seconds 1
refused --server ftp://127.0.0.1:8040 --players 2 --seconds 1

start_server server --data-dir store --clock-file clock

rc=0
"$bin" loadtest --server "$url" --players "$players" --seconds "$seconds" > load.out 2> load.err || rc=$?
cat load.out
[ $rc -eq 0 ] && grep -q '^result: passed' load.out || { echo "the load test failed ($rc): $(cat load.err)"; exit 1; }
grep -q "^checked: $players players" load.out || { echo "not every player was checked"; exit 1; }

stop_server
"$bin" backend --data-dir store check > check.out || { echo "the store fails its check: $(cat check.out)"; exit 1; }
echo "server_load ok"
