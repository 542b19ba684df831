// Runs the editor and the bare reference program as a user would, on the
// display in DISPLAY, taking turns run by run so that a noisy machine weighs
// on both alike (start-up also with the bare program sending its frames as
// the editor does):
//   oxbeam_launch startup RUNS EDITOR REFERENCE
//   oxbeam_launch memory RUNS EDITOR REFERENCE DOCUMENTS
//   oxbeam_launch open RUNS EDITOR OPEN_REFERENCE DIRECTORY COUNT... (see open.h)
// Start-up lasts until the X server reports the first drawing into the
// program's main window. Both programs also print "painted <monotonic ns>"
// on standard output once a document's first paint is done, when
// OXBEAM_PAINT_STAMPS is set (the editor built with the CMake option of the
// same name); memory waits on those stamps.
#include "../common/stats.h"
#include "launched.h"
#include "open.h"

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


using namespace launched;

namespace {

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

// Resident growth per document from 1 to `documents`, in kB, each further
// document opened with Ctrl+N and painted before the next.
double growthKb(const std::string &path, int documents)
{
    Program program({path});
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
        die("usage: oxbeam_launch startup|memory RUNS EDITOR REFERENCE [DOCUMENTS]\n"
            "       oxbeam_launch open RUNS EDITOR OPEN_REFERENCE DIRECTORY COUNT...");
    const std::string mode = argv[1];
    const int runs = std::atoi(argv[2]);
    const std::string editor = argv[3];
    const std::string reference = argv[4];

    std::vector<double> editorRuns, referenceRuns, ratios;
    if (mode == "open") {
        if (argc < 7)
            die("usage: oxbeam_launch open RUNS EDITOR OPEN_REFERENCE DIRECTORY COUNT...");
        std::vector<int> counts;
        for (int i = 6; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
        return runOpen(runs, editor, reference, argv[5], counts);
    }
    if (mode == "startup") {
        // The editor sends its frames to the X server through the connection
        // rather than in shared memory (platform::setUpDisplay); the bare
        // program sending its frames so as well tells that choice's share.
        const std::vector<std::string> throughConnection{"QT_XCB_NO_MITSHM=1"};
        startup({editor}); // the first start fills the file cache for all three
        startup({reference});
        startup({reference}, throughConnection);
        std::vector<double> connectionRuns, connectionRatios, connectionShare;
        std::vector<double> editorStamps, referenceStamps;
        for (int run = 0; run < runs; ++run) {
            // Each of the three goes first in turn, too.
            Startup e, r, c;
            for (int turn = 0; turn < 3; ++turn) {
                switch ((run + turn) % 3) {
                case 0: e = startup({editor}); break;
                case 1: r = startup({reference}); break;
                default: c = startup({reference}, throughConnection); break;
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
