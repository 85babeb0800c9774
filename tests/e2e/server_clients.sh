#!/usr/bin/env bash
# Slow and broken clients against `sandwell server`: connections that send a byte a second,
# bodies that never end, connections that send nothing, a huge header, a huge body, invalid
# and deeply nested JSON. Each is refused or dropped by the server's limits and its
# ten-second request deadline, while a normal player's requests keep getting quick answers.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

start_server server --data-dir store
port=${url##*:}

python3 - "$port" <<'PY'
import json, select, socket, sys, time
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

# The slow clients, on non-blocking sockets served by one loop (no threads: the runs under
# faketime break Python's thread start): each sends its start, then a byte a second.
slow = []
def open_slow(name, start, drip=True):
    s = connect()
    s.setblocking(False)
    if start:
        s.send(start)
    slow.append({"name": name, "sock": s, "drip": drip, "closed": None})
for i in range(30):
    open_slow("header%d" % i, b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\n")
for i in range(10):
    open_slow("body%d" % i, b"POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 60000\r\n\r\n{")
for i in range(10):
    open_slow("silent%d" % i, b"", drip=False)
opened = time.monotonic()
next_drip = opened

def serve_slow(wait):
    """Drips the slow clients' bytes when due and notes when the server closed each."""
    global next_drip
    now = time.monotonic()
    live = [c for c in slow if c["closed"] is None]
    if now >= next_drip:
        next_drip += 1
        for c in live:
            if c["drip"]:
                try:
                    c["sock"].send(b"a")
                except OSError:
                    c["closed"] = now - opened
    # poll(), not sleep() or select(): under faketime those two refuse their time-outs.
    waiting = select.poll()
    for c in slow:
        if c["closed"] is None:
            waiting.register(c["sock"], select.POLLIN)
    for fd, _ in waiting.poll(int(wait * 1000)):
        c = next(c for c in slow if c["sock"].fileno() == fd)
        try:
            if c["sock"].recv(4096) == b"":
                c["closed"] = time.monotonic() - opened
        except BlockingIOError:
            pass
        except OSError:
            c["closed"] = time.monotonic() - opened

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
    until = time.monotonic() + 0.5
    while time.monotonic() < until:
        serve_slow(0.05)
assert slowest < 2.0, "a normal request waited %.2f s" % slowest

while time.monotonic() - opened < 18 and any(c["closed"] is None for c in slow):
    serve_slow(0.05)
late = {c["name"]: c["closed"] and round(c["closed"], 1) for c in slow if c["closed"] is None or not 8 <= c["closed"] <= 16}
assert not late, "not dropped at the ten-second deadline: %s" % late
PY

stop_server
echo "server_clients ok"
