#include "referencewindow.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QUiLoader>
#include <cstdio>

// Usage: oxbeam_openreference FILE
// The bare Qt program that the editor's open of a form file is weighed
// against (oxbeam_launch open): the reference's main window, its one
// document the form that QUiLoader builds from the file, sized as the file
// gives it, as the editor sizes a document opened from a file.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: oxbeam_openreference FILE\n");
        return 1;
    }
    ReferenceWindow window;
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "oxbeam_openreference: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    QUiLoader loader;
    QWidget *form = loader.load(&file);
    if (!form) {
        std::fprintf(stderr, "oxbeam_openreference: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    window.openForm(form);
    return app.exec();
}
