"""The editor on the display that DISPLAY names, on a private session bus,
with its own accessibility bus and a window manager, read as a screen reader
reads it: through AT-SPI. On X, keys and the pointer go through XTEST
(xdotool); tests/wayland/ drives it on Wayland with a seat of its own."""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dbus


# The sizing handles of a document, by the names screen readers hear.
HANDLES = ["top-left sizing handle", "top sizing handle", "top-right sizing handle", "left sizing handle",
           "right sizing handle", "bottom-left sizing handle", "bottom sizing handle",
           "bottom-right sizing handle", "move handle"]
# The members that come with every document.
KINDS = {"Button 0": "push button", "Label 0": "label", "Text box 0": "text", "Picture 0": "image"}


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, condition, what):
        print(("ok    " if condition else "FAIL  ") + what, flush=True)
        if not condition:
            self.count += 1
        return condition


def start_accessibility_bus():
    """at-spi2-core's launcher on the private session bus, asked to stay on as
    a screen reader asks it."""
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stderr=subprocess.DEVNULL)
    bus = dbus.SessionBus()
    for _ in range(100):
        if bus.name_has_owner("org.a11y.Bus"):
            break
        time.sleep(0.05)
    status = dbus.Interface(bus.get_object("org.a11y.Bus", "/org/a11y/bus"), "org.freedesktop.DBus.Properties")
    status.Set("org.a11y.Status", "ScreenReaderEnabled", dbus.Boolean(True))
    return launcher


# How long a check waits for the state it needs: the editor answers a key
# within a few milliseconds on an idle machine, but a busy 2-core machine
# can hold it back for seconds.
WAIT = float(os.environ.get("OXBEAM_ATSPI_WAIT", "20"))


def waiting_check(ed, failures):
    """A check that waits: given a function, it asks it again, pumping the
    bus, until it holds or WAIT seconds have passed; a function for the text
    is read once the wait is over, so that it tells what was seen last."""
    def check(condition, what):
        if callable(condition):
            condition = ed.until(condition)
        return failures.check(condition, what() if callable(what) else what)
    return check


def window_manager(manager):
    """Starts openbox for "openbox", nothing for "none"; the process or None."""
    if manager != "openbox":
        return None
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return wm


def alert(ed):
    """The editor's alert (a question box) that shows, or None."""
    for node in ed.app:
        if node is not None and node.getRoleName() == "alert" and "showing" in ed.states(node):
            return node
    return None


def give_keyboard(ed):
    """Hands the keyboard to the editor's main window, as no window manager
    does on a bare X server."""
    subprocess.run(["xdotool", "search", "--sync", "--pid", str(ed.process.pid), "--name",
                    "^Oxbeam Content Editor$", "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL)
    ed.pump(0.5)


@contextlib.contextmanager
def desktop(manager):
    """One run's accessibility bus and, for "openbox", its window manager:
    gives the run's failures and whether it runs bare, and tells at the end
    how many checks failed."""
    failures = Failures()
    launcher = start_accessibility_bus()
    wm = window_manager(manager)
    print("-- %s" % ("under openbox" if wm else "bare, no window manager"))
    try:
        yield failures, wm is None
    finally:
        if wm:
            wm.terminate()
        launcher.terminate()
        print("%d failed" % failures.count if failures.count else "all passed")


def session(program, manager, run):
    """Runs `run(ed, check)` on the editor under openbox or bare ("none"),
    on the accessibility bus started here, and tells how many checks
    failed; its value is the script's exit status."""
    with desktop(manager) as (failures, bare):
        ed = Editor(program)
        if bare:
            give_keyboard(ed)
        try:
            run(ed, waiting_check(ed, failures))
        finally:
            ed.close()
    return 1 if failures.count else 0


class Editor:
    def __init__(self, program, platform="xcb", env=None, stderr=None, state=None):
        import pyatspi  # only once the accessibility bus is up
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(self._heard, "focus:", "object:state-changed:focused",
                                               "object:state-changed:selected", "object:text-changed",
                                               "object:children-changed",
                                               "object:property-change:accessible-name")
        # A state folder of its own: an editor ended by a signal leaves its
        # unsaved documents' copies there, which the next one would offer.
        # One given is the caller's: an editor started again in it finds
        # what the one before left, and it stays when the editor closes.
        self.owns_state = state is None
        self.state = state if state is not None else tempfile.mkdtemp(prefix="oxbeam-state-")
        env = dict(os.environ, XDG_STATE_HOME=self.state, **(env or {}), QT_QPA_PLATFORM=platform)
        self.process = subprocess.Popen([program], env=env, stderr=stderr)
        self.app = None
        for _ in range(200):
            self.pump(0.05)
            for candidate in pyatspi.Registry.getDesktop(0):
                # An editor killed a moment ago may still be listed, and
                # answers nothing: only this one's process counts.
                try:
                    ours = candidate is not None and candidate.get_process_id() == self.process.pid
                    if ours and candidate.name == "Oxbeam Content Editor" and candidate.childCount:
                        self.app = candidate
                except Exception:
                    pass
            if self.app is not None:
                break
        if self.app is None:
            sys.exit("the editor never showed up on the accessibility bus")
        self.pump(1.0)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(5)
        if self.owns_state:
            shutil.rmtree(self.state, ignore_errors=True)

    def kill(self):
        """Ends the editor as a crash does: SIGKILL, with no chance to tidy."""
        self.process.kill()
        self.process.wait(5)

    def copies(self):
        """The unsaved documents' copies in the recovery folder."""
        folder = os.path.join(self.state, "oxbeam", "recovery")
        return sorted(n for n in os.listdir(folder) if n.endswith(".journal")) if os.path.isdir(folder) else []

    def _heard(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        self.events.append((event.type, name, event.detail1, event.any_data, event.source))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.pending():
                self.context.iteration(False)
            time.sleep(0.01)

    def settle(self, least, quiet=0.2, most=3.0):
        """Listens for at least `least` seconds, then until the editor has
        been still for `quiet` seconds: what a key or a click does, the
        editor tells the bus as it does it."""
        start = last = time.monotonic()
        count = len(self.events)
        while True:
            while self.context.pending():
                self.context.iteration(False)
            now = time.monotonic()
            if len(self.events) != count:
                count, last = len(self.events), now
            if now - start >= most or (now - start >= least and now - last >= quiet):
                return
            time.sleep(0.01)

    def until(self, condition, most=None):
        """Pumps the bus until `condition()` is true or `most` seconds (WAIT
        by default) have passed, and gives its last value. A node that went
        away as it was read counts as not yet."""
        end = time.monotonic() + (WAIT if most is None else most)
        while True:
            try:
                value = condition()
            except Exception:
                value = None
            if value or time.monotonic() >= end:
                return value
            self.pump(0.05)

    def key(self, *keys):
        for k in keys:
            subprocess.run(["xdotool", "key", k], check=True)
            self.settle(0.1)

    def keys_repeated(self, key, count):
        subprocess.run(["xdotool", "key", "--delay", "40"] + [key] * count, check=True)
        self.settle(0.3)

    def pointer(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True)
        self.settle(0.1)

    def heard(self, kind, name=None):
        return [e for e in self.events if e[0].startswith(kind) and (name is None or e[1] == name)]

    # ---- reading the tree ----

    def walk(self, node=None):
        node = node if node is not None else self.app
        yield node
        for child in node:
            if child is not None:
                yield from self.walk(child)

    def find(self, role=None, name=None, under=None):
        for node in self.walk(under):
            if (role is None or node.getRoleName() == role) and (name is None or node.name == name):
                return node
        return None

    def states(self, node):
        s = node.getState()
        return {self.pyatspi.stateToString(x) for x in s.getStates()}

    def focused(self):
        return [n.name for n in self.walk() if "focused" in self.states(n)]

    def extents(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def text(self, node):
        t = node.queryText()
        return t.getText(0, -1)

    def listing(self, node, depth=0):
        """The subtree as AT-SPI lists it: role, name, the states that matter
        to a listener, and text where the node offers it."""
        shown = [s for s in ("focusable", "focused", "selectable", "selected", "showing", "visible")
                 if s in self.states(node)]
        line = '%s[%s] "%s" %s' % ("  " * depth, node.getRoleName(), node.name, " ".join(shown))
        try:
            line += ' text="%s"' % self.text(node)
        except NotImplementedError:
            pass
        lines = [line]
        for child in node:
            if child is not None:
                lines += self.listing(child, depth + 1)
        return lines


def read_tree(ed, check):
    """The tree of a freshly started editor, checked as a screen reader meets
    it: the main window, the first document, its controls and handles, the
    bounds bar and the toolbox, each by name and role."""
    frame = ed.find("frame", "Oxbeam Content Editor")
    window = ed.find("frame", "Design document 1")
    check(window is not None, 'the document is named "Design document 1"')
    doc = window[0]
    bar = ed.find("status bar", "Bounds bar")
    check(bar is not None, 'the top bar is a status bar named "Bounds bar"')
    readout = ed.find("label", "Bounds of the selection", bar)
    check(readout is not None and ed.text(readout) == "", "the readout is text, empty at first")
    check(not [n for n in ed.walk() if n.getRoleName() == "unknown"], "no node of an unknown role")
    names = [c.name for c in doc]
    check(len(names) == len(set(names)) and "" not in names, "each control of the document once, by name")
    for name, role in KINDS.items():
        node = ed.find(name=name, under=doc)
        check(node is not None and node.getRoleName() == role and node.childCount == 0,
              '%s is one %s node' % (name, role))
    for name in HANDLES:
        node = ed.find(name=name, under=doc)
        check(node is not None and node.getRoleName() == "image", '"%s" is an image' % name)
    toolbox = ed.find("tool bar", "Toolbox", frame)
    check(toolbox is not None and [c.name for c in toolbox if c.getRoleName() == "push button"]
          == ["TextBox", "WebBrowser", "Label", "Button", "Picture"], "the toolbox is a tool bar of five items")
    return frame, window, doc, bar, readout, toolbox
