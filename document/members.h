#pragma once

#include "sizer/controlbounds.h"

#include <QVariant>
#include <array>
#include <cstdint>

class frmDesign;
namespace platform {
class Control;
}

// The members of a document's pools as its steps see them: named by what
// outlives a widget, with the counters of the pools, and the few ways a
// member comes, stands and goes.
namespace members {

// A control of a document by what outlives its widget: a pool's position in
// the pool table and a member's index, or `handles` and a handle's id.
// No pool names no control.
struct ControlKey {
    int8_t pool = -1;
    int16_t index = 0;

    static constexpr int8_t handles = 4;
    bool names() const { return pool >= 0; }
    bool namesMember() const { return pool >= 0 && pool != handles; }
    friend bool operator==(const ControlKey &, const ControlKey &) = default;
};

// What a member was before a step took it out or placed it anew: enough
// for it to stand again as it stood.
struct MemberPlace {
    ControlBounds bounds;
    // The control it stood just below, and its place in the tab order.
    ControlKey under;
    int16_t position = 0;
    bool visible = false;
};

// The pools' members of one document and the counters of the pools, each
// counter the index that the next placement of its pool takes.
class Members {
public:
    explicit Members(frmDesign *doc) : m_doc(doc) {}

    int16_t counter(ControlKey member) const { return m_counters[size_t(member.pool)]; }
    void setCounter(ControlKey member, int16_t value) { m_counters[size_t(member.pool)] = value; }
    // A program's own write of a pool's counter, by the pool's name.
    void setCounterByName(const QString &poolName, int16_t value);

    ControlKey keyOf(const platform::Control *ctl) const;
    // The control that a key names, or none.
    platform::Control *controlAt(ControlKey key) const;
    MemberPlace placeOf(platform::Control *member) const;
    // Loads a member anew, or for the first time.
    platform::Control *loadMember(ControlKey key) const;
    // A member back where it stood, also in the stacking and the tab order,
    // and heard coming back when it shows again.
    void standAgain(platform::Control *member, const MemberPlace &place) const;
    // Shows a member that a placement or a paste took, selected and in
    // front, and screen readers hear it come.
    void showPlaced(platform::Control *member, const ControlBounds &bounds) const;

    // A member's caption, text or picture, and a new one for it.
    static QVariant contentOf(const platform::Control *member);
    static void setContent(platform::Control *member, const QVariant &content);
    // Whether a content is empty: what a deletion leaves anyway.
    static bool isEmptyContent(const QVariant &content);
    // Clears a member's caption, text or picture.
    static void clearContent(platform::Control *member);

    // Takes a member that placement made out of the document; screen readers
    // hear it go.
    void takeOut(platform::Control *member) const;
    // Clears and hides member 0, or takes a later member out of the document.
    void removeMember(platform::Control *member) const;
    // The control a step leaves selected, with the readout a click gives,
    // and unless `focus` is false the keyboard's focus on it.
    void showSelection(ControlKey key, bool focus = true) const;

private:
    frmDesign *m_doc;
    std::array<int16_t, 4> m_counters{};
};

} // namespace members
