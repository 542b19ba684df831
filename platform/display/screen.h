#pragma once

#include <QSize>

namespace platform {

// The screen's metrics and the program-wide pointer, in the form layer's terms.
namespace Screen {

// Twips per logical pixel, from the screen's logical DPI.
float TwipsPerPixelX();
float TwipsPerPixelY();

// The screen's extent in twips.
float Width();
float Height();
// The screen's extent in pixels; without a screen, a common desktop's.
QSize pixelSize();

// 0 the default pointer, 11 the hourglass.
int MousePointer();
void setMousePointer(int pointer);

} // namespace Screen

} // namespace platform
