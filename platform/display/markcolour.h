#pragma once

#include <QColor>

namespace platform {

// The contrast below which a mark (a grid dot that every drag snaps to, the
// border that shows where a picture box stands) all but vanishes from the
// surface it stands on.
inline constexpr double markContrast = 3.0;

// From 1 (the same brightness) to 21 (black against white).
double contrast(QColor a, QColor b);

// A mark is black, unless the surface is so dark that black would all but
// vanish on it: then the palette's window text, or white where even that
// would not stand out.
QColor markColour(QColor surface, QColor windowText);

} // namespace platform
