#pragma once

#include <QColor>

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

} // namespace platform
