/*
 * Turns changes to controls and menus into Qt accessibility events, each posted at once from a
 * local event object. With no assistive client active, every function returns before building one.
 */
#include "platform/controls/announcements.h"

#include "platform/controls/control.h"

#include <QAccessible>
#include <QMenu>

namespace platform {

void announceTextChange(Control *control, const QString &before, const QString &after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    // The whole text counts as replaced from position 0: "ab1" to "ab2" reports "ab1" removed and
    // "ab2" inserted.
    QAccessibleTextUpdateEvent event(control->accessibleNode(), 0, before, after);
    QAccessible::updateAccessibility(&event);
}

void announceNameChange(Control *control)
{
    // A caption change on a control that cannot be selected posts no name event.
    if (!QAccessible::isActive() || !control->isSelectable())
        return;
    QAccessibleEvent event(control->accessibleNode(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void announceFocus(Control *control)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control->accessibleNode(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void announcePlacement(Control *control)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control->accessibleNode(), QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
}

// Call it while the control still exists, since its accessible node is looked up here.
void announceRemoval(Control *control)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control->accessibleNode(), QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
}

void announceMenuOpen(QMenu *menu, bool open)
{
    if (!QAccessible::isActive())
        return;
    // The menu is itself the event's object, with no accessible node to look up.
    QAccessibleEvent event(menu, open ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
}

} // namespace platform
