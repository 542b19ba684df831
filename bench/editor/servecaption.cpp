#include "figures.h"
#include "session.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace figures {

// The editor with one button selected in a maximised document, for the
// driver's caption rows: F2 opens the line editor, a typed letter replaces
// the caption, and Enter commits it, which the driver times. The button's
// place and font go to the reference, which lays out the same.
int serveCaption()
{
    EditorSession session;
    session.main()->setGeometry(session.main()->screen()->availableGeometry());
    session.settle();
    frmDesign *doc = session.newDocument();
    session.maximise(doc);
    doc->addControl(QStringLiteral("Button"));
    Control *button = doc->Sizer()->AttachedControl();
    session.settle();
    const QWindow *window = session.main()->windowHandle();
    const QRect bounds(button->mapTo(session.main(), QPoint(0, 0)), button->size());
    const QPoint at = session.main()->mapToGlobal(QPoint(0, 0));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char chunk[64];
        if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });
    const QFont font = button->font();
    std::printf("READY %llu %d %d %d %d %d %d %d %d %s %g\n", static_cast<unsigned long long>(window->winId()), at.x(),
                at.y(), window->width(), window->height(), bounds.left(), bounds.top(), bounds.width(), bounds.height(),
                qPrintable(font.family().replace(QLatin1Char(' '), QLatin1Char('_'))), font.pointSizeF());
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace figures
