/*
 * Keeps the bounds of a form's controls in the settings store and puts them back. Both passes walk
 * the bound form's controls, skip those tagged as sizer handles, and build the same key for each
 * bound, so a change to the key or the word list loses what was stored. Saving without a form is
 * an error, loading without one does nothing.
 */
#include "CControlSizer.h"

#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/core/settings.h"

#include <QCoreApplication>

using namespace platform;

namespace {

constexpr const char *words[] = {"Left", "Top", "Width", "Height"};

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

} // namespace

QString CControlSizer::storeKey(const Control *control, const char *word)
{
    // Members of one array share a name; each but the first gets its index,
    // so that every member keeps bounds of its own.
    const QString name = control->Name();
    // Index 2 of Pict gives "Pict(2)Left", while index 0 gives plain "PictLeft".
    if (control->isArrayMember() && control->Index() > 0)
        return QStringLiteral("%1(%2)%3").arg(name).arg(control->Index()).arg(QLatin1String(word));
    return name + QLatin1String(word);
}

void CControlSizer::SaveControls()
{
    Form *form = m_boundForm;
    if (!form)
        fail(QStringLiteral("the sizer is bound to no form whose controls it could save"));
    SettingsSession session;
    const int count = form->Controls().Count();
    for (int i = 0; i < count; ++i) {
        const Control *control = form->Controls().Item(i);
        if (control->Tag().contains(QLatin1String(handles::tag)))
            continue;
        for (const char *word : words) {
            const QString text = singleToStoreText(getMember(control, word).toFloat());
            SaveSetting(applicationTitle(), form->Name(), storeKey(control, word), text);
        }
    }
    // Committed once, after the last bound of the last control.
    session.commit();
}

void CControlSizer::LoadControls()
{
    Form *form = m_boundForm;
    if (!form)
        return;
    SettingsSession session;
    // Starts at 0, so a count that cannot be read leaves the loop nothing to do.
    int count = 0;
    step([&] { count = form->Controls().Count(); });
    for (int i = 0; i < count; ++i) {
        Control *control = nullptr;
        step([&] { control = form->Controls().Item(i); });
        if (!control || stepCondition([&] { return control->Tag().contains(QLatin1String(handles::tag)); }))
            continue;
        for (const char *word : words) {
            step([&] {
                // The present bound is the default: a control with no stored entry is given back
                // the value it has.
                const QString current = singleToStoreText(getMember(control, word).toFloat());
                setMember(control, word, GetSetting(applicationTitle(), form->Name(), storeKey(control, word), current));
            });
        }
    }
}
