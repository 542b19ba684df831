/*
 * Shows a caption in an inner QLabel, and with AutoSize on fits the control to the text when the
 * caption is set or AutoSize is turned on.
 */
#include "label.h"


#include <QLabel>

Label::Label(QWidget *parent)
    : Control(parent)
    , m_label(new QLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Opaque in the face colour, as the form's other controls are: the
    // form's dots stay under it.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setInner(m_label);
}

QString Label::Caption() const
{
    return m_label->text();
}

void Label::setCaption(const QString &caption)
{
    m_label->setText(caption);
    if (m_autoSize)
        fitText();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitText();
}

void Label::fitText()
{
    const QSize hint = m_label->sizeHint();
    setWidth(ownX(float(hint.width())));
    setHeight(ownY(float(hint.height())));
}

// Keeps the inner label filling the control, whether fitText or a caller changed the size.
void Label::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(rect());
}
