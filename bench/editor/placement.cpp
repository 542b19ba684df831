#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"

#include <QElapsedTimer>
#include <valgrind/callgrind.h>

namespace {

struct Placement {
    double call = 0;      // the addControl call alone, in microseconds
    double withPaint = 0; // and the paint that shows the new control
};

Placement placeOne(EditorSession &session, frmDesign *doc)
{
    QElapsedTimer timer;
    timer.start();
    doc->addControl(QStringLiteral("Button"));
    Placement p;
    p.call = double(timer.nsecsElapsed()) / 1000;
    session.settle();
    p.withPaint = double(timer.nsecsElapsed()) / 1000;
    return p;
}

frmDesign *documentWithPool(EditorSession &session, int members)
{
    frmDesign *doc = session.newDocument();
    while (doc->ButtonCount < members)
        doc->addControl(QStringLiteral("Button"));
    session.settle();
    return doc;
}

// The second placement of a document opened for it, which then closes.
Placement placeSecond(EditorSession &session)
{
    frmDesign *doc = session.newDocument();
    doc->addControl(QStringLiteral("Button"));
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
    for (int run = 0; run < runs; ++run) {
        const Placement p = placeSecond(session);
        second.push_back(p.call);
        secondPainted.push_back(p.withPaint);
        const Placement q = placeOne(session, large);
        atScale.push_back(q.call);
        atScalePainted.push_back(q.withPaint);
    }

    const std::string display = EditorSession::display();
    const bench::Summary base = bench::summarise(second);
    const bench::Summary scale = bench::summarise(atScale);
    bench::printInfo("placement, 2nd of a new document", base, "us", display, "addControl call");
    bench::printInfo("placement, pool of 1000", scale, "us", display, "addControl call");
    bench::Summary ratio;
    ratio.median = scale.median / base.median;
    ratio.min = scale.min / base.min;
    ratio.max = scale.max / base.max;
    ratio.count = scale.count;
    bench::printRow("placement at scale ratio", ratio, "x", 1.5, display, "ratio of medians (of mins, of maxes)");
    bench::printInfo("placement + paint, 2nd of a new document", bench::summarise(secondPainted), "us", display);
    bench::printInfo("placement + paint, pool of 1000", bench::summarise(atScalePainted), "us", display);
}

void placementUnderCallgrind(int runs)
{
    EditorSession session;
    frmDesign *large = documentWithPool(session, 1000);
    placeSecond(session);
    CALLGRIND_ZERO_STATS;
    for (int run = 0; run < runs; ++run) {
        frmDesign *doc = session.newDocument();
        doc->addControl(QStringLiteral("Button"));
        session.settle();
        CALLGRIND_TOGGLE_COLLECT;
        doc->addControl(QStringLiteral("Button"));
        CALLGRIND_TOGGLE_COLLECT;
        doc->Unload();
        session.settle();
    }
    CALLGRIND_DUMP_STATS_AT("second placement");
    for (int run = 0; run < runs; ++run) {
        CALLGRIND_TOGGLE_COLLECT;
        large->addControl(QStringLiteral("Button"));
        CALLGRIND_TOGGLE_COLLECT;
        session.settle();
    }
    CALLGRIND_DUMP_STATS_AT("placement in a pool of 1000");
    std::printf("PLACEMENTS\t%d\n", runs);
}

} // namespace figures
