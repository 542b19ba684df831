#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "platform/painting/invertlayer.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTest>
#include <QWindow>
#include <valgrind/callgrind.h>

using namespace platform;

namespace {

// Counts the paints that put the outline on the screen, so that a move whose
// repaint never happened cannot pass for a fast one.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Drag {
    QWindow *window = nullptr;
    QPoint press;
    platform::InvertLayer *layer = nullptr;
};

enum class Layout { Stacked, Spread };

// A maximised document holding `controls` buttons placed from the toolbox's
// pool, the last one selected and its bottom-right handle pressed, or its
// move handle, or its body away from the move handle and dragged past the
// start-drag distance.
Drag beginDrag(EditorSession &session, int controls, Layout layout, figures::Hold grip = figures::Hold::BottomRight)
{
    frmDesign *doc = session.newDocument();
    session.maximise(doc);
    for (int i = 0; i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    if (layout == Layout::Spread)
        spreadOut(doc);
    session.settle();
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

std::vector<double> timedMoves(EditorSession &session, int controls, Layout layout, int moves,
                               double *paintsPerMove)
{
    Drag drag = beginDrag(session, controls, layout);
    PaintCounter counter;
    drag.layer->installEventFilter(&counter);
    for (int i = 0; i < 20; ++i)
        moveOnce(drag, i);
    counter.paints = 0;
    std::vector<double> micros;
    micros.reserve(size_t(moves));
    QElapsedTimer timer;
    for (int i = 0; i < moves; ++i) {
        timer.start();
        moveOnce(drag, i);
        micros.push_back(double(timer.nsecsElapsed()) / 1000);
    }
    *paintsPerMove = double(counter.paints) / moves;

    drag.layer->removeEventFilter(&counter);
    endDrag(session, drag, moves);
    return micros;
}

} // namespace

namespace figures {

void drag(int moves)
{
    EditorSession session;
    double paintsOne = 0, paintsSpread = 0, paintsStacked = 0;
    const bench::Summary one = bench::summarise(timedMoves(session, 1, Layout::Stacked, moves, &paintsOne));
    const bench::Summary spread = bench::summarise(timedMoves(session, 1000, Layout::Spread, moves, &paintsSpread));
    const bench::Summary stacked = bench::summarise(timedMoves(session, 1000, Layout::Stacked, moves, &paintsStacked));
    const std::string display = EditorSession::display();
    auto paints = [](double perMove) { return QString::number(perMove, 'f', 2).toStdString() + " paints/move"; };
    bench::printRow("drag response, 1 control", one, "us", 100, display,
                    "window-level MouseMove incl. erase, snap, draw, paint; " + paints(paintsOne));
    bench::printInfo("drag response, 1000 controls laid out", spread, "us", display, paints(paintsSpread));
    bench::printInfo("drag response, 1000 controls stacked", stacked, "us", display,
                     "all where placement left them, under the outline; " + paints(paintsStacked));
    bench::printRow("drag at scale ratio, laid out 1000/1", bench::ratioOf(spread, one), "x", 1.2, display,
                    "ratio of medians (of mins, of maxes)");
    bench::printRow("drag at scale ratio, stacked 1000/1", bench::ratioOf(stacked, one), "x", 1.2, display,
                    "ratio of medians (of mins, of maxes)");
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
