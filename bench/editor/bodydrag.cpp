#include "figures.h"
#include "session.h"

#include "../common/causes.h"
#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTest>
#include <QWindow>

using namespace platform;

namespace {

// Where a drag takes hold of the selected control, and whether the top bar
// follows it.
struct Variant {
    bool body;
    bool readout;
};

constexpr Variant moveHandle{false, true};
constexpr Variant body{true, true};
constexpr Variant moveHandleWithoutReadout{false, false};
constexpr Variant variants[] = {moveHandle, body, moveHandleWithoutReadout};
constexpr int variantCount = 3;

// The press point in the window: the middle of pM, or a point of the body
// near the control's top-left corner, clear of pM.
QPoint pressPoint(const frmDesign *doc, bool onBody)
{
    const CControlSizer *sizer = doc->Sizer();
    if (onBody)
        return sizer->AttachedControl()->mapTo(doc->window(), QPoint(4, 4));
    const PictureBox *pM = sizer->handle(handles::pM);
    return pM->mapTo(doc->window(), pM->rect().center());
}

// One drag of the selected control, `moves` of its moves timed after some
// to warm up; it ends where it began, so the next drag finds the control in
// the same place. Each timed move goes a whole grid step further, so that
// every one redraws the outline and changes the readout.
void timedDrag(EditorSession &session, frmDesign *doc, Variant variant, int moves, std::vector<double> &micros)
{
    CControlSizer *sizer = doc->Sizer();
    // Without the readout the document hears nothing of the drag.
    const QSignalBlocker quiet(variant.readout ? nullptr : sizer);
    QWindow *window = doc->window()->windowHandle();
    const QPoint press = pressPoint(doc, variant.body);
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    // Past the start-drag distance: a press on the body becomes a move here.
    QTest::mouseMove(window, press + QPoint(0, 24));
    session.settle();
    if (!sizer->Dragging())
        qFatal("the press began no drag");

    constexpr int warmUp = 20;
    QElapsedTimer timer;
    for (int i = 0; i < warmUp + moves; ++i) {
        const int d = 8 * (1 + i % 40);
        timer.start();
        QTest::mouseMove(window, press + QPoint(d, d / 2));
        // The paint is forced here should the event loop have left it pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (i >= warmUp)
            micros.push_back(double(timer.nsecsElapsed()) / 1000);
    }
    QTest::mouseMove(window, press);
    QTest::mouseRelease(window, Qt::LeftButton, {}, press);
    session.settle();
}

bench::Summary ratio(const bench::Summary &a, const bench::Summary &b)
{
    bench::Summary r;
    r.median = a.median / b.median;
    r.min = a.min / b.min;
    r.max = a.max / b.max;
    r.count = a.count;
    return r;
}

void figuresAt(EditorSession &session, int controls, int moves)
{
    frmDesign *doc = layOutButtons(session, controls);
    // The three kinds of drag take turns, so that a drift of the machine
    // falls on each alike.
    constexpr int rounds = 10;
    std::vector<double> samples[variantCount];
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < variantCount; ++k) {
            const int v = (round + k) % variantCount;
            timedDrag(session, doc, variants[v], moves / rounds, samples[v]);
        }
    }
    const bench::Summary handle = bench::summarise(samples[0]);
    const bench::Summary byBody = bench::summarise(samples[1]);
    const bench::Summary bare = bench::summarise(samples[2]);
    const std::string display = EditorSession::display();
    const std::string n = std::to_string(controls) + (controls == 1 ? " control" : " controls laid out");
    bench::printInfo("pM drag move, " + n, handle, "us", display, "window-level MouseMove incl. the readout and paint");
    bench::printInfo("body drag move, " + n, byBody, "us", display, "the same moves, the drag begun on the body");
    bench::printInfo("pM drag move without readout, " + n, bare, "us", display, "the document not told of the drag");
    bench::printRow("body/pM drag move, " + n, ratio(byBody, handle), "x", 1.0, display,
                    "ratio of medians (of mins, of maxes)", bench::causes::sameHandlers);
    // In process the readout's share shows larger than the user sees it:
    // its target is the end-to-end row's.
    bench::printInfo("live readout added cost, " + n, ratio(handle, bare), "x", display,
                     "with/without readout, ratio of medians (of mins, of maxes); in process, without the display "
                     "server's share; the end-to-end row holds the target");
}

} // namespace

namespace figures {

void bodyDrag(int moves)
{
    EditorSession session;
    figuresAt(session, 1, moves);
    figuresAt(session, 1000, moves);
}

} // namespace figures
