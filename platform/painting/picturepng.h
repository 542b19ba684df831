#pragma once

#include "platform/painting/tiledimage.h"

#include <QByteArray>
#include <optional>

namespace platform {

// A picture box's picture as PNG bytes and back, one way for every place
// that keeps a picture (the clipboard, a form file). The picture is written
// on white, as it is read back, so a picture written and read again is the
// same pixels; with no alpha left to carry it goes at 24 bits, or at 8 for
// a grey one, rather than 32 (a grey gradient takes a third of the bytes, a
// picture of noise six sevenths). A null picture gives no bytes.
QByteArray pngOf(const TiledImage &picture);

// A picture read back from PNG bytes a stranger may have written, without a
// word on the standard error (see `readPngQuietly`); none when its size is
// none or more than `maxSide` a side, or when it does not decode whole.
std::optional<TiledImage> pictureOfPng(const QByteArray &png, int maxSide);

} // namespace platform
