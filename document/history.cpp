/*
 * Carries out and reverts the changes of a design document as commands on its undo stack. Qt calls
 * redo() and undo(), which run a step's forth() and back() inside an error guard. Steps name their
 * control by key and look it up at each run, because a member that is taken out and loaded again
 * is another object. Placing and deleting set the pool's counter and swap the file record's entry
 * before they touch the control, and each step ends by showing a selection.
 */
#include "history.h"

#include "frmDesign.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "pools.h"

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

// The values index the words in poolText, so both lists must keep the same order.
enum class Verb { Place, Paste, Duplicate, Delete, Cut, Hide };

// "Place Button", "Delete Label", "Paste Text Box", ...
const QString &poolText(Verb verb, ControlKey member)
{
    // Built on the first call, one row for each verb and one column for each pool. Verb::Delete
    // has the value 3, so its texts stand in row 3, which is made from "Delete".
    static const auto texts = [] {
        static const char *const verbs[] = {"Place", "Paste", "Duplicate", "Delete", "Cut", "Hide"};
        std::array<std::array<QString, pools::table.size()>, std::size(verbs)> made;
        for (size_t v = 0; v < std::size(verbs); ++v) {
            for (size_t p = 0; p < pools::table.size(); ++p)
                made[v][p] = QStringLiteral("%1 %2").arg(QLatin1String(verbs[v]), QLatin1String(pools::table[p].stepName));
        }
        return made;
    }();
    return texts[size_t(verb)][size_t(member.pool)];
}

// "Change Button Text", "Change Label Text", ...
const QString &changeText(ControlKey member)
{
    static const auto texts = [] {
        std::array<QString, pools::table.size()> made;
        for (size_t p = 0; p < pools::table.size(); ++p)
            made[p] = QStringLiteral("Change %1 Text").arg(QLatin1String(pools::table[p].stepName));
        return made;
    }();
    return texts[size_t(member.pool)];
}

// Place leaves the switch and shares the return at the end, so that every path gives a verb.
Verb verbOf(Arrival arrival)
{
    switch (arrival) {
    case Arrival::Paste:
        return Verb::Paste;
    case Arrival::Duplicate:
        return Verb::Duplicate;
    case Arrival::Place:
        break;
    }
    return Verb::Place;
}

bool isNudge(CControlSizer::Gesture gesture)
{
    return gesture != CControlSizer::Gesture::Drag;
}

} // namespace

// Undo and Redo come from the Edit menu's entries, whose triggers are
// signals, and the first redo from a push: an error stays here.
void Step::redo()
{
    // QUndoStack::push calls redo() at once. A step whose change already stands skips that one
    // call; the exchange clears the flag, so a redo after an undo does run.
    if (std::exchange(m_madeAlready, false))
        return;
    guarded(FixedHandlerName{"History", "Redo"}, [this] { forth(); })();
}

void Step::undo()
{
    guarded(FixedHandlerName{"History", "Undo"}, [this] { back(); })();
}

members::Members &Step::members() const
{
    return m_doc->members();
}

BoundsStep::BoundsStep(frmDesign *doc, ControlKey control, const ControlBounds &before, const ControlBounds &after,
                       CControlSizer::Gesture gesture)
    : Step(doc, before.sameSize(after) ? moveText() : resizeText())
    , m_before(before)
    , m_after(after)
    , m_control(control)
    , m_gesture(gesture)
{
    // The sizer has already given the control these bounds, so the push must not apply them again.
    madeAlready();
}

// A nudge by each kind of key merges with the one before it; a drag never.
int BoundsStep::id() const
{
    // Qt offers two steps for merging only when their ids are equal and not -1. The gesture's
    // value as the id thus keeps different kinds of nudge apart.
    return isNudge(m_gesture) ? int(m_gesture) : -1;
}

bool BoundsStep::mergeWith(const QUndoCommand *other)
{
    // The cast relies on the id: another class of step must not return a gesture's value as its
    // own.
    const auto *next = static_cast<const BoundsStep *>(other);
    if (next->m_control != m_control)
        return false;
    // The start of the first nudge stays and only the end moves on: Left 100 to 220, then 220 to
    // 340, becomes one step from 100 to 340. The name is chosen anew for the whole span.
    m_after = next->m_after;
    setText(m_before.sameSize(m_after) ? moveText() : resizeText());
    // Nudged back to where it began: no step is left.
    setObsolete(m_after == m_before);
    // True even when the step became obsolete: the other one has been absorbed, and the stack then
    // drops this one.
    return true;
}

void BoundsStep::back()
{
    if (Control *c = members().controlAt(m_control))
        m_before.applyTo(c);
    members().showSelection(m_control);
}

void BoundsStep::forth()
{
    if (Control *c = members().controlAt(m_control))
        m_after.applyTo(c);
    members().showSelection(m_control);
}

// With `before` the step reuses a member that already stands in the document; without it, the
// member is loaded anew. No `content` means that the step leaves the member's content alone.
PlaceStep::PlaceStep(frmDesign *doc, Arrival arrival, ControlKey member, int16_t counterBefore, int16_t counterAfter,
                     ControlKey selectedBefore, std::optional<Before> before, const ControlBounds &after,
                     std::optional<QVariant> content, const QList<uiform::KeptProperty> &kept)
    : Step(doc, poolText(verbOf(arrival), member))
    , m_before(before ? std::make_unique<const Before>(*before) : nullptr)
    , m_content(content ? std::make_unique<const QVariant>(*content) : nullptr)
    , m_entry(kept.isEmpty() ? nullptr : std::make_unique<formfile::Record::Member>(formfile::Record::Member{{}, kept, true}))
    , m_after(after)
    , m_member(member)
    , m_selectedBefore(selectedBefore)
    , m_counterBefore(counterBefore)
    , m_counterAfter(counterAfter)
    , m_focusing(arrival != Arrival::Place)
{
}

void PlaceStep::back()
{
    members().setCounter(m_member, m_counterBefore);
    // The swap is its own inverse, so back() and forth() must run strictly in turn, as the undo
    // stack has them do.
    doc()->fileRecord().swapMember(m_member, m_entry);
    if (Control *c = members().controlAt(m_member)) {
        if (m_before) {
            // The old content is written back only if this step replaced it.
            if (m_content)
                members::Members::setContent(c, m_before->content);
            members().standAgain(c, m_before->place);
        } else {
            members().takeOut(c);
        }
    }
    members().showSelection(m_selectedBefore);
}

void PlaceStep::forth()
{
    members().setCounter(m_member, m_counterAfter);
    doc()->fileRecord().swapMember(m_member, m_entry);
    Control *c = m_before ? members().controlAt(m_member) : members().loadMember(m_member);
    if (c) {
        if (m_content)
            members::Members::setContent(c, *m_content);
        members().showPlaced(c, m_after);
    }
    // Only the first run of a toolbox placement passes false; a paste, a duplicate and any later
    // redo pass true.
    members().showSelection(m_member, std::exchange(m_focusing, true));
}

// Empty content is held as null, which back() takes as the sign to clear the control instead of
// setting a value.
DeleteStep::DeleteStep(frmDesign *doc, Departure departure, ControlKey member, int16_t counterBefore,
                       int16_t counterAfter, const MemberPlace &before, const QVariant &cleared)
    : Step(doc, poolText(departure == Departure::Cut ? Verb::Cut : Verb::Delete, member))
    , m_before(before)
    , m_cleared(members::Members::isEmptyContent(cleared) ? nullptr : std::make_unique<const QVariant>(cleared))
    , m_member(member)
    , m_counterBefore(counterBefore)
    , m_counterAfter(counterAfter)
{
}

void DeleteStep::back()
{
    members().setCounter(m_member, m_counterBefore);
    doc()->fileRecord().swapMember(m_member, m_entry);
    // Member 0 was only cleared and hidden, so it is still found by its key; a later member left
    // the document and has to be loaded again.
    Control *c = m_member.index == 0 ? members().controlAt(m_member) : members().loadMember(m_member);
    if (c) {
        if (m_cleared)
            members::Members::setContent(c, *m_cleared);
        else
            members::Members::clearContent(c);
        members().standAgain(c, m_before);
    }
    members().showSelection(m_member);
}

void DeleteStep::forth()
{
    members().setCounter(m_member, m_counterAfter);
    doc()->fileRecord().swapMember(m_member, m_entry);
    if (Control *c = members().controlAt(m_member))
        members().removeMember(c);
    members().showSelection({});
}

// The button and the selected control may differ, so both keys are kept; hiding changes neither
// the counter nor the file record.
HideStep::HideStep(frmDesign *doc, ControlKey button, ControlKey selected)
    : Step(doc, poolText(Verb::Hide, button))
    , m_button(button)
    , m_selected(selected)
{
}

void HideStep::back()
{
    if (Control *c = members().controlAt(m_button))
        c->setVisible(true);
    members().showSelection(m_selected);
}

void HideStep::forth()
{
    if (Control *c = members().controlAt(m_button))
        c->setVisible(false);
    members().showSelection(m_selected);
}

// Unlike a bounds step, it is not marked as made here, so the push itself writes the new text.
TextStep::TextStep(frmDesign *doc, ControlKey member, const QString &before, const QString &after)
    : Step(doc, changeText(member))
    , m_before(before)
    , m_after(after)
    , m_member(member)
{
}

// A text leaves the bounds as they are: handles that frame the member
// already stay where they stand, rather than being hidden and shown again
// (each show has Qt look for the widget under the pointer).
void TextStep::show(const QString &text)
{
    Control *c = members().controlAt(m_member);
    if (c)
        members::Members::setContent(c, text);
    if (c && doc()->selectedControl() == c)
        doc()->showSelectionReadout();
    else
        members().showSelection(m_member);
}

void TextStep::back()
{
    show(m_before);
}

void TextStep::forth()
{
    show(m_after);
}

} // namespace history
