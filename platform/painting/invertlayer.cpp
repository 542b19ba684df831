#include "platform/painting/invertlayer.h"

#include "platform/painting/paintbands.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEngine>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

namespace {

// The one layer whose picture is kept between drags: a picture is as large
// as its form, so only the form dragged last keeps one.
InvertLayer *keeper = nullptr;

// Up to so many widgets below, two per control and nine handles, a release
// shows all of them afresh.
constexpr qsizetype fewWidgets = 64;

// Adds `more` to `region`, which only ever needs to cover enough: past a
// few dozen rects its bounding rect stands for it, so that adding stays cheap
// over a long drag or between drags.
void cover(QRegion &region, const QRegion &more)
{
    constexpr int maxRects = 48;
    region += more;
    if (region.rectCount() > maxRects)
        region = region.boundingRect();
}

} // namespace

// Every widget's events pass here while the layer keeps a picture; only
// those of the form's widgets below the layer are noted.
class InvertLayer::Watch : public QObject {
public:
    explicit Watch(InvertLayer *layer)
        : QObject(layer)
        , m_layer(layer)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_layer->noteBelow(watched, event);
        return false;
    }

private:
    InvertLayer *m_layer;
};

InvertLayer::InvertLayer(QWidget *form)
    : QWidget(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
    form->installEventFilter(this);
}

// A control placed on the form goes under the layer as it comes, so that
// the layer stays on top without being raised: raising it would have all
// of it painted again.
bool InvertLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildPolished && watched == parentWidget()) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        const QObjectList &siblings = parentWidget()->children();
        if (child != this && child->isWidgetType() && siblings.indexOf(child) > siblings.indexOf(this))
            static_cast<QWidget *>(child)->stackUnder(this);
    }
    return false;
}

InvertLayer::~InvertLayer()
{
    // Gone before the members it writes to, as the widget's children go.
    delete m_watch;
    if (keeper == this)
        keeper = nullptr;
}

void InvertLayer::invert(const QRegion &pixels)
{
    const bool wasClear = m_inverted.isEmpty();
    m_inverted = m_inverted.xored(pixels);
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    raise();
    if (wasClear && !m_inverted.isEmpty() && m_hold == Hold::none)
        holdBelow();
    else if (!wasClear && m_inverted.isEmpty() && !m_releaseQueued) {
        // An outline that moves is erased and drawn again in one handler;
        // the picture goes only if nothing is inverted once that is over.
        m_releaseQueued = true;
        QMetaObject::invokeMethod(this, &InvertLayer::releaseBelow, Qt::QueuedConnection);
    }
    // An outline that moves is erased and drawn again in one handler: only
    // the pixels that changed in the end are painted again.
    if (m_flipped.isEmpty())
        QMetaObject::invokeMethod(this, &InvertLayer::showFlipped, Qt::QueuedConnection);
    m_flipped = m_flipped.xored(pixels);
}

void InvertLayer::showFlipped()
{
    update(m_flipped);
    m_requested += m_flipped;
    m_flipped = QRegion();
}

void InvertLayer::dropPicture()
{
    m_below = QImage();
    m_stale = QRegion();
    delete m_watch;
    m_watch = nullptr;
}

// The widget below with the focus: its look also follows the window's state
// (whether the focus came by the keyboard, whether the window is active),
// which changes with no event to it.
QRegion InvertLayer::focusBelow() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || focus == parentWidget() || !parentWidget()->isAncestorOf(focus))
        return {};
    return QRect(focus->mapTo(parentWidget(), QPoint(0, 0)), focus->size()) & rect();
}

// A look can also change with no event to its widget and its repaint be
// dropped all the same (a push button's focus frame follows how its window
// last took the focus): where only a few widgets lie below, all of them are
// shown afresh at the release, which costs little there.
QRegion InvertLayer::fewBelow() const
{
    const QObjectList &siblings = parentWidget()->children();
    const qsizetype below = siblings.indexOf(this);
    if (below > fewWidgets)
        return {};
    QRegion all;
    for (qsizetype i = 0; i < below; ++i) {
        if (siblings[i]->isWidgetType() && static_cast<QWidget *>(siblings[i])->isVisible())
            all += static_cast<QWidget *>(siblings[i])->geometry();
    }
    return all & rect();
}

// A widget that painted itself is right on the screen, only the picture is
// out of date there; one whose look changed may have had its repaint
// dropped under this layer and is shown afresh at the release.
void InvertLayer::noteBelow(QObject *watched, QEvent *event)
{
    bool painted = false;
    switch (event->type()) {
    case QEvent::Paint:
        // Only an opaque widget is painted without this layer being painted
        // over it.
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        painted = true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ReadOnlyChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Timer:
        break;
    default:
        return;
    }
    // Taking the picture paints and settles the widgets it renders.
    if (m_capturing || !watched->isWidgetType() || watched == this)
        return;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *form = parentWidget();
    if (widget == form || !form->isAncestorOf(widget))
        return;
    const QPoint origin = widget->mapTo(form, QPoint(0, 0));
    QRegion where = QRect(origin, widget->size());
    if (event->type() == QEvent::Move)
        where += QRect(origin - widget->pos() + static_cast<QMoveEvent *>(event)->oldPos(), widget->size());
    else if (event->type() == QEvent::Resize)
        where += QRect(origin, static_cast<QResizeEvent *>(event)->oldSize());
    where &= rect();
    if (where.isEmpty())
        return;
    cover(m_stale, where);
    if (!painted)
        cover(m_changed, where);
}

// The window's composed pixels, where the layer's paints go on their way to
// the screen; none where the window is not drawn into an image.
const QImage *InvertLayer::composed() const
{
    QBackingStore *store = window()->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}

// A picture kept from an earlier drag is renewed where something was
// painted below since or changed its look; what lies under widgets stacked
// above this layer never reaches its paints, so that is renewed too.
void InvertLayer::holdBelow()
{
    if (keeper && keeper != this)
        keeper->dropPicture();
    keeper = this;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    cover(m_changed, focusBelow());
    const bool kept = !m_below.isNull() && m_below.size() == pixels && m_below.devicePixelRatio() == ratio;
    if (!kept) {
        m_below = QImage(pixels, QImage::Format_RGB32);
        m_below.setDevicePixelRatio(ratio);
    }
    if (!m_watch)
        m_watch = new Watch(this);
    QRegion above;
    const QObjectList &siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        if (siblings[i]->isWidgetType())
            above += static_cast<QWidget *>(siblings[i])->geometry();
    }
    if (composed()) {
        // The paint that this press brings, with the layer still letting
        // what lies below show, composes the out-of-date part afresh, and
        // the layer's own paint copies it from there; only then does the
        // layer turn opaque. Rendering the form instead would have Qt
        // deliver pending moves and resizes to every widget in it, look
        // among all its children for those in the region and gather its
        // opaque children anew, however small the region. Every other
        // paint below since the last drag was copied as it came, changed
        // looks and the focus included: only what the copies missed is
        // out of date.
        m_hold = Hold::taking;
        update(kept ? (m_stale + above) & rect() : rect());
        return;
    }
    const QRegion renew = kept ? (m_stale + m_changed + above) & rect() : rect();
    m_stale = QRegion();
    m_hold = Hold::holding;
    if (!renew.isEmpty()) {
        // Rendering a shown widget turns its updates off and on again on the
        // way, which marks it and every widget in it to be painted again;
        // with them already off for the form alone, nothing is marked.
        QWidget *form = parentWidget();
        const bool updatesWereOff = form->testAttribute(Qt::WA_UpdatesDisabled);
        form->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_capturing = true;
        QPainter painter(&m_below);
        form->render(&painter, renew.boundingRect().topLeft(), renew);
        painter.end();
        m_capturing = false;
        form->setAttribute(Qt::WA_UpdatesDisabled, updatesWereOff);
    }
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The repaints that the changed widgets asked for may come only now,
    // and Qt drops them under an opaque layer: the renewed picture is shown
    // there instead.
    if (!m_changed.isEmpty())
        update(m_changed);
}

// The paint after the press has put the out-of-date part into the
// picture; what it could not reach (covered by another window) is renewed
// at the next drag.
void InvertLayer::holdTaken()
{
    m_takenQueued = false;
    if (m_hold != Hold::taking || m_inverted.isEmpty())
        return;
    m_hold = Hold::holding;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Copies what was just composed below this layer in `region` into the
// picture, when this paint goes into the window's composed pixels.
bool InvertLayer::copyComposed(const QPainter &painter, const QRegion &region)
{
    const QImage *store = composed();
    if (!store || painter.paintEngine() == nullptr || painter.paintEngine()->paintDevice() != store
        || store->devicePixelRatio() != m_below.devicePixelRatio())
        return false;
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const qreal ratio = m_below.devicePixelRatio();
    QPainter copy(&m_below);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    forEachBand(region, [&](const QRect &band) {
        const QRectF source(QPointF(band.topLeft() + origin) * ratio, QSizeF(band.size()) * ratio);
        copy.drawImage(QRectF(band), *store, source);
    });
    return true;
}

// What lies below may have changed while it was covered; what was shown
// from the picture is shown afresh, and the picture is kept for the next
// drag.
void InvertLayer::releaseBelow()
{
    m_releaseQueued = false;
    if (!m_inverted.isEmpty())
        return;
    m_hold = Hold::none;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QRegion afresh = m_shown + m_changed + focusBelow() + fewBelow();
    update(afresh);
    cover(m_stale, afresh);
    m_shown = QRegion();
    m_changed = QRegion();
}

// Taking the picture delivers the form's pending resizes, this layer's too;
// the picture under way already has the new size and is not begun again
// inside itself. A kept picture of another size is of no more use.
void InvertLayer::resizeEvent(QResizeEvent *)
{
    if (m_capturing)
        return;
    dropPicture();
    if (m_hold == Hold::holding)
        holdBelow();
}

// A new palette or style (the desktop's theme changed) changes the look of
// all that lies below, and the kept picture is of no more use; one that a
// drag holds is taken anew, with the layer letting what lies below show
// until it is.
void InvertLayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange)
        return;
    dropPicture();
    if (m_hold == Hold::none)
        return;
    m_hold = Hold::none;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    holdBelow();
}

void InvertLayer::paintEvent(QPaintEvent *event)
{
    if (m_capturing)
        return;
    if (m_hold != Hold::holding) {
        // Painted below while this layer lets it show: the kept picture is
        // renewed there from the composed pixels, or else out of date.
        m_requested = QRegion();
        if (m_below.isNull())
            return;
        QPainter painter(this);
        if (copyComposed(painter, event->region())) {
            m_stale -= event->region();
        } else {
            cover(m_stale, event->region());
            m_hold = Hold::none;
        }
        if (m_hold == Hold::taking && !m_takenQueued) {
            m_takenQueued = true;
            QMetaObject::invokeMethod(this, &InvertLayer::holdTaken, Qt::QueuedConnection);
        }
        // The outline of a drag whose picture is still being taken.
        paintInverted(painter, event->region());
        return;
    }
    // Pixels painted only because this layer changed them show the picture
    // where it is true; anything else painted may have changed below.
    if (!event->region().subtracted(m_requested).isEmpty())
        cover(m_shown, event->region());
    m_requested = QRegion();
    QPainter painter(this);
    const qreal ratio = m_below.devicePixelRatio();
    // Clipped to each band, the picture is copied rather than blended.
    forEachBand(event->region(), [&](const QRect &band) {
        const QRectF source(QPointF(band.topLeft()) * ratio, QSizeF(band.size()) * ratio);
        painter.setClipRect(band);
        painter.drawImage(QRectF(band), m_below, source);
    });
    painter.setClipping(false);
    paintInverted(painter, event->region());
}

void InvertLayer::paintInverted(QPainter &painter, const QRegion &region) const
{
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    forEachBand(m_inverted.intersected(region), [&](const QRect &band) { painter.fillRect(band, Qt::black); });
}

} // namespace platform
