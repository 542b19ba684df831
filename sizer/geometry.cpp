/*
 * Computes handle positions, grid snapping and the final shape of an outline purely from the
 * values passed in.
 */
#include "geometry.h"

#include "platform/core/numbers.h"

#include <utility>

namespace geometry {

using platform::added;
using platform::intDivide;
using platform::subtracted;
using platform::toInt32;

double handlePlace(handles::Place place, float edge, float size, float handle, int32_t gap)
{
    switch (place) {
    case handles::Place::Before: {
        const float inner = edge - handle;
        return double(inner) - gap;
    }
    case handles::Place::Middle: {
        // Size 50 and handle 8 leave 42 spare, so the handle starts 21 past the edge.
        const float spare = size - handle;
        return double(edge) + intDivide(spare, 2);
    }
    case handles::Place::After: {
        const float outer = edge + size;
        return double(outer) + gap;
    }
    }
    return edge;
}

int32_t snapEdge(int32_t baseEdge, float displacement, float step)
{
    const int32_t v = toInt32(double(baseEdge) - double(displacement));
    // The whole-number step only counts the grid lines; the unrounded step places the edge. Edge
    // 37 with displacement -10 gives 47; at step 8.25 that is 5 lines, then 41.25, taken to 41.
    const int32_t n = toInt32(step);
    const int32_t q = intDivide(v, n);
    return toInt32(double(step) * q);
}

void normalise(EdgeRect &r)
{
    if (r.Bottom < r.Top)
        std::swap(r.Bottom, r.Top);
    if (r.Right < r.Left)
        std::swap(r.Right, r.Left);
    // After the exchanges the difference cannot be negative; equal edges 10 and 10 become 10 and
    // 11.
    if (subtracted(r.Right, r.Left) < 1)
        r.Right = added(r.Left, 1);
    if (subtracted(r.Bottom, r.Top) < 1)
        r.Bottom = added(r.Top, 1);
}

} // namespace geometry
