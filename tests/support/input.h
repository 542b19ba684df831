#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class QWindow;

// Input as the window system delivers it: events on the top-level window at
// the point where `local` of `widget` lies.
namespace input {
QPoint inWindow(const QWidget *widget, QPoint local);
QWindow *windowOf(const QWidget *widget);
void press(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {});
void release(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = {});
void click(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(const QWidget *widget, QPoint local);
// A move while `buttons` are held, to a point given relative to `widget`.
void move(const QWidget *widget, QPoint local, Qt::MouseButtons buttons = Qt::LeftButton);
void key(const QWidget *focusWindowWidget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {});
QPoint centre(const QWidget *widget);
} // namespace input

// Chooses an entry of the popup menu that opens next, by its text, or
// dismisses it when `entry` is empty. Call before the action that opens it.
void answerNextPopup(const QString &entry);

// A right-button click whose release opens a context menu: the answer is armed
// after the press, since a press already runs the pending timers.
void rightClickAnswering(const QWidget *widget, QPoint local, const QString &entry);
