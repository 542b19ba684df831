#include "frmDesign.h"

#include "platform/painting/canvas.h"
#include "platform/controls/control.h"
#include "sizer/CControlSizer.h"

#include <QApplication>

using namespace platform;

namespace {

constexpr int leftButton = 1;

// Where a point that a control's mouse notification gives lies on the form,
// in pixels: a control with a canvas of its own reports in that canvas's
// scale, any other in the scale of the form it sits on.
QPointF formPixels(const Form *form, const Control *control, float x, float y)
{
    const auto *drawable = dynamic_cast<const Drawable *>(control);
    const Canvas &scale = drawable ? drawable->canvas() : form->canvas();
    return QPointF(control->pos()) + QPointF(scale.toPixelsX(x), scale.toPixelsY(y));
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
        m_bodyPress.at = formPixels(this, member, x, y);
    }
}

// The move starts from the press point, as a press on the move handle there
// would, so the control does not jump by the distance the pointer went first;
// from then on the gesture is the move handle's, release and all, so no click
// of the control follows it. A control that the press did not select is not
// moved.
void frmDesign::moveBody(Control *member, int buttons, float x, float y)
{
    const BodyPress press = m_bodyPress;
    if (press.control != member || !(buttons & leftButton))
        return;
    const QPointF pointer = formPixels(this, member, x, y);
    if ((pointer - press.at).manhattanLength() <= QApplication::startDragDistance()
        || m_sizer->AttachedControl() != member)
        return;
    m_bodyPress = {};
    m_sizer->beginBodyDrag(press.at, pointer);
}
