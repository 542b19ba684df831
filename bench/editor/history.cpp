#include "figures.h"
#include "session.h"

#include "../common/causes.h"
#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "platform/windows/toolbox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <functional>
#include <malloc.h>

using namespace platform;

namespace {

// The heap in use, as the allocator counts it.
size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mallinfo2().uordblks;
}

// What a history of `steps` steps of one document holds on the heap, made
// by `take`: the heap that clearing the history gives back.
double historyBytes(EditorSession &session, int steps, const std::function<void(frmDesign *)> &take)
{
    frmDesign *doc = session.newDocument();
    doc->addControl(QStringLiteral("Button"));
    session.settle();
    while (doc->history()->count() < steps)
        take(doc);
    const int made = doc->history()->count();
    const size_t held = heapInUse();
    doc->history()->clear();
    const double bytes = double(held) - double(heapInUse());
    doc->Unload();
    session.settle();
    return bytes * steps / made;
}

void memory(EditorSession &session)
{
    constexpr int steps = 10000;
    const std::string display = EditorSession::display();
    // Nudges by two kinds of key in turn, so that none merge: each is a step
    // of new bounds, as a drag's release gives.
    bool resize = false;
    const double bounds = historyBytes(session, steps, [&resize](frmDesign *doc) {
        resize = !resize;
        doc->Sizer()->Nudge(resize ? 1 : -1, 0, resize, false);
    });
    // Placements and deletions in turn: the member made goes again, so what
    // stays is the history.
    const double members = historyBytes(session, steps, [](frmDesign *doc) {
        doc->addControl(QStringLiteral("Button"));
        doc->DeleteCtrl();
    });
    auto row = [&](const std::string &what, double bytes) {
        bench::Summary s;
        s.median = s.min = s.max = bytes / 1e6;
        s.count = 1;
        bench::printRow("history of 10,000 " + what, s, "MB", 2.0, display,
                        std::to_string(int(bytes / steps)) + " bytes a step: the heap that clearing it gives back");
    };
    row("new-bounds steps", bounds);
    row("placement and deletion steps", members);
}

// One kind of step, as a user takes it: `prepare` readies what the step
// needs without being timed, `take` is the input event that makes the step.
struct Kind {
    const char *name;
    std::function<void(frmDesign *)> prepare;
    std::function<void(frmDesign *)> take;
};

void key(frmDesign *doc, Qt::Key k, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    QWindow *window = doc->window()->windowHandle();
    if (text.isEmpty())
        QTest::keyClick(window, k, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, window, k, text, modifiers);
}

// Lets the event loop deliver and paint what the event left pending.
void painted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QPoint inWindow(const QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

void costs(EditorSession &session, int controls, int rounds)
{
    frmDesign *doc = layOutButtons(session, controls);
    mfrmMain *main = session.main();
    QToolButton *buttonItem = nullptr;
    for (const Toolbox::Item *item : main->lstToolbox()->allItems()) {
        if (item->Caption() == QLatin1String("Button"))
            buttonItem = item->button();
    }
    QWindow *window = doc->window()->windowHandle();
    // Found again each round by name and index: undoing the deletion of a
    // member made at run time loads it anew, and the one deleted is gone.
    const Control *first = doc->Sizer()->AttachedControl();
    const QString selectedName = first->Name();
    const int selectedIndex = first->Index();
    auto reselect = [selectedName, selectedIndex](frmDesign *d) {
        Control *selected = d->Member(selectedName, selectedIndex);
        d->Sizer()->AttachControl(selected);
        selected->SetFocus();
    };
    const PictureBox *pM = doc->Sizer()->handle(handles::pM);
    QPoint dragAt;
    const Kind kinds[] = {
        {"placement", reselect,
         [&](frmDesign *) { QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(buttonItem, buttonItem->rect().center())); }},
        {"deletion", reselect, [](frmDesign *d) { key(d, Qt::Key_Delete); }},
        {"nudge", reselect, [](frmDesign *d) { key(d, Qt::Key_Right); }},
        {"drag's release",
         [&](frmDesign *d) {
             reselect(d);
             dragAt = inWindow(pM, pM->rect().center());
             QTest::mousePress(window, Qt::LeftButton, {}, dragAt);
             QTest::mouseMove(window, dragAt + QPoint(24, 16));
             QCoreApplication::processEvents();
         },
         [&](frmDesign *) { QTest::mouseRelease(window, Qt::LeftButton, {}, dragAt + QPoint(24, 16)); }},
        {"full stop", reselect, [](frmDesign *d) { key(d, Qt::Key_Period, {}, QStringLiteral(".")); }},
        // The selected control on the clipboard first, as Copy puts it there.
        {"paste",
         [&](frmDesign *d) {
             reselect(d);
             key(d, Qt::Key_C, Qt::ControlModifier);
         },
         [](frmDesign *d) { key(d, Qt::Key_V, Qt::ControlModifier); }},
        {"cut", reselect, [](frmDesign *d) { key(d, Qt::Key_X, Qt::ControlModifier); }},
    };
    const std::string display = EditorSession::display();
    const std::string n = std::to_string(controls) + (controls == 1 ? " control" : " controls laid out");
    for (const Kind &kind : kinds) {
        // The step, its undo and its redo take turns, each painted; an
        // untimed undo then brings the document back for the next round.
        std::vector<double> samples[3];
        QElapsedTimer timer;
        auto timed = [&](std::vector<double> &into, const std::function<void()> &event) {
            timer.start();
            event();
            painted();
            into.push_back(double(timer.nsecsElapsed()) / 1000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        for (int round = 0; round < rounds; ++round) {
            kind.prepare(doc);
            session.settle();
            const int before = doc->history()->index();
            timed(samples[0], [&] { kind.take(doc); });
            if (doc->history()->index() != before + 1)
                qFatal("a %s made no step", kind.name);
            timed(samples[1], [&] { key(doc, Qt::Key_Z, Qt::ControlModifier); });
            timed(samples[2], [&] { key(doc, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });
            if (doc->history()->index() != before + 1)
                qFatal("the %s was not undone and redone", kind.name);
            key(doc, Qt::Key_Z, Qt::ControlModifier);
            session.settle();
        }
        const bench::Summary action = bench::summarise(samples[0]);
        const std::string note = "ratio of medians (of mins, of maxes) against the " + std::string(kind.name) + ", "
            + std::to_string(int(action.median)) + " us, taking turns";
        const bool showsAgain = std::string(kind.name) == "deletion" || std::string(kind.name) == "full stop"
            || std::string(kind.name) == "cut";
        bench::printRow(std::string("undo/") + kind.name + ", " + n, bench::ratioOf(bench::summarise(samples[1]), action),
                        "x", 1.5, display, note, showsAgain ? bench::causes::shownAgain : "");
        bench::printRow(std::string("redo/") + kind.name + ", " + n, bench::ratioOf(bench::summarise(samples[2]), action),
                        "x", 1.5, display, note);
    }
    doc->Unload();
    session.settle();
}

} // namespace

namespace figures {

void history(int rounds)
{
    EditorSession session;
    if (!qEnvironmentVariableIsSet("OXBEAM_HISTORY_COSTS_ONLY"))
        memory(session);
    costs(session, 1, rounds);
    costs(session, 1000, rounds);
}

} // namespace figures
