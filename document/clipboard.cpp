#include "clipboard.h"

#include "format/limits.h"
#include "format/names.h"
#include "format/uiform.h"
#include "frmDesign.h"
#include "platform/painting/pngreader.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>

using namespace platform;

namespace clipboard {

namespace {

// A picture as a copy writes it: on white, as a paste reads it back, so
// at 24 bits (or 8 for a grey one) rather than 32, which would take a third
// more for a picture that a paste took from a file of 24.
QByteArray pngOf(const TiledImage &picture)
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
    return png;
}

// A picture read back; the reader has held its size to the limit from the
// PNG's header, and one that does not decode whole is refused in silence.
std::optional<TiledImage> pictureOf(const QByteArray &png)
{
    const QImage image = readPngQuietly(png, uiform::limits::maxPictureSide);
    if (image.isNull())
        return std::nullopt;
    TiledImage picture(image.size(), qRgb(255, 255, 255));
    picture.draw(image.rect(), [&](QPainter &painter) { painter.drawImage(0, 0, image); });
    return picture;
}

const pools::Pool *poolNamed(const QString &name)
{
    for (const pools::Pool &pool : pools::table) {
        if (name == QLatin1String(pool.name))
            return &pool;
    }
    return nullptr;
}

} // namespace

QMimeData *toMimeData(const ControlCopy &copy)
{
    const pools::Pool &pool = pools::table[size_t(copy.pool)];
    uiform::Widget widget;
    widget.pool = QLatin1String(pool.name);
    widget.className = uiform::classOfPool(widget.pool);
    widget.objectName = QLatin1String(pool.key);
    widget.left = copy.bounds.Left;
    widget.top = copy.bounds.Top;
    widget.width = copy.bounds.Width;
    widget.height = copy.bounds.Height;
    if (copy.content.metaType() == QMetaType::fromType<TiledImage>()) {
        const auto picture = copy.content.value<TiledImage>();
        if (!picture.isNull())
            widget.picture = pngOf(picture);
    } else {
        widget.text = copy.content.toString();
    }
    uiform::Form form;
    form.objectName = QStringLiteral("Fragment");
    form.widgets = {widget};
    auto *data = new QMimeData;
    data->setData(QLatin1String(mimeType), uiform::write(form));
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
    const auto read = uiform::read(data->data(QLatin1String(mimeType)), uiform::Reading::Fragment);
    const auto *form = std::get_if<uiform::Form>(&read);
    if (!form)
        return std::nullopt;
    const uiform::Widget &widget = form->widgets.front();
    const pools::Pool *pool = poolNamed(widget.pool);
    if (!pool)
        return std::nullopt;
    ControlCopy copy;
    copy.pool = int8_t(pool - pools::table.data());
    copy.bounds = {widget.left, widget.top, widget.width, widget.height};
    if (widget.pool == QLatin1String(uiform::names::picturePool)) {
        if (widget.picture.isEmpty()) {
            copy.content = QVariant::fromValue(LoadPicture());
        } else {
            auto picture = pictureOf(widget.picture);
            if (!picture)
                return std::nullopt;
            copy.content = QVariant::fromValue(*picture);
        }
    } else {
        copy.content = widget.text;
    }
    return copy;
}

} // namespace clipboard
