#pragma once

#include "sizer/edgerect.h"

#include <QRect>
#include <QRegion>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace outlineCheck {
// A line's place in whole pixels: the nearest one, ties to even, and no
// further out than 2^24 pixels either way, past which single precision no
// longer counts whole pixels.
inline int pixel(int twips, float twipsPerPixel)
{
    constexpr double limit = 1 << 24;
    return int(std::lrint(std::clamp(double(float(twips) / twipsPerPixel), -limit, limit)));
}
} // namespace outlineCheck

// The pixels of the outline that a sizer inverts for `box` (form units, in
// twips at `twipsPerPixel`), worked out here on their own rather than from
// the drawing code: a pen two pixels wide centred on the box's edge lines,
// one pixel before each line and one on it.
inline QRegion outlinePixels(const EdgeRect &box, float twipsPerPixel = 15)
{
    const int left = outlineCheck::pixel(std::min(box.Left, box.Right), twipsPerPixel);
    const int top = outlineCheck::pixel(std::min(box.Top, box.Bottom), twipsPerPixel);
    const int right = outlineCheck::pixel(std::max(box.Left, box.Right), twipsPerPixel);
    const int bottom = outlineCheck::pixel(std::max(box.Top, box.Bottom), twipsPerPixel);
    const QRect outer(QPoint(left - 1, top - 1), QPoint(right, bottom));
    return QRegion(outer) - QRegion(outer.adjusted(2, 2, -2, -2));
}
