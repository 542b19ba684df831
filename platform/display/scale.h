#pragma once

#include <Qt>

namespace platform {

// The scale modes of a drawing surface, as the form layer numbers them:
// twips, the logical unit of 1/1440 inch, and the screen's pixels.
enum ScaleModeValue : int {
    Twips = 1,
    Pixels = 3,
};

// Twips in one unit of a scale mode along one axis; any other mode is an error.
double twipsPerUnit(int scaleMode, Qt::Orientation axis);

// A length converted from one scale mode to another along one axis.
float convertLength(float value, int from, int to, Qt::Orientation axis);

} // namespace platform
