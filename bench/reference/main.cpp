#include "captionreference.h"
#include "dragreference.h"
#include "platform/display/displaysetup.h"
#include "referencewindow.h"

#include <QApplication>
#include <QScreen>
#include <cstring>

// Usage: oxbeam_reference [documents]; opens that many documents, one by default.
//        oxbeam_reference drag WINDOW FORM CONTROL CONTROLS stacked|spread
//        (each rect as X Y WIDTH HEIGHT on the screen), for oxbeam_drive.
//        oxbeam_reference caption WINDOW BUTTON FAMILY POINTS (the window on the screen,
//        the button in it; spaces in the family as underscores), for oxbeam_drive caption.
int main(int argc, char *argv[])
{
    if (argc > 11 && std::strcmp(argv[1], "caption") == 0) {
        auto rect = [&](int at) {
            return QRect(std::atoi(argv[at]), std::atoi(argv[at + 1]), std::atoi(argv[at + 2]), std::atoi(argv[at + 3]));
        };
        platform::setUpDisplay();
        QApplication app(argc, argv);
        QFont font(QString::fromLocal8Bit(argv[10]).replace(QLatin1Char('_'), QLatin1Char(' ')));
        font.setPointSizeF(std::atof(argv[11]));
        return runCaptionReference(CaptionLayout{rect(2), rect(6), font});
    }
    if (argc > 1 && std::strcmp(argv[1], "drag") == 0) {
        if (argc < 16)
            return 1;
        auto rect = [&](int at) {
            return QRect(std::atoi(argv[at]), std::atoi(argv[at + 1]), std::atoi(argv[at + 2]), std::atoi(argv[at + 3]));
        };
        DragLayout layout{rect(2), rect(6), rect(10), std::atoi(argv[14]), std::strcmp(argv[15], "spread") == 0};
        // The editor's way of sending small repaints, so that the two differ in their painting alone.
        platform::setUpDisplay();
        QApplication app(argc, argv);
        return runDragReference(layout);
    }
    QApplication app(argc, argv);
    const int documents = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    ReferenceWindow window;
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    for (int i = 0; i < documents; ++i)
        window.openDocument();
    return app.exec();
}
