#include "platform/painting/belowpicture.h"

#include "platform/core/appowned.h"
#include "platform/painting/paintbands.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace platform {

namespace {

// Which picture is kept between holds: a picture is as large as its form,
// so of all the documents only the one whose cover held last keeps it.
class PictureKeeper : public AppOwned<PictureKeeper> {
public:
    BelowPicture *kept = nullptr;
};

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

// Every widget's events pass here while a picture is kept; only those of the
// form's widgets below the cover are noted.
class BelowPicture::Watch : public QObject {
public:
    explicit Watch(BelowPicture *picture)
        : QObject(picture)
        , m_picture(picture)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_picture->noteBelow(watched, event);
        return false;
    }

private:
    BelowPicture *m_picture;
};

BelowPicture::BelowPicture(QWidget *cover)
    : QObject(cover)
    , m_cover(cover)
{
}

BelowPicture::~BelowPicture()
{
    // Gone before the members it writes to.
    delete m_watch;
    if (PictureKeeper *keeper = PictureKeeper::existing(); keeper && keeper->kept == this)
        keeper->kept = nullptr;
}

void BelowPicture::drop()
{
    m_below = QImage();
    m_stale = QRegion();
    m_paintedAlone = QRegion();
    delete m_watch;
    m_watch = nullptr;
}

// The widget below with the focus: its look also follows the window's state
// (whether the focus came by the keyboard, whether the window is active),
// which changes with no event to it.
QRegion BelowPicture::focusBelow() const
{
    QWidget *form = m_cover->parentWidget();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == m_cover || focus == form || !form->isAncestorOf(focus))
        return {};
    return QRect(focus->mapTo(form, QPoint(0, 0)), focus->size()) & m_cover->rect();
}

// A look can also change with no event to its widget and its repaint be
// dropped all the same (a push button's focus frame follows how its window
// last took the focus): where only a few widgets lie below, all of them are
// shown afresh at the release, which costs little there.
QRegion BelowPicture::fewBelow() const
{
    const QObjectList &siblings = m_cover->parentWidget()->children();
    const qsizetype below = siblings.indexOf(m_cover);
    if (below > fewWidgets)
        return {};
    QRegion all;
    for (qsizetype i = 0; i < below; ++i) {
        if (siblings[i]->isWidgetType() && static_cast<QWidget *>(siblings[i])->isVisible())
            all += static_cast<QWidget *>(siblings[i])->geometry();
    }
    return all & m_cover->rect();
}

// A widget that painted itself is right on the screen, only the picture may
// be out of date there: where the cover's paint followed, it was copied as
// it came, and where it did not, it is copied at the next hold. One whose
// look or place changed may have had its repaint dropped under the cover and
// is composed afresh.
void BelowPicture::noteBelow(QObject *watched, QEvent *event)
{
    bool painted = false;
    switch (event->type()) {
    case QEvent::Paint:
        // Only an opaque widget is painted without the cover being painted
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
    if (m_capturing || !watched->isWidgetType() || watched == m_cover)
        return;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *form = m_cover->parentWidget();
    if (widget == form || !form->isAncestorOf(widget))
        return;
    const QPoint origin = widget->mapTo(form, QPoint(0, 0));
    if (painted) {
        cover(m_paintedAlone, static_cast<QPaintEvent *>(event)->region().translated(origin) & m_cover->rect());
        return;
    }
    QRegion where = QRect(origin, widget->size());
    if (event->type() == QEvent::Move)
        where += QRect(origin - widget->pos() + static_cast<QMoveEvent *>(event)->oldPos(), widget->size());
    else if (event->type() == QEvent::Resize)
        where += QRect(origin, static_cast<QResizeEvent *>(event)->oldSize());
    where &= m_cover->rect();
    if (where.isEmpty())
        return;
    cover(m_stale, where);
    cover(m_changed, where);
}

// The window's composed pixels, where the cover's paints go on their way to
// the screen; none where the window is not drawn into an image. The one
// place that knows what Qt's backing store paints into.
const QImage *BelowPicture::composed() const
{
    QBackingStore *store = m_cover->window()->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(device);
    return image->devicePixelRatio() == m_below.devicePixelRatio() ? image : nullptr;
}

// A picture kept from an earlier hold is renewed where something changed
// below since; what lies under widgets stacked above the cover never reaches
// its paints, so that is renewed too.
void BelowPicture::hold()
{
    if (m_hold != Hold::none)
        return;
    PictureKeeper &keeper = PictureKeeper::instance();
    if (keeper.kept && keeper.kept != this)
        keeper.kept->drop();
    keeper.kept = this;
    const qreal ratio = m_cover->devicePixelRatioF();
    const QSize pixels = (QSizeF(m_cover->size()) * ratio).toSize();
    cover(m_changed, focusBelow());
    const bool kept = !m_below.isNull() && m_below.size() == pixels && m_below.devicePixelRatio() == ratio;
    if (!kept) {
        m_below = QImage(pixels, QImage::Format_RGB32);
        m_below.setDevicePixelRatio(ratio);
        m_paintedAlone = QRegion();
    }
    if (!m_watch)
        m_watch = new Watch(this);
    QRegion above;
    QWidget *form = m_cover->parentWidget();
    const QObjectList &siblings = form->children();
    for (qsizetype i = siblings.indexOf(m_cover) + 1; i < siblings.size(); ++i) {
        if (siblings[i]->isWidgetType())
            above += static_cast<QWidget *>(siblings[i])->geometry();
    }
    if (composed()) {
        // The paint that this hold brings, with the cover still letting
        // what lies below show, composes the out-of-date part afresh, and
        // the cover's own paint copies it from there; only then does the
        // cover turn opaque. Rendering the form instead would have Qt
        // deliver pending moves and resizes to every widget in it, look
        // among all its children for those in the region and gather its
        // opaque children anew, however small the region. Every other
        // paint below since the last hold is copied, changed looks and
        // the focus included: only what the copies missed is out of date.
        const QRegion renew = kept ? (m_stale + above) & m_cover->rect() : m_cover->rect();
        if (renew.isEmpty() && !m_cover->paintingActive() && !form->paintingActive()) {
            // Nothing is out of date but what Qt has still to paint: those
            // repaints would be dropped under the opaque cover, so they are
            // made now, while the cover lets them show. The widgets under
            // the cover's first paint are then left alone.
            m_cover->repaint(QRect(0, 0, 1, 1));
            copyPaintedAlone({});
            m_hold = Hold::holding;
            m_cover->setAttribute(Qt::WA_OpaquePaintEvent, true);
            return;
        }
        copyPaintedAlone(renew);
        m_hold = Hold::taking;
        m_cover->update(renew);
        return;
    }
    const QRegion renew = kept ? (m_stale + m_changed + m_paintedAlone + above) & m_cover->rect() : m_cover->rect();
    m_stale = QRegion();
    m_paintedAlone = QRegion();
    m_hold = Hold::holding;
    if (!renew.isEmpty()) {
        // Rendering a shown widget turns its updates off and on again on the
        // way, which marks it and every widget in it to be painted again;
        // with them already off for the form alone, nothing is marked.
        const bool updatesWereOff = form->testAttribute(Qt::WA_UpdatesDisabled);
        form->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_capturing = true;
        QPainter painter(&m_below);
        form->render(&painter, renew.boundingRect().topLeft(), renew);
        painter.end();
        m_capturing = false;
        form->setAttribute(Qt::WA_UpdatesDisabled, updatesWereOff);
    }
    m_cover->setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The repaints that the changed widgets asked for may come only now,
    // and Qt drops them under an opaque cover: the renewed picture is shown
    // there instead.
    if (!m_changed.isEmpty())
        m_cover->update(m_changed);
}

// The paint after the hold has put the out-of-date part into the picture;
// what it could not reach (covered by another window) is renewed at the
// next hold.
void BelowPicture::holdTaken()
{
    m_takenQueued = false;
    if (m_hold != Hold::taking)
        return;
    m_hold = Hold::holding;
    m_cover->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Copies what was just composed below the cover in `region` into the
// picture, when this paint goes into the window's composed pixels.
bool BelowPicture::copyComposed(const QPainter &painter, const QRegion &region)
{
    const QImage *store = composed();
    if (!store || painter.paintEngine() == nullptr || painter.paintEngine()->paintDevice() != store)
        return false;
    copyFrom(*store, region);
    m_stale -= region;
    m_paintedAlone -= region;
    return true;
}

// What widgets below painted alone is in the window's composed pixels as
// they painted it, and nothing of the cover's lies over it while the cover
// shows nothing of its own: it is copied from there, but for `leftOut`,
// which the hold composes afresh anyway.
void BelowPicture::copyPaintedAlone(const QRegion &leftOut)
{
    const QRegion region = (m_paintedAlone - leftOut) & m_cover->rect();
    m_paintedAlone = QRegion();
    const QImage *store = composed();
    if (!region.isEmpty() && store)
        copyFrom(*store, region);
}

// Copies `region` of the cover from the window's composed pixels into the
// picture.
void BelowPicture::copyFrom(const QImage &store, const QRegion &region)
{
    const QPoint origin = m_cover->mapTo(m_cover->window(), QPoint(0, 0));
    const qreal ratio = m_below.devicePixelRatio();
    QPainter copy(&m_below);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    forEachBand(region, [&](const QRect &band) {
        const QRectF source(QPointF(band.topLeft() + origin) * ratio, QSizeF(band.size()) * ratio);
        copy.drawImage(QRectF(band), store, source);
    });
}

// What lies below may have changed while it was covered; what was shown
// from the picture is shown afresh, and the picture is kept for the next
// hold.
void BelowPicture::release()
{
    m_hold = Hold::none;
    m_cover->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QRegion afresh = m_shown + m_changed + focusBelow() + fewBelow();
    m_cover->update(afresh);
    cover(m_stale, afresh);
    m_shown = QRegion();
    m_changed = QRegion();
}

// Taking the picture delivers the form's pending resizes, the cover's too;
// the picture under way already has the new size and is not begun again
// inside itself.
void BelowPicture::resized()
{
    if (m_capturing)
        return;
    drop();
    if (m_hold == Hold::holding) {
        m_hold = Hold::none;
        hold();
    }
}

// A held picture is taken anew with the cover letting what lies below show
// until it is, as at a press.
void BelowPicture::restyled()
{
    drop();
    if (m_hold == Hold::none)
        return;
    m_hold = Hold::none;
    m_cover->setAttribute(Qt::WA_OpaquePaintEvent, false);
    hold();
}

void BelowPicture::paint(QPainter &painter, const QRegion &region)
{
    if (m_hold != Hold::holding) {
        // Painted below while the cover lets it show: the kept picture is
        // renewed there from the composed pixels, or else out of date.
        m_requested = QRegion();
        if (m_below.isNull())
            return;
        if (!copyComposed(painter, region)) {
            cover(m_stale, region);
            m_hold = Hold::none;
        }
        if (m_hold == Hold::taking && !m_takenQueued) {
            m_takenQueued = true;
            QMetaObject::invokeMethod(this, &BelowPicture::holdTaken, Qt::QueuedConnection);
        }
        return;
    }
    // Pixels painted only because the cover changed them show the picture
    // where it is true; anything else painted may have changed below.
    if (!region.subtracted(m_requested).isEmpty())
        cover(m_shown, region);
    m_requested = QRegion();
    const qreal ratio = m_below.devicePixelRatio();
    // Clipped to each band, the picture is copied rather than blended.
    forEachBand(region, [&](const QRect &band) {
        const QRectF source(QPointF(band.topLeft()) * ratio, QSizeF(band.size()) * ratio);
        painter.setClipRect(band);
        painter.drawImage(QRectF(band), m_below, source);
    });
    painter.setClipping(false);
}

} // namespace platform
