#pragma once

#include <cmath>

// A control's bounds in twips and the `geometry` a file holds for them, in
// device-independent pixels of 15 twips. The pixels are the ones the editor
// shows the control at: each edge to the nearest pixel, ties to the even
// one, as the platform places a control (its left and right edges, not its
// width, so that two controls that touch in twips touch in pixels).
namespace uiform::geometry {

struct Pixels {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Pixels &, const Pixels &) = default;
};

inline int nearestPixel(float twips)
{
    return static_cast<int>(std::lrint(static_cast<float>(static_cast<double>(twips) / 15.0)));
}

// Bounds within the reader's limits give pixels that an int holds.
inline Pixels pixelsOf(float left, float top, float width, float height)
{
    const int x = nearestPixel(left);
    const int y = nearestPixel(top);
    return {x, y, nearestPixel(left + width) - x, nearestPixel(top + height) - y};
}

inline float twipsOf(int pixels)
{
    return static_cast<float>(static_cast<double>(pixels) * 15.0);
}

// Whether the pixels alone give the bounds back, so that no twips need
// writing beside them.
inline bool holdsExactly(const Pixels &p, float left, float top, float width, float height)
{
    return twipsOf(p.x) == left && twipsOf(p.y) == top && twipsOf(p.width) == width
        && twipsOf(p.height) == height;
}

} // namespace uiform::geometry
