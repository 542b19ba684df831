#include "figures.h"
#include "session.h"

#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {

// Where a drag begins, by the name that the driver asks for: a resize
// handle, the move handle, or the selected control's body clear of pM.
struct Grip {
    const char *name;
    QPoint (*pressAt)(frmDesign *doc);
};

QPoint handleCentre(frmDesign *doc, handles::Id id)
{
    PictureBox *handle = doc->Sizer()->handle(id);
    return handle->mapToGlobal(handle->rect().center());
}

const Grip grips[] = {
    {"pBR", [](frmDesign *doc) { return handleCentre(doc, handles::pBR); }},
    {"pM", [](frmDesign *doc) { return handleCentre(doc, handles::pM); }},
    {"body", [](frmDesign *doc) { return doc->Sizer()->AttachedControl()->mapToGlobal(QPoint(4, 4)); }},
};

} // namespace

namespace figures {

int serveDrag(int controls, bool spread, const char *gripName, bool readout)
{
    const Grip *grip = nullptr;
    for (const Grip &g : grips) {
        if (std::strcmp(g.name, gripName) == 0)
            grip = &g;
    }
    if (!grip) {
        std::fprintf(stderr, "oxbeam_bench: no grip named %s\n", gripName);
        return 1;
    }
    EditorSession session;
    // The main window fills the screen, as a user working on a large form has it.
    session.main()->setGeometry(session.main()->screen()->availableGeometry());
    session.settle();
    frmDesign *doc = session.newDocument();
    session.maximise(doc);
    for (int i = 0; i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    // The controls stand on the grid, so that a drag back to where it began
    // gives the same bounds again and every round starts alike.
    Control *selected = doc->Sizer()->AttachedControl();
    constexpr float step = 120; // the grid's 8 pixels, in twips
    const float left = std::floor(selected->Left() / step) * step;
    const float top = std::floor(selected->Top() / step) * step;
    for (int i = 0; i < doc->ButtonCount(); ++i)
        doc->Member(QStringLiteral("Button"), i)->Move(left, top);
    if (spread)
        spreadOut(doc);
    doc->Sizer()->AttachControl(selected);
    // Without the readout the document hears nothing of the drag.
    const QSignalBlocker quiet(readout ? nullptr : doc->Sizer());
    session.settle();
    const QRect bounds(selected->mapToGlobal(QPoint(0, 0)), selected->size());
    const QPoint press = grip->pressAt(doc);
    const QPoint form = doc->mapToGlobal(QPoint(0, 0));
    const QWindow *window = session.main()->windowHandle();
    // The driver closes the pipe when it is done.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char chunk[64];
        if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });
    std::printf("READY %llu %d %d %d %d %d %d %d %d %d %d %d %d\n",
                static_cast<unsigned long long>(window->winId()), window->width(), window->height(), press.x(),
                press.y(), bounds.left(), bounds.top(), bounds.width(), bounds.height(), form.x(), form.y(),
                doc->width(), doc->height());
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace figures
