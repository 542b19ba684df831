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
    m_inverted = m_inverted.xored(pixels);
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    raise();
    update(pixels);
}

void InvertLayer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    forEachBand(m_inverted.intersected(event->region()), [&](const QRect &band) { painter.fillRect(band, Qt::black); });
}

} // namespace platform
