// Runs the editor and the bare reference program as a user would, on the
// display in DISPLAY, taking turns run by run so that a noisy machine weighs
// on both alike (start-up also with the bare program sending its frames as
// the editor does):
//   oxbeam_launch startup RUNS EDITOR REFERENCE
//   oxbeam_launch memory RUNS EDITOR REFERENCE DOCUMENTS
// Start-up lasts until the X server reports the first drawing into the
// program's main window. Both programs also print "painted <monotonic ns>"
// on standard output once a document's first paint is done, when
// OXBEAM_PAINT_STAMPS is set (the editor built with the CMake option of the
// same name); memory waits on those stamps.
#include "../common/process.h"
#include "../common/stats.h"
#include "../common/xwatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>


namespace {

// The program under measurement, with its paint stamps on: it reads no input,
// so it is ended outright once measured.
class Program : public bench::Process {
public:
    explicit Program(const std::string &path, std::vector<std::string> env = {})
        : bench::Process({path}, withStamps(std::move(env)))
    {
    }
    ~Program() { end(); }

    // The time of the next paint stamp, or none within the timeout.
    std::optional<long long> nextStamp(int timeoutMs = 10000)
    {
        const std::optional<std::string> stamp = nextLine("painted ", timeoutMs);
        if (!stamp)
            return std::nullopt;
        return std::stoll(*stamp);
    }

    // Resident memory in kB.
    long residentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string word;
        while (status >> word) {
            if (word == "VmRSS:") {
                long kb = 0;
                status >> kb;
                return kb;
            }
        }
        return -1;
    }

private:
    static std::vector<std::string> withStamps(std::vector<std::string> env)
    {
        env.emplace_back("OXBEAM_PAINT_STAMPS=1");
        return env;
    }
};

std::string output(const std::string &command)
{
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
            text.append(chunk, n);
        pclose(pipe);
    }
    return text;
}

void settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "oxbeam_launch: %s\n", what);
    std::exit(1);
}

struct Startup {
    double damageMs = 0; // to the first drawing the server reports in the main window at its working size
    double stampMs = 0;  // to the program's own paint stamp
};

// A window of the size of a main window, not a helper window of the toolkit.
bool mainWindowSized(const XCreateWindowEvent &created)
{
    return created.parent != None && created.width >= 200 && created.height >= 100 && !created.override_redirect;
}

// Where no window manager runs, a main window may first come up at its
// normal size and then take the screen; its start-up lasts until it draws a
// frame at the size it is worked in, the screen's.
Startup startup(const std::string &path, const std::vector<std::string> &env = {})
{
    bench::XWatch x;
    XSelectInput(x.display(), x.root(), SubstructureNotifyMask);
    XWindowAttributes root{};
    XGetWindowAttributes(x.display(), x.root(), &root);
    auto fillsScreen = [&](int width, int height) { return width >= root.width * 9 / 10 && height >= root.height * 9 / 10; };
    XSync(x.display(), False);
    Program program(path, env);
    Startup s;
    std::map<Window, bool> full; // the program's main windows, whether they fill the screen
    const long long deadline = program.started + 10000000000LL;
    while (!s.damageMs) {
        const std::optional<XEvent> event = x.next(deadline);
        if (!event)
            die("no drawing in a main window within 10 s");
        if (event->type == CreateNotify && event->xcreatewindow.parent == x.root()
            && mainWindowSized(event->xcreatewindow)) {
            full[event->xcreatewindow.window] = fillsScreen(event->xcreatewindow.width, event->xcreatewindow.height);
            x.watch(event->xcreatewindow.window);
        } else if (event->type == ConfigureNotify && full.count(event->xconfigure.window)) {
            full[event->xconfigure.window] = fillsScreen(event->xconfigure.width, event->xconfigure.height);
        } else if (x.isDamage(*event) && full[x.damaged(*event)]) {
            // Drawing left over from the normal size does not count.
            const XRectangle &area = reinterpret_cast<const XDamageNotifyEvent &>(*event).area;
            if (fillsScreen(area.width, area.height))
                s.damageMs = double(bench::monotonicNs() - program.started) / 1e6;
        }
    }
    const std::optional<long long> stamp = program.nextStamp();
    if (!stamp)
        die("no paint stamp within 10 s (is the editor built with OXBEAM_PAINT_STAMPS?)");
    s.stampMs = double(*stamp - program.started) / 1e6;
    return s;
}

// Resident growth per document from 1 to `documents`, in kB, each further
// document opened with Ctrl+N and painted before the next.
double growthKb(const std::string &path, int documents)
{
    Program program(path);
    if (!program.nextStamp())
        die("no first paint within 10 s");
    settle();
    const long first = program.residentKb();
    const std::string windows = output("xdotool search --sync --onlyvisible --pid " + std::to_string(program.pid));
    const std::string window = windows.substr(0, windows.find('\n'));
    if (window.empty())
        die("the program's window was not found");
    output("xdotool windowfocus --sync " + window);
    for (int i = 1; i < documents; ++i) {
        output("xdotool key --window " + window + " ctrl+n");
        if (!program.nextStamp())
            die("a new document was not painted within 10 s");
    }
    settle();
    return double(program.residentKb() - first) / (documents - 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5)
        die("usage: oxbeam_launch startup|memory RUNS EDITOR REFERENCE [DOCUMENTS]");
    const std::string mode = argv[1];
    const int runs = std::atoi(argv[2]);
    const std::string editor = argv[3];
    const std::string reference = argv[4];

    std::vector<double> editorRuns, referenceRuns, ratios;
    if (mode == "startup") {
        // The editor sends its frames to the X server through the connection
        // rather than in shared memory (platform::setUpDisplay); the bare
        // program sending its frames so as well tells that choice's share.
        const std::vector<std::string> throughConnection{"QT_XCB_NO_MITSHM=1"};
        startup(editor); // the first start fills the file cache for all three
        startup(reference);
        startup(reference, throughConnection);
        std::vector<double> connectionRuns, connectionRatios, connectionShare;
        std::vector<double> editorStamps, referenceStamps;
        for (int run = 0; run < runs; ++run) {
            // Each of the three goes first in turn, too.
            Startup e, r, c;
            for (int turn = 0; turn < 3; ++turn) {
                switch ((run + turn) % 3) {
                case 0: e = startup(editor); break;
                case 1: r = startup(reference); break;
                default: c = startup(reference, throughConnection); break;
                }
            }
            editorRuns.push_back(e.damageMs);
            referenceRuns.push_back(r.damageMs);
            connectionRuns.push_back(c.damageMs);
            editorStamps.push_back(e.stampMs);
            referenceStamps.push_back(r.stampMs);
            ratios.push_back(e.damageMs / r.damageMs);
            connectionRatios.push_back(e.damageMs / c.damageMs);
            connectionShare.push_back(c.damageMs / r.damageMs);
        }
        const bench::Summary ratio = bench::summarise(ratios);
        const bench::Summary share = bench::summarise(connectionShare);
        const bench::Summary own = bench::summarise(connectionRatios);
        bench::printInfo("start-up, editor", bench::summarise(editorRuns), "ms", "xvfb",
                         "process start to the first damage of a screen-sized frame of the main window");
        bench::printInfo("start-up, reference", bench::summarise(referenceRuns), "ms", "xvfb");
        bench::printInfo("start-up, reference sending through the connection", bench::summarise(connectionRuns), "ms",
                         "xvfb", "the bare program with QT_XCB_NO_MITSHM=1, as the editor sends its frames");
        bench::printInfo("start-up paint stamp, editor", bench::summarise(editorStamps), "ms", "xvfb",
                         "the program's own stamp, for comparison");
        bench::printInfo("start-up paint stamp, reference", bench::summarise(referenceStamps), "ms", "xvfb");
        bench::printInfo("start-up ratio editor/reference sending through the connection", own, "x", "xvfb",
                         "per run of three taking turns: the editor's own work, the way of sending alike");
        char cause[512];
        std::snprintf(cause, sizeof cause,
                      "the screen-sized first frame, 8 MB, goes to the X server through the connection rather than "
                      "in shared memory, which the drags' thin strips need (platform/display/displaysetup.h): the "
                      "bare program sending so takes %.3fx its own start-up, and the editor is %.3fx that program",
                      share.median, own.median);
        bench::printRow("start-up ratio editor/reference", ratio, "x", 1.10, "xvfb",
                        "to first damage, per run of three taking turns; the window's and the Edit menu's icons are "
                        "looked up after that frame; what the reference does not do: the grid drawn dot by dot, "
                        "32,776 dots into the form's persistent image (DrawGrid, 0.4 ms in process), the document's font "
                        "resolved, a family the machine lacks, for its hidden text box's layout, and the toolbox's",
                        cause);
    } else if (mode == "memory") {
        const int documents = argc > 5 ? std::atoi(argv[5]) : 40;
        for (int run = 0; run < runs; ++run) {
            double e, r;
            if (run % 2) {
                r = growthKb(reference, documents);
                e = growthKb(editor, documents);
            } else {
                e = growthKb(editor, documents);
                r = growthKb(reference, documents);
            }
            editorRuns.push_back(e);
            referenceRuns.push_back(r);
        }
        const std::string span = "resident growth, 1 to " + std::to_string(documents) + " documents";
        const bench::Summary e = bench::summarise(editorRuns), r = bench::summarise(referenceRuns);
        bench::printInfo("memory per document, editor", e, "kB", "xvfb", span);
        bench::printInfo("memory per document, reference", r, "kB", "xvfb", span);
        bench::printRow("memory per document ratio editor/reference", bench::ratioOf(e, r), "x", 1.5, "xvfb",
                        "ratio of medians (of mins, of maxes)",
                        "each document makes 22 widgets up front (its window and menu, the form, the inverting layer, nine handles, "
                        "four sample controls and their inner widgets) where the bare program's makes three; of the 75 kB of heap "
                        "each holds (heaptrack, 2 against 40 documents) its window and menu hold 20 kB, as the bare program's do, "
                        "and the nine handles 23 kB: their widgets 10 kB, their 36 guarded connections 9 kB, the form's watch "
                        "on their keys 2 kB and their pointer shapes 1 kB");
    } else {
        die("unknown mode");
    }
    return 0;
}
