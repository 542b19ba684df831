#include "CControlSizer.h"

#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"

#include <algorithm>

using namespace platform;

void CControlSizer::Nudge(int columns, int rows, bool resize, bool fine)
{
    Control *c = m_attachedControl;
    if (m_dragging || !c || !handlesShown())
        return;
    // A step or an edge beyond 32 bits moves nothing: a key has no error
    // to show.
    try {
        EdgeRect r;
        const float stepX = fine ? formLength(Qt::Horizontal, 1) : gridStep(Qt::Horizontal);
        const float stepY = fine ? formLength(Qt::Vertical, 1) : gridStep(Qt::Vertical);
        const int32_t dx = toInt32(double(stepX) * columns);
        const int32_t dy = toInt32(double(stepY) * rows);
        // From the control's bounds in whole units, as a drag reads them.
        r.Left = toInt32(getSingle(c, "Left"));
        r.Top = toInt32(getSingle(c, "Top"));
        r.Right = toInt32(double(r.Left) + double(getSingle(c, "Width")));
        r.Bottom = toInt32(double(r.Top) + double(getSingle(c, "Height")));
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
    emit boundsSettled(c);
}
