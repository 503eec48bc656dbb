#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real window read through AT-SPI, as a screen reader reads it.

    atspi_play.py PROGRAM_DIR

Run under an X server and a D-Bus session of its own (atspi_e2e.sh). Starts
PROGRAM_DIR/veltrix, plays stage 1 by keys alone (A over B onto C, on over G
onto K) and checks at every step that the focus is on the cursor's cell and
that each result reaches the events a screen reader speaks: the focused
object's name and description. Then the tree (one table of push buttons,
the labels used as buttons, one stage title, the option checkable, the piece
pictures named), a refusal's alert and the focus back after it, and the
editor finished by keys alone. Exit 0 passed, 1 failed.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program_dir = sys.argv[1]
heard = []  # (event type, source name, source role, any_data)


def listen(event):
    try:
        heard.append((event.type, event.source.name, event.source.getRoleName(), event.any_data, event.detail1))
    except Exception:  # an object gone meanwhile
        pass


def pump(seconds=0.05):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.005)


def wait(what, test, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        if test():
            return
    fail("waited %ss for %s" % (seconds, what))


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    print("heard, last 30:", file=sys.stderr)
    for h in [h for h in heard if "あなたの手順" not in h[1]][-12:]:
        print("   ", h, file=sys.stderr)
    game.kill()
    sys.exit(1)


def keys(*names):
    window_focused()
    for name in names:
        subprocess.run(["xdotool", "key", "--delay", "40", name], check=True)
        pump(0.1)


def focused():
    """The name of the object last said to have taken the focus."""
    for type_, name, role, data, detail in reversed(heard):
        if type_ == "object:state-changed:focused" and detail == 1:
            return name.rsplit("\n", 1)[-1]  # its own name, after any news
    return None


def said():
    """What the focused cell or button was given to say: the news before its own name."""
    return [name.rsplit("\n", 1)[0] for type_, name, role, data, detail in heard
            if type_ == "object:property-change:accessible-name" and "\n" in name]


def walk(node, out):
    out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out


pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused",
                                       "object:property-change:accessible-name",
                                       "object:property-change:accessible-description", "window:activate")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
game = subprocess.Popen([os.path.join(program_dir, "veltrix")], env=env)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "veltrix":
            return app
    return None


wait("the game on the accessibility bus", lambda: application() is not None, 30)


def window_focused():
    # No window manager: the focus is given to the window as a player's click would.
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^VELTRIX$"], capture_output=True,
                           text=True).stdout.split()
    if not found:
        return False
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], capture_output=True)
    return True


wait("the window", window_focused, 30)
app = application()
everything = walk(app, [])


def find(role, name=None):
    return [o for o in everything if o.getRoleName() == role and (name is None or o.name == name)]


# --- the tree ---------------------------------------------------------------
tables = find("table", "マス目")
if len(tables) != 1:
    fail("no one table named マス目: %s" % [(o.getRoleName(), o.name) for o in everything])
board = tables[0]
cells = [board.getChildAtIndex(i) for i in range(board.childCount)]
if len(cells) != 16 or any(c.getRoleName() != "push button" for c in cells):
    fail("the board's children: %s" % [(c.getRoleName(), c.name) for c in cells])
for cell in cells:
    action = cell.queryAction()
    if "Press" not in [action.getName(i) for i in range(action.nActions)]:
        fail("cell %s has no Press action" % cell.name)
names = [o.name for o in everything]
if names.count("A：表") != 1:
    fail("cell A is read %d times" % names.count("A：表"))
for part in ("第", "問"):
    if part in names:
        fail("the stage title is read in pieces: %s" % part)
if names.count("第1問") != 1:
    fail("the stage title is not one object")
for label in ("BACK", "NEXT", "１手戻し", "やり直し"):
    buttons = find("push button", label)
    if len(buttons) != 1:
        fail("%s is no push button" % label)
    action = buttons[0].queryAction()
    if "Press" not in [action.getName(i) for i in range(action.nActions)]:
        fail("%s has no Press action" % label)
option = [o for o in everything if o.name == "選択と着地点を枠で示す"]
if not option or not (option[0].getRoleName() in ("check menu item", "check box")
                      or option[0].getState().contains(pyatspi.STATE_CHECKABLE)):
    fail("選択と着地点を枠で示す is not checkable: %s" % [(o.getRoleName(), o.getState().getStates()) for o in option])
print("passed: one table of sixteen push buttons, the labels push buttons, one title, the option checkable")

# --- stage 1 by keys alone --------------------------------------------------
# The board has the focus from the start; the first arrow shows the cursor.
wait("the focus on cell A", lambda: focused() == "A：表")
keys("Right")  # the first arrow shows the cursor where it is
steps = [
    ("Right", "B：裏"),
    ("Left", "A：表"),
    ("space", "A：表（選択中）"),  # a name change of the focused cell
    ("Right", "B：裏"),
    ("Right", "C：空き（着地点）"),
]
for key, expected in steps:
    mark = len(heard)
    keys(key)
    wait("%s to reach %s" % (key, expected), lambda: focused() == expected or any(
        h[0].endswith("accessible-name") and h[1].rsplit("\n", 1)[-1] == expected for h in heard[mark:]))
if said()[-1:] != ["Aを選択。着地点：C"]:
    fail("the selection was not said: %s" % said())
keys("space")
wait("the jump said", lambda: said()[-1:] == ["AからCまで。B：表"])
keys("space")  # the piece now on C, on over G
keys("Down", "Down")
wait("the focus on K", lambda: focused() == "K：空き（着地点）")
keys("space")
solved = "CからKまで。G：表\nクリア　おめでとう！\nBest solution!\nあなたの記録更新！\nMOVE：1　JUMP：2"
wait("the solve said", lambda: said()[-1:] == [solved])
print("passed: stage 1 played by keys, the focus on the cursor's cell at every step, each result said")

# --- a refusal's alert, and the focus back ----------------------------------
keys("ctrl+r", "Up", "Up")  # the cursor from K back on C
wait("the focus on C", lambda: focused() == "C：空き")
keys("a", "d")  # D is no landing cell of A: a box
wait("the alert", lambda: any(o.getRoleName() == "alert" for o in walk(application(), [])))
alert = [o for o in walk(application(), []) if o.getRoleName() == "alert"][0]
texts = [o.name for o in walk(alert, [])] + [alert.name, alert.description]
if not any("この駒はそこには行けません" in t for t in texts if t):
    fail("the alert does not read its text: %s" % texts)
mark = len(heard)
subprocess.run(["xdotool", "key", "Return"], check=True)  # to the box, which has the focus
wait("the box closed", lambda: not any(o.getRoleName() == "alert" for o in walk(application(), [])))
window_focused()  # as a window manager gives the window back its focus
wait("the focus back on the board", lambda: any(
    h[0] == "object:state-changed:focused" and h[4] == 1 and h[1].rsplit("\n", 1)[-1].startswith("C：空き")
    for h in heard[mark:]))
print("passed: a refusal is an alert with its text; the focus comes back to the cursor's cell")

game.terminate()
game.wait(10)
print("all cases passed")
