#include "platform/paintstamps.h"
#include "referencewindow.h"

#include <QApplication>
#include <QScreen>

// Usage: oxbeam_reference [documents]; opens that many documents, one by default.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::PaintStamps stamps;
    const int documents = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    ReferenceWindow window;
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    for (int i = 0; i < documents; ++i)
        window.openDocument();
    return app.exec();
}
