// A step with the journal against the same step without it, end to end: a
// nudge by an arrow key sent through XTEST, timed to the window's last
// damage. Two editors (oxbeam_bench serve-journal), one whose journal keeps
// the document and one whose journal does not, take turns round by round on
// the same key; the figure is the ratio within each round. Each copy's write
// is told by the editor that made it, so that the rows also say whether a
// frame of the step came after it.
#include "journal.h"

#include "../common/process.h"
#include "../common/stats.h"
#include "../common/xwatch.h"

#include <X11/keysym.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long long ms = 1000000;

// The keys of the rounds in turn: a move and a resize by one grid step take
// turns, so that no nudge merges with the one before it and each round
// pushes a step of its own; four bring the control back to where it began.
struct Nudge {
    KeySym key;
    bool shift;
};

constexpr Nudge cycle[] = {{XK_Right, false}, {XK_Right, true}, {XK_Left, false}, {XK_Left, true}};

struct Served {
    std::unique_ptr<bench::Process> process;
    Window window = 0;
};

struct Step {
    std::optional<double> drawn; // ms from the key to the last damage
    long long lastDamageNs = 0;  // when that damage came, monotonic
};

Step nudgeOnce(bench::XWatch &x, Window window, const Nudge &nudge)
{
    // Watched from before the raise, so that the repaint the raise asks for
    // is over before the key goes.
    x.watch(window);
    XRaiseWindow(x.display(), window);
    XSetInputFocus(x.display(), window, RevertToPointerRoot, CurrentTime);
    x.lastDamageMs(bench::monotonicNs(), 150 * ms, 1000 * ms);
    if (nudge.shift) {
        x.key(XK_Shift_L, true);
        x.drain(30 * ms);
    }
    Step step;
    const long long sent = x.key(nudge.key, true);
    step.drawn = x.lastDamageMs(sent, 30 * ms);
    if (step.drawn)
        step.lastDamageNs = sent + static_cast<long long>(*step.drawn * 1e6);
    x.key(nudge.key, false);
    if (nudge.shift)
        x.key(XK_Shift_L, false);
    x.unwatchAll();
    x.drain(60 * ms);
    return step;
}

// A copy's write as the editor tells it: when it began and ended.
struct Write {
    long long began = 0, ended = 0;
};

std::optional<Write> nextWrite(bench::Process &editor)
{
    const std::optional<std::string> line = editor.nextLine("KEPT ", 10000);
    if (!line)
        return std::nullopt;
    std::istringstream in(*line);
    Write w;
    in >> w.began >> w.ended;
    return in ? std::optional<Write>(w) : std::nullopt;
}

std::string ms3(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Ratios of the kept editor's step to the unkept one's, round by round, and
// where each of its copies' writes fell against the step's last damage.
struct Figures {
    std::vector<double> ratio, kept, unkept;
    std::vector<double> writeAfterDamage; // ms from the last damage to the write's start
    std::vector<double> writeTook;        // ms
    int undrawn = 0, unwritten = 0;
    int framesAfterWrite = 0; // rounds whose last damage came after the write had ended
};

Figures measure(bench::XWatch &x, const std::string &benchProgram, int controls, int rounds)
{
    std::array<Served, 2> served;
    const char *ways[2] = {"kept", "unkept"};
    for (size_t i = 0; i < 2; ++i) {
        served[i].process = std::make_unique<bench::Process>(
            std::vector<std::string>{benchProgram, "serve-journal", std::to_string(controls), ways[i]});
        const std::optional<std::string> ready = served[i].process->nextLine("READY ", 600000);
        if (!ready) {
            std::fprintf(stderr, "oxbeam_drive: the %s editor did not get ready\n", ways[i]);
            std::exit(1);
        }
        served[i].window = Window(std::stoull(*ready));
    }
    // A cycle of rounds that nobody counts fills the caches of both.
    for (const Nudge &nudge : cycle) {
        for (size_t i = 0; i < 2; ++i)
            nudgeOnce(x, served[i].window, nudge);
        nextWrite(*served[0].process);
    }
    Figures f;
    for (int r = 0; r < rounds; ++r) {
        const Nudge &nudge = cycle[size_t(r) % 4];
        std::array<Step, 2> got;
        for (size_t i = 0; i < 2; ++i) {
            const size_t which = (size_t(r) + i) % 2;
            got[which] = nudgeOnce(x, served[which].window, nudge);
        }
        const std::optional<Write> write = nextWrite(*served[0].process);
        f.undrawn += !got[0].drawn;
        f.unwritten += !write;
        if (got[0].drawn && write) {
            f.writeAfterDamage.push_back(double(write->began - got[0].lastDamageNs) / 1e6);
            f.writeTook.push_back(double(write->ended - write->began) / 1e6);
            f.framesAfterWrite += got[0].lastDamageNs > write->ended;
        }
        if (got[0].drawn && got[1].drawn) {
            f.ratio.push_back(*got[0].drawn / *got[1].drawn);
            f.kept.push_back(*got[0].drawn);
            f.unkept.push_back(*got[1].drawn);
        }
    }
    return f;
}

void printScene(int controls, const Figures &f)
{
    const std::string n = std::to_string(controls) + (controls == 1 ? " control" : " controls laid out");
    const std::string display = "xvfb";
    if (f.undrawn)
        bench::printFailure("journal/steps that drew nothing, " + n, display,
                            std::to_string(f.undrawn) + " nudges of the kept editor drew nothing");
    if (f.unwritten)
        bench::printFailure("journal/steps whose copy was not written, " + n, display,
                            std::to_string(f.unwritten) + " nudges of the kept editor wrote no copy");
    if (f.ratio.empty()) {
        bench::printFailure("journal/a step kept against one not, end to end, " + n, display,
                            "no round drew in both editors");
        return;
    }
    bench::printRow("journal/a step kept against one not, end to end, " + n, bench::summarise(f.ratio), "x", 1.1,
                    display,
                    "per round, an arrow key through XTEST to the window's last damage, taking turns; kept " +
                        ms3(bench::summarise(f.kept).median) + " ms, unkept " +
                        ms3(bench::summarise(f.unkept).median) + " ms (medians)");
    bench::printInfo("journal/the copy's write after the step's last damage, " + n,
                     bench::summarise(f.writeAfterDamage), "ms", display,
                     "from the last damage the driver read to the write's start (below 0: before it); the write took " +
                         ms3(bench::summarise(f.writeTook).median) + " ms (median); " +
                         std::to_string(f.framesAfterWrite) + " of " + std::to_string(f.writeTook.size()) +
                         " rounds drew after the write had ended");
}

} // namespace

int journalRows(int rounds, const std::string &benchProgram)
{
    bench::XWatch x;
    for (int controls : {1, 1000})
        printScene(controls, measure(x, benchProgram, controls, rounds));
    return 0;
}
