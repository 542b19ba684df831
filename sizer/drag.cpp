#include "CControlSizer.h"

#include "geometry.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/members.h"
#include "platform/numbers.h"

#include <QColor>

using namespace platform;

namespace {

// Whether edges can snap to a grid step: it must come to a whole, nonzero
// number of form units that 32 bits hold.
bool snapsOn(float step)
{
    try {
        return toInt32(step) != 0;
    } catch (const PlatformError &) {
        return false;
    }
}

// The pen colour of the outline; the inverting mode does not use it.
const QColor outlineColour(255, 0, 0);

} // namespace

void CControlSizer::drawBox(const EdgeRect &box)
{
    must(m_boundForm)->Line(float(box.Left), float(box.Top), float(box.Right), float(box.Bottom), outlineColour, true);
}

void CControlSizer::BeginDrag(int32_t x, int32_t y)
{
    HideHandles();
    DrawOutline(false);
    m_dragging = true;
    m_dragStartX = x;
    m_dragStartY = y;
    m_outlineRect = m_controlRect;
}

void CControlSizer::DrawOutline(bool EraseOnly)
{
    int savedWidth = 0;
    int savedMode = 0;
    step([&] {
        savedWidth = must(m_boundForm)->DrawWidth();
        savedMode = m_boundForm->DrawMode();
    });
    step([&] { must(m_boundForm)->setDrawWidth(2); });
    step([&] { must(m_boundForm)->setDrawMode(6); });
    if (stepCondition([&] { return m_outlineShown; }))
        step([&] { drawBox(m_dragging ? m_outlineRect : m_controlRect); });
    if (EraseOnly) {
        m_outlineShown = false;
    } else {
        const Control *c = m_attachedControl;
        step([&] { m_controlRect.Left = toInt32(getSingle(c, "Left")); });
        step([&] { m_controlRect.Top = toInt32(getSingle(c, "Top")); });
        step([&] { m_controlRect.Right = toInt32(double(m_controlRect.Left) + double(getSingle(c, "Width"))); });
        step([&] { m_controlRect.Bottom = toInt32(double(m_controlRect.Top) + double(getSingle(c, "Height"))); });
        step([&] { drawBox(m_dragging ? m_outlineRect : m_controlRect); });
        m_outlineShown = true;
    }
    step([&] { must(m_boundForm)->setDrawWidth(savedWidth); });
    step([&] { must(m_boundForm)->setDrawMode(savedMode); });
}

void CControlSizer::ApplyOutline()
{
    EdgeRect &r = m_outlineRect;
    if (r.Bottom < r.Top)
        std::swap(r.Bottom, r.Top);
    if (r.Right < r.Left)
        std::swap(r.Right, r.Left);
    if (subtracted(r.Right, r.Left) < 1)
        r.Right = added(r.Left, 1);
    if (subtracted(r.Bottom, r.Top) < 1)
        r.Bottom = added(r.Top, 1);
    Control *c = m_attachedControl;
    step([&] { setMember(c, "Left", r.Left); });
    step([&] { setMember(c, "Top", r.Top); });
    step([&] { setMember(c, "Width", subtracted(r.Right, r.Left)); });
    step([&] { setMember(c, "Height", subtracted(r.Bottom, r.Top)); });
}

void CControlSizer::EndDrag()
{
    DrawOutline(true);
    m_dragging = false;
    ApplyOutline();
    AttachControl(m_attachedControl);
}

void CControlSizer::handleMouseDown(float x, float y)
{
    const int32_t py = toInt32(y);
    const int32_t px = toInt32(x);
    BeginDrag(px, py);
}

void CControlSizer::handleMouseUp()
{
    EndDrag();
}

float CControlSizer::gridStepX() const
{
    return must(m_boundForm)->ScaleX(float(m_gridSize), 3, m_boundForm->ScaleMode());
}

float CControlSizer::gridStepY() const
{
    return must(m_boundForm)->ScaleY(float(m_gridSize), 3, m_boundForm->ScaleMode());
}

int32_t CControlSizer::snappedX(int32_t base, float pointerX, float step) const
{
    const float p = toSingle(double(m_dragStartX) - double(pointerX));
    const float d = must(m_boundForm)->ScaleX(p, 3, m_boundForm->ScaleMode());
    return geometry::snapEdge(base, d, step);
}

int32_t CControlSizer::snappedY(int32_t base, float pointerY, float step) const
{
    const float p = toSingle(double(m_dragStartY) - double(pointerY));
    const float d = must(m_boundForm)->ScaleY(p, 3, m_boundForm->ScaleMode());
    return geometry::snapEdge(base, d, step);
}

void CControlSizer::handleMouseMove(handles::Id id, float x, float y)
{
    using handles::HorizontalEdge;
    using handles::VerticalEdge;
    const handles::Entry &entry = handles::table[size_t(id)];

    if (entry.moves) {
        // Every step on its own: an edge whose step fails keeps its value,
        // and the box is still drawn.
        if (stepCondition([&] { return !m_dragging; }))
            return;
        step([&] { DrawOutline(true); });
        float stepX = 0;
        float stepY = 0;
        step([&] { stepX = gridStepX(); });
        step([&] { stepY = gridStepY(); });
        step([&] { m_outlineRect.Left = snappedX(m_controlRect.Left, x, stepX); });
        step([&] { m_outlineRect.Top = snappedY(m_controlRect.Top, y, stepY); });
        step([&] { m_outlineRect.Right = toInt32(double(m_outlineRect.Left) + double(getSingle(m_attachedControl, "Width"))); });
        step([&] { m_outlineRect.Bottom = toInt32(double(m_outlineRect.Top) + double(getSingle(m_attachedControl, "Height"))); });
        step([&] { DrawOutline(false); });
        return;
    }

    if (!m_dragging)
        return;
    // The new edges are worked out before the outline is erased, so that an
    // edge beyond the 32-bit range fails with the outline still on the
    // screen as it was. An axis whose grid step comes to no whole form unit,
    // or to more than 32 bits hold, cannot snap; its edge stays where it is,
    // as the move handle's does.
    EdgeRect next = m_outlineRect;
    if (entry.horizontal != HorizontalEdge::None) {
        const float stepX = gridStepX();
        if (snapsOn(stepX)) {
            const bool left = entry.horizontal == HorizontalEdge::Left;
            (left ? next.Left : next.Right) = snappedX(left ? m_controlRect.Left : m_controlRect.Right, x, stepX);
        }
    }
    if (entry.vertical != VerticalEdge::None) {
        const float stepY = gridStepY();
        if (snapsOn(stepY)) {
            const bool top = entry.vertical == VerticalEdge::Top;
            (top ? next.Top : next.Bottom) = snappedY(top ? m_controlRect.Top : m_controlRect.Bottom, y, stepY);
        }
    }
    DrawOutline(true);
    m_outlineRect = next;
    DrawOutline(false);
}
