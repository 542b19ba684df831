#include "platform/accessible/controlaccessible.h"
#include "platform/display/displaysetup.h"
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
    mfrmMain main;
    main.Show();
    return app.exec();
}
