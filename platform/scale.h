#pragma once

#include <Qt>

namespace platform {

// Scale modes of a drawing surface, as the form layer numbers them.
enum ScaleModeValue : int {
    User = 0,
    Twips = 1,
    Points = 2,
    Pixels = 3,
    Characters = 4,
    Inches = 5,
    Millimeters = 6,
    Centimeters = 7,
};

// Twips in one unit of a scale mode along one axis; an unknown mode is an error.
double twipsPerUnit(int scaleMode, Qt::Orientation axis);

// A length converted from one scale mode to another along one axis.
float convertLength(float value, int from, int to, Qt::Orientation axis);

} // namespace platform
