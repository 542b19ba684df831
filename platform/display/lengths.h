#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// A length in pixels to the nearest whole pixel, ties to the even one. Far
// beyond any screen the value is held at 2^24 pixels either way, so that
// the widget system never sees a coordinate it cannot add to.
inline int nearestPixel(float pixels)
{
    constexpr float limit = 1 << 24;
    return static_cast<int>(std::lrint(std::clamp(pixels, -limit, limit)));
}

// Refuses a bound that is no finite number, or a negative one where only a
// size may stand; `member` names the bound in the error.
void checkLength(float value, bool mayBeNegative, const char *member);

} // namespace platform
