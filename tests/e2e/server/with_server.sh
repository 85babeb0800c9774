#!/usr/bin/env bash
# with_server.sh SCRIPT BIN: runs an e2e script against a `sandwell server` instead of the
# embedded service. The server listens on a free loopback port with a data folder of its
# own; the script gets, in place of the program, a wrapper that is the program but for two
# commands: `play` plays against the server (--server, and --backend for its title-data,
# which writes the server's store) with the run's --clock written to the server's clock file
# first, so the service keeps the run's day; `backend` works on the server's data folder.
# A script that looks into the service's folder itself finds it in $SANDWELL_E2E_STORE.
# The server is stopped after the script, and must stop cleanly.
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
script=$(realpath "$1")
e2e_bin "$2"
e2e_tmp

start_server "$tmp/server" --data-dir "$tmp/store" --clock-file "$tmp/clock"

cat > "$tmp/sandwell" <<WRAPPER
#!/usr/bin/env bash
set -euo pipefail
case "\${1:-}" in
play)
    shift
    args=()
    while [ \$# -gt 0 ]; do
        case "\$1" in
        --clock) printf '%s\n' "\$2" > "$tmp/clock.new" && mv "$tmp/clock.new" "$tmp/clock"
                 args+=("\$1" "\$2"); shift 2 ;;
        --backend) shift 2 ;;  # every player's service is the server
        *) args+=("\$1"); shift ;;
        esac
    done
    exec "$bin" play --server "$url" --backend "$tmp/store" "\${args[@]}" ;;
backend)
    shift
    args=()
    while [ \$# -gt 0 ]; do
        case "\$1" in
        --data-dir) args+=(--data-dir "$tmp/store"); shift 2 ;;
        *) args+=("\$1"); shift ;;
        esac
    done
    exec "$bin" backend "\${args[@]}" ;;
*) exec "$bin" "\$@" ;;
esac
WRAPPER
chmod +x "$tmp/sandwell"

rc=0
SANDWELL_E2E_STORE="$tmp/store" bash "$script" "$tmp/sandwell" || rc=$?
stop_server
[ $rc -eq 0 ] || exit $rc
# The script's players went through the server: its store holds their accounts.
"$bin" backend --data-dir "$tmp/store" show accounts | grep -q '"PlayFabId"' ||
    { echo "no account reached the server"; exit 1; }
