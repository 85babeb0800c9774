#!/usr/bin/env bash
# with_server.sh SCRIPT BIN: runs an e2e script against a `sandwell server` instead of the
# embedded service. The server listens on a free loopback port with a data folder of its
# own; the script gets, in place of the program, a wrapper that is the program but for two
# commands: `play` plays against the server (--server, and --backend for its title-data,
# which writes the server's store) with the run's --clock written to the server's clock file
# first, so the service keeps the run's day; `backend` works on the server's data folder.
# A script that looks into the service's folder itself finds it in $SANDWELL_E2E_STORE.
# The server is stopped after the script, and must stop cleanly.
set -euo pipefail
script=$(realpath "$1")
bin=$(realpath "$2")
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill -KILL "$server" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$bin" server --listen 127.0.0.1:0 --data-dir "$work/store" --clock-file "$work/clock" \
    > "$work/server.out" 2> "$work/server.err" &
server=$!
for _ in $(seq 100); do
    grep -q 'listening on' "$work/server.out" && break
    kill -0 "$server" 2> /dev/null || { echo "the server did not start: $(cat "$work/server.err")"; exit 1; }
    sleep 0.1
done
url=$(sed -n 's/^sandwell server: listening on //p' "$work/server.out")
[ -n "$url" ] || { echo "the server did not start in time"; exit 1; }

cat > "$work/sandwell" <<WRAPPER
#!/usr/bin/env bash
set -euo pipefail
case "\${1:-}" in
play)
    shift
    args=()
    while [ \$# -gt 0 ]; do
        case "\$1" in
        --clock) printf '%s\n' "\$2" > "$work/clock.new" && mv "$work/clock.new" "$work/clock"
                 args+=("\$1" "\$2"); shift 2 ;;
        --backend) shift 2 ;;  # every player's service is the server
        *) args+=("\$1"); shift ;;
        esac
    done
    exec "$bin" play --server "$url" --backend "$work/store" "\${args[@]}" ;;
backend)
    shift
    args=()
    while [ \$# -gt 0 ]; do
        case "\$1" in
        --data-dir) args+=(--data-dir "$work/store"); shift 2 ;;
        *) args+=("\$1"); shift ;;
        esac
    done
    exec "$bin" backend "\${args[@]}" ;;
*) exec "$bin" "\$@" ;;
esac
WRAPPER
chmod +x "$work/sandwell"

rc=0
SANDWELL_E2E_STORE="$work/store" bash "$script" "$work/sandwell" || rc=$?
kill -TERM "$server"
stopped=0
wait "$server" || stopped=$?
server=
if [ $stopped -ne 0 ]; then
    echo "the server stopped with $stopped: $(cat "$work/server.err")"
    exit 1
fi
[ $rc -eq 0 ] || exit $rc
# The script's players went through the server: its store holds their accounts.
"$bin" backend --data-dir "$work/store" show accounts | grep -q '"PlayFabId"' ||
    { echo "no account reached the server"; exit 1; }
