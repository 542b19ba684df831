"""What a screen reader hears and finds beyond the keyboard's own steps: a
placed control announced by its name, the line editor of a caption found
under its button, no event for a control that is not shown while a new
document opens, the object at a point where one document covers another, a
document's window menu in the tree while it is open, and the question
before a modified document closes, with its buttons.
Run by tools/test-atspi.sh, which provides the display and the buses."""

import sys

from session import session


def main(program, manager):
    return session(program, manager, run)


def named(ed, kind, name):
    """The events of a kind that name `name`: as their source, or as the
    object they carry (a child added)."""
    found = []
    for event in ed.heard(kind):
        carried = event[3]
        try:
            carried = carried.name
        except AttributeError:
            pass
        if event[1] == name or carried == name:
            found.append(event)
    return found


def left_from(ed, doc):
    """The events that tell of a control leaving `doc`: a child taken out of
    its surface, which once gone has no name left to read."""
    found = []
    for event in ed.heard("object:children-changed:remove"):
        try:
            if event[4] == doc:
                found.append(event)
        except Exception:
            pass
    return found


def edit_and_leaving(ed, check, window, doc):
    """Del, an undone placement and Cut are heard taking a control out of
    the document; Undo, Redo and Paste bringing one in. The Edit menu lists
    its entries on and off as they can act, all off while a button is held."""
    edit_menu = ed.find("menu item", "Edit")

    def entries(opened=True):
        if opened:
            ed.key("alt+e")
        shown = ed.find("popup menu", under=edit_menu) if edit_menu is not None else None
        listed = [(c.name, "enabled" in ed.states(c)) for c in shown
                  if c.getRoleName() != "separator"] if shown is not None else []
        if opened:
            ed.key("Escape", "Escape")
        return listed

    def step(keys, kind, name, what):
        ed.events.clear()
        ed.key(keys)
        ed.settle(0.3)
        if kind == "add":
            check(bool(named(ed, "object:children-changed:add", name)), what)
        else:
            check(bool(left_from(ed, doc)) and name not in [c.name for c in doc], what)

    step("Delete", "remove", "Button 1", "Del tells that Button 1 left the document")
    step("ctrl+z", "add", "Button 1", "Undo of the deletion tells that Button 1 came back")
    step("ctrl+z", "remove", "Button 1", "an undone placement tells that Button 1 left")
    step("ctrl+y", "add", "Button 1", "Ctrl+Y redoes the placement, and Button 1 is heard coming back")
    listed = entries()
    check(listed == [("Undo Place Button", True), ("Redo Delete Button", True), ("Cut", True), ("Copy", True),
                     ("Paste", False), ("Duplicate", True)],
          "Edit lists Undo, Redo, Cut, Copy, Paste and Duplicate, Paste off with nothing copied: %s" % listed)
    ed.key("ctrl+c")
    ed.settle(0.3)
    listed = entries()
    check(("Paste", True) in listed, "Ctrl+C puts the button on the clipboard, and Paste comes on: %s" % listed)
    step("ctrl+v", "add", "Button 2", "a paste tells that Button 2 came into the document")
    step("ctrl+x", "remove", "Button 2", "a cut tells that Button 2 left the document")
    listed = entries()
    check(listed == [("Undo Cut Button", True), ("Redo", False), ("Cut", False), ("Copy", False), ("Paste", True),
                     ("Duplicate", False)],
          "after the cut nothing is selected: Cut, Copy and Duplicate are off, Paste on: %s" % listed)
    step("ctrl+z", "add", "Button 2", "Undo of the cut tells that Button 2 came back")

    # A button held on a control's body: every entry is off until it is let go.
    button = ed.find(name="Button 0", under=doc)
    x, y, w, h = ed.extents(button)
    ed.pointer("mousemove", x + 6, y + 6, "mousedown", "1")
    ed.settle(0.3)
    held = entries(opened=False)
    ed.pointer("mouseup", "1")
    ed.settle(0.3)
    check(held and not any(on for _, on in held), "with a button held every entry of Edit is off: %s" % held)
    released = entries(opened=False)
    check(released[:2] == [("Undo Paste Button", True), ("Redo Cut Button", True)] and all(on for _, on in released),
          "let go, every entry is on again: %s" % released)


def text_in_place(ed, check, doc):
    """F2 on the selected button opens its line editor, heard as an editable
    text named as the button; the caption typed there and Enter rename the
    button, which is heard, and its new name is read back."""
    selected = [c for c in doc if "selected" in ed.states(c)]
    check(len(selected) == 1 and selected[0].getRoleName() == "push button", "a button is selected")
    if len(selected) != 1:
        return
    name = selected[0].name
    ed.events.clear()
    ed.key("F2")

    def editor():
        for e in ed.events:
            if e[0].startswith(("focus:", "object:state-changed:focused")) and e[1] == name \
                    and e[4].getRoleName() == "text":
                return e[4]
        return None
    heard = ed.until(editor)
    check(heard is not None and {"editable", "focused"} <= ed.states(heard),
          "the editor is heard taking the focus as an editable text named %s" % name)
    ed.events.clear()
    ed.key("shift+o", "shift+k", "Return")
    ed.settle(0.3)
    renamed = ed.until(lambda: ed.find("push button", name + ", OK", under=doc))
    check(renamed is not None, "the button is read back as %s, OK" % name)
    check(lambda: bool(ed.heard("object:property-change:accessible-name", name + ", OK")), "the new name is heard")
    check(lambda: name + ", OK" in ed.focused(), "the focus is back on the button")


def editor_under_its_control(ed, check, doc):
    """F2 on the selected button: its line editor is found in the tree as
    the button's one child, an editable text named as the button that holds
    its caption, heard joining it; Escape takes it out again."""
    selected = [c for c in doc if "selected" in ed.states(c)]
    check(len(selected) == 1 and selected[0].getRoleName() == "push button", "a button is selected")
    if len(selected) != 1:
        return
    button = selected[0]
    name = button.name.split(", ")[0]
    ed.events.clear()
    ed.key("F2")
    editor = ed.until(lambda: ed.find("text", name, under=button))
    check(editor is not None and button.childCount == 1,
          lambda: "the line editor is the button's one child, a text named %s (%s)"
          % (name, " | ".join(ed.listing(button))))
    if editor is not None:
        check(lambda: {"editable", "focused"} <= ed.states(editor), "it is editable and has the focus")
        check(lambda: ed.text(editor) == "OK", lambda: "it holds the caption: %r" % ed.text(editor))
        check(lambda: editor.parent == button and editor.getIndexInParent() == 0,
              "its parent is the button, where it stands first")
        check(lambda: any(e[4] == button for e in ed.heard("object:children-changed:add")),
              "the button is heard taking it as a child")
    ed.key("Escape")
    check(lambda: button.childCount == 0, "Escape takes the line editor out of the tree")


def run(ed, check):
    window = ed.find("frame", "Design document 1")
    doc = window[0]

    # ---- a placement is announced by the control's name ----
    # The first Tab selects the focused Picture 0, the next Shift+Tab
    # leaves it for the toolbox.
    ed.key("Tab", "shift+Tab")
    for keys, placed in ((["Home", "Down", "Down", "Down", "Return"], "Button 0"), (["Return"], "Button 1")):
        ed.events.clear()
        ed.key(*keys)
        ed.settle(0.3)
        check(lambda: bool(named(ed, "object:children-changed:add", placed)),
              lambda: "placing %s tells that it came into the document, by its name" % placed)
    ed.key("ctrl+z")
    ed.settle(0.3)
    ed.events.clear()
    ed.key("ctrl+shift+z")
    ed.settle(0.3)
    check(lambda: bool(named(ed, "object:children-changed:add", "Button 1")),
          "a placement redone tells again that Button 1 came into the document")

    # ---- controls that go and come back, and the Edit menu ----
    edit_and_leaving(ed, check, window, doc)

    # ---- a caption typed in place ----
    text_in_place(ed, check, doc)

    # ---- the line editor in the tree under the control it edits ----
    editor_under_its_control(ed, check, doc)

    # ---- a new document: no event for a control that is not shown ----
    ed.events.clear()
    ed.key("ctrl+n")
    ed.settle(0.5)
    second = ed.until(lambda: ed.find("frame", "Design document 2"))
    check(lambda: second is not None, "Ctrl+N opens a second document")
    hidden = set()
    for node in second[0] if second is not None else []:
        if "showing" not in ed.states(node):
            hidden.add(node.name)
    check(lambda: {"Button 0", "Label 0", "Text box 0"} <= hidden, "the new document's other members are not shown")
    spoken = [e for e in ed.events if e[0].startswith("focus:")
              or (e[0].startswith("object:state-changed:focused") and e[2] == 1)]
    about_hidden = ["%s %s" % (e[0], e[1]) for e in ed.events
                    if e[1] in hidden and "showing" not in ed.states(e[4])]
    check(lambda: not about_hidden, lambda: "no event speaks of a control that is not shown (%s)" % ", ".join(about_hidden))
    check(lambda: any(e[1] == "Picture 0" for e in spoken), "the focus is heard on the new document's Picture 0")

    # ---- the object at a point follows the stacking on the screen ----
    x1, y1, w1, h1 = ed.extents(window)
    x2, y2, w2, h2 = ed.extents(second)
    left, top = max(x1, x2), max(y1, y2)
    right, bottom = min(x1 + w1, x2 + w2), min(y1 + h1, y2 + h2)
    check(lambda: right > left + 40 and bottom > top + 80, "the second document covers part of the first")
    # Points where both documents' surfaces lie, near the second's left
    # edge, clear of its controls in the middle.
    ax, ay, aw, ah = ed.extents(doc)
    bx, by, bw, bh = ed.extents(second[0])
    left, top = max(ax, bx), max(ay, by)
    right, bottom = min(ax + aw, bx + bw), min(ay + ah, by + bh)
    points = [(left + 4, bottom - 4), (left + 10, (top + bottom) // 2), (left + 4, top + 4)]
    points = [(px, py) for px, py in points if left <= px < right and top <= py < bottom]
    check(lambda: len(points) == 3, "three points where both documents' surfaces lie")
    frame = ed.find("frame", "Oxbeam Content Editor")
    for px, py in points:
        hit = frame.queryComponent().getAccessibleAtPoint(px, py, ed.pyatspi.DESKTOP_COORDS)
        chain = []
        while hit is not None:
            chain.append(hit.name)
            hit = hit.parent
        check(lambda: "Design document 2" in chain and "Design document 1" not in chain,
              lambda: "the object at %d,%d lies in the document in front (%s)" % (px, py, " < ".join(chain)))

    # ---- a document's window menu is in the tree while it is open ----
    tx, ty, tw, th = ed.extents(second)
    ed.pointer("mousemove", tx + tw // 2, ty + 8, "click", "3")
    ed.settle(0.5)
    menu = ed.until(lambda: ed.find("popup menu", None, second))
    entries = [c.name.replace("&", "") for c in menu] if menu is not None else []
    check(lambda: menu is not None and "showing" in ed.states(menu), "the open window menu is in the document's window")
    check(lambda: {"Restore", "Move", "Size", "Minimize", "Maximize", "Close"} <= set(entries),
          lambda: "the window menu lists its entries (%s)" % ", ".join(entries))
    ed.key("Escape")
    ed.settle(0.3)
    check(lambda: ed.find("popup menu", None, second) is None, "closed, the window menu leaves the tree")

    # ---- the question before a modified document closes ----
    # The second, unchanged, closes without one; the first asks.
    ed.key("alt+f", "c")
    ed.settle(0.5)
    check(lambda: ed.until(lambda: ed.find("frame", "Design document 2") is None), "Alt+F, C closes the unchanged second")
    ed.key("alt+f", "c")
    ed.settle(0.5)
    question = ed.until(lambda: ed.find("alert", None) or ed.find("dialog", None))
    check(lambda: question is not None, "Alt+F, C on the changed first asks a question")
    if question is not None:
        buttons = [n.name.replace("&", "") for n in ed.walk(question) if n.getRoleName() == "push button"]
        texts = [n.name for n in ed.walk(question) if n.getRoleName() == "label"]
        check(lambda: sorted(buttons) == ["Cancel", "Discard", "Save"],
              lambda: "its buttons are heard: %s" % ", ".join(buttons))
        check(lambda: any("Save the changes" in t for t in texts),
              lambda: "its question is heard: %s" % " | ".join(texts))
        def focused_button():
            return [n.name.replace("&", "") for n in ed.walk(question)
                    if n.getRoleName() == "push button" and "focused" in ed.states(n)]
        check(lambda: focused_button() == ["Save"],
              lambda: "the focus is on Save, its default: %s" % ", ".join(ed.focused()))
        ed.key("Escape")
        ed.settle(0.5)
        check(lambda: ed.until(lambda: ed.find("alert", None) is None and ed.find("dialog", None) is None),
              "Escape answers Cancel: the question leaves the tree")
        check(lambda: ed.find("frame", "Design document 1") is not None, "and the document stays open")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
