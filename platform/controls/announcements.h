#pragma once

class QMenu;
class QString;

namespace platform {

class Control;

// What screen readers hear as it happens. Each posts the accessibility
// event on the widget concerned, whatever describes that widget to them.

// Tells screen readers that the text a control shows changed.
void announceTextChange(Control *control, const QString &before, const QString &after);
// Tells screen readers that a control's name changed: it holds the text
// that the control shows.
void announceNameChange(Control *control);
// Tells screen readers that the keyboard now acts on a control that cannot
// hold the focus itself.
void announceFocus(Control *control);
// Tells screen readers that a control was placed on its form: it comes in,
// by its name, as a new child of the form.
void announcePlacement(Control *control);
// Tells screen readers that a control leaves its form, or no longer shows
// on it: it goes, by its name, from the form's children.
void announceRemoval(Control *control);
// Tells screen readers that a menu of the frame, or a form window's own
// menu, opened or closed.
void announceMenuOpen(QMenu *menu, bool open);

} // namespace platform
