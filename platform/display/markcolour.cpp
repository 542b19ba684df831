#include "platform/display/markcolour.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How bright a colour looks, from 0 for black to 1 for white: its sRGB
// channels made linear and weighted as the eye weighs them.
double luminance(QColor colour)
{
    auto linear = [](float channel) {
        return channel <= 0.04045f ? double(channel) / 12.92 : std::pow((double(channel) + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor markColour(QColor surface, QColor windowText)
{
    const QColor black(0, 0, 0);
    if (contrast(black, surface) >= markContrast)
        return black;
    if (contrast(windowText, surface) >= markContrast)
        return windowText;
    return QColor(255, 255, 255);
}

} // namespace platform
