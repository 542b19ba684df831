#include "CControlSizer.h"

#include "bounds.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <algorithm>

using namespace platform;

void CControlSizer::Nudge(int columns, int rows, bool resize, bool fine)
{
    Control *c = m_attachedControl;
    if (m_dragging || !c || !handlesShown())
        return;
    const ControlBounds before = ControlBounds::of(c);
    // A step or an edge beyond 32 bits moves nothing: a key has no error
    // to show.
    try {
        EdgeRect r;
        const float stepX = fine ? formLength(Qt::Horizontal, 1) : gridStep(Qt::Horizontal);
        const float stepY = fine ? formLength(Qt::Vertical, 1) : gridStep(Qt::Vertical);
        const int32_t dx = toInt32(double(stepX) * columns);
        const int32_t dy = toInt32(double(stepY) * rows);
        bounds::readEdges(c, r, bounds::plainly);
        if (resize) {
            r.Right = std::max(added(r.Right, dx), added(r.Left, 1));
            r.Bottom = std::max(added(r.Bottom, dy), added(r.Top, 1));
        } else {
            r = {added(r.Left, dx), added(r.Top, dy), added(r.Right, dx), added(r.Bottom, dy)};
        }
        m_outlineRect = r;
        ApplyOutline();
    } catch (const PlatformError &) {
        return;
    }
    AttachControl(c);
    if (ControlBounds::of(c) != before) {
        const Gesture gesture = fine ? (resize ? Gesture::FineResizeNudge : Gesture::FineNudge)
                                     : (resize ? Gesture::ResizeNudge : Gesture::Nudge);
        emit boundsApplied(c, before, gesture);
    }
    emit boundsChanged();
}
