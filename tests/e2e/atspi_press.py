#!/usr/bin/env python3
"""The program as an assistive technology sees it: its windows and buttons on the AT-SPI bus.

    atspi_press.py buttons PID GEOMETRY   checks the buttons of the program's active window
    atspi_press.py press PID CAPTION...   presses the buttons named CAPTION through their action
    atspi_press.py at PID X Y             tells what the tree holds at a point of the screen

`buttons` holds the accessibility tree against the program's own geometry table (written just
before, see docs/testing.md): every push button the table shows in the active window must be in
the tree at the same place on the screen, named with its caption, enabled as on the screen and
with a "Press" action while enabled (Qt offers none on a disabled button); and
every push button the tree shows there must be one of those. It prints the names it found, one
a line, in the tree's order.

`press` waits for the one push button of the active window showing with that name to be
pressable and runs its "Press" action once, as a screen reader or a switch-access tool would;
with several captions, one after the other.

`at` finds what lies on top at the point X, Y of the screen, as a screen reader or a
switch-access tool does under the pointer (a hit test): down from the active window, at each
level the last child on show there (later siblings are drawn over earlier ones). It prints its
role and name, tab apart.

All wait (up to ATSPI_TIMEOUT seconds, 15 by default) for the program to be on the bus with an
active window; exit 1 with a message on any mismatch.
"""

import os
import sys
import time

import pyatspi

TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT", "15"))
BUTTON_CLASSES = {"PanelButton", "QPushButton"}


def fail(message):
    print(f"atspi_press: {message}", file=sys.stderr)
    sys.exit(1)


def has_state(acc, state):
    return acc.getState().contains(state)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus meanwhile
            continue
    return None


def active_frame(app):
    for i in range(app.childCount):
        win = app.getChildAtIndex(i)
        if win is not None and has_state(win, pyatspi.STATE_ACTIVE):
            return win
    return None


def wait_active_frame(pid):
    deadline = time.monotonic() + TIMEOUT
    while True:
        app = find_application(pid)
        if app is not None:
            app.clear_cache()
            frame = active_frame(app)
            if frame is not None:
                return frame
        if time.monotonic() > deadline:
            fail(f"no application of pid {pid} with an active window on the AT-SPI bus "
                 f"after {TIMEOUT:g}s" + ("" if app is None else " (the application is there)"))
        time.sleep(0.2)


def showing_buttons(root):
    """The push buttons under root that are on show, in the tree's order."""
    found = []

    def walk(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None or not has_state(child, pyatspi.STATE_SHOWING):
                continue
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                found.append(child)
            walk(child)

    walk(root)
    return found


def extents(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press_index(acc):
    for i, name in enumerate(action_names(acc)):
        if name.lower() in ("press", "click"):
            return i
    return None


def unescape(field):
    return (field.replace("\\\\", "\0").replace("\\t", "\t").replace("\\n", "\n")
            .replace("\\r", "\r").replace("\0", "\\"))


def table_buttons(geometry):
    """(caption, (x, y, w, h), enabled) of the push buttons of the active window in the table."""
    active, rows = None, []
    with open(geometry, encoding="utf-8") as f:
        for line in f.read().splitlines():
            cells = line.split("\t")
            if cells[0] == "#active":
                active = cells[1]
            elif not line.startswith("#") and len(cells) >= 12:
                rows.append(cells)
    if not active:
        fail(f"the table {geometry} names no active window")
    buttons = []
    for cells in rows:
        cls, path, x, y, w, h, enabled = cells[1:8]
        if cls in BUTTON_CLASSES and path.startswith(f"/{active}/"):
            buttons.append((unescape(cells[11]), (int(x), int(y), int(w), int(h)),
                            enabled == "1", path))
    return active, buttons


def check_buttons(pid, geometry):
    frame = wait_active_frame(pid)
    active, expected = table_buttons(geometry)
    if not expected:
        fail(f"the table shows no push button in the active window {active}")
    seen = showing_buttons(frame)
    by_place = {}
    for acc in seen:
        by_place.setdefault(extents(acc), []).append(acc)
    problems = []
    matched = set()
    for caption, place, enabled, path in expected:
        candidates = by_place.get(place, [])
        if len(candidates) != 1:
            problems.append(f"{path} ('{caption}') at {place}: {len(candidates)} push buttons "
                            "there in the accessibility tree")
            continue
        acc = candidates[0]
        matched.add(id(acc))
        if not caption:
            problems.append(f"{path} at {place} has no caption")
        if acc.name != caption:
            problems.append(f"{path}: accessible name '{acc.name}', caption '{caption}'")
        # Qt offers the action only while the button can be pressed.
        if enabled and press_index(acc) is None:
            problems.append(f"{path} ('{caption}'): no press action, only {action_names(acc)}")
        if not enabled and press_index(acc) is not None:
            problems.append(f"{path} ('{caption}'): a press action while disabled")
        if has_state(acc, pyatspi.STATE_ENABLED) != enabled:
            problems.append(f"{path} ('{caption}'): enabled {not enabled} in the tree, "
                            f"{enabled} on screen")
    for acc in seen:
        if id(acc) not in matched:
            problems.append(f"push button '{acc.name}' at {extents(acc)} in the tree is not "
                            f"a button the window shows")
    if problems:
        fail(f"window {active} ({frame.name}):\n  " + "\n  ".join(problems))
    for acc in seen:
        print(acc.name)


def press(pid, caption):
    """Waits until the active window shows one enabled button named caption; presses it."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        frame = wait_active_frame(pid)
        named = [acc for acc in showing_buttons(frame) if acc.name == caption]
        if len(named) > 1:
            fail(f"{len(named)} push buttons named '{caption}' in window '{frame.name}'")
        if len(named) == 1 and press_index(named[0]) is not None:
            break
        if time.monotonic() > deadline:
            if named:
                fail(f"'{caption}' in window '{frame.name}' has no press action (disabled?), "
                     f"only {action_names(named[0])}")
            names = [acc.name for acc in showing_buttons(frame)]
            fail(f"no push button named '{caption}' in window '{frame.name}'; there are {names}")
        time.sleep(0.2)
    acc = named[0]
    if not acc.queryAction().doAction(press_index(acc)):
        fail(f"the press action of '{caption}' was refused")


def at_point(pid, x, y):
    """The role and name of what lies on top at x, y on the screen in the active window."""
    frame = wait_active_frame(pid)

    def contains(acc):
        ex, ey, ew, eh = extents(acc)
        return ex <= x < ex + ew and ey <= y < ey + eh

    found = frame
    while True:
        # Of the children on show at the point, the last one: later siblings are drawn over
        # earlier ones, so it is the one on top.
        on_top = None
        for i in range(found.childCount):
            child = found.getChildAtIndex(i)
            if child is not None and has_state(child, pyatspi.STATE_SHOWING) and contains(child):
                on_top = child
        if on_top is None:
            break
        found = on_top
    print(f"{found.getRoleName()}\t{found.name}")


def main(argv):
    if len(argv) == 4 and argv[1] == "buttons":
        check_buttons(int(argv[2]), argv[3])
    elif len(argv) == 5 and argv[1] == "at":
        at_point(int(argv[2]), int(argv[3]), int(argv[4]))
    elif len(argv) >= 4 and argv[1] == "press":
        for caption in argv[3:]:
            press(int(argv[2]), caption)
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
