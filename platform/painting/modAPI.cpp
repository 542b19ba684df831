/*
 * Finds the canvas behind a numeric handle and sets one pixel on it.
 */
#include "platform/painting/modAPI.h"

#include "platform/painting/canvas.h"

#include <QColor>

namespace modAPI {

bool SetPixelV(uintptr_t hdc, int32_t x, int32_t y, uint32_t colour)
{
    platform::Canvas *canvas = platform::Canvas::fromHandle(hdc);
    if (!canvas)
        return false;
    // 0x00FF8000 becomes red 0, green 128, blue 255.
    const QRgb rgb = qRgb(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
    return canvas->setPixel(x, y, rgb);
}

} // namespace modAPI
