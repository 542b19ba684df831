#include "CControlSizer.h"

#include "platform/controls/picturebox.h"

// A body drag is pM's own drag from the same press point: pM's moves and
// release, which the caller has handed it, then snap, draw and end it
// exactly as a drag begun on pM, at the same cost per move. Its drag runs in
// pM's pixels, where those moves come.
void CControlSizer::BeginMove(QPointF press, QPointF pointer)
{
    const platform::PictureBox *moveHandle = handle(handles::pM);
    if (!moveHandle || m_dragging)
        return;
    const QPointF origin(moveHandle->pos());
    const QPointF at = press - origin;
    const QPointF now = pointer - origin;
    observed([&] {
        BeginDragAt(handles::pM, float(at.x()), float(at.y()));
        moveBox(float(now.x()), float(now.y()));
    });
}

void CControlSizer::reportDrag(bool wasDragging)
{
    if (wasDragging || m_dragging)
        emit boundsChanged();
}
