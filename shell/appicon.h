#pragma once

#include <QIcon>

// The editor's icon, drawn at 32 and 16 pixels.
QIcon appIcon();
