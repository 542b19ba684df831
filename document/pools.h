#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The four pools of a design document: the toolbox key that places from a
// pool, the pool's name, what a deletion of member 0 clears, and how its
// members answer a press and a typed full stop. A pool's counter is the
// document's counter at the pool's position in the table.
namespace pools {

// What a press on a member selects, besides arming a drag.
enum class Press {
    Member,         // the member
    MemberFocused,  // the member, which then takes the focus
    Focused,        // the control that holds the focus, which the press gave it
};

struct Pool {
    const char *key;
    const char *name;
    const char *clearedProperty;
    // What a screen reader calls a member, before its index.
    const char *spokenName;
    // What the Undo and Redo entries call a control of the pool.
    const char *stepName;
    Press press;
    // A typed full stop hides the member.
    bool hidesOnFullStop;
    // Its content is a text that the user types on the document.
    bool editsText;
};

inline constexpr std::array<Pool, 4> table = {{
    {"textbox", "TextBox", "Text", "Text box", "Text Box", Press::MemberFocused, false, true},
    {"button", "Button", "Caption", "Button", "Button", Press::Member, true, true},
    {"text", "Text", "Caption", "Label", "Label", Press::Member, false, true},
    {"picture", "Pict", "Picture", "Picture", "Picture", Press::Focused, false, false},
}};

// The pool a lower-case toolbox key places from, or none.
inline const Pool *byKey(const QString &key)
{
    for (const Pool &pool : table) {
        if (key == QLatin1String(pool.key))
            return &pool;
    }
    return nullptr;
}

// Whether `name` is the lower-case form of a pool's name, with no string
// made on the way: every member's set-up asks for its pool.
inline bool isLowerNameOf(const QString &name, const char *poolName)
{
    qsizetype i = 0;
    for (; poolName[i]; ++i) {
        const char c = poolName[i];
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        if (i >= name.size() || name.at(i) != QLatin1Char(lower))
            return false;
    }
    return i == name.size();
}

// The pool of a lower-case control name, or none.
inline const Pool *byName(const QString &name)
{
    for (const Pool &pool : table) {
        if (isLowerNameOf(name, pool.name))
            return &pool;
    }
    return nullptr;
}

// The position in the table of the pool of a lower-case control name, or -1.
inline int positionOf(const QString &name)
{
    const Pool *pool = byName(name);
    return pool ? int(pool - table.data()) : -1;
}

} // namespace pools
