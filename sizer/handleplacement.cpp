/*
 * Frames the selected control with the handles, or hides them when there is none. A drag's end or
 * cancel and a nudge come back through AttachControl, which puts the handles around the current
 * bounds and shows them again.
 */
#include "CControlSizer.h"

#include "geometry.h"
#include "platform/controls/picturebox.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/display/scale.h"
#include "platform/windows/form.h"

using namespace platform;

namespace {
// How far the handles stand off the control's edges, in pixels.
constexpr float handleGapPixels = 3;
} // namespace

void CControlSizer::AttachControl(Control *ctl)
{
    // Stays 0 when the conversion fails, so the handles then touch the control's edges.
    int32_t gap = 0;
    step([&] { gap = toInt32(must(m_boundForm)->ScaleX(handleGapPixels, Pixels, m_boundForm->ScaleMode())); });
    if (m_attachedControl && m_attachedControl != ctl)
        m_attachedControl->setSelected(false);
    m_attachedControl = ctl;
    if (!ctl) {
        // No selection: the handles go, rather than framing an empty place.
        HideHandles();
        return;
    }

    for (int id = 0; id < handles::Count; ++id) {
        step([&] {
            PictureBox *h = must(m_handles[size_t(id)]);
            const handles::Entry &entry = handles::table[size_t(id)];
            const Control *c = m_attachedControl;
            // A Before place ignores the size, so a failed Width read cannot stop those handles.
            const bool needsWidth = entry.x != handles::Place::Before;
            const bool needsHeight = entry.y != handles::Place::Before;
            // With Left 100, Width 50, a handle of 8 and a gap of 3, the places are 89, 121 and
            // 153.
            const double left = geometry::handlePlace(entry.x, getSingle(c, "Left"), needsWidth ? getSingle(c, "Width") : 0,
                                                      h->Width(), gap);
            const double top = geometry::handlePlace(entry.y, getSingle(c, "Top"), needsHeight ? getSingle(c, "Height") : 0,
                                                     h->Height(), gap);
            h->Move(toSingle(left), toSingle(top));
        });
    }
    for (const QPointer<PictureBox> &h : m_handles)
        step([&] { must(h)->setVisible(true); });
    ctl->setSelected(true);
    emit selectionChanged();
}

bool CControlSizer::handlesShown() const
{
    for (const QPointer<PictureBox> &h : m_handles) {
        // One visible handle is enough; an unbound or destroyed one counts as hidden.
        if (h && h->Visible())
            return true;
    }
    return false;
}
