#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <cmath>

// What the screen shows, read back in device pixels, for checks of what the
// editor really draws. The whole screen is grabbed because that is what the
// offscreen platform composes at every scale factor; the frame sits at the
// screen's origin, so a logical rectangle maps to device pixels by the ratio
// alone.
namespace screenPixels {

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

inline qreal ratio()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The whole screen after the pending repaints, in device pixels.
inline QImage screen()
{
    settle();
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The device pixels whose centres lie in the logical rectangle `local` of
// `widget`: the pixels that an aliased fill of that rectangle covers.
inline QRect deviceRect(const QWidget *widget, QRect local)
{
    const QRect global(widget->mapToGlobal(local.topLeft()), local.size());
    const qreal r = ratio();
    auto first = [r](int logical) { return int(std::ceil(logical * r - 0.5)); };
    const int left = first(global.left());
    const int top = first(global.top());
    const int right = first(global.left() + global.width());
    const int bottom = first(global.top() + global.height());
    return QRect(left, top, right - left, bottom - top);
}

// `widget` as shown, cut out of a screen image: the pixels of its rectangle.
inline QImage of(const QImage &screenImage, const QWidget *widget)
{
    return screenImage.copy(deviceRect(widget, widget->rect()));
}

inline QImage of(const QWidget *widget)
{
    return of(screen(), widget);
}

inline QRgb inverted(QRgb colour)
{
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

} // namespace screenPixels
