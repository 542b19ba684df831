#pragma once

#include "edgerect.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"

// A control's bounds read into an EdgeRect in whole form units, as drags and
// nudges read them: Right and Bottom are Left and Top plus the width and the
// height, added in double precision. `run` runs each read: `stepwise` in a
// step-skipping procedure, where an edge whose read fails keeps its value,
// `plainly` where the first failure ends the reading.
namespace bounds {

inline constexpr auto stepwise = [](auto &&read) { platform::step(read); };
inline constexpr auto plainly = [](auto &&read) { read(); };

// Right and Bottom from the Left and Top that `r` holds already.
template <typename Run>
void readFarEdges(const platform::Control *c, EdgeRect &r, Run &&run)
{
    run([&] { r.Right = platform::toInt32(double(r.Left) + double(platform::getSingle(c, "Width"))); });
    run([&] { r.Bottom = platform::toInt32(double(r.Top) + double(platform::getSingle(c, "Height"))); });
}

template <typename Run>
void readEdges(const platform::Control *c, EdgeRect &r, Run &&run)
{
    run([&] { r.Left = platform::toInt32(platform::getSingle(c, "Left")); });
    run([&] { r.Top = platform::toInt32(platform::getSingle(c, "Top")); });
    readFarEdges(c, r, run);
}

} // namespace bounds
