/*
 * Converts between doubles, singles, 16-bit and 32-bit integers and text, and does integer
 * arithmetic that reports overflow instead of wrapping. Text is parsed by one template for both
 * floating types, which accepts the locale's decimal separator as well as a point. Results that do
 * not fit end in fail, which must not return.
 */
#include "numbers.h"

#include "errors.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

int32_t toInt32(double value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        fail(QStringLiteral("Overflow"));
    return static_cast<int32_t>(rounded);
}

int32_t intDivide(double dividend, double divisor)
{
    // Both operands are rounded before dividing, so 7.6 by 2.5 is 8 / 2 = 4, and a divisor of 0.5
    // counts as zero. The 64-bit type holds -2147483648 / -1 = 2147483648, which the check below
    // then rejects.
    const int64_t a = toInt32(dividend);
    const int64_t b = toInt32(divisor);
    if (b == 0)
        fail(QStringLiteral("Division by zero"));
    const int64_t q = a / b;
    if (q > std::numeric_limits<int32_t>::max())
        fail(QStringLiteral("Overflow"));
    return static_cast<int32_t>(q);
}

int16_t incremented(int16_t counter)
{
    if (counter == std::numeric_limits<int16_t>::max())
        fail(QStringLiteral("Overflow"));
    return static_cast<int16_t>(counter + 1);
}

int16_t decremented(int16_t counter)
{
    if (counter == std::numeric_limits<int16_t>::min())
        fail(QStringLiteral("Overflow"));
    return static_cast<int16_t>(counter - 1);
}

float toSingle(double value)
{
    // Up to half a unit beyond the largest single still rounds to it: that
    // is how the largest single's shortest text reads as a double.
    if (std::isfinite(value) && std::fabs(value) >= 0x1.ffffffp127)
        fail(QStringLiteral("Overflow"));
    return static_cast<float>(value);
}

QString singleToText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    char buffer[32];
    // At most seven significant digits, with an exponent once the number needs more places:
    // 16777216 gives 1.677722E+07 after the upper-casing.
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
    // Without a precision, to_chars writes the shortest text that reads back as the same single,
    // with a point in every locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {

template <typename Number>
bool parseNumber(const QString &text, Number &value)
{
    QString t = text.trimmed();
    const QString separator = QLocale().decimalPoint();
    // A text that already has a point is left alone: with a comma locale "3,5" becomes "3.5", but
    // "1.234,5" keeps its comma and fails.
    if (separator != QLatin1String(".") && !t.contains(QLatin1Char('.')))
        t.replace(separator, QLatin1String("."));
    // One sign only: "+-3" is no number.
    if (t.startsWith(QLatin1Char('+')) && !t.startsWith(QLatin1String("+-")))
        t.remove(0, 1);
    const QByteArray bytes = t.toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up, so "12abc" fails; from_chars also reads "inf" and "nan",
    // which isfinite turns away.
    return !t.isEmpty() && result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

} // namespace

double textToNumber(const QString &text)
{
    double value = 0;
    if (!parseNumber(text, value))
        fail(QStringLiteral("Type mismatch: \"%1\" is no number").arg(text.left(40)));
    return value;
}

float textToSingle(const QString &text)
{
    // Straight to a single: by way of a double, a text close to the midpoint
    // between two singles rounds twice and can land on the other one.
    float value = 0;
    if (parseNumber(text, value))
        return value;
    // Reached for text that is no number, which fails in textToNumber, and for text outside the
    // range of a single: "1e39" overflows, while "1e-50" becomes 0.
    return toSingle(textToNumber(text));
}

} // namespace platform

namespace platform {

int32_t multiplied(int32_t a, int32_t b)
{
    int32_t r;
    // The builtin returns true when the exact result does not fit: 65536 * 32768 = 2147483648 is
    // one too many.
    if (__builtin_mul_overflow(a, b, &r))
        fail(QStringLiteral("Overflow"));
    return r;
}

int32_t subtracted(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        fail(QStringLiteral("Overflow"));
    return r;
}

int32_t added(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        fail(QStringLiteral("Overflow"));
    return r;
}

} // namespace platform
