/*
 * Starts the editor's main window for a test, takes it down again, and lets tests look inside it.
 * The constructor sets the state folder, the test-mode paths and the application name before it
 * makes the window. The lookups go from the active form to its sizer and give null where there is
 * none. The two free functions only read the document or window they are given.
 */
#include "testsupport.h"

#include "kinds.h"

#include "document/frmDesign.h"
#include "platform/accessible/controlaccessible.h"
#include "platform/core/errors.h"
#include "shell/documentfiles.h"
#include "shell/identity.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"
#include "sizer/edgerect.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegion>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace platform;

Editor::Editor(const std::function<DocumentBytes(mfrmMain *)> &files)
{
    // A StateHome the test already holds stays in force, so that several editors can share one
    // folder.
    if (!StateHome::current())
        m_stateHome = std::make_unique<StateHome>();
    QStandardPaths::setTestModeEnabled(true);
    platform::installControlAccessibility(); // as the program does
    nameEditor();
    QCoreApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor Tests"));
    m_main = std::make_unique<mfrmMain>();
    if (files)
        m_main->journal()->setDocumentBytes(files(m_main.get()));
    // Documents close without the question, as before they had files; the
    // tests of the question ask for it.
    m_main->files()->setCloseAnswer(QMessageBox::Discard);
    m_main->Show();
    m_main->activateWindow();
    QApplication::setActiveWindow(m_main.get());
    // A window that is not exposed in time only brings a warning; construction goes on.
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        qWarning("main window not exposed");
    QCoreApplication::processEvents();
}

Editor::~Editor()
{
    m_errors.stop();
    // Set again because a test may have chosen another answer, and closing would then use that
    // one.
    m_main->files()->setCloseAnswer(QMessageBox::Discard);
    m_main->close();
    m_main.reset();
    // Deferred deletions otherwise wait for an event loop. They run here while m_stateHome still
    // lives, as members go after this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmDesign *Editor::document() const
{
    // Null too when the active form is no frmDesign.
    return qobject_cast<frmDesign *>(m_main->ActiveForm());
}

CControlSizer *Editor::sizer() const
{
    frmDesign *doc = document();
    return doc ? doc->Sizer() : nullptr;
}

void Editor::clickToolboxItem(const QString &caption) const
{
    const QToolButton *item = toolboxItem(m_main.get(), caption);
    if (!item)
        qFatal("no toolbox item %s", qPrintable(caption));
    input::click(item, input::centre(item));
}

QString outlineFault(const frmDesign *doc)
{
    const CControlSizer *sizer = doc->Sizer();
    if (sizer->OutlineShown() != sizer->Dragging())
        return QStringLiteral("OutlineShown %1 while Dragging %2").arg(sizer->OutlineShown()).arg(sizer->Dragging());
    // Past the check above, shown and dragging agree, so ControlRect only ever feeds the message:
    // without a drag the expected region is empty.
    const EdgeRect box = sizer->Dragging() ? sizer->OutlineRect() : sizer->ControlRect();
    const QRegion expected = sizer->OutlineShown() ? outlinePixels(box) : QRegion();
    if (doc->invertedPixels() != expected)
        return QStringLiteral("the inverted pixels, within %1, are not the outline of edges (%2, %3, %4, %5) (shown %6)")
            .arg(QStringLiteral("(%1, %2) %3 x %4")
                     .arg(doc->invertedPixels().boundingRect().x())
                     .arg(doc->invertedPixels().boundingRect().y())
                     .arg(doc->invertedPixels().boundingRect().width())
                     .arg(doc->invertedPixels().boundingRect().height()))
            .arg(box.Left)
            .arg(box.Top)
            .arg(box.Right)
            .arg(box.Bottom)
            .arg(sizer->OutlineShown());
    return {};
}

QList<frmDesign *> openDocuments(const mfrmMain *main)
{
    QList<frmDesign *> open;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        // The cast gives null for an empty subwindow or another kind of widget, which is skipped.
        if (auto *doc = qobject_cast<frmDesign *>(window->widget()); doc && !doc->isUnloading())
            open.append(doc);
    }
    return open;
}
