#pragma once

#include <QColor>
#include <optional>

// The system colours that the form layer names by index, from the palette
// as it is when they are read.
namespace platform {

enum class SystemColour {
    WindowText = 8,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
};

QColor systemColour(SystemColour which);

// A colour as a control keeps it: a fixed one, or the system colour that
// stands for one, read from the palette each time it is used, so that the
// control follows a change of the desktop's theme.
struct ColourSetting {
    QColor fixed;
    std::optional<SystemColour> system;

    QColor value() const { return system ? systemColour(*system) : fixed; }
    bool operator==(const ColourSetting &) const = default;
};

} // namespace platform
