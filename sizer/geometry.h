#pragma once

#include "edgerect.h"
#include "handles.h"

#include <cstdint>

// The sizer's arithmetic in form units, kept apart from the controls so that
// each rule can be checked on its own.
namespace geometry {

// The new near edge of a handle on one axis, from the control's edge and
// size there (single precision, as the control holds them), the handle's
// size and the gap:
//   Before: edge - handle - gap       Middle: edge + (size - handle) \ 2
//   After:  edge + size + gap
double handlePlace(handles::Place place, float edge, float size, float handle, int32_t gap);

// An edge moved by the pointer's displacement and snapped toward zero to a
// multiple of the grid step. `displacement` is the press point minus the
// pointer, already in form units.
int32_t snapEdge(int32_t baseEdge, float displacement, float step);

// Turns a drag's outline into the bounds it gives the control, step by
// step in place: edges that crossed are exchanged, then each side keeps at
// least one unit. A side beyond 32 bits is an error, after the exchanges.
void normalise(EdgeRect &outline);

} // namespace geometry
