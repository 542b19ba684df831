/*
 * Runs the real main window inside a test, feeds it synthesised input and compares what a drag has
 * inverted on the screen with what it should have. Editor sets the process-wide state first and
 * builds the window last; its destructor undoes this and flushes deferred deletions. The input
 * helpers turn widget coordinates into window coordinates and send events to the window, so Qt's
 * own delivery picks the receiver. Answers to popup menus are queued before the event that opens
 * the menu, since an open menu runs its own event loop.
 */
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/accessible/controlaccessible.h"
#include "platform/painting/canvas.h"
#include "platform/core/errors.h"
#include "platform/display/lengths.h"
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

Editor::Editor()
    : m_errors(std::make_shared<QStringList>())
{
    // Test mode, application name and error sink are all in place before the window is built, so
    // its construction already runs under them.
    QStandardPaths::setTestModeEnabled(true);
    platform::installControlAccessibility(); // as the program does
    nameEditor();
    // Set after nameEditor(), so that this application name is the one that stands, whatever that
    // call chose.
    QCoreApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor Tests"));
    // The sink captures a share of the list and not `this`, so the list lives as long as the sink
    // does.
    auto errors = m_errors;
    platform::setUnhandledErrorSink([errors](const QString &handler, const QString &error) {
        errors->append(handler + QStringLiteral(": ") + error);
    });
    m_main = std::make_unique<mfrmMain>();
    m_main->Show();
    m_main->activateWindow();
    QApplication::setActiveWindow(m_main.get());
    // A window that is not exposed in time only gives a warning, and the test goes on.
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        qWarning("main window not exposed");
    QCoreApplication::processEvents();
}

Editor::~Editor()
{
    // Errors raised from here on, while the window closes, no longer reach the list.
    platform::setUnhandledErrorSink({});
    m_main->close();
    m_main.reset();
    // Objects given to deleteLater() would otherwise wait for an event loop and could outlive this
    // editor into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmDesign *Editor::document() const
{
    // The cast gives null when nothing is active or the active form is of another type; sizer()
    // passes that null on.
    return qobject_cast<frmDesign *>(m_main->ActiveForm());
}

CControlSizer *Editor::sizer() const
{
    frmDesign *doc = document();
    return doc ? doc->Sizer() : nullptr;
}

void Editor::clickToolboxItem(const QString &caption) const
{
    for (const Toolbox::Item *item : m_main->lstToolbox()->allItems()) {
        if (item->Caption() == caption) {
            input::click(item->button(), input::centre(item->button()));
            return;
        }
    }
    // Without the item the rest of the test would mean nothing, so the whole run is aborted.
    qFatal("no toolbox item %s", qPrintable(caption));
}

namespace input {

QPoint inWindow(const QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

QWindow *windowOf(const QWidget *widget)
{
    // The handle is null until the native window exists, so the window must have been shown before
    // input is sent to it.
    return widget->window()->windowHandle();
}

QPoint centre(const QWidget *widget)
{
    // QRect rounds the centre down: a widget 80 pixels wide gives x = 39.
    return widget->rect().center();
}

void press(const QWidget *widget, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window, so a child lying over `widget` at this point gets the press in its
    // place.
    QTest::mousePress(windowOf(widget), button, modifiers, inWindow(widget, local));
}

void release(const QWidget *widget, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(windowOf(widget), button, modifiers, inWindow(widget, local));
}

void click(const QWidget *widget, QPoint local, Qt::MouseButton button)
{
    press(widget, local, button);
    release(widget, local, button);
}

void doubleClick(const QWidget *widget, QPoint local)
{
    QTest::mouseDClick(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, local));
}

void move(const QWidget *widget, QPoint local, Qt::MouseButtons buttons)
{
    // QTest's window-level move carries the buttons it last saw pressed.
    Q_UNUSED(buttons);
    QTest::mouseMove(windowOf(widget), inWindow(widget, local));
}

void key(const QWidget *focusWindowWidget, Qt::Key k, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // The widget only picks the window; the key goes to whichever widget has the focus there.
    QWindow *window = windowOf(focusWindowWidget);
    if (text.isEmpty())
        QTest::keyClick(window, k, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, window, k, text, modifiers);
}

} // namespace input

void answerNextPopup(const QString &entry)
{
    // The zero timer fires in the event loop of the open menu. Called after the menu has opened,
    // this would come too late, as the opening call blocks.
    QTimer::singleShot(0, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            qWarning("no popup menu open");
            return;
        }
        // An empty entry stands for dismissing the menu without a choice.
        if (entry.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        qWarning("no entry %s", qPrintable(entry));
        // Closing the menu ends its event loop; left open, it would hang the test.
        menu->close();
    });
}

void rightClickAnswering(const QWidget *widget, QPoint local, const QString &entry)
{
    input::press(widget, local, Qt::RightButton);
    // Queued between press and release: earlier, it could fire while the press is handled; later,
    // a menu opened by the release would already be blocking.
    answerNextPopup(entry);
    input::release(widget, local, Qt::RightButton);
}

QRegion outlinePixels(const Form *form, const EdgeRect &box)
{
    const platform::Canvas &canvas = form->canvas();
    // Each edge is rounded by itself, not left plus a rounded width. At 15 twips a pixel and no
    // offset, edges 1920, 840, 3135, 1335 give corners (128, 56) and (209, 89).
    const QPoint a(nearestPixel(canvas.toPixelsX(float(box.Left))), nearestPixel(canvas.toPixelsY(float(box.Top))));
    const QPoint b(nearestPixel(canvas.toPixelsX(float(box.Right))), nearestPixel(canvas.toPixelsY(float(box.Bottom))));
    return platform::Canvas::boxRegion(a, b, 2);
}

QString outlineFault(const frmDesign *doc)
{
    const CControlSizer *sizer = doc->Sizer();
    if (sizer->OutlineShown() != sizer->Dragging())
        return QStringLiteral("OutlineShown %1 while Dragging %2").arg(sizer->OutlineShown()).arg(sizer->Dragging());
    const EdgeRect box = sizer->Dragging() ? sizer->OutlineRect() : sizer->ControlRect();
    // With no outline shown the expected region is empty, so pixels left inverted after a drag
    // count as a fault too.
    const QRegion expected = sizer->OutlineShown() ? outlinePixels(doc, box) : QRegion();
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
    // The list comes in creation order by default, which gives the order of opening.
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        if (auto *doc = qobject_cast<frmDesign *>(window->widget()); doc && !doc->isUnloading())
            open.append(doc);
    }
    return open;
}
