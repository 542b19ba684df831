/*
 * Runs the editor inside the benchmark process and lays out forms in it. The constructor points
 * the settings at a temporary store before building the main window, and the destructor takes the
 * window down before letting go of that store. Opening and maximising a document both end in
 * settle(), so queued events are worked off before the caller goes on.
 */
#include "session.h"

#include "document/frmDesign.h"
#include "platform/accessible/controlaccessible.h"
#include "platform/core/settings.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTest>

using namespace platform;

EditorSession::EditorSession()
{
    QStandardPaths::setTestModeEnabled(true);
    platform::installControlAccessibility(); // as the program does
    QCoreApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor Benchmarks"));
    platform::setSettingsFile(storeFile());
    m_main = std::make_unique<mfrmMain>();
    // The benchmark's documents close without the question.
    m_main->files()->setCloseAnswer(QMessageBox::Discard);
    m_main->Show();
    m_main->activateWindow();
    QApplication::setActiveWindow(m_main.get());
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        qFatal("the main window was not exposed");
    settle();
}

EditorSession::~EditorSession()
{
    m_main->close();
    m_main.reset();
    // Objects given to deleteLater() go now, while the settings file is still set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setSettingsFile({});
}

QString EditorSession::storeFile() const
{
    return m_store.filePath(QStringLiteral("store.ini"));
}

frmDesign *EditorSession::document() const
{
    // Null when the active form is not a frmDesign.
    return qobject_cast<frmDesign *>(m_main->ActiveForm());
}

frmDesign *EditorSession::newDocument()
{
    m_main->mnuFileNew()->trigger();
    settle();
    return document();
}

void EditorSession::maximise(frmDesign *document)
{
    document->subWindow()->showMaximized();
    settle();
}

void EditorSession::settle()
{
    // Handling one event may post others, hence several passes; the fixed count keeps a repeating
    // timer from holding the loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::string EditorSession::display()
{
    const QByteArray label = qgetenv("OXBEAM_BENCH_DISPLAY");
    if (!label.isEmpty())
        return label.toStdString();
    return QGuiApplication::platformName().toStdString();
}

void spreadOut(frmDesign *doc)
{
    const Control *selected = doc->Sizer()->AttachedControl();
    int cell = 0;
    for (int i = 0; i < doc->ButtonCount(); ++i) {
        Control *c = doc->Member(QStringLiteral("Button"), i);
        if (c == selected)
            continue;
        // Forty to a row, in twips: cell 41 lands in column 1, row 1, at (645, 600). The 600 by
        // 300 size leaves gaps of 45 across and 300 down, so none overlap.
        c->Move(float(cell % 40) * 645, float(cell / 40) * 600, 600, 300);
        ++cell;
    }
}

frmDesign *layOutButtons(EditorSession &session, int controls)
{
    frmDesign *doc = session.newDocument();
    session.maximise(doc);
    for (int i = 0; i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    spreadOut(doc);
    session.settle();
    return doc;
}
