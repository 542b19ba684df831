#include "clipboard.h"

#include "frmDesign.h"
#include "platform/painting/pngreader.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <cmath>
#include <limits>

using namespace platform;

namespace clipboard {

namespace {

// A picture as a copy writes it: on white, as a paste reads it back, so
// at 24 bits (or 8 for a grey one) rather than 32, which would take a third
// more for a picture that a paste took from a file of 24.
QByteArray pictureData(const TiledImage &picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromRgba(picture.background()));
        picture.paint(painter, image.rect());
    }
    if (image.allGray())
        image.convertTo(QImage::Format_Grayscale8);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

// A picture read back, refused when its size is none or beyond the limit
// before anything of it is decoded, and when it is broken, in silence.
std::optional<TiledImage> pictureOf(const QByteArray &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QImage image = readPngQuietly(*decoded, maxPictureSide);
    if (image.isNull())
        return std::nullopt;
    TiledImage picture(image.size(), qRgb(255, 255, 255));
    picture.draw(image.rect(), [&](QPainter &painter) { painter.drawImage(0, 0, image); });
    return picture;
}

// A number of the copy's bounds as a control holds it, a single-precision
// float: one that a 32-bit edge can hold once it is that float (2,147,483,647
// is the float 2,147,483,648, which none can), and for a size not below zero.
std::optional<float> boundOf(const QJsonObject &object, const char *key, bool size)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double v = value.toDouble();
    if (!std::isfinite(v) || std::fabs(v) > 4294967296.0)
        return std::nullopt;
    const auto held = float(v);
    const double edge = double(held);
    if (edge > double(std::numeric_limits<int32_t>::max()) || edge < (size ? 0.0 : double(std::numeric_limits<int32_t>::min())))
        return std::nullopt;
    return held;
}

} // namespace

QMimeData *toMimeData(const ControlCopy &copy)
{
    const pools::Pool &pool = pools::table[size_t(copy.pool)];
    QJsonObject object{
        {QStringLiteral("kind"), QLatin1String(pool.key)},
        {QStringLiteral("left"), double(copy.bounds.Left)},
        {QStringLiteral("top"), double(copy.bounds.Top)},
        {QStringLiteral("width"), double(copy.bounds.Width)},
        {QStringLiteral("height"), double(copy.bounds.Height)},
    };
    if (copy.content.metaType() == QMetaType::fromType<TiledImage>()) {
        const auto picture = copy.content.value<TiledImage>();
        if (!picture.isNull())
            object.insert(QStringLiteral("picture"), QString::fromLatin1(pictureData(picture)));
    } else {
        object.insert(QStringLiteral("text"), copy.content.toString());
    }
    auto *data = new QMimeData;
    data->setData(QLatin1String(mimeType), QJsonDocument(object).toJson(QJsonDocument::Compact));
    const ControlBounds &b = copy.bounds;
    data->setText(QLatin1String(pool.stepName) + QLatin1Char(' ') + frmDesign::readoutText(b.Left, b.Top, b.Height, b.Width));
    return data;
}

bool mayHoldCopy(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(mimeType));
}

std::optional<ControlCopy> fromMimeData(const QMimeData *data)
{
    if (!mayHoldCopy(data))
        return std::nullopt;
    const QByteArray bytes = data->data(QLatin1String(mimeType));
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const pools::Pool *pool = kind.isString() ? pools::byKey(kind.toString()) : nullptr;
    if (!pool)
        return std::nullopt;
    ControlCopy copy;
    copy.pool = int8_t(pool - pools::table.data());
    const auto left = boundOf(object, "left", false);
    const auto top = boundOf(object, "top", false);
    const auto width = boundOf(object, "width", true);
    const auto height = boundOf(object, "height", true);
    if (!left || !top || !width || !height)
        return std::nullopt;
    copy.bounds = {*left, *top, *width, *height};
    if (qstrcmp(pool->clearedProperty, "Picture") == 0) {
        const QJsonValue picture = object.value(QStringLiteral("picture"));
        if (picture.isUndefined()) {
            copy.content = QVariant::fromValue(LoadPicture());
        } else {
            const auto read = picture.isString() ? pictureOf(picture.toString().toLatin1()) : std::nullopt;
            if (!read)
                return std::nullopt;
            copy.content = QVariant::fromValue(*read);
        }
    } else {
        const QJsonValue text = object.value(QStringLiteral("text"));
        if (!text.isString() || text.toString().size() > maxTextLength)
            return std::nullopt;
        copy.content = text.toString();
    }
    return copy;
}

} // namespace clipboard
