#include "open.h"

#include "../common/stats.h"
#include "launched.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

using namespace launched;

namespace {

// The pixels of a frame as the X server holds them, one 32-bit word each.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Frame grab(bench::XWatch &x, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.display(), window, &attributes);
    Frame frame;
    XImage *image = XGetImage(x.display(), window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return frame;
    frame.width = image->width;
    frame.height = image->height;
    frame.pixels.reserve(size_t(frame.width) * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        for (int x0 = 0; x0 < frame.width; ++x0)
            frame.pixels.push_back(uint32_t(XGetPixel(image, x0, y)));
    }
    XDestroyImage(image);
    return frame;
}

// Pixels where two frames differ, over the part both cover.
long differing(const Frame &a, const Frame &b)
{
    long count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            if (a.pixels[size_t(y) * size_t(a.width) + size_t(x)] != b.pixels[size_t(y) * size_t(b.width) + size_t(x)])
                ++count;
        }
    }
    return count;
}

struct Subject {
    std::string name;
    std::string program;
    std::vector<std::string> env;
};

std::string fileOf(const std::string &directory, int controls)
{
    return directory + "/open" + std::to_string(controls) + ".ui";
}

} // namespace

int runOpen(int runs, const std::string &editor, const std::string &reference, const std::string &directory,
            const std::vector<int> &counts)
{
    // The bare program sends its frames through the connection as the
    // editor does (platform::setUpDisplay), so that the end-to-end ratio
    // holds the two programs' own work; the start-up row weighs that way of
    // sending on its own.
    const std::vector<Subject> subjects{{"editor", editor, {}}, {"QUiLoader", reference, {"QT_XCB_NO_MITSHM=1"}}};
    std::vector<int> all{0};
    all.insert(all.end(), counts.begin(), counts.end());

    // Once each, untimed: the file cache filled, and the first screen-sized
    // frame kept, so that a frame that does not show the controls yet is
    // never the one timed.
    std::map<std::pair<size_t, int>, long> shown; // pixels that differ from the empty form's frame
    for (size_t s = 0; s < subjects.size(); ++s) {
        Frame empty;
        for (const int controls : all) {
            Frame frame;
            startup({subjects[s].program, fileOf(directory, controls)}, subjects[s].env,
                    [&](bench::XWatch &x, Window window) { frame = grab(x, window); });
            if (controls == 0)
                empty = std::move(frame);
            else
                shown[{s, controls}] = differing(frame, empty);
        }
    }

    // Each run starts every program with every file, each going first in turn.
    const size_t starts = subjects.size() * all.size();
    std::map<std::pair<size_t, int>, std::vector<double>> times;
    for (int run = 0; run < runs; ++run) {
        for (size_t turn = 0; turn < starts; ++turn) {
            const size_t which = (size_t(run) + turn) % starts;
            const size_t s = which % subjects.size();
            const int controls = all[which / subjects.size()];
            times[{s, controls}].push_back(
                startup({subjects[s].program, fileOf(directory, controls)}, subjects[s].env).damageMs);
        }
    }

    for (size_t s = 0; s < subjects.size(); ++s)
        bench::printInfo("open, " + subjects[s].name + ", the empty form", bench::summarise(times[{s, 0}]), "ms",
                         "xvfb", "process start to the first damage of a screen-sized frame of the main window");
    for (const int controls : counts) {
        const std::string n = std::to_string(controls) + " controls";
        bool drawn = true;
        char seen[160];
        std::snprintf(seen, sizeof seen, "the timed frame differs from the empty form's in %ld px (editor) and %ld px (QUiLoader)",
                      shown[{0, controls}], shown[{1, controls}]);
        for (size_t s = 0; s < subjects.size(); ++s) {
            // Each control's frame at the least: far fewer pixels mean a frame without them.
            if (shown[{s, controls}] < 20L * controls)
                drawn = false;
            bench::printInfo("open, " + subjects[s].name + ", " + n, bench::summarise(times[{s, controls}]), "ms", "xvfb");
        }
        const std::string figure = "open, " + n + ", the file's share editor/QUiLoader";
        if (!drawn) {
            bench::printFailure(figure, "xvfb", std::string("the first screen-sized frame does not show the controls: ") + seen);
            continue;
        }
        std::vector<double> editorShare, referenceShare, whole;
        for (size_t run = 0; run < size_t(runs); ++run) {
            editorShare.push_back(times[{0, controls}][run] - times[{0, 0}][run]);
            referenceShare.push_back(times[{1, controls}][run] - times[{1, 0}][run]);
            whole.push_back(times[{0, controls}][run] / times[{1, controls}][run]);
        }
        const bench::Summary e = bench::summarise(editorShare), r = bench::summarise(referenceShare);
        bench::printInfo("open, editor, " + n + ", the file's share", e, "ms", "xvfb",
                         "per run, the start with the file less the start with the empty form");
        bench::printInfo("open, QUiLoader, " + n + ", the file's share", r, "ms", "xvfb");
        // Of medians: a run's share is the difference of two starts, and
        // one run's ratio of two such differences is at the machine's mercy.
        bench::printRow(figure, bench::ratioOf(e, r), "x", 1.0, "xvfb",
                        "ratio of the shares' medians (of mins, of maxes), to the first damage showing the controls; "
                            + std::string(seen),
                        "under callgrind (oxbeam_bench callgrind-open, and each program offscreen with and without the "
                        "file) the share of 1,000 controls is 393 M instructions against QUiLoader's 364 M: both read "
                        "the file with QXmlStreamReader (144 M each), beyond which QUiLoader builds its widgets in 157 M "
                        "where the editor's checks of the file and the scan of its bytes take 56 M (the scan 18 M) and the building "
                        "of the document's pools 104 M (per control: two widgets made, 38 M in all; the lowest member's "
                        "properties copied, 15 M; its connections and their guarded handlers' names, 14 M; its "
                        "accessible name, 8 M); "
                        "the first paint of the editor's controls takes about 30 M more than Qt's");
        bench::printInfo("open, " + n + ", end to end editor/QUiLoader", bench::summarise(whole), "x", "xvfb",
                         "per run, process start to that frame, both sending their frames through the connection");
    }
    return 0;
}
