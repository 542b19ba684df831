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

// Under callgrind with --collect-atstart=no, only the calls marked `collect`
// are counted.
Placement placeOne(EditorSession &session, frmDesign *doc, bool collect = false)
{
    QElapsedTimer timer;
    timer.start();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    doc->addControl(QStringLiteral("Button"));
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    Placement p;
    p.call = double(timer.nsecsElapsed()) / 1000;
    session.settle();
    p.withPaint = double(timer.nsecsElapsed()) / 1000;
    return p;
}

} // namespace

namespace figures {

void placement(int runs)
{
    EditorSession session;
    std::vector<double> second, secondPainted;
    for (int run = 0; run < runs; ++run) {
        frmDesign *doc = session.newDocument();
        doc->addControl(QStringLiteral("Button"));
        session.settle();
        const Placement p = placeOne(session, doc);
        second.push_back(p.call);
        secondPainted.push_back(p.withPaint);
        doc->Unload();
        session.settle();
    }

    frmDesign *doc = session.newDocument();
    while (doc->ButtonCount < 1000)
        doc->addControl(QStringLiteral("Button"));
    session.settle();
    std::vector<double> atScale, atScalePainted;
    for (int run = 0; run < runs; ++run) {
        const Placement p = placeOne(session, doc, true);
        atScale.push_back(p.call);
        atScalePainted.push_back(p.withPaint);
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

} // namespace figures
