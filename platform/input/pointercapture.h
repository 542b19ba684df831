#pragma once

#include <QObject>
#include <QPointF>
#include <Qt>

class QWidget;

namespace platform {

// A window or control that receives the pointer while a button is held on it.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual QWidget *pointerWidget() = 0;
    // `local` is in logical pixels, relative to the place at the press.
    virtual void capturedMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF local) = 0;
    virtual void capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local,
                                 QPointF global) = 0;
};

// Holds the pointer for the target pressed last until its button comes up.
// Every move and the release go to that target, also after it hid itself in
// its own press and while the pointer is outside it, in coordinates relative
// to where it was at the press: the widget system drops its own grab when a
// pressed widget is hidden, so the capture is kept here instead.
namespace PointerCapture {

void begin(PointerTarget *target, Qt::MouseButton button, QPointF globalPress, QPointF localPress);
// The gesture goes on for another target, which takes every later move and
// the release, relative to where its widget lies now.
void handOver(PointerTarget *to);
// Whether a gesture holds the input: a button went down on a captured target
// and has not come up. While it does, keys other than Escape and wheel turns
// reach no widget, and commands that change a document do nothing: the
// gesture keeps the input until it ends.
bool isActive();
// Ends the capture without delivering anything, for a target that goes away.
void release(PointerTarget *target);

// Tells when `isActive()` turns: true within the press that starts a
// gesture, before the pressed target hears of it and before any later event
// is delivered; false as the gesture ends (its release, before the target
// hears of it, or a target that goes away), so that whatever follows the
// state of the input never has to look at every event.
class Notifier : public QObject {
    Q_OBJECT

signals:
    void activeChanged(bool active);
};
// The capture's notifier, which lives as long as the capture: the one object
// the application owns for the whole program's pointer.
Notifier &notifier();

} // namespace PointerCapture

} // namespace platform
