#!/usr/bin/env bash
# A kill never leaves a backend write half done. `sandwell play` on a fresh data folder logs a
# new player in and names it, opens the gift container, consumes an item, takes a daily try
# and plays the daily game to its end, whose score is submitted; it is killed (SIGKILL) at a
# random moment of one of those steps. After every kill the embedded service's database
# passes SQLite's integrity check and holds each step whole or not at all, in the order the
# steps ran; then a new run on the same folders logs in to the same account.
#   backend_kill.sh BIN     (the suite runs 18 kills; BACKEND_KILLS=300 runs 300 by hand, and
#                            BACKEND_KILL_SEED=N another seeded series, to replay a failure)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

python3 - "$bin" "${BACKEND_KILLS:-18}" "${BACKEND_KILL_SEED:-1}" <<'PY'
import base64, gzip, json, os, random, select, shutil, signal, sqlite3, subprocess, sys, time

bin, kills, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(seed)

# Every run plays at one fixed moment of the service's clock, so the day is always the same.
CLOCK = "2027-06-15T04:00:00Z"
# The day's level (two full rows of one colour, cleared at the first sand tick, so the game
# has a score).
level = json.dumps({"levelData": base64.b64encode(gzip.compress(bytes(80))).decode()})
with open("writes.play", "w") as f:
    f.write("title-data 2027-06-15 %s\n" % level)
    f.write("login\nunlock 20001\nconsume 10000\ndaily\nframes 120\n")
    f.write("drop\nframes 40\n" * 30)
    f.write("click ConformRebornView/ButtonAbandon\nwait\n")
with open("after.play", "w") as f:
    f.write("login\ndump after.json\n")

# Each step ends with a line of the run's output; the first online command's first log line
# comes once the database is open (and, on a fresh folder, seeded).
STEPS = ["seed", "login", "unlock", "consume", "daily", "score"]
ENDS = {"seed": lambda l: "log" in l and l.get("frame") == 0,
        "login": lambda l: l.get("login") == "done",
        "unlock": lambda l: l.get("unlock") == "done",
        "consume": lambda l: l.get("consume") == "done",
        "daily": lambda l: l.get("daily") == "done"}  # the score's step ends with the run


def start(folder, script):
    return subprocess.Popen([bin, "play", "--seed", "1", "--clock", CLOCK, "--data-dir", folder, "--script", script],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def lines(proc):
    for text in proc.stdout:
        yield json.loads(text)


def reference():
    """An unkilled run: when each step ends, in seconds after the start."""
    began = time.monotonic()
    proc, ends, out = start("ref", "writes.play"), {}, []
    for l in lines(proc):
        out.append(l)
        for step, ended in ENDS.items():
            if step not in ends and ended(l):
                ends[step] = time.monotonic() - began
    ends["score"] = time.monotonic() - began
    if proc.wait() != 0 or set(ends) != set(STEPS):
        sys.exit("the unkilled run failed: %s" % [l for l in out if "log" not in l and "event" not in l])
    return ends


def database(folder):
    """A copy of the service's files as a new program would open them, or None."""
    path = os.path.join(folder, "backend.sqlite")
    if not os.path.exists(path):
        return None
    shutil.rmtree("copy", ignore_errors=True)
    os.mkdir("copy")
    for suffix in ("", "-wal"):
        if os.path.exists(path + suffix):
            shutil.copy(path + suffix, "copy/backend.sqlite" + suffix)
    return sqlite3.connect("copy/backend.sqlite")


def state(folder):
    """The steps the database holds, checked to be whole and in order."""
    db = database(folder)
    if db is None:
        return {"done": [], "account": None}
    check = db.execute("PRAGMA integrity_check").fetchall()
    if check != [("ok",)]:
        raise AssertionError("integrity_check: %s" % check[:5])
    tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    if "accounts" not in tables:
        raise AssertionError("a database without the service's tables")
    accounts = db.execute("SELECT id, playfab_id, display_name FROM accounts").fetchall()
    owned = lambda table: db.execute("SELECT count(*) FROM %s" % table).fetchone()[0]
    if not accounts:
        for table in ("inventory", "user_data", "player_statistics"):
            if owned(table):
                raise AssertionError("%s rows without an account" % table)
        return {"done": ["seed"], "account": None}
    if len(accounts) != 1:
        raise AssertionError("%d accounts for one player" % len(accounts))
    account, playfab, name = accounts[0]
    held = dict(db.execute("SELECT item_id, remaining_uses FROM inventory WHERE account = ?", (account,)))
    uses = dict(db.execute("SELECT item_id, uses_per_grant FROM catalog"))
    start_items = {}
    for item, count in db.execute("SELECT item_id, count FROM starting_items"):
        start_items[item] = start_items.get(item, 0) + count * uses[item]
    opened = dict(start_items)
    del opened["20001"]
    for (item,) in db.execute("SELECT item_id FROM container_contents WHERE container_id = '20001'"):
        opened[item] = opened.get(item, 0) + uses[item]
    unlocked = "20001" not in held
    base = opened if unlocked else start_items
    consumed = base["10000"] - held.get("10000", 0)
    if consumed not in (0, 1) or {k: v for k, v in held.items() if k != "10000"} != \
            {k: v for k, v in base.items() if k != "10000"}:
        raise AssertionError("the items are neither the starting ones nor the container's, once consumed "
                             "or not: %s" % sorted(held.items()))
    record = db.execute("SELECT value FROM user_data WHERE account = ? AND key = 'PlayerData'", (account,)).fetchone()
    tried = False
    if record:
        daily = json.loads(record[0])
        counts = [daily[m] for m in ("daily_left_count", "daily_add_count")]
        if not all(isinstance(c, dict) and len(c) == 1 for c in counts):
            raise AssertionError("the daily record is not one count a day: %s" % record[0])
        (left,), (added,) = (list(c.values()) for c in counts)
        if added != 0 or left not in (1, 2):
            raise AssertionError("the daily counters do not add up: %s" % record[0])
        tried = left == 1
    score = db.execute("SELECT p.value FROM player_statistics p JOIN statistics s ON s.id = p.stat "
                       "WHERE s.name = 'high_score_daily' AND p.account = ?", (account,)).fetchone()
    if score and score[0] != 160:
        raise AssertionError("a daily score of %s, not the game's 160" % score[0])
    flags = [True, True, name is not None, unlocked, consumed == 1, tried, score is not None]
    order = ["seed", "account", "name", "unlock", "consume", "daily", "score"]
    done = [step for step, flag in zip(order, flags) if flag]
    if done != order[:len(done)]:
        raise AssertionError("steps done out of order: %s" % done)
    return {"done": done, "account": playfab, "name": name}


ends = reference()
final = state("ref")
if final["done"][-1] != "score":
    sys.exit("the unkilled run left %s" % final["done"])
print("backend_kill: an unkilled run takes %.0f ms; %s" %
      (1000 * ends["score"], ", ".join("%s by %.1f" % (s, 1000 * ends[s]) for s in STEPS)))

TARGETS = STEPS
tally = {}
for k in range(1, kills + 1):
    step = TARGETS[(k - 1) % len(TARGETS)] if k <= len(TARGETS) else random.choice(TARGETS)
    index = STEPS.index(step)
    since = ends[STEPS[index - 1]] if index else 0.0
    delay = random.uniform(0, 1.2 * (ends[step] - since))
    shutil.rmtree("run", ignore_errors=True)
    os.mkdir("run")
    proc = start("run/data", "writes.play")
    if index:
        for l in lines(proc):
            if ENDS[STEPS[index - 1]](l):
                break
    select.select([], [], [], delay)  # not time.sleep, which fails under faketime
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    where = "kill %d (seed %d: in %s, %.1f ms after it began)" % (k, seed, step, 1000 * delay)
    try:
        before = state("run/data")
        after = subprocess.run([bin, "play", "--clock", CLOCK, "--data-dir", "data", "--script", "../after.play"], cwd="run",
                               capture_output=True, text=True)
        ended = [json.loads(l) for l in after.stdout.splitlines()]
        login = [l for l in ended if "login" in l]
        if after.returncode != 0 or not login or login[0]["login"] != "done":
            raise AssertionError("the next run did not log in: %s %s" % (login, after.stderr.strip()[-300:]))
        now = state("run/data")
        dump = json.load(open("run/after.json"))
        if now["account"] != dump["roleId"] or (before["account"] and now["account"] != before["account"]):
            raise AssertionError("the next run is another account: %s, then %s" % (before["account"], now["account"]))
        if now["name"] != final["name"]:
            raise AssertionError("the account is named %r, not %r" % (now["name"], final["name"]))
        if not set(now["done"]) - set(before["done"]) <= {"seed", "account", "name"}:
            raise AssertionError("the next run did more than log in: %s, then %s" % (before["done"], now["done"]))
    except (AssertionError, ValueError, KeyError, TypeError, sqlite3.Error) as e:
        sys.exit("%s: %s: %s" % (where, type(e).__name__, e))
    last = before["done"][-1] if before["done"] else "nothing"
    tally[last] = tally.get(last, 0) + 1
print("backend_kill ok: %d kills; the database held, up to: %s" %
      (kills, ", ".join("%s %d" % (s, tally[s]) for s in ["nothing", "seed", "account", "name", "unlock",
                                                          "consume", "daily", "score"] if s in tally)))
PY
