#include "platform/painting/invertlayer.h"

#include "platform/painting/paintbands.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

namespace {

// The one layer whose picture is kept between drags: a picture is as large
// as its form, so only the form dragged last keeps one.
InvertLayer *keeper = nullptr;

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
    if (wasClear && !m_inverted.isEmpty() && !m_holding)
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
}

// A picture kept from an earlier drag is renewed where something was
// painted below since; what lies under widgets stacked above this layer
// never reaches its paints, so that is renewed too.
void InvertLayer::holdBelow()
{
    if (keeper && keeper != this)
        keeper->dropPicture();
    keeper = this;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QRegion renew = rect();
    if (!m_below.isNull() && m_below.size() == pixels && m_below.devicePixelRatio() == ratio) {
        renew = m_stale;
        const QObjectList &siblings = parentWidget()->children();
        for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
            if (siblings[i]->isWidgetType())
                renew += static_cast<QWidget *>(siblings[i])->geometry();
        }
        renew &= rect();
    } else {
        m_below = QImage(pixels, QImage::Format_RGB32);
        m_below.setDevicePixelRatio(ratio);
    }
    m_stale = QRegion();
    m_holding = true;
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
}

// What lies below may have changed while it was covered; what was shown
// from the picture is shown afresh, and the picture is kept for the next
// drag.
void InvertLayer::releaseBelow()
{
    m_releaseQueued = false;
    if (!m_inverted.isEmpty())
        return;
    m_holding = false;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update(m_shown);
    cover(m_stale, m_shown);
    m_shown = QRegion();
}

// Taking the picture delivers the form's pending resizes, this layer's too;
// the picture under way already has the new size and is not begun again
// inside itself. A kept picture of another size is of no more use.
void InvertLayer::resizeEvent(QResizeEvent *)
{
    if (m_capturing)
        return;
    dropPicture();
    if (m_holding)
        holdBelow();
}

void InvertLayer::paintEvent(QPaintEvent *event)
{
    if (m_capturing)
        return;
    if (!m_holding) {
        // Painted below while no pixel is inverted: the kept picture is
        // out of date there.
        if (!m_below.isNull())
            cover(m_stale, event->region());
        m_requested = QRegion();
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
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    forEachBand(m_inverted.intersected(event->region()), [&](const QRect &band) { painter.fillRect(band, Qt::black); });
}

} // namespace platform
