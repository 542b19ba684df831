"""The question at the start, as a screen reader meets it: an editor killed
(SIGKILL) right after a placement leaves its document's copy, and the
editor started again on the same state folder asks whether to restore it.
The question is heard taking the focus on its Restore button, its text
names the document, its two buttons are read by name, and Space on Restore
gives the document back as the placement left it. Run by
tools/test-atspi.sh, which provides the display and the buses."""

import shutil
import sys
import tempfile

from session import Editor, alert, desktop, give_keyboard, waiting_check


def started(program, bare, state):
    """An editor on the state folder, with the keyboard when it runs bare."""
    ed = Editor(program, state=state)
    if bare:
        give_keyboard(ed)
    return ed


def within(ed, node, outer):
    x, y, w, h = ed.extents(node)
    ox, oy = ed.extents(outer)[:2]
    return (x - ox, y - oy, w, h)


def main(program, manager):
    with desktop(manager) as (failures, bare):
        state = tempfile.mkdtemp(prefix="oxbeam-state-")
        try:
            ed = started(program, bare, state)
            check = waiting_check(ed, failures)
            try:
                doc = ed.find("frame", "Design document 1")[0]
                # The first Tab selects the focused Picture 0, Shift+Tab goes on
                # to the toolbox, whose fourth item places a button.
                ed.key("Tab", "shift+Tab", "Home", "Down", "Down", "Down", "Return")
                check(lambda: "showing" in ed.states(ed.find(name="Button 0", under=doc)) and ed.copies(),
                      lambda: "a placement by keys leaves a copy: %s" % ed.copies())
                placed = within(ed, ed.find(name="Button 0", under=doc), doc)
                dead = ed.copies()
                ed.kill()
            finally:
                ed.close()

            # The question takes the keyboard as it shows, bare too: Qt gives
            # its window the input focus when no window manager is there to.
            ed = Editor(program, state=state)
            check = waiting_check(ed, failures)
            try:
                box = ed.until(lambda: alert(ed))
                check(box is not None, "the editor started again asks a question, in the tree as an alert")
                if box is None:
                    return 1
                texts = [n.name for n in ed.walk(box) if n.getRoleName() == "label"]
                check(lambda: any("ended without saving" in t and "Untitled (never saved)" in t for t in texts),
                      lambda: "its text names the document left unsaved: %s" % " | ".join(texts))
                buttons = [n.name.replace("&", "") for n in ed.walk(box) if n.getRoleName() == "push button"]
                check(buttons == ["Restore", "Discard"], "its two buttons are read by name: %s" % ", ".join(buttons))

                def heard_on_restore():
                    for e in ed.heard("focus:") + ed.heard("object:state-changed:focused"):
                        if (e[1] or "").replace("&", "") == "Restore" and e[4].getRoleName() == "push button":
                            return True
                    return False
                check(heard_on_restore, "the focus is heard on its Restore, the default")
                check(lambda: "focused" in ed.states(next(n for n in ed.walk(box) if n.getRoleName() == "push button")),
                      lambda: "Restore holds the keyboard: %s" % ed.focused())
                ed.key("space")
                window = ed.until(lambda: alert(ed) is None and ed.find("frame", "Design document 2"))
                check(window is not None, "Space on Restore restores it as a document, the question gone")
                if window is not None:
                    restored = ed.until(lambda: (lambda b: b if b is not None and "showing" in ed.states(b) else None)
                                        (ed.find(name="Button 0", under=window[0])))
                    check(restored is not None and within(ed, restored, window[0]) == placed,
                          "its Button 0 is where the placement left it: %s, then %s"
                          % (within(ed, restored, window[0]) if restored else None, placed))
                check(lambda: len(ed.copies()) == 1 and ed.copies() != dead,
                      lambda: "the dead editor's copy gave way to this editor's own: %s" % ed.copies())
            finally:
                ed.close()
        finally:
            shutil.rmtree(state, ignore_errors=True)
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
