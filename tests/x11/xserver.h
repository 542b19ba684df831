#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QtGlobal>
#include <vector>

// The X server as a user and a screen reader of pixels meet it, through a
// connection of the test's own: real input through XTEST, the pointer's
// shape through XFixes, windows and pixels as the server holds them.
namespace xserver {

// Whether a window manager has announced itself on the root window.
bool windowManagerRunning();

// Moves the pointer to a point of the screen, in pixels.
void moveTo(QPoint global);
void press(int button = 1);
void release(int button = 1);
void click(QPoint global, int button = 1);
// Waits until this program has handled the input sent so far: the server
// has carried it out, and Qt has read and delivered the events it caused.
// No fixed time, on an idle or a busy machine.
void handled();
// A key with the keys held with it, by their names ("Control_L", "n").
void key(const char *name, const std::vector<const char *> &held = {});

// The pointer's shape as the server shows it.
struct Cursor {
    int width = 0;
    int height = 0;
    int xhot = 0;
    int yhot = 0;
    std::vector<quint32> pixels;
    bool operator==(const Cursor &) const = default;
};
Cursor cursor();

// A top-level window's inner area in screen pixels, as the server places it.
QRect windowArea(quintptr window);
// Whether the server's keyboard focus is on a top-level window, or inside it.
bool hasInputFocus(quintptr window);
// Asks the window manager to take a window out of its maximised state, as
// a pager or the window's own restore button does.
void restore(quintptr window);

QRgb pixel(QPoint global);
// The screen's pixels over an area, in screen pixels, as the server holds
// them.
QImage image(const QRect &global);

} // namespace xserver
