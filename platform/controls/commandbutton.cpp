#include "platform/controls/commandbutton.h"

#include "platform/painting/canvas.h"
#include "platform/painting/paintbands.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace platform {

CommandButton::CommandButton(QWidget *parent)
    : Control(parent)
    , m_button(new QPushButton(this))
{
    m_button->setAutoDefault(false);
    setInner(m_button);
    // The style leaves a push button's rounded corners unpainted. Painting
    // the parent's ground under the button first makes every pixel the
    // button's own, so Qt need not repaint the controls under it: a new
    // button on a stack of others repaints itself alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString CommandButton::Caption() const
{
    return m_button->text();
}

void CommandButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const auto *ground = dynamic_cast<const Drawable *>(parentWidget());
    if (!ground) {
        painter.fillRect(event->rect(), (parentWidget() ? parentWidget() : this)->palette().window());
        return;
    }
    painter.translate(-pos());
    forEachBand(event->region().translated(pos()), [&](const QRect &exposed) { ground->paintGround(painter, exposed); });
}

void CommandButton::resizeEvent(QResizeEvent *)
{
    m_button->setGeometry(rect());
}

} // namespace platform
