/*
 * Wraps a line edit that fills the whole control; the text and the read-only state are kept in the
 * edit alone, so there is no copy to synchronise.
 */
#include "platform/controls/textbox.h"

#include <QLineEdit>

namespace platform {

TextBox::TextBox(QWidget *parent)
    : Control(parent)
    , m_edit(new QLineEdit(this))
{
    setInner(m_edit);
}

QString TextBox::Text() const
{
    return m_edit->text();
}

void TextBox::setText(const QString &text)
{
    m_edit->setText(text);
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
