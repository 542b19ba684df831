"""A keyboard-only user with a screen reader: places one control of each kind
from the toolbox, Tabs and Shift+Tabs to each, nudges with every arrow
combination, gives a drag up with Escape, opens the context menu from the
keyboard and deletes, deletes with Del what the handles show, brings back by
the arrows a control dragged past the edge, shrinks one to a single unit,
leaves the controls for the document with Escape, reaches the menu bar,
undoes and redoes from the Edit menu and its keys, and opens and closes a
document; after every step the tree is read through
AT-SPI. Run by tools/test-atspi.sh, which provides the display and the
buses."""

import re
import sys

from session import HANDLES, KINDS, read_tree, session

TWIPS = 15  # per pixel at 96 DPI
GRID = 8 * TWIPS
GAP = 3  # pixels between a control and its sizing handles


def bounds(readout):
    m = re.fullmatch(r"Left: (\S+) Top: (\S+) Height: (\S+) Width: (\S+)", readout)
    return tuple(float(v) for v in m.groups()) if m else None  # left, top, height, width


def nudged(before, key, shift, ctrl):
    """What a nudge makes of the bounds: whole units first, as a drag reads
    them (ties to even), then one grid step or one pixel."""
    left, top, height, width = before
    left, top = round(left), round(top)
    right, bottom = round(left + width), round(top + height)
    step = TWIPS if ctrl else GRID
    dx = {"Left": -step, "Right": step}.get(key, 0)
    dy = {"Up": -step, "Down": step}.get(key, 0)
    if shift:
        right = max(right + dx, left + 1)
        bottom = max(bottom + dy, top + 1)
    else:
        left, right, top, bottom = left + dx, right + dx, top + dy, bottom + dy
    return (left, top, bottom - top, right - left)


def selected(ed, doc):
    return [c.name for c in doc if "selected" in ed.states(c)]


def main(program, manager):
    return session(program, manager, run)


def run(ed, check):
    frame, window, doc, bar, readout, toolbox = read_tree(ed, check)
    check(lambda: ed.focused() == ["Picture 0"], "the picture box holds the focus at the start")
    check(lambda: not selected(ed, doc), "and nothing is selected")
    ed.key("Tab")
    check(lambda: selected(ed, doc) == ["Picture 0"] and ed.focused() == ["Picture 0"],
          lambda: "the first Tab selects the picture box that holds the focus: %s, %s" % (selected(ed, doc), ed.focused()))

    # ---- placing from the toolbox ----
    ed.key("shift+Tab")
    check(lambda: ed.focused() == ["TextBox"], "Shift+Tab leaves the document for the toolbox, at its first item")
    for keys, item, placed in ((["Home", "Return"], "TextBox", "Text box 0"),
                               (["Down", "Return"], "WebBrowser", None),
                               (["Down", "space"], "Label", "Label 0"),
                               (["Down", "Return"], "Button", "Button 0"),
                               (["Down", "KP_Enter"], "Picture", "Picture 0"),
                               (["Up", "Return"], "Button", "Button 1")):
        ed.key(*keys)
        check(lambda: ed.focused() == [item], lambda: "%s reaches the item %s, which keeps the focus" % (" ".join(keys), item))
        if placed:
            check(lambda: {"showing", "selected"} <= ed.states(ed.find(name=placed, under=doc)),
                  lambda: "%s placed by key and selected" % placed)
    check(lambda: (sorted(c.name for c in doc if "showing" in ed.states(c) and "selectable" in ed.states(c))
          == sorted(list(KINDS) + ["Button 1"])), "WebBrowser placed nothing: five controls on view")
    names = [c.name for c in doc]
    check(lambda: len(names) == len(set(names)), "each control once, the one made by placement too")

    # ---- Tab to each ----
    ed.key("End", "Tab")
    for name in ("Button 0", "Label 0", "Text box 0", "Picture 0", "Button 1"):
        node = ed.find(name=name, under=doc)
        check(lambda: {"selected", "focused"} <= ed.states(node), lambda: "Tab selects %s, which has the focus" % name)
        check(lambda: selected(ed, doc) == [name], lambda: "%s alone is selected" % name)
        shown = [ed.find(name=h, under=doc) for h in HANDLES]
        x, y, w, h = ed.extents(node)
        tl, br = ed.extents(shown[0]), ed.extents(shown[7])
        # A control placed in the middle stands half a pixel off the pixel grid.
        around = (tl[0] + tl[2] - (x - GAP), tl[1] + tl[3] - (y - GAP), br[0] - (x + w + GAP), br[1] - (y + h + GAP))
        check(lambda: all("showing" in ed.states(handle) for handle in shown) and all(abs(d) <= 1 for d in around),
              lambda: "the handles show around %s: %s %s %s" % (name, (x, y, w, h), tl, br))
        b = bounds(ed.text(readout))
        x, y, w, h = ed.extents(node)
        dx, dy = ed.extents(doc)[:2]
        seen = (x - dx, y - dy, x - dx + w, y - dy + h)  # to the nearest pixel
        told = (b[0] / TWIPS, b[1] / TWIPS, (b[0] + b[3]) / TWIPS, (b[1] + b[2]) / TWIPS) if b else None
        check(lambda: told is not None and all(abs(s - t) <= 0.5 for s, t in zip(seen, told)),
              lambda: "the readout gives the bounds of %s: %s" % (name, ed.text(readout)))
        check(lambda: ed.heard("focus:", name) and [e for e in ed.heard("object:state-changed:selected", name) if e[2] == 1],
              lambda: "%s is announced as focused and selected" % name)
        ed.key("Tab")
    check(lambda: ed.focused() == ["Picture"], "Tab past the last control leaves for the toolbox, at the item the arrows reached")
    check(lambda: len([c for c in toolbox if "focusable" in ed.states(c)]) == 1, "the toolbox is one Tab stop")
    ed.key("Tab")
    check(lambda: ed.focused() == ["Button 0"], "one Tab through the toolbox comes back to the first control")
    ed.key("shift+Tab")
    check(lambda: ed.focused() == ["Picture"], "Shift+Tab from the first control leaves for the toolbox")
    ed.key("Home")
    check(lambda: ed.focused() == ["TextBox"], "the arrows, Home and End move inside the toolbox")
    for name in ("Button 1", "Picture 0", "Text box 0", "Label 0", "Button 0"):
        ed.key("shift+Tab")
        check(lambda: selected(ed, doc) == [name] and ed.focused() == [name],
              lambda: "Shift+Tab selects %s, which has the focus: %s, %s" % (name, selected(ed, doc), ed.focused()))
    ed.listing_with_button = ed.listing(window)

    # ---- nudges ----
    button = ed.find(name="Button 0", under=doc)
    for mods in ("", "shift+", "ctrl+", "ctrl+shift+"):
        for key in ("Left", "Right", "Up", "Down"):
            before = bounds(ed.text(readout))
            heard = len(ed.heard("object:text-changed", "Bounds of the selection"))
            ed.key(mods + key)
            expected = nudged(before, key, "shift" in mods, "ctrl" in mods)
            check(lambda: bounds(ed.text(readout)) == expected, lambda: "%s%s: readout %s" % (mods, key, ed.text(readout)))
            check(lambda: len(ed.heard("object:text-changed", "Bounds of the selection")) > heard,
                  lambda: "%s%s: the new readout is announced" % (mods, key))
            x, y, w, h = ed.extents(button)
            tl = ed.extents(ed.find(name="top-left sizing handle", under=doc))
            br = ed.extents(ed.find(name="bottom-right sizing handle", under=doc))
            check(lambda: (tl[0] + tl[2] == x - GAP and tl[1] + tl[3] == y - GAP and br[0] == x + w + GAP
                  and br[1] == y + h + GAP), lambda: "%s%s: the handles follow the button" % (mods, key))
    check(lambda: ed.focused() == ["Button 0"], "the button keeps the focus through the nudges")

    # ---- Escape during a drag ----
    before = ed.extents(button)
    text_before = ed.text(readout)
    bx, by, bw, bh = ed.extents(ed.find(name="bottom-right sizing handle", under=doc))
    ed.pointer("mousemove", bx + bw // 2, by + bh // 2)
    ed.pointer("mousedown", 1)
    ed.pointer("mousemove", bx + 30, by + 20)
    ed.pointer("mousemove", bx + 50, by + 40)
    handle = ed.find(name="bottom-right sizing handle", under=doc)
    check(lambda: "showing" not in ed.states(handle), "the handles hide while the drag runs")
    ed.key("Escape")
    check(lambda: "showing" in ed.states(handle), "Escape brings the handles back")
    check(lambda: ed.extents(button) == before, "Escape leaves the button where it was")
    check(lambda: ed.text(readout) == text_before, "after Escape the readout shows the button's bounds")
    ed.pointer("mousemove", bx + 90, by + 70)
    ed.pointer("mouseup", 1)
    check(lambda: ed.extents(button) == before and "showing" in ed.states(handle), "the rest of the gesture is ignored")

    # ---- the context menu from the keyboard ----
    def menu():
        return ed.find("popup menu", "Control RightClick Menu", frame)

    ed.key("shift+F10")
    shown = ed.until(menu)
    check(lambda: shown is not None and "showing" in ed.states(shown), "Shift+F10 opens the context menu, in the tree")
    if shown is not None:
        entry = ed.find("menu item", "Edit Text", shown)
        check(lambda: entry is not None and ("focused" in ed.states(entry) or "selected" in ed.states(entry)),
              "its first entry, Edit Text, is ready")
        mx, my, mw, mh = ed.extents(shown)
        x, y, w, h = ed.extents(button)
        check(lambda: mx <= x + w // 2 <= mx + mw and my <= y + h // 2 <= my + mh, "it opens over the button")
    ed.key("Escape")
    check(lambda: menu() is None, "closed, the menu leaves the tree")
    check(lambda: "showing" in ed.states(button), "dismissed, it deleted nothing")
    ed.key("Menu")
    check(lambda: menu() is not None, "the Menu key opens it too")
    ed.key("Down", "Return")
    check(lambda: menu() is None and "showing" not in ed.states(button), "Delete from it deletes the button")

    # ---- Del acts on the shown selection ----
    for _ in range(8):
        if selected(ed, doc) == ["Label 0"]:
            break
        ed.key("Tab")
    check(lambda: selected(ed, doc) == ["Label 0"] and ed.focused() == ["Label 0"],
          lambda: "Tab reaches the label: %s, %s" % (selected(ed, doc), ed.focused()))
    ed.key("Delete")
    label = ed.find(name="Label 0", under=doc)
    check(lambda: "showing" not in ed.states(label) and not selected(ed, doc), "Del deletes the selected label")
    ed.key("Tab")
    check(lambda: selected(ed, doc) == ["Text box 0"] and ed.focused() == ["Text box 0"],
          "Tab goes on from the place of the deleted label")

    # ---- a click on the toolbox places and leaves the focus in the document ----
    px, py, pw, ph = ed.extents(ed.find("push button", "Picture", toolbox))
    ed.pointer("mousemove", px + pw // 2, py + ph // 2)
    ed.pointer("click", 1)
    check(lambda: selected(ed, doc) == ["Picture 1"], "a click on the toolbox places Picture 1 and selects it")
    check(lambda: ed.focused() == ["Text box 0"], "the text box keeps the focus through the click")
    ed.key("Delete")
    check(lambda: ed.find(name="Picture 1", under=doc) is None and "showing" in ed.states(ed.find(name="Text box 0", under=doc)),
          "Del deletes the selection shown, not the control with the focus")

    # ---- nudging back a control dragged past the top-left edge ----
    ed.key("Tab", "shift+Tab")
    box = ed.find(name="Text box 0", under=doc)
    check(lambda: selected(ed, doc) == ["Text box 0"], "the text box is selected again")
    dx, dy = ed.extents(doc)[:2]
    x, y = ed.extents(box)[:2]
    mx, my, mw, mh = ed.extents(ed.find(name="move handle", under=doc))
    ed.pointer("mousemove", mx + mw // 2, my + mh // 2)
    ed.pointer("mousedown", 1)
    ed.pointer("mousemove", mx + mw // 2 - (x - dx) - 40, my + mh // 2 - (y - dy) - 40)
    ed.pointer("mouseup", 1)
    check(lambda: ed.extents(box)[0] < dx and ed.extents(box)[1] < dy, "a drag puts the text box past the top-left edge")
    for key, axis in (("Right", 0), ("Down", 1)):
        for _ in range(10):
            if ed.extents(box)[axis] >= (dx, dy)[axis]:
                break
            ed.key(key)

    def back():
        b = bounds(ed.text(readout))
        x, y = ed.extents(box)[:2]
        return b is not None and b[0] >= 0 and b[1] >= 0 and x >= dx and y >= dy
    check(back,
          lambda: "the arrows bring it back: %s" % ed.text(readout))

    # ---- shrinking from the keyboard stops at one unit ----
    before = bounds(ed.text(readout))
    ed.keys_repeated("shift+Left", 12)
    ed.keys_repeated("shift+Up", 6)
    after = (before[0], before[1], 1, 1)
    check(lambda: bounds(ed.text(readout)) == after,
          lambda: "Shift+Left and Shift+Up stop at one unit: %s" % ed.text(readout))

    # ---- Escape outside a drag leaves the controls for the document ----
    ed.key("Tab", "shift+Tab")  # the focus back from the pressed handle
    check(lambda: selected(ed, doc) == ["Text box 0"] and ed.focused() == ["Text box 0"], "the text box has the focus again")
    ed.key("Escape")
    wx, wy, ww, wh = ed.extents(window)
    check(lambda: not selected(ed, doc) and "showing" not in ed.states(ed.find(name="move handle", under=doc)),
          "Escape frames no control")
    b = ed.until(lambda: bounds(ed.text(readout)))
    check(lambda: b is not None and abs(b[3] - ww * TWIPS) <= TWIPS and abs(b[2] - wh * TWIPS) <= TWIPS,
          lambda: "and reads out the document's bounds: %s" % ed.text(readout))
    check(lambda: ed.focused() == ["Text box 0"], lambda: "the text box keeps the focus: %s" % ed.focused())
    check(lambda: [e[2] for e in ed.heard("object:state-changed:selected", "Text box 0")][-1:] == [0],
          "it is announced as no longer selected")

    # ---- the menu bar ----
    file_menu = ed.find("menu item", "File", frame)
    file_list = ed.find("popup menu", under=file_menu)
    focus_before = ed.focused()
    for keys in (["F10"], ["alt"], ["alt+f"]):
        ed.key(*keys)
        check(lambda: "focused" in ed.states(file_menu), lambda: "%s reaches the menu bar at File" % keys[0])
        if keys == ["alt+f"]:
            check(lambda: "showing" in ed.states(file_list) and "New Content" in ed.focused(),
                  lambda: "Alt+F opens File at New Content: %s" % ed.focused())
        else:
            ed.key("Down")
            check(lambda: "showing" in ed.states(file_list) and "New Content" in ed.focused(),
                  lambda: "then Down goes into File at New Content: %s" % ed.focused())
        ed.key("Escape", "Escape")
        check(lambda: "showing" not in ed.states(file_list) and ed.focused() == focus_before,
              lambda: "Escape twice gives the focus back to %s: %s" % (focus_before, ed.focused()))

    # ---- Undo and Redo, from the Edit menu and by their keys ----
    edit_menu = ed.find("menu item", "Edit", frame)
    check(lambda: edit_menu is not None, "the menu bar has Edit, after File")

    def edit_entries():
        ed.key("alt+e")
        shown = ed.find("popup menu", under=edit_menu) if edit_menu is not None else None
        showing = shown is not None and ed.until(lambda: "showing" in ed.states(shown))
        entries = [(c.name, "enabled" in ed.states(c)) for c in shown
                   if c.getRoleName() != "separator"] if shown is not None else []
        ed.key("Escape", "Escape")
        if showing:
            ed.until(lambda: "showing" not in ed.states(shown))
        return entries[:2] if showing else None

    entries = edit_entries()
    check(lambda: entries == [("Undo Resize", True), ("Redo", False)],
          lambda: "Alt+E opens Edit: Undo names the shrinking, Redo is off: %s" % entries)
    heard = len(ed.heard("object:text-changed", "Bounds of the selection"))
    ed.key("ctrl+z")
    check(lambda: bounds(ed.text(readout)) == before, lambda: "Ctrl+Z takes the shrinking back: %s" % ed.text(readout))
    check(lambda: selected(ed, doc) == ["Text box 0"], lambda: "and frames the text box again: %s" % selected(ed, doc))
    check(lambda: len(ed.heard("object:text-changed", "Bounds of the selection")) > heard,
          "the readout of the restored selection is announced")
    entries = edit_entries()
    check(lambda: entries == [("Undo Move", True), ("Redo Resize", True)], lambda: "then Edit offers both: %s" % entries)
    ed.key("ctrl+shift+z")
    check(lambda: bounds(ed.text(readout)) == after, lambda: "Ctrl+Shift+Z shrinks it again: %s" % ed.text(readout))

    # ---- documents opened and closed from the keyboard ----
    ed.key("ctrl+n")
    second = ed.until(lambda: ed.find("frame", "Design document 2", frame))
    check(lambda: second is not None, 'Ctrl+N opens "Design document 2"')
    if second is not None:
        check(lambda: ed.focused() == ["Picture 0"] and "focused" in ed.states(ed.find(name="Picture 0", under=second)),
              "its picture box has the focus")
    # C only once the menu it picks from is open.
    ed.key("alt+f")
    ed.until(lambda: "showing" in ed.states(file_list))
    ed.key("c")
    check(lambda: ed.find("frame", "Design document 2", frame) is None, "Alt+F, C closes it")
    check(lambda: ed.find("frame", "Design document 1", frame) is not None, "the first document stays")

    print("\nThe document with a button selected, as AT-SPI lists it:")
    print("\n".join(ed.listing_with_button))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "openbox"))
