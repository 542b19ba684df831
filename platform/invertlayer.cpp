#include "invertlayer.h"

#include "paintbands.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

InvertLayer::InvertLayer(QWidget *form)
    : QWidget(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
}

void InvertLayer::invert(const QRegion &pixels)
{
    const bool wasClear = m_inverted.isEmpty();
    m_inverted = m_inverted.xored(pixels);
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    raise();
    if (wasClear && !m_inverted.isEmpty() && m_below.isNull())
        holdBelow();
    else if (!wasClear && m_inverted.isEmpty() && !m_releaseQueued) {
        // An outline that moves is erased and drawn again in one handler;
        // the picture goes only if nothing is inverted once that is over.
        m_releaseQueued = true;
        QMetaObject::invokeMethod(this, &InvertLayer::releaseBelow, Qt::QueuedConnection);
    }
    update(pixels);
}

void InvertLayer::holdBelow()
{
    const qreal ratio = devicePixelRatioF();
    m_below = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    m_below.setDevicePixelRatio(ratio);
    m_capturing = true;
    parentWidget()->render(&m_below);
    m_capturing = false;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// What lies below may have changed while it was covered, so all of it is
// shown afresh.
void InvertLayer::releaseBelow()
{
    m_releaseQueued = false;
    if (!m_inverted.isEmpty())
        return;
    m_below = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

// Taking the picture delivers the form's pending resizes, this layer's too;
// the picture under way already has the new size and is not begun again
// inside itself.
void InvertLayer::resizeEvent(QResizeEvent *)
{
    if (!m_below.isNull() && !m_capturing)
        holdBelow();
}

void InvertLayer::paintEvent(QPaintEvent *event)
{
    if (m_capturing || m_below.isNull())
        return;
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
