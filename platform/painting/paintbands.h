#pragma once

#include <QRect>
#include <QRegion>

namespace platform {

// The rects of a region cut into bands of at most 64 scanlines. Qt's raster
// engine hands a fill of a hundred scanlines or more to its thread pool and
// waits for it; for the thin strips of an outline that wait costs far more
// than the pixels, so painting band by band keeps the work on this thread.
template <typename Paint>
void forEachBand(const QRegion &region, Paint &&paint)
{
    constexpr int bandHeight = 64;
    for (const QRect &rect : region) {
        for (int top = rect.top(); top <= rect.bottom(); top = (top / bandHeight + 1) * bandHeight)
            paint(QRect(rect.left(), top, rect.width(), std::min(rect.bottom() + 1, (top / bandHeight + 1) * bandHeight) - top));
    }
}

} // namespace platform
