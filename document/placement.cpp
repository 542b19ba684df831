#include "frmDesign.h"

#include "platform/controls/announcements.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"
#include "sizer/CControlSizer.h"

#include <optional>

using namespace platform;

void frmDesign::addControl(const QString &ctlType)
{
    const QString key = ctlType.toLower();
    if (key == QLatin1String("browser"))
        return;

    Control *ctl = nullptr;
    const pools::Pool *pool = pools::byKey(key);
    const history::ControlKey selectedBefore = keyOf(selectedControl());
    int16_t counterBefore = 0;
    std::optional<history::MemberPlace> before;
    if (pool) {
        int16_t &counter = this->*pool->counter;
        counterBefore = counter;
        const QString name = QLatin1String(pool->name);
        int taken = counter;
        step([&] {
            if (counter == 0) {
                ctl = Member(name, 0);
                before = placeOf(ctl);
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
    step([&] { announcePlacement(must(ctl)); });
    const history::ControlKey placed = keyOf(ctl);
    if (placed.names()) {
        m_history->push(new history::PlaceStep(this, placed, counterBefore, counterOf(placed), selectedBefore,
                                              before ? &*before : nullptr, ControlBounds::of(ctl)));
    }
}

// A placed control comes in front of the document's other controls, so that
// what the handles frame is what the user sees and presses; the handles stay
// in front of it.
void frmDesign::bringToFront(Control *ctl)
{
    // The handles stay at the top of the stack, so the lowest of them is
    // found among the last few children rather than the whole pool.
    const QObjectList &stack = children();
    QWidget *lowestHandle = nullptr;
    int handlesSeen = 0;
    for (auto it = stack.crbegin(); it != stack.crend() && handlesSeen < handles::Count; ++it) {
        for (int id = 0; id < handles::Count; ++id) {
            if (*it == m_sizer->handle(handles::Id(id))) {
                lowestHandle = m_sizer->handle(handles::Id(id));
                ++handlesSeen;
                break;
            }
        }
    }
    // Directly below the lowest handle, which is in front of every other control.
    if (lowestHandle)
        ctl->stackUnder(lowestHandle);
    else
        ctl->raise();
}

void frmDesign::DeleteCtrl()
{
    // The control the user sees selected, whatever holds the focus.
    Control *ctl = selectedControl();
    if (!ctl)
        return;
    ++m_deletions;
    const history::ControlKey member = keyOf(ctl);
    const history::MemberPlace before = placeOf(ctl);
    QVariant cleared;
    int16_t counterBefore = 0;
    step([&] {
        if (const pools::Pool *pool = pools::byName(ctl->Name().toLower())) {
            cleared = getMember(ctl, pool->clearedProperty);
            int16_t &counter = this->*pool->counter;
            counterBefore = counter;
            if (counter > 0)
                counter = decremented(counter);
        }
    });
    removeMember(ctl);
    if (member.names() && member.pool != history::ControlKey::handles)
        m_history->push(new history::DeleteStep(this, member, counterBefore, counterOf(member), before, cleared));
    step([&] { showSelectionReadout(); });
}
