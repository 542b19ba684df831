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

// The program's one conversion between a length, in twips unless another
// scale mode is given, and the screen's pixels along one axis. To whole
// pixels it goes to the nearest one, ties to the even one (nearestPixel);
// back from pixels it is exact.
int toPixels(float value, Qt::Orientation axis, int scaleMode = Twips);
float fromPixels(float pixels, Qt::Orientation axis, int scaleMode = Twips);

} // namespace platform
