#pragma once

#include <QStringList>

class mfrmMain;

// The command line: `oxbeam [FILE...]`. The files it names, in order; --help
// and --version print their text and end the program, as an unknown option
// does with its message.
QStringList filesToOpen(const QStringList &arguments);

// Opens each file in the main window, shown with its first document; a file
// that cannot be opened is said so and the others still open.
void openFiles(mfrmMain &main, const QStringList &files);
