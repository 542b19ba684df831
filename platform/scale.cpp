/*
 * Converts lengths between scale modes by way of twips, with pixels and characters sized by axis.
 */
#include "scale.h"

#include "errors.h"
#include "numbers.h"
#include "screen.h"

namespace platform {

double twipsPerUnit(int scaleMode, Qt::Orientation axis)
{
    const bool horizontal = axis == Qt::Horizontal;
    switch (scaleMode) {
    case Twips:
        return 1.0;
    case Points:
        return 20.0;
    case Pixels:
        return horizontal ? Screen::TwipsPerPixelX() : Screen::TwipsPerPixelY();
    case Characters:
        return horizontal ? 120.0 : 240.0;
    case Inches:
        return 1440.0;
    case Millimeters:
        return 1440.0 / 25.4;
    case Centimeters:
        return 1440.0 / 2.54;
    default:
        fail(QStringLiteral("Invalid property value: scale mode %1").arg(scaleMode));
    }
}

float convertLength(float value, int from, int to, Qt::Orientation axis)
{
    // Equal modes skip the table, so User to User passes although User has no factor and fails
    // otherwise.
    if (from == to)
        return value;
    // 2 inches to points give 2 * 1440 / 20 = 144, worked in double and narrowed once.
    return toSingle(static_cast<double>(value) * twipsPerUnit(from, axis) / twipsPerUnit(to, axis));
}

} // namespace platform
