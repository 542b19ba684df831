/*
 * Records changes to a document as undo steps and holds the document methods that replay them. A
 * change is made first and its step pushed afterwards, so the redo that the stack runs on a push
 * does nothing; later calls reach back() and forth(). Steps name controls by key instead of
 * pointer, because a control can be removed and loaded anew between two replays. Each replay looks
 * its control up, restores what the step covers and ends by setting the selection.
 */
#include "history.h"

#include "frmDesign.h"
#include "platform/controls/announcements.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"
#include "sizer/handles.h"

#include <QUndoStack>
#include <array>
#include <utility>

using namespace platform;

namespace history {

namespace {

// The names of the steps, made once: every step shares its text.
const QString &moveText()
{
    static const QString text = QStringLiteral("Move");
    return text;
}

const QString &resizeText()
{
    static const QString text = QStringLiteral("Resize");
    return text;
}

// The values index the verbs array in poolText, so the two orders must agree.
enum class Verb { Place, Delete, Hide };

// "Place Button", "Delete Label", ...
const QString &poolText(Verb verb, ControlKey member)
{
    // Built on the first call, with one text for each verb and pool. The pool number indexes it
    // directly, so the key must be that of a pool member, not of a handle.
    static const auto texts = [] {
        static const char *const verbs[] = {"Place", "Delete", "Hide"};
        std::array<std::array<QString, pools::table.size()>, std::size(verbs)> made;
        for (size_t v = 0; v < std::size(verbs); ++v) {
            for (size_t p = 0; p < pools::table.size(); ++p)
                made[v][p] = QStringLiteral("%1 %2").arg(QLatin1String(verbs[v]), QLatin1String(pools::table[p].stepName));
        }
        return made;
    }();
    return texts[size_t(verb)][size_t(member.pool)];
}

// An empty caption or text, or no picture: what a deletion leaves anyway.
bool isEmptyContent(const QVariant &content)
{
    // A variant that holds a null image is not itself null, so the image has to be asked.
    if (content.metaType() == QMetaType::fromType<TiledImage>())
        return content.value<TiledImage>().isNull();
    return content.isNull() || (content.metaType() == QMetaType::fromType<QString>() && content.toString().isEmpty());
}

bool isNudge(CControlSizer::Gesture gesture)
{
    return gesture != CControlSizer::Gesture::Drag;
}

} // namespace

// QUndoStack calls redo() as soon as a step is pushed, when the change already stands. That first
// call only sets the flag; from the second on, the change is really made again.
void Step::redo()
{
    if (std::exchange(m_taken, true))
        forth();
}

void Step::undo()
{
    back();
}

BoundsStep::BoundsStep(frmDesign *doc, ControlKey control, const ControlBounds &before, const ControlBounds &after,
                       CControlSizer::Gesture gesture)
    : Step(doc, before.sameSize(after) ? moveText() : resizeText())
    , m_before(before)
    , m_after(after)
    , m_control(control)
    , m_gesture(gesture)
{
}

// A nudge by each kind of key merges with the one before it; a drag never.
int BoundsStep::id() const
{
    // QUndoStack offers two commands for merging only if their ids are equal and not -1.
    return isNudge(m_gesture) ? int(m_gesture) : -1;
}

// Keeps the oldest start and takes the newest end. Nudges from Left 1200 to 1320 and then to 1440
// become one step, whose undo goes straight back to 1200. A nudge of another control stays a step
// of its own.
bool BoundsStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const BoundsStep *>(other);
    if (next->m_control != m_control)
        return false;
    m_after = next->m_after;
    // The merged step may change its kind: a size nudged up and back again with a move left over
    // is a "Move".
    setText(m_before.sameSize(m_after) ? moveText() : resizeText());
    // Nudged back to where it began: no step is left.
    setObsolete(m_after == m_before);
    return true;
}

void BoundsStep::back()
{
    if (Control *c = doc()->controlAt(m_control))
        m_before.applyTo(c);
    doc()->showSelection(m_control);
}

void BoundsStep::forth()
{
    if (Control *c = doc()->controlAt(m_control))
        m_after.applyTo(c);
    doc()->showSelection(m_control);
}

// `before` is null when the placement loaded a new member, and otherwise tells where a member
// already in the document stood. back() and forth() both choose their way by it.
PlaceStep::PlaceStep(frmDesign *doc, ControlKey member, int16_t counterBefore, int16_t counterAfter,
                     ControlKey selectedBefore, const MemberPlace *before, const ControlBounds &after)
    : Step(doc, poolText(Verb::Place, member))
    , m_before(before ? std::make_unique<const MemberPlace>(*before) : nullptr)
    , m_after(after)
    , m_member(member)
    , m_selectedBefore(selectedBefore)
    , m_counterBefore(counterBefore)
    , m_counterAfter(counterAfter)
{
}

void PlaceStep::back()
{
    // The counter goes back too, so that the next placement takes the same member as it would have
    // before this one.
    doc()->counterOf(m_member) = m_counterBefore;
    if (Control *c = doc()->controlAt(m_member)) {
        if (m_before)
            doc()->standAgain(c, *m_before);
        else
            doc()->takeOut(c);
    }
    doc()->showSelection(m_selectedBefore);
}

void PlaceStep::forth()
{
    doc()->counterOf(m_member) = m_counterAfter;
    // A member that was there before the placement is still there after an undo and is only looked
    // up; one that the undo took out has to be loaded again.
    Control *c = m_before ? doc()->controlAt(m_member) : doc()->loadMember(m_member);
    if (c) {
        doc()->showPlaced(c, m_after);
        // A placement done again is heard as the first one was.
        step([&] { announcePlacement(c); });
    }
    doc()->showSelection(m_member);
}

// Empty content is kept as a null pointer, so a step carries a variant only when undo has
// something to put back.
DeleteStep::DeleteStep(frmDesign *doc, ControlKey member, int16_t counterBefore, int16_t counterAfter,
                       const MemberPlace &before, const QVariant &cleared)
    : Step(doc, poolText(Verb::Delete, member))
    , m_before(before)
    , m_cleared(isEmptyContent(cleared) ? nullptr : std::make_unique<const QVariant>(cleared))
    , m_member(member)
    , m_counterBefore(counterBefore)
    , m_counterAfter(counterAfter)
{
}

void DeleteStep::back()
{
    doc()->counterOf(m_member) = m_counterBefore;
    // Deleting member 0 only clears and hides it, so it can be looked up; a later member was
    // removed and must be loaded.
    Control *c = m_member.index == 0 ? doc()->controlAt(m_member) : doc()->loadMember(m_member);
    if (c) {
        if (m_cleared)
            step([&] { setMember(c, pools::table[size_t(m_member.pool)].clearedProperty, *m_cleared); });
        else
            doc()->clearContent(c);
        // Comes after the content, because it ends by making the member visible again.
        doc()->standAgain(c, m_before);
    }
    doc()->showSelection(m_member);
}

void DeleteStep::forth()
{
    doc()->counterOf(m_member) = m_counterAfter;
    if (Control *c = doc()->controlAt(m_member))
        doc()->removeMember(c);
    doc()->showSelection({});
}

HideStep::HideStep(frmDesign *doc, ControlKey button, ControlKey selected)
    : Step(doc, poolText(Verb::Hide, button))
    , m_button(button)
    , m_selected(selected)
{
}

// Hiding a button leaves the selection alone, so both directions show the same one.
void HideStep::back()
{
    if (Control *c = doc()->controlAt(m_button))
        c->setVisible(true);
    doc()->showSelection(m_selected);
}

void HideStep::forth()
{
    if (Control *c = doc()->controlAt(m_button))
        c->setVisible(false);
    doc()->showSelection(m_selected);
}

} // namespace history

using history::ControlKey;
using history::MemberPlace;

bool frmDesign::inputHeldByGesture() const
{
    return m_sizer && m_sizer->Dragging();
}

// Handles are recognised by pointer, pool members by name and index. A null control, one outside
// an array or one of an unlisted name gives a key that names nothing, which controlAt turns into
// null.
ControlKey frmDesign::keyOf(const Control *ctl) const
{
    if (!ctl)
        return {};
    for (int id = 0; m_sizer && id < handles::Count; ++id) {
        if (ctl == m_sizer->handle(handles::Id(id)))
            return {ControlKey::handles, int16_t(id)};
    }
    if (!ctl->isArrayMember())
        return {};
    for (size_t p = 0; p < pools::table.size(); ++p) {
        if (ctl->Name().compare(QLatin1String(pools::table[p].name), Qt::CaseInsensitive) == 0)
            return {int8_t(p), int16_t(ctl->Index())};
    }
    return {};
}

Control *frmDesign::controlAt(ControlKey key) const
{
    if (!key.names())
        return nullptr;
    if (key.pool == ControlKey::handles)
        return m_sizer ? m_sizer->handle(handles::Id(key.index)) : nullptr;
    const QString name = QLatin1String(pools::table[size_t(key.pool)].name);
    // Asked first, so that a member no longer in the document gives null and Member is not called
    // for it.
    return hasMember(name, key.index) ? Member(name, key.index) : nullptr;
}

// Returns a reference, since the steps assign the counter through it.
int16_t &frmDesign::counterOf(ControlKey member)
{
    return this->*pools::table[size_t(member.pool)].counter;
}

// Where a member stands: the stacking order by the control just above it,
// which is there again whenever the member is to stand there again.
MemberPlace frmDesign::placeOf(Control *member)
{
    MemberPlace place{ControlBounds::of(member), {}, int16_t(Controls().Position(member)), member->Visible()};
    const QObjectList &siblings = children();
    // Later children are stacked higher in Qt, so the search runs upwards from the member. With
    // children A, member, B, C, where B has been taken out, `under` becomes the key of C. With
    // nothing above, it stays empty and standAgain leaves the stacking order alone.
    for (qsizetype i = siblings.indexOf(member) + 1; i < siblings.size(); ++i) {
        auto *above = qobject_cast<Control *>(siblings.at(i));
        // A member taken out stays a child until its widget goes.
        if (above && Controls().Position(above) >= 0) {
            place.under = keyOf(above);
            break;
        }
    }
    return place;
}

Control *frmDesign::loadMember(ControlKey key)
{
    return LoadMember(QLatin1String(pools::table[size_t(key.pool)].name), key.index);
}

// Stacking among the widgets and the position in Controls are two separate orders, and both are
// restored. Visibility comes last, so the member shows up already in its place.
void frmDesign::standAgain(Control *member, const MemberPlace &place)
{
    place.bounds.applyTo(member);
    if (Control *above = controlAt(place.under))
        member->stackUnder(above);
    step([&] { Controls().MoveTo(member, place.position); });
    member->setVisible(place.visible);
}

void frmDesign::showPlaced(Control *member, const ControlBounds &bounds)
{
    bounds.applyTo(member);
    m_sizer->AttachControl(member);
    bringToFront(member);
    member->setVisible(true);
}

void frmDesign::clearContent(Control *member)
{
    step([&] {
        if (const pools::Pool *pool = pools::byName(member->Name().toLower())) {
            const char *property = pool->clearedProperty;
            // A picture property is cleared with an empty picture value, the others with an empty
            // text.
            if (qstrcmp(property, "Picture") == 0)
                setMember(member, property, QVariant::fromValue(LoadPicture()));
            else
                setMember(member, property, QString());
        }
    });
}

// The handles go first, as they may surround the control that is about to vanish. DeleteStep::back
// relies on the split below: index 0 stays in the document, higher ones leave it.
void frmDesign::removeMember(Control *member)
{
    step([&] { m_sizer->HideHandles(); });
    if (stepCondition([&] { return member->Index() == 0; })) {
        clearContent(member);
        step([&] { member->setVisible(false); });
    } else {
        step([&] { Controls().Remove(member->Name(), member->Index()); });
    }
}

// The handles stay up for the selection that follows: Qt's show of each of
// them again would look for the widget under the pointer.
void frmDesign::takeOut(Control *member)
{
    step([&] { Controls().Remove(member->Name(), member->Index()); });
}

// A key that finds no control hides the handles, and the readout is then sent out empty.
void frmDesign::showSelection(ControlKey key)
{
    if (Control *c = controlAt(key))
        m_sizer->AttachControl(c);
    else
        m_sizer->HideHandles();
    showSelectionReadout();
}

// Call it after the change, with `before` taken ahead of it: the end bounds are read from the
// control now. A control without a key leaves no step.
void frmDesign::recordBounds(Control *ctl, const ControlBounds &before, CControlSizer::Gesture gesture)
{
    const ControlKey key = keyOf(ctl);
    if (key.names())
        m_history->push(new history::BoundsStep(this, key, before, ControlBounds::of(ctl), gesture));
}

// A button already hidden leaves no step, so undo never shows one that this call did not hide.
void frmDesign::hideByFullStop(Control *button)
{
    if (!button->Visible())
        return;
    button->setVisible(false);
    m_history->push(new history::HideStep(this, keyOf(button), keyOf(selectedControl())));
}
