#include "frmDesign.h"

#include "platform/controls/commandbutton.h"
#include "platform/core/errors.h"
#include "platform/display/screen.h"
#include "pools.h"
#include "sizer/CControlSizer.h"

using namespace platform;

namespace {
constexpr int rightButton = 2;
constexpr int fullStop = 46;
} // namespace

// The focus can be in another document, one opened from the keyboard while
// a button was held here: for this one no control holds it then, and its
// handles frame none of the other's controls.
void frmDesign::selectFocused()
{
    Control *focused = Screen::ActiveControl();
    m_sizer->AttachControl(focused && isAncestorOf(focused) ? focused : nullptr);
}

// The document's answers to the mouse and the keyboard on its placed
// controls: a press selects, a click shows the bounds, a right-button
// release opens the context menu, and a full stop hides a button.
void frmDesign::bindPoolMember(Control *member)
{
    const pools::Pool *pool = pools::byName(member->Name().toLower());
    if (!pool)
        return;
    const pools::Press press = pool->press;
    const bool selectsFocused = press == pools::Press::Focused;

    connect(member, &Control::MouseDown, this,
            guarded(member->handlerName("MouseDown"), [this, member, press, selectsFocused](int button, int, float x, float y) {
        if (selectsFocused) {
            // A pressed picture box already holds the focus here.
            selectFocused();
        } else {
            m_sizer->AttachControl(member);
            if (press == pools::Press::MemberFocused)
                member->SetFocus();
        }
        pressBody(member, button, x, y);
        m_editOnClick = nullptr;
    }));
    connect(member, &Control::MouseMove, this,
            guarded(member->handlerName("MouseMove"),
                    [this, member](int buttons, int, float x, float y) { moveBody(member, buttons, x, y); }));
    connect(member, &Control::MouseUp, this, guarded(member->handlerName("MouseUp"), [this, selectsFocused](int button) {
        if (button != rightButton)
            return;
        const quint64 deletions = m_deletions;
        if (selectsFocused)
            selectFocused();
        emit contextMenuWanted();
        if (selectsFocused)
            selectFocused();
        // The readout follows whatever is selected once a deletion is done.
        if (m_deletions != deletions)
            showSelectionReadout();
    }));
    connect(member, &Control::Click, this, guarded(member->handlerName("Click"), [this, member] {
        showBounds(member);
        // A double-click edits the text once its button comes up on the
        // control; one that became a drag ends as pM's gesture, with no click.
        if (m_editOnClick == member) {
            m_editOnClick = nullptr;
            editTextOf(member);
        }
    }));
    if (pool->editsText) {
        connect(member, &Control::DblClick, this,
                guarded(member->handlerName("DblClick"), [this, member] { m_editOnClick = member; }));
    }
    if (pool->hidesOnFullStop) {
        connect(member, &Control::KeyPress, this, guarded(member->handlerName("KeyPress"), [this, member](int keyAscii) {
            if (keyAscii == fullStop)
                hideByFullStop(member);
        }));
    }
}
