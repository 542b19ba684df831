#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// The contrast between two colours as accessibility guidelines measure it,
// from 1 (the same brightness) to 21 (black against white), worked out here
// from the guidelines' formula rather than taken from the editor.
namespace contrast {

// The least that a mark a user must see (a grid dot, a handle) needs
// against what lies around it.
constexpr double forMarks = 3.0;

inline double luminance(QRgb colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

inline double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace contrast
