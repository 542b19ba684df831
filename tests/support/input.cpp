/*
 * Sends mouse and key events to a widget's top-level window, so that Qt itself finds the widget
 * that receives them. Points are mapped from the widget to its window first. A popup menu is
 * answered from a zero timer, armed before the event that opens the menu.
 */
#include "input.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace input {

QPoint inWindow(const QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

// The handle is null until the top-level widget has a native window, so show it before sending
// input.
QWindow *windowOf(const QWidget *widget)
{
    return widget->window()->windowHandle();
}

QPoint centre(const QWidget *widget)
{
    return widget->rect().center();
}

void press(const QWidget *widget, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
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
    QWindow *window = windowOf(focusWindowWidget);
    // Without a text, QTest derives the character from the key; a given text is sent as it stands.
    if (text.isEmpty())
        QTest::keyClick(window, k, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, window, k, text, modifiers);
}

} // namespace input

void answerNextPopup(const QString &entry)
{
    // The timer fires once events are processed again, which a menu's own exec loop does while its
    // caller waits. The entry is captured by value because this function has returned by then.
    QTimer::singleShot(0, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            qWarning("no popup menu open");
            return;
        }
        if (entry.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction *action : menu->actions()) {
            // The match is exact, so a mnemonic's "&" belongs in the entry.
            if (action->text() == entry) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        qWarning("no entry %s", qPrintable(entry));
        // Left open, a menu run by exec would keep its caller waiting.
        menu->close();
    });
}

void rightClickAnswering(const QWidget *widget, QPoint local, const QString &entry)
{
    input::press(widget, local, Qt::RightButton);
    answerNextPopup(entry);
    input::release(widget, local, Qt::RightButton);
}
