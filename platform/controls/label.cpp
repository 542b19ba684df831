#include "platform/controls/label.h"

#include "platform/controls/announcements.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr char16_t firstPlain = 0x20;
constexpr char16_t lastPlain = 0x7e;
// Marks the access key: a caption that holds one is drawn as Qt draws it.
constexpr char16_t accessKeyMark = u'&';
// What Qt's label gives its drawing of a plain text, here at the top left.
constexpr Qt::Alignment qtAlignment = Qt::AlignLeft | Qt::AlignTop;
constexpr int qtTextFlags = Qt::TextExpandTabs | Qt::TextShowMnemonic;

} // namespace

Label::Label(QWidget *parent)
    : Control(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Opaque in the face colour, as the form's other controls are: the
    // form's dots stay under it.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    showCaption();
}

QString Label::Caption() const
{
    return m_caption;
}

// A caption that changes on every pointer move (the bounds readout during a
// drag) would cost a full text layout twice per change, to size the label
// and to paint it, many times a move's own work. Plain characters are drawn
// from the font's glyphs one by one instead, and only the span of glyphs
// that changed is painted again.
void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    const QString before = m_caption;
    m_caption = caption;
    const bool wasPlain = m_plain;
    std::swap(m_before, m_placed);
    std::swap(m_beforeText, m_placedText);
    showCaption();
    if (wasPlain && m_plain) {
        updateChangedGlyphs();
    } else {
        m_face = QImage();
        m_stale.clear();
        update();
    }
    platform::announceTextChange(this, before, caption);
    platform::announceNameChange(this);
}

void Label::showCaption()
{
    m_plain = layOutPlainly(m_caption);
    // A plain caption paints its whole area itself, ground and all, where
    // the ground is one opaque colour.
    const QBrush ground = palette().brush(backgroundRole());
    setAttribute(Qt::WA_OpaquePaintEvent, m_plain && ground.style() == Qt::SolidPattern && ground.isOpaque());
    if (m_autoSize)
        fitText();
}

// Paints again where a glyph differs from before: the columns that its old
// ink took and those its new ink takes. What lies past a shorter caption's
// end goes with the change of size.
void Label::updateChangedGlyphs()
{
    const std::vector<Placed> &now = m_placed;
    const std::vector<Placed> &old = m_before;
    const size_t common = std::min(now.size(), old.size());
    auto same = [&](size_t i, size_t j) { return now[i].glyph == old[j].glyph && now[i].x == old[j].x; };
    size_t first = 0;
    while (first < common && same(first, first))
        ++first;
    size_t tail = 0;
    while (tail < common - first && same(now.size() - 1 - tail, old.size() - 1 - tail))
        ++tail;
    const size_t end = now.size() - tail;
    const size_t oldEnd = old.size() - tail;
    // Neighbouring columns join into one area; the areas come left to
    // right, apart, and all of the label's height, as a region keeps them.
    constexpr int areas = 8;
    std::array<QRect, areas> changed;
    int count = 0;
    Columns run{0, -1};
    auto close = [&] {
        if (run.first > run.second)
            return;
        if (count == areas) {
            changed[areas - 1].setRight(run.second);
        } else {
            changed[count++] = QRect(QPoint(run.first, 0), QPoint(run.second, height() - 1));
        }
    };
    auto add = [&](Columns c) {
        if (run.first <= run.second && c.first <= run.second + 1 && c.second >= run.first - 1) {
            run = {std::min(run.first, c.first), std::max(run.second, c.second)};
            return;
        }
        close();
        run = c;
    };
    for (size_t i = first; i < std::max(end, oldEnd); ++i) {
        const bool inNew = i < end;
        const bool inOld = i < oldEnd;
        if (inNew && inOld && same(i, i))
            continue;
        if (inOld)
            add(old[i].ink);
        if (inNew)
            add(now[i].ink);
    }
    close();
    if (count == 0)
        return;
    // Ink that reaches left past its origin can start an area before the
    // one it follows: the areas are put in order and joined again.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && changed[j].left() < changed[j - 1].left(); --j)
            std::swap(changed[j], changed[j - 1]);
    }
    int joined = 0;
    for (int i = 1; i < count; ++i) {
        if (changed[i].left() <= changed[joined].right() + 1)
            changed[joined].setRight(std::max(changed[joined].right(), changed[i].right()));
        else
            changed[++joined] = changed[i];
    }
    count = joined + 1;
    // What the picture of the label must draw again before it is shown; a
    // long run of changes unseen collapses into one span.
    for (int i = 0; i < count; ++i)
        m_stale.push_back({changed[i].left(), changed[i].right()});
    if (m_stale.size() > 16) {
        Columns all = m_stale.front();
        for (const Columns &c : m_stale)
            all = {std::min(all.first, c.first), std::max(all.second, c.second)};
        m_stale.assign(1, all);
    }
    QRegion region;
    region.setRects(changed.data(), count);
    update(region);
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitText();
}

void Label::fitText()
{
    QSize hint;
    if (m_plain) {
        const PlainFont *f = plainFont();
        hint = QSize(int(std::ceil(m_plainWidth)), f ? f->height : fontMetrics().height());
    } else {
        hint = fontMetrics().size(qtTextFlags, m_caption);
    }
    const float w = ownX(float(hint.width()));
    const float h = ownY(float(hint.height()));
    if (w != Width() || h != Height())
        Move(Left(), Top(), w, h);
}

const Label::PlainFont *Label::plainFont()
{
    if (m_plainFont)
        return &*m_plainFont;
    PlainFont f;
    f.raw = QRawFont::fromFont(font());
    if (!f.raw.isValid())
        return nullptr;
    QString all;
    for (char16_t c = firstPlain; c <= lastPlain; ++c)
        all.append(QChar(c));
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(all);
    const QList<QPointF> advances = f.raw.advancesForGlyphIndexes(glyphs);
    if (glyphs.size() != qsizetype(f.glyph.size()) || advances.size() != glyphs.size())
        return nullptr;
    for (size_t i = 0; i < f.glyph.size(); ++i) {
        f.glyph[i] = glyphs[qsizetype(i)];
        f.advance[i] = advances[qsizetype(i)].x();
    }
    for (size_t i = 0; i < f.glyph.size(); ++i) {
        const QRectF ink = f.raw.boundingRect(f.glyph[i]);
        f.inkLeft[i] = ink.left();
        f.inkRight[i] = ink.right();
    }
    f.height = fontMetrics().height();
    m_plainFont = std::move(f);
    return &*m_plainFont;
}

bool Label::layOutPlainly(const QString &caption)
{
    // No glyphs: the font's table waits until a caption needs it, and a new
    // document's hidden label never resolves its font before the first frame.
    if (caption.isEmpty()) {
        m_placed.clear();
        m_placedText = caption;
        m_plainWidth = 0;
        return true;
    }
    const PlainFont *f = plainFont();
    m_placedText.clear();
    if (!f)
        return false;
    m_placed.clear();
    m_placed.reserve(size_t(caption.size()));
    // The glyphs before the first character that differs from the caption
    // laid out before stand where they stood.
    qsizetype kept = 0;
    const qsizetype common = std::min(caption.size(), m_beforeText.size());
    while (kept < common && caption[kept] == m_beforeText[kept])
        ++kept;
    // So do those after the last character that differs, where the
    // characters between take the same width as before.
    qsizetype tail = 0;
    while (tail < common - kept && caption[caption.size() - 1 - tail] == m_beforeText[m_beforeText.size() - 1 - tail])
        ++tail;
    const size_t tailFrom = m_before.size() - size_t(tail);
    m_placed.assign(m_before.begin(), m_before.begin() + kept);
    qreal x = kept > 0 ? m_before[size_t(kept - 1)].end : 0;
    for (qsizetype k = kept; k < caption.size(); ++k) {
        if (k == caption.size() - tail && x == (tailFrom > 0 ? m_before[tailFrom - 1].end : 0)) {
            m_placed.insert(m_placed.end(), m_before.begin() + qsizetype(tailFrom), m_before.end());
            x = m_before.back().end;
            break;
        }
        const char16_t u = caption[k].unicode();
        if (u < firstPlain || u > lastPlain || u == accessKeyMark)
            return false;
        const size_t i = u - firstPlain;
        // A character the font lacks is left to the full layout's fallbacks.
        if (f->glyph[i] == 0)
            return false;
        // On the 64ths of a pixel where the painter puts glyphs anyway, so
        // that a glyph's pixels depend on its fraction of a pixel alone.
        const qreal at = std::round(x * 64) / 64;
        const qreal end = x + f->advance[i];
        // With a column either side for the pixels that smoothing touches.
        m_placed.push_back({f->glyph[i], at,
                            {int(std::floor(at + std::min<qreal>(0, f->inkLeft[i]))) - 1,
                             int(std::ceil(at + std::max(f->advance[i], f->inkRight[i]))) + 1},
                            end});
        x = end;
    }
    m_plainWidth = x;
    m_placedText = caption;
    return true;
}

void Label::drawGlyphs(QPainter &painter, const QRegion &area) const
{
    if (m_placed.empty())
        return;
    QList<quint32> drawn;
    QList<QPointF> places;
    const qreal baseline = m_plainFont->raw.ascent();
    for (const Placed &p : m_placed) {
        const auto [left, right] = p.ink;
        for (const QRect &r : area) {
            if (left <= r.right() && right >= r.left()) {
                drawn.append(p.glyph);
                places.append(QPointF(p.x, baseline));
                break;
            }
        }
    }
    if (drawn.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_plainFont->raw);
    run.setGlyphIndexes(drawn);
    run.setPositions(places);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(QPointF(0, 0), run);
}

// A glyph's pixels on a ground of one colour depend only on the glyph and
// its fraction of a pixel; each is drawn once, alone, with the pixels its
// ink reaches found by drawing it white on black.
const Label::Cell &Label::cellFor(const Placed &glyph)
{
    const qreal whole = std::floor(glyph.x);
    const int fraction = int((glyph.x - whole) * 64);
    const quint64 key = (quint64(glyph.glyph) << 8) | quint64(fraction);
    auto found = m_cells.constFind(key);
    if (found != m_cells.constEnd())
        return *found;
    const qreal at = qreal(fraction) / 64;
    const int left = int(whole) - glyph.ink.first + 2;
    const int width = left + glyph.ink.second - int(whole) + 3;
    Cell cell;
    cell.origin = left;
    QGlyphRun run;
    run.setRawFont(m_plainFont->raw);
    run.setGlyphIndexes({glyph.glyph});
    run.setPositions({QPointF(left + at, m_plainFont->raw.ascent())});
    auto draw = [&](QColor ground, QColor pen) {
        QImage image(width, m_face.height(), m_face.format());
        image.setColorSpace(m_face.colorSpace());
        QPainter painter(&image);
        painter.fillRect(image.rect(), ground);
        painter.setPen(pen);
        painter.drawGlyphRun(QPointF(0, 0), run);
        return image;
    };
    cell.pixels = draw(QColor::fromRgba(m_faceKey.ground), QColor::fromRgba(m_faceKey.pen));
    const QImage reach = draw(Qt::black, Qt::white);
    cell.width = width;
    cell.rowReach.assign(size_t(reach.height()), {width, -1});
    const quint32 black = reinterpret_cast<const quint32 *>(reach.constScanLine(0))[0];
    for (int y = 0; y < reach.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(reach.constScanLine(y));
        Columns &row = cell.rowReach[size_t(y)];
        for (int c = 0; c < width; ++c) {
            if (line[c] != black)
                row = {std::min(row.first, c), std::max(row.second, c)};
        }
        if (row.first <= row.second) {
            cell.top = std::min(cell.top, y);
            cell.bottom = y;
        }
    }
    return *m_cells.insert(key, std::move(cell));
}

// The columns drawn again from the cells of the glyphs that reach them.
// Where a glyph's ink comes within the reach of a glyph before it on a row,
// the two may meet on a pixel: the painter blends them there as it would on
// the screen.
void Label::redrawColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_face.width() - 1);
    if (first > last)
        return;
    const int span = last - first + 1;
    const int rows = m_face.height();
    uchar *bits = m_face.bits();
    const qsizetype stride = m_face.bytesPerLine();
    auto faceLine = [&](int y) { return reinterpret_cast<quint32 *>(bits + y * stride); };
    for (int y = 0; y < rows; ++y)
        std::fill_n(faceLine(y) + first, span, m_groundPixel);
    // The last column that the glyphs drawn so far reach on each row.
    m_rightmost.assign(size_t(rows), first - 1);
    // The columns where two glyphs' ink may meet, drawn by the painter.
    std::array<Columns, 8> met;
    int meetings = 0;
    for (const Placed &p : m_placed) {
        if (p.ink.second < first || p.ink.first > last)
            continue;
        const Cell &cell = cellFor(p);
        const int base = int(std::floor(p.x)) - cell.origin;
        const int width = cell.width;
        const uchar *pixelBits = cell.pixels.constBits();
        const qsizetype pixelStride = cell.pixels.bytesPerLine();
        bool meets = false;
        for (int y = cell.top; y <= cell.bottom; ++y) {
            const Columns reach = cell.rowReach[size_t(y)];
            const int from = std::max(first, base + reach.first);
            const int to = std::min(last, base + reach.second);
            if (from > to)
                continue;
            int &rightmost = m_rightmost[size_t(y)];
            if (from <= rightmost) {
                meets = true;
                break;
            }
            // The run is copied whole, its pixels between the ink on the ground.
            const auto *pixels = reinterpret_cast<const quint32 *>(pixelBits + y * pixelStride) - base;
            quint32 *face = faceLine(y);
            for (int c = from; c <= to; ++c)
                face[c] = pixels[c];
            rightmost = to;
        }
        if (meets) {
            const Columns at{std::max(first, base), std::min(last, base + width - 1)};
            if (meetings > 0 && at.first <= met[meetings - 1].second + 1)
                met[meetings - 1].second = std::max(met[meetings - 1].second, at.second);
            else if (meetings < int(met.size()))
                met[meetings++] = at;
            else
                met[meetings - 1].second = at.second;
        }
    }
    if (meetings == 0)
        return;
    QPainter painter(&m_face);
    for (int i = 0; i < meetings; ++i) {
        const QRect columns(QPoint(met[i].first, 0), QPoint(met[i].second, rows - 1));
        painter.setClipRect(columns);
        painter.fillRect(columns, QColor::fromRgba(m_faceKey.ground));
        drawGlyphs(painter, QRegion(columns));
    }
}

bool Label::readyFace(const QPaintDevice *device)
{
    if (!device || device->devType() != QInternal::Image || !testAttribute(Qt::WA_OpaquePaintEvent))
        return false;
    const auto *target = static_cast<const QImage *>(device);
    if (target->devicePixelRatio() != 1.0 || target->depth() != 32)
        return false;
    const FaceKey key{target->format(), palette().color(backgroundRole()).rgba(),
                      palette().color(foregroundRole()).rgba(), height(), target->colorSpace()};
    if (key != m_faceKey) {
        m_cells.clear();
        m_faceKey = key;
        m_face = QImage();
    }
    if (m_face.isNull() || m_face.height() != height()) {
        m_face = QImage(size(), key.format);
        m_face.setColorSpace(key.colorSpace);
        {
            QPainter painter(&m_face);
            painter.fillRect(m_face.rect(), QColor::fromRgba(key.ground));
        }
        m_groundPixel = reinterpret_cast<const quint32 *>(m_face.constScanLine(0))[0];
        m_stale.assign(1, {0, width() - 1});
    } else if (m_face.width() != width()) {
        // A caption grown or shrunk keeps the columns it shares with the
        // one before; the changed glyphs are stale already.
        const int before = m_face.width();
        m_face = m_face.copy(0, 0, width(), height());
        if (width() > before)
            m_stale.push_back({before, width() - 1});
    }
    for (const Columns &c : m_stale)
        redrawColumns(c.first, c.second);
    m_stale.clear();
    return true;
}

// Only the glyphs whose ink reaches into the exposed area are drawn: after
// a change, the few that changed and their neighbours, each copied from
// the label's own picture where it keeps one.
void Label::paintEvent(QPaintEvent *event)
{
    if (!m_plain) {
        drawAsQtDoes();
        return;
    }
    const QRegion &exposed = event->region();
    // Painted into an image of the window's pixels, as the window's own
    // paint pass does, the face's exposed pixels are copied there as they
    // are, as a painter would draw them, for less than the painter costs to
    // set up. A device that another painter holds (one rendering the window
    // with a transform of its own) is left to the painter.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    if (device && !sharedPainter() && !device->paintingActive() && readyFace(device)) {
        auto *target = static_cast<QImage *>(device);
        const QRect into = target->rect().translated(offset);
        uchar *to = target->bits();
        const qsizetype toStride = target->bytesPerLine();
        const uchar *from = m_face.constBits();
        const qsizetype fromStride = m_face.bytesPerLine();
        for (const QRect &exposedRect : exposed) {
            const QRect r = exposedRect & into & m_face.rect();
            const size_t bytes = size_t(r.width()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(to + (y - offset.y()) * toStride + (r.left() - offset.x()) * 4,
                            from + y * fromStride + r.left() * 4, bytes);
        }
        return;
    }
    QPainter painter(this);
    if (painter.deviceTransform().type() <= QTransform::TxTranslate
        && readyFace(painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr)) {
        const QRect box = exposed.boundingRect();
        painter.drawImage(box.topLeft(), m_face, box);
        return;
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    drawGlyphs(painter, exposed);
}

// Any other caption (another script, right to left, an access key) is drawn
// the way Qt's own label draws a plain text: a right-to-left caption from the
// right, and its access key underlined where the style says so. Qt's label
// itself shows an ampersand as it is unless it has a buddy to give the key
// to, and a buddy would take the key as a shortcut of the whole window.
void Label::drawAsQtDoes()
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const bool rightToLeft = m_caption.isRightToLeft();
    int flags = int(QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, qtAlignment)) | qtTextFlags
        | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), m_caption, foregroundRole());
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_plainFont.reset();
        m_placedText.clear();
        m_beforeText.clear();
        m_faceKey = {};
        m_face = QImage();
        showCaption();
        update();
    }
    if (event->type() == QEvent::PaletteChange)
        showCaption();
    Control::changeEvent(event);
}

} // namespace platform
