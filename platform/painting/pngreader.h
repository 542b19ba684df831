#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Reads a PNG that a stranger gave (another program's clipboard, say)
// without a word: Qt's own PNG reader leaves libpng's default error handler
// in place, which prints every error of a broken file on the standard
// error. Here libpng's errors and warnings only make the read fail or pass.
// A picture more than `maxSide` pixels wide or high is refused before any of
// it is decoded. The picture comes as ARGB32; a null image is a refusal.
QImage readPngQuietly(const QByteArray &png, int maxSide);

} // namespace platform
