#pragma once

#include <QIcon>

// The editor's icon "oxbeam" from the icon theme, else its own images
// drawn at 32 and 16 pixels.
QIcon appIcon();

class QWidget;
// Gives `window` that icon once `shown` has been painted for the first time
// and that frame has gone to the screen: the first look-up in the icon
// theme reads the theme's whole index, a ninth of the editor's start-up, and
// the window manager shows the icon a moment later all the same.
void setAppIconAfterFirstPaint(QWidget *window, QWidget *shown);
