#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

namespace platform {

// A persistent raster kept as square tiles. Tiles nobody drew on take no
// memory, and tiles with the same content share one buffer, so a repeating
// pattern as large as the screen costs a few tiles. Copies share the tiles.
class TiledImage {
public:
    static constexpr int TileSize = 64;

    TiledImage() = default;
    TiledImage(QSize size, QRgb background);

    QSize size() const { return m_size; }
    bool isNull() const { return m_size.isEmpty(); }
    QRgb background() const { return m_background; }

    // Pixels outside the image are ignored; false when nothing was set.
    bool setPixel(int x, int y, QRgb colour);
    QRgb pixel(int x, int y) const;

    // Draws on every tile that `bounds` (in image pixels) touches.
    void draw(const QRect &bounds, const std::function<void(QPainter &)> &painting);

    // Shares the buffers of tiles whose content repeats.
    void compact();

    void paint(QPainter &painter, const QRect &exposed) const;

    // Bytes held by tile buffers that this image alone uses.
    qsizetype ownBytes() const;

private:
    int columns() const;
    int rows() const;
    QImage &tileForWriting(int index);

    QSize m_size;
    QRgb m_background = 0;
    QList<QImage> m_tiles;
    QList<int> m_dirty;
    int m_lastTile = -1;
};

// The empty picture, as loading a picture from no file gives it.
inline TiledImage LoadPicture()
{
    return TiledImage();
}

} // namespace platform
