// Fuzzes the quiet PNG reader that pictures from another program's
// clipboard and from form files go through. Any bytes give a picture
// within the picture box's limit or a refusal, never a crash, a hang or a
// leak; libpng's jump back on an error leaves nothing behind.

#include "format/limits.h"
#include "platform/painting/pngreader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = platform::readPngQuietly(bytes, uiform::limits::maxPictureSide);
    if (!image.isNull()
        && (image.width() > uiform::limits::maxPictureSide || image.height() > uiform::limits::maxPictureSide
            || image.format() != QImage::Format_ARGB32)) {
        std::fprintf(stderr, "broken: a picture of %d by %d beyond the limit or in another format\ninput as base64: %s\n",
                     image.width(), image.height(), bytes.toBase64().constData());
        std::abort();
    }
    return 0;
}
