#include "platform/windows/form.h"

#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/display/lengths.h"
#include "platform/display/scale.h"
#include "platform/input/inputcodes.h"
#include "platform/painting/invertlayer.h"
#include "platform/painting/paintbands.h"
#include "platform/windows/loadedwindows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace platform {

Form::Form(QWidget *parent)
    : QWidget(parent)
    , m_canvas(this)
    , m_invertLayer(new InvertLayer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.setDirectInverter([this](const QRegion &pixels) { m_invertLayer->invert(pixels); });
}

Form::~Form()
{
    unregisterLoaded(this);
    PointerCapture::release(this);
}

QString Form::Name() const
{
    return bareClassName(metaObject());
}

namespace {
FormHost *theHost = nullptr;
} // namespace

FormHost::FormHost()
{
    theHost = this;
}

FormHost::~FormHost()
{
    if (theHost == this)
        theHost = nullptr;
}

FormHost *FormHost::instance()
{
    return theHost;
}

QString Form::handlerName(const char *event) const
{
    return handlerNameOf(QStringLiteral("Form"), event);
}

void Form::host()
{
    if (m_window)
        return;
    FormHost *frame = FormHost::instance();
    if (!frame)
        fail(QStringLiteral("there is no frame to show the form in"));
    m_window = frame->host(this);
    m_window->setWindowTitle(m_caption);
    m_window->installEventFilter(this);
    if (m_width > 0 || m_height > 0)
        applyOuterGeometry();
}

void Form::Show()
{
    if (!m_loaded) {
        host();
        m_loaded = true;
        registerLoaded(this);
        emit Load();
        if (m_unloading)
            return;
        if (!m_placedByProgram)
            takePlaceFromFrame();
    }
    const bool firstShow = !m_shown;
    m_shown = true;
    m_window->show();
    m_window->raise();
    if (FormHost *frame = FormHost::instance())
        frame->activate(m_window);
    if (firstShow)
        focusFirstControl();
}

void Form::takePlaceFromFrame()
{
    FormHost *frame = FormHost::instance();
    if (!frame || !m_window)
        return;
    const QPoint place = frame->placeNew(m_window);
    m_left = fromPixels(float(place.x()), Qt::Horizontal);
    m_top = fromPixels(float(place.y()), Qt::Vertical);
    if (m_width > 0 || m_height > 0) {
        applyOuterGeometry();
    } else {
        m_applyingGeometry = true;
        m_window->move(place);
        m_applyingGeometry = false;
    }
}

// The first control in tab order that can hold the focus takes it: shown,
// enabled, and reached by the tab key.
void Form::focusFirstControl()
{
    if (Control *control = tabStop(true))
        control->accessibleNode()->setFocus(Qt::TabFocusReason);
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    emit Unloading();
    unregisterLoaded(this);
    PointerCapture::release(this);
    if (m_window) {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->close();
    } else {
        deleteLater();
    }
}

void Form::applyOuterGeometry()
{
    if (!m_window)
        return;
    m_applyingGeometry = true;
    m_window->setGeometry(toPixels(m_left, Qt::Horizontal), toPixels(m_top, Qt::Vertical),
                          std::max(0, toPixels(m_width, Qt::Horizontal)), std::max(0, toPixels(m_height, Qt::Vertical)));
    m_applyingGeometry = false;
}

void Form::setLeft(float value)
{
    checkLength(value, true, "Left");
    m_left = value;
    m_placedByProgram = true;
    applyOuterGeometry();
}

void Form::setTop(float value)
{
    checkLength(value, true, "Top");
    m_top = value;
    m_placedByProgram = true;
    applyOuterGeometry();
}

void Form::setWidth(float value)
{
    checkLength(value, false, "Width");
    m_width = value;
    applyOuterGeometry();
}

void Form::setHeight(float value)
{
    checkLength(value, false, "Height");
    m_height = value;
    applyOuterGeometry();
}

void Form::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_window)
        m_window->setWindowTitle(caption);
}

void Form::Line(float x1, float y1, float x2, float y2, QColor colour, bool box)
{
    m_canvas.line(x1, y1, x2, y2, colour, box);
}

QRegion Form::invertedPixels() const
{
    return m_invertLayer->inverted();
}

void Form::PopupMenu(QMenu *menu)
{
    if (!menu)
        fail(QStringLiteral("there is no menu to open"));
    openMenu(menu, QCursor::pos());
}

void Form::PopupMenu(QMenu *menu, const Control *at)
{
    if (!menu)
        fail(QStringLiteral("there is no menu to open"));
    if (!at)
        fail(QStringLiteral("there is no control to open the menu at"));
    // Its first entry ready for Enter, as the keyboard brought it.
    const QList<QAction *> entries = menu->actions();
    if (!entries.isEmpty()) {
        QTimer::singleShot(0, menu, [menu, first = QPointer<QAction>(entries.first())] {
            if (menu->isVisible() && first)
                menu->setActiveAction(first);
        });
    }
    openMenu(menu, at->mapToGlobal(at->rect().center()));
}

void Form::openMenu(QMenu *menu, QPoint at)
{
    // Where the window system hands the activation to the menu and does not
    // give it back when the menu closes, the window is made active again, so
    // that the control that held the focus before the menu holds it again.
    const QPointer<QWidget> active = QApplication::activeWindow();
    menu->exec(at);
    if (active && active->isVisible() && QApplication::activeWindow() != active)
        QApplication::setActiveWindow(active);
}

// The first (or last) control in tab order that can hold the focus: shown,
// enabled, and reached by the tab key.
Control *Form::tabStop(bool first) const
{
    Control *found = nullptr;
    for (Control *control : m_controls) {
        const QWidget *target = control->accessibleNode();
        if (control->isHidden() || !control->isEnabled() || !control->TabStop()
            || !(target->focusPolicy() & Qt::TabFocus))
            continue;
        found = control;
        if (first)
            break;
    }
    return found;
}

bool Form::enterFocus(bool first)
{
    Control *found = tabStop(first);
    if (!found)
        return false;
    found->SetFocus();
    return true;
}

void Form::leaveFocus(bool forward)
{
    if (FormHost *frame = FormHost::instance())
        frame->focusOutside(forward);
}

bool Form::previewKey(const QKeyEvent *)
{
    return false;
}

bool Form::previewKeyGuarded(const QKeyEvent *event)
{
    bool answered = false;
    guarded(handlerName("PreviewKey"), [&] { answered = previewKey(event); })();
    return answered;
}

bool Form::event(QEvent *event)
{
    // Before the widget system takes Tab for itself.
    if (event->type() == QEvent::KeyPress && previewKeyGuarded(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::event(event);
}

Control *Form::findMember(const QString &name, int index) const
{
    const auto array = m_arrays.find(name.toCaseFolded());
    if (array == m_arrays.end())
        return nullptr;
    const auto member = array->second.find(index);
    return member == array->second.end() ? nullptr : member->second;
}

bool Form::hasMember(const QString &name, int index) const
{
    return findMember(name, index) != nullptr;
}

Control *Form::Member(const QString &name, int index) const
{
    if (Control *control = findMember(name, index))
        return control;
    fail(QStringLiteral("%1(%2) does not exist").arg(name).arg(index));
}

Control *Form::LoadMember(const QString &name, int index)
{
    if (index < 0 || index > 32767)
        fail(QStringLiteral("%1(%2) is out of range: an index runs from 0 to 32767").arg(name).arg(index));
    const auto array = m_arrays.find(name.toCaseFolded());
    if (array == m_arrays.end() || array->second.empty())
        fail(QStringLiteral("\"%1\" is not a control array").arg(name));
    if (array->second.count(index))
        fail(QStringLiteral("%1(%2) is loaded already").arg(name).arg(index));
    // Members made here share their name's text with the lowest one.
    Control *lowest = array->second.begin()->second;

    Control *member = createControl(lowest->metaObject(), this);
    const QMetaObject *meta = lowest->metaObject();
    for (int i = Control::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isWritable())
            property.write(member, property.read(lowest));
    }
    member->setName(lowest->Name());
    member->setIndex(index);
    member->hide();
    joinAtRunTime(member);
    return member;
}

void Form::watchKeys(Control *control)
{
    control->installEventFilter(this);
    if (QWidget *node = control->accessibleNode(); node != control)
        node->installEventFilter(this);
}

void Form::adopt(Control *control, const QString &name, int index)
{
    watchKeys(control);
    control->setName(name);
    control->setIndex(index);
    control->setDesignControl(true);
    m_controls.push_back(control);
    indexMember(control);
}

void Form::indexMember(Control *control)
{
    if (control->isArrayMember())
        m_arrays[control->Name().toCaseFolded()].emplace(control->Index(), control);
}

void Form::joinAtRunTime(Control *control)
{
    // Below whatever was brought to the front, so that a new control never
    // covers the controls that must stay on top of the others.
    Control *lowestFront = nullptr;
    for (Control *c : m_controls) {
        if (c->frontSerial() && (!lowestFront || c->frontSerial() < lowestFront->frontSerial()))
            lowestFront = c;
    }
    if (lowestFront)
        control->stackUnder(lowestFront);
    watchKeys(control);
    m_controls.push_back(control);
    indexMember(control);
    emit controlLoaded(control);
}

void Form::takeOut(Control *control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    if (control->isArrayMember()) {
        const auto array = m_arrays.find(control->Name().toCaseFolded());
        if (array != m_arrays.end() && array->second.erase(control->Index()) && array->second.empty())
            m_arrays.erase(array);
    }
    PointerCapture::release(control);
    control->hide();
    control->deleteLater();
}

void Form::paintEvent(QPaintEvent *event)
{
    // Band by band: the outline of a drag exposes a thin ring, and painting
    // its bounding rect would cost the area inside it as well.
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    forEachBand(event->region(), [&](const QRect &exposed) {
        painter.fillRect(exposed, background);
        m_canvas.paintContent(painter, exposed);
    });
}

void Form::resizeEvent(QResizeEvent *)
{
    m_invertLayer->setGeometry(rect());
}

void Form::mousePressEvent(QMouseEvent *event)
{
    if (PointerCapture::isActive())
        return;
    PointerCapture::begin(this, event->button(), event->globalPosition(), event->position());
    const QPointF at = event->position();
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), m_canvas.fromPixelsX(float(at.x())),
                   m_canvas.fromPixelsY(float(at.y())));
}

void Form::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (PointerCapture::isActive())
        return;
    PointerCapture::begin(this, event->button(), event->globalPosition(), event->position());
    emit DblClick();
}

void Form::capturedMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF)
{
}

void Form::capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local, QPointF)
{
    emit MouseUp(buttonCode(button), shiftCode(modifiers), m_canvas.fromPixelsX(float(local.x())),
                 m_canvas.fromPixelsY(float(local.y())));
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != m_window)
        return previewKeyGuarded(static_cast<QKeyEvent *>(event));
    // The Menu key's own request for a context menu: the key itself has
    // been seen already.
    if (event->type() == QEvent::ContextMenu && watched != m_window
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
        return true;
    // The window's own destruction still sends it events; by then it is no
    // longer a sub-window, and only the type test is safe on it.
    auto *window = qobject_cast<QMdiSubWindow *>(watched);
    if (!window || window != m_window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The window holds the focus only until a control can take it, so
        // that the keyboard acts on the form's controls at once. A press
        // leaves it to the window, which gives it back to its last control.
        if (QApplication::focusWidget() == m_window
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            focusFirstControl();
        }
        break;
    case QEvent::Close:
        // The window's own close button unloads the form like Unload does.
        if (!m_unloading)
            Unload();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!m_applyingGeometry) {
            const QRect g = m_window->geometry();
            if (toPixels(m_left, Qt::Horizontal) != g.x() || toPixels(m_top, Qt::Vertical) != g.y()) {
                m_left = fromPixels(float(g.x()), Qt::Horizontal);
                m_top = fromPixels(float(g.y()), Qt::Vertical);
            }
            if (toPixels(m_width, Qt::Horizontal) != g.width() || toPixels(m_height, Qt::Vertical) != g.height()) {
                m_width = fromPixels(float(g.width()), Qt::Horizontal);
                m_height = fromPixels(float(g.height()), Qt::Vertical);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
