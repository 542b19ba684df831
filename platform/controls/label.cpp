#include "platform/controls/label.h"

#include "platform/controls/announcements.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

Label::Label(QWidget *parent)
    : Control(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Opaque in the face colour, as the form's other controls are: the
    // form's dots stay under it.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    m_text.setTextFormat(Qt::PlainText);
}

// A caption that changes on every pointer move (the bounds readout during a
// drag) is laid out once per change by QStaticText and painted from that
// layout; a QLabel would ask its parent for a new layout at every change.
void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    const QString before = m_caption;
    m_caption = caption;
    m_text.setText(caption);
    const QSize sizeBefore = size();
    if (m_autoSize)
        fitText();
    if (size() == sizeBefore)
        update(changedSpan(before, caption));
    else
        update();
    platform::announceTextChange(this, before, caption);
}

// The columns that differ between two captions: from the first character
// that changed to the last, or to the end where the characters after it
// moved. A column either side takes the pixels that smoothing and kerning
// reach past a character's advance.
QRect Label::changedSpan(const QString &before, const QString &now) const
{
    const qsizetype common = std::min(before.size(), now.size());
    qsizetype first = 0;
    while (first < common && before[first] == now[first])
        ++first;
    qsizetype tail = 0;
    while (tail < common - first && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const QFontMetricsF metrics(font());
    const qreal left = metrics.horizontalAdvance(now.left(first));
    const qreal endNow = metrics.horizontalAdvance(now.left(now.size() - tail));
    const qreal endBefore = metrics.horizontalAdvance(before.left(before.size() - tail));
    const qreal right = endNow == endBefore ? endNow : width();
    constexpr int reach = 3;
    return QRect(QPoint(int(std::floor(left)) - reach, 0), QPoint(int(std::ceil(right)) + reach, height() - 1));
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitText();
}

void Label::fitText()
{
    m_text.prepare(QTransform(), font());
    // An empty caption keeps a line's height, as a caption of one line has.
    const QSize hint(int(std::ceil(m_text.size().width())),
                     std::max(fontMetrics().height(), int(std::ceil(m_text.size().height()))));
    const float w = ownX(float(hint.width()));
    const float h = ownY(float(hint.height()));
    if (w != Width() || h != Height())
        Move(Left(), Top(), w, h);
}

void Label::paintEvent(QPaintEvent *)
{
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawStaticText(0, 0, m_text);
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The laid-out text keeps the font it was prepared with.
        m_text.setText(m_caption);
        if (m_autoSize)
            fitText();
        update();
    }
    Control::changeEvent(event);
}

} // namespace platform
