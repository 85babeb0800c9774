#!/usr/bin/env bash
# Slow and broken clients against `sandwell server`: connections that send a byte a second,
# bodies that never end, connections that send nothing, a huge header, a huge body, invalid
# and deeply nested JSON. Each is refused or dropped by the server's limits and its
# ten-second request deadline, while a normal player's requests keep getting quick answers.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill -KILL $server 2> /dev/null; rm -rf "$tmp"' EXIT
cd "$tmp"

"$bin" server --listen 127.0.0.1:0 --data-dir store > server.out 2> server.err &
server=$!
for _ in $(seq 100); do grep -q 'listening on' server.out && break; sleep 0.1; done
port=$(sed -n 's/^sandwell server: listening on http:\/\/127.0.0.1://p' server.out)
[ -n "$port" ] || { echo "the server did not start: $(cat server.err)"; exit 1; }

python3 - "$port" <<'PY'
import json, socket, sys, threading, time
port = int(sys.argv[1])
TITLE = "5A7D1"

def connect():
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    return s

def answer_of(s):
    """The status and JSON body of one answer; the connection is read until it closes."""
    data = b""
    while True:
        try:
            chunk = s.recv(65536)
        except (ConnectionResetError, socket.timeout):
            break
        if not chunk:
            break
        data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = [int(l.split(b":")[1]) for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")]
        if length and len(body) >= length[0]:
            break
    head, _, body = data.partition(b"\r\n\r\n")
    return int(head.split(b" ")[1]), json.loads(body or b"null")

def post(s, op, body, ticket=None, close=False):
    headers = "POST /Client/%s HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: %d\r\n" % (op, len(body))
    if ticket:
        headers += "X-Authorization: %s\r\n" % ticket
    if close:
        headers += "Connection: close\r\n"
    s.sendall(headers.encode() + b"\r\n" + body)
    return answer_of(s)

# The slow clients, each in its thread: when did the server close it?
dropped = {}
def slow(name, start):
    s = connect()
    s.settimeout(1)
    began = time.monotonic()
    try:
        if start:
            s.sendall(start)
        while time.monotonic() - began < 20:
            s.sendall(b"a")
            try:
                if s.recv(4096) == b"":
                    break
            except socket.timeout:
                pass
    except (BrokenPipeError, ConnectionResetError):
        pass
    dropped[name] = time.monotonic() - began
    s.close()

def silent(name):
    s = connect()
    s.settimeout(20)
    began = time.monotonic()
    try:
        s.recv(1)
    except (ConnectionResetError, socket.timeout):
        pass
    dropped[name] = time.monotonic() - began

threads = []
for i in range(30):
    threads.append(threading.Thread(target=slow, args=("header%d" % i, b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\n")))
for i in range(10):
    threads.append(threading.Thread(target=slow, args=("body%d" % i, b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 60000\r\n\r\n{")))
for i in range(10):
    threads.append(threading.Thread(target=silent, args=("silent%d" % i,)))
for t in threads:
    t.start()
time.sleep(0.5)

# Broken requests are refused at once, with the service's error fields.
refusals = [
    (b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nX-Pad: " + b"a" * 100000 + b"\r\n\r\n", 431),
    (b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n" + b" " * 100000, 413),
    (b"GARBAGE\r\n\r\n", 400),
]
for raw, status in refusals:
    s = connect()
    s.sendall(raw)
    got, body = answer_of(s)
    assert got == status and body["code"] == status and body["errorMessage"], (raw[:40], got, body)
    s.close()
for body, needle in [(b"{not json", "not JSON"), (b"[" * 10000 + b"]" * 10000, "deeper than 32")]:
    s = connect()
    got, answer = post(s, "GetTime", body, close=True)
    assert got == 400 and answer["error"] == "InvalidParams" and needle in answer["errorMessage"], answer

# A normal player meanwhile: logged in, then a request every half second, each answered fast.
s = connect()
status, login = post(s, "LoginWithCustomID", json.dumps({"TitleId": TITLE, "CustomId": "steady", "CreateAccount": True}).encode(), close=True)
assert status == 200, login
ticket = login["data"]["SessionTicket"]
slowest = 0
for i in range(26):
    began = time.monotonic()
    s = connect()
    status, answer = post(s, "GetTime", b"{}", ticket, close=True)
    assert status == 200 and answer["data"]["Time"] > 0, answer
    slowest = max(slowest, time.monotonic() - began)
    s.close()
    time.sleep(0.5)
assert slowest < 1.0, "a normal request waited %.2f s" % slowest

for t in threads:
    t.join()
assert len(dropped) == 50, sorted(dropped)
late = {k: round(v, 1) for k, v in dropped.items() if not 8 <= v <= 14}
assert not late, "not dropped at the ten-second deadline: %s" % late
PY

kill -TERM $server
rc=0; wait $server || rc=$?
server=
[ $rc -eq 0 ] || { echo "the server stopped with $rc: $(cat server.err)"; exit 1; }
echo "server_clients ok"
