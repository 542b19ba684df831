#include "frmDesign.h"

#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/painting/tiledimage.h"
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
                fail(QStringLiteral("%1(%2) is out of range: an index runs from 0 to 32767").arg(name).arg(taken));
            counter = incremented(int16_t(taken));
        });
    }
    step([&] {
        Control *c = must(ctl);
        c->Move(toSingle(double(Width()) / 2 - double(c->Width()) / 2), toSingle(double(Height()) / 2 - double(c->Height()) / 2));
    });
    step([&] { m_sizer->AttachControl(ctl); });
    step([&] { bringToFront(must(ctl)); });
    step([&] { must(ctl)->setVisible(true); });
}

// A placed control comes in front of the document's other controls, so that
// what the handles frame is what the user sees and presses; the handles stay
// in front of it.
void frmDesign::bringToFront(Control *ctl)
{
    QWidget *lowestHandle = nullptr;
    for (QObject *child : children()) {
        for (int id = 0; id < handles::Count && !lowestHandle; ++id) {
            if (child == m_sizer->handle(handles::Id(id)))
                lowestHandle = m_sizer->handle(handles::Id(id));
        }
        if (lowestHandle)
            break;
    }
    ctl->raise();
    if (lowestHandle)
        ctl->stackUnder(lowestHandle);
}

void frmDesign::DeleteCtrl()
{
    // The control the user sees selected, whatever holds the focus.
    Control *ctl = selectedControl();
    if (!ctl)
        return;
    ++m_deletions;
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
    step([&] { showSelectionReadout(); });
}
