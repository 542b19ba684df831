#pragma once

#include <QIcon>

// The editor's icon "oxbeam" from the icon theme, else its own images
// drawn at 32 and 16 pixels.
QIcon appIcon();
