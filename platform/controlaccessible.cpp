/*
 * Hands Qt a factory that wraps a Control in an accessible interface. Role, name and value are
 * read from the control at each query, so later changes show.
 */
#include "controlaccessible.h"

#include "control.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(Control *control)
        : QAccessibleWidget(control, control->accessibleRole())
    {
    }

    QAccessible::Role role() const override { return control()->accessibleRole(); }

    QString text(QAccessible::Text t) const override
    {
        const Control *c = control();
        switch (t) {
        case QAccessible::Name:
            if (!c->accessibleName().isEmpty())
                return c->accessibleName();
            // Index() fails outside an array, hence the test first; a member "Key" with index 2
            // reads as "Key(2)".
            return c->isArrayMember() ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        case QAccessible::Value:
            return c->accessibleValue();
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    Control *control() const { return static_cast<Control *>(widget()); }
};

QAccessibleInterface *controlInterface(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<Control *>(object))
        return new ControlAccessible(control);
    // Null lets Qt try its other factories for this object.
    return nullptr;
}

} // namespace

void installControlAccessibility()
{
    // The initialiser runs on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
