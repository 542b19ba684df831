/*
 * Turns the program's arguments into a list of form files and passes them one by one to the main
 * window's file handling.
 */
#include "commandline.h"

#include "documentfiles.h"
#include "mfrmMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#ifndef OXBEAM_VERSION
// Used when the build defines no version.
#define OXBEAM_VERSION "0"
#endif

QStringList filesToOpen(const QStringList &arguments)
{
    // Set before process runs, because --version prints it from there.
    QCoreApplication::setApplicationVersion(QStringLiteral(OXBEAM_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays out forms of controls on a dotted grid."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Forms (.ui files) to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(arguments);
    return parser.positionalArguments();
}

void openFiles(mfrmMain &main, const QStringList &files)
{
    for (const QString &file : files)
        main.files()->openFile(file);
}
