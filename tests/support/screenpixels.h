#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>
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

// The whole screen after the pending repaints, in device pixels. Where no
// window lies the offscreen platform leaves the grab's memory as it found
// it, so those pixels are read as black.
inline QImage screen()
{
    settle();
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.setDevicePixelRatio(1);
    image = image.convertToFormat(QImage::Format_RGB32);
    QRegion covered;
    const qreal r = ratio();
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) {
            const QRect g = window->geometry();
            covered += QRect((QPointF(g.topLeft()) * r).toPoint(), (QSizeF(g.size()) * r).toSize());
        }
    }
    QPainter painter(&image);
    for (const QRect &bare : QRegion(image.rect()).subtracted(covered))
        painter.fillRect(bare, Qt::black);
    return image;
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

// The window that holds `widget`, rendered through its widgets' own painting
// at the screen's ratio, in device pixels from the window's origin. Where the
// platform frames windows with device pixels, this is the view that keeps
// logical and device origins together at every ratio.
inline QImage rendered(const QWidget *widget)
{
    settle();
    QImage image = widget->window()->grab().toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The device pixels that an aliased fill of the logical rectangle `local`
// of `widget` covers in the image that `rendered` gives.
inline QRect deviceRectInWindow(const QWidget *widget, QRect local)
{
    const QRect inWindow(widget->mapTo(widget->window(), local.topLeft()), local.size());
    const qreal r = ratio();
    auto first = [r](int logical) { return int(std::ceil(logical * r - 0.5)); };
    const int left = first(inWindow.left());
    const int top = first(inWindow.top());
    return QRect(left, top, first(inWindow.left() + inWindow.width()) - left,
                 first(inWindow.top() + inWindow.height()) - top);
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
