/*
 * Wraps a push button as the inner widget, which holds the caption itself.
 */
#include "platform/controls/commandbutton.h"

#include <QPushButton>

namespace platform {

CommandButton::CommandButton(QWidget *parent)
    : Control(parent)
    , m_button(new QPushButton(this))
{
    m_button->setAutoDefault(false);
    setInner(m_button);
}

QString CommandButton::Caption() const
{
    return m_button->text();
}

void CommandButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

void CommandButton::resizeEvent(QResizeEvent *)
{
    // No layout manages the inner button, so it is resized here by hand.
    m_button->setGeometry(rect());
}

} // namespace platform
