/*
 * Frames the selected control with the sizer's handles and tells whether they are on view.
 * Attaching works out the gap, records the control, moves the handles around its bounds and then
 * shows them. Attaching null hides them instead. Nudging relies on both: it does nothing unless a
 * handle is shown, and attaches again after the bounds change.
 */
#include "CControlSizer.h"

#include "geometry.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/members.h"
#include "platform/numbers.h"
#include "platform/picturebox.h"

using namespace platform;

namespace {

float bound(const Control *control, const char *name)
{
    // Checked before the read, so that a missing control raises a platform error rather than being
    // dereferenced.
    if (!control)
        fail(QStringLiteral("Object variable not set"));
    return getMember(control, name).toFloat();
}

} // namespace

void CControlSizer::AttachControl(Control *ctl)
{
    int32_t gap = 0;
    step([&] {
        if (!m_boundForm)
            fail(QStringLiteral("Object variable not set"));
        gap = toInt32(m_boundForm->ScaleX(3, 3, m_boundForm->ScaleMode()));
    });
    m_attachedControl = ctl;
    if (!ctl) {
        // No selection: the handles go, rather than framing an empty place.
        HideHandles();
        return;
    }

    for (int id = 0; id < handles::Count; ++id) {
        step([&] {
            PictureBox *h = m_handles[size_t(id)];
            if (!h)
                fail(QStringLiteral("Object variable not set"));
            const handles::Spec &spec = handles::table[size_t(id)];
            const Control *c = m_attachedControl;
            // A handle placed before the control needs just its Left or Top, so Width or Height is
            // not read for it.
            const bool needsWidth = spec.x != handles::Place::Before;
            const bool needsHeight = spec.y != handles::Place::Before;
            const double left = geometry::handlePlace(spec.x, bound(c, "Left"), needsWidth ? bound(c, "Width") : 0,
                                                      h->Width(), gap);
            const double top = geometry::handlePlace(spec.y, bound(c, "Top"), needsHeight ? bound(c, "Height") : 0,
                                                     h->Height(), gap);
            h->Move(toSingle(left), toSingle(top));
        });
    }
    // Shown in a second pass, after the moves, so that no handle appears at its former place.
    for (const QPointer<PictureBox> &h : m_handles) {
        step([&] {
            if (!h)
                fail(QStringLiteral("Object variable not set"));
            h->setVisible(true);
        });
    }
}

bool CControlSizer::handlesShown() const
{
    for (const QPointer<PictureBox> &h : m_handles) {
        if (h && h->Visible())
            return true;
    }
    return false;
}
