#include "platform/controls/textbox.h"

#include "platform/controls/announcements.h"

#include <QLineEdit>

namespace platform {

TextBox::TextBox(QWidget *parent)
    : Control(parent)
    , m_edit(new QLineEdit(this))
{
    setInner(m_edit);
    // QLineEdit cuts a text at 32767 characters unless told otherwise. Set
    // once it is the inner widget: the change is told to screen readers,
    // whose first look at it would give it Qt's own description.
    m_edit->setMaxLength(maxTextLength);
}

QString TextBox::Text() const
{
    return m_edit->text();
}

void TextBox::setText(const QString &text)
{
    if (text == m_edit->text())
        return;
    m_edit->setText(text);
    announceNameChange(this);
}

bool TextBox::Locked() const
{
    return m_edit->isReadOnly();
}

void TextBox::setLocked(bool locked)
{
    m_edit->setReadOnly(locked);
}

void TextBox::resizeEvent(QResizeEvent *)
{
    m_edit->setGeometry(rect());
}

} // namespace platform
