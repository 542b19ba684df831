#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "tests/support/paintcounter.h"
#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "platform/painting/invertlayer.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTest>
#include <QWindow>
#include <array>
#include <valgrind/callgrind.h>

using namespace platform;

namespace {

struct Drag {
    QWindow *window = nullptr;
    QPoint press;
    platform::InvertLayer *layer = nullptr;
};

enum class Layout { Stacked, Spread };

// A maximised document holding `controls` buttons placed from the toolbox's
// pool, the last one selected.
frmDesign *layOut(EditorSession &session, int controls, Layout layout)
{
    frmDesign *doc = session.newDocument();
    session.maximise(doc);
    for (int i = 0; i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    if (layout == Layout::Spread)
        spreadOut(doc);
    session.settle();
    return doc;
}

// The selected control's bottom-right handle pressed, or its move handle,
// or its body away from the move handle and dragged past the start-drag
// distance.
Drag press(EditorSession &session, frmDesign *doc, figures::Hold grip = figures::Hold::BottomRight)
{
    PictureBox *handle = doc->Sizer()->handle(grip == figures::Hold::BottomRight ? handles::pBR : handles::pM);
    Drag drag;
    drag.window = doc->window()->windowHandle();
    drag.press = grip == figures::Hold::Body ? doc->Sizer()->AttachedControl()->mapTo(doc->window(), QPoint(4, 4))
                                             : handle->mapTo(doc->window(), handle->rect().center());
    drag.layer = doc->findChild<platform::InvertLayer *>();
    QTest::mousePress(drag.window, Qt::LeftButton, {}, drag.press);
    if (grip == figures::Hold::Body)
        QTest::mouseMove(drag.window, drag.press + QPoint(0, 24));
    session.settle();
    if (!doc->Sizer()->Dragging())
        qFatal("the press on the handle began no drag");
    return drag;
}

Drag beginDrag(EditorSession &session, int controls, Layout layout, figures::Hold grip = figures::Hold::BottomRight)
{
    return press(session, layOut(session, controls, layout), grip);
}

// Each move goes a whole grid step further, so that every one redraws the outline.
QPoint moveTarget(const Drag &drag, int move)
{
    const int d = 8 * (1 + move % 40);
    return drag.press + QPoint(d, d / 2);
}

void moveOnce(const Drag &drag, int move)
{
    QTest::mouseMove(drag.window, moveTarget(drag, move));
    // The repaint is forced here should the event loop have left it pending.
    QCoreApplication::sendPostedEvents();
}

void endDrag(EditorSession &session, const Drag &drag, int moves)
{
    QTest::mouseRelease(drag.window, Qt::LeftButton, {}, moveTarget(drag, moves));
    session.settle();
}

// One kind of document the drag is timed in, and what its rounds gave.
struct Scene {
    Scene(int count, Layout how)
        : controls(count)
        , layout(how)
    {
    }
    int controls;
    Layout layout;
    frmDesign *doc = nullptr;
    std::vector<double> micros;
    int paints = 0;
    double paintsPerMove() const { return double(paints) / double(micros.size()); }
};

// One round in the scene's document: a press, a few moves untimed, `moves`
// timed, and the release where the press was, so that every round finds
// the same bounds.
void timedRound(EditorSession &session, Scene &scene, int moves)
{
    QMdiSubWindow *window = scene.doc->subWindow();
    window->mdiArea()->setActiveSubWindow(window);
    session.settle();
    const Drag drag = press(session, scene.doc);
    // The paints that put the outline on the screen, so that a move whose
    // repaint never happened cannot pass for a fast one.
    PaintCounter counter({drag.layer});
    for (int i = 0; i < 5; ++i)
        moveOnce(drag, i);
    counter.paints = 0;
    QElapsedTimer timer;
    for (int i = 0; i < moves; ++i) {
        timer.start();
        moveOnce(drag, i);
        scene.micros.push_back(double(timer.nsecsElapsed()) / 1000);
    }
    scene.paints += counter.paints;
    drag.layer->removeEventFilter(&counter);
    QTest::mouseRelease(drag.window, Qt::LeftButton, {}, drag.press);
    session.settle();
}

} // namespace

namespace figures {

void drag(int moves)
{
    EditorSession session;
    std::array<Scene, 3> scenes = {Scene(1, Layout::Stacked), Scene(1000, Layout::Spread), Scene(1000, Layout::Stacked)};
    for (Scene &scene : scenes)
        scene.doc = layOut(session, scene.controls, scene.layout);
    // The three take turns, so that a drift of the machine falls on each alike.
    constexpr int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < scenes.size(); ++k)
            timedRound(session, scenes[(size_t(round) + k) % scenes.size()], moves / rounds);
    }
    const bench::Summary one = bench::summarise(scenes[0].micros);
    const bench::Summary spread = bench::summarise(scenes[1].micros);
    const bench::Summary stacked = bench::summarise(scenes[2].micros);
    const std::string display = EditorSession::display();
    auto paints = [](double perMove) { return QString::number(perMove, 'f', 2).toStdString() + " paints/move"; };
    bench::printRow("drag response, 1 control", one, "us", 100, display,
                    "window-level MouseMove incl. erase, snap, draw, paint; " + paints(scenes[0].paintsPerMove()));
    bench::printInfo("drag response, 1000 controls laid out", spread, "us", display, paints(scenes[1].paintsPerMove()));
    bench::printInfo("drag response, 1000 controls stacked", stacked, "us", display,
                     "all where placement left them, under the outline; " + paints(scenes[2].paintsPerMove()));
    bench::printRow("drag at scale ratio, laid out 1000/1", bench::ratioOf(spread, one), "x", 1.2, display,
                    "ratio of medians (of mins, of maxes), the three taking turns");
    bench::printRow("drag at scale ratio, stacked 1000/1", bench::ratioOf(stacked, one), "x", 1.2, display,
                    "ratio of medians (of mins, of maxes), the three taking turns");
}

void dragUnderCallgrind(int controls, int moves, bool readout, Hold hold)
{
    EditorSession session;
    Drag drag = beginDrag(session, controls, Layout::Spread, hold);
    // Without the readout the document hears nothing of the drag.
    const QSignalBlocker quiet(readout ? nullptr : session.document()->Sizer());
    for (int i = 0; i < 20; ++i)
        moveOnce(drag, i);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < moves; ++i)
        moveOnce(drag, i);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("moves");
    endDrag(session, drag, moves);
    std::printf("MOVES\t%d\n", moves);
}

void pressUnderCallgrind(int controls, int presses)
{
    EditorSession session;
    Drag drag = beginDrag(session, controls, Layout::Spread);
    for (int i = 0; i < 5; ++i)
        moveOnce(drag, i);
    endDrag(session, drag, 4);
    // Back where the handle now is, as the driver's next round starts.
    PictureBox *handle = session.document()->Sizer()->handle(handles::pBR);
    drag.press = handle->mapTo(session.document()->window(), handle->rect().center());
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < presses; ++i) {
        QTest::mouseMove(drag.window, drag.press);
        session.settle();
        // Only the press and the paint it brings are counted.
        CALLGRIND_TOGGLE_COLLECT;
        QTest::mousePress(drag.window, Qt::LeftButton, {}, drag.press);
        session.settle();
        CALLGRIND_TOGGLE_COLLECT;
        for (int m = 0; m < 3; ++m)
            moveOnce(drag, m);
        // Released where it was pressed, so that every press finds the same bounds.
        QTest::mouseRelease(drag.window, Qt::LeftButton, {}, drag.press);
        session.settle();
    }
    CALLGRIND_DUMP_STATS_AT("presses");
    std::printf("PRESSES\t%d\n", presses);
}

} // namespace figures
