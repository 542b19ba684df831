#include "frmDesign.h"

#include "platform/controls/commandbutton.h"
#include "platform/core/errors.h"
#include "platform/display/screen.h"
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

void frmDesign::openContextMenu()
{
    emit contextMenuWanted();
}

// The document's answers to the mouse and the keyboard on its placed
// controls: a press selects, a click shows the bounds, a right-button
// release opens the context menu, and a full stop hides a button.
void frmDesign::bindPoolMember(Control *member)
{
    const QString pool = member->Name();
    const bool pict = pool == QLatin1String("Pict");
    const bool textBox = pool == QLatin1String("TextBox");
    if (!pict && !textBox && pool != QLatin1String("Button") && pool != QLatin1String("Text"))
        return;

    connect(member, &Control::MouseDown, this,
            guarded(member->handlerName("MouseDown"), [this, member, pict, textBox](int button, int, float x, float y) {
        if (pict) {
            // A pressed picture box already holds the focus here.
            selectFocused();
        } else {
            m_sizer->AttachControl(member);
            if (textBox)
                member->SetFocus();
        }
        pressBody(member, button, x, y);
    }));
    connect(member, &Control::MouseMove, this,
            guarded(member->handlerName("MouseMove"),
                    [this, member](int buttons, int, float x, float y) { moveBody(member, buttons, x, y); }));
    connect(member, &Control::MouseUp, this, guarded(member->handlerName("MouseUp"), [this, pict](int button) {
        if (button != rightButton)
            return;
        const quint64 deletions = m_deletions;
        if (pict)
            selectFocused();
        openContextMenu();
        if (pict)
            selectFocused();
        // The readout follows whatever is selected once a deletion is done.
        if (m_deletions != deletions)
            showSelectionReadout();
    }));
    connect(member, &Control::Click, this, guarded(member->handlerName("Click"), [this, member] {
        showReadout(member->Left(), member->Top(), member->Height(), member->Width());
    }));
    if (pool == QLatin1String("Button")) {
        connect(member, &Control::KeyPress, this, guarded(member->handlerName("KeyPress"), [member](int keyAscii) {
            if (keyAscii == fullStop)
                member->setVisible(false);
        }));
    }
}
