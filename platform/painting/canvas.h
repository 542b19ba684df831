#pragma once

#include "platform/painting/tiledimage.h"

#include <QColor>
#include <QRegion>
#include <functional>

class QPainter;
class QWidget;

namespace platform {

// The draw modes, 1 to 16, by which a pen combines with what lies beneath:
// `copyPen` (the default) paints the pen's colour, `invert` inverts what
// lies beneath and so undoes itself when drawn twice.
namespace DrawModes {
constexpr int invert = 6;
constexpr int copyPen = 13;
} // namespace DrawModes

// What a form and a picture box share for drawing: the scale, the pen, the
// persistent image with its background picture, and the device context that
// the pixel call writes through.
class Canvas {
public:
    explicit Canvas(QWidget *host);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    int scaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode);

    // Lengths between scale modes; the host's own mode is read afresh.
    float scaleX(float value, int from, int to) const;
    float scaleY(float value, int from, int to) const;
    float toPixelsX(float value) const;
    float toPixelsY(float value) const;
    float fromPixelsX(float pixels) const;
    float fromPixelsY(float pixels) const;

    float scaleWidth() const;
    float scaleHeight() const;

    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width);
    int drawMode() const { return m_drawMode; }
    void setDrawMode(int mode);

    bool autoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);
    // Drops what was drawn into the persistent image: the next drawing
    // starts it anew from the background picture, or from the host's
    // background colour as it is then when there is none.
    void clearImage();

    TiledImage image() const;
    TiledImage picture() const { return m_picture; }
    void setPicture(const TiledImage &picture);

    // The handle of the persistent image, for the pixel call.
    quintptr hDC() const;
    static Canvas *fromHandle(quintptr handle);
    bool setPixel(int x, int y, QRgb colour);

    // A line, or the unfilled box between two corners, in the host's scale,
    // drawn with the current pen width and draw mode.
    void line(float x1, float y1, float x2, float y2, QColor colour, bool box);

    // The pixels that a box pen of `width` covers, each once.
    static QRegion boxRegion(QPoint corner1, QPoint corner2, int width);

    // Where drawing goes while the host is not painting and AutoRedraw is
    // off: the inverting mode hands its pixels here; others are not kept.
    void setDirectInverter(std::function<void(const QRegion &)> inverter);

    // The host's paint: background picture or persistent image, then any
    // drawing done by its own paint handler on `painter`.
    void paintContent(QPainter &painter, const QRect &exposed) const;
    void beginPaint(QPainter *painter) { m_painter = painter; }
    void endPaint() { m_painter = nullptr; }

private:
    void ensureImage();

    QWidget *m_host;
    int m_scaleMode = 1;
    int m_drawWidth = 1;
    int m_drawMode = DrawModes::copyPen;
    bool m_autoRedraw = false;
    bool m_updatePending = false;
    // Compacted when it is read, so that the copy handed out shares its
    // tiles' list instead of detaching a list of its own.
    mutable TiledImage m_image;
    TiledImage m_picture;
    QPainter *m_painter = nullptr;
    std::function<void(const QRegion &)> m_inverter;
};

// A window or control that draws on a canvas and gives its children their scale.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual Canvas &canvas() = 0;
    const Canvas &canvas() const { return const_cast<Drawable *>(this)->canvas(); }
};

} // namespace platform
