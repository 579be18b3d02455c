# SPDX-License-Identifier: GPL-3.0-or-later
"""A game as a blind player plays it: keys only, with the screen reader Orca
speaking. Wins the program's first game at midnight, stores the name, loses
the second, and reads the mine box in flat review; checks what Orca said at
each step, from the SPEECH OUTPUT lines of its debug log, and prints the
whole transcript. Run inside a session bus of its own:

    dbus-run-session -- /usr/bin/python3 screen_reader_test.py GAME MIDNIGHT_KEYS"""
import glob
import os
import re
import subprocess
import sys
import tempfile

from screen_reader_session import ScreenReaderSession

game_path, midnight_keys = sys.argv[1], sys.argv[2]
failures = []
transcript = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what} {detail}")


def heard(session, what, step):
    """Runs a step, then returns what Orca said for it, once it is quiet."""
    step()
    said = session.quiet_speech()
    transcript.append((what, said))
    print(f"[{what}] {said!r}", flush=True)
    return said


# A button as Orca says it: its name, then its role, "Druckknopf" to Orca 43
# and "Knopf" to Orca 48.
BUTTON = re.compile(r"(.*) (?:Druck)?[Kk]nopf\.")


def buttons(said):
    """The names of the buttons Orca said, in order."""
    return [match.group(1) for match in map(BUTTON.fullmatch, said) if match]


def notices(said):
    """The lines that may be the game's notices, as words: Orca says the
    role's word before a notification that shows (Qt 6.4) and an
    announcement bare (Qt 6.8 on), each with or without a full stop."""
    return [line.removeprefix("Benachrichtigung ").rstrip(".") for line in said]


def keys_to(cursor, cell):
    """The keys that take the cursor from one cell to another: the layer
    keys first, then the arrows."""
    column, row, layer = cell
    moves = []
    moves += ["Prior" if layer > cursor[2] else "Next"] * abs(layer - cursor[2])
    moves += ["Right" if column > cursor[0] else "Left"] * abs(column - cursor[0])
    moves += ["Down" if row > cursor[1] else "Up"] * abs(row - cursor[1])
    return moves


plan = [line.split() for line in subprocess.run([midnight_keys], check=True, capture_output=True,
                                                  text=True).stdout.splitlines()]
wins = [tuple(map(int, cell)) for what, *cell in plan if what == "win"]
safe = next(tuple(map(int, cell)) for what, *cell in plan if what == "safe")
mine = next(tuple(map(int, cell)) for what, *cell in plan if what == "mine")
faketime = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
if not faketime:
    raise SystemExit("needs libfaketime (Debian's faketime package) to know where the mines fall")

session = ScreenReaderSession()
folder = tempfile.mkdtemp(prefix="quaderfeld-")
try:
    session.start()
    session.quiet_speech()
    # The program's clock says midnight, so its mines fall where the plan says.
    session.env.update(LD_PRELOAD=faketime[0], FAKETIME="2026-01-01 00:00:00", DONT_FAKE_MONOTONIC="1")
    game = session.spawn([game_path], cwd=folder)
    for variable in ("LD_PRELOAD", "FAKETIME", "DONT_FAKE_MONOTONIC"):
        del session.env[variable]
    session.wait_for_speech(lambda said: bool(buttons(said)), 60, "the game's first button")
    transcript.append(("the game starts", session.quiet_speech()))

    said = heard(session, "Tab to the board", lambda: session.keys("Tab", "Tab", "Tab"))
    check("the board is met at the cursor's cell", "Spalte 1, Zeile 1, Ebene 1: verdeckt" in buttons(said),
          repr(said))
    said = heard(session, "Right, Down", lambda: session.keys("Right", "Down"))
    check("each move says the cell under the cursor",
          buttons(said)[-2:] == ["Spalte 2, Zeile 1, Ebene 1: verdeckt", "Spalte 2, Zeile 2, Ebene 1: verdeckt"],
          repr(said))
    said = heard(session, "M", lambda: session.keys("m"))
    check("a mark is told", "mit ? markiert" in notices(said), repr(said))
    said = heard(session, "Space", lambda: session.keys("space"))
    check("the mark taken away is told", "verdeckt. Noch 110 Felder" in notices(said), repr(said))

    # The first game, won press by press.
    cursor = (1, 1, 0)
    for number, cell in enumerate(wins):
        said = heard(session, f"press {number + 1}", lambda: session.keys(*keys_to(cursor, cell), "Return"))
        cursor = cell
        if number == 0:
            check("the first press is told, with the fields left",
                  any(n.startswith("offen, ") and "Noch " in n for n in notices(said)), repr(said))
    check("the win is told, with its time",
          any(n.startswith("offen, ") and "GEWONNEN !-) in " in n for n in notices(said)), repr(said))
    check("the name box says what it is for",
          any(s.startswith("Gewonnen in ") and "Name eingeben" in s for s in said), repr(said))
    said = heard(session, "a name and Return", lambda: session.keys("ctrl+a", "O", "r", "c", "a", "Return"))
    with open(os.path.join(folder, "qufehisc.dat"), "rb") as scores:
        check("the name is stored", b"Orca" in scores.read())
    heard(session, "Escape", lambda: session.keys("Escape"))

    # The second game, lost.
    said = heard(session, "F2", lambda: session.keys("F2"))
    check("a new game is told", "Neues Spiel, neues Glück" in notices(said), repr(said))
    cursor = (cursor[0], cursor[1], 0)  # a new game shows the first layer
    heard(session, "the second game's first press", lambda: session.keys(*keys_to(cursor, safe), "Return"))
    said = heard(session, "a mine", lambda: session.keys(*keys_to(safe, mine), "Return"))
    check("the loss is told", "explodierte Mine. Leider verloren!" in notices(said), repr(said))

    # Flat review, line by line from the current one up: the mine box's 15 whole.
    said = heard(session, "flat review", lambda: session.keys("KP_Up", *["KP_Home"] * 8))
    check("flat review reads the mine box's number whole", any(s.split()[-1:] == ["15"] for s in said), repr(said))
finally:
    session.stop()

print("What Orca said:")
for what, said in transcript:
    print(f"  [{what}]")
    for line in said:
        print(f"    {line}")
print(f"screen reader: {len(failures)} failed")
sys.exit(1 if failures else 0)
