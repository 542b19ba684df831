#pragma once

namespace platform {

class Control;

// The screen's metrics and the program-wide pointer, in the form layer's terms.
namespace Screen {

// Twips per logical pixel, from the screen's logical DPI.
float TwipsPerPixelX();
float TwipsPerPixelY();

// The screen's extent in twips.
float Width();
float Height();

// 0 the default pointer, 11 the hourglass.
int MousePointer();
void setMousePointer(int pointer);

// The control that holds the keyboard focus, or none.
Control *ActiveControl();

} // namespace Screen

} // namespace platform
