#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/display/screen.h"

#include <QElapsedTimer>

using namespace platform;

namespace {

// DrawGrid is the document's own procedure, run by its load. The language
// lets an explicit instantiation name a private member, so the benchmark
// takes a pointer to it that way and the document needs no hook for it.
using GridProcedure = void (frmDesign::*)();
GridProcedure drawGridProcedure();

template <GridProcedure procedure>
struct GridAccess {
    friend GridProcedure drawGridProcedure() { return procedure; }
};
template struct GridAccess<&frmDesign::DrawGrid>;

} // namespace

namespace figures {

void grid(int runs)
{
    EditorSession session;
    frmDesign *doc = session.document();
    const GridProcedure drawGrid = drawGridProcedure();
    std::vector<double> millis;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        (doc->*drawGrid)();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        session.settle();
    }
    const int columns = int(Screen::Width() / Screen::TwipsPerPixelX()) / 8 + 1;
    const int rows = int(Screen::Height() / Screen::TwipsPerPixelY()) / 8 + 1;
    bench::printRow("grid: DrawGrid", bench::summarise(millis), "ms", 5, EditorSession::display(),
                    std::to_string(columns * rows) + " dots",
                    "each dot is set on its own, and every square of tiles the dots touch is made, filled and "
                    "compared before equal ones are shared");
    bench::Summary bytes;
    bytes.median = bytes.min = bytes.max = double(doc->Picture().ownBytes()) / 1024;
    bytes.count = 1;
    bench::printInfo("grid: picture's unshared tiles", bytes, "kB", EditorSession::display());
}

} // namespace figures
