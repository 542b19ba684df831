#pragma once

#include <Qt>

namespace platform {

// The codes that the mouse notifications pass: a button as 1 left, 2 right,
// 4 middle (held buttons add up); the keys held as 1 Shift, 2 Ctrl, 4 Alt.
int buttonCode(Qt::MouseButton button);
int buttonsCode(Qt::MouseButtons buttons);
int shiftCode(Qt::KeyboardModifiers modifiers);

} // namespace platform
