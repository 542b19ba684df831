#pragma once

#include <QCursor>

namespace platform {

// The mouse pointers by number, as a control's and the screen's
// `MousePointer` take them: 0 the default, 11 the hourglass, up to 15.
namespace pointers {
constexpr int standard = 0;
constexpr int hourglass = 11;
constexpr int highest = 15;
} // namespace pointers

// The shape that shows pointer `pointer`; the arrow for the default.
QCursor cursorFor(int pointer);

} // namespace platform
