#!/usr/bin/env python3
"""scripts/soak against a stand-in game that breaks in one way at a time: each fault must fail the
soak and show in its column; a sound game must pass.

usage: SoakFaultsTest.py PATH/TO/scripts/soak
"""
import os
import stat
import subprocess
import sys
import tempfile

# Plays like the game as far as the soak can tell: a headless summary on stdout, a SQLite store
# in the data folder, and `prefs list`. FAULT in the environment says what goes wrong.
FAKE_GAME = r'''#!/usr/bin/env python3
import json, os, signal, sqlite3, sys
args = sys.argv[1:]
data = args[args.index("--data-dir") + 1]
store = os.path.join(data, "prefs.sqlite")
def read():
    con = sqlite3.connect(store)
    con.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)")
    keys = dict(con.execute("SELECT key, value FROM prefs"))
    return con, keys
if args[0] == "prefs":
    con, keys = read()
    for k in sorted(keys):
        print("%s\tint\t%s" % (k, keys[k]))
    sys.exit(0)
fault = os.environ.get("FAULT", "")
levels = int(args[args.index("--stop-after-levels") + 1])
ended = 0 if fault == "hang" else levels
con, keys = read()
high = int(keys.get("HighScoreLevel", 1)) + ended
wins = int(keys.get("TotalGameWins", 0)) + ended + (1 if fault == "store" else 0)
for k, v in (("GameLaunchCount", int(keys.get("GameLaunchCount", 0)) + 1), ("HighScoreLevel", high),
             ("TotalGameWins", wins)):
    con.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (k, v))
con.commit()
con.close()
if fault == "corrupt":
    with open(store, "r+b") as f:
        f.seek(100)
        f.write(b"\xff" * 3000)
if fault == "crash":
    os.kill(os.getpid(), signal.SIGSEGV)
if fault == "nan":
    print("non-finite velocity in Plane", file=sys.stderr)
if fault == "report":
    print("==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x1", file=sys.stderr)
print(json.dumps({"levelsCompleted": ended, "levelsFailed": 0, "nonFinite": 1 if fault == "nan" else 0,
                  "currentLevel": high, "gameState": "Finished", "planeState": "PlaneLanded", "seconds": 1.0}))
'''

# fault: the column of the monkey's table row that must show it (index in the row's words).
COLUMNS = ["pass", "seed", "levels", "completed", "failed", "games", "stuck", "crashes", "nonFinite",
           "reports", "store", "wall"]
CASES = [
    ("", None),
    ("crash", ("crashes", "1")),
    ("nan", ("nonFinite", "1")),
    ("report", ("reports", "1")),
    ("store", ("store", "BAD")),
    ("corrupt", ("store", "BAD")),
    ("hang", ("stuck", "1")),
]


def main():
    soak = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        game = os.path.join(work, "game")
        with open(game, "w") as f:
            f.write(FAKE_GAME)
        os.chmod(game, os.stat(game).st_mode | stat.S_IXUSR)
        for fault, (column, value) in [(c[0], c[1] or ("store", "ok")) for c in CASES]:
            env = dict(os.environ, FAULT=fault)
            r = subprocess.run([sys.executable, soak, "3", "1", "--pass", "monkey", "--binary", game, "--nice", "0",
                                "--keep", os.path.join(work, "keep")],
                               capture_output=True, text=True, env=env)
            want = 0 if not fault else 1
            rows = [l.split() for l in r.stdout.splitlines() if l.startswith("monkey ") and l.split()[1] == "1"]
            shown = rows[0][COLUMNS.index(column)] if rows and len(rows[0]) == len(COLUMNS) else None
            if r.returncode != want or shown != value:
                failures.append("fault %r: exit %d (want %d), %s %r (want %r)\n%s%s" % (
                    fault or "none", r.returncode, want, column, shown, value, r.stdout, r.stderr))
    for f in failures:
        print(f)
    print("%d of %d cases as expected" % (len(CASES) - len(failures), len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
