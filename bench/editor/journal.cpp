#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "shell/journal.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {

// The same clock as the driver's (CLOCK_MONOTONIC), so that the two
// programs' times compare.
long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The copies of a run go to a state folder of its own, set before the main
// window makes its journal.
class OwnStateFolder {
public:
    OwnStateFolder() { qputenv("XDG_STATE_HOME", m_folder.path().toLocal8Bit()); }
    ~OwnStateFolder() { qunsetenv("XDG_STATE_HOME"); }

private:
    QTemporaryDir m_folder;
};

// Steps of the selected control that each push a step of their own: one
// kind of nudge merges with the one before it, so a move and a resize take
// turns, and four of them bring the control back to where it began.
struct Nudge {
    int columns;
    bool resize;
};

constexpr Nudge cycle[] = {{1, false}, {1, true}, {-1, false}, {-1, true}};

// The copy's write on its own, as the journal makes it after a step: the
// document's bytes as a save writes them, and QSaveFile with its sync.
void writeCosts(EditorSession &session, int controls, int rounds)
{
    frmDesign *doc = layOutButtons(session, controls);
    Journal *journal = session.main()->journal();
    std::vector<double> writes;
    for (int round = 0; round < rounds; ++round) {
        const Nudge nudge = cycle[round % 4];
        doc->Sizer()->Nudge(nudge.columns, 0, nudge.resize, false);
        session.settle();
        QElapsedTimer write;
        write.start();
        if (!journal->writeNow(doc))
            qFatal("the journal kept no copy");
        writes.push_back(double(write.nsecsElapsed()) / 1000);
    }
    const std::string n = std::to_string(controls) + (controls == 1 ? " control" : " controls laid out");
    bench::printInfo("journal/the copy's write after a step, " + n, bench::summarise(writes), "us",
                     EditorSession::display(),
                     "the document's bytes as a save makes them, and QSaveFile with its sync to disk");
    doc->Unload();
    session.settle();
}

} // namespace

namespace figures {

void journal(int rounds)
{
    const OwnStateFolder state;
    EditorSession session;
    writeCosts(session, 1, rounds);
    writeCosts(session, 1000, rounds);
}

int serveJournal(int controls, bool journalled)
{
    const OwnStateFolder state;
    EditorSession session;
    session.main()->setGeometry(session.main()->screen()->availableGeometry());
    session.settle();
    frmDesign *doc = layOutButtons(session, controls);
    Journal *journal = session.main()->journal();
    // The one thing the two served editors differ in: without the journal
    // the document's history has no one keeping its copy.
    if (journalled)
        journal->writeNow(doc);
    else
        QObject::disconnect(doc->history(), nullptr, journal, nullptr);
    doc->Sizer()->AttachedControl()->setFocus(Qt::OtherFocusReason);
    session.settle();
    // Each write told to the driver, with when it began and ended: the
    // journal asks for the document's bytes first.
    DocumentBytes bytes = journal->documentBytes();
    long long began = 0;
    bytes.bytesOf = [make = bytes.bytesOf, &began](frmDesign *d) {
        began = monotonicNs();
        return make(d);
    };
    journal->setDocumentBytes(bytes);
    QObject::connect(journal, &Journal::kept, journal, [&began] {
        std::printf("KEPT %lld %lld\n", began, monotonicNs());
        std::fflush(stdout);
    });
    // The driver closes the pipe when it is done.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char chunk[64];
        if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });
    std::printf("READY %llu\n", static_cast<unsigned long long>(session.main()->windowHandle()->winId()));
    std::fflush(stdout);
    const int code = QApplication::exec();
    journal->setDocumentBytes({});
    return code;
}

} // namespace figures
