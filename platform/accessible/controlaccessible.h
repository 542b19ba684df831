#pragma once

class QMenu;
class QString;

namespace platform {

class Control;

// Lets screen readers see every form and control as the user knows them:
// each control once, by the widget that takes its focus, with its role (the
// control's kind, or what the program made of it), its name (the accessible
// name given to it, or else the control's name with its index), its value
// and whether it is selected; a form's child window by the form's name when
// its caption is empty; and the frame's context menu while it is open. Safe
// to call repeatedly.
void installControlAccessibility();

// Tells screen readers that the text a control shows changed.
void announceTextChange(Control *control, const QString &before, const QString &after);
// Tells screen readers that the keyboard now acts on a control that cannot
// hold the focus itself.
void announceFocus(Control *control);
// Tells screen readers that a menu of the frame opened or closed.
void announceMenuOpen(QMenu *menu, bool open);

} // namespace platform
