/*
 * Maps system colour indexes to roles of the application's palette, fetched anew on each call, so
 * no colour is cached here.
 */
#include "platform/display/syscolors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QColor systemColour(SystemColour which)
{
    const QPalette palette = QApplication::palette();
    switch (which) {
    case SystemColour::WindowText:
        return palette.color(QPalette::WindowText);
    case SystemColour::AppWorkspace:
        return palette.color(QPalette::Dark);
    case SystemColour::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColour::HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColour::ButtonFace:
        return palette.color(QPalette::Button);
    }
    // Reached only by a value cast from a number that no enumerator has, such as 9; the QColor is
    // then invalid.
    return {};
}

} // namespace platform
