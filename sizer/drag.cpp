#include "CControlSizer.h"

#include "bounds.h"
#include "geometry.h"
#include "platform/controls/picturebox.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/display/scale.h"
#include "platform/windows/form.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>

using namespace platform;

namespace {

// The outline's pen, in pixels.
constexpr int outlinePenWidth = 2;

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

void CControlSizer::holdPointerShape(handles::Id pressed)
{
    const PictureBox *h = m_handles[pressed];
    if (!h || m_pointerShapeHeld)
        return;
    QGuiApplication::setOverrideCursor(h->cursor());
    m_pointerShapeHeld = true;
}

void CControlSizer::releasePointerShape()
{
    if (std::exchange(m_pointerShapeHeld, false))
        QGuiApplication::restoreOverrideCursor();
}

void CControlSizer::BeginDrag(handles::Id pressed, int32_t x, int32_t y)
{
    // Escape gives the drag up wherever the keyboard focus is.
    qApp->installEventFilter(this);
    holdPointerShape(pressed);
    m_dragCancelled = false;
    m_applied.reset();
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
    step([&] { must(m_boundForm)->setDrawWidth(outlinePenWidth); });
    step([&] { must(m_boundForm)->setDrawMode(DrawModes::invert); });
    if (stepCondition([&] { return m_outlineShown; }))
        step([&] { drawBox(m_dragging ? m_outlineRect : m_controlRect); });
    if (EraseOnly) {
        m_outlineShown = false;
    } else {
        bounds::readEdges(m_attachedControl, m_controlRect, bounds::stepwise);
        step([&] { drawBox(m_dragging ? m_outlineRect : m_controlRect); });
        m_outlineShown = true;
    }
    step([&] { must(m_boundForm)->setDrawWidth(savedWidth); });
    step([&] { must(m_boundForm)->setDrawMode(savedMode); });
}

void CControlSizer::ApplyOutline()
{
    EdgeRect &r = m_outlineRect;
    geometry::normalise(r);
    // An edge or a size that, as the float a control holds, is one no edge
    // can hold (2,147,483,647 is the float 2,147,483,648) is not written:
    // the control could neither be moved again nor copied.
    const int64_t width = int64_t(r.Right) - r.Left;
    const int64_t height = int64_t(r.Bottom) - r.Top;
    for (const int64_t v : {int64_t(r.Left), int64_t(r.Top), width, height}) {
        if (double(float(v)) > 2147483647.0)
            return;
    }
    Control *c = m_attachedControl;
    step([&] { setMember(c, "Left", r.Left); });
    step([&] { setMember(c, "Top", r.Top); });
    step([&] { setMember(c, "Width", subtracted(r.Right, r.Left)); });
    step([&] { setMember(c, "Height", subtracted(r.Bottom, r.Top)); });
}

void CControlSizer::EndDrag()
{
    qApp->removeEventFilter(this);
    releasePointerShape();
    if (std::exchange(m_dragCancelled, false))
        return;
    DrawOutline(true);
    m_dragging = false;
    if (m_attachedControl)
        m_applied = Applied{m_attachedControl, ControlBounds::of(m_attachedControl)};
    ApplyOutline();
    AttachControl(m_attachedControl);
}

void CControlSizer::reportApplied()
{
    const std::optional<Applied> applied = std::exchange(m_applied, std::nullopt);
    if (applied && applied->control && ControlBounds::of(applied->control) != applied->before)
        emit boundsApplied(applied->control, applied->before, Gesture::Drag);
}

void CControlSizer::CancelDrag()
{
    if (!m_dragging)
        return;
    releasePointerShape();
    DrawOutline(true);
    m_dragging = false;
    m_dragCancelled = true;
    AttachControl(m_attachedControl);
    if (m_attachedControl)
        emit boundsChanged();
}

bool CControlSizer::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape || !m_dragging)
        return false;
    CancelDrag(); // guards every step of its own
    return true;
}

void CControlSizer::BeginDragAt(handles::Id id, float x, float y)
{
    const int32_t py = toInt32(y);
    const int32_t px = toInt32(x);
    BeginDrag(id, px, py);
}

float CControlSizer::formLength(Qt::Orientation axis, float pixels) const
{
    Form *f = must(m_boundForm);
    return axis == Qt::Horizontal ? f->ScaleX(pixels, Pixels, f->ScaleMode()) : f->ScaleY(pixels, Pixels, f->ScaleMode());
}

float CControlSizer::gridStep(Qt::Orientation axis) const
{
    return formLength(axis, float(m_gridSize));
}

int32_t CControlSizer::snapped(Qt::Orientation axis, int32_t base, float pointer, float step) const
{
    const int32_t start = axis == Qt::Horizontal ? m_dragStartX : m_dragStartY;
    const float p = toSingle(double(start) - double(pointer));
    return geometry::snapEdge(base, formLength(axis, p), step);
}

void CControlSizer::moveBox(float x, float y)
{
    // Every step on its own: an edge whose step fails keeps its value, and
    // the box is still drawn.
    if (stepCondition([&] { return !m_dragging; }))
        return;
    step([&] { DrawOutline(true); });
    float stepX = 0;
    float stepY = 0;
    step([&] { stepX = gridStep(Qt::Horizontal); });
    step([&] { stepY = gridStep(Qt::Vertical); });
    step([&] { m_outlineRect.Left = snapped(Qt::Horizontal, m_controlRect.Left, x, stepX); });
    step([&] { m_outlineRect.Top = snapped(Qt::Vertical, m_controlRect.Top, y, stepY); });
    bounds::readFarEdges(m_attachedControl, m_outlineRect, bounds::stepwise);
    step([&] { DrawOutline(false); });
}

void CControlSizer::handleMouseMove(handles::Id id, float x, float y)
{
    using handles::HorizontalEdge;
    using handles::VerticalEdge;
    const handles::Entry &entry = handles::table[size_t(id)];

    if (entry.moves) {
        moveBox(x, y);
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
        const float stepX = gridStep(Qt::Horizontal);
        if (snapsOn(stepX)) {
            const bool left = entry.horizontal == HorizontalEdge::Left;
            (left ? next.Left : next.Right) =
                snapped(Qt::Horizontal, left ? m_controlRect.Left : m_controlRect.Right, x, stepX);
        }
    }
    if (entry.vertical != VerticalEdge::None) {
        const float stepY = gridStep(Qt::Vertical);
        if (snapsOn(stepY)) {
            const bool top = entry.vertical == VerticalEdge::Top;
            (top ? next.Top : next.Bottom) = snapped(Qt::Vertical, top ? m_controlRect.Top : m_controlRect.Bottom, y, stepY);
        }
    }
    DrawOutline(true);
    m_outlineRect = next;
    DrawOutline(false);
}
