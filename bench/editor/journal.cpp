#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "shell/journal.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace platform;

namespace {

// A document's members as text, a line each: about what a save writes for
// each control, to weigh the write that follows a step.
QByteArray membersAsText(frmDesign *doc)
{
    QByteArray bytes;
    for (int i = 0; i < doc->Controls().Count(); ++i) {
        const Control *c = doc->Controls().Item(i);
        if (!c->isArrayMember())
            continue;
        bytes += QStringLiteral("<widget class=\"%1\" name=\"%1_%2\"><geometry>%3 %4 %5 %6</geometry></widget>\n")
                     .arg(c->Name())
                     .arg(c->Index())
                     .arg(double(c->Left()))
                     .arg(double(c->Top()))
                     .arg(double(c->Width()))
                     .arg(double(c->Height()))
                     .toUtf8();
    }
    return bytes;
}

// Told the time when it is reached: posted right after the key's press is
// delivered, at the priority of Qt's update request (which came first), it
// comes after the step's paint and before the journal's write (lower).
class PaintedMark : public QObject {
public:
    QElapsedTimer timer;
    double reached = 0;

    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        reached = double(timer.nsecsElapsed()) / 1000;
        return true;
    }
};

// A nudge from its key to its paint, with the journal following the
// document and without, taking turns; the copy's write, which follows the
// paint, apart.
void costs(EditorSession &session, int controls, int rounds)
{
    frmDesign *doc = layOutButtons(session, controls);
    Journal *journal = session.main()->journal();
    DocumentBytes kept;
    kept.bytesOf = membersAsText;
    journal->setDocumentBytes(kept);
    std::vector<double> with, without, writes;
    PaintedMark mark;
    QTemporaryDir scratch;
    for (int round = 0; round < 2 * rounds; ++round) {
        const bool journalled = round % 2 == 0;
        if (journalled)
            journal->follow(doc);
        else
            QObject::disconnect(doc->history(), nullptr, journal, nullptr);
        session.settle();
        mark.reached = 0;
        const int before = doc->history()->index();
        // The press delivered at once, as the event loop delivers it, with
        // nothing posted delivered before it returns.
        QKeyEvent press(QEvent::KeyPress, round % 4 < 2 ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
        mark.timer.start();
        QCoreApplication::sendEvent(doc->Sizer()->AttachedControl(), &press);
        mark.post();
        QCoreApplication::sendPostedEvents();
        // Nudges of one control by one kind of key merge into one step,
        // which the journal keeps again each time.
        if (mark.reached <= 0 || doc->history()->index() < before)
            qFatal("the nudge's paint was never reached");
        (journalled ? with : without).push_back(mark.reached);
        // The same write after each turn, so that what a turn follows is
        // the same for both: the journal's copy, or the same bytes elsewhere.
        QElapsedTimer write;
        write.start();
        if (journalled) {
            journal->writeNow(doc);
            writes.push_back(double(write.nsecsElapsed()) / 1000);
        } else {
            QSaveFile file(scratch.filePath(QStringLiteral("copy")));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(membersAsText(doc));
                file.commit();
            }
        }
        session.settle();
    }
    journal->setDocumentBytes({});
    const std::string display = EditorSession::display();
    const std::string n = std::to_string(controls) + (controls == 1 ? " control" : " controls laid out");
    const bench::Summary plain = bench::summarise(without);
    bench::printRow("journal/a step kept against one not, key to paint, " + n,
                    bench::ratioOf(bench::summarise(with), plain), "x", 1.1, display,
                    "ratio of medians (of mins, of maxes) against the step alone, " + std::to_string(int(plain.median))
                        + " us, taking turns; the copy is written after the paint");
    const bench::Summary write = bench::summarise(writes);
    bench::printInfo("journal/the copy's write after the paint, " + n, write, "us", display,
                     "QSaveFile with its sync to disk, after the step's frame: no part of the step");
    doc->Unload();
    session.settle();
}

} // namespace

namespace figures {

void journal(int rounds)
{
    // The copies go to a state folder of the run's own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    {
        EditorSession session;
        costs(session, 1, rounds);
        costs(session, 1000, rounds);
    }
}

} // namespace figures
