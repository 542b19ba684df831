#include "frmDesign.h"

#include "history.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"
#include "platform/display/scale.h"
#include "pools.h"
#include "sizer/CControlSizer.h"

#include <QUndoStack>
#include <algorithm>

using namespace platform;

void frmDesign::addControl(const QString &ctlType)
{
    const QString key = ctlType.toLower();
    if (key == QLatin1String("browser"))
        return;
    if (const pools::Pool *pool = pools::byKey(key))
        place(*pool, nullptr, false);
    else
        step([&] { m_sizer->AttachControl(nullptr); }); // a key of no pool selects nothing
}

// Takes a member as a placement does: member 0 while the counter is 0, else
// a new member at the counter's index, or when that member is present the
// first absent index above it. A paste and a duplicate always add a control:
// they take the first member from the counter's index (or 0 below it) that
// is not in use, member 0 too while it is shown (a new document's picture
// box), and the counter follows the member taken.
void frmDesign::place(const pools::Pool &pool, const clipboard::ControlCopy *copy, bool duplicate)
{
    const int8_t poolAt = int8_t(&pool - pools::table.data());
    const QString name = QLatin1String(pool.name);
    const members::ControlKey selectedBefore = m_members.keyOf(selectedControl());
    const int16_t counterBefore = m_members.counter({poolAt, 0});
    int taken = counterBefore;
    if (copy) {
        taken = std::max(taken, 0);
        if (taken == 0 && hasMember(name, 0) && Member(name, 0)->Visible())
            taken = 1;
    }
    while (taken > 0 && hasMember(name, taken))
        ++taken;
    if (taken < 0 || taken > 32767 || !hasMember(name, 0)) {
        // No member to take, and nothing is selected; below 0 the counter
        // still rises.
        if (taken < 0)
            m_members.setCounter({poolAt, 0}, int16_t(counterBefore + 1));
        step([&] { m_sizer->AttachControl(nullptr); });
        return;
    }
    Control *zero = Member(name, 0);
    std::optional<history::PlaceStep::Before> before;
    if (taken == 0)
        before = history::PlaceStep::Before{m_members.placeOf(zero), copy ? members::Members::contentOf(zero) : QVariant()};
    // A new member takes the size of the lowest one, member 0.
    ControlBounds after = ControlBounds::of(zero);
    if (copy) {
        after = pastePlace(*copy);
    } else {
        step([&] {
            const float left = toSingle(double(Width()) / 2 - double(after.Width) / 2);
            const float top = toSingle(double(Height()) / 2 - double(after.Height) / 2);
            after.Left = left;
            after.Top = top;
        });
    }
    // At 32767 the counter cannot rise; the member is placed all the same.
    const int16_t counterAfter = taken < 32767 ? int16_t(taken + 1) : counterBefore;
    const history::Arrival arrival = !copy ? history::Arrival::Place
                                     : duplicate ? history::Arrival::Duplicate
                                                 : history::Arrival::Paste;
    m_history->push(new history::PlaceStep(this, arrival, {poolAt, int16_t(taken)}, counterBefore, counterAfter,
                                           selectedBefore, before,
                                           after, copy ? std::optional<QVariant>(copy->content) : std::nullopt,
                                           copy ? copy->kept : QList<uiform::KeptProperty>()));
}

// The copy's place, one grid step right and down for each control that
// stands there already, the whole control inside the document.
ControlBounds frmDesign::pastePlace(const clipboard::ControlCopy &copy) const
{
    ControlBounds at = copy.bounds;
    const float right = std::max(0.0f, ScaleWidth() - at.Width);
    const float bottom = std::max(0.0f, ScaleHeight() - at.Height);
    auto inside = [&](float left, float top) {
        at.Left = std::clamp(left, 0.0f, right);
        at.Top = std::clamp(top, 0.0f, bottom);
    };
    auto taken = [&] {
        auto *form = const_cast<frmDesign *>(this);
        for (int i = 0; i < form->Controls().Count(); ++i) {
            const Control *c = form->Controls().Item(i);
            if (c->isArrayMember() && c->Visible() && c->Left() == at.Left && c->Top() == at.Top)
                return true;
        }
        return false;
    };
    const float stepX = ScaleX(float(m_sizer->GridSize()), Pixels, ScaleMode());
    const float stepY = ScaleY(float(m_sizer->GridSize()), Pixels, ScaleMode());
    inside(at.Left, at.Top);
    while (taken()) {
        const ControlBounds was = at;
        inside(at.Left + stepX, at.Top + stepY);
        // Against the document's far corner no step is left to take.
        if (at == was)
            break;
    }
    return at;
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
    deleteSelection(false);
}

void frmDesign::cutSelection()
{
    deleteSelection(true);
}

// The control the user sees selected goes, whatever holds the focus.
void frmDesign::deleteSelection(bool cut)
{
    Control *ctl = selectedControl();
    if (!ctl)
        return;
    ++m_deletions;
    const members::ControlKey member = m_members.keyOf(ctl);
    if (!member.namesMember()) {
        // A handle or a control of no pool: it hides, and no step is kept.
        m_members.removeMember(ctl);
        step([&] { showSelectionReadout(); });
        return;
    }
    const int16_t counterBefore = m_members.counter(member);
    const int16_t counterAfter = counterBefore > 0 ? int16_t(counterBefore - 1) : counterBefore;
    QVariant cleared;
    step([&] { cleared = members::Members::contentOf(ctl); });
    m_history->push(new history::DeleteStep(this, cut ? history::Departure::Cut : history::Departure::Delete, member,
                                            counterBefore, counterAfter, m_members.placeOf(ctl), cleared));
}

std::optional<clipboard::ControlCopy> frmDesign::copyOfSelection() const
{
    const Control *ctl = selectedControl();
    const members::ControlKey member = m_members.keyOf(ctl);
    if (!member.namesMember())
        return std::nullopt;
    return clipboard::ControlCopy{member.pool, ControlBounds::of(ctl), members::Members::contentOf(ctl),
                                  m_fileRecord.members.value(formfile::Record::keyOf(member)).kept};
}

void frmDesign::paste(const clipboard::ControlCopy &copy)
{
    if (copy.pool >= 0 && size_t(copy.pool) < pools::table.size())
        place(pools::table[size_t(copy.pool)], &copy, false);
}

void frmDesign::duplicateSelection()
{
    if (const auto copy = copyOfSelection())
        place(pools::table[size_t(copy->pool)], &*copy, true);
}

void frmDesign::hideByFullStop(Control *button)
{
    if (!button->Visible())
        return;
    m_history->push(new history::HideStep(this, m_members.keyOf(button), m_members.keyOf(selectedControl())));
}

void frmDesign::recordBounds(Control *ctl, const ControlBounds &before, CControlSizer::Gesture gesture)
{
    const members::ControlKey key = m_members.keyOf(ctl);
    if (key.names())
        m_history->push(new history::BoundsStep(this, key, before, ControlBounds::of(ctl), gesture));
}

int16_t frmDesign::TextBoxCount() const
{
    return m_members.counter({0, 0});
}

int16_t frmDesign::ButtonCount() const
{
    return m_members.counter({1, 0});
}

int16_t frmDesign::TextCount() const
{
    return m_members.counter({2, 0});
}

int16_t frmDesign::PictCount() const
{
    return m_members.counter({3, 0});
}
