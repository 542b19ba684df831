/*
 * Lets a form's controls be counted, found, added and removed by name, working directly on the
 * form's own list. Names match whatever their case. Adding resolves the kind to a meta-object,
 * constructs the control through it and hands it to the form; removing accepts only controls that
 * did not come with the form.
 */
#include "platform/windows/controlscollection.h"

#include "platform/controls/commandbutton.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"
#include "platform/controls/label.h"
#include "platform/core/members.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"

namespace platform {

namespace {

// The kinds of control that can be made by name, under this platform's own
// class names, whatever their case.
const QMetaObject *kindNamed(const QString &kind)
{
    static const std::pair<const char *, const QMetaObject *> kinds[] = {
        {"PictureBox", &PictureBox::staticMetaObject},
        {"TextBox", &TextBox::staticMetaObject},
        {"CommandButton", &CommandButton::staticMetaObject},
        {"Label", &Label::staticMetaObject},
    };
    for (const auto &[name, meta] : kinds) {
        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return meta;
    }
    fail(QStringLiteral("there is no kind of control called \"%1\"").arg(kind));
}

bool sameName(const Control *control, const QString &name)
{
    return control->Name().compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

Control *createControl(const QMetaObject *kind, QWidget *parent)
{
    // Works only for a class whose constructor taking a QWidget pointer is marked Q_INVOKABLE;
    // otherwise newInstance gives null.
    QObject *object = kind->newInstance(Q_ARG(QWidget *, parent));
    if (!object)
        fail(QStringLiteral("a %1 could not be made").arg(bareClassName(kind)));
    // Nothing checks this cast, so callers must pass the meta-object of a class derived from
    // Control.
    return static_cast<Control *>(object);
}

int ControlsCollection::Count() const
{
    return int(m_form->m_controls.size());
}

Control *ControlsCollection::Item(int position) const
{
    // Positions run from 0 to Count() - 1.
    if (position < 0 || position >= Count())
        fail(QStringLiteral("there is no control at position %1 of %2").arg(position).arg(Count()));
    return m_form->m_controls[size_t(position)];
}

Control *ControlsCollection::Item(const QString &name) const
{
    for (Control *control : m_form->m_controls) {
        // Where members of a control array share a name, the first in the form's order is
        // returned.
        if (sameName(control, name))
            return control;
    }
    fail(QStringLiteral("no control is named \"%1\"").arg(name));
}

Control *ControlsCollection::Add(const QString &kind, const QString &name)
{
    // Kind and name are both settled before the control is made, so a refusal leaves nothing
    // behind on the form.
    const QMetaObject *meta = kindNamed(kind);
    if (name.isEmpty())
        fail(QStringLiteral("a new control needs a name"));
    for (Control *control : m_form->m_controls) {
        if (sameName(control, name))
            fail(QStringLiteral("a control named \"%1\" is there already").arg(name));
    }
    Control *control = createControl(meta, m_form);
    control->setName(name);
    // A new control stays unseen until the caller shows it.
    control->hide();
    m_form->joinAtRunTime(control);
    return control;
}

void ControlsCollection::Remove(const QString &name, int index)
{
    Control *found = nullptr;
    int matches = 0;
    for (Control *control : m_form->m_controls) {
        if (!sameName(control, name))
            continue;
        ++matches;
        // A negative index asks by name alone; otherwise only an array member with that very index
        // fits.
        if (index < 0 || (control->isArrayMember() && control->Index() == index))
            found = control;
    }
    // With "cmd" held by members 0 and 1, index -1 counts two matches and fails, while index 1
    // finds the second. Index 0 on a control outside any array finds nothing and fails too.
    if (!found || (index < 0 && matches > 1))
        fail(QStringLiteral("\"%1\" names no single control").arg(name));
    if (found->isDesignControl())
        fail(QStringLiteral("\"%1\" came with the form and cannot be removed").arg(name));
    m_form->takeOut(found);
}

} // namespace platform
