#include "shell/mfrmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    mfrmMain main;
    main.Show();
    return app.exec();
}
