#!/usr/bin/env bash
# The figures of one `sandwell server` on this machine with 1,000,000 ranked accounts:
#   - latency (p50, p99) of every operation the game sends, over HTTP, under a light load
#     (8 players; targets: p99 at most 5 ms for the reads, 10 ms for the changes);
#   - requests per second of the mixed load of 200 players at once (target: 5,000, no error);
#   - the server's memory: resident and its peak, of which the heap (RssAnon) and the pages
#     of the store's file the writer maps (RssFile, the kernel's cache, given back at need).
# The store is made once (ranked_store, about 15 s) and kept for the next runs.
#   bench/server_figures.sh [BUILD_DIR]
#   FIGURES_STORE=DIR  FIGURES_ACCOUNTS=N  FIGURES_PLAYERS=N  FIGURES_SECONDS=S  change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
bin=$build/bin/sandwell
accounts=${FIGURES_ACCOUNTS:-1000000}
store=${FIGURES_STORE:-${TMPDIR:-/tmp}/sandwell-figures-$accounts}
players=${FIGURES_PLAYERS:-200}
seconds=${FIGURES_SECONDS:-30}
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill -TERM $server 2> /dev/null; rm -rf "$work"' EXIT

if [ ! -e "$store/backend.sqlite" ]; then
    echo "making a store of $accounts ranked accounts in $store"
    "$build/bin/ranked_store" "$store" "$accounts"
fi
"$bin" server --listen 127.0.0.1:0 --data-dir "$store" > "$work/server.out" 2> "$work/server.err" &
server=$!
for _ in $(seq 1200); do grep -q 'listening on' "$work/server.out" && break; sleep 0.1; done
url=$(sed -n 's/^sandwell server: listening on //p' "$work/server.out")
[ -n "$url" ] || { echo "the server did not start: $(cat "$work/server.err")"; exit 1; }
memory() { grep -E '^(VmRSS|VmHWM|RssAnon|RssFile)' "/proc/$server/status" | tr -s ' \t' ' ' | tr '\n' ' '; echo; }
echo "server on $accounts accounts, at rest: $(memory)"

echo "== latency, 8 players for $seconds s"
"$bin" loadtest --server "$url" --players 8 --seconds "$seconds"
echo "== throughput, $players players for $seconds s"
"$bin" loadtest --server "$url" --players "$players" --seconds "$seconds"
echo "server after the load: $(memory)"
kill -TERM $server
wait $server
server=
