"""The session's end, as a keyboard-only user with a screen reader meets
it: the editor started under a session manager of the X session
management protocol (session-manager, speaking it for real), a document
changed by keys, then the desktop's log-out. The question before the
changed document closes is heard with its text and its three buttons;
Escape answers Cancel, the session manager hears the log-out cancelled,
and the editor goes on with the document as it was. Run by
tools/test-atspi.sh, which provides the display, the buses and
OXBEAM_SESSION_MANAGER."""

import os
import select
import subprocess
import sys
import time

from session import Editor, alert, desktop, give_keyboard, waiting_check


class SessionManager:
    """The session manager's process: commands in, what it heard out."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.pending = b""
        self.told = []
        end = time.monotonic() + 10
        while not self.told and time.monotonic() < end:
            self.read(0.1)
        if not self.told or not self.told[0].startswith("address "):
            sys.exit("the session manager did not start: %s" % self.told)
        self.address = self.told.pop(0).split(" ", 1)[1]

    def read(self, wait=0.0):
        while select.select([self.process.stdout], [], [], wait)[0]:
            data = os.read(self.process.stdout.fileno(), 4096)
            if not data:
                break
            self.pending += data
            wait = 0.0
        *lines, self.pending = self.pending.split(b"\n")
        self.told += [line.decode() for line in lines]
        return self.told

    def heard(self, line):
        return line in self.read()

    def send(self, command):
        self.process.stdin.write(command.encode() + b"\n")

    def close(self):
        self.process.stdin.close()
        self.process.wait(5)


def main(program, manager):
    with desktop(manager) as (failures, bare):
        sm = SessionManager(os.environ["OXBEAM_SESSION_MANAGER"])
        ed = Editor(program, env={"SESSION_MANAGER": sm.address})
        check = waiting_check(ed, failures)

        def keyboard_to_editor():
            """Bare, the keyboard is handed to the main window as no window
            manager does, at the start and once the question's window is gone."""
            if bare:
                give_keyboard(ed)
        try:
            keyboard_to_editor()
            check(lambda: sm.heard("registered"), "the editor joins the session")
            doc = ed.find("frame", "Design document 1")[0]
            # The first Tab selects the focused Picture 0, Shift+Tab goes on to
            # the toolbox, whose fourth item places a button.
            ed.key("Tab", "shift+Tab", "Home", "Down", "Down", "Down", "Return")
            check(lambda: "showing" in ed.states(ed.find(name="Button 0", under=doc)), "a button placed by keys")

            sm.send("end")
            box = ed.until(lambda: alert(ed))
            check(box is not None, "at the log-out the changed document's question shows, in the tree as an alert")
            if box is None:
                return 1
            texts = [n.name for n in ed.walk(box) if n.getRoleName() == "label"]
            check(any('Save the changes to "Untitled"' in t for t in texts),
                  "its question names the document: %s" % " | ".join(texts))
            buttons = sorted(n.name.replace("&", "") for n in ed.walk(box) if n.getRoleName() == "push button")
            check(buttons == ["Cancel", "Discard", "Save"], "its buttons are read by name: %s" % ", ".join(buttons))
            check(lambda: [n.name.replace("&", "") for n in ed.walk(box) if n.getRoleName() == "push button"
                           and "focused" in ed.states(n)] == ["Save"],
                  lambda: "the keyboard is on Save, its default: %s" % ed.focused())
            ed.key("Escape")
            check(lambda: sm.heard("interaction done, cancel") and sm.heard("saved, failure"),
                  lambda: "Escape answers Cancel, and the session manager hears the log-out cancelled: %s"
                  % ", ".join(sm.told))
            sm.send("cancelled")
            check(lambda: alert(ed) is None and "showing" in ed.states(ed.find(name="Button 0", under=doc)),
                  "the question gone, the document stays with its button")
            check(ed.process.poll() is None, "the editor goes on")
            keyboard_to_editor()
            ed.key("ctrl+n")
            check(lambda: ed.find("frame", "Design document 2") is not None, "and takes keys again: Ctrl+N opens a document")
        finally:
            ed.close()
            sm.close()
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
