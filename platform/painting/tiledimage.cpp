#include "platform/painting/tiledimage.h"

#include <QHash>
#include <QPainter>
#include <cstring>

namespace platform {

namespace {

// Distinct tile contents seen so far, shared by every image in the program.
// Bounded, so unusual drawing cannot make it grow without limit.
constexpr int maxCanonicalTiles = 256;
// Tiles drawn on since the last compaction; two rows of tiles of a screen up
// to 4096 pixels wide fit, so that drawing row by row compacts each band once
// it is done rather than sharing tiles of the band under way, which the next
// row of dots would copy again.
constexpr int maxDirtyTiles = 128;

QHash<size_t, QList<QImage>> &canonicalTiles()
{
    static QHash<size_t, QList<QImage>> tiles;
    return tiles;
}
int canonicalCount = 0;

// A quick fold of the tile's words: a screen of tiles is looked up at every
// compaction, and equal keys are confirmed byte by byte anyway.
size_t contentKey(const uchar *bits, size_t bytes)
{
    // Four lanes, so that the multiplications do not wait on each other.
    constexpr quint64 prime = 0x100000001b3ull;
    quint64 lanes[4] = {bytes, 1, 2, 3};
    size_t i = 0;
    for (; i + 4 * sizeof(quint64) <= bytes; i += 4 * sizeof(quint64)) {
        quint64 words[4];
        std::memcpy(words, bits + i, sizeof words);
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = (lanes[lane] ^ words[lane]) * prime;
    }
    for (; i < bytes; ++i)
        lanes[0] = (lanes[0] ^ bits[i]) * prime;
    quint64 key = 0;
    for (quint64 lane : lanes)
        key = (key ^ lane ^ (lane >> 29)) * prime;
    return size_t(key);
}

QImage shared(const QImage &tile)
{
    const auto bits = tile.constBits();
    const size_t bytes = static_cast<size_t>(tile.sizeInBytes());
    const size_t key = contentKey(bits, bytes);
    QList<QImage> &bucket = canonicalTiles()[key];
    for (const QImage &candidate : bucket) {
        if (candidate.size() == tile.size() && std::memcmp(candidate.constBits(), bits, bytes) == 0)
            return candidate;
    }
    if (canonicalCount < maxCanonicalTiles) {
        bucket.append(tile);
        ++canonicalCount;
    }
    return tile;
}

} // namespace

TiledImage::TiledImage(QSize size, QRgb background)
    : m_size(size)
    , m_background(background)
{
    m_tiles.resize(qsizetype(columns()) * rows());
}

int TiledImage::columns() const
{
    return (m_size.width() + TileSize - 1) / TileSize;
}

int TiledImage::rows() const
{
    return (m_size.height() + TileSize - 1) / TileSize;
}

QImage &TiledImage::tileForWriting(int index)
{
    QImage &tile = m_tiles[index];
    if (tile.isNull()) {
        tile = QImage(TileSize, TileSize, QImage::Format_RGB32);
        tile.fill(m_background);
    }
    if (index != m_lastTile && !m_dirty.contains(index)) {
        if (m_dirty.size() >= maxDirtyTiles)
            compact();
        m_dirty.append(index);
    }
    m_lastTile = index;
    return tile;
}

bool TiledImage::setPixel(int x, int y, QRgb colour)
{
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return false;
    QImage &tile = tileForWriting((y / TileSize) * columns() + x / TileSize);
    reinterpret_cast<QRgb *>(tile.scanLine(y % TileSize))[x % TileSize] = colour | 0xff000000u;
    return true;
}

QRgb TiledImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return m_background;
    const QImage &tile = m_tiles[(y / TileSize) * columns() + x / TileSize];
    return tile.isNull() ? m_background : tile.pixel(x % TileSize, y % TileSize);
}

void TiledImage::draw(const QRect &bounds, const std::function<void(QPainter &)> &painting)
{
    const QRect area = bounds.intersected(QRect(QPoint(0, 0), m_size));
    if (area.isEmpty())
        return;
    for (int row = area.top() / TileSize; row <= area.bottom() / TileSize; ++row) {
        for (int column = area.left() / TileSize; column <= area.right() / TileSize; ++column) {
            QImage &tile = tileForWriting(row * columns() + column);
            QPainter painter(&tile);
            painter.translate(-column * TileSize, -row * TileSize);
            painting(painter);
        }
    }
}

void TiledImage::compact()
{
    for (int index : std::as_const(m_dirty))
        m_tiles[index] = shared(m_tiles[index]);
    m_dirty.clear();
    m_lastTile = -1;
}

void TiledImage::paint(QPainter &painter, const QRect &exposed) const
{
    const QRect area = exposed.intersected(QRect(QPoint(0, 0), m_size));
    if (area.isEmpty())
        return;
    for (int row = area.top() / TileSize; row <= area.bottom() / TileSize; ++row) {
        for (int column = area.left() / TileSize; column <= area.right() / TileSize; ++column) {
            const QImage &tile = m_tiles[row * columns() + column];
            const QPoint origin(column * TileSize, row * TileSize);
            // Only the exposed part of the tile, so that a thin strip costs a thin strip.
            const QRect part = QRect(origin, QSize(TileSize, TileSize)).intersected(area);
            if (tile.isNull())
                painter.fillRect(part, QColor::fromRgb(m_background));
            else
                painter.drawImage(part.topLeft(), tile, part.translated(-origin));
        }
    }
}

qsizetype TiledImage::ownBytes() const
{
    qsizetype bytes = 0;
    for (const QImage &tile : m_tiles) {
        if (!tile.isNull() && tile.isDetached())
            bytes += tile.sizeInBytes();
    }
    return bytes;
}

} // namespace platform
