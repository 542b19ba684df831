#include "platform/controls/picturebox.h"

#include "platform/core/errors.h"
#include "platform/display/markcolour.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

PictureBox::PictureBox(QWidget *parent)
    : Control(parent)
    , m_canvas(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(2, 2, 2, 2);
}

void PictureBox::setBackColor(const QColor &colour)
{
    setBackColourSetting({colour, std::nullopt});
}

void PictureBox::setBackColor(SystemColour colour)
{
    setBackColourSetting({{}, colour});
}

void PictureBox::setBackColourSetting(const ColourSetting &colour)
{
    m_backColor = colour;
    update();
}

void PictureBox::setBorderStyle(int style)
{
    // A refused style throws here, before the stored style or the margins change.
    if (style != 0 && style != 1)
        fail(QStringLiteral("a picture box has border style 0 (none) or 1 (sunken), not %1").arg(style));
    m_borderStyle = style;
    const int margin = style == 1 ? 2 : 0;
    setContentsMargins(margin, margin, margin, margin);
    update();
}

void PictureBox::Line(float x1, float y1, float x2, float y2, QColor colour, bool box)
{
    m_canvas.line(x1, y1, x2, y2, colour, box);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect client = contentsRect();
    // The whole box, so that nothing from the form shows between the
    // border's lines.
    painter.fillRect(rect(), m_backColor.value());
    if (m_borderStyle == 1) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = 2;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        // Its outer line shows where the box stands, as a grid dot does: the
        // styles draw it in a shade of the window colour, which on a dark
        // surface (39 on 50 in Adwaita's dark theme) all but vanishes.
        const QPalette &under = parentWidget() ? parentWidget()->palette() : palette();
        painter.setPen(markColour(under.color(QPalette::Window), under.color(QPalette::WindowText)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    const QRect exposed = event->rect().translated(-client.topLeft());
    m_canvas.paintContent(painter, exposed);
    m_canvas.beginPaint(&painter);
    emit Paint();
    m_canvas.endPaint();
}

} // namespace platform
