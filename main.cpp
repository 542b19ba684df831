#include "platform/displaysetup.h"
#include "platform/paintstamps.h"
#include "shell/mfrmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::setUpDisplay();
    QApplication app(argc, argv);
    // The application title: it names the editor's place in the settings store.
    QApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor"));
    platform::PaintStamps stamps;
    mfrmMain main;
    main.Show();
    return app.exec();
}
