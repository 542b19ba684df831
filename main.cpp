#include "platform/accessible/controlaccessible.h"
#include "platform/display/displaysetup.h"
#include "shell/commandline.h"
#include "shell/identity.h"
#include "shell/mfrmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::setUpDisplay();
    QApplication app(argc, argv);
    // After the application's own, so that it speaks first for the forms
    // and controls, and before any widget exists to be described.
    platform::installControlAccessibility();
    // The organisation and the application title name the settings store;
    // the desktop entry's name matches the window to its entry and icon.
    nameEditor();
    // --help and --version print and end here, before any window.
    const QStringList files = filesToOpen(app.arguments());
    mfrmMain main;
    main.Show();
    openFiles(main, files);
    return app.exec();
}
