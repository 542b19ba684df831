/*
 * Times the adding of a button to a document in two settings, a newly opened document that already
 * has one and a document that starts with 1000, and compares the two. A session opens the
 * documents; each timed placement first brings its document to the top, then clocks the call and
 * the settling that follows while an application-wide filter counts paints. The wall-clock run
 * reports medians and a ratio, and a second entry point counts the same two kinds under callgrind,
 * without the paint.
 */
#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <valgrind/callgrind.h>

using namespace platform;

namespace {

struct Placement {
    double call = 0;      // the addControl call alone, in microseconds
    // Read from the same running timer as call, so it includes it: 300 in call and 900 here mean
    // 600 spent settling.
    double withPaint = 0; // and the paint that shows the new control
    int paints = 0;       // paints of the document's widgets that came
};

// Counts the paints of one document's widgets, so that a placement whose
// document was never drawn cannot pass for a fast one.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *document)
        : m_document(document)
    {
        // On the application object the filter sees the events of every widget in the GUI thread,
        // so children that the placement itself creates are counted without being registered.
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check must come before the cast, since watched may be any QObject.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_document || m_document->isAncestorOf(static_cast<QWidget *>(watched))))
            ++paints;
        // Returning false lets the event go on to its widget; otherwise the paint being measured
        // would not take place.
        return false;
    }

private:
    QWidget *m_document;
};

// The document on top of the others and active, as the one a user places into.
void bringToTop(EditorSession &session, frmDesign *doc)
{
    doc->subWindow()->mdiArea()->setActiveSubWindow(doc->subWindow());
    doc->subWindow()->raise();
    session.settle();
}

Placement placeOne(EditorSession &session, frmDesign *doc)
{
    bringToTop(session, doc);
    // Made after the document is on top and settled, so paints caused by the activation are not
    // counted as the placement's.
    PaintCounter counter(doc);
    QElapsedTimer timer;
    timer.start();
    doc->addControl(QStringLiteral("Button"));
    Placement p;
    p.call = double(timer.nsecsElapsed()) / 1000;
    // The paint is delivered here, so both the second reading and the paint count have to follow
    // it.
    session.settle();
    p.withPaint = double(timer.nsecsElapsed()) / 1000;
    p.paints = counter.paints;
    return p;
}

frmDesign *documentWithPool(EditorSession &session, int members)
{
    frmDesign *doc = session.newDocument();
    // Ends only because each addControl raises ButtonCount; a document that already has enough
    // buttons gets none.
    while (doc->ButtonCount() < members)
        doc->addControl(QStringLiteral("Button"));
    session.settle();
    return doc;
}

// The second placement of a document opened for it, which then closes.
Placement placeSecond(EditorSession &session)
{
    frmDesign *doc = session.newDocument();
    doc->addControl(QStringLiteral("Button"));
    // Clears what the first placement left pending, which would otherwise fall into the second
    // one's time.
    session.settle();
    const Placement p = placeOne(session, doc);
    doc->Unload();
    session.settle();
    return p;
}

} // namespace

namespace figures {

void placement(int runs)
{
    EditorSession session;
    frmDesign *large = documentWithPool(session, 1000);
    // The two kinds alternate run by run, so that the machine's noise falls
    // on both alike.
    std::vector<double> second, secondPainted, atScale, atScalePainted;
    int unpainted = 0;
    for (int run = 0; run < runs; ++run) {
        const Placement p = placeSecond(session);
        second.push_back(p.call);
        secondPainted.push_back(p.withPaint);
        // The button stays, so the pool grows by one a run: 30 runs end with 1030 controls.
        const Placement q = placeOne(session, large);
        atScale.push_back(q.call);
        atScalePainted.push_back(q.withPaint);
        // Adds 0, 1 or 2 a run; a single unpainted placement is enough to replace the ratio with a
        // failure below.
        unpainted += (p.paints == 0) + (q.paints == 0);
    }

    const std::string display = EditorSession::display();
    const bench::Summary base = bench::summarise(second);
    const bench::Summary scale = bench::summarise(atScale);
    const bench::Summary basePainted = bench::summarise(secondPainted);
    const bench::Summary scalePainted = bench::summarise(atScalePainted);
    bench::printInfo("placement, 2nd of a new document", base, "us", display, "addControl call");
    bench::printInfo("placement, pool of 1000", scale, "us", display, "addControl call, the document on top");
    bench::printInfo("placement + paint, 2nd of a new document", basePainted, "us", display);
    bench::printInfo("placement + paint, pool of 1000", scalePainted, "us", display, "the document on top");
    if (unpainted) {
        bench::printFailure("placement + paint at scale ratio", display,
                            std::to_string(unpainted) + " placements painted nothing of their document");
    } else {
        bench::printRow("placement + paint at scale ratio", bench::ratioOf(scalePainted, basePainted), "x", 2,
                        display, "pool of 1000 / 2nd of a new document, both painted on top; ratio of medians (of mins, of maxes)",
                        "the 1000 controls stacked where placement puts them all repaint under the new one, as a push button "
                        "leaves its rounded corners unpainted; filled in the face colour and opaque, with the widget around "
                        "it opaque too, the placement came to 2.0x, but the press at 5000 spread went from 1.35 to 1.80x "
                        "the bare program and the release from 1.33 to 1.62x: hiding and showing the handles has Qt gather "
                        "the form's opaque children again, one rect per control joined into a region (2.2M instructions "
                        "per press with 5000, callgrind), so the buttons stay as they are");
    }
}

void placementUnderCallgrind(int runs)
{
    EditorSession session;
    frmDesign *large = documentWithPool(session, 1000);
    // One untimed round beforehand, so that work done only the first time is over before the
    // counters are zeroed.
    placeSecond(session);
    CALLGRIND_ZERO_STATS;
    for (int run = 0; run < runs; ++run) {
        frmDesign *doc = session.newDocument();
        doc->addControl(QStringLiteral("Button"));
        session.settle();
        // The toggles flip the collecting state, so the pair encloses just the call only if
        // callgrind starts with collection off (--collect-atstart=no).
        CALLGRIND_TOGGLE_COLLECT;
        doc->addControl(QStringLiteral("Button"));
        CALLGRIND_TOGGLE_COLLECT;
        doc->Unload();
        session.settle();
    }
    // The dump also resets the counters, so the next one holds the pool's placements alone.
    CALLGRIND_DUMP_STATS_AT("second placement");
    bringToTop(session, large);
    for (int run = 0; run < runs; ++run) {
        CALLGRIND_TOGGLE_COLLECT;
        large->addControl(QStringLiteral("Button"));
        CALLGRIND_TOGGLE_COLLECT;
        // Outside the toggles: the paint is left out of the count, yet nothing pending carries
        // over into the next call.
        session.settle();
    }
    CALLGRIND_DUMP_STATS_AT("placement in a pool of 1000");
    std::printf("PLACEMENTS\t%d\n", runs);
}

} // namespace figures
