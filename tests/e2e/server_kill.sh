#!/usr/bin/env bash
# The server killed (SIGKILL) at random moments while many players play against it, and
# started again on the same store and port. After every kill the store passes SQLite's
# integrity check. The players meet the failures, try again as after the error dialog (the
# same request id, so nothing is done twice; a new login once the server forgot them) and
# play on. At the end, with the server up, the load test's checks hold: nothing it was told
# was done is lost, nothing was done twice, and no request failed but those of the outages.
#   server_kill.sh BIN    (the suite kills 3 times; SERVER_KILLS=50 SERVER_KILL_PLAYERS=100
#                          kill more, by hand, and SERVER_KILL_SEED=N replays a series)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

python3 - "$bin" "${SERVER_KILLS:-3}" "${SERVER_KILL_PLAYERS:-8}" "${SERVER_KILL_SEED:-1}" <<'PY'
import datetime, random, re, select, signal, subprocess, sys, time

bin, kills, players, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
random.seed(seed)
# The service's clock: noon in UTC+8 on a fixed day, running on across restarts.
START = datetime.datetime(2027, 6, 15, 4, 0, 0)
began = time.monotonic()


def pause(seconds):
    select.select([], [], [], seconds)  # not time.sleep, which fails under faketime


def start(port):
    """The server on the store, its clock where it was; waits until it listens."""
    clock = START + datetime.timedelta(seconds=time.monotonic() - began)
    with open("clock", "w") as f:
        f.write(clock.strftime("%Y-%m-%dT%H:%M:%SZ") + "\n")
    for attempt in range(100):
        out = open("server.out", "w")
        proc = subprocess.Popen([bin, "server", "--listen", "127.0.0.1:%d" % port, "--data-dir", "store",
                                 "--clock-file", "clock"], stdout=out, stderr=open("server.err", "w"))
        for _ in range(600):
            text = open("server.out").read()
            found = re.search(r"listening on (\S+)", text)
            if found:
                return proc, found.group(1)
            if proc.poll() is not None:
                break
            pause(0.05)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
            sys.exit("the server did not start listening: %s" % open("server.err").read())
        pause(0.2)  # the port is still held by the killed server's connections
    sys.exit("the server could not start again: %s" % open("server.err").read())


def check(what):
    result = subprocess.run([bin, "backend", "--data-dir", "store", "check"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s: the store fails its check: %s %s" % (what, result.stdout, result.stderr))


server, url = start(0)
port = int(url.rsplit(":", 1)[1])
seconds = 3 * kills + 4
load = subprocess.Popen([bin, "loadtest", "--server", url, "--players", str(players), "--seconds", str(seconds),
                         "--outages"], stdout=open("load.out", "w"), stderr=open("load.err", "w"))
for k in range(1, kills + 1):
    pause(random.uniform(0.3, 2.0))
    server.send_signal(signal.SIGKILL)
    server.wait()
    check("kill %d (seed %d)" % (k, seed))
    server, _ = start(port)
if load.wait() != 0 or "result: passed" not in open("load.out").read():
    sys.exit("the load test failed after %d kills (seed %d):\n%s%s" %
             (kills, seed, open("load.out").read(), open("load.err").read()))
report = open("load.out").read()
print(report, end="")
away = int(re.search(r"(\d+) failures while the server was away", report).group(1))
if away == 0:
    sys.exit("no player met a failure: the kills missed the load")
server.send_signal(signal.SIGTERM)
if server.wait() != 0:
    sys.exit("the server stopped with %d: %s" % (server.returncode, open("server.err").read()))
check("the end")
print("server_kill ok: %d kills, %d failures met and gone past" % (kills, away))
PY
