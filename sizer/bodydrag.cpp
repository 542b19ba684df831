#include "CControlSizer.h"

#include "platform/picturebox.h"

#include <utility>

// A body drag hands the move handle's own handlers points in pM's pixels,
// so that it snaps, draws and ends exactly as a drag of pM from the same
// press point would.

void CControlSizer::beginBodyDrag(QPointF press, QPointF pointer)
{
    const platform::PictureBox *moveHandle = handle(handles::pM);
    if (!moveHandle || m_dragging)
        return;
    m_bodyOrigin = QPointF(moveHandle->pos());
    m_bodyDragging = true;
    const QPointF at = press - m_bodyOrigin;
    observed([&] { handleMouseDown(float(at.x()), float(at.y())); });
    moveBodyDrag(pointer);
}

void CControlSizer::moveBodyDrag(QPointF pointer)
{
    if (!m_bodyDragging)
        return;
    const QPointF at = pointer - m_bodyOrigin;
    observed([&] { handleMouseMove(handles::pM, float(at.x()), float(at.y())); });
}

// Only a body drag that began has a release: a release on its own would
// apply whatever outline the last drag left.
void CControlSizer::endBodyDrag()
{
    if (!std::exchange(m_bodyDragging, false))
        return;
    observed([&] { handleMouseUp(); });
}

void CControlSizer::reportDrag(bool wasDragging)
{
    if ((wasDragging || m_dragging) && m_dragObserver)
        m_dragObserver();
}
