/*
 * Translates between a document's controls and keys that outlive their widgets, and carries out
 * the changes by which a pool's member appears, returns or goes. keyOf and controlAt are the two
 * directions of that translation; the sizer's handles share the key space under a pool value just
 * past the pool table. A caller that removes a member reads placeOf and contentOf first, and
 * standAgain later works from that saved place. Changes to selection go through the document's
 * sizer, and screen readers are told when a shown member goes or a hidden one appears.
 */
#include "members.h"

#include "frmDesign.h"
#include "platform/controls/announcements.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

using namespace platform;

namespace members {

// Case does not matter, and a name that no pool bears changes nothing.
void Members::setCounterByName(const QString &poolName, int16_t value)
{
    if (const int at = pools::positionOf(poolName.toLower()); at >= 0)
        m_counters[size_t(at)] = value;
}

ControlKey Members::keyOf(const Control *ctl) const
{
    if (!ctl)
        return {};
    const CControlSizer *sizer = m_doc->Sizer();
    for (int id = 0; sizer && id < handles::Count; ++id) {
        if (ctl == sizer->handle(handles::Id(id)))
            return {ControlKey::handles, int16_t(id)};
    }
    if (!ctl->isArrayMember())
        return {};
    const int at = pools::positionOf(ctl->Name().toLower());
    // Button is the second entry of the table, so its member 3 gives {1, 3}; a name of no pool
    // gives the default key, whose pool is -1.
    return at >= 0 ? ControlKey{int8_t(at), int16_t(ctl->Index())} : ControlKey{};
}

Control *Members::controlAt(ControlKey key) const
{
    if (!key.names())
        return nullptr;
    // This must come before the table lookup: `handles` is 4, while the table's positions run from
    // 0 to 3.
    if (key.pool == ControlKey::handles)
        return m_doc->Sizer() ? m_doc->Sizer()->handle(handles::Id(key.index)) : nullptr;
    const QString name = QLatin1String(pools::table[size_t(key.pool)].name);
    return m_doc->hasMember(name, key.index) ? m_doc->Member(name, key.index) : nullptr;
}

// Where a member stands: the stacking order by the control just above it,
// which is there again whenever the member is to stand there again.
MemberPlace Members::placeOf(Control *member) const
{
    MemberPlace place{ControlBounds::of(member), {}, int16_t(m_doc->Controls().Position(member)), member->Visible()};
    const QObjectList &siblings = m_doc->children();
    // Qt keeps children from bottom to top, so the search starts one past the member. With nothing
    // above it, `under` names no control and standAgain leaves the stacking alone.
    for (qsizetype i = siblings.indexOf(member) + 1; i < siblings.size(); ++i) {
        auto *above = qobject_cast<Control *>(siblings.at(i));
        // A member taken out stays a child until its widget goes.
        if (above && m_doc->Controls().Position(above) >= 0) {
            place.under = keyOf(above);
            break;
        }
    }
    return place;
}

Control *Members::loadMember(ControlKey key) const
{
    return m_doc->LoadMember(QLatin1String(pools::table[size_t(key.pool)].name), key.index);
}

void Members::standAgain(Control *member, const MemberPlace &place) const
{
    // Read before anything changes, so that only a real change of visibility is announced: a
    // removal while the member still shows, a return once it shows again.
    const bool wasShown = member->Visible();
    if (wasShown && !place.visible)
        step([&] { announceRemoval(member); });
    place.bounds.applyTo(member);
    if (Control *above = controlAt(place.under))
        member->stackUnder(above);
    step([&] { m_doc->Controls().MoveTo(member, place.position); });
    member->setVisible(place.visible);
    if (!wasShown && place.visible)
        step([&] { announcePlacement(member); });
}

void Members::showPlaced(Control *member, const ControlBounds &bounds) const
{
    // A hidden member gets its bounds, selection and stacking before it shows, so it is not seen
    // at its old place first.
    bounds.applyTo(member);
    m_doc->Sizer()->AttachControl(member);
    m_doc->bringToFront(member);
    member->setVisible(true);
    step([&] { announcePlacement(member); });
}

QVariant Members::contentOf(const Control *member)
{
    const pools::Pool *pool = pools::byName(member->Name().toLower());
    return pool ? getMember(const_cast<Control *>(member), pool->clearedProperty) : QVariant();
}

void Members::setContent(Control *member, const QVariant &content)
{
    step([&] {
        if (const pools::Pool *pool = pools::byName(member->Name().toLower()))
            setMember(member, pool->clearedProperty, content);
    });
}

bool Members::isEmptyContent(const QVariant &content)
{
    // In Qt 6 a variant that holds an empty image or string is not itself null, so each type is
    // asked for its own emptiness.
    if (content.metaType() == QMetaType::fromType<TiledImage>())
        return content.value<TiledImage>().isNull();
    return content.isNull() || (content.metaType() == QMetaType::fromType<QString>() && content.toString().isEmpty());
}

void Members::clearContent(Control *member)
{
    step([&] {
        if (const pools::Pool *pool = pools::byName(member->Name().toLower())) {
            const char *property = pool->clearedProperty;
            if (qstrcmp(property, "Picture") == 0)
                setMember(member, property, QVariant::fromValue(LoadPicture()));
            else
                setMember(member, property, QString());
        }
    });
}

void Members::removeMember(Control *member) const
{
    step([&] { m_doc->Sizer()->HideHandles(); });
    if (member->Visible())
        step([&] { announceRemoval(member); });
    if (stepCondition([&] { return member->Index() == 0; })) {
        // Member 0 stays loaded because frmDesign::place refuses a pool without it and sizes new
        // members by it.
        clearContent(member);
        step([&] { member->setVisible(false); });
    } else {
        step([&] { m_doc->Controls().Remove(member->Name(), member->Index()); });
    }
}

// The handles stay up for the selection that follows: Qt's show of each of
// them again would look for the widget under the pointer.
void Members::takeOut(Control *member) const
{
    if (member->Visible())
        step([&] { announceRemoval(member); });
    // Unlike removeMember, this makes no exception for index 0, so member 0 must not be passed
    // here.
    step([&] { m_doc->Controls().Remove(member->Name(), member->Index()); });
}

void Members::showSelection(ControlKey key, bool focus) const
{
    if (Control *c = controlAt(key)) {
        // Attached first, since focusSelection and the readout both go by the selection.
        m_doc->Sizer()->AttachControl(c);
        if (focus)
            m_doc->focusSelection();
    } else {
        m_doc->Sizer()->HideHandles();
    }
    m_doc->showSelectionReadout();
}

} // namespace members
