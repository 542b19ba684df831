// The drag end to end, as the user meets it: real input through XTEST, timed
// to the last damage event of the window that the input made the program
// draw, for the press, each move and the release. Three programs take turns
// round by round: the editor (oxbeam_bench serve-drag), the bare Qt program
// of the same controls (oxbeam_reference drag) and the bare Xlib floor
// (oxbeam_floor); every figure is a ratio taken within one round.
//   oxbeam_drive ROUNDS MOVES BENCH REFERENCE FLOOR
//   oxbeam_drive caption ROUNDS BENCH REFERENCE (caption.cpp)
//   oxbeam_drive journal ROUNDS BENCH (journal.cpp)
#include "caption.h"
#include "journal.h"

#include "../common/causes.h"
#include "../common/process.h"
#include "../common/stats.h"
#include "../common/xwatch.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "oxbeam_drive: %s\n", what.c_str());
    std::exit(1);
}

// The controls under the drag: how many, and laid out as placement leaves
// them (stacked in the middle) or spread over the document.
struct Scene {
    const char *name;
    int controls;
    bool spread;
};

const Scene scenes[] = {
    {"1 control", 1, false},
    {"1000 stacked", 1000, false},
    {"1000 spread", 1000, true},
    {"5000 stacked", 5000, false},
    {"5000 spread", 5000, true},
};

// What the drag takes hold of, by the editor's name for it; further ways of
// starting a drag join as rows here.
struct Grip {
    const char *name;  // as oxbeam_bench serve-drag takes it
    const char *label; // as the table shows it
};

const Grip gripTable[] = {
    {"pBR", "drag"},
};

// What one program under the drag tells the driver.
struct Target {
    Window window = 0;
    int pressX = 0, pressY = 0;
};

struct Layout {
    Window window = 0;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    int pressX = 0, pressY = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int formX = 0, formY = 0, formWidth = 0, formHeight = 0;
};

std::string str(int v) { return std::to_string(v); }

// One round of one program: the press, the moves and the release, in ms;
// a step that drew nothing is missing.
struct Round {
    std::optional<double> press, release;
    std::vector<double> moves;
    int movesUndrawn = 0;
};

constexpr long long ms = 1000000;

// Where each move takes the pointer: whole grid steps away from the press,
// a different number each time, so that every move changes the outline and
// the release leaves the control's corner on the grid.
void moveTarget(int move, int &dx, int &dy)
{
    dx = 8 * (1 + move % 40);
    dy = 8 * (1 + move % 20);
}

// Drags the grip back from where the timed drag left it, untimed, so that
// every round begins with the same bounds.
void dragBack(bench::XWatch &x, const Target &t, int dx, int dy)
{
    x.motion(t.pressX + dx, t.pressY + dy);
    x.drain(40 * ms);
    x.button(true);
    x.drain(40 * ms);
    x.motion(t.pressX + dx / 2, t.pressY + dy / 2);
    x.drain(20 * ms);
    x.motion(t.pressX, t.pressY);
    x.drain(20 * ms);
    x.button(false);
    x.drain(60 * ms);
}

Round dragOnce(bench::XWatch &x, const Target &t, int moves)
{
    Round round;
    // The window worked in is on top and has the input focus, as a user's
    // is; without a window manager the focus would follow the pointer, and
    // a press would first activate the window.
    XRaiseWindow(x.display(), t.window);
    XSetInputFocus(x.display(), t.window, RevertToPointerRoot, CurrentTime);
    x.drain(150 * ms);
    x.watch(t.window);
    x.motion(t.pressX, t.pressY);
    x.drain(60 * ms);
    round.press = x.lastDamageMs(x.button(true), 30 * ms);
    for (int i = 0; i < moves; ++i) {
        int dx = 0, dy = 0;
        moveTarget(i, dx, dy);
        const std::optional<double> m = x.lastDamageMs(x.motion(t.pressX + dx, t.pressY + dy), 12 * ms, 500 * ms);
        if (m)
            round.moves.push_back(*m);
        else
            ++round.movesUndrawn;
    }
    round.release = x.lastDamageMs(x.button(false), 30 * ms);
    x.unwatchAll();
    x.drain(60 * ms);
    int dx = 0, dy = 0;
    moveTarget(moves - 1, dx, dy);
    dragBack(x, t, dx, dy);
    return round;
}

Layout readLayout(bench::Process &editor)
{
    const std::optional<std::string> ready = editor.nextLine("READY ", 600000);
    if (!ready)
        die("the editor did not get ready");
    std::istringstream in(*ready);
    unsigned long long window = 0;
    Layout l;
    in >> window >> l.windowWidth >> l.windowHeight >> l.pressX >> l.pressY >> l.left >> l.top >> l.width >> l.height >>
        l.formX >> l.formY >> l.formWidth >> l.formHeight;
    if (!in)
        die("the editor's READY line was not understood: " + *ready);
    l.window = Window(window);
    return l;
}

// Where the editor's window lies on the screen.
void placeOf(bench::XWatch &x, Layout &l)
{
    Window child = 0;
    XTranslateCoordinates(x.display(), l.window, x.root(), 0, 0, &l.windowX, &l.windowY, &child);
}

Window readyWindow(bench::Process &p, const char *who)
{
    const std::optional<std::string> ready = p.nextLine("READY ", 60000);
    if (!ready)
        die(std::string(who) + " did not get ready");
    return Window(std::stoull(*ready));
}

double medianOf(const std::vector<double> &v) { return bench::summarise(v).median; }

struct Figures {
    std::vector<double> pressRatio, releaseRatio, moveRatio, moveQtRatio;
    std::vector<double> editorPress, referencePress, editorRelease, referenceRelease;
    std::vector<double> editorMoves, floorMoves, referenceMoves;
    int undrawn = 0; // steps of the editor that drew nothing
};

void add(std::vector<double> &to, const std::vector<double> &from) { to.insert(to.end(), from.begin(), from.end()); }

Figures measure(bench::XWatch &x, const std::string &benchProgram, const std::string &referenceProgram,
                const std::string &floorProgram, const Scene &scene, const Grip &grip, int rounds, int moves)
{
    bench::Process editor({benchProgram, "serve-drag", str(scene.controls), scene.spread ? "spread" : "stacked",
                           grip.name});
    Layout l = readLayout(editor);
    placeOf(x, l);
    bench::Process reference({referenceProgram, "drag", str(l.windowX), str(l.windowY), str(l.windowWidth),
                              str(l.windowHeight), str(l.formX), str(l.formY), str(l.formWidth), str(l.formHeight),
                              str(l.left), str(l.top), str(l.width), str(l.height), str(scene.controls),
                              scene.spread ? "spread" : "stacked"});
    const Window referenceWindow = readyWindow(reference, "the reference");
    bench::Process floor({floorProgram, str(l.windowX), str(l.windowY), str(l.windowWidth), str(l.windowHeight),
                          str(l.left), str(l.top), str(l.width), str(l.height)});
    const Window floorWindow = readyWindow(floor, "the floor");

    const std::array<Target, 3> targets = {Target{l.window, l.pressX, l.pressY},
                                           Target{referenceWindow, l.pressX, l.pressY},
                                           Target{floorWindow, l.pressX, l.pressY}};
    Figures f;
    // One round that nobody counts fills the caches of all three.
    for (const Target &t : targets)
        dragOnce(x, t, 5);
    for (int r = 0; r < rounds; ++r) {
        std::array<Round, 3> got;
        // Each round begins with a different program.
        for (int i = 0; i < 3; ++i) {
            const int which = (r + i) % 3;
            got[size_t(which)] = dragOnce(x, targets[size_t(which)], moves);
        }
        const Round &e = got[0], &q = got[1], &b = got[2];
        f.undrawn += e.movesUndrawn + !e.press + !e.release;
        if (e.press && q.press) {
            f.pressRatio.push_back(*e.press / *q.press);
            f.editorPress.push_back(*e.press);
            f.referencePress.push_back(*q.press);
        }
        if (e.release && q.release) {
            f.releaseRatio.push_back(*e.release / *q.release);
            f.editorRelease.push_back(*e.release);
            f.referenceRelease.push_back(*q.release);
        }
        if (!e.moves.empty() && !b.moves.empty())
            f.moveRatio.push_back(medianOf(e.moves) / medianOf(b.moves));
        if (!e.moves.empty() && !q.moves.empty())
            f.moveQtRatio.push_back(medianOf(e.moves) / medianOf(q.moves));
        add(f.editorMoves, e.moves);
        add(f.floorMoves, b.moves);
        add(f.referenceMoves, q.moves);
    }
    return f;
}

std::string ms3(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// One way of running the editor's drag: where it takes hold, and whether
// the top bar follows it.
struct Variant {
    const char *grip;
    bool readout;
};

// Two editors that differ in one thing only take turns round by round; the
// figure is the ratio of their move medians within each round.
struct Comparison {
    std::vector<double> ratio;
    std::vector<double> measuredMoves, baseMoves;
};

Comparison compareMoves(bench::XWatch &x, const std::string &measuredProgram, const std::string &baseProgram,
                        const Scene &scene, Variant measured, Variant base, int rounds, int moves)
{
    auto serve = [&](const std::string &program, Variant v) {
        std::vector<std::string> args{program, "serve-drag", str(scene.controls),
                                      scene.spread ? "spread" : "stacked", v.grip};
        if (!v.readout)
            args.push_back("bare");
        return args;
    };
    bench::Process first(serve(measuredProgram, measured));
    const Layout a = readLayout(first);
    bench::Process second(serve(baseProgram, base));
    const Layout b = readLayout(second);
    const std::array<Target, 2> targets = {Target{a.window, a.pressX, a.pressY}, Target{b.window, b.pressX, b.pressY}};
    for (const Target &t : targets)
        dragOnce(x, t, 5);
    Comparison c;
    for (int r = 0; r < rounds; ++r) {
        std::array<Round, 2> got;
        for (int i = 0; i < 2; ++i) {
            const int which = (r + i) % 2;
            got[size_t(which)] = dragOnce(x, targets[size_t(which)], moves);
        }
        if (!got[0].moves.empty() && !got[1].moves.empty())
            c.ratio.push_back(medianOf(got[0].moves) / medianOf(got[1].moves));
        add(c.measuredMoves, got[0].moves);
        add(c.baseMoves, got[1].moves);
    }
    return c;
}

void printComparison(const std::string &figure, const Comparison &c, double limit, const char *measured,
                     const char *base, const std::string &cause, const std::string &more = {})
{
    if (c.ratio.empty()) {
        bench::printFailure(figure, "xvfb", "no round drew in both editors");
        return;
    }
    bench::printRow(figure, bench::summarise(c.ratio), "x", limit, "xvfb",
                    "per round, XTEST input to the window's last damage; " + std::string(measured) + " " +
                        ms3(medianOf(c.measuredMoves)) + " ms, " + base + " " + ms3(medianOf(c.baseMoves)) +
                        " ms (medians of all moves)" + more,
                    cause);
}

// What keeps a figure above its target, as far as it is known, by row.
const std::string qtMove =
    "Qt's own way from input to flush, which the bare Qt program drawing the same strips takes as long; of a move's "
    "166k instructions in process (callgrind, 1 control) the event loop and Qt's delivery of the move take 20k, Qt's "
    "backing-store pass 19k and the flush 21k, which copies the changed pixels to the X server with PutImage where "
    "the floor sends two fill requests; the editor's own handler and strips take the other 105k";
const std::string pressWalk =
    "the press paints the outline and the nine handles' places through Qt's backing-store pass, as the bare program "
    "paints its one change, and the layer copies the picture below the outline from the pixels that pass composed; of "
    "its 1.1M instructions in process (callgrind, 1000 spread; 1.8M with 5000) that pass takes 0.8M, looking among "
    "all the form's children for those in the region and gathering its opaque children anew, which hiding the handles "
    "asks for; hiding the pressed handle has Qt ask the X server where the pointer is and look for the widget under it "
    "among all the document's widgets";
const std::string releaseWalk = "showing each of the nine handles again has Qt ask the X server where the pointer is and "
                                "look for the widget under it among all the document's widgets, two per control";
const std::string readoutMove = "the editor also writes the new bounds into the top bar at each move, which the bare "
                                "program has no part of: the end-to-end readout rows above give that share";
// Qt's window finds the widget under the pointer for every move, held
// button or not, before handing the move to the one that has the press.
const std::string moveWalk = "Qt's delivery of each move looks for the widget under the pointer among all 5000 sibling "
                             "widgets, though the move goes to the pressed handle (QWidget::childAt; under callgrind a "
                             "move costs 1.13 times the instructions with 1000 controls as with 1)";
const std::map<std::string, std::string> causes = {
    {"drag move/floor, 1 control", qtMove},
    {"drag move/floor, 1000 stacked", qtMove},
    {"drag move/floor, 1000 spread", qtMove},
    {"drag move/floor, 5000 stacked", qtMove},
    {"drag move/floor, 5000 spread", qtMove},
    {"drag press/reference, 1 control",
     "the press repaints the outline and the nine handles' places, where the bare program paints one change"},
    {"drag press/reference, 1000 spread", pressWalk},
    {"drag press/reference, 5000 spread", pressWalk},
    {"drag release/reference, 1 control", releaseWalk},
    {"drag release/reference, 1000 spread", releaseWalk},
    {"drag release/reference, 5000 spread", releaseWalk},
    {"drag move/bare Qt, 1 control", readoutMove},
    {"drag move/bare Qt, 1000 stacked", readoutMove},
    {"drag move/bare Qt, 1000 spread", readoutMove},
    {"drag move/bare Qt, 5000 stacked", readoutMove},
    {"drag move/bare Qt, 5000 spread", readoutMove},
    {"drag flatness, 5000 stacked", moveWalk},
    {"drag flatness, 5000 spread", moveWalk},
};

// Which way the top bar's label draws its text, and why.
const std::string labelWay =
    "; the label draws plain captions from glyph cells of its own: against the plain Qt way without a new "
    "layout of the widget, the two builds taking turns over 27 rounds with the programs pinned (oxbeam_drive "
    "compare), QStaticText repainting the characters that changed took 1.20 times as long per round with 1 control "
    "(0.361 against 0.318 ms, medians of all moves) and 1.13 with 1000 spread (0.333 against 0.302 ms), a "
    "QTextLayout laid out once per change 1.11 and 1.16 (0.335 against 0.316, 0.324 against 0.292 ms): more than "
    "the 10 % that keeps a way of its own";

std::string causeOf(const std::string &row)
{
    const auto found = causes.find(row);
    return found == causes.end() ? std::string() : found->second;
}

void printScene(const std::string &label, const Scene &scene, const Figures &f)
{
    const std::string where = label + ", " + scene.name;
    const std::string display = "xvfb";
    if (f.undrawn)
        bench::printFailure(where + ": steps that drew nothing", display,
                            str(f.undrawn) + " presses, moves or releases of the editor drew nothing");
    auto row = [&](const std::string &what, const std::vector<double> &ratios, double limit, const std::string &note) {
        if (ratios.empty())
            bench::printFailure(where + ", " + what, display, "no round drew in both programs");
        else
            bench::printRow(where + ", " + what, bench::summarise(ratios), "x", limit, display, note,
                            causeOf(label + " " + what + ", " + scene.name));
    };
    const bench::Summary ep = bench::summarise(f.editorPress), rp = bench::summarise(f.referencePress);
    const bench::Summary er = bench::summarise(f.editorRelease), rr = bench::summarise(f.referenceRelease);
    const bench::Summary em = bench::summarise(f.editorMoves), bm = bench::summarise(f.floorMoves);
    const bench::Summary qm = bench::summarise(f.referenceMoves);
    row("press/reference", f.pressRatio, 1.5,
        "per round, in the window with the focus; editor " + ms3(ep.median) + " ms, bare Qt " + ms3(rp.median) + " ms (medians)");
    row("move/floor", f.moveRatio, 1.5,
        "round medians; editor " + ms3(em.median) + " ms, Xlib floor " + ms3(bm.median) + " ms, bare Qt " +
            ms3(qm.median) + " ms (medians of all moves)");
    row("move/bare Qt", f.moveQtRatio, 1.0,
        "round medians; editor " + ms3(em.median) + " ms, bare Qt " + ms3(qm.median) + " ms (medians of all moves)");
    row("release/reference", f.releaseRatio, 1.5,
        "per round; editor " + ms3(er.median) + " ms, bare Qt " + ms3(rr.median) + " ms (medians)");
}

} // namespace

// Two builds of the editor take turns on the drag of pM with the top bar
// following it, the figure the ratio of their move medians within each
// round: for weighing a way of the editor's own against Qt's.
//   oxbeam_drive compare ROUNDS MOVES BENCH BASE_BENCH [SCENE...]
int compareBuilds(int argc, char *argv[])
{
    const int rounds = std::atoi(argv[2]);
    const int moves = std::atoi(argv[3]);
    bench::XWatch x;
    const Variant moveHandle{"pM", true};
    for (const Scene &scene : scenes) {
        bool wanted = argc < 7;
        for (int i = 6; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], scene.name) == 0;
        if (!wanted)
            continue;
        printComparison(std::string("build/base build drag move, end to end, ") + scene.name,
                        compareMoves(x, argv[4], argv[5], scene, moveHandle, moveHandle, rounds, moves), 1.0, "build",
                        "base build", {});
    }
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc >= 6 && std::strcmp(argv[1], "compare") == 0)
        return compareBuilds(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "caption") == 0)
        return captionRows(std::atoi(argv[2]), argv[3], argv[4]);
    if (argc >= 4 && std::strcmp(argv[1], "journal") == 0)
        return journalRows(std::atoi(argv[2]), argv[3]);
    if (argc < 6)
        die("usage: oxbeam_drive ROUNDS MOVES BENCH REFERENCE FLOOR [SCENE...]\n"
            "       oxbeam_drive compare ROUNDS MOVES BENCH BASE_BENCH [SCENE...]");
    const int rounds = std::atoi(argv[1]);
    const int moves = std::atoi(argv[2]);
    auto wanted = [&](const Scene &scene) {
        if (argc < 7)
            return true;
        for (int i = 6; i < argc; ++i) {
            if (std::strcmp(argv[i], scene.name) == 0)
                return true;
        }
        return false;
    };
    bench::XWatch x;
    // A drag by the body against the same drag of pM, and a drag of pM with
    // the top bar following it against one without, each end to end; they
    // differ by less than the spread of a round, so they take more rounds.
    const Variant moveHandle{"pM", true}, body{"body", true}, withoutReadout{"pM", false};
    const int comparisonRounds = 3 * rounds;
    for (const Scene &scene : scenes) {
        if (scene.controls == 5000 || !wanted(scene) || (scene.controls > 1 && !scene.spread))
            continue;
        printComparison(std::string("body/pM drag move, end to end, ") + scene.name,
                        compareMoves(x, argv[3], argv[3], scene, body, moveHandle, comparisonRounds, moves), 1.0, "body", "pM",
                        bench::causes::sameHandlers);
        printComparison(std::string("live readout added cost, end to end, ") + scene.name,
                        compareMoves(x, argv[3], argv[3], scene, moveHandle, withoutReadout, comparisonRounds, moves), 1.1,
                        "with readout", "without", bench::causes::liveReadout, labelWay);
    }
    for (const Grip &grip : gripTable) {
        std::vector<double> base; // the editor's move ratio to the floor with one control, round by round
        for (const Scene &scene : scenes) {
            if (!wanted(scene))
                continue;
            const Figures f = measure(x, argv[3], argv[4], argv[5], scene, grip, rounds, moves);
            printScene(grip.label, scene, f);
            if (scene.controls == 1) {
                base = f.moveRatio;
            } else if (!base.empty() && !f.moveRatio.empty()) {
                // Both against the floor of their own rounds, so that the machine's drift drops out.
                const bench::Summary flat = bench::ratioOf(bench::summarise(f.moveRatio), bench::summarise(base));
                bench::printRow(std::string(grip.label) + ", " + scene.name + ", move flatness vs 1 control", flat, "x",
                                1.2, "xvfb", "ratio of move/floor medians (of mins, of maxes)",
                                causeOf(std::string(grip.label) + " flatness, " + scene.name));
            }
        }
    }
    return 0;
}
