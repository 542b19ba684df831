#include "frmDesign.h"

#include "platform/canvas.h"
#include "platform/control.h"
#include "sizer/CControlSizer.h"

#include <QApplication>

using namespace platform;

namespace {

constexpr int leftButton = 1;

// The scale that a control's mouse notifications use: a control with a
// canvas of its own reports in that canvas's scale, any other in the scale
// of the form it sits on.
const Canvas *notificationScale(const Form *form, const Control *control)
{
    const auto *drawable = dynamic_cast<const Drawable *>(control);
    return drawable ? &drawable->canvas() : &form->canvas();
}

// Where a point of such a notification lies on the form, in pixels.
QPointF formPixels(const Canvas *scale, const Control *control, float x, float y)
{
    return QPointF(control->pos()) + QPointF(scale->toPixelsX(x), scale->toPixelsY(y));
}

} // namespace

// A left press only arms a move: the selection and the click stay as they
// are unless the pointer leaves the press point further than the platform's
// start-drag distance.
void frmDesign::pressBody(Control *member, int button, float x, float y)
{
    m_bodyPress = {};
    if (button == leftButton) {
        m_bodyPress.control = member;
        // Looked up once: every move of the drag needs it.
        m_bodyPress.scale = notificationScale(this, member);
        m_bodyPress.at = formPixels(m_bodyPress.scale, member, x, y);
    }
}

// The move starts from the press point, as a press on the move handle there
// would, so the control does not jump by the distance the pointer went first.
// A control that the press did not select is not moved.
void frmDesign::moveBody(Control *member, int buttons, float x, float y)
{
    BodyPress &press = m_bodyPress;
    if (press.control != member || !(buttons & leftButton))
        return;
    const QPointF pointer = formPixels(press.scale, member, x, y);
    if (press.dragging) {
        m_sizer->moveBodyDrag(pointer);
        return;
    }
    if ((pointer - press.at).manhattanLength() <= QApplication::startDragDistance()
        || m_sizer->AttachedControl() != member)
        return;
    press.dragging = true;
    m_sizer->beginBodyDrag(press.at, pointer);
}

void frmDesign::releaseBody(Control *member, int button)
{
    BodyPress &press = m_bodyPress;
    if (press.control != member || button != leftButton)
        return;
    const bool dragging = press.dragging;
    press = {};
    press.moved = dragging;
    if (dragging)
        m_sizer->endBodyDrag();
}
