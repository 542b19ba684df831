#pragma once

#include "platform/painting/tiledimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

// Pictures for the tests of what keeps one (the clipboard, a form file):
// PNG bytes as another program writes them, broken ones, and a picture's
// pixels to compare.

// A PNG of `image`; at Qt's quality 100 deflate stores the pixels as they are.
inline QByteArray pngBytes(const QImage &image, int quality = -1)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return png;
}

// A picture of random pixels, which deflate cannot shrink: the most bytes a
// picture of its size takes.
inline QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator generator(37);
    for (int y = 0; y < size.height(); ++y)
        generator.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), size.width());
    return image;
}

// A PNG whose header reads well, cut short or broken inside its pixels'
// chunk, which a PNG library stops at with an error.
inline QByteArray brokenPng(bool cutShort)
{
    QByteArray png = pngBytes(noise(QSize(64, 64)));
    if (cutShort) {
        png.truncate(png.size() / 2);
    } else {
        for (qsizetype i = 100; i < 200; ++i)
            png[i] = char(png[i] ^ 0x55);
    }
    return png;
}

// The pixels of a picture as a picture box shows it.
inline QImage imageOf(const platform::TiledImage &picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(picture.background());
    QPainter painter(&image);
    picture.paint(painter, image.rect());
    return image;
}
