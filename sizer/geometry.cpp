#include "geometry.h"

#include "platform/numbers.h"

namespace geometry {

using platform::intDivide;
using platform::toInt32;

double handlePlace(handles::Place place, float edge, float size, float handle, int32_t gap)
{
    switch (place) {
    case handles::Place::Before: {
        const float inner = edge - handle;
        return double(inner) - gap;
    }
    case handles::Place::Middle: {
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
    const int32_t n = toInt32(step);
    const int32_t q = intDivide(v, n);
    return toInt32(double(step) * q);
}

} // namespace geometry
