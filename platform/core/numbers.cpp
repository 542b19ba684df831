#include "platform/core/numbers.h"

#include "platform/core/errors.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace platform {

namespace {
// A value as an error names it: the shortest text that reads back as it.
QString shortest(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}
} // namespace

int32_t toInt32(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        fail(QStringLiteral("%1 is out of range of a 32-bit whole number").arg(shortest(value)));
    return static_cast<int32_t>(rounded);
}

int32_t intDivide(double dividend, double divisor)
{
    const int64_t a = toInt32(dividend);
    const int64_t b = toInt32(divisor);
    if (b == 0)
        fail(QStringLiteral("%1 cannot be divided by zero").arg(a));
    const int64_t q = a / b;
    if (q > std::numeric_limits<int32_t>::max())
        fail(QStringLiteral("%1 divided by %2 is out of range of a 32-bit whole number").arg(a).arg(b));
    return static_cast<int32_t>(q);
}

int16_t incremented(int16_t counter)
{
    if (counter == std::numeric_limits<int16_t>::max())
        fail(QStringLiteral("a counter at %1 is out of range for one more").arg(counter));
    return static_cast<int16_t>(counter + 1);
}

int16_t decremented(int16_t counter)
{
    if (counter == std::numeric_limits<int16_t>::min())
        fail(QStringLiteral("a counter at %1 is out of range for one less").arg(counter));
    return static_cast<int16_t>(counter - 1);
}

float toSingle(double value)
{
    // Up to half a unit beyond the largest single still rounds to it: that
    // is how the largest single's shortest text reads as a double.
    if (std::isfinite(value) && std::fabs(value) >= 0x1.ffffffp127)
        fail(QStringLiteral("%1 is out of range of a single-precision number").arg(shortest(value)));
    return static_cast<float>(value);
}

namespace {
// Whole numbers of up to seven digits read as their digits, with no
// separator to localise: the common case, and the bounds readout's on every
// move of a drag.
bool isShortWhole(float value)
{
    return std::fabs(value) < 1e7f && float(int32_t(value)) == value;
}
} // namespace

void appendSingleText(QString &text, float value)
{
    if (!isShortWhole(value)) {
        text.append(singleToText(value));
        return;
    }
    char16_t digits[12];
    char16_t *first = std::end(digits);
    const int32_t whole = int32_t(value);
    uint32_t rest = uint32_t(whole < 0 ? -whole : whole);
    do {
        *--first = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (whole < 0)
        *--first = u'-';
    text.append(QStringView(first, std::end(digits)));
}

QString singleToText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    if (isShortWhole(value))
        return QString::number(int32_t(value));
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString singleToStoreText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {

template <typename Number>
bool parseNumber(const QString &text, Number &value)
{
    QString t = text.trimmed();
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String(".") && !t.contains(QLatin1Char('.')))
        t.replace(separator, QLatin1String("."));
    // One sign only: "+-3" is no number.
    if (t.startsWith(QLatin1Char('+')) && !t.startsWith(QLatin1String("+-")))
        t.remove(0, 1);
    const QByteArray bytes = t.toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    return !t.isEmpty() && result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

} // namespace

double textToNumber(const QString &text)
{
    double value = 0;
    if (!parseNumber(text, value))
        fail(QStringLiteral("\"%1\" is not a number").arg(text.left(40)));
    return value;
}

float textToSingle(const QString &text)
{
    // Straight to a single: by way of a double, a text close to the midpoint
    // between two singles rounds twice and can land on the other one.
    float value = 0;
    if (parseNumber(text, value))
        return value;
    return toSingle(textToNumber(text));
}

} // namespace platform

namespace platform {

int32_t multiplied(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        fail(QStringLiteral("%1 times %2 is out of range of a 32-bit whole number").arg(a).arg(b));
    return r;
}

int32_t subtracted(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        fail(QStringLiteral("%1 minus %2 is out of range of a 32-bit whole number").arg(a).arg(b));
    return r;
}

int32_t added(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        fail(QStringLiteral("%1 plus %2 is out of range of a 32-bit whole number").arg(a).arg(b));
    return r;
}

} // namespace platform
