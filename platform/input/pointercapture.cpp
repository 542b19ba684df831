#include "platform/input/pointercapture.h"

#include "platform/core/appowned.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform::PointerCapture {

namespace {

// The one gesture that holds the pointer, whichever document it runs on:
// the window system has one pointer.
class Capture : public AppOwned<Capture> {
public:
    PointerTarget *target = nullptr;
    QPointer<QWidget> widget;
    Qt::MouseButton button = Qt::NoButton;
    QPointF origin; // global position of the target's local origin at the press
    bool forwarding = false; // the ending release is on its way through the widget system
    Notifier notifier;

    bool eventFilter(QObject *receiver, QEvent *event) override;
    bool holdsBack(QEvent *event) const;
    void end()
    {
        target = nullptr;
        widget.clear();
        button = Qt::NoButton;
        qApp->removeEventFilter(this);
        tell();
    }
    // Tells of a change of `isActive()` since it was told last.
    void tell()
    {
        const bool active = target && widget;
        if (active != told) {
            told = active;
            emit notifier.activeChanged(active);
        }
    }

private:
    bool told = false;

    void forward(QObject *window, QEvent *event);
};

Capture &capture()
{
    return Capture::instance();
}

// The widget system keeps its own record of the pressed widget, which decides
// where later moves go and when the pointer's shape follows the widget under
// it; only the release that reaches the window clears it. So the release that
// ends the capture still goes its way through the window, and the copy that
// would reach a widget is held back, as the capture delivers it.
void Capture::forward(QObject *window, QEvent *event)
{
    forwarding = true;
    QCoreApplication::sendEvent(window, event);
    forwarding = false;
}

// While a button is held, no key and no wheel turn reaches a widget: they
// would act on something other than what the gesture began on. Escape goes
// on, as it gives a drag up. Releases go on too, so that no widget is left
// with a key that it saw go down and never come up. A shortcut is overridden
// by accepting its override event, after which its key press is held back
// here as any other.
bool Capture::holdsBack(QEvent *event) const
{
    if (!widget)
        return false;
    if (event->type() != QEvent::Wheel && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return false;
    event->accept();
    return true;
}

bool Capture::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::Wheel)
        return holdsBack(event);
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (forwarding)
        return receiver->isWidgetType();
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Moves the widget system makes up itself (after a widget hides, say)
    // are no pointer movement.
    if (type == QEvent::MouseMove && !event->spontaneous())
        return true;
    if (!widget) {
        end();
        return false;
    }
    PointerTarget *t = target;
    const QPointF local = mouse->globalPosition() - origin;
    if (type == QEvent::MouseMove) {
        t->capturedMove(mouse->buttons(), mouse->modifiers(), local);
        return true;
    }
    const bool released = type == QEvent::MouseButtonRelease ? mouse->button() == button
                                                             : !(mouse->buttons() & button);
    if (!released)
        return true; // other buttons belong to the captured target's gesture
    const Qt::MouseButton b = button;
    const QPointF global = mouse->globalPosition();
    const Qt::KeyboardModifiers modifiers = mouse->modifiers();
    const QPointer<QWidget> alive = widget;
    if (type == QEvent::MouseButtonRelease && receiver->isWindowType())
        forward(receiver, event);
    end();
    if (alive)
        t->capturedRelease(b, modifiers, local, global);
    // A press that arrives after a release we never saw starts afresh.
    return type == QEvent::MouseButtonRelease;
}

} // namespace

void begin(PointerTarget *target, Qt::MouseButton button, QPointF globalPress, QPointF localPress)
{
    Capture &c = capture();
    if (!c.target)
        qApp->installEventFilter(&c);
    c.target = target;
    c.widget = target->pointerWidget();
    c.button = button;
    c.origin = globalPress - localPress;
    c.tell();
}

void handOver(PointerTarget *to)
{
    Capture &c = capture();
    if (!c.target)
        return;
    c.target = to;
    c.widget = to->pointerWidget();
    c.origin = c.widget->mapToGlobal(QPointF(0, 0));
}

bool isActive()
{
    return capture().target != nullptr && capture().widget;
}

void release(PointerTarget *target)
{
    if (capture().target == target)
        capture().end();
}

Notifier &notifier()
{
    return capture().notifier;
}

} // namespace platform::PointerCapture
