/*
 * Runs a form as a child window of the frame, from loading through painting, mouse input and
 * controls to unloading. The first Show hosts the form, enters it in the list of loaded windows
 * and runs Load; Unload runs its own notification, leaves that list and closes the window. Design
 * controls join through adopt, later ones through Add or LoadMember, and lookups by name, index or
 * position read that one list. Geometry is kept in twips and synchronised both ways with the
 * window's pixels. A press begins the pointer capture, which later delivers the release.
 */
#include "form.h"

#include "commandbutton.h"
#include "control.h"
#include "label.h"
#include "picturebox.h"
#include "textbox.h"
#include "errors.h"
#include "invertlayer.h"
#include "mdiframe.h"
#include "paintbands.h"
#include "screen.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// The prefix and the case of the name do not matter: "vb.textbox" loses its first three characters
// and then matches TextBox. A kind outside the table fails.
const QMetaObject *kindNamed(QString kind)
{
    if (kind.startsWith(QLatin1String("VB."), Qt::CaseInsensitive))
        kind = kind.mid(3);
    static const std::pair<const char *, const QMetaObject *> kinds[] = {
        {"PictureBox", &PictureBox::staticMetaObject},
        {"TextBox", &TextBox::staticMetaObject},
        {"CommandButton", &CommandButton::staticMetaObject},
        {"Label", &Label::staticMetaObject},
    };
    for (const auto &[name, meta] : kinds) {
        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return meta;
    }
    fail(QStringLiteral("Invalid class string: %1").arg(kind));
}

Control *instantiate(const QMetaObject *kind, QWidget *parent)
{
    // newInstance finds only constructors marked Q_INVOKABLE whose parameters match, here a single
    // QWidget pointer, and gives null otherwise. A new kind needs such a constructor as well as
    // its entry in the table.
    QObject *object = kind->newInstance(Q_ARG(QWidget *, parent));
    if (!object)
        fail(QStringLiteral("Cannot create a %1").arg(QLatin1String(kind->className())));
    return static_cast<Control *>(object);
}

int nearestPixel(float value)
{
    // The clamp to 16777216 either way keeps the rounded value within an int, however large the
    // twips are. NaN would pass through it, so the geometry setters refuse values that are not
    // finite.
    constexpr float limit = 1 << 24;
    return static_cast<int>(std::lrint(std::clamp(value, -limit, limit)));
}

// Names match whatever their case; the members of an array mostly share the
// very same text, which is quick to see, and a placement looks at them all.
bool sameName(const QString &a, const QString &b)
{
    return a.isSharedWith(b) || (a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0));
}

// Guarded pointers, so a window destroyed elsewhere leaves a null entry here instead of a dangling
// one.
QList<QPointer<QWidget>> &loadedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

// ---- the controls collection ----

int ControlsCollection::Count() const
{
    return int(m_form->m_controls.size());
}

Control *ControlsCollection::Item(int position) const
{
    // Positions count from 0, so with three controls 0 to 2 are valid and 3 fails.
    if (position < 0 || position >= Count())
        fail(QStringLiteral("Subscript out of range: %1").arg(position));
    return m_form->m_controls[size_t(position)];
}

Control *ControlsCollection::Item(const QString &name) const
{
    // Members of a control array share a name; the one that joined the form first is returned.
    for (Control *control : m_form->m_controls) {
        if (control->Name().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    }
    fail(QStringLiteral("No control named '%1'").arg(name));
}

Control *ControlsCollection::Add(const QString &kind, const QString &name)
{
    const QMetaObject *meta = kindNamed(kind);
    if (name.isEmpty())
        fail(QStringLiteral("A control needs a name"));
    // The kind and the name are checked before anything is created, so a refused call leaves no
    // stray widget on the form.
    for (Control *control : m_form->m_controls) {
        if (control->Name().compare(name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("There is already a control named '%1'").arg(name));
    }
    Control *control = instantiate(meta, m_form);
    control->setName(name);
    // The new control stays hidden until the caller shows it.
    control->hide();
    m_form->joinAtRunTime(control);
    return control;
}

void ControlsCollection::Remove(const QString &name, int index)
{
    Control *found = nullptr;
    int matches = 0;
    for (Control *control : m_form->m_controls) {
        if (control->Name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        ++matches;
        // A negative index asks by name alone and accepts any match, but the test after the loop
        // then demands exactly one. With three members of one name, index -1 fails while index 2
        // picks the member numbered 2.
        if (index < 0 || (control->isArrayMember() && control->Index() == index))
            found = control;
    }
    if (!found || (index < 0 && matches > 1))
        fail(QStringLiteral("No single control named '%1'").arg(name));
    if (found->isDesignControl())
        fail(QStringLiteral("Cannot remove '%1': it came with the form").arg(name));
    m_form->takeOut(found);
}

// ---- the form ----

Form::Form(QWidget *parent)
    : QWidget(parent)
    , m_canvas(this)
    , m_invertLayer(new InvertLayer(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background under this attribute, so paintEvent has to fill every
    // exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.setDirectInverter([this](const QRegion &pixels) { m_invertLayer->invert(pixels); });
}

Form::~Form()
{
    unregisterLoaded(this);
    // The capture holds a plain pointer to its target, which must not outlive the form.
    PointerCapture::release(this);
}

QString Form::Name() const
{
    return QString::fromLatin1(metaObject()->className());
}

QString Form::handlerName(const char *event) const
{
    return QStringLiteral("Form_%1").arg(QLatin1String(event));
}

void Form::host()
{
    // Hosting happens once; later calls keep the window there is.
    if (m_window)
        return;
    MdiFrame *frame = MdiFrame::instance();
    if (!frame)
        fail(QStringLiteral("No frame to show the form in"));
    m_window = frame->host(this);
    m_window->setWindowTitle(m_caption);
    m_window->installEventFilter(this);
    // With neither width nor height set, the window keeps the geometry the frame gave it.
    if (m_width > 0 || m_height > 0)
        applyOuterGeometry();
}

void Form::Show()
{
    if (!m_loaded) {
        host();
        // Set before Load runs, so that a handler calling Show does not load the form a second
        // time.
        m_loaded = true;
        registerLoaded(this);
        dispatch(handlerName("Load"), [this] { emit Load(); });
        // The Load handler may have unloaded the form, and then it must not appear.
        if (m_unloading)
            return;
    }
    m_window->show();
    m_window->raise();
    if (MdiFrame *frame = MdiFrame::instance())
        frame->activate(m_window);
}

void Form::Unload()
{
    if (m_unloading)
        return;
    // Set first, because closing the window below sends a Close event through eventFilter, which
    // would otherwise call Unload again.
    m_unloading = true;
    dispatch(handlerName("Unload"), [this] { emit Unloading(); });
    unregisterLoaded(this);
    PointerCapture::release(this);
    if (m_window) {
        // The frame hosts windows with this attribute off. Turned on here, it makes the close
        // delete the window, and the form as its child.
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
    const float tx = Screen::TwipsPerPixelX();
    const float ty = Screen::TwipsPerPixelY();
    // The Move and Resize events that setGeometry sends at once are ignored by eventFilter, so the
    // pixels do not overwrite the exact twips. At 15 twips a pixel, a width of 3000 becomes 200
    // pixels.
    m_applyingGeometry = true;
    m_window->setGeometry(nearestPixel(m_left / tx), nearestPixel(m_top / ty),
                          std::max(0, nearestPixel(m_width / tx)), std::max(0, nearestPixel(m_height / ty)));
    m_applyingGeometry = false;
}

void Form::setLeft(float value)
{
    if (!std::isfinite(value))
        fail(QStringLiteral("Invalid property value"));
    m_left = value;
    applyOuterGeometry();
}

void Form::setTop(float value)
{
    if (!std::isfinite(value))
        fail(QStringLiteral("Invalid property value"));
    m_top = value;
    applyOuterGeometry();
}

// Unlike Left and Top, which may be negative, the sizes must be zero or more.
void Form::setWidth(float value)
{
    if (!std::isfinite(value) || value < 0)
        fail(QStringLiteral("Invalid property value"));
    m_width = value;
    applyOuterGeometry();
}

void Form::setHeight(float value)
{
    if (!std::isfinite(value) || value < 0)
        fail(QStringLiteral("Invalid property value"));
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
        fail(QStringLiteral("No menu to open"));
    // Where the window system hands the activation to the menu and does not
    // give it back when the menu closes, the window is made active again, so
    // that the control that held the focus before the menu holds it again.
    const QPointer<QWidget> active = QApplication::activeWindow();
    // exec returns only once the menu has closed. A chosen action may have destroyed the window by
    // then, hence the guarded pointer.
    menu->exec(QCursor::pos());
    if (active && active->isVisible() && QApplication::activeWindow() != active)
        QApplication::setActiveWindow(active);
}

namespace {
// Controls outside an array never match, even under the same name; null means there is no such
// member.
Control *findMember(const std::vector<Control *> &controls, const QString &name, int index)
{
    for (Control *control : controls) {
        if (control->isArrayMember() && control->Index() == index
            && control->Name().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}
} // namespace

bool Form::hasMember(const QString &name, int index) const
{
    return findMember(m_controls, name, index) != nullptr;
}

Control *Form::Member(const QString &name, int index) const
{
    if (Control *control = findMember(m_controls, name, index))
        return control;
    fail(QStringLiteral("Control array element '%1(%2)' does not exist").arg(name).arg(index));
}

Control *Form::LoadMember(const QString &name, int index)
{
    if (index < 0 || index > 32767)
        fail(QStringLiteral("Invalid index %1 for '%2'").arg(index).arg(name));
    Control *lowest = nullptr;
    int lowestIndex = 0;
    // Members made here share their name's text with the first one found.
    const QString *found = &name;
    // The whole list is walked, both to refuse an index already in use and to find the lowest
    // member, which serves as the pattern. With members 0 and 3, loading 5 copies from 0.
    for (Control *control : m_controls) {
        if (!control->isArrayMember() || !sameName(control->Name(), *found))
            continue;
        found = &control->Name();
        const int memberIndex = control->Index();
        if (memberIndex == index)
            fail(QStringLiteral("Object already loaded: '%1(%2)'").arg(name).arg(index));
        if (!lowest || memberIndex < lowestIndex) {
            lowest = control;
            lowestIndex = memberIndex;
        }
    }
    if (!lowest)
        fail(QStringLiteral("'%1' is not a control array").arg(name));

    Control *member = instantiate(lowest->metaObject(), this);
    const QMetaObject *meta = lowest->metaObject();
    // Starting at Control's own offset leaves out the properties of QWidget and QObject, so only
    // those declared by Control and the classes below it are copied.
    for (int i = Control::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isWritable())
            property.write(member, property.read(lowest));
    }
    // Name, index and hiding come after the copy, so nothing copied from the pattern can override
    // them.
    member->setName(lowest->Name());
    member->setIndex(index);
    member->hide();
    joinAtRunTime(member);
    return member;
}

// The design mark makes Remove refuse the control. Unlike joinAtRunTime, this neither restacks it
// nor emits controlLoaded.
void Form::adopt(Control *control, const QString &name, int index)
{
    control->setName(name);
    control->setIndex(index);
    control->setDesignControl(true);
    m_controls.push_back(control);
}

void Form::joinAtRunTime(Control *control)
{
    // Below whatever was brought to the front, so that a new control never
    // covers the controls that must stay on top of the others.
    Control *lowestFront = nullptr;
    // A serial of 0 does not count as brought to the front. With serials 0, 4 and 2, the new
    // control goes under the one with 2.
    for (Control *c : m_controls) {
        if (c->frontSerial() && (!lowestFront || c->frontSerial() < lowestFront->frontSerial()))
            lowestFront = c;
    }
    if (lowestFront)
        control->stackUnder(lowestFront);
    // Listed before the signal, so that its receivers already find the control by name.
    m_controls.push_back(control);
    emit controlLoaded(control);
}

void Form::takeOut(Control *control)
{
    // The control leaves the list and the capture at once but is deleted later, as the call may
    // come from one of its own handlers.
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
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
    // A second button pressed during a gesture gives no MouseDown of its own.
    if (PointerCapture::isActive())
        return;
    // Begun before the handler runs, so that the release still arrives if the handler hides the
    // form.
    PointerCapture::begin(this, event->button(), event->globalPosition(), event->position());
    const int button = vbButton(event->button());
    const int shift = vbShift(event->modifiers());
    const float x = m_canvas.fromPixelsX(float(event->position().x()));
    const float y = m_canvas.fromPixelsY(float(event->position().y()));
    dispatch(handlerName("MouseDown"), [&] { emit MouseDown(button, shift, x, y); });
}

// Qt sends the second press of a double click as this event, so it gives DblClick without a
// MouseDown. It begins a capture too, and MouseUp follows from that.
void Form::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (PointerCapture::isActive())
        return;
    PointerCapture::begin(this, event->button(), event->globalPosition(), event->position());
    dispatch(handlerName("DblClick"), [this] { emit DblClick(); });
}

void Form::capturedMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF)
{
}

// The capture has already ended when this is called, so the handler can begin another gesture.
void Form::capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local, QPointF)
{
    const int b = vbButton(button);
    const int shift = vbShift(modifiers);
    const float x = m_canvas.fromPixelsX(float(local.x()));
    const float y = m_canvas.fromPixelsY(float(local.y()));
    dispatch(handlerName("MouseUp"), [&] { emit MouseUp(b, shift, x, y); });
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own destruction still sends it events; by then it is no
    // longer a sub-window, and only the type test is safe on it.
    auto *window = qobject_cast<QMdiSubWindow *>(watched);
    if (!window || window != m_window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // The window's own close button unloads the form like Unload does.
        if (!m_unloading)
            Unload();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!m_applyingGeometry) {
            const QRect g = m_window->geometry();
            const float tx = Screen::TwipsPerPixelX();
            const float ty = Screen::TwipsPerPixelY();
            // Events held back while the window was hidden can arrive after the flag is cleared,
            // so the twips change only when the pixels really differ. At 15 twips a pixel, a Left
            // of 100 sits at pixel 7; an event reporting 7 keeps 100 rather than 105.
            if (nearestPixel(m_left / tx) != g.x() || nearestPixel(m_top / ty) != g.y()) {
                m_left = float(g.x()) * tx;
                m_top = float(g.y()) * ty;
            }
            if (nearestPixel(m_width / tx) != g.width() || nearestPixel(m_height / ty) != g.height()) {
                m_width = float(g.width()) * tx;
                m_height = float(g.height()) * ty;
            }
        }
        break;
    default:
        break;
    }
    // False lets the window handle the event as usual.
    return false;
}

namespace platform {

// The list is a copy, so a caller can unload forms while walking it.
QList<QWidget *> Forms()
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &w : std::as_const(loadedWindows())) {
        if (w)
            windows.append(w);
    }
    return windows;
}

void registerLoaded(QWidget *window)
{
    if (!loadedWindows().contains(window))
        loadedWindows().append(window);
}

void unregisterLoaded(QWidget *window)
{
    loadedWindows().removeAll(window);
    // Also drops the entries of windows destroyed in the meantime.
    loadedWindows().removeAll(QPointer<QWidget>());
}

TiledImage LoadPicture()
{
    return TiledImage();
}

} // namespace platform
