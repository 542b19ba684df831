#include "CControlSizer.h"

#include "platform/controls/picturebox.h"
#include "platform/input/pointercapture.h"

// A body drag is pM's own drag from the same press point: the pointer goes
// over to pM, whose handlers then snap, draw and end it exactly as a drag
// begun on pM, at the same cost per move.
void CControlSizer::beginBodyDrag(QPointF press, QPointF pointer)
{
    platform::PictureBox *moveHandle = handle(handles::pM);
    if (!moveHandle || m_dragging)
        return;
    platform::PointerCapture::handOver(moveHandle);
    const QPointF origin(moveHandle->pos());
    const QPointF at = press - origin;
    observed([&] { handleMouseDown(float(at.x()), float(at.y())); });
    const QPointF now = pointer - origin;
    observed([&] { handleMouseMove(handles::pM, float(now.x()), float(now.y())); });
}

void CControlSizer::reportDrag(bool wasDragging)
{
    if ((wasDragging || m_dragging) && m_dragObserver)
        m_dragObserver();
}
