// Fuzzes the conversions between numbers and text that the settings store
// and the bounds readout rely on. The input is read as a stored text, and
// its first four bytes as a single that is written for the store and for the
// readout. Text to number must never crash and never give a number that is
// not finite; a single written for the store must read back as the very
// same single, bit for bit; the readout must read back within its seven
// significant digits. The first byte's lowest bit picks a locale with a
// decimal comma for the input.

#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void readAsStoredText(const QString &text)
{
    try {
        expect(std::isfinite(platform::textToNumber(text)), "a text read as a number that is not finite");
    } catch (const platform::PlatformError &) {
    }
    try {
        expect(std::isfinite(platform::textToSingle(text)), "a text read as a single that is not finite");
    } catch (const platform::PlatformError &) {
    }
}

void writeSingle(float value)
{
    const QString readout = platform::singleToText(value);
    if (!std::isfinite(value))
        return; // no control holds such a bound
    const QString stored = platform::singleToStoreText(value);
    const float back = platform::textToSingle(stored);
    expect(std::memcmp(&back, &value, sizeof value) == 0, "a stored single read back as another");

    const double shown = platform::textToNumber(readout);
    const double error = std::fabs(shown - double(value));
    expect(error <= 5.0000001e-7 * std::fabs(double(value)), "the readout is off by more than its seventh digit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale plain = QLocale::c();
    static const QLocale comma(QLocale::German, QLocale::Germany);
    QLocale::setDefault(size > 0 && (data[0] & 1) ? comma : plain);

    const char *bytes = reinterpret_cast<const char *>(data);
    readAsStoredText(QString::fromUtf8(bytes, qsizetype(size)));
    readAsStoredText(QString::fromLatin1(bytes, qsizetype(size)));
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        writeSingle(value);
    }
    return 0;
}
