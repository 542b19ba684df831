"""The editor natively on Wayland (xdg_shell), worked as a user works it:
input through the seat's virtual mouse and keyboard (wayland-seat), the
screen read back with grim (the pointer drawn in), the windows' places from
sway and the tree through AT-SPI. Places a button from the toolbox, drags
its bottom-right handle with the inverted outline on the screen and the
sizing pointer shown, drags it by its body, deletes it from its context
menu, takes that back with Ctrl+Z and again with Ctrl+Shift+Z, and opens a
second document with Ctrl+N. Then starts it again in the dark theme of Qt's
GTK platform theme and reads its grid's dots against the surface. Then, in
an editor of its own, saves with Ctrl+S through Qt's file dialog typed into
and opens the file again with Ctrl+O, the keys after each dialog reaching
the document; and kills an editor (SIGKILL) after a step and answers the
question of the one started again with keys. Run by tools/test-wayland.sh,
which provides the compositor and the buses."""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from session import HANDLES, Editor, Failures, read_tree, start_accessibility_bus  # noqa: E402

TWIPS = 15  # per pixel at 96 DPI
GRID = 8  # pixels between grid dots
PEN = 2  # pixels: the width of the drag's outline
SCREEN = (1920, 1080)
# The names a cursor theme gives each shape that the editor shows, as the
# toolkit looks them up.
SHAPES = {
    "arrow": {"left_ptr", "default", "top_left_arrow", "left_arrow", "arrow"},
    "diagonal sizing": {"size_fdiag", "nwse-resize", "bd_double_arrow", "bottom_right_corner", "top_left_corner",
                        "se-resize", "nw-resize", "c7088f0f3e6c8088236ef8e1e3e70000"},
    "four-way move": {"size_all", "all-scroll", "fleur", "move", "4498f0e0c1937ffe01fd06f973665830",
                      "9081237383d90e509aa00f00170e968f"},
}
# The handles whose pointer the run reads, with the shape each shows.
HELD = (("move handle", "four-way move"), ("bottom-right sizing handle", "diagonal sizing"))
VERBOSE = "-v" in sys.argv


def bounds(readout):
    m = re.fullmatch(r"Left: (\S+) Top: (\S+) Height: (\S+) Width: (\S+)", readout)
    return tuple(float(v) for v in m.groups()) if m else None  # left, top, height, width


def until(condition, timeout=3.0, every=0.05):
    """The condition's last value, once true or when the time is up."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= end:
            return value
        time.sleep(every)


# ---- the seat ----

class Seat:
    """The compositor's only mouse and keyboard, for the whole run."""

    def __init__(self, program):
        self.process = subprocess.Popen([program, str(SCREEN[0]), str(SCREEN[1])], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        answer = self.process.stdout.readline().strip()
        if answer != "ready":
            sys.exit("the virtual seat did not start: %s" % answer)
        self.at = None

    def do(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            raise RuntimeError("%s: %s" % (command, answer or "the virtual seat went away"))

    def move(self, x, y):
        self.do("move %d %d" % (x, y))
        self.at = (x, y)

    def glide(self, x, y, step=6):
        """To x, y in small steps, as a hand moves: a menu that the pointer
        jumps onto may close without choosing."""
        if self.at is None:
            self.move(x, y)
            return
        fx, fy = self.at
        n = max(1, int(max(abs(x - fx), abs(y - fy)) / step))
        for i in range(1, n + 1):
            self.move(round(fx + (x - fx) * i / n), round(fy + (y - fy) * i / n))
            time.sleep(0.01)

    def press(self, button=1):
        self.do("press %d" % button)

    def release(self, button=1):
        self.do("release %d" % button)

    def key(self, chord):
        self.do("key " + chord)

    def close(self):
        self.process.stdin.close()
        self.process.wait(5)


# ---- the screen ----

class Shot:
    """Pixels of a part of the screen, as grim reads it with the pointer."""

    def __init__(self, x, y, w, h):
        data = subprocess.run(["grim", "-c", "-t", "ppm", "-g", "%d,%d %dx%d" % (x, y, w, h), "-"],
                              check=True, stdout=subprocess.PIPE).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        self.x, self.y = x, y
        self.w, self.h = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def at(self, x, y):
        """The colour at x, y on the screen."""
        i = ((y - self.y) * self.w + (x - self.x)) * 3
        return tuple(self.pixels[i:i + 3])

    def frames(self, other, w, h, within):
        """The top-left corners, within the box (x0, y0, x1, y1), of the new
        w x h frames of one colour: where a window of that size appeared
        since the other shot of the same place."""
        def run(x, y, n, down):
            colour = self.pixels[((y - self.y) * self.w + x - self.x) * 3:][:3]
            return all(self.at(x, y + i) == tuple(colour) for i in range(n)) if down else \
                self.pixels[((y - self.y) * self.w + x - self.x) * 3:][:3 * n] == colour * n
        found = []
        x0, y0, x1, y1 = within
        for y in range(max(self.y, y0), min(self.y + self.h - h, y1) + 1):
            for x in range(max(self.x, x0), min(self.x + self.w - w, x1) + 1):
                if self.at(x, y) == other.at(x, y) or self.at(x, y) != self.at(x + w - 1, y + h - 1):
                    continue
                if run(x, y, w, False) and run(x, y + h - 1, w, False) and run(x, y, h, True) \
                        and run(x + w - 1, y, h, True):
                    found.append((x, y))
        return found

    def inside(self, x, y):
        return self.x <= x < self.x + self.w and self.y <= y < self.y + self.h


def inverted(colour):
    return tuple(255 - c for c in colour)


def contrast(a, b):
    """The contrast between two colours as accessibility guidelines measure
    it, from 1 (the same brightness) to 21 (black against white)."""
    def luminance(colour):
        linear = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in colour]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


MARKS = 3.0  # the least contrast that a mark a user must see needs


class CursorTheme:
    """The cursor theme's images at the size that the editor asks for, read
    from its Xcursor files: what the pointer looks like in each shape."""

    def __init__(self, name, size):
        self.folder = None
        for base in (os.path.expanduser("~/.icons"), "/usr/share/icons"):
            if os.path.isdir(os.path.join(base, name, "cursors")):
                self.folder = os.path.join(base, name, "cursors")
                break
        if self.folder is None:
            sys.exit("no cursor theme %s" % name)
        self.size = size
        self.images = {}  # real file -> (hot x, hot y, width, height, ARGB words)
        self.names = {}  # real file -> names
        for entry in sorted(os.listdir(self.folder)):
            real = os.path.realpath(os.path.join(self.folder, entry))
            self.names.setdefault(real, []).append(entry)
            if real not in self.images:
                self.images[real] = self._read(real)

    def _read(self, path):
        data = open(path, "rb").read()
        if data[:4] != b"Xcur":
            return None
        header, _, count = struct.unpack_from("<III", data, 4)
        images = []
        for i in range(count):
            kind, subtype, position = struct.unpack_from("<III", data, header + i * 12)
            if kind == 0xFFFD0002:
                images.append((abs(subtype - self.size), position))
        if not images:
            return None
        position = min(images)[1]
        _, _, _, _, w, h, xhot, yhot, _ = struct.unpack_from("<IIIIIIIII", data, position)
        words = struct.unpack_from("<%dI" % (w * h), data, position + 36)
        return (xhot, yhot, w, h, words)

    def match(self, image, shot, pointer):
        """The share of the image's opaque pixels that the screen shows
        where the pointer is."""
        xhot, yhot, w, h, words = image
        seen = same = 0
        for j in range(h):
            for i in range(w):
                argb = words[j * w + i]
                if argb >> 24 != 0xFF:
                    continue
                x, y = pointer[0] - xhot + i, pointer[1] - yhot + j
                if not shot.inside(x, y):
                    continue
                seen += 1
                colour = ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)
                same += all(abs(a - b) <= 8 for a, b in zip(colour, shot.at(x, y)))
        return same / seen if seen else 0.0

    def shown(self, pointer):
        """The name of the shape that the screen shows at the pointer, the
        best match among the theme's images, or None."""
        shot = Shot(max(0, pointer[0] - 64), max(0, pointer[1] - 64), 128, 128)
        best, score = None, 0.0
        for real, image in self.images.items():
            if image is None:
                continue
            s = self.match(image, shot, pointer)
            if s > score:
                best, score = real, s
        if VERBOSE:
            ranked = sorted(((self.match(i, shot, pointer), "/".join(self.names[r][:2])) for r, i in self.images.items() if i), reverse=True)[:3]
            print("      pointer at %s: %s" % (pointer, ranked))
        if score < 0.97:
            return None
        for shape, names in SHAPES.items():
            if names & set(self.names[best]):
                return shape
        return "/".join(self.names[best])


# ---- where the windows are ----

def toplevel(title):
    """The place on the screen of the native window with this title, and its
    kind of surface."""
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], check=True, stdout=subprocess.PIPE).stdout)

    def walk(node):
        yield node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            yield from walk(child)

    for node in walk(tree):
        if node.get("name") == title and node.get("type") in ("con", "floating_con") and "shell" in node:
            r, w = node["rect"], node["window_rect"]
            return (r["x"] + w["x"], r["y"] + w["y"]), node["shell"]
    return None, None


# The keys that type a character of a path: a capital with Shift, the
# punctuation by its key's name.
PUNCTUATION = {".": "period", "/": "slash", "-": "minus", "_": "shift+minus"}


# What Qt 6.4 itself prints while its file dialog is up and a screen reader
# listens: the dialog's file list (a table over a file system model that
# fills in and sorts after it shows) is asked by the accessibility bus about
# rows it has already replaced. Only the run that opens the dialog sees
# them, and they name no object of the editor.
FILE_DIALOG_NOISE = re.compile(r"qt\.accessibility\.atspi: WARNING Qt AtSpiAdaptor: Accessible invalid: .*"
                               r"|QAccessibleTable::child: Invalid index at: \d+ \d+")


def typed(seat, text):
    for c in text:
        seat.key(PUNCTUATION.get(c) or ("shift+" + c.lower() if c.isupper() else c))


def main(program, seat_program):
    failures = Failures()
    check = failures.check
    launcher = start_accessibility_bus()
    seat = Seat(seat_program)
    def editor_run(name, env, what, steps, toolkit=None):
        """The editor started anew, worked by `steps`, and its standard
        error read back once it has run: nothing there but the lines that
        `toolkit` matches, which are counted."""
        errors = open(os.path.join(os.environ["XDG_RUNTIME_DIR"], name + ".stderr"), "w+")
        ed = Editor(program, "wayland", env=env, stderr=errors)
        print(what)
        try:
            steps(ed, seat, check)
            errors.seek(0)
            lines = errors.read().strip().splitlines()
            told = "\n".join(line for line in lines if not (toolkit and toolkit.fullmatch(line)))
            known = " but %d lines of Qt's own about its file dialog" % (len(lines) - len(told.splitlines())) \
                if toolkit else ""
            check(not told, "nothing on the editor's standard error%s%s" % (known, ":\n" + told if told else ""))
        finally:
            ed.close()

    try:
        editor_run("editor", None, "-- sway, headless: the editor as a native Wayland client", run)
        editor_run("editor-dark", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
                   "-- the editor again, in the GTK platform theme's dark mode", run_dark)
        editor_run("editor-files", None, "-- the editor again: a save and an open through Qt's file dialog",
                   run_files, FILE_DIALOG_NOISE)
        recovery(program, seat, check)
    finally:
        seat.close()
        launcher.terminate()
    print("%d failed" % failures.count if failures.count else "all passed")
    return 1 if failures.count else 0


def run(ed, seat, check):
    theme = CursorTheme(os.environ.get("XCURSOR_THEME", "default"), int(os.environ.get("XCURSOR_SIZE", "24")))
    origin, shell = until(lambda: toplevel("Oxbeam Content Editor")[0] and toplevel("Oxbeam Content Editor"))
    check(shell == "xdg_shell", "the main window is a native Wayland window (%s) at %s" % (shell, origin))

    # Qt tells AT-SPI where things are in its own window on Wayland, where a
    # client knows no more: the window's place comes from the compositor.
    def place(node):
        x, y, w, h = ed.extents(node)
        return (origin[0] + x, origin[1] + y, w, h)

    def centre(node):
        x, y, w, h = place(node)
        return (x + w // 2, y + h // 2)

    def click(point, button=1):
        seat.glide(*point)
        seat.press(button)
        seat.release(button)
        ed.settle(0.15)

    # ---- the tree ----
    frame, window, doc, bar, readout, toolbox = read_tree(ed, check)
    check(origin != (0, 0) and ed.extents(frame)[:2] == (0, 0),
          "Qt places the main window at 0, 0 of its own, the compositor at %s" % (origin,))

    # ---- a placement from the toolbox ----
    button = ed.find(name="Button 0", under=doc)
    click(centre(ed.find("push button", "Button", toolbox)))
    states = ed.states(button)
    check("showing" in states and "selected" in states, "a click on the toolbox's Button places Button 0, selected")
    bx, by, bw, bh = place(button)
    fx, fy, fw, fh = place(window)
    dx, dy = place(doc)[:2]
    check(abs(bx + bw / 2 - (dx + fw / 2)) <= 1 and abs(by + bh / 2 - (dy + fh / 2)) <= 1,
          "it lands in the middle of the document: %s in %s" % ((bx, by, bw, bh), (fx, fy, fw, fh)))
    # A click on it reads its bounds out.
    click((bx + 6, by + 6))
    placed = bounds(ed.text(readout))
    # A control placed in the middle stands half a pixel off the pixel grid.
    check(placed is not None and all(abs(a / TWIPS - b) <= 1 for a, b in
                                     zip((placed[0], placed[1], placed[3], placed[2]), (bx - dx, by - dy, bw, bh))),
          "a click on it reads out its bounds: %s" % ed.text(readout))
    if placed is None:
        return
    # The handles show where the tree says they are: the window's place
    # and Qt's extents within it agree with the screen.
    shot = Shot(bx - 16, by - 16, bw + 32, bh + 32)
    corners = [centre(ed.find(name=h, under=doc)) for h in HANDLES[:8]]
    colour = shot.at(*corners[0])
    check(all(shot.at(*c) == colour for c in corners) and colour not in ((255, 255, 255), shot.at(bx - 12, by - 12)),
          "the eight sizing handles show, one colour, where the tree says: %s" % (colour,))

    # ---- the pointer over the handles ----
    br = ed.find(name="bottom-right sizing handle", under=doc)
    for name, shape in HELD:
        seat.glide(*centre(ed.find(name=name, under=doc)))
        shown = until(lambda: theme.shown(seat.at) == shape and shape) or theme.shown(seat.at)
        check(shown == shape, "over the %s the pointer is the %s arrow: %s" % (name, shape, shown))

    # ---- a handle's drag ----
    time.sleep(0.5)  # no double-click with the click before
    start = centre(br)
    seat.glide(*start)
    hidden = [place(ed.find(name=h, under=doc)) for h in HANDLES]
    before = Shot(bx - 16, by - 16, bw + 80, bh + 64)
    seat.press()
    seat.glide(start[0] + 40, start[1] + 24)
    check("showing" not in ed.states(br), "the handles hide while the drag runs")
    # The pointer as it was pressed and as it is now, and the handles, are
    # all that may change besides the outline.
    pointers = [(x - 12, y - 12, 48, 48) for x, y in (start, seat.at)]

    def covered(x, y):
        return any(hx <= x < hx + hw and hy <= y < hy + hh for hx, hy, hw, hh in hidden + pointers)

    def outline():
        """The box of pixels that the drag inverted, its edge pixels that are
        not inverted, and the pixels that changed otherwise."""
        mid = Shot(before.x, before.y, before.w, before.h)
        free = [(x, y) for y in range(before.y, before.y + before.h) for x in range(before.x, before.x + before.w)
                if not covered(x, y)]
        flipped = {p for p in free if mid.at(*p) == inverted(before.at(*p))}
        if not flipped:
            return None, [], []
        box = (min(p[0] for p in flipped), min(p[1] for p in flipped),
               max(p[0] for p in flipped), max(p[1] for p in flipped))
        on_edge = {p for p in free if box[0] <= p[0] <= box[2] and box[1] <= p[1] <= box[3]
                   and min(p[0] - box[0], box[2] - p[0], p[1] - box[1], box[3] - p[1]) < PEN}
        gaps = [p for p in on_edge if p not in flipped]
        others = [p for p in free if mid.at(*p) != before.at(*p) and p not in on_edge]
        return box, gaps, others

    box, gaps, others = until(lambda: (lambda r: r if r[0] and not r[1] and not r[2] else None)(outline())) \
        or outline()
    check(box is not None and abs(box[0] - bx) <= PEN and abs(box[1] - by) <= PEN and not gaps and not others,
          "mid-drag the outline shows, inverted, from the button's top-left %s: %s, %d of its pixels not inverted, "
          "%d others changed %s" % ((bx, by), box, len(gaps), len(others), (gaps + others)[:4]))
    shown = until(lambda: theme.shown(seat.at) == "diagonal sizing" and "diagonal sizing") or theme.shown(seat.at)
    check(shown == "diagonal sizing", "during the drag the pointer stays the diagonal sizing arrow: %s" % shown)
    seat.release()
    ed.settle(0.2)
    # Each edge that the handle moves goes by the pointer's travel, down to
    # a grid line.
    # The drag takes the edges in whole units first (ties to even).
    left, top, right, bottom = (round(v) for v in (placed[0], placed[1], placed[0] + placed[3], placed[1] + placed[2]))
    step = GRID * TWIPS
    expected = (left, top, (bottom + 24 * TWIPS) // step * step - top, (right + 40 * TWIPS) // step * step - left)
    after = bounds(ed.text(readout))
    check(after == expected, "the release resizes the button by the drag, to the grid: %s" % ed.text(readout))
    nx, ny, nw, nh = place(button)
    check(box is not None and all(abs(a - b) <= 1 for a, b in zip((nx, ny, nx + nw - 1, ny + nh - 1), box)),
          "it fills the outline shown: %s" % ((nx, ny, nw, nh),))
    check("showing" in ed.states(br), "the handles show again")

    # ---- a body drag ----
    time.sleep(0.5)
    seat.glide(nx + 6, ny + 6)
    seat.press()
    seat.glide(nx + 6 - 32, ny + 6 + 16)
    shown = until(lambda: theme.shown(seat.at) == "four-way move" and "four-way move") or theme.shown(seat.at)
    check(shown == "four-way move", "during a drag by the body the pointer is the move handle's four-way arrow: %s"
          % shown)
    seat.release()
    ed.settle(0.2)
    left, top, height, width = after
    expected = ((left - 32 * TWIPS) // step * step, (top + 16 * TWIPS) // step * step, height, width)
    moved = bounds(ed.text(readout))
    check(moved == expected, "a drag by the body moves the button by the drag, to the grid: %s" % ed.text(readout))
    mx, my, mw, mh = place(button)
    check(moved is not None and all(abs(a - b) <= 1 for a, b in
                                    zip((mx - dx, my - dy, mw, mh), (v / TWIPS for v in (moved[0], moved[1], moved[3], moved[2]))))
          and "showing" in ed.states(br), "the button and its handles are where the readout says: %s" % ((mx, my, mw, mh),))
    states = ed.states(button)
    check("selected" in states and "pressed" not in states and "armed" not in states,
          "the button stays selected, not pressed")

    # ---- the context menu's Delete ----
    bx, by, bw, bh = place(button)
    point = (bx + 6, by + bh // 2)  # beside the move handle, which covers the middle
    # The screen with the menu against the screen without it, the pointer
    # aside: the menu is a window of its own, whose place no client learns
    # on Wayland.
    aside = (point[0] - 60, point[1])
    seat.glide(*aside)
    time.sleep(0.5)  # no double-click with the release before
    plain = Shot(0, 0, *SCREEN)
    seat.glide(*point)
    seat.press(3)
    seat.release(3)
    ed.settle(0.3)
    menu = until(lambda: ed.find("popup menu", "Control RightClick Menu", frame))
    check(menu is not None and "showing" in ed.states(menu), "a right-click opens the context menu, in the tree")
    if menu is None:
        return
    seat.glide(*aside)
    opened = Shot(0, 0, *SCREEN)
    mw, mh = ed.extents(menu)[2:]
    frames = opened.frames(plain, mw, mh, (point[0] - 200, point[1] - mh - 20, point[0] + 20, point[1] + 20))
    check(frames == [point], "it opens at the pointer %s: its %d x %d frame shows at %s" % (point, mw, mh, frames))
    mx, my = frames[0] if frames else point
    entry = ed.find("menu item", "Delete", menu)
    ex, ey, ew, eh = ed.extents(entry)
    mex, mey = ed.extents(menu)[:2]
    seat.glide(mx - mex + ex + ew // 2, my - mey + ey + eh // 2)
    seat.press()
    seat.release()
    ed.settle(0.3)
    check(ed.find("popup menu", "Control RightClick Menu", frame) is None, "a click on Delete closes the menu")
    check("showing" not in ed.states(button) and "showing" not in ed.states(br),
          "and deletes the button: its handles go with it")

    # ---- Undo and Redo by their keys ----
    seat.key("ctrl+z")
    ed.settle(0.3)
    restored = until(lambda: "showing" in ed.states(button) and "showing" in ed.states(br))
    check(restored and bounds(ed.text(readout)) == moved,
          "Ctrl+Z brings the button back where it was, selected: %s" % ed.text(readout))
    seat.key("ctrl+shift+z")
    ed.settle(0.3)
    gone = until(lambda: "showing" not in ed.states(button) and "showing" not in ed.states(br))
    check(gone, "Ctrl+Shift+Z deletes it again")

    # ---- a caption typed in place after a double-click ----
    label = ed.find(name="Label 0", under=doc)
    click(centre(ed.find("push button", "Label", toolbox)))
    lx, ly, lw, lh = place(label)
    seat.glide(lx - 60, ly + 6)
    time.sleep(0.5)  # no double-click with the click before
    ed.events.clear()
    seat.glide(lx + 6, ly + 6)
    for _ in range(2):
        seat.press()
        seat.release()
    editing = ed.until(lambda: any(e[0].startswith(("focus:", "object:state-changed:focused")) and e[1] == "Label 0"
                                   and e[4].getRoleName() == "text" for e in ed.events))
    check(editing, "a double-click on Label 0 opens its line editor, heard by the label's name")
    for chord in ("shift+o", "shift+k", "Return"):
        seat.key(chord)
    ed.settle(0.3)
    renamed = until(lambda: ed.find("label", "Label 0, OK", under=doc))
    check(renamed is not None and "showing" in ed.states(renamed), "Enter gives it the caption: read back as Label 0, OK")

    # ---- Ctrl+N's cascade ----
    fx, fy, fw, fh = place(window)
    step = place(doc)[1] - fy  # the title bar's height
    # A quarter of the way along the title bar: clear of its title in the
    # middle and its buttons at its right.
    active = Shot(fx + fw // 4, fy + step // 2, 1, 1).at(fx + fw // 4, fy + step // 2)
    seat.key("ctrl+n")
    ed.settle(0.3)
    second = until(lambda: ed.find("frame", "Design document 2", frame))
    check(second is not None, 'Ctrl+N opens "Design document 2"')
    if second is None:
        return
    sx, sy, sw, sh = place(second)
    check(step > 0 and (sx, sy, sw, sh) == (fx + step, fy + step, fw, fh),
          "it opens one title bar (%d px) down and right of the first: %s, %s" % (step, (fx, fy), (sx, sy)))
    shot = until(lambda: (lambda s: s if s.at(sx + sw // 4, sy + step // 2) == active else None)(Shot(0, 0, *SCREEN))) \
        or Shot(0, 0, *SCREEN)
    check(shot.at(sx + sw // 4, sy + step // 2) == active and shot.at(fx + 4, fy + step // 2) != active,
          "the screen shows it active where the tree says, the first one inactive: %s" % (shot.at(fx + 4, fy + step // 2),))


def run_dark(ed, seat, check):
    """The first document's grid in a dark theme: the surface is one on which
    black dots would all but vanish, and its dots stand out from it."""
    origin = until(lambda: toplevel("Oxbeam Content Editor")[0])
    window = until(lambda: ed.find("frame", "Design document 1"))
    check(origin is not None and window is not None, "the editor shows its first document")
    if origin is None or window is None:
        return
    x, y = (o + e for o, e in zip(origin, ed.extents(window[0])[:2]))
    seat.glide(SCREEN[0] - 1, SCREEN[1] - 1)  # the pointer away from the surface
    ed.settle(0.2)
    side = 6 * GRID  # a corner of the surface that no control covers
    shot = Shot(x, y, side, side)
    dots = {shot.at(x + i, y + j) for j in range(0, side, GRID) for i in range(0, side, GRID)}
    rest = {shot.at(x + i, y + j) for j in range(side) for i in range(side) if i % GRID or j % GRID}
    check(len(dots) == 1 and len(rest) == 1, "the surface shows one colour and its dots another: %s, %s"
          % (sorted(dots), sorted(rest)))
    dot, surface = min(dots), min(rest)
    check(contrast((0, 0, 0), surface) < MARKS, "the surface is dark, black would not stand out on it: %s" % (surface,))
    check(contrast(dot, surface) >= MARKS, "the grid's dots %s stand out from it at %.2f:1" % (dot, contrast(dot, surface)))


def shown(ed, name, under):
    """The node of that name under `under`, once it shows."""
    def showing():
        node = ed.find(name=name, under=under)
        return node if node is not None and "showing" in ed.states(node) else None
    return ed.until(showing)


def in_editor(ed, seat):
    """The main window's place on the screen, and two helpers in screen
    pixels: a node's box relative to another's, and a click at a node's
    top-left corner beside the move handle that covers its middle."""
    origin = until(lambda: toplevel("Oxbeam Content Editor")[0])

    def within(node, outer):
        x, y, w, h = ed.extents(node)
        ox, oy = ed.extents(outer)[:2]
        return (x - ox, y - oy, w, h)

    def click(node, middle=False):
        x, y, w, h = ed.extents(node)
        seat.glide(origin[0] + x + (w // 2 if middle else 6), origin[1] + y + (h // 2 if middle else 6))
        seat.press()
        seat.release()
        ed.settle(0.15)
    return origin, within, click


def waiting(ed, check):
    """The check given, waiting for a condition that is a function as the
    screen reader's checks do, with its text told as last seen."""
    def wait(condition, what):
        return check(ed.until(condition) if callable(condition) else condition, what() if callable(what) else what)
    return wait


def chooser(ed, title):
    """Qt's file dialog of that title, once its file name field holds the
    keyboard: what is typed then goes there. Heard from the focus events,
    as a screen reader hears it, not read from the dialog's tree."""
    def ready():
        dialog = next((n for n in ed.app if n is not None and n.name == title), None)
        if dialog is None:
            return None
        for event in ed.heard("focus:") + ed.heard("object:state-changed:focused"):
            # What had the focus before may be gone by now, and answers nothing.
            try:
                node = event[4]
                if node.getRoleName() == "text" and "focused" in ed.states(node):
                    while node is not None and node.getRoleName() not in ("dialog", "file chooser", "application"):
                        node = node.parent
                    if node is not None and node.name == title:
                        return dialog
            except Exception:
                pass
        return None
    return ed.until(ready)


def dialogs(ed):
    return [n.name for n in ed.app if n is not None and n.getRoleName() in ("dialog", "alert", "file chooser")]


def run_files(ed, seat, check):
    """Ctrl+S of a new document asks for a file in Qt's file dialog: a path
    typed and Enter write a form file that reads back with the button's
    size, and the keyboard comes back to the button. Ctrl+O of that file,
    once its document is closed, opens it again, and the keys go on
    reaching the editor."""
    check = waiting(ed, check)
    origin, within, click = in_editor(ed, seat)
    window = ed.until(lambda: ed.find("frame", "Design document 1"))
    check(origin is not None and window is not None, "the editor shows its first document")
    if origin is None or window is None:
        return
    doc = window[0]
    readout = ed.find("label", "Bounds of the selection")
    click(ed.find("push button", "Button", ed.find("tool bar", "Toolbox")), middle=True)
    button = shown(ed, "Button 0", doc)
    check(button is not None, "a click on the toolbox's Button places Button 0")
    if button is None:
        return
    click(button)
    check(lambda: ed.focused() == ["Button 0"], lambda: "a click on it gives it the keyboard: %s" % ed.focused())
    size = within(button, doc)[2:]
    placed = ed.text(readout)

    path = os.path.join(os.environ["HOME"], "form.ui")
    ed.events.clear()
    seat.key("ctrl+s")
    check(chooser(ed, "Save As") is not None, "Ctrl+S asks for a file in the Save As dialog, its name field typed into")
    typed(seat, path)
    seat.key("Return")
    check(ed.until(lambda: os.path.isfile(path) and not dialogs(ed)), "a path typed and Enter save %s" % path)
    try:
        root = ElementTree.parse(path).getroot()
        geometry = [w.find("property[@name='geometry']/rect") for w in root.iter("widget")
                    if w.get("class") == "QPushButton"]
        saved = [(int(r.find("width").text), int(r.find("height").text)) for r in geometry]
        form = (root.tag, root.get("version"))
    except (OSError, ElementTree.ParseError, AttributeError, ValueError) as e:
        saved, form = [], str(e)
    check(form == ("ui", "4.0") and saved == [size],
          "the file reads back as a form of one push button of the shown size %s: %s, %s" % (size, form, saved))
    check(lambda: ed.focused() == ["Button 0"],
          lambda: "the dialog closed, the keyboard is back on the button: %s" % ed.focused())
    seat.key("Right")
    # A nudge takes the edges in whole units first (ties to even).
    moved = ed.until(lambda: (lambda b: b if b and b[0] == round(bounds(placed)[0]) + GRID * TWIPS else None)
                     (bounds(ed.text(readout))))
    check(moved, "Right then nudges it by a grid step: %s, before %s" % (ed.text(readout), placed))
    seat.key("ctrl+z")
    check(lambda: ed.text(readout) == placed, "Ctrl+Z takes the nudge back to the saved step")
    # F10 opens the File menu: Alt+F, which does on X, opens nothing here.
    seat.key("F10")
    check(lambda: (lambda m: m is not None and "showing" in ed.states(m))(
        ed.find("popup menu", under=ed.find("menu item", "File"))), "F10 opens the File menu")
    seat.key("c")
    check(lambda: ed.find("frame", "Design document 1") is None, "C chooses its Close: the saved document closes, unasked")

    ed.events.clear()
    seat.key("ctrl+o")
    check(chooser(ed, "Open") is not None, "Ctrl+O asks for a file in the Open dialog, its name field typed into")
    typed(seat, path)
    seat.key("Return")
    window = ed.until(lambda: not dialogs(ed) and ed.find("frame", "Design document 2"))
    check(window is not None, "the path typed and Enter open it as a document")
    if window is None:
        return
    doc = window[0]
    button = shown(ed, "Button 0", doc)
    check(button is not None and within(button, doc)[2:] == size,
          "its Button 0 shows at the size saved: %s" % (within(button, doc) if button else None,))
    check(lambda: any(n.name in [c.name for c in doc] for n in ed.walk(doc) if "focused" in ed.states(n)),
          lambda: "the keyboard is in the opened document: %s" % ed.focused())
    seat.key("Tab")
    check(lambda: bounds(ed.text(readout)) is not None and [c for c in doc if "selected" in ed.states(c)],
          lambda: "Tab then selects a control of it, its bounds read out: %s" % ed.text(readout))


def recovery(program, seat, check):
    """An editor killed (SIGKILL) right after a step leaves its document's
    copy; the editor started again asks whether to restore it, and Enter on
    the question's Restore gives the document back as the step left it."""
    state = tempfile.mkdtemp(prefix="oxbeam-state-", dir=os.environ["XDG_RUNTIME_DIR"])
    errors = open(os.path.join(os.environ["XDG_RUNTIME_DIR"], "recovery.stderr"), "w+")
    print("-- an editor killed after a step, and one started again")
    try:
        ed = Editor(program, "wayland", state=state, stderr=errors)
        try:
            origin, within, click = in_editor(ed, seat)
            doc = ed.until(lambda: ed.find("frame", "Design document 1"))[0]
            click(ed.find("push button", "Button", ed.find("tool bar", "Toolbox")), middle=True)
            button = shown(ed, "Button 0", doc)
            check(button is not None and ed.until(ed.copies), "a placement leaves a copy: %s" % ed.copies())
            placed = within(button, doc) if button is not None else None
            dead = ed.copies()
            ed.kill()
        finally:
            ed.close()
        check(ed.copies() == dead and len(dead) == 1, "the killed editor's copy stays: %s" % dead)

        again = Editor(program, "wayland", state=state, stderr=errors)
        wait = waiting(again, check)
        try:
            def question():
                for node in again.app:
                    if node is not None and node.getRoleName() == "alert":
                        return node
                return None
            box = again.until(question)
            check(box is not None, "the editor started again asks a question")
            if box is None:
                return
            texts = " | ".join(n.name for n in again.walk(box) if n.getRoleName() == "label")
            check("ended without saving" in texts and "never saved" in texts,
                  "it tells of the document the other left, never saved: %s" % texts)
            wait(lambda: [n.name.replace("&", "") for n in again.walk(box) if n.getRoleName() == "push button"
                           and "focused" in again.states(n)] == ["Restore"],
                  lambda: "its Restore holds the keyboard: %s" % again.focused())
            seat.key("Return")
            window = again.until(lambda: question() is None and again.find("frame", "Design document 2"))
            check(window is not None, "Enter restores it as a document of its own, the question gone")
            if window is None:
                return
            restored = shown(again, "Button 0", window[0])
            check(restored is not None and within(restored, window[0]) == placed,
                  "its Button 0 is where the step left it: %s, then %s"
                  % (within(restored, window[0]) if restored else None, placed))
            check(again.until(lambda: len(again.copies()) == 1 and again.copies() != dead),
                  "the dead editor's copy gave way to the new editor's own: %s" % again.copies())
        finally:
            again.close()
        errors.seek(0)
        told = errors.read().strip()
        check(not told, "nothing on the editors' standard error%s" % (":\n" + told if told else ""))
    finally:
        shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "-v"]
    sys.exit(main(args[0], args[1]))
