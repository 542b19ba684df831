#pragma once

#include "document/frmDesign.h"
#include "platform/controls/control.h"

#include <QApplication>
#include <QString>

// Where the keyboard's focus is against the selection: empty when a key
// acts on what the user sees framed, the selected control holding the focus
// (or one of its parts, the line of a text box), or the document itself
// when that control cannot hold it (a label); else what holds it.
inline QString focusApartFromSelection(const frmDesign *doc)
{
    const platform::Control *selected = doc->selectedControl();
    if (!selected)
        return QStringLiteral("nothing selected");
    const QWidget *focus = QApplication::focusWidget();
    const bool takesFocus = selected->accessibleNode()->focusPolicy() & Qt::TabFocus;
    const QWidget *due = takesFocus ? static_cast<const QWidget *>(selected) : doc;
    if (focus == due || (takesFocus && selected->isAncestorOf(focus)))
        return {};
    const platform::Control *holder = platform::Control::owning(const_cast<QWidget *>(focus));
    return QStringLiteral("the focus is on %1, the selection %2(%3)")
        .arg(holder ? QStringLiteral("%1(%2)").arg(holder->Name()).arg(holder->Index())
                    : focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"),
             selected->Name())
        .arg(selected->Index());
}
