#pragma once

#include "document/frmDesign.h"
#include "platform/controls/control.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>

// The part of the document's surface that no shown control covers and that
// the frame does not clip, in the document's pixels.
inline QRegion bareSurface(frmDesign *doc)
{
    const QWidget *viewport = doc->subWindow()->mdiArea()->viewport();
    QRegion bare = QRect(doc->mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(doc->rect());
    platform::ControlsCollection controls = doc->Controls();
    for (int i = 0; i < controls.Count(); ++i) {
        const platform::Control *control = controls.Item(i);
        if (control->isVisible())
            bare -= control->geometry();
    }
    return bare;
}
