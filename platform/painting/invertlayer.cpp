#include "platform/painting/invertlayer.h"

#include "platform/painting/belowpicture.h"
#include "platform/painting/paintbands.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

InvertLayer::InvertLayer(QWidget *form)
    : QWidget(form)
    , m_below(new BelowPicture(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
    form->installEventFilter(this);
}

InvertLayer::~InvertLayer()
{
    // Gone before the members it reads, as the widget's children go.
    delete m_below;
}

// A control placed on the form goes under the layer as it comes, so that
// the layer stays on top without being raised: raising it would have all
// of it painted again.
bool InvertLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildPolished && watched == parentWidget()) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child != this && child->isWidgetType() && isAbove(child))
            static_cast<QWidget *>(child)->stackUnder(this);
    }
    return false;
}

// Looked for from the top, where a control that just came stands and the
// layer stays: a form's many controls lie below both.
bool InvertLayer::isAbove(const QObject *sibling) const
{
    const QObjectList &siblings = parentWidget()->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        if (*it == this)
            return false;
        if (*it == sibling)
            return true;
    }
    return false;
}

void InvertLayer::invert(const QRegion &pixels)
{
    const bool wasClear = m_inverted.isEmpty();
    m_inverted = m_inverted.xored(pixels);
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    raise();
    if (wasClear && !m_inverted.isEmpty())
        m_below->hold();
    else if (!wasClear && m_inverted.isEmpty() && !m_releaseQueued) {
        // An outline that moves is erased and drawn again in one handler;
        // the picture is let go only if nothing is inverted once that is over.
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
    m_below->requested(m_flipped);
    m_flipped = QRegion();
}

void InvertLayer::releaseBelow()
{
    m_releaseQueued = false;
    if (m_inverted.isEmpty())
        m_below->release();
}

void InvertLayer::resizeEvent(QResizeEvent *)
{
    m_below->resized();
}

// A new palette or style (the desktop's theme changed) changes the look of
// all that lies below.
void InvertLayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_below->restyled();
}

void InvertLayer::paintEvent(QPaintEvent *event)
{
    if (m_below->capturing())
        return;
    QPainter painter(this);
    m_below->paint(painter, event->region());
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    forEachBand(m_inverted.intersected(event->region()), [&](const QRect &band) { painter.fillRect(band, Qt::black); });
}

} // namespace platform
