#include "platform/display/displaysetup.h"
#include "shell/identity.h"
#include "shell/mfrmMain.h"

#include <QApplication>

#ifdef OXBEAM_PAINT_STAMPS
#include "bench/paintstamps.h"
#endif

int main(int argc, char *argv[])
{
    platform::setUpDisplay();
    QApplication app(argc, argv);
    // The organisation and the application title name the settings store;
    // the desktop entry's name matches the window to its entry and icon.
    nameEditor();
#ifdef OXBEAM_PAINT_STAMPS
    bench::PaintStamps stamps;
#endif
    mfrmMain main;
    main.Show();
    return app.exec();
}
