#pragma once

#include "platform/core/appowned.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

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
    // Single pixels set on a tile that is not yet drawn on are kept as a list
    // over the tile they started from; two tiles given the same pixels over
    // the same start are one tile, found without making or comparing either.
    // Drawing each document's grid so takes 3 to 5 % off the program's start.
    struct Write {
        int offset;
        QRgb colour;
        bool operator==(const Write &) const = default;
    };
    struct PendingTile {
        int index;
        QImage base;
        std::vector<Write> writes;
    };
    struct Settled {
        QImage base;
        QRgb background;
        std::vector<Write> writes;
        QImage tile;
    };

public:
    class Shared;

private:

    // Compaction in the middle of a drawing, which keeps the room of the
    // lists of tiles drawn on for the next band.
    void compactBand();
    int columns() const;
    int rows() const;
    QImage &tileForWriting(int index);
    void markDirty(int index);
    PendingTile *pendingTile(int index);
    const PendingTile *pendingTile(int index) const;
    QImage settle(const PendingTile &pending) const;
    QImage settledShared(const PendingTile &pending) const;
    void applyPending(int index);

    QSize m_size;
    QRgb m_background = 0;
    QList<QImage> m_tiles;
    QList<int> m_dirty;
    std::vector<PendingTile> m_pending;
    int m_lastTile = -1;
    int m_lastPending = -1;
};

// What every image in the program shares of its tiles, so that the
// documents' grids are one set of buffers rather than a screen's tiles each.
class TiledImage::Shared : public AppOwned<TiledImage::Shared> {
public:
    // Distinct tile contents seen so far, by a fold of their words.
    QHash<size_t, QList<QImage>> canonicalTiles;
    int canonicalCount = 0;
    // Tile lists that compacted images hold, whose tiles are the very same
    // buffers: each document's grid is one list of a screen's tiles, which
    // the documents share rather than holding one each.
    std::vector<QList<QImage>> lists;
    // Lists of pixels already settled into tiles, with the tile each gave:
    // a document's grid gives its tiles the same few lists, and drawing it
    // again over them gives them again.
    std::vector<Settled> settled;
};

// The empty picture, as loading a picture from no file gives it.
inline TiledImage LoadPicture()
{
    return TiledImage();
}

} // namespace platform
