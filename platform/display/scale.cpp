/*
 * Converts lengths between twips and pixels by way of twips, with the screen's own factor for each
 * axis. Both pixel helpers go through convertLength, so they share its range check.
 */
#include "platform/display/scale.h"

#include "platform/core/errors.h"
#include "platform/core/numbers.h"
#include "platform/display/lengths.h"
#include "platform/display/screen.h"

namespace platform {

double twipsPerUnit(int scaleMode, Qt::Orientation axis)
{
    switch (scaleMode) {
    case Twips:
        return 1.0;
    case Pixels:
        return axis == Qt::Horizontal ? Screen::TwipsPerPixelX() : Screen::TwipsPerPixelY();
    default:
        fail(QStringLiteral("there is no scale mode %1: a surface measures in twips (1) or pixels (3)").arg(scaleMode));
    }
}

float convertLength(float value, int from, int to, Qt::Orientation axis)
{
    // Equal modes return the value untouched, and the mode itself is not checked.
    if (from == to)
        return value;
    // At 15 twips per pixel, 100 pixels become 100 * 15 / 1 = 1500 twips.
    return toSingle(static_cast<double>(value) * twipsPerUnit(from, axis) / twipsPerUnit(to, axis));
}

int toPixels(float value, Qt::Orientation axis, int scaleMode)
{
    // At 15 twips per pixel, 7.5 twips are 0.5 pixels and give 0, while 22.5 give 2.
    return nearestPixel(convertLength(value, scaleMode, Pixels, axis));
}

float fromPixels(float pixels, Qt::Orientation axis, int scaleMode)
{
    return convertLength(pixels, Pixels, scaleMode, axis);
}

} // namespace platform
