#pragma once

namespace platform {

// Lets screen readers see every control: its role (the control's kind, or
// what the program made of it) and its name (the accessible name given to
// it, or else the control's name with its index). Safe to call repeatedly.
void installControlAccessibility();

} // namespace platform
