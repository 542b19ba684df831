#pragma once

#include "frmDesign.h"

#include <QString>
#include <array>
#include <cstdint>

// The four pools of a design document: the toolbox key that places from a
// pool, the pool's name, its counter, and what a deletion of member 0 clears.
namespace pools {

struct Pool {
    const char *key;
    const char *name;
    int16_t frmDesign::*counter;
    const char *clearedProperty;
    // What a screen reader calls a member, before its index.
    const char *spokenName;
    // What the Undo and Redo entries call a control of the pool.
    const char *stepName;
};

inline constexpr std::array<Pool, 4> table = {{
    {"textbox", "TextBox", &frmDesign::TextBoxCount, "Text", "Text box", "Text Box"},
    {"button", "Button", &frmDesign::ButtonCount, "Caption", "Button", "Button"},
    {"text", "Text", &frmDesign::TextCount, "Caption", "Label", "Label"},
    {"picture", "Pict", &frmDesign::PictCount, "Picture", "Picture", "Picture"},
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

// The pool of a lower-case control name, or none.
inline const Pool *byName(const QString &name)
{
    for (const Pool &pool : table) {
        if (name == QString::fromLatin1(pool.name).toLower())
            return &pool;
    }
    return nullptr;
}

} // namespace pools
