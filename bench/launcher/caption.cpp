// A caption typed in place, end to end: the line editor opened by F2 and a
// letter typed through XTEST, untimed, then Enter through XTEST timed to the
// window's last damage. The editor (oxbeam_bench serve-caption) and a bare Qt
// program giving a QPushButton the text of a line editor over it
// (oxbeam_reference caption) take turns round by round; the figure is the
// ratio within each round.
#include "caption.h"

#include "../common/process.h"
#include "../common/stats.h"
#include "../common/xwatch.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long long ms = 1000000;

// The time the key leaves for the server, read before it goes: writing to
// the server's socket wakes it, and the kernel may run it, and the program
// it hands the key to, before this one reads the clock again.
long long key(bench::XWatch &x, KeySym sym, bool down)
{
    XTestFakeKeyEvent(x.display(), XKeysymToKeycode(x.display(), sym), down ? True : False, CurrentTime);
    const long long sent = bench::monotonicNs();
    XFlush(x.display());
    return sent;
}

void tap(bench::XWatch &x, KeySym sym)
{
    key(x, sym, true);
    key(x, sym, false);
    x.drain(60 * ms);
}

// One caption change in one program: each one a letter other than the one
// before, so that every commit changes the caption.
std::optional<double> captionOnce(bench::XWatch &x, Window window, int &changes)
{
    XRaiseWindow(x.display(), window);
    XSetInputFocus(x.display(), window, RevertToPointerRoot, CurrentTime);
    // Watched from before the editor opens: a new watch reports the whole
    // window drawn at once, which the drains below take away with the
    // drawing of the opened editor and the typed letter.
    x.watch(window);
    x.drain(150 * ms);
    tap(x, XK_F2);
    tap(x, changes++ % 2 ? XK_b : XK_a);
    const std::optional<double> drawn = x.lastDamageMs(key(x, XK_Return, true), 30 * ms);
    key(x, XK_Return, false);
    x.unwatchAll();
    x.drain(60 * ms);
    return drawn;
}

} // namespace

int captionRows(int rounds, const std::string &benchProgram, const std::string &referenceProgram)
{
    bench::XWatch x;
    bench::Process editor({benchProgram, "serve-caption"});
    const std::optional<std::string> ready = editor.nextLine("READY ", 600000);
    if (!ready) {
        bench::printFailure("caption change painted/bare Qt", "xvfb", "the editor did not get ready");
        return 1;
    }
    std::istringstream in(*ready);
    unsigned long long window = 0;
    std::string wx, wy, ww, wh, bx, by, bw, bh, family, size;
    in >> window >> wx >> wy >> ww >> wh >> bx >> by >> bw >> bh >> family >> size;
    bench::Process reference({referenceProgram, "caption", wx, wy, ww, wh, bx, by, bw, bh, family, size});
    const std::optional<std::string> referenceReady = reference.nextLine("READY ", 60000);
    if (!in || !referenceReady) {
        bench::printFailure("caption change painted/bare Qt", "xvfb", "the reference did not get ready");
        return 1;
    }
    const Window windows[2] = {Window(window), Window(std::stoull(*referenceReady))};
    int changes[2] = {0, 0};
    // A round nobody counts fills the caches of both.
    for (int i = 0; i < 2; ++i)
        captionOnce(x, windows[i], changes[i]);
    std::vector<double> ratios, editorMs, referenceMs;
    int undrawn = 0;
    for (int r = 0; r < rounds; ++r) {
        std::optional<double> got[2];
        for (int i = 0; i < 2; ++i) {
            const int which = (r + i) % 2;
            got[which] = captionOnce(x, windows[which], changes[which]);
        }
        undrawn += !got[0];
        if (got[0] && got[1]) {
            ratios.push_back(*got[0] / *got[1]);
            editorMs.push_back(*got[0]);
            referenceMs.push_back(*got[1]);
        }
    }
    if (undrawn)
        bench::printFailure("caption change painted: commits that drew nothing", "xvfb",
                            std::to_string(undrawn) + " commits of the editor drew nothing");
    if (ratios.empty()) {
        bench::printFailure("caption change painted/bare Qt", "xvfb", "no round drew in both programs");
        return 0;
    }
    char note[160];
    std::snprintf(note, sizeof note,
                  "per round, Enter through XTEST to the window's last damage; editor %.3f ms, bare Qt %.3f ms (medians)",
                  bench::summarise(editorMs).median, bench::summarise(referenceMs).median);
    bench::printRow("caption change painted/bare Qt", bench::summarise(ratios), "x", 1.0, "xvfb", note,
                    "spread over the commit, no one part: both programs draw one damage of the button's rectangle; "
                    "timed in process, the editor spends 0.28 ms from the key to the paint against 0.13 ms (it moves "
                    "the focus, pushes the step, and the Edit menu follows the histories' group, which connects its "
                    "signals by name, before the line editor is deleted) and 0.26 ms painting and flushing against "
                    "0.22 ms (the form's dots, a handle and the invert layer above the button); the journal writes "
                    "after the flush; painting at the commit, the line editor kept until the next opens, gave 1.23 "
                    "against 1.25");
    return 0;
}
