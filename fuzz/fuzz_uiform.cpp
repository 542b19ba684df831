// Fuzzes the reader of .ui files, and the writer with what it reads. Any
// bytes give a form or a refusal with a message, never a crash, a hang or
// a leak; a form that was read is written, and the written file reads back
// as the same form and writes again as the same bytes, so that no file
// the reader takes is one the editor could not save and open again.

#include "format/uiform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto result = uiform::read(bytes);
    if (const auto *error = std::get_if<uiform::Error>(&result)) {
        expect(!error->message.isEmpty(), "a refusal without a message");
        return 0;
    }
    const uiform::Form &form = std::get<uiform::Form>(result);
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
