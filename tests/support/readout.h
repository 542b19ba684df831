#pragma once

#include "bounds.h"

#include "platform/controls/label.h"
#include "shell/mfrmMain.h"

#include <algorithm>

// The top bar's text for four bounds, as the editor writes it: whole units
// as a drag gives them, or a control's own bounds.
inline QString readoutOf(int left, int top, int height, int width)
{
    return QStringLiteral("Left: %1 Top: %2 Height: %3 Width: %4").arg(left).arg(top).arg(height).arg(width);
}

inline QString readoutOf(const Bounds &b)
{
    return QStringLiteral("Left: %1 Top: %2 Height: %3 Width: %4").arg(b.left).arg(b.top).arg(b.height).arg(b.width);
}

inline QString readoutOf(const platform::Control *c)
{
    return readoutOf(boundsOf(c));
}

// What an outline reads as while it is dragged: its edges in order, at
// least one unit apart, as its release would apply them.
inline QString readoutOf(const EdgeRect &r)
{
    const int left = std::min(r.Left, r.Right);
    const int top = std::min(r.Top, r.Bottom);
    return readoutOf(left, top, std::max(1, std::max(r.Top, r.Bottom) - top),
                     std::max(1, std::max(r.Left, r.Right) - left));
}

// What the top bar of `main` reads now.
inline QString readoutText(const mfrmMain *main)
{
    return main->lblLocation()->Caption();
}
