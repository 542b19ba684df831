#include "platform/painting/pngreader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

struct Source {
    const QByteArray *bytes;
    qsizetype at = 0;
};

void readFromSource(png_structp png, png_bytep out, size_t length)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (qsizetype(length) > source->bytes->size() - source->at)
        png_error(png, "short");
    std::memcpy(out, source->bytes->constData() + source->at, length);
    source->at += qsizetype(length);
}

[[noreturn]] void failSilently(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The decode itself, apart from its caller so that nothing here outlives
// libpng's jump back to the setjmp: `image` and `source` belong to the
// caller, and only what they point to changes.
bool decode(png_structp png, png_infop info, QImage &image, int maxSide)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, png_uint_32(maxSide), png_uint_32(maxSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > png_uint_32(maxSide) || height > png_uint_32(maxSide))
        return false;
    // Whatever the file's depth, 8 bits a channel in the order of ARGB32's
    // bytes on this machine (blue first), with opaque alpha where it has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    image = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < int(height); ++y)
            png_read_row(png, image.scanLine(y), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

QImage readPngQuietly(const QByteArray &png, int maxSide)
{
    if (png.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(png.constData()), 0, 8) != 0)
        return {};
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    if (!reader)
        return {};
    png_infop info = png_create_info_struct(reader);
    QImage image;
    Source source{&png};
    bool read = false;
    if (info) {
        png_set_read_fn(reader, &source, readFromSource);
        read = decode(reader, info, image, maxSide);
    }
    png_destroy_read_struct(&reader, info ? &info : nullptr, nullptr);
    return read ? image : QImage();
}

} // namespace platform
