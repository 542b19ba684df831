#pragma once

#include "errorsink.h"
#include "input.h"
#include "outline.h"
#include "statehome.h"

#include "shell/journal.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <memory>

class QWidget;
class QWindow;
namespace platform {
class Control;
class Form;
}
class frmDesign;
class mfrmMain;
class CControlSizer;

// The editor as a user starts it: the main window shown and active, with its
// first document open. Settings go to a test-only store, unsaved documents'
// copies into a state folder of the test's (`StateHome`). `files`, when
// given, gives what turns the window's documents into bytes and back in
// place of the editor's own.
class Editor {
public:
    Editor() : Editor(nullptr) {}
    explicit Editor(const std::function<DocumentBytes(mfrmMain *)> &files);
    ~Editor();

    mfrmMain *main() const { return m_main.get(); }
    // The active document, or none.
    frmDesign *document() const;
    CControlSizer *sizer() const;
    QStringList unhandledErrors() const { return m_errors.reports(); }

    // Clicks the toolbox item with this caption.
    void clickToolboxItem(const QString &caption) const;

private:
    std::unique_ptr<StateHome> m_stateHome;
    UnhandledErrors m_errors;
    std::unique_ptr<mfrmMain> m_main;
};

struct EdgeRect;
class QRegion;

// Empty when the outline of the sizer of `doc` is as it must be whenever no
// handler runs, else what is wrong: it is on the screen exactly while a drag
// runs, and then it is the inverted box of the rect the sizer holds, pixel
// for pixel (as outlinePixels works it out), with nothing else inverted.
QString outlineFault(const frmDesign *doc);

// The design documents open in `main`, in the order they were opened; one
// whose unload runs is no longer open.
QList<frmDesign *> openDocuments(const mfrmMain *main);
