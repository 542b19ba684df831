/*
 * Draws lines, boxes and single pixels for a host widget, in the unit its scale mode sets, and
 * keeps them in a tiled image where they must outlast a repaint. A line goes to the painter in
 * m_painter if there is one, else into the kept image while auto-redraw is on, else, in mode 6, to
 * the inverter callback. Painting the host then shows the kept image, or the picture while
 * auto-redraw is off. Each canvas also lists its own address in a shared table for as long as it
 * lives, which lets a numeric handle be turned back into a pointer.
 */
#include "platform/painting/canvas.h"

#include "platform/core/appowned.h"
#include "platform/core/errors.h"
#include "platform/display/scale.h"
#include "platform/display/screen.h"

#include <QPainter>
#include <QSet>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {

// The canvases alive, by handle, so that the pixel call refuses a handle
// of one that is gone: every document's canvases are in the one table.
class LiveCanvases : public AppOwned<LiveCanvases> {
public:
    QSet<quintptr> handles;
    // The handle last found live: a grid's dots all go through one handle, and
    // the set's lookup would otherwise cost about as much as setting the pixel.
    quintptr last = 0;
};

// Inverting ignores the pen's colour and flips what is there, so the same shape drawn twice
// restores the pixels; the other modes all paint plainly over.
QPainter::CompositionMode compositionFor(int drawMode)
{
    return drawMode == DrawModes::invert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_SourceOver;
}

} // namespace

Canvas::Canvas(QWidget *host)
    : m_host(host)
{
    LiveCanvases::instance().handles.insert(reinterpret_cast<quintptr>(this));
}

Canvas::~Canvas()
{
    if (LiveCanvases *live = LiveCanvases::existing()) {
        live->handles.remove(reinterpret_cast<quintptr>(this));
        // Otherwise the shortcut in fromHandle() would return this address without asking the set.
        if (live->last == reinterpret_cast<quintptr>(this))
            live->last = 0;
    }
}

void Canvas::setScaleMode(int mode)
{
    twipsPerUnit(mode, Qt::Horizontal); // rejects unknown modes
    m_scaleMode = mode;
}

float Canvas::scaleX(float value, int from, int to) const
{
    return convertLength(value, from, to, Qt::Horizontal);
}

float Canvas::scaleY(float value, int from, int to) const
{
    return convertLength(value, from, to, Qt::Vertical);
}

float Canvas::toPixelsX(float value) const { return scaleX(value, m_scaleMode, Pixels); }
float Canvas::toPixelsY(float value) const { return scaleY(value, m_scaleMode, Pixels); }
float Canvas::fromPixelsX(float pixels) const { return scaleX(pixels, Pixels, m_scaleMode); }
float Canvas::fromPixelsY(float pixels) const { return scaleY(pixels, Pixels, m_scaleMode); }

float Canvas::scaleWidth() const
{
    return fromPixelsX(static_cast<float>(m_host->contentsRect().width()));
}

float Canvas::scaleHeight() const
{
    return fromPixelsY(static_cast<float>(m_host->contentsRect().height()));
}

void Canvas::setDrawWidth(int width)
{
    if (width < 1 || width > 32767)
        fail(QStringLiteral("a pen is 1 to 32767 pixels wide, not %1").arg(width));
    m_drawWidth = width;
}

void Canvas::setDrawMode(int mode)
{
    if (mode < 1 || mode > 16)
        fail(QStringLiteral("there is no draw mode %1: the modes run from 1 to 16").arg(mode));
    m_drawMode = mode;
}

void Canvas::ensureImage()
{
    // An image that exists is kept, so a picture set later does not replace what was drawn; only a
    // new image starts from the picture, or from the window colour at screen size.
    if (m_image.isNull()) {
        m_image = m_picture.isNull() ? TiledImage(Screen::pixelSize(), m_host->palette().color(QPalette::Window).rgb())
                                     : m_picture;
    }
}

void Canvas::setAutoRedraw(bool on)
{
    // Turning it off only compacts the image: its drawing shows again when turned back on, unless
    // clearImage() came between.
    if (on)
        ensureImage();
    else
        m_image.compact();
    m_autoRedraw = on;
    m_host->update();
}

void Canvas::clearImage()
{
    m_image = TiledImage();
    m_host->update();
}

TiledImage Canvas::image() const
{
    m_image.compact();
    return m_image;
}

void Canvas::setPicture(const TiledImage &picture)
{
    m_picture = picture;
    m_picture.compact();
    m_host->update();
}

quintptr Canvas::hDC() const
{
    return reinterpret_cast<quintptr>(this);
}

Canvas *Canvas::fromHandle(quintptr handle)
{
    LiveCanvases &live = LiveCanvases::instance();
    // Zero is excluded because it marks an empty `last`.
    if (handle != 0 && handle == live.last)
        return reinterpret_cast<Canvas *>(handle);
    if (!live.handles.contains(handle))
        return nullptr;
    live.last = handle;
    return reinterpret_cast<Canvas *>(handle);
}

bool Canvas::setPixel(int x, int y, QRgb colour)
{
    // With auto-redraw off the pixel still goes into the image, but stays unseen until it is
    // turned on.
    ensureImage();
    if (!m_image.setPixel(x, y, colour))
        return false;
    // A run of pixels asks for one repaint; paintContent() clears the flag.
    if (m_autoRedraw && !m_updatePending) {
        m_updatePending = true;
        m_host->update();
    }
    return true;
}

QRegion Canvas::boxRegion(QPoint corner1, QPoint corner2, int width)
{
    // Corners (10,10) and (20,15) with width 3 give left and top 9, right 21, bottom 16: the
    // strips are three pixels thick, centred on the corners' lines. An even width puts its extra
    // pixel to the left and top.
    const int left = std::min(corner1.x(), corner2.x()) - width / 2;
    const int top = std::min(corner1.y(), corner2.y()) - width / 2;
    const int right = std::max(corner1.x(), corner2.x()) - width / 2 + width - 1;
    const int bottom = std::max(corner1.y(), corner2.y()) - width / 2 + width - 1;
    QRegion region;
    region += QRect(QPoint(left, top), QPoint(right, top + width - 1));
    region += QRect(QPoint(left, bottom - width + 1), QPoint(right, bottom));
    region += QRect(QPoint(left, top), QPoint(left + width - 1, bottom));
    region += QRect(QPoint(right - width + 1, top), QPoint(right, bottom));
    return region;
}

void Canvas::setDirectInverter(std::function<void(const QRegion &)> inverter)
{
    m_inverter = std::move(inverter);
}

void Canvas::line(float x1, float y1, float x2, float y2, QColor colour, bool box)
{
    const QPoint a(toPixels(x1, Qt::Horizontal, m_scaleMode), toPixels(y1, Qt::Vertical, m_scaleMode));
    const QPoint b(toPixels(x2, Qt::Horizontal, m_scaleMode), toPixels(y2, Qt::Vertical, m_scaleMode));
    const int mode = m_drawMode;
    const int width = m_drawWidth;
    auto paintOn = [&](QPainter &painter) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(compositionFor(mode));
        if (box) {
            // The region's rectangles do not overlap, so inverting flips the box's corner pixels
            // once, not twice.
            for (const QRect &r : boxRegion(a, b, width))
                painter.fillRect(r, colour);
        } else {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(a, b);
        }
        painter.restore();
    };

    if (m_painter) {
        paintOn(*m_painter);
    } else if (m_autoRedraw) {
        ensureImage();
        // The margin of a full width leaves room for the pen's thickness and its square caps.
        const QRect bounds = QRect(a, b).normalized().adjusted(-width, -width, width, width);
        m_image.draw(bounds, paintOn);
        m_host->update(bounds);
    } else if (mode == 6 && m_inverter) {
        m_inverter(box ? boxRegion(a, b, width) : QRegion(QRect(a, b).normalized()));
    }
    // Other drawing straight to the screen outside a paint would be lost at
    // the next repaint anyway, so it is not kept.
}

void Canvas::paintContent(QPainter &painter, const QRect &exposed) const
{
    const TiledImage &content = m_autoRedraw ? m_image : m_picture;
    if (!content.isNull())
        content.paint(painter, exposed);
    const_cast<Canvas *>(this)->m_updatePending = false;
}

} // namespace platform
