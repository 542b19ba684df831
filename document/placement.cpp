#include "frmDesign.h"

#include "platform/control.h"
#include "platform/errors.h"
#include "platform/members.h"
#include "platform/numbers.h"
#include "pools.h"
#include "sizer/CControlSizer.h"

using namespace platform;

void frmDesign::addControl(const QString &ctlType)
{
    const QString key = ctlType.toLower();
    if (key == QLatin1String("browser"))
        return;

    Control *ctl = nullptr;
    if (const pools::Pool *pool = pools::byKey(key)) {
        int16_t &counter = this->*pool->counter;
        const QString name = QLatin1String(pool->name);
        int taken = counter;
        step([&] {
            if (counter == 0) {
                ctl = Member(name, 0);
                return;
            }
            // A placement always brings a new control: when the counter's
            // member is present, the first absent index above it is taken.
            while (hasMember(name, taken))
                ++taken;
            ctl = LoadMember(name, taken);
        });
        step([&] {
            if (taken > 32767)
                fail(QStringLiteral("Overflow"));
            counter = incremented(int16_t(taken));
        });
    }
    step([&] {
        Control *c = must(ctl);
        c->Move(toSingle(double(Width()) / 2 - double(c->Width()) / 2), toSingle(double(Height()) / 2 - double(c->Height()) / 2));
    });
    step([&] { m_sizer->AttachControl(ctl); });
    step([&] { must(ctl)->setVisible(true); });
}

void frmDesign::DeleteCtrl()
{
    // The control the user sees selected, whatever holds the focus.
    Control *ctl = m_sizer && m_sizer->handlesShown() ? m_sizer->AttachedControl() : nullptr;
    if (!ctl)
        return;
    const QString name = ctl->Name();
    step([&] {
        if (const pools::Pool *pool = pools::byName(name.toLower())) {
            int16_t &counter = this->*pool->counter;
            if (counter > 0)
                counter = decremented(counter);
        }
    });
    step([&] { m_sizer->HideHandles(); });
    if (stepCondition([&] { return ctl->Index() == 0; })) {
        step([&] {
            if (const pools::Pool *pool = pools::byName(ctl->Name().toLower())) {
                const char *property = pool->clearedProperty;
                if (qstrcmp(property, "Picture") == 0)
                    setMember(ctl, property, QVariant::fromValue(LoadPicture()));
                else
                    setMember(ctl, property, QString());
            }
        });
        step([&] { ctl->setVisible(false); });
    } else {
        step([&] { Controls().Remove(ctl->Name(), ctl->Index()); });
    }
}
