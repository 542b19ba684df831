#pragma once

#include <QIcon>
#include <functional>

class QObject;
class QWidget;

// The editor's icon "oxbeam" from the icon theme, else its own images
// drawn at 32 and 16 pixels.
QIcon appIcon();

// Runs `work` in `context` once `shown` has been painted for the first time
// and that frame has gone to the screen: the first look-up in the icon theme
// reads the theme's whole index, a ninth of the editor's start-up, so what
// the first frame does not show waits for it.
void afterFirstPaint(QWidget *shown, QObject *context, std::function<void()> work);

// Gives `window` that icon after `shown`'s first paint: the window manager
// shows it a moment later all the same.
void setAppIconAfterFirstPaint(QWidget *window, QWidget *shown);
