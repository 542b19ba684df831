#include "platform/controls/commandbutton.h"

#include "platform/controls/announcements.h"

#include <QKeySequence>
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

// QAbstractButton::setText takes the caption's access key as a shortcut of
// the whole window. A caption on a document is the user's work, not one of
// the editor's commands: "&Edit" would make the window's own Alt+E ambiguous,
// and neither would act. The mark still shows as Qt draws it.
void CommandButton::setCaption(const QString &caption)
{
    if (caption == m_button->text())
        return;
    m_button->setText(caption);
    m_button->setShortcut(QKeySequence());
    announceNameChange(this);
}

void CommandButton::resizeEvent(QResizeEvent *)
{
    // No layout manages the inner button, so it is resized here by hand.
    m_button->setGeometry(rect());
}

} // namespace platform
