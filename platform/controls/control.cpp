#include "platform/controls/control.h"

#include "platform/core/appowned.h"
#include "platform/core/errors.h"
#include "platform/display/lengths.h"
#include "platform/display/scale.h"
#include "platform/display/screen.h"
#include "platform/input/inputcodes.h"
#include "platform/input/pointers.h"
#include "platform/painting/canvas.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace platform {

namespace {

// Where a control is laid out in its parent, in pixels: up to the extent of
// the parent or the screen, whichever is larger, beyond each side. What lies
// further never comes into view, and a control dragged to millions of
// pixels, laid out whole, takes seconds and a vast cache to paint.
QRect layoutReach(const QWidget *parent)
{
    QSize extent = Screen::pixelSize();
    if (parent)
        extent = extent.expandedTo(parent->size());
    return QRect(-extent.width(), -extent.height(), 3 * extent.width(), 3 * extent.height());
}

} // namespace

Control::Control(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, false);
}

Control::~Control()
{
    PointerCapture::release(this);
}

const Canvas *Control::parentCanvas() const
{
    QWidget *parent = parentWidget();
    if (m_canvasParent != parent || !parent) {
        const auto *drawable = dynamic_cast<const Drawable *>(parent);
        m_canvasParent = parent;
        m_canvasOfParent = drawable ? &drawable->canvas() : nullptr;
    }
    return m_canvasOfParent;
}

void Control::applyGeometry()
{
    const int mode = parentScaleMode();
    const QRect reach = layoutReach(parentWidget());
    const int x = std::clamp(toPixels(m_left, Qt::Horizontal, mode), reach.left(), reach.right());
    const int y = std::clamp(toPixels(m_top, Qt::Vertical, mode), reach.top(), reach.bottom());
    const int right = std::clamp(toPixels(m_left + m_width, Qt::Horizontal, mode), reach.left(), reach.right());
    const int bottom = std::clamp(toPixels(m_top + m_height, Qt::Vertical, mode), reach.top(), reach.bottom());
    setGeometry(x, y, std::max(0, right - x), std::max(0, bottom - y));
}

void Control::setLeft(float value)
{
    checkLength(value, true, "Left");
    m_left = value;
    applyGeometry();
}

void Control::setTop(float value)
{
    checkLength(value, true, "Top");
    m_top = value;
    applyGeometry();
}

void Control::setWidth(float value)
{
    checkLength(value, false, "Width");
    m_width = value;
    applyGeometry();
}

void Control::setHeight(float value)
{
    checkLength(value, false, "Height");
    m_height = value;
    applyGeometry();
}

void Control::Move(float left, float top)
{
    checkLength(left, true, "Left");
    checkLength(top, true, "Top");
    m_left = left;
    m_top = top;
    applyGeometry();
}

void Control::Move(float left, float top, float width, float height)
{
    checkLength(width, false, "Width");
    checkLength(height, false, "Height");
    m_width = width;
    m_height = height;
    Move(left, top);
}

int Control::notInArray() const
{
    fail(QStringLiteral("\"%1\" belongs to no control array").arg(m_name));
}

void Control::setTabStop(bool on)
{
    m_tabStop = on;
    QWidget *target = m_inner ? m_inner : this;
    const Qt::FocusPolicy policy = target->focusPolicy();
    if (policy == Qt::NoFocus)
        return;
    target->setFocusPolicy(on ? Qt::FocusPolicy(policy | Qt::TabFocus) : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}

void Control::setMousePointer(int pointer)
{
    if (pointer < pointers::standard || pointer > pointers::highest)
        fail(QStringLiteral("there is no mouse pointer %1: the pointers run from 0 to 15").arg(pointer));
    m_mousePointer = pointer;
    if (pointer == pointers::standard)
        unsetCursor();
    else
        setCursor(cursorFor(pointer));
}

namespace {
// When each control was last brought to the front, counted over every
// document, so that any two controls compare.
class FrontSerials : public AppOwned<FrontSerials> {
public:
    quint64 last = 0;
};
} // namespace

void Control::ZOrder(int position)
{
    if (position == 0) {
        raise();
        m_frontSerial = ++FrontSerials::instance().last;
    } else {
        lower();
        m_frontSerial = 0;
    }
}

void Control::SetFocus()
{
    QWidget *target = m_inner ? m_inner : this;
    if (isHidden() || target->focusPolicy() == Qt::NoFocus)
        fail(QStringLiteral("\"%1\" cannot take the focus while hidden or unable to hold it").arg(m_name));
    target->setFocus(Qt::OtherFocusReason);
}

QWidget *Control::accessibleNode() const
{
    if (m_inner && m_inner->focusPolicy() != Qt::NoFocus)
        return m_inner;
    return const_cast<Control *>(this);
}

void Control::setSelected(bool on)
{
    if (on == m_selected)
        return;
    m_selected = on;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(accessibleNode(), changed);
        QAccessible::updateAccessibility(&event);
        // The desktop's bus hears of a selected state only through this one.
        QAccessibleEvent selection(accessibleNode(), QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

Control *Control::owning(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *control = qobject_cast<Control *>(w))
            return control;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QString withoutAccessKeys(const QString &caption)
{
    QString said;
    said.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && ++i == caption.size())
            break;
        said.append(caption.at(i));
    }
    return said;
}

Control *Screen::ActiveControl()
{
    return Control::owning(QApplication::focusWidget());
}

QString Control::handlerName(const char *event) const
{
    return handlerNameOf(m_name.isEmpty() ? QStringLiteral("Control") : m_name, event);
}

int Control::parentScaleMode() const
{
    const Canvas *canvas = parentCanvas();
    return canvas ? canvas->scaleMode() : Twips;
}

float Control::ownX(float pixels) const
{
    return fromPixels(pixels, Qt::Horizontal, parentScaleMode());
}

float Control::ownY(float pixels) const
{
    return fromPixels(pixels, Qt::Vertical, parentScaleMode());
}

void Control::setInner(QWidget *innerWidget)
{
    m_inner = innerWidget;
    innerWidget->installEventFilter(this);
    innerWidget->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(innerWidget);
}

void Control::fireMouse(void (Control::*signal)(int, int, float, float), int button, Qt::KeyboardModifiers modifiers,
                        QPointF local)
{
    emit (this->*signal)(button, shiftCode(modifiers), ownX(float(local.x())), ownY(float(local.y())));
}

void Control::press(QMouseEvent *event, QPointF local, bool doubleClick)
{
    // The toolkit still hands a press to the control that took the press of
    // a button held since, even once that control is hidden; what is not
    // shown cannot be pressed.
    if (PointerCapture::isActive() || !isVisible())
        return;
    if (takesFocusOnPress()) {
        QWidget *target = m_inner ? m_inner : this;
        if (target->focusPolicy() != Qt::NoFocus) {
            // Without a window manager nothing activates a pressed window
            // before its press is reported, and the focus of a window that
            // is not active is only noted for later. The press activates it
            // here, so that the control holds the focus while its press is
            // handled.
            QWidget *top = window();
            if (!top->isActiveWindow()) {
                top->activateWindow();
                QApplication::setActiveWindow(top);
            }
            target->setFocus(Qt::MouseFocusReason);
        }
    }
    PointerCapture::begin(this, event->button(), event->globalPosition(), local);
    // The second press of a double-click can come as the double-click alone,
    // for instance when the first press showed this control under the
    // pointer. It is still a press: whatever the release does relies on it.
    fireMouse(&Control::MouseDown, buttonCode(event->button()), event->modifiers(), local);
    if (doubleClick)
        emit DblClick();
}

void Control::capturedMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF local)
{
    fireMouse(&Control::MouseMove, buttonsCode(buttons), modifiers, local);
}

void Control::capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local,
                              QPointF global)
{
    QPointer<Control> self(this);
    fireMouse(&Control::MouseUp, buttonCode(button), modifiers, local);
    if (self && button == Qt::LeftButton && isVisible() && rect().contains(mapFromGlobal(global).toPoint()))
        emit Click();
}

void Control::mousePressEvent(QMouseEvent *event)
{
    press(event, event->position(), false);
}

void Control::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, event->position(), true);
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept(); // the capture delivers releases
}

void Control::mouseMoveEvent(QMouseEvent *event)
{
    event->accept(); // moves matter only while the pointer is captured
}

bool Control::isWindowShortcut(const QKeyEvent *event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (const QAction *action : window()->actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void Control::typed(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < 256) {
        emit KeyPress(text.at(0).unicode());
    }
}

void Control::keyPressEvent(QKeyEvent *event)
{
    typed(event);
    QWidget::keyPressEvent(event);
}

bool Control::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_inner)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        press(mouse, m_inner->mapTo(this, mouse->position()), event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        return true;
    case QEvent::ShortcutOverride:
        // A key that is the shortcut of one of the window's own commands
        // stays the command's, also while an editing control has the focus.
        return isWindowShortcut(static_cast<QKeyEvent *>(event));
    case QEvent::KeyPress:
        typed(static_cast<QKeyEvent *>(event));
        return false; // the character still reaches the inner widget
    default:
        return false;
    }
}

} // namespace platform
