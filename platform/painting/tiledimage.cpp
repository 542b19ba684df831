#include "platform/painting/tiledimage.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Distinct tile contents seen so far, shared by every image in the program.
// Bounded, so unusual drawing cannot make it grow without limit.
constexpr int maxCanonicalTiles = 256;

// Single pixels kept as a list before their tile is made: past this many,
// making the tile costs less than keeping the list.
constexpr size_t maxPendingWrites = 256;

// Lists of pixels already settled into tiles, with the tile each gave.
constexpr size_t maxSettledLists = 16;
// Tiles drawn on since the last compaction; two rows of tiles of a screen up
// to 4096 pixels wide fit, so that drawing row by row compacts each band once
// it is done rather than sharing tiles of the band under way, which the next
// row of dots would copy again.
constexpr int maxDirtyTiles = 128;

// Tile lists kept shared, at most.
constexpr size_t maxSharedLists = 16;

} // namespace

namespace {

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
    TiledImage::Shared &share = TiledImage::Shared::instance();
    QList<QImage> &bucket = share.canonicalTiles[key];
    for (const QImage &candidate : bucket) {
        if (candidate.size() == tile.size() && std::memcmp(candidate.constBits(), bits, bytes) == 0)
            return candidate;
    }
    if (share.canonicalCount < maxCanonicalTiles) {
        bucket.append(tile);
        ++share.canonicalCount;
    }
    return tile;
}

QList<QImage> sharedList(const QList<QImage> &tiles)
{
    std::vector<QList<QImage>> &lists = TiledImage::Shared::instance().lists;
    // A list only this cache still holds is no longer shared by anyone.
    lists.erase(std::remove_if(lists.begin(), lists.end(), [](const QList<QImage> &list) { return list.isDetached(); }),
                lists.end());
    for (const QList<QImage> &list : lists) {
        if (list.size() == tiles.size()
            && std::equal(list.cbegin(), list.cend(), tiles.cbegin(),
                          [](const QImage &a, const QImage &b) { return a.constBits() == b.constBits(); }))
            return list;
    }
    if (lists.size() < maxSharedLists)
        lists.push_back(tiles);
    return tiles;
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

void TiledImage::markDirty(int index)
{
    if (m_dirty.size() >= maxDirtyTiles)
        compactBand();
    m_dirty.append(index);
}

TiledImage::PendingTile *TiledImage::pendingTile(int index)
{
    return const_cast<PendingTile *>(std::as_const(*this).pendingTile(index));
}

const TiledImage::PendingTile *TiledImage::pendingTile(int index) const
{
    for (const PendingTile &pending : m_pending) {
        if (pending.index == index)
            return &pending;
    }
    return nullptr;
}

QImage TiledImage::settle(const PendingTile &pending) const
{
    QImage tile = pending.base;
    if (tile.isNull()) {
        tile = QImage(TileSize, TileSize, QImage::Format_RGB32);
        tile.fill(m_background);
    }
    uchar *bits = tile.bits();
    const qsizetype stride = tile.bytesPerLine();
    for (const Write &write : pending.writes)
        reinterpret_cast<QRgb *>(bits + (write.offset / TileSize) * stride)[write.offset % TileSize] = write.colour;
    return tile;
}

QImage TiledImage::settledShared(const PendingTile &pending) const
{
    std::vector<Settled> &settled = Shared::instance().settled;
    const QRgb background = pending.base.isNull() ? m_background : 0;
    for (const Settled &known : settled) {
        if (known.base.constBits() == pending.base.constBits() && known.background == background
            && known.writes == pending.writes)
            return known.tile;
    }
    const QImage tile = shared(settle(pending));
    if (settled.size() >= maxSettledLists)
        settled.erase(settled.begin());
    settled.push_back(Settled{pending.base, background, pending.writes, tile});
    return tile;
}

void TiledImage::applyPending(int index)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [index](const PendingTile &pending) { return pending.index == index; });
    if (it == m_pending.end())
        return;
    m_tiles[index] = settle(*it);
    m_pending.erase(it);
    m_lastTile = -1;
    m_lastPending = -1;
}

QImage &TiledImage::tileForWriting(int index)
{
    if (index != m_lastTile && !m_dirty.contains(index))
        markDirty(index);
    applyPending(index);
    m_lastTile = index;
    m_lastPending = -1;
    // Taken after any compaction, which may hand the image a shared list:
    // this detaches it.
    QImage &tile = m_tiles[index];
    if (tile.isNull()) {
        tile = QImage(TileSize, TileSize, QImage::Format_RGB32);
        tile.fill(m_background);
    }
    return tile;
}

bool TiledImage::setPixel(int x, int y, QRgb colour)
{
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return false;
    // Both are known not to be negative here, which makes the divisions shifts.
    const auto ux = unsigned(x), uy = unsigned(y);
    const int index = int((uy / TileSize) * unsigned(columns()) + ux / TileSize);
    const Write write{int((uy % TileSize) * TileSize + ux % TileSize), colour | 0xff000000u};
    if (index != m_lastTile) {
        m_lastTile = index;
        // From the newest: a drawing that goes row by row meets the tiles of
        // the row under way last.
        m_lastPending = -1;
        for (size_t i = m_pending.size(); i-- > 0;) {
            if (m_pending[i].index == index) {
                m_lastPending = int(i);
                break;
            }
        }
        if (m_lastPending < 0 && !m_dirty.contains(index)) {
            markDirty(index);
            m_lastTile = index;
            m_pending.push_back(PendingTile{index, std::as_const(m_tiles)[index], {}});
            m_pending.back().writes.reserve(64);
            m_lastPending = int(m_pending.size() - 1);
        }
    }
    if (m_lastPending >= 0) {
        std::vector<Write> &writes = m_pending[size_t(m_lastPending)].writes;
        if (writes.size() < maxPendingWrites) {
            writes.push_back(write);
            return true;
        }
        applyPending(index);
        m_lastTile = index;
    }
    QImage &tile = m_tiles[index];
    reinterpret_cast<QRgb *>(tile.scanLine(write.offset / TileSize))[write.offset % TileSize] = write.colour;
    return true;
}

QRgb TiledImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return m_background;
    if (const PendingTile *pending = pendingTile((y / TileSize) * columns() + x / TileSize)) {
        const int offset = (y % TileSize) * TileSize + x % TileSize;
        for (auto it = pending->writes.crbegin(); it != pending->writes.crend(); ++it) {
            if (it->offset == offset)
                return it->colour;
        }
    }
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

void TiledImage::compactBand()
{
    m_lastTile = -1;
    m_lastPending = -1;
    if (m_dirty.isEmpty())
        return;
    for (const PendingTile &pending : m_pending)
        m_tiles[pending.index] = settledShared(pending);
    for (int index : std::as_const(m_dirty)) {
        if (!pendingTile(index))
            m_tiles[index] = shared(m_tiles[index]);
    }
    m_pending.clear();
    m_dirty.clear();
    m_tiles = sharedList(m_tiles);
}

void TiledImage::compact()
{
    compactBand();
    // Their room goes too: a grid's drawing grows both to a hundred tiles
    // and more, which every document would otherwise keep for good.
    m_pending.shrink_to_fit();
    m_dirty = QList<int>();
}

void TiledImage::paint(QPainter &painter, const QRect &exposed) const
{
    const QRect area = exposed.intersected(QRect(QPoint(0, 0), m_size));
    if (area.isEmpty())
        return;
    for (int row = area.top() / TileSize; row <= area.bottom() / TileSize; ++row) {
        for (int column = area.left() / TileSize; column <= area.right() / TileSize; ++column) {
            const PendingTile *pending = pendingTile(row * columns() + column);
            const QImage tile = pending ? settle(*pending) : m_tiles[row * columns() + column];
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
