#include "frmDesign.h"

#include "platform/commandbutton.h"
#include "platform/screen.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

namespace {
constexpr int rightButton = 2;
constexpr int fullStop = 46;
} // namespace

void frmDesign::selectFocused()
{
    m_sizer->AttachControl(Screen::ActiveControl());
}

void frmDesign::openContextMenu()
{
    PopupMenu(mfrmMain::instance()->mnuControl());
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

    connect(member, &Control::MouseDown, this, [this, member, pict, textBox] {
        if (pict) {
            // A pressed picture box already holds the focus here.
            selectFocused();
            return;
        }
        m_sizer->AttachControl(member);
        if (textBox)
            member->SetFocus();
    });
    connect(member, &Control::MouseUp, this, [this, pict](int button) {
        if (button != rightButton)
            return;
        if (pict)
            selectFocused();
        openContextMenu();
        if (pict)
            selectFocused();
    });
    connect(member, &Control::Click, this, [this, member] {
        showReadout(member->Left(), member->Top(), member->Height(), member->Width());
    });
    if (pool == QLatin1String("Button")) {
        connect(member, &Control::KeyPress, this, [member](int keyAscii) {
            if (keyAscii == fullStop)
                member->setVisible(false);
        });
    }
}
