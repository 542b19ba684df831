#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// Nearest 32-bit integer, ties to the even one; out of range is an error.
int32_t toInt32(double value);

// Integer division: both operands to the nearest integer first, then the
// quotient truncated toward zero. Dividing by zero is an error.
int32_t intDivide(double dividend, double divisor);

// A 16-bit signed counter stepped by one; a step past its limit is an error.
int16_t incremented(int16_t counter);
int16_t decremented(int16_t counter);

// A double narrowed to single precision; beyond the single range is an error.
float toSingle(double value);

// A single as the readout shows it: at most seven significant digits, the
// locale's decimal separator, no digit grouping.
QString singleToText(float value);
// The same appended to a text, without a text of its own for a whole number.
void appendSingleText(QString &text, float value);

// A single as the settings store keeps it: the shortest text that reads back
// as the same number, independent of the locale.
QString singleToStoreText(float value);

// Text to a number: an optional sign, digits with an optional fraction in the
// C or the user's locale, an optional exponent, surrounding blanks allowed.
// Anything else, and any value that is not finite, is an error.
double textToNumber(const QString &text);
float textToSingle(const QString &text);

} // namespace platform

namespace platform {
// 32-bit products and differences; beyond the range is an error.
int32_t multiplied(int32_t a, int32_t b);
int32_t subtracted(int32_t a, int32_t b);
int32_t added(int32_t a, int32_t b);
} // namespace platform
