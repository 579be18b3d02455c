# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a screen reader meets it: its accessible tree and events,
read through the real accessibility bus (at-spi2-core) from an X server of
the test's own. Run inside a session bus of its own:

    dbus-run-session -- /usr/bin/python3 accessibility_test.py GAME [--tree]

With --tree it prints each window's tree (role, name, value) as well."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

game_path = sys.argv[1]
print_tree = "--tree" in sys.argv
failures = []
passed = 0


def check(what, condition, detail=""):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(what)
        print(f"FAILED: {what} {detail}")


def pump(seconds):
    """Lets the bus deliver what is due, events among it."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(find, what, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    raise SystemExit(f"FAILED: {what} never showed")


def wait_until(condition, what, seconds=60):
    """Waits until the condition holds; stops the test where it never does."""
    wait_for(lambda: True if condition() else None, what, seconds)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        if child is not None:
            yield child
            yield from descendants(child)


def value_of(accessible):
    try:
        return accessible.queryValue().currentValue
    except NotImplementedError:
        return None


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def show_tree(accessible, depth=0):
    value, text = value_of(accessible), text_of(accessible)
    shown = f"{'  ' * depth}[{accessible.getRoleName()}] {accessible.name!r}"
    if accessible.description:
        shown += f" description={accessible.description!r}"
    if value is not None:
        shown += f" value={value:g}"
    if text is not None and len(text) < 40:
        shown += f" text={text!r}"
    print(shown)
    for child in children(accessible):
        if child is not None and child.getRoleName() != "menu bar":
            show_tree(child, depth + 1)


def named(window, name):
    return next((a for a in descendants(window) if a.name == name), None)


def press(accessible):
    accessible.queryAction().doAction(0)


# The X server of the test's own, and the game in a folder of its own.
folder = tempfile.mkdtemp()
read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                        pass_fds=[write_end], stderr=subprocess.DEVNULL)
os.close(write_end)
display = os.read(read_end, 16).decode().strip()
environment = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
game = subprocess.Popen([game_path], cwd=folder, env=environment)
try:
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        return next((a for a in children(desktop) if a is not None and a.name == "Quaderfeld"), None)

    app = wait_for(application, "the game on the accessibility bus")
    main = wait_for(lambda: next((w for w in children(app) if w.name == "Quaderfeld"), None), "the main window")

    # 1. Every control says what it does or shows.
    # By the role itself: its name changed ("push button" is "button" from
    # at-spi2-core 2.5x on).
    expected = {
        "Neues Spiel (F2)": pyatspi.ROLE_PUSH_BUTTON,
        "Eine Ebene nach oben": pyatspi.ROLE_PUSH_BUTTON,
        "Eine Ebene nach unten": pyatspi.ROLE_PUSH_BUTTON,
        "Zeit in Sekunden": pyatspi.ROLE_TEXT,
        "Minen übrig": pyatspi.ROLE_TEXT,
        "Spielfeld": None,
    }
    for name, role in expected.items():
        control = named(main, name)
        check(f"a control named {name!r}", control is not None)
        if control is not None and role:
            check(f"{name!r} has its role", control.getRole() == role, f"{control.getRoleName()}, not {role}")
    clock = named(main, "Zeit in Sekunden")
    check("the clock shows its seconds", text_of(clock) == "0", repr(text_of(clock)))
    labels = {r.getTarget(0).name for r in clock.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY}
    check("the clock is labelled by \"Zeit:\"", labels == {"Zeit:"}, repr(labels))
    mines = named(main, "Minen übrig")
    labels = {r.getTarget(0).name for r in mines.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY}
    check("the mine box is labelled by \"Minen:\"", labels == {"Minen:"}, repr(labels))

    # 2. The status line is the status bar; the board says what it shows.
    status = next((a for a in descendants(main) if a.getRoleName() == "status bar"), None)
    check("the status line is a status bar", status is not None)
    check("the status bar says the welcome", status is not None and status.name == " Viel Spaß mit Quaderfeld!",
          repr(status and status.name))
    board = named(main, "Spielfeld")
    check("the board describes the layer, the cube, the mines and the fields",
          board.description == "Ebene 1 von 5 eines Würfels aus 5 × 5 × 5 Feldern; 15 Minen und 110 Felder übrig",
          repr(board.description))
    if print_tree:
        show_tree(main)

    # 3. One event for each change, none for a text that stayed.
    heard = []

    def listen(event):
        heard.append((event.type, event.source.name))

    for kind in ("object:property-change:accessible-description", "object:property-change:accessible-name",
                 "object:text-changed", "object:property-change:accessible-value"):
        pyatspi.Registry.registerEventListener(listen, kind)
    pump(0.5)
    heard.clear()
    press(named(main, "Eine Ebene nach oben"))
    wait_until(lambda: any(e[1] == "Spielfeld" for e in heard), "the layer change's event")
    pump(0.5)  # where a second one would come
    told = [e for e in heard if e[1] == "Spielfeld"]
    check("a layer change is told once", told == [("object:property-change:accessible-description", "Spielfeld")],
          repr(heard))
    check("the new layer is in the description", board.description.startswith("Ebene 2 von 5"),
          repr(board.description))
    boxes = [e for e in heard if e[1] in ("Zeit in Sekunden", "Minen übrig")]
    check("no box tells a text that did not change", boxes == [], repr(boxes))

    # 4. The board by keys: the cursor's cell takes the focus by its name, a
    # press is told as a notification, and no question about any text of the
    # game goes unanswered.
    focused, notices = [], []

    def on_focus(event):
        if event.detail1:
            focused.append(event.source.name)

    # A notification that shows, named with the words (Qt 6.4), or one that
    # announces them (Qt 6.8 on).
    def on_showing(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notices.append(event.source.name)

    def on_announcement(event):
        if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notices.append(event.any_data)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
    # From the layer-up button, which has had the focus since the start; with
    # no window manager, the keys go to the window that xdotool gives them.
    subprocess.run(["xdotool", "search", "--name", "^Quaderfeld$", "windowfocus", "--sync", "key", "--delay", "50",
                    "Tab", "Tab", "Tab"], env=environment, check=True)
    wait_until(lambda: "Spalte 1, Zeile 1, Ebene 2: verdeckt" in focused, "the cursor's cell in focus")
    check("the board has the cells of its layer as children", board.childCount == 25, repr(board.childCount))
    subprocess.run(["xdotool", "key", "--delay", "50", "Right", "Down"], env=environment, check=True)
    wait_until(lambda: "Spalte 2, Zeile 2, Ebene 2: verdeckt" in focused, "the moved cursor's cell")
    cell = next(c for c in children(board) if c.getState().contains(pyatspi.STATE_FOCUSED))
    check("the focused cell is the cursor's", cell.name == "Spalte 2, Zeile 2, Ebene 2: verdeckt", repr(cell.name))
    cell.queryAction().doAction(0)  # opens it, as Return does: the first press is safe
    notice = wait_for(lambda: notices[-1] if notices else None, "the notification of the press")
    check("the press is told: the cell, then the fields left",
          notice.startswith("offen, ") and ". Noch " in notice and notice.endswith(" Felder."), repr(notice))
    check("told once", len(notices) == 1, repr(notices))
    check("the cell says it is open", cell.name.startswith("Spalte 2, Zeile 2, Ebene 2: offen, "), repr(cell.name))

    Atspi.set_timeout(5000, 5000)  # an answer that takes longer is a frozen game
    for item in ("Highscore", "Hilfe"):
        press(next(a for a in descendants(main) if a.name == item and a.getRoleName() == "menu item"))
    wait_until(lambda: {"Highscore", "Hilfe"} <= {w.name for w in children(app)},
             "the high-score and help windows")
    asked = set()
    for window in children(app):
        for accessible in descendants(window):
            try:
                text = accessible.queryText()
            except NotImplementedError:
                continue
            end = text.characterCount
            for boundary in range(7):
                for offset in sorted({0, end // 2, max(end - 1, 0), end}):
                    for question in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                        try:
                            question(offset, boundary)
                            asked.add(accessible.name)
                        except Exception as error:  # noqa: BLE001 - any failure to answer is the finding
                            check(f"{accessible.name!r} answers {question.__name__}({offset}, {boundary})", False,
                                  str(error)[:100])
                            raise SystemExit(1)
    check("every text of the game was asked about",
          asked >= {"Zeit in Sekunden", "Minen übrig", "Highscores", "Hilfetext"}, repr(asked))
    mines_text = named(main, "Minen übrig").queryText()
    run = mines_text.getAttributeRun(0, False)
    check("the mine box's text is one run of attributes", (run[1], run[2]) == (0, mines_text.characterCount),
          repr(run))

    # The settings mode's bars give the edge and the number of mines.
    settings = next(a for a in descendants(main) if a.name == "Einstellungen" and a.getRoleName() == "menu item")
    press(settings)
    size_bar = wait_for(lambda: named(main, "Kantenlänge des Würfels"), "the size bar")
    mine_bar = wait_for(lambda: named(main, "Anzahl der Minen"), "the mine bar")
    pump(0.5)
    check("the size bar's value is the edge", value_of(size_bar) == 5, repr(value_of(size_bar)))
    check("the mine bar's value is the number of mines", value_of(mine_bar) == 15, repr(value_of(mine_bar)))
    bounds = (mine_bar.queryValue().minimumValue, mine_bar.queryValue().maximumValue)
    check("the mine bar runs from 10 to 25 mines at edge 5", bounds == (10, 25), repr(bounds))
    steps = (size_bar.queryValue().minimumIncrement, mine_bar.queryValue().minimumIncrement)
    check("each bar steps by one edge or one mine", steps == (1, 1), repr(steps))
    heard.clear()
    size_bar.queryValue().currentValue = 6
    wait_until(lambda: value_of(mine_bar) == 22, "the mine bar at the new size")
    pump(0.5)  # where a second event would come
    check("a size chosen by its value is taken", value_of(size_bar) == 6, repr(value_of(size_bar)))
    check("the mine bar counts the mines of the new size", value_of(mine_bar) == 22, repr(value_of(mine_bar)))
    check("the board describes the new cube", "von 6 eines Würfels aus 6 × 6 × 6" in board.description,
          repr(board.description))
    check("the size change is told once",
          [e for e in heard if e[1] == "Kantenlänge des Würfels"] ==
          [("object:property-change:accessible-value", "Kantenlänge des Würfels")], repr(heard))
    if print_tree:
        show_tree(main)

    # The two other windows are windows, with named contents.
    for item, title, contents in (("Highscore", "Highscore", ["Highscores"]), ("Hilfe", "Hilfe", ["Hilfetext"])):
        entry = next(a for a in descendants(main) if a.name == item and a.getRoleName() == "menu item")
        press(entry)
        window = wait_for(lambda: next((w for w in children(app) if w.name == title), None), f"the {title} window")
        # A top-level window is a frame to AT-SPI, as the main window is.
        check(f"the {title} window has a window's role", window.getRoleName() == "frame", window.getRoleName())
        for name in contents:
            check(f"the {title} window holds {name!r}", named(window, name) is not None)
        if print_tree:
            show_tree(window)
finally:
    game.terminate()
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:  # a frozen game answers no signal
        game.kill()
        game.wait()
    xvfb.terminate()
    xvfb.wait(10)

print(f"accessibility: {passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
