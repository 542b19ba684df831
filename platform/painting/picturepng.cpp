/*
 * Flattens a tiled picture into one opaque image for encoding, and cuts a decoded image back into
 * tiles; neither direction keeps state between calls.
 */
#include "platform/painting/picturepng.h"

#include "platform/painting/pngreader.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace platform {

QByteArray pngOf(const TiledImage &picture)
{
    if (picture.isNull())
        return {};
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter must end with this block: the conversion below replaces the pixels it paints
        // on.
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromRgba(picture.background()));
        picture.paint(painter, image.rect());
    }
    if (image.allGray())
        image.convertTo(QImage::Format_Grayscale8);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<TiledImage> pictureOfPng(const QByteArray &png, int maxSide)
{
    const QImage image = readPngQuietly(png, maxSide);
    if (image.isNull())
        return std::nullopt;
    TiledImage picture(image.size(), qRgb(255, 255, 255));
    // Runs once per tile with the painter shifted to it, so drawing at 0, 0 fits each; transparent
    // pixels let the white through.
    picture.draw(image.rect(), [&](QPainter &painter) { painter.drawImage(0, 0, image); });
    return picture;
}

} // namespace platform
