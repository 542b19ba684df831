// Fuzzes the reader of .ui files, and the writer with what it reads. Any
// bytes give a form or a refusal with a message, never a crash, a hang or
// a leak; a form that was read is written, and the written file reads back
// as the same form and writes again as the same bytes, so that no file
// the reader takes is one the editor could not save and open again. The
// same bytes read as the clipboard's fragment give the same form, or a
// refusal where the form holds other than one widget.

#include "format/limits.h"
#include "format/uiform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The input of the run, so that a failure's log carries it: CI keeps the
// log but not the file libFuzzer writes.
QByteArray input;

void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\ninput as base64: %s\n", what, input.toBase64().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    input = bytes;
    const auto result = uiform::read(bytes);
    if (const auto *error = std::get_if<uiform::Error>(&result)) {
        expect(!error->message.isEmpty(), "a refusal without a message");
        return 0;
    }
    const uiform::Form &form = std::get<uiform::Form>(result);
    // The clipboard's reading of the same bytes: the same form where it
    // holds one widget within the fragment's bytes, a refusal otherwise.
    const auto fragment = uiform::read(bytes, uiform::Reading::Fragment);
    const auto *asFragment = std::get_if<uiform::Form>(&fragment);
    const bool one = form.widgets.size() == 1 && bytes.size() <= uiform::limits::maxFragmentBytes;
    expect(one == (asFragment != nullptr), "a fragment read otherwise than its file");
    expect(!asFragment || *asFragment == form, "a fragment read as another form than its file");
    const QByteArray written = uiform::write(form);
    const auto again = uiform::read(written);
    if (const auto *error = std::get_if<uiform::Error>(&again)) {
        std::fprintf(stderr, "refused: %s (line %d)\n", qPrintable(error->message), error->line);
        expect(false, "a form that was read is written as a file that is refused");
    }
    expect(std::get<uiform::Form>(again) == form, "a written form reads back as another");
    expect(uiform::write(std::get<uiform::Form>(again)) == written, "a written form writes again as other bytes");
    return 0;
}
