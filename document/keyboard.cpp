#include "frmDesign.h"

#include "platform/controls/announcements.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/input/pointercapture.h"
#include "pools.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace platform;

// A member of a pool is known to screen readers by its kind and index, and
// as something the user selects.
void frmDesign::describe(Control *member)
{
    const pools::Pool *pool = pools::byName(member->Name().toLower());
    if (!pool || !member->isArrayMember())
        return;
    member->setAccessibleName(QStringLiteral("%1 %2").arg(QLatin1String(pool->spokenName)).arg(member->Index()));
    member->setSelectable(true);
}

// The controls on view that the user placed, in tab order: the order in
// which they joined the document.
QList<Control *> frmDesign::placedControls()
{
    QList<Control *> placed;
    for (int i = 0; i < Controls().Count(); ++i) {
        Control *control = Controls().Item(i);
        if (control->Visible() && control->isArrayMember() && pools::byName(control->Name().toLower()))
            placed.append(control);
    }
    return placed;
}

// Selects as a press and a click do. A control that cannot hold the focus
// leaves it with the document itself, and screen readers hear of it.
void frmDesign::selectByKeyboard(Control *ctl)
{
    m_sizer->AttachControl(ctl);
    if (ctl->accessibleNode()->focusPolicy() & Qt::TabFocus) {
        step([&] { ctl->SetFocus(); });
    } else {
        setFocus(Qt::TabFocusReason);
        announceFocus(ctl);
    }
    showBounds(ctl);
}

// The keyboard follows what a step or a paste leaves selected, so that a
// key acts on what the user sees framed: the selected control takes the
// focus, or, one that cannot hold it (a label), the document itself. Only in
// the current document: Qt's workspace makes the document whose control
// takes the focus the active one.
void frmDesign::focusSelection()
{
    Control *ctl = selectedControl();
    if (!ctl || !ctl->isVisible())
        return;
    if (QMdiSubWindow *window = subWindow(); window && window->mdiArea() && window->mdiArea()->currentSubWindow() != window)
        return;
    if (ctl->accessibleNode()->focusPolicy() & Qt::TabFocus)
        step([&] { ctl->SetFocus(); });
    else
        setFocus(Qt::OtherFocusReason);
}

// With no control selected yet (a new document, whose first control holds
// the focus without handles), the first Tab or Shift+Tab selects the control
// that holds the focus, so that focus and selection agree from then on.
// Otherwise it goes on from the selection, or from the focus once Escape or a
// deletion took the selection away.
void frmDesign::tabTo(bool next)
{
    const QList<Control *> placed = placedControls();
    const bool shown = m_sizer && m_sizer->handlesShown();
    Control *current = shown ? m_sizer->AttachedControl() : Control::owning(QApplication::focusWidget());
    const qsizetype at = placed.indexOf(current);
    if (!shown && m_sizer && !m_sizer->AttachedControl() && at >= 0) {
        selectByKeyboard(current);
        return;
    }
    const qsizetype to = at < 0 ? (next ? 0 : placed.size() - 1) : at + (next ? 1 : -1);
    if (to < 0 || to >= placed.size())
        leaveFocus(next);
    else
        selectByKeyboard(placed.at(to));
}

bool frmDesign::enterFocus(bool first)
{
    const QList<Control *> placed = placedControls();
    if (placed.isEmpty())
        return false;
    selectByKeyboard(first ? placed.first() : placed.last());
    return true;
}

bool frmDesign::previewKey(const QKeyEvent *event)
{
    // A button held keeps the keyboard to its gesture: the capture holds
    // every key but Escape back, and Escape here only forgets a press on a
    // body that has not become a move yet (a drag's own Escape is the
    // sizer's, seen before any widget's).
    if (PointerCapture::isActive()) {
        if (event->key() == Qt::Key_Escape)
            m_bodyPress = {};
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && !(modifiers & ~Qt::ShiftModifier))) {
        tabTo(event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier);
        return true;
    }
    // Escape leaves the controls for the document itself, as a press and a
    // double-click on its empty surface do: no control framed, and the
    // document's own bounds in the readout. During a drag it gives the drag
    // up instead, before the document sees it.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && m_sizer && !m_sizer->Dragging()) {
        m_sizer->HideHandles();
        showReadout(Left(), Top(), Height(), Width());
        return true;
    }
    Control *selected = m_sizer && m_sizer->handlesShown() && !m_sizer->Dragging() ? m_sizer->AttachedControl() : nullptr;
    if (!selected)
        return false;
    const int key = event->key();
    if ((key == Qt::Key_Menu && modifiers == Qt::NoModifier) || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        emit keyboardMenuWanted(selected);
        return true;
    }
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    int columns = 0;
    int rows = 0;
    switch (key) {
    case Qt::Key_Left:
        columns = -1;
        break;
    case Qt::Key_Right:
        columns = 1;
        break;
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    default:
        return false;
    }
    m_sizer->Nudge(columns, rows, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    return true;
}
