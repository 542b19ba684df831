#pragma once

#include "platform/controls/control.h"

// A control's four bounds exactly as it holds them, in its parent's units.
struct ControlBounds {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;

    static ControlBounds of(const platform::Control *c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }
    void applyTo(platform::Control *c) const { c->Move(Left, Top, Width, Height); }
    bool sameSize(const ControlBounds &other) const { return Width == other.Width && Height == other.Height; }

    friend bool operator==(const ControlBounds &, const ControlBounds &) = default;
};
